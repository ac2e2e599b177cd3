#pragma once
// What the player keeps of its work skills, makings, the auto-play walk, the confirmations
// waiting for a yes, the sale counter and the army duty: written by the player-work
// messages, read by the overlay that draws the work progress over the player.
#include <array>
#include <cstdint>
#include <string>

#include "support/geometry.h"

// The life skills of the gathering table: three skill ids from the first.
inline constexpr uint16_t kFirstGatheringSkill = 15983;
inline constexpr int kGatheringSkills = 3;

// The life-skill line's texts for a skill of `level` with `exp` experience gathered: the
// name and level, and the share of the way to the next level (or the top reached).
struct TLifeSkillLine {
  std::string Level;
  std::string Progress;
};
TLifeSkillLine LifeSkillLine(const std::string& name, uint8_t level, int32_t exp);

struct TWorkSkill {
  int32_t Exp = 0;
  uint8_t Level = 0;
};

struct TPlayerWork {
  static constexpr int kWorkSkills = 5;
  static constexpr int kMakings = 2;
  static constexpr int kBarSteps = 22;
  static constexpr int32_t kSaleCounterCap = 2'000'000'000;

  // Work skills 1..5 (clearing, logging, herding, farming, building) and the current one
  // (0 none); makings 1..2 and the current one; the feather making runs.
  std::array<TWorkSkill, kWorkSkills + 1> Skills{};
  uint8_t CurrentSkill = 0;
  std::array<TWorkSkill, kMakings + 1> Makings{};
  uint8_t CurrentMaking = 0;
  uint8_t Feather = 0;
  // The work timer: its start tick, its length and the time worked before this start (ms).
  uint32_t StartTick = 0;
  uint32_t DurationMs = 0;
  uint32_t ElapsedBeforeMs = 0;
  // The organisation jobs: the production's step, the job's progress, and the task's
  // amount, step and flag (1 while the task runs).
  uint8_t MakingStep = 0;
  uint16_t Progress = 0;
  int32_t TaskAmount = 0;
  uint8_t TaskStep = 0;
  uint8_t TaskFlag = 0;

  // The auto-play walk: the point it wanders around, the step 1..8 of its circle, and when
  // the next walk is due.
  TPoint Home;
  uint8_t Step = 1;
  uint32_t NextWalkTick = 0;

  // Bag slots remembered for the yes of a question: the fight item, the stall purchase and
  // the stall pet.
  uint8_t FightItemSlot = 0;
  uint8_t StallBuySlot = 0;
  uint8_t StallPetSlot = 0;

  // The amount the sale window shows, 0..2,000,000,000.
  int32_t SaleCounter = 0;
  bool AddSaleCounter(int64_t n) {
    if (n < 0 || SaleCounter + n > kSaleCounterCap) return false;
    SaleCounter = static_cast<int32_t>(SaleCounter + n);
    return true;
  }
  bool SubSaleCounter(int64_t n) {
    if (n < 0 || SaleCounter - n < 0) return false;
    SaleCounter = static_cast<int32_t>(SaleCounter - n);
    return true;
  }

  uint32_t ArmyDutyExp = 0;
  // The fishing state the server gave (23/123) and the gathering kind it stops (23/137).
  uint8_t FishState = 0;
  uint8_t GatherKind = 0;

  // Hot springs: the scene has spring water, and the player stands in it.
  bool SpringScene = false;
  bool InSpring = false;
  // Gathering at a map NPC: it runs, the NPC's index 1..100, when it was last clicked (a
  // tick count); while the lock is set no gathering starts.
  bool Gathering = false;
  uint8_t GatherTarget = 0;
  uint32_t GatherTick = 0;
  bool GatherLock = false;
  // The launch of an armed item: its bag slot and the clicked map point.
  uint8_t LaunchSlot = 0;
  uint16_t LaunchX = 0;
  uint16_t LaunchY = 0;
};

// The wander walk's offsets from its home point by step 1..8 (index 0 unused).
inline constexpr std::array<TPoint, 9> kWanderOffsets = {
    TPoint{0, 0},      TPoint{0, 0},      TPoint{-200, -100}, TPoint{-200, 0}, TPoint{-100, 200},
    TPoint{-150, 150}, TPoint{100, -100}, TPoint{200, 50},    TPoint{150, 150}};

// The kept id of an item whose retired ids 20748..20750 the server still hands out; any
// other id as it is.
uint16_t FoldedItemId(uint16_t itemId);

// The work bar's steps of 3 px (0..22) after `elapsedMs` of a `durationMs` work, at tick
// `now`: near its end the bar fills from the tick count, which in practice is full.
int WorkBarSteps(uint32_t elapsedMs, uint32_t durationMs, uint32_t now);
// The making bar: the part worked before this start counts as well; at most 22.
int MakingBarSteps(uint32_t elapsedMs, uint32_t elapsedBeforeMs, uint32_t durationMs);
