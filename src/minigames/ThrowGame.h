#pragma once
// The throw game: a throwing battle on a battle backdrop. The player's side of up to four
// figures stands on the right, as many figures of one NPC kind on the left; every figure has
// three lives. Figures throw projectiles that fly in an arc to a landing point, and one that
// meets a figure on its way costs that figure a life. The player charges a throw by holding
// the button on the own figure, throws by releasing it and walks by pressing elsewhere in the
// side's area; the rest of the figures are computer-driven (the team's other members stand
// still). The result goes to the server and repeats every 3 seconds until its end arrives.
#include <array>
#include <cstdint>
#include <memory>

#include "graphics/DZ_Light.h"
#include "minigames/SportManage.h"

class THuman;

inline constexpr uint8_t kThrowGameOp = 1;

class CH_TThrowGame : public TBaseSport {
 public:
  static constexpr int kPlaces = 4;
  static constexpr int kShots = 50;
  static constexpr uint8_t kLives = 3;
  static constexpr uint8_t kMaxPower = 15;
  static constexpr double kWalkSpeed = 0.3;  // px/ms
  static constexpr double kShotSpeed = 0.5;
  enum : uint8_t { kOwnSide = 1, kOpponentSide = 2 };
  // Figure states.
  enum : uint8_t {
    kIdle = 0,
    kCharging = 1,  // the player charges; a computer figure winds up
    kMoving = 2,    // the player asked to walk; a computer figure walks
    kHit = 3,
    kWalking = 5,   // the player walks
    kThrowing = 6,  // a computer figure throws
  };
  // Projectile states.
  enum : uint8_t { kFree = 0, kFlying = 1, kStruck = 2, kLanded = 3 };

  struct TArea {
    int32_t Left, Top, Right, Bottom;
    bool Holds(int32_t x, int32_t y) const {
      return Left <= x && x <= Right && Top <= y && y <= Bottom;
    }
  };

  struct TFighter {
    std::unique_ptr<THuman> Figure;
    uint8_t Lives = kLives;
    uint8_t State = kIdle;
    uint8_t Action = 0;
    uint32_t Delay = 1000;
    uint32_t DecisionTime = 0;
    uint32_t HitTime = 0;
    uint32_t Timer = 0;  // winding up, winding back
    int32_t MoveX = 0;   // the walk's target
    int32_t MoveY = 0;
    int32_t MoveDX = 0;
    int32_t MoveDY = 0;
    int32_t MoveDistance = 0;
    uint32_t MoveTimeX = 0;
    uint32_t MoveTimeY = 0;
  };

  struct TShot {
    int32_t X = 0, Y = 0;
    int32_t TargetX = 0, TargetY = 0;
    int32_t DX = 0, DY = 0;
    int32_t Height = 0;
    int32_t Distance = 0;
    uint8_t State = kFree;
    uint32_t TimeX = 0, TimeY = 0;
    uint8_t Side = 0;
    uint8_t Thrower = 0;
    TLight Light;
  };

  CH_TThrowGame();
  ~CH_TThrowGame() override;

  void SetUp(uint16_t gameNumber, uint8_t gameMode, uint8_t throwGround);
  void Update() override { Step(); }
  void Draw() override;
  void MouseDown(uint8_t button, uint8_t shift, int32_t x, int32_t y) override {
    Press(button, shift, x, y);
  }
  void MouseUp(uint8_t button, uint8_t shift, int32_t x, int32_t y) override {
    Release(button, shift, x, y);
  }

  void Step();
  void Press(uint8_t button, uint8_t shift, int32_t x, int32_t y);
  void Release(uint8_t button, uint8_t shift, int32_t x, int32_t y);
  void Throw(int place, uint8_t side, uint8_t power);
  void Finish(uint8_t result);
  // The start window's leave and close buttons and the exit panel: lost at once.
  void Leave();

  // The arc's height of a record `remaining` pixels from its landing point.
  static int32_t ArcHeight(int32_t remaining, int32_t distance);
  // The figure's animation frame: its fixed frame while one is set, else the running one.
  static uint8_t CurrentFrame(const THuman& figure);

  TFighter& Own(int place) { return Own_[static_cast<size_t>(place - 1)]; }
  TFighter& Opponent(int place) { return Opponents_[static_cast<size_t>(place - 1)]; }
  TFighter& Player() { return Own(OwnIndex); }
  TShot& Shot(int n) { return Shots[static_cast<size_t>(n - 1)]; }
  // The drawing order last computed: own places 1..4 are 1..4, opponents 5..8, records 9..58.
  const std::array<uint8_t, 58>& Order() const { return Order_; }
  int OrderCount() const { return OrderCount_; }

  uint8_t TeamCount = 0;
  uint8_t Running = 0;
  uint8_t OwnIndex = 1;
  TArea PlayerArea{500, 430, 800, 550};
  TArea OpponentArea{0, 430, 300, 550};
  bool CompanionsActive = false;
  bool Held = false;
  bool Released = false;
  bool Recovering = false;
  int32_t PressX = 0;
  int32_t PressY = 0;
  uint8_t Power = 0;
  uint32_t PowerTime = 0;
  std::array<TShot, kShots> Shots{};
  uint8_t NextShot = 0;
  uint8_t ShotsInFlight = 0;
  int16_t LayerOffset1 = 0;
  int16_t LayerOffset2 = 0;
  int32_t OwnId = 0;
  uint16_t OpponentNpc = 0;
  uint8_t GameMode = 0;
  uint8_t ThrowGround = 0;
  uint8_t Result = 0;
  uint32_t OverTime = 0;
  bool Started = false;
  bool MusicStarted = false;

 protected:
  // The height of the figure's sprite, whose top 30 pixels take no press.
  virtual int32_t SpriteHeight(THuman& figure);

 private:
  void MakeFigure(TFighter& fighter, int32_t x, int32_t y, uint8_t code);
  void StepPlayer(uint32_t now);
  void StepHits();
  void StepComputer(uint8_t side, int place, uint32_t now);
  void StepFlight(uint32_t now);
  void SortDepth();
  void StepEnd(uint32_t now);
  void DrawFigure(int index);
  void DrawShot(TShot& shot);
  void DrawPowerBar();
  void DropInFlight() {
    if (ShotsInFlight > 0) --ShotsInFlight;
  }
  TFighter& Side(uint8_t side, int place) {
    return side == kOwnSide ? Own(place) : Opponent(place);
  }

  std::array<TFighter, kPlaces> Own_{};
  std::array<TFighter, kPlaces> Opponents_{};
  std::array<uint8_t, 58> Order_{};
  int OrderCount_ = 0;
  int HeartPic = -1;
  int LayerPic1 = -1;
  int LayerPic2 = -1;
  int LayerJpg3 = -1;
  int ShotPic = -1;
  int BarPic = -1;
};

void InstallThrowGame(TSportManage& manage);
