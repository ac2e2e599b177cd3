#include "graphics/wb_tpu_chin.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <span>

#include "graphics/kx_draw.h"
#include "graphics/mmxutil.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/settings.h"

namespace ff = font_format;

namespace {

// Output row and column maps of the medium size, which scales the normal bitmaps.
constexpr uint8_t kMediumRows[19] = {0, 1, 2,  2,  3,  4,  5,  6,  6, 7,
                                     8, 9, 10, 10, 11, 12, 13, 13, 14};
constexpr uint8_t kMediumAsciiColumns[10] = {0, 1, 1, 2, 3, 4, 5, 5, 6, 7};
constexpr uint8_t kMediumBig5Columns[20] = {0, 1, 2,  3,  3,  4,  5,  6,  7,  7,
                                            8, 9, 10, 11, 11, 12, 13, 14, 14, 15};

struct SetInfo {
  int cellWidth, cellHeight;
  int width, height;  // of the glyph as rendered (after scaling): its bitmap area
  int advance[2];     // plain, outlined; also the width of the part drawn from the page
  bool largeFile;
  size_t offset, glyphBytes;
  int rowBytes;
  const uint8_t* rows;  // scaling maps of the medium size, else null
  const uint8_t* columns;
  int slots[3];  // by video tier
  int groupStart;
};

// Glyph sets, in TGlyphSet order. The medium sets have slots and pages of their own.
// clang-format off
constexpr SetInfo kSets[kGlyphSetCount] = {
  // cell     glyph    advance  large  offset                 bytes                  row
  {10, 17,  8, 15,  {8, 9},   false, 0,                     ff::kNormalAsciiBytes, 1,
   nullptr, nullptr, {100, 100, 100}, 0},
  {12, 21,  10, 19, {10, 11}, false, 0,                     ff::kNormalAsciiBytes, 1,
   kMediumRows, kMediumAsciiColumns, {100, 100, 100}, 100},
  {18, 26,  16, 24, {12, 13}, true,  0,                     ff::kLargeAsciiBytes,  2,
   nullptr, nullptr, {40, 60, 100}, 200},
  {18, 17,  16, 15, {16, 18}, false, ff::kNormalBig5Offset, ff::kNormalBig5Bytes,  2,
   nullptr, nullptr, {360, 500, 800}, 300},
  {22, 21,  20, 19, {20, 22}, false, ff::kNormalBig5Offset, ff::kNormalBig5Bytes,  2,
   kMediumRows, kMediumBig5Columns, {100, 200, 400}, 1'100},
  {26, 26,  24, 24, {24, 26}, true,  ff::kLargeBig5Offset,  ff::kLargeBig5Bytes,   3,
   nullptr, nullptr, {40, 60, 240}, 1'500},
};
// clang-format on

constexpr int GroupEnd(int set) {
  return set + 1 < kGlyphSetCount ? kSets[set + 1].groupStart : Twb_Chinese::kSlotRecords;
}
constexpr bool GroupsHoldTheirSlots() {
  for (int s = 0; s < kGlyphSetCount; ++s) {
    for (int tier = 0; tier < 3; ++tier) {
      if (kSets[s].groupStart + kSets[s].slots[tier] > GroupEnd(s)) return false;
    }
  }
  return true;
}
static_assert(GroupsHoldTheirSlots());

struct OutlinePair {
  uint16_t foreground, outline;
};
constexpr OutlinePair kOutlines[] = {
    {0x001F, 0x0015}, {0x07E0, 0x0540}, {0x07FF, 0x0575}, {0x8410, 0x528A},
    {0xC618, 0x528A}, {0xFFFF, 0x8410}, {0xF800, 0xA800}, {0xF81F, 0xA815},
    {0xFC00, 0xAAA0}, {0xFD55, 0xAD55}, {0xFFE0, 0xAD60},
};

uint16_t ClampColour(int colour) {
  return colour < 0 || colour > 0xFFFE ? 0xFFFF : static_cast<uint16_t>(colour);
}

// Slot key of a glyph: Big5 indexes of the second part are kept apart from the first.
int32_t SlotCode(TGlyphSet set, int glyph) {
  if (set < kNormalBig5 || glyph < ff::kBig5SecondPart) return glyph;
  return glyph - ff::kBig5SecondPart + 20'000;
}

TFontFiles loadedFiles;

// The glyph sets of a text size.
struct SizeSets {
  TGlyphSet ascii, big5;
};

const SizeSets& SetsOf(TTextSize size) {
  static constexpr SizeSets kSizes[] = {
      {kNormalAscii, kNormalBig5}, {kMediumAscii, kMediumBig5}, {kLargeAscii, kLargeBig5}};
  return kSizes[static_cast<int>(size) % 3];
}

// One character of a text where it is drawn: its glyph (the ASCII code or the Big5 glyph
// index) and its top-left corner and advance. A run of spaces on one line comes as one
// character repeated `count` times, each an advance right of the one before: padded texts
// (a chat line's link overlay is mostly spaces) then cost a step a run, not a character.
struct Character {
  bool doubleByte;
  int glyph;
  int x, y;
  int advance;
  int count = 1;
};

// Whether the copies of '_' one advance apart touch or overlap on every row of the shape,
// so that adding one more to a waiting run only lengthens it.
template <typename Shape>
bool CopiesTouch(const Shape& shape, int advance) {
  for (int r = 0; r < shape.Rows; ++r) {
    if (shape.Runs[r].From + advance > shape.Runs[r].To + 1) return false;
  }
  return true;
}

// A glyph position far off any target stays far off, with room for the bold and underline
// offsets, instead of wrapping round into view.
int Position(int64_t p) {
  constexpr int64_t kFar = int64_t{1} << 30;
  return static_cast<int>(std::clamp(p, -kFar, kFar));
}

// Walks text as it is drawn from (x, y), wrapping as the style says, hands every character
// to visit and returns the end: the x after the last character and the y of its line.
template <typename Visit>
TPoint LayOut(std::string_view text, int x, int y, const TTextStyle& style, Visit visit) {
  const SizeSets& sets = SetsOf(style.Size);
  // The effect as the glyph slots keep it (a byte), so that layout and glyphs agree.
  const bool outlined = static_cast<uint8_t>(style.Effect) == kFontOutlined;
  const int single = kSets[sets.ascii].advance[outlined ? 1 : 0];
  // 64-bit, so that no text or position, however long, overflows the cursor.
  int64_t cursor = x;
  int64_t line = y;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    if (lead == ' ') {
      // A space is never a lead byte: the run is single-byte characters, cut where it wraps.
      size_t spaces = text.find_first_not_of(' ', i);
      spaces = (spaces == std::string_view::npos ? text.size() : spaces) - i;
      i += spaces;
      while (spaces > 0) {
        if (cursor - x + single > style.WrapWidth) {
          cursor = x;
          line += style.LineHeight;
        }
        // This one, and those after it that still end within the width.
        const int64_t room = int64_t{style.WrapWidth} - (cursor - x + single);
        // At most 2^20 a piece, so that no piece's end passes an int.
        const int64_t most =
            std::min<int64_t>(static_cast<int64_t>(std::min<size_t>(spaces, 1 << 20)),
                              room <= 0 ? 1 : 1 + room / single);
        const auto fit = static_cast<size_t>(most);
        visit(
            Character{false, ' ', Position(cursor), Position(line), single, static_cast<int>(fit)});
        spaces -= fit;
        cursor += static_cast<int64_t>(fit) * single;
      }
      continue;
    }
    int glyph = ff::kNotAGlyph;
    if (i + 1 < text.size()) glyph = ff::Big5GlyphIndex(lead, static_cast<uint8_t>(text[i + 1]));
    const bool doubleByte = glyph < ff::kBig5GlyphCount;
    const int advance = doubleByte ? 2 * single : single;
    if (cursor - x + advance > style.WrapWidth) {
      cursor = x;
      line += style.LineHeight;
    }
    visit(Character{doubleByte, doubleByte ? glyph : lead, Position(cursor), Position(line),
                    advance});
    i += doubleByte ? 2 : 1;
    cursor += advance;
  }
  return {static_cast<int32_t>(std::clamp<int64_t>(cursor, INT_MIN, INT_MAX)),
          static_cast<int32_t>(std::clamp<int64_t>(line, INT_MIN, INT_MAX))};
}

}  // namespace

Twb_Chinese* ChineseFont = nullptr;
uint16_t FontVariant = IsSimplifiedChineseSystem() ? kFontSimplified : kFontTraditional;

Twb_Chinese::Twb_Chinese(const TFontFiles& files, int tier, bool pixel555, uint16_t variant)
    : files_(files), pixel555_(pixel555), variant_(variant) {
  tier = std::clamp(tier, 0, 2);
  for (int s = 0; s < kGlyphSetCount; ++s) {
    const SetInfo& info = kSets[s];
    slotCount_[s] = info.slots[tier];
    index_[s].Reserve(slotCount_[s]);
    const int rows = (slotCount_[s] + kCellsPerRow - 1) / kCellsPerRow;
    pages_[s] = std::make_unique<Twb_PlainPic>();
    pages_[s]->SetSize(kCellsPerRow * info.cellWidth, rows * info.cellHeight);
    std::fill_n(pages_[s]->Pixels, pages_[s]->Width * pages_[s]->Height, uint16_t{0});
    pages_[s]->SetTransparent(true);
    pages_[s]->SetTransColor(0);
  }
  cell_.SetSize(kSets[kLargeBig5].cellWidth, kSets[kLargeBig5].cellHeight);
  cell_.SetTransparent(true);
}

void Twb_Chinese::SlotIndex::Reserve(int slots) {
  size_t size = 4;
  int bits = 2;
  while (size < 2 * static_cast<size_t>(std::max(slots, 1))) {
    size *= 2;
    ++bits;
  }
  entries_.assign(size, Entry{});
  mask_ = size - 1;
  shift_ = 64 - bits;
}

int Twb_Chinese::SlotIndex::Find(uint64_t key) const {
  for (size_t i = Home(key);; i = (i + 1) & mask_) {
    const Entry& e = entries_[i];
    if (e.Slot < 0 || e.Key == key) return e.Slot;
  }
}

void Twb_Chinese::SlotIndex::Insert(uint64_t key, int slot) {
  size_t i = Home(key);
  while (entries_[i].Slot >= 0 && entries_[i].Key != key) i = (i + 1) & mask_;
  entries_[i] = Entry{key, slot};
}

void Twb_Chinese::SlotIndex::Erase(uint64_t key) {
  size_t hole = Home(key);
  while (entries_[hole].Slot >= 0 && entries_[hole].Key != key) hole = (hole + 1) & mask_;
  if (entries_[hole].Slot < 0) return;
  // The entries after the hole that would no longer be reached from their home move into
  // it, so that no lookup stops early at an empty entry.
  for (size_t next = (hole + 1) & mask_; entries_[next].Slot >= 0; next = (next + 1) & mask_) {
    const size_t home = Home(entries_[next].Key);
    // Whether home lies cyclically in (hole, next]: then the entry stays where it is.
    const bool stays = hole < next ? (home > hole && home <= next) : (home > hole || home <= next);
    if (stays) continue;
    entries_[hole] = entries_[next];
    hole = next;
  }
  entries_[hole].Slot = -1;
}

uint64_t Twb_Chinese::Key(const Slot& slot) {
  return static_cast<uint64_t>(static_cast<uint16_t>(slot.Code)) |
         static_cast<uint64_t>(slot.Style) << 16 | static_cast<uint64_t>(slot.Background) << 24 |
         static_cast<uint64_t>(slot.Foreground) << 40 |
         static_cast<uint64_t>(slot.Variant & 0xFF) << 56;
}

uint16_t Twb_Chinese::OutlineFor(uint16_t foreground) {
  for (const OutlinePair& pair : kOutlines) {
    if (pair.foreground == foreground) return pair.outline;
  }
  return foreground;
}

int Twb_Chinese::VideoTier(int64_t freeKiB) {
  if (freeKiB > 6'300) return 2;
  if (freeKiB > 2'400) return 1;
  return 0;
}

int Twb_Chinese::SlotCount(TGlyphSet set, int tier) {
  return kSets[set].slots[std::clamp(tier, 0, 2)];
}

void Twb_Chinese::SetColors(int foreground, int background) {
  foreground_ = ClampColour(foreground);
  background_ = ClampColour(background);
  outline_ = OutlineFor(foreground_);
}

size_t Twb_Chinese::KeptIndexOf(std::string_view text, const TTextStyle& style) {
  static_assert(std::has_single_bit(kKeptTexts));
  // Eight bytes a step, here where it inlines: the texts are short and asked for every draw.
  uint64_t h = (uint64_t{style.Foreground} << 16 | style.Background) ^ text.size();
  const char* p = text.data();
  size_t n = text.size();
  const auto mix = [&h](uint64_t word) {
    h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  };
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    mix(word);
  }
  uint64_t tail = 0;
  for (size_t i = 0; i < n; ++i) tail |= uint64_t{static_cast<uint8_t>(p[i])} << (8 * i);
  mix(tail);
  // The rest of the style, so that one text drawn in two styles takes two entries.
  mix(uint64_t{static_cast<uint8_t>(style.Size)} |
      uint64_t{static_cast<uint8_t>(style.Effect)} << 8 |
      uint64_t{static_cast<uint8_t>(style.Underline)} << 16 | uint64_t{style.Bold} << 24 |
      uint64_t{style.Transparent} << 25 | uint64_t{style.GlyphsInPlace} << 26 |
      uint64_t{static_cast<uint32_t>(style.LineHeight)} << 32);
  mix(static_cast<uint32_t>(style.WrapWidth));
  // The entry from the top bits of a product, which every bit of the text moves: the low
  // bits of a product never see the high bytes of the last word (texts that differ only in
  // their last character would share an entry and put each other out on every frame).
  constexpr int kBits = std::countr_zero(kKeptTexts);
  return static_cast<size_t>((h * 0x94D049BB133111EBull) >> (64 - kBits));
}

bool Twb_Chinese::SameText(const KeptText& kept, std::string_view text, const TTextStyle& style) {
  return kept.Style == style && kept.Text == text;
}

void Twb_Chinese::DrawKept(const TDrawTarget& target, int x, int y, const KeptText& kept,
                           const TDrawSource& asciiPage, const TDrawSource& big5Page) {
  const bool keyed = kept.Style.Transparent;
  for (const KeptText::Step& step : kept.Steps) {
    const int sx = x + step.Dx;
    const int sy = y + step.Dy;
    if (step.What == KeptText::Step::Run) {
      DrawRun(target, sx, sy, step.Length, step.Colour);
      continue;
    }
    const TDrawSource& page = step.What == KeptText::Step::Big5Glyph ? big5Page : asciiPage;
    if (keyed) {
      kx_Clipper_ColorKey_Blt(target, page, sx, sy, step.Drawn);
    } else {
      kx_Clipper_Blt(target, page, sx, sy, step.Drawn);
    }
  }
}

TPoint Twb_Chinese::DrawText(const TDrawTarget& target, int x, int y, std::string_view text,
                             const TTextStyle& style) {
  const SizeSets& sets = SetsOf(style.Size);
  // A text drawn before in the same style, with no glyph rendered since, draws what it drew
  // then, moved to where it is drawn now.
  KeptText* kept = nullptr;
  if (text.size() <= kKeptTextMaxBytes && std::abs(int64_t{x}) <= kKeptTextMaxPosition &&
      std::abs(int64_t{y}) <= kKeptTextMaxPosition) {
    kept = &kept_[KeptIndexOf(text, style)];
    if (kept->Rendered == rendered_ && SameText(*kept, text, style)) {
      DrawKept(target, x, y, *kept, *pages_[sets.ascii], *pages_[sets.big5]);
      ++drawnAgain_;
      return {x + kept->EndDx, y + kept->EndDy};
    }
    kept->Rendered = -1;
    kept->Steps.clear();
  }
  const int64_t renderedBefore = rendered_;
  // Whether every step so far lies close enough to (x, y) to be kept.
  bool withinReach = true;
  const auto keep = [&](int sx, int sy, KeptText::Step step) {
    if (kept == nullptr) return;
    // A glyph rendered on the way may have taken the slot of one before it: nothing is kept.
    if (rendered_ != renderedBefore) {
      kept = nullptr;
      return;
    }
    const int64_t dx = int64_t{sx} - x;
    const int64_t dy = int64_t{sy} - y;
    if (std::abs(dx) > kKeptTextMaxReach || std::abs(dy) > kKeptTextMaxReach) {
      withinReach = false;
      return;
    }
    step.Dx = static_cast<int32_t>(dx);
    step.Dy = static_cast<int32_t>(dy);
    kept->Steps.push_back(step);
  };
  const auto run = [&](int rx, int ry, int length, uint16_t colour) {
    keep(rx, ry, KeptText::Step{0, 0, {}, length, colour, KeptText::Step::Run});
    DrawRun(target, rx, ry, length, colour);
  };

  const uint16_t savedForeground = foreground_;
  const uint16_t savedBackground = background_;
  const int savedStyle = style_;
  SetColors(style.Foreground, style.Background);
  style_ = static_cast<uint8_t>(style.Effect);

  const bool decorated = style.Size == TTextSize::Normal;

  // An underline is copies of '_' under each character (two under a single-byte one, three
  // under a double-byte one). Where the '_' is runs and drawn keyed, the copies of a line
  // wait as one run a row and are drawn as such: before any glyph that covers their rows
  // (which the copies were drawn before), when the next copies do not touch them, and at the
  // end; the pixels are those the copies make.
  UnderlineShape shape;
  bool shapeKnown = false;
  // What waits, [from, to) a row, and the y of its line.
  std::array<std::pair<int, int>, UnderlineShape::kMaxRows> waiting{};
  int waitingY = 0;
  bool anyWaiting = false;
  const auto drawWaiting = [&] {
    for (int r = 0; r < shape.Rows; ++r) {
      auto& [from, to] = waiting[r];
      const UnderlineShape::Run& shapeRun = shape.Runs[r];
      if (from < to) run(from, waitingY + shapeRun.Row, to - from, shapeRun.Colour);
      from = to = 0;
    }
    anyWaiting = false;
  };
  // Set up once for the whole text: the slot key of its style and colours, and the glyph
  // pages of its size as the blits read them.
  const uint64_t styleKey = StyleKey();
  // Whether the glyphs may be left as they are: drawing them again over themselves changes
  // nothing while nothing else drawn meanwhile reaches their rows or columns.
  bool glyphsInPlace = false;
  if (style.GlyphsInPlace && decorated && style.Transparent && !style.Bold &&
      style.Underline != kUnderlineNone) {
    const bool outlined = static_cast<uint8_t>(style.Effect) == kFontOutlined;
    const int64_t single = kSets[kNormalAscii].advance[outlined ? 1 : 0];
    shape = ShapeOfUnderline();
    shapeKnown = true;
    glyphsInPlace = shape.Valid &&
                    static_cast<int64_t>(text.size()) * single <= int64_t{style.WrapWidth} &&
                    slots_[SlotOf(kNormalAscii, ' ', styleKey)].Blank;
    for (int r = 0; glyphsInPlace && r < shape.Rows; ++r) {
      glyphsInPlace =
          2 + shape.Runs[r].Row >= std::max(kSets[kNormalAscii].height, kSets[kNormalBig5].height);
    }
  }
  const TDrawSource asciiPage = *pages_[sets.ascii];
  const TDrawSource big5Page = *pages_[sets.big5];
  // The last glyph's slot, as a run of the same glyph (spaces) need not look it up again;
  // good while no glyph was rendered since, which may have taken its slot.
  int lastSet = -1, lastGlyph = -1, lastSlot = -1;
  int64_t lastRendered = -1;
  const auto glyphAt = [&](TGlyphSet set, int glyph, int gx, int gy) {
    if (set != lastSet || glyph != lastGlyph || rendered_ != lastRendered) {
      // The index first, here, where it inlines; the rendering of a glyph no slot holds yet
      // is SlotOf's.
      lastSlot = index_[set].Find(styleKey | static_cast<uint16_t>(SlotCode(set, glyph)));
      if (lastSlot < 0) lastSlot = SlotOf(set, glyph, styleKey);
      lastSet = set;
      lastGlyph = glyph;
      lastRendered = rendered_;
    }
    const Slot& slot = slots_[lastSlot];
    if (style.Transparent && slot.Blank) return false;
    if (anyWaiting) {
      for (int r = 0; r < shape.Rows; ++r) {
        const int row = waitingY + shape.Runs[r].Row;
        if (waiting[r].first < waiting[r].second && row >= gy && row < gy + kSets[set].height) {
          drawWaiting();
          break;
        }
      }
    }
    // Every glyph is of the text's size, the underline's '_' too (only the normal size has
    // one).
    const bool big5 = set == sets.big5;
    const TDrawSource& page = big5 ? big5Page : asciiPage;
    keep(gx, gy,
         KeptText::Step{0, 0, slot.Drawn, 0, 0,
                        big5 ? KeptText::Step::Big5Glyph : KeptText::Step::AsciiGlyph});
    if (style.Transparent) {
      kx_Clipper_ColorKey_Blt(target, page, gx, gy, slot.Drawn);
    } else {
      kx_Clipper_Blt(target, page, gx, gy, slot.Drawn);
    }
    return true;
  };
  static constexpr int kSingleOffsets[] = {0, 1};
  static constexpr int kDoubleOffsets[] = {0, 4, 9};
  const auto underline = [&](int cx, int cy, bool doubleByte) {
    const std::span<const int> offsets(doubleByte ? std::span<const int>(kDoubleOffsets)
                                                  : std::span<const int>(kSingleOffsets));
    if (!shapeKnown) {
      if (style.Transparent) shape = ShapeOfUnderline();
      shapeKnown = true;
    }
    if (!shape.Valid) {
      for (const int dx : offsets) glyphAt(kNormalAscii, '_', cx + dx, cy + 2);
      return;
    }
    if (anyWaiting && waitingY != cy + 2) drawWaiting();
    waitingY = cy + 2;
    const auto add = [&](int r, int left, int right) {
      auto& [from, to] = waiting[r];
      if (from < to && left <= to && right >= from) {
        from = std::min(from, left);
        to = std::max(to, right);
        return;
      }
      if (from < to) run(from, waitingY + shape.Runs[r].Row, to - from, shape.Runs[r].Colour);
      from = left;
      to = right;
    };
    for (int r = 0; r < shape.Rows; ++r) {
      const UnderlineShape::Run& shapeRun = shape.Runs[r];
      // Copies whose gaps the run's width closes make one run.
      const int widest = shapeRun.To - shapeRun.From;
      const bool joined = doubleByte ? widest >= 5 : widest >= 1;
      if (joined) {
        add(r, cx + shapeRun.From, cx + offsets.back() + shapeRun.To);
      } else {
        for (const int dx : offsets) add(r, cx + dx + shapeRun.From, cx + dx + shapeRun.To);
      }
    }
    anyWaiting = true;
  };

  const TPoint end = LayOut(text, x, y, style, [&](const Character& c) {
    if (c.doubleByte) {
      if (!glyphsInPlace) glyphAt(sets.big5, c.glyph, c.x, c.y);
      if (!decorated) return;
      if (style.Bold) glyphAt(sets.big5, c.glyph, c.x + 1, c.y);
      if (style.Underline == kUnderlineAll) underline(c.x, c.y, true);
      return;
    }
    const bool under = decorated && (style.Underline == kUnderlineAll ||
                                     (style.Underline == kUnderlineSingleByte && c.glyph != ' '));
    // A repeated glyph that draws nothing is looked up once; when the copies of '_' under
    // each character touch their neighbours', the underline of the rest of the run is the
    // waiting runs made longer, as adding each copy in turn would make them.
    bool blank = glyphsInPlace;
    for (int k = 0; k < c.count; ++k) {
      const int cx = c.x + k * c.advance;
      if (!blank) blank = !glyphAt(sets.ascii, c.glyph, cx, c.y);
      if (!under) {
        if (blank) return;
        continue;
      }
      underline(cx, c.y, false);
      if (blank && shape.Valid && k + 1 < c.count && CopiesTouch(shape, c.advance)) {
        const int last = c.x + (c.count - 1) * c.advance;
        for (int r = 0; r < shape.Rows; ++r) {
          waiting[r].second = std::max(waiting[r].second, last + 1 + shape.Runs[r].To);
        }
        return;
      }
    }
  });
  if (anyWaiting) drawWaiting();

  // Kept only when every glyph it names was in its slot throughout, and the end is as near.
  if (kept != nullptr && withinReach && rendered_ == renderedBefore &&
      std::abs(int64_t{end.X} - x) <= kKeptTextMaxReach &&
      std::abs(int64_t{end.Y} - y) <= kKeptTextMaxReach) {
    kept->Text.assign(text);
    kept->Style = style;
    kept->EndDx = end.X - x;
    kept->EndDy = end.Y - y;
    kept->Rendered = rendered_;
  }

  foreground_ = savedForeground;
  background_ = savedBackground;
  style_ = savedStyle;
  outline_ = OutlineFor(foreground_);
  return end;
}

TPoint DrawText(const TDrawTarget& target, int x, int y, std::string_view text,
                const TTextStyle& style) {
  if (ChineseFont != nullptr) return ChineseFont->DrawText(target, x, y, text, style);
  return LayOut(text, x, y, style, [](const Character&) {});
}

int TextWidth(std::string_view text, const TTextStyle& style) {
  // Every line starts at 0, so the rightmost character edge ends the longest line.
  int widest = 0;
  LayOut(text, 0, 0, style, [&](const Character& c) {
    widest =
        std::max(widest, Position(int64_t{c.x} + int64_t{c.count - 1} * c.advance) + c.advance);
  });
  return widest;
}

uint64_t Twb_Chinese::StyleKey() const {
  return Key(Slot{0, static_cast<uint8_t>(style_), background_, foreground_, variant_});
}

int Twb_Chinese::SlotOf(TGlyphSet set, int glyph) {
  return SlotOf(set, glyph, StyleKey());
}

int Twb_Chinese::SlotOf(TGlyphSet set, int glyph, uint64_t styleKey) {
  const SetInfo& info = kSets[set];
  const int32_t code = SlotCode(set, glyph);
  const int first = info.groupStart;
  SlotIndex& index = index_[set];
  // The code takes the key's low 16 bits, which the style's key leaves clear.
  const uint64_t key = styleKey | static_cast<uint16_t>(code);
  int slot = index.Find(key);
  if (slot < 0) {
    const Slot wanted{code, static_cast<uint8_t>(style_), background_, foreground_, variant_};
    slot = first + counter_[set];
    counter_[set] = (counter_[set] + 1) % slotCount_[set];
    if (slots_[slot].Code != -1) index.Erase(Key(slots_[slot]));
    slots_[slot] = wanted;
    index.Insert(key, slot);
    RenderCell(set, glyph);
    CopyCellToPage(set, slot - first);
    const TRect rect = DrawnRect(set, slot - first, style_);
    const Twb_PlainPic& page = *pages_[set];
    const int pitch = page.Pitch / 2;
    bool blank = true;
    for (int py = rect.Top; blank && py < rect.Bottom; ++py) {
      const uint16_t* row = page.Pixels + py * pitch;
      blank = std::all_of(row + rect.Left, row + rect.Right, [](uint16_t p) { return p == 0; });
    }
    slots_[slot].Blank = blank;
    slots_[slot].Drawn = rect;
  }
  return slot;
}

Twb_Chinese::UnderlineShape Twb_Chinese::ShapeOfUnderline() {
  // A glyph's cell is made from the font files, the style and the colours alone: the shape
  // found for a key stays its shape.
  const uint64_t key = Key(Slot{SlotCode(kNormalAscii, '_'), static_cast<uint8_t>(style_),
                                background_, foreground_, variant_});
  if (lastUnderlineKey_ != key) {
    const int slot = SlotOf(kNormalAscii, '_');
    lastUnderline_ =
        ShapeOf(*pages_[kNormalAscii],
                DrawnRect(kNormalAscii, slot - kSets[kNormalAscii].groupStart, style_));
    lastUnderlineKey_ = key;
  }
  return lastUnderline_;
}

Twb_Chinese::UnderlineShape Twb_Chinese::ShapeOf(const Twb_PlainPic& page, const TRect& rect) {
  UnderlineShape shape;
  const int pitch = page.Pitch / 2;
  for (int py = rect.Top; py < rect.Bottom; ++py) {
    const uint16_t* row = page.Pixels + py * pitch;
    const uint16_t* first =
        std::find_if(row + rect.Left, row + rect.Right, [](uint16_t p) { return p != 0; });
    if (first == row + rect.Right) continue;
    const uint16_t colour = *first;
    const uint16_t* past =
        std::find_if(first, row + rect.Right, [colour](uint16_t p) { return p != colour; });
    if (std::any_of(past, row + rect.Right, [](uint16_t p) { return p != 0; })) return {};
    if (shape.Rows == UnderlineShape::kMaxRows) return {};
    shape.Runs[shape.Rows++] = {py - rect.Top, static_cast<int>(first - row) - rect.Left,
                                static_cast<int>(past - row) - rect.Left, colour};
  }
  shape.Valid = true;
  return shape;
}

void Twb_Chinese::DrawRun(const TDrawTarget& target, int x, int y, int length, uint16_t colour) {
  // The keyed blit's clip: rows of the pitch's pixels at most, nothing outside the block.
  if (target.Pixels == nullptr || target.Pitch <= 0 || (target.Pitch & 1) != 0) return;
  if (y < 0 || y >= target.Height) return;
  const int64_t width = std::min(target.Width, target.Pitch / 2);
  const int64_t from = std::max<int64_t>(x, 0);
  const int64_t to = std::min<int64_t>(int64_t{x} + length, width);
  if (from >= to) return;
  uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<char*>(target.Pixels) +
                                              static_cast<int64_t>(y) * target.Pitch);
  std::fill(row + from, row + to, colour);
}

TRect Twb_Chinese::DrawnRect(TGlyphSet set, int slot, int style) {
  const SetInfo& info = kSets[set];
  const int outlined = style == kFontOutlined ? 1 : 0;
  const int left = (slot % kCellsPerRow) * info.cellWidth;
  const int top = (slot / kCellsPerRow) * info.cellHeight;
  return {left, top, left + info.advance[outlined], top + info.height};
}

void Twb_Chinese::RenderCell(TGlyphSet set, int glyph) {
  ++rendered_;
  const SetInfo& info = kSets[set];
  const int pitch = info.cellWidth;  // the scratch cell is used at the set's cell width
  uint16_t* cell = cell_.Pixels;
  auto at = [&](int x, int y) -> uint16_t& { return cell[y * pitch + x]; };

  const uint16_t clear = style_ == kFontOutlined ? background_ : 0;
  std::fill_n(cell, pitch * info.cellHeight, clear);
  if (style_ == kFontPlain) {
    for (int y = 0; y < info.height; ++y) std::fill_n(&at(0, y), info.width, background_);
  }

  // A glyph whose bitmap lies past the end of its file (the large file stops at index
  // 13,866) is drawn as a blank cell.
  const std::string& file = info.largeFile ? files_.Large : files_.Normal;
  const size_t offset = info.offset + static_cast<size_t>(glyph) * info.glyphBytes;
  if (offset + info.glyphBytes > file.size()) return;
  const auto* bits = reinterpret_cast<const uint8_t*>(file.data() + offset);
  auto isSet = [&](int x, int y) {
    const int sx = info.columns ? info.columns[x] : x;
    const int sy = info.rows ? info.rows[y] : y;
    return (bits[sy * info.rowBytes + sx / 8] >> (7 - sx % 8)) & 1;
  };

  for (int y = info.height - 1; y >= 0; --y) {
    for (int x = info.width - 1; x >= 0; --x) {
      if (!isSet(x, y)) continue;
      if (style_ == kFontShadowed) {
        if (at(x + 1, y + 1) != foreground_) at(x + 1, y + 1) = kShadowColour;
      } else if (style_ == kFontOutlined) {
        for (const auto& [dx, dy] : {std::pair{1, 0}, {1, 1}, {0, 1}}) {
          if (at(x + dx, y + dy) != foreground_) at(x + dx, y + dy) = outline_;
        }
        for (const auto& [dx, dy] : {std::pair{2, 0}, {2, 1}, {2, 2}, {0, 2}, {1, 2}}) {
          if (at(x + dx, y + dy) == 0) at(x + dx, y + dy) = kShadowColour;
        }
      }
      at(x, y) = foreground_;
    }
  }
}

void Twb_Chinese::CopyCellToPage(TGlyphSet set, int slot) {
  const SetInfo& info = kSets[set];
  Twb_PlainPic& page = *pages_[set];
  const int left = (slot % kCellsPerRow) * info.cellWidth;
  const int top = (slot / kCellsPerRow) * info.cellHeight;
  const int pagePixels = page.Pitch / 2;
  for (int y = 0; y < info.cellHeight; ++y) {
    const uint16_t* from = cell_.Pixels + y * info.cellWidth;
    uint16_t* to = page.Pixels + (top + y) * pagePixels + left;
    if (pixel555_) {
      std::transform(from, from + info.cellWidth, to, Convert565To555);
    } else {
      std::copy_n(from, info.cellWidth, to);
    }
  }
}

const TFontFiles& LoadedFontFiles() {
  return loadedFiles;
}

bool DecodeFontFiles(std::string normal, std::string large, uint8_t key, TFontFiles& files,
                     std::string* error) {
  const struct {
    const std::string& bytes;
    size_t expected;
    const char* what;
  } checks[] = {{normal, ff::kNormalFileSize, "normal"}, {large, ff::kLargeFileSize, "large"}};
  for (const auto& check : checks) {
    if (check.bytes.size() != check.expected) {
      if (error) {
        *error = std::string("the ") + check.what + " font file has " +
                 std::to_string(check.bytes.size()) + " bytes, not " +
                 std::to_string(check.expected);
      }
      return false;
    }
  }
  for (std::string* bytes : {&normal, &large}) {
    for (char& b : *bytes) b = static_cast<char>(b ^ key);
  }
  files.Normal = std::move(normal);
  files.Large = std::move(large);
  return true;
}

uint8_t FontXorKey() {
  return platform::ByteSetting(kFontKeyEnv, ff::kDefaultXorKey);
}

bool Font_Create(std::string* error) {
  std::string bytes[2];
  const char* names[2] = {ff::kNormalFileName[FontVariant ? 1 : 0],
                          ff::kLargeFileName[FontVariant ? 1 : 0]};
  for (int i = 0; i < 2; ++i) {
    const platform::ResolvedPath path = platform::ResolvePath(names[i]);
    std::string reason;
    if (!path.found()) {
      reason = "Font_Create():\\not font find:=" + path.path.string();
    } else if (!platform::ReadWholeFile(path.path, bytes[i], &reason)) {
      reason = "Font_Create(): " + reason;
    }
    if (!reason.empty()) {
      if (error) *error = "wb_tpu_chin:Font_create(): " + reason;
      FreeFontFiles();
      return false;
    }
  }
  std::string reason;
  if (!DecodeFontFiles(std::move(bytes[0]), std::move(bytes[1]), FontXorKey(), loadedFiles,
                       &reason)) {
    if (error) *error = "wb_tpu_chin:Font_create(): " + reason;
    FreeFontFiles();
    return false;
  }
  return true;
}

void FreeFontFiles() {
  loadedFiles = TFontFiles{};
}

namespace {
std::unique_ptr<Twb_Chinese> engine;
}

bool InitFontEngine(const TFontDisplay& display, std::string* error) {
  if (engine) return true;
  FontVariant = IsSimplifiedChineseSystem() ? kFontSimplified : kFontTraditional;
  if (!Font_Create(error)) return false;
  const int64_t freeKiB = display.FreeVideoMemoryKiB < 0 ? 0 : display.FreeVideoMemoryKiB;
  engine = std::make_unique<Twb_Chinese>(loadedFiles, Twb_Chinese::VideoTier(freeKiB),
                                         display.Pixel555, FontVariant);
  ChineseFont = engine.get();
  return true;
}

void FreeFontEngine() {
  ChineseFont = nullptr;
  engine.reset();
  FreeFontFiles();
}

bool IsChineseSystem() {
  return platform::IsChineseLocale(platform::SystemLocale());
}

bool IsSimplifiedChineseSystem() {
  return platform::IsSimplifiedChineseLocale(platform::SystemLocale());
}
