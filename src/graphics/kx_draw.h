#pragma once
// The drawing library: blits of 16-bit pixels between memory blocks. Rectangles are
// {Left, Top, Right, Bottom} with Right and Bottom exclusive; pixel value 0 is the colour
// key of every keyed call.
//
// Every call takes its destination and its source with their sizes and pitches, and clips
// to both: nothing outside either block is read or written, whatever the position or the
// rectangle. Source rectangles are cut to the source; destination positions may be
// negative.
#include <cstdint>

#include "graphics/draw_target.h"
#include "support/geometry.h"

// Pixel format of the blending calls (fill and light alpha): 1 for 5-6-5, 0 for 5-5-5.
// Copies and keyed copies move pixels unchanged and do not depend on it.
void kx_CheckMMX_Bit16(int is565);
// The format kx_CheckMMX_Bit16 chose: 1 for 5-6-5, 0 for 5-5-5.
int kx_Bit16Is565();
// Chooses the fastest processor path (SSE2, AVX2 or AVX-512 where present). Called once after
// kx_CheckMMX_Bit16; the calls also work without it, on the same choice.
void kx_Init(int reserved);
void kx_Free();

// (a shl 24) or (r shl 16) or (g shl 8) or b.
uint32_t kx_ARGB(int a, int r, int g, int b);

// Copies srcRect of src to (x, y) of dst. The same clipped copy as kx_Clipper_Blt; the
// frame copies and tile grids call it by this name.
void kx_Normal_Blt(const TDrawTarget& dst, const TDrawSource& src, int x, int y,
                   const TRect& srcRect);

// Copies srcRect of src to (x, y) of dst; x and y may be negative.
void kx_Clipper_Blt(const TDrawTarget& dst, const TDrawSource& src, int x, int y,
                    const TRect& srcRect);

// As kx_Clipper_Blt; source pixels equal to the key (0 unless a caller's surface chose
// another) leave the destination as it is.
void kx_Clipper_ColorKey_Blt(const TDrawTarget& dst, const TDrawSource& src, int x, int y,
                             const TRect& srcRect, uint16_t key = 0);

// As kx_Clipper_ColorKey_Blt, but each non-key source pixel is added to the destination,
// channel by channel and saturating, scaled by a weight that follows the cube root of
// level (0..255, clamped): 0 adds nothing, 10 about a third, 255 the whole source.
void kx_Clipper_LightAlpha_ColorKey_Blt(const TDrawTarget& dst, const TDrawSource& src, int x,
                                        int y, const TRect& srcRect, int level);

// Lays colour (packed by kx_ARGB; its alpha byte is the weight) over the part of rect that
// lies in dst. Per channel: d * (255 - a) / 255 + c * a / 255, rounded to nearest.
void kx_Clipper_Alpha_Fill(const TDrawTarget& dst, const TRect& rect, uint32_t colour);

// As kx_Clipper_ColorKey_Blt, but every pixel it draws is first blended with colour as
// kx_Clipper_Alpha_Fill blends it: the pixels a keyed blit followed by that fill over the
// drawn pixels would leave, in one pass.
void kx_Clipper_ColorKey_Fill_Blt(const TDrawTarget& dst, const TDrawSource& src, int x, int y,
                                  const TRect& srcRect, uint32_t colour, uint16_t key = 0);

// Scales srcRect into dstRect, shrinking or enlarging, by nearest neighbour with exact
// integer mapping: destination column i (counted from dstRect.Left) takes source column
// srcRect.Left + i * srcWidth / dstWidth, and rows likewise. Destination pixels whose
// source lies outside src are left as they are.
void kx_Reduce_Blt(const TDrawTarget& dst, const TDrawSource& src, const TRect& dstRect,
                   const TRect& srcRect);

// As kx_Reduce_Blt; source pixels equal to the key leave the destination as it is.
void kx_Reduce_ColorKey_Blt(const TDrawTarget& dst, const TDrawSource& src, const TRect& dstRect,
                            const TRect& srcRect, uint16_t key = 0);
