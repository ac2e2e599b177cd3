// The home messages that fill and empty what the utensils hold: the home warehouse, goods put
// on sale, taken off and sold, the shop refusals, the capsule machines' records, the
// cupboards, the beds, the vehicle case and the display platform; the store updates of the
// ice box family and the pledge box; and the store requests of those windows.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/FNpcManage.h"
#include "characters/WornEquip.h"
#include "housing/HomeState.h"
#include "housing/HomeStores.h"
#include "housing/StoreForms.h"
#include "housing/UtensilManage.h"
#include "items/AC_Item.h"
#include "items/DZ_Thing.h"
#include "items/DZ_ThingManage.h"
#include "items/RE_GarageForm.h"
#include "items/VehicleForms.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "trade/CY_Trade.h"
#include "ui/Notices.h"
#include "world/GameFunctions.h"

namespace {

// Records and places are numbered from 1 and a link of 0 means an empty place, so these limits are
// inclusive and the handlers check 1..limit before they index a table with a number from a
// message.
constexpr int kStallGoods = 50;
constexpr int kVendingGoods = 20;
constexpr int kCupboardRecords = 50;
constexpr int kBedPlaceRecords = 6;
constexpr int kCarCaseRecords = 4;
constexpr int kCapsuleRecords = 60;
constexpr int kPlaces = 10;
constexpr uint8_t kStallBusyMark = 2;  // the bag cell's drawn mark of a stall offer
constexpr uint16_t kCarCaseItem = 39069;
constexpr size_t kFigureNameChars = 17;
// The six equipment entries of a figure record start at offset 90, so they end at 90 + 34 * 6 =
// 294, exactly where the next field of the record is read.
constexpr size_t kEquipEntryBytes = 34;

TUtensilManage& Home() {
  return UtensilManage;
}

// False while there is no player, so goods messages that arrive then are handled as a stranger's
// and touch no bag cell.
bool IsPlayer(int32_t id) {
  return g_Player != nullptr && g_Player->Id == id;
}

// The item of the grid record of a utensil number (0 when none), a packed piece counted as the
// furniture it stands for.
uint16_t UtensilItem(uint16_t number) {
  // The number comes straight from a message, so it is held to 1..kSlots before it selects a grid
  // record.
  if (Home().Grid == nullptr || number < 1 || number > TUtensilManage::kSlots) return 0;
  return EffectiveFurnitureId(Home().Items,
                              static_cast<uint16_t>(Home().Grid->Record(number).ItemId));
}

// Utensil numbers and sprite slots are different indexes, with slot 0 meaning not found. Callers
// must expect null; several handlers still fill their record table when the utensil has no sprite.
TGdUtensil* GoodsSprite(uint16_t number) {
  const uint16_t slot = Home().FindByNumber(number);
  return slot != 0 ? &Home().Utensils[slot] : nullptr;
}

// The bag cell's stall mark of a goods item the player sells.
void MarkOnSale(uint8_t slot, bool onSale) {
  // The slot may come from a message and is checked against the bag before it indexes BagLocks.
  // Only the stall mark is written; the cell's other marks stay as they are.
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(slot)) return;
  PlayerStores->BagLocks[slot].Busy[kStallBusyMark] = onSale ? 1 : 0;
}

// Leaves UtensilNumber, Place, GoodsIndex and SellerSlot alone. RevGoodsOff depends on that: it
// still reads the entry's Place after the goods are gone.
void EmptyGoods(TStallGoods& g) {
  g.GoodsItem = 0;
  g.Price = 0;
  g.GoodsCount = 0;
  g.Block.clear();
}

// --- the home warehouse (7, 10, 11, 12, 13, 50) ---------------------------------------------

struct TWarehouseItem {
  uint16_t ItemId = 0;
  uint8_t Count = 0;
  TItemAttributes Attributes;
  void Read(TMessageView& m) {
    ItemId = m.ReadWord();
    Count = m.ReadByte();
    Attributes = ReadItemAttributes(m);
  }
};

// One list entry: a slot byte, then the item word and count byte (3), then the attribute bytes.
constexpr size_t kWarehouseEntry = 1 + 3 + kItemAttributeBytes;

struct TWarehouseList {
  std::vector<std::pair<uint8_t, TWarehouseItem>> Entries;
  uint16_t ListWord = 0;
  void Read(TMessageView& m) {
    // The number of entries is not sent but worked out from the message length, after setting 3
    // bytes aside. The division drops an incomplete last entry, and a message shorter than 3 bytes
    // gives an empty list.
    const size_t n = m.size() >= 3 ? (m.size() - 3) / kWarehouseEntry : 0;
    Entries.resize(n);
    for (auto& [slot, item] : Entries) {
      slot = m.ReadByte();
      item.Read(m);
    }
    // This word follows the entries, so it can be read only after the loop has consumed every one
    // of them.
    ListWord = m.ReadWord();
  }
};

void RevWarehouseList(const TMessageContext&, const TWarehouseList& f) {
  // Stored before the window is tested, so the word is kept even when there is no garage window to
  // fill.
  Home().WarehouseListWord = f.ListWord;
  if (Re_GarageForm == nullptr) return;
  for (const auto& [slot, item] : f.Entries)
    if (slot != 0) Re_GarageForm->AddItemAt(item.ItemId, item.Count, 0, item.Attributes, slot);
}

struct TWarehouseOne {
  TWarehouseItem Item;
  uint8_t Notice = 0;
  void Read(TMessageView& m) {
    Item.Read(m);
    Notice = m.ReadByte();
  }
};

// This message names no slot, so the item goes through AddItem; message 11 does name one and uses
// AddItemAt.
void RevWarehouseOne(const TMessageContext& context, const TWarehouseOne& f) {
  if (Need(context, Re_GarageForm, "garage window"))
    Re_GarageForm->AddItem(f.Item.ItemId, f.Item.Count, f.Notice, f.Item.Attributes);
}

// 11 puts the slot between the fifth and sixth attribute.
struct TWarehouseAt {
  uint16_t ItemId = 0;
  uint8_t Count = 0;
  uint8_t Slot = 0;
  uint8_t Notice = 0;
  TItemAttributes A;
  // The slot in the middle rules out ReadItemAttributes, so the fields are read singly. The order
  // of these statements is the layout of the message: moving one shifts every field after it.
  void Read(TMessageView& m) {
    ItemId = m.ReadWord();
    Count = m.ReadByte();
    A.Condition = m.ReadByte();
    A.Attr2 = m.ReadByte();
    A.Attr3 = m.ReadByte();
    // ReadLong is signed; the cast keeps the same 32 bits, so -1 becomes 4294967295.
    A.Attr6 = static_cast<uint32_t>(m.ReadLong());
    A.Attr7 = m.ReadWord();
    Slot = m.ReadByte();
    A.Attr8 = m.ReadWord();
    A.StartTime = m.ReadDouble();
    A.ForgeLevel = m.ReadByte();
    A.Attr11 = m.ReadByte();
    A.LookItemId = m.ReadWord();
    A.SaddleLevel = m.ReadByte();
    A.Attr14 = m.ReadByte();
    A.Attr15 = m.ReadWord();
    Notice = m.ReadByte();
  }
};

void RevWarehouseAt(const TMessageContext& context, const TWarehouseAt& f) {
  if (!Need(context, Re_GarageForm, "garage window")) return;
  Re_GarageForm->AddItemAt(f.ItemId, f.Count, f.Notice, f.A, f.Slot);
}

struct TWarehouseTakeWide {
  uint16_t Slot = 0;
  uint8_t Count = 0;
  void Read(TMessageView& m) {
    Slot = m.ReadWord();
    Count = m.ReadByte();
  }
};

void RevWarehouseTakeWide(const TMessageContext& context, const TWarehouseTakeWide& f) {
  // A slot sent as a word can be as high as 65535, so it is held to 1..kBagSlots before it reaches
  // the window.
  if (Need(context, Re_GarageForm, "garage window") && f.Slot >= 1 && f.Slot <= kBagSlots)
    Re_GarageForm->RemoveAt(f.Slot, f.Count);
}

struct TWarehouseTake {
  uint8_t Slot = 0;
  uint8_t Count = 0;
  void Read(TMessageView& m) {
    Slot = m.ReadByte();
    Count = m.ReadByte();
  }
};

void RevWarehouseTake(const TMessageContext& context, const TWarehouseTake& f) {
  if (Need(context, Re_GarageForm, "garage window")) Re_GarageForm->RemoveAt(f.Slot, f.Count);
}

// Takes the raw message view because nothing is read from it; the message itself is the order to
// open the window.
void RevWarehouseShow(const TMessageContext& context, TMessageView&) {
  if (Need(context, Re_GarageForm, "garage window")) Re_GarageForm->Show();
}

// --- goods (21, 22, 24) -----------------------------------------------------------------

struct TGoodsOn {
  int32_t Seller = 0;
  uint16_t Index = 0;
  uint16_t Number = 0;
  uint8_t Place = 0;
  uint8_t BagSlot = 0;
  uint8_t Count = 0;
  int32_t Price = 0;
  std::string Block;
  void Read(TMessageView& m) {
    Seller = m.ReadLong();
    Index = m.ReadWord();
    Number = m.ReadWord();
    Place = m.ReadByte();
    BagSlot = m.ReadByte();
    Count = m.ReadByte();
    Price = m.ReadLong();
    // There is no separate item field: the id of the goods is the first word of this block, which
    // BlockItem takes out.
    Block = std::string(m.ReadBytes(kGoodsBlockSize));
  }
};

// Reads the item id from the first two bytes, low byte first: 0x9D 0x98 gives 0x989D, which is
// 39069. The casts to uint8_t stop bytes above 0x7F from being sign-extended into the result. A
// block shorter than two bytes gives 0.
uint16_t BlockItem(std::string_view block) {
  if (block.size() < 2) return 0;
  return static_cast<uint16_t>(static_cast<uint8_t>(block[0]) | static_cast<uint8_t>(block[1])
                                                                    << 8);
}

// The item of the utensil decides which table Index refers to: 1..50 in the stall goods for a
// kind-1 utensil, 1..20 in the vending goods for a vending machine. For other utensils the message
// has no effect.
void RevGoodsOn(const TMessageContext&, const TGoodsOn& f) {
  const uint16_t item = UtensilItem(f.Number);
  const uint16_t goodsItem = BlockItem(f.Block);
  const bool seller = IsPlayer(f.Seller);
  // Places beyond the ten links of a utensil would name no place at all.
  if (f.Place < 1 || f.Place > kPlaces) return;
  if (TFItem::GetSellingUtensilKind(item) == 1) {
    if (f.Index < 1 || f.Index > kStallGoods) return;
    TStallGoods& g = Home().StallGoods[f.Index];
    g.Price = f.Price;
    g.GoodsCount = f.Count;
    g.Block = f.Block;
    // For stall goods the item id and the position are handed to PlaceStallGoods; the vending
    // branch below writes those fields and the sprite's link itself.
    Home().PlaceStallGoods(f.Number, f.Place, f.Index, goodsItem);
    if (seller) {
      // The bag slot is remembered here because messages 22 and 24 do not carry it; GoodsGone
      // needs it to free the same cell again.
      g.SellerSlot = f.BagSlot;
      MarkOnSale(f.BagSlot, true);
    }
  } else if (Home().Items != nullptr && Home().Items->IsVendingMachineUtensil(item)) {
    if (f.Index < 1 || f.Index > kVendingGoods) return;
    TStallGoods& g = Home().VendingGoods[f.Index];
    g.GoodsItem = goodsItem;
    g.Price = f.Price;
    g.GoodsCount = f.Count;
    g.Block = f.Block;
    g.UtensilNumber = f.Number;
    g.GoodsIndex = f.Index;
    g.Place = f.Place;
    // The link holds the goods index in one byte, which is enough since Index is at most 20 here.
    if (TGdUtensil* s = GoodsSprite(f.Number)) s->Links[f.Place] = static_cast<uint8_t>(f.Index);
    if (seller) {
      g.SellerSlot = f.BagSlot;
      MarkOnSale(f.BagSlot, true);
    }
  }
}

struct TGoodsOff {
  int32_t Seller = 0;
  uint16_t Index = 0;
  uint16_t Number = 0;
  void Read(TMessageView& m) {
    Seller = m.ReadLong();
    Index = m.ReadWord();
    Number = m.ReadWord();
  }
};

// The goods leave their place: the seller's bag cell is free again, the link is cleared on
// `linkNumber`'s sprite, and the entry is empty.
void GoodsGone(TStallGoods& g, bool seller, uint16_t linkNumber) {
  // Only the seller's own client has marked a bag cell for these goods. SellerSlot returns to 0 so
  // that a later removal does not free a cell that has since been put to other use.
  if (seller) {
    MarkOnSale(g.SellerSlot, false);
    g.SellerSlot = 0;
  }
  // The place comes from the entry, since the messages that remove goods carry none, and it is
  // checked before it indexes the links.
  if (TGdUtensil* s = GoodsSprite(linkNumber); s != nullptr && g.Place >= 1 && g.Place <= kPlaces)
    s->Links[g.Place] = 0;
  EmptyGoods(g);
}

// Clears the entry the same way for both kinds of utensil, then closes the buy window of a player
// who was looking at those goods. The seller gets neither the notice nor the closing.
void RevGoodsOff(const TMessageContext&, const TGoodsOff& f) {
  const uint16_t item = UtensilItem(f.Number);
  const bool seller = IsPlayer(f.Seller);
  TStallGoods* g = nullptr;
  if (TFItem::GetSellingUtensilKind(item) == 1) {
    if (f.Index < 1 || f.Index > kStallGoods) return;
    g = &Home().StallGoods[f.Index];
    // Stall goods are unlinked from the utensil stored in their entry; vending goods below use the
    // number from the message.
    GoodsGone(*g, seller, g->UtensilNumber);
  } else if (Home().Items != nullptr && Home().Items->IsVendingMachineUtensil(item)) {
    if (f.Index < 1 || f.Index > kVendingGoods) return;
    g = &Home().VendingGoods[f.Index];
    GoodsGone(*g, seller, f.Number);
  } else {
    return;
  }
  // GoodsGone has already emptied the entry, but its Place survives, so the goods can still be
  // matched with the open window by utensil and place. The window functions may be unset and are
  // tested before each call.
  if (!seller && HousingLinks.BuyWindowShownFor &&
      HousingLinks.BuyWindowShownFor(f.Number, g->Place)) {
    SystemNotice("玩家已將物品回收了"_b5, 2000);
    if (HousingLinks.HideBuyWindow) HousingLinks.HideBuyWindow();
  }
}

struct TGoodsSold {
  int32_t Seller = 0;
  uint16_t Index = 0;
  uint8_t Sold = 0;
  uint16_t Number = 0;
  void Read(TMessageView& m) {
    Seller = m.ReadLong();
    Index = m.ReadWord();
    Sold = m.ReadByte();
    Number = m.ReadWord();
  }
};

void RevGoodsSold(const TMessageContext&, const TGoodsSold& f) {
  const uint16_t item = UtensilItem(f.Number);
  TStallGoods* g = nullptr;
  if (TFItem::GetSellingUtensilKind(item) == 1) {
    if (f.Index < 1 || f.Index > kStallGoods) return;
    g = &Home().StallGoods[f.Index];
  } else if (Home().Items != nullptr && Home().Items->IsVendingMachineUtensil(item)) {
    if (f.Index < 1 || f.Index > kVendingGoods) return;
    g = &Home().VendingGoods[f.Index];
  } else {
    return;
  }
  // A partial sale only lowers the count: 5 on sale and 2 sold leaves 3, with the link and the
  // seller's bag mark kept. If 5 or more are sold, the goods are removed altogether below, so the
  // count cannot wrap under zero.
  if (f.Sold < g->GoodsCount) {
    g->GoodsCount = static_cast<uint16_t>(g->GoodsCount - f.Sold);
    return;
  }
  GoodsGone(*g, IsPlayer(f.Seller), f.Number);
}

// --- refusals (25) ----------------------------------------------------------------------

void RevRefusal(const TMessageContext&, const TByteField& f) {
  // The refusal code is the index into this list, so the order of the texts must not change. The
  // empty first entry only makes the codes start at 1; code 0 and codes from 8 up show nothing.
  static const std::array<std::string, 8> kTexts = {
      "",
      "此種傢俱販售物品數量已達上限"_b5,
      "轉蛋機裡面沒有轉蛋了"_b5,
      "賣家變更金額，取消使用"_b5,
      "轉蛋機暫停販售中"_b5,
      "您櫥櫃的空間已用完，無法再放入物品"_b5,
      "您床舖的空間已用完，無法再放入寵物"_b5,
      "您的車庫空間已滿，無法再放入物品！"_b5,
  };
  if (f.Value >= 1 && f.Value < kTexts.size()) SystemNotice(kTexts[f.Value], 2000);
}

// --- capsule machines (31..34) ----------------------------------------------------------

struct TCapsuleEntry {
  int32_t Owner = 0;
  uint16_t Number = 0;
  uint8_t Place = 0;
  uint16_t ItemId = 0;
  uint8_t Count = 0;
  uint8_t Record = 0;
  void Read(TMessageView& m) {
    Owner = m.ReadLong();
    Number = m.ReadWord();
    Place = m.ReadByte();
    ItemId = m.ReadWord();
    Count = m.ReadByte();
    Record = m.ReadByte();
  }
};

void RevCapsuleEntry(const TMessageContext& context, const TCapsuleEntry& f) {
  // Capsule records are taken only while the player is in a home scene and on the house floor; the
  // next test also drops records whose owner is not the owner of the current home.
  if (!Need(context, g_Player, "player") || !IsHomeScene(g_Player->SceneId) || !OnHouseFloor())
    return;
  if (f.Owner != Home().OwnerId || f.Number == 0 || f.Place == 0 || f.ItemId == 0 || f.Count == 0 ||
      f.Place > kPlaces || f.Record < 1 || f.Record > kCapsuleRecords)
    return;
  // Several pieces in one record are allowed only for stackable items. Without the item table that
  // cannot be checked, so then only a count of 1 passes.
  if (f.Count != 1 && (Home().Items == nullptr || !Home().Items->IsStackable(f.ItemId))) return;
  TUtensilHolding& r = Home().CapsuleRecords[f.Record];
  r.UtensilNumber = f.Number;
  r.Place = f.Place;
  r.ItemId = f.ItemId;
  r.Count = f.Count;
  // The link leads from the place to the record number. RevCapsuleTaken follows it, because its
  // message names only utensil and place.
  if (TGdUtensil* s = GoodsSprite(f.Number)) s->Links[f.Place] = f.Record;
}

struct TCapsulePrice {
  uint16_t Number = 0;
  int32_t Price = 0;
  void Read(TMessageView& m) {
    Number = m.ReadWord();
    Price = m.ReadLong();
  }
};

void RevCapsulePrice(const TMessageContext&, const TCapsulePrice& f) {
  if (TGdUtensil* s = GoodsSprite(f.Number)) s->CapsulePrice = f.Price;
  // Told even when the utensil has no sprite, so a listener hears of each price message.
  if (HousingLinks.CapsulePriceChanged) HousingLinks.CapsulePriceChanged(f.Number, f.Price);
}

struct TNumberPlace {
  uint16_t Number = 0;
  uint8_t Place = 0;
  void Read(TMessageView& m) {
    Number = m.ReadWord();
    Place = m.ReadByte();
  }
};

// Runs only in the player's own home. The record is found through the sprite's link, so an empty
// place (link 0) or a missing sprite ends the handler without a change.
void RevCapsuleTaken(const TMessageContext&, const TNumberPlace& f) {
  if (!Home().InOwnHome() || f.Place < 1 || f.Place > kPlaces) return;
  TGdUtensil* s = GoodsSprite(f.Number);
  if (s == nullptr) return;
  const uint8_t record = s->Links[f.Place];
  if (record < 1 || record > kCapsuleRecords) return;
  TUtensilHolding& r = Home().CapsuleRecords[record];
  // With a price above 0 one piece is used up: a count of 3 becomes 2 and the record stays, a
  // count of 1 becomes 0 and it is cleared. With a price of 0 the whole record is cleared at once,
  // whatever its count.
  if (s->CapsulePrice > 0 && r.Count > 0) --r.Count;
  if (r.Count == 0 || s->CapsulePrice == 0) {
    s->Links[f.Place] = 0;
    r = TUtensilHolding{};
  }
}

struct TCapsuleState {
  uint16_t Number = 0;
  uint8_t State = 0;
  void Read(TMessageView& m) {
    Number = m.ReadWord();
    State = m.ReadByte();
  }
};

void RevCapsuleState(const TMessageContext&, const TCapsuleState& f) {
  if (TGdUtensil* s = GoodsSprite(f.Number)) s->CapsuleState = f.State;
}

// --- storage utensils (41, 42) ------------------------------------------------------------

struct TStoredIn {
  uint16_t Number = 0;
  uint8_t Place = 0;
  uint8_t Record = 0;
  std::string Block;
  void Read(TMessageView& m) {
    Number = m.ReadWord();
    Place = m.ReadByte();
    Record = m.ReadByte();
    Block = std::string(m.ReadBytes(kGoodsBlockSize));
  }
};

bool IsStorage(uint16_t number) {
  // Answers false without the item table; RevStoredOut then ignores its message, and RevStoredIn
  // does so when the utensil has a sprite.
  return Home().Items != nullptr && Home().Items->GetStorageUtensilKind(UtensilItem(number)) != 0;
}

void RevStoredIn(const TMessageContext&, const TStoredIn& f) {
  TGdUtensil* s = GoodsSprite(f.Number);
  if (f.Record < 1 || f.Record > kCupboardRecords || f.Place < 1 || f.Place > kPlaces) return;
  // With a sprite present, the utensil must be a storage one and the place must be empty, so an
  // occupied place is never overwritten. Without a sprite these tests are skipped and only the
  // record is filled.
  if (s != nullptr && (!IsStorage(f.Number) || s->Links[f.Place] != 0)) return;
  TUtensilHolding& r = Home().CupboardRecords[f.Record];
  r.UtensilNumber = f.Number;
  r.Place = f.Place;
  r.ItemId = BlockItem(f.Block);
  r.Record = f.Block;
  if (s == nullptr) return;
  s->Links[f.Place] = f.Record;
  // Called last, when record and link already agree, and only for a utensil that has a sprite.
  CupboardCellFilled(f.Number, f.Place, f.Block);
}

struct TStoredOut {
  uint16_t Number = 0;
  uint8_t Place = 0;
  uint8_t Record = 0;
  void Read(TMessageView& m) {
    Number = m.ReadWord();
    Place = m.ReadByte();
    Record = m.ReadByte();
  }
};

// The record's place and the first 26 bytes of its block are cleared (the rest of a block is
// never read once the item id is 0).
void ClearHolding(TUtensilHolding& r) {
  r.UtensilNumber = 0;
  r.Place = 0;
  r.ItemId = 0;
  // The string keeps its length; only its bytes become zero. The minimum covers a record shorter
  // than 26 bytes, including an empty one.
  std::fill_n(r.Record.begin(), std::min<size_t>(26, r.Record.size()), '\0');
}

// The message names both the record and the place, so the record is cleared even when the utensil
// has no sprite whose link could be followed.
void RevStoredOut(const TMessageContext&, const TStoredOut& f) {
  if (!IsStorage(f.Number) || f.Record < 1 || f.Record > kCupboardRecords || f.Place < 1 ||
      f.Place > kPlaces)
    return;
  ClearHolding(Home().CupboardRecords[f.Record]);
  if (TGdUtensil* s = GoodsSprite(f.Number)) s->Links[f.Place] = 0;
  CupboardCellEmptied(f.Number, f.Place);
}

// --- beds (43, 44) ----------------------------------------------------------------------

int BedCapacityOf(uint16_t number) {
  // 0 stands for a missing item table as well as for a utensil with no beds; both bed handlers
  // take it as a reason to stop.
  return Home().Items != nullptr ? Home().Items->GetBedCapacity(UtensilItem(number)) : 0;
}

struct TBedIn {
  uint16_t Number = 0;
  uint8_t Place = 0;
  uint8_t Record = 0;
  std::string Figure;
  void Read(TMessageView& m) {
    Number = m.ReadWord();
    Place = m.ReadByte();
    Record = m.ReadByte();
    Figure = std::string(m.ReadBytes(kFigureRecordSize));
  }
};

void RevBedIn(const TMessageContext&, const TBedIn& f) {
  const int capacity = BedCapacityOf(f.Number);
  TGdUtensil* s = GoodsSprite(f.Number);
  // The place is limited by the capacity of this particular bed, not by the ten links of a
  // utensil. An occupied place is refused, so a resting pet is not replaced by a second message.
  if (capacity == 0 || s == nullptr || f.Place < 1 || f.Place > capacity ||
      s->Links[f.Place] != 0 || f.Record < 1 || f.Record > kBedPlaceRecords)
    return;
  TUtensilHolding& r = Home().BedPlaces[f.Record];
  r.UtensilNumber = f.Number;
  r.Place = f.Place;
  r.ItemId = BlockItem(f.Figure);
  // The whole figure record is kept, because RevBedOut rebuilds the pet from it when it leaves the
  // bed.
  r.Record = f.Figure;
  s->Links[f.Place] = f.Record;
  RefreshBedWindow();
}

struct TBedOut {
  uint16_t Number = 0;
  uint8_t Place = 0;
  uint8_t Record = 0;
  uint8_t Partner = 0;
  void Read(TMessageView& m) {
    Number = m.ReadWord();
    Place = m.ReadByte();
    Record = m.ReadByte();
    Partner = m.ReadByte();
  }
};

// Fixed-offset reads of a figure record (0-based).
struct TRecordReader {
  // Only a view: the record's bytes must outlive the reader.
  std::string_view Bytes;
  // An offset past the end reads as 0, so a short record gives zeros instead of a read out of
  // bounds. U16 and I32 are built on this and inherit it, byte by byte.
  uint8_t U8(size_t at) const { return at < Bytes.size() ? static_cast<uint8_t>(Bytes[at]) : 0; }
  uint16_t U16(size_t at) const { return static_cast<uint16_t>(U8(at) | U8(at + 1) << 8); }
  int32_t I32(size_t at) const {
    // The halves are joined as unsigned values so that a set top bit is not shifted into the sign
    // of an int.
    return static_cast<int32_t>(static_cast<uint32_t>(U16(at)) | static_cast<uint32_t>(U16(at + 2))
                                                                     << 16);
  }
  double F64(size_t at) const {
    double v = 0;
    // All eight bytes must be present, otherwise the result is 0. The copy is needed because the
    // offsets are not aligned for a double: the first start time lies at 90 + 12 = 102.
    if (at + sizeof v <= Bytes.size()) std::memcpy(&v, Bytes.data() + at, sizeof v);
    return v;
  }
};

}  // namespace

// Copies the stored fields into the pet from fixed offsets and computes nothing from them. Both
// callers must recompute the pet afterwards, as its derived values do not yet match the new stats
// and equipment.
void FillPetFromRecord(TFollowNpc& pet, std::string_view record) {
  const TRecordReader r{record};
  pet.Id = r.U16(0);
  // The name has its length in byte 2 and its text from byte 3. The size test keeps substr from
  // throwing on a short record, and substr itself stops at the record's end if the length is too
  // large.
  const std::string_view name = record.size() > 3 ? record.substr(3, r.U8(2)) : std::string_view{};
  pet.Name = std::string(CutBig5(name, kFigureNameChars));
  pet.HP = r.U16(13);
  pet.SP = r.U16(15);
  // The record holds the stats in the order Str 17, Con 19, Int 21, Wis 23, Agi 25. The
  // assignments here run in another order, so check the offset against the field when changing
  // one.
  pet.Int = r.U16(21);
  pet.Str = r.U16(17);
  pet.Con = r.U16(19);
  pet.Agi = r.U16(25);
  pet.Wis = r.U16(23);
  pet.Level = r.U8(27);
  pet.Exp = r.I32(28);
  pet.PetByteA = r.U8(34);
  pet.Friendliness = r.U8(35);
  pet.PetFlag = r.U8(294);
  pet.Value37 = r.U16(32);
  for (size_t k = 1; k <= 3; ++k) {
    // Each skill entry takes five bytes, four for Exp and one for Level: entry 2 has its Exp at 46
    // and its Level at 50.
    pet.SkillEntries[k].Exp = r.I32(41 + 5 * (k - 1));
    pet.SkillEntries[k].Level = r.U8(45 + 5 * (k - 1));
  }
  for (size_t m = 1; m <= 6; ++m) {
    const size_t at = 90 + kEquipEntryBytes * (m - 1);
    // Clearing comes before the test for an empty entry, so a slot that is empty in the record
    // also loses whatever the pet wore there before.
    if (m < pet.Equip.size()) pet.Equip[m].Clear();
    const uint16_t itemId = r.U16(at);
    if (itemId == 0) continue;
    TEquipFields e;
    e.Condition = r.U8(at + 2);
    e.Attr2 = r.U8(at + 8);
    e.Attr3 = r.U8(at + 9);
    e.Attr7 = r.U16(at + 10);
    e.StartTime = r.F64(at + 12);
    e.ForgeLevel = r.U8(at + 20);
    e.Attr11 = r.U8(at + 21);
    e.LookItemId = r.U16(at + 22);
    e.SaddleLevel = r.U8(at + 24);
    e.Attr14 = r.U8(at + 25);
    pet.SetEquipSlot(itemId, e, nullptr);
  }
  pet.PetByteB = r.U8(298);
  pet.FigureByte = r.U8(301);
  pet.Rebirth = r.U8(302);
  pet.RebirthByte = r.U8(304);
  pet.LookNpcId = r.U16(305);
}

// Fills a temporary figure to obtain the maximum values the record does not hold, without touching
// the player's pets. A record with id 0 returns default values before anything is recomputed.
TMiniPetValues RestingPetValues(std::string_view record) {
  constexpr int32_t kRecordFigure = -2;  // a figure of no scene
  TFollowNpc figure(kRecordFigure, 0);
  FillPetFromRecord(figure, record);
  TMiniPetValues v;
  v.NpcId = static_cast<uint16_t>(figure.Id);
  if (v.NpcId == 0) return v;
  // Must follow the filling, since the maxima read below come from this step.
  TFNpcManage::RecomputePet(figure);
  // The panel shows the gauges as the record stored them.
  const TRecordReader r{record};
  v.HP = r.U16(13);
  v.SP = r.U16(15);
  v.MaxHP = figure.MaxHP;
  v.MaxSP = figure.MaxSP;
  v.Level = r.U8(27);
  v.Rebirth = figure.Rebirth;
  return v;
}

namespace {

void RebuildPartner(int slot, std::string_view record) {
  if (g_Player == nullptr) return;
  const uint16_t npcId = TRecordReader{record}.U16(0);
  TFollowNpc* partner = g_Player->Pet(slot);
  // A slot with no pet present gets one through AddPet first, and if that fails nothing is filled.
  // A pet already present is overwritten in place. Filling comes after AddPet so that the record's
  // values are the ones that remain.
  if (partner == nullptr || (partner->Present == 0 && !g_Player->AddPet(slot, npcId))) return;
  FillPetFromRecord(*partner, record);
  TFNpcManage::RecomputePetStats(slot);
}

void RevBedOut(const TMessageContext&, const TBedOut& f) {
  const int capacity = BedCapacityOf(f.Number);
  TGdUtensil* s = GoodsSprite(f.Number);
  if (capacity == 0 || s == nullptr || f.Place < 1 || f.Place > capacity ||
      s->Links[f.Place] == 0 || f.Record < 1 || f.Record > kBedPlaceRecords)
    return;
  TUtensilHolding& r = Home().BedPlaces[f.Record];
  // A copy, not a reference: the next line resets the holding and its string, while the pet is
  // rebuilt from these bytes further down.
  const std::string figure = r.Record;
  r = TUtensilHolding{};
  s->Links[f.Place] = 0;
  // A slot the player does not have would rebuild nothing: the place is still emptied.
  if (f.Partner >= 1 && f.Partner <= kPetSlots) RebuildPartner(f.Partner, figure);
  RefreshBedWindow();
}

// --- the vehicle case and the display platform (47, 48, 51, 54, 55) ----------------------

struct TCaseIn {
  uint16_t Number = 0;
  uint8_t Place = 0;
  uint8_t Record = 0;
  std::string Block;
  void Read(TMessageView& m) {
    Number = m.ReadWord();
    Place = m.ReadByte();
    Record = m.ReadByte();
    Block = std::string(m.ReadBytes(kGoodsBlockSize));
  }
};

void RevCaseIn(const TMessageContext&, const TCaseIn& f) {
  // The vehicle case and the display platform share the same four records, so place and record
  // have the same limit.
  if (f.Place < 1 || f.Place > kCarCaseRecords || f.Record < 1 || f.Record > kCarCaseRecords)
    return;
  const uint16_t item = UtensilItem(f.Number);
  TGdUtensil* s = GoodsSprite(f.Number);
  // Refuses a known sprite of any other kind. Without a sprite the record is still stored, and the
  // windows below are chosen by the item of the grid record.
  if (s != nullptr && !TFItem::IsCarCaseUtensil(item) && !TFItem::IsApronUtensil(item)) return;
  TUtensilHolding& r = Home().CarCaseRecords[f.Record];
  r.UtensilNumber = f.Number;
  r.Place = f.Place;
  r.ItemId = BlockItem(f.Block);
  r.Record = f.Block;
  if (s != nullptr) s->Links[f.Place] = f.Record;
  if (item == kCarCaseItem && UseCarCaseForm != nullptr)
    UseCarCaseForm->SetSlotItem(f.Place, f.Block);
  if (item == kDisplayCaseItem && UseApronForm != nullptr)
    UseApronForm->SetSlotItem(f.Place, f.Block);
}

// Accepts only vehicle case utensils, judged by the grid record, so a number with no furniture
// behind it changes nothing. Record and window cell are cleared even when there is no sprite to
// unlink.
void RevCaseOut(const TMessageContext&, const TStoredOut& f) {
  if (!TFItem::IsCarCaseUtensil(UtensilItem(f.Number)) || f.Place < 1 ||
      f.Place > kCarCaseRecords || f.Record < 1 || f.Record > kCarCaseRecords)
    return;
  ClearHolding(Home().CarCaseRecords[f.Record]);
  if (TGdUtensil* s = GoodsSprite(f.Number)) s->Links[f.Place] = 0;
  if (UseCarCaseForm != nullptr) UseCarCaseForm->ClearSlot(f.Place);
}

void RevCaseWindow(const TMessageContext& context, const TByteField& f) {
  if (!Need(context, UseCarCaseForm, "car case window")) return;
  // Set before Show, so the window already has its mode when it opens.
  UseCarCaseForm->RestrainMode = f.Value;
  UseCarCaseForm->Show();
}

void RevDisplayWindow(const TMessageContext& context, const TByteField& f) {
  if (Need(context, UseApronForm, "apron window")) UseApronForm->RestrainMode = f.Value;
  bool found = false;
  // The platform's window opens only if a vehicle case stands among the utensils, so the search is
  // for that item and not for the platform. If none is found, a notice says that the platform has
  // to be used together with a garage.
  for (int i = 1; i <= TUtensilManage::kSlots; ++i) {
    if (Home().Utensils[static_cast<size_t>(i)].ItemId != kCarCaseItem) continue;
    found = true;
    if (UseApronForm != nullptr) UseApronForm->Show();
  }
  if (!found) SystemNotice("展示平台需搭配車庫使用"_b5, 2000);
}

struct TExhibit {
  int32_t Player = 0;
  uint16_t Word = 0;
  uint16_t Number = 0;
  uint16_t ItemId = 0;
  void Read(TMessageView& m) {
    Player = m.ReadLong();
    Word = m.ReadWord();
    // These two bytes are not used but must be passed over, or Number and ItemId would be read two
    // bytes too early.
    m.Skip(2);
    Number = m.ReadWord();
    ItemId = m.ReadWord();
  }
};

void RevExhibit(const TMessageContext&, const TExhibit& f) {
  Home().ExhibitItem = f.ItemId;
  Home().PlaceExhibit(f.Number);
  // Everyone in the home sees the exhibit change. The rest is for the player who did it: the
  // placed state, the notice and the closing of the window. A Word of 0 means the item was taken
  // down, any other value that one was placed.
  if (!IsPlayer(f.Player)) return;
  Home().ExhibitPlaced = f.Word;
  Home().ExhibitShown = 1;
  SystemNotice(f.Word != 0 ? "已在展示平台放置物品"_b5 : "已在展示平台取下物品"_b5, 2000);
  if (UseApronForm != nullptr) UseApronForm->Hide();
}

// --- the ice box family and the pledge box (57) -------------------------------------------

struct TStoreUpdate {
  uint8_t Operation = 0;
  uint8_t Cell = 0;
  uint16_t ItemId = 0;
  uint8_t Count = 0;
  void Read(TMessageView& m) {
    Operation = m.ReadByte();
    Cell = m.ReadByte();
    // Odd operations fill a cell and carry the item and count; even ones empty it and end after
    // the cell number.
    if (Operation % 2 == 1) {
      ItemId = m.ReadWord();
      Count = m.ReadByte();
    }
  }
};

void RevStoreUpdate(const TMessageContext& context, const TStoreUpdate& f) {
  if (!Need(context, g_Player, "player")) return;
  const bool pledge = f.Operation == 7 || f.Operation == 8;
  int store = 0;
  // Operations come in pairs, filling then emptying: 1 and 2 for store 1, 3 and 4 for store 2, 5
  // and 6 for store 3, 9 and 10 for store 4. The pair 7 and 8 is the pledge box, which leaves
  // store at 0 because it has a table of its own. So operation 9 with cell 3 fills cell 3 of store
  // 4.
  switch (f.Operation) {
    case 1:
    case 2:
      store = 1;
      break;
    case 3:
    case 4:
      store = 2;
      break;
    case 5:
    case 6:
      store = 3;
      break;
    case 9:
    case 10:
      store = 4;
      break;
    case 7:
    case 8:
      break;
    default:
      return;
  }
  // A cell outside the store has no entry to change.
  const int places = pledge ? TPlayer::kPledgePlaces : TPlayer::kStorePlaces;
  if (f.Cell < 1 || f.Cell > places) return;
  TPlayer::TStoredItem& entry = pledge ? g_Player->PledgeStore[f.Cell]
                                       : g_Player->HomeStores[static_cast<size_t>(store)][f.Cell];
  if (f.Operation % 2 == 1) {
    // The message carries the cell's new content, not a difference: the count replaces the old
    // one.
    entry = {f.ItemId, f.Count};
  } else {
    entry = {};
  }
  StoreCellChanged(pledge, f.Cell);
}

}  // namespace

// A negative price is widened to 64 bits before its sign is changed, because the lowest int32_t
// has no positive counterpart in 32 bits. A price of -1500 is coloured like 1500, by four digits.
uint16_t PriceColour(int32_t price) {
  // By the count of the digits, a minus sign not counted.
  return MoneyDigitsColor(std::to_string(price < 0 ? -static_cast<int64_t>(price) : price));
}

// The result is the store number that RevStoreUpdate uses for HomeStores and that StoreAccepts
// switches on; 0 means the furniture is none of these.
int IceBoxStoreKind(uint16_t furnitureItem) {
  switch (furnitureItem) {
    case 39023:
      return 1;
    case 39132:
      return 2;
    case 39157:
      return 3;
    case 39188:
      return 4;
    default:
      return 0;
  }
}

bool StoreAccepts(int storeKind, uint16_t itemId) {
  // Without the item table, or for an id the table does not know, every store refuses, so the
  // cases below may look up the item freely.
  if (FItem == nullptr || itemId == 0 || FItem->IndexOfId(itemId) == 0) return false;
  const uint8_t category = FItem->GetCategory(itemId);
  switch (storeKind) {
    case 1:
      return category == 23 || category == 32;
    case 2:
      // Items of category 28 are accepted only when they stack; the other categories of this store
      // need no such test.
      if (category == 28) return FItem->IsStackable(itemId);
      return category == 31 || (category >= 33 && category <= 38) || category == 51;
    case 3: {
      // Both ends of a range belong to it: 34110 is accepted through 34107..34116, while 34117
      // falls between two ranges and is refused. The closing pair of zeros is filler, which the
      // search skips.
      static constexpr std::array<std::pair<uint16_t, uint16_t>, 16> kRanges = {{
          {32310, 32310},
          {33006, 33006},
          {33017, 33019},
          {33022, 33023},
          {33046, 33046},
          {34040, 34040},
          {34107, 34116},
          {34123, 34123},
          {34131, 34131},
          {34140, 34140},
          {34143, 34144},
          {34146, 34147},
          {34173, 34173},
          {34185, 34190},
          {34457, 34464},
          {0, 0},
      }};
      return std::any_of(kRanges.begin(), kRanges.end(), [itemId](const auto& r) {
        return r.first != 0 && itemId >= r.first && itemId <= r.second;
      });
    }
    case 4: {
      const uint8_t kind = FItem->GetKind(itemId);
      return kind == 113 || kind == 118 || itemId == 34026 || itemId == 34029 || itemId == 34269 ||
             itemId == 34289;
    }
    case 5:
      // IceBoxStoreKind never returns 5, so a caller has to pass this kind itself.
      return category == 21;
    default:
      return false;
  }
}

// The handlers above are local to their namespace and are reached through this registration.
// Decoded reads the named struct from the message and passes it on, so struct and handler must
// match; TStoredOut serves both 42 and 48, and TByteField serves 25, 51 and 54.
void InstallGoodsMessages(TFConnect& c) {
  constexpr uint8_t h = kHomeMajor;
  c.RegisterHandler(h, 7, Decoded<TWarehouseList>(RevWarehouseList));
  c.RegisterHandler(h, 10, Decoded<TWarehouseOne>(RevWarehouseOne));
  c.RegisterHandler(h, 11, Decoded<TWarehouseAt>(RevWarehouseAt));
  c.RegisterHandler(h, 12, Decoded<TWarehouseTakeWide>(RevWarehouseTakeWide));
  c.RegisterHandler(h, 13, Decoded<TWarehouseTake>(RevWarehouseTake));
  c.RegisterHandler(h, 50, RevWarehouseShow);
  c.RegisterHandler(h, 21, Decoded<TGoodsOn>(RevGoodsOn));
  c.RegisterHandler(h, 22, Decoded<TGoodsOff>(RevGoodsOff));
  c.RegisterHandler(h, 24, Decoded<TGoodsSold>(RevGoodsSold));
  c.RegisterHandler(h, 25, Decoded<TByteField>(RevRefusal));
  c.RegisterHandler(h, 31, Decoded<TCapsuleEntry>(RevCapsuleEntry));
  c.RegisterHandler(h, 32, Decoded<TCapsulePrice>(RevCapsulePrice));
  c.RegisterHandler(h, 33, Decoded<TNumberPlace>(RevCapsuleTaken));
  c.RegisterHandler(h, 34, Decoded<TCapsuleState>(RevCapsuleState));
  c.RegisterHandler(h, 41, Decoded<TStoredIn>(RevStoredIn));
  c.RegisterHandler(h, 42, Decoded<TStoredOut>(RevStoredOut));
  c.RegisterHandler(h, 43, Decoded<TBedIn>(RevBedIn));
  c.RegisterHandler(h, 44, Decoded<TBedOut>(RevBedOut));
  c.RegisterHandler(h, 47, Decoded<TCaseIn>(RevCaseIn));
  c.RegisterHandler(h, 48, Decoded<TStoredOut>(RevCaseOut));
  c.RegisterHandler(h, 51, Decoded<TByteField>(RevCaseWindow));
  c.RegisterHandler(h, 54, Decoded<TByteField>(RevDisplayWindow));
  c.RegisterHandler(h, 55, Decoded<TExhibit>(RevExhibit));
  c.RegisterHandler(h, 57, Decoded<TStoreUpdate>(RevStoreUpdate));

  InstallStoreRequests(c);
}
