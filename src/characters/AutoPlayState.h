#pragma once
// The player's auto-play settings and the state of the frame's automatic step (potions, the
// stop on a missing potion or a reached count, broken equipment, items to throw away). The
// auto-play window writes the settings; the step and the messages keep the state.
#include <array>
#include <cstdint>

// An 82-byte auto-fight settings record as the auto-play window keeps it: switches, skill and
// item ids (in the low 16 bits of 32-bit fields), methods, targets and thresholds, read by the
// fight's automatic command at their offsets.
struct TAutoFightSettings {
  static constexpr size_t kSize = 82;
  std::array<uint8_t, kSize> Bytes{};

  uint8_t Byte(size_t offset) const { return offset < kSize ? Bytes[offset] : 0; }
  int32_t Long(size_t offset) const {
    if (offset + 4 > kSize) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(Bytes[offset]) |
                                static_cast<uint32_t>(Bytes[offset + 1]) << 8 |
                                static_cast<uint32_t>(Bytes[offset + 2]) << 16 |
                                static_cast<uint32_t>(Bytes[offset + 3]) << 24);
  }
  uint16_t Id(size_t offset) const { return static_cast<uint16_t>(Long(offset)); }
  void SetByte(size_t offset, uint8_t value) {
    if (offset < kSize) Bytes[offset] = value;
  }
  void SetLong(size_t offset, int32_t value) {
    if (offset + 4 > kSize) return;
    for (size_t k = 0; k < 4; ++k)
      Bytes[offset + k] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * k));
  }
};

struct TAutoPlayState {
  static constexpr int kSwitches = 10;
  static constexpr int kThrowIds = 5;

  uint8_t On = 0;
  // Switches 1..10 (index 0 unused): 3 automatic potions, 4 stop when no potion is found,
  // 5 and 6 stop at the count limits, 7 the weakest potion first, 9 take off broken
  // equipment, 10 throw away the listed items.
  std::array<uint8_t, kSwitches + 1> Switches{};
  // Percentages 0..100 under which a potion is drunk.
  int32_t PlayerHpPercent = 0;
  int32_t PlayerSpPercent = 0;
  int32_t PetHpPercent = 0;
  int32_t PetSpPercent = 0;
  // The bag slots searched for potions, first to last.
  uint8_t FirstPotionSlot = 1;
  uint8_t LastPotionSlot = 50;
  // Items thrown away after they came into the bag; 0 empty.
  std::array<int32_t, kThrowIds> ThrowIds{};
  // Count limits A and B with their counters (fight reports, friendship drops).
  int32_t LimitA = 0;
  int32_t LimitB = 0;
  int32_t CounterA = 0;
  int32_t CounterB = 0;
  // The step stopped the auto-play and when (a date-time); cleared 3 seconds later.
  uint8_t Stopped = 0;
  double StopTime = 0;
  // 1 when items came into the bag, then 2, then 0 once the listed items are thrown away.
  uint8_t ThrowState = 0;
  // The auto-play walk (wander mode) runs.
  uint8_t Walking = 0;
  // The auto-fight settings of the player's fighter (0) and of his pet (1).
  std::array<TAutoFightSettings, 2> FightSettings{};
  // The last rotation entry used by the player's fighter in slot 1 (index 1) and by any other
  // acting slot (2); cleared when the player's fighter is placed.
  std::array<int32_t, 3> RotationIndex{};

  bool Switch(int n) const {
    return n >= 1 && n <= kSwitches && Switches[static_cast<size_t>(n)] == 1;
  }
  void StopAutoWalk() { Walking = 0; }
};
