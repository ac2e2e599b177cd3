/*
 * Runs two windows in which the player gathers a choice that is then sent as a message of family
 * 27. In the store, SetMode empties the goods and fixes the mode, AddGoods fills the rows, row
 * clicks fill the ten cells, and BuyClick packs those cells into RequestBody. SetMode has to come
 * before AddGoods, which reads prices and stat lines by mode, and Show has to come before
 * OpenExchange because opening a hidden window clears ExchangeRecord. The sale window keeps its
 * choice as marks in the bag locks of PlayerStores, which other uses of the bag share, and packs
 * the marked slots into Message. Both strings are set before SedMessage is called, as the call
 * itself carries only the message numbers.
 */
#include "trade/HL_Shop.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/ExchangeActivities.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/MainChecks.h"
#include "items/BagOperations.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "items/DZ_ThingManage.h"
#include "net/DZ_Connect.h"
#include "platform/display.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_Game.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TRe_NpcStoreForm* Re_NpcStoreForm = nullptr;
TRe_SaleToNpcForm* Re_SaleToNpcForm = nullptr;

namespace {

constexpr uint8_t kStoreMajor = 27;
constexpr int32_t kStoreNoticeMs = 2000;
// Worn in the last equipment slot, an item of this kind halves what a store purchase needs.
constexpr uint8_t kStoreHalfPriceKind = 135;
constexpr size_t kStoreHalfPriceSlot = 6;
constexpr size_t kStoreBraggingLimit = 20;
constexpr int32_t kStoreRowHeight = 56;
// The goods list and, across its foot, the row of chosen pieces.
constexpr int32_t kStoreListTop = 82;
constexpr int32_t kStoreCellsTop = 402;
constexpr uint8_t kStoreSaleKindEquipment = 0;
constexpr uint8_t kStoreSaleKindThings = 1;
constexpr uint8_t kStorePartCategory = 28;
constexpr int32_t kStoreNumberRight = 275;

struct TStoreStatName {
  uint16_t Code;
  const char* Name;
};

// Code 100 has no name here because StoreStatName answers it before it searches the table.
const TStoreStatName kStoreStatNames[] = {
    {25, "Hp"},   {26, "Sp"},   {100, nullptr}, {207, "MaxHp"}, {208, "MaxSp"},
    {210, "ATK"}, {211, "DEF"}, {214, "SPD"},   {215, "MATK"},  {216, "MDEF"},
};

std::string StoreStatName(uint16_t code) {
  if (code == 100) return "抗射擊力"_b5;
  for (const TStoreStatName& s : kStoreStatNames)
    if (s.Code == code && s.Name != nullptr) return s.Name;
  return {};
}

// One stat entry; empty for an unknown code or an unchanged value.
std::string StoreStatEntry(uint16_t code, uint32_t value) {
  const std::string name = StoreStatName(code);
  if (name.empty() || value == 100) return {};
  const int64_t v = static_cast<int64_t>(value);
  std::string entry =
      name + ": " + (v > 100 ? "+" + std::to_string(v - 100) : "-" + std::to_string(100 - v));
  if (code == 100) entry += "%";
  return entry;
}

void StoreNotice(const std::string& text) {
  SystemNotice(text, kStoreNoticeMs);
}

std::string StoreNeedItemText(const std::string& name) {
  return "抱歉，你的[#R"_b5 + name + "/#R]不夠喔！"_b5;
}

// Slots count from 1. Null stands for a slot out of range or for missing stores, so callers test
// the result before they touch a lock.
TBagCellLock* StoreSaleLock(int slot) {
  if (PlayerStores == nullptr || slot < 1 || slot > kBagSlots) return nullptr;
  return &PlayerStores->BagLocks[static_cast<size_t>(slot)];
}

// An empty slot gives null just like an invalid one, so a non-null result has a nonzero item id.
const TThing* StoreBagThing(int slot) {
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(slot)) return nullptr;
  const TThing& thing = PlayerStores->Bag[slot];
  return thing.ItemId != 0 ? &thing : nullptr;
}

// An unknown item gives a default record instead of an error.
TItemRecord StoreRecordOf(uint16_t itemId) {
  if (FItem == nullptr || FItem->IndexOfId(itemId) == 0) return {};
  return FItem->Record(FItem->IndexOfId(itemId));
}

// IndexOfId answers 0 for an unknown item. A true result also proves that FItem is set, which
// callers rely on when they use it without another test.
bool StoreKnown(uint16_t itemId) {
  return FItem != nullptr && itemId != 0 && FItem->IndexOfId(itemId) != 0;
}

void StoreDrawNumber(TPoint window, int32_t y, int64_t value) {
  if (UIDisplay.BackSurface == nullptr) return;
  const std::string text = std::to_string(value);
  TTextStyle style;
  // Right-aligned at 8 pixels a character: 12345 starts 275 - 40 = 235 pixels from the window's
  // left edge.
  style.Foreground = 0xFFFF;
  DrawText(*UIDisplay.BackSurface,
           window.X + kStoreNumberRight - 8 * static_cast<int32_t>(text.size()), window.Y + y, text,
           style);
}

// The store list notes whether the mouse state at a row click held Ctrl.
class TNpcStoreList : public TRe_ImgListItem {
 public:
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override {
    // Stored before the base handler runs, so that a selection raised there reads the state of
    // this click and not of the one before.
    LastShift = Shift;
    TRe_ImgListItem::MouseUp(Shift, X, Y);
  }
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override {
    // Lets the form tell a real press from a selection that came about without one; RowClick
    // ignores the latter.
    if (OnPress) OnPress();
    TRe_ImgListItem::MouseDown(Shift, X, Y);
  }
  // The chosen pieces' cells lie over the list's foot: a press there is theirs, so that
  // their right click takes a piece back.
  bool HitTest(int32_t X, int32_t Y) override {
    // The boundary is 402 - 82 = 320 pixels below the list's top, so the last 33 of its 353 pixels
    // are given up to the cells.
    if (int64_t{Y} >= int64_t{GetScreenPos().Y} + kStoreCellsTop - kStoreListTop) return false;
    return TRe_ImgListItem::HitTest(X, Y);
  }
  TShiftState LastShift = 0;
  std::function<void()> OnPress;
};

}  // namespace

std::string StoreStatLine(const TItemRecord& item, uint8_t mode) {
  std::string line;
  // Skips empty entries, so the separator stands only between two texts that are really there.
  const auto add = [&line](const std::string& entry) {
    if (entry.empty()) return;
    if (!line.empty()) line += ", ";
    line += entry;
  };
  add(StoreStatEntry(item.Effect1, item.Effect1Value));
  add(StoreStatEntry(item.Effect2, item.Effect2Value));
  // Equipment in the equipment store or the exchange gets its level added whatever its stats are,
  // so the description is used only where no entry at all was made.
  const bool equipment = item.EquipSlot >= 1 && item.EquipSlot <= 6;
  if (equipment && (mode == TRe_NpcStoreForm::kEquipStore || mode == TRe_NpcStoreForm::kExchange))
    add("限制等級: "_b5 + std::to_string(item.Level));
  return line.empty() ? item.Description : line;
}

// ---- the store ----

TRe_NpcStoreForm::TRe_NpcStoreForm() {
  Name = "TRe_NpcStoreForm";
  SetVisible(false);
  Left = (platform::kFrameWidth - kWidth) / 2;
  Top = (platform::kFrameHeight - kHeight) / 2;
  Width = kWidth;
  Height = kHeight;
  auto* list = TSe_GrBasic::Create<TNpcStoreList>(*this);
  list->SetRowHeight(kStoreRowHeight);
  list->SetBounds(26, kStoreListTop, 292, 353);
  list->OnPress = [this] { Pressed = true; };
  // The derived pointer is captured because the List member has the base type, while LastShift is
  // declared in the derived list.
  list->OnSelect = [this, list](int32_t row) { RowClick(row, list->LastShift); };
  List = list;
  for (int k = 1; k <= kCells; ++k) {
    auto* cell = TSe_GrBasic::Create<TCY_ItemImage>(*this);
    cell->Name = "NpcStoreSelectedItem";
    // Cells of 32 pixels stand 34 apart, from x = 30 for cell 1 to x = 336 for cell 10. Element 0
    // of the arrays stays unused.
    cell->SetPosition(34 * k - 4, kStoreCellsTop);
    cell->Width = cell->Height = 32;
    cell->CanDrag = false;
    cell->OnRightMouseUp = [this, k] { RemoveSelected(k); };
    CellImages[static_cast<size_t>(k)] = cell;
  }
  for (int k = 1; k <= kNeedCells; ++k) {
    auto* cell = TSe_GrBasic::Create<TCY_ItemImage>(*this);
    cell->Name = "NpcStoreExchangeNeedItem";
    cell->SetPosition(335, 59 * k + 37);
    cell->Width = cell->Height = 32;
    cell->CanDrag = false;
    NeedImages[static_cast<size_t>(k)] = cell;
  }
  BuyButton = MakePictureButton(*this, "Btn_Buy_1", 136, 489, 56, 20, [this] { BuyClick(); });
  CloseButton = MakePictureButton(*this, "Btn_Close_1", 214, 489, 56, 20, [this] { Hide(); });
  SmallCloseButton = MakePictureButton(*this, "Btn_Close_S_1", 358, 25, 18, 18, [this] { Hide(); });
  for (const char* arrow : {"Btn_ArrowUp_3", "Btn_ArrowDn_3"})
    MakePictureButton(*this, arrow, 0, 0, 18, 18)->SetVisible(false);
}

TRe_NpcStoreForm::~TRe_NpcStoreForm() {
  if (Re_NpcStoreForm == this) Re_NpcStoreForm = nullptr;
}

void TRe_NpcStoreForm::SetMode(uint8_t mode) {
  List->Clear();
  Goods.clear();
  // A choice names rows of the goods it was made from: a store laid out anew while it shows
  // (a second store menu) starts an empty one.
  ClearChoice();
  // Restored on every call, so a store opened after an exchange does not keep the exchange button.
  BuyButton->SetPicture("Btn_Buy_1", 136, 489, 56, 20, true, 0, 0, 56, 20);
  static const char* const kPictures[] = {nullptr, "Form_EquipStore_1", "Form_ThingStore_1",
                                          "Form_ActivityExchange"};
  // Protects the picture table from an index past its end. Such a mode leaves Mode unchanged,
  // though the goods and the choice are already emptied.
  if (mode > kExchange) return;
  if (mode != kNoStore) SetPicture(kPictures[mode], Left, Top, kWidth, kHeight, false, 0, 0, 0, 0);
  if (mode == kExchange)
    BuyButton->SetPicture("Btn_Exchange_1", 136, 489, 56, 20, true, 0, 0, 56, 20);
  Mode = mode;
}

// ExchangeRecord counts from 1, so record 1 is element 0. Null covers no record, a record past the
// table's end and a missing manager.
const TExchangeActivity* TRe_NpcStoreForm::Activity() const {
  if (g_HumManage == nullptr || ExchangeRecord == 0 ||
      ExchangeRecord > g_HumManage->ExchangeActivities.size())
    return nullptr;
  return &g_HumManage->ExchangeActivities[ExchangeRecord - 1u];
}

void TRe_NpcStoreForm::AddGoods(uint16_t itemId) {
  // A purchase names its rows in one byte each: goods past row 255 could not be bought as shown.
  if (!StoreKnown(itemId) || Goods.size() >= kMostRows) return;
  const TItemRecord item = StoreRecordOf(itemId);
  // The new row's index from 0. It also serves as the row number in List, because both are cleared
  // together and grow together.
  const size_t position = Goods.size();
  TGoods goods;
  goods.ItemId = itemId;
  goods.StatLine = StoreStatLine(item, Mode);
  if (Mode == kExchange) {
    if (const TExchangeActivity* a = Activity(); a != nullptr && position < a->Amounts.size()) {
      goods.Amount = a->Amounts[position];
      goods.Cost = a->Costs[position];
    }
  } else {
    goods.Price = static_cast<int32_t>(item.Value114);
  }
  List->AddRow(" ", "0", "");
  TRe_RowRecord record;
  ClearRowRecord(record);
  TRe_IconEntry& icon = record.Icons[1];
  icon.IconPicture = FItem->GetIconIndex(itemId);
  icon.IconCellWidth = icon.IconCellHeight = icon.IconPicWidth = icon.IconPicHeight = 32;
  const auto text = [&record](size_t k, const std::string& s, int32_t x, int32_t y, int32_t w,
                              int32_t h) {
    TRe_TextEntry& t = record.Texts[k];
    t.EntryText = s;
    t.TextX = x;
    t.TextY = y;
    t.TextCellWidth = w;
    t.TextCellHeight = h;
  };
  text(1, item.Name, 35, 0, 72, kStoreRowHeight);
  text(2, goods.StatLine, 113, 3, 179, 17);
  text(3, Mode == kExchange ? std::string() : std::to_string(goods.Price), 292, 0, 61,
       kStoreRowHeight);
  List->SetRowRecord(record, static_cast<int32_t>(position));
  // Need cells exist for the first five rows only: row 0 fills cell 1 and row 4 fills cell 5.
  // Later goods get no need picture.
  if (Mode == kExchange && position < kNeedCells) {
    if (const TExchangeActivity* a = Activity(); a != nullptr && StoreKnown(a->NeedItem)) {
      TCY_ItemImage& need = *NeedImages[position + 1];
      need.ItemId = a->NeedItem;
      need.Count = goods.Cost;
      need.SetPicture(std::to_string(StoreRecordOf(a->NeedItem).Icon), need.Left, need.Top, 32, 32,
                      false, 0, 0, 0, 0);
    }
  }
  Goods.push_back(std::move(goods));
}

// Goes further than ClearChoice by dropping the request and the record. SetMode must not use it,
// since OpenExchange sets the record before it calls SetMode.
void TRe_NpcStoreForm::ResetSelection() {
  ClearChoice();
  RequestBody.clear();
  ExchangeRecord = 0;
}

void TRe_NpcStoreForm::ClearChoice() {
  for (int k = 1; k <= kCells; ++k) {
    Cells[static_cast<size_t>(k)] = TCell{};
    ShowCell(k);
  }
  for (int k = 1; k <= kNeedCells; ++k) {
    TCY_ItemImage& need = *NeedImages[static_cast<size_t>(k)];
    need.EmptyIcon();
    need.ItemId = 0;
    need.Count = 0;
  }
  Filled = 0;
  Total = 0;
  CurrentRow = 0;
  // A press on the old goods must not count as a click on the new ones.
  Pressed = false;
}

// Copies one cell of the choice onto its picture. It has to follow each change of Cells, as the
// picture does not follow by itself. The icon is emptied first, so a cleared cell shows nothing.
void TRe_NpcStoreForm::ShowCell(int cell) {
  const TCell& c = Cells[static_cast<size_t>(cell)];
  TCY_ItemImage& image = *CellImages[static_cast<size_t>(cell)];
  image.EmptyIcon();
  image.ItemId = c.ItemId;
  image.Count = c.Count;
  if (c.ItemId != 0)
    image.SetPicture(std::to_string(StoreRecordOf(c.ItemId).Icon), image.Left, image.Top, 32, 32,
                     false, 0, 0, 0, 0);
}

void TRe_NpcStoreForm::Show() {
  // A second call while the window is open keeps what has been chosen so far.
  if (Visible) return;
  TSe_FixedForm::Show();
  ResetSelection();
}

void TRe_NpcStoreForm::Hide() {
  // Leaving a store ends the NPC's talk; the exchange was not opened by a talk.
  if (Mode != kExchange && EventManage != nullptr) {
    EventManage->AnswerClose();
    EventManage->AwaitingReply = 0;
  }
  TSe_FixedForm::Hide();
}

void TRe_NpcStoreForm::RowClick(int32_t row, TShiftState shift) {
  if (!Pressed) return;
  // Each press pays for one selection, so a further one without a new press does nothing.
  Pressed = false;
  if (row < 0 || static_cast<size_t>(row) >= Goods.size()) return;
  // Fits in a byte because AddGoods stops at 255 rows; 0 is left to mean no row.
  CurrentRow = static_cast<uint8_t>(row + 1);
  const TGoods& goods = Goods[static_cast<size_t>(row)];
  switch (Mode) {
    case kEquipStore:
      if (Filled < kCells) AddToSelection(goods.ItemId, 1);
      break;
    case kItemStore: {
      // Drops other bits of the state so that the comparisons are exact: Ctrl with the left or
      // right button opens the number menu, while Ctrl and Shift together add one piece.
      const TShiftState buttons = shift & (ssShift | ssAlt | ssCtrl | ssLeft | ssRight | ssMiddle);
      if (buttons == (ssCtrl | ssLeft) || buttons == (ssCtrl | ssRight)) {
        if (CY_ThrowThingNumMenu != nullptr) CY_ThrowThingNumMenu->OpenStorePurchase(goods.ItemId);
      } else {
        // Not held back by Filled as in the other modes: with all ten cells taken, the piece may
        // still join an existing stack.
        AddToSelection(goods.ItemId, 1);
      }
      break;
    }
    case kExchange:
      if (Filled < kCells) AddToSelection(goods.ItemId, goods.Amount);
      break;
    default:
      break;
  }
}

// The row and the price come from CurrentRow, not from the item id, so that row must still be the
// item's own when this is called. With no fitting stack and no free cell, nothing changes.
void TRe_NpcStoreForm::AddToSelection(uint16_t itemId, int32_t count) {
  if (CurrentRow == 0 || CurrentRow > Goods.size()) return;
  int found = 0;
  if (Mode == kItemStore && count <= kMergeBelow) {
    for (int k = 1; k <= kCells && found == 0; ++k) {
      const TCell& c = Cells[static_cast<size_t>(k)];
      // The merged stack has to stay below 50: 30 + 19 = 49 joins, while 30 + 20 = 50 goes to a
      // new cell.
      if (c.Row != 0 && c.ItemId == itemId && c.Count + count < kMergeBelow) found = k;
    }
  }
  for (int k = 1; k <= kCells && found == 0; ++k)
    if (Cells[static_cast<size_t>(k)].Row == 0) found = k;
  if (found == 0 || !StoreKnown(itemId)) return;
  TCell& cell = Cells[static_cast<size_t>(found)];
  // Only a fresh cell raises Filled and takes the row; a merged stack keeps the row it already
  // has.
  if (cell.Row == 0) {
    ++Filled;
    cell.Row = CurrentRow;
    cell.ItemId = itemId;
  }
  cell.Count += count;
  const TGoods& goods = Goods[CurrentRow - 1u];
  // An exchange costs its fixed number of need items however many pieces it gives: 3 pieces for 5
  // need items add 5. In the stores, 10 pieces at 30 add 300. RemoveSelected has to subtract by
  // the same rule.
  Total += Mode == kExchange ? int64_t{goods.Cost} : int64_t{count} * goods.Price;
  ShowCell(found);
}

// Takes back the whole stack, not one piece. The other cells stay where they are, and the gap is
// the first place AddToSelection finds if it lies before other free cells.
void TRe_NpcStoreForm::RemoveSelected(int cell) {
  if (cell < 1 || cell > kCells || Filled == 0) return;
  TCell& c = Cells[static_cast<size_t>(cell)];
  if (c.Row == 0) return;
  if (c.Row <= Goods.size()) {
    const TGoods& goods = Goods[c.Row - 1u];
    Total -= Mode == kExchange ? int64_t{goods.Cost} : int64_t{goods.Price} * c.Count;
  }
  --Filled;
  // Cleared after the total is corrected, because the subtraction still needs the row and the
  // count.
  c = TCell{};
  ShowCell(cell);
}

void TRe_NpcStoreForm::BuyClick() {
  if (Mode < kEquipStore || Mode > kExchange || Filled == 0) return;
  try {
    if (Mode == kExchange)
      Exchange();
    else
      BuyWithMoney();
  } catch (const std::exception& e) {
    LogErrorMessage("TRe_NpcStoreForm.BuyClick", &e);
  }
}

void TRe_NpcStoreForm::BuyWithMoney() {
  if (g_Player == nullptr) throw std::runtime_error("no player");
  const uint16_t worn = g_Player->Equip[kStoreHalfPriceSlot].ItemId;
  const bool halfPrice = StoreKnown(worn) && FItem->GetKind(worn) == kStoreHalfPriceKind;
  // Integer division rounds in the player's favour: a total of 101 needs 50.
  const int64_t needed = halfPrice ? Total / 2 : Total;
  if (g_Player->Money < needed) return StoreNotice("身上現金不夠"_b5);
  // The body is the number of filled cells, then a row and a count for each. Five pieces of row 2
  // and one of row 7 give the bytes 2, 2, 5, 7, 1.
  std::string body(1, static_cast<char>(Filled));
  int written = 0;
  // Looks through all the cells because removals leave gaps, and stops once Filled entries are
  // written, so the leading number matches the pairs that follow.
  for (int k = 1; k <= kCells && written < Filled; ++k) {
    const TCell& c = Cells[static_cast<size_t>(k)];
    if (c.Row == 0) continue;
    body += static_cast<char>(c.Row);
    // The count has a single byte, so it is held within 0 to 255 instead of wrapping round.
    body += static_cast<char>(std::clamp<int32_t>(c.Count, 0, 255));
    ++written;
  }
  RequestBody = body;
  if (halfPrice) {
    // The cut comes before the fixed ending is added, so a long item name cannot remove that
    // ending.
    const std::string shown(CutBig5("你亮出"_b5 + FItem->GetName(worn), kStoreBraggingLimit));
    MidNotice(shown + "大肆採購"_b5, kStoreNoticeMs);
  }
  // Sent before Hide, which in the stores also closes the NPC's talk.
  if (FConnect) FConnect->SedMessage(kStoreMajor, 1, 0);
  Hide();
}

void TRe_NpcStoreForm::Exchange() {
  const TExchangeActivity* a = Activity();
  if (a == nullptr)
    throw std::runtime_error("no exchange record " + std::to_string(ExchangeRecord));
  // Total counts need items in this mode, so it is compared with the number held and not with
  // money.
  if (CountItem(a->NeedItem) < Total)
    return StoreNotice(
        StoreNeedItemText(FItem != nullptr ? FItem->GetName(a->NeedItem) : std::string()));
  // No counts are sent, as each goods row has its own fixed amount. With record 4 and rows 1 and 3
  // chosen, the bytes are 2, 4, 1, 3.
  std::string body(1, static_cast<char>(Filled));
  body += static_cast<char>(ExchangeRecord);
  int written = 0;
  for (int k = 1; k <= kCells && written < Filled; ++k) {
    const TCell& c = Cells[static_cast<size_t>(k)];
    if (c.Row == 0) continue;
    body += static_cast<char>(c.Row);
    ++written;
  }
  RequestBody = body;
  if (FConnect) FConnect->SedMessage(kStoreMajor, 4, 0);
  Hide();
}

void TRe_NpcStoreForm::OpenExchange(uint16_t npcId) {
  if (g_HumManage == nullptr || g_HumManage->ExchangeActivities.empty()) return;
  const auto& table = g_HumManage->ExchangeActivities;
  ExchangeRecord = 0;
  // Takes the NPC's first record and stops after 255, since the record number is held and sent as
  // one byte.
  for (size_t n = 0; n < table.size() && n < 255; ++n)
    if (table[n].NpcId == npcId) {
      ExchangeRecord = static_cast<uint8_t>(n + 1);
      break;
    }
  // Placed before the time check, so that the Hide below already sees exchange mode and leaves the
  // NPC's talk alone.
  SetMode(kExchange);
  const TExchangeActivity* a = Activity();
  const double now = Form1 != nullptr ? Form1->FrameNow : 0;
  const double start = a != nullptr ? a->Start : 0;
  const double end = a != nullptr ? a->End : 0;
  // Without a record both ends are 0, so any time above 0 falls outside and gives the same notice
  // as an activity that is over.
  if (now < start || now > end) {
    StoreNotice("目前暫無兌換活動進行"_b5);
    Hide();
    return;
  }
  for (const TExchangeActivity& record : table) {
    if (record.NpcId != npcId) continue;
    for (uint16_t goods : record.Goods)
      if (goods != 0) AddGoods(goods);
  }
}

void TRe_NpcStoreForm::Draw() {
  if (Mode == kNoStore) return;
  TSe_FixedForm::Draw();
  const TPoint at = GetScreenPos();
  StoreDrawNumber(at, 446, Total);
  // The lower number is what the player can spend: need items in the exchange, money in the
  // stores.
  int64_t second = 0;
  if (Mode == kExchange) {
    if (const TExchangeActivity* a = Activity()) second = CountItem(a->NeedItem);
  } else if (g_Player != nullptr) {
    second = g_Player->Money;
  }
  StoreDrawNumber(at, 468, second);
  List->Draw();
}

// ---- the sale window ----

TRe_SaleToNpcForm::TRe_SaleToNpcForm() {
  Name = "TRe_SaleToNpcForm";
  SetVisible(false);
  SetPicture("Form_SaleEquip_1", (platform::kFrameWidth - kWidth) / 2,
             (platform::kFrameHeight - kHeight) / 2, kWidth, kHeight, false, 0, 0, 0, 0);
  LayoutCells(35, 69);
  SwitchCompareOn();
  for (int slot = 1; slot <= kCells; ++slot) {
    TCY_EquipImage* cell = Cells[static_cast<size_t>(slot)];
    cell->CanDrag = false;
    // A left press does nothing here, because marking happens on release. A right press unmarks at
    // once.
    cell->OnMouseDown = [] {};
    cell->OnMouseUp = [this, slot] { CellClick(slot); };
    cell->OnRightMouseDown = [this, slot] { CellRightClick(slot); };
  }
  OkButton =
      MakePictureButton(*this, "Btn_Ok_1", kWidth / 2 - 62, 471, 56, 20, [this] { OkClick(); });
  CloseButton =
      MakePictureButton(*this, "Btn_Close_1", kWidth / 2 + 6, 471, 56, 20, [this] { Hide(); });
  SmallCloseButton = MakePictureButton(*this, "Btn_Close_s_1", 191, 26, 18, 18, [this] { Hide(); });
}

TRe_SaleToNpcForm::~TRe_SaleToNpcForm() {
  if (Re_SaleToNpcForm == this) Re_SaleToNpcForm = nullptr;
}

void TRe_SaleToNpcForm::SetKind(uint8_t kind) {
  // Any other kind leaves the window as it was.
  if (kind != kStoreSaleKindEquipment && kind != kStoreSaleKindThings) return;
  SetPicture(kind == kStoreSaleKindEquipment ? "Form_SaleEquip_1" : "Form_SaleThing_1", Left, Top,
             kWidth, kHeight, false, 0, 0, 0, 0);
  const int32_t y = kind == kStoreSaleKindEquipment ? 471 : 461;
  OkButton->SetPosition(54, y);
  CloseButton->SetPosition(129, y);
  Kind = kind;
  Message.clear();
  Marked = 0;
}

// Leaving without a sale takes the marks off again, otherwise the slots would stay locked for
// other uses.
void TRe_SaleToNpcForm::Hide() {
  TRe_ItemGridForm::Hide();
  if (EventManage != nullptr) EventManage->RequestEventCheck();
  UnmarkAll();
}

bool TRe_SaleToNpcForm::Accepts(uint16_t itemId) const {
  const auto refuse = [](const std::string& text) {
    StoreNotice(text);
    return false;
  };
  if (!StoreKnown(itemId)) return refuse("此Npc不收受此物品"_b5);
  const TItemRecord item = StoreRecordOf(itemId);
  if ((item.Flags & kItemSaleFlag) != 0) return refuse("此物品不可賣給Npc"_b5);
  const bool equipment = FItem->IsEquipment(itemId);
  const bool large = item.Width * item.Height > 1;
  // Size matters only together with these two groups: a household item of 1 x 1 passes this test,
  // while one of 2 x 1 is bulky and refused.
  const bool bulky =
      large && (FItem->IsHouseholdItem(itemId) || item.Category == kStorePartCategory);
  const bool accepted = Kind == kStoreSaleKindEquipment
                            ? equipment
                            : !equipment && !FItem->IsVehicleItem(itemId) && !bulky;
  // The notice appears only on refusal, since the right side runs only when the item is not
  // accepted and then returns false.
  return accepted || refuse("此Npc不收受此物品"_b5);
}

void TRe_SaleToNpcForm::CellClick(int32_t Slot) {
  const TThing* thing = StoreBagThing(Slot);
  TBagCellLock* lock = StoreSaleLock(Slot);
  if (thing == nullptr || lock == nullptr || !StoreKnown(thing->ItemId)) return;
  if (!Accepts(thing->ItemId)) return;
  // Tested before the mark, so a slot busy elsewhere is neither marked nor unmarked by a left
  // click.
  if (lock->AnyBusy()) return StoreNotice("此物品已經被選做其他用途, 無法交易"_b5);
  // Clicks switch between 0 and the sale mark. Any other code belongs to another use and is left
  // untouched.
  if (lock->LockCode == 0) {
    lock->LockCode = kSaleMark;
    ++Marked;
  } else if (lock->LockCode == kSaleMark) {
    lock->LockCode = 0;
    if (Marked > 0) --Marked;
  }
}

void TRe_SaleToNpcForm::CellRightClick(int32_t Slot) {
  CellUnmark(Slot);
}

// Removes nothing but this window's own mark, so a right click cannot free a slot that another use
// has locked.
void TRe_SaleToNpcForm::CellUnmark(int32_t slot) {
  TBagCellLock* lock = StoreSaleLock(slot);
  if (lock == nullptr || lock->LockCode != kSaleMark) return;
  lock->LockCode = 0;
  if (Marked > 0) --Marked;
}

void TRe_SaleToNpcForm::UnmarkAll() {
  // Counts down from the number of marks so that the search ends at the last one instead of
  // passing through the whole bag.
  int left = Marked;
  for (int slot = 1; slot <= kCells && left > 0; ++slot) {
    TBagCellLock* lock = StoreSaleLock(slot);
    if (lock == nullptr || lock->LockCode != kSaleMark) continue;
    lock->LockCode = 0;
    --left;
  }
  Marked = 0;
}

void TRe_SaleToNpcForm::OkClick() {
  if (CheckTradeSafetyLock(2, true, 0) || Marked == 0) return;
  // The message starts with its own two numbers, then come the slots and last the kind. Slots 4
  // and 9 in the window for other items give 27, 2, 4, 9, 1.
  std::string message{static_cast<char>(kStoreMajor), 2};
  int written = 0;
  for (int slot = 1; slot <= kCells && written < Marked; ++slot) {
    const TBagCellLock* lock = StoreSaleLock(slot);
    // A marked slot that has become empty in the meantime is left out.
    if (StoreBagThing(slot) == nullptr || lock == nullptr || lock->LockCode != kSaleMark) continue;
    message += static_cast<char>(slot);
    ++written;
  }
  message += static_cast<char>(Kind);
  Message = message;
  if (FConnect) FConnect->SedMessage(kStoreMajor, 2, 0);
  // The marks go only after the message is built, because they are its source. The window stays
  // open for another sale.
  UnmarkAll();
}

int64_t TRe_SaleToNpcForm::SaleValue() const {
  int64_t sum = 0;
  for (int slot = 1; slot <= kCells; ++slot) {
    const TBagCellLock* lock = StoreSaleLock(slot);
    const TThing* thing = StoreBagThing(slot);
    if (thing == nullptr || lock == nullptr || lock->LockCode != kSaleMark) continue;
    // Widened before multiplying, so a dear item in a large stack does not overflow. Five pieces
    // at 12 add 60.
    sum += int64_t{StoreRecordOf(thing->ItemId).Value118} * thing->Count;
  }
  return sum;
}

void TRe_SaleToNpcForm::Draw() {
  TRe_ItemGridForm::Draw();
  if (UIDisplay.BackSurface == nullptr) return;
  const TPoint at = GetScreenPos();
  const bool equipment = Kind == kStoreSaleKindEquipment;
  const auto line = [&at](int32_t x, int32_t y, int64_t value) {
    std::string text = std::to_string(value);
    // Pads to ten characters so that the last digits line up: 1234 gets six spaces in front. A
    // longer number is drawn whole and runs further to the right.
    if (text.size() < 10) text.insert(0, 10 - text.size(), ' ');
    TTextStyle style;
    style.Foreground = 0xFFFF;
    DrawText(*UIDisplay.BackSurface, at.X + x, at.Y + y, text, style);
  };
  line(equipment ? 118 : 111, equipment ? 419 : 413, SaleValue());
  line(equipment ? 118 : 111, equipment ? 441 : 435, g_Player != nullptr ? g_Player->Money : 0);
}
