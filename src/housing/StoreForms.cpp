/*
 * Runs the windows of the home's storage furniture: cupboard, bookcase, book desk, ice box family,
 * pledge box and bed. A put or take checks what is known locally, stores the request in the window
 * (RequestText, or PutCell and PutBagSlot) and calls SendStore; the builders from
 * InstallStoreRequests then read it back from that window. Cells are not changed by a request: the
 * functions for the messages' answers refill them later. Caller code must set a window's utensil
 * or record number, and the cupboard's Kind, before Show, because the contents are looked up
 * through it.
 */
#include "housing/StoreForms.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/FigureDataNeighbours.h"
#include "characters/PetMessageNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "housing/HomeState.h"
#include "housing/HomeStores.h"
#include "housing/UtensilManage.h"
#include "hud/MainChecks.h"
#include "hud/Re_MiniPetInfo.h"
#include "items/AC_Item.h"
#include "items/CY_EquipImage.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "items/RE_ItemGrid.h"
#include "items/RE_MakeThingForm.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Loader.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_RowRecord.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"

// These stay null until a window is made, so hooks, answers and builders test them at the time of
// use.
TTH_UseCupboardForm* TH_UseCupboardForm = nullptr;
TTH_UseBookCaseForm* TH_UseBookCaseForm = nullptr;
TTH_UseBookDeskForm* TH_UseBookDeskForm = nullptr;
THL_IceBoxForm* HL_IceBoxForm = nullptr;
THL_PledgeBoxForm* HL_PledgeBoxForm = nullptr;
TTH_UseBedForm* TH_UseBedForm = nullptr;

namespace {

constexpr uint8_t kCupboardPut = 41;
constexpr uint8_t kCupboardTake = 42;
constexpr uint8_t kBedDeposit = 43;
constexpr uint8_t kBedTakeBack = 44;
constexpr uint8_t kChestRequest = 52;
constexpr uint8_t kBookCasePut = 9;
constexpr uint8_t kBookCaseTake = 10;
constexpr uint8_t kBookDeskPut = 11;
constexpr uint8_t kBookDeskTake = 12;
constexpr uint8_t kStoringLock = 7;  // the trade safety lock's action of storing
constexpr int kBedPlaces = 4;
constexpr int kRestRecords = 6;
// Link bytes from 249 to 254 are marks and not record numbers. A marked place counts as taken
// because it is not 0, yet it lists no pet.
constexpr uint8_t kFirstMark = 249;
constexpr uint8_t kLastMark = 254;
constexpr uint8_t kBedPanelSource = 3;

// Without a connection the request is dropped silently.
void SendStore(uint8_t major, uint8_t sub, int32_t variant = 0) {
  if (FConnect != nullptr) FConnect->SedMessage(major, sub, variant);
}

// The string is used as a byte buffer; its length is explicit, so zero bytes inside it are kept.
std::string Pack(std::initializer_list<uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Low byte first: 300 becomes 0x2C, 0x01.
std::string Word(uint16_t v) {
  return Pack({static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)});
}

TCY_EquipImage* MakeStoreCell(TSe_GrBasic& owner, uint8_t role, int tag, int32_t size) {
  auto* cell = TSe_GrBasic::Create<TCY_EquipImage>(owner);
  cell->SetRole(role, 255);
  // The tag is the cell's number, which the press handlers receive as the place to take from.
  cell->Tag = tag;
  cell->Width = size;
  cell->Height = size;
  cell->CanDrag = false;
  cell->ItemId = 0;
  cell->Count = 0;
  cell->PicIndex = -1;
  return cell;
}

// Item 0 empties the cell: count 0 and no picture, whatever count was passed. The hint is touched
// only when `named` is set, so unnamed cells keep the hint they had.
void FillCell(TCY_EquipImage& cell, uint16_t itemId, int count, bool named) {
  cell.ItemId = itemId;
  cell.Count = itemId != 0 ? count : 0;
  cell.PicIndex = itemId != 0 && FItem != nullptr ? FItem->GetIconIndex(itemId) : -1;
  if (named) cell.Hint = itemId != 0 && FItem != nullptr ? FItem->GetName(itemId) : std::string();
  if (itemId != 0) cell.PlaceItemPicture();
}

// Sets the picture and size, either centred on the 800 x 600 screen or at the present position
// pushed back inside it. A window 209 wide at left 700 moves to 591; the final max keeps it from
// going below 0.
void Skin(TSe_FixedForm& form, const char* picture, int32_t w, int32_t h, bool centre) {
  const int32_t left = centre ? (800 - w) / 2 : std::min(form.Left, 800 - w);
  const int32_t top = centre ? (600 - h) / 2 : std::min(form.Top, 600 - h);
  form.SetPicture(picture, std::max(left, 0), std::max(top, 0), w, h, true, 0, 0, w, h);
  form.Width = w;
  form.Height = h;
}

// Looks the utensil up by number at each call and gives null when it is not on the floor, as slot
// 0 means not found. Callers fetch it afresh instead of keeping the pointer.
TGdUtensil* StoreSprite(uint16_t number) {
  const uint16_t slot = UtensilManage.FindByNumber(number);
  return slot != 0 ? &UtensilManage.Utensils[slot] : nullptr;
}

uint16_t GridItem(int record) {
  // Record numbers start at 1, so 0 and anything past kSlots count as no item.
  if (UtensilManage.Grid == nullptr || record < 1 || record > TUtensilManage::kSlots) return 0;
  return static_cast<uint16_t>(UtensilManage.Grid->Record(record).ItemId);
}

bool BagRoomFor(uint16_t itemId) {
  return ItemGrid != nullptr && ItemGrid->FindFreeSlot(itemId) != 0;
}

void DrawPicture(const char* name, int32_t x, int32_t y) {
  if (CachePicDB == nullptr) return;
  // A picture name that is not found gives a negative index and draws nothing.
  const int32_t pic = CachePicIndex(name);
  if (pic >= 0) CachePicDB->DrawPic(pic, x, y, true);
}

}  // namespace

// --- the cupboard ------------------------------------------------------------------------

TTH_UseCupboardForm::TTH_UseCupboardForm() {
  Name = "TTH_UseCupboardForm";
  SetVisible(false);
  Skin(*this, "Form_Cupboard_1", 209, 155, true);
  // Eleven cells are made for ten places, so that a cell's index equals its place number; cell 0
  // is hidden below.
  for (int i = 0; i <= 10; ++i) {
    Cells[i] = MakeStoreCell(*this, kCupboardRole, i, 32);
    Cells[i]->OnMouseDownTag = [this](int32_t tag) { TakeToBag(tag); };
  }
  Cells[0]->SetVisible(false);
  MakePictureButton(
      *this, "Btn_Close_S_1", 159, 26, 18, 18, [this] { Hide(); }, "[ESC]");
  CloseButton = MakePictureButton(*this, "Btn_Close_1", 75, 118, 56, 20, [this] { Hide(); });
}

void TTH_UseCupboardForm::Show() {
  // A refusal by the safety lock leaves the window unshown and its cells untouched.
  if (CheckTradeSafetyLock(kStoringLock, true, 0)) return;
  const bool five = Kind == 1;
  // Not centred, so a window the player has moved stays where it is, apart from being kept on the
  // screen.
  Skin(*this, five ? "Form_Cupboard_1" : "Form_Cupboard_2", 209, five ? 155 : 179, false);
  const int32_t top = five ? 73 : 64;
  for (int i = 1; i <= 10; ++i) {
    TCY_EquipImage& cell = *Cells[i];
    // Five cells to a row, 34 pixels apart: in the ten-place window cell 7 is at x = 18 + 34 = 52,
    // y = 64 + 34 = 98.
    cell.SetPosition(18 + 34 * ((i - 1) % 5), top + 34 * ((i - 1) / 5));
    cell.SetVisible(i <= Places());
    // Emptied first, because the same window serves one cupboard after another and a place without
    // a link is not filled below.
    FillCell(cell, 0, 0, false);
  }
  if (const TGdUtensil* s = StoreSprite(UtensilNumber)) {
    for (int p = 1; p <= Places(); ++p) {
      // A link is an index into CupboardRecords. Values of 0 or past the end are skipped, which
      // leaves the cell empty.
      const uint8_t link = s->Links[static_cast<size_t>(p)];
      if (link >= 1 && link < UtensilManage.CupboardRecords.size())
        SetCell(p, UtensilManage.CupboardRecords[link].Record);
    }
  }
  CloseButton->SetPosition(75, five ? 118 : 143);
  TSe_FixedForm::Show();
}

bool TTH_UseCupboardForm::PlaceTaken(int place) const {
  const TGdUtensil* s = StoreSprite(UtensilNumber);
  // Any link other than 0 means taken. A utensil that is not found reports every place as free, so
  // Full is false for it.
  return s != nullptr && place >= 1 && place <= 10 && s->Links[static_cast<size_t>(place)] != 0;
}

bool TTH_UseCupboardForm::Full() const {
  for (int p = 1; p <= Places(); ++p)
    if (!PlaceTaken(p)) return false;
  return true;
}

void TTH_UseCupboardForm::PutFromBag(uint8_t bagSlot, int cell) {
  int place = cell;
  // The wanted place is used when it is valid and free; otherwise the first free one is. With
  // places 1 and 2 taken, asking for 2 gives 3.
  if (place < 1 || place > Places() || PlaceTaken(place)) {
    place = 0;
    for (int p = 1; p <= Places() && place == 0; ++p)
      if (!PlaceTaken(p)) place = p;
  }
  if (place == 0) return SystemNotice("已經滿了，無法再放入了"_b5, 2000);
  // Utensil number low byte first, then bag slot and place: number 300, slot 5, place 2 gives 2C
  // 01 05 02. It must be set before SendStore, since the builder copies it into the message.
  RequestText = Word(UtensilNumber) + Pack({bagSlot, static_cast<uint8_t>(place)});
  SendStore(kHomeMajor, kCupboardPut);
}

void TTH_UseCupboardForm::TakeToBag(int cell) {
  const TGdUtensil* s = StoreSprite(UtensilNumber);
  if (s == nullptr || cell < 1 || cell > Places()) return;
  const uint8_t link = s->Links[static_cast<size_t>(cell)];
  // The link is checked before it is used as an index, as it may be 0 or lie outside the records.
  if (link < 1 || link >= UtensilManage.CupboardRecords.size()) return;
  const uint16_t item = UtensilManage.CupboardRecords[link].ItemId;
  if (item == 0) return;
  // Bag room is tested for this very item before anything is sent.
  if (!BagRoomFor(item)) return SystemNotice("物品欄已滿"_b5, 2000);
  RequestText = Word(UtensilNumber) + Pack({static_cast<uint8_t>(cell)});
  SendStore(kHomeMajor, kCupboardTake);
}

void TTH_UseCupboardForm::SetCell(int cell, std::string_view block) {
  // The kind is taken from the furniture the record stands for; if it is no storage piece, or the
  // item table is missing, the cell is left alone.
  const int kind =
      FItem != nullptr
          ? FItem->GetStorageUtensilKind(EffectiveFurnitureId(FItem, GridItem(UtensilNumber)))
          : 0;
  if (kind == 0) return;
  // A five-place window fills places 1..5 only, a ten-place one 1..10.
  if (Kind == 1 ? (cell < 1 || cell > 5) : Kind == 2 ? (cell < 1 || cell > 10) : true) return;
  // Bytes past the end read as 0, so a short block gives empty values and no read outside it.
  const auto byte = [&](size_t at) {
    return at < block.size() ? static_cast<uint8_t>(block[at]) : uint8_t{0};
  };
  // Offsets 0 and 1 hold the item id, low byte first, and offset 2 the count.
  const uint16_t item = static_cast<uint16_t>(byte(0) | byte(1) << 8);
  TCY_EquipImage& c = *Cells[static_cast<size_t>(cell)];
  FillCell(c, item, byte(2), false);
  // The full set is kept in CellAttributes; the cell itself gets a copy of a part of it, without
  // Attr6, Attr8 and Attr15.
  const TItemAttributes a = StoredItemAttributes(block);
  CellAttributes[static_cast<size_t>(cell)] = a;
  c.Condition = a.Condition;
  c.Attr7 = a.Attr7;
  c.StartTime = a.StartTime;
  c.ForgeLevel = a.ForgeLevel;
  c.Attr11 = a.Attr11;
  c.LookItemId = a.LookItemId;
  c.SaddleLevel = a.SaddleLevel;
  c.Attr14 = a.Attr14;
}

void TTH_UseCupboardForm::ClearCell(int cell) {
  // Accepts all ten places whatever the Kind, unlike SetCell.
  if (cell < 1 || cell > 10) return;
  TCY_EquipImage& c = *Cells[static_cast<size_t>(cell)];
  FillCell(c, 0, 0, false);
  CellAttributes[static_cast<size_t>(cell)] = {};
  // The same attributes that SetCell writes are reset here; a new one has to be added in both, or
  // it would outlive its item.
  c.Condition = 0;
  c.Attr7 = 0;
  c.StartTime = 0;
  c.ForgeLevel = 0;
  c.Attr11 = 0;
  c.LookItemId = 0;
  c.SaddleLevel = 0;
  c.Attr14 = 0;
}

TItemAttributes StoredItemAttributes(std::string_view block) {
  // Positions count from 1 here, while SetCell counts offsets from 0: position 4 is block[3].
  // Position 0 or one past the end reads as 0.
  const auto byte = [&](size_t position) {
    return position >= 1 && position <= block.size() ? static_cast<uint8_t>(block[position - 1])
                                                     : uint8_t{0};
  };
  // Low byte first across two positions: 0x10 at 24 and 0x02 at 25 give 0x0210, or 528.
  const auto word = [&](size_t position) {
    return static_cast<uint16_t>(byte(position) | byte(position + 1) << 8);
  };
  // Two words, the low one first, so position 13 covers 13 to 16.
  const auto longWord = [&](size_t position) {
    return static_cast<uint32_t>(word(position)) | static_cast<uint32_t>(word(position + 2)) << 16;
  };
  TItemAttributes a;
  a.Condition = byte(4);
  a.Attr6 = longWord(13);
  a.Attr15 = word(21);
  a.Attr7 = word(24);
  a.Attr8 = word(26);
  // The start time is the raw eight bytes of a double at positions 28 to 35, read only when all of
  // them are there; otherwise the default of the structure stays.
  if (block.size() >= 27 + sizeof a.StartTime) {
    double start = 0;
    // memcpy is used because the bytes need not be aligned for a double.
    std::memcpy(&start, block.data() + 27, sizeof start);
    // Infinity and NaN become 0, so later arithmetic on the time cannot spread them.
    a.StartTime = std::isfinite(start) ? start : 0;
  }
  a.ForgeLevel = byte(36);
  a.Attr11 = byte(37);
  a.LookItemId = word(38);
  a.SaddleLevel = byte(40);
  a.Attr14 = byte(41);
  return a;
}

// --- the bookcase and the book desk -------------------------------------------------------

TBookStoreForm::TBookStoreForm(bool desk) : Desk(desk) {
  Name = desk ? "TTH_UseBookDeskForm" : "TTH_UseBookCaseForm";
  SetVisible(false);
  Skin(*this, "Form_Cupboard_2", 209, 155, true);
  for (int i = 0; i <= 10; ++i) {
    Cells[i] = MakeStoreCell(*this, desk ? kBookDeskRole : kBookCaseRole, i, 32);
    if (i > 0) Cells[i]->SetPosition(18 + 34 * ((i - 1) % 5), 64 + 34 * ((i - 1) / 5));
    Cells[i]->OnMouseDownTag = [this](int32_t tag) { TakeToBag(tag); };
  }
  Cells[0]->SetVisible(false);
  MakePictureButton(
      *this, "Btn_Close_S_1", 159, 26, 18, 18, [this] { Hide(); }, "[ESC]");
  MakePictureButton(*this, "Btn_Close_1", 74, 145, 56, 20, [this] { Hide(); });
}

void TBookStoreForm::Show() {
  // The cells are filled before the window appears, so it does not open with old contents.
  Refresh();
  TSe_FixedForm::Show();
}

void TBookStoreForm::Refresh() {
  for (int i = 1; i <= 10; ++i) {
    const uint16_t item = g_Player != nullptr ? (Desk ? g_Player->BookDesk
                                                      : g_Player->Bookcase)[static_cast<size_t>(i)]
                                              : 0;
    // These lists hold item ids alone, so a filled place always counts as one piece. Without a
    // player all cells are emptied.
    FillCell(*Cells[static_cast<size_t>(i)], item, item != 0 ? 1 : 0, false);
  }
}

void TBookStoreForm::Draw() {
  TSe_FixedForm::Draw();
  if (Desk) {
    DrawPicture("Icon_BookDesk_1", Left + 74, Top + 11);
  } else {
    DrawPicture("Icon_BookCase_1", Left + 75, Top + 13);
  }
}

void TBookStoreForm::PutFromBag(uint8_t bagSlot, int cell) {
  if (g_Player == nullptr) return;
  // A reference to the player's own list, so the free places are judged by its present state.
  const auto& list = Desk ? g_Player->BookDesk : g_Player->Bookcase;
  int place = cell;
  // A place that is out of range or taken is replaced by the first free one, as in the cupboard.
  if (place < 1 || place > 10 || list[static_cast<size_t>(place)] != 0) {
    place = 0;
    for (int p = 1; p <= 10 && place == 0; ++p)
      if (list[static_cast<size_t>(p)] == 0) place = p;
  }
  if (place == 0) return SystemNotice("已經滿了，無法再放入了"_b5, 2000);
  // Only bag slot and place: the books belong to the player, so no utensil number is needed, and
  // the sub tells bookcase from desk.
  RequestText = Pack({bagSlot, static_cast<uint8_t>(place)});
  SendStore(kStateMajor, Desk ? kBookDeskPut : kBookCasePut);
}

void TBookStoreForm::TakeToBag(int cell) {
  if (g_Player == nullptr || cell < 1 || cell > 10) return;
  const uint16_t item = (Desk ? g_Player->BookDesk : g_Player->Bookcase)[static_cast<size_t>(cell)];
  // An empty place ends here without a notice.
  if (item == 0) return;
  if (!BagRoomFor(item)) return SystemNotice("物品欄已滿"_b5, 2000);
  RequestText = Pack({static_cast<uint8_t>(cell)});
  SendStore(kStateMajor, Desk ? kBookDeskTake : kBookCaseTake);
}

// --- the ice box family and the pledge box -----------------------------------------------

namespace {

const TPlayer::TStoredItem* StoreEntry(int kind, int cell) {
  if (g_Player == nullptr) return nullptr;
  // Kind 5 is the pledge box with a list of its own; kinds 1 to 4 share HomeStores. Places count
  // from 1 in both, and null means there is no such place.
  if (kind == 5) {
    if (cell < 1 || cell > TPlayer::kPledgePlaces) return nullptr;
    return &g_Player->PledgeStore[static_cast<size_t>(cell)];
  }
  if (kind < 1 || kind > 4 || cell < 1 || cell > TPlayer::kStorePlaces) return nullptr;
  return &g_Player->HomeStores[static_cast<size_t>(kind)][static_cast<size_t>(cell)];
}

}  // namespace

// The put variant for the store kind; taking uses the next number. Kind 2 puts with 3 and takes
// with 4, while kind 4 uses 9 and 10 because 7 and 8 belong to the pledge box. For an unknown kind
// the put variant is 0, which the builder refuses.
int TChestForm::PutVariant() const {
  switch (StoreKind()) {
    case 1:
      return 1;
    case 2:
      return 3;
    case 3:
      return 5;
    case 4:
      return 9;
    case 5:
      return 7;
    default:
      return 0;
  }
}

void TChestForm::PutFromBag(uint8_t bagSlot, int cell) {
  // Bag slots count from 1; an invalid slot, or missing stores, ends the call silently.
  if (bagSlot < 1 || bagSlot > kBagSlots || PlayerStores == nullptr) return;
  const TThing& thing = PlayerStores->Bag[bagSlot];
  if (thing.ItemId == 0 || thing.Count == 0) return;
  // A locked slot ends the put here; the lock check is called with its second argument true, as
  // the cupboard's lock check is.
  if (ThingManage != nullptr && ThingManage->CheckSlotLocked(bagSlot, true, 0) != 0) return;
  if (cell < 1) return;
  // Tested before the upper bound of the cell, so an unsuitable item gets its notice even when the
  // cell number is too high.
  if (!StoreAccepts(StoreKind(), thing.ItemId)) return SystemNotice("此物品無法存放置"_b5, 1000);
  if (cell > CellCount()) return;
  int place = cell;
  // The wanted cell is kept only if its entry exists and is empty. Otherwise the loop takes the
  // first empty one, and a full store ends without a notice.
  if (const auto* e = StoreEntry(StoreKind(), place); e == nullptr || e->ItemId != 0) {
    place = 0;
    for (int p = 1; p <= CellCount() && place == 0; ++p)
      if (const auto* f = StoreEntry(StoreKind(), p); f != nullptr && f->ItemId == 0) place = p;
  }
  if (place == 0) return;
  // The builder reads these two fields, so they are set just before sending and reset just after;
  // outside a request they are 0.
  PutCell = static_cast<uint8_t>(place);
  PutBagSlot = bagSlot;
  SendStore(kHomeMajor, kChestRequest, PutVariant());
  PutCell = PutBagSlot = 0;
}

void TChestForm::TakeToBag(int cell) {
  if (cell < 1 || cell > CellCount()) return;
  // Room is asked for with the fixed item kOneCellItem and not with the stored item's own id.
  if (ThingManage == nullptr || ThingManage->FindFreeGridSlot(kOneCellItem) == 0)
    return SystemNotice("身上欄位空間不足"_b5, 1000);
  PutCell = static_cast<uint8_t>(cell);
  // Puts are odd and takes even: kind 3 gives 5 + 1 = 6.
  SendStore(kHomeMajor, kChestRequest, PutVariant() + 1);
  PutCell = 0;
}

void TChestForm::SetCell(int cell) {
  if (cell < 1 || cell > CellCount()) return;
  const TPlayer::TStoredItem* e = StoreEntry(StoreKind(), cell);
  if (e == nullptr) return;
  TCY_EquipImage& c = *Cells[static_cast<size_t>(cell)];
  // Nothing stored empties the cell, and its hint with it, since these cells are named.
  if (e->ItemId == 0) return FillCell(c, 0, 0, true);
  // A set with no piece, or (pledge box) an item the table does not hold, keeps the picture.
  if (e->Count == 0) return;
  if (StoreKind() == 5 && (FItem == nullptr || FItem->IndexOfId(e->ItemId) == 0)) return;
  FillCell(c, e->ItemId, e->Count, true);
}

void TChestForm::Refresh() {
  for (int i = 1; i <= CellCount(); ++i) {
    const TPlayer::TStoredItem* e = StoreEntry(StoreKind(), i);
    TCY_EquipImage& c = *Cells[static_cast<size_t>(i)];
    const uint16_t id = e != nullptr ? e->ItemId : 0;
    const int count = e != nullptr ? e->Count : 0;
    // The count is compared the way FillCell keeps it, 0 for an empty cell, so unchanged cells are
    // skipped and keep their picture.
    if (c.ItemId == id && c.Count == (id != 0 ? count : 0)) continue;
    FillCell(c, id, count, true);
  }
}

THL_IceBoxForm::THL_IceBoxForm() {
  Name = "THL_IceBoxForm";
  SetVisible(false);
  Skin(*this, "Form_IceBox_1", 225, 199, true);
  for (int i = 0; i <= 10; ++i) {
    Cells[i] = MakeStoreCell(*this, kIceBoxRole, i, 32);
    Cells[i]->OnMouseDownTag = [this](int32_t tag) { TakeToBag(tag); };
  }
  Cells[0]->SetVisible(false);
  SmallClose = MakePictureButton(
      *this, "Btn_Close_s_1", 175, 26, 18, 18, [this] { Hide(); }, "[ESC]");
  CloseButton = MakePictureButton(
      *this, "btn_close_1", 84, 164, 56, 20, [this] { Hide(); }, "[ESC]");
  // Opens the recipe list for the ice box item, then closes this window; the window closes even if
  // the making form does not exist.
  MakeButton = MakePictureButton(*this, "Icon_IceBox_1", 160, 150, 40, 40, [this] {
    if (RE_MakeThingForm != nullptr) {
      RE_MakeThingForm->Show();
      RE_MakeThingForm->ShowRecipeList({0, kIceBoxItem});
    }
    Hide();
  });
}

void THL_IceBoxForm::Show() {
  // The kind follows from the furniture item in the record, so FurnitureRecord must be set first.
  // Kind 0 is no store of this family and closes the window.
  Kind = IceBoxStoreKind(GridItem(FurnitureRecord));
  if (Kind == 0) return Hide();
  struct TLayout {
    const char* Skin;
    int32_t W, H, CellLeft, CellTop, SmallLeft, CloseLeft, CloseTop;
    bool Small, Make;
  };
  // One row for each store kind from 1 to 4, read with Kind - 1, so the order must match the
  // kinds. The second and third rows are the same; Draw tells them apart by the title picture.
  static constexpr TLayout kLayouts[] = {
      {"Form_IceBox_1", 225, 199, 27, 64, 175, 84, 164, true, true},
      {"Form_Cupboard_2", 209, 179, 19, 64, 159, 75, 144, true, false},
      {"Form_Cupboard_2", 209, 179, 19, 64, 159, 75, 144, true, false},
      {"Form_Medical", 215, 147, 22, 40, 0, 80, 117, false, false},
  };
  const TLayout& l = kLayouts[Kind - 1];
  Skin(*this, l.Skin, l.W, l.H, true);
  for (int i = 1; i <= 10; ++i)
    Cells[i]->SetPosition(l.CellLeft + 34 * ((i - 1) % 5), l.CellTop + 34 * ((i - 1) / 5));
  SmallClose->SetVisible(l.Small);
  // The last layout has no small button, so its left value of 0 is not applied.
  if (l.Small) SmallClose->SetPosition(l.SmallLeft, SmallClose->Top);
  CloseButton->SetPosition(l.CloseLeft, l.CloseTop);
  MakeButton->SetVisible(l.Make);
  // No request is under way when the window opens, so nothing of an earlier one may remain.
  PutCell = PutBagSlot = 0;
  Refresh();
  TSe_FixedForm::Show();
}

void THL_IceBoxForm::Draw() {
  TSe_FixedForm::Draw();
  if (Kind == 2) DrawPicture("Icon_Stroe_1", Left + 73, Top + 11);
  if (Kind == 3) DrawPicture("Form_Cabinet", Left + 64, Top + 11);
}

THL_PledgeBoxForm::THL_PledgeBoxForm() {
  Name = "THL_PledgeBoxForm";
  SetVisible(false);
  Skin(*this, "Form_Pledge_1", 215, 249, true);
  // Twenty-five places in five rows of five, with the unused cell 0 in front. The last one lies at
  // x = 24 + 34 * 4 = 160, y = 43 + 34 * 4 = 179.
  for (int i = 0; i <= 25; ++i) {
    Cells[static_cast<size_t>(i)] = MakeStoreCell(*this, kPledgeBoxRole, i, 30);
    if (i > 0)
      Cells[static_cast<size_t>(i)]->SetPosition(24 + 34 * ((i - 1) % 5), 43 + 34 * ((i - 1) / 5));
    Cells[static_cast<size_t>(i)]->OnMouseDownTag = [this](int32_t tag) { TakeToBag(tag); };
  }
  Cells[0]->SetVisible(false);
  MakePictureButton(
      *this, "btn_close_1", 80, 220, 56, 20, [this] { Hide(); }, "[ESC]");
}

void THL_PledgeBoxForm::Show() {
  // Cleared as in the ice box, before the cells are brought up to date from the player's pledge
  // store.
  PutCell = PutBagSlot = 0;
  Refresh();
  TSe_FixedForm::Show();
}

// --- the bed -----------------------------------------------------------------------------

TTH_UseBedForm::TTH_UseBedForm() {
  Name = "TTH_UseBedForm";
  SetVisible(false);
  Skin(*this, "Form_Bed_1", 472, 254, true);
  MakePictureButton(*this, "Btn_Close_S_1", 422, 24, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_1", 202, 216, 56, 20, [this] { Hide(); });
  // Panels 1 to 4, on the right, show carried pets and 6 to 9, on the left, resting ones. Panels 0
  // and 5 get no position and stay hidden. Panels 1 and 6 share the height 63, and each further
  // one is 37 lower.
  for (int i = 0; i <= 9; ++i) {
    auto* panel = TSe_GrBasic::Create<TRe_MiniPetInfo>(*this);
    panel->SetVisible(false);
    if (i >= 1 && i <= 4) panel->SetPosition(243, 26 + 37 * i);
    if (i >= 6) panel->SetPosition(21, 26 + 37 * (i - 5));
    panel->Source = i >= 6 ? kBedPanelSource : 0;
    PetPanels[static_cast<size_t>(i)] = panel;
  }
  // Builds both lists alike; `checked` is the member function that judges a row when it is
  // selected, so each side applies its own rules.
  const auto makeList = [this](int32_t left, auto checked) {
    auto* list = TSe_GrBasic::Create<TRe_ImgListItem>(*this);
    list->SetBounds(left, 65, 200, 33 * 4);
    list->SetRowHeight(33);
    list->SetTextColor(0x0841);
    list->SetSelectMode(1);
    // The list flips a row's mark after this handler, and only in mode 1: a refusal (mode 2)
    // keeps the row unticked.
    list->OnSelect = [this, checked](int32_t row) { (this->*checked)(row); };
    return list;
  };
  PetList = makeList(244, &TTH_UseBedForm::PetRowChecked);
  BedList = makeList(17, &TTH_UseBedForm::BedRowChecked);
  // Points from the bed's list on the left to the carried pets on the right; the deposit button
  // points the other way.
  TakeBackButton =
      MakePictureButton(*this, "Btn_ArrowR_8", 220, 106, 21, 21, [this] { TakeBackClick(); });
  DepositButton =
      MakePictureButton(*this, "Btn_ArrowL_8", 221, 144, 21, 21, [this] { DepositClick(); });
}

void TTH_UseBedForm::Show() {
  TSe_FixedForm::Show();
  RefreshLists();
}

uint8_t TTH_UseBedForm::LinkOf(int place) const {
  const TGdUtensil* s = StoreSprite(UtensilNumber);
  // Gives 0 both for a free place and for a bed that is not found. Only places 1 to 10 are read.
  return s != nullptr && place >= 1 && place <= 10 ? s->Links[static_cast<size_t>(place)] : 0;
}

namespace {

// The NPC id of a resting pet's record (0: none).
uint16_t RestingNpc(uint8_t record) {
  // The range check also turns away 0 and the marks from 249 up, so callers can pass a raw link
  // and use 0 as the sign for no pet.
  if (record < 1 || record > kRestRecords) return 0;
  const std::string& r = UtensilManage.BedPlaces[record].Record;
  // The id is in the record's first two bytes, low byte first; a shorter record counts as empty.
  return r.size() >= 2
             ? static_cast<uint16_t>(static_cast<uint8_t>(r[0]) | static_cast<uint8_t>(r[1]) << 8)
             : 0;
}

std::string RestingName(uint8_t record) {
  // The index is not checked here, so the caller must have had a result other than 0 from
  // RestingNpc first.
  const std::string& r = UtensilManage.BedPlaces[record].Record;
  if (r.size() < 3) return {};
  // Byte 2 is the name's length and the name starts at byte 3. substr stops at the record's end if
  // the length says more, and the result is then cut to 17.
  return std::string(CutBig5(std::string_view(r).substr(3, static_cast<uint8_t>(r[2])), 17));
}

bool IsMark(uint8_t link) {
  return link >= kFirstMark && link <= kLastMark;
}

}  // namespace

void TTH_UseBedForm::RefreshLists() {
  for (int i = 1; i <= 4; ++i) PetPanels[static_cast<size_t>(i)]->SetVisible(false);
  PetList->Clear();
  // Zeroed with the list, so a row left over from before cannot lead to a pet slot.
  PetRows.fill(0);
  int next = 1;
  for (int key = 1; key <= 4 && g_Player != nullptr; ++key) {
    const int slot = g_Player->PetSlotByKey(key);
    // An empty key is skipped without moving `next`, so rows and panels have no gaps: slots 2 and
    // 5 give PetRows {2, 5, 0, 0} and panels 1 and 2.
    if (slot == 0) continue;
    TRe_MiniPetInfo& panel = *PetPanels[static_cast<size_t>(next)];
    panel.Source = 0;
    panel.Index = static_cast<uint8_t>(slot);
    panel.SetVisible(true);
    PetRows[static_cast<size_t>(next - 1)] = static_cast<uint8_t>(slot);
    PetList->AddRow(" ", "", "0");
    ++next;
  }
  for (int i = 6; i <= 9; ++i) PetPanels[static_cast<size_t>(i)]->SetVisible(false);
  BedList->Clear();
  BedRows.fill(0);
  next = 6;
  for (int k = 1; k <= kBedPlaces; ++k) {
    const uint8_t link = LinkOf(k);
    // Free and marked places, and records without a pet, get no row. Draw has to pass over the
    // same places, as it pairs names with panels by counting.
    if (IsMark(link) || link < 1 || link > kRestRecords || RestingNpc(link) == 0) continue;
    TRe_MiniPetInfo& panel = *PetPanels[static_cast<size_t>(next)];
    panel.Source = kBedPanelSource;
    // The index is the place in the bed, not the record: the StoredPet hook turns it into a link
    // through LinkOf.
    panel.Index = static_cast<uint8_t>(k);
    panel.SetVisible(true);
    // The bed's panels start at 6 and its rows at 0, hence the 6 taken off.
    BedRows[static_cast<size_t>(next - 6)] = static_cast<uint8_t>(k);
    BedList->AddRow(" ", "", "0");
    ++next;
  }
}

namespace {

// Leaves out the row being judged, whose mark has not been flipped yet at that time; callers add 1
// for it.
int Ticked(const TRe_ImgListItem& list, int except) {
  int n = 0;
  for (size_t i = 0; i < list.RowMarks.size(); ++i)
    if (static_cast<int>(i) != except && list.RowMarks[i] != 0) ++n;
  return n;
}

void Untick(TRe_ImgListItem& list, int row, const std::string& text) {
  SystemNotice(text, 2000);
  if (row >= 0 && static_cast<size_t>(row) < list.RowMarks.size())
    list.RowMarks[static_cast<size_t>(row)] = 0;
  // Mode 2 stops the list from flipping the mark after the handler. The next selection sets mode 1
  // again at its start.
  list.SetSelectMode(2);
}

// Why a pet may not go to bed (empty: it may); `onStall` only for the deposit button.
const TFollowNpc* CarriedPet(int slot) {
  if (g_Player == nullptr || slot < 1 || slot > kPetSlots) return nullptr;
  const TFollowNpc* pet = g_Player->Pet(slot);
  // A slot can hold a pet object that is not present; that counts as empty too.
  return pet != nullptr && pet->Present != 0 ? pet : nullptr;
}

// Returns the first reason that applies, so the order decides which notice the player sees.
std::string DepositRefusal(int slot, bool askStall) {
  const TFollowNpc* pet = CarriedPet(slot);
  if (pet == nullptr) return "該Npc不得寄放"_b5;
  // A carried pet was found, so g_Player cannot be null here. The riding flag is tested before the
  // slot of the ridden pet is looked up.
  if (g_Player->RidingPet != 0 && g_Player->FindRiddenPet() == slot)
    return "騎乘中的寵物不得存放"_b5;
  if (askStall && pet->StallPrice != 0) return "寵物擺攤販賣中,無法操作"_b5;
  if (pet->PetFlag != 1) return "該Npc不得寄放"_b5;
  if (FNpc != nullptr && FNpc->GetMercenary(static_cast<uint16_t>(pet->Id)) > 0)
    return "傭兵無法儲存"_b5;
  return {};
}

}  // namespace

void TTH_UseBedForm::PetRowChecked(int row) {
  // Undoes the mode 2 of an earlier refusal; without it a permitted row could not be ticked.
  PetList->SetSelectMode(1);
  if (row < 0 || row >= 4 || static_cast<size_t>(row) >= PetList->RowMarks.size()) return;
  if (PetList->RowMarks[static_cast<size_t>(row)] != 0) return;  // an untick needs no check
  const int slot = PetRows[static_cast<size_t>(row)];
  const TFollowNpc* pet = CarriedPet(slot);
  if (pet == nullptr) return Untick(*PetList, row, "該Npc不得寄放"_b5);
  if (g_Player->RidingPet != 0 && g_Player->FindRiddenPet() == slot)
    return Untick(*PetList, row, "騎乘中的寵物不得存放"_b5);
  if (pet->PetFlag != 1) return Untick(*PetList, row, "該Npc不得寄放"_b5);
  // A pet that is the partner in making an item has to stay until the work is over.
  if (g_Player->MakerPartnerId != 0 && pet->Id == g_Player->MakerPartnerId)
    return Untick(*PetList, row, "製作物品中，不可存放！"_b5);
  if (FNpc != nullptr && FNpc->GetMercenary(static_cast<uint16_t>(pet->Id)) > 0)
    return Untick(*PetList, row, "傭兵無法儲存"_b5);
  // The row itself counts as wanted: with two others ticked, three free places are needed.
  const int wanted = Ticked(*PetList, row) + 1;
  int free = 0;
  for (int p = 1; p <= Capacity; ++p)
    if (LinkOf(p) == 0) ++free;
  if (Capacity < wanted || free < wanted) return Untick(*PetList, row, "存放空間不夠"_b5);
}

void TTH_UseBedForm::BedRowChecked(int row) {
  BedList->SetSelectMode(1);
  if (row < 0 || static_cast<size_t>(row) >= BedList->RowMarks.size()) return;
  if (BedList->RowMarks[static_cast<size_t>(row)] != 0) return;
  const int carried = static_cast<int>(PetList->RowMarks.size());
  // At most four pets can be carried. With two carried and one ticked, a further tick makes 2 + 1
  // + 1 = 4 and passes; the next would make 5 and is refused.
  if (carried + Ticked(*BedList, row) + 1 > 4) Untick(*BedList, row, "身上空間不夠"_b5);
}

void TTH_UseBedForm::DepositClick() {
  // Deposits use the elements from 6 on and take-backs those from 1 on; clearing all of them
  // removes the other kind's entries.
  RequestSlots.fill(0);
  std::vector<uint8_t> slots;
  for (size_t r = 0; r < PetList->RowMarks.size() && r < 4; ++r) {
    if (PetList->RowMarks[r] == 0) continue;
    const int slot = g_Player != nullptr ? g_Player->PetSlotByKey(static_cast<int>(r) + 1) : 0;
    if (slot == 0) return;
    // Everything ticked is checked before anything is sent, so one refusal means that no pet is
    // deposited.
    if (const std::string why = DepositRefusal(slot, true); !why.empty())
      return SystemNotice(why, 2000);
    slots.push_back(static_cast<uint8_t>(slot));
  }
  for (size_t i = 0; i < slots.size(); ++i) RequestSlots[6 + i] = slots[i];
  // One message for each pet. RequestText is rewritten every time, so each send must follow its
  // own text directly.
  for (const uint8_t slot : slots) {
    RequestText = Word(UtensilNumber) + Pack({slot});
    SendStore(kHomeMajor, kBedDeposit);
  }
}

// Finds the record of the w-th place whose link is not 0. With a capacity of 3 and links {3, 0,
// 5}, w = 2 gives record 5, as the free place is not counted.
uint8_t TTH_UseBedForm::PlaceRecordOf(int w) const {
  const int n = Capacity;
  if (w < 1 || n < w || static_cast<int>(BedList->RowMarks.size()) < w) return 0;
  int seen = 0;
  for (int p = 1; p <= n; ++p) {
    const uint8_t d = LinkOf(p);
    if (d == 0) continue;
    if (++seen != w) continue;
    // The record must hold a pet and name this same bed; otherwise 0 is returned and the take-back
    // stops.
    if (d < 1 || d > kRestRecords || RestingNpc(d) == 0 ||
        UtensilManage.BedPlaces[d].UtensilNumber != UtensilNumber)
      return 0;
    return d;
  }
  return 0;
}

void TTH_UseBedForm::TakeBackClick() {
  RequestSlots.fill(0);
  std::vector<uint8_t> places;
  for (size_t r = 0; r < BedList->RowMarks.size() && r < 4; ++r) {
    if (BedList->RowMarks[r] == 0) continue;
    const uint8_t record = PlaceRecordOf(static_cast<int>(r) + 1);
    // One row without a valid record gives up the whole request, before any message is sent.
    if (record == 0) return;
    // The server is sent the place stored in the record, not the row or the record number.
    places.push_back(UtensilManage.BedPlaces[record].Place);
  }
  for (size_t i = 0; i < places.size(); ++i) RequestSlots[1 + i] = places[i];
  for (const uint8_t place : places) {
    // A place of 0 ends the sending; the messages before it have already gone out.
    if (place == 0) break;
    RequestText = Word(UtensilNumber) + Pack({place});
    SendStore(kHomeMajor, kBedTakeBack);
  }
}

void TTH_UseBedForm::Draw() {
  TSe_FixedForm::Draw();
  if (Capacity != 1) {
    // One added piece for each place beyond the first: a capacity of 3 draws two, at heights 99
    // and 136.
    for (int m = 1; m <= Capacity - 1; ++m)
      DrawPicture("Pan_addBed_1", Left + 16, Top + 99 + 37 * (m - 1));
  }
  // The pictures above go through the picture cache, but the names need the back surface and the
  // player.
  if (UIDisplay.BackSurface == nullptr || g_Player == nullptr) return;
  TTextStyle style;
  for (int key = 1; key <= 4; ++key) {
    const TFollowNpc* pet = CarriedPet(g_Player->PetSlotByKey(key));
    // Stops at the first key without a pet instead of skipping it.
    if (pet == nullptr) break;
    const TRe_MiniPetInfo& panel = *PetPanels[static_cast<size_t>(key)];
    // The colour shows whether the pet has the PetFlag of 1 that a deposit demands.
    style.Foreground = pet->PetFlag == 1 ? 0x001F : 0xF800;
    DrawText(*UIDisplay.BackSurface, Left + panel.Left + 35, Top + panel.Top + 10, pet->Name,
             style);
    // Only the elements 0 to 4 get a picture.
    if (pet->Element <= 4)
      DrawPicture(("Icon_Element_" + std::to_string(pet->Element) + "_1").c_str(), Left + 361,
                  Top + 30 + 37 * key);
  }
  // Counts the resting pets that are drawn, not the places, so the name goes to panel 6 + i, as
  // RefreshLists packed them.
  int i = 0;
  for (int k = 1; k <= kBedPlaces; ++k) {
    const uint8_t link = LinkOf(k);
    if (link < 1 || link > kRestRecords || RestingNpc(link) == 0) continue;
    const TRe_MiniPetInfo& panel = *PetPanels[static_cast<size_t>(6 + i)];
    style.Foreground = 0xFC00;
    DrawText(*UIDisplay.BackSurface, Left + panel.Left + 35, Top + panel.Top + 10,
             RestingName(link), style);
    // 255 stands for an unknown element and is ruled out by the test below.
    const uint8_t element = FNpc != nullptr ? FNpc->GetElement(RestingNpc(link)) : 255;
    if (element <= 4)
      DrawPicture(("Icon_Element_" + std::to_string(element) + "_1").c_str(), Left + 134,
                  Top + 67 + 37 * i);
    ++i;
  }
}

// --- the messages' answers ---------------------------------------------------------------

void CupboardCellFilled(uint16_t number, uint8_t place, std::string_view block) {
  // The answer can concern another cupboard than the one this window is set to; only a matching
  // number changes its cells.
  if (TH_UseCupboardForm != nullptr && TH_UseCupboardForm->UtensilNumber == number)
    TH_UseCupboardForm->SetCell(place, block);
}

void CupboardCellEmptied(uint16_t number, uint8_t place) {
  if (TH_UseCupboardForm != nullptr && TH_UseCupboardForm->UtensilNumber == number)
    TH_UseCupboardForm->ClearCell(place);
}

void StoreCellChanged(bool pledge, uint8_t cell) {
  // The ice box's cell follows whatever store kind it shows.
  if (pledge) {
    if (HL_PledgeBoxForm != nullptr) HL_PledgeBoxForm->SetCell(cell);
  } else if (HL_IceBoxForm != nullptr && HL_IceBoxForm->Kind != 0) {
    HL_IceBoxForm->SetCell(cell);
  }
}

void RefreshBedWindow() {
  // A hidden window needs nothing here, since Show rebuilds the lists anyway.
  if (TH_UseBedForm != nullptr && TH_UseBedForm->Visible) TH_UseBedForm->RefreshLists();
}

void BooksChanged(bool desk) {
  // The two pointers have different types, so both are cast to the shared base that holds Refresh.
  TBookStoreForm* form = desk ? static_cast<TBookStoreForm*>(TH_UseBookDeskForm)
                              : static_cast<TBookStoreForm*>(TH_UseBookCaseForm);
  if (form != nullptr) form->Refresh();
}

// --- installing --------------------------------------------------------------------------

void InstallStoreForms() {
  // Each maker is tied to its global pointer, through which the rest of the code reaches the
  // window.
  SetWindowMaker("TTH_UseCupboardForm", TH_UseCupboardForm);
  SetWindowMaker("TTH_UseBookCaseForm", TH_UseBookCaseForm);
  SetWindowMaker("TTH_UseBookDeskForm", TH_UseBookDeskForm);
  SetWindowMaker("THL_IceBoxForm", HL_IceBoxForm);
  SetWindowMaker("THL_PledgeBoxForm", HL_PledgeBoxForm);
  SetWindowMaker("TTH_UseBedForm", TH_UseBedForm);

  TItemRuleNeighbours& n = ItemRuleNeighbours;
  // The store hooks pass on the bag slot and the wanted cell. Each looks at the pointer when
  // called, so they can be installed before any window exists.
  n.BookCaseStore = [](uint8_t slot, int target) {
    if (TH_UseBookCaseForm != nullptr) TH_UseBookCaseForm->PutFromBag(slot, target);
  };
  n.BookDeskStore = [](uint8_t slot, int target) {
    if (TH_UseBookDeskForm != nullptr) TH_UseBookDeskForm->PutFromBag(slot, target);
  };
  // Reports full only for a cupboard window that is open; with none open the answer is false.
  n.CupboardFull = [] {
    return TH_UseCupboardForm != nullptr && TH_UseCupboardForm->Visible &&
           TH_UseCupboardForm->Full();
  };
  n.CupboardStore = [](uint8_t slot, int target) {
    if (TH_UseCupboardForm != nullptr) TH_UseCupboardForm->PutFromBag(slot, target);
  };
  n.CupboardHasRoom = [] { return UtensilManage.HasCupboardRoom(); };
  n.IceBoxStore = [](uint8_t slot, int target) {
    if (HL_IceBoxForm != nullptr) HL_IceBoxForm->PutFromBag(slot, target);
  };
  n.PledgeBoxStore = [](uint8_t slot, int target) {
    if (HL_PledgeBoxForm != nullptr) HL_PledgeBoxForm->PutFromBag(slot, target);
  };
  PetMessageNeighbours.RefreshBedWindow = RefreshBedWindow;
  FigureDataNeighbours.BooksChanged = BooksChanged;
  // The bed's panels show the resting pets; other sources stay with their owner.
  MiniPetNeighbours.StoredPet.Link(
      [before = MiniPetNeighbours.StoredPet.Function()](
          uint8_t source, uint8_t index) -> std::optional<TMiniPetValues> {
        // Other sources go to the function that was linked before this one, or give no values if
        // there was none.
        if (source != kBedPanelSource) return before ? before(source, index) : std::nullopt;
        if (TH_UseBedForm == nullptr) return std::nullopt;
        const uint8_t link = TH_UseBedForm->LinkOf(index);
        // A free or marked place, or an empty record, ends here, which also keeps the link within
        // BedPlaces on the next step.
        if (RestingNpc(link) == 0) return std::nullopt;
        return RestingPetValues(UtensilManage.BedPlaces[link].Record);
      });
}

void InstallStoreRequests(TFConnect& c) {
  // Makes a builder from the address of a window pointer and a text field. The pointer is followed
  // when the message is built, so a window made later is found; without one the builder returns
  // false.
  const auto text = [](auto form, auto field) {
    return [form, field](TMessageWriter& w, uint8_t, int32_t) {
      const auto* f = *form;
      if (f == nullptr) return false;
      w.Bytes(f->*field);
      return true;
    };
  };
  // Put and take share one text field: the sub that is sent tells them apart, and the field holds
  // whatever was set last.
  c.RegisterBuilder(kHomeMajor, kCupboardPut,
                    text(&TH_UseCupboardForm, &TTH_UseCupboardForm::RequestText));
  c.RegisterBuilder(kHomeMajor, kCupboardTake,
                    text(&TH_UseCupboardForm, &TTH_UseCupboardForm::RequestText));
  c.RegisterBuilder(kHomeMajor, kBedDeposit, text(&TH_UseBedForm, &TTH_UseBedForm::RequestText));
  c.RegisterBuilder(kHomeMajor, kBedTakeBack, text(&TH_UseBedForm, &TTH_UseBedForm::RequestText));
  c.RegisterBuilder(kStateMajor, kBookCasePut,
                    text(&TH_UseBookCaseForm, &TBookStoreForm::RequestText));
  c.RegisterBuilder(kStateMajor, kBookCaseTake,
                    text(&TH_UseBookCaseForm, &TBookStoreForm::RequestText));
  c.RegisterBuilder(kStateMajor, kBookDeskPut,
                    text(&TH_UseBookDeskForm, &TBookStoreForm::RequestText));
  c.RegisterBuilder(kStateMajor, kBookDeskTake,
                    text(&TH_UseBookDeskForm, &TBookStoreForm::RequestText));
  // Variants 1..10: put (odd) or take (even) of the ice box's store kinds and (7, 8) the
  // pledge box.
  c.RegisterBuilder(kHomeMajor, kChestRequest, [](TMessageWriter& w, uint8_t, int32_t variant) {
    // Turns away 0, the put variant of an unknown store kind.
    if (variant < 1 || variant > 10) return false;
    const TChestForm* form = variant == 7 || variant == 8
                                 ? static_cast<const TChestForm*>(HL_PledgeBoxForm)
                                 : static_cast<const TChestForm*>(HL_IceBoxForm);
    if (form == nullptr) return false;
    // Variant, furniture record and cell, read from the window while PutCell is still set. Taking
    // from cell 4 of store kind 3 writes 6, the record number and 4.
    w.Byte(static_cast<uint8_t>(variant)).Byte(form->FurnitureRecord).Byte(form->PutCell);
    // Only a put, with its odd variant, names a bag slot, so a take is one byte shorter.
    if (variant % 2 == 1) w.Byte(form->PutBagSlot);
    return true;
  });
}
