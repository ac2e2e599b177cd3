#pragma once
// The toolkit's list box `TSe_SelectText`: a column of one-line text rows in the bitmap font,
// each with its colour, an optional icon and a free "extra" text; a top row and a number of
// row slots, the hovered and the selected row highlighted, an attached scroll bar that is the
// master of the top row, the wheel and the keys, row events, and the drag of a row's icon.
// `TSe_SelectTextPlus` is the message log built on it: messages wrapped to the width into
// rows, the last 100 kept for re-wrapping.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/se_ScrollButton.h"
#include "ui/se_UI.h"

struct TTextStyle;

using TRowEvent = std::function<void(int32_t Row)>;

// The rows' icons: per row the picture-cache index as decimal text ("-1" for none), as the
// windows read and write them; the numbers are read once when an entry is set, not while
// drawing. A text that is no number stands for no icon.
class TSe_IconIndexList {
 public:
  size_t size() const { return texts_.size(); }
  bool empty() const { return texts_.empty(); }
  const std::string& operator[](size_t Row) const { return texts_[Row]; }
  // The picture of a row; -1 for none or for a row the list does not hold.
  int32_t Picture(int64_t Row) const;
  void Insert(size_t At, std::string Text);
  void Add(std::string Text) { Insert(texts_.size(), std::move(Text)); }
  void Set(size_t Row, std::string Text);
  void Erase(size_t Row);
  void Clear();
  void Resize(size_t Count);

 private:
  std::vector<std::string> texts_;
  std::vector<int32_t> pictures_;
};

class TSe_SelectText : public TSe_Component {
 public:
  TSe_SelectText();

  // Virtual operations, in slot order.
  virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  // Nothing for an empty text.
  virtual void AddItem(const std::string& Text, const std::string& IconName,
                       const std::string& Extra);
  virtual void AddColoredItem(const std::string& Text, uint16_t Color, const std::string& IconName,
                              const std::string& Extra);
  virtual void DeleteItem(int32_t Index);
  // An empty text is inserted too; an index outside 0 .. the row count inserts nothing.
  virtual void InsertItem(const std::string& Text, int32_t Index, const std::string& IconName,
                          const std::string& Extra);
  virtual void Clear();
  virtual void LineUp();
  virtual void LineDown();
  // Both do nothing while a scroll bar is attached.
  virtual void PageUp();
  virtual void PageDown();

  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;
  void Click() override;
  void DblClick() override;
  // The component's release runs once, after the selection (it used to run a second time).
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void RightMouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void WheelDown(TShiftState Shift, TPoint MousePos, bool& Handled) override;
  void WheelUp(TShiftState Shift, TPoint MousePos, bool& Handled) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

  // Row slots by the row height alone (no spacing, no extra slot); the bar's range follows
  // and its position field takes the top row without moving the thumb.
  void SetHeight(int32_t AHeight);
  // At least `MinRowHeight`; the slots are not recounted.
  void SetRowHeight(int32_t Value);
  // The rows are the text's lines; icons and extras are emptied.
  void SetText(const std::string& Text);
  // Every row followed by CR LF.
  std::string GetText() const;
  std::string GetItem(int32_t Index) const;
  void SetItem(int32_t Index, const std::string& Text);
  int32_t GetCount() const { return static_cast<int32_t>(Items.size()); }
  int32_t IndexOf(std::string_view Text) const;
  void SetAllColors(uint16_t Color);
  void SetHighlightPicture(const std::string& PicName);
  void SetScrollBar(TSe_ScrollButton* Bar);
  void SetTopIndex(int32_t Index);
  void ScrollToTop();
  void ScrollToEnd();
  void ScrollTo(int32_t Index);
  // Puts the keyboard cursor (the hovered slot) on row Index; the bar is not moved.
  void SelectRow(int32_t Index);
  // The hovered row, -1 none.
  int32_t GetHoverIndex();
  // The row pitch: height and spacing.
  int64_t Pitch() const { return int64_t{RowHeight} + RowSpacing; }
  // The top row that shows the last row in the last slot (may be below 0).
  int64_t LastTopIndex() const;

  int32_t CursorRow = 0;
  int32_t HoverSlot = 0;
  int32_t TopIndex = 0;
  int32_t HoverSlotRaised = 0;
  TRowEvent OnSelect;
  TRowEvent OnRightClick;
  TRowEvent OnDblClick;
  TRowEvent OnClick;
  TRowEvent OnHover;
  TRowEvent OnScroll;
  int32_t VisibleRows = 0;
  int32_t MinRowHeight = 20;
  int32_t RowHeight = 20;
  TSe_WidgetRef<TSe_ScrollButton> ScrollBar;
  int32_t DraggedRow = -1;
  bool IconDrag = false;
  std::vector<std::string> Items;
  uint32_t FrameColor = 0xF5BF89;      // Windows colour value, RGB(137, 191, 245)
  uint32_t HighlightColor = 0xF5BF89;  // Windows colour value
  std::vector<uint16_t> RowColors;
  bool ShadowedText = true;
  bool ShowFrame = true;
  bool StickyHover = false;
  int32_t Selected = -1;
  bool ShowSelection = false;
  bool ToggleSelection = false;
  int32_t RowSpacing = 0;
  int32_t TextOffsetX = 0;
  TSe_IconIndexList IconIndexes;
  std::vector<std::string> Extras;
  int32_t TextOffsetY = 0;
  int32_t IconOffsetY = 0;
  bool HoverAlphaMode = false;
  uint8_t HoverAlpha = 255;
  bool SelectionAlphaMode = false;
  uint8_t SelectionAlpha = 255;
  bool HoverHighlight = true;
  bool ShowIcons = true;
  int32_t HighlightPicture = -1;
  bool AlwaysFrame = false;

 protected:
  // The row exists and its text is not empty.
  bool HasText(int64_t Row) const;
  // The scroll bar's total follows the row count.
  void UpdateBarTotal();
  // The list is the router's object under the mouse.
  bool IsUnderMouse() const;
  // A row-high rectangle of the list's width at slot Slot of the screen position Pos, two
  // pixels up, filled with the highlight picture or colour: alpha-filled at Alpha when
  // AlphaMode, else solid.
  void FillRow(TPoint Pos, int64_t Slot, bool AlphaMode, uint8_t Alpha) const;
  // The row text's style: the row height as line height, the list's width as wrap width.
  TTextStyle RowTextStyle(uint16_t Color) const;
  // The top row the bar points at, when one is attached and it differs; true when it moved.
  bool FollowScrollBar();

 private:
  void AddRowLists(int32_t At, const std::string& Text, uint16_t Color, const std::string& IconName,
                   const std::string& Extra);
  // Sets the top row and the bar's position.
  void ScrollToRow(int32_t Index);
  void HoverFromMouse(TSe_HInputDevice& Input);
};

// Fills a row's rectangle (right and bottom outside) as the lists highlight it: with Picture
// tiled into it, or else, when the display can draw, with Color (0x00BBGGRR) alpha-filled
// at Alpha or solid.
void FillHighlight(const TRect& Rect, int32_t Picture, uint32_t Color, bool AlphaMode,
                   uint8_t Alpha);

// The number of bytes of Text that fit in N character cells without splitting a double-byte
// character.
size_t DbcsCutLength(std::string_view Text, int32_t N);

// The message log: messages wrapped at `Width` div 8 bytes into rows of their colour and
// tag. The last 100 messages are kept, so a change of width re-wraps them; the rows
// themselves are never dropped by adding. While shorter than the list, the rows gather at
// its bottom edge unless `TopAligned`. With `PixelHit` on (the default) the mouse goes
// through it.
class TSe_SelectTextPlus : public TSe_SelectText {
 public:
  static constexpr size_t kKeptMessages = 100;

  struct TSourceRecord {
    uint8_t RowsMade = 0;
    uint16_t Color = 0;
    int32_t Tag = 0;
  };

  TSe_SelectTextPlus();

  // Rows cut at the width, at carriage returns (which are dropped) and, with Indent, the
  // continuation rows begin with four spaces.
  void AddMessage(const std::string& Text, uint16_t Color, int32_t Tag, bool Indent);
  // Nothing for an empty text.
  void AddRow(const std::string& Text, uint16_t Color, int32_t Tag);
  // The rows and the kept messages; the bar is reset.
  void ClearAll();

  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void DeleteItem(int32_t Index) override;
  // The rows go, the kept messages stay.
  void Clear() override;
  void Draw() override;
  // Never while `PixelHit`; otherwise the list's leftmost 50 pixels.
  bool HitTest(int32_t X, int32_t Y) override;

  int32_t WidthChars = 0;
  std::vector<std::string> Sources;
  std::vector<TSourceRecord> SourceRecords;
  std::vector<int32_t> RowTags;
  bool TopAligned = true;
};
