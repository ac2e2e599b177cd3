#pragma once
// The reference of the frame benchmarks: the keyed blits one frame makes, recorded under the
// linker's --wrap of kx_Clipper_ColorKey_Blt (see bench/CMakeLists.txt) and replayed straight
// through the real one. The wrapper is defined here, not inline, so that the linker finds it:
// include this header in one file of a benchmark program only (each is a single file).
#include <cstdint>
#include <vector>

#include "graphics/kx_draw.h"
#include "support/geometry.h"

// The keyed blit under the linker's --wrap: the program's calls come here, the replay goes
// to the real one.
void RealKeyedBlt(
    const TDrawTarget& dst, const TDrawSource& src, int x, int y, const TRect& srcRect,
    uint16_t
        key) asm("__real__Z23kx_Clipper_ColorKey_BltRK11TDrawTargetRK11TDrawSourceiiRK5TRectt");
void WrappedKeyedBlt(
    const TDrawTarget& dst, const TDrawSource& src, int x, int y, const TRect& srcRect,
    uint16_t
        key) asm("__wrap__Z23kx_Clipper_ColorKey_BltRK11TDrawTargetRK11TDrawSourceiiRK5TRectt");

namespace keyed_blit_replay {

struct Blit {
  TDrawTarget dst;
  TDrawSource src;
  int x, y;
  TRect rect;
  uint16_t key;
};
// Where the wrapper records the blits while set.
inline std::vector<Blit>* recording = nullptr;

}  // namespace keyed_blit_replay

void WrappedKeyedBlt(const TDrawTarget& dst, const TDrawSource& src, int x, int y,
                     const TRect& srcRect, uint16_t key) {
  if (keyed_blit_replay::recording != nullptr)
    keyed_blit_replay::recording->push_back({dst, src, x, y, srcRect, key});
  RealKeyedBlt(dst, src, x, y, srcRect, key);
}

using keyed_blit_replay::Blit;
using keyed_blit_replay::recording;

namespace keyed_blit_replay {

// Draws the recorded blits again. Each goes through the wrapper, as the frame's own blits do
// (with nothing recording it passes them on), so that the frame and its reference pay the
// same call per blit and the ratio holds only the frame's own work.
inline void Replay(const std::vector<Blit>& blits) {
  for (const Blit& b : blits) WrappedKeyedBlt(b.dst, b.src, b.x, b.y, b.rect, b.key);
}

}  // namespace keyed_blit_replay

using keyed_blit_replay::Replay;
