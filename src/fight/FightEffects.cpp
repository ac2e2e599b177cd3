/*
 * Turns a run of bytes into effect entries in one pass, testing the bytes left before each read so
 * that a cut record is never appended.
 */
#include "fight/FightEffects.h"

#include <algorithm>
#include <cstddef>

#include "support/ByteStream.h"

namespace {

constexpr size_t kRecordHead = 5;
// A kind byte, a four-byte value and a sign byte.
constexpr size_t kValueWidth = 6;

}  // namespace

bool ParseEffects(int32_t actionId, int count, std::string_view data,
                  std::vector<TFightEffect>& out) {
  TByteReader reader(data);
  for (int record = 0; record < count; ++record) {
    if (reader.Remaining() < kRecordHead) return false;
    TFightEffect entry;
    entry.ActionId = actionId;
    entry.Row = reader.U8();
    entry.Col = reader.U8();
    entry.Result = reader.U8();
    entry.Reaction = reader.U8();
    const size_t announced = reader.U8();
    // Tested against the announced count, not the kept one: seven values need 42 bytes even though
    // five are stored.
    if (reader.Remaining() < announced * kValueWidth) return false;
    entry.Count = static_cast<uint8_t>(std::min<size_t>(announced, kEffectValues));
    for (size_t k = 1; k <= announced; ++k) {
      const uint8_t kind = reader.U8();
      const int32_t value = reader.I32();
      const uint8_t sign = reader.U8();
      if (k > entry.Count) continue;  // read past, not kept
      entry.Kinds[k] = kind;
      entry.Values[k] = value;
      entry.Remaining[k] = value;
      entry.Signs[k] = sign;
    }
    out.push_back(entry);
  }
  return true;
}
