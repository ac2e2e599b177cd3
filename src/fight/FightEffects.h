#pragma once
// The effects of one round result: each actor of 50/1 carries effect records (which cell is
// struck, whether it hits, how the struck fighter reacts, up to five values); the actor's
// cast moves them onto the struck fighters at its hits.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr int kEffectValues = 5;

struct TFightEffect {
  int32_t ActionId = 0;
  uint8_t Row = 0;
  uint8_t Col = 0;
  uint8_t Result = 0;    // 0 miss, 1 hit
  uint8_t Reaction = 0;  // 0 plain, 1 and 2 guarded, 4 at once without hit frames
  uint8_t Count = 0;     // values kept, at most five
  // Entries 1..Count; element 0 unused.
  std::array<uint8_t, kEffectValues + 1> Kinds{};
  std::array<int32_t, kEffectValues + 1> Values{};
  std::array<uint8_t, kEffectValues + 1> Signs{};
  std::array<int32_t, kEffectValues + 1> Remaining{};
  std::array<int32_t, kEffectValues + 1> HitValues{};
  uint8_t HitsApplied = 0;
};

// Value kinds with a meaning of their own.
enum : uint8_t { kEffectHP = 25, kEffectSP = 26 };

// Reads `count` effect records from `data` and appends one entry per record to `out`. A
// record announcing more than five values is read to its end with its first five kept.
// False when a record is cut: the entries read before it stay.
bool ParseEffects(int32_t actionId, int count, std::string_view data,
                  std::vector<TFightEffect>& out);

// Whether a sign lowers the attribute.
constexpr bool SignLowers(uint8_t sign) {
  return sign == 1 || sign == 2;
}
