/*
 * Gift card lists become one run of little-endian bytes, with no padding and each count ahead of
 * what it counts.
 */
#include "datwriters/gec_writer.h"

#include <algorithm>
#include <cstddef>

namespace datwriters {

namespace {

void PutU16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

}  // namespace

std::string MakeGecFile(const std::vector<TGecCard>& cards) {
  std::string out;
  PutU16(out, static_cast<uint16_t>(cards.size()));
  for (const TGecCard& card : cards) {
    // The count has one byte, so the same cut value serves the count and the loop: 300 entries
    // give 255 of each.
    const size_t n = std::min<size_t>(card.Entries.size(), 255);
    PutU16(out, card.CardId);
    out += static_cast<char>(card.Version);
    out += static_cast<char>(n);
    for (size_t i = 0; i < n; ++i) {
      PutU16(out, card.Entries[i].ItemId);
      out += static_cast<char>(card.Entries[i].Quantity);
    }
  }
  return out;
}

}  // namespace datwriters
