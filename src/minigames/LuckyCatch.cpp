/*
 * Runs the catching game from countdown to result. Step moves the state from kCountdown to
 * kPlaying to kOver; while playing it moves both figures, lets the objects fall, settles the
 * catches and then decides on a new drop. Draw paints the same state and, three seconds after the
 * end, reports the result through Finish. ClockBase is shared: it times the countdown seconds
 * first and the playing seconds afterwards. Leave sets Left, which stops Step and rules out a win.
 */
#include "minigames/LuckyCatch.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "characters/DZ_Human.h"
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
#include "ui/jo_Cursor.h"
#include "ui/picture_button.h"

// Cleared by the form's destructor; the code here tests it before each use.
TLuckeyForm* LuckeyForm = nullptr;

namespace {

constexpr uint32_t kLuckeyPauseMs = 50;
constexpr uint32_t kLuckeySecondMs = 1000;
constexpr uint32_t kLuckeyEndMs = 3000;
constexpr int32_t kLuckeyFigureObject = -1;
// Distances are pixels per step, so the pace of the game follows how often Step is called.
constexpr int32_t kCatcherStep = 10;
constexpr int32_t kThrowerStep = 7;
constexpr int32_t kFallSpeed = 10;
constexpr int32_t kGround = 550;
constexpr uint8_t kStandStill = 12;
constexpr uint8_t kWalkWest = 2;
constexpr uint8_t kWalkEast = 6;
constexpr uint8_t kThrowerEast = 5;
constexpr uint8_t kThrowerWest = 3;
constexpr uint8_t kCatcherOut = 27;

uint32_t LuckeyNow() {
  return platform::GetClock().GetTickCount();
}

void LuckeyPause() {
  platform::GetClock().Sleep(kLuckeyPauseMs);
}

// Null when no game runs or when the running game is of another type, so the exit button then does
// nothing.
TLuckey* RunningLuckey() {
  return SportManage ? dynamic_cast<TLuckey*>(SportManage->Game(kLuckyCatchOp)) : nullptr;
}

bool StartWindowShown() {
  return CH_GameStartForm && CH_GameStartForm->Visible;
}

}  // namespace

int32_t& LuckeyLastDropX() {
  static int32_t lastDropX = 0;
  return lastDropX;
}

namespace luckey {

// Takes a free slot, clears it and fills it for a picture whose frames are stacked vertically.
// False means that all slots are in use and nothing was changed.
bool TobjManage::Drop(int32_t x, int32_t y, int32_t speed, int32_t frames, int32_t picture,
                      int32_t kind) {
  auto free =
      std::find_if(Objects.begin(), Objects.end(), [](const TTobj& o) { return o.Active == 0; });
  if (free == Objects.end()) return false;
  TTobj& o = *free;
  // Resets whatever the slot's last object left behind, such as its frame number and source
  // rectangle.
  o = TTobj{};
  o.X = x;
  o.Y = y;
  o.Speed = speed;
  o.Kind = kind;
  o.PicIndex = picture;
  // At least one frame, as the picture height is divided by this. A bomb picture 80 high with 2
  // frames gives a frame height of 40 and a last frame of 1.
  const int32_t count = std::max(frames, 1);
  if (picture != -1 && CachePicDB) {
    o.FrameWidth = CachePicDB->GetPicWidth(picture);
    o.FrameHeight = CachePicDB->GetPicHeight(picture) / count;
  }
  o.HalfWidth = o.FrameWidth / 2;
  o.LastFrame = count - 1;
  o.Active = 1;
  return true;
}

// An object at exactly 550 is still in play; the next step takes it past the ground and frees its
// slot. Dropped at 100 with speed 10, it is at 550 after 45 steps and gone at the 46th.
void TobjManage::Fall() {
  for (TTobj& o : Objects) {
    if (o.Active == 0) continue;
    o.Y += o.Speed;
    if (o.Y > kGround) o.Active = 0;
  }
}

int TobjManage::ActiveCount() const {
  return static_cast<int>(
      std::count_if(Objects.begin(), Objects.end(), [](const TTobj& o) { return o.Active != 0; }));
}

void TobjManage::DrawAll() {
  const TDrawTarget target = FrameTarget();
  for (TTobj& o : Objects) {
    if (o.Active == 0) continue;
    if (o.PicIndex != -1 && CachePicDB) {
      // Frame 1 with a height of 40 takes the rows 40 to 80 of the picture.
      o.Source = TRect{0, o.Frame * o.FrameHeight, o.FrameWidth, (o.Frame + 1) * o.FrameHeight};
      CachePicDB->DrawPicRectToBuf(o.PicIndex, o.X - o.HalfWidth, o.Y - o.FrameHeight, o.Source,
                                   target);
    }
    // The animation advances once per draw, so a two-frame object alternates and a one-frame
    // object stays at 0.
    o.Frame = o.Frame >= o.LastFrame ? 0 : o.Frame + 1;
  }
  Flash.UpdateLight();
  Flash.DrawLight(target, true);
}

}  // namespace luckey

// --- the window ---

TLuckeyForm::TLuckeyForm() {
  Name = "TLuckeyForm";
  SetVisible(false);
  SetPicture("", 230, 30, 832, 640, false, 0, 0, 0, 0);
  ExitButton = MakePictureButton(
      *this, "Hunting_Exit_Btn", 700, 600, 74, 40,
      [] {
        if (TLuckey* game = RunningLuckey()) game->Leave();
      },
      "離開"_b5);
}

TLuckeyForm::~TLuckeyForm() {
  // Clears the global only if it still points to this window, so a newer one keeps its pointer.
  if (LuckeyForm == this) LuckeyForm = nullptr;
}

// --- the game ---

TLuckey::TLuckey(uint16_t gameNumber) {
  BombPic = ArcadePicture("S10816L");
  PrizePic = ArcadePicture("2302");
  ScorePic = ArcadePicture("MiniGame_Score_1");
  TimePic = ArcadePicture("MiniGame_Time_1");
  HeartPic = ArcadePictureOrFile("icon_heart");
  // The index is not kept: Step starts the flash by this same name.
  ArcadePicture("S10152");
  BackgroundJpg = ArcadeJpg("59001");
  Overlay1 = ArcadePicture("59016");
  Overlay2 = ArcadePicture("59083");
  LifePic = ArcadePicture("MiniGame_Life_1");
  // Starts the first second of the countdown.
  ClockBase = LuckeyNow();
  Thrower = std::make_unique<THuman>(kLuckeyFigureObject);
  Thrower->Kind = 1;
  Thrower->Id = 0;
  // The thrower's look number stands for a body of the first kind.
  Thrower->BodyType = 1;
  Thrower->BodyLook = gameNumber == 10000 ? 206 : 483;
  PlaceArcadeFigure(*Thrower, ThrowerAt.X, ThrowerAt.Y);
  PoseArcadeFigure(*Thrower, kThrowerEast);
  Catcher = std::make_unique<THuman>(kLuckeyFigureObject);
  // The catcher is modelled on the player; without one it keeps the figure's defaults.
  if (g_Player) Catcher->Assign(*g_Player);
  PlaceArcadeFigure(*Catcher, CatcherAt.X, CatcherAt.Y);
  PoseArcadeFigure(*Catcher, kStandStill);
}

TLuckey::~TLuckey() {
  HideExitPanel();
  if (LuckeyForm) LuckeyForm->Hide();
}

// Countdown starts at 4 and falls once a second: 3, 2 and 1 play one sound, 0 another. A further
// second brings it to -1, and the next call then skips the wait and starts the play. The unsigned
// difference stays right when the tick counter wraps.
void TLuckey::StepCountdown(uint32_t now) {
  if (now - ClockBase < kLuckeySecondMs && Countdown >= 0) return;
  if (Countdown < 0) {
    State = kPlaying;
    LuckeyPause();
    PlayMusic("sound\\BGM0019.wav", false);
  }
  --Countdown;
  if (Countdown > 0) PlaySoundFile("sound\\wav0145.wav");
  if (Countdown == 0) PlaySoundFile("sound\\wav1610.wav");
  // Read again instead of using now, so that the pause above is not charged to the first playing
  // second.
  ClockBase = LuckeyNow();
}

// Moves the catcher up to 10 pixels towards the mouse. From 400 with the mouse at 300 it walks to
// 390; with the mouse at 395 it lands on 395 and stands, which keeps it from swinging around the
// pointer. Without mouse data it stays where it is.
void TLuckey::StepCatcher() {
  const int32_t m = MouseInfo ? MouseInfo->MouseX : CatcherAt.X;
  const int32_t x = CatcherAt.X;
  // Starting from the current frame leaves the pose unchanged when the mouse is exactly at the
  // catcher's x.
  uint8_t pose = static_cast<uint8_t>(Catcher->Frame);
  if (m < x) {
    if (x - kCatcherStep < m) {
      CatcherAt.X = m;
      pose = kStandStill;
    } else {
      CatcherAt.X = x - kCatcherStep;
      pose = kWalkWest;
    }
  } else if (m > x) {
    if (m < x + kCatcherStep) {
      CatcherAt.X = m;
      pose = kStandStill;
    } else {
      CatcherAt.X = x + kCatcherStep;
      pose = kWalkEast;
    }
  }
  if (Lives > 0) PoseArcadeFigure(*Catcher, pose);
  PlaceArcadeFigure(*Catcher, CatcherAt.X, CatcherAt.Y);
}

// Of 15 equal chances two drop a prize and one a bomb. The thrower must also have moved more than
// the picture's width since the last drop, whichever kind that was, to keep neighbours apart.
void TLuckey::StepDrop() {
  int32_t& last = LuckeyLastDropX();
  const int32_t d = std::abs(ThrowerAt.X - last);
  const uint32_t r = platform::GetClock().Random(15);
  const auto widthOf = [](int pic) {
    return pic != -1 && CachePicDB ? CachePicDB->GetPicWidth(pic) : 0;
  };
  bool dropped = false;
  // 0 can stand for no earlier drop: the thrower turns below 30 in steps of 7, so a real drop is
  // at 23 or more.
  if (r <= 1 && (last == 0 || d > widthOf(PrizePic))) {
    dropped = Objects.Drop(ThrowerAt.X, ThrowerAt.Y - 50, kFallSpeed, 1, PrizePic,
                           luckey::TobjManage::kPrize);
  } else if (r == 2 && (last == 0 || d > widthOf(BombPic))) {
    dropped = Objects.Drop(ThrowerAt.X, ThrowerAt.Y - 50, kFallSpeed, 2, BombPic,
                           luckey::TobjManage::kBomb);
  }
  // Kept as it was when all slots were full, so the distance still refers to an object that really
  // fell.
  if (dropped) last = ThrowerAt.X;
}

void TLuckey::Step() {
  if (StartWindowShown() || Left) return;
  if (LuckeyForm && !LuckeyForm->Visible) LuckeyForm->Show();
  const uint32_t now = LuckeyNow();
  if (State == kCountdown) StepCountdown(now);
  // The countdown may have ended in the line above; the play then begins in this same step.
  if (State != kPlaying) return;
  StepCatcher();
  ThrowerAt.X += kThrowerStep * Direction;
  if (ThrowerAt.X < 30) {
    Direction = 1;
    PoseArcadeFigure(*Thrower, kThrowerEast);
  } else if (ThrowerAt.X > 770) {
    Direction = -1;
    PoseArcadeFigure(*Thrower, kThrowerWest);
  }
  PlaceArcadeFigure(*Thrower, ThrowerAt.X, ThrowerAt.Y);
  // Falling comes before catching, so the catch test sees the positions that Draw will paint.
  Objects.Fall();
  Objects.Catch(CatcherAt.X, CatcherAt.Y, [this](const luckey::TTobj& o) {
    if (o.Kind == luckey::TobjManage::kPrize) {
      ++Score;
      PlaySoundFile("sound\\wav0152.wav");
      return;
    }
    // Held at 0 because one pass can catch several bombs.
    Lives = std::max(Lives - 1, 0);
    StartArcadeLight(Objects.Flash, "S10152", o.X, o.Y);
    // The flash travels from the bomb's place 50 pixels straight down.
    Objects.Flash.Motion = kLightStraight;
    Objects.Flash.TargetX = o.X;
    Objects.Flash.TargetY = o.Y + 50;
    Objects.Flash.Speed = 0.1;
    PlaySoundFile("sound\\SEB0036.wav");
    if (Lives == 0) PoseArcadeFigure(*Catcher, kCatcherOut);
  });
  // Tested before the clock below moves on: when TimeLeft reaches 0, the following step still
  // settles its catches and then ends the game.
  if (Lives == 0 || TimeLeft == 0) {
    State = kOver;
    EndTime = LuckeyNow();
    return;
  }
  StepDrop();
  if (LuckeyNow() - ClockBase >= kLuckeySecondMs) {
    TimeLeft = std::max(TimeLeft - 1, 0);
    ClockBase = LuckeyNow();
  }
}

const char* TLuckey::EndWord() const {
  // Lives come first: 30 points without a life are still a lost game.
  if (Lives <= 0) return "Game Over";
  return Score >= kWinningScore ? "You Win" : "You Lose";
}

void TLuckey::Draw() {
  const TDrawTarget target = FrameTarget();
  if (CachePicDB) {
    if (BackgroundJpg != -1) CachePicDB->DrawJpg(BackgroundJpg, 0, -50, 0, true, target);
    if (Overlay1 != -1) CachePicDB->DrawPicToBuf(Overlay1, 0, 0, target);
    if (Overlay2 != -1) CachePicDB->DrawPicToBuf(Overlay2, 0, 420, target);
  }
  Catcher->Draw(target);
  Thrower->Draw(target);
  // Falling objects and the flash disappear as soon as the game is over.
  if (State == kPlaying) Objects.DrawAll();
  DrawArcadeStatus(target, HeartPic, LifePic, ScorePic, TimePic, Lives, Score, TimeLeft);
  if (State == kCountdown) DrawArcadeCountdown(target, Countdown);
  if (State != kOver) return;
  DrawArcadeWord(target, EndWord());
  if (LuckeyNow() - EndTime >= kLuckeyEndMs)
    Finish(!Left && Lives > 0 && Score >= kWinningScore ? 1 : 0);
}

// Reports the result and takes down the exit panel, but leaves State at kOver, so Draw comes back
// here on later frames.
void TLuckey::Finish(uint8_t result) {
  Result = result;
  LuckeyPause();
  StopMusic();
  // Called every frame until the server's end: the manager lets one report a second out.
  if (SportManage) SportManage->LeaveGame(result);
  HideExitPanel();
}

void TLuckey::Leave() {
  // A game given up is lost: its clock cannot turn it into a win afterwards.
  Left = true;
  LuckeyPause();
  StopMusic();
  if (SportManage) SportManage->LeaveGame(0);
  if (CH_GameStartForm) CH_GameStartForm->Hide();
  if (LuckeyForm) LuckeyForm->Hide();
}

// Fills the manager's row for this game. The thrower's look depends on the start's game number, so
// Make passes it on.
void InstallLuckyCatch(TSportManage& manage) {
  TSportOp& row = manage.Row(kLuckyCatchOp);
  row.Make = [](const TSportStart& start) -> std::unique_ptr<TBaseSport> {
    return std::make_unique<TLuckey>(start.GameNumber);
  };
  row.StartAction = [](TBaseSport&) {
    if (LuckeyForm) LuckeyForm->Show();
  };
  row.Leave = [](TBaseSport& game) {
    // The row hands over the base type; the cast makes sure that it is this game.
    if (auto* lucky = dynamic_cast<TLuckey*>(&game)) lucky->Leave();
  };
  row.HideWindows = [] {
    if (LuckeyForm) LuckeyForm->Hide();
  };
}

void InstallLuckyCatchWindow() {
  SetWindowMaker("TLuckeyForm", LuckeyForm);
}
