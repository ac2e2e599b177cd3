#pragma once
// The Big5 bitmap font: draws Big5 and ASCII text into 16-bit surfaces from the two font
// files, in three sizes (normal, medium, large) and three styles (plain, outlined,
// shadowed). Each distinct glyph is rendered once per combination of style, colours and
// variant into a slot of its set's glyph page, and drawn from the page afterwards; the
// slots of a set are reused in a fixed circular order. A text drawn again in the same style,
// with no glyph rendered meanwhile, repeats what it drew before instead of being laid out
// and looked up again.
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/wb_texmgr.h"
#include "graphics/wb_tpu_chin_format.h"
#include "support/geometry.h"

// Font variant: 1 Traditional (the .twn files), 0 Simplified (the .jpc files).
inline constexpr uint16_t kFontTraditional = 1;
inline constexpr uint16_t kFontSimplified = 0;

// Text styles.
inline constexpr int kFontPlain = 0;
inline constexpr int kFontOutlined = 1;
inline constexpr int kFontShadowed = 2;

// Underline modes.
inline constexpr int kUnderlineNone = 0;
inline constexpr int kUnderlineAll = 1;         // under every character
inline constexpr int kUnderlineSingleByte = 2;  // under single-byte characters but spaces

// Text sizes: normal (8 x 15 and 16 x 15 glyphs), medium (the normal glyphs scaled to 10 x 19
// and 20 x 19) and large (12 x 24 and 24 x 24).
enum class TTextSize : uint8_t { Normal, Medium, Large };

// How a text is drawn and measured.
struct TTextStyle {
  TTextSize Size = TTextSize::Normal;
  uint16_t Foreground = 0xFFFF;
  uint16_t Background = 0;
  // kFontPlain, kFontOutlined (one pixel wider a character) or kFontShadowed.
  int Effect = kFontPlain;
  // Normal size only: double-byte glyphs drawn a second time one pixel to the right.
  bool Bold = false;
  // Normal size only: a kUnderline mode.
  int Underline = kUnderlineNone;
  // Lines break before a character that would reach more than this many pixels past x.
  int WrapWidth = INT_MAX;
  int LineHeight = 16;
  // False: the glyph cells' empty pixels are drawn too.
  bool Transparent = true;
  // The caller's word that every character of the text but its spaces was drawn where the
  // text puts it, in this style without the underline, just before: the underline is then
  // all that is left to draw, where drawing the glyphs again would change nothing (the '_'
  // is runs below the glyph rows, no bold, transparent, a blank space, no wrapping). Where
  // it would, the whole text is drawn.
  bool GlyphsInPlace = false;

  bool operator==(const TTextStyle&) const = default;
};

// One text rule for drawing, measuring and wrapping: a byte and the one after it form a
// double-byte character when the font has a glyph for the pair (Big5GlyphIndex below
// kBig5GlyphCount), else the byte is a single-byte character; a single-byte character
// advances the size's single advance, a double-byte one twice that. For every lead byte
// 0x80..0xFE followed by a trail of 0x40 or more this is the Big5 character rule of
// support/big5_chars.h; only malformed pairs differ.
//
// The width the text takes: the right end of its longest line, counted from its x.
int TextWidth(std::string_view text, const TTextStyle& style);
// Draws text at (x, y) of target with the font engine (ChineseFont) and returns where it
// ends: the x after its last character and the y of its last line (the next line starts at
// end.Y + style.LineHeight). Without an engine nothing is drawn; the end is the same.
TPoint DrawText(const TDrawTarget& target, int x, int y, std::string_view text,
                const TTextStyle& style);

// The unscrambled bytes of both font files of one variant.
struct TFontFiles {
  std::string Normal;  // font_format::kNormalFileSize bytes
  std::string Large;   // font_format::kLargeFileSize bytes
};

// What the engine needs of the display.
struct TFontDisplay {
  // Free video memory in KiB; it sizes the glyph pages. Negative: the query failed.
  int64_t FreeVideoMemoryKiB = -1;
  // The display runs in 5-5-5: glyph cells are converted when copied to their page.
  bool Pixel555 = false;
};

// The glyph sets, in the order of their slot groups.
enum TGlyphSet : int {
  kNormalAscii,
  kMediumAscii,
  kLargeAscii,
  kNormalBig5,
  kMediumBig5,
  kLargeBig5,
  kGlyphSetCount
};

class Twb_Chinese {
 public:
  static constexpr int kSlotRecords = 1'740;
  static constexpr int kCellsPerRow = 20;
  static constexpr uint16_t kDefaultForeground = 0xFFFF;
  static constexpr uint16_t kDefaultBackground = 0;
  static constexpr uint16_t kShadowColour = 0x1082;
  static constexpr uint16_t kDefaultOutline = 0x8410;

  // Glyph pages of the video tier (0..2), glyph bitmaps from `files` (kept by reference:
  // they must outlive the engine).
  Twb_Chinese(const TFontFiles& files, int tier, bool pixel555, uint16_t variant);

  // Glyph index of a byte pair; above 13,909 the lead is a single-byte character.
  static constexpr uint16_t Big5GlyphIndex(uint8_t lead, uint8_t trail) {
    return font_format::Big5GlyphIndex(lead, trail);
  }
  // The outline colour that goes with a foreground colour.
  static uint16_t OutlineFor(uint16_t foreground);
  // Video tier of the free video memory in KiB: 2 above 6,300, 1 above 2,400, else 0.
  static int VideoTier(int64_t freeKiB);
  // Slots of a set in a tier.
  static int SlotCount(TGlyphSet set, int tier);

  // Values outside 0..0xFFFE become 0xFFFF; the outline colour follows the foreground.
  void SetColors(int foreground, int background);

  // Draws text at (x, y) of target; see the free DrawText. The engine's colours and style
  // are the text's while it is drawn and come back afterwards.
  TPoint DrawText(const TDrawTarget& target, int x, int y, std::string_view text,
                  const TTextStyle& style);

  uint16_t Foreground() const { return foreground_; }
  uint16_t Background() const { return background_; }
  uint16_t Outline() const { return outline_; }
  int Style() const { return style_; }
  // How many glyph cells have been rendered so far (each page hit renders none).
  int64_t GlyphsRendered() const { return rendered_; }
  // How many texts were drawn by repeating what they drew before.
  int64_t TextsDrawnAgain() const { return drawnAgain_; }

 private:
  struct Slot {
    int32_t Code = -1;
    uint8_t Style = 0;
    uint16_t Background = 0;
    uint16_t Foreground = 0;
    uint16_t Variant = 0;
    // The part drawn from the page holds only the colour key: a keyed draw changes nothing.
    bool Blank = false;
    // The part of the page drawn for the glyph (the advance of its style wide).
    TRect Drawn{};
  };

  // The normal-size '_' of a style and colours as runs, where each of its rows holds at most
  // one run of one colour: copies of it side by side then make one run a row, drawn as such
  // instead of glyph by glyph. Valid false: it is not so shaped.
  struct UnderlineShape {
    static constexpr int kMaxRows = 4;
    struct Run {
      int Row, From, To;  // in the drawn part of the cell, To exclusive
      uint16_t Colour;
    };
    bool Valid = false;
    int Rows = 0;
    std::array<Run, kMaxRows> Runs{};
  };

  static uint64_t Key(const Slot& slot);

  // What drawing a text made, kept so that the same text drawn again in the same style (as
  // every frame draws its windows' texts) makes the same blits without being laid out and
  // looked up glyph by glyph. Valid while no glyph has been rendered since it was kept: a
  // rendering may take a slot whose page part it names.
  struct KeptText {
    // One thing the text drew, where it drew it from the text's (x, y).
    struct Step {
      enum Kind : uint8_t { AsciiGlyph, Big5Glyph, Run };
      int32_t Dx, Dy;
      TRect Drawn;     // a glyph's part of its page
      int32_t Length;  // a run's
      uint16_t Colour;
      Kind What;
    };
    int64_t Rendered = -1;  // GlyphsRendered when kept; -1: nothing kept
    std::string Text;
    TTextStyle Style;
    int32_t EndDx = 0, EndDy = 0;  // the end, from the text's (x, y)
    std::vector<Step> Steps;
  };
  static constexpr size_t kKeptTexts = 1'024;
  // Texts longer than this, or drawn or reaching farther out, are not kept, so that no
  // position of what they draw was ever held back from wrapping round.
  static constexpr size_t kKeptTextMaxBytes = 256;
  static constexpr int kKeptTextMaxPosition = 1 << 20;
  static constexpr int kKeptTextMaxReach = 1 << 24;
  static size_t KeptIndexOf(std::string_view text, const TTextStyle& style);
  static bool SameText(const KeptText& kept, std::string_view text, const TTextStyle& style);
  static void DrawKept(const TDrawTarget& target, int x, int y, const KeptText& kept,
                       const TDrawSource& asciiPage, const TDrawSource& big5Page);

  // A set's occupied slots by their key, so that a lookup need not walk the slots: open
  // addressing in a table at least twice the slots, as every glyph drawn asks it once (a
  // node-based map cost as much as drawing the glyph's cell).
  class SlotIndex {
   public:
    void Reserve(int slots);
    // The slot of a key, or -1.
    int Find(uint64_t key) const;
    void Insert(uint64_t key, int slot);
    void Erase(uint64_t key);

   private:
    struct Entry {
      uint64_t Key = 0;
      int Slot = -1;  // -1: empty
    };
    size_t Home(uint64_t key) const { return (key * 0x9E3779B97F4A7C15ull) >> shift_; }
    std::vector<Entry> entries_;
    size_t mask_ = 0;
    int shift_ = 63;
  };

  // The slot that holds a glyph (ASCII code or Big5 glyph index) of a set in the current
  // style and colours, rendered into it first where none does.
  int SlotOf(TGlyphSet set, int glyph);
  // The same, with the key of the current style and colours (StyleKey) worked out already.
  int SlotOf(TGlyphSet set, int glyph, uint64_t styleKey);
  // The slot key of the current style and colours, without the glyph.
  uint64_t StyleKey() const;
  // The shape of the '_' in the current style and colours.
  UnderlineShape ShapeOfUnderline();
  static UnderlineShape ShapeOf(const Twb_PlainPic& page, const TRect& rect);
  // The part of a slot's cell that is drawn: the advance of the style wide.
  static TRect DrawnRect(TGlyphSet set, int slot, int style);
  // Draws a run of one colour on row y, clipped as the keyed blit clips.
  static void DrawRun(const TDrawTarget& target, int x, int y, int length, uint16_t colour);
  void RenderCell(TGlyphSet set, int glyph);
  void CopyCellToPage(TGlyphSet set, int slot);

  const TFontFiles& files_;
  bool pixel555_;
  uint16_t variant_;
  std::array<Slot, kSlotRecords> slots_{};
  std::array<SlotIndex, kGlyphSetCount> index_;
  std::array<int, kGlyphSetCount> slotCount_{};
  std::array<int, kGlyphSetCount> counter_{};
  std::array<std::unique_ptr<Twb_PlainPic>, kGlyphSetCount> pages_;
  Twb_PlainPic cell_;  // where a glyph is rendered before it is copied to its page
  int64_t drawnAgain_ = 0;
  std::vector<KeptText> kept_ = std::vector<KeptText>(kKeptTexts);
  // The last underline shape found and the key of its '_'.
  uint64_t lastUnderlineKey_ = ~uint64_t{0};
  UnderlineShape lastUnderline_;
  uint16_t foreground_ = kDefaultForeground;
  uint16_t background_ = kDefaultBackground;
  uint16_t outline_ = kDefaultOutline;
  int style_ = kFontPlain;
  int64_t rendered_ = 0;
};

// The one engine, made by InitFontEngine; null before and after.
extern Twb_Chinese* ChineseFont;
// The variant whose files Font_Create reads.
extern uint16_t FontVariant;

// Reads and unscrambles both font files of FontVariant from font\ below the program
// folder. A missing file, or one of the wrong size, fails with a message in `error`;
// the files already read are then freed.
bool Font_Create(std::string* error = nullptr);
void FreeFontFiles();
// The loaded files (empty before Font_Create).
const TFontFiles& LoadedFontFiles();
// Unscrambles the raw bytes of the two files into `files` after checking their sizes.
bool DecodeFontFiles(std::string normal, std::string large, uint8_t key, TFontFiles& files,
                     std::string* error = nullptr);

// Setting that replaces the font files' XOR key (0..255, decimal or 0x-hex).
inline constexpr const char* kFontKeyEnv = "CLIENT_FONT_KEY";
// The key in use: the setting when it holds a valid value, else the default.
uint8_t FontXorKey();

// Makes the engine once (a second call does nothing until FreeFontEngine): sets
// FontVariant from the system locale, loads the font files and sizes the glyph pages
// by the display's free video memory. False, with the reason, when the files fail.
bool InitFontEngine(const TFontDisplay& display, std::string* error = nullptr);
void FreeFontEngine();

// The system locale (platform::SystemLocale) is Chinese, of any script.
bool IsChineseSystem();
// It is Chinese in simplified characters (zh_CN, zh_SG, zh_Hans).
bool IsSimplifiedChineseSystem();
