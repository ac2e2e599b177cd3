#pragma once
// Numbers and banner words drawn from picture strips rather than with the font: a number
// strip holds the digits 0 to 9 stacked from top to bottom, a letter strip the 26 letters.
// Each character is drawn into one cell scaled to the size of a style, either stretched with
// colour key 0 (the back surface) or reduced (the frame buffer); the caller hands over the
// target either way. The strips are looked up once, after the loader has listed the
// pictures, and a strip whose picture is missing draws nothing.
#include <array>
#include <cstdint>
#include <string_view>

#include "graphics/draw_target.h"

inline constexpr int kNumberStripCount = 13;
inline constexpr int kWordStripCount = 6;
inline constexpr int kNumberStyleCount = 13;

// The strips' picture names: number strip n is kNumberStripNames[n - 1], letter style n
// kWordStripNames[n - 1].
extern const std::array<std::string_view, kNumberStripCount> kNumberStripNames;
extern const std::array<std::string_view, kWordStripCount> kWordStripNames;

// The size a digit is drawn at, the step from one digit to the next and how far a centred
// number moves left per digit.
struct TNumberStyle {
  int32_t Step;
  int32_t Width;
  int32_t Height;
  int32_t ShiftPerDigit;
};
extern const std::array<TNumberStyle, kNumberStyleCount> kNumberStyles;

// A strip as looked up: its picture and one cell (the picture's width, a tenth or a 26th
// of its height), kept in bytes like the strips' own table.
struct TSpriteStrip {
  int32_t PicIndex = -1;
  uint8_t CellWidth = 0;
  uint8_t CellHeight = 0;
  bool UpperCase = false;  // letter strips: the capitals
};

// Look the strips up in the picture cache and record their cells.
void LoadNumberStrips();
void LoadWordStrips();
// Strip 1..13 and letter style 1..6 as recorded; an empty record for any other number.
TSpriteStrip NumberStrip(int strip);
TSpriteStrip WordStrip(int style);

// The absolute value of `number` in decimal with number strip 1..13 in style 0..12, each
// digit only when its cell lies wholly inside the target; centred, the number is moved left
// by its digit count times the style's shift. Another strip or style draws nothing.
void DrawNumber(const TDrawTarget& target, int32_t x, int32_t y, int32_t number, int strip,
                int style, bool centred, bool reduced);
// The same with the strip whose picture name is `stripName` exactly (case counts); a name
// that is not one of the 13 strips draws nothing.
void DrawNumberByName(const TDrawTarget& target, int32_t x, int32_t y, int32_t number,
                      std::string_view stripName, int style, bool centred, bool reduced);

// The letters A to Z and a to z of `text` with letter style 1..6 (any other style counts as
// 1; a capital comes from the style's upper-case strip, a small letter from its lower-case
// one), each cell scaled by `scale`, the cursor moving by (xStep, yStep) after every byte;
// other characters leave their gap. Centred, everything moves back by half the whole
// advance. Letters whose cell does not lie wholly inside the target are left out.
void DrawWord(const TDrawTarget& target, int32_t x, int32_t y, std::string_view text, int style,
              double scale, int32_t xStep, int32_t yStep, bool centred, bool reduced);
// The letter style 1..6 whose picture name is `stripName` exactly; 0 when none.
int FindWordStrip(std::string_view stripName);
// DrawWord with the style named by its strip; an unknown name draws nothing.
void DrawWordByName(const TDrawTarget& target, int32_t x, int32_t y, std::string_view text,
                    std::string_view stripName, double scale, int32_t xStep, int32_t yStep,
                    bool centred, bool reduced);
