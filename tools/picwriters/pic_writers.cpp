/*
 * Builds picture files and simple member containers in memory and returns each as a byte string.
 * The BMP makers share one header builder and then add padded pixel rows, while the JPEG makers
 * run one libjpeg routine and differ in the settings they hand it. Pictures come in as top-down
 * rows of 0xRRGGBB values, or of palette indexes for 8-bit BMPs, and the buffers must hold width
 * times height elements because the sizes are not checked. A finished JPEG can afterwards have its
 * declared size overwritten.
 */
#include "picwriters/pic_writers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

#include "support/ByteStream.h"

namespace picwriters {

namespace {

// paletteEntries is how many entries follow the headers and moves the data offset; usedCount is
// only what the header declares. They are separate because a declared 0 stands for a full palette
// in an 8-bit picture.
std::string BmpHeaders(int width, int height, int bitCount, uint32_t paletteEntries,
                       uint32_t usedCount, uint32_t dataBytes, bool topDown) {
  // With 256 palette entries the pixels start at 14 + 40 + 1024 = 1078.
  const uint32_t dataOffset = 14 + 40 + paletteEntries * 4;
  std::string out;
  TByteWriter w(out);
  w.PutBytes("BM");
  w.PutU32(dataOffset + dataBytes);
  w.PutU32(0);
  w.PutU32(dataOffset);
  w.PutU32(40);
  w.PutI32(width);
  // A negative height is how a BMP says that its first stored row is the top one.
  w.PutI32(topDown ? -height : height);
  w.PutU16(1);
  w.PutU16(static_cast<uint16_t>(bitCount));
  w.PutU32(0);
  w.PutU32(dataBytes);
  w.PutU32(2835);
  w.PutU32(2835);
  w.PutU32(usedCount);
  w.PutU32(0);
  return out;
}

// A container's member list: its name field, then where its bytes start and how many.
void PutEntry(TByteWriter& w, const Member& m, size_t nameStorage, uint32_t offset) {
  w.PutShortString(m.name, nameStorage);
  w.PutU32(offset);
  w.PutU32(static_cast<uint32_t>(m.bytes.size()));
}

}  // namespace

// Member bytes come first, then the directory, then the count in the last two bytes, so a reader
// starts from the end. Members of 10 and 5 bytes get the offsets 0 and 10, and the directory
// starts at 15.
std::string MakePack(const std::vector<Member>& members) {
  std::string out, directory;
  TByteWriter d(directory);
  for (const Member& m : members) {
    // The entry has to be written before the bytes are appended, while out.size() is still the
    // member's start.
    PutEntry(d, m, 20, static_cast<uint32_t>(out.size()));
    out += m.bytes;
  }
  out += directory;
  TByteWriter(out).PutU16(static_cast<uint16_t>(members.size()));
  return out;
}

std::string MakeArchive(const std::vector<Member>& members) {
  std::string out;
  TByteWriter w(out);
  w.PutU16(static_cast<uint16_t>(members.size()));
  // Data begins after the count and one 32-byte entry per member: 24 bytes of name field and two
  // 4-byte numbers. For two members the first offset is 66, and if that member has 10 bytes the
  // second is 76. A changed name storage must change the 32 too.
  uint32_t offset = 2 + 32 * static_cast<uint32_t>(members.size());
  for (const Member& m : members) {
    PutEntry(w, m, 23, offset);
    offset += static_cast<uint32_t>(m.bytes.size());
  }
  for (const Member& m : members) out += m.bytes;
  return out;
}

std::string MakeListFile(const std::vector<std::string>& names, std::string_view title) {
  std::string out(title);
  out += "\r\n" + std::to_string(names.size()) + "\r\n";
  for (const std::string& name : names) out += name + "\r\n";
  return out;
}

std::string MakeBmp24(int width, int height, const std::vector<uint32_t>& rgb, bool topDown) {
  // Rounds up to a multiple of 4: 5 pixels need 15 bytes and take 16.
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  std::string out = BmpHeaders(width, height, 24, 0, 0, rowBytes * height, topDown);
  // Written in place: the sample folder is mostly these pictures, and byte by byte appends
  // are most of its writing time in the sanitized builds.
  const size_t start = out.size();
  // The zero fill also supplies the padding at the row ends, which the loop never writes. Row
  // pointers are taken only after this resize, as it may move the buffer.
  out.resize(start + size_t{rowBytes} * static_cast<size_t>(std::max(height, 0)), '\0');
  for (int i = 0; i < height; ++i) {
    // In a bottom-up file the first stored row is the picture's last: with height 4, i = 0 reads
    // row 3.
    const int row = topDown ? i : height - 1 - i;
    const uint32_t* from = rgb.data() + size_t(row) * width;
    char* to = out.data() + start + size_t(i) * rowBytes;
    for (int x = 0; x < width; ++x) {
      const uint32_t c = from[x];
      to[3 * x] = static_cast<char>(c & 0xFF);  // blue, green, red
      to[3 * x + 1] = static_cast<char>(c >> 8 & 0xFF);
      to[3 * x + 2] = static_cast<char>(c >> 16 & 0xFF);
    }
  }
  return out;
}

std::string MakeBmp8(int width, int height, const std::vector<uint32_t>& palette,
                     const std::vector<uint8_t>& indexes, bool zeroUsedCount) {
  const uint32_t rowBytes = (static_cast<uint32_t>(width) + 3) & ~3u;
  // With zeroUsedCount the header declares 0 colours, so all 256 entries have to be present;
  // entries past the given palette are filled with black.
  const auto entries = static_cast<uint32_t>(zeroUsedCount ? 256 : palette.size());
  std::string out =
      BmpHeaders(width, height, 8, entries, zeroUsedCount ? 0 : entries, rowBytes * height, false);
  TByteWriter w(out);
  for (uint32_t i = 0; i < entries; ++i) {
    uint32_t c = i < palette.size() ? palette[i] : 0;
    w.PutU32(c & 0xFFFFFF);
  }
  for (int row = height - 1; row >= 0; --row) {
    const auto* first = indexes.data() + size_t(row) * width;
    w.PutBytes(std::string_view(reinterpret_cast<const char*>(first), size_t(width)));
    // A row of 5 pixels takes 8 bytes, so 3 zeros follow it.
    w.PutZeros(rowBytes - static_cast<uint32_t>(width));
  }
  return out;
}

namespace {

// Compresses rgb rows with the settings `configure` makes after the defaults.
template <typename Configure>
std::string CompressJpeg(int width, int height, const std::vector<uint32_t>& rgb, int components,
                         int quality, Configure configure) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The error manager must be in place before jpeg_create_compress, which may already report
  // through it. The standard one ends the process on a fatal error, so no failure comes back to
  // the caller.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  // Runs after the defaults and the quality, which would overwrite its settings, and before the
  // compressor starts, when they take effect.
  configure(info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> line(size_t(width) * components);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t c = rgb[size_t(y) * width + x];
      unsigned char r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
      unsigned char* p = &line[size_t(x) * components];
      if (components == 1) {
        // Grey takes the green channel alone, not a weighted mix; a pure red pixel becomes black.
        p[0] = g;
      } else if (components == 4) {
        // Each ink is the complement of its colour and black stays 0: red FF0000 gives 0, 255,
        // 255, 0.
        p[0] = 255 - r, p[1] = 255 - g, p[2] = 255 - b, p[3] = 0;
      } else {
        p[0] = r, p[1] = g, p[2] = b;
      }
    }
    JSAMPROW row = line.data();
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // libjpeg allocates the buffer and settles pointer and size only when compression finishes, so
  // the copy comes after that. The memory belongs to the caller and is released with free.
  std::string out(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return out;
}

}  // namespace

std::string MakeJpeg(int width, int height, const std::vector<uint32_t>& rgb, int components,
                     int quality) {
  return CompressJpeg(width, height, rgb, components, quality, [](jpeg_compress_struct&) {});
}

// Sampling factors of 1 for every component keep the chroma at full resolution instead of the
// halved one libjpeg sets by default for colour.
std::string MakeFlatJpeg(int width, int height, const std::vector<uint32_t>& rgb) {
  return CompressJpeg(width, height, rgb, 3, 100, [](jpeg_compress_struct& info) {
    for (int i = 0; i < info.num_components; ++i) {
      info.comp_info[i].h_samp_factor = 1;
      info.comp_info[i].v_samp_factor = 1;
    }
  });
}

std::string MakeProgressiveJpeg(int width, int height, const std::vector<uint32_t>& rgb,
                                bool scanPerCoefficient) {
  // Declared out here because info keeps a pointer into the vector until compression ends; as a
  // local of the lambda it would be gone too early.
  std::vector<jpeg_scan_info> scans;
  if (scanPerCoefficient) {
    // One scan carries the DC coefficients of all three components, then each AC coefficient of
    // each component gets its own: 1 + 3 * 63 = 190 scans.
    scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
    for (int component = 0; component < 3; ++component) {
      for (int k = 1; k < 64; ++k) scans.push_back({1, {component, 0, 0, 0}, k, k, 0, 0});
    }
  }
  return CompressJpeg(width, height, rgb, 3, 90, [&](jpeg_compress_struct& info) {
    // Sets up libjpeg's standard progression, whose script stays in use unless the list above
    // replaces it.
    jpeg_simple_progression(&info);
    if (!scans.empty()) {
      info.scan_info = scans.data();
      info.num_scans = static_cast<int>(scans.size());
    }
  });
}

// Changes only the numbers in the first baseline or progressive frame header (C0 or C2); the
// compressed data keeps its real size. Without such a marker the input comes back unchanged. A
// height of 300 is stored as the bytes 01 2C.
std::string DeclaringSize(std::string jpeg, int width, int height) {
  for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
    const auto marker = static_cast<uint8_t>(jpeg[i + 1]);
    if (static_cast<uint8_t>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
      // Marker, length, precision, then the height and the width, big-endian.
      jpeg[i + 5] = static_cast<char>(height >> 8);
      jpeg[i + 6] = static_cast<char>(height);
      jpeg[i + 7] = static_cast<char>(width >> 8);
      jpeg[i + 8] = static_cast<char>(width);
      break;
    }
  }
  return jpeg;
}

// Red rises from left to right and green from top to bottom, both from 0 to 255, while blue
// alternates between 40 and 200 in 16-pixel squares. The max calls prevent a division by zero when
// a side is 1 pixel long; that channel is then 0.
std::vector<uint32_t> TestPattern(int width, int height) {
  std::vector<uint32_t> rgb(size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t r = (x * 255) / std::max(width - 1, 1);
      uint32_t g = (y * 255) / std::max(height - 1, 1);
      uint32_t b = ((x / 16 + y / 16) % 2) ? 200 : 40;
      rgb[size_t(y) * width + x] = r << 16 | g << 8 | b;
    }
  }
  return rgb;
}

}  // namespace picwriters
