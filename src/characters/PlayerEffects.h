#pragma once
// The player's lasting effects as the server keeps them (item buffs, experience multipliers,
// strengthenings, the lucky clover, the adventure level) and the client mirrors: the values
// the server's small messages set, the table of timed effects that counts down locally, and
// the states the status icon row shows.
#include <array>
#include <cstdint>
#include <span>
#include <string>

struct TTimedEffect {
  uint16_t EffectId = 0;  // 0: a free entry
  double Seconds = 0;     // remaining
  uint32_t Stamp = 0;     // tick of the last count-down
};

class TPlayerEffects {
 public:
  static constexpr int kTimedEffects = 30;
  // Ten days: no effect is counted with more left.
  static constexpr double kMaxSeconds = 864000;
  static constexpr uint32_t kTickMs = 1000;

  // A record of the server's timed-effect lists: index 1..30, effect id, seconds left.
  // An index outside 1..30 names no entry and is skipped.
  void SetTimedEffect(uint8_t index, uint16_t effectId, double seconds, uint32_t now);
  void ClearTimedEffects();
  // Once per second while entries are set: each running entry loses the time since its
  // stamp and is held within 0..ten days.
  void TickTimedEffects(uint32_t now);
  const TTimedEffect& TimedEffect(int index) const { return timed_[static_cast<size_t>(index)]; }
  uint8_t TimedEffectCount() const { return count_; }

  bool CloverOn = false;
  bool DreamPillOn = false;
  uint8_t ExpBuffState = 0;  // 1: battle experience doubled
  uint8_t ExpRate = 0;       // the multiplier in tenths; picks the doubling item's icon
  uint8_t SpringPackState = 0;
  uint8_t TimedState = 0;  // the area effect 1..4 (0 none)
  uint32_t StrengthMask = 0;
  uint8_t AdventureLevel = 0;
  int32_t AdventureExp = 0;
  int32_t AdventureDate = 0;
  uint8_t AdventureGift = 0;
  uint8_t FatigueMode = 0;  // 1..3
  std::array<int32_t, 2> FatiguePoint{};
  uint8_t FatiguePointSet = 0;
  uint8_t ServerByteA = 0;
  uint8_t ServerByteB = 0;
  bool Flag5_21 = false;
  uint8_t ServerMarkByte = 0;
  // The extra storage spaces: the tent's, the second one, and the contract's.
  bool TentSpaceOn = false;
  bool SecondSpaceOn = false;
  bool ExtraSpaceOn = false;

  // Kept for the icon row until their messages land: the doubling is paused, an hourglass
  // is in use, and the byte of making speed-ups (bit n - 1: effect n).
  bool ExpPaused = false;
  bool HourglassOn = false;
  uint8_t TimedEffectBits = 0;

 private:
  std::array<TTimedEffect, kTimedEffects + 1> timed_{};  // 1-based
  uint8_t count_ = 0;
  uint32_t tableStamp_ = 0;
};

// Times of the notices: "H時M分" with hours, else "M分".
std::string HoursMinutesText(int32_t minutes);
// "D天H時M分", each part only when not zero (empty for 0 minutes).
std::string DaysHoursMinutesText(int32_t minutes);
// The text of an adventure rank (1, 2, 3; world/GameFunctions gives the rank of a level).
std::string AdventureRankText(int rank);
