#pragma once
// The main status bar's drawing services, used by the bar itself and by every window that
// shows the same kinds of figures (the character selection, the command bar, the team, pet
// and status windows): the level in its digit strip, the career icon with its hover hint,
// the OK mark, plain numbers, the HP and SP lines and gauges, the experience bar with its
// percentage, and wrapped text. With a label the label picture stands at the point and the
// figure 35 pixels to its right and 1 lower (the level: 30 right and 1 lower).
#include <cstdint>

#include "support/geometry.h"

class THuman;
class TKeptPicture;

namespace main_status {

// The level in the digits of "Num_White3_1" (ten rows, 0 to 9), each strip width - 1 on.
void DrawLevelNumber(int32_t Level, TPoint Point, bool WithLabel = false);
// The same without the label, from a strip the window keeps (a TKeptPicture of
// kLevelDigits): a window that draws levels on every frame looks the strip up once.
inline constexpr const char* kLevelDigits = "Num_White3_1";
void DrawLevelNumber(int32_t Level, TPoint Point, TKeptPicture& Digits);
// The career's icon, "Icon_Asn" .. "Icon_Prophet" for careers 1..6 (16 x 16; the "_2"
// pictures, 18 x 18, when Large); nothing for another career. With the mouse over it, the
// career's name in a box 24 pixels right of it (20 pixels above it with HintAbove).
void DrawCareerIcon(int32_t Career, TPoint Point, bool Large = false, bool HintAbove = false);
// "Okey3" at the point when the flag is 1.
void DrawOkMark(uint8_t Flag, TPoint Point);
// The current value, the separator and the maximum in the digits of "Num_MainInfo".
void DrawHpNumbersFor(int32_t Hp, int32_t MaxHp, TPoint Point, bool WithLabel = false);
void DrawSpNumbersFor(int32_t Sp, int32_t MaxSp, TPoint Point, bool WithLabel = false);
void DrawHpNumbers(const THuman& Human, TPoint Point, bool WithLabel = false);
void DrawSpNumbers(const THuman& Human, TPoint Point, bool WithLabel = false);
// The part of the level's experience reached: the frame "Panel37", its fill "Panel38" cut
// to the part, then the whole percent and the percent sign of "Num_MainInfo".
void DrawExpPercentFor(int32_t Level, int32_t Exp, int32_t Rebirth, TPoint Point,
                       bool WithLabel = false);
void DrawExpPercent(const THuman& Human, TPoint Point, bool WithLabel = false);
// A number in the digits of "Num_MainInfo" (with the label "Main_Word_Gold"); answers
// where the digits end and the height of one digit cell.
struct TNumberEnd {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t CellHeight = 0;
};
TNumberEnd DrawNumber(int32_t Value, TPoint Point, bool WithLabel = false);
// The gauge picture "Main_Hp" or "Main_Sp" cut to the value's percent and drawn.
void DrawHpBar(int32_t Max, int32_t Current, TPoint Point);
void DrawSpBar(int32_t Max, int32_t Current, TPoint Point);

// How far a level's experience has come, 0 to 1.
double ExpProgress(int32_t Level, int32_t Exp, int32_t Rebirth);
// A gauge's percent: 100 for a maximum of 0, else the ceiling of the share, at least 1 for a
// value that is not 0, at most 100.
int32_t GaugePercent(int64_t Current, int64_t Max);

}  // namespace main_status
