#pragma once
// The paid services' sample items: a gift exchange card (item category 40), the two items its
// list gives (a stackable box and a stone that does not stack) and the adventure badge, whose
// id the client knows.
#include <cstdint>

namespace datwriters {

inline constexpr uint16_t kSampleGiftCard = 30500;
inline constexpr uint16_t kSampleGiftGoods = 30001;
inline constexpr uint16_t kSampleAdventureBadge = 30556;
// The version of the card's list that the sample folder's Data\Gec.Dat holds: older than the
// demo server's, so that the first use fetches the list anew.
inline constexpr uint8_t kSampleCachedGiftCardVersion = 1;

}  // namespace datwriters
