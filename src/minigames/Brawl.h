#pragma once
// The brawl game, the only mini-game played with the keyboard: the player's own figure
// fights on a ground line across the screen. Twenty enemies wearing the NPC look the server
// names drop in one every 50 frames, walk to and fro and jump at random; a strike that
// reaches one knocks it down for good and scores, a touch costs a life. Twenty points win,
// the last life lost loses, Q quits. The game runs wholly on the client and reports only its
// result.
#include <array>
#include <cstdint>
#include <memory>

#include "characters/DZ_Human.h"
#include "minigames/SportManage.h"

inline constexpr uint8_t kBrawlGameOp = 2;

// A figure of the brawl game: the player or an enemy.
class TScotd_role : public THuman {
 public:
  using THuman::THuman;

  uint8_t KnockedDown = 0;
  uint8_t JumpOn = 0;
  uint8_t Striking = 0;
  uint8_t Untouchable = 0;
  uint8_t Hurt = 0;
  uint8_t Walking = 0;
  int32_t WalkDirection = 0;  // enemies: 1 left, 2 right
  int32_t JumpCounter = 0;    // frames: 50 a full jump, 20 an enemy's drop-in
  int32_t StrikeCounter = 0;
  int32_t LieTime = 0;  // 50-frame steps a knocked-down enemy stays
  int32_t UntouchableTime = 0;
  int32_t HurtTime = 0;
  int32_t WalkSteps = 0;
};

class TSport_scotd : public TBaseSport {
 public:
  static constexpr int kEnemySlots = 20;
  static constexpr int32_t kWinningScore = 20;
  static constexpr int32_t kBonusLifeScore = 10;
  static constexpr int32_t kEndFrames = 100;
  static constexpr int32_t kSpawnFrames = 50;
  static constexpr int32_t kScreenWidth = 800;
  static constexpr int32_t kScreenHeight = 600;
  static constexpr int32_t kWalkStep = 12;
  static constexpr int32_t kEdge = 90;
  static constexpr uint16_t kKeyLeft = 37;
  static constexpr uint16_t kKeyUp = 38;
  static constexpr uint16_t kKeyRight = 39;
  static constexpr uint16_t kKeyDown = 40;
  static constexpr uint16_t kKeySpace = 32;
  static constexpr uint16_t kKeyQ = 81;

  TSport_scotd(uint16_t enemyNpc, const char* name, uint16_t weaponItem, int32_t startLives);
  ~TSport_scotd() override;

  void Update() override { Step(); }
  void Draw() override;
  void MouseDown(uint8_t button, uint8_t shift, int32_t x, int32_t y) override {
    HandleMouseDown(button, shift, x, y);
  }
  void KeyDown(uint16_t key) override;

  void Start();
  void Leave();
  void Step();
  void HandleMouseDown(uint8_t button, uint8_t shift, int32_t x, int32_t y);
  void Jump();
  void Strike(bool byClick);

  // The ground line and the walking edges, by the map's view.
  static int32_t GroundY();
  static int32_t LeftEdge();
  static int32_t RightEdge();
  TScotd_role* Enemy(int slot) const {
    return slot >= 1 && slot <= kEnemySlots ? Enemies[static_cast<size_t>(slot)].get() : nullptr;
  }

  uint16_t EnemyNpc = 0;
  int32_t StartLives = 0;
  int HeartPic = -1;
  int BackgroundJpg = -1;
  std::unique_ptr<TScotd_role> Player;
  std::array<std::unique_ptr<TScotd_role>, kEnemySlots + 1> Enemies;
  int32_t EnemyCount = 0;
  int32_t FrameCounter = 0;
  int32_t Score = 0;
  int32_t Lives = 0;
  int32_t ClickX = 0;
  int32_t ClickY = 0;
  uint8_t LastButton = 0;
  uint8_t ClickPending = 0;
  int32_t EndCountdown = 0;
  int FlashPic = -1;
  int32_t FlashX = 0;
  int32_t FlashY = 0;
  int32_t FlashFrame = 0;
  uint8_t FlashOn = 0;
  int SceneryPic1 = -1;
  int SceneryPic2 = -1;
  uint8_t Running = 0;

 private:
  void ClickAction();
  void PlayerStep();
  void StrikeTest();
  void TouchTest();
  void EnemyStep();
  void JumpStep(TScotd_role& figure);
  void DrawShadow(TScotd_role& figure);
  void EndStep();
};

void InstallBrawl(TSportManage& manage);
