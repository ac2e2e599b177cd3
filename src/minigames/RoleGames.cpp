/*
 * Draws what the role games share on screen: the status row, its digits, the result word and
 * single frames cut from stacked picture strips. The functions keep no state between calls; a game
 * loads its label pictures once through Load and passes them in with its current numbers on every
 * draw. A picture is an index into the cache, and -1 or an absent cache makes the strip and label
 * drawing do nothing.
 */
#include "minigames/RoleGames.h"

#include <algorithm>
#include <string>

#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_DrawNumber.h"
#include "minigames/ArcadeParts.h"
#include "platform/clock.h"

namespace {

constexpr uint32_t kRolePauseMs = 50;
constexpr int32_t kRoleDigitsInStrip = 10;
constexpr int32_t kRoleHudY = 25;
constexpr int32_t kRoleWordLetterStep = 65;

}  // namespace

void TRoleHudPictures::Load() {
  Score = ArcadePicture("MiniGame_Score_1");
  Time = ArcadePicture("MiniGame_Time_1");
  Life = ArcadePicture("MiniGame_Life_1");
}

void DrawRoleHud(const TDrawTarget& target, const TRoleHudPictures& labels, int32_t score,
                 int32_t timeLeft) {
  // Each label is tested by itself, so one missing picture takes away neither the other labels nor
  // the numbers.
  if (CachePicDB) {
    if (labels.Life != -1) CachePicDB->DrawPicToBuf(labels.Life, 15, kRoleHudY, target);
    if (labels.Time != -1) CachePicDB->DrawPicToBuf(labels.Time, 345, kRoleHudY, target);
    if (labels.Score != -1) CachePicDB->DrawPicToBuf(labels.Score, 630, kRoleHudY, target);
  }
  DrawRoleDigits(target, 445, kRoleHudY, timeLeft);
  DrawRoleDigits(target, 730, kRoleHudY, score);
}

void DrawRoleDigits(const TDrawTarget& target, int32_t x, int32_t y, int32_t value) {
  const int strip = ArcadePicture("Num_White5_1");
  if (strip == -1 || !CachePicDB) return;
  const int32_t width = CachePicDB->GetPicWidth(strip);
  const int32_t cell = CachePicDB->GetPicHeight(strip) / kRoleDigitsInStrip;
  if (width <= 0 || cell <= 0) return;
  // The clamp also keeps a minus sign out of the text: '-' less '0' is -3, which would cut a cell
  // from above the strip.
  const std::string digits = std::to_string(std::max(value, 0));
  for (size_t i = 0; i < digits.size(); ++i) {
    const int32_t digit = digits[i] - '0';
    // In a strip 200 high a cell is 20, so digit 4 is cut from rows 80 to 100.
    CachePicDB->DrawPicRectToBuf(strip, x + static_cast<int32_t>(i) * width, y,
                                 TRect{0, digit * cell, width, (digit + 1) * cell}, target);
  }
}

void DrawRoleWord(const TDrawTarget& target, bool won) {
  DrawWord(target, 400, 200, won ? "You Win" : "You Lose", 1, 1.0, kRoleWordLetterStep, 0, true,
           true);
}

void DrawRoleFrame(const TDrawTarget& target, int pic, int32_t frame, int32_t frames, int32_t x,
                   int32_t y) {
  // The frame count must be tested before it divides the height below.
  if (pic == -1 || !CachePicDB || frames <= 0 || frame < 0 || frame >= frames) return;
  const int32_t width = CachePicDB->GetPicWidth(pic);
  const int32_t height = CachePicDB->GetPicHeight(pic) / frames;
  CachePicDB->DrawPicRectToBuf(pic, x, y, TRect{0, frame * height, width, (frame + 1) * height},
                               target);
}

void DrawRoleFrameAlpha(const TDrawTarget& target, int pic, int32_t frame, int32_t frames,
                        int32_t x, int32_t y, int level) {
  if (pic == -1 || !CachePicDB || frames <= 0 || frame < 0 || frame >= frames) return;
  const int32_t width = CachePicDB->GetPicWidth(pic);
  const int32_t height = CachePicDB->GetPicHeight(pic) / frames;
  CachePicDB->DrawPicRectAlpha(pic, x, y, TRect{0, frame * height, width, (frame + 1) * height},
                               level, target);
}

void RolePause() {
  platform::GetClock().Sleep(kRolePauseMs);
}
