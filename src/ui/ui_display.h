#pragma once
// The display as the toolkit draws on it: the back surface that the picture cache and the
// bitmap font draw into, and the two canvas operations the widgets use on it.
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_texmgr.h"

struct TSe_UIDisplay {
  // The display's back surface; null while there is none (headless or not yet made).
  Twb_MemSur* BackSurface = nullptr;
  // False while the display cannot draw (its surfaces are lost): fills and frames are skipped.
  bool CanDraw = false;
  // The back surface is 5-5-5 rather than 5-6-5.
  bool Pixel555 = false;
};

// Set by the start-up sequence when it makes the display.
extern TSe_UIDisplay UIDisplay;

// The back surface when the display can draw, else null.
Twb_MemSur* DrawableBackSurface();

// A Windows colour value 0x00BBGGRR as a pixel of the given format.
uint16_t WinColorToPixel(uint32_t Color, bool Is555);

// Lays Color (0x00BBGGRR) over Rect at Alpha 0..255 with the drawing library's fill, in the
// pixel format that library was set to. Clipped to the surface.
void AlphaFillRect(const TDrawTarget& Surface, const TRect& Rect, uint32_t Color, uint8_t Alpha);

// Fills Rect (right and bottom outside) with one pixel value, clipped to the surface.
void SolidFillRect(const TDrawTarget& Surface, const TRect& Rect, uint16_t Pixel);

// The canvas rectangle: an outline with a solid pen of PenWidth pixels around Rect (right and
// bottom exclusive; a wider pen grows outwards by half its width, rounded down, and inwards
// by the rest) and, when BrushColor is given, the inside filled with a solid brush. Colours
// are 0x00BBGGRR, converted to the surface's format. Clipped to the surface.
void CanvasRectangle(const TDrawTarget& Surface, bool Is555, const TRect& Rect, uint32_t PenColor,
                     int32_t PenWidth, std::optional<uint32_t> BrushColor);

// How far the back surface reaches, (INT32_MAX, INT32_MAX) without one.
TPoint ScreenLimit();

// Of the tiles i = 0 .. Count - 1 that start at Start + i * Step, the first and the one after
// the last that reach into 0 .. Limit - 1; (0, 0) when Step or Count is not above 0.
std::pair<int32_t, int32_t> VisibleTiles(int64_t Start, int32_t Step, int32_t Count, int32_t Limit);
// The copies of a run of Count tiles from (X, Y) that reach the screen up to Limit: the first
// one's place (in 64 bits, as a run from far off reaches the screen only after more than 2^31
// pixels of copies, its first copy in view less than a step before the edge), the step and
// how many; Count 0 for none or an empty tile.
struct TVisibleRun {
  int32_t X = 0, Y = 0, StepX = 0, StepY = 0, Count = 0;
};
TVisibleRun VisibleRun(const TRect& Tile, int32_t X, int32_t Y, int32_t Count, bool Downwards,
                       TPoint Limit);

// The picture-cache index of a picture name; -1 without a cache or for a name it does not
// hold.
int32_t CachePicIndex(std::string_view Name);

// Draws a cache picture (by index) whole at (x, y) of the back surface with its colour key.
void DrawCachePicture(int32_t index, int32_t x, int32_t y);
// The size of a cache picture, or the fallback when the cache does not hold it.
int32_t CachePictureWidth(int32_t index, int32_t fallback);
int32_t CachePictureHeight(int32_t index, int32_t fallback);

// Draws Source of a cache picture at (X, Y) of the back surface with the colour key; empty
// pieces and missing pictures (-1) draw nothing.
void DrawPicPiece(int32_t Pic, const TRect& Source, int32_t X, int32_t Y);

// Count copies of a picture piece side by side from (X, Y), rightwards or downwards. Only
// the copies that reach into the back surface are drawn, so a huge count costs only the
// copies in view.
void DrawPicRun(int32_t Pic, const TRect& Tile, int32_t X, int32_t Y, int32_t Count,
                bool Downwards);

// The pieces of one cache picture drawn in turn, as DrawPicPiece and DrawPicRun draw them
// (the same blits in the same order), the picture, its surface and the screen's reach
// resolved once: for a widget that lays many pieces of one skin. It lives through one
// widget's drawing: nothing may load or free pictures meanwhile.
class TPicPieces {
 public:
  explicit TPicPieces(int32_t Pic) : limit_(ScreenLimit()) {
    if (Pic != -1 && CachePicDB != nullptr) keyed_.emplace(*CachePicDB, Pic);
  }
  void Piece(const TRect& Source, int32_t X, int32_t Y) {
    if (!keyed_ || Source.Right <= Source.Left || Source.Bottom <= Source.Top) return;
    keyed_->Draw(X, Y, Source);
  }
  void Run(const TRect& Tile, int32_t X, int32_t Y, int32_t Count, bool Downwards) {
    const TVisibleRun run = VisibleRun(Tile, X, Y, Count, Downwards, limit_);
    if (run.Count > 0 && keyed_) keyed_->Run(run.X, run.Y, run.StepX, run.StepY, run.Count, Tile);
  }

 private:
  std::optional<TSe_CachePicDB::KeyedPieces> keyed_;
  TPoint limit_;
};

// Far beyond any screen: lengths and places held to it stay within 32 bits when added up.
inline constexpr int32_t kFarOffScreen = 1 << 20;

// The pieces of a bar, vertical (along = y, across = x) or horizontal (along = x, across =
// y), drawn from its screen position: the progress bar and the scroll bar share them.
struct TBarAxis {
  bool Down = true;
  TPoint Origin;

  // A source rectangle given along and across the bar.
  TRect Piece(int32_t Along, int32_t Across, int32_t AlongSize, int32_t AcrossSize) const {
    return Down ? Bounds(Across, Along, AcrossSize, AlongSize)
                : Bounds(Along, Across, AlongSize, AcrossSize);
  }
  TPoint At(int32_t Along, int32_t Across) const {
    return Down ? TPoint{Origin.X + Across, Origin.Y + Along}
                : TPoint{Origin.X + Along, Origin.Y + Across};
  }
  void Draw(TPicPieces& Pieces, const TRect& Source, int32_t Along, int32_t Across) const;
  // A piece Tile long (from SrcAlong, SrcAcross of the picture, AcrossSize wide) repeated
  // along Span from Start, then its first rows (or columns) up to where the span ends.
  // Nothing for a tile or a span that is not above 0.
  void Tiled(TPicPieces& Pieces, int32_t SrcAlong, int32_t SrcAcross, int32_t Tile,
             int32_t AcrossSize, int32_t Start, int32_t Span, int32_t Across) const;
  // A rail or track Length long: its end pieces of End from the picture's own corner (the
  // source's full size across), the source's middle tiled between them.
  void Rail(int32_t Pic, const TRect& Source, int32_t Length, int32_t End) const;
  // A capped piece (a thumb or a bar) Length long from Start, across at Across: the source's
  // first and last Cap rows (or columns) drawn Inset inwards at its ends, its middle tiled
  // between the caps.
  void Capped(int32_t Pic, const TRect& Source, int32_t Cap, int32_t Start, int32_t Length,
              int32_t Inset, int32_t Across) const;
};

// The canvas ellipse inscribed in Rect (right and bottom exclusive): its inside filled with
// BrushColor and its outermost pixels in PenColor (0x00BBGGRR). Clipped to the surface.
void CanvasEllipse(const TDrawTarget& Surface, bool Is555, const TRect& Rect, uint32_t PenColor,
                   uint32_t BrushColor);
