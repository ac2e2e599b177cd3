#pragma once
// The main status bar's drawing helpers in the least form the character selection needs:
// level, career icon, HP and SP gauges, experience and a plain number at a screen point.
// The status bar's own issue completes them.
#include <cstdint>

#include "support/geometry.h"

namespace main_status {

void DrawLevelNumber(int32_t Level, TPoint Point);
// The career's icon picture "Icon_CareerType_<career>"; nothing for career 0.
void DrawCareerIcon(int32_t Career, TPoint Point);
// The gauges of the toolkit's two gauge picture sets.
void DrawHpBar(int32_t Value, int32_t Max, TPoint Point);
void DrawSpBar(int32_t Value, int32_t Max, TPoint Point);
// The experience as a percentage of the level's need; the plain value while the tables
// that give the need are not there.
void DrawExpPercentFor(int32_t Level, int32_t Exp, int32_t Rebirth, TPoint Point);
void DrawNumber(int32_t Value, TPoint Point);

}  // namespace main_status
