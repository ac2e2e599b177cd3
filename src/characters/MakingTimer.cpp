/*
 * Works out how far a pet's making job has come and draws the frame and bar under the pet.
 * `DrawMakingTimer` gathers the slot's record, the recipe minutes and the elapsed time,
 * `MakingProgress` turns them into seconds and pixels, and the seconds are kept in the player's
 * fields.
 */
#include "characters/MakingTimer.h"

#include <string_view>

#include "characters/DZ_Player.h"
#include "characters/FigureDataNeighbours.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_MrgData.h"
#include "platform/clock.h"

namespace {

constexpr int kTimedEffectsOfMaking = 8;  // the timed-effect byte holds eight effects

int32_t MakingPicture(std::string_view name) {
  if (!CachePicDB) return -1;
  int32_t index = CachePicDB->GetPicIndex(name);
  if (index < 0) {
    // A picture the cache does not know is loaded from the archive and looked up again; the index
    // stays negative if that fails too.
    CachePicDB->LoadFromMrg(name, kMrgBmp, true, 0);
    index = CachePicDB->GetPicIndex(name);
  }
  return index;
}

}  // namespace

// Example: 10 minutes made twice with bits 1 and 2 set leave 83 percent of 1200 seconds, 996. The
// quick effect replaces the workbench bits instead of adding to them and gives 120.
TMakingProgress MakingProgress(int32_t minutes, int32_t count, bool quick, int32_t workbenchBits,
                               int64_t doneMs) {
  int64_t percent = 10;
  if (!quick) {
    percent = 100;
    if ((workbenchBits & 1) != 0) percent -= 15;
    if ((workbenchBits & 2) != 0) percent -= 2;
    if ((workbenchBits & 4) != 0) percent -= 3;
    if ((workbenchBits & 8) != 0) percent -= 3;
  }
  // Minutes and count come from tables and the home: 64 bits keep their product whole.
  const int64_t total = int64_t{minutes} * 60 * count * percent / 100;
  // At least one second, since the bar width is divided by it.
  const int64_t whole = total < 1 ? 1 : total;
  const int64_t done = (doneMs < 0 ? 0 : doneMs) / 1000;
  TMakingProgress p;
  p.Total = static_cast<int32_t>(total);
  p.Left = static_cast<int32_t>(whole - done);
  p.BarWidth =
      done > whole ? kMakingBarWidth : static_cast<int32_t>(kMakingBarWidth * done / whole);
  return p;
}

void TPlayer::DrawMakingTimer(const THuman& pet, const TDrawTarget& target) {
  const int32_t frame = MakingPicture("Panel_makeThingTimeForm_1");
  const int32_t bar = MakingPicture("Panel_makeThingTime_1");
  if (MakingSlot == 0) return;
  const TMakingRecord job = Ask(FigureDataNeighbours.MakingRecord, TMakingRecord{}, MakingSlot);
  if (job.ProductId == 0 || !job.Active) return;
  if (CachePicDB && frame >= 0)
    CachePicDB->DrawPicToBuf(frame, pet.ScreenX - 25, pet.ScreenY + 20, target);
  // Slot 1 is bit 0 of the effect byte; the range check keeps the shift from 0 to 7.
  const bool quick = MakingSlot >= 1 && MakingSlot <= kTimedEffectsOfMaking &&
                     ((Effects.TimedEffectBits >> (MakingSlot - 1)) & 1) != 0;
  const uint32_t now = platform::GetClock().GetTickCount();
  const TMakingProgress p =
      MakingProgress(Ask(FigureDataNeighbours.RecipeMinutes, uint16_t{0}, job.ProductId), job.Count,
                     quick, WorkbenchBits, int64_t{now - MakingStart} + job.ProgressMs);
  // Stored before the bar's picture is checked, so the times stay current even if that picture is
  // missing.
  MakingTimeTotal = p.Total;
  MakingTimeLeft = p.Left;
  if (CachePicDB && bar >= 0)
    CachePicDB->DrawPicRectToBuf(bar, pet.ScreenX - 24, pet.ScreenY + 21, {0, 0, p.BarWidth, 3},
                                 target);
}
