// The animated cursor writer: RIFF "ACON" with the header, the optional rate and sequence
// chunks and the frame list of cursor resources.
#include <algorithm>
#include <map>
#include <stdexcept>

#include "picwriters/pic_writers.h"
#include "support/ByteStream.h"

namespace picwriters {

namespace {

// RIFF chunks start at even offsets, so odd data gets one zero byte that the size field leaves
// out: 5 bytes of data are declared as 5 but take 6.
void PutChunk(TByteWriter& w, std::string_view id, std::string_view data) {
  w.PutBytes(id);
  w.PutU32(static_cast<uint32_t>(data.size()));
  w.PutBytes(data);
  if (data.size() % 2 == 1) w.PutU8(0);
}

// The bitmap of a cursor resource: header, palette, colour rows and mask rows, bottom up.
std::string Bitmap(const platform::CursorFrame& f, int bitCount) {
  // Checked first because the loops below index Argb by width and height alone.
  if (f.Width < 1 || f.Height < 1 || f.Argb.size() != size_t(f.Width) * f.Height) {
    throw std::invalid_argument("cursor frame size and pixels disagree");
  }
  // Filled only for 8 bits, in the order in which colours first appear. Alpha is masked off, so
  // pixels that differ only in alpha share an entry.
  std::vector<uint32_t> palette;
  std::map<uint32_t, uint8_t> paletteIndex;
  if (bitCount == 8) {
    for (uint32_t p : f.Argb) {
      const uint32_t rgb = p & 0xFFFFFF;
      if (paletteIndex.count(rgb) != 0) continue;
      // Tested before the insertion, so the highest index is 255 and fits a uint8_t; the 257th
      // distinct colour throws.
      if (palette.size() == 256) throw std::invalid_argument("more than 256 colours");
      paletteIndex[rgb] = static_cast<uint8_t>(palette.size());
      palette.push_back(rgb);
    }
  } else if (bitCount != 24 && bitCount != 32) {
    throw std::invalid_argument("bit count must be 8, 24 or 32");
  }
  std::string out;
  TByteWriter w(out);
  w.PutU32(40);
  w.PutI32(f.Width);
  // Cursor bitmaps declare twice the height, as the colour rows and the mask rows count together.
  w.PutI32(f.Height * 2);
  w.PutU16(1);
  w.PutU16(static_cast<uint16_t>(bitCount));
  w.PutU32(0);
  w.PutZeros(12);
  w.PutU32(static_cast<uint32_t>(palette.size()));
  w.PutU32(0);
  for (uint32_t rgb : palette) w.PutU32(rgb);
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16 bytes,
  // of which 15 hold pixels.
  const size_t colorStride = (size_t(f.Width) * bitCount + 31) / 32 * 4;
  for (int y = f.Height - 1; y >= 0; --y) {
    std::string row;
    TByteWriter r(row);
    for (int x = 0; x < f.Width; ++x) {
      const uint32_t p = f.Argb[size_t(y) * f.Width + x];
      if (bitCount == 32) {
        r.PutU32(p);
      } else if (bitCount == 24) {
        r.PutU8(p & 0xFF);
        r.PutU8((p >> 8) & 0xFF);
        r.PutU8((p >> 16) & 0xFF);
      } else {
        r.PutU8(paletteIndex[p & 0xFFFFFF]);
      }
    }
    row.resize(colorStride, '\0');
    w.PutBytes(row);
  }
  const size_t maskStride = (size_t(f.Width) + 31) / 32 * 4;
  for (int y = f.Height - 1; y >= 0; --y) {
    std::string row(maskStride, '\0');
    for (int x = 0; x < f.Width; ++x) {
      // A set mask bit marks a transparent pixel, and only alpha 0 counts as such. The leftmost
      // pixel is the highest bit: x = 10 sets 0x20 in byte 1.
      if ((f.Argb[size_t(y) * f.Width + x] >> 24) == 0) row[x / 8] |= char(0x80 >> (x % 8));
    }
    w.PutBytes(row);
  }
  return out;
}

std::string CursorResource(const platform::CursorFrame& f, int bitCount) {
  const std::string bitmap = Bitmap(f, bitCount);
  std::string out;
  TByteWriter w(out);
  w.PutU16(0);
  w.PutU16(2);
  w.PutU16(1);
  // The size fields are single bytes, in which 0 stands for 256.
  w.PutU8(static_cast<uint8_t>(f.Width == 256 ? 0 : f.Width));
  w.PutU8(static_cast<uint8_t>(f.Height == 256 ? 0 : f.Height));
  w.PutU8(0);
  w.PutU8(0);
  // In a cursor entry the hot spot takes the two words that hold planes and bit count in an icon
  // entry.
  w.PutU16(static_cast<uint16_t>(f.HotX));
  w.PutU16(static_cast<uint16_t>(f.HotY));
  w.PutU32(static_cast<uint32_t>(bitmap.size()));
  // The bitmap starts right after the 6-byte header and the single 16-byte entry.
  w.PutU32(22);
  w.PutBytes(bitmap);
  return out;
}

std::string Dwords(const std::vector<uint32_t>& values) {
  std::string out;
  TByteWriter w(out);
  for (uint32_t v : values) w.PutU32(v);
  return out;
}

}  // namespace

std::string MakeAniCursor(const AniSpec& spec) {
  // Without a sequence each frame is shown once in order, so steps equal frames; with one, its
  // length counts, as it may repeat or skip frames.
  const size_t steps = spec.sequence.empty() ? spec.frames.size() : spec.sequence.size();
  std::string header;
  TByteWriter h(header);
  h.PutU32(36);
  h.PutU32(static_cast<uint32_t>(spec.frames.size()));
  h.PutU32(static_cast<uint32_t>(steps));
  h.PutZeros(16);
  h.PutU32(spec.displayRate);
  // Bit 0 says the frames are icon or cursor resources, bit 1 that a "seq " chunk is present; it
  // must agree with the condition that writes that chunk.
  h.PutU32(spec.sequence.empty() ? 1 : 3);

  // The list type belongs to the chunk's data, so it is placed here and gets counted in the LIST
  // size. "ACON" below is counted in the RIFF size the same way.
  std::string frames = "fram";
  TByteWriter f(frames);
  for (const platform::CursorFrame& frame : spec.frames)
    PutChunk(f, "icon", CursorResource(frame, spec.bitCount));

  std::string body = "ACON";
  TByteWriter b(body);
  PutChunk(b, "anih", header);
  if (!spec.rates.empty()) PutChunk(b, "rate", Dwords(spec.rates));
  if (!spec.sequence.empty()) PutChunk(b, "seq ", Dwords(spec.sequence));
  PutChunk(b, "LIST", frames);

  std::string out;
  TByteWriter w(out);
  w.PutBytes("RIFF");
  w.PutU32(static_cast<uint32_t>(body.size()));
  w.PutBytes(body);
  return out;
}

}  // namespace picwriters
