/*
 * Turns a mount's look set and kind into a speed bonus and a frame interval. `MountSpeedBonus`
 * first finds the rider, then the horse under it, and hands the horse's values to
 * `MountSpeedBonusOf`.
 */
#include "characters/MountSpeed.h"

#include <algorithm>
#include <iterator>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "world/AC_Npc.h"

namespace {

constexpr uint8_t kSlowKinds[] = {3, 9, 11, 12, 13, 14, 18, 19};
constexpr uint16_t kFastSets[] = {91, 92, 93, 94, 102, 118, 122, 123, 124, 128, 129, 131, 132, 133};
// The speed bonus names the same fast sets 1,000 higher.
constexpr uint16_t kBonusSetBase = 1000;
constexpr uint16_t kSpeedByteSet = 1010;
constexpr uint16_t kQuickSet = 10;
constexpr uint8_t kLastKind = 20;

bool IsSlowKind(uint8_t kind) {
  return std::find(std::begin(kSlowKinds), std::end(kSlowKinds), kind) != std::end(kSlowKinds);
}

bool IsFastSet(uint16_t set) {
  return std::find(std::begin(kFastSets), std::end(kFastSets), set) != std::end(kFastSets);
}

const THorse* HorseOf(const THuman& figure) {
  if (figure.OnMount == 0 || !figure.Horse || IsFightingOrWatching(figure.InFight)) return nullptr;
  return figure.Horse.get();
}

}  // namespace

double MountSpeedBonusOf(uint16_t lookSet, uint8_t kind, int32_t npcId) {
  // A kind from 1 to 20 decides alone, whatever the look set, and slows the rider down; look sets
  // count just for kind 0.
  if (kind >= 1 && kind <= kLastKind) return IsSlowKind(kind) ? -0.08 : -0.02;
  if (kind > kLastKind) return 0;
  if (lookSet == kSpeedByteSet) {
    const uint8_t speed = FNpc && npcId > 0 && npcId <= UINT16_MAX
                              ? FNpc->GetSpeedByte(static_cast<uint16_t>(npcId))
                              : 0;
    // A speed byte of 5 gives 0.04 and one of 15 gives 0.047; without a usable NPC id the byte is
    // 0 and gives 0.0365.
    return (speed - 5) * 0.0007 + 0.04;
  }
  // Set 1091 becomes 91 and is fast. The comparison comes first so that the subtraction cannot go
  // below zero.
  if (lookSet > kBonusSetBase && IsFastSet(static_cast<uint16_t>(lookSet - kBonusSetBase)))
    return 0.02;
  return 0;
}

double MountSpeedBonus(const THuman& figure) {
  const THuman* rider = &figure;
  if (const auto* pet = dynamic_cast<const TFollowNpc*>(&figure)) {
    rider = pet->OwnerNo == 0 ? static_cast<const THuman*>(g_Player) : SceneHuman(pet->OwnerNo);
    if (!rider) return 0;
  }
  const THorse* horse = HorseOf(*rider);
  return horse ? MountSpeedBonusOf(horse->PictureSet, horse->MountKind, horse->NpcId) : 0;
}

uint32_t MountFrameMs(uint16_t lookSet, uint8_t kind) {
  if (lookSet == 0) return 100;
  // Here the look set wins over the kind, the reverse of the speed bonus.
  if (IsFastSet(lookSet)) return 40;
  if (lookSet == kQuickSet) return 50;
  if (kind == 0 || kind > kLastKind) return 100;
  return IsSlowKind(kind) ? 300 : 200;
}
