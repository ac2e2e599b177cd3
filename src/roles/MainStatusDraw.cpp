#include "roles/MainStatusDraw.h"

#include <string>

#include "graphics/wb_tpu_chin.h"
#include "roles/LoginPictures.h"
#include "ui/se_TipBox.h"
#include "ui/ui_display.h"

namespace main_status {

namespace {

void Text(const std::string& text, TPoint point) {
  if (Twb_MemSur* back = DrawableBackSurface())
    DrawText(*back, point.X, point.Y, text, TTextStyle{});
}

}  // namespace

void DrawLevelNumber(int32_t Level, TPoint Point) {
  Text(std::to_string(Level), Point);
}

void DrawCareerIcon(int32_t Career, TPoint Point) {
  if (Career == 0) return;
  DrawCachePicture(CachePicIndex("Icon_CareerType_" + std::to_string(Career)), Point.X, Point.Y);
}

void DrawHpBar(int32_t Value, int32_t Max, TPoint Point) {
  DrawGaugeBar(Value, Max, Point, Point, -1, -1);
}

void DrawSpBar(int32_t Value, int32_t Max, TPoint Point) {
  DrawGaugeBar2(Value, Max, Point, Point, -1, -1);
}

void DrawExpPercentFor(int32_t, int32_t Exp, int32_t, TPoint Point) {
  Text(std::to_string(Exp), Point);
}

void DrawNumber(int32_t Value, TPoint Point) {
  Text(std::to_string(Value), Point);
}

}  // namespace main_status
