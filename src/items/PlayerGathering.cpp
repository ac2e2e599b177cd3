/*
 * Starts the player's launching, fishing and gathering, and repeats the gathering. Each start
 * first checks the player's state, then stores what the request needs in PlayerStores or the
 * player's Work, and then sends a message that names just its sub-code. For fishing and gathering
 * the builders registered in InstallPlayerGathering read those stored fields back, so the fields
 * must be set before the send. TargetItemPending marks a rod in use and blocks both a second cast
 * and gathering.
 */
#include "items/PlayerGathering.h"

#include <algorithm>
#include <string>

#include "characters/DZ_Player.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/PlayerTurn.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "platform/clock.h"
#include "support/big5_literal.h"
#include "support/elapsed_time.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "world/CY_Map.h"

namespace {

constexpr uint8_t kFishRequest = 53;
constexpr uint8_t kGatherRequest = 73;
constexpr uint8_t kLaunchRequest = 117;
constexpr uint8_t kPlayerGatheringTargetMark = 9;
// The rod's mode in the cast request: the bag gives rods no kinds of their own.
constexpr uint8_t kRodMode = 1;
constexpr uint8_t kOpenGround = 0;
constexpr uint8_t kFishingWater = 2;
constexpr uint8_t kWaterWay = 2;
constexpr uint8_t kInVehicle = 2;
constexpr int32_t kPlayerGatheringCell = 20;
// The cells searched around the player: offsets -7..+6 each way.
constexpr int kSearchFrom = -7;
constexpr int kSearchTo = 6;
constexpr uint8_t kCastAction = 46;
constexpr uint8_t kGatherAction = 16;
constexpr uint32_t kFishNoticeMs = 2000;
constexpr uint32_t kRegatherMs = 190'000;
constexpr size_t kHandSlot = 6;
constexpr int32_t kMapNpcBase = 1500;

void PlayerGatheringNotice(const std::string& text) {
  SystemNotice(text, kFishNoticeMs);
}

void PlayerGatheringSend(uint8_t sub) {
  if (FConnect) FConnect->SedMessage(kItemMajor, sub, 0);
}

// The special-use kind of what the bag slot holds; 0 for an empty or unknown slot.
int ArmedKindAt(int slot) {
  if (!PlayerStores || slot < 1 || slot > kBagSlots) return 0;
  const TThing& thing = PlayerStores->Bag[slot];
  return thing.IsEmpty() ? 0 : TFItem::GetSpecialUseKind(thing.ItemId);
}

// Without a map each point counts as open ground, so StartFishing finds no water.
uint8_t CellKind(int32_t x, int32_t y) {
  return Map ? Map->GetCellAttr(x, y) : kOpenGround;
}

// Sets the slot and mode that the cast request's builder reads. A lock code already on the bag
// cell is kept.
void HoldRod(uint8_t slot) {
  PlayerStores->TargetItemPending = true;
  PlayerStores->TargetItemSlot = slot;
  PlayerStores->TargetItemMode = kRodMode;
  if (slot >= 1 && slot <= kBagSlots) {
    TBagCellLock& lock = PlayerStores->BagLocks[slot];
    if (lock.LockCode == 0) lock.LockCode = kPlayerGatheringTargetMark;
  }
}

}  // namespace

void LaunchArmedItem(int32_t x, int32_t y) {
  if (!g_Player || !ThingManage || IsFighting(g_Player) ||
      Ask(FigureNeighbours.PlayerBusy, false)) {
    return;
  }
  TThingManage& tm = *ThingManage;
  // The remembered slot is dropped once its item is gone or of another kind; the loop below then
  // moves on to the first bag slot with the armed kind.
  if (tm.UseSlot != 0 && (tm.UseKind == 0 || ArmedKindAt(tm.UseSlot) != tm.UseKind)) tm.UseSlot = 0;
  if (tm.UseKind != 0 && tm.UseSlot == 0) {
    for (int slot = 1; slot <= kBagSlots; ++slot) {
      if (ArmedKindAt(slot) == tm.UseKind) {
        tm.UseSlot = static_cast<uint8_t>(slot);
        break;
      }
    }
  }
  if (tm.UseSlot == 0) return;
  TPlayerWork& work = g_Player->Work;
  const auto mapPoint = [](int32_t at, int32_t origin) {
    // Adding in 64 bits avoids overflow before the clamp: 300 on a view origin of 1200 gives 1500,
    // and a negative sum gives 0.
    return static_cast<uint16_t>(std::clamp<int64_t>(int64_t{at} + origin, 0, 65535));
  };
  work.LaunchSlot = tm.UseSlot;
  work.LaunchX = mapPoint(x, Map ? Map->ViewX : 0);
  work.LaunchY = mapPoint(y, Map ? Map->ViewY : 0);
  PlayerGatheringSend(kLaunchRequest);
  // The kind stays armed, so the next press looks for a slot again.
  tm.UseSlot = 0;
}

void StopFishingWithRod() {
  Call(FigureMessageNeighbours.DropItemTarget);
  if (FConnect) FConnect->SedMessage(23, 54, 0);
}

void StartFishing(uint8_t slot) {
  if (!g_Player || !PlayerStores) return;
  TPlayer& p = *g_Player;
  if (IsFighting(p.InFight)) return PlayerGatheringNotice("戰鬥中，無法釣魚"_b5);
  if (p.TeamRole != 0) return PlayerGatheringNotice("請先離開組隊，才可以釣魚"_b5);
  if (p.PosX != p.TargetX || p.PosY != p.TargetY)
    return PlayerGatheringNotice("請先停下來，才可以釣魚"_b5);
  if (p.RunsStall()) return PlayerGatheringNotice("請先結束擺攤，才可以釣魚"_b5);
  if (p.Work.InSpring) return;
  const uint8_t here = CellKind(p.PosX, p.PosY);
  const bool onVehicle = p.VehicleState == kInVehicle;
  // A vehicle is accepted if it travels by water and already stands on fishing water.
  const bool waterVehicle = onVehicle && p.WayKind == kWaterWay && here == kFishingWater;
  if (onVehicle && !waterVehicle) return PlayerGatheringNotice("請先收起交通工具，才可以釣魚"_b5);
  if (p.RidingPet != 0) Call(FigureMessageNeighbours.SendRiddenPetBack);
  // Must come before HoldRod, which sets this same flag.
  if (PlayerStores->TargetItemPending) return PlayerGatheringNotice("你(妳)已正在釣魚了"_b5);
  HoldRod(slot);
  // From a water vehicle the cast needs no search, action or turn.
  if (waterVehicle) return PlayerGatheringSend(kFishRequest);
  if (here == kOpenGround) {
    // Tries 14 by 14 cells, from 140 units before the player to 120 beyond, and takes the first
    // water found, which need not be the nearest.
    for (int dx = kSearchFrom; dx <= kSearchTo; ++dx) {
      for (int dy = kSearchFrom; dy <= kSearchTo; ++dy) {
        const int32_t x = p.PosX + dx * kPlayerGatheringCell;
        const int32_t y = p.PosY + dy * kPlayerGatheringCell;
        if (CellKind(x, y) != kFishingWater) continue;
        p.DoAction(kCastAction, kNoFrame, kNoFrame);
        PlayerTurnTowards(p, x, y);
        return PlayerGatheringSend(kFishRequest);
      }
    }
    PlayerGatheringNotice("四週無可釣魚的地方，無法釣魚"_b5);
  }
  // No water in reach (or ground that is neither open nor the water vehicle's): the rod is
  // given back, so that a later use is not taken for fishing already.
  Call(FigureMessageNeighbours.DropItemTarget);
}

void StartGathering(THuman& npc) {
  if (!g_Player || !PlayerStores) return;
  TPlayer& p = *g_Player;
  TPlayerWork& work = p.Work;
  if (work.Gathering || PlayerStores->TargetItemPending || p.RunsStall() || p.RidingPet != 0)
    return;
  if (!FItem || !FItem->IsGatherTool(p.Equip[kHandSlot].ItemId) || work.GatherLock) return;
  // Object numbers from 1501 up stand for map NPCs: object 1507 is NPC 7.
  const int32_t index = npc.ObjectNo - kMapNpcBase;
  if (index < 1 || index > kMapNpcs) return;
  // The target is stored before the send, since the request's builder reads it from Work.
  work.Gathering = true;
  work.GatherTarget = static_cast<uint8_t>(index);
  work.GatherTick = platform::GetClock().GetTickCount();
  p.DoAction(kGatherAction, kNoFrame, kNoFrame);
  PlayerTurnTowards(p, npc.PosX, npc.PosY);
  PlayerGatheringSend(kGatherRequest);
}

void RepeatGathering() {
  if (!g_Player) return;
  TPlayerWork& work = g_Player->Work;
  if (!work.Gathering || work.GatherTarget == 0 || !IsTickElapsed(kRegatherMs, work.GatherTick))
    return;
  // The tick restarts before the click, so a missing NPC is looked for again after another full
  // interval and not on each frame.
  work.GatherTick = platform::GetClock().GetTickCount();
  if (TMapNpc* npc = MapNpc(work.GatherTarget)) npc->Click();
}

// Both builders read the state at the time the message is built, and return false if the object
// holding it doesn't exist.
void InstallPlayerGathering(TFConnect& connect) {
  connect.RegisterBuilder(kItemMajor, kFishRequest, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!PlayerStores) return false;
    m.Byte(PlayerStores->TargetItemSlot).Byte(PlayerStores->TargetItemMode);
    return true;
  });
  connect.RegisterBuilder(kItemMajor, kGatherRequest, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!g_Player) return false;
    m.Byte(g_Player->Work.GatherTarget);
    return true;
  });
}
