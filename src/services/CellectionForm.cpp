/*
 * Lists collected NPCs as pages of ten names and paints the chosen one's figure, element icon and
 * record numbers. Refresh turns the player's flags into a list of NPC record numbers, and Draw
 * calls it before filling the controls, so a changed flag shows on the next draw. The page buttons
 * and row clicks only move CurrentPage and SelectedEntry; the next Draw turns them into text and
 * pictures. SelectedEntry counts from 1 through the whole list, not the page, and 0 means no
 * selection. The item kind and the star system's button both open the window through
 * ToggleVisible.
 */
#include "services/CellectionForm.h"

#include <memory>
#include <string>

#include "characters/DZ_Human.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "items/AC_Item.h"
#include "items/ItemRuleNeighbours.h"
#include "items/LookPreviews.h"
#include "quests/CH_StarSystem.h"
#include "shell/DZ_Loader.h"
#include "support/ByteStream.h"
#include "ui/jo_Cursor.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"

TTH_CellectionForm* TH_CellectionForm = nullptr;

namespace {

constexpr int32_t kBookWidth = 463;
constexpr int32_t kBookHeight = 367;
constexpr uint16_t kBookTextColor = 0x0841;
constexpr uint8_t kCollectionBookKind = 101;
// The highlight of the row under the mouse: RGB (255, 108, 1) as 0x00BBGGRR.
constexpr uint32_t kRowHighlight = 0x00016CFF;
constexpr uint8_t kRowHighlightAlpha = 80;
constexpr int32_t kBookPreviewObject = -2;
constexpr TPoint kBookPreviewAt{350, 220};
constexpr uint8_t kBookPreviewPose = 13;

// The record bytes of an NPC record number; empty outside the table.
std::string_view NpcBytes(const TFNpc& npcs, int32_t record) {
  // Record numbers start at 1, so Count() itself is still a valid number and 0 is not.
  if (record <= 0 || record > npcs.Count()) return {};
  return npcs.RecordBytes(record);
}

// A little-endian value of `width` bytes at `offset` of a record; 0 past its end.
int64_t RecordValue(std::string_view bytes, size_t offset, size_t width) {
  if (offset + width > bytes.size()) return 0;
  int64_t value = 0;
  // Runs from the highest byte down: the bytes 34 12 (hex) give 0x12 * 256 + 0x34 = 4660.
  for (size_t k = width; k-- > 0;) value = value * 256 + static_cast<uint8_t>(bytes[offset + k]);
  // Only four-byte values are signed: FF FF FF FF reads as -1, while two bytes FF FF stay 65535.
  if (width == 4) value = static_cast<int32_t>(static_cast<uint32_t>(value));
  return value;
}

}  // namespace

// Defined here because unique_ptr needs the complete THuman to delete Preview, and the form's
// header itself only declares that class.
TTH_CellectionForm::~TTH_CellectionForm() = default;

// Entry numbers start at 1 and vector indices at 0, hence the range test first and the - 1 after
// it. A record number outside the table also gives 0, before Record is asked for it.
uint16_t TTH_CellectionForm::SelectedNpcId(const TFNpc& npcs) const {
  if (SelectedEntry < 1 || SelectedEntry > CollectedCount) return 0;
  const int32_t record = CollectedNpcs[static_cast<size_t>(SelectedEntry - 1)];
  return NpcBytes(npcs, record).empty() ? uint16_t{0} : npcs.Record(record).Id;
}

TTH_CellectionForm::TTH_CellectionForm() : Preview(std::make_unique<THuman>(kBookPreviewObject)) {
  Name = "TTH_CellectionForm";
  SetVisible(false);
  SetPicture("Form_Cellection_1", 150, 100, kBookWidth, kBookHeight, true, 0, 0, kBookWidth,
             kBookHeight);
  Width = kBookWidth;
  Height = kBookHeight;
  // Rows are numbered from 1 to match SelectRow, so NameRows[0] stays null and loops over the
  // array must start at 1.
  for (int row = 1; row <= kRows; ++row) {
    auto* editor = TSe_GrBasic::Create<TSe_Editor>(*this);
    // Row 1 lies at y 54 and row 10 at y 270. Draw's highlight uses the same 24-pixel step, one
    // pixel further in, so both must change together.
    editor->SetPosition(19, 24 * row + 30);
    editor->Width = 190;
    editor->Height = 22;
    editor->InputColor = kBookTextColor;
    editor->Tag = row;
    // The row is captured by value; each editor keeps its own number after the loop has ended.
    editor->OnMouseUp = [this, row] { SelectRow(row); };
    NameRows[static_cast<size_t>(row)] = editor;
  }
  NameField = TSe_GrBasic::Create<TSe_Editor>(*this);
  NameField->SetPosition(224, 69);
  NameField->Width = 124;
  NameField->Height = 22;
  NameField->InputColor = kBookTextColor;
  ElementPanel = TSe_GrBasic::Create<TSe_panel>(*this);
  ElementPanel->SetPosition(403, 65);
  ElementPanel->Width = 25;
  ElementPanel->Height = 25;
  MakePictureButton(*this, "Btn_Close_1", 202, 332, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_s_1", 413, 24, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_ArrowR_8", 144, 298, 21, 21, [this] { NextPage(); });
  MakePictureButton(*this, "Btn_ArrowL_8", 69, 298, 21, 21, [this] { PrevPage(); });
}

void TTH_CellectionForm::ToggleVisible() {
  if (Visible) return Hide();
  if (g_Player != nullptr && FNpc != nullptr) Refresh(g_Player->CollectionFlags, *FNpc);
  Show();
}

void TTH_CellectionForm::EmptyRows() {
  for (int row = 1; row <= kRows; ++row) NameRows[static_cast<size_t>(row)]->SetText("");
}

// Stops at PageCount. The selection is left alone, so the chosen NPC's details stay up while the
// player leafs through other pages.
void TTH_CellectionForm::NextPage() {
  if (PageCount >= CurrentPage + 1) ++CurrentPage;
  EmptyRows();
}

void TTH_CellectionForm::PrevPage() {
  if (CurrentPage - 1 > 0) --CurrentPage;
  EmptyRows();
}

void TTH_CellectionForm::SelectRow(int row) {
  if (row < 1 || row > kRows) return;
  // Row 4 of page 3 is entry 4 + 2 * 10 = 24; with only 23 collected it becomes 0, and a click on
  // a blank row thus clears the selection.
  SelectedEntry = row + (CurrentPage - 1) * kRows;
  if (SelectedEntry > CollectedCount) SelectedEntry = 0;
}

void TTH_CellectionForm::Refresh(const std::array<uint8_t, TPlayer::kCollectionKeys + 1>& flags,
                                 const TFNpc& npcs) {
  // Comparing the flags spares the walk over all keys on each draw. built_ lets the first call
  // through even when the flags are all zero, as seen_ is at the start. Only the flags count:
  // another NPC table with equal flags does not rebuild the list.
  if (built_ && flags == seen_) return;
  seen_ = flags;
  built_ = true;
  CollectedNpcs.clear();
  for (int key = 1; key <= TPlayer::kCollectionKeys; ++key)
    if (flags[static_cast<size_t>(key)] != 0) CollectedNpcs.push_back(npcs.IndexOfKey(key));
  CollectedCount = static_cast<int32_t>(CollectedNpcs.size());
  // 23 entries give 23 / 10 + 1 = 3 pages, and an empty list still has page 1.
  PageCount = CollectedCount / kRows + 1;
  // A selection the shorter list no longer holds goes.
  if (SelectedEntry > CollectedCount) SelectedEntry = 0;
}

std::array<std::string, TTH_CellectionForm::kRows> TTH_CellectionForm::PageNames(
    const TFNpc& npcs) const {
  std::array<std::string, kRows> names;
  // Page 3 starts at entry 21, which goes to names[0]; with 23 entries the loop fills three names
  // and leaves seven empty.
  const int first = (CurrentPage - 1) * kRows + 1;
  for (int entry = first; entry < first + kRows && entry <= CollectedCount; ++entry) {
    const std::string_view bytes = NpcBytes(npcs, CollectedNpcs[static_cast<size_t>(entry - 1)]);
    // An entry without a record keeps its row as a blank, so the rows below still match the entry
    // numbers SelectRow computes.
    if (bytes.empty()) continue;
    names[static_cast<size_t>(entry - first)] =
        npcs.Record(CollectedNpcs[static_cast<size_t>(entry - 1)]).Name;
  }
  return names;
}

std::string TTH_CellectionForm::ElementPicture(const TFNpc& npcs) const {
  if (SelectedEntry < 1 || SelectedEntry > CollectedCount) return {};
  const std::string_view bytes =
      NpcBytes(npcs, CollectedNpcs[static_cast<size_t>(SelectedEntry - 1)]);
  const int64_t element = RecordValue(bytes, 57, 1);
  // The empty test is needed besides the range: RecordValue gives 0 for missing bytes, and 0 is a
  // valid element with an icon of its own.
  if (bytes.empty() || element > 4) return {};
  return "Icon_Element_" + std::to_string(element) + "_1";
}

// The strip holds eleven frames of equal height, one below the other: the digits 0 to 9, then the
// one Draw puts between the page numbers. For 305 the frames 3, 0 and 5 go at x, x + width and x +
// 2 * width. A minus sign is not drawn but still takes up one width.
void TTH_CellectionForm::DrawDigits(int32_t value, int32_t x, int32_t y) const {
  const int32_t strip = CachePicIndex("Num_MainInfo");
  if (strip < 0 || CachePicDB == nullptr) return;
  const int32_t width = CachePicDB->GetPicWidth(strip);
  const int32_t height = CachePicDB->GetPicHeight(strip) / 11;
  const std::string digits = std::to_string(value);
  for (size_t i = 0; i < digits.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '9') continue;
    DrawPicPiece(strip, Bounds(0, (digits[i] - '0') * height, width, height),
                 x + static_cast<int32_t>(i) * width, y);
  }
}

// The controls get their texts and icon before the base class draws; highlight, digits and figure
// are painted after it and so lie over what it drew.
void TTH_CellectionForm::Draw() {
  if (g_Player != nullptr && FNpc != nullptr) Refresh(g_Player->CollectionFlags, *FNpc);
  const std::array<std::string, kRows> names =
      FNpc != nullptr ? PageNames(*FNpc) : std::array<std::string, kRows>{};
  for (int row = 1; row <= kRows; ++row)
    NameRows[static_cast<size_t>(row)]->SetText(names[static_cast<size_t>(row - 1)]);
  // Includes the FNpc test, so code that runs only when this is true may dereference FNpc.
  const bool selected = SelectedEntry >= 1 && SelectedEntry <= CollectedCount && FNpc != nullptr;
  const std::string element = selected ? ElementPicture(*FNpc) : std::string();
  if (element.empty())
    ElementPanel->SetIcon("", 0, 0, 0, 0);
  else
    ElementPanel->SetIcon(element, 0, 0, 25, 25);
  NameField->SetText(
      selected ? FNpc->Record(CollectedNpcs[static_cast<size_t>(SelectedEntry - 1)]).Name : "");
  TSe_FixedForm::Draw();
  const TPoint at = GetScreenPos();
  if (Twb_MemSur* surface = DrawableBackSurface(); surface != nullptr && MouseInfo != nullptr) {
    const int32_t mx = MouseInfo->MouseX;
    const int32_t my = MouseInfo->MouseY;
    for (int row = 1; row <= kRows; ++row) {
      // The rectangles are 20 high at a step of 24 and exclude their right and bottom edges, so at
      // most one row lights up. Blank rows light up too.
      const TRect rect = Bounds(at.X + 20, at.Y + 24 * row + 31, 188, 20);
      if (mx >= rect.Left && mx < rect.Right && my >= rect.Top && my < rect.Bottom)
        AlphaFillRect(*surface, rect, kRowHighlight, kRowHighlightAlpha);
    }
  }
  const int32_t strip = CachePicIndex("Num_MainInfo");
  const int32_t digitWidth =
      strip >= 0 && CachePicDB != nullptr ? CachePicDB->GetPicWidth(strip) : 0;
  // Starting one digit further left from page 10 on keeps the separator in place. With digits 8
  // wide, page 3 starts at 100 and page 12 at 92, and both end at 108.
  int32_t x = at.X + 100 - (CurrentPage >= 10 ? digitWidth : 0);
  DrawDigits(CurrentPage, x, at.Y + 302);
  x += digitWidth * static_cast<int32_t>(std::to_string(CurrentPage).size());
  if (strip >= 0 && CachePicDB != nullptr) {
    const int32_t height = CachePicDB->GetPicHeight(strip) / 11;
    DrawPicPiece(strip, Bounds(0, 10 * height, digitWidth, height), x, at.Y + 302);
  }
  DrawDigits(PageCount, x + digitWidth, at.Y + 302);
  if (!selected) return;
  // An id of 0 skips the figure only; the numbers below are still drawn.
  if (const uint16_t npc = SelectedNpcId(*FNpc); npc != 0) {
    THuman& preview = *Preview;
    // One figure serves every selection, so its look is loaded anew on each draw, and its position
    // is taken from the window's so that it follows when the window moves.
    preview.LoadNpcLook(npc);
    preview.PosX = preview.ScreenX = at.X + kBookPreviewAt.X;
    preview.PosY = preview.ScreenY = at.Y + kBookPreviewAt.Y;
    preview.SetPose(kBookPreviewPose);
    DrawNpcLook(preview);
  }
  const std::string_view bytes =
      NpcBytes(*FNpc, CollectedNpcs[static_cast<size_t>(SelectedEntry - 1)]);
  struct TNumber {
    size_t Offset;
    size_t Width;
    int32_t X;
    int32_t Y;
  };
  // Each line is offset, width and window position: {42, 4, 319, 90} draws the four bytes 42..45
  // at (319, 90). Together the fields cover bytes 37 to 55 without a gap. Fields past a record's
  // end are drawn as 0.
  static constexpr TNumber kNumbers[] = {{38, 4, 244, 90},  {42, 4, 319, 90},  {46, 2, 251, 109},
                                         {48, 2, 251, 128}, {50, 2, 251, 148}, {52, 2, 251, 168},
                                         {54, 2, 251, 186}, {37, 1, 368, 68}};
  for (const TNumber& n : kNumbers)
    DrawDigits(static_cast<int32_t>(RecordValue(bytes, n.Offset, n.Width)), at.X + n.X, at.Y + n.Y);
}

// Both openers read the global pointer when they are called, not when they are installed, so they
// do nothing as long as no window exists.
void InstallCellectionForm() {
  SetWindowMaker("TTH_CellectionForm", TH_CellectionForm);
  RegisterItemKindWindow(
      kCollectionBookKind,
      [](uint8_t, uint16_t) {
        if (TH_CellectionForm != nullptr) TH_CellectionForm->ToggleVisible();
      },
      "services");
  StarSystemNeighbours.ToggleMonsterBook = [] {
    if (TH_CellectionForm != nullptr) TH_CellectionForm->ToggleVisible();
  };
}
