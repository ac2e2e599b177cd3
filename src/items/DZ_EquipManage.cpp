// The equipment manager: the gestures of the character window checked and sent, and the
// player's side of the server's answers (bag and slots).
#include "items/DZ_EquipManage.h"

#include <array>
#include <memory>
#include <string>

#include "characters/DZ_Player.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/EquipNeighbours.h"
#include "items/ItemNeighbours.h"
#include "items/RE_ItemGrid.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "support/GameRules.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "world/AC_Npc.h"
#include "world/GameFunctions.h"

TEquipNeighbours EquipNeighbours;
TEquipManage* EquipManage = nullptr;

namespace {

constexpr int32_t kRefusalMs = 2000;
constexpr int32_t kPetFlagMs = 1500;
constexpr int32_t kDropRefusalMs = 1500;
constexpr uint8_t kWindElement = 4;
constexpr uint8_t kPetReservedKind = 149;
constexpr uint16_t kNoPetsFlag = 0x40;
constexpr uint16_t kNoDropFlag = 0x80;
constexpr uint8_t kGatherSlot = 6;
constexpr int kGroundLimit = 255;
constexpr int32_t kDropLevel = 25;
constexpr uint8_t kReadyPetState = 1;

// Pets with a special weapon slot: NPC 14230 and its reborn form 31029.
constexpr uint16_t kSpecialPet = 14230;
constexpr uint16_t kSpecialPetReborn = 31029;
constexpr uint8_t kWeaponSlot = 3;

// Items only two pets may wear, by their own or their base form's NPC id; row 0 never
// matches.
struct TPetReserved {
  uint16_t ItemId;
  uint16_t PetA;
  uint16_t PetB;
};
constexpr std::array<TPetReserved, 2> kPetReserved = {{{0, 0, 0}, {23222, 14243, 12219}}};

// Null covers both id 0 and an item that isn't in the table, so callers need a single test.
const TPetReserved* ReservedRow(uint16_t itemId) {
  if (itemId == 0) return nullptr;
  for (size_t row = 1; row < kPetReserved.size(); ++row)
    if (kPetReserved[row].ItemId == itemId) return &kPetReserved[row];
  return nullptr;
}

void Send(uint8_t sub) {
  if (FConnect) FConnect->SedMessage(kItemMajor, sub, 0);
}

uint8_t BrowsedPage() {
  return Ask(EquipNeighbours.BrowsedPage, uint8_t{0});
}

// The pet figure of a character-window page 1..4 and its pet slot; null for page 0 or a
// page with no pet out.
TFollowNpc* PetOfPage(uint8_t page, uint8_t& petSlot) {
  petSlot = g_Player && page != 0 ? static_cast<uint8_t>(g_Player->PetSlotByKey(page)) : 0;
  // A non-zero `petSlot` implies g_Player, as the line above gives 0 without a player.
  return petSlot != 0 ? g_Player->Pet(petSlot) : nullptr;
}

enum class TPetFit : uint8_t { kRefused, kAllowed, kMercenary };

// An item with an owner is decided by the first test that applies: the pet's own id, then the
// reserved table, then the base form for the reserved kind. An item in the table never reaches the
// kind test. An item without an owner goes by use target, form and element. FNpc must exist here;
// EquipOnPet tests it and the pet's id before calling.
TPetFit PetFit(const TItemRecord& item, const THuman& pet) {
  const auto petId = static_cast<uint16_t>(pet.Id);
  const uint16_t npcIndex = FNpc->IndexOfId(petId);
  const TNpcRecord npc = FNpc->Record(npcIndex);
  bool allowed = false;
  if (item.Owner != 0) {
    if (item.Owner == petId) {
      allowed = true;
    } else if (TEquipManage::IsPetReservedItem(item.Id)) {
      allowed = TEquipManage::IsReservedForPet(item.Id, pet.Id);
    } else if (item.Kind == kPetReservedKind) {
      allowed = FNpc->GetOriginalId(petId) == item.Owner;
    }
  } else {
    allowed = PetFormMayWear(item.UseTarget, npc.HeadKind, pet.Element);
    // This can only widen the answer: a saddle item is accepted by a pet with a non-zero HeadKind
    // even where the use target says no.
    if (TFItem::GetSaddleKind(item.Id) != 0 && npc.HeadKind != 0) allowed = true;
  }
  // Tested last so that it overrides both other answers, and the player is told about the
  // mercenary rather than about an unsuitable item.
  if (npc.Mercenary != 0) return TPetFit::kMercenary;
  return allowed ? TPetFit::kAllowed : TPetFit::kRefused;
}

// Only the weapon slot is restricted. There 14230 takes just what IsId20044 accepts and 31029 just
// what IsId20048 accepts; other pets are never refused here.
bool SpecialPetRefuses(uint16_t petId, const TItemRecord& item) {
  if (item.EquipSlot != kWeaponSlot) return false;
  if (petId == kSpecialPet) return !TFItem::IsId20044(item.Id);
  if (petId == kSpecialPetReborn) return !TFItem::IsId20048(item.Id);
  return false;
}

bool IsMercenary(const THuman& pet) {
  return FNpc && FNpc->GetMercenary(static_cast<uint16_t>(pet.Id)) != 0;
}

// The drop waiting for the player's answer: the slot, the pet (0 the player) and the piece
// asked about.
struct TPendingDrop {
  uint8_t Slot = 0;
  uint8_t PetSlot = 0;
  uint16_t ItemId = 0;
};

// Copies the same ten values as AttributesOf does in the other direction, so a piece keeps them
// when it is put on and taken off again. The item id isn't among them and is passed beside them.
TEquipFields FieldsOf(const TThing& t) {
  TEquipFields f;
  f.Condition = t.Condition;
  f.Attr2 = t.Attr2;
  f.Attr3 = t.Attr3;
  f.Attr7 = t.Attr7;
  f.StartTime = t.StartTime;
  f.ForgeLevel = t.ForgeLevel;
  f.Attr11 = t.Attr11;
  f.LookItemId = t.LookItemId;
  f.SaddleLevel = t.SaddleLevel;
  f.Attr14 = t.Attr14;
  return f;
}

// Owns the manager; EquipManage is only a plain pointer to it.
std::unique_ptr<TEquipManage> OwnedEquipManage;

}  // namespace

// Targets 4 to 7 each name one body, the target less 3, while 1 and 2 each cover two: target 1
// fits bodies 1 and 3. Targets not listed, such as 0 or 10, fit everyone. A body of 0 fails
// targets 1, 2 and 4 to 7.
bool BodyMayWear(uint8_t useTarget, uint8_t body, uint8_t element) {
  switch (useTarget) {
    case 1:
      return body == 1 || body == 3;
    case 2:
      return body == 2 || body == 4;
    case 4:
      return body == 1;
    case 5:
      return body == 2;
    case 6:
      return body == 3;
    case 7:
      return body == 4;
    case 8:
    case 9:
    case 13:
      return false;
    case 12:
      return element == kWindElement;
    default:
      return true;
  }
}

// Here an unlisted target is refused, the opposite of BodyMayWear. Target 10, for example, suits
// any player but only pets of form 0, and target 4 suits no pet.
bool PetFormMayWear(uint8_t useTarget, uint8_t form, uint8_t element) {
  switch (useTarget) {
    case 0:
    case 8:
      return true;
    case 9:
    case 10:
      return form == 0;
    case 11:
    case 13:
      return form == 1;
    case 12:
      return element == kWindElement;
    default:
      return false;
  }
}

TItemAttributes AttributesOf(const TEquip& e) {
  TItemAttributes a;
  a.Condition = e.Condition;
  a.Attr2 = e.Attr2;
  a.Attr3 = e.Attr3;
  a.Attr7 = e.Attr7;
  a.StartTime = e.StartTime;
  a.ForgeLevel = e.ForgeLevel;
  a.Attr11 = e.Attr11;
  a.LookItemId = e.LookItemId;
  a.SaddleLevel = e.SaddleLevel;
  a.Attr14 = e.Attr14;
  return a;
}

bool TEquipManage::IsPetReservedItem(uint16_t itemId) {
  return FItem && FItem->IndexOfId(itemId) != 0 && ReservedRow(itemId) != nullptr;
}

bool TEquipManage::IsReservedForPet(uint16_t itemId, int32_t petId) {
  const TPetReserved* row = ReservedRow(itemId);
  if (!row) return false;
  // Without the NPC table the base is 0, and the test for a non-zero `allowed` keeps it from
  // matching an empty entry. Item 23222 thus suits pets 14243 and 12219 and pets that have one of
  // them as base form.
  const int32_t base = FNpc ? FNpc->GetOriginalId(static_cast<uint16_t>(petId)) : 0;
  for (const uint16_t allowed : {row->PetA, row->PetB}) {
    if (allowed != 0 && (allowed == petId || allowed == base)) return true;
  }
  return false;
}

// In a fight the page shown must be that of the figure under control; outside a fight any page
// will do.
bool TEquipManage::FightPageAllowed() const {
  if (!IsFighting(g_Player)) return true;
  if (BrowsedPage() == Ask(EquipNeighbours.ControlledPage, uint8_t{0})) return true;
  SystemNotice("請針對目前控制的角色進行操作"_b5, kRefusalMs);
  return false;
}

// Callers ask this last, just before the snapshot and the send, so a gesture refused by an earlier
// check never asks for the fighter's command.
bool TEquipManage::FightCommandTaken() const {
  return !IsFighting(g_Player) || Ask(EquipNeighbours.TakeFighterCommand, false);
}

void TEquipManage::EquipFromBag(int bagSlot) {
  // Cleared first so that a piece for the player can't carry the pet slot of an earlier gesture;
  // EquipOnPet fills it in again.
  PetSlot = 0;
  if (!FightPageAllowed()) return;
  if (!g_Player || !PlayerStores || !FItem || !TThingStore<kBagSlots>::Holds(bagSlot)) return;
  const uint16_t itemId = PlayerStores->Bag[bagSlot].ItemId;
  if (FItem->IndexOfId(itemId) == 0) return;
  // Send passes on nothing but a sub number, so the slots of the gesture are kept in the manager's
  // fields.
  BagSlot = bagSlot;
  const uint8_t page = BrowsedPage();
  if (page == 0) {
    EquipOnPlayer(itemId);
  } else {
    EquipOnPet(itemId, page);
  }
}

// Relies on EquipFromBag having checked the player, the item table and the id. A refusal sends
// nothing, and the player's equipment itself isn't changed here.
void TEquipManage::EquipOnPlayer(uint16_t itemId) {
  TPlayer& player = *g_Player;
  const TItemRecord item = FItem->Record(FItem->IndexOfId(itemId));
  if (player.AutoGather != 0 && !FItem->IsGatherTool(itemId)) {
    SystemNotice("自動採集中，不能取下吸塵器"_b5, kRefusalMs);
    return;
  }
  if (item.Level > player.Level) {
    SystemNotice("等級不足, 無法裝備"_b5, kRefusalMs);
    return;
  }
  uint8_t body = player.BodyType;
  // A transformed player can have body 0, which would fail the body-bound targets; the body of the
  // NPC form is used instead when that NPC is known.
  if (body == 0 && player.TransformNpcId != 0 && FNpc) {
    const uint16_t index = FNpc->IndexOfId(player.TransformNpcId);
    if (index != 0) body = FNpc->Record(index).BodyKind;
  }
  if (!BodyMayWear(item.UseTarget, body, player.Element) || item.Owner != 0) {
    SystemNotice("不適用此裝備"_b5, kRefusalMs);
    return;
  }
  if (!IsWornSlot(item.EquipSlot)) return;
  if (!FightCommandTaken()) return;
  BeforeChange = TEquipSnapshot::Of(player);
  Send(11);
}

void TEquipManage::EquipOnPet(uint16_t itemId, uint8_t page) {
  // PetOfPage writes the pet slot straight into the manager's PetSlot, and does so even when it
  // finds no pet.
  TFollowNpc* pet = PetOfPage(page, PetSlot);
  if (!pet || !FNpc || FNpc->IndexOfId(static_cast<uint16_t>(pet->Id)) == 0) return;
  const TItemRecord item = FItem->Record(FItem->IndexOfId(itemId));
  // The level counts only for items without an owner; a piece made for a certain pet is judged by
  // PetFit alone.
  if (item.Owner == 0 && item.Level > pet->Level) {
    SystemNotice("等級不足, 無法裝備"_b5, kRefusalMs);
    return;
  }
  switch (PetFit(item, *pet)) {
    case TPetFit::kMercenary:
      SystemNotice("無法變更傭兵裝備"_b5, kRefusalMs);
      return;
    case TPetFit::kRefused:
      SystemNotice("不適用此裝備"_b5, kRefusalMs);
      return;
    case TPetFit::kAllowed:
      break;
  }
  if (SpecialPetRefuses(static_cast<uint16_t>(pet->Id), item)) {
    SystemNotice("不適用此裝備"_b5, kRefusalMs);
    return;
  }
  if (Ask(EquipNeighbours.PetOnSale, false, pet->Id)) {
    SystemNotice("販售中，不能更改裝備"_b5, kRefusalMs);
    return;
  }
  if (!IsWornSlot(item.EquipSlot)) return;
  // A pet in any other state is refused without a notice, unlike the checks around it.
  if (Ask(EquipNeighbours.ShownPetState, uint8_t{0}) != kReadyPetState) return;
  if ((item.Flags & kNoPetsFlag) != 0) {
    SystemNotice("寵物不可裝備"_b5, kPetFlagMs);
    return;
  }
  if (!FightCommandTaken()) return;
  BeforeChange = TEquipSnapshot::Of(*pet);
  Send(17);
}

void TEquipManage::Unequip(int equipSlot, int bagSlot) {
  if (!FightPageAllowed()) return;
  // Only a worn slot and a bag slot go into the request.
  if (!g_Player || !IsWornSlot(equipSlot) || !TThingStore<kBagSlots>::Holds(bagSlot)) return;
  EquipSlot = equipSlot;
  BagSlot = bagSlot;
  const auto slot = static_cast<size_t>(equipSlot);
  const uint8_t page = BrowsedPage();
  if (page == 0) {
    TPlayer& player = *g_Player;
    if (player.Equip[slot].ItemId == 0) return;
    // While the player gathers automatically, only the gathering slot is locked; other pieces may
    // still come off.
    if (player.AutoGather != 0 && equipSlot == kGatherSlot) {
      SystemNotice("自動採集中，不能取下吸塵器"_b5, kRefusalMs);
      return;
    }
    if (!FightCommandTaken()) return;
    BeforeChange = TEquipSnapshot::Of(player);
    Send(12);
    return;
  }
  uint8_t petSlot = 0;
  // The pet itself isn't needed here. If the page has none, the slot stays 0 and UnequipPet
  // returns without sending.
  PetOfPage(page, petSlot);
  UnequipPet(petSlot, equipSlot, bagSlot);
}

// Checks its slots again, so it doesn't rely on Unequip for them, but it leaves the test of the
// browsed page in a fight to its caller.
void TEquipManage::UnequipPet(uint8_t petSlot, int equipSlot, int bagSlot) {
  if (!g_Player || !IsWornSlot(equipSlot) || !TThingStore<kBagSlots>::Holds(bagSlot)) return;
  EquipSlot = equipSlot;
  BagSlot = bagSlot;
  PetSlot = petSlot;
  TFollowNpc* pet = petSlot != 0 ? g_Player->Pet(petSlot) : nullptr;
  const auto slot = static_cast<size_t>(equipSlot);
  if (!pet || pet->Equip[slot].ItemId == 0) return;
  if (Ask(EquipNeighbours.PetOnSale, false, pet->Id)) {
    SystemNotice("販售中，不能更改裝備"_b5, kRefusalMs);
    return;
  }
  if (IsMercenary(*pet)) {
    SystemNotice("無法變更傭兵裝備"_b5, kRefusalMs);
    return;
  }
  if (!FightCommandTaken()) return;
  BeforeChange = TEquipSnapshot::Of(*pet);
  Send(18);
}

void TEquipManage::DiscardEquipped(int equipSlot) {
  if (!IsWornSlot(equipSlot)) return;
  uint8_t petSlot = 0;
  const uint8_t page = BrowsedPage();
  // Without this return, a page with no pet out would go on with pet slot 0, which means the
  // player, and ask about the player's own piece.
  if (page != 0 && !PetOfPage(page, petSlot)) return;
  AskDropEquipment(static_cast<uint8_t>(equipSlot), petSlot);
}

// Takes only an empty bag slot and leaves `equip` as it is; the caller clears it after a true
// answer. The grid is updated only once the slot has taken the piece.
bool PutWornPieceInBag(const TEquip& equip, int bagSlot) {
  if (!PlayerStores || !TThingStore<kBagSlots>::Holds(bagSlot) || equip.ItemId == 0) return false;
  TThing& thing = PlayerStores->Bag[bagSlot];
  if (thing.Count != 0) return false;
  const int taken = thing.SetItem(equip.ItemId, 1, AttributesOf(equip));
  if (taken > 0 && ItemGrid) ItemGrid->PlaceItem(equip.ItemId, taken, bagSlot);
  return taken > 0;
}

bool UnequipToBag(THuman& figure, uint8_t slot, int bagSlot) {
  if (!IsWornSlot(slot) || !PlayerStores || !TThingStore<kBagSlots>::Holds(bagSlot)) return false;
  TEquip& equip = figure.Equip[slot];
  // The bag comes first: if it refuses, the figure still wears the piece and nothing is lost.
  if (!PutWornPieceInBag(equip, bagSlot)) return false;
  // The look is read while `equip` still has its id, so this must stay ahead of Clear.
  if (figure.GetEquipLook(equip.ItemId).Kind == 2) figure.RestoreBodyCostumeLook();
  equip.Clear();
  figure.RemoveSkill(slot);
  return true;
}

void EquipFromBag(THuman& figure, int bagSlot, const TEquipSnapshot& before) {
  if (!PlayerStores || !FItem || !TThingStore<kBagSlots>::Holds(bagSlot)) return;
  // A copy, not a reference: the bag slot is emptied below, and the piece is still needed to wear
  // it or to put it back.
  const TThing worn = PlayerStores->Bag[bagSlot];
  const uint8_t slot = FItem->GetEquipSlot(worn.ItemId);
  if (worn.Count == 0 || FItem->IndexOfId(worn.ItemId) == 0 || !IsWornSlot(slot)) return;
  // Emptied before the old piece comes off, because that piece goes into this same slot and
  // PutWornPieceInBag refuses an occupied one.
  EmptyBagSlot(bagSlot);
  if (figure.Equip[slot].ItemId != 0 && !UnequipToBag(figure, slot, bagSlot)) {
    // The bag slot could not take the old piece: put the new one back and wear nothing new.
    PlayerStores->Bag[bagSlot] = worn;
    if (ItemGrid) ItemGrid->PlaceItem(worn.ItemId, worn.Count, bagSlot);
    return;
  }
  figure.SetEquipSlot(worn.ItemId, FieldsOf(worn), &before);
}

namespace {

TPendingDrop PendingDrop;

// At most one warning precedes the question, with the level ahead of the online time. A warning
// doesn't forbid the drop. The text names level 25 itself, so it has to change together with
// kDropLevel.
std::string DropQuestion() {
  const std::string tail = "此物品丟棄即會消滅, 確定嗎? "_b5;
  if (g_Player && g_Player->GetAttr(kAttrTotalLevel) < kDropLevel)
    return "玩家等級未滿25級！\r"_b5 + tail;
  if (!Ask(EquipNeighbours.OnlineTimeDone, true)) return "玩家上線時間不足！\r"_b5 + tail;
  return tail;
}

// The range of `model` is tested before it indexes the table. Value 0 of the row is left out of
// the search.
bool IsStarterPiece(const TPlayer& player, uint16_t itemId) {
  const int model = RoleModelNumber(player.BodyType, player.HeadLook);
  if (itemId == 0 || model < 1 || model > 15) return false;
  const TStarterItems& row = StarterEquipment[model];
  for (size_t value = 1; value < row.size(); ++value)
    if (row[value] == itemId) return true;
  return false;
}

// The answer may come long after the question, other slots and pets chosen meanwhile: the
// request names the piece asked about again, and goes only while that piece is still worn.
void SendDrop(uint8_t sub, const TPendingDrop& drop) {
  if (!g_Player || !EquipManage || !IsWornSlot(drop.Slot)) return;
  const THuman* figure =
      drop.PetSlot == 0 ? static_cast<const THuman*>(g_Player) : g_Player->Pet(drop.PetSlot);
  if (!figure || drop.ItemId == 0 || figure->Equip[drop.Slot].ItemId != drop.ItemId) return;
  // Written again from the remembered drop, since another gesture may have changed the manager's
  // fields while the question was open.
  EquipManage->EquipSlot = drop.Slot;
  EquipManage->PetSlot = drop.PetSlot;
  Send(sub);
}

}  // namespace

void AskDropEquipment(uint8_t slot, uint8_t petSlot) {
  if (!g_Player || !IsWornSlot(slot) || petSlot > kPetSlots) return;
  if (Ask(EquipNeighbours.DropWindowCheckRefuses, false)) return;
  if (Ask(EquipNeighbours.GroundItemCount, 0) >= kGroundLimit) {
    SystemNotice("地上物品己滿達上限,請稍後再丟"_b5, kDropRefusalMs);
    return;
  }
  if (Ask(EquipNeighbours.InHomeScene, false)) {
    SystemNotice("一般物品不得丟在家裡地上"_b5, kDropRefusalMs);
    return;
  }
  if (IsFighting(g_Player)) return;
  THuman* figure = petSlot == 0 ? static_cast<THuman*>(g_Player) : g_Player->Pet(petSlot);
  if (!figure || figure->Equip[slot].ItemId == 0) return;
  // The answers below hold their own copy of this, so a later question can't change which piece an
  // earlier one was about.
  const TPendingDrop drop{slot, petSlot, figure->Equip[slot].ItemId};
  PendingDrop = drop;
  if (EquipManage) {
    EquipManage->EquipSlot = slot;
    EquipManage->PetSlot = petSlot;
    EquipManage->BeforeChange = TEquipSnapshot::Of(*figure);
  }
  if (FItem && (FItem->GetFlags(figure->Equip[slot].ItemId) & kNoDropFlag) != 0) {
    SystemNotice("此物品不可丟棄"_b5, kDropRefusalMs);
    return;
  }
  // A yes for the player's piece goes through ConfirmDropEquipment, which may ask a second time; a
  // yes for a pet's piece sends request 19 directly.
  if (petSlot == 0) {
    Call(ItemNeighbours.AskYesNo, DropQuestion(), std::function<void()>([drop] {
           // ConfirmDropEquipment takes no arguments and reads PendingDrop, so the piece of this
           // question is put back first in case another question has replaced it.
           PendingDrop = drop;
           ConfirmDropEquipment();
         }));
  } else {
    Call(ItemNeighbours.AskYesNo, DropQuestion(),
         std::function<void()>([drop] { SendDrop(19, drop); }));
  }
}

void ConfirmDropEquipment() {
  // Copied so that the answer to the second question still refers to this piece, whatever
  // PendingDrop holds by then.
  const TPendingDrop drop = PendingDrop;
  if (!g_Player || !IsWornSlot(drop.Slot)) return;
  if (IsStarterPiece(*g_Player, g_Player->Equip[drop.Slot].ItemId)) {
    Call(ItemNeighbours.AskYesNo, "丟棄新手裝, 會導致#R#B無法使用/#R/#B新手特技, 確定嗎? "_b5,
         std::function<void()>([drop] { SendDrop(13, drop); }));
    return;
  }
  SendDrop(13, drop);
}

void CreateEquipManage() {
  OwnedEquipManage = std::make_unique<TEquipManage>();
  EquipManage = OwnedEquipManage.get();
}

void FreeEquipManage() {
  // The shared pointer is cleared before the manager is destroyed, so code that tests EquipManage
  // never finds one that is going away.
  EquipManage = nullptr;
  OwnedEquipManage.reset();
}
