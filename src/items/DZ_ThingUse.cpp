// Using, moving, dropping and discarding the items of the bag, and the bag messages and
// requests that go with them.
#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "characters/DZ_Player.h"
#include "items/AC_Item.h"
#include "items/BagOperations.h"
#include "items/CareerCloak.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/ItemUseNeighbours.h"
#include "items/RE_ItemGrid.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "support/GameRules.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"
#include "ui/se_procedures.h"
#include "world/AC_Npc.h"
#include "world/GameFunctions.h"
#include "world/HL_Fireworks.h"

// The hooks through which the use and drop rules below reach other windows and systems.
TItemUseNeighbours ItemUseNeighbours;

namespace {

// Numbers are separate for each direction: 10 sent asks for a move, while 10 received carries one
// out. Likewise 82 sent is the alternate use, though the server's 82 under the same major is a
// different message.
enum : uint8_t {
  kDropRequest = 3,
  kMoveRequest = 10,
  kUseRequest = 15,
  kAutoUseRequest = 82,
  kChosenUseRequest = 96,
  kFightUseRequest = 107,
  kDiscardRequest = 124,
  kPiecesTakenMessage = 9,
  kBagMoveMessage = 10,
  kDiscardQuestion = 212,
};
// The two marks are the last byte of the drop and discard requests, which otherwise have the same
// layout of slot and count.
constexpr uint8_t kDropMark = 1;
constexpr uint8_t kDiscardMark = 2;
// Written to a bag cell's LockCode once the pet career hook has accepted the item.
constexpr uint8_t kCareerLock = 31;
constexpr uint8_t kSafetyLockDrop = 5;
// Reaching this number is already refused, so at most 255 pieces may lie on the ground after a
// drop.
constexpr int kThingUseGroundLimit = 256;
// The test is "greater than", so a store of exactly 1,999,999 can still be charged and 2,000,000
// cannot.
constexpr int32_t kStoreFull = 1'999'999;
constexpr size_t kBatchNoticeBytes = 34;
constexpr uint16_t kFriendlinessCode = 64;
constexpr uint8_t kTargetPlayerOnly = 3;  // the item's use-target byte: on the player only
constexpr uint8_t kTargetNotPlayer = 8;   // not on the player
constexpr uint16_t kItemFlagNoDiscard = 0x80;
constexpr int kAbilityBase = 602;  // an ability's limit before the potential level's bonus

// The pets some items are meant for: item id and four NPC numbers each. The table's values
// are the game's and not known here; with none listed, every item goes by its owner number.
struct TPetItemEntry {
  uint16_t ItemId = 0;
  std::array<uint16_t, 4> Npcs{};
};
constexpr std::array<TPetItemEntry, 0> kPetItemTable{};

// Passes on only the request number and the variant. The registered builders take their values
// from ThingManage's fields, so a caller must fill those first. Without a connection nothing is
// sent and the fields keep their values.
void ThingUseSend(uint8_t sub, int32_t variant = 0) {
  if (FConnect) FConnect->SedMessage(kItemMajor, sub, variant);
}

// The pointer leads into the live bag, so what it shows changes with the slot. It is null without
// a bag or for a slot out of range; an empty slot still gives a pointer, and callers test Count
// themselves.
const TThing* ThingUseBagSlot(int slot) {
  if (!PlayerStores || !TThingStore<kBagSlots>::Holds(slot)) return nullptr;
  return &PlayerStores->Bag[slot];
}

// An empty slot, or no bag at all, counts as false: only a different item that is really there
// gives true.
bool SlotHoldsAnotherItem(int slot, uint16_t itemId) {
  const TThing* t = ThingUseBagSlot(slot);
  return t && t->Count != 0 && t->ItemId != itemId;
}

// Index 0 stands for an unknown id. The blank record returned then is recognised by its Id of 0,
// which UseItem and DropItem test before going on.
TItemRecord RecordOf(uint16_t itemId) {
  if (!FItem) return {};
  const uint16_t index = FItem->IndexOfId(itemId);
  return index != 0 ? FItem->Record(index) : TItemRecord{};
}

// The figure an item is used on: the player (0) or the pet of slot 1..4.
THuman* TargetOf(int targetSlot) {
  if (!g_Player) return nullptr;
  if (targetSlot == 0) return g_Player;
  return g_Player->Pet(targetSlot);
}

bool ThingUseIsMercenary(const THuman& pet) {
  // The id is wider than 16 bits, so its range is tested before the cast; otherwise a large id
  // would be cut down to some other NPC's number.
  return FNpc && pet.Id > 0 && pet.Id <= 0xFFFF &&
         FNpc->GetMercenary(static_cast<uint16_t>(pet.Id)) != 0;
}

uint16_t OriginalNpcOf(const THuman& pet) {
  if (pet.Id <= 0 || pet.Id > 0xFFFF) return 0;
  const uint16_t id = static_cast<uint16_t>(pet.Id);
  const uint16_t original = FNpc ? FNpc->GetOriginalId(id) : 0;
  // A pet without a separate original counts as its own original.
  return original != 0 ? original : id;
}

bool InHomeScene() {
  return g_Player && IsHomeScene(g_Player->SceneId);
}

// A category 20 item on a pet: whether the pet may take it.
bool PetMayTake(const TItemRecord& item, const THuman& pet) {
  const uint16_t own = pet.Id > 0 && pet.Id <= 0xFFFF ? static_cast<uint16_t>(pet.Id) : 0;
  const uint16_t original = OriginalNpcOf(pet);
  for (const TPetItemEntry& entry : kPetItemTable) {
    // The first entry with the item's id decides alone: if none of its NPCs match, the owner
    // number is not tried as well.
    if (entry.ItemId != item.Id) continue;
    // Zeros in an entry are unfilled places. They are skipped because own and original are 0 too
    // for a pet whose id is out of range.
    return std::any_of(entry.Npcs.begin(), entry.Npcs.end(),
                       [&](uint16_t npc) { return npc != 0 && (npc == own || npc == original); });
  }
  // Here only the original id counts, not the pet's own.
  return item.Owner == original;
}

// Whether every one of the pet's five abilities has reached the limit of its potential
// level. A level past the table's end counts as its last entry rather than reading beyond it.
bool PetAbilitiesAtLimit(const THuman& pet) {
  const size_t last = std::size(PotentialLevelBonus) - 1;
  const int limit = kAbilityBase + PotentialLevelBonus[std::min<size_t>(pet.PotentialLevel, last)];
  return pet.Str >= limit && pet.Con >= limit && pet.Int >= limit && pet.Wis >= limit &&
         pet.Agi >= limit;
}

// The kind rules: true when the use is handled (a window opened, or a refusal shown).
bool ByKind(const TItemRecord& item, int slot, uint8_t useArg, int targetSlot, THuman& target,
            uint8_t extra) {
  const bool onPet = targetSlot != 0;
  const uint8_t s = static_cast<uint8_t>(slot);
  switch (item.Kind) {
    case 0:
      // Either of the two effects is enough. Such an item works only on a pet that is no
      // mercenary, and even then the id checks below still apply.
      if (item.Effect1 == kFriendlinessCode || item.Effect2 == kFriendlinessCode) {
        if (!onPet) {
          SystemNotice("此物品不得對玩家使用"_b5, 2000);
          return true;
        }
        if (ThingUseIsMercenary(target)) {
          SystemNotice("此人無法使用!"_b5, 1500);
          return true;
        }
      }
      if (TFItem::IsId34117(item.Id)) {
        if (onPet) {
          SystemNotice("此物品不可使用"_b5, 2000);
          return true;
        }
        if (HotSpringPackActive()) {
          SystemNotice("已使用溫泉包中！"_b5, 2000);
          return true;
        }
      }
      if (TFItem::IsId34006(item.Id)) {
        Call(ItemUseNeighbours.OpenGpsForItem, s);
        return true;
      }
      return false;
    case 25:
      // The target's own HP counts, so a hurt pet can take the item while the player is at full
      // health.
      if (target.HP >= target.MaxHP) {
        SystemNotice("目前不需要使用"_b5, 2000);
        return true;
      }
      return false;
    case 66:
      Call(ItemUseNeighbours.UseChangeBody, s);
      return true;
    case 113:
      if (Ask(ItemUseNeighbours.ExperienceAtLimit, false, targetSlot)) {
        SystemNotice("經驗值已達上限，無法使用"_b5, 2000);
        return true;
      }
      return false;
    case 114:
      // These two ids share a kind but are opposites: 34420 is for pets only and 34419 for the
      // player only.
      if (!onPet && item.Id == 34420) {
        SystemNotice("此物品只能對寵物使用"_b5, 1200);
        return true;
      }
      if (onPet && item.Id == 34419) {
        SystemNotice("此物品只能對玩家使用"_b5, 1200);
        return true;
      }
      // Level is an upper bound here, and 0 means there is none. With Level 50, a target of total
      // level 50 may use the item and one of 51 may not.
      if (item.Level != 0 && target.GetAttr(kAttrTotalLevel) > item.Level) {
        SystemNotice("已超過物品使用等級上限"_b5, 1200);
        return true;
      }
      return false;
    case 127:
      if (onPet) {
        SystemNotice("此物品不可使用"_b5, 2000);
        return true;
      }
      return false;
    case 128:
      if (onPet) {
        SystemNotice("只有玩家可使用"_b5, 2000);
        return true;
      }
      return false;
    case 130:
      Call(ItemUseNeighbours.UseRepair, s);
      return true;
    case 146:
      // Must come before the send, since the builder of this request writes PendingSlot. The use
      // fields are not touched, and the id rules and plain checks are passed over.
      if (ThingManage) ThingManage->PendingSlot = s;
      ThingUseSend(kChosenUseRequest);
      return true;
    case 151: {
      const int refill = FItem ? FItem->GetRefillBottleKind(item.Id) : 0;
      const bool hpFull = target.HP >= target.MaxHP;
      const bool spFull = target.SP >= target.MaxSP;
      // Refill kinds 1 and 3 are measured against HP, 2 and 4 against SP. A kind 1 item is refused
      // at full HP even if SP is low; any other refill kind, 0 included, is never refused here.
      if (((refill == 1 || refill == 3) && hpFull) || ((refill == 2 || refill == 4) && spFull)) {
        SystemNotice("目前不需要使用"_b5, 2000);
        return true;
      }
      return false;
    }
    case 152:
    case 173:
      // The cell is locked only when the hook answers true. The use counts as handled either way,
      // so no ordinary use request follows.
      if (Ask(ItemUseNeighbours.UsePetCareer, false, s, useArg, static_cast<uint8_t>(targetSlot),
              extra) &&
          PlayerStores)
        PlayerStores->BagLocks[static_cast<size_t>(slot)].LockCode = kCareerLock;
      return true;
    default:
      return false;
  }
}

// The id rules: true when the item has a window or a rule of its own.
bool ById(const TItemRecord& item, int slot) {
  const uint8_t s = static_cast<uint8_t>(slot);
  switch (item.Id) {
    case 34152:
    case 34155:
      // One window serves both ids; the second argument tells them apart, 1 for 34152 and 2 for
      // 34155.
      Call(ItemUseNeighbours.OpenPlier, s, static_cast<uint8_t>(item.Id == 34152 ? 1 : 2));
      return true;
    case 34017:
      Call(ItemUseNeighbours.StartForage, s);
      return true;
    case 34018:
      UseCareerCloak();
      return true;
    case 34022:
    case 34160:
    case 34455:
      Call(ItemUseNeighbours.UseChangeCamp, s,
           static_cast<uint8_t>(item.Id == 34022   ? 1
                                : item.Id == 34160 ? 2
                                                   : 3));
      return true;
    case 34163:
      Call(ItemUseNeighbours.UseMagicMap, s, uint8_t{1});
      return true;
    case 34169:
    case 34332:
      Call(ItemUseNeighbours.UseMagicMap, s, uint8_t{2});
      return true;
    case 34165:
      if (!IsFightingOrWatching(g_Player)) SystemNotice("戰鬥中才可以使用"_b5, 2000);
      return true;
    case 34166:
      // The slot travels as the request's variant rather than in a ThingManage field, so a pending
      // ordinary use is not overwritten.
      if (IsFightingOrWatching(g_Player))
        ThingUseSend(kFightUseRequest, slot);
      else
        SystemNotice("戰鬥中才可以使用"_b5, 2000);
      return true;
    case 34270:
      Call(ItemUseNeighbours.OpenCapsule, s);
      return true;
    case 34556:
      Call(ItemUseNeighbours.OpenFurnitureCapsule, s);
      return true;
    case 34496:
    case 34552:
      Call(ItemUseNeighbours.UseBodyOff, s);
      return true;
    case 37257:
      Call(ItemUseNeighbours.UseGpsItem, s);
      return true;
    default:
      break;
  }
  const int campIndex = TFItem::GetId34518Index(item.Id);
  // An index outside 1..19 is no camp item and falls through to the dye test.
  if (campIndex >= 1 && campIndex <= 19) {
    // The index goes only to this hook, which runs before the 65/12 request; that request is made
    // with variant 0 whatever the index.
    Call(ItemUseNeighbours.UseIndexedCampChange, s, static_cast<uint8_t>(campIndex));
    if (FConnect) FConnect->SedMessage(65, 12, 0);
    return true;
  }
  if (FItem && FItem->SelectUseMode(item.Id)) {
    Call(ItemUseNeighbours.UseDye, s);
    return true;
  }
  return false;
}

// The plain use's checks in their order: true when one refused.
bool PlainUseRefused(const TItemRecord& item, int targetSlot, THuman& target) {
  const bool onPet = targetSlot != 0;
  const uint8_t kind = item.Kind;
  // Returns true so that a check can show its notice and refuse in a single return statement.
  const auto refuse = [](const std::string& text, int32_t ms) {
    SystemNotice(text, ms);
    return true;
  };
  if (onPet) {
    // A target that is no TFollowNpc gives null here and skips the quest NPC test instead of being
    // refused.
    const auto* pet = dynamic_cast<const TFollowNpc*>(&target);
    if (pet && pet->PetFlag == 0) return refuse("任務Npc無法使用該物品"_b5, 1200);
  }
  if (kind == 32 && g_Player && g_Player->TeamRole == 2)
    return refuse("組隊時,隊員無法使用該物品"_b5, 1200);
  // Kinds 113, 114, 127 and 128 have already passed their own rules in ByKind; the fight limit
  // comes on top of those.
  const bool fightLimited =
      kind == 113 || kind == 114 || kind == 127 || kind == 128 || kind == 143 || kind == 144;
  if (fightLimited && IsFightingOrWatching(g_Player))
    return refuse(notice::kInFight, notice::kShortMs);
  if ((kind == 113 || kind == 114) && onPet && ThingUseIsMercenary(target))
    return refuse("此人無法使用!"_b5, 1500);
  if (!onPet && item.UseTarget == kTargetNotPlayer) return refuse("此物品不得對玩家使用"_b5, 1200);
  if (onPet && item.UseTarget == kTargetPlayerOnly) return refuse("此物品只能對玩家使用"_b5, 1200);
  if ((kind == 143 || kind == 144) && FireworksRunning()) return refuse("煙火使用中"_b5, 1200);
  // The pet is tested for suitability before its abilities, so a pet that cannot take the item is
  // never told that it has reached its limit.
  if (item.Category == 20) {
    if (!onPet) return refuse("此物品不得對玩家使用"_b5, 2000);
    if (!PetMayTake(item, target)) return refuse("不適用此道具"_b5, 2000);
    if (PetAbilitiesAtLimit(target)) return refuse("寵物能力值已達上限"_b5, 2000);
  }
  return false;
}

// The target slot or, searching nearby, the first neighbour that takes the pieces; 0 none.
int MoveTarget(uint16_t itemId, int from, int count, bool searchNearby, int to) {
  if (!ItemGrid) return 0;
  // When the whole stack moves, its own place counts as free, so a piece can shift onto cells it
  // partly covers already. Moving 3 of 5 leaves 2 behind, so nothing is ignored and the source
  // stays in the way.
  const int ignore = ThingUseBagSlot(from) && ThingUseBagSlot(from)->Count == count ? from : 0;
  const auto takes = [&](int slot) {
    // All the pieces must fit: room for 3 out of 5 does not make a slot a target.
    return ItemGrid->FitsAt(slot, itemId, count, ignore) >= count;
  };
  if (TThingStore<kBagSlots>::Holds(to) && takes(to)) return to;
  // Without a search the move is given up here; MoveItem reads the 0 as a reason to send nothing.
  if (!searchNearby) return 0;
  for (int direction = 1; direction <= 9; ++direction) {
    const int cell = GridNeighbourCell(to, GridLines(1, 10), GridLines(1, 5), direction);
    // The wanted cell was tried above and is not tried again. The first neighbour in direction
    // order wins, not the one with the most room.
    if (cell >= 1 && cell <= kBagSlots && cell != to && takes(cell)) return cell;
  }
  return 0;
}

}  // namespace

bool HotSpringPackActive() {
  return g_Player && g_Player->Effects.SpringPackState == 1;
}

bool FireworksRunning() {
  return FireworksManage && FireworksManage->Busy() > 0;
}

// Three stages look at the item in turn: rules by kind, rules by id, then the plain checks. The
// first to handle or refuse it ends the use, and only an item that passes all three is sent with
// the fields set here. The bag is not changed; the pieces go when the server's message 9 arrives.
void TThingManage::UseItem(int slot, uint8_t useArg, int targetSlot, uint8_t extra,
                           bool alternate) {
  const TThing* thing = ThingUseBagSlot(slot);
  THuman* target = TargetOf(targetSlot);
  if (!thing || thing->Count == 0 || !target) return;
  const TItemRecord item = RecordOf(thing->ItemId);
  if (item.Id == 0) return;
  if (ByKind(item, slot, useArg, targetSlot, *target, extra)) return;
  if (ById(item, slot)) return;
  if (PlainUseRefused(item, targetSlot, *target)) return;
  UseSlot = static_cast<uint8_t>(slot);
  UseCount = useArg;
  UseTarget = static_cast<uint8_t>(targetSlot);
  UseExtra = extra;
  // Both numbers share one builder, so the choice changes only the request number and not its four
  // bytes.
  ThingUseSend(alternate ? kAutoUseRequest : kUseRequest);
}

// Only asks for the move; the stacks change when the server's message 10 comes back. A count below
// 1 or above the stack is dropped without a notice.
void TThingManage::MoveItem(int from, int count, bool searchNearby, int to) {
  const TThing* source = ThingUseBagSlot(from);
  if (!source || source->Count == 0 || count < 1 || count > source->Count) return;
  if (CheckSlotLocked(from, true, 0) != 0) return;
  if (!IsSlotFree(from)) {
    SystemNotice(std::string(notice::kItemLocked), notice::kPlainMs);
    return;
  }
  const TThing* onto = ThingUseBagSlot(to);
  // An empty or invalid target gives id 0, which matches none of the bottles below and leads to
  // the ordinary move.
  const uint16_t ontoId = onto ? onto->ItemId : 0;
  const int sourceRefill = FItem ? FItem->GetRefillBottleKind(source->ItemId) : 0;
  const int ontoRefill = FItem && ontoId != 0 ? FItem->GetRefillBottleKind(ontoId) : 0;
  // Putting a refill on its bottle is a charge and not a move: refill kind 1 goes onto 34298 for
  // HP, kind 2 onto 34299 for SP. The bottle occupies the target cell, so these cases must bypass
  // MoveTarget, which looks for room.
  const bool hpCharge = sourceRefill == 1 && ontoId == 34298 && ontoRefill == 3;
  const bool spCharge = sourceRefill == 2 && ontoId == 34299 && ontoRefill == 4;
  const bool otherCharge = FItem && FItem->GetKind(source->ItemId) == 115 && ontoId == 34649;
  if (hpCharge || spCharge) {
    // Without a player the store reads 0, so the charge is not held back here.
    const int32_t store = !g_Player ? 0 : hpCharge ? g_Player->HpStore : g_Player->SpStore;
    if (store > kStoreFull) {
      SystemNotice("填充瓶已滿"_b5, 2000);
      return;
    }
  } else if (!otherCharge) {
    // The target may change to a neighbouring cell, so the request must use this result and not
    // the slot first asked for.
    to = MoveTarget(source->ItemId, from, count, searchNearby, to);
    if (to == 0) return;
  }
  // The hook is called only once the move is settled, just before the request goes out; a refused
  // move never reaches it.
  Call(ItemUseNeighbours.SetBankMoving);
  MoveFrom = static_cast<uint8_t>(from);
  MoveCount = static_cast<uint8_t>(count);
  MoveTo = static_cast<uint8_t>(to);
  ThingUseSend(kMoveRequest);
  Call(ItemNeighbours.RefreshStallBuyer);
}

// Handles both dropping and destroying; the checks are shared, so an item that may not be dropped
// cannot be destroyed this way either. At home some items leave through another major instead, and
// nothing below that branch applies to them.
void TThingManage::DropItem(int slot, int count, bool discard) {
  const TThing* thing = ThingUseBagSlot(slot);
  if (!thing || thing->Count == 0 || count < 1 || count > thing->Count) return;
  const uint16_t id = thing->ItemId;
  const bool atHome = InHomeScene();
  const bool household = FItem && FItem->IsHouseholdItem(id);
  // Household items skip the safety lock outside the home because they are refused further down
  // anyway; at home the lock is not asked at all.
  if (!atHome && !household && Ask(ItemUseNeighbours.CheckTradeSafetyLock, false, kSafetyLockDrop))
    return;
  if (g_Player && IsHotSpringScene(g_Player->SceneId)) {
    SystemNotice("維護溫泉的清潔，請勿亂丟東西"_b5, 2000);
    return;
  }
  const TItemRecord item = RecordOf(id);
  if (item.Id == 0 || CheckSlotLocked(slot, true, 0) != 0) return;
  // No null test is needed: the slot found at the top proves that the bag exists.
  const TBagCellLock& lock = PlayerStores->BagLocks[static_cast<size_t>(slot)];
  if (lock.AnyBusy()) {
    SystemNotice(std::string(notice::kItemLocked), notice::kPlainMs);
    return;
  }
  if (lock.VehicleCell != 0) {
    SystemNotice("交通工具使用中，無法執行這個動作"_b5, 2000);
    return;
  }
  // The sum is made in 64 bits so that a large count cannot overflow it. With 250 on the ground, 5
  // more are accepted and 6 are refused, since 256 already meets the limit.
  if (int64_t{Ask(ItemUseNeighbours.GroundCount, 0)} + count >= kThingUseGroundLimit) {
    SystemNotice("地上物品己滿達上限,請稍後再丟"_b5, 1500);
    return;
  }
  if (!atHome && household) {
    SystemNotice("器具類不得丟棄在地上"_b5, 1500);
    return;
  }
  if (atHome) {
    const bool specialA = TFItem::IsSpecialFurnitureA(id);
    const bool specialB = TFItem::IsSpecialFurnitureB(id);
    // FItem cannot be null at this point: without it RecordOf gives a blank record, and the
    // function has already returned.
    const int batch = FItem->GetMakeBatchKind(id);
    if (specialA || specialB) {
      switch (batch) {
        case 1:
          SystemNotice("一般物品不得丟在家裡地上"_b5, 3000);
          return;
        case 2:
          // The item's name varies in length, so the whole sentence is cut to a byte limit before
          // it is shown.
          SystemNotice(
              std::string(CutBig5(item.Name + "請放在工作平台中使用"_b5, kBatchNoticeBytes)), 3000);
          return;
        case 3:
          SystemNotice("小型零件不得丟在家裡地上"_b5, 3000);
          return;
        default:
          break;
      }
    }
    // The request is 62/10 for furniture A, 62/11 for B and 62/1 for an ordinary item of batch
    // kind 0; A wins if both apply. An ordinary item with another batch kind falls through to the
    // normal drop below.
    if (specialA || specialB || batch == 0) {
      if (FConnect) FConnect->SedMessage(62, specialA ? 10 : specialB ? 11 : 1, 0);
      return;
    }
  }
  // Despite the constant's name, this stops an ordinary drop as well as a discard.
  if ((item.Flags & kItemFlagNoDiscard) != 0) {
    SystemNotice("此物品不可丟棄"_b5, 1500);
    return;
  }
  if (Ask(ItemUseNeighbours.OpenTentItemId, uint16_t{0}) == id) {
    SystemNotice("帳棚開啟中,無法丟棄"_b5, 1500);
    return;
  }
  // Pieces of these categories are only ever dropped, never destroyed.
  if ((item.Category >= 31 && item.Category <= 38) || item.Category == 51) discard = false;
  if (discard) {
    // The fields are cleared right after the send, which requires the builder to have read them
    // during the call. DiscardItemId plays no part, as no question is asked on this path.
    DiscardSlot = static_cast<uint8_t>(slot);
    DiscardCount = static_cast<uint8_t>(count);
    ThingUseSend(kDiscardRequest);
    DiscardSlot = 0;
    DiscardCount = 0;
  } else {
    DropSlot = static_cast<uint8_t>(slot);
    DropCount = static_cast<uint8_t>(count);
    ThingUseSend(kDropRequest);
  }
  Call(ItemNeighbours.RefreshStallBuyer);
}

// Remembers what the server's question is about and puts it to the player. A second question
// replaces the first one's values, so an answer always acts on the latest.
void TThingManage::AskDiscard(uint8_t kind, uint8_t slot, uint16_t itemId, uint8_t count) {
  const std::string name = FItem ? FItem->GetName(itemId) : std::string();
  if (!TThingStore<kBagSlots>::Holds(slot) || !FItem || FItem->IndexOfId(itemId) == 0) {
    // A question about an unknown item or slot also wipes an earlier one, so nothing stays pending
    // from before.
    DiscardSlot = 0;
    DiscardCount = 0;
    DiscardItemId = 0;
    return;
  }
  DiscardSlot = slot;
  DiscardCount = count;
  // The id is not sent; ConfirmDiscard uses it to tell whether the slot still holds the item asked
  // about.
  DiscardItemId = itemId;
  std::string text;
  // The kind selects the reason placed before the item's name. An unlisted kind still asks, only
  // without a reason.
  switch (kind) {
    case 1:
      text = "玩家等級未滿25級！\r#R"_b5;
      break;
    case 2:
      text = "玩家上線時間不足！\r#R"_b5;
      break;
    case 3:
      text = "造型裝備#R"_b5;
      break;
    default:
      text = "#R";
      break;
  }
  text += name + "/#R" + "丟棄即消滅，"_b5 + (kind == 3 ? "\r" : "") + "確定嗎? "_b5;
  // Both callbacks hold this object's address, so the manager must outlive the open question.
  Call(
      ItemUseNeighbours.AskQuestion, text, [this] { ConfirmDiscard(); },
      [this] { CancelDiscard(); });
}

void TThingManage::ConfirmDiscard() {
  // The request names only the slot: one that took another item while the question was open
  // would lose that item instead.
  if (TThingStore<kBagSlots>::Holds(DiscardSlot) &&
      !SlotHoldsAnotherItem(DiscardSlot, DiscardItemId))
    ThingUseSend(kDiscardRequest);
  // Cleared whether or not the request was sent, so one answer cannot be used twice. It has to
  // follow the send, because the builder reads these fields.
  CancelDiscard();
}

void TThingManage::CancelDiscard() {
  DiscardSlot = 0;
  DiscardCount = 0;
  DiscardItemId = 0;
}

// Forgets each value that waits for a request and any open discard question, so a later builder
// call cannot pick up an old slot.
void TThingManage::ClearPending() {
  UseSlot = UseCount = UseTarget = UseExtra = 0;
  MoveFrom = MoveCount = MoveTo = 0;
  DropSlot = DropCount = 0;
  PendingSlot = 0;
  CancelDiscard();
}

namespace {

struct TPiecesTaken {
  uint8_t Slot = 0;
  uint8_t Count = 0;
  void Read(TMessageView& m) {
    Slot = m.ReadByte();
    Count = m.ReadByte();
  }
};

struct TBagMove {
  uint8_t From = 0;
  uint8_t Count = 0;
  uint8_t To = 0;
  void Read(TMessageView& m) {
    From = m.ReadByte();
    Count = m.ReadByte();
    To = m.ReadByte();
  }
};

struct TDiscardQuestion {
  uint8_t Kind = 0;
  uint8_t Slot = 0;
  uint16_t ItemId = 0;
  uint8_t Count = 0;
  // Five bytes in all: the id is a word between single bytes, so the order and width of these
  // reads must match the message exactly.
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    Slot = m.ReadByte();
    ItemId = m.ReadWord();
    Count = m.ReadByte();
  }
};

// A request of fixed bytes from the bag manager's fields; nothing without the manager.
TMessageBuilder FromManage(std::function<void(TMessageWriter&, const TThingManage&)> write) {
  return [write = std::move(write)](TMessageWriter& m, uint8_t, int32_t) {
    if (!ThingManage) return false;
    write(m, *ThingManage);
    return true;
  };
}

}  // namespace

void InstallBagOperationMessages(TFConnect& connect) {
  // The order is that of the message: slot, argument, target and extra. UseCount carries UseItem's
  // useArg.
  const auto use = [](TMessageWriter& m, const TThingManage& t) {
    m.Byte(t.UseSlot);
    m.Byte(t.UseCount);
    m.Byte(t.UseTarget);
    m.Byte(t.UseExtra);
  };
  connect.RegisterBuilder(kItemMajor, kUseRequest, FromManage(use));
  connect.RegisterBuilder(kItemMajor, kAutoUseRequest, FromManage(use));
  connect.RegisterBuilder(kItemMajor, kMoveRequest,
                          FromManage([](TMessageWriter& m, const TThingManage& t) {
                            m.Byte(t.MoveFrom);
                            m.Byte(t.MoveCount);
                            m.Byte(t.MoveTo);
                          }));
  connect.RegisterBuilder(kItemMajor, kDropRequest,
                          FromManage([](TMessageWriter& m, const TThingManage& t) {
                            m.Byte(t.DropSlot);
                            m.Byte(t.DropCount);
                            // A fixed byte and not a field of the manager, so a caller cannot mix
                            // up a drop with a discard.
                            m.Byte(kDropMark);
                          }));
  connect.RegisterBuilder(kItemMajor, kDiscardRequest,
                          FromManage([](TMessageWriter& m, const TThingManage& t) {
                            m.Byte(t.DiscardSlot);
                            m.Byte(t.DiscardCount);
                            m.Byte(kDiscardMark);
                          }));
  connect.RegisterBuilder(
      kItemMajor, kChosenUseRequest,
      FromManage([](TMessageWriter& m, const TThingManage& t) { m.Byte(t.PendingSlot); }));
  // The variant is the bag slot.
  connect.RegisterBuilder(kItemMajor, kFightUseRequest,
                          [](TMessageWriter& m, uint8_t, int32_t variant) {
                            // Tested at full width before the cast, since a variant of 257 would
                            // otherwise be sent as slot 1.
                            if (!TThingStore<kBagSlots>::Holds(variant)) return false;
                            m.Byte(static_cast<uint8_t>(variant));
                            return true;
                          });

  connect.RegisterHandler(kItemMajor, kPiecesTakenMessage,
                          Decoded<TPiecesTaken>([](const TMessageContext&, const TPiecesTaken& s) {
                            // The slot comes from the message, so it is tested once for both calls
                            // below.
                            if (!TThingStore<kBagSlots>::Holds(s.Slot)) return;
                            // The express places are released while the cell still carries
                            // its express mark, which an emptied slot loses.
                            Call(ItemUseNeighbours.ReleaseExpressSlot, s.Slot);
                            TakeFromBagSlot(s.Slot, s.Count);
                          }));
  connect.RegisterHandler(kItemMajor, kBagMoveMessage,
                          Decoded<TBagMove>([](const TMessageContext&, const TBagMove& b) {
                            // This is where a move takes effect. The values come from the message
                            // and not from MoveFrom, MoveCount and MoveTo, so the server may
                            // settle on a different move than the one requested.
                            SplitBagStack(b.From, b.Count, b.To);
                          }));
  connect.RegisterHandler(
      kItemMajor, kDiscardQuestion,
      Decoded<TDiscardQuestion>([](const TMessageContext&, const TDiscardQuestion& q) {
        // Without a manager the question is dropped and the player is not asked.
        if (ThingManage) ThingManage->AskDiscard(q.Kind, q.Slot, q.ItemId, q.Count);
      }));
}
