// The frame's rows widened into a window's surface give SDL's own conversion, pixel for pixel.
#include "platform/sdl/sdl_frame_rows.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/display.h"

namespace sdl_frame_rows_test {

namespace {

using platform::kFrameHeight;
using platform::kFramePitch;
using platform::kFrameWidth;

// Every 16-bit value, in each way this processor has and from an odd start (the rows' tails),
// to XRGB8888 and ARGB8888 as SDL_ConvertPixels makes them.
TEST(SdlFrameRows, EverySixteenBitValueWidensAsSdlDoes) {
  std::vector<uint16_t> every(65536);
  for (size_t i = 0; i < every.size(); ++i) every[i] = static_cast<uint16_t>(i);
  for (const Uint32 format : {SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ARGB8888}) {
    std::vector<uint32_t> sdl(every.size());
    ASSERT_EQ(SDL_ConvertPixels(65536, 1, SDL_PIXELFORMAT_RGB565, every.data(), 65536 * 2, format,
                                sdl.data(), 65536 * 4),
              0)
        << SDL_GetError();
    for (const platform::WidenWay way : platform::WidenWays()) {
      for (const int start : {0, 3}) {
        std::vector<uint32_t> ours(every.size(), 0);
        platform::Widen565To8888(every.data() + start, ours.data() + start,
                                 static_cast<int>(every.size()) - start, way);
        int wrong = 0;
        for (size_t i = start; i < every.size() && wrong < 5; ++i) {
          if (ours[i] != sdl[i]) {
            ++wrong;
            ADD_FAILURE() << SDL_GetPixelFormatName(format) << " way " << static_cast<int>(way)
                          << " start " << start << ": " << std::hex << i << " gives " << ours[i]
                          << ", SDL " << sdl[i];
          }
        }
      }
    }
  }
}

// A frame of every value in turn, rows written into surfaces of the usual and the unusual
// formats: the rows asked for equal SDL's blit of the whole frame, the others stay untouched.
TEST(SdlFrameRows, RowsGoIntoAnySurfaceFormatAsSdlBlitsThem) {
  std::vector<uint16_t> frame(static_cast<size_t>(kFrameWidth) * kFrameHeight);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint16_t>(i * 7919);
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), kFrameWidth, kFrameHeight,
                                                           16, kFramePitch, SDL_PIXELFORMAT_RGB565);
  ASSERT_NE(source, nullptr) << SDL_GetError();
  const Uint32 formats[] = {SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ARGB8888,
                            SDL_PIXELFORMAT_XBGR8888, SDL_PIXELFORMAT_RGB565,
                            SDL_PIXELFORMAT_RGB24,    SDL_PIXELFORMAT_INDEX8};
  constexpr int kFirst = 250, kCount = 101;
  for (const Uint32 format : formats) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    const int bits = SDL_BITSPERPIXEL(format);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, bits, format);
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, bits, format);
    ASSERT_TRUE(ours && sdl) << SDL_GetError();
    if (SDL_ISPIXELFORMAT_INDEXED(format)) {
      // A palette of grey steps: SDL picks the nearest entry.
      std::vector<SDL_Color> greys(256);
      for (int i = 0; i < 256; ++i) greys[i] = {Uint8(i), Uint8(i), Uint8(i), 255};
      SDL_SetPaletteColors(ours->format->palette, greys.data(), 0, 256);
      SDL_SetPaletteColors(sdl->format->palette, greys.data(), 0, 256);
    }
    SDL_memset(ours->pixels, 0x5A, static_cast<size_t>(ours->pitch) * kFrameHeight);
    SDL_memset(sdl->pixels, 0x5A, static_cast<size_t>(sdl->pitch) * kFrameHeight);
    ASSERT_TRUE(platform::WriteFrameRows(frame.data(), kFirst, kCount, ours)) << SDL_GetError();
    SDL_Rect rows{0, kFirst, kFrameWidth, kCount};
    SDL_Rect to = rows;
    ASSERT_EQ(SDL_BlitSurface(source, &rows, sdl, &to), 0) << SDL_GetError();
    for (int y = 0; y < kFrameHeight; ++y) {
      const auto* a = static_cast<const uint8_t*>(ours->pixels) + size_t(y) * ours->pitch;
      const auto* b = static_cast<const uint8_t*>(sdl->pixels) + size_t(y) * sdl->pitch;
      if (std::memcmp(a, b, size_t(kFrameWidth) * SDL_BYTESPERPIXEL(format)) != 0) {
        ADD_FAILURE() << "row " << y << " differs";
        break;
      }
    }
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdl);
  }
  SDL_FreeSurface(source);
}

}  // namespace

}  // namespace sdl_frame_rows_test
