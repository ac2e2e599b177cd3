#pragma once
// The lost-property window `TPropertyForm`: the server's list of the items the player lost
// (86/1), up to 50 of them marked, and the retrieval of the marked ones for 20 points each
// (86/2); and the lines and place of its item pop-up `TWaifInfoForm`.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/se_RowRecord.h"
#include "ui/se_UI.h"

class TFItem;

// One listed item as the server keeps it; item id 0 marks a free entry.
struct TPropertyEntry {
  uint16_t ItemId = 0;
  uint8_t Condition = 0;
  uint16_t InlayId = 0;
  uint8_t Level = 0;  // enhancement
  uint8_t State1 = 0;
  uint16_t LookId = 0;  // the look given to the item; 0 none
  uint8_t State2 = 0;
  uint8_t State3 = 0;
  uint16_t Key = 0;  // the low 16 bits of the server's key
};

// A row of the list: its entry, text and icon picture. An item the table does not know still
// gets a row (no text, no icon), so that row r always shows entry r + 1.
struct TPropertyRow {
  int Entry = 0;
  std::string Text;
  std::string Icon;
};

// The list: rows 32 high with 2 between, ten shown; a left click (or Enter) marks, a right
// click unmarks.
class TPropertyList : public TRe_ImgListItem {
 public:
  TPropertyList();
};

class TPropertyForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 255;
  static constexpr int32_t kHeight = 471;
  static constexpr int kMostEntries = 1000;
  static constexpr int kMarkSlots = 50;
  static constexpr int kVisibleRows = 10;
  static constexpr int32_t kRowStep = 34;  // 32 high and 2 between
  static constexpr int32_t kCostPerItem = 20;
  static constexpr uint8_t kMajor = 86;

  TPropertyForm();
  ~TPropertyForm() override;
  void Hide() override;
  void Draw() override;

  // Entries, marks and rows emptied.
  void ClearAll();
  // 86/1: a fresh list of at most 1,000 entries, then shown.
  void LoadList(const std::vector<TPropertyEntry>& entries);
  // A left click (or Enter) on row `row` (0-based) marks it once; with 50 marks nothing.
  void SelectRow(int row);
  // A right click empties the mark of that row.
  void UnselectRow(int row);
  // The OK button: the points check and the question.
  void Confirm();
  // The question's OK: 86/2 with the keys in mark-slot order, then hidden.
  void SendRetrieve();
  void ScrollBy(int rows);

  int FindFreeRecord() const;
  int FindFreeSlot() const;
  bool IsRowSelected(int row) const;
  int SelectedCount() const;
  int Cost() const { return SelectedCount() * kCostPerItem; }
  // The question asked before retrieving `count` items for `cost` points.
  static std::string QuestionText(int count, int cost);
  static std::string RowText(const TFItem* items, const TPropertyEntry& entry);

  std::array<TPropertyEntry, kMostEntries + 1> Entries{};
  std::array<int16_t, kMarkSlots + 1> Marks{};  // a marked row, -1 empty; slot 0 unused
  std::vector<TPropertyRow> Rows;
  int TopRow = 0;
  TPropertyList* List = nullptr;
  // What 86/2 carries: the count, then the keys.
  std::string Pending;
};

// The item pop-up's lines for an entry (empty for an unknown item) and whether the pop-up is
// placed and shown: an item larger than one cell stops after its category line and is not.
struct TWaifInfo {
  std::vector<std::string> Lines;
  bool Shown = false;
};
TWaifInfo WaifInfoOf(const TFItem& items, const TPropertyEntry& entry, int32_t useCounter);
// The pop-up's place beside the window for the hovered visible row (0 the top one).
TRect WaifInfoPlace(const TRect& window, int hoveredVisibleRow, size_t lines,
                    size_t descriptionBytes);

// The item pop-up of the lost-property list.
class TWaifInfoForm : public TSe_Form {
 public:
  TWaifInfoForm();
  ~TWaifInfoForm() override;
  void Draw() override;
  // Every frame, given the object under the mouse: the hovered row's lines, placed beside the
  // window; hidden when no row is hovered.
  void ShowInfo(TSe_GrBasic* underMouse);

  std::vector<std::string> Lines;
};

extern TPropertyForm* PropertyForm;
extern TWaifInfoForm* WaifInfoForm;
