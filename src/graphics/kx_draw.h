#pragma once
// The drawing library: blits of 16-bit pixels between memory buffers. Pitches are in
// bytes; rectangles are {Left, Top, Right, Bottom} with Right and Bottom exclusive;
// pixel value 0 is the colour key of every keyed call.
//
// Every call clips to its destination and never writes outside it. The calls that take
// no destination size (kx_Normal_Blt, kx_Reduce_*) treat a destination row as
// dstPitch / 2 pixels wide and take its height from the trailing dstHeight argument,
// which defaults to the frame buffer's 600 rows; a caller drawing into a smaller buffer
// passes its height. Source rectangles are cut to non-negative coordinates and to the
// source row (srcPitch / 2 pixels); callers keep them within the source's rows.
#include <cstdint>

#include "support/geometry.h"

// The frame buffer's size: the default clip of the calls that take no destination size.
inline constexpr int kx_FrameWidth = 800;
inline constexpr int kx_FrameHeight = 600;

// Pixel format of the blending calls (fill and light alpha): 1 for 5-6-5, 0 for 5-5-5.
// Copies and keyed copies move pixels unchanged and do not depend on it.
void kx_CheckMMX_Bit16(int is565);
// Chooses the fastest processor path (SSE2 or AVX2 where present). Called once after
// kx_CheckMMX_Bit16; the calls also work without it, on the same choice.
void kx_Init(int reserved);
void kx_Free();

// (a shl 24) or (r shl 16) or (g shl 8) or b.
uint32_t kx_ARGB(int a, int r, int g, int b);

// Copies srcRect of src to (x, y) of dst.
void kx_Normal_Blt(uint16_t* dst, const uint16_t* src, int dstPitch, int srcPitch, int x, int y,
                   const TRect& srcRect, int dstHeight = kx_FrameHeight);

// Copies srcRect of src to (x, y) of a dstWidth x dstHeight destination; x and y may be
// negative.
void kx_Clipper_Blt(int dstWidth, int dstHeight, uint16_t* dst, const uint16_t* src, int dstPitch,
                    int srcPitch, int x, int y, const TRect& srcRect);

// As kx_Clipper_Blt; source pixels equal to the key (0 unless a caller's surface chose
// another) leave the destination as it is.
void kx_Clipper_ColorKey_Blt(int dstWidth, int dstHeight, uint16_t* dst, const uint16_t* src,
                             int dstPitch, int srcPitch, int x, int y, const TRect& srcRect,
                             uint16_t key = 0);

// As kx_Clipper_ColorKey_Blt, but each non-key source pixel is added to the destination,
// channel by channel and saturating, scaled by a weight that follows the cube root of
// level (0..255, clamped): 0 adds nothing, 10 about a third, 255 the whole source.
void kx_Clipper_LightAlpha_ColorKey_Blt(int dstWidth, int dstHeight, uint16_t* dst,
                                        const uint16_t* src, int dstPitch, int srcPitch, int x,
                                        int y, const TRect& srcRect, int level);

// Lays colour (packed by kx_ARGB; its alpha byte is the weight) over the rectangle
// (left, top, right, bottom) of a dstWidth x dstHeight destination. Per channel:
// d * (255 - a) / 255 + c * a / 255, rounded to nearest. `reserved` is ignored.
void kx_Clipper_Alpha_Fill(int dstWidth, int dstHeight, uint16_t* dst, int dstPitch, int left,
                           int top, int right, int bottom, uint32_t colour, int reserved);

// Scales srcRect into dstRect, shrinking or enlarging, by nearest neighbour with exact
// integer mapping: destination column i (counted from dstRect.Left) takes source column
// srcRect.Left + i * srcWidth / dstWidth, and rows likewise.
void kx_Reduce_Blt(uint16_t* dst, const uint16_t* src, int dstPitch, int srcPitch,
                   const TRect& dstRect, const TRect& srcRect, int dstHeight = kx_FrameHeight);

// As kx_Reduce_Blt; source pixels equal to the key leave the destination as it is.
void kx_Reduce_ColorKey_Blt(uint16_t* dst, const uint16_t* src, int dstPitch, int srcPitch,
                            const TRect& dstRect, const TRect& srcRect,
                            int dstHeight = kx_FrameHeight, uint16_t key = 0);
