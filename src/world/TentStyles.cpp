/*
 * Turns a style number and its family into a tent picture number by a range-checked lookup in two
 * fixed tables.
 */
#include "world/TentStyles.h"

const std::array<uint16_t, kBasicTentStyles + 1> TentStylesBasic = {
    0, 9001, 9018, 9020, 9022, 9024, 9026, 9028, 9030, 9032, 9034, 9036};

const std::array<uint16_t, kSingleTentStyle + 1> TentStylesExtended = {
    0,    9001, 9039, 9041, 9043, 9045, 9047, 9049, 9051, 9071, 9073,
    9075, 9077, 9079, 9082, 9084, 9086, 9090, 9092, 9103, 9096};

uint16_t StylePicture(uint8_t style, uint8_t family) {
  if (family == 1 && style >= 1 && style <= kBasicTentStyles) return TentStylesBasic[style];
  // Style 20 is refused here although the table holds it, because that entry, 9096, belongs to
  // family 3.
  if (family == 2 && style >= 1 && style <= kExtendedTentStyles) return TentStylesExtended[style];
  if (family == 3 && style == kSingleTentStyle) return TentStylesExtended[kSingleTentStyle];
  return 0;
}
