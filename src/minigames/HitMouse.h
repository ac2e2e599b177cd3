#pragma once
// The hit-mouse game: animals pop out of seven holes for 40 seconds and the player strikes
// them with a hammer cursor by releasing a mouse button over them. An animal scores a point,
// a bomb costs three; 30 points when the clock runs out win. The game runs wholly on the
// client and reports only its result.
#include <array>
#include <cstdint>

#include "graphics/DZ_Light.h"
#include "minigames/SportManage.h"

inline constexpr uint8_t kHitMouseOp = 3;

class CH_THitMouseGame : public TBaseSport {
 public:
  static constexpr int kHoles = 7;
  static constexpr int32_t kPlaySeconds = 40;
  static constexpr int32_t kWinningScore = 30;
  static constexpr int32_t kBombCost = 3;
  static constexpr int kRiseFrames = 5;
  // Cursor kinds of the hammer: ready, struck, lifting.
  static constexpr int32_t kHammerReady = 13;
  static constexpr int32_t kHammerDown = 14;
  static constexpr int32_t kHammerUp = 15;

  enum : uint8_t { kCountdown = 0, kPlaying = 1, kTimeUp = 2, kFinished = 3 };
  enum : uint8_t { kEmpty = 0, kRising = 1, kSinking = 2, kUp = 3, kStruck = 4 };
  enum : uint8_t { kMouse = 0, kRabbit = 1, kTurtle = 2 };

  struct THole {
    uint8_t State = kEmpty;
    uint32_t Timer = 0;
    int32_t X = 0;  // the hole picture's top-left corner
    int32_t Y = 0;
    uint8_t IsAnimal = 1;
    uint8_t RiseFrame = 0;
    uint8_t HitFrame = 0;
  };

  explicit CH_THitMouseGame(uint16_t gameNumber);
  ~CH_THitMouseGame() override;

  static uint8_t AnimalKindOf(uint16_t gameNumber);

  void Update() override { Step(); }
  void Draw() override;
  void MouseUp(uint8_t, uint8_t, int32_t x, int32_t y) override { Strike(x, y); }

  void Step();
  void Strike(int32_t x, int32_t y);
  void Finish(uint8_t result);
  // The start window's leave and close buttons and the exit panel: lost, unless the result
  // was already sent.
  void Leave();
  // The hit box of hole `hole` (0-based) at its rise frame holds the point.
  bool Hits(const THole& hole, int32_t x, int32_t y) const;

  int32_t TimeLeft = kPlaySeconds;
  uint32_t ClockTime = 0;
  uint8_t HitState = kCountdown;
  uint8_t HammerState = 0;
  uint32_t HammerTime = 0;
  bool LightOn = false;
  TLight Light;
  int32_t Score = 0;
  std::array<THole, kHoles> Holes{};
  uint32_t UpTime = 600;
  uint32_t FrameTime = 120;
  int32_t Countdown = 4;
  uint8_t AnimalKind = kRabbit;
  bool Started = false;
  uint8_t Result = 0;

 private:
  void ChooseTiming();
  void Spawn();
  void StepHole(THole& hole, uint32_t now);
  void StepHammer(uint32_t now);
  void StepCountdown(uint32_t now);
  void DrawTargets();

  int BackgroundJpg = -1;
  int HolePic = -1;
  int AnimalPic = -1;
  int StruckPic = -1;
  int BombPic = -1;
  int TimeLabelPic = -1;
  int ScoreLabelPic = -1;
};

void InstallHitMouse(TSportManage& manage);
