/*
 * Keeps the picture cache within a memory budget between fights, measures rectangles and text, and
 * places utensils on top of each other. The frame calls the trim step, which gathers the live
 * state and leaves the decision to a check that depends on its arguments alone. The other
 * functions hold no state either, and the utensil ones answer through their `offset` argument.
 */
#include "hud/MainProcedures.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "characters/DZ_Player.h"
#include "fight/CH_BattleGround.h"
#include "fight/DZ_Fight.h"
#include "graphics/pic_cache_bytes.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "shell/DZ_Game.h"

int64_t PicCacheBudget(uint8_t memoryMode) {
  switch (memoryMode) {
    case kFullMemory:
      return 130;
    case kHalfMemory:
      return 100;
    default:
      return 70;
  }
}

// The division drops the remainder, so at full memory 133,120,000 bytes (130 units) stay and
// trimming starts at 134,144,000 (131 units).
bool ShouldTrimPicCache(int64_t totalBytes, uint8_t memoryMode, bool inFight) {
  if (inFight) return false;
  return totalBytes / kPicBudgetUnit > PicCacheBudget(memoryMode);
}

void TrimPicCacheStep() {
  const bool inFight = IsFightingOrWatching(g_Player) || g_FightField != nullptr;
  // Without a main form the largest budget applies.
  const uint8_t mode = Form1 != nullptr ? Form1->MemoryMode : uint8_t{kFullMemory};
  if (ShouldTrimPicCache(GetPicCacheBytes(), mode, inFight) && g_FightManage)
    g_FightManage->ReleaseBattlePictures();
}

int32_t InclusiveRectWidth(const TRect& rect) {
  return std::abs(rect.Right - rect.Left) + 1;
}
int32_t InclusiveRectHeight(const TRect& rect) {
  return std::abs(rect.Bottom - rect.Top) + 1;
}

// Counts bytes, so a two-byte Big5 character takes two widths.
int32_t TextPixelWidth(std::string_view text, int32_t charWidth) {
  return static_cast<int32_t>(text.size()) * charWidth;
}

void UtensilStackOffset(uint16_t itemId, TPoint& offset) {
  int32_t y = 0;
  switch (itemId) {
    case 39015:
    case 39018:
    case 39023:
    case 39089:
    case 39389:
      y = 15;
      break;
    case 39020:
    case 39085:
      y = 20;
      break;
    case 39057:
    case 39084:
    case 39551:
    case 39764:
      y = 10;
      break;
    case 39078:
    case 39150:
      y = 25;
      break;
    case 39081:
    case 39112:
      y = 5;
      break;
    case 39157:
      y = -10;
      break;
    default:
      break;
  }
  offset = {0, y};
}

void NoUtensilOffset(uint16_t, TPoint& offset) {
  offset = {0, 0};
}

bool IsAlignedUtensil(uint16_t itemId) {
  return itemId == 39120;
}

void UtensilPlaceOffset(uint16_t itemId, TPoint pos, TPoint under, TPoint& offset) {
  if (IsAlignedUtensil(itemId)) {
    // Added to `pos`, this lands 7 below `under`: pos (100, 50) and under (96, 60) give (-4, 17).
    offset = {under.X - pos.X, under.Y - pos.Y + 7};
    return;
  }
  UtensilStackOffset(itemId, offset);
}
