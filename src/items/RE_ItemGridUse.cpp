// The double click on a bag cell: the program's item-use table. For each item family the
// player's situation is checked, then the item's window opens, the cursor waits for a
// target, a question is asked or a use request goes out.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/PetWindows.h"
#include "items/AC_Item.h"
#include "items/DZ_EquipManage.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemRules.h"
#include "items/ItemUseNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "items/PlayerGathering.h"
#include "items/RE_ItemGridForm.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Game.h"
#include "shell/MiniGameNeighbours.h"
#include "support/big5_literal.h"
#include "support/numeric_helpers.h"
#include "support/seam_calls.h"
#include "ui/jo_Cursor.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"
#include "world/GameFunctions.h"

using namespace item_rules;

namespace {

// These are the subs sent under kItemMajor. InstallItemUseRuleMessages registers the body of each
// of them except kUseRequest.
enum : uint8_t {
  kUseRequest = 15,
  kPointBoxRequest = 74,
  kBoxRequest = 75,
  kRemoteRequest = 76,
  kForgetRequest = 83,
  kPetForgetRequest = 85,
  kTimedUseRequest = 119,
  kCategory26Request = 120,
  kLuckyBagRequest = 128,
  kRenameRequest = 181,
};
// The answer to the O-X choice travels under this major, not under kItemMajor. The two subs after
// it go out under kHomeMajor.
constexpr uint8_t kChoiceMajor = 32;
constexpr uint8_t kChoiceSub = 4;
constexpr uint8_t kSlot9Sub = 34;
constexpr uint8_t kItem34106Sub = 50;

constexpr uint8_t kVehicleCategory = 39;
constexpr uint8_t kFightItemCategory = 24;
constexpr uint8_t kCategory26 = 26;
constexpr uint8_t kLuckyBagCategory = 41;
constexpr uint8_t kGiftCardCategory = 40;
constexpr uint8_t kNotebookKind = 100;
constexpr uint8_t kCollectionKind = 101;
constexpr uint8_t kBookKind = 103;
constexpr uint8_t kRemoteKind = 105;
constexpr uint8_t kRodKind = 107;
constexpr uint8_t kRenameKind = 154;
constexpr uint8_t kFightUseKind = 25;
constexpr uint16_t kNoFightUseFlag = 0x100;  // bit 0 of the flags' second byte
constexpr uint8_t kMakingSpeedRequest = 108;
constexpr uint8_t kSaddleRequest = 136;
constexpr uint16_t kLockedBox = 34268;
constexpr int kWaterReach = 6;
constexpr int32_t kTargetCursorState = 18;
constexpr int kVehicleLimit = 50;
constexpr int kWearBase = 1800;

// Ids opened with kBoxRequest. kLockedBox stays out of the list because it shares the request but
// first needs a key.
constexpr std::array<uint16_t, 38> kBoxes = {
    30256, 30265, 34015, 34016, 34020, 34023, 34025, 34030, 34080, 34082, 34118, 34127, 34141,
    34142, 34149, 34150, 34151, 34159, 34162, 34171, 34172, 34174, 34178, 34192, 34193, 34197,
    34199, 34201, 34229, 34234, 34241, 34242, 34248, 34252, 34257, 34260, 34262, 34266};
// Ids opened as lucky bags although their category need not be kLuckyBagCategory. UseFamily also
// accepts that category and the ids 34379 to 34388.
constexpr std::array<uint16_t, 25> kLuckyBags = {
    30340, 34274, 34288, 34293, 34296, 34297, 34308, 34310, 34322, 34333, 34334, 34341, 34343,
    34346, 34349, 34355, 34357, 34363, 34365, 34366, 34367, 34369, 34400, 34401, 34406};

template <size_t N>
bool Listed(const std::array<uint16_t, N>& list, uint16_t id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// The \r separates the choices. Their order must match AbilityOf and kAbilityNames, because the
// handlers turn the zero-based choice into an ability number by adding 1.
const std::string kAbilityList =
    "力量( Str )\r體質( Con )\r智力( Int )\r智慧( Wis )\r敏捷( Agi )"_b5;
// Abilities count from 1, so index 0 is only a filler.
constexpr std::array<const char*, 6> kAbilityNames = {"", "Str", "Con", "Int", "Wis", "Agi"};

// Without a connection the request is dropped silently. Most bodies are read from ThingManage, so
// its fields must be set before this call.
void Send(uint8_t major, uint8_t sub, int32_t variant = 0) {
  if (FConnect != nullptr) FConnect->SedMessage(major, sub, variant);
}

// The answer "no" gets an empty function, so nothing is undone: slots stored before the question
// stay in ThingManage.
void AskQuestion(const std::string& text, std::function<void()> yes) {
  Call(ItemUseNeighbours.AskQuestion, text, std::move(yes), std::function<void()>{});
}

bool HasFreeCell() {
  return ThingManage != nullptr && ThingManage->CountFreeSlots() > 0;
}

uint16_t AbilityOf(const THuman& figure, int ability) {
  switch (ability) {
    case 1:
      return figure.Str;
    case 2:
      return figure.Con;
    case 3:
      return figure.Int;
    case 4:
      return figure.Wis;
    case 5:
      return figure.Agi;
    default:
      return 0;
  }
}

// NPC record words 50 Str, 52 Con, 54 Int, 56 Wis, 58 Agi: the pet kind's base values.
int NpcBaseOf(uint16_t npcId, int ability) {
  if (FNpc == nullptr || ability < 1 || ability > 5) return 0;
  const std::string record = FNpc->GetRecord(npcId);
  // Each ability takes one 16-bit word. Ability 3 gives 50 + 2 * 2 = 54, the Int word.
  const size_t at = 50 + 2 * static_cast<size_t>(ability - 1);
  if (record.size() < at + 2) return 0;
  // Low byte first: the bytes 0x2C 0x01 give 300. The casts to uint8_t keep bytes from 0x80 up
  // from being sign-extended.
  return static_cast<uint8_t>(record[at]) | (static_cast<uint8_t>(record[at + 1]) << 8);
}

// A pet's NPC number (its figure id).
uint16_t NpcIdOf(const THuman& figure) {
  return static_cast<uint16_t>(figure.Id);
}

}  // namespace

namespace item_rules {

// Stages 0 to 12 are known, for example stage 5 gives 6. A later stage gives -1, which callers
// must test before calculating with the result.
int BasePoints(uint8_t stage) {
  static constexpr std::array<int, 13> kBase = {0, 1, 2, 3, 4, 6, 9, 13, 18, 24, 31, 39, 48};
  return stage < kBase.size() ? kBase[stage] : -1;
}

// The power is rounded up before it is multiplied, so grades 1 (1.3) and 2 (1.69) both become 2
// and share the limit 3600. Wear of 3599 still passes at those grades, 3600 counts as worn out.
bool VehicleWornOut(int64_t wear, uint8_t grade) {
  // 1.3^255 overflows every integer: compare as doubles, where it stays finite.
  const double limit = std::ceil(std::pow(1.3, grade)) * kWearBase;
  return static_cast<double>(wear) >= limit;
}

// A point may be moved only while the ability lies above half the kind's base plus the stage's
// base. With base 40 and stageBase 6 the bound is 26: 27 points lead to AskAdd, 26 to Basic. The
// halving drops the remainder, so base 41 gives the same bound.
TPetForget PetForgetRule(int points, int base, int stageBase) {
  if (points <= 0) return TPetForget::NoPoints;
  if (base / 2 + stageBase < points) return TPetForget::AskAdd;
  return TPetForget::Basic;
}

// Shows a notice and returns true for the first situation that forbids the use. The order of the
// table decides which notice appears when several apply.
bool UseHereRefused() {
  auto& n = ItemRuleNeighbours;
  struct TCheck {
    bool refused;
    std::string text;
    int32_t ms;
  };
  const uint16_t scene = CurrentScene();
  // Every condition is evaluated while the table is built, even when the first one already
  // refuses, so the queries here must have no side effects.
  const TCheck checks[] = {
      {Yes(n.InTeam), "組隊中不能使用"_b5, 0},
      {IsFighting(g_Player), "戰鬥中不可使用"_b5, 0},
      {Yes(n.Riding), "使用交通工具中,不可使用"_b5, 0},
      {scene == kPlaygroundScene, "遊樂場不可使用"_b5, 0},
      {Yes(n.RestrictedScene), "此場景不可使用"_b5, 1500},
      {RunningMiniGame() != 0, "進行小遊戲中,不可使用"_b5, 0},
      {Yes(n.Fishing), "釣魚中,不可使用"_b5, 0},
      {Yes(n.Stalling), "擺攤中,不可使用"_b5, 0},
      {Yes(n.AutoGathering), "自動採集中,不可使用"_b5, 0},
      {Yes(n.EventRunning), "事件進行中,不可使用"_b5, 0},
      {CurrentSceneKind() == 14, "水中場景不可使用"_b5, 1500},
  };
  for (const TCheck& c : checks) {
    if (!c.refused) continue;
    // An ms of 0 in the table stands for the usual 2000.
    Notice(c.text, c.ms != 0 ? c.ms : 2000);
    return true;
  }
  return false;
}

}  // namespace item_rules

// Makes the checks common to all items, sends worn pieces to EquipManage and leaves the rest to
// UseFamily. A refusal either shows a notice or ends silently.
void TRe_ItemGridForm::UseCellItem(int32_t Slot) {
  // UseFamily and AskForget use ThingManage and FItem without testing them again, so this guard
  // must stay ahead of them.
  if (ThingManage == nullptr || PlayerStores == nullptr || FItem == nullptr) return;
  if (!TThingStore<kBagSlots>::Holds(Slot)) return;
  TThingManage& tm = *ThingManage;
  // The box and lucky bag requests both carry KeySlot, but only the locked box sets it. Without
  // this reset a key slot from an earlier double click would go out with an ordinary box.
  tm.KeySlot = 0;
  if (tm.CheckSlotLocked(Slot, true, 0) != 0) return;
  if (!tm.IsSlotFree(Slot)) return Notice(kNoticeLocked, 2000);
  const TCY_EquipImage& cell = *Cells[static_cast<size_t>(Slot)];
  if (cell.Name != "EquipItemImage") return;
  const TThing& thing = PlayerStores->Bag[Slot];
  if (thing.Count == 0 || thing.ItemId == 0) return;
  if (thing.ItemStallMark != 0 || thing.UtensilStallMark != 0) return;
  const uint16_t id = thing.ItemId;
  // Index 0 means the id has no record. The Record lookup further down relies on this check.
  if (FItem->IndexOfId(id) == 0) return;
  if (Ask(ItemWindowNeighbours.CrossServerLine, false) && FItem->IsBlockedOnCrossServer(id)) {
    return Notice("zu伺服器無法使用該物品"_b5, 3000);
  }
  const uint8_t equipSlot = FItem->GetEquipSlot(id);
  const uint8_t category = FItem->GetCategory(id);
  const uint8_t kind = FItem->GetKind(id);
  // Equip slot 0 marks items that can't be used by a double click. Rods and remote controls are
  // the exception and have their own branches in UseFamily.
  if (equipSlot == 0 && kind != kRodKind && kind != kRemoteKind) {
    if (category == 28 || category == 29 || category == 30) {
      return Notice("此物品請拖放到住宅中使用"_b5, 2000);
    }
    return Notice("此物品不可使用"_b5, 2000);
  }
  const TItemRecord record = FItem->Record(FItem->IndexOfId(id));
  // Only items carrying the flag are stopped here. Others go on during a fight, and many branches
  // of UseFamily test for the fight themselves.
  if (IsFighting(g_Player) && (FItem->GetFlags(id) & kNoFightUseFlag) != 0) {
    return Notice(kNoticeFightNoUse, 1000);
  }
  // Equip slots 1 to 6 are worn pieces: they are put on and never reach the use table. Higher
  // slots, such as 9, go on to UseFamily.
  if (equipSlot >= 1 && equipSlot <= 6) {
    if (EquipManage != nullptr) EquipManage->EquipFromBag(Slot);
    return;
  }
  UseFamily(Slot, thing, record);
}

// Works as an ordered table: the first family that matches handles the item and returns, and what
// matches nothing ends in DefaultUse. Moving a branch changes the result for items that fit two of
// them. UseCellItem must have checked the slot, the item and the managers before.
void TRe_ItemGridForm::UseFamily(int32_t Slot, const TThing& Thing, const TItemRecord& Record) {
  auto& n = ItemRuleNeighbours;
  TThingManage& tm = *ThingManage;
  const uint16_t id = Thing.ItemId;
  const uint8_t slot = static_cast<uint8_t>(Slot);
  const uint8_t category = Record.Category;
  const uint8_t kind = Record.Kind;
  const uint8_t page = UsePage();

  if (category == kVehicleCategory) {
    const uint16_t scene = CurrentScene();
    const uint8_t sceneKind = CurrentSceneKind();
    if (Yes(FigureNeighbours.RemoteControlling)) {
      return Notice("使用遙控器，不可使用交通工具中"_b5, 1500);
    }
    if (scene == kPetlessScene || sceneKind == 8 || sceneKind == 9 || sceneKind == 11 ||
        sceneKind == 14) {
      return Notice("此場景不可使用交通工具"_b5, 2000);
    }
    if (Yes(n.InHomeScene)) return Notice("住宅場景內不得使用交通工具"_b5, 2000);
    // Vehicles of way kind 2 are thrown onto water, so they need water within kWaterReach. Other
    // kinds skip the query.
    if (TFItem::GetVehicleWayKind(id) == 2 && !Ask(n.WaterWithin, false, kWaterReach)) {
      return Notice("離水面過遠，無法丟出"_b5, 2000);
    }
    if (VehicleWornOut(static_cast<int32_t>(Thing.Attr6), FItem->GetGrade(id))) {
      return Notice("此交通工具已損壞"_b5, 2000);
    }
    const uint16_t ridden = Ask(n.RiddenItemId, uint16_t{0});
    // The vehicle counts as in use when the ridden item is this one or its linked item, or when
    // the cell carries a vehicle mark. Riding nothing gives 0, which must not be compared with
    // LinkedItem.
    if ((ridden != 0 && (ridden == id || ridden == Record.LinkedItem)) ||
        Cells[static_cast<size_t>(Slot)]->Marks().VehicleCell != 0) {
      return Notice("此交通工具已使用"_b5, 2000);
    }
    if (Ask(n.VehiclesInScene, 0) >= kVehicleLimit) return Notice("此場景已放滿"_b5, 2000);
    if (Ask(n.VehiclePlaced, false, id)) return Notice("玩家已放相同交通工具"_b5, 2000);
    // Unlike the refusals around it, a fight ends the use without a notice.
    if (IsFighting(g_Player)) return;
    if (Yes(n.VehicleForbiddenHere)) return Notice("此地禁止使用交通工具"_b5, 2000);
    return Call(n.PlaceVehicle, slot);
  }
  if (Record.EquipSlot == 9 && FItem->GetSlot9ItemKind(id) == 1) {
    tm.PendingSlot = slot;
    return Send(kHomeMajor, kSlot9Sub);
  }
  if (id == 34078) {
    if (!HasFreeCell()) return Notice(kNoticeNeedFreeCell, 2000);
    // The request's body is just PendingSlot, so it has to be set before the send.
    tm.PendingSlot = slot;
    return Send(kItemMajor, kPointBoxRequest);
  }
  if (id == kLockedBox || Listed(kBoxes, id)) {
    if (id == kLockedBox) {
      // Slot 0 means the bag holds no key. Otherwise the key's slot goes out in the same request
      // as the box's slot.
      const int key = tm.FindItem30334Slot();
      if (key == 0) return Notice("需要紫金鑰匙才能開啟"_b5, 2000);
      tm.KeySlot = static_cast<uint8_t>(key);
    }
    if (!HasFreeCell()) return Notice(kNoticeNeedFreeCell, 2000);
    tm.PendingSlot = slot;
    return Send(kItemMajor, kBoxRequest);
  }
  if (category == kLuckyBagCategory || Listed(kLuckyBags, id) || (id >= 34379 && id <= 34388)) {
    // Opening needs a free bag cell as well as room for furniture. One notice covers both.
    if (!HasFreeCell() || !Ask(n.FurniturePlaceFree, true)) {
      return Notice("物品欄或小屋家具數量過多，無法開啟福袋。"_b5, 2000);
    }
    tm.PendingSlot = slot;
    return Send(kItemMajor, kLuckyBagRequest);
  }
  if (category == kCategory26) {
    tm.PendingSlot = slot;
    return Send(kItemMajor, kCategory26Request);
  }
  // Sends the same request as the boxes, but the check is where the player is and what he is
  // doing, not whether a bag cell is free.
  if (id == 34028) {
    if (UseHereRefused()) return;
    tm.PendingSlot = slot;
    return Send(kItemMajor, kBoxRequest);
  }
  if (id == kQueryItem || id == kPicnicBoxItem || id == kExpBoxItem)
    return OpenItemWindow(slot, id);
  if (kind == kNotebookKind) {
    if (IsFighting(g_Player)) return;
    OpenItemWindow(slot, id);
    return Hide();
  }
  if (TFItem::IsId34106(id)) {
    if (IsFighting(g_Player)) return;
    return Send(kHomeMajor, kItem34106Sub);
  }
  // A dye: the dye window takes the slot and toggles.
  if (FItem->SelectUseMode(id)) return Call(ItemUseNeighbours.UseDye, slot);
  if (kind == kCollectionKind || kind == kBookKind) {
    OpenItemWindow(slot, id);
    return Hide();
  }
  // During a fight every item of this category is handed to the fight, whatever its kind. Outside
  // one, only kFightUseKind can be used.
  if (category == kFightItemCategory) {
    if (IsFighting(g_Player)) {
      Call(ItemWindowNeighbours.FightUseItem, id, Slot);
      return Hide();
    }
    if (kind == kFightUseKind) return tm.UseItem(Slot, 1, 0, 0, false);
    return Notice("[ "_b5 + Record.Name + " ]"_b5 + "僅能在戰鬥中使用"_b5, 1500);
  }
  if (kind == kRodKind) {
    // The lock is tested before the fishing state, so a locked rod can neither start nor stop
    // fishing.
    if (LockRefuses(Slot)) return;
    if (Yes(n.Stalling)) return Notice("請先結束擺攤，才可以釣魚"_b5, 2000);
    // A second double click on a rod while fishing ends the fishing and leaves the window open.
    if (Yes(n.Fishing)) return StopFishingWithRod();
    Call(n.StartFishing, slot);
    return Hide();
  }
  if (kind == kRemoteKind) {
    if (Yes(n.Riding)) return Notice("使用交通工具中，不可使用遙控器"_b5, 2000);
    if (Yes(n.Stalling)) return Notice("請先結束擺攤，才可以執行這個動作"_b5, 2000);
    // The slot travels as the message variant, so this request leaves PendingSlot untouched.
    Send(kItemMajor, kRemoteRequest, slot);
    Call(n.StartAutoPlay, slot);
    return Hide();
  }
  if (id == 34167 || id == 34170 || id == 34194 || id == 34200 || id == 34515 || id == 34516 ||
      id == 34198 || id == 34631 || TFItem::GetReinforceItemIndex(id) != 0 || id == kFuelTankItem) {
    return OpenItemWindow(slot, id);
  }
  if (id == 34269 || id == 34289 || id == 34350 || id == 34351 || category == kGiftCardCategory) {
    Hide();
    return OpenItemWindow(slot, id);
  }
  // Nothing is sent yet. The slot and use kind are stored, and the mouse switches to target mode
  // so that the next click picks the target.
  if (const int useKind = TFItem::GetSpecialUseKind(id); useKind > 0) {
    if (IsFighting(g_Player)) return Notice(kNoticeFightNoUse, 1000);
    if (Yes(FigureNeighbours.PlayerBusy)) return Notice(kNoticeNotUsable, 1000);
    tm.UseSlot = slot;
    tm.UseKind = static_cast<uint8_t>(useKind);
    // The next click on a target uses it (the input's pending-kind use).
    if (Form1 != nullptr) Form1->SetupMouse(TForm1::kTargetMouseMode);
    if (MouseInfo != nullptr) MouseInfo->SetCursorState(kTargetCursorState);
    return;
  }
  if (FItem->IsFuelItem(id)) {
    if (IsFighting(g_Player)) return Notice(kNoticeFightNoUse, 1000);
    const uint16_t ridden = Ask(n.RiddenItemId, uint16_t{0});
    if (ridden == 0) return Notice("未搭乘交通工具，無法使用"_b5, 2000);
    if (!FuelFits(ridden, id)) return Notice("所搭乘的交通工具無法使用該燃料"_b5, 2000);
    return tm.UseItem(Slot, 1, 0, 0, false);
  }
  if (const int stateCode = TFItem::GetUseTargetCode(id); stateCode > 0) {
    if (IsFighting(g_Player)) return Notice(kNoticeFightNoUse, 1000);
    // One strengthening of a kind at a time: its 4-bit group of the player's mask must be clear.
    const uint32_t mask = g_Player != nullptr ? g_Player->Effects.StrengthMask : 0;
    // The hundreds of the code choose the group: code 305 gives 305 / 100 = 3. A group that isn't
    // 0 means such an effect is already running.
    if (GetBitField(mask, 4, static_cast<uint8_t>(stateCode / 100)) != 0) {
      return Notice(kNoticeNotUsable, 1000);
    }
    // The builder of the timed use reads PendingSlot, so it is set just for the send and cleared
    // afterwards.
    tm.PendingSlot = slot;
    SendTimedUse();
    tm.PendingSlot = 0;
    return;
  }
  if (TFItem::IsId34445(id)) {
    if (page != 0) return Notice("不適用此道具"_b5, 1500);
    if (IsFighting(g_Player)) return Notice(kNoticeFightMayNot, 2000);
    return OpenItemWindow(slot, id);
  }
  if (TFItem::IsId34378(id)) return AskOXChoice(Slot);
  if (kind == kRenameKind) {
    if (LockRefuses(Slot)) return;
    // The rename request reads UseSlot, not PendingSlot.
    tm.UseSlot = slot;
    return Send(kItemMajor, kRenameRequest);
  }
  if (FItem->GetPackedItemId(id) != 0) {
    if (IsFighting(g_Player)) return Notice("戰鬥中不能使用禮盒"_b5, 2000);
    if (!HasFreeCell()) return Notice(kNoticeNeedFreeCell, 2000);
    // All fields of the use are filled before the question, since the "yes" function captures
    // nothing and only sends. They must keep their values until the player answers.
    tm.UseSlot = slot;
    tm.UseCount = 1;
    tm.UseTarget = page;
    tm.UseExtra = 0;
    return AskQuestion("拆開禮盒後,物品就不能再交易或轉讓\r是否確定?"_b5,
                       [] { Send(kItemMajor, kUseRequest); });
  }
  if (TFItem::IsVehicleKeyItem(id)) {
    if (IsFighting(g_Player)) return Notice("戰鬥中不能兌換交通工具"_b5, 2000);
    const uint16_t vehicle = TFItem::GetVehicleOfKey(id);
    if (vehicle == 0) return Notice("目前無法兌換交通工具"_b5, 2000);
    // The space is searched for the vehicle the key turns into, not for the key itself.
    if (tm.FindFreeGridSlot(vehicle) == 0) return Notice("身上空間不足"_b5, 2000);
    return DefaultUse(Slot, id);
  }
  // Kind 1 forgets an ability of the player and 101 one of a pet. AskForget tells the two apart.
  if (const int forget = TFItem::GetSpecialUseKindB(id); forget == 1 || forget == 101) {
    return AskForget(Slot, forget);
  }
  if (TFItem::IsCompassItem(id)) return OpenItemWindow(slot, id);
  if (TFItem::IsId34517(id)) {
    tm.UseSlot = slot;
    tm.UseCount = 1;
    // The window is looked up when the answer comes, not when the question is asked. A "yes"
    // toggles it: shown if hidden, hidden if shown.
    return AskQuestion("寵物籠使用之後將會消失，確定使用？"_b5, [] {
      if (NJ_PetCage == nullptr) return;
      if (NJ_PetCage->Visible) return NJ_PetCage->Hide();
      NJ_PetCage->Show();
    });
  }
  if (id == 34504 || id == 34606) {
    tm.UseSlot = slot;
    tm.UseCount = 1;
    // The page is captured now, so switching pages during the question doesn't change the target.
    // Slot and count are read from ThingManage only when the answer comes.
    return AskQuestion("使用後將寵物將無法直接交易，是否確定？"_b5, [page] {
      if (ThingManage != nullptr) {
        ThingManage->UseItem(ThingManage->UseSlot, ThingManage->UseCount, page, 0, false);
      }
    });
  }
  // TentRefused has already shown the reason. A tent that passes is used like any ordinary item.
  if (id == kTentItem && TentRefused(id)) return;
  DefaultUse(Slot, id);
}

// The vehicle's record names up to two fitting fuels, as 32-bit words with the low byte first at
// bytes 36 and 40. The whole word must equal the fuel's id, and a word beyond the end of a short
// record is skipped.
bool TRe_ItemGridForm::FuelFits(uint16_t Vehicle, uint16_t Fuel) const {
  if (FItem == nullptr) return false;
  const std::string record = FItem->GetRecord(Vehicle);
  for (const size_t at : {size_t{36}, size_t{40}}) {
    if (record.size() < at + 4) continue;
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
      value |= uint32_t{static_cast<uint8_t>(record[at + i])} << (8 * i);
    if (value == Fuel) return true;
  }
  return false;
}

// Shows the notice of the first condition that applies and returns true. The comma in each return
// is there because the statement has to show the notice and still yield true.
bool TRe_ItemGridForm::TentRefused(uint16_t Id) const {
  auto& n = ItemRuleNeighbours;
  if (Yes(n.Stalling)) return Notice("擺攤中，無法使用帳篷"_b5, 1500), true;
  if (Yes(n.Fishing)) return Notice("釣魚中，無法使用帳篷"_b5, 1500), true;
  if (Yes(n.AutoGathering)) return Notice("自動採集中，無法使用帳篷"_b5, 2000), true;
  if (Yes(n.VehicleForbiddenHere)) return Notice("不在平地上，無法使用帳篷"_b5, 2000), true;
  if (Yes(n.RestrictedScene)) return Notice("本場景不可使用帳篷"_b5, 2000), true;
  if (Yes(n.InHomeScene)) {
    const std::string name = FItem != nullptr ? FItem->GetName(Id) : std::string();
    return Notice("家裡不可使用"_b5 + name, 2000), true;
  }
  // An id other than 0 means a tent is already open, whichever tent it is.
  if (Ask(ItemUseNeighbours.OpenTentItemId, uint16_t{0}) != 0) {
    const std::string name = FItem != nullptr ? FItem->GetName(Id) : std::string();
    return Notice(name + "\n" + "已經打開了"_b5, 1500), true;
  }
  return false;
}

// The end of the table for items without a rule of their own. In a fight the item goes to the
// fight's handler and the window closes, otherwise one piece is used on the figure of the current
// page.
void TRe_ItemGridForm::DefaultUse(int32_t Slot, uint16_t Id) {
  auto& n = ItemRuleNeighbours;
  if (IsFighting(g_Player)) {
    Call(ItemWindowNeighbours.FightUseItem, Id, Slot);
    Hide();
    return;
  }
  if (Id == 34083 || Id == 34240) {
    if (Yes(FigureNeighbours.PlayerBusy) || !HasFreeCell()) {
      return Notice(kNoticeNeedFreeCell, 2000);
    }
    Hide();
  }
  (void)n;
  if (ThingManage != nullptr) ThingManage->UseItem(Slot, 1, UsePage(), 0, false);
}

// First step of forgetting: stores the item's slot, count and target page, then asks for the
// ability. For the player ForgetPlayerAbility goes on, for a pet ChoosePetForget and then
// ChoosePetAdd. The requests are built from what these steps leave in ThingManage.
void TRe_ItemGridForm::AskForget(int32_t Slot, int Kind) {
  TThingManage& tm = *ThingManage;
  const uint8_t page = UsePage();
  if (Kind == 1) {
    if (page != 0) return Notice("此物品只能對玩家使用"_b5, 2000);
    tm.UseSlot = static_cast<uint8_t>(Slot);
    tm.UseCount = 1;
    tm.UseTarget = page;
    return Call(ItemRuleNeighbours.AskChoice,
                "使用此物品, #B#R副作用/#B/#R會遺忘掉已學會的技能, 請選擇欲遺忘的能力: "_b5,
                kAbilityList, [this](int chosen) { ForgetPlayerAbility(chosen); });
  }
  // Page 0 is the player and pages 1 to 4 are the pets.
  if (page < 1 || page > 4) return Notice("此物品只能對寵物使用"_b5, 2000);
  const THuman* pet = UseFigure();
  if (pet == nullptr) return;
  // Each rebirth counts as 100 levels, so a pet with one rebirth passes at level 1 (101), while
  // one without needs level 20.
  if (pet->Level + 100 * pet->Rebirth < 20) return Notice("等級不足,無法使用"_b5, 2000);
  if (FNpc != nullptr && FNpc->GetMercenary(NpcIdOf(*pet)) > 0) {
    return Notice("此人無法使用!"_b5, 2000);
  }
  tm.UseSlot = static_cast<uint8_t>(Slot);
  tm.UseCount = 1;
  tm.UseTarget = page;
  Call(ItemRuleNeighbours.AskChoice, "請選擇要遺忘的能力"_b5, kAbilityList,
       [this](int chosen) { ChoosePetForget(chosen); });
}

// Choice counts from 0, and anything outside the five abilities ends the step without a notice.
// The ability is stored for the request, which goes out only after a "yes".
void TRe_ItemGridForm::ForgetPlayerAbility(int Choice) {
  if (ThingManage == nullptr || g_Player == nullptr) return;
  const int ability = Choice + 1;
  if (ability < 1 || ability > 5) return;
  ThingManage->ForgetAbility = static_cast<uint8_t>(ability);
  const int base = BasePoints(g_Player->FigureByte);
  // A stage outside the table knows no base value: nothing may be forgotten.
  if (base < 0 || AbilityOf(*g_Player, ability) <= base) {
    return Notice("此能力沒有點數可以遺忘"_b5, 1500);
  }
  // Skills that would be lost are listed in the question. An empty list means only the point is
  // returned, and the question says so.
  const std::string lost =
      Ask(ItemRuleNeighbours.SkillsLostAtStats, std::string(), static_cast<uint8_t>(ability));
  const std::string text = lost.empty() ? "將會退回能力點數1點, 確定嗎? "_b5
                                        : "將會遺忘掉以下技能, 確定嗎? \r"_b5 + lost;
  AskQuestion(text, [] { Send(kItemMajor, kForgetRequest); });
}

// Second step for a pet. The fight and the managers are tested again because the situation may
// have changed while the choice was open.
void TRe_ItemGridForm::ChoosePetForget(int Choice) {
  if (IsFighting(g_Player) || ThingManage == nullptr) return;
  const int ability = Choice + 1;
  if (ability < 1 || ability > 5) return;
  ThingManage->ForgetAbility = static_cast<uint8_t>(ability);
  const THuman* pet = UseFigure();
  if (pet == nullptr || FNpc == nullptr || FNpc->IndexOfId(NpcIdOf(*pet)) == 0) {
    return;
  }
  const int stageBase = BasePoints(pet->FigureByte);
  if (stageBase < 0) return Notice("此能力沒有點數可以遺忘"_b5, 1500);
  const int base = NpcBaseOf(NpcIdOf(*pet), ability);
  // Only AskAdd leads on to the next choice. The other two results end here with their notice, and
  // nothing has been sent.
  switch (PetForgetRule(AbilityOf(*pet, ability), base, stageBase)) {
    case TPetForget::NoPoints:
      return Notice("此能力沒有點數可以遺忘"_b5, 1500);
    case TPetForget::Basic:
      return Notice("無法遺忘基本能力"_b5, 1500);
    case TPetForget::AskAdd:
      break;
  }
  Call(ItemRuleNeighbours.AskChoice, "請選擇要增加的能力"_b5, kAbilityList,
       [this](int chosen) { ChoosePetAdd(chosen); });
}

// Last step for a pet: checks the ability to raise, shows both changes and sends after a "yes".
void TRe_ItemGridForm::ChoosePetAdd(int Choice) {
  if (IsFighting(g_Player) || ThingManage == nullptr) return;
  TThingManage& tm = *ThingManage;
  const int added = Choice + 1;
  if (added < 1 || added > 5) return;
  tm.AddAbility = static_cast<uint8_t>(added);
  // ForgetAbility still holds the choice from ChoosePetForget. Taking and giving the same ability
  // would change nothing.
  if (tm.AddAbility == tm.ForgetAbility) return Notice("遺忘的能力和新增的能力相同"_b5, 1500);
  const THuman* pet = UseFigure();
  if (pet == nullptr) return;
  const int stageBase = BasePoints(pet->FigureByte);
  if (stageBase < 0) return Notice("此能力沒有點數可以遺忘"_b5, 1500);
  const int forgotten = tm.ForgetAbility;
  if (forgotten < 1 || forgotten > 5) return;
  const int addedNow = AbilityOf(*pet, added);
  // The ability may reach stageBase + 602 at most. With stageBase 6 that is 608: a value of 607
  // can still rise, 608 is refused.
  if (addedNow + 1 > stageBase + 602) return Notice("選擇增加的能力已達上限"_b5, 2000);
  const int forgottenNow = AbilityOf(*pet, forgotten);
  std::string name = pet->Name;
  // A pet without a name of its own is shown under its NPC record's name, if it has a record.
  if (name.empty() && FNpc != nullptr) {
    const uint16_t index = FNpc->IndexOfId(NpcIdOf(*pet));
    if (index != 0) name = FNpc->Record(index).Name;
  }
  std::string text = name + "\r";
  text += "遺忘的能力: "_b5 + kAbilityNames[static_cast<size_t>(forgotten)] + "(" +
          std::to_string(forgottenNow) + "->" + std::to_string(forgottenNow - 1) + ")\r";
  text += "增加的能力: "_b5 + kAbilityNames[static_cast<size_t>(added)] + "(" +
          std::to_string(addedNow) + "->" + std::to_string(addedNow + 1) + ")\r";
  const uint16_t itemId = PlayerStores != nullptr && TThingStore<kBagSlots>::Holds(tm.UseSlot)
                              ? PlayerStores->Bag[tm.UseSlot].ItemId
                              : 0;
  // The warning that the pet can no longer be traded directly is added only for this item, and
  // only if the pet isn't locked already.
  if (itemId == 34514 && !PetTradeLocked()) text += "將變成不可直接交易狀態\r"_b5;
  text += "確定要使用了嗎?"_b5;
  AskQuestion(text, [] { Send(kItemMajor, kPetForgetRequest); });
}

void TRe_ItemGridForm::AskOXChoice(int32_t Slot) {
  if (ThingManage == nullptr) return;
  ThingManage->PendingSlot = static_cast<uint8_t>(Slot);
  // The choices 0 to 2 are sent as 1 to 3. ForgetAbility serves here as the carrier of the answer,
  // so both fields are cleared after the send and no later request picks them up.
  Call(ItemRuleNeighbours.AskChoice, "請選擇"_b5, "O\rX\r隨機"_b5, [](int chosen) {
    if (ThingManage == nullptr || chosen < 0 || chosen > 2) return;
    ThingManage->ForgetAbility = static_cast<uint8_t>(chosen + 1);
    Send(kChoiceMajor, kChoiceSub);
    ThingManage->PendingSlot = 0;
    ThingManage->ForgetAbility = 0;
  });
}

void TRe_ItemGridForm::SendTimedUse() {
  // Variant 3 makes the builder add PendingSlot, which the caller must have set.
  Send(kItemMajor, kTimedUseRequest, 3);
}

// The player is the default. A window that shows pets overrides this together with UsePage, and
// the two must name the same figure.
const THuman* TRe_ItemGridForm::UseFigure() const {
  return g_Player;
}

// Registers how each request's body is written. A builder returns false when its data isn't
// available or its variant is out of range.
void InstallItemUseRuleMessages(TFConnect& connect) {
  // Makes a builder from a list of ThingManage's byte fields. They are written in the order
  // listed, so reordering a list changes the message. The values are read when the message is
  // built, not at registration.
  const auto fields = [](std::initializer_list<uint8_t TThingManage::*> list) {
    return
        [list = std::vector<uint8_t TThingManage::*>(list)](TMessageWriter& m, uint8_t, int32_t) {
          if (ThingManage == nullptr) return false;
          for (auto field : list) m.Byte(ThingManage->*field);
          return true;
        };
  };
  using T = TThingManage;
  connect.RegisterBuilder(kItemMajor, kPointBoxRequest, fields({&T::PendingSlot}));
  connect.RegisterBuilder(kItemMajor, kBoxRequest, fields({&T::PendingSlot, &T::KeySlot}));
  connect.RegisterBuilder(kItemMajor, kForgetRequest,
                          fields({&T::UseSlot, &T::UseCount, &T::UseTarget, &T::ForgetAbility}));
  connect.RegisterBuilder(
      kItemMajor, kPetForgetRequest,
      fields({&T::UseSlot, &T::UseCount, &T::UseTarget, &T::ForgetAbility, &T::AddAbility}));
  connect.RegisterBuilder(kItemMajor, kCategory26Request, fields({&T::PendingSlot}));
  connect.RegisterBuilder(kItemMajor, kLuckyBagRequest, fields({&T::PendingSlot, &T::KeySlot}));
  connect.RegisterBuilder(kItemMajor, kRenameRequest, fields({&T::UseSlot}));
  connect.RegisterBuilder(kChoiceMajor, kChoiceSub, fields({&T::PendingSlot, &T::ForgetAbility}));
  connect.RegisterBuilder(kHomeMajor, kSlot9Sub, fields({&T::PendingSlot}));
  // This request has no body, but the builder must still return true.
  connect.RegisterBuilder(kHomeMajor, kItem34106Sub,
                          [](TMessageWriter&, uint8_t, int32_t) { return true; });
  // The variant is the bag slot.
  const auto slotOnly = [](TMessageWriter& m, uint8_t, int32_t variant) {
    if (!TThingStore<kBagSlots>::Holds(variant)) return false;
    m.Byte(static_cast<uint8_t>(variant));
    return true;
  };
  connect.RegisterBuilder(kItemMajor, kRemoteRequest, slotOnly);
  connect.RegisterBuilder(kItemMajor, kMakingSpeedRequest, slotOnly);
  // Variant 3 names the state item's slot; variant 2 is the icon row's.
  connect.RegisterBuilder(kItemMajor, kTimedUseRequest,
                          [](TMessageWriter& m, uint8_t, int32_t variant) {
                            if (variant != 2 && variant != 3) return false;
                            m.Byte(static_cast<uint8_t>(variant));
                            if (variant == 3) {
                              if (ThingManage == nullptr) return false;
                              m.Byte(ThingManage->PendingSlot);
                            }
                            return true;
                          });
  // The bag slot (variant low byte) and the page's pet slot (next byte).
  connect.RegisterBuilder(kItemMajor, kSaddleRequest,
                          [](TMessageWriter& m, uint8_t, int32_t variant) {
                            // Variant 517 is 2 * 256 + 5: bag slot 5 and pet slot 2. Only the bag
                            // slot is checked against its range.
                            const int slot = variant & 0xFF;
                            if (!TThingStore<kBagSlots>::Holds(slot)) return false;
                            m.Byte(static_cast<uint8_t>(slot));
                            m.Byte(static_cast<uint8_t>((variant >> 8) & 0xFF));
                            return true;
                          });
}
