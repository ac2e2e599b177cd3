#pragma once
// Writers of the server messages of the player's timed effects and state notices, for the
// tests and the demo peer. Each returns the whole message, major byte first.
#include <cstdint>
#include <string>
#include <utility>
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
// 5/5 with one record: the player `id` takes the look of NPC `npcId` (0: its own back).
std::string TransformMessage(int32_t id, uint16_t npcId);
// 23/37: `healer` gave `healed` back `hp` and `sp`.
std::string RecoveryMessage(int32_t healer, int32_t healed, int32_t hp, uint16_t sp);
// 1/31: the name table's records (key, name); 1/32: the number table.
std::string NameTableMessage(const std::vector<std::pair<uint16_t, std::string>>& names);
std::string NumberTableMessage(const std::vector<int32_t>& numbers);
// 5/12: the player `id` takes role model `model`.
std::string RoleModelMessage(int32_t id, uint8_t model);

}  // namespace peer
