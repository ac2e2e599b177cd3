#pragma once
// The pumpkin game: the player stands at a launcher in the middle of the screen, an aiming
// arrow swings below it and any click fires a bomb along the arrow. Ghosts rise out of ten
// holes along the bottom, grab a pumpkin at the top of their climb and sink back with it.
// A ghost hit scores a point and drops back; one that gets home with its pumpkin costs a
// life. 50 seconds or until the lives are gone; won with 30 points and a life left.
#include <array>
#include <cstdint>
#include <memory>

#include "characters/DZ_Human.h"
#include "graphics/DZ_Light.h"
#include "minigames/SportManage.h"
#include "support/geometry.h"
#include "ui/se_UI.h"

inline constexpr uint8_t kPumpkinOp = 17;

namespace pumpkin {

// A ghost or the bomb: a figure whose map position is its game position.
class TGhost : public THuman {
 public:
  explicit TGhost(int32_t objectNo) : THuman(objectNo) {}
  uint8_t Hit = 0;
  uint8_t Active = 0;  // the bomb: flying
  uint8_t Falling = 0;
  uint8_t Spare = 0;
};

class TBomb : public TGhost {
 public:
  using TGhost::TGhost;
};

// The ghosts (slots 1..10 play; slot 0 is kept unused), the bomb and the hit light.
class TobjManage {
 public:
  static constexpr int kGhosts = 10;
  static constexpr uint16_t kGhostNpc = 15544;

  TobjManage();
  // Ghosts 1..10 with the ghost NPC's look, every slot back in its hole and at rest.
  void ResetGhosts();
  // Whether the bomb meets the ghost's 30 x 60 box widened by `margin`; the bomb is
  // `width` x `height`.
  static bool HitTest(const TGhost& ghost, const TBomb& bomb, int32_t margin, int32_t width,
                      int32_t height);
  TGhost& Ghost(int i) { return *Ghosts[static_cast<size_t>(i)]; }

  std::array<std::unique_ptr<TGhost>, kGhosts + 1> Ghosts;
  std::unique_ptr<TBomb> Bomb;
  TLight HitLight;
};

}  // namespace pumpkin

// The game's window: "離開" only.
class TPumpkinForm : public TSe_Form {
 public:
  TPumpkinForm();
  ~TPumpkinForm() override;
  TSe_FixedButton* ExitButton = nullptr;
};

extern TPumpkinForm* PumpkinForm;

class TPumpkin : public TBaseSport {
 public:
  static constexpr int32_t kPlaySeconds = 50;
  static constexpr int32_t kWinningScore = 30;
  static constexpr int32_t kHoleY = 600;
  static constexpr TPoint kLauncher{400, 309};
  enum : int32_t { kOver = 0, kCountdown = 2, kPlaying = 3 };

  TPumpkin();
  ~TPumpkin() override;

  // The manager's update pass runs the step; the draw pass runs it once more.
  void Update() override { Step(false); }
  void Draw() override;
  void DrawOverlay() override { DrawAim(); }
  void MouseDown(uint8_t, uint8_t, int32_t, int32_t) override { Launch(); }

  void Step(bool drawing);
  void Launch();
  void Leave();
  void Finish(uint8_t result);
  void DrawAim();
  bool Won() const { return Lives > 0 && Score >= kWinningScore; }

  uint8_t Result = 0;
  int32_t TimeLeft = kPlaySeconds;
  uint32_t ClockBase = 0;
  int32_t Score = 0;
  int32_t Lives = 3;
  int32_t Countdown = 4;
  int32_t State = kCountdown;
  uint32_t EndTime = 0;
  std::unique_ptr<THuman> Player;
  pumpkin::TobjManage Objects;
  uint8_t SwingDirection = 0;
  uint8_t SpawnCounter = 0;
  TPoint Tip;
  TPoint Barb1;
  TPoint Barb2;
  TPoint LaunchPoint;
  double Slope = 0;
  double Accumulator = 0;
  int32_t LaunchDX = 0;
  int32_t LaunchDY = 0;
  bool Left = false;

 private:
  void StepCountdown(uint32_t now);
  void PlayStep(bool drawing);
  void PlaceArrow();
  void Aim();
  void FlyBomb(bool drawing);
  void StepGhost(pumpkin::TGhost& ghost, bool drawing);
  void DrawFigureAt(THuman& figure, uint8_t code, int32_t x, int32_t y);

  int HitPic = -1;
  int PumpkinPic = -1;
  int BombPic = -1;
  int GhostPic = -1;
  int ScorePic = -1;
  int TimePic = -1;
  int LifePic = -1;
  int HeartPic = -1;
  int Background1 = -1;
  int Background2 = -1;
  int32_t BombWidth = 0;
  int32_t BombHeight = 0;
};

// The aim angle in radians: 0 when the program starts, kept from one game to the next.
double& PumpkinAimAngle();

void InstallPumpkin(TSportManage& manage);
void InstallPumpkinWindow();
