/*
 * Builds flat, framed pictures and writes text on them with FreeType. LabelledPicture starts from
 * PlainPicture and calls DrawLabel twice, first to measure the text and then to draw it centred.
 * DrawLabel decodes the text into code points and renders them glyph by glyph at a moving pen.
 * FreeType and the font are opened and released within each call, so no state is kept between
 * labels. A font that can't be opened gives a width of 0 and a picture without text.
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>

#include "samplefolder/sample_folder.h"

namespace samplefolder {
namespace {

// The code points of UTF-8 text; malformed bytes are skipped.
std::u32string CodePoints(std::string_view text) {
  std::u32string result;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // A stray continuation byte, or a sequence cut off by the end of the text, costs one byte, and
    // decoding resumes at the next.
    if (length == 0 || i + length > text.size()) {
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits: E7 A4 BA has length 3, so 0xE7 & 0x0F = 7, and
    // two 6-bit steps give 0x1E4 and then 0x793A.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    result += c;
    i += length;
  }
  return result;
}

uint32_t Blend(uint32_t back, uint32_t front, unsigned alpha) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned b = back >> shift & 0xFF;
    const unsigned f = front >> shift & 0xFF;
    // Alpha 0 keeps the back and 255 gives the front exactly; 200 over 100 at alpha 128 gives
    // 38300 / 255 = 150.
    out |= ((f * alpha + b * (255 - alpha)) / 255) << shift;
  }
  return out;
}

}  // namespace

TRgbPicture PlainPicture(int width, int height, uint32_t colour) {
  TRgbPicture picture{width, height,
                      std::vector<uint32_t>(static_cast<size_t>(width) * height, colour)};
  // Halves every channel at once; the mask clears the bit that each channel shifts into its lower
  // neighbour. Width and height must be at least 1 for the frame writes below.
  const uint32_t frame = (colour >> 1) & 0x7F7F7F;
  for (int x = 0; x < width; ++x) {
    picture.At(x, 0) = frame;
    picture.At(x, height - 1) = frame;
  }
  for (int y = 0; y < height; ++y) {
    picture.At(0, y) = frame;
    picture.At(width - 1, y) = frame;
  }
  return picture;
}

int DrawLabel(const TSampleContext& context, TRgbPicture& picture, std::string_view text,
              int pixels, int x, int y, uint32_t colour, bool crisp) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) return 0;
  int penX = x;
  if (FT_New_Face(library, context.labelFont.c_str(), 0, &face) == 0) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    const int baseline = y + pixels * 7 / 8;
    for (const char32_t c : CodePoints(text)) {
      const FT_UInt glyph = FT_Get_Char_Index(face, c);
      // Glyph 0 means the font lacks the character; it is skipped without moving the pen.
      if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0)
        continue;
      const FT_GlyphSlot slot = face->glyph;
      const FT_Bitmap& bitmap = slot->bitmap;
      if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
      for (unsigned row = 0; row < bitmap.rows; ++row) {
        for (unsigned column = 0; column < bitmap.width; ++column) {
          const int px = penX + slot->bitmap_left + static_cast<int>(column);
          const int py = baseline - slot->bitmap_top + static_cast<int>(row);
          // Clipping is per pixel and leaves the pen alone, so the returned width is right even on
          // a 1 x 1 picture.
          if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
          const unsigned alpha = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column];
          if (crisp) {
            if (alpha >= 96) picture.At(px, py) = colour;
          } else {
            picture.At(px, py) = Blend(picture.At(px, py), colour, alpha);
          }
        }
      }
      // The advance is in 64ths of a pixel: 640 moves the pen by 10.
      penX += static_cast<int>(slot->advance.x >> 6);
    }
    // The face must go before the library, which destroys any faces it still owns.
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return penX - x;
}

TRgbPicture LabelledPicture(const TSampleContext& context, std::string_view name, int width,
                            int height, uint32_t colour) {
  TRgbPicture picture = PlainPicture(width, height, colour);
  const int pixels = std::clamp(height / 3, 8, 20);
  // Measured on a scratch picture first, so that the label can be centred.
  TRgbPicture scratch = PlainPicture(1, 1, 0);
  const int textWidth = DrawLabel(context, scratch, name, pixels, 0, 0, 0);
  // A label wider than the picture starts at 2 and is clipped on the right.
  DrawLabel(context, picture, name, pixels, std::max(2, (width - textWidth) / 2),
            (height - pixels) / 2, 0xFFFFFF);
  return picture;
}

}  // namespace samplefolder
