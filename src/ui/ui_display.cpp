/*
 * Draws solid shapes and cached pictures for the widgets on 16-bit surfaces. Rectangles and
 * ellipses convert a 0x00BBGGRR colour to a pixel, clip, and write straight into the surface they
 * are given, while pictures go through CachePicDB. A run of equal tiles is first cut to what can
 * be in view: ScreenLimit gives the far edges, VisibleTiles the index range, VisibleRun the
 * position, and DrawPicRun passes the rest on in one call. The bar functions build on pieces and
 * runs, with one code path for horizontal and vertical bars. Without a picture cache, the picture
 * functions skip drawing and sizes fall back to the caller's value.
 */
#include "ui/ui_display.h"

#include <algorithm>
#include <climits>

#include "graphics/se_BmpCacheAndDraw.h"

TSe_UIDisplay UIDisplay;

namespace {

// Pitch counts bytes, not pixels, so the step to row Y is made on a byte pointer. Y is not checked
// here; callers clip it first.
uint16_t* Row(const TDrawTarget& Surface, int32_t Y) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(Surface.Pixels) +
                                     static_cast<ptrdiff_t>(Y) * Surface.Pitch);
}

}  // namespace

void SolidFillRect(const TDrawTarget& Surface, const TRect& Rect, uint16_t Pixel) {
  if (Surface.Pixels == nullptr || Surface.Pitch <= 0) return;
  // A pixel takes two bytes, so a row holds at most Pitch / 2 of them, even if Width claims more.
  const int32_t width = std::min(Surface.Width, Surface.Pitch / 2);
  const TRect r{std::max(Rect.Left, 0), std::max(Rect.Top, 0), std::min(Rect.Right, width),
                std::min(Rect.Bottom, Surface.Height)};
  // std::fill must not get a start beyond its end, so a rectangle clipped to nothing sideways
  // leaves here. One that is empty in height just runs no loop.
  if (r.Left >= r.Right) return;
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    std::fill(Row(Surface, y) + r.Left, Row(Surface, y) + r.Right, Pixel);
  }
}

Twb_MemSur* DrawableBackSurface() {
  return UIDisplay.CanDraw && UIDisplay.BackSurface != nullptr &&
                 UIDisplay.BackSurface->Pixels != nullptr
             ? UIDisplay.BackSurface
             : nullptr;
}

// Drops the low bits of each channel. 0x000080FF (red 255, green 128, blue 0) becomes 0xFC00 in
// 565, where green keeps six bits, and 0x7E00 in 555, where it keeps five.
uint16_t WinColorToPixel(uint32_t Color, bool Is555) {
  const uint32_t r = Color & 0xFF, g = (Color >> 8) & 0xFF, b = (Color >> 16) & 0xFF;
  if (Is555) return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

void AlphaFillRect(const TDrawTarget& Surface, const TRect& Rect, uint32_t Color, uint8_t Alpha) {
  const int r = Color & 0xFF, g = (Color >> 8) & 0xFF, b = (Color >> 16) & 0xFF;
  kx_Clipper_Alpha_Fill(Surface, Rect, kx_ARGB(Alpha, r, g, b));
}

void CanvasRectangle(const TDrawTarget& Surface, bool Is555, const TRect& Rect, uint32_t PenColor,
                     int32_t PenWidth, std::optional<uint32_t> BrushColor) {
  if (Surface.Pixels == nullptr || Rect.Right <= Rect.Left || Rect.Bottom <= Rect.Top) return;
  const int32_t width = std::max(PenWidth, 1);
  // The pen straddles the border: with width 3 and Rect from 10 to 20, outer is 1 and inner 2, so
  // the strips cover 9 to 12 and 18 to 21 and the brush 12 to 18.
  const int32_t outer = width / 2;
  const int32_t inner = width - outer;
  if (BrushColor) {
    SolidFillRect(Surface,
                  {Rect.Left + inner, Rect.Top + inner, Rect.Right - inner, Rect.Bottom - inner},
                  WinColorToPixel(*BrushColor, Is555));
  }
  const uint16_t pen = WinColorToPixel(PenColor, Is555);
  // The pen's path runs through the outermost pixels of Rect.
  const TRect o{Rect.Left - outer, Rect.Top - outer, Rect.Right + outer, Rect.Bottom + outer};
  SolidFillRect(Surface, {o.Left, o.Top, o.Right, o.Top + width}, pen);
  SolidFillRect(Surface, {o.Left, o.Bottom - width, o.Right, o.Bottom}, pen);
  SolidFillRect(Surface, {o.Left, o.Top, o.Left + width, o.Bottom}, pen);
  SolidFillRect(Surface, {o.Right - width, o.Top, o.Right, o.Bottom}, pen);
}

TPoint ScreenLimit() {
  // With no back surface there is no far edge to cut at; VisibleTiles still drops tiles that lie
  // wholly before 0.
  if (UIDisplay.BackSurface == nullptr) return {INT32_MAX, INT32_MAX};
  return {UIDisplay.BackSurface->Width, UIDisplay.BackSurface->Height};
}

// Answers the half-open index range of the tiles that touch 0 to Limit. For Start -70, Step 32,
// Count 10 and Limit 100 it is {2, 6}: tile 2 begins at -6 and tile 5 at 90, while tile 6 would
// begin at 122.
std::pair<int32_t, int32_t> VisibleTiles(int64_t Start, int32_t Step, int32_t Count,
                                         int32_t Limit) {
  if (Count <= 0 || Step <= 0) return {0, 0};
  // Most runs lie wholly in view: no division for them.
  if (Start >= 0 && Start + int64_t{Count} * Step <= Limit) return {0, Count};
  // Rounds down, so a tile cut by the near edge is kept; the end below rounds up for the same
  // reason at the far edge.
  const int64_t first = Start >= 0 ? 0 : -Start / Step;
  const int64_t end = Start >= Limit ? 0 : (int64_t{Limit} - Start + Step - 1) / Step;
  const auto clamp = [Count](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, Count));
  };
  // The end is never below the first index, so callers may subtract the two to get a count.
  return {clamp(first), std::max(clamp(first), clamp(end))};
}

int32_t CachePicIndex(std::string_view Name) {
  return CachePicDB != nullptr ? CachePicDB->GetPicIndex(Name) : -1;
}

void DrawCachePicture(int32_t index, int32_t x, int32_t y) {
  if (index < 0 || CachePicDB == nullptr) return;
  DrawPicPiece(index, TRect{0, 0, CachePicDB->GetPicWidth(index), CachePicDB->GetPicHeight(index)},
               x, y);
}

int32_t CachePictureWidth(int32_t index, int32_t fallback) {
  return index >= 0 && CachePicDB != nullptr ? CachePicDB->GetPicWidth(index) : fallback;
}

int32_t CachePictureHeight(int32_t index, int32_t fallback) {
  return index >= 0 && CachePicDB != nullptr ? CachePicDB->GetPicHeight(index) : fallback;
}

void DrawPicPiece(int32_t Pic, const TRect& Source, int32_t X, int32_t Y) {
  if (Pic == -1 || CachePicDB == nullptr) return;
  if (Source.Right <= Source.Left || Source.Bottom <= Source.Top) return;
  CachePicDB->DrawKeyedPiece(Pic, X, Y, Source);
}

// Trims a run only along its own direction; its position across is passed on unchanged, even when
// that lies out of view.
TVisibleRun VisibleRun(const TRect& Tile, int32_t X, int32_t Y, int32_t Count, bool Downwards,
                       TPoint Limit) {
  if (Tile.Right <= Tile.Left || Tile.Bottom <= Tile.Top) return {};
  const int32_t step = Downwards ? Tile.Bottom - Tile.Top : Tile.Right - Tile.Left;
  const auto [first, end] =
      VisibleTiles(Downwards ? Y : X, step, Count, Downwards ? Limit.Y : Limit.X);
  if (first >= end) return {};
  // Multiplied and added in 64 bits, because the skipped distance can be large when the run starts
  // far before the edge.
  const auto at = static_cast<int32_t>(int64_t{Downwards ? Y : X} + int64_t{first} * step);
  return {Downwards ? X : at, Downwards ? at : Y, Downwards ? 0 : step, Downwards ? step : 0,
          end - first};
}

void DrawPicRun(int32_t Pic, const TRect& Tile, int32_t X, int32_t Y, int32_t Count,
                bool Downwards) {
  if (Pic == -1 || CachePicDB == nullptr) return;
  // The copies in one call: the picture is looked up once for the whole run.
  const TVisibleRun run = VisibleRun(Tile, X, Y, Count, Downwards, ScreenLimit());
  if (run.Count > 0)
    CachePicDB->DrawPicRects(Pic, run.X, run.Y, run.StepX, run.StepY, run.Count, Tile);
}

void TBarAxis::Draw(TPicPieces& Pieces, const TRect& Source, int32_t Along, int32_t Across) const {
  const TPoint p = At(Along, Across);
  Pieces.Piece(Source, p.X, p.Y);
}

// Fills Span with whole tiles and one cut piece. A Span of 100 with Tile 32 gives three tiles and
// a piece of 4 placed at Start + 96.
void TBarAxis::Tiled(TPicPieces& Pieces, int32_t SrcAlong, int32_t SrcAcross, int32_t Tile,
                     int32_t AcrossSize, int32_t Start, int32_t Span, int32_t Across) const {
  // Also keeps the division below from a zero Tile, which callers pass when the two caps use up
  // the whole source.
  if (Tile <= 0 || Span <= 0) return;
  const TPoint first = At(Start, Across);
  Pieces.Run(Piece(SrcAlong, SrcAcross, Tile, AcrossSize), first.X, first.Y, Span / Tile, Down);
  const int32_t rest = Span % Tile;
  if (rest > 0)
    Draw(Pieces, Piece(SrcAlong, SrcAcross, rest, AcrossSize), Start + Span - rest, Across);
}

void TBarAxis::Rail(int32_t Pic, const TRect& Source, int32_t Length, int32_t End) const {
  const int32_t alongSize = Down ? Source.Bottom - Source.Top : Source.Right - Source.Left;
  const int32_t acrossSize = Down ? Source.Right - Source.Left : Source.Bottom - Source.Top;
  TPicPieces pieces(Pic);
  Draw(pieces, Piece(0, 0, End, acrossSize), 0, 0);
  Draw(pieces, Piece(alongSize - End, 0, End, acrossSize), Length - End, 0);
  // The middle of the source, without its ends, is repeated between them: a source 60 long with
  // End 10 gives a tile of 40, and Length 200 leaves 180 to fill, so four tiles and a rest of 20.
  Tiled(pieces, (Down ? Source.Top : Source.Left) + End, Down ? Source.Left : Source.Top,
        alongSize - 2 * End, acrossSize, End, Length - 2 * End, 0);
}

// Inset shifts both caps towards the middle, but the tiled part ignores it. With Start 0, Length
// 100, Cap 8 and Inset 2, the caps cover 2 to 10 and 90 to 98 and the middle 8 to 92, so they
// overlap by 2 pixels at each end and the order of the calls matters there.
void TBarAxis::Capped(int32_t Pic, const TRect& Source, int32_t Cap, int32_t Start, int32_t Length,
                      int32_t Inset, int32_t Across) const {
  const int32_t along = Down ? Source.Top : Source.Left;
  const int32_t across = Down ? Source.Left : Source.Top;
  const int32_t alongSize = Down ? Source.Bottom - Source.Top : Source.Right - Source.Left;
  const int32_t acrossSize = Down ? Source.Right - Source.Left : Source.Bottom - Source.Top;
  TPicPieces pieces(Pic);
  Draw(pieces, Piece(along, across, Cap, acrossSize), Start + Inset, Across);
  Tiled(pieces, along + Cap, across, alongSize - 2 * Cap, acrossSize, Start + Cap, Length - 2 * Cap,
        Across);
  Draw(pieces, Piece(along + alongSize - Cap, across, Cap, acrossSize),
       Start + Length - Cap - Inset, Across);
}

void CanvasEllipse(const TDrawTarget& Surface, bool Is555, const TRect& Rect, uint32_t PenColor,
                   uint32_t BrushColor) {
  if (Surface.Pixels == nullptr || Rect.Right <= Rect.Left || Rect.Bottom <= Rect.Top) return;
  // Pixel centres inside the ellipse, in units of its half axes.
  const double cx = (double(Rect.Left) + Rect.Right) / 2, cy = (double(Rect.Top) + Rect.Bottom) / 2;
  const double rx = (double(Rect.Right) - Rect.Left) / 2, ry = (double(Rect.Bottom) - Rect.Top) / 2;
  // Tests the pixel's centre, hence the 0.5. In a 4 by 4 Rect the corner pixel gives 0.75² + 0.75²
  // = 1.125 and stays unpainted.
  const auto inside = [&](int64_t x, int64_t y) {
    const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
    return u * u + v * v <= 1.0;
  };
  const uint16_t pen = WinColorToPixel(PenColor, Is555);
  const uint16_t brush = WinColorToPixel(BrushColor, Is555);
  const int32_t width = std::min(Surface.Width, Surface.Pitch / 2);
  for (int64_t y = std::max(Rect.Top, 0); y < std::min(Rect.Bottom, Surface.Height); ++y) {
    for (int64_t x = std::max(Rect.Left, 0); x < std::min(Rect.Right, width); ++x) {
      if (!inside(x, y)) continue;
      // A pixel belongs to the one-pixel outline when one of its four neighbours falls outside the
      // ellipse. The neighbours are computed, not read from the surface, so clipping draws no
      // false outline along the surface's border.
      const bool edge =
          !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      Row(Surface, static_cast<int32_t>(y))[x] = edge ? pen : brush;
    }
  }
}
