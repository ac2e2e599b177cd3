/*
 * Turns table entries of name, size and cut into placeholder bitmaps, and draws numbered sample
 * cursors. For a picture, PartsOf yields the rectangles, PaintPlaceholder colours, frames and
 * labels them on a Canvas, and MakePlaceholderBmp encodes the pixels. The two Write functions walk
 * their tables and pass the finished bytes to WriteFile, which makes the folder, settles the
 * spelling of the file name and replaces the file. Colours come from the name alone, so repeated
 * runs paint the same picture.
 */
#include "uipics/toolkit_pictures.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <system_error>

#include "picwriters/pic_writers.h"
#include "platform/files.h"
#include "ui/jo_Cursor.h"
#include "ui/se_procedures.h"

namespace uipics {

namespace {

// A 3 x 5 pixel font for the labels: each glyph five rows of three bits, top row first.
uint16_t GlyphBits(char c) {
  // Bit 14 is the top left pixel and bit 0 the bottom right. For '1', 0x2C97 splits into the rows
  // 010 110 010 010 111.
  static const std::array<uint16_t, 36> kDigitsAndLetters = {
      0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9, 0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF,  // 0-9
      0x2BED, 0x6BAE, 0x7927, 0x6B6E, 0x79A7, 0x79A4, 0x796F, 0x5BED, 0x7497, 0x126A,  // A-J
      0x5BAD, 0x4927, 0x5FED, 0x6B6D, 0x2B6A, 0x6BA4, 0x2B76, 0x6BAD, 0x388E, 0x7492,  // K-T
      0x5B6F, 0x5B6A, 0x5BFD, 0x5AAD, 0x5A92, 0x72A7};                                 // U-Z
  // Lower-case letters share the capitals' glyphs. The inner cast keeps a negative char out of
  // toupper, which accepts only unsigned char values and EOF.
  const auto u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
  if (u >= '0' && u <= '9') return kDigitsAndLetters[u - '0'];
  if (u >= 'A' && u <= 'Z') return kDigitsAndLetters[10 + u - 'A'];
  if (u == '_') return 0x0007;
  if (u == '-') return 0x01C0;
  // An unknown character has no pixels, but Label still moves on by a full cell, so it shows as a
  // gap.
  return 0;
}

// Rectangles are half-open: Right and Bottom lie just outside. Drawing beyond the canvas is
// dropped, not an error, so callers may pass parts too small for their frame or text.
class Canvas {
 public:
  Canvas(int32_t w, int32_t h) : w_(w), h_(h), pixels_(size_t(w) * h, 0) {}
  void Fill(const TPartRect& r, uint32_t rgb) {
    for (int32_t y = std::max(r.Top, 0); y < std::min(r.Bottom, h_); ++y) {
      for (int32_t x = std::max(r.Left, 0); x < std::min(r.Right, w_); ++x) Set(x, y, rgb);
    }
  }
  void Frame(const TPartRect& r, uint32_t rgb) {
    Fill({r.Left, r.Top, r.Right, r.Top + 1}, rgb);
    Fill({r.Left, r.Bottom - 1, r.Right, r.Bottom}, rgb);
    Fill({r.Left, r.Top, r.Left + 1, r.Bottom}, rgb);
    Fill({r.Right - 1, r.Top, r.Right, r.Bottom}, rgb);
  }
  // The text in the 3 x 5 font from (x, y), clipped to the rectangle.
  void Label(const std::string& text, int32_t x, int32_t y, const TPartRect& clip, uint32_t rgb) {
    for (char c : text) {
      const uint16_t bits = GlyphBits(c);
      for (int32_t row = 0; row < 5; ++row) {
        for (int32_t col = 0; col < 3; ++col) {
          // Row 0, column 0 reads bit 14 and row 4, column 2 reads bit 0, the order in which
          // GlyphBits packs a glyph.
          if (((bits >> (14 - row * 3 - col)) & 1) == 0) continue;
          const int32_t px = x + col, py = y + row;
          if (px >= clip.Left && px < clip.Right && py >= clip.Top && py < clip.Bottom) {
            Set(px, py, rgb);
          }
        }
      }
      // Three columns of glyph and one of space.
      x += 4;
    }
  }
  // Moves the pixels out, so this must be the last call on a canvas.
  std::vector<uint32_t> Take() { return std::move(pixels_); }

 private:
  void Set(int32_t x, int32_t y, uint32_t rgb) {
    if (x >= 0 && x < w_ && y >= 0 && y < h_) pixels_[size_t(y) * w_ + x] = rgb;
  }
  int32_t w_, h_;
  std::vector<uint32_t> pixels_;
};

// A shade of the picture's own colour for each part; never pure green.
uint32_t Shade(uint32_t base, int32_t part, int32_t parts) {
  // Spreads the lift evenly from 0 to 96: three parts get 0, 48 and 96. A single part keeps the
  // base colour, and the test also avoids dividing by zero.
  const int32_t lift = parts > 1 ? part * 96 / (parts - 1) : 0;
  const auto channel = [lift](uint32_t v) { return std::min<uint32_t>(v + lift, 255); };
  uint32_t rgb =
      channel(base >> 16 & 0xFF) << 16 | channel(base >> 8 & 0xFF) << 8 | channel(base & 0xFF);
  // Pure green is the picture cache's transparent colour, so a part in that shade would vanish.
  if (rgb == 0x00FF00) rgb = 0x10FF10;
  return rgb;
}

// FNV-1a hash of the name, case-sensitive. Red and blue fall in 0x40-0xBF and green in 0x30-0x8F.
// Red never drops below 0x40, which PaintPlaceholder relies on when it masks the shade.
uint32_t BaseColour(const std::string& name) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  // Middle tones, so that the lighter shades and the dark labels both show.
  return (0x40 + (hash & 0x7F)) << 16 | (0x30 + (hash >> 8 & 0x5F)) << 8 |
         (0x40 + (hash >> 16 & 0x7F));
}

// The slices of one nine-slice row.
std::vector<TPartRect> Slices(const TPartRect& row, int32_t border) {
  // Limiting the border to half the shorter side keeps the inner edges from crossing. The 332 x
  // 168 panel with border 31 gets x edges 0, 31, 301, 332 and y edges 0, 31, 137, 168.
  const int32_t b = std::min({border, (row.Right - row.Left) / 2, (row.Bottom - row.Top) / 2});
  const int32_t xs[4] = {row.Left, row.Left + b, row.Right - b, row.Right};
  const int32_t ys[4] = {row.Top, row.Top + b, row.Bottom - b, row.Bottom};
  std::vector<TPartRect> slices;
  for (int32_t j = 0; j < 3; ++j) {
    for (int32_t i = 0; i < 3; ++i) slices.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1]});
  }
  // The order is row by row, so index 4 is the middle slice.
  return slices;
}

constexpr uint32_t kLabelColour = 0x101010;
constexpr uint32_t kEdgeColour = 0xF0F0F0;

}  // namespace

std::vector<TPartRect> PartsOf(const TNamedPicture& p) {
  // A count below one is treated as one, which keeps the divisions below valid.
  const int32_t parts = std::max(p.Parts, 1);
  std::vector<TPartRect> out;
  switch (p.Cut) {
    case TCut::Plain:
      out.push_back({0, 0, p.Width, p.Height});
      break;
    case TCut::NineSlice:
    case TCut::StateRows:
    case TCut::Frames:
      for (int32_t i = 0; i < parts; ++i) {
        // Multiplying before dividing makes each row end where the next begins, so the rows cover
        // the full height even when it does not divide evenly. A height of 51 in three parts gives
        // 0-17, 17-34 and 34-51. Nine-slice pictures also get whole state rows here;
        // PaintPlaceholder slices them further.
        out.push_back({0, p.Height * i / parts, p.Width, p.Height * (i + 1) / parts});
      }
      break;
    case TCut::Rail: {
      // Parts is ignored for a rail, which is cut into three pieces. A height of 62 with border 16
      // gives 0-16, 16-46 and 46-62; the clamp keeps the track from getting a negative height.
      const int32_t arrow = std::clamp(p.Border, 0, p.Height / 2);
      out.push_back({0, 0, p.Width, arrow});
      out.push_back({0, arrow, p.Width, p.Height - arrow});
      out.push_back({0, p.Height - arrow, p.Width, p.Height});
      break;
    }
    case TCut::StateColumns:
      for (int32_t i = 0; i < parts; ++i) {
        out.push_back({p.Width * i / parts, 0, p.Width * (i + 1) / parts, p.Height});
      }
      break;
  }
  return out;
}

std::vector<uint32_t> PaintPlaceholder(const TNamedPicture& p) {
  Canvas canvas(p.Width, p.Height);
  const uint32_t base = BaseColour(p.Name);
  const std::vector<TPartRect> parts = PartsOf(p);
  for (size_t i = 0; i < parts.size(); ++i) {
    const TPartRect& part = parts[i];
    const uint32_t shade = Shade(base, static_cast<int32_t>(i), static_cast<int32_t>(parts.size()));
    // The order matters: fill first, then borders and frames, and the label last so that nothing
    // covers it.
    canvas.Fill(part, shade);
    if (p.Cut == TCut::NineSlice) {
      // Borders a little darker than the tiled middle, each slice framed.
      const std::vector<TPartRect> slices = Slices(part, p.Border);
      for (size_t s = 0; s < slices.size(); ++s) {
        // The mask keeps the top two bits of each channel. Since red is at least 0x40, one of its
        // bits survives and the result cannot become pure green.
        if (s != 4) canvas.Fill(slices[s], shade & 0xC0C0C0);
        canvas.Frame(slices[s], kEdgeColour);
      }
    } else {
      canvas.Frame(part, kEdgeColour);
    }
    // Two pixels in clears the one-pixel frame at the top left. The clip cuts a long name at the
    // part's edge, so it cannot run into the next state.
    canvas.Label(p.Name, part.Left + 2, part.Top + 2, part, kLabelColour);
  }
  return canvas.Take();
}

std::filesystem::path CaseFoldedFile(const std::filesystem::path& file) {
  const auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const std::string wanted = lower(file.filename().string());
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty loop and the path comes
  // back unchanged.
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    // An exact match needs no special return, as the fallback below is that same path.
    if (name != file.filename().string() && lower(name) == wanted) return entry.path();
  }
  return file;
}

std::string MakePlaceholderBmp(const TNamedPicture& p) {
  return picwriters::MakeBmp24(p.Width, p.Height, PaintPlaceholder(p));
}

const std::vector<TNamedPicture>& ToolkitPictures() {
  static const std::vector<TNamedPicture> pictures = [] {
    std::vector<TNamedPicture> table;
    // The carets of the editor (7 wide) and the memo (3 wide), as tall as the largest cell.
    table.push_back({"inputCursor", 7, 24, TCut::Plain, 1, 0});
    table.push_back({"inputCursor2", 3, 27, TCut::Plain, 1, 0});
    // The combo box's arrow: three 17 x 17 state rows.
    table.push_back({"Btn_ArrowDn_2", 17, 51, TCut::StateRows, 3, 0});
    // The chat emoticons: two 16 x 16 frames under each other.
    for (size_t n = 1; n <= kEmoticonCodes.size(); ++n) {
      table.push_back({"icon_expre_" + std::to_string(n), 16, 32, TCut::Frames, 2, 0});
    }
    // The scroll bar: the thumb's three 9 x 21 states side by side (caps of 7), and the
    // rail with arrow pieces of 16, as tall as the combo box's drop list.
    table.push_back({"bar_H4", 27, 21, TCut::StateColumns, 3, 0});
    table.push_back({"Rail_H5", 17, 62, TCut::Rail, 3, 16});
    // The tree list's fold icons and hover highlight.
    table.push_back({"Icon_Fold_1", 16, 16, TCut::Plain, 1, 0});
    table.push_back({"Icon_Unfold_1", 16, 16, TCut::Plain, 1, 0});
    table.push_back({"Icon_BlueNet32x32_1", 32, 32, TCut::Plain, 1, 0});
    // The five elements' icons.
    for (int element = 0; element <= 4; ++element) {
      table.push_back(
          {"Icon_Element_" + std::to_string(element) + "_1", 24, 24, TCut::Plain, 1, 0});
    }
    // The message panel's small skin: one state row, its borders the text margins.
    table.push_back({"panel22", 332, 168, TCut::NineSlice, 1, 31});
    // The gauges' bars and backgrounds, of the two colour sets.
    for (const char* bar : {"Panel31_1", "Panel32_1"})
      table.push_back({bar, 100, 8, TCut::Plain, 1, 0});
    for (const char* back : {"Panel34_1", "Panel35_1"}) {
      table.push_back({back, 104, 12, TCut::Plain, 1, 0});
    }
    return table;
  }();
  return pictures;
}

const std::vector<TNamedPicture>& DefaultFolderPictures() {
  static const std::vector<TNamedPicture> pictures = {
      {"Icon_AccountBack", 160, 64, TCut::Plain, 1, 0},
  };
  return pictures;
}

namespace {

bool WriteFile(const std::filesystem::path& file, const std::string& bytes, std::string* error) {
  std::error_code ec;
  // The folder must exist before the file is written. Its error code is not examined; success is
  // judged by the replacement alone.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::string reason;
  if (platform::ReplaceFileAtomically(CaseFoldedFile(file), bytes, &reason)) return true;
  if (error != nullptr) *error = file.string() + ": " + reason;
  return false;
}

// "cursor\cursor12.ani" -> 12.
int32_t FileNumber(const std::string& file) {
  const size_t digits = file.find_first_of("0123456789");
  // stoi stops at the first non-digit, so the extension does no harm. The first run of digits in
  // the whole path counts, folder names included, and must fit an int.
  return digits == std::string::npos ? 0 : std::stoi(file.substr(digits));
}

}  // namespace

bool WriteSampleToolkitPictures(const std::filesystem::path& folder, std::string* error) {
  const std::filesystem::path skins = folder / "menu" / "skins" / "default";
  for (const TNamedPicture& p : ToolkitPictures()) {
    // The first failure ends the run; pictures written before it stay on disk.
    if (!WriteFile(skins / (p.Name + ".bmp"), MakePlaceholderBmp(p), error)) return false;
  }
  for (const TNamedPicture& p : DefaultFolderPictures()) {
    if (!WriteFile(folder / "default" / (p.Name + ".bmp"), MakePlaceholderBmp(p), error)) {
      return false;
    }
  }
  return true;
}

std::string MakeSampleCursor(int32_t fileNumber) {
  picwriters::AniSpec spec;
  spec.displayRate = 20;
  for (int32_t frame = 0; frame < 2; ++frame) {
    platform::CursorFrame f;
    f.Width = 32;
    f.Height = 32;
    // Zero alpha leaves everything outside the arrow and the digits transparent.
    f.Argb.assign(32 * 32, 0);
    const uint32_t fill = frame == 0 ? 0xFFF0F0F0 : 0xFFFFD040;
    // An arrow: a right triangle from the top-left tip, outlined in black.
    for (int32_t y = 0; y < 20; ++y) {
      // The right edge moves about three columns every four rows: x ends at 7 for y = 10 and at 13
      // for y = 19.
      for (int32_t x = 0; x <= y / 2 + y / 4 && x < 32; ++x) {
        const bool edge = x == 0 || x == y / 2 + y / 4 || y == 19;
        f.Argb[size_t(y) * 32 + x] = edge ? 0xFF000000 : fill;
      }
    }
    // The file's number below the arrow, so a wrong cursor shows at a glance.
    const std::string digits = std::to_string(fileNumber);
    for (size_t i = 0; i < digits.size(); ++i) {
      const uint16_t bits = GlyphBits(digits[i]);
      for (int32_t row = 0; row < 5; ++row) {
        for (int32_t col = 0; col < 3; ++col) {
          if ((bits >> (14 - row * 3 - col)) & 1) {
            // Digits take rows 23-27 from column 12, four columns each. Five characters fit, the
            // last in columns 28-30; a sixth would wrap into the next row.
            f.Argb[size_t(23 + row) * 32 + 12 + int32_t(i) * 4 + col] = 0xFF0000C0;
          }
        }
      }
    }
    spec.frames.push_back(std::move(f));
  }
  return picwriters::MakeAniCursor(spec);
}

bool WriteSampleCursors(const std::filesystem::path& folder, std::string* error) {
  std::set<std::string> written;
  for (const Tjo_Cursor::TCursorFile& entry : Tjo_Cursor::kCursorFiles) {
    std::string file = entry.File;
    // Several table entries may share a file, which is then written once. The key is the table's
    // own spelling, taken before the separators change.
    if (!written.insert(file).second) continue;
    // Outside Windows a backslash is an ordinary file name character, so without this no subfolder
    // would be made.
    std::replace(file.begin(), file.end(), '\\', '/');
    if (!WriteFile(folder / file, MakeSampleCursor(FileNumber(file)), error)) return false;
  }
  return true;
}

}  // namespace uipics
