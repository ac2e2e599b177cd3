#pragma once
// The main status bar's drawing services that the character selection uses with its own
// figures, without labels: the level in its digit strip, the career icon with its hover
// hint, the HP and SP lines, the experience bar with its percentage and a plain number. The
// status bar itself comes with the main screen.
#include <cstdint>

#include "support/geometry.h"

namespace main_status {

// The level in the digits of "Num_White3_1" (ten rows, 0 to 9), each strip width - 1 on.
void DrawLevelNumber(int32_t Level, TPoint Point);
// The career's icon, "Icon_Asn" .. "Icon_Prophet" for careers 1..6 (16 x 16; the "_2"
// pictures, 18 x 18, when Large); nothing for another career. With the mouse over it, the
// career's name in a box 24 pixels right of it (20 pixels above it with HintAbove).
void DrawCareerIcon(int32_t Career, TPoint Point, bool Large = false, bool HintAbove = false);
// The current value, the separator and the maximum in the digits of "Num_MainInfo".
void DrawHpNumbersFor(int32_t Hp, int32_t MaxHp, TPoint Point);
void DrawSpNumbersFor(int32_t Sp, int32_t MaxSp, TPoint Point);
// The part of the level's experience reached: the frame "Panel37", its fill "Panel38" cut
// to the part, then the whole percent and the percent sign of "Num_MainInfo".
void DrawExpPercentFor(int32_t Level, int32_t Exp, int32_t Rebirth, TPoint Point);
// A number in the digits of "Num_MainInfo".
void DrawNumber(int32_t Value, TPoint Point);

// How far a level's experience has come, 0 to 1.
double ExpProgress(int32_t Level, int32_t Exp, int32_t Rebirth);

}  // namespace main_status
