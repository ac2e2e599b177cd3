#pragma once
// The picture list box `TBK_ImgListBox`: a list box whose rows each carry a picture placed
// freely in a taller row, the text at the top, middle or bottom of the row, a pulsing alpha
// hover fill and one selected row in a second colour. `TRe_ElementIconPanel` shows the icon
// of one of the five elements with the element's name as its hint.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/se_SelectText.h"

class TBK_ImgListBox : public TSe_SelectText {
 public:
  // A row's picture: its cache index (-1 none), its place in the row, and the indent and row
  // height in force when the row was added.
  struct TPictureRecord {
    int32_t Picture = -1;
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    int32_t Indent = 0;
    int32_t RowHeight = 0;
  };

  TBK_ImgListBox();

  // A row and its picture record; nothing for an empty text.
  virtual void AddImageItem(const std::string& Text, const std::string& PictureName);
  virtual void InsertImageItem(const std::string& Text, const std::string& PictureName,
                               int32_t Index);

  // A replacement of the list box's drawing: no focus frame, no icons, no own picture; the
  // rows in the list's text colour.
  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;
  // One row, only while `WheelScroll`.
  void WheelDown(TShiftState Shift, TPoint MousePos, bool& Handled) override;
  void WheelUp(TShiftState Shift, TPoint MousePos, bool& Handled) override;
  // Row slots of `ImgRowHeight`, never a partial one.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void DeleteItem(int32_t Index) override;
  void Clear() override;

  void SetSelectedIndex(int32_t Index);
  void ClearSelection();
  // The hover fill's alpha runs from Start by Step per drawn frame and turns at MaxAlpha and
  // at 0, in signed 8-bit arithmetic; (0, 0, 50) is a steady fill at 50.
  void SetHighlightPulse(uint8_t MaxAlpha, int8_t Step, int8_t StartAlpha);

  uint8_t PulseMax = 0;
  int8_t PulseStep = 0;
  int8_t PulseAlpha = 0;
  int32_t SelectedSlot = -1;
  bool WheelScroll = true;
  int32_t SelectedRow = -1;
  uint8_t TextAlign = 2;  // 1 top, 2 middle, 3 bottom
  bool MouseOver = false;
  uint8_t Indent = 0;
  uint8_t ImgRowHeight = 20;
  bool HidePictures = false;
  std::vector<TPictureRecord> Pictures;
  uint32_t SelectedColor = 0xC10101;  // Windows colour value, RGB(1, 1, 193)

 private:
  // The rectangle of a visible slot, two pixels up, three short of the right edge.
  TRect SlotRect(TPoint Pos, int32_t Slot) const;
};

// Picture list boxes are made through their class, so that a window can name a descendant:
// a class is a function that makes a list box of it.
using TBK_ImgListBoxClass = TSe_Owned<TBK_ImgListBox> (*)();

template <class T = TBK_ImgListBox>
TSe_Owned<TBK_ImgListBox> NewImgListBox() {
  return std::make_unique<T>();
}

// Makes a list box of Class as a child of Owner, which owns it.
TBK_ImgListBox* CreateImgListBox(TSe_GrBasic& Owner, TBK_ImgListBoxClass Class = &NewImgListBox<>);

class TRe_ElementIconPanel : public TSe_panel {
 public:
  // The icon "Icon_Element_<n>_1" as the whole skin, the hint Hint or else the element's
  // name (0 to 4: none, earth, water, fire, wind); a place or size of -1 keeps the panel's.
  void SetElement(int32_t Element, int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight,
                  const std::string& AHint, int8_t ACursorKind, bool AHoverStates);
};
