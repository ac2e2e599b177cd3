#pragma once
// The player's auto-play settings and the state of the frame's automatic step (potions, the
// stop on a missing potion or a reached count, broken equipment, items to throw away). The
// auto-play window writes the settings; the step and the messages keep the state.
#include <array>
#include <cstddef>
#include <cstdint>

// One role's battle plan (the player's or the battle pet's), edited by the battle-plan window
// and read by the fight's automatic command. Entry k of a list is at index k - 1. The fight
// reads the plan as its packed 82-byte record (little-endian, no padding) by offset: Pack
// gives that record and Byte, Long and Id read it.
struct TAutoBattlePlan {
  static constexpr size_t kSize = 82;

  uint8_t Active = 0;  // any of PlanOptions on, computed when the plan is applied
  // 1 the default skills, 2 the rotation, 3 heal HP (heal 1), 4 heal SP (heal 2), 5 the
  // emergency method, 6 heal 3.
  std::array<uint8_t, 6> PlanOptions{};
  std::array<int32_t, 2> DefaultSkills{};
  std::array<int32_t, 3> ProcIds{};
  std::array<uint8_t, 3> ProcKinds{};    // 0 empty, 1 item, 2 skill
  std::array<uint8_t, 3> ProcTargets{};  // 1 an enemy, 2 the player, 3 the pet
  std::array<int32_t, 3> Thresholds{};   // HP below which heal 1, SP below which heal 2
  std::array<uint8_t, 3> HealKinds{};
  std::array<int32_t, 3> HealIds{};
  std::array<int32_t, 3> HealTargets{};  // 2 the player, 3 the pet, 4 the fight chooses
  uint8_t CompareMode = 0;               // 1 the enemy's HP below CompareValue, 2 above it
  int32_t CompareValue = 0;
  int32_t EmergencySkill = 0;
  uint8_t EmergencyTarget = 0;

  bool operator==(const TAutoBattlePlan&) const = default;

  std::array<uint8_t, kSize> Pack() const {
    std::array<uint8_t, kSize> out{};
    size_t at = 0;
    const auto byte = [&](uint8_t v) { out[at++] = v; };
    const auto word = [&](int32_t v) {
      for (size_t k = 0; k < 4; ++k)
        out[at++] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k));
    };
    byte(Active);
    for (uint8_t v : PlanOptions) byte(v);
    for (int32_t v : DefaultSkills) word(v);
    for (int32_t v : ProcIds) word(v);
    for (uint8_t v : ProcKinds) byte(v);
    for (uint8_t v : ProcTargets) byte(v);
    for (int32_t v : Thresholds) word(v);
    for (uint8_t v : HealKinds) byte(v);
    for (int32_t v : HealIds) word(v);
    for (int32_t v : HealTargets) word(v);
    byte(CompareMode);
    word(CompareValue);
    word(EmergencySkill);
    byte(EmergencyTarget);
    return out;
  }
  void Unpack(const std::array<uint8_t, kSize>& in) {
    size_t at = 0;
    const auto byte = [&](uint8_t& v) { v = in[at++]; };
    const auto word = [&](int32_t& v) {
      uint32_t u = 0;
      for (size_t k = 0; k < 4; ++k) u |= static_cast<uint32_t>(in[at++]) << (8 * k);
      v = static_cast<int32_t>(u);
    };
    byte(Active);
    for (uint8_t& v : PlanOptions) byte(v);
    for (int32_t& v : DefaultSkills) word(v);
    for (int32_t& v : ProcIds) word(v);
    for (uint8_t& v : ProcKinds) byte(v);
    for (uint8_t& v : ProcTargets) byte(v);
    for (int32_t& v : Thresholds) word(v);
    for (uint8_t& v : HealKinds) byte(v);
    for (int32_t& v : HealIds) word(v);
    for (int32_t& v : HealTargets) word(v);
    byte(CompareMode);
    word(CompareValue);
    word(EmergencySkill);
    byte(EmergencyTarget);
  }

  // The packed record read by offset, for the fight's automatic command.
  uint8_t Byte(size_t offset) const { return offset < kSize ? Pack()[offset] : 0; }
  int32_t Long(size_t offset) const {
    if (offset + 4 > kSize) return 0;
    const std::array<uint8_t, kSize> b = Pack();
    return static_cast<int32_t>(
        static_cast<uint32_t>(b[offset]) | static_cast<uint32_t>(b[offset + 1]) << 8 |
        static_cast<uint32_t>(b[offset + 2]) << 16 | static_cast<uint32_t>(b[offset + 3]) << 24);
  }
  uint16_t Id(size_t offset) const { return static_cast<uint16_t>(Long(offset)); }
  void SetByte(size_t offset, uint8_t value) {
    if (offset >= kSize) return;
    std::array<uint8_t, kSize> b = Pack();
    b[offset] = value;
    Unpack(b);
  }
  void SetLong(size_t offset, int32_t value) {
    if (offset + 4 > kSize) return;
    std::array<uint8_t, kSize> b = Pack();
    for (size_t k = 0; k < 4; ++k)
      b[offset + k] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * k));
    Unpack(b);
  }

  // The reset plan: targets an enemy for the rotation and the emergency skill, the fight's
  // choice for heals 1 and 2, the "below" comparison.
  static TAutoBattlePlan Reset() {
    TAutoBattlePlan plan;
    plan.ProcTargets = {1, 1, 1};
    plan.EmergencyTarget = 1;
    plan.HealTargets[0] = 4;
    plan.HealTargets[1] = 4;
    plan.CompareMode = 1;
    return plan;
  }
};
// The fight's name for the record it reads.
using TAutoFightSettings = TAutoBattlePlan;

struct TAutoPlayState {
  static constexpr int kSwitches = 11;
  static constexpr int kThrowIds = 5;

  uint8_t On = 0;
  // Options 1..11 (index 0 unused): 1 automatic fight commands, 2 wander, 3 automatic
  // potions, 4 stop when no potion is found, 5 and 6 stop at the count limits, 7 the weakest
  // potion first, 8 leave at the time limit (the server's), 9 take off broken equipment,
  // 10 throw away the listed items, 11 the information overlay.
  std::array<uint8_t, kSwitches + 1> Switches{};
  // Percentages 0..100 under which a potion is drunk.
  int32_t PlayerHpPercent = 100;
  int32_t PlayerSpPercent = 50;
  int32_t PetHpPercent = 100;
  int32_t PetSpPercent = 50;
  // The bag slots searched for potions, first to last.
  uint8_t FirstPotionSlot = 1;
  uint8_t LastPotionSlot = 50;
  // Items thrown away after they came into the bag; 0 empty.
  std::array<int32_t, kThrowIds> ThrowIds{};
  // Count limits A and B with their counters (fight reports, friendship drops).
  int32_t LimitA = 3;
  int32_t LimitB = 3;
  int32_t CounterA = 0;
  int32_t CounterB = 0;
  // The step stopped the auto-play and when (a date-time); cleared 3 seconds later.
  uint8_t Stopped = 0;
  double StopTime = 0;
  // 1 when items came into the bag, then 2, then 0 once the listed items are thrown away.
  uint8_t ThrowState = 0;
  // The auto-play walk (wander mode) runs.
  uint8_t Walking = 0;
  // The time limit in the server's units (it leaves auto-play when it has run out).
  int32_t TimeLimit = 0;
  // The bag slot (1..50) of the remote control that started auto-play, 0 when stopped.
  int32_t RemoteControlSlot = 0;
  // Automatic unequipping under way, and no bag room found for it.
  uint8_t UnequipPending = 0;
  uint8_t UnequipBagFull = 0;
  // The battle plans of the player's fighter (0) and of his battle pet (1).
  std::array<TAutoBattlePlan, 2> BattlePlans{};
  // The last rotation entry used by the player's fighter in slot 1 (index 1) and by any other
  // acting slot (2); cleared when the player's fighter is placed.
  std::array<int32_t, 3> RotationIndex{};

  bool Switch(int n) const {
    return n >= 1 && n <= kSwitches && Switches[static_cast<size_t>(n)] == 1;
  }
  void StopAutoWalk() { Walking = 0; }
};
