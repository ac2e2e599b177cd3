#pragma once
// The tent's looks: a style number of a family names the tent picture drawn for it. The
// style window browses these tables and the tent drawing reads them.
#include <array>
#include <cstdint>

inline constexpr int kBasicTentStyles = 11;
inline constexpr int kExtendedTentStyles = 19;
// The single style of family 3, the last entry of the extended table.
inline constexpr int kSingleTentStyle = 20;
inline constexpr int32_t kPlainTentPicture = 9001;

// Picture numbers by style 1.. (entry 0 unused).
extern const std::array<uint16_t, kBasicTentStyles + 1> TentStylesBasic;
extern const std::array<uint16_t, kSingleTentStyle + 1> TentStylesExtended;

// Family 1 styles 1..11 from the basic table, family 2 styles 1..19 from the extended one,
// family 3 only style 20 (the extended table's last entry); 0 for anything else.
uint16_t StylePicture(uint8_t style, uint8_t family);
