#pragma once
// The player's auto-play settings and the state of the frame's automatic step (potions, the
// stop on a missing potion or a reached count, broken equipment, items to throw away). The
// auto-play window writes the settings; the step and the messages keep the state.
#include <array>
#include <cstdint>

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

  bool Switch(int n) const {
    return n >= 1 && n <= kSwitches && Switches[static_cast<size_t>(n)] == 1;
  }
  void StopAutoWalk() { Walking = 0; }
};
