// The equipment requests and the server's equipment messages of major 23.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "characters/DZ_Player.h"
#include "items/AC_Item.h"
#include "items/DZ_EquipManage.h"
#include "items/DZ_ThingManage.h"
#include "items/EquipNeighbours.h"
#include "items/ItemNeighbours.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"

namespace {

// Bytes of one record on the wire: the item id's word plus what TEquipFields reads. If that
// reading changes, this must change with it, or the record count comes out wrong.
constexpr size_t kEquipRecord = 21;
constexpr size_t kMostEquipRecords = 7;
constexpr int32_t kBrokenMs = 2000;
constexpr uint8_t kChatSystem = 0;
constexpr uint16_t kChannelItem = 46006;  // worn on the head, the chat goes to channel 4
constexpr uint8_t kChannelOfItem = 4;
constexpr uint8_t kHeadSlot = 1;

// The static empty snapshot gives callers a valid reference even when there is no manager.
const TEquipSnapshot& Before() {
  static const TEquipSnapshot none;
  return EquipManage ? EquipManage->BeforeChange : none;
}

// Refreshing with the page now shown keeps the player's view where it is; an unfilled entry gives
// 0, the player's own page.
uint8_t CurrentPage() {
  return Ask(EquipNeighbours.BrowsedPage, uint8_t{0});
}

// Called by the handlers that move a piece between the bag and a figure, once the move is done. A
// move refused by PutWornPieceInBag returns earlier and leaves both flags as they are.
void ClearExchangeFlags() {
  if (!EquipManage) return;
  EquipManage->ExchangePending = false;
  EquipManage->ExchangeBagFull = false;
}

// Slots a clearing message may name: 0..6 (slot 0 exists and is cleared like the others).
bool IsClearableSlot(uint8_t slot) {
  return slot <= kLastWornSlot;
}

// The pet belongs to the player and may be null, so each caller tests it before use.
TFollowNpc* OwnPet(uint8_t petSlot) {
  return g_Player ? g_Player->Pet(petSlot) : nullptr;
}

// A null pet means the piece is the player's own, and the text then starts with the piece's name.
std::string BrokenText(const THuman* pet, const std::string& pieceName) {
  const std::string head = pet ? pet->Name + " " : std::string();
  return head + pieceName + "毀壞"_b5;
}

// --- 23/11: the player's worn pieces -------------------------------------------------------

struct TEquipRecord {
  uint16_t ItemId = 0;
  TEquipFields Fields;
};

struct TEquipList {
  std::vector<TEquipRecord> Records;
  void Read(TMessageView& m) {
    // At most seven whole records; a trailing part is left unread.
    const size_t whole = m.size() > 0 ? (m.size() - 1) / kEquipRecord : 0;
    // One byte of size() is not record data and was taken off before dividing: 43 bytes give 42 /
    // 21 = 2 records, and 200 give 199 / 21 = 9, cut to 7 here. The test for an empty message
    // keeps the unsigned subtraction from wrapping round.
    Records.resize(std::min(whole, kMostEquipRecords));
    for (TEquipRecord& r : Records) {
      r.ItemId = m.ReadWord();
      r.Fields.Read(m);
    }
  }
};

// SetEquipSlot gets no slot number, only the item id and its fields. Slots the list does not
// mention are not cleared here, and the emotion entry is called once after the whole list.
void RevEquipList(const TMessageContext& context, const TEquipList& list) {
  if (!Need(context, g_Player, "player")) return;
  for (const TEquipRecord& r : list.Records) g_Player->SetEquipSlot(r.ItemId, r.Fields, nullptr);
  Call(WornEquipNeighbours.EmotionEquipChanged);
}

// --- 23/12 and 23/16: a piece of the player comes off ---------------------------------------

struct TSlotToBag {
  uint8_t Slot = 0;
  uint8_t BagSlot = 0;
  void Read(TMessageView& m) {
    Slot = m.ReadByte();
    BagSlot = m.ReadByte();
  }
};

// The look, the notice, the slot and its skill, the fighter, the windows.
void TakeOffPlayerPiece(uint8_t slot) {
  TPlayer& player = *g_Player;
  TEquip& equip = player.Equip[slot];
  const uint16_t itemId = equip.ItemId;
  // Look kind 2 is a body costume, whose look has to be taken back from the figure; an empty slot
  // skips the lookup.
  if (itemId != 0 && player.GetEquipLook(itemId).Kind == 2) player.RestoreBodyCostumeLook();
  player.ShowEquipChangeText(itemId, kEquipNoticeOff, Before());
  equip.Clear();
  player.RemoveSkill(slot);
  // Mirrored after Clear and RemoveSkill, so the fighter takes over the emptied slot. The last
  // argument is true for the player and false for a pet.
  if (IsFighting(g_Player)) Call(WornEquipNeighbours.MirrorToFighter, player, slot, true);
  Call(EquipNeighbours.SetShownPet, CurrentPage());
  Call(WornEquipNeighbours.EmotionEquipChanged);
}

// Nothing goes into the bag here; 23/16 is the message that names a bag slot for the piece.
void RevEquipRemoved(const TMessageContext& context, const TByteField& s) {
  if (!Need(context, g_Player, "player") || !IsWornSlot(s.Value)) return;
  TakeOffPlayerPiece(s.Value);
}

void RevUnequipToBag(const TMessageContext& context, const TSlotToBag& s) {
  if (!Need(context, g_Player, "player") || !IsWornSlot(s.Slot) ||
      !TThingStore<kBagSlots>::Holds(s.BagSlot))
    return;
  // A bag slot that holds another item would swallow the piece: it stays worn instead.
  if (!PutWornPieceInBag(g_Player->Equip[s.Slot], s.BagSlot)) return;
  // The bag took its copy first: clearing the slot before that would have put an empty piece into
  // the bag.
  TakeOffPlayerPiece(s.Slot);
  ClearExchangeFlags();
}

// --- 23/19, 23/51: a slot emptied with its skill --------------------------------------------

void RevEquipCleared(const TMessageContext& context, const TByteField& s) {
  if (!Need(context, g_Player, "player") || !IsClearableSlot(s.Value)) return;
  g_Player->Equip[s.Value].Clear();
  g_Player->RemoveSkill(s.Value);
}

struct TPetSlot {
  uint8_t PetSlot = 0;
  uint8_t Slot = 0;
  void Read(TMessageView& m) {
    PetSlot = m.ReadByte();
    Slot = m.ReadByte();
  }
};

// The pet's counterpart of 23/19, equally silent.
void RevPetSlotCleared(const TMessageContext&, const TPetSlot& s) {
  TFollowNpc* pet = OwnPet(s.PetSlot);
  if (!pet || !IsClearableSlot(s.Slot)) return;
  pet->Equip[s.Slot].Clear();
  pet->RemoveSkill(s.Slot);
}

// --- 23/21, 23/22: a pet's piece comes off --------------------------------------------------

void RevPetEquipRemoved(const TMessageContext&, const TPetSlot& s) {
  // A pet slot that holds no pet drops the message.
  TFollowNpc* pet = OwnPet(s.PetSlot);
  if (!pet || !IsWornSlot(s.Slot)) return;
  // The notice comes before Clear because it reads the item id from the slot.
  pet->ShowEquipChangeText(pet->Equip[s.Slot].ItemId, kEquipNoticeOff, Before());
  pet->Equip[s.Slot].Clear();
  pet->RemoveSkill(s.Slot);
  Call(EquipNeighbours.SetShownPet, CurrentPage());
  Call(EquipNeighbours.RefreshPartnerSkillTree);
}

struct TPetSlotToBag {
  uint8_t PetSlot = 0;
  uint8_t Slot = 0;
  uint8_t BagSlot = 0;
  void Read(TMessageView& m) {
    PetSlot = m.ReadByte();
    Slot = m.ReadByte();
    BagSlot = m.ReadByte();
  }
};

void RevPetUnequipToBag(const TMessageContext&, const TPetSlotToBag& s) {
  TFollowNpc* pet = OwnPet(s.PetSlot);
  if (!pet || !IsWornSlot(s.Slot) || !TThingStore<kBagSlots>::Holds(s.BagSlot)) return;
  // The rest of this method relies on the worn slot still being filled after this call: the notice
  // below reads its item id, and only then is it cleared. On a refusal the piece stays worn and
  // the exchange flags stay set.
  if (!PutWornPieceInBag(pet->Equip[s.Slot], s.BagSlot)) return;
  pet->ShowEquipChangeText(pet->Equip[s.Slot].ItemId, kEquipNoticeOff, Before());
  pet->Equip[s.Slot].Clear();
  pet->RemoveSkill(s.Slot);
  // The slot is already empty at this point, so the fighter is handed the pet without the piece;
  // outside a fight there is no fighter to update.
  if (IsFighting(g_Player)) Call(WornEquipNeighbours.MirrorToFighter, *pet, s.Slot, false);
  Call(EquipNeighbours.SetShownPet, CurrentPage());
  ClearExchangeFlags();
  Call(EquipNeighbours.RefreshPartnerSkillTree);
}

// --- 23/17, 23/23: a bag item put on --------------------------------------------------------

struct TBagToSlot {
  uint8_t First = 0;  // the bag slot (23/17) or the pet slot (23/23)
  uint8_t Second = 0;
  void Read(TMessageView& m) {
    First = m.ReadByte();
    Second = m.ReadByte();
  }
};

// The common end of both ways of putting on a bag item. It is the player's head slot that is
// tested, also after a pet's change, so the channel is chosen again whenever the player wears that
// item.
void AfterBagEquip() {
  Call(EquipNeighbours.SetShownPet, CurrentPage());
  ClearExchangeFlags();
  if (g_Player && g_Player->Equip[kHeadSlot].ItemId == kChannelItem)
    Call(EquipNeighbours.SelectChatChannel, kChannelOfItem);
}

// The equip slot in the message is only range-checked; EquipFromBag is given the bag slot alone.
void RevEquipFromBag(const TMessageContext& context, const TBagToSlot& m) {
  if (!Need(context, g_Player, "player") || !TThingStore<kBagSlots>::Holds(m.First) ||
      !IsClearableSlot(m.Second))
    return;
  EquipFromBag(*g_Player, m.First, Before());
  AfterBagEquip();
}

// The two bytes change their meaning here: First is the pet slot and Second the bag slot.
void RevPetEquipFromBag(const TMessageContext&, const TBagToSlot& m) {
  TFollowNpc* pet = OwnPet(m.First);
  if (!pet || !TThingStore<kBagSlots>::Holds(m.Second)) return;
  EquipFromBag(*pet, m.Second, Before());
  AfterBagEquip();
  Call(ItemNeighbours.RefreshStallBuyer);
}

// --- 23/27, 23/28, 23/35: condition and broken pieces ---------------------------------------

struct TEquipCondition {
  uint8_t Slot = 0;
  uint8_t Condition = 0;
  void Read(TMessageView& m) {
    Slot = m.ReadByte();
    Condition = m.ReadByte();
  }
};

// A pet slot byte, then the same two bytes as the player's message, which is why the inner Read is
// reused.
struct TPetCondition {
  uint8_t PetSlot = 0;
  TEquipCondition C;
  void Read(TMessageView& m) {
    PetSlot = m.ReadByte();
    C.Read(m);
  }
};

// The figure is what changes, while pet only supplies the name in the notice: null for the player,
// the figure itself for a pet. An empty slot is left alone, so no nameless piece is reported
// broken.
void SetCondition(THuman& figure, const THuman* pet, const TEquipCondition& c) {
  if (!IsWornSlot(c.Slot)) return;
  TEquip& equip = figure.Equip[c.Slot];
  if (equip.ItemId == 0) return;
  equip.Condition = c.Condition;
  // In a fight this notice is held back; there 23/35 is the message that shows it.
  if (c.Condition == kBrokenCondition && !IsFighting(g_Player))
    SystemNotice(BrokenText(pet, equip.GetName()), kBrokenMs);
}

struct TBroken {
  uint8_t Owner = 0;
  uint16_t ItemId = 0;
  void Read(TMessageView& m) {
    Owner = m.ReadByte();
    ItemId = m.ReadWord();
  }
};

// Owner 0 is the player and 1 to kPetSlots a pet. The named item is put back on the figure in its
// slot with the old piece's fields, so the slot is rewritten and not just marked.
void RevEquipBroken(const TMessageContext& context, const TBroken& b) {
  if (!Need(context, g_Player, "player") || b.Owner > kPetSlots) return;
  TFollowNpc* pet = b.Owner != 0 ? OwnPet(b.Owner) : nullptr;
  if (b.Owner != 0 && !pet) return;
  // Both sides are cast because the conditional needs one common reference type.
  THuman& figure = pet ? static_cast<THuman&>(*pet) : static_cast<THuman&>(*g_Player);
  // The message carries no slot, so it comes from the item's own record. Without the item table it
  // is 0, and the next line depends on IsWornSlot turning that down before FItem is used.
  const uint8_t slot = FItem ? FItem->GetEquipSlot(b.ItemId) : 0;
  if (!IsWornSlot(slot) || FItem->IndexOfId(b.ItemId) == 0) return;
  const bool fighting = IsFighting(g_Player);
  if (fighting) SystemNotice(BrokenText(pet, FItem->GetName(b.ItemId)), kBrokenMs);
  // The piece's own fields go on with it: only the condition tells that it broke.
  const TEquip old = figure.Equip[slot];
  // The old piece was copied by value, since the slot is cleared below before these fields are
  // written back.
  TEquipFields fields;
  // In a fight the piece goes on as broken; outside one it keeps the condition it had.
  fields.Condition = fighting ? kBrokenCondition : old.Condition;
  fields.Attr2 = old.Attr2;
  fields.Attr3 = old.Attr3;
  fields.Attr7 = old.Attr7;
  fields.StartTime = old.StartTime;
  fields.ForgeLevel = old.ForgeLevel;
  fields.Attr11 = old.Attr11;
  // A changed look belongs to one item and is kept only for the same id. If the slot held item 500
  // with look 900, a message for 500 keeps 900 and one for 501 gets 0.
  fields.LookItemId = old.ItemId == b.ItemId ? old.LookItemId : 0;
  fields.SaddleLevel = old.SaddleLevel;
  fields.Attr14 = old.Attr14;
  figure.Equip[slot].Clear();
  figure.RemoveSkill(slot);
  figure.SetEquipSlot(b.ItemId, fields, nullptr);
  // The owner id tells the table whose piece it is: 0 for the player's own, the player's id for a
  // pet's.
  if (fighting)
    Call(EquipNeighbours.NoteBrokenEquipment, figure.Id, pet ? g_Player->Id : 0, slot, b.ItemId);
}

// --- 23/140 places 2 and 3: the condition and expiry of worn pieces --------------------------

THuman* WearerOf(uint8_t place, uint8_t pet) {
  // The pet argument counts only for the pet place; a place other than these two gives null, which
  // callers treat as nothing to do.
  if (!g_Player) return nullptr;
  if (place == kPlaceEquipment) return g_Player;
  return place == kPlacePetEquipment ? OwnPet(pet) : nullptr;
}

// Unlike SetCondition, this shows no notice even when the new condition is the broken one.
void SetWornCondition(uint8_t place, uint8_t slot, uint8_t pet, uint8_t condition) {
  THuman* figure = WearerOf(place, pet);
  if (!figure || !IsWornSlot(slot)) return;
  TEquip& equip = figure->Equip[slot];
  // Stackable items are skipped; without the item table that test cannot be made and the condition
  // is written.
  if (equip.ItemId == 0 || (FItem && FItem->IsStackable(equip.ItemId))) return;
  equip.Condition = condition;
}

void ExpireWornPiece(uint8_t place, uint8_t slot, uint8_t pet, uint16_t newItemId) {
  THuman* figure = WearerOf(place, pet);
  if (!figure || !IsWornSlot(slot)) return;
  TEquip& equip = figure->Equip[slot];
  // Only an item with a time limit gets the chat line, but the slot is emptied in either case. The
  // line has to be built before Clear, as it takes the name from the slot.
  if (equip.ItemId != 0 && FItem && FItem->GetTimeLimit(equip.ItemId) != 0) {
    const std::string owner = place == kPlacePetEquipment ? figure->Name : std::string();
    Call(ItemNeighbours.AddChatLine,
         owner + "身上裝備的["_b5 + equip.GetName() + "]使用期限已到，物品損毀"_b5, kChatSystem);
  }
  equip.Clear();
  figure->RemoveSkill(slot);
  // Id 0 means that nothing replaces the expired piece. Another id is put on as a broken piece
  // with its other fields at their defaults.
  if (newItemId == 0) return;
  TEquipFields broken;
  broken.Condition = kBrokenCondition;
  figure->SetEquipSlot(newItemId, broken, nullptr);
  if (IsFighting(g_Player)) {
    // g_Player is known to exist here, since WearerOf finds no figure without it.
    const int32_t owner = place == kPlacePetEquipment ? g_Player->Id : 0;
    Call(EquipNeighbours.NoteBrokenEquipment, figure->Id, owner, slot, newItemId);
  }
}

// --- requests -------------------------------------------------------------------------------

// A request's fields from the manager; nothing without it or with a field outside its range.
TMessageBuilder Request(std::function<bool(TMessageWriter&, const TEquipManage&)> write) {
  return [write = std::move(write)](TMessageWriter& m, uint8_t, int32_t) {
    return EquipManage != nullptr && write(m, *EquipManage);
  };
}

bool BagSlotOk(const TEquipManage& e) {
  return TThingStore<kBagSlots>::Holds(e.BagSlot);
}
// Slot 0, which stands for the player elsewhere, is refused: these requests need a real pet.
bool PetSlotOk(const TEquipManage& e) {
  return e.PetSlot >= 1 && e.PetSlot <= kPetSlots;
}
bool EquipSlotOk(const TEquipManage& e) {
  return IsWornSlot(e.EquipSlot);
}
// For values already range-checked: the cast drops the high bits, so 256 would become 0.
uint8_t B(int32_t v) {
  return static_cast<uint8_t>(v);
}

}  // namespace

// Handlers and builders are numbered separately. Incoming 12 carries one slot byte, while outgoing
// 12 carries an equip slot and a bag slot.
void InstallEquipMessages(TFConnect& connect) {
  const auto on = [&connect](uint8_t sub, TMessageHandler handler) {
    connect.RegisterHandler(kItemMajor, sub, std::move(handler));
  };
  on(11, Decoded<TEquipList>(RevEquipList));
  on(12, Decoded<TByteField>(RevEquipRemoved));
  on(16, Decoded<TSlotToBag>(RevUnequipToBag));
  on(17, Decoded<TBagToSlot>(RevEquipFromBag));
  on(19, Decoded<TByteField>(RevEquipCleared));
  // Registered with an empty handler, so the message is accepted and changes nothing.
  on(20, Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {}));
  on(21, Decoded<TPetSlot>(RevPetEquipRemoved));
  on(22, Decoded<TPetSlotToBag>(RevPetUnequipToBag));
  on(23, Decoded<TBagToSlot>(RevPetEquipFromBag));
  on(27, Decoded<TEquipCondition>([](const TMessageContext&, const TEquipCondition& c) {
       if (g_Player) SetCondition(*g_Player, nullptr, c);
     }));
  on(28, Decoded<TPetCondition>([](const TMessageContext&, const TPetCondition& c) {
       // The pet is passed twice: as the figure to change and as the name for the notice.
       if (TFollowNpc* pet = OwnPet(c.PetSlot)) SetCondition(*pet, pet, c.C);
     }));
  on(35, Decoded<TBroken>(RevEquipBroken));
  on(51, Decoded<TPetSlot>(RevPetSlotCleared));

  const auto send = [&connect](uint8_t sub, TMessageBuilder builder) {
    connect.RegisterBuilder(kItemMajor, sub, std::move(builder));
  };
  send(11, Request([](TMessageWriter& m, const TEquipManage& e) {
         if (!BagSlotOk(e)) return false;
         m.Byte(B(e.BagSlot));
         return true;
       }));
  // The pet requests 17, 18 and 19 are the player's 11, 12 and 13 with the pet slot as an extra
  // first byte.
  send(17, Request([](TMessageWriter& m, const TEquipManage& e) {
         if (!PetSlotOk(e) || !BagSlotOk(e)) return false;
         m.Byte(e.PetSlot).Byte(B(e.BagSlot));
         return true;
       }));
  send(12, Request([](TMessageWriter& m, const TEquipManage& e) {
         if (!EquipSlotOk(e) || !BagSlotOk(e)) return false;
         m.Byte(B(e.EquipSlot)).Byte(B(e.BagSlot));
         return true;
       }));
  send(18, Request([](TMessageWriter& m, const TEquipManage& e) {
         if (!PetSlotOk(e) || !EquipSlotOk(e) || !BagSlotOk(e)) return false;
         m.Byte(e.PetSlot).Byte(B(e.EquipSlot)).Byte(B(e.BagSlot));
         return true;
       }));
  send(13, Request([](TMessageWriter& m, const TEquipManage& e) {
         if (!EquipSlotOk(e)) return false;
         m.Byte(B(e.EquipSlot));
         return true;
       }));
  send(19, Request([](TMessageWriter& m, const TEquipManage& e) {
         if (!PetSlotOk(e) || !EquipSlotOk(e)) return false;
         m.Byte(e.PetSlot).Byte(B(e.EquipSlot));
         return true;
       }));
  InstallFigureEquipMessages(connect);
}

// Index 0 means an unknown item, and the facts then go back with Known not set; callers are told
// this way also when there is no item table.
void InstallEquipment() {
  WornEquipNeighbours.EquipItem = [](uint16_t itemId) {
    TEquipItemFacts facts;
    const uint16_t index = FItem ? FItem->IndexOfId(itemId) : 0;
    if (index == 0) return facts;
    const TItemRecord r = FItem->Record(index);
    facts.Known = true;
    facts.Slot = r.EquipSlot;
    facts.Name = r.Name;
    facts.BoundFigure = r.Owner;
    facts.Skill = r.SkillId;
    return facts;
  };
}

// Each entry is replaced by one that handles the two worn places and hands other places to the
// entry found before. The earlier entries must therefore be set by now: one assigned later would
// replace this one and cut off the worn places.
void JoinWornPlaces(TThingManage& manage) {
  auto otherCondition = std::move(manage.SetPlaceCondition);
  manage.SetPlaceCondition = [otherCondition](uint8_t place, uint8_t slot, uint8_t pet,
                                              uint8_t condition) {
    if (place == kPlaceEquipment || place == kPlacePetEquipment) {
      SetWornCondition(place, slot, pet, condition);
    } else if (otherCondition) {
      otherCondition(place, slot, pet, condition);
    }
  };
  auto otherExpiry = std::move(manage.ExpirePlace);
  manage.ExpirePlace = [otherExpiry](uint8_t place, uint8_t slot, uint8_t pet, uint16_t newItemId) {
    if (place == kPlaceEquipment || place == kPlacePetEquipment) {
      ExpireWornPiece(place, slot, pet, newItemId);
    } else if (otherExpiry) {
      otherExpiry(place, slot, pet, newItemId);
    }
  };
}

void SetUpEquipment(TForm1& form) {
  // The manager comes after the figure managers, when the bag manager is there to hand it
  // the worn places of its condition and expiry messages; it goes before them (the figures'
  // teardown has a step for it).
  auto figures = std::move(form.Loader.FigureManagers);
  // The earlier step is kept inside the new one and runs first. ThingManage is tested when the
  // loader runs this, not while it is being set up.
  form.Loader.FigureManagers = [figures] {
    if (figures) figures();
    CreateEquipManage();
    if (ThingManage) JoinWornPlaces(*ThingManage);
  };
  form.Loader.FreeRoleShows.Add(TFreeFiguresStep::kEquipment, [] { FreeEquipManage(); });
}
