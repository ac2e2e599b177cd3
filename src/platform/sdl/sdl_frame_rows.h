#pragma once
// The frame's RGB565 rows written into a window's surface in the surface's own format: the
// usual 32-bit surface by our own widening, every other format by SDL's blit.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform {

// Widens `count` RGB565 pixels to 32-bit 0xFFRRGGBB pixels (XRGB8888 and ARGB8888 alike),
// each channel exactly as SDL's conversion widens it: red and blue v * 255 / 31 rounded
// down; green from a table of two halves, the top three bits as (g & 0x38) * 255 / 63
// rounded down and the low three 4 each, so 63 is 254.
void Widen565To8888(const uint16_t* source, uint32_t* target, int count);

// The ways the widening can run (plain code, SSE2, AVX2): those this processor has, the
// fastest last, which is the one taken above. For tests, each way on its own.
enum class WidenWay { kScalar, kSse2, kAvx2 };
std::vector<WidenWay> WidenWays();
void Widen565To8888(const uint16_t* source, uint32_t* target, int count, WidenWay way);

// Rows [first, first + count) of the 800 x 600 RGB565 frame (row pitch kFramePitch) into the
// same rows of `target`, a surface at least the frame's size. False with SDL's error when
// SDL cannot convert into the target's format.
bool WriteFrameRows(const uint16_t* frame, int first, int count, SDL_Surface* target);

}  // namespace platform
