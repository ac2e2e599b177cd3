/*
 * Lists lost items, lets the player mark some and requests their return for points, with a pop-up
 * describing the hovered item. LoadList fills Entries and builds one row per used entry; Marks
 * holds row numbers, and each row leads back to its entry and key. Confirm checks the cost and
 * asks, and the answer runs SendRetrieve, which stores the message body in Pending, sends and
 * hides. Hiding empties all of this, so the list must be loaded anew before each showing. The
 * pop-up reads the same rows through the global PropertyForm.
 */
#include "trade/PropertyForm.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "net/DZ_BasicConnect.h"
#include "net/DZ_Connect.h"
#include "platform/display.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

TPropertyForm* PropertyForm = nullptr;
TWaifInfoForm* WaifInfoForm = nullptr;

namespace {

constexpr uint32_t kPropertyMarkColour = 0x3232C8;  // RGB 200, 50, 50 as 0x00BBGGRR
constexpr uint8_t kPropertyMarkAlpha = 80;
constexpr int32_t kPropertyListLeft = 22;
constexpr int32_t kPropertyListTop = 60;
constexpr int32_t kPropertyMarkWidth = 195;
constexpr size_t kPropertyNameCut = 15;

// Both id 0 and table index 0 mean that there is no such item, so callers can read the record at
// the index once this returns true.
bool PropertyKnownItem(const TFItem* items, uint16_t id) {
  return items != nullptr && id != 0 && items->IndexOfId(id) != 0;
}

}  // namespace

TPropertyList::TPropertyList() {
  Name = "TPropertyList";
  SetRowHeight(32);
  RowSpacing = 2;
  SetHighlightPicture("Icon_BlueNet32x32_1");
}

TPropertyForm::TPropertyForm() {
  Name = "TPropertyForm";
  SetVisible(false);
  SetPicture("Form_Property", (platform::kFrameWidth - kWidth) / 2,
             (platform::kFrameHeight - kHeight) / 2, kWidth, kHeight, false, 0, 0, 0, 0);
  // The array starts as zeros, and 0 is a valid row: without this fill every slot would count as a
  // mark on the first row.
  Marks.fill(-1);
  List = TSe_GrBasic::Create<TPropertyList>(*this);
  List->SetBounds(kPropertyListLeft, kPropertyListTop, kPropertyMarkWidth, kVisibleRows * kRowStep);
  List->OnSelect = [this](int32_t row) { SelectRow(row); };
  List->OnRightClick = [this](int32_t row) { UnselectRow(row); };
  MakePictureButton(*this, "Btn_Close_S_1", 222, 16, 18, 18, [this] { Hide(); });
  MakePictureButton(
      *this, "Btn_Close_1", 150, kHeight - 40, 56, 20, [this] { Hide(); }, "[ESC]");
  MakePictureButton(*this, "Btn_ok_1", 50, kHeight - 40, 56, 20, [this] { Confirm(); });
  MakePictureButton(*this, "Btn_ArrowUp_1", 226, kPropertyListTop, 17, 17,
                    [this] { ScrollBy(-1); });
  MakePictureButton(*this, "Btn_ArrowDn_1", 226, kPropertyListTop + kVisibleRows * kRowStep - 17,
                    17, 17, [this] { ScrollBy(1); });
}

TPropertyForm::~TPropertyForm() {
  if (PropertyForm == this) PropertyForm = nullptr;
}

// Closing by any button discards the list and the marks along with the window.
void TPropertyForm::Hide() {
  TSe_Form::Hide();
  ClearAll();
}

void TPropertyForm::ClearAll() {
  Entries.fill(TPropertyEntry{});
  Marks.fill(-1);
  Rows.clear();
  TopRow = 0;
  Pending.clear();
  if (List != nullptr) List->Clear();
}

std::string TPropertyForm::RowText(const TFItem* items, const TPropertyEntry& entry) {
  if (!PropertyKnownItem(items, entry.ItemId)) return {};
  std::string name = items->GetName(entry.ItemId);
  if (entry.Level == 0) return name;
  // The plus sign is added before the cut and so counts towards the limit; the level digits come
  // after it and are kept whole.
  name += "+";
  return std::string(CutBig5(name, kPropertyNameCut)) + std::to_string(entry.Level);
}

void TPropertyForm::LoadList(const std::vector<TPropertyEntry>& entries) {
  ClearAll();
  for (const TPropertyEntry& e : entries) {
    // Takes the lowest entry with item id 0. For ids 5, 0, 7 the zero is written to entry 2 and
    // then replaced by 7, so rows 0 and 1 lead to entries 1 and 2.
    const int n = FindFreeRecord();
    if (n == 0) break;
    Entries[static_cast<size_t>(n)] = e;
    // An entry of id 0 is a free entry: the next one takes its place.
    if (e.ItemId == 0) continue;
    TPropertyRow row;
    row.Entry = n;
    row.Text = RowText(FItem, e);
    if (PropertyKnownItem(FItem, e.ItemId)) {
      // The icon is that of the given look when the table knows it, otherwise the item's own.
      const uint16_t shown = PropertyKnownItem(FItem, e.LookId) ? e.LookId : e.ItemId;
      row.Icon = std::to_string(FItem->Record(FItem->IndexOfId(shown)).Icon);
    }
    // The list takes the text and icon before the row is moved into Rows, since the move may leave
    // both strings empty.
    if (List != nullptr) List->AddRow(row.Text, row.Icon, "");
    Rows.push_back(std::move(row));
  }
  Show();
}

// Entries are numbered from 1, which leaves 0 free to mean that all are taken.
int TPropertyForm::FindFreeRecord() const {
  for (int n = 1; n <= kMostEntries; ++n)
    if (Entries[static_cast<size_t>(n)].ItemId == 0) return n;
  return 0;
}

int TPropertyForm::FindFreeSlot() const {
  for (int s = 1; s <= kMarkSlots; ++s)
    if (Marks[static_cast<size_t>(s)] < 0) return s;
  return 0;
}

// Expects a real row number: -1 would match any empty slot. SelectRow checks the range before it
// asks.
bool TPropertyForm::IsRowSelected(int row) const {
  return std::find(Marks.begin() + 1, Marks.end(), row) != Marks.end();
}

int TPropertyForm::SelectedCount() const {
  return static_cast<int>(
      std::count_if(Marks.begin() + 1, Marks.end(), [](int16_t m) { return m >= 0; }));
}

// A mark takes the lowest free slot, and slots set the order of the keys sent. Mark rows 4 and 7,
// unmark 4, mark 9: slot 1 now holds 9 and slot 2 holds 7, so row 9's key goes first.
void TPropertyForm::SelectRow(int row) {
  if (row < 0 || row >= static_cast<int>(Rows.size()) || IsRowSelected(row)) return;
  const int slot = FindFreeSlot();
  if (slot == 0) return;
  Marks[static_cast<size_t>(slot)] = static_cast<int16_t>(row);
}

void TPropertyForm::UnselectRow(int row) {
  for (int s = 1; s <= kMarkSlots; ++s)
    if (Marks[static_cast<size_t>(s)] == row) Marks[static_cast<size_t>(s)] = -1;
}

void TPropertyForm::ScrollBy(int rows) {
  // The last top row that still fills the view: 25 rows give 15, and ten or fewer give 0, so the
  // list cannot scroll.
  const int most = std::max(0, static_cast<int>(Rows.size()) - kVisibleRows);
  TopRow = std::clamp(TopRow + rows, 0, most);
  if (List != nullptr) List->SetTopIndex(TopRow);
}

std::string TPropertyForm::QuestionText(int count, int cost) {
  return "提領失物 #R#B"_b5 + std::to_string(count) + "/#R/#B" + "件，共需要點數"_b5 + "#R#B" +
         std::to_string(cost) + "/#R/#B" + "點，請問確定碼?"_b5;
}

void TPropertyForm::Confirm() {
  const int count = SelectedCount();
  if (count == 0) return;
  const int cost = count * kCostPerItem;
  // With no player the balance counts as 0, so any marked item is refused. Three marks cost 60: a
  // balance of 60 passes and 59 brings the notice.
  const int64_t balance = g_Player ? g_Player->PointBalance : 0;
  if (balance - cost < 0) return SystemNotice("擁有點數不足"_b5, 1000);
  if (AskTalkMsgForm == nullptr) return;
  // Nothing is sent yet; the marks are read again when the question is accepted, since they can
  // change while it is open.
  AskTalkMsgForm->ShowQuestion(
      QuestionText(count, cost), true, false, [this] { SendRetrieve(); }, [] {});
}

void TPropertyForm::SendRetrieve() {
  TMessageWriter keys;
  uint8_t count = 0;
  for (int s = 1; s <= kMarkSlots; ++s) {
    int16_t& mark = Marks[static_cast<size_t>(s)];
    if (mark < 0) continue;
    // A mark beyond the present rows is emptied without adding a key, so the count matches the
    // keys written.
    if (mark < static_cast<int>(Rows.size())) {
      keys.Word(Entries[static_cast<size_t>(Rows[static_cast<size_t>(mark)].Entry)].Key);
      ++count;
    }
    mark = -1;
  }
  // A list that came anew while the question was open has no marks: it stays.
  if (count == 0) return;
  // The count fits its single byte because there are at most 50 slots. Three marks give the byte 3
  // followed by three keys.
  Pending = std::string(1, static_cast<char>(count)) + keys.bytes();
  if (FConnect) FConnect->SedMessage(kMajor, 2, 0);
  // Must follow the send: Hide empties Pending through ClearAll.
  Hide();
}

void TPropertyForm::Draw() {
  TSe_Form::Draw();
  Twb_MemSur* back = DrawableBackSurface();
  if (back == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = TextColor;
  // The list draws the rows (a wheel may have scrolled it); the marks go over them.
  const int top = List != nullptr ? List->TopIndex : TopRow;
  for (int v = 0; v < kVisibleRows; ++v) {
    // Marks belong to rows of the whole list, not to places on screen, so the tint moves with the
    // scrolling.
    const int row = top + v;
    if (row >= static_cast<int>(Rows.size())) break;
    const int32_t y = at.Y + kPropertyListTop + v * kRowStep;
    if (IsRowSelected(row))
      AlphaFillRect(*back, Bounds(at.X + kPropertyListLeft, y, kPropertyMarkWidth, kRowStep),
                    kPropertyMarkColour, kPropertyMarkAlpha);
  }
  // The total is right-aligned to the list's edge at 6 pixels a digit: "60" starts at 22 + 195 -
  // 12 = 205 from the window's left.
  const std::string cost = std::to_string(Cost());
  DrawText(*back,
           at.X + kPropertyListLeft + kPropertyMarkWidth - static_cast<int32_t>(cost.size()) * 6,
           at.Y + kPropertyListTop + kVisibleRows * kRowStep + 6, cost, style);
}

// ---- the item pop-up ----

TWaifInfo WaifInfoOf(const TFItem& items, const TPropertyEntry& entry, int32_t useCounter) {
  TWaifInfo info;
  // An unknown item returns no lines and Shown false.
  if (!PropertyKnownItem(&items, entry.ItemId)) return info;
  const TItemRecord r = items.Record(items.IndexOfId(entry.ItemId));
  const bool equipment = r.EquipSlot >= 1 && r.EquipSlot <= 5;
  std::string name = r.Name;
  if (equipment && entry.Level > 0) name += "+" + std::to_string(entry.Level);
  info.Lines.push_back("[ " + name + " ]");
  switch (r.Category) {
    case 28:
      info.Lines.push_back("< 零件類 >"_b5);
      break;
    case 29:
      info.Lines.push_back("< 器具類 >"_b5);
      break;
    case 30:
      info.Lines.push_back("< 傢俱類 >"_b5);
      break;
    case 39:
      info.Lines.push_back("< 交通工具類 >"_b5);
      break;
    default:
      break;
  }
  // Shown is still false here, which tells ShowInfo to leave the pop-up alone.
  if (r.Width > 1 || r.Height > 1) return info;

  const uint16_t codes[2] = {r.Effect1, r.Effect2};
  const uint32_t values[2] = {r.Effect1Value, r.Effect2Value};
  int enhancement = 0;
  if (equipment && entry.Level > 0) {
    int boosted = 0;
    for (int i = 0; i < 2; ++i) boosted += IsRefineEffect(codes[i]) && values[i] > 100 ? 1 : 0;
    // A single boosted effect gets twice the level and two get the level each: at level 4 that is
    // 8 for one, or 4 and 4.
    enhancement = boosted == 1 ? 2 * entry.Level : boosted == 2 ? entry.Level : 0;
  }
  int inlay = 0;
  if (r.EquipSlot != 0 && PropertyKnownItem(&items, entry.InlayId) &&
      items.GetCategory(entry.InlayId) == 52) {
    const TItemRecord piece = items.Record(items.IndexOfId(entry.InlayId));
    int counted = 0;
    for (int i = 0; i < 2; ++i)
      counted += codes[i] != 0 && codes[i] != 250 && values[i] > 100 ? 1 : 0;
    // Same sharing rule as for the level, with the inlaid piece's SubIndex as the amount; here any
    // effect above 100 counts, except codes 0 and 250.
    inlay = counted == 1 ? 2 * piece.SubIndex : counted == 2 ? piece.SubIndex : 0;
  }
  for (int i = 0; i < 2; ++i) {
    const int64_t value = values[i];
    // Effect values are centred on 100, which means no change and gets no line.
    if (value == 0 || value == 100 || codes[i] == 250) continue;
    const std::string label(ItemEffectLabel(codes[i]));
    std::string line = label.empty() ? std::string() : label + ": ";
    // 130 prints as +30 and 85 as -15. With an inlay bonus of 6 and an enhancement of 8, the first
    // line ends as "+30 +6+8"; values below 100 get neither bonus.
    line += value > 100 ? "+" + std::to_string(value - 100) : "-" + std::to_string(100 - value);
    if ((r.Kind == 113 && codes[i] == 36) || (r.Kind == 119 && codes[i] == 100)) line += "%";
    line += " ";
    if (value > 100 && inlay > 0) line += "+" + std::to_string(inlay);
    if (value > 100 && enhancement > 0) line += "+" + std::to_string(enhancement);
    info.Lines.push_back(std::move(line));
  }
  if (const std::string kind = EquipKindName(r.Category); !kind.empty())
    info.Lines.push_back("種類: "_b5 + kind);
  if (r.Level > 0) info.Lines.push_back("等級限制: "_b5 + std::to_string(r.Level));
  info.Lines.push_back("物等: "_b5 + std::to_string(r.SubIndex));
  if (entry.ItemId == 34649)
    info.Lines.push_back("次數: "_b5 + std::to_string(useCounter) + "/" + "250");
  const uint8_t c = entry.Condition;
  // The bands are 0 to 149, 150 to 199, 200 to 249, and 250 upwards.
  info.Lines.push_back(c < 150   ? "狀況:完好"_b5
                       : c < 200 ? "狀況:堪用"_b5
                       : c < 250 ? "狀況:耗損"_b5
                                 : "狀況:毀壞"_b5);
  if (entry.InlayId != 0) info.Lines.push_back("鑲入: "_b5 + items.GetName(entry.InlayId));
  if (entry.LookId != 0) info.Lines.push_back("造型: "_b5 + items.GetName(entry.LookId));
  // The description must stay the last line: ShowInfo measures the final line to allow for its
  // wrapping.
  info.Lines.push_back(r.Description);
  info.Shown = true;
  return info;
}

TWaifInfoForm::TWaifInfoForm() {
  Name = "TWaifInfoForm";
  SetVisible(false);
  SetPicture("panel4", 0, 0, 164, 100, true, 0, 0, 45, 45);
}

TWaifInfoForm::~TWaifInfoForm() {
  if (WaifInfoForm == this) WaifInfoForm = nullptr;
}

void TWaifInfoForm::ShowInfo(TSe_GrBasic* underMouse) {
  TPropertyForm* form = PropertyForm;
  // A row of 0 or more proves that form and its list exist, so the code below the check can use
  // both without testing again.
  const int row = form != nullptr && form->List != nullptr && underMouse == form->List
                      ? form->List->GetHoverIndex()
                      : -1;
  if (row < 0 || row >= static_cast<int>(form->Rows.size()) || FItem == nullptr) {
    if (Visible) Hide();
    return;
  }
  const TPropertyEntry& entry =
      form->Entries[static_cast<size_t>(form->Rows[static_cast<size_t>(row)].Entry)];
  const TWaifInfo info = WaifInfoOf(*FItem, entry, 0);
  // A larger item keeps the pop-up as it was.
  if (!info.Shown) return;
  Lines = info.Lines;
  // The hover index counts from the start of the list, so the scroll position is taken off to get
  // the place on screen.
  const TRect place = WaifInfoPlace(Bounds(form->Left, form->Top, form->Width, form->Height),
                                    row - form->List->TopIndex, Lines.size(),
                                    Lines.empty() ? 0 : Lines.back().size());
  SetPosition(place.Left, place.Top);
  SetSize(place.Right - place.Left, place.Bottom - place.Top);
  if (!Visible) Show();
}

void TWaifInfoForm::Draw() {
  TSe_Form::Draw();
  Twb_MemSur* back = DrawableBackSurface();
  if (back == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = TextColor;
  style.WrapWidth = 144;
  style.LineHeight = 20;
  // Lines are spaced by index, 20 pixels apart whatever their length, so only the last one can
  // wrap without running into the next.
  for (size_t i = 0; i < Lines.size(); ++i)
    DrawText(*back, at.X + 10, at.Y + 10 + 20 * static_cast<int32_t>(i), Lines[i], style);
}

TRect WaifInfoPlace(const TRect& window, int hoveredVisibleRow, size_t lines,
                    size_t descriptionBytes) {
  constexpr int32_t kPopWidth = 164;
  // Every 18 description bytes (144 / 8) add a row. Eight lines with a 40-byte description need
  // 160 + 20 + 2 * 20 = 220 pixels.
  const int32_t height =
      static_cast<int32_t>(lines) * 20 + 20 + static_cast<int32_t>(descriptionBytes * 8 / 144) * 20;
  int32_t left = window.Left + 220;
  // When the right side has no room, the pop-up moves to the left of the window, overlapping it by
  // 14 pixels.
  if (left + kPopWidth > platform::kFrameWidth) left = window.Left - 150;
  int32_t top = window.Top + 34 * (hoveredVisibleRow + 1) + 30;
  // Near the bottom it is pushed up until its lower edge meets the screen's.
  if (top + height > platform::kFrameHeight) top = platform::kFrameHeight - height;
  return Bounds(left, top, kPopWidth, height);
}
