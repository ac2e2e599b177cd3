// The home utensil messages (major 62) that lay a home out and keep it in step: pieces placed,
// removed, moved, put into others, stored off the grid and put back; the full list on
// entering a home; doorplates, use counters and work flags, rental notices, the short utensil
// animations; and the requests built from the manager's request parameters.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "housing/HomeStalls.h"
#include "housing/HomeState.h"
#include "housing/HomeStores.h"
#include "housing/HousingInstall.h"
#include "housing/PillarManage.h"
#include "housing/UtensilManage.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/RE_GarageForm.h"
#include "items/RE_ItemGrid.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "sound/SoundManage.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "world/GameFunctions.h"

namespace {

// One entry of the 62/4 list is a two-byte utensil number followed by the packed record.
// TLayout::Read divides by this size, so it must match what its loop reads for an entry.
constexpr size_t kEntrySize = 2 + FurnitureRecord::kSize;  // utensil number and record
// One sub byte and a four-byte owner id make 5. The sub byte counts towards the message size
// although TLayout::Read starts with the owner.
constexpr size_t kListHead = 5;                            // sub byte and owner id
constexpr size_t kDoorplateLimit = 14;
// Upper bound on the entries kept from one doorplate message, whatever its length.
constexpr int kMaxDoorplates = 1000;
constexpr uint16_t kFirecracker = 39149;
constexpr uint16_t kCuckooClock = 39152;
// The calendar a date-time can name: 0001-01-01 .. 9999-12-31 as days since 1899-12-30.
constexpr double kFirstDay = -693593.0;
// This is the day after 9999-12-31 and is compared with >=, so all of the last day still passes.
constexpr double kLastDay = 2958466.0;

TUtensilManage& M() {
  return UtensilManage;
}

bool OwnPlayer(int32_t id) {
  return g_Player && g_Player->Id == id;
}

void Notice(const std::string& text, int32_t ms) {
  if (Re_TalkMsgFormPlus_1) Re_TalkMsgFormPlus_1->ShowMessage(text, ms, false, false);
}

void ChatLine(int32_t speaker, const std::string& text) {
  if (TalkMsgForm) TalkMsgForm->AddTalkMsg(speaker, text, 0, 255);
}

// Appends `part` and keeps the first `limit` bytes, never half a character.
std::string Within(std::string text, std::string_view part, size_t limit) {
  // The limit counts the bytes of the whole joined line, not of the part alone. A long start
  // therefore pushes the end of the part off, and calls can be chained with growing limits.
  text.append(part);
  return std::string(CutBig5(text, limit));
}

std::string ItemName(uint16_t itemId) {
  return FItem ? FItem->GetName(itemId) : std::string();
}

bool InHomeScene() {
  return g_Player && IsHomeScene(g_Player->SceneId);
}

uint8_t PlayerFloor() {
  return g_Player ? g_Player->HomeFloor : 0;
}

// The retained-furniture list and its button; the list window fills this in when it lands.
void RefreshRetained(bool visitorSafe) {
  if (HousingLinks.RefreshRetained) HousingLinks.RefreshRetained(visitorSafe);
}

void RefreshRecipe() {
  if (HousingLinks.RefreshRecipe) HousingLinks.RefreshRecipe();
}

// 62/1: a piece placed.
struct TPlaced {
  uint16_t Number = 0;
  FurnitureRecord Record;
  void Read(TMessageView& m) {
    Number = m.ReadWord();
    Record.Read(m);
  }
};

// An item missing from the item table is not placed. AddUtensil answers 0 when the piece got no
// sprite slot, and then there is no stack offset to work out. The recipe window is refreshed in
// either case.
void RevPlaced(const TMessageContext&, const TPlaced& f) {
  if (M().Items && M().Items->IndexOfId(f.Record.ItemId) != 0) {
    if (const uint16_t slot = M().AddUtensil(f.Record, f.Number, 0); slot != 0)
      M().ComputeStackOffset(slot);
  }
  RefreshRecipe();
}

struct TNumber {
  uint16_t Number = 0;
  void Read(TMessageView& m) { Number = m.ReadWord(); }
};

// 62/2: a piece removed.
void RevRemoved(const TMessageContext&, const TNumber& f) {
  M().RemoveUtensil(f.Number);
  // The retained list belongs to the own home, so a removal seen as a visitor leaves it alone. The
  // recipe refresh below is not tied to the owner.
  if (InHomeScene() && M().InOwnHome()) RefreshRetained(false);
  RefreshRecipe();
}

// 62/3: a piece moved.
struct TMoved {
  uint16_t Number = 0;
  int32_t X = 0, Y = 0, Z = 0;
  uint8_t Turned = 0;
  void Read(TMessageView& m) {
    Number = m.ReadWord();
    X = m.ReadLong();
    Y = m.ReadLong();
    Z = m.ReadLong();
    Turned = m.ReadByte();
  }
};

// The server sends only the position and the turn. The rest of the record (item, floor, state and
// so on) is kept by copying the present record and overwriting those four fields.
void RevMoved(const TMessageContext&, const TMoved& f) {
  if (!M().Grid || f.Number < 1 || f.Number > TUtensilManage::kSlots) return;
  FurnitureRecord r = M().Grid->Record(f.Number);
  r.X = f.X;
  r.Y = f.Y;
  r.Z = f.Z;
  r.Turned = f.Turned;
  M().MoveUtensil(f.Number, r);
  // The number is mapped to its sprite slot again after the move. Slot 0 means the number has no
  // sprite, so there is no offset to compute.
  if (const uint8_t slot = M().SlotOfRecord[f.Number]; slot != 0) M().ComputeStackOffset(slot);
}

// 62/4: the whole home.
struct TLayout {
  int32_t Owner = 0;
  std::vector<std::pair<uint16_t, FurnitureRecord>> Entries;
  void Read(TMessageView& m) {
    Owner = m.ReadLong();
    // The message carries no entry count, so it is taken from the size. The test before the
    // subtraction keeps the unsigned result from wrapping round on a message shorter than the
    // head; bytes that do not fill a whole entry are ignored.
    const size_t n = m.size() >= kListHead ? (m.size() - kListHead) / kEntrySize : 0;
    Entries.resize(n);
    for (auto& [number, record] : Entries) {
      number = m.ReadWord();
      record.Read(m);
    }
  }
};

// Rebuilds the home from nothing in a fixed order: old goods and sprites out, grid and pillars
// cleared, floor sizes set, pieces added, and then the passes that need every piece in place (draw
// bias, gas tanks, stacking offsets).
void RevLayout(const TMessageContext&, const TLayout& f) {
  TUtensilManage& u = M();
  // Entry 0 of these tables is unused, because a link value of 0 on a sprite means that nothing
  // lies there. The entries of the home shown before are dropped so that they cannot be matched
  // with the new utensil numbers.
  for (size_t i = 1; i < u.StallGoods.size(); ++i) u.StallGoods[i] = TStallGoods{};
  for (size_t i = 1; i < u.VendingGoods.size(); ++i) u.VendingGoods[i] = TStallGoods{};
  for (size_t i = 1; i < u.ShowcaseGoods.size(); ++i) u.ShowcaseGoods[i] = TStallGoods{};
  for (size_t i = 1; i < u.CapsuleRecords.size(); ++i) u.CapsuleRecords[i] = TUtensilHolding{};
  u.MakingQuestionOpen = 0;
  u.Reset();
  u.GridFreeSlots.fill(0);
  u.GridFreeCount = 0;
  // Without a grid the sprites and goods are still emptied, but no owner is taken over and nothing
  // is placed.
  if (!u.Grid) return;
  u.Grid->Clear();
  PillarManage().ResetAll();
  // The floor rectangles have to be known before the first AddUtensil, since a position off the
  // floor is refused. The pair holds the size kinds of floor 0 and floor 1.
  if (OnHouseFloor() && HousingLinks.HouseSizeKinds) {
    const auto [first, second] = HousingLinks.HouseSizeKinds();
    u.Grid->SetFloorRect(TRE_FurnitureMng::GetHouseFloorRect(first), 0);
    u.Grid->SetFloorRect(TRE_FurnitureMng::GetHouseFloorRect(second), 1);
  }
  u.OwnerId = f.Owner;
  for (const auto& [number, record] : f.Entries) {
    const uint16_t slot = u.AddUtensil(record, number, 0);
    if (slot != 0 && record.Parent == 0) u.Utensils[slot].Links.fill(0);
  }
  // A second pass is needed because a piece can come earlier in the list than its carrier. For a
  // piece that can stand on others, the owner of the level 1 cell at its position is looked up and
  // that carrier's sprite gets draw bias 1.
  for (int i = 1; i <= TUtensilManage::kSlots; ++i) {
    const TGdUtensil& s = u.Utensils[static_cast<size_t>(i)];
    if (s.ItemId == 0) continue;
    const FurnitureRecord& r = u.Grid->Record(s.Number);
    const uint16_t id = EffectiveFurnitureId(u.Items, static_cast<uint16_t>(s.ItemId));
    if (!(FurnitureItemOf(u.Items, id).Flags & kStandsOnCarriers)) continue;
    const uint8_t owner = u.Grid->GetCellOwner({r.X, r.Y, 1}, r.Floor);
    if (owner < 1 || owner > TUtensilManage::kSlots) continue;
    // The grid gives a utensil number, not a sprite slot, so it is translated before the sprite
    // array is indexed.
    if (const uint16_t carrier = u.FindByNumber(owner); carrier != 0)
      u.Utensils[carrier].SetDrawBias(1);
  }
  // The gas stove finds its tanks as the home is entered, not only once a piece is moved, so
  // a recipe that burns the tanks' gas finds it at once.
  if (InOwnHome()) {
    // Only the first composite utensil in the list gets its tanks linked. This runs after all
    // pieces are placed, as LinkGasTanks searches the tanks standing near it.
    for (const auto& [number, record] : f.Entries) {
      if (!TFItem::IsCompositeUtensil(static_cast<uint16_t>(record.ItemId))) continue;
      u.LinkGasTanks(number);
      break;
    }
  }
  if (OnHouseFloor()) {
    u.RecomputeAllOffsets();
    RefreshRetained(true);
  }
}

// 62/5: a piece put into another piece.
struct TPutInto {
  uint16_t Number = 0, ItemId = 0, Carrier = 0;
  void Read(TMessageView& m) {
    Number = m.ReadWord();
    ItemId = m.ReadWord();
    Carrier = m.ReadWord();
  }
};

// Only an empty record is filled, so a repeated message, or one for a number already in use,
// changes nothing. The piece gets a grid record but no sprite.
void RevPutInto(const TMessageContext&, const TPutInto& f) {
  TRE_FurnitureMng* grid = M().Grid;
  if (!grid || f.Number < 1 || f.Number > TUtensilManage::kSlots) return;
  // A piece inside another stands on no cell, so the placement test (which would refuse
  // its empty position as off the floor) is not asked: the record is taken as it is and
  // linked, or left out altogether when the carrier cannot take it.
  if (grid->Record(f.Number).ItemId != 0 || !FurnitureItemOf(M().Items, f.ItemId).Known) return;
  FurnitureRecord r;
  r.ItemId = f.ItemId;
  grid->SetRecord(f.Number, r);
  ++grid->Count;
  // The record must exist before LinkChild can tie it to the carrier. A result of 0 means it was
  // not taken, and both the record and the count are put back as they were.
  if (grid->LinkChild(f.Number, f.Carrier) == 0) {
    grid->SetRecord(f.Number, FurnitureRecord{});
    --grid->Count;
  }
  RefreshRecipe();
}

// 62/16: a piece stored off the grid.
struct TStored {
  uint16_t Number = 0;
  uint8_t Value = 0;
  void Read(TMessageView& m) {
    Number = m.ReadWord();
    Value = m.ReadByte();
  }
};

// Takes the piece off the floor but keeps its record under the same number, now with a Retained
// value and no position. 62/17 can put it back from there.
void RevStoreUtensil(const TMessageContext&, const TStored& f) {
  TUtensilManage& u = M();
  if (!u.Grid || f.Number < 1 || f.Number > TUtensilManage::kSlots) return;
  FurnitureRecord r = u.Grid->Record(f.Number);
  // An empty record, or one that already has this value, is left alone, so a repeated message does
  // not free cells a second time.
  if (r.ItemId == 0 || r.Retained == f.Value) return;
  // The cells are cleared while the record still holds its position, before the coordinates are
  // zeroed below. A piece already retained stands on no cells, and clearing its footprint would
  // hit whatever is at the zero position.
  if (r.Retained == 0) u.Grid->MarkFootprint(r, 0, PlayerFloor());
  r.X = r.Y = r.Z = 0;
  r.Retained = f.Value;
  u.Grid->SetRecord(f.Number, r);
  // The sprite has to be found before the number's slot entry is zeroed. Afterwards the slot is
  // free for another piece, while the grid record stays.
  if (const uint16_t slot = u.FindByNumber(f.Number); slot != 0) {
    u.SlotOfRecord[f.Number] = 0;
    ResetUtensil(u.Utensils[slot]);
    if (u.PlacedCount > 0) --u.PlacedCount;
  }
  RefreshRetained(true);
}

// 62/17: a piece put back on the grid.
struct TRestored {
  uint16_t Number = 0;
  int32_t X = 0, Y = 0, Z = 0;
  uint8_t Turned = 0, Floor = 0;
  void Read(TMessageView& m) {
    Number = m.ReadWord();
    X = m.ReadLong();
    Y = m.ReadLong();
    Z = m.ReadLong();
    Turned = m.ReadByte();
    Floor = m.ReadByte();
  }
};

// Puts the piece back by removing it and adding it anew with the changed record, so it passes the
// normal placement. The new sprite knows nothing of its contents, so the links and goods points
// are rebuilt from the client tables.
void RevRestoreUtensil(const TMessageContext&, const TRestored& f) {
  TUtensilManage& u = M();
  if (!u.Grid || f.Number < 1 || f.Number > TUtensilManage::kSlots) return;
  FurnitureRecord r = u.Grid->Record(f.Number);
  r.X = f.X;
  r.Y = f.Y;
  r.Z = f.Z;
  r.Turned = f.Turned;
  r.Floor = f.Floor;
  r.Retained = 0;
  // The record was copied above, before this call, because the removal takes the stored one away.
  u.RemoveUtensil(f.Number);
  const uint16_t slot = u.AddUtensil(r, f.Number, 0);
  if (slot != 0) {
    TGdUtensil& s = u.Utensils[slot];
    s.Links.fill(0);
    const uint16_t id = static_cast<uint16_t>(r.ItemId);
    // Enters the table index of what lies on each place of this utensil into the sprite's links.
    // The place test keeps the index inside the 11 links, and the table indexes fit a byte since
    // the longest table has 61 entries. With `needsItem` false, places without an item are linked
    // too.
    const auto link = [&](auto& table, bool needsItem) {
      for (size_t i = 1; i < table.size(); ++i) {
        const auto& e = table[i];
        if (e.UtensilNumber != f.Number || e.Place < 1 || e.Place > 10) continue;
        // Chosen at compile time by the table's entry type: TStallGoods names its item GoodsItem,
        // while TUtensilHolding names it ItemId.
        if constexpr (requires { e.GoodsItem; }) {
          if (needsItem && e.GoodsItem == 0) continue;
        } else {
          if (needsItem && e.ItemId == 0) continue;
        }
        s.Links[e.Place] = static_cast<uint8_t>(i);
      }
    };
    const int selling = TFItem::GetSellingUtensilKind(id);
    if (selling == 1) {
      link(u.StallGoods, true);
      for (size_t i = 1; i < u.StallGoods.size(); ++i) {
        TStallGoods& g = u.StallGoods[i];
        if (g.GoodsItem == 0 || g.UtensilNumber != f.Number) continue;
        // Goods lie in a row along the piece, 32 across and 15 up or down per place. For place 3
        // on a sprite at (100, 200), p is 2: unturned gives (100+64, 200+30-30) = (164, 200),
        // turned gives (100+64-25, 200-30-15) = (139, 155).
        const int p = g.Place - 1;
        g.GoodsMapX = s.WorldX + p * 32 - (r.Turned == 1 ? 25 : 0);
        g.GoodsMapY = r.Turned == 1 ? s.WorldY - p * 15 - 15 : s.WorldY + p * 15 - 30;
      }
    } else if (selling == 3) {
      link(u.ShowcaseGoods, true);
      for (size_t i = 1; i < u.ShowcaseGoods.size(); ++i) {
        TStallGoods& g = u.ShowcaseGoods[i];
        if (g.GoodsItem == 0 || g.UtensilNumber != f.Number) continue;
        // The same row with other offsets. Place 3 at (100, 200) gives (100+64-18, 200+30-24) =
        // (146, 206) unturned and (100+64-15, 200-45+6) = (149, 161) turned.
        const int p = g.Place - 1;
        g.GoodsMapX = s.WorldX + p * 32 - (r.Turned == 1 ? 15 : 18);
        g.GoodsMapY = r.Turned == 1 ? s.WorldY - g.Place * 15 + 6 : s.WorldY + p * 15 - 24;
      }
    } else if (u.Items && u.Items->IsVendingMachineUtensil(id)) {
      link(u.VendingGoods, true);
    } else if (u.Items && u.Items->GetStorageUtensilKind(id) != 0) {
      link(u.CupboardRecords, false);
    } else if (u.Items && u.Items->GetBedCapacity(id) != 0) {
      link(u.BedPlaces, false);
    } else if (id == 39057 || id == 39764) {
      link(u.CapsuleRecords, true);
    }
    u.ComputeStackOffset(slot);
  }
  RefreshRetained(true);
}

// Gives a pointer to the stored text itself, so callers change it in place. It is null when the id
// is neither the player nor a figure in WHumManage.
std::string* DoorplateOf(int32_t id) {
  if (OwnPlayer(id)) return &g_Player->DoorplateText;
  TWorldPlayer* entry = WHumManage ? WHumManage->FindById(id) : nullptr;
  return entry ? &entry->DoorplateText : nullptr;
}

void RevDoorplateCleared(const TMessageContext&, const TLongField& f) {
  if (std::string* text = DoorplateOf(f.Value)) text->clear();
}

// 62/46: doorplate texts, each kept within 14 bytes on a whole character.
struct TDoorplates {
  std::vector<std::pair<int32_t, std::string>> Entries;
  void Read(TMessageView& m) {
    while (m.cursor() <= m.size() && Entries.size() < kMaxDoorplates) {
      const int32_t id = m.ReadLong();
      const std::string_view text = m.ReadString();
      // An entry cut off by the end of the message is dropped whole; those read before it stay in
      // the list.
      if (m.IsShort()) return;
      Entries.emplace_back(id, std::string(CutBig5(text, kDoorplateLimit)));
    }
  }
};

void RevDoorplates(const TMessageContext&, const TDoorplates& f) {
  for (const auto& [id, text] : f.Entries) {
    std::string* plate = DoorplateOf(id);
    if (!plate) return;
    *plate = text;
  }
}

// Shows the notice and removes nothing. The name comes from the placed sprite, so the message has
// to arrive while the piece still stands; otherwise the name of item 0 is used.
void RevBroken(const TMessageContext&, const TByteField& f) {
  const uint16_t slot = M().FindByNumber(f.Value);
  const uint16_t item = slot != 0 ? static_cast<uint16_t>(M().Utensils[slot].ItemId) : 0;
  // The limit of 30 bytes leaves 14 for the name, as the eight Big5 characters after it take 16.
  Notice(Within(ItemName(item), "因損壞而消失了！"_b5, 30), 3000);
}

// 62/52: a piece sent to the tent pick-up area.
struct TTentDelivery {
  uint16_t Number = 0;
  uint8_t Retained = 0;
  uint16_t ItemId = 0;
  uint8_t Create = 0;
  void Read(TMessageView& m) {
    Number = m.ReadWord();
    Retained = m.ReadByte();
    ItemId = m.ReadWord();
    Create = m.ReadByte();
  }
};

bool AnyRetained() {
  if (!M().Grid) return false;
  for (int i = 1; i <= TRE_FurnitureMng::kSlots; ++i) {
    const FurnitureRecord& r = M().Grid->Record(i);
    if (r.ItemId != 0 && r.Retained != 0) return true;
  }
  return false;
}

// The notice is shown in any scene, before the number is checked. The new record holds just the
// item and the Retained value, so it has no position and gets no sprite.
void RevTentDelivery(const TMessageContext&, const TTentDelivery& f) {
  Notice(ItemName(f.ItemId) + " " + "已送至帳棚傢俱提領區"_b5, 1200);
  TUtensilManage& u = M();
  if (!u.Grid || f.Number < 1 || f.Number > TUtensilManage::kSlots) return;
  const bool own = InHomeScene() && u.InOwnHome();
  FurnitureRecord replacement;
  replacement.ItemId = f.ItemId;
  replacement.Retained = f.Retained;
  // A number in use is overwritten in the own home while no record is retained, and the count
  // stays because the number was already counted. An empty number is filled when Create is 1, and
  // there the count grows.
  if (u.Grid->Record(f.Number).ItemId != 0) {
    if (own && !AnyRetained()) {
      u.Grid->SetRecord(f.Number, replacement);
      RefreshRetained(false);
    }
  } else if (f.Create == 1) {
    u.Grid->SetRecord(f.Number, replacement);
    ++u.Grid->Count;
    if (own) RefreshRetained(false);
  }
}

// 62/53: a use counter (kind 1) or the work flags (kind 2).
struct TStateFields {
  uint8_t Kind = 0, A = 0, B = 0;
  // The kind decides how many bytes follow: two for kind 1, one for kind 2. No further byte is
  // read for another kind.
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    if (Kind == 1) {
      A = m.ReadByte();
      B = m.ReadByte();
    } else if (Kind == 2) {
      A = m.ReadByte();
    }
  }
};

void RevFurnitureState(const TMessageContext&, const TStateFields& f) {
  TUtensilManage& u = M();
  if (f.Kind == 1) {
    // For kind 1, A is the utensil number and B the new counter. The number is checked before it
    // indexes the grid, and items without a counter are left as they are.
    if (f.A == 0 || !u.Grid || f.A > TUtensilManage::kSlots) return;
    FurnitureRecord r = u.Grid->Record(f.A);
    if (!TFItem::HasFurnitureState(r.ItemId)) return;
    r.State = f.B;
    u.Grid->SetRecord(f.A, r);
  } else if (f.Kind == 2 && g_Player) {
    g_Player->WorkFlags = f.A;
    g_Player->HasWorkFlags = f.A != 0;
    // The workbench bits and their done mark are reset before CollectHomeUtensilFlags runs, so it
    // does not start from values gathered under the earlier flags.
    g_Player->WorkbenchBits = 0;
    g_Player->WorkbenchBitsDone = false;
    g_Player->CollectHomeUtensilFlags();
  }
}

// 62/56: rental notices.
struct TRental {
  uint8_t Kind = 0;
  uint16_t ItemId = 0;
  uint8_t RentalKind = 0;
  int32_t Minutes = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    if (Kind == 1 || Kind == 2) ItemId = m.ReadWord();
    if (Kind == 5) {
      RentalKind = m.ReadByte();
      Minutes = m.ReadLong();
    }
  }
};

// The byte limits of the lines are built around a name of up to 14 bytes. In kind 1 the opening
// words take 6, so 6+14 = 20, and the 14 bytes of the validity text then make 34.
void RevRentalNotice(const TMessageContext&, const TRental& f) {
  switch (f.Kind) {
    case 1: {
      PlaySoundFile("sound\\wav0152.wav");
      std::string line = Within("已租用"_b5, ItemName(f.ItemId), 20);
      ChatLine(0, Within(line, ", 有效時間30天"_b5, 34));
      ChatLine(g_Player ? g_Player->Id : 0, "傢俱已存放至帳棚提領區中"_b5);
      break;
    }
    case 2:
      ChatLine(0, Within("系統回收已到期租用傢俱:"_b5, ItemName(f.ItemId), 37));
      break;
    case 3:
      Notice("可存放家具的空間不足"_b5, 2000);
      break;
    case 4:
      Notice("該類型道具使用中"_b5, 2000);
      break;
    case 5: {
      const uint16_t item = TFItem::RentedUtensilOfKind(f.RentalKind);
      // Minutes counts the time used up of a 30-day rental, 30*1440 = 43200. With 40000 used, 3200
      // are left: 3200/1440 = 2 days, (3200/60)%24 = 53%24 = 5 hours and 3200%60 = 20 minutes. The
      // days are left out when there are none.
      const int64_t left = 43200 - static_cast<int64_t>(f.Minutes);
      std::string line = Within("租用傢俱:"_b5, ItemName(item), 23);
      line = Within(line, ",剩餘使用時間"_b5, 36);
      if (left / 1440 > 0) line += std::to_string(left / 1440) + "天"_b5;
      line += std::to_string((left / 60) % 24) + "時"_b5;
      line += std::to_string(left % 60) + "分"_b5;
      ChatLine(0, line);
      break;
    }
    default:
      break;
  }
}

// 62/60: the firecracker goes off.
struct TFloorNumber {
  uint8_t Floor = 0, Number = 0;
  void Read(TMessageView& m) {
    Floor = m.ReadByte();
    Number = m.ReadByte();
  }
};

// Finds the sprite for a utensil number and checks that it still shows the expected item. A
// message for a piece that has been replaced or removed meanwhile gives null and animates nothing.
TGdUtensil* SpriteOfNumber(uint8_t number, uint16_t item) {
  if (number > TUtensilManage::kSlots) return nullptr;
  const uint8_t slot = M().SlotOfRecord[number];
  if (slot == 0) return nullptr;
  TGdUtensil& s = M().Utensils[slot];
  return s.ItemId == item ? &s : nullptr;
}

// A firecracker on the other floor is neither shown nor heard. Only the state is set here; the
// frames move on through AdvanceUtensilAnimation as the piece is drawn.
void RevFirecracker(const TMessageContext&, const TFloorNumber& f) {
  if (f.Floor != PlayerFloor()) return;
  if (TGdUtensil* s = SpriteOfNumber(f.Number, kFirecracker)) {
    s->AnimState = 4;
    PlaySoundFile("sound\\SEB0017.wav");
  }
}

// 62/61: the cuckoo clock (kind 1) or the world clock (kind 2).
struct TClockFields {
  uint8_t Kind = 0, Floor = 0, Number = 0;
  double Time = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    if (Kind == 1) {
      Floor = m.ReadByte();
      Number = m.ReadByte();
    } else if (Kind == 2) {
      Time = m.ReadDouble();
    }
  }
};

void RevCuckooClock(const TMessageContext&, const TClockFields& f) {
  if (f.Kind == 1) {
    if (f.Floor != PlayerFloor()) return;
    if (TGdUtensil* s = SpriteOfNumber(f.Number, kCuckooClock)) {
      s->AnimState = 1;
      PlaySoundFile("sound\\wav1510.wav");
    }
    return;
  }
  // The finite test is needed beside the range test, because a NaN fails both comparisons and
  // would otherwise get through to the integer conversion.
  if (f.Kind != 2) return;
  // A time the calendar cannot hold shows nothing rather than a made-up hour.
  if (!std::isfinite(f.Time) || f.Time < kFirstDay || f.Time >= kLastDay) return;
  // The whole part is the day and the fraction the time of day, read without its sign for days
  // before the start date. For 45000.75 the fraction 0.75 gives 64800000 ms, or 64800 seconds,
  // shown as 18:00:00.
  const double fraction = std::fabs(f.Time - std::trunc(f.Time));
  // A time within half a millisecond of midnight can round up to 86400000. The remainder turns
  // that into 00:00:00 instead of 24:00:00.
  const auto ms = static_cast<int64_t>(std::nearbyint(fraction * 86400000.0)) % 86400000;
  const int64_t seconds = ms / 1000;
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>((seconds / 60) % 60), static_cast<int>(seconds % 60));
  Notice("星砂標準時間 "_b5 + clock, 2000);
}

// 62/255: the elevator stops.
struct TElevator {
  uint8_t Kind = 0;
  uint16_t Number = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    if (Kind == 1) Number = m.ReadWord();
  }
};

void RevElevator(const TMessageContext&, const TElevator& f) {
  // The number comes as a word but SpriteOfNumber takes a byte, so the range is tested before the
  // cast; without that, 257 would be taken for utensil 1.
  if (f.Kind != 1 || f.Number > TUtensilManage::kSlots) return;
  if (TGdUtensil* s = SpriteOfNumber(static_cast<uint8_t>(f.Number), kElevatorItem))
    s->AnimState = 0;
}

// The requests built from the request parameters.
bool BuildPlace(TMessageWriter& w, uint8_t, int32_t) {
  const FurnitureRecord& r = M().PendingRecord;
  w.Byte(static_cast<uint8_t>(M().PendingNumber)).Long(r.X).Long(r.Y).Long(r.Z).Byte(r.Turned);
  return true;
}

bool BuildWordNumber(TMessageWriter& w, uint8_t, int32_t) {
  w.Word(M().PendingNumber);
  return true;
}

bool BuildMove(TMessageWriter& w, uint8_t, int32_t) {
  const FurnitureRecord& r = M().PendingRecord;
  w.Word(M().PendingNumber).Long(r.X).Long(r.Y).Long(r.Z).Byte(r.Turned);
  return true;
}

bool BuildIntoPiece(TMessageWriter& w, uint8_t, int32_t) {
  w.Byte(static_cast<uint8_t>(M().PendingNumber)).Word(M().PendingSecond);
  return true;
}

// The number and the count go out as single bytes, so higher bits of either field are lost.
bool BuildRecycleBag(TMessageWriter& w, uint8_t, int32_t) {
  w.Byte(static_cast<uint8_t>(M().PendingNumber))
      .Byte(static_cast<uint8_t>(M().PendingCount))
      .Word(M().PendingSecond);
  return true;
}

bool BuildDiscard(TMessageWriter& w, uint8_t, int32_t) {
  w.Word(M().PendingNumber).Word(M().PendingSecond);
  return true;
}

bool BuildByteNumber(TMessageWriter& w, uint8_t, int32_t) {
  w.Byte(static_cast<uint8_t>(M().PendingNumber));
  return true;
}

// The bag request's fields in the same order, with the warehouse list word added at the end.
bool BuildRecycleWarehouse(TMessageWriter& w, uint8_t, int32_t) {
  w.Byte(static_cast<uint8_t>(M().PendingNumber))
      .Byte(static_cast<uint8_t>(M().PendingCount))
      .Word(M().PendingSecond)
      .Word(M().WarehouseListWord);
  return true;
}

// Sends the text as the body unchanged, so whoever fills PendingText lays out the fields of the
// sub it is meant for.
bool BuildPendingText(TMessageWriter& w, uint8_t, int32_t) {
  w.Bytes(M().PendingText);
  return true;
}

}  // namespace

THousingLinks HousingLinks;

// Tries the recycling on a scratch copy first, and the real grid is not touched here. Source 0 is
// the bag and 1 the warehouse; another value does nothing.
void TUtensilManage::ConfirmRecycle() {
  if (M().RecycleSource == 0) {
    if (!ItemGrid) return;
    // The copy has the same table, stack limit and capacity as the bag, so its answer about free
    // room holds for the real one.
    TRE_ItemGrid scratch(ItemGrid->ItemTable, ItemGrid->StackLimit, ItemGrid->Capacity);
    ItemGrid->CopyTo(&scratch);
    // The pieces come out before room is sought, since they may free the very slot the token
    // needs: in a full bag, recycling a whole stack leaves one slot empty. If they cannot be
    // removed, nothing is sent and no notice appears.
    if (!scratch.RemoveItem(M().PendingNumber, M().PendingCount)) return;
    if (scratch.FindFreeSlot(TUtensilManage::kRecycleToken) != 0) {
      if (FConnect) FConnect->SedMessage(kHomeMajor, 5, 0);
    } else {
      Notice("物品欄沒有足夠的空間可供回收"_b5, 1500);
    }
  } else if (M().RecycleSource == 1) {
    if (!Re_GarageForm) return;
    TRE_ItemGrid scratch(Re_GarageForm->Grid.ItemTable, Re_GarageForm->Grid.StackLimit,
                         Re_GarageForm->Grid.Capacity);
    Re_GarageForm->Grid.CopyTo(&scratch);
    if (!scratch.RemoveItem(M().PendingNumber, M().PendingCount)) return;
    if (scratch.FindFreeSlot(TUtensilManage::kRecycleToken) != 0) {
      if (FConnect) FConnect->SedMessage(kHomeMajor, 12, 0);
    } else {
      Notice("倉庫沒有足夠的空間可供回收"_b5, 1500);
    }
  }
}

// BuildDiscard adds PendingNumber and PendingSecond, which must still hold the values the question
// was asked for.
void TUtensilManage::ConfirmDiscard() {
  if (FConnect) FConnect->SedMessage(kHomeMajor, 6, 0);
}

namespace {

// A handler whose message may change the placed utensils: the figures' seat table follows.
template <typename Fields, typename Apply>
TMessageHandler Synced(Apply apply) {
  return Decoded<Fields>([apply](const TMessageContext& context, const Fields& fields) {
    apply(context, fields);
    SyncUtensilSeats();
  });
}

}  // namespace

// Handlers and builders are numbered apart, so one sub can mean different things each way: 4
// coming in is the whole home, 4 going out puts a piece into another. A new handler that adds,
// moves or removes pieces belongs under Synced; the ones under Decoded leave the placement alone.
void InstallUtensilMessages(TFConnect& c) {
  constexpr uint8_t h = kHomeMajor;
  c.RegisterHandler(h, 1, Synced<TPlaced>(RevPlaced));
  c.RegisterHandler(h, 2, Synced<TNumber>(RevRemoved));
  c.RegisterHandler(h, 3, Synced<TMoved>(RevMoved));
  c.RegisterHandler(h, 4, Synced<TLayout>(RevLayout));
  c.RegisterHandler(h, 5, Synced<TPutInto>(RevPutInto));
  c.RegisterHandler(h, 16, Synced<TStored>(RevStoreUtensil));
  c.RegisterHandler(h, 17, Synced<TRestored>(RevRestoreUtensil));
  // Sub 18 is accepted and changes nothing.
  c.RegisterHandler(h, 18, [](const TMessageContext&, TMessageView&) {});
  c.RegisterHandler(h, 45, Decoded<TLongField>(RevDoorplateCleared));
  c.RegisterHandler(h, 46, Decoded<TDoorplates>(RevDoorplates));
  c.RegisterHandler(h, 49, Decoded<TByteField>(RevBroken));
  c.RegisterHandler(h, 52, Synced<TTentDelivery>(RevTentDelivery));
  c.RegisterHandler(h, 53, Decoded<TStateFields>(RevFurnitureState));
  c.RegisterHandler(h, 56, Decoded<TRental>(RevRentalNotice));
  c.RegisterHandler(h, 60, Decoded<TFloorNumber>(RevFirecracker));
  c.RegisterHandler(h, 61, Decoded<TClockFields>(RevCuckooClock));
  c.RegisterHandler(h, 255, Decoded<TElevator>(RevElevator));

  c.RegisterBuilder(h, 1, BuildPlace);
  c.RegisterBuilder(h, 2, BuildWordNumber);
  c.RegisterBuilder(h, 3, BuildMove);
  c.RegisterBuilder(h, 4, BuildIntoPiece);
  c.RegisterBuilder(h, 5, BuildRecycleBag);
  c.RegisterBuilder(h, 6, BuildDiscard);
  c.RegisterBuilder(h, 10, BuildByteNumber);
  c.RegisterBuilder(h, 11, BuildByteNumber);
  c.RegisterBuilder(h, 12, BuildRecycleWarehouse);
  c.RegisterBuilder(h, 14, BuildWordNumber);
  // These five subs share one builder, as their bodies are prepared in PendingText beforehand.
  for (uint8_t sub : {22, 23, 25, 26, 59}) c.RegisterBuilder(h, sub, BuildPendingText);
  c.RegisterBuilder(h, 64, BuildWordNumber);
  c.RegisterBuilder(h, 65, BuildWordNumber);
  InstallUtensilUseRequests(c);
  InstallPillarMessages(c);
  InstallGoodsMessages(c);
  InstallHomeStallMessages(c);
}
