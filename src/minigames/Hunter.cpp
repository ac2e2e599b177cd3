/*
 * Runs a shooting game in which animals wander, now and then charge the player, and are shot with
 * the mouse. The work is split between two calls: Step counts frames, settles deaths, picks
 * targets, adds animals and ends the game, while Draw moves the animals and also takes the lives
 * their bites cost. Both rely on FrameCounter, which only Step advances, so they are meant to
 * alternate. A mouse press only lowers hit points; the next Step turns that into a kill.
 */
#include "minigames/Hunter.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "characters/DZ_Player.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "minigames/ArcadeParts.h"
#include "minigames/GameStartForm.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "sound/SoundManage.h"
#include "support/numeric_helpers.h"
#include "ui/Se_HInput.h"
#include "ui/jo_Cursor.h"

namespace {

constexpr int32_t kHunterLieSteps = 3;
constexpr int32_t kHunterChargeCountdown = 10;
constexpr int32_t kHunterBites = 5;
// The game's time unit in frames: TimeLeft falls by one, and dead animals use up one of their
// lying steps, at each multiple.
constexpr int32_t kHunterUnitFrames = 50;
constexpr int32_t kHunterRetargetFrames = 150;
constexpr int32_t kHunterBiteFrames = 10;
constexpr int32_t kHunterTopTarget = 125;
constexpr int32_t kHunterLine = 300;
constexpr uint16_t kHunterFlyer = 17036;
constexpr uint16_t kHunterHighKind = 17064;
constexpr uint8_t kHunterFallPose = 26;
constexpr uint8_t kHunterIdlePose = 8;
constexpr uint8_t kHunterChargeFrame = 4;
constexpr uint8_t kHunterDoubleSize = 20;
constexpr uint8_t kHunterNaturalSize = 10;
constexpr int32_t kHunterFlashFrames = 5;
constexpr int kHunterFlashAlpha = 25;
constexpr TPoint kHunterPlace{400, 560};

struct THunterShake {
  int32_t X, Y;
};
// Offsets in pixels, taken in turn by NextShake and applied by Draw to the scenery and the animals
// alike.
constexpr THunterShake kHunterShakes[] = {{15, -15}, {-15, 15}, {15, 6}, {-15, -15},
                                          {0, 0},    {15, 15},  {0, -6}};

uint32_t HunterNow() {
  return platform::GetClock().GetTickCount();
}

// Pixels per millisecond, as MoveStep multiplies it by elapsed ticks. An unknown kind gets 0 and
// stays where it is.
double HunterSpeed(uint16_t npcId) {
  const int kind = HunterKindIndex(npcId);
  return kind < 0 ? 0.0 : kHunterKinds[static_cast<size_t>(kind)].Speed;
}

}  // namespace

// Gives -1 for an unknown id, which must be tested before the result is used as an index.
int HunterKindIndex(uint16_t npcId) {
  for (size_t i = 0; i < kHunterKinds.size(); ++i)
    if (kHunterKinds[i].NpcId == npcId) return static_cast<int>(i);
  return -1;
}

// Walks towards the target by the time since the last step. The longer axis moves the full
// distance s and the shorter one in proportion: with s 10, dx 100 and dy 50 the animal moves 10
// across and 5 down or up. A target of (0, 0) means none and counts as arrived.
void THunter_role::MoveStep() {
  if ((TargetX == 0 && TargetY == 0) || (TargetX == PosX && TargetY == PosY)) {
    SetPose(kHunterIdlePose);
    Arrived = 1;
    return;
  }
  const uint32_t now = HunterNow();
  const int32_t elapsed = RoundToInt(static_cast<double>(platform::TickElapsed(now, MoveTick)));
  const int32_t s = RoundToInt(elapsed * HunterSpeed(static_cast<uint16_t>(Id)));
  MoveTick = now;
  const int32_t dx = std::abs(TargetX - PosX);
  const int32_t dy = std::abs(TargetY - PosY);
  const int32_t oldX = PosX;
  const int32_t oldY = PosY;
  // A step longer than both distances lands on the target instead of passing it; Arrived is set by
  // the next call.
  if (s > dx && s > dy) {
    PosX = TargetX;
    PosY = TargetY;
  } else if (dx >= dy) {
    PosX += TargetX > PosX ? s : -s;
    const int32_t along = RoundToInt(s * (dy / (dx + 0.001)));
    PosY += TargetY > PosY ? along : -along;
  } else {
    PosY += TargetY > PosY ? s : -s;
    const int32_t along = RoundToInt(s * (dx / (dy + 0.001)));
    PosX += TargetX > PosX ? along : -along;
  }
  // The screen position moves by the same amount rather than being copied, which keeps any offset
  // between the two.
  ScreenX += PosX - oldX;
  ScreenY += PosY - oldY;
  // Only the flying kind rises above the line.
  if (Id != kHunterFlyer && PosY <= kHunterLine) {
    // Smaller y is higher on the screen, so a walker at 297 is put back to 300. Marking it arrived
    // lets AnimalStep choose a new target at once.
    PosY = ScreenY = TargetY = kHunterLine;
    Arrived = 1;
  }
}

TSport_Hunter::TSport_Hunter() {
  SetUpExitPanel(kHunterOp);
  BackgroundJpg = ArcadeJpg("59092");
  SceneryPic1 = ArcadePicture("59091");
  SceneryPic2 = ArcadePicture("59093");
  SightPic = ArcadePicture("sight");
  FlashPic = ArcadePicture("S10151");
  BarPic = ArcadePicture("Color_R");
  HeartPic = ArcadePicture("icon_heart");
  ChargePic = ArcadePictureOrFile("animAtt");
  Labels.Load();
  RolePause();
  StopMusic();
}

// The cursor and the exit panel are put back here, since Leave does neither.
TSport_Hunter::~TSport_Hunter() {
  for (auto& animal : Animals) animal.reset();
  if (MouseInfo) MouseInfo->SetCursorState(0);
  HideExitPanel();
}

// Slots count from 1 and AnimalCount is the last one used, so the first animal goes into slot 1.
void TSport_Hunter::Start() {
  RolePause();
  PlayMusic("sound\\BGM0019.wav", false);
  AnimalCount = 1;
  MakeAnimal(1);
}

// Left stops Step and shooting from here on, and the game is reported with result 0.
void TSport_Hunter::Leave() {
  Left = true;
  RolePause();
  StopMusic();
  Over = 0;
  if (SportManage) SportManage->LeaveGame(0);
  if (CH_GameStartForm) CH_GameStartForm->Hide();
}

void TSport_Hunter::MakeAnimal(int slot) {
  platform::Clock& clock = platform::GetClock();
  auto animal = std::make_unique<THunter_role>(slot);
  animal->ChargeCountdown = kHunterChargeCountdown;
  animal->BiteCounter = kHunterBites;
  const uint16_t npc = kHunterDraw[clock.Random(kHunterDraw.size())];
  animal->LoadNpcLook(npc);
  animal->Id = npc;
  // The index is not tested, so each id in kHunterDraw must also be in kHunterKinds.
  const THunterKind& kind = kHunterKinds[static_cast<size_t>(HunterKindIndex(npc))];
  animal->HitPoints = animal->MaxHitPoints = kind.HitPoints;
  const auto x = static_cast<int32_t>(clock.Random(800));
  const auto y = static_cast<int32_t>(300 + clock.Random(300));
  animal->PosX = animal->ScreenX = animal->PrevX = x;
  animal->PosY = animal->ScreenY = animal->PrevY = y;
  animal->TargetX = static_cast<int32_t>(clock.Random(800));
  // The high kind aims at y 125..599, the others at 300..599.
  animal->TargetY = npc == kHunterHighKind ? static_cast<int32_t>(125 + clock.Random(475))
                                           : static_cast<int32_t>(300 + clock.Random(300));
  animal->MoveTick = HunterNow();
  Animals[static_cast<size_t>(slot)] = std::move(animal);
}

void TSport_Hunter::NextShake() {
  ShakeX = kHunterShakes[ShakeStep].X;
  ShakeY = kHunterShakes[ShakeStep].Y;
  ShakeStep = static_cast<uint8_t>((ShakeStep + 1) % std::size(kHunterShakes));
}

// The shake advances before the running check, one step for each charging animal that has arrived.
void TSport_Hunter::Step() {
  for (const auto& animal : Animals)
    if (animal && animal->Arrived != 0 && animal->Charging != 0) NextShake();
  if (Running == 0 || Left) return;
  if (Lives <= 0 || Kills >= kKillsToEnd || TimeLeft <= 0) Over = 1;
  // EndCountdown delays the report by some frames after the end, during which Draw goes on showing
  // the closing word.
  if (Over != 0 && --EndCountdown <= 0) {
    Over = 0;
    // A negative Result is still undecided: it becomes 1 if the time has run out and 0 otherwise.
    if (Result < 0) Result = TimeLeft <= 0 ? 1 : 0;
    if (SportManage) SportManage->LeaveGame(static_cast<uint8_t>(Result));
  }
  ++FrameCounter;
  AnimalStep();
  if (FrameCounter % kHunterUnitFrames == 0 && Over == 0) --TimeLeft;
}

void TSport_Hunter::NewTarget(THunter_role& a) {
  platform::Clock& clock = platform::GetClock();
  a.PrevX = a.PosX;
  a.PrevY = a.PosY;
  a.TargetX = static_cast<int32_t>(clock.Random(800));
  a.TargetY = a.Id == kHunterHighKind ? static_cast<int32_t>(125 + clock.Random(475))
                                      : static_cast<int32_t>(300 + clock.Random(300));
  a.Arrived = 0;
  // MoveStep leaves MoveTick alone while an animal stands still. Without this restart the first
  // step would cover the whole wait and the animal would jump.
  a.MoveTick = HunterNow();
}

void TSport_Hunter::AnimalStep() {
  if (Over != 0) return;
  for (const auto& animal : Animals) {
    if (!animal || animal->Dead != 0 || animal->HitPoints > 0) continue;
    // Dead makes each kill count once, as the animal stays in its slot while it lies there.
    animal->Dead = 1;
    animal->LieTime = kHunterLieSteps;
    animal->SetPose(kHunterFallPose);
    ++Kills;
    if (const int kind = HunterKindIndex(static_cast<uint16_t>(animal->Id)); kind >= 0)
      ++KindKills[static_cast<size_t>(kind)];
  }
  for (const auto& animal : Animals) {
    if (!animal) continue;
    THunter_role& a = *animal;
    if (!(a.Arrived != 0 || FrameCounter % kHunterRetargetFrames == 0 ||
          a.TargetY < kHunterTopTarget))
      continue;
    // Each arrival or 150-frame mark uses up one count, so an animal makes nine ordinary moves and
    // charges at the tenth decision. The count rests during the charge.
    if (a.Charging == 0) --a.ChargeCountdown;
    if (a.ChargeCountdown <= 0) {
      a.Charging = 1;
      a.PrevX = a.PosX;
      a.PrevY = a.PosY;
      a.TargetX = kHunterPlace.X;
      a.TargetY = kHunterPlace.Y;
      a.Arrived = 0;
      a.MoveTick = HunterNow();
      a.ChargeCountdown = kHunterChargeCountdown;
      Shaking = 1;
    }
    if (a.Charging == 0) NewTarget(a);
  }
  // Three marks must pass, and one falling on the frame of death counts, so a body lies for 100 to
  // 149 frames. AnimalCount is not lowered: it counts the animals made so far, and emptied slots
  // are not used again.
  if (FrameCounter % kHunterUnitFrames == 0)
    for (auto& animal : Animals)
      if (animal && animal->Dead != 0 && --animal->LieTime <= 0) animal.reset();
  // Animals come faster as more have been made: every 64 frames with one, down to 40 from the 25th
  // on. The test is on multiples of the current interval, so after frame 64 the next comes at 126,
  // a multiple of 63.
  const int32_t interval = std::max(65 - AnimalCount, 40);
  if (FrameCounter % interval == 0 && AnimalCount < kAnimalSlots) MakeAnimal(++AnimalCount);
}

void TSport_Hunter::HandleMouseDown(uint8_t button, uint8_t, int32_t x, int32_t y) {
  if (Running == 0 || Left || Over != 0 || button == kMouseRight) return;
  RolePause();
  PlaySoundFile("sound\\SEB0057.wav");
  PointerX = ShotX = x;
  PointerY = ShotY = y;
  FlashOn = 1;
  FlashFrame = 0;
  // Each animal marked Pointed is hit, so overlapping ones share one shot. Hit points may fall
  // below zero.
  for (const auto& animal : Animals)
    if (animal && animal->Pointed != 0) animal->HitPoints -= kShotDamage;
}

void TSport_Hunter::HandleMouseMove(uint8_t, int32_t x, int32_t y) {
  PointerX = x;
  PointerY = y;
}

void TSport_Hunter::DrawAnimal(THunter_role& a, int32_t ox, int32_t oy) {
  const TDrawTarget target = FrameTarget();
  if (a.Dead == 0 && Over == 0) {
    a.FaceMoveTarget();
    a.MoveStep();
  }
  if (BarPic != -1 && CachePicDB && a.MaxHitPoints > 0) {
    // Multiplying before dividing keeps the whole-number result exact enough: a 180 pixel picture
    // at 30 of 40 hit points gives 100 * 30 / 40 = 75. At zero or less no bar is drawn.
    const int32_t length = (CachePicDB->GetPicWidth(BarPic) - 80) * a.HitPoints / a.MaxHitPoints;
    if (length > 0)
      CachePicDB->DrawPicRectToBuf(BarPic, a.ScreenX + ox - length / 2,
                                   a.ScreenY + oy - a.GetPictureHeight() - 30,
                                   TRect{0, 0, length, 5}, target);
  }
  // The shake is added only for the drawing and taken off again, because ScreenX and ScreenY carry
  // over to the next frame.
  a.ScreenX += ox;
  a.ScreenY += oy;
  a.Draw(target);
  a.ScreenX -= ox;
  a.ScreenY -= oy;
  if (a.Arrived == 0 || a.Charging == 0) return;
  if (ChargePic != -1 && CachePicDB) CachePicDB->DrawPicToBuf(ChargePic, 300, 300, target);
  a.ScaleX = a.ScaleY = kHunterDoubleSize;
  if (a.Dead == 0) a.Frame = kHunterChargeFrame;
  // Bites fall on every tenth frame. Drawing twice without a Step between would count the same
  // bite twice.
  if (FrameCounter % kHunterBiteFrames != 0) return;
  // Only the first of the five bites costs a life; the others just keep the animal in place for
  // another 40 frames. Arrived stays set afterwards, so the next AnimalStep sends it away.
  if (a.BiteCounter == kHunterBites) {
    --Lives;
    RolePause();
    const uint8_t body = g_Player ? g_Player->BodyType : 0;
    if (body == 1) PlaySoundFile("Sound\\SEB0173.wav");
    if (body == 2) PlaySoundFile("Sound\\SEB0221.wav");
    if (body == 3) PlaySoundFile("Sound\\SEB0156.wav");
    if (body == 4) PlaySoundFile("Sound\\SEB0199.wav");
  }
  if (--a.BiteCounter > 0) return;
  a.ScaleX = a.ScaleY = kHunterNaturalSize;
  a.Charging = 0;
  a.BiteCounter = kHunterBites;
  a.ChargeCountdown = kHunterChargeCountdown;
  Shaking = 0;
}

void TSport_Hunter::Draw() {
  const TDrawTarget target = FrameTarget();
  const int32_t ox = Shaking != 0 ? ShakeX : 0;
  const int32_t oy = Shaking != 0 ? ShakeY : 0;
  if (CachePicDB) {
    if (BackgroundJpg != -1) CachePicDB->DrawJpg(BackgroundJpg, ox - 50, oy - 150, 0, true, target);
    if (SceneryPic1 != -1) CachePicDB->DrawPicToBuf(SceneryPic1, ox - 50, oy - 150, target);
    if (SceneryPic2 != -1) CachePicDB->DrawPicToBuf(SceneryPic2, ox - 50, oy + 230, target);
    if (HeartPic != -1)
      for (int32_t i = 1; i <= std::min(Lives, kLives); ++i)
        CachePicDB->DrawPicReduced(HeartPic, TRect{50 + 40 * i, 25, 80 + 40 * i, 50}, target);
  }
  // Derived from Kills on each draw, so it needs no upkeep elsewhere: 7 kills show 35.
  Score = 5 * Kills;
  DrawRoleHud(target, Labels, Score, TimeLeft);
  if (Running != 0) ShowExitPanel();
  for (int slot = 1; slot <= AnimalCount; ++slot)
    if (THunter_role* a = Animal(slot)) DrawAnimal(*a, ox, oy);
  if (SightPic != -1 && CachePicDB)
    CachePicDB->DrawPicToBuf(SightPic, PointerX - 14, PointerY - 14, target);
  if (FlashOn != 0) {
    // Frames 0 to 3 are drawn and the fifth call ends the flash. Frame 2 is rows 200 to 300 of the
    // strip; a tenth of a 500 pixel strip is half a frame, which centres it on the shot.
    const int32_t n = FlashFrame++;
    if (FlashFrame >= kHunterFlashFrames) {
      FlashOn = 0;
    } else if (FlashPic != -1 && CachePicDB) {
      const int32_t width = CachePicDB->GetPicWidth(FlashPic);
      const int32_t height = CachePicDB->GetPicHeight(FlashPic);
      CachePicDB->DrawPicRectAlpha(FlashPic, ShotX + ox - width / 2, ShotY + oy - height / 10,
                                   TRect{0, 100 * n, 100, 100 * n + 100}, kHunterFlashAlpha,
                                   target);
    }
  }
  if (TimeLeft <= 0) DrawRoleWord(target, true);
  if (Lives <= 0) DrawRoleWord(target, false);
}

void InstallHunter(TSportManage& manage) {
  TSportOp& row = manage.Row(kHunterOp);
  row.Make = [](const TSportStart&) -> std::unique_ptr<TBaseSport> {
    return std::make_unique<TSport_Hunter>();
  };
  row.StartAction = [](TBaseSport& game) {
    auto* hunter = dynamic_cast<TSport_Hunter*>(&game);
    if (!hunter) return;
    // Step and the mouse handler ignore everything until Running is set.
    hunter->Running = 1;
    hunter->Start();
  };
  row.Leave = [](TBaseSport& game) {
    if (auto* hunter = dynamic_cast<TSport_Hunter*>(&game)) hunter->Leave();
  };
}
