// Writes the two bitmap font files of both variants (font/tatpc1.twn, tatpc2.twn and the
// .jpc pair) from a CJK outline font, with FreeType:
//   font_writer --font <file.ttc> --out <folder> [--key <0..255>]
// Every glyph slot is the Big5 character whose glyph index it is: the Simplified variant
// keeps its texts in Big5 too, and its font draws each character in its simplified form
// (through the client's Big5 -> GBK table), in the mainland style of the collection. The
// Traditional pair draws the character itself in the Taiwan style.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/wb_tpu_chin_format.h"
#include "support/BIG5AndGB.h"
#include "support/ByteStream.h"

namespace {

namespace ff = font_format;

// Converts one character of a multi-byte code page to a code point; 0 when it has none.
class Decoder {
 public:
  explicit Decoder(const char* charset) : cd_(iconv_open("UTF-32LE", charset)) {}
  ~Decoder() {
    if (ok()) iconv_close(cd_);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  char32_t Decode(uint8_t lead, uint8_t trail) {
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    char out[8] = {};
    char* ip = in;
    char* op = out;
    size_t il = 2;
    size_t ol = sizeof out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0 || ol != 4) return 0;
    return TByteReader(std::string_view(out, 4)).U32();
  }

 private:
  iconv_t cd_;
};

bool IsPrivateUse(char32_t c) {
  return c >= 0xE000 && c <= 0xF8FF;
}

// The code point of every glyph index, from the Big5 code that the index function maps to
// it. Code page 950 leaves the ETen rows C6A1..C8FE to private use, so those come from the
// HKSCS table, which gives them their real kana, Cyrillic and symbols. The ETen rows are
// taken before the symbol rows, whose unused tail A3C0..A3FE shares their indexes.
std::vector<char32_t> GlyphCodePoints() {
  Decoder cp950("CP950");
  Decoder hkscs("BIG5-HKSCS");
  if (!cp950.ok() || !hkscs.ok()) {
    std::fprintf(stderr, "font_writer: iconv lacks CP950 or BIG5-HKSCS\n");
    std::exit(1);
  }
  std::vector<char32_t> points(ff::kBig5GlyphCount, 0);
  auto visit = [&](int leadFirst, int leadLast, int trailFirst) {
    for (int lead = leadFirst; lead <= leadLast; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        if ((trail > 0x7E && trail < 0xA1) || (lead == leadFirst && trail < trailFirst)) continue;
        const int index = ff::Big5GlyphIndex(lead, trail);
        if (index >= ff::kBig5GlyphCount || points[index] != 0) continue;
        char32_t c = cp950.Decode(lead, trail);
        if (c == 0 || IsPrivateUse(c)) c = hkscs.Decode(lead, trail);
        if (c != 0 && !IsPrivateUse(c)) points[index] = c;
      }
    }
  };
  visit(0xA4, 0xC6, 0x40);  // frequent characters (C6 only below A1, see the index function)
  visit(0xC9, 0xF9, 0x40);  // less frequent characters
  visit(0xC6, 0xC8, 0xA1);  // ETen rows
  visit(0xA1, 0xA3, 0x40);  // symbols
  return points;
}

// The code points of the Simplified font: where the Big5 -> GBK table has a counterpart
// (the simplified form, or the character itself), that GBK character; else the
// traditional one.
std::vector<char32_t> SimplifiedCodePoints(const std::vector<char32_t>& traditional) {
  Decoder gbk("GBK");
  if (!gbk.ok()) {
    std::fprintf(stderr, "font_writer: iconv lacks GBK\n");
    std::exit(1);
  }
  std::vector<char32_t> points = traditional;
  for (int lead = 0xA1; lead <= 0xF9; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const int index = ff::Big5GlyphIndex(lead, trail);
      if (index >= ff::kBig5GlyphCount || traditional[index] == 0) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::string converted = Big5ToGbk(std::string_view(pair, 2));
      if (converted == std::string_view(pair, 2)) continue;  // not a Big5 pair of the table
      const char32_t c = gbk.Decode(converted[0], converted[1]);
      if (c != 0) points[index] = c;
    }
  }
  return points;
}

// One monochrome glyph cell, packed as the files store it: rows of whole bytes, the most
// significant bit the leftmost pixel.
struct CellShape {
  int width;  // bits a row in the file
  int height;
  int drawnWidth;  // the columns the glyph is centred in
};

class Renderer {
 public:
  Renderer(const char* fontFile, int faceIndex) {
    if (FT_Init_FreeType(&library_) != 0 ||
        FT_New_Face(library_, fontFile, faceIndex, &face_) != 0) {
      std::fprintf(stderr, "font_writer: cannot open face %d of %s\n", faceIndex, fontFile);
      std::exit(1);
    }
  }
  ~Renderer() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Sets the pixel size and the baseline row for cells of the given height.
  void SetSize(int pixels, int cellHeight) {
    FT_Set_Pixel_Sizes(face_, 0, pixels);
    const double ascent = face_->ascender;
    const double descent = -face_->descender;
    baseline_ = static_cast<int>(cellHeight * ascent / (ascent + descent) + 0.5);
  }

  // Appends the packed cell of code point c (blank when the font lacks it) to out.
  void Render(char32_t c, const CellShape& shape, std::string& out) {
    const int rowBytes = (shape.width + 7) / 8;
    const size_t start = out.size();
    out.append(static_cast<size_t>(rowBytes) * shape.height, '\0');
    if (c == 0) return;
    const FT_UInt glyph = FT_Get_Char_Index(face_, c);
    if (glyph == 0 || FT_Load_Glyph(face_, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
      return;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int advance = static_cast<int>(slot->advance.x >> 6);
    const int left = (shape.drawnWidth - advance) / 2 + slot->bitmap_left;
    const int top = baseline_ - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      for (unsigned col = 0; col < bitmap.width; ++col) {
        const uint8_t* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        const bool on = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                            ? (line[col / 8] >> (7 - col % 8)) & 1
                            : line[col] >= 128;
        const int x = left + static_cast<int>(col);
        const int y = top + static_cast<int>(row);
        if (!on || x < 0 || x >= shape.drawnWidth || y < 0 || y >= shape.height) continue;
        out[start + static_cast<size_t>(y) * rowBytes + x / 8] |=
            static_cast<char>(0x80 >> (x % 8));
      }
    }
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  int baseline_ = 0;
};

// The font's ASCII range: printable characters only, the rest blank.
char32_t AsciiPoint(int code) {
  return code >= 0x21 && code <= 0x7E ? static_cast<char32_t>(code) : 0;
}

std::string NormalFile(Renderer& r, const std::vector<char32_t>& points) {
  std::string out;
  out.reserve(ff::kNormalFileSize);
  r.SetSize(15, ff::kNormalHeight);
  for (int code = 0; code < 256; ++code) {
    r.Render(AsciiPoint(code), {ff::kNormalAsciiWidth, ff::kNormalHeight, ff::kNormalAsciiWidth},
             out);
  }
  for (int i = 0; i < ff::kBig5GlyphCount; ++i) {
    r.Render(points[i], {ff::kNormalBig5Width, ff::kNormalHeight, ff::kNormalBig5Width}, out);
  }
  return out;
}

std::string LargeFile(Renderer& r, const std::vector<char32_t>& points) {
  std::string out;
  out.reserve(ff::kLargeFileSize);
  r.SetSize(24, ff::kLargeHeight);
  for (int code = 0; code < 256; ++code) {
    r.Render(AsciiPoint(code), {ff::kLargeAsciiWidth, ff::kLargeHeight, 12}, out);
  }
  for (int i = 0; i < ff::kLargeBig5GlyphCount; ++i) {
    r.Render(points[i], {ff::kLargeBig5Width, ff::kLargeHeight, ff::kLargeBig5Width}, out);
  }
  return out;
}

void Write(const std::filesystem::path& file, std::string bytes, size_t expected, uint8_t key) {
  if (bytes.size() != expected) {
    std::fprintf(stderr, "font_writer: %s would be %zu bytes, not %zu\n", file.c_str(),
                 bytes.size(), expected);
    std::exit(1);
  }
  for (char& b : bytes) b = static_cast<char>(b ^ key);
  const std::filesystem::path temp = file.string() + ".tmp";
  std::ofstream stream(temp, std::ios::binary | std::ios::trunc);
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  stream.close();
  if (!stream) {
    std::fprintf(stderr, "font_writer: cannot write %s\n", temp.c_str());
    std::exit(1);
  }
  std::filesystem::rename(temp, file);
}

// File name without the folder part of the Windows-style name.
std::string BaseName(const char* name) {
  return std::strchr(name, '\\') + 1;
}

int Usage() {
  std::fprintf(stderr, "usage: font_writer --font <file.ttc> --out <folder> [--key <0..255>]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* fontFile = nullptr;
  const char* outFolder = nullptr;
  long key = ff::kDefaultXorKey;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--font") {
      fontFile = argv[i + 1];
    } else if (option == "--out") {
      outFolder = argv[i + 1];
    } else if (option == "--key") {
      char* end = nullptr;
      key = std::strtol(argv[i + 1], &end, 0);
      if (*end != '\0' || key < 0 || key > 255) return Usage();
    } else {
      return Usage();
    }
  }
  if (fontFile == nullptr || outFolder == nullptr || argc % 2 == 0) return Usage();

  const std::filesystem::path folder = outFolder;
  std::error_code error;
  std::filesystem::create_directories(folder, error);

  const std::vector<char32_t> traditional = GlyphCodePoints();
  const std::vector<char32_t> simplified = SimplifiedCodePoints(traditional);
  // Faces of the collection: 0 is the mainland style, 2 the Taiwan style.
  const struct {
    int variant;
    int face;
    const std::vector<char32_t>& points;
  } variants[] = {{1, 2, traditional}, {0, 0, simplified}};
  for (const auto& v : variants) {
    Renderer renderer(fontFile, v.face);
    const auto k = static_cast<uint8_t>(key);
    Write(folder / BaseName(ff::kNormalFileName[v.variant]), NormalFile(renderer, v.points),
          ff::kNormalFileSize, k);
    Write(folder / BaseName(ff::kLargeFileName[v.variant]), LargeFile(renderer, v.points),
          ff::kLargeFileSize, k);
  }
  return 0;
}
