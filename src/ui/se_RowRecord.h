#pragma once
// The row record `TRe_RowRecord`, up to five icons and five texts placed, aligned and
// coloured freely in a row, and the row-record list `TRe_ImgListItem` that carries one per
// row, with check marks a click can toggle. The tree list's nodes carry the same record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/big5_chars.h"
#include "support/geometry.h"
#include "ui/se_SelectText.h"

// A short string of at most N bytes: a longer text is cut on a character boundary.
template <size_t N>
class TShortText {
 public:
  TShortText() = default;
  TShortText(std::string_view Text) : text_(CutBig5(Text, N)) {}
  TShortText& operator=(std::string_view Text) {
    text_ = CutBig5(Text, N);
    return *this;
  }
  const std::string& str() const { return text_; }
  operator std::string_view() const { return text_; }
  bool empty() const { return text_.empty(); }
  size_t size() const { return text_.size(); }
  bool operator==(std::string_view Other) const { return text_ == Other; }

 private:
  std::string text_;
};

struct TRe_IconEntry {
  uint16_t IconTag = 0;
  int32_t IconPicture = 0;  // picture-cache index, -1 none
  int32_t IconPicWidth = 0;
  int32_t IconPicHeight = 0;
  int32_t IconCellWidth = 0;
  int32_t IconCellHeight = 0;
  int32_t IconX = 0;  // the cell, from the row's top-left corner
  int32_t IconY = 0;
  uint8_t IconHAlign = 0;  // 2 right, 3 centre, else left
  uint8_t IconVAlign = 0;  // 2 bottom, 3 middle, else top
  uint8_t IconNumber = 0;
  bool IconShowNumber = false;
  bool IconShown = false;
  TRect IconSrc;  // all 0: the whole picture, unstretched
  TRect IconDst;  // the stretch target from the aligned icon position
};

struct TRe_TextEntry {
  uint16_t TextTag = 0;
  TShortText<66> EntryText;
  int32_t TextX = 0;
  int32_t TextY = 0;
  int32_t TextCellWidth = 0;  // the text wraps at it
  int32_t TextCellHeight = 0;
  uint8_t TextHAlign = 0;
  uint8_t TextVAlign = 0;
  bool TextVisible = false;
  int32_t EntryColor = 0;  // 16-bit pixel value
  uint8_t EntryStyle = 0;  // font effect: 0 plain, 1 outlined, 2 shadowed
};

// Entries 1 to 5 are drawn, entry 0 is not.
struct TRe_RowRecord {
  uint8_t RecordTag = 0;
  std::array<TRe_IconEntry, 6> Icons;
  std::array<TRe_TextEntry, 6> Texts;
  bool RecordUsed = false;
};

// Everything 0 or empty, then the record used and entries 1 to 5 with no picture, shown,
// visible, in near black and plain. Always true.
bool ClearRowRecord(TRe_RowRecord& Record);

// How a record is drawn: the list and the tree differ in the icons' numbers and the style.
struct TRowRecordLook {
  int32_t NumberWrapWidth = 0;
  uint16_t NumberColor = 0;
  // Every text plain (the tree), rather than in its own `EntryStyle` (the list).
  bool PlainTexts = false;
};

// Draws the record's entries 1 to 5 (icon k, then text k) with the row's top-left corner at
// (X, Y) of the back surface.
void DrawRowRecord(const TRe_RowRecord& Record, int32_t X, int32_t Y, const TRowRecordLook& Look);

class TRe_ImgListItem : public TSe_SelectText {
 public:
  TRe_ImgListItem();

  // A row (as `AddItem`) with a cleared record and no mark.
  virtual void AddRow(const std::string& Text, const std::string& IconName,
                      const std::string& Extra);

  void Draw() override;
  // A click in mode 1 flips the row's mark (not while a modal panel blocks the list).
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void DeleteItem(int32_t Index) override;
  void InsertItem(const std::string& Text, int32_t Index, const std::string& IconName,
                  const std::string& Extra) override;
  void Clear() override;

  // False for an index that is no row.
  bool SetRowRecord(const TRe_RowRecord& Record, int32_t Index);
  // 0 no marks, 1 clicks toggle them, 2 the owner sets them; larger values are ignored.
  void SetSelectMode(uint8_t Mode);
  // The screen point of row Index's slot.
  TPoint GetRowPos(int32_t Index) const;

  std::vector<TRe_RowRecord> RowRecords;
  std::vector<uint8_t> RowMarks;
  uint8_t SelectMode = 0;
};
