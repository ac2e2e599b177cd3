#pragma once
// The writer of the gift card cache Data\Gec.Dat: a count (u16), then per card its item id
// (u16), its list's version (u8), the entry count (u8) and the entries (item id u16, quantity
// per card u8). Written apart from the client's own writer, so that a test of the reader does
// not lean on the code it checks.
#include <cstdint>
#include <string>
#include <vector>

namespace datwriters {

struct TGecEntry {
  uint16_t ItemId = 0;
  uint8_t Quantity = 0;
};

struct TGecCard {
  uint16_t CardId = 0;
  uint8_t Version = 0;
  std::vector<TGecEntry> Entries;
};

// The file holding the cards in order (entries past 255 are left out).
std::string MakeGecFile(const std::vector<TGecCard>& cards);

}  // namespace datwriters
