#pragma once
// Writers of the server messages of the player's timed effects and state notices, for the
// tests and the demo peer. Each returns the whole message, major byte first.
#include <cstdint>
#include <string>
#include <vector>

namespace peer {

struct TTimedEffectSpec {
  uint8_t Index = 0;  // 1..30
  uint16_t EffectId = 0;
  double Seconds = 0;
};

// 66/1 (replace) or 66/2 (add): the effects' records.
std::string TimedEffectsMessage(bool replace, const std::vector<TTimedEffectSpec>& effects);
// 5/15 state 1: the clover is on with `minutes` left.
std::string CloverOnMessage(int32_t minutes);
// 23/136 kind 5: the extra spaces of `bits` open for `hours`.
std::string ExtraSpaceMessage(uint8_t bits, int32_t hours);

}  // namespace peer
