#pragma once
// Picture list boxes with more text columns: `TBK_BiImgList` draws a second column beside the
// rows of a picture list; `TBK_RoleImgList` adds a third column and a character figure drawn
// from a look record on every row (the boards and the rankings list their writers so).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/se_ImgListBox.h"

class THuman;

class TBK_BiImgList : public TBK_ImgListBox {
 public:
  TBK_BiImgList();

  // The picture list, then the second column where a row has a text.
  void Draw() override;

  // Kept in step with the rows by the owner: the inherited clear and delete leave it alone.
  std::vector<std::string> SecondColumn;
  uint16_t ColumnOffset = 0;  // from the row's indent
  int16_t WidthAdjust = 0;    // added to the list width for the column's wrap width
  uint16_t ColumnColor = 0;   // 0: the list's text colour
  uint8_t VerticalAlign = 1;  // 1 top, 2 centre, 3 bottom

 protected:
  // Draws one text column over the visible rows at (offset, alignment).
  void DrawColumn(const std::vector<std::string>& texts, uint16_t offset, int16_t adjust,
                  uint16_t color, uint8_t align);
};

// How a board row's writer looks: the body type (1..4, else no figure), the look offset and
// the look numbers of appearance groups 1 and 5.
struct TLookRecord {
  uint8_t BodyType = 0;
  uint8_t LookOffset = 0;
  int32_t LookA = 0;
  int32_t LookB = 0;
};

class TBK_RoleImgList : public TBK_BiImgList {
 public:
  static constexpr int32_t kFigureCellWidth = 52;
  static constexpr int32_t kFigurePitch = 60;

  TBK_RoleImgList();
  ~TBK_RoleImgList() override;

  // The third column, the figures, then the columns of the base.
  void Draw() override;
  // Removes the row and, where they exist, its second and third texts and its look; the
  // selection stays on the same entry.
  void DeleteItem(int32_t Index) override;
  // The rows and the looks; the owner clears the text columns.
  void Clear() override;
  // A row; a row with text also takes the look.
  void AddRole(const std::string& text, const std::string& pictureName, const TLookRecord& look);

  std::vector<std::string> ThirdColumn;
  uint16_t ThirdOffset = 0;
  int16_t ThirdAdjust = 0;
  uint16_t ThirdColor = 0;
  std::vector<TLookRecord> Looks;

 private:
  std::unique_ptr<THuman> figure_;
};
