/*
 * Plays a timed hammer game from start window to result. The install routine registers how the
 * game is made, started and left; the start action sets Running and calls Start, and until then
 * Step and clicks return at once. After that Step moves the clock, the turns, the hammer and the
 * flash, a click changes score or lives directly, and Draw shows the state they left. When time or
 * lives run out, Over stops the play and a countdown of seconds leads to End, which reports the
 * result; Leave reports a loss instead.
 */
#include "minigames/SheepDream.h"

#include <algorithm>
#include <string>

#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "minigames/ArcadeParts.h"
#include "minigames/GameStartForm.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "sound/SoundManage.h"
#include "ui/jo_Cursor.h"

namespace {

constexpr int32_t kSheepPlayerObject = -2;
constexpr uint16_t kSheepLook = 17371;
constexpr uint16_t kSheepPigLook = 17400;
constexpr uint32_t kSheepSecondMs = 1000;
constexpr uint32_t kSheepHalfSecondMs = 500;
constexpr int32_t kSheepDropStart = 100;
constexpr int32_t kSheepDropStep = 20;
constexpr int32_t kSheepFlashFrames = 5;
constexpr int32_t kSheepFlashFrameSteps = 5;
constexpr int kSheepFlashAlpha = 25;
constexpr int32_t kSheepHammerFrames = 3;
constexpr int32_t kSheepSceneFrames = 2;
constexpr uint8_t kSheepPlayerPose = 26;
constexpr uint8_t kSheepLostPose = 28;
constexpr uint8_t kSheepDoubleSize = 20;
constexpr uint32_t kSheepAnimalKinds = 6;

struct TSheepHitRect {
  int32_t Left, Top, Width, Height;
};
// The rectangles are half open: the first takes x from 307 to 416, and 417 is outside.
constexpr TSheepHitRect kSheepHitRects[] = {
    {307, 234, 110, 97}, {443, 199, 72, 57}, {482, 255, 25, 60}};

uint32_t SheepNow() {
  return platform::GetClock().GetTickCount();
}

bool SheepKnownMode(int32_t mode) {
  return mode == 1 || mode == 2;
}

Tsport_SheepDream* RunningSheepDream() {
  return SportManage ? dynamic_cast<Tsport_SheepDream*>(SportManage->Game(kSheepDreamOp)) : nullptr;
}

}  // namespace

Tsport_SheepDream::Tsport_SheepDream(int32_t mode) : Mode(mode) {
  SetUpExitPanel(kSheepDreamOp);
  RolePause();
  StopMusic();
  RolePause();
  BackgroundJpg = ArcadeJpg("59102");
  SceneryPic1 = ArcadePicture("59087");
  SceneryPic2 = ArcadePicture("59090");
  SceneryPic3 = ArcadePicture("SheepGameBG_2");
  FlashPic = ArcadePicture("S10151");
  // Only the two dressings have a life icon.
  if (SheepKnownMode(Mode))
    LifePic = ArcadePicture(Mode == 1 ? std::string("sheepDreamLife")
                                      : "sheepDreamLife_" + std::to_string(Mode));
  HammerPic = ArcadePicture("Hammer_1");
  // The array starts as zeros, which the frame drawing would take for a real picture index; -1
  // marks a slot as missing, and slot 0 stays that way.
  ScenePics.fill(-1);
  ScenePics[1] = ArcadePicture("Sleepbabo");
  for (int i = 2; i <= kScenePictures; ++i)
    ScenePics[static_cast<size_t>(i)] = ArcadePicture("SheepDream_" + std::to_string(i));
  Labels.Load();
  Player = std::make_unique<TSheep_role>(kSheepPlayerObject);
}

// The cursor and the exit panel are shared with the rest of the program, so the hammer cursor set
// by the start action and the panel shown by Draw are put back here.
Tsport_SheepDream::~Tsport_SheepDream() {
  if (MouseInfo) MouseInfo->SetCursorState(0);
  Player.reset();
  HideExitPanel();
}

int32_t Tsport_SheepDream::AnimalPicture() const {
  // A dressing outside the two would pick a picture outside the nine: none is drawn.
  if (!SheepKnownMode(Mode)) return 0;
  // Six kinds share four pictures, so kinds 4 and 5 look like 0 and 1. In mode 2, kind 5 gives 4 +
  // 2 + 1 = 7. The remainder keeps odd kinds on odd ones, so a picture stands either for hitting
  // or for sparing, not both.
  return (Mode - 1) * 4 + 2 + AnimalKind % 4;
}

bool Tsport_SheepDream::InHitArea(int32_t x, int32_t y) {
  for (const TSheepHitRect& r : kSheepHitRects)
    if (x >= r.Left && x < r.Left + r.Width && y >= r.Top && y < r.Top + r.Height) return true;
  return false;
}

void Tsport_SheepDream::Start() {
  RolePause();
  PlayMusic("sound\\BGM0019.wav", false);
  if (Player) {
    Player->LoadNpcLook(Mode == 2 ? kSheepPigLook : kSheepLook);
    Player->BodyType = 0;
    Player->Frame = kSheepPlayerPose;
    Player->FrameIndex = 1;
    Player->ScreenX = 515;
    Player->ScreenY = 500;
    Player->PosX = Player->TargetX = 475;
    Player->PosY = Player->TargetY = 550;
    Player->ScaleX = Player->ScaleY = kSheepDoubleSize;
  }
  // Taken last, so that the pause and the loading above do not use up part of the first second.
  SecondBase = SheepNow();
}

// Left and Running are set before the pause and the report, so a later Step or click does nothing.
// The result is 0 even with lives remaining.
void Tsport_SheepDream::Leave() {
  Left = true;
  Running = 0;
  RolePause();
  StopMusic();
  if (SportManage) SportManage->LeaveGame(0);
  if (CH_GameStartForm) CH_GameStartForm->Hide();
}

void Tsport_SheepDream::Step() {
  if (Running == 0 || Left) return;
  // A new animal starts 100 pixels high and comes down in five steps, drawn at y 120, 140 and so
  // on to 220.
  if (DropOffset > 0) DropOffset -= kSheepDropStep;
  const uint32_t now = SheepNow();
  if (platform::TickElapsed(now, SecondBase) >= kSheepSecondMs) {
    // The base moves to the present time, not on by 1000, so a gap of 2500 ms between steps takes
    // off one second, not two.
    SecondBase = now;
    if (Over != 0) {
      // Past nought the countdown keeps falling: the report goes out again on every
      // following second until the server's end frees the game.
      --EndCountdown;
      if (EndCountdown <= 0) End();
      return;
    }
    --SecondsLeft;
  }
  // Tested after the second is taken off, so the step that reaches 0 also ends the play. A life
  // lost to a click is noticed here on the next step.
  if (Over == 0 && (SecondsLeft <= 0 || Lives <= 0)) {
    Over = 1;
    EndCountdown = kEndSteps;
    return;
  }
  if (Over == 0) PlayStep();
  if (FlashOn != 0) FlashStep();
}

void Tsport_SheepDream::PlayStep() {
  // The hammer picture follows the steps since the last click: 1 to 3 show frame 0, 4 to 7 frame
  // 1, 8 to 10 frame 2, and later ones frame 0 again. The counter starts at 10, so the first step
  // already shows the hammer at rest.
  ++HammerCounter;
  ++TurnCounter;
  if (HammerCounter <= 3)
    HammerFrame = 0;
  else if (HammerCounter <= 7)
    HammerFrame = 1;
  else if (HammerCounter <= 10)
    HammerFrame = 2;
  else
    HammerFrame = 0;
  // Turns shorten as time runs down: with 12 seconds left one lasts 25 - 18 / 6 = 22 steps.
  if (TurnCounter < TurnLength()) return;
  // The old animal must be settled before the next kind is drawn and HitThisTurn is cleared;
  // otherwise the miss would be judged on the new animal.
  if (HitThisTurn == 0 && IsToHit(AnimalKind)) --Lives;
  AnimalKind = static_cast<int32_t>(platform::GetClock().Random(kSheepAnimalKinds));
  TurnCounter = 0;
  HitThisTurn = 0;
  DropOffset = kSheepDropStart;
}

void Tsport_SheepDream::FlashStep() {
  // Five steps to a frame and five frames make a flash of 25 steps, unless a new blow restarts it.
  if (++FlashSub < kSheepFlashFrameSteps) return;
  FlashSub = 0;
  if (++FlashFrame >= kSheepFlashFrames) {
    FlashFrame = 0;
    FlashOn = 0;
  }
}

void Tsport_SheepDream::End() {
  RolePause();
  StopMusic();
  if (SportManage) SportManage->LeaveGame(Won() ? 1 : 0);
  if (CH_GameStartForm) CH_GameStartForm->Hide();
}

void Tsport_SheepDream::HandleMouseDown(uint8_t, uint8_t, int32_t x, int32_t y) {
  // A nonzero HammerFrame means a swing is under way, which blocks clicks from step 4 to step 10
  // after a blow.
  if (Over != 0 || Running == 0 || Left || HammerFrame != 0) return;
  if (!InHitArea(x, y)) return;
  PlaySoundFile("sound\\SEB0027.wav");
  HammerCounter = 0;
  HammerFrame = 0;
  FlashOn = 1;
  FlashFrame = 0;
  FlashSub = 0;
  // A second blow in the same turn still swings and flashes, but counts for nothing.
  if (HitThisTurn != 0) return;
  if (IsToHit(AnimalKind))
    ++Score;
  else
    --Lives;
  HitThisTurn = 1;
}

void Tsport_SheepDream::DrawScene(const TDrawTarget& target) {
  // Frame 0 shows for the first half of each second and frame 1 for the rest, timed from the same
  // base as the countdown.
  FrameSelector = platform::TickElapsed(SheepNow(), SecondBase) > kSheepHalfSecondMs ? 1 : 0;
  if (Player) {
    // With the lives gone the sleeping picture is left out and the figure takes its lost pose;
    // after a win the sleeping picture stays.
    if (Over != 0 && Lives <= 0) {
      Player->Frame = kSheepLostPose;
      Player->FrameIndex = 0;
    } else if (Mode == 2) {
      DrawRoleFrame(target, ScenePics[1], FrameSelector, kSheepSceneFrames, 405, 480);
    } else {
      DrawRoleFrame(target, ScenePics[1], FrameSelector, kSheepSceneFrames, 425, 470);
    }
    Player->Draw(target);
  }
  if (const int32_t picture = AnimalPicture(); picture >= 2 && picture <= kScenePictures)
    DrawRoleFrame(target, ScenePics[static_cast<size_t>(picture)], HitThisTurn != 0 ? 1 : 0,
                  kSheepSceneFrames, 300, 220 - DropOffset);
  DrawRoleFrame(target, HammerPic, HammerFrame, kSheepHammerFrames, 375, 200);
  if (Over != 0) DrawRoleWord(target, Won());
}

void Tsport_SheepDream::Draw() {
  const TDrawTarget target = FrameTarget();
  if (CachePicDB) {
    if (BackgroundJpg != -1) CachePicDB->DrawJpg(BackgroundJpg, -50, -50, 0, true, target);
    if (SceneryPic1 != -1) CachePicDB->DrawPicToBuf(SceneryPic1, -50, 130, target);
    if (SceneryPic2 != -1) CachePicDB->DrawPicToBuf(SceneryPic2, -50, -100, target);
    if (SceneryPic3 != -1) CachePicDB->DrawPicToBuf(SceneryPic3, 200, 130, target);
    if (LifePic != -1)
      for (int32_t i = 1; i <= std::min(Lives, kLives); ++i)
        CachePicDB->DrawPicReduced(LifePic, TRect{76 * i, 15, 76 * i + 66, 77}, target);
  }
  DrawRoleHud(target, Labels, Score, SecondsLeft);
  // The scene is painted over this word, so DrawScene draws it again on top while the game is
  // running.
  if (Over != 0) DrawRoleWord(target, Won());
  if (Running != 0) {
    ShowExitPanel();
    DrawScene(target);
  }
  if (FlashOn != 0)
    DrawRoleFrameAlpha(target, FlashPic, FlashFrame, kSheepFlashFrames, 350, 200, kSheepFlashAlpha);
}

const char* SheepDreamStartPicture() {
  const Tsport_SheepDream* game = RunningSheepDream();
  // With no sheep dream running the answer is the pig picture.
  return game && game->Mode == 1 ? "Sheep_Exp_Form" : "Pig_Exp_Form";
}

void InstallSheepDream(TSportManage& manage) {
  TSportOp& row = manage.Row(kSheepDreamOp);
  row.Make = [](const TSportStart& start) -> std::unique_ptr<TBaseSport> {
    return std::make_unique<Tsport_SheepDream>(start.GameMode);
  };
  row.StartAction = [](TBaseSport& game) {
    auto* sheep = dynamic_cast<Tsport_SheepDream*>(&game);
    if (!sheep) return;
    if (MouseInfo) MouseInfo->SetCursorState(Tsport_SheepDream::kCursorHammer);
    sheep->Running = 1;
    sheep->Start();
  };
  row.Leave = [](TBaseSport& game) {
    if (auto* sheep = dynamic_cast<Tsport_SheepDream*>(&game)) sheep->Leave();
  };
}
