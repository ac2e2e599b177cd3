/*
 * Finds the arcade games' pictures, starts their one-shot lights, drives the exit panel and draws
 * the status row, countdown and lines. The lookups give a cache index, or -1 when the name can't
 * be had, and the status row takes -1 as nothing to draw, so an index can be passed on unchecked.
 * No state is kept here: pictures live in CachePicDB and the panel is CH_GameExplain, both tested
 * for null before use.
 */
#include "minigames/ArcadeParts.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "characters/DZ_Human.h"
#include "graphics/DZ_Light.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_DrawNumber.h"
#include "graphics/se_MrgData.h"
#include "minigames/GameStartForm.h"
#include "ui/ui_display.h"

namespace {

constexpr int32_t kArcadeLightFrameMs = 60;

}  // namespace

int ArcadePicture(std::string_view name) {
  if (!CachePicDB) return -1;
  int index = CachePicDB->GetPicIndex(name);
  if (index != -1) return index;
  CachePicDB->LoadFromMrg(name, kMrgBmp, false, 0);
  // The second lookup tells whether the load worked. A failure is not remembered here, so the next
  // call tries the archives again.
  return CachePicDB->GetPicIndex(name);
}

int ArcadePictureOrFile(std::string_view name) {
  const int index = ArcadePicture(name);
  if (index != -1 || !CachePicDB) return index;
  CachePicDB->LoadBmpFile("Pic\\", name, false, 0);
  return CachePicDB->GetPicIndex(name);
}

int ArcadeJpg(std::string_view name) {
  if (!CachePicDB) return -1;
  int index = CachePicDB->GetJpgIndex(name);
  if (index != -1) return index;
  CachePicDB->LoadFromMrg(name, kMrgJpg, false, 0);
  return CachePicDB->GetJpgIndex(name);
}

void StartArcadeLight(TLight& light, std::string_view name, int32_t x, int32_t y) {
  const int index = ArcadePicture(name);
  int frames = 1;
  if (index != -1 && CachePicDB) {
    const int width = CachePicDB->GetPicWidth(index);
    const int height = CachePicDB->GetPicHeight(index);
    // A strip 40 wide and 320 high gives 320 / 40 = 8 frames, 480 ms in all. The upper bound keeps
    // the count within the one-byte frame fields below, and the width test avoids dividing by
    // zero.
    if (width > 0) frames = std::clamp(height / width, 1, 255);
  }
  TLightSetup setup;
  setup.Name = std::string(name);
  setup.FrameInterval = kArcadeLightFrameMs;
  setup.X = x;
  setup.Y = y;
  setup.Alpha = 255;
  setup.FirstFrame = 1;
  setup.LastFrame = static_cast<uint8_t>(frames);
  setup.FramesInStrip = static_cast<uint8_t>(frames);
  light.Number = 0;
  light.InitLight(setup);
}

void SetUpExitPanel(uint8_t op) {
  if (!CH_GameExplain) return;
  // The op is stored first because the layout call takes no argument.
  CH_GameExplain->GameOp = op;
  CH_GameExplain->LayoutExitButton();
}

void ShowExitPanel() {
  if (CH_GameExplain && !CH_GameExplain->Visible) CH_GameExplain->Show();
}

void HideExitPanel() {
  if (CH_GameExplain) CH_GameExplain->Hide();
}

void PoseArcadeFigure(THuman& figure, uint8_t code) {
  figure.Frame = code;
  figure.ActionCode = code;
  figure.ActionRunning = 1;
}

void PlaceArcadeFigure(THuman& figure, int32_t x, int32_t y) {
  // Position and target are set alike, so the figure has no distance left to walk.
  figure.ScreenX = figure.PosX = figure.TargetX = x;
  figure.ScreenY = figure.PosY = figure.TargetY = y;
}

void DrawArcadeStatus(const TDrawTarget& target, int heartPic, int lifePic, int scorePic,
                      int timePic, int32_t lives, int32_t score, int32_t timeLeft) {
  if (CachePicDB) {
    if (heartPic != -1) {
      const TRect source{0, 0, CachePicDB->GetPicWidth(heartPic),
                         CachePicDB->GetPicHeight(heartPic)};
      // Five lives still draw three hearts, at x 90, 130 and 170; a negative count draws none.
      for (int32_t i = 0; i < std::clamp(lives, 0, 3); ++i)
        CachePicDB->DrawPicRectReduced(heartPic, TRect{90 + 40 * i, 10, 120 + 40 * i, 35}, source,
                                       target);
    }
    if (scorePic != -1) CachePicDB->DrawPicToBuf(scorePic, 630, 10, target);
    if (timePic != -1) CachePicDB->DrawPicToBuf(timePic, 330, 10, target);
    if (lifePic != -1) CachePicDB->DrawPicToBuf(lifePic, 15, 10, target);
  }
  // What is shown never goes below nought.
  DrawNumberByName(target, 740, 13, std::max(score, 0), "Num_White5_1", 4, false, true);
  DrawNumberByName(target, 430, 13, std::max(timeLeft, 0), "Num_White5_1", 4, false, true);
}

void DrawArcadeCountdown(const TDrawTarget& target, int32_t countdown) {
  // A count above 3 or below 0 draws nothing.
  if (countdown >= 1 && countdown <= 3)
    DrawNumberByName(target, 400, 300, countdown, "Num_YellowRed10_2", 6, true, true);
  else if (countdown == 0)
    DrawArcadeWord(target, "Go");
}

void DrawArcadeWord(const TDrawTarget& target, const char* word) {
  DrawWord(target, 400, 300, word, 1, 1.0, 40, 0, true, true);
}

int ArcadePictureFile(std::string_view name) {
  if (!CachePicDB) return -1;
  const int index = CachePicDB->GetPicIndex(name);
  if (index != -1) return index;
  CachePicDB->LoadBmpFile("pic\\", name, false, 0);
  return CachePicDB->GetPicIndex(name);
}

void DrawArcadeLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                    uint32_t colour) {
  Twb_MemSur* back = DrawableBackSurface();
  if (!back) return;
  const TDrawTarget target = *back;
  const uint16_t pixel = WinColorToPixel(colour, UIDisplay.Pixel555);
  // A pen of 3 covers x - 1 to x + 1; a pen of 4 covers x - 2 to x + 1, the odd pixel lying to the
  // left and above.
  const int32_t before = width / 2;
  const int32_t dx = std::abs(x1 - x0);
  const int32_t dy = -std::abs(y1 - y0);
  const int32_t sx = x0 < x1 ? 1 : -1;
  const int32_t sy = y0 < y1 ? 1 : -1;
  int32_t error = dx + dy;
  for (int32_t x = x0, y = y0;;) {
    SolidFillRect(target, TRect{x - before, y - before, x - before + width, y - before + width},
                  pixel);
    if (x == x1 && y == y1) break;
    // Bresenham's step: the error is doubled once for both tests, since the first one changes it.
    // From (0, 0) to (4, 2) the pen visits (1, 1), (2, 1), (3, 2) and (4, 2).
    const int32_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}
