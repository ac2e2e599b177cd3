/*
 * Runs the fight in Step: a pending click becomes a walk or a strike, the frame is counted, the
 * player moves, then the enemies, and last comes the test for an end. Input handlers set flags and
 * counters that later steps count down, while Draw paints the scene and also walks the enemies, so
 * motion needs both calls. A figure's Frame number carries its facing as well as its pose, and
 * moves and hits depend on it. Step does nothing until the start action sets Running. Leave frees
 * the figures but not the game object, hence the tests of Player at the entry points.
 */
#include "minigames/Brawl.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/Se_InputBar.h"
#include "minigames/ArcadeParts.h"
#include "minigames/GameStartForm.h"
#include "minigames/RoleGames.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "sound/SoundManage.h"
#include "ui/Se_HInput.h"
#include "ui/se_Editor.h"
#include "world/CY_Map.h"

namespace {

constexpr int32_t kBrawlPlayerObject = -1;
// JumpStep rises 5 pixels a frame while the counter is 26 or more and falls 5 below that: 50 gives
// 25 frames up and 25 down, 125 pixels each way.
constexpr int32_t kBrawlFullJump = 50;
// Starts below the turning point of 26, so a drop-in is all fall: 20 frames of 5 pixels, 100 at
// most.
constexpr int32_t kBrawlDropInJump = 20;
constexpr int32_t kBrawlStrikeFrames = 15;
// Counted on spawn beats, not frames: a struck enemy is freed on the third beat, 100 to 149 frames
// after the blow.
constexpr int32_t kBrawlLieSteps = 3;
constexpr int32_t kBrawlUntouchableFrames = 100;
constexpr int32_t kBrawlHurtFrames = 50;
constexpr int32_t kBrawlStepsPerKey = 5;
constexpr int32_t kBrawlEnemyWalk = 3;
constexpr int32_t kBrawlEnemyFall = 6;
constexpr int32_t kBrawlJumpRise = 5;
constexpr int32_t kBrawlFlashFrames = 5;
constexpr int kBrawlFlashAlpha = 25;
constexpr TRect kBrawlShadowSource{49, 88, 80, 105};
constexpr uint8_t kBrawlReadyPose = 8;
constexpr uint8_t kBrawlHurtPose = 30;
constexpr uint8_t kBrawlLyingGroup = 26;

bool BrawlOneOf(uint8_t code, std::initializer_list<uint8_t> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Standing poses only; the strike, jump and walk frames that face left are 34, 36 and 64.
bool BrawlStandingLeft(uint8_t code) {
  return BrawlOneOf(code, {2, 8, 9, 10, 38});
}

bool BrawlStandingRight(uint8_t code) {
  return BrawlOneOf(code, {6, 12, 13, 14, 39});
}

// Turns the left codes of a set into `left` and the right ones into `right`.
void BrawlConvert(THuman& figure, std::initializer_list<uint8_t> lefts, uint8_t left,
                  std::initializer_list<uint8_t> rights, uint8_t right) {
  // The right set is tried only when the left one fails, so a code is converted at most once in a
  // call.
  if (BrawlOneOf(figure.Frame, lefts))
    figure.Frame = left;
  else if (BrawlOneOf(figure.Frame, rights))
    figure.Frame = right;
}

int32_t BrawlViewX() {
  return Map ? Map->ViewX : 0;
}

int32_t BrawlViewY() {
  return Map ? Map->ViewY : 0;
}

// Body types 1 to 4 pick a sound; any other stays silent.
void BrawlPlayByBody(uint8_t body, const char* one, const char* two, const char* three,
                     const char* four) {
  const char* file = body == 1   ? one
                     : body == 2 ? two
                     : body == 3 ? three
                     : body == 4 ? four
                                 : nullptr;
  if (file) PlaySoundFile(file);
}

}  // namespace

// Positions are map coordinates, so the ground and the edges move with the view: at view 0, 0 they
// are y 500 and x 90 and 710.
int32_t TSport_scotd::GroundY() {
  return BrawlViewY() + 500;
}

int32_t TSport_scotd::LeftEdge() {
  return BrawlViewX() + kEdge;
}

int32_t TSport_scotd::RightEdge() {
  return BrawlViewX() + kScreenWidth - kEdge;
}

TSport_scotd::TSport_scotd(uint16_t enemyNpc, const char*, uint16_t weaponItem, int32_t startLives)
    : EnemyNpc(enemyNpc), StartLives(startLives), Lives(startLives) {
  SetUpExitPanel(kBrawlGameOp);
  RolePause();
  StopMusic();
  HeartPic = ArcadePicture("icon_heart");
  BackgroundJpg = ArcadeJpg("59082");
  SceneryPic1 = ArcadePicture("59087");
  SceneryPic2 = ArcadePicture("59090");
  FlashPic = ArcadePicture("S10151");
  Player = std::make_unique<TScotd_role>(kBrawlPlayerObject);
  // The copy comes first, because the position, timers and weapon set below must replace whatever
  // it brought.
  if (g_Player) Player->Assign(*g_Player);
  Player->JumpOn = 0;
  Player->JumpCounter = 0;
  Player->PosX = Player->TargetX = Player->ScreenX = BrawlViewX() + 150;
  Player->PosY = Player->TargetY = Player->ScreenY = BrawlViewY() + 500;
  Player->KnockedDown = 0;
  Player->LieTime = kBrawlLieSteps;
  Player->UntouchableTime = kBrawlUntouchableFrames;
  Player->Untouchable = 0;
  Player->HurtTime = kBrawlHurtFrames;
  Player->Hurt = 0;
  Player->WeaponLook = weaponItem;
  Player->Equip[3].ItemId = weaponItem;
  Player->WalkSteps = 10;
  Player->Walking = 0;
}

TSport_scotd::~TSport_scotd() {
  Player.reset();
  for (auto& enemy : Enemies) enemy.reset();
  HideExitPanel();
}

void TSport_scotd::Start() {
  RolePause();
  PlayMusic("sound\\BGM0015.wav", false);
}

// Reports the loss. Afterwards the null Player stops Step and KeyDown, and the loops skip the
// emptied enemy slots.
void TSport_scotd::Leave() {
  Player.reset();
  for (auto& enemy : Enemies) enemy.reset();
  RolePause();
  StopMusic();
  if (SportManage) SportManage->LeaveGame(0);
  if (CH_GameStartForm) CH_GameStartForm->Hide();
}

// A press buys five steps of 12 pixels, 60 in all, which PlayerStep spends. On the ground it also
// sets the facing; in the air the frame stays as it is, and PlayerStep moves the figure the way
// that frame faces.
void TSport_scotd::KeyDown(uint16_t key) {
  if (!Player || Lives <= 0) return;
  TScotd_role& p = *Player;
  switch (key) {
    case kKeyLeft:
      if (p.PosX < LeftEdge()) return;
      if (p.JumpOn == 0) p.Frame = 64;
      p.Walking = 1;
      p.WalkSteps = kBrawlStepsPerKey;
      return;
    case kKeyRight:
      if (p.PosX > RightEdge()) return;
      if (p.JumpOn == 0) p.Frame = 65;
      p.Walking = 1;
      p.WalkSteps = kBrawlStepsPerKey;
      return;
    case kKeyQ:
      // Quitting ends the play with the loss, so that a later end cannot report a win.
      Leave();
      return;
    case kKeyUp:
      Jump();
      return;
    case kKeySpace:
      // Drops a click still being walked to. Otherwise ClickAction would put a walking frame over
      // the strike frame on the next step, and StrikeTest knows no facing for it.
      if (p.JumpOn == 0) ClickPending = 0;
      // The space bar is the game's: whatever it typed into the chat input goes.
      if (Se_InputBar && Se_InputBar->Editor) Se_InputBar->Editor->Clear();
      Strike(false);
      return;
    case kKeyDown:
      if (BrawlStandingLeft(p.Frame))
        p.Frame = 26;
      else if (BrawlStandingRight(p.Frame))
        p.Frame = 27;
      return;
    default:
      return;
  }
}

// Frames 34 and 35 are in neither list, so a jump during a strike keeps the strike pose until
// PlayerStep ends it and puts in the jump frame.
void TSport_scotd::Jump() {
  if (!Player || Player->JumpOn != 0) return;
  TScotd_role& p = *Player;
  if (p.Walking != 0) BrawlConvert(p, {64, 26}, 2, {65, 27}, 6);
  p.Update();
  p.Walking = 0;
  p.WalkSteps = 0;
  BrawlConvert(p, {2, 8, 9, 10, 38, 26}, 36, {6, 12, 13, 14, 39, 27}, 37);
  p.TargetX = p.PosX + 10;
  p.TargetY = p.PosY + 10;
  p.JumpOn = 1;
  p.JumpCounter = kBrawlFullJump;
}

// One strike at a time: a call while Striking is set is dropped. StrikeTest then looks for enemies
// on each of the 15 steps that follow.
void TSport_scotd::Strike(bool byClick) {
  if (!Player || Player->Striking != 0) return;
  TScotd_role& p = *Player;
  if (p.Walking != 0) BrawlConvert(p, {64}, 2, {65}, 6);
  p.Update();
  p.Walking = 0;
  p.WalkSteps = 0;
  p.Striking = 1;
  p.StrikeCounter = kBrawlStrikeFrames;
  BrawlConvert(p, {2, 8, 9, 10, 38, 36}, 34, {6, 12, 13, 14, 39, 37}, 35);
  RolePause();
  // A strike by the space bar stays silent: the weapon it would look its sound up by is the
  // game's own, which has none.
  if (byClick)
    BrawlPlayByBody(p.BodyType, "sound\\SEB0027.wav", "sound\\SEB0018.wav", "sound\\SEB0033.wav",
                    "sound\\SEB0039.wav");
}

void TSport_scotd::HandleMouseDown(uint8_t button, uint8_t, int32_t x, int32_t y) {
  if (!Player || Lives <= 0) return;
  ClickPending = 1;
  LastButton = button;
  if (button == kMouseLeft) {
    ClickX = x;
    ClickY = y;
  } else if (button == kMouseRight) {
    Jump();
  }
}

// A far click stays pending and renews the walk on each step until the figure is near enough to
// strike. With a width of 60 and a click at 500, it walks right while ScreenX is below 440 and
// strikes once it is above.
void TSport_scotd::ClickAction() {
  TScotd_role& p = *Player;
  const int32_t width = p.GetPictureWidth();
  const int32_t sx = p.ScreenX;
  if (ClickX > sx + width && p.PosX <= RightEdge()) {
    if (p.JumpOn == 0) p.Frame = 65;
    p.Walking = 1;
    p.WalkSteps = kBrawlStepsPerKey;
  } else if (ClickX < sx - width && p.PosX >= LeftEdge()) {
    if (p.JumpOn == 0) p.Frame = 64;
    p.Walking = 1;
    p.WalkSteps = kBrawlStepsPerKey;
  } else if (ClickX > sx - width && ClickX < sx + width) {
    ClickPending = 0;
    Strike(true);
  }
}

void TSport_scotd::Step() {
  if (Running == 0 || !Player) return;
  if (ClickPending != 0 && Lives > 0) ClickAction();
  ++FrameCounter;
  if (Lives > 0) PlayerStep();
  EnemyStep();
  if (Lives <= 0 || Score >= kWinningScore) EndStep();
}

// Holds the end for 100 steps, so that the word drawn by Draw can be read, before the manager
// hears the result. A beaten player is set on the ground here because PlayerStep, which would land
// him, no longer runs.
void TSport_scotd::EndStep() {
  if (Lives <= 0) {
    BrawlConvert(*Player, {2, 8, 9, 10, 30, 36, 38}, 26, {6, 12, 13, 14, 31, 37, 39}, 27);
    Player->PosY = GroundY();
  }
  if (++EndCountdown < kEndFrames) return;
  EndCountdown = 0;
  RolePause();
  StopMusic();
  if (SportManage) {
    if (Lives <= 0) SportManage->LeaveGame(0);
    if (Score >= kWinningScore) SportManage->LeaveGame(1);
  }
  // The game plays on afresh until the server's end frees it.
  Lives = StartLives;
  Score = 0;
}

void TSport_scotd::JumpStep(TScotd_role& f) {
  if (f.JumpOn == 0) return;
  // PlayerStep moves the player before it calls this, so a key press in the air is worth a single
  // step of 12 pixels.
  f.Walking = 0;
  f.WalkSteps = 0;
  f.PosY += f.JumpCounter >= 26 ? -kBrawlJumpRise : kBrawlJumpRise;
  // Counters 50 to 30 hold picture 0, 29 to 25 picture 1, 24 to 20 picture 2, and the rest picture
  // 3.
  if (f.JumpCounter >= 30)
    f.HeldFrame = 0;
  else if (f.JumpCounter >= 25)
    f.HeldFrame = 1;
  else if (f.JumpCounter >= 20)
    f.HeldFrame = 2;
  else
    f.HeldFrame = 3;
  if (--f.JumpCounter > 0) return;
  f.JumpOn = 0;
  f.HeldFrame = kNoFrame;
  BrawlConvert(f, {36}, 2, {37}, 6);
}

// The two reach boxes differ. With a width of 60, a height of 80 and the player at 400, 500, a
// left strike hits X 326 to 429 and Y 420 to 540, a right one X 401 to 474 and Y 420 to 500. One
// strike can fell several enemies.
void TSport_scotd::StrikeTest() {
  TScotd_role& p = *Player;
  if (p.Striking == 0) return;
  const int32_t height = p.GetPictureHeight();
  const int32_t width = p.GetPictureWidth();
  const bool left = p.Frame == 2 || p.Frame == 34;
  const bool right = p.Frame == 6 || p.Frame == 35;
  if (!left && !right) return;
  for (int slot = 1; slot <= EnemyCount; ++slot) {
    TScotd_role* e = Enemy(slot);
    // Without this, one enemy would score again on each step of the same strike.
    if (!e || e->KnockedDown != 0) continue;
    const bool hit = left ? e->PosY >= p.PosY - height && e->PosY <= p.PosY + height / 2 &&
                                e->PosX > p.PosX - width - 15 && e->PosX < p.PosX + width / 2
                          : e->PosY >= p.PosY - height && e->PosY <= p.PosY && e->PosX > p.PosX &&
                                e->PosX < p.PosX + width + 15;
    if (!hit) continue;
    RolePause();
    PlaySoundFile("Sound\\SEB0156.wav");
    e->KnockedDown = 1;
    e->Walking = 0;
    e->JumpOn = 0;
    // Frame 27 serves both facings: with JumpOn cleared, Draw turns 26 back into the standing 2
    // but leaves 27 alone, so the enemy stays down.
    e->Frame = 27;
    FlashX = left ? (p.ScreenX - width + e->ScreenX - e->GetPictureWidth()) / 2
                  : (p.ScreenX + e->ScreenX) / 2;
    FlashY = p.ScreenY - height;
    FlashFrame = 0;
    FlashOn = 1;
    if (++Score == kBonusLifeScore) ++Lives;
  }
}

void TSport_scotd::PlayerStep() {
  TScotd_role& p = *Player;
  // Comes before the strike timer below, so the last frame of a strike still counts.
  StrikeTest();
  if (p.PosY > GroundY()) p.PosY = GroundY();
  p.Update();
  if (p.Walking != 0) {
    // Strike and jump frames move too. The edge is tested before the step, so it can be passed by
    // up to 12 pixels.
    if (BrawlOneOf(p.Frame, {35, 37, 65}) && p.PosX <= RightEdge()) {
      p.PosX += kWalkStep;
      --p.WalkSteps;
    } else if (BrawlOneOf(p.Frame, {34, 36, 64}) && p.PosX >= LeftEdge()) {
      p.PosX -= kWalkStep;
      --p.WalkSteps;
    }
    if (p.WalkSteps <= 0) {
      BrawlConvert(p, {64}, 2, {65}, 6);
      p.Walking = 0;
    }
  }
  JumpStep(p);
  if (p.Striking != 0 && --p.StrikeCounter <= 0) {
    p.Striking = 0;
    BrawlConvert(p, {34}, 2, {35}, 6);
    // A strike that ends in mid-air returns to the jump frame, which JumpStep turns into standing
    // on landing.
    if (p.JumpOn != 0) BrawlConvert(p, {2}, 36, {6}, 37);
  }
  if (p.Untouchable != 0 && --p.UntouchableTime <= 0) {
    p.UntouchableTime = kBrawlUntouchableFrames;
    p.Untouchable = 0;
  }
  if (p.Hurt != 0 && --p.HurtTime <= 0) {
    p.HurtTime = kBrawlHurtFrames;
    p.Hurt = 0;
  }
}

// An enemy touches when its position lies within half the player's width and height; its own size
// plays no part. Setting Untouchable on the first touch also covers the rest of the loop, so a
// crowd costs one life, not several.
void TSport_scotd::TouchTest() {
  TScotd_role& p = *Player;
  if (Lives <= 0) return;
  const int32_t height = p.GetPictureHeight();
  const int32_t width = p.GetPictureWidth();
  for (int slot = 1; slot <= EnemyCount; ++slot) {
    const TScotd_role* e = Enemy(slot);
    if (!e || e->KnockedDown != 0) continue;
    if (!(p.PosX - width / 2 < e->PosX && e->PosX < p.PosX + width / 2)) continue;
    if (!(p.PosY - height / 2 < e->PosY && e->PosY < p.PosY + height / 2)) continue;
    if (p.Striking != 0 || p.Untouchable != 0 || p.ActionCode == kBrawlLyingGroup) continue;
    --Lives;
    p.SetPose(kBrawlHurtPose);
    p.Untouchable = 1;
    p.Hurt = 1;
    RolePause();
    BrawlPlayByBody(p.BodyType, "Sound\\SEB0173.wav", "Sound\\SEB0221.wav", "Sound\\SEB0156.wav",
                    "Sound\\SEB0199.wav");
  }
}

void TSport_scotd::EnemyStep() {
  TouchTest();
  platform::Clock& clock = platform::GetClock();
  const bool beat = FrameCounter % kSpawnFrames == 0;
  // EnemyCount is never lowered and freed slots are not refilled, so twenty points take all twenty
  // enemies.
  if (beat && EnemyCount < kEnemySlots) {
    ++EnemyCount;
    auto enemy = std::make_unique<TScotd_role>(EnemyCount);
    enemy->LoadNpcLook(EnemyNpc);
    const auto x =
        static_cast<int32_t>(BrawlViewX() + kEdge + clock.Random(kScreenWidth - 2 * kEdge));
    const auto y = static_cast<int32_t>(GroundY() - clock.Random(kScreenHeight / 3));
    enemy->PosX = enemy->TargetX = enemy->ScreenX = x;
    enemy->PosY = enemy->TargetY = enemy->ScreenY = y;
    enemy->JumpOn = 1;
    enemy->JumpCounter = kBrawlDropInJump;
    enemy->KnockedDown = 0;
    enemy->LieTime = kBrawlLieSteps;
    Enemies[static_cast<size_t>(EnemyCount)] = std::move(enemy);
  }
  for (int slot = 1; slot <= EnemyCount; ++slot) {
    auto& owned = Enemies[static_cast<size_t>(slot)];
    if (!owned) continue;
    TScotd_role& e = *owned;
    JumpStep(e);
    // Finishes a drop-in that ended too high: from 180 pixels up, the drop takes 100, then 14
    // frames of 6 make 84, and the clamp below removes the extra 4.
    if (e.JumpOn == 0 && e.PosY < GroundY()) e.PosY += kBrawlEnemyFall;
    if (e.PosY > GroundY()) e.PosY = GroundY();
    if (!beat) continue;
    if (e.PosY == GroundY() && e.KnockedDown == 0 && clock.Random(100) > 50) {
      e.JumpOn = 1;
      e.JumpCounter = kBrawlFullJump;
    }
    e.WalkDirection = static_cast<int32_t>(clock.Random(2)) + 1;
    if (e.KnockedDown != 0 && --e.LieTime <= 0) owned.reset();
  }
}

void TSport_scotd::DrawShadow(TScotd_role& f) {
  if (!g_HumManage || g_HumManage->ShadowPic == -1 || !CachePicDB) return;
  // During a jump the shadow stays by the ground line instead of rising with the figure.
  const int32_t y = f.JumpOn != 0 ? BrawlViewY() + 496 : f.ScreenY - 4;
  CachePicDB->DrawPicRectToBuf(g_HumManage->ShadowPic, f.ScreenX - 15, y, kBrawlShadowSource,
                               FrameTarget());
}

void TSport_scotd::Draw() {
  const TDrawTarget target = FrameTarget();
  if (CachePicDB) {
    if (BackgroundJpg != -1) CachePicDB->DrawJpg(BackgroundJpg, 0, -45, 0, true, target);
    if (SceneryPic1 != -1) CachePicDB->DrawPicToBuf(SceneryPic1, 0, 180, target);
    if (SceneryPic2 != -1) CachePicDB->DrawPicToBuf(SceneryPic2, 0, -45, target);
    if (HeartPic != -1)
      for (int32_t i = 0; i < Lives; ++i)
        CachePicDB->DrawPicReduced(HeartPic, TRect{140 + 40 * i, 50, 170 + 40 * i, 75}, target);
  }
  if (Running != 0) ShowExitPanel();
  if (Player) {
    TScotd_role& p = *Player;
    p.Draw(target);
    DrawShadow(p);
    // Only an idle player returns to the ready pose; without these tests a strike, hurt or lying
    // pose would be overwritten as soon as it was drawn.
    if (Lives > 0 && p.JumpOn == 0 && p.Striking == 0 && p.Hurt == 0 && p.Walking == 0 &&
        p.Frame != 26 && p.Frame != 27)
      p.SetPose(kBrawlReadyPose);
  }
  for (int slot = 1; slot <= EnemyCount; ++slot) {
    TScotd_role* e = Enemy(slot);
    if (!e) continue;
    // Enemies walk here, 3 pixels a draw, and turn at the edges; EnemyStep only picks a new
    // direction on each beat.
    if (e->KnockedDown == 0) {
      if (e->WalkDirection == 2) {
        e->PosX += kBrawlEnemyWalk;
        e->Frame = 6;
        if (e->PosX >= RightEdge()) e->WalkDirection = 1;
      } else {
        e->PosX -= kBrawlEnemyWalk;
        e->Frame = 2;
        if (e->PosX <= LeftEdge()) e->WalkDirection = 2;
      }
    }
    e->Update();
    DrawShadow(*e);
    if (e->JumpOn != 0)
      BrawlConvert(*e, {2, 8, 9, 10, 26, 38}, 36, {6, 12, 13, 14, 27, 39}, 37);
    else
      BrawlConvert(*e, {2, 8, 9, 10, 26, 36, 38}, 2, {6, 12, 13, 14, 37, 39}, 6);
    e->Draw(target);
  }
  if (FlashOn != 0) {
    // Four cells of 100 by 100, stacked downwards, appear on four draws, n 0 to 3; the fifth draw
    // ends the flash.
    const int32_t n = FlashFrame++;
    if (FlashFrame >= kBrawlFlashFrames)
      FlashOn = 0;
    else if (FlashPic != -1 && CachePicDB)
      CachePicDB->DrawPicRectAlpha(FlashPic, FlashX, FlashY, TRect{0, 100 * n, 100, 100 * n + 100},
                                   kBrawlFlashAlpha, target);
  }
  if (Score >= kWinningScore) DrawRoleWord(target, true);
  if (Lives <= 0) DrawRoleWord(target, false);
}

void InstallBrawl(TSportManage& manage) {
  TSportOp& row = manage.Row(kBrawlGameOp);
  // A higher GameMode means fewer lives: mode 0 gives 5, mode 2 gives 3.
  row.Make = [](const TSportStart& start) -> std::unique_ptr<TBaseSport> {
    return std::make_unique<TSport_scotd>(start.GameNumber, "11021", 18032,
                                          5 - int32_t{start.GameMode});
  };
  row.StartAction = [](TBaseSport& game) {
    auto* brawl = dynamic_cast<TSport_scotd*>(&game);
    if (!brawl) return;
    brawl->Running = 1;
    brawl->Start();
  };
  row.Leave = [](TBaseSport& game) {
    if (auto* brawl = dynamic_cast<TSport_scotd*>(&game)) brawl->Leave();
  };
}
