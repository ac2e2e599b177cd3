#pragma once
// Pixel formats and the small pixel routines outside the drawing library: the 5-6-5 to
// 5-5-5 conversion, keyed block copies and the scaled blit of 8-bit palette pictures.
//
// Formats (one 16-bit word per pixel):
//   5-6-5: red bits 11-15, green bits 5-10, blue bits 0-4 (masks 0xF800, 0x07E0, 0x001F)
//   5-5-5: red bits 10-14, green bits 5-9,  blue bits 0-4 (masks 0x7C00, 0x03E0, 0x001F)
// Pictures are always 5-6-5; value 0 is the transparent colour.
#include <cstdint>

#include "graphics/kx_draw.h"

inline constexpr uint16_t kMask565Red = 0xF800;
inline constexpr uint16_t kMask565Green = 0x07E0;
inline constexpr uint16_t kMask555Red = 0x7C00;
inline constexpr uint16_t kMask555Green = 0x03E0;
inline constexpr uint16_t kMaskBlue = 0x001F;

// Red and the upper five green bits move down one place; the lowest green bit is dropped.
constexpr uint16_t Convert565To555(uint16_t pixel) {
  return static_cast<uint16_t>(((pixel & 0xFFC0) >> 1) + (pixel & 0x001F));
}

// Copies srcRect of src to (dstX, dstY) of dst, keeping the destination pixel wherever the
// source pixel equals key. Clipped to both blocks like the drawing library's blits.
void CopyKeyed565MMX(const TDrawSource& src, const TDrawTarget& dst, const TRect& srcRect,
                     uint16_t key, int dstY, int dstX);
// The same, writing Convert565To555 of each source pixel and comparing it with the
// converted key.
void CopyKeyed565To555MMX(const TDrawSource& src, const TDrawTarget& dst, const TRect& srcRect,
                          uint16_t key, int dstY, int dstX);

// Modes of PaletteStretchBlt.
enum PaletteStretchMode : int {
  kPaletteCopy = 0,   // every pixel takes its palette colour
  kPaletteKeyed = 1,  // palette colour 0 is skipped
  kPaletteBlend = 2,  // blended over the destination by the level
  kPaletteAdd = 3,    // added to the destination, scaled by the level, saturating
  kPaletteTint = 4,   // blended toward the tint colour by the level
};

// An 8-bit picture: Width x Height palette indexes, rows Pitch bytes apart.
struct TIndexedPixels {
  const uint8_t* Pixels = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Pitch = 0;
};

// Draws srcRect of an 8-bit picture through palette (256 16-bit colours) into dstRect of
// dst, scaled in percent steps and clipped to dst; source pixels outside the picture are
// not drawn. levelAndColour comes from kx_ARGB: bits 27-31 are the level (0..31), the top
// bits of bytes 2, 1, 0 the tint's red, green and blue. Modes other than 0..4 draw
// nothing.
void PaletteStretchBlt(const TDrawTarget& dst, bool is565, uint32_t levelAndColour, int mode,
                       const TRect& srcRect, const TRect& dstRect, const uint16_t* palette,
                       const TIndexedPixels& src);

// Draws an 8-bit picture unscaled with its top-left corner at (x, y) of dst, clipped to dst:
// every pixel takes its palette colour except where that colour equals key, which leaves
// the destination as it is (so palette colour 0 is drawn unless it is the key).
void PaletteKeyBlt(const TDrawTarget& dst, int x, int y, const uint16_t* palette, uint16_t key,
                   const TIndexedPixels& src);
