#pragma once
// The marriage's pieces of the sample tables: the wedding officiant (the sample priest's
// record), the groom's and the bride's suits (worn in slot 6) and the love flower; beside
// them the friends' charm magnet.
#include <cstdint>

namespace datwriters {

inline constexpr uint16_t kSampleOfficiant = 14108;
inline constexpr uint16_t kSampleGroomSuit = 25609;
inline constexpr uint16_t kSampleBrideSuit = 25610;
inline constexpr uint16_t kSampleLoveFlower = 34233;
inline constexpr uint16_t kSampleCharmMagnet = 34021;

}  // namespace datwriters
