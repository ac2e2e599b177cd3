#pragma once
// The hunter game: animals wander over a landscape, a sight follows the mouse and every left
// or middle press is a shot that takes 50 hit points from each animal under the pointer. A
// fallen animal scores 5. Now and then an animal charges the hunter at the bottom of the
// screen: it grows to double size, the scene shakes and the charge costs a life. Three lives
// and 30 time units of 50 frames; won when the time runs out with a life left. The game runs
// wholly on the client and reports only its result.
#include <array>
#include <cstdint>
#include <memory>

#include "characters/DZ_Human.h"
#include "minigames/RoleGames.h"
#include "minigames/SportManage.h"

inline constexpr uint8_t kHunterOp = 4;

// An animal of the hunter game.
class THunter_role : public THuman {
 public:
  using THuman::THuman;

  // One movement step towards the move target at the kind's speed (after FaceMoveTarget).
  void MoveStep();

  uint8_t Dead = 0;
  int32_t LieTime = 0;  // 50-frame steps a dead animal stays
  int32_t MaxHitPoints = 0;
  int32_t HitPoints = 0;
  int32_t ChargeCountdown = 0;
  uint8_t Charging = 0;
  int32_t BiteCounter = 0;
  int32_t PrevX = 0;
  int32_t PrevY = 0;
};

// One row of the animal kinds: the NPC id, its speed in pixels per millisecond and its hit
// points.
struct THunterKind {
  uint16_t NpcId;
  double Speed;
  int32_t HitPoints;
};
inline constexpr std::array<THunterKind, 6> kHunterKinds{{{17114, 0.1, 50},
                                                          {17174, 0.12, 50},
                                                          {17186, 0.18, 50},
                                                          {17036, 0.14, 50},
                                                          {17064, 0.22, 50},
                                                          {17199, 0.2, 250}}};
// The kinds are drawn from these seven with equal chance: 17186 twice.
inline constexpr std::array<uint16_t, 7> kHunterDraw{17114, 17174, 17186, 17186,
                                                     17036, 17064, 17199};
// The row of an NPC id in the kinds; -1 for none.
int HunterKindIndex(uint16_t npcId);

class TSport_Hunter : public TBaseSport {
 public:
  static constexpr int kAnimalSlots = 50;
  static constexpr int32_t kKillsToEnd = 50;
  static constexpr int32_t kTimeUnits = 30;
  static constexpr int32_t kLives = 3;
  static constexpr int32_t kEndFrames = 100;
  static constexpr int32_t kShotDamage = 50;

  TSport_Hunter();
  ~TSport_Hunter() override;

  void Update() override { Step(); }
  void Draw() override;
  void MouseDown(uint8_t button, uint8_t shift, int32_t x, int32_t y) override {
    HandleMouseDown(button, shift, x, y);
  }
  void MouseMove(uint8_t shift, int32_t x, int32_t y) override { HandleMouseMove(shift, x, y); }

  void Start();
  void Leave();
  void Step();
  void HandleMouseDown(uint8_t button, uint8_t shift, int32_t x, int32_t y);
  void HandleMouseMove(uint8_t shift, int32_t x, int32_t y);
  void MakeAnimal(int slot);
  THunter_role* Animal(int slot) const {
    return slot >= 1 && slot <= kAnimalSlots ? Animals[static_cast<size_t>(slot)].get() : nullptr;
  }

  std::array<std::unique_ptr<THunter_role>, kAnimalSlots + 1> Animals;
  int BackgroundJpg = -1;
  int SceneryPic1 = -1;
  int SceneryPic2 = -1;
  int SightPic = -1;
  int FlashPic = -1;
  int BarPic = -1;
  int32_t PointerX = 0;
  int32_t PointerY = 0;
  int32_t ShotX = 0;
  int32_t ShotY = 0;
  int32_t FlashFrame = 0;
  uint8_t FlashOn = 0;
  int32_t AnimalCount = 0;
  int32_t FrameCounter = 0;
  int32_t Kills = 0;
  std::array<int32_t, kHunterKinds.size()> KindKills{};
  int32_t TimeLeft = kTimeUnits;
  int32_t Score = 0;
  int32_t EndCountdown = kEndFrames;
  uint8_t Over = 0;
  int32_t Lives = kLives;
  int HeartPic = -1;
  int ChargePic = -1;
  uint8_t Running = 0;
  int32_t ShakeX = 0;
  int32_t ShakeY = 0;
  uint8_t ShakeStep = 0;
  uint8_t Shaking = 0;
  TRoleHudPictures Labels;
  // The result of the first end, repeated until the server's end: the time keeps falling
  // after it, and must not turn a loss into a win.
  int Result = -1;
  // Given up through a leave button: nothing more is played or reported.
  bool Left = false;

 private:
  void NextShake();
  void AnimalStep();
  void NewTarget(THunter_role& animal);
  void DrawAnimal(THunter_role& animal, int32_t ox, int32_t oy);
};

void InstallHunter(TSportManage& manage);
