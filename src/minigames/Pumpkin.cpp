/*
 * Runs a timed throwing game: ghosts rise from their holes and the player strikes them with a bomb
 * thrown along a swinging arrow. Draw paints the scene and drives Step, which runs the countdown,
 * then PlayStep for the arrow, the bomb, the ghosts and the hits, and ends the game when lives or
 * time run out. The flags Active, Hit and Falling hold the state of ghosts and bomb between steps.
 * ClockBase times first the countdown and then the seconds of play. An ended game reports through
 * Finish, a given-up one through Leave.
 */
#include "minigames/Pumpkin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "characters/DZ_Player.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "minigames/ArcadeParts.h"
#include "minigames/GameStartForm.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "support/numeric_helpers.h"
#include "ui/picture_button.h"

TPumpkinForm* PumpkinForm = nullptr;

namespace {

constexpr uint32_t kPumpkinPauseMs = 50;
constexpr uint32_t kPumpkinSecondMs = 1000;
constexpr uint32_t kPumpkinEndMs = 3000;
constexpr int32_t kPumpkinFigureObject = -1;
// Radians per step. Starting from 0, the arrow turns back after 27 steps, at 1.62, the first angle
// past the limit.
constexpr double kSwingStep = 0.06;
constexpr double kSwingLimit = 1.6;
constexpr int32_t kFlightStep = 15;
constexpr int32_t kHitMargin = 20;
constexpr int32_t kGhostTop = 230;
constexpr uint8_t kGhostRising = 0;
constexpr uint8_t kGhostSinking = 4;
constexpr uint8_t kGhostStruck = 26;
constexpr uint8_t kLauncherPose = 12;
constexpr uint32_t kAimColour = 0x000000FF;  // red, as 0x00BBGGRR
constexpr int32_t kAimPen = 10;

uint32_t PumpkinNow() {
  return platform::GetClock().GetTickCount();
}

void PumpkinPause() {
  platform::GetClock().Sleep(kPumpkinPauseMs);
}

TPumpkin* RunningPumpkin() {
  return SportManage ? dynamic_cast<TPumpkin*>(SportManage->Game(kPumpkinOp)) : nullptr;
}

// The hole of ghost i: five from the left, five from the right.
int32_t HoleX(int i) {
  // The left holes stand at 55 to 275; the right ones run inward, ghost 6 at 722 and ghost 10 at
  // 502. Slot 0 has no hole and gets 0.
  if (i >= 1 && i <= 5) return 55 * i;
  if (i >= 6 && i <= 10) return 1052 - 55 * i;
  return 0;
}

}  // namespace

// Kept outside the game object so that the angle outlives a game. 0 points straight down the
// screen and positive angles to the right.
double& PumpkinAimAngle() {
  static double angle = 0;
  return angle;
}

namespace pumpkin {

TobjManage::TobjManage() {
  for (auto& ghost : Ghosts) ghost = std::make_unique<TGhost>(kPumpkinFigureObject);
}

void TobjManage::ResetGhosts() {
  // Slot 0 gets no ghost look, as PlayStep neither spawns nor moves it. The screen position of
  // -100 keeps a figure out of view until DrawFigureAt places it.
  for (int i = 1; i <= kGhosts; ++i) {
    auto& slot = Ghosts[static_cast<size_t>(i)];
    if (!slot) slot = std::make_unique<TGhost>(kGhostNpc);
    slot->LoadNpcLook(kGhostNpc);
    PoseArcadeFigure(*slot, kGhostSinking);
    slot->ScreenX = -100;
    slot->ScreenY = -100;
  }
  for (int i = 0; i <= kGhosts; ++i) {
    TGhost& ghost = Ghost(i);
    ghost.Active = ghost.Hit = ghost.Falling = 0;
    ghost.PosX = HoleX(i);
    ghost.PosY = TPumpkin::kHoleY;
  }
}

bool TobjManage::HitTest(const TGhost& ghost, const TBomb& bomb, int32_t margin, int32_t width,
                         int32_t height) {
  // These limits lie one pixel inside those of FlyBomb, so a bomb about to be taken back cannot
  // strike.
  if (bomb.Hit != 0 || bomb.PosX < 11 || bomb.PosX > 799 || bomb.PosY > 599) return false;
  // Overlap of two boxes: the ghost's, 30 by 60 and moved right and down by margin, and the
  // bomb's, trimmed by 10 at its edges. With margin 20, a ghost at X 55 and a bomb 40 wide, bomb X
  // from 45 to 95 overlaps.
  return ghost.PosX + 30 + margin >= bomb.PosX + 10 &&
         bomb.PosX + width - 10 >= ghost.PosX + margin &&
         ghost.PosY + 60 + margin >= bomb.PosY + 10 &&
         bomb.PosY + height - 10 >= ghost.PosY + margin;
}

}  // namespace pumpkin

// --- the window ---

TPumpkinForm::TPumpkinForm() {
  Name = "TPumpkinForm";
  SetVisible(false);
  SetPicture("", 230, 30, 832, 640, false, 0, 0, 0, 0);
  // The button looks up the game at click time instead of holding it, because the window is made
  // apart from the game; with no pumpkin game running the click does nothing.
  ExitButton = MakePictureButton(
      *this, "Hunting_Exit_Btn", 700, 600, 77, 40,
      [] {
        if (TPumpkin* game = RunningPumpkin()) game->Leave();
      },
      "離開"_b5);
}

TPumpkinForm::~TPumpkinForm() {
  if (PumpkinForm == this) PumpkinForm = nullptr;
}

// --- the game ---

TPumpkin::TPumpkin() {
  HitPic = ArcadePicture("S10416");
  PumpkinPic = CachePicDB ? CachePicDB->GetPicIndex("1290") : -1;
  if (PumpkinPic == -1) PumpkinPic = ArcadePicture("GdMoney2");
  BombPic = ArcadePictureFile("1268");
  GhostPic = ArcadePictureFile("icon_LD_GhostG");
  ScorePic = ArcadePicture("MiniGame_Score_1");
  TimePic = ArcadePicture("MiniGame_Time_1");
  LifePic = ArcadePicture("MiniGame_Life_1");
  HeartPic = ArcadePictureFile("icon_Heart");
  Background1 = ArcadePicture("59028");
  Background2 = ArcadePicture("59027");
  ClockBase = PumpkinNow();
  Player = std::make_unique<THuman>(kPumpkinFigureObject);
  if (g_Player) Player->Assign(*g_Player);
  PlaceArcadeFigure(*Player, 1, 1);
  Objects.ResetGhosts();
  Objects.Bomb = std::make_unique<pumpkin::TBomb>(kPumpkinFigureObject);
  Objects.Bomb->PosX = 1;
  Objects.Bomb->PosY = 1;
  // The arrow where the last game left it, so that a click in the countdown arms the bomb
  // there (it flies once play begins).
  PlaceArrow();
  Objects.Bomb->PosX = Tip.X;
  Objects.Bomb->PosY = Tip.Y;
  SwingDirection = 0;
  SpawnCounter = 0;
  PumpkinPause();
  StopMusic();
}

TPumpkin::~TPumpkin() {
  HideExitPanel();
  if (PumpkinForm) PumpkinForm->Hide();
}

void TPumpkin::StepCountdown(uint32_t now) {
  // Each count lasts a second, but below 0 there is no wait. From 1: a second later 0, another
  // second later -1, and the next call starts play. The unsigned difference stays right when the
  // tick count wraps.
  if (now - ClockBase < kPumpkinSecondMs && Countdown >= 0) return;
  if (Countdown < 0) {
    State = kPlaying;
    PumpkinPause();
    PlayMusic("sound\\BGM0019.wav", false);
  }
  --Countdown;
  if (Countdown > 0) PlaySoundFile("sound\\wav0145.wav");
  if (Countdown == 0) PlaySoundFile("sound\\wav1610.wav");
  // Restarted on the last step too, so the first second of play is counted from here.
  ClockBase = PumpkinNow();
}

void TPumpkin::PlaceArrow() {
  const double a = PumpkinAimAngle();
  const auto at = [a](double radius, double turn) {
    return TPoint{kLauncher.X + RoundToInt(radius * std::sin(a + turn)),
                  kLauncher.Y + RoundToInt(radius * std::cos(a + turn))};
  };
  // At angle 0 the tip lies 50 below the launcher, and the barbs 35 below it and 19 to either
  // side.
  Tip = at(50, 0);
  Barb1 = at(40, 0.5);
  Barb2 = at(40, -0.5);
}

void TPumpkin::Aim() {
  // Placed before the angle moves, so Tip lags the angle by one step. DrawAim and Launch both use
  // Tip, so the bomb leaves along the arrow that is shown.
  PlaceArrow();
  double& a = PumpkinAimAngle();
  if (SwingDirection == 0) {
    a += kSwingStep;
    if (a > kSwingLimit) SwingDirection = 1;
  } else {
    a -= kSwingStep;
    if (a < -kSwingLimit) SwingDirection = 0;
  }
  Objects.Bomb->PosX = Tip.X;
  Objects.Bomb->PosY = Tip.Y;
}

void TPumpkin::Launch() {
  pumpkin::TBomb& bomb = *Objects.Bomb;
  if (bomb.Active != 0) return;
  LaunchPoint = Tip;
  LaunchDX = std::abs(kLauncher.X - Tip.X);
  LaunchDY = std::abs(kLauncher.Y - Tip.Y);
  Accumulator = 0;
  // Shorter side over longer, so the slope never exceeds 1 and the divisor is never 0. A tip 30
  // across and 40 down gives 0.75.
  if (LaunchDY < LaunchDX) {
    Slope = double(LaunchDY) / LaunchDX;
  } else if (LaunchDX < LaunchDY) {
    Slope = double(LaunchDX) / LaunchDY;
  } else {
    Slope = 1.0;
  }
  bomb.Active = 1;
}

void TPumpkin::FlyBomb(bool drawing) {
  pumpkin::TBomb& bomb = *Objects.Bomb;
  // The flight ends one step after the hit or the exit: the bomb returns to the tip, and with
  // Active cleared the arrow swings again and Launch accepts a new throw.
  if (bomb.PosX < 10 || bomb.PosX > 800 || bomb.PosY > 600 || bomb.Hit != 0) {
    bomb.Active = 0;
    bomb.PosX = Tip.X;
    bomb.PosY = Tip.Y;
    bomb.Hit = 0;
    return;
  }
  Accumulator += Slope;
  const bool below = LaunchPoint.Y > kLauncher.Y;
  const bool right = LaunchPoint.X > kLauncher.X;
  // The longer axis moves 15 a step; the shorter is worked out from the launch point, so rounding
  // errors do not pile up. At slope 0.75, four steps give 60 on the longer axis and 45 on the
  // shorter.
  const int32_t along = RoundToInt(kFlightStep * Accumulator);
  if (LaunchDX > LaunchDY) {
    // The swing goes just past a quarter turn, so the tip can lie slightly above the launcher; the
    // bomb then flies level.
    if (below) bomb.PosY = LaunchPoint.Y + along;
    bomb.PosX += right ? kFlightStep : -kFlightStep;
  } else if (LaunchDY > LaunchDX) {
    if (below) bomb.PosY += kFlightStep;
    bomb.PosX = right ? LaunchPoint.X + along : LaunchPoint.X - along;
  } else {
    if (below) bomb.PosY += kFlightStep;
    bomb.PosX += right ? kFlightStep : -kFlightStep;
  }
  if (drawing && BombPic != -1 && CachePicDB)
    CachePicDB->DrawPicToBuf(BombPic, bomb.PosX - BombWidth / 2, bomb.PosY - BombHeight / 2,
                             FrameTarget());
}

void TPumpkin::DrawFigureAt(THuman& figure, uint8_t code, int32_t x, int32_t y) {
  PoseArcadeFigure(figure, code);
  figure.ScreenX = x;
  figure.ScreenY = y;
  figure.Draw(FrameTarget());
}

// Hit and Falling choose the move. With neither set the ghost rises 1 a step until it is above
// kGhostTop, then Falling makes it sink with its pumpkin, and passing kHoleY costs a life. Hit
// alone is a struck ghost, dropping 8 a step until it is free to spawn again. Both together mean
// it rests.
void TPumpkin::StepGhost(pumpkin::TGhost& ghost, bool drawing) {
  if (ghost.Hit != 0) {
    if (ghost.Falling != 0 && ghost.PosY == kHoleY) {
      // Home with its pumpkin: it rests in its hole for good.
      if (drawing && GhostPic != -1 && CachePicDB)
        CachePicDB->DrawPicRectToBuf(GhostPic, ghost.PosX, kHoleY, TRect{0, 0, 30, 90},
                                     FrameTarget());
    } else {
      ghost.PosY += 8;
      if (drawing) DrawFigureAt(ghost, kGhostStruck, ghost.PosX + 15, ghost.PosY + 76);
    }
  } else if (ghost.Falling != 0) {
    ghost.PosY += 1;
    if (drawing) {
      DrawFigureAt(ghost, kGhostSinking, ghost.PosX + 15, ghost.PosY + 76);
      if (PumpkinPic != -1 && CachePicDB)
        CachePicDB->DrawPicToBuf(PumpkinPic, ghost.PosX - 1, ghost.PosY + 33, FrameTarget());
    }
  } else {
    ghost.PosY -= 1;
    if (drawing) DrawFigureAt(ghost, kGhostRising, ghost.PosX + 15, ghost.PosY + 76);
  }
  // The test is strict, so a ghost resting exactly at kHoleY costs no second life.
  if (ghost.PosY > kHoleY) {
    if (ghost.Falling != 0) {
      if (Lives > 0 && ghost.Hit == 0) --Lives;
      ghost.PosY = kHoleY;
      ghost.Hit = 1;
    } else if (ghost.Hit != 0) {
      ghost.Active = 0;
      ghost.PosY = kHoleY;
      ghost.Hit = 0;
    }
  }
  if (ghost.PosY < kGhostTop) ghost.Falling = 1;
}

void TPumpkin::PlayStep(bool drawing) {
  if (State != kPlaying) return;
  pumpkin::TBomb& bomb = *Objects.Bomb;
  if (bomb.Active == 0) Aim();
  if (bomb.Active != 0) FlyBomb(drawing);
  // The counter runs from 1 to 41 and a ghost is due at 20 and 40, so the gaps between spawns are
  // 20 and 21 steps.
  if (SpawnCounter > 40) SpawnCounter = 0;
  ++SpawnCounter;
  if (SpawnCounter % 20 == 0) {
    pumpkin::TGhost& ghost = Objects.Ghost(
        1 + static_cast<int>(platform::GetClock().Random(pumpkin::TobjManage::kGhosts)));
    // A ghost already out stays as it is: the spawn is lost.
    if (ghost.Active == 0) ghost.Active = 1;
  }
  for (int i = 1; i <= pumpkin::TobjManage::kGhosts; ++i) {
    pumpkin::TGhost& ghost = Objects.Ghost(i);
    if (ghost.Active != 0) StepGhost(ghost, drawing);
  }
  for (int i = 1; i <= pumpkin::TobjManage::kGhosts; ++i) {
    pumpkin::TGhost& ghost = Objects.Ghost(i);
    if (!pumpkin::TobjManage::HitTest(ghost, bomb, kHitMargin, BombWidth, BombHeight)) continue;
    // Only a ghost not yet hit scores and uses up the bomb. Setting bomb.Hit makes HitTest fail
    // for the ghosts after it, so one bomb scores once.
    if (ghost.Hit == 0) {
      ++Score;
      StartArcadeLight(Objects.HitLight, "S10416", bomb.PosX, bomb.PosY);
      Objects.HitLight.Motion = kLightStraight;
      Objects.HitLight.TargetX = bomb.PosX;
      Objects.HitLight.TargetY = bomb.PosY + 30;
      Objects.HitLight.Speed = 0.1;
      PlaySoundFile("Sound\\Wav1611.wav");
      bomb.Hit = 1;
      // A ghost struck while sinking must lose Falling, or StepGhost would treat its return as a
      // pumpkin brought home and let it rest for good.
      ghost.Falling = 0;
    }
    ghost.Hit = 1;
  }
}

void TPumpkin::Step(bool drawing) {
  if (Left) return;
  const uint32_t now = PumpkinNow();
  if (!(CH_GameStartForm && CH_GameStartForm->Visible)) {
    if (PumpkinForm && !PumpkinForm->Visible) PumpkinForm->Show();
    if (State == kCountdown) StepCountdown(now);
  }
  // Checked before PlayStep, so a last life lost in one step ends the game in the next, before
  // anything moves again.
  if (State == kPlaying && (Lives <= 0 || TimeLeft <= 0)) {
    State = kOver;
    EndTime = PumpkinNow();
  }
  PlayStep(drawing);
  if (State == kPlaying && PumpkinNow() - ClockBase >= kPumpkinSecondMs) {
    TimeLeft = std::max(TimeLeft - 1, 0);
    // Set to the present time, not moved on by 1000, so a long stall costs one second of play and
    // not several.
    ClockBase = PumpkinNow();
  }
}

void TPumpkin::Draw() {
  const TDrawTarget target = FrameTarget();
  // Measured before Step runs, because HitTest needs the bomb's size.
  if (BombPic != -1 && CachePicDB) {
    BombWidth = CachePicDB->GetPicWidth(BombPic);
    BombHeight = CachePicDB->GetPicHeight(BombPic);
  }
  if (CachePicDB) {
    if (Background1 != -1) CachePicDB->DrawPicToBuf(Background1, -500, -45, target);
    if (Background2 != -1) CachePicDB->DrawPicToBuf(Background2, -337, 259, target);
  }
  DrawFigureAt(*Player, kLauncherPose, kLauncher.X, kLauncher.Y);
  // The game advances inside the drawing, after the backgrounds and the thrower, so that the
  // ghosts and the bomb land on top of them.
  Step(true);
  Objects.HitLight.UpdateLight();
  Objects.HitLight.DrawLight(target, true);
  DrawArcadeStatus(target, HeartPic, LifePic, ScorePic, TimePic, Lives, Score, TimeLeft);
  if (State == kCountdown) DrawArcadeCountdown(target, Countdown);
  if (State != kOver) return;
  DrawArcadeWord(target, Won() ? "You Win" : "You Lose");
  // Every frame once the 3 seconds are up: the manager lets one report a second out.
  if (PumpkinNow() - EndTime >= kPumpkinEndMs) Finish(Won() ? 1 : 0);
}

void TPumpkin::DrawAim() {
  if (State != kPlaying) return;
  DrawArcadeLine(kLauncher.X, kLauncher.Y, Tip.X, Tip.Y, kAimPen, kAimColour);
  DrawArcadeLine(Tip.X, Tip.Y, Barb1.X, Barb1.Y, kAimPen, kAimColour);
  DrawArcadeLine(Tip.X, Tip.Y, Barb2.X, Barb2.Y, kAimPen, kAimColour);
}

void TPumpkin::Finish(uint8_t result) {
  Result = result;
  PumpkinPause();
  StopMusic();
  if (SportManage) SportManage->LeaveGame(result);
  HideExitPanel();
}

void TPumpkin::Leave() {
  // Given up: lost, and the play stops so that its end cannot report another result.
  Left = true;
  PumpkinPause();
  StopMusic();
  if (SportManage) SportManage->LeaveGame(0);
  if (CH_GameStartForm) CH_GameStartForm->Hide();
  if (PumpkinForm) PumpkinForm->Hide();
}

void InstallPumpkin(TSportManage& manage) {
  TSportOp& row = manage.Row(kPumpkinOp);
  row.Make = [](const TSportStart&) -> std::unique_ptr<TBaseSport> {
    return std::make_unique<TPumpkin>();
  };
  row.StartAction = [](TBaseSport&) {
    if (PumpkinForm) PumpkinForm->Show();
  };
  row.Leave = [](TBaseSport& game) {
    // The manager hands over the base type; the cast lets a game of another type pass untouched.
    if (auto* pumpkin = dynamic_cast<TPumpkin*>(&game)) pumpkin->Leave();
  };
  row.HideWindows = [] {
    if (PumpkinForm) PumpkinForm->Hide();
  };
}

void InstallPumpkinWindow() {
  SetWindowMaker("TPumpkinForm", PumpkinForm);
}
