#pragma once
// What the widgets draw with: the picture cache, the bitmap font and the display's back
// surface, reached through one installed painter. Without one installed nothing is drawn
// and no picture is known, so widgets work (and are hit by their rectangles) headless.
#include <cstdint>
#include <optional>
#include <string>

#include "ui/se_UI.h"

// A block of 16-bit pixels: the display's back surface or any buffer of that format.
struct TBackSurface {
  uint16_t* Pixels = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Pitch = 0;  // bytes per row
  bool Is555 = false;
};

// A Windows colour value 0x00BBGGRR as a pixel of the surface's format.
uint16_t WinColorToPixel(uint32_t Color, bool Is555);

// Lays Color (0x00BBGGRR) over Rect at Alpha 0..255 with the drawing library's fill, in
// the pixel format that library was set to. Clipped to the surface.
void AlphaFillRect(TBackSurface& Surface, const TRect& Rect, uint32_t Color, uint8_t Alpha);

// The canvas rectangle: an outline with a solid pen of PenWidth pixels around Rect (right
// and bottom exclusive; a wider pen grows outwards by half its width, rounded down, and inwards
// by the rest) and, when BrushColor is given, the inside filled with a solid brush. Colours
// are 0x00BBGGRR. Clipped to the surface.
void CanvasRectangle(TBackSurface& Surface, const TRect& Rect, uint32_t PenColor, int32_t PenWidth,
                     std::optional<uint32_t> BrushColor);

// Arguments of the bitmap font's text output in the normal size.
struct TTextOutArgs {
  int32_t X = 0;
  int32_t Y = 0;
  bool Underline = false;
  bool Bold = false;
  bool Transparent = true;
  std::string Text;
  int32_t LineHeight = 16;
  int32_t WrapWidth = 0;
  uint16_t Background = 0;
  uint16_t Foreground = 65535;
  int32_t Style = 0;
};

class TSe_UIPainter {
 public:
  virtual ~TSe_UIPainter() = default;
  // Picture cache: index -1 is no picture and every call accepts it and does nothing.
  virtual int32_t GetPicIndex(const std::string& Name) = 0;
  // True when (X, Y) lies inside the picture and its pixel differs from Key.
  virtual bool IsPicPixel(int32_t Index, int32_t X, int32_t Y, uint16_t Key) = 0;
  // Colour-keyed draws onto the back surface.
  virtual void DrawPic(int32_t Index, int32_t X, int32_t Y) = 0;
  virtual void DrawPicRect(int32_t Index, int32_t X, int32_t Y, const TRect& Src) = 0;
  virtual void StretchDrawPic(int32_t Index, const TRect& Dst, const TRect& Src) = 0;
  // The bitmap font onto the back surface; answers the y of the next line.
  virtual int32_t TextOut(const TTextOutArgs& Args) = 0;
  // The display's back surface, or null when the display cannot draw.
  virtual TBackSurface* BackSurface() = 0;
};

TSe_UIPainter& GetUIPainter();
// Installs Painter (not owned); null puts back the painter that draws nothing.
void SetUIPainter(TSe_UIPainter* Painter);
