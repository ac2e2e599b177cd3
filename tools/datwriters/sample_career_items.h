#pragma once
// The character services' sample pieces: the outfits the career windows dress their
// candidates in, the career mirror and cloak, and two attribute-raise items, with the bag the
// services demo role carries them in (slots of its own bag; the demo role's bag is another).
#include <cstdint>

namespace datwriters {

inline constexpr uint16_t kSampleCareerMirror = 34018;
inline constexpr uint16_t kSampleCareerCloak = 41401;  // kind 142
inline constexpr uint8_t kSampleCareerCloakKind = 142;
inline constexpr uint16_t kSampleAtkRaise = 34445;
inline constexpr uint16_t kSampleSpdRaise = 34449;
// The goods of the demo's points merchant.
inline constexpr uint16_t kSamplePointsHerb = 41402;
inline constexpr uint8_t kSampleMirrorSlot = 5;
inline constexpr uint8_t kSampleCloakSlot = 9;
inline constexpr uint8_t kSampleAtkRaiseSlot = 11;
inline constexpr uint8_t kSampleSpdRaiseSlot = 12;

// The six careers' outfits (career 1..6, five pieces each) as the career windows put them on.
inline constexpr uint16_t kSampleCareerOutfits[6][5] = {
    {22061, 21075, 23081, 24076, 10052}, {22102, 21129, 23107, 24071, 11055},
    {22081, 21098, 23089, 24082, 12044}, {22088, 21112, 23085, 24076, 14052},
    {22202, 21194, 23148, 24156, 14062}, {22203, 21195, 23149, 24157, 14105},
};

}  // namespace datwriters
