/*
 * Builds one frame's 16-bit colours from its palette and paints it on a target. DrawFrame first
 * lets EditedPalette recolour the 256 entries, which may also write the caller's look digits, then
 * takes one of two paths by SurfaceMode. Zero copies the pixels unscaled, with 0x07E0 as the
 * undrawn colour; other values scale and flip the frame, with 0 as the undrawn colour, and lay up
 * to three StretchBlt passes over each other, so their order shows in the result.
 */
#pragma once
// The drawing of a figure's frame as the sprite sets first did it, transcribed straight and
// kept as the reference of the drawing path: the palette edited for every draw (ghost, dye,
// keys, colour shift, highlight entry), converted to 16 bits, the rows flipped on a copy and
// every pass drawn pixel by pixel through the percent maps of the scaled palette blit.
// Tests hold the sets' drawing against it; nothing here is shared with the code it checks.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "characters/DZ_Human.h"
#include "graphics/draw_target.h"

namespace role_draw_reference {

// One frame as written: its palette (0xRRGGBB), its padded rows and its header.
struct TFrame {
  std::array<uint32_t, 256> Palette{};
  std::vector<uint8_t> Pixels;  // Height rows of Stride bytes, padding 0
  int32_t Width = 0, Height = 0, Stride = 0;
  // The frame sits at its offset inside the canvas; the figure's anchor falls on the canvas's
  // middle column, 32 rows above its bottom.
  int64_t CanvasWidth = 0, CanvasHeight = 0, OffsetX = 0, OffsetY = 0;
};

// What one draw takes besides the figure: the set's kind, the picture, the call's
// arguments, the anchor and scale the set worked out and whether the frame was pointed.
struct TDraw {
  bool Portrait = false;  // "002f" .. "005f"
  int32_t Picture = 0;
  int SelectedCode = 0;
  uint8_t SurfaceMode = 1, BlitMode = 1, Alpha = 255, BlueTint = 0;
  uint32_t Tint = 0;
  uint8_t MovieMode = 0;
  bool InBattle = false;
  bool Pointed = false;
  int64_t X = 0, Y = 0;
  // Width scales by Sn/Sd alone, height by Sn/Sd times Vn/Vd: with 15/10 and 20/10 a 100 by 100
  // frame becomes 150 by 300.
  int64_t Sn = 10, Sd = 10, Vn = 10, Vd = 10;
};

inline uint32_t Argb(int a, int r, int g, int b) {
  return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 |
         static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

// The scaled palette blit, pixel by pixel, 5-6-5.
inline void StretchBlt(const TDrawTarget& dst, uint32_t w, int mode, int64_t sl, int64_t st,
                       int64_t sr, int64_t sb, int64_t dl, int64_t dt, int64_t dr, int64_t db,
                       const uint16_t* palette, const uint8_t* src, int64_t srcW, int64_t srcH,
                       int64_t srcPitch) {
  // An unknown mode draws nothing here, yet DrawFrame's tint and lit passes still follow it.
  if (mode < 0 || mode > 4) return;
  const int64_t dstW = std::min<int64_t>(dst.Width, dst.Pitch / 2), dstH = dst.Height;
  const int64_t srcWidth = std::min(srcW, srcPitch);
  const int64_t dw = dr - dl, dh = db - dt, sw = sr - sl, sh = sb - st;
  if (dw <= 0 || dh <= 0) return;
  // Source steps are whole hundredths, taken before clipping so that a clipped figure keeps its
  // scale. Ten columns over 30 give 33, and target column 4 reads source column 132 / 100 = 1.
  const int64_t stepX = sw * 100 / dw, stepY = sh * 100 / dh;
  // The source edge must move before dl is zeroed: with sw 10, dw 20 and dl -4 it moves in by 2.
  if (dl < 0) sl += sw * -dl / dw, dl = 0;
  if (dt < 0) st += sh * -dt / dh, dt = 0;
  if (dr > dstW) sr -= sw * (dr - dstW) / dw, dr = dstW;
  if (db > dstH) sb -= sh * (db - dstH) / dh, db = dstH;
  if (dr <= dl || db <= dt || sr <= sl || sb <= st) return;
  // Only the top five bits of the alpha byte count: 255 gives 31, 140 gives 17, 100 gives 12.
  const int level = static_cast<int>(w >> 27);
  const int tint = static_cast<int>(((w >> 19) & 31) << 11 | ((w >> 10) & 63) << 5 | (w & 255) / 8);
  const auto blend = [&](int p, int d) {
    const auto channel = [&](int mask, bool blue) {
      int v = 0;
      // Each product is shifted down on its own before the sum, and merging them would change the
      // rounding. Even at level 31 a blue of 31 comes out as 961 >> 5 = 30.
      if (mode == 2) v = (((31 - level) * (d & mask)) >> 5) + ((level * (p & mask)) >> 5);
      if (mode == 3) v = ((level * (p & mask)) >> 5) + (d & mask);
      // Mode 4 mixes the source with the tint and does not read the target, so it replaces what an
      // earlier pass drew there.
      if (mode == 4) v = (((31 - level) * (p & mask)) >> 5) + ((level * (tint & mask)) >> 5);
      if (blue) return std::min(v, 31);
      return v >= mask ? mask : (v & mask);
    };
    return static_cast<uint16_t>(channel(0xF800, false) | channel(0x07E0, false) |
                                 channel(0x001F, true));
  };
  for (int64_t j = 0; j < db - dt; ++j) {
    const int64_t sy = st + stepY * j / 100;
    if (sy < 0 || sy >= srcH) continue;
    auto* row =
        reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(dst.Pixels) + dst.Pitch * (dt + j));
    for (int64_t i = 0; i < dr - dl; ++i) {
      const int64_t sx = sl + stepX * i / 100;
      if (sx < 0 || sx >= srcWidth) continue;
      const uint16_t p = palette[src[sy * srcPitch + sx]];
      uint16_t& d = row[dl + i];
      // Mode 0 writes colour 0 as well; the other modes leave the target alone where the colour is
      // 0.
      if (mode == 0) d = p;
      if (mode != 0 && p != 0) d = mode == 1 ? p : blend(p, d);
    }
  }
}

// The figure's palette as the set edited it (blue, green, red, reserved); `looks` is the
// figure's look pattern, made sure of as the set does.
inline std::array<uint8_t, 1024> EditedPalette(const THuman& figure,
                                               std::array<uint8_t, kPatternDigits>& looks,
                                               const TFrame& frame, const TDraw& draw) {
  std::array<uint8_t, 1024> pal{};
  for (int i = 0; i < 256; ++i) {
    const uint32_t c = frame.Palette[static_cast<size_t>(i)];
    pal[size_t(4 * i)] = static_cast<uint8_t>(c);
    pal[size_t(4 * i + 1)] = static_cast<uint8_t>(c >> 8);
    pal[size_t(4 * i + 2)] = static_cast<uint8_t>(c >> 16);
  }
  const auto set = [&](int e, uint8_t r, uint8_t g, uint8_t b) {
    pal[size_t(4 * e)] = b, pal[size_t(4 * e + 1)] = g, pal[size_t(4 * e + 2)] = r;
  };
  // The limits also touch entries shifted by nothing: 0 becomes 5 and 255 becomes 250. A shifted
  // entry therefore can no longer be the pure green key or black.
  const auto clamp = [](int v) { return static_cast<uint8_t>(std::clamp(v, 5, 250)); };
  const auto shift = [&](int first, int last, int r, int g, int b) {
    for (int e = first; e <= last; ++e) {
      uint8_t* p = pal.data() + 4 * e;
      p[0] = clamp(p[0] + b), p[1] = clamp(p[1] + g), p[2] = clamp(p[2] + r);
    }
  };
  const bool player = figure.Kind == 1 || figure.Kind == 2;
  if (figure.Ghost != 0) {
    // These entries take the key colour and stay undrawn in the keyed modes, unless a colour shift
    // below moves 16 to 223 away from it.
    for (int e = 16; e <= 239; ++e) set(e, 0, 255, 0);
  } else {
    std::array<uint8_t, kPatternDigits> taken{};
    const auto take = [&](bool asTheyAre) {
      // An all-zero pattern would darken everything by 100, so it becomes the neutral 4, and the
      // caller's array keeps that change.
      if (std::all_of(looks.begin(), looks.end(), [](uint8_t v) { return v == 0; })) looks.fill(4);
      taken = looks;
      if (!asTheyAre && (draw.Picture == 6027 || draw.Picture == 9000)) taken.fill(4);
    };
    const auto dye = [&](int first, int last, int t) {
      // Each part has three digits, red, green and blue, with 4 as no change: 7 adds 75 and 0
      // takes away 100.
      const auto by = [&](int i) { return (taken[size_t(3 * t + i)] - 4) * 25; };
      shift(first, last, by(0), by(1), by(2));
    };
    if (player && figure.TransformNpcId != 0 && draw.MovieMode == 0) {
      take(false);
      dye(32, 47, 1), dye(48, 63, 2), dye(208, 223, 13), dye(160, 175, 9), dye(176, 191, 10);
    } else if (!(player && figure.BodyType == 0)) {
      if (draw.Portrait) {
        take(true);
        dye(32, 47, 1), dye(48, 63, 2), dye(208, 223, 13);
      } else {
        take(false);
        // Parts 0 to 11 cover entries 16 to 207 in blocks of 16; part 13 takes the next block and
        // part 12 is not read.
        for (int i = 0; i < 12; ++i) dye(16 + 16 * i, 31 + 16 * i, i);
        dye(208, 223, 13);
        if (draw.BlueTint != 0) shift(224, 239, -100, -50, 100);
      }
    }
  }
  set(255, 0, 255, 0);
  const int32_t id = draw.Picture;
  const bool keeps254 =
      id == 1159 || (id >= 1161 && id <= 1164) || (id >= 1185 && id <= 1187) || id == 1189;
  if (!keeps254) set(254, 0, 255, 0);
  static constexpr int kShifts[8][3] = {{125, -25, -25}, {-75, 50, -75},    {-100, 0, 75},
                                        {50, 50, -100},  {-25, -25, 75},    {-100, 25, 50},
                                        {75, 75, 75},    {-100, -100, -100}};
  if (figure.ColourShift >= 1 && figure.ColourShift <= 8) {
    const int* by = kShifts[figure.ColourShift - 1];
    // This comes after the dye, with its own clamp. Red 200 dyed by +100 stops at 250, and a shift
    // of -75 gives 175, where one summed step would give 225.
    shift(16, 223, by[0], by[1], by[2]);
  }
  // Must follow the keying of entry 255 above, which would otherwise wipe out this highlight
  // colour.
  if (draw.SurfaceMode != 0 && ((draw.InBattle && draw.Pointed) || figure.Ghost != 0))
    set(255, 255, 255, 10);
  return pal;
}

inline uint16_t Rgb565(const uint8_t* e) {
  return static_cast<uint16_t>((e[2] >> 3) << 11 | (e[1] >> 2) << 5 | e[0] >> 3);
}

// Draws the frame for the figure as the set first did, after its hit test and placement
// checks (the caller passes only draws the set made).
inline void DrawFrame(const TDrawTarget& target, const THuman& figure,
                      std::array<uint8_t, kPatternDigits>& looks, const TFrame& frame,
                      const TDraw& draw) {
  const std::array<uint8_t, 1024> pal = EditedPalette(figure, looks, frame, draw);
  const int64_t w = frame.Width, h = frame.Height, x = draw.X, y = draw.Y;
  // The palette is edited before this return, so even an empty frame can fill the figure's look
  // digits.
  if (w == 0 || h == 0) return;
  std::array<uint16_t, 256> colours{};
  if (draw.SurfaceMode == 0) {
    // Scale, flips, blit mode, alpha and tint play no part on this path. Anchor 400,300 with a
    // canvas of 100 by 132 and offset 10,20 puts the corner at 360,220.
    const int64_t left = x - frame.CanvasWidth / 2 + frame.OffsetX;
    const int64_t top = y - frame.CanvasHeight + frame.OffsetY + 32;
    for (int i = 0; i < 256; ++i) colours[size_t(i)] = Rgb565(pal.data() + 4 * i);
    const int64_t dstW = std::min<int64_t>(target.Width, target.Pitch / 2);
    for (int64_t r = 0; r < h; ++r) {
      for (int64_t c = 0; c < w; ++c) {
        const int64_t dx = left + c, dy = top + r;
        if (dx < 0 || dy < 0 || dx >= dstW || dy >= target.Height) continue;
        const uint16_t p = colours[frame.Pixels[size_t(r * frame.Stride + c)]];
        // The key is compared after conversion, so near greens such as 7,252,7 are left out too.
        if (p != 0x07E0) {
          reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(target.Pixels) +
                                      target.Pitch * dy)[dx] = p;
        }
      }
    }
    if (!draw.Pointed || figure.ObjectNo == -2) return;
    int64_t l = left, t = top, rr = left + w, b = top + h;
    if (draw.Portrait && draw.SelectedCode == 4) {
      // The second step uses the edge just moved: a width of 100 loses 20 on the left, then 16 on
      // the right, leaving 64.
      l += (rr - l) / 5, rr -= (rr - l) / 5;
      t += (b - t) / 5, b -= (b - t) / 5;
    }
    // StretchBlt skips 0 rather than 0x07E0, so the key has to change before the lit pass.
    for (uint16_t& c : colours) {
      if (c == 0x07E0) c = 0;
    }
    StretchBlt(target, Argb(100, 255, 255, 255), 3, 0, 0, w, h, l, t, rr, b, colours.data(),
               frame.Pixels.data(), w, h, frame.Stride);
    return;
  }
  const int64_t svN = draw.Sn * draw.Vn, svD = draw.Sd * draw.Vd;
  const int64_t ch = frame.CanvasHeight;
  const int64_t left = x - (frame.CanvasWidth / 2 - frame.OffsetX) * draw.Sn / draw.Sd;
  // Upside down, the gap below the frame in its canvas becomes the gap above it. At scale one,
  // with canvas height 132, offset 20, height 80 and y 300, the top moves from 220 to 232. Each
  // term truncates separately.
  const int64_t top = figure.UpsideDown != 0
                          ? y - (ch - 32) * svN / svD + (ch - frame.OffsetY - h) * svN / svD
                          : y - (ch - frame.OffsetY - 32) * svN / svD;
  const int64_t right = left + w * draw.Sn / draw.Sd, bottom = top + h * svN / svD;
  std::vector<uint8_t> rows = frame.Pixels;
  if (figure.UpsideDown != 0 || figure.Mirror != 0) {
    for (int64_t r = 0; r < h; ++r) {
      const uint8_t* from = frame.Pixels.data() + r * frame.Stride;
      uint8_t* to = rows.data() + (figure.UpsideDown != 0 ? h - 1 - r : r) * frame.Stride;
      if (figure.Mirror != 0) {
        // The whole stride is reversed, so any padding comes first in the mirrored row.
        std::reverse_copy(from, from + frame.Stride, to);
      } else {
        std::copy_n(from, frame.Stride, to);
      }
    }
  }
  // Entry 0 keeps colour 0 whatever the palette says, so padding and index 0 stay undrawn in the
  // keyed modes.
  for (int i = 1; i < 256; ++i) {
    const uint8_t* e = pal.data() + 4 * i;
    const uint8_t r = e[2], g = e[1], b = e[0];
    uint16_t& c = colours[size_t(i)];
    if (r == 0 && g == 0 && b == 0) {
      // Exact black becomes the darkest green step, because 0 would make it transparent.
      c = 1 << 5;
    } else if ((r == 0 && g == 255 && b == 0) || (r == 0 && g == 0 && b == 255)) {
      c = 0;
    } else {
      c = Rgb565(e);
    }
  }
  const auto pass = [&](uint32_t word, int mode) {
    StretchBlt(target, word, mode, 0, 0, w, h, left, top, right, bottom, colours.data(),
               rows.data(), w, h, frame.Stride);
  };
  pass(Argb(draw.Alpha, 255, 255, 255), draw.BlitMode);
  // The tint overwrites the first pass, and the lit pass adds its light last, on top of both.
  if (draw.Tint != 0) pass(draw.Tint, 4);
  const int32_t id = figure.Id;
  const bool neverLit = id == 18061 || id == 18063 || (id >= 18068 && id <= 18072);
  if (draw.Pointed && figure.ObjectNo != -2 && !neverLit) pass(Argb(140, 255, 255, 255), 3);
}

}  // namespace role_draw_reference
