#pragma once
// Drawing routines that windows call from their own Draw, every frame for as long as the
// thing should show: a tip box that ends at a point, a text box that starts at a point, and
// two picture gauges. They keep no state. Colours of the boxes are Windows colour values
// (0x00BBGGRR); their text is always white, whatever colour is passed.
#include <cstdint>
#include <string_view>

#include "support/geometry.h"

// Where a tip box of Text with its bottom-right corner at (X, Y) lies: 8 pixels a byte, at
// most 40 bytes a line, kept on an 800 x 600 screen by fixed numbers.
TRect TipBoxRect(int32_t X, int32_t Y, std::string_view Text);
// Where a text box of Text at (X, Y) lies: CharsPerLine cells of 8 pixels a line, kept inside
// a display of DisplayWidth x DisplayHeight. CharsPerLine must not be 0.
TRect TextBoxRect(int32_t X, int32_t Y, std::string_view Text, uint8_t CharsPerLine,
                  int32_t LineHeight, int32_t DisplayWidth, int32_t DisplayHeight);

// Nothing for an empty Text.
void DrawTipBox(int32_t X, int32_t Y, std::string_view Text, uint32_t TextColor, uint32_t FillColor,
                uint32_t BorderColor);
// Nothing for an empty Text or a CharsPerLine of 0.
void DrawTextBox(int32_t X, int32_t Y, std::string_view Text, uint8_t CharsPerLine,
                 int32_t LineHeight, uint32_t TextColor, uint32_t FillColor, uint32_t BorderColor);

// The width of a gauge bar of a picture PicWidth wide at Value of Max: rounded up, in
// floating point; 0 for a Max of 0.
int32_t GaugeBarWidth(int32_t PicWidth, int32_t Value, int32_t Max);
// The background picture whole at BackPos, then the bar picture at BarPos cut to the value's
// part of its width. Pictures are cache indexes, -1 for the defaults ("Panel31_1" bar and
// "Panel34_1" background; "Panel32_1" and "Panel35_1" for the second set); a missing default
// draws no gauge, and a Max of 0 draws nothing.
void DrawGaugeBar(int32_t Value, int32_t Max, TPoint BackPos, TPoint BarPos, int32_t BarPicture,
                  int32_t BackPicture);
void DrawGaugeBar2(int32_t Value, int32_t Max, TPoint BackPos, TPoint BarPos, int32_t BarPicture,
                   int32_t BackPicture);
