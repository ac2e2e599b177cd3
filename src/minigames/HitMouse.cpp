/*
 * Runs a whack-the-animal round as a small state machine: countdown, play, a short rest once time
 * is up, finished. Nothing moves until the start action sets Started; from then on Step advances
 * the clock, fills and moves the holes and works the hammer, while mouse releases reach Strike
 * between steps. ClockTime is shared by the phases: it times the countdown, then the seconds of
 * play, then the rest before the result goes out. Finish reports that result through SportManage.
 */
#include "minigames/HitMouse.h"

#include <algorithm>
#include <memory>

#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_DrawNumber.h"
#include "minigames/ArcadeParts.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "sound/SoundManage.h"
#include "support/geometry.h"
#include "ui/jo_Cursor.h"

namespace {

constexpr uint32_t kHitPauseMs = 50;
constexpr uint32_t kHitSecondMs = 1000;
constexpr uint32_t kHitRestMs = 3000;
constexpr uint32_t kHitStruckFrameMs = 200;
constexpr uint32_t kHammerPhaseMs = 50;
constexpr int kSpawnTries = 7;
constexpr uint32_t kAnimalChance = 75;  // Random(101) at most this: an animal

struct THoleCentre {
  int32_t X, Y;
};
constexpr THoleCentre kHoleCentres[CH_THitMouseGame::kHoles] = {
    {300, 200}, {500, 200}, {200, 350}, {400, 350}, {600, 350}, {300, 500}, {500, 500}};

// Offsets from the hole's top-left corner, with both ends inside the box. A negative Y reaches
// above the corner, as a risen target does.
struct THitBox {
  int32_t X0, X1, Y0, Y1;
};
// By rise frame 1..5; the animal's top edge moves up 20 pixels for the turtle.
constexpr THitBox kAnimalBoxes[5] = {
    {33, 75, 22, 48}, {33, 75, 14, 48}, {33, 75, 8, 48}, {26, 83, -14, 48}, {26, 83, -28, 48}};
// A full-risen bomb in the first hole, whose corner is (250, 150), is hit for x 280..338 and y
// 127..198.
constexpr THitBox kBombBoxes[5] = {
    {38, 79, 32, 48}, {30, 88, 7, 48}, {30, 88, -12, 48}, {30, 88, -18, 48}, {30, 88, -23, 48}};

struct TAnimalLook {
  const char* Animal;
  const char* Struck;
  const char* Bomb;
  TPoint AnimalAt, BombAt, StruckAt;
};
// Indexed by AnimalKind, so the order must stay mouse, rabbit, turtle.
constexpr TAnimalLook kLooks[3] = {
    {"Mouse_1", "Mouse_2", "Bomb_1", {16, -42}, {30, -51}, {16, -45}},
    {"Rabit_1", "Rabit_2", "RabitBomb", {30, -42}, {30, -51}, {25, -27}},
    {"HiTurtle_1", "HiTurtle_2", "TurtleBomb", {14, -49}, {30, -53}, {14, -46}},
};

// Blocks the calling thread, so the tick count moves on by at least this much during the call.
void HitPause() {
  platform::GetClock().Sleep(kHitPauseMs);
}

void SetCursor(int32_t kind) {
  if (MouseInfo) MouseInfo->SetCursorState(kind);
}

// One frame of a strip of five stacked frames (1-based), at (x, y).
void DrawStripFrame(int pic, int frame, int32_t x, int32_t y, const TDrawTarget& target) {
  if (pic == -1 || !CachePicDB) return;
  const int32_t width = CachePicDB->GetPicWidth(pic);
  const int32_t height = CachePicDB->GetPicHeight(pic) / CH_THitMouseGame::kRiseFrames;
  // The strip's height is split into five: for one 500 pixels high, frame 2 is rows 100 to 200.
  CachePicDB->DrawPicRectToBuf(pic, x, y, TRect{0, height * (frame - 1), width, height * frame},
                               target);
}

}  // namespace

// Every number not named here gives the rabbit, so the result is a valid index into kLooks.
uint8_t CH_THitMouseGame::AnimalKindOf(uint16_t gameNumber) {
  if (gameNumber == 11000 || gameNumber == 19007) return kMouse;
  if (gameNumber == 17928) return kTurtle;
  return kRabbit;
}

CH_THitMouseGame::CH_THitMouseGame(uint16_t gameNumber) {
  ClockTime = platform::GetClock().GetTickCount();
  AnimalKind = AnimalKindOf(gameNumber);
  const TAnimalLook& look = kLooks[AnimalKind];
  BackgroundJpg = ArcadeJpg("HitMouse");
  HolePic = ArcadePicture("Hole");
  // The rabbit's pictures may be missing from the archives: the loose files stand in.
  const bool loose = AnimalKind == kRabbit;
  AnimalPic = loose ? ArcadePictureOrFile(look.Animal) : ArcadePicture(look.Animal);
  StruckPic = loose ? ArcadePictureOrFile(look.Struck) : ArcadePicture(look.Struck);
  BombPic = loose ? ArcadePictureOrFile(look.Bomb) : ArcadePicture(look.Bomb);
  // These two indexes are not kept: Strike names the same pictures when it starts a light.
  ArcadePicture("Bomb_2");
  ArcadePicture("S10416");
  TimeLabelPic = ArcadePicture("MiniGame_Time_1");
  ScoreLabelPic = ArcadePicture("MiniGame_Score_1");
  for (int i = 0; i < kHoles; ++i) {
    THole& hole = Holes[static_cast<size_t>(i)];
    // The table holds centres and the hole stores a corner 50 pixels up and left, so (300, 200)
    // becomes (250, 150). Strike adds the 50 back to centre the bomb's light.
    hole.X = kHoleCentres[i].X - 50;
    hole.Y = kHoleCentres[i].Y - 50;
    hole.IsAnimal = 1;
    hole.Timer = ClockTime;
  }
  HitPause();
  StopMusic();
  SetUpExitPanel(kHitMouseOp);
  SetCursor(kHammerReady);
}

CH_THitMouseGame::~CH_THitMouseGame() = default;

// Shortens each appearance as time runs out. A target needs four frame times from its first frame
// to the top, then UpTime, then five frame times to vanish: 480 + 600 + 600 = 1680 ms at first,
// 240 + 300 + 300 = 840 ms in the last ten seconds.
void CH_THitMouseGame::ChooseTiming() {
  if (TimeLeft <= 10) {
    UpTime = 300;
    FrameTime = 60;
  } else if (TimeLeft <= 20) {
    UpTime = 400;
    FrameTime = 80;
  } else if (TimeLeft <= 30) {
    UpTime = 500;
    FrameTime = 100;
  } else {
    UpTime = 600;
    FrameTime = 120;
  }
}

// Tops up the holes when few are busy; a struck animal still playing its frames counts as busy.
// With 15 seconds left and three holes busy, up to three more may start, giving six.
void CH_THitMouseGame::Spawn() {
  const auto busy = std::count_if(Holes.begin(), Holes.end(),
                                  [](const THole& hole) { return hole.State != kEmpty; });
  int below = 2;
  int most = 1;
  if (TimeLeft <= 19) {
    below = 4;
    most = 3;
  } else if (TimeLeft <= 39) {
    below = 3;
    most = 2;
  }
  if (busy >= below) return;
  platform::Clock& clock = platform::GetClock();
  int made = 0;
  for (int tried = 0; tried < kSpawnTries && made < most; ++tried) {
    THole& hole = Holes[clock.Random(kHoles)];
    // A busy hole uses up one of the seven tries, so a call may start fewer targets than allowed,
    // or none; the next Step tries again.
    if (hole.State != kEmpty) continue;
    hole.IsAnimal = clock.Random(101) <= kAnimalChance ? 1 : 0;
    hole.State = kRising;
    ++made;
  }
}

// Makes at most one change per call and restarts the timer from now, so a late call does not skip
// frames to catch up.
void CH_THitMouseGame::StepHole(THole& hole, uint32_t now) {
  const uint32_t elapsed = now - hole.Timer;
  switch (hole.State) {
    case kRising:
      if (elapsed < FrameTime) return;
      hole.Timer = now;
      hole.RiseFrame = static_cast<uint8_t>(std::min(hole.RiseFrame + 1, kRiseFrames));
      // Reaching the top has just restarted the timer, so UpTime is counted from the first moment
      // of the last frame.
      if (hole.RiseFrame >= kRiseFrames) hole.State = kUp;
      return;
    case kUp:
      if (elapsed < UpTime) return;
      hole.Timer = now;
      hole.State = kSinking;
      return;
    case kSinking:
      if (elapsed < FrameTime) return;
      hole.Timer = now;
      if (hole.RiseFrame <= 1) {
        hole.RiseFrame = 0;
        hole.State = kEmpty;
      } else {
        --hole.RiseFrame;
      }
      return;
    case kStruck:
      if (elapsed < kHitStruckFrameMs) return;
      hole.Timer = now;
      ++hole.HitFrame;
      if (hole.HitFrame > 4) {
        hole.HitFrame = 0;
        hole.State = kEmpty;
      }
      return;
    default:
      return;
  }
}

// Goes from down (2) to lifting (1) to ready (0). Strike accepts only 0, so the two phases keep
// strikes at least 100 ms apart.
void CH_THitMouseGame::StepHammer(uint32_t now) {
  if (HammerState == 0) {
    SetCursor(kHammerReady);
  } else if (HammerState == 2) {
    SetCursor(kHammerDown);
    if (now - HammerTime >= kHammerPhaseMs) {
      HammerState = 1;
      HammerTime = now;
    }
  } else {
    SetCursor(kHammerUp);
    if (now - HammerTime >= kHammerPhaseMs) HammerState = 0;
  }
}

// Counts 4, 3, 2, 1, 0, -1, with one sound for 3 to 1 and another for 0; play begins on the call
// after -1 is reached. ClockTime still dates from the constructor when the game starts, so after a
// second or more in the start window the first call drops 4 to 3 at once.
void CH_THitMouseGame::StepCountdown(uint32_t now) {
  if (Countdown < 0) {
    HitState = kPlaying;
    ClockTime = now;
    HitPause();
    PlayMusic("Sound\\BGM0019.wav", false);
    return;
  }
  if (now - ClockTime < kHitSecondMs) return;
  --Countdown;
  ClockTime = now;
  if (Countdown >= 1 && Countdown <= 3) PlaySoundFile("Sound\\Wav1605.wav");
  if (Countdown == 0) PlaySoundFile("Sound\\Wav1610.wav");
}

void CH_THitMouseGame::Step() {
  if (!Started) return;
  ShowExitPanel();
  platform::Clock& clock = platform::GetClock();
  uint32_t now = clock.GetTickCount();
  if (HitState == kPlaying && now - ClockTime >= kHitSecondMs) {
    TimeLeft = std::max(TimeLeft - 1, 0);
    ClockTime = now;
    // ClockTime was just set, so the rest before Finish runs from the moment the time ran out.
    // Targets already out go on moving, but no new ones appear.
    if (TimeLeft == 0) HitState = kTimeUp;
  }
  ChooseTiming();
  if (HitState == kPlaying) Spawn();
  for (THole& hole : Holes) StepHole(hole, now);
  StepHammer(now);
  if (HitState == kCountdown) {
    StepCountdown(now);
    now = clock.GetTickCount();
  }
  if (HitState == kTimeUp && now - ClockTime >= kHitRestMs) {
    Finish(Score >= kWinningScore ? 1 : 0);
    HitState = kFinished;
  }
}

bool CH_THitMouseGame::Hits(const THole& hole, int32_t x, int32_t y) const {
  if (hole.RiseFrame < 1 || hole.RiseFrame > kRiseFrames) return false;
  const size_t row = hole.RiseFrame - 1u;
  // The turtle is drawn higher, so both edges of its box move up: frame 1 covers 2..28 instead of
  // 22..48. Bombs keep their box in a turtle game.
  const int32_t lift = hole.IsAnimal != 0 && AnimalKind == kTurtle ? 20 : 0;
  const THitBox& box = hole.IsAnimal != 0 ? kAnimalBoxes[row] : kBombBoxes[row];
  const int32_t top = box.Y0 - (hole.IsAnimal != 0 ? lift : 0);
  const int32_t bottom = box.Y1 - (hole.IsAnimal != 0 ? lift : 0);
  return hole.X + box.X0 <= x && x <= hole.X + box.X1 && hole.Y + top <= y && y <= hole.Y + bottom;
}

// The hammer swings even on a miss, because its state is set before the search. The first matching
// hole in array order takes the blow and ends the loop, so one strike hits one target at most.
void CH_THitMouseGame::Strike(int32_t x, int32_t y) {
  if (HitState != kPlaying || HammerState != 0) return;
  const uint32_t now = platform::GetClock().GetTickCount();
  HammerTime = now;
  HammerState = 2;
  for (THole& hole : Holes) {
    if (hole.State != kRising && hole.State != kSinking && hole.State != kUp) continue;
    if (!Hits(hole, x, y)) continue;
    if (hole.IsAnimal != 0) {
      hole.State = kStruck;
      // The struck strip starts further on the lower the animal stood: hit at rise frame 5 it
      // plays frames 1 to 4, at rise frame 2 only frame 4.
      hole.HitFrame = static_cast<uint8_t>(6 - hole.RiseFrame);
      // Spawn does not reset RiseFrame, so it must be 0 before the hole is used again.
      hole.RiseFrame = 0;
      StartArcadeLight(Light, "S10416", x, y);
      LightOn = true;
      ++Score;
      PlaySoundFile("Sound\\Wav1611.wav");
    } else {
      hole.State = kEmpty;
      hole.RiseFrame = 0;
      StartArcadeLight(Light, "Bomb_2", hole.X + 50, hole.Y + 50);
      LightOn = true;
      Score = std::max(Score - kBombCost, 0);
      PlaySoundFile("Sound\\SEB0008.wav");
      // Restarting the timer makes a new target in this hole wait a full frame time before it
      // shows.
      hole.Timer = now;
    }
    return;
  }
}

void CH_THitMouseGame::Finish(uint8_t result) {
  // A game left through the exit panel plays on no further: its clock would otherwise run
  // out and report a second, different result.
  HitState = kFinished;
  Result = result;
  HitPause();
  StopMusic();
  if (SportManage) SportManage->LeaveGame(result);
  HideExitPanel();
  SetCursor(0);
}

// Once a result is recorded it is passed on again unchanged, so leaving after a win still gives 1.
void CH_THitMouseGame::Leave() {
  Finish(HitState == kFinished ? Result : 0);
}

void CH_THitMouseGame::DrawTargets() {
  const TDrawTarget target = FrameTarget();
  const TAnimalLook& look = kLooks[AnimalKind];
  for (const THole& hole : Holes) {
    const bool shown = hole.State == kRising || hole.State == kSinking || hole.State == kUp;
    if (shown && hole.RiseFrame >= 1 && hole.RiseFrame <= kRiseFrames) {
      const TPoint at = hole.IsAnimal != 0 ? look.AnimalAt : look.BombAt;
      DrawStripFrame(hole.IsAnimal != 0 ? AnimalPic : BombPic, hole.RiseFrame, hole.X + at.X,
                     hole.Y + at.Y, target);
    } else if (hole.State == kStruck && hole.HitFrame >= 1 && hole.HitFrame <= kRiseFrames) {
      DrawStripFrame(StruckPic, hole.HitFrame, hole.X + look.StruckAt.X, hole.Y + look.StruckAt.Y,
                     target);
    }
  }
}

void CH_THitMouseGame::Draw() {
  if (HitState == kFinished || !CachePicDB) return;
  const TDrawTarget target = FrameTarget();
  if (BackgroundJpg != -1) CachePicDB->DrawJpg(BackgroundJpg, 0, 0, 0, true, target);
  if (HolePic != -1)
    for (const THole& hole : Holes) CachePicDB->DrawPicToBuf(HolePic, hole.X, hole.Y, target);
  DrawTargets();
  // A zero from DrawLight ends the effect. There is one Light, so a new strike replaces a light
  // still playing.
  if (LightOn && Light.DrawLight(target, true) == 0) LightOn = false;
  if (TimeLabelPic != -1) CachePicDB->DrawPicToBuf(TimeLabelPic, 330, 10, target);
  DrawNumberByName(target, 430, 13, std::max(TimeLeft, 0), "Num_White5_1", 4, false, true);
  if (ScoreLabelPic != -1) CachePicDB->DrawPicToBuf(ScoreLabelPic, 630, 10, target);
  DrawNumberByName(target, 740, 13, std::max(Score, 0), "Num_White5_1", 4, false, true);
  if (HitState == kCountdown) DrawArcadeCountdown(target, Countdown);
}

// Fills the op's row with the three hooks. The casts make the start and leave hooks do nothing for
// a game of another type.
void InstallHitMouse(TSportManage& manage) {
  TSportOp& row = manage.Row(kHitMouseOp);
  row.Make = [](const TSportStart& start) -> std::unique_ptr<TBaseSport> {
    return std::make_unique<CH_THitMouseGame>(start.GameNumber);
  };
  row.StartAction = [](TBaseSport& game) {
    if (auto* hit = dynamic_cast<CH_THitMouseGame*>(&game)) hit->Started = true;
  };
  row.Leave = [](TBaseSport& game) {
    if (auto* hit = dynamic_cast<CH_THitMouseGame*>(&game)) hit->Leave();
  };
}
