/*
 * Runs two developer windows and the message pair that serves the second one. Choosing a row in
 * the drop list looks the item's bag slot up afresh and hands one unit to ThingManage->DropItem.
 * In the offset box a mode button only stores SendMode and asks FConnect for the request; the
 * registered builder then reads the editors and packs both offsets into one byte. The reply goes
 * through RevOffsets, which stores that byte on the bag item and shows the decoded pair. Builder
 * and handler both reach the box through its global pointer and do nothing while it is null.
 */
#include "items/DZ_ThingMenu.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "graphics/wb_tpu_chin.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "platform/clock.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/se_Editor.h"
#include "ui/se_SelectText.h"
#include "ui/ui_display.h"

TCY_ThingMenu* CY_ThingMenu = nullptr;
TCY_DebugGetItem* CY_DebugGetItem = nullptr;

namespace {

constexpr uint8_t kOffsetRequest = 4;
constexpr uint8_t kOffsetsApplied = 82;
constexpr uint16_t kListColour = 0xFC00;
constexpr uint16_t kCaptionColour = 2113;
constexpr int32_t kRandomOffsets = 10;
constexpr int32_t kMaxOffset = 7;
constexpr const char* kOffsetSound = "sound\\SEB0300.wav";

// The editor's text as a number; text that is no number reads 0.
int32_t Number(const TSe_Editor* editor) {
  if (editor == nullptr) return 0;
  int32_t value = 0;
  const std::string& text = editor->Text;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing text, and from_chars accepts neither leading blanks nor a plus
  // sign, so "5a", " 5" and "+5" all read 0, as does a number too large for int32_t.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The nibble's top bit marks a negative value: 3 stays 3 and -3 becomes 8 + 3 = 11. A value out of
// range is not clamped but becomes 0, so 9 gives 0 and not 7. The code 8 is never produced.
uint8_t Nibble(int32_t value) {
  if (value >= 1 && value <= kMaxOffset) return static_cast<uint8_t>(value);
  if (value <= -1 && value >= -kMaxOffset) return static_cast<uint8_t>(8 - value);
  return 0;
}

TSe_Button* ThingMenuMakeButton(TSe_GrBasic& owner, int32_t x, int32_t y, int32_t w, int32_t h,
                                const std::string& caption, std::function<void()> action) {
  auto* button = TSe_GrBasic::Create<TSe_Button>(owner);
  button->SetPicture("btn_module_1", x, y, w, h, true, 0, 0, 30, 30);
  button->SetBorders(6, 6, 6, 6);
  button->SetTextColor(kCaptionColour);
  button->SetCaption(caption);
  button->OnMouseUp = std::move(action);
  return button;
}

TSe_Editor* MakeEditor(TSe_GrBasic& owner, int32_t x, int32_t y, const std::string& text) {
  auto* editor = TSe_GrBasic::Create<TSe_Editor>(owner);
  editor->SetPicture("editorBG", x, y, 60, 16, false, 0, 0, 0, 0);
  editor->SetText(text);
  return editor;
}

struct TOffsetsApplied {
  uint8_t Slot = 0;
  uint8_t Offsets = 0;
  void Read(TMessageView& m) {
    Slot = m.ReadByte();
    Offsets = m.ReadByte();
  }
};

}  // namespace

// --- the item drop list ---

TCY_ThingMenu::TCY_ThingMenu() {
  Name = "TCY_ThingMenu";
  SetPicture("form_module", 570, 60, 140, 130, true, 0, 0, 0, 0);
  SetBorders(64, 38, 14, 44);
  SetVisible(false);
  List = Create<TSe_SelectText>(*this);
  List->SetBounds(10, 10, 120, 100);
  List->SetAllColors(kListColour);
  List->OnSelect = [this](int32_t row) { LineChosen(row); };
  // (140 - 50) / 2 = 45 centres the 50 wide button in the 140 wide form.
  ThingMenuMakeButton(*this, (140 - 50) / 2, 130, 50, 20, "關閉"_b5, [this] { Hide(); });
}

void TCY_ThingMenu::Show() {
  // The bag may have changed since the window was last open, so the rows are rebuilt before it
  // appears.
  Refresh();
  TSe_Form::Show();
}

void TCY_ThingMenu::Refresh() {
  // Both lists are emptied before the bag is tested, so no old row stays clickable when there is
  // no bag.
  LineItems.clear();
  List->Clear();
  if (PlayerStores == nullptr) return;
  for (int slot = 1; slot <= kBagSlots; ++slot) {
    const TThing& thing = PlayerStores->Bag[slot];
    if (thing.IsEmpty() || thing.ItemId == 0) continue;
    if (std::find(LineItems.begin(), LineItems.end(), thing.ItemId) != LineItems.end()) continue;
    // LineItems and List grow together, which keeps row n equal to LineItems[n]. Slots holding A,
    // B, A give two rows, A and B.
    LineItems.push_back(thing.ItemId);
    const std::string name = thing.GetName();
    // A nameless item is listed by its id; leaving it out would shift the later rows against
    // LineItems.
    List->AddItem(name.empty() ? std::to_string(thing.ItemId) : name, "", "");
  }
}

// A row remembers an item id and not a slot, so a stack that moved since the last Refresh is still
// found. An item that is gone yields no slot in range and nothing is dropped.
void TCY_ThingMenu::LineChosen(int line) {
  if (line < 0 || static_cast<size_t>(line) >= LineItems.size() || ThingManage == nullptr) return;
  const int slot = ThingManage->FindItemSlot(LineItems[static_cast<size_t>(line)], false);
  if (slot >= 1 && slot <= kBagSlots) ThingManage->DropItem(slot, 1, false);
}

// --- the item offset box ---

TCY_DebugGetItem::TCY_DebugGetItem() {
  Name = "TCY_DebugGetItem";
  SetPicture("panel15", 300, 80, 250, 110, true, 0, 0, 0, 0);
  SetBorders(15, 15, 15, 15);
  SetVisible(false);
  ItemEditor = MakeEditor(*this, 60, 12, "10008");
  CountEditor = MakeEditor(*this, 175, 12, "1");
  // The offset editors get no digit filter because they must accept a minus sign.
  CountEditor->SetCharFilter(TSe_Editor::kDigitsOnly);
  XEditor = MakeEditor(*this, 60, 42, "0");
  YEditor = MakeEditor(*this, 175, 42, "0");
  ThingMenuMakeButton(*this, 15, 78, 66, 20, "Mode 0", [this] { SendMode0(); });
  ThingMenuMakeButton(*this, 92, 78, 66, 20, "Mode 1", [this] { SendMode1(); });
  ThingMenuMakeButton(*this, 169, 78, 66, 20, "Close", [this] { Hide(); });
}

void TCY_DebugGetItem::Draw() {
  TSe_Form::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  // The form itself is drawn by now; without a surface only the two labels are left out.
  if (surface == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = kCaptionColour;
  DrawText(*surface, at.X + 15, at.Y + 14, "Item", style);
  DrawText(*surface, at.X + 130, at.Y + 14, "Count", style);
}

void TCY_DebugGetItem::SendMode0() {
  // The mode has to be set before the request is made, since the request's builder reads it from
  // this field.
  SendMode = 0;
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kOffsetRequest, 0);
}

void TCY_DebugGetItem::SendMode1() {
  SendMode = 1;
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kOffsetRequest, 0);
}

uint8_t TCY_DebugGetItem::PackOffsets(int32_t x, int32_t y, platform::Clock& random) {
  // Only the pair 10, 10 asks for random values. With x = 10 and y = 4, x is simply out of range
  // and the byte is 0x04.
  if (x == kRandomOffsets && y == kRandomOffsets) {
    const auto draw = [&random] {
      // Each axis takes two draws, the size and then the sign; a size of 0 gives 0 either way.
      const auto size = static_cast<int32_t>(random.Random(kMaxOffset + 1));
      return random.Random(2) == 0 ? size : -size;
    };
    x = draw();
    y = draw();
  }
  // x = 3 and y = -2 give 3 << 4 | 10 = 0x3A.
  return static_cast<uint8_t>(Nibble(x) << 4 | Nibble(y));
}

// Undoes Nibble: 11 gives 8 - 11 = -3, while 0 and the unused code 8 both give 0.
int TCY_DebugGetItem::UnpackNibble(uint8_t value) {
  const int nibble = value >> 4;
  if (nibble >= 1 && nibble <= kMaxOffset) return nibble;
  if (nibble >= 9) return 8 - nibble;
  return 0;
}

void TCY_DebugGetItem::RevOffsets(uint8_t slot, uint8_t offsets) {
  TThing* thing = BagThingAt(slot);
  if (thing == nullptr) return;
  thing->Offsets = offsets;
  const int x = UnpackNibble(offsets);
  // The shift brings the low nibble to the place UnpackNibble reads, and the cast drops the old
  // high one: 0x3A becomes 0xA0, which reads 10 and gives -2.
  const int y = UnpackNibble(static_cast<uint8_t>(offsets << 4));
  SystemNotice("[ " + thing->GetName() + " ]  " + std::to_string(x) + "  " + std::to_string(y),
               1000);
  Call(ItemNeighbours.PlaySound, std::string(kOffsetSound));
}

uint16_t TCY_DebugGetItem::ItemField() const {
  return static_cast<uint16_t>(Number(ItemEditor));
}

uint16_t TCY_DebugGetItem::CountField() const {
  return static_cast<uint16_t>(Number(CountEditor));
}

// With 10 in both editors every call draws afresh, so two requests with the same text can carry
// different offsets.
uint8_t TCY_DebugGetItem::OffsetField(platform::Clock& random) const {
  return PackOffsets(Number(XEditor), Number(YEditor), random);
}

void InstallDeveloperItemWindows() {
  SetWindowMaker("TCY_ThingMenu", CY_ThingMenu);
  SetWindowMaker("TCY_DebugGetItem", CY_DebugGetItem);
}

void InstallDeveloperItemMessages(TFConnect& connect) {
  connect.RegisterBuilder(kItemMajor, kOffsetRequest, [](TMessageWriter& m, uint8_t, int32_t) {
    if (CY_DebugGetItem == nullptr) return false;
    // The reading order is fixed: two words for item and count, then the mode byte and the packed
    // offsets.
    m.Word(CY_DebugGetItem->ItemField());
    m.Word(CY_DebugGetItem->CountField());
    m.Byte(CY_DebugGetItem->SendMode);
    m.Byte(CY_DebugGetItem->OffsetField(platform::GetClock()));
    return true;
  });
  connect.RegisterHandler(
      kItemMajor, kOffsetsApplied,
      Decoded<TOffsetsApplied>([](const TMessageContext&, const TOffsetsApplied& d) {
        if (CY_DebugGetItem != nullptr) CY_DebugGetItem->RevOffsets(d.Slot, d.Offsets);
      }));
}
