/*
 * Runs and draws the player's work: the progress bars, the life-skill line, the stop requests, the
 * auto-play wander walk and the worker figures. Much of it goes through the player's Work record;
 * the bars are worked out anew on each draw from its start tick, length and earlier time, so no
 * step count is stored. Work skills, makings and feather making share that one timer.
 * StartAutoWalk fixes the home point of the wander walk, and AutoWalkStep carries it on each time
 * the player has arrived. Retired item ids are folded here as well.
 */
#include "characters/PlayerWork.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_Player.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Se_HInput.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"
#include "world/CY_Map.h"

namespace {

constexpr uint8_t kStopWorkRequest = 50;
constexpr uint8_t kStopMakingRequest = 51;
constexpr uint8_t kPlayerWorkInVehicle = 2;
constexpr uint32_t kWalkPauseMs = 60000;
constexpr int32_t kStepPixels = 3;
constexpr int32_t kPlayerWorkBarHeight = 4;
// The life-skill line's two texts stand this far over the head, one under the other.
constexpr int32_t kLifeSkillRaise = 48;
constexpr int32_t kLifeSkillPitch = 14;
const char* const kWorkFrame = "WorkFrame";
const char* const kWorkBar = "WorkBar";
// The worker figures stand outside the scene's numbering.
constexpr int32_t kWorkerObjectNo = -1;
constexpr uint8_t kWorkerFrame = 9;
constexpr uint64_t kWorkerShownScale = 1'200'000;

std::string WorkLabel(uint8_t skill) {
  switch (skill) {
    case 1:
      return "開墾 "_b5;
    case 2:
      return "伐木 "_b5;
    case 3:
      return "畜牧 "_b5;
    case 4:
      return "種田 "_b5;
    case 5:
      return "修築 "_b5;
    default:
      return {};
  }
}

std::string MakingLabel(uint8_t making) {
  if (making == 1) return "徵才"_b5;
  if (making == 2) return "製造"_b5;
  return {};
}

// The label line, the experience line and the bar of `steps` in its frame at the player.
void DrawProgress(const TPlayer& player, const std::string& label, const TWorkSkill* skill,
                  int steps, const TDrawTarget& target) {
  TTextStyle style;
  style.Foreground = 0xFFFF;
  const int32_t x = player.ScreenX - 15;
  std::string first = label;
  if (skill) first += std::to_string(skill->Level);
  DrawText(target, x, player.ScreenY - 15, first, style);
  // Feather making passes no skill, so it shows neither a level nor experience.
  if (skill) DrawText(target, x, player.ScreenY, std::to_string(skill->Exp), style);
  if (!CachePicDB) return;
  const int frame = CachePicDB->GetPicIndex(kWorkFrame);
  if (frame >= 0) CachePicDB->DrawPicToBuf(frame, x, player.ScreenY + 15, target);
  const int bar = CachePicDB->GetPicIndex(kWorkBar);
  if (bar < 0 || steps <= 0) return;
  // Only the left part of the bar picture is copied: 11 steps of 3 px show 33 px, the full 22 show
  // 66.
  CachePicDB->DrawPicRectToBuf(bar, x + 1, player.ScreenY + 16,
                               {0, 0, steps * kStepPixels, kPlayerWorkBarHeight}, target);
}

// The walk of the click-to-move, with the mouse standing at a screen point for that one call.
void WalkToScreenPoint(TPlayer& player, TPoint point) {
  if (!InputDevice) return;
  // WalkToMouse takes its goal from the mouse, so the real position is kept here and put back
  // afterwards; otherwise the pointer would stay at the wander point.
  const TPoint mouse = InputDevice->GetMousePos();
  InputDevice->SetMousePos(point.X, point.Y);
  player.WalkToMouse();
  InputDevice->SetMousePos(mouse.X, mouse.Y);
}

}  // namespace

int WorkBarSteps(uint32_t elapsedMs, uint32_t durationMs, uint32_t now) {
  // A work without a length counts as finished, which also keeps the division below from a zero
  // divisor.
  if (durationMs == 0) return TPlayerWork::kBarSteps;
  const auto steps = static_cast<int64_t>(
      std::nearbyint(static_cast<double>(elapsedMs) * TPlayerWork::kBarSteps / durationMs));
  // Below 19 the rounded share is the answer: 30,000 of 60,000 ms give 11 steps.
  if (steps < 19) return static_cast<int>(std::max<int64_t>(steps, 0));
  // This part counts from now, not from elapsedMs. With a duration of 60,000 and now at 1,000,000,
  // late is 952,000 and the clamp brings the result to 22.
  const auto late = static_cast<int64_t>(now) -
                    static_cast<int64_t>(std::nearbyint(0.8 * static_cast<double>(durationMs)));
  return static_cast<int>(std::clamp<int64_t>(late / 2 + 17, 0, TPlayerWork::kBarSteps));
}

int MakingBarSteps(uint32_t elapsedMs, uint32_t elapsedBeforeMs, uint32_t durationMs) {
  if (durationMs == 0) return TPlayerWork::kBarSteps;
  // One unit of elapsedBeforeMs weighs as much as 120,000 of elapsedMs (2,640,000 / 22). With a
  // duration of 1,200,000, an elapsed 600,000 gives 11 steps and an earlier 1 adds 2.2, so 13.2 is
  // rounded to 13.
  const double steps = static_cast<double>(elapsedMs) * TPlayerWork::kBarSteps / durationMs +
                       static_cast<double>(elapsedBeforeMs) * 2'640'000.0 / durationMs;
  return static_cast<int>(std::clamp(std::nearbyint(steps), 0.0, double{TPlayerWork::kBarSteps}));
}

void TPlayer::DrawOverlay(const TDrawTarget& target) {
  // The base overlay is drawn first, so the work displays lie over it.
  TBasePlayer::DrawOverlay(target);
  DrawWorkDisplays(target);
  DrawLifeSkillLine(target);
}

TLifeSkillLine LifeSkillLine(const std::string& name, uint8_t level, int32_t exp) {
  char number[32];
  std::snprintf(number, sizeof number, "%2d", level);
  // Progress starts as the top-reached text, which stays for a level at or above the cap. The
  // number is padded to two places, so level 5 reads "Lv 5".
  TLifeSkillLine line{name + "Lv" + number, "達上限"_b5};
  if (level >= kWorkLevelCap) return line;
  line.Progress.clear();
  // Without the calculator the share is unknown, and the line keeps its level with an empty
  // Progress.
  if (!g_Calculator) return line;
  // The experience counts from level 1: the level's own share starts where its total ends.
  const double from = g_Calculator->TotalWorkExp(level);
  const double step = g_Calculator->WorkExp(static_cast<uint16_t>(level + 1));
  // With 300 as the level's total, a step of 200 and 350 gathered, the share is 25.00. The clamp
  // holds experience outside the level's span to 0 or 100, and a step of zero gives 0 instead of a
  // division.
  const double share = step > 0 ? std::clamp((exp - from) / step * 100.0, 0.0, 100.0) : 0.0;
  std::snprintf(number, sizeof number, "%.2f", share);
  line.Progress = "Exp: " + std::string(number) + "%";
  return line;
}

void TPlayer::DrawLifeSkillLine(const TDrawTarget& target) {
  if (!Ask(FigureNeighbours.TargetItemPending, false) || !FSkill) return;
  // The skills are tried in id order and the return below ends the search, so one line is shown
  // even when several are learned.
  for (int n = 0; n < kGatheringSkills; ++n) {
    const auto skill = static_cast<uint16_t>(kFirstGatheringSkill + n);
    const uint16_t key = FSkill->GetKey(skill);
    // The key is held inside SkillLevels before it is used as an index; a skill still at level 0
    // is passed over.
    if (key < 1 || key >= SkillLevels.size() || SkillLevels[key].Level == 0) continue;
    const TSkillEntry& entry = SkillLevels[key];
    const TLifeSkillLine line = LifeSkillLine(FSkill->GetName(skill), entry.Level, entry.Exp);
    TTextStyle style;
    style.Foreground = 0xFFFF;
    const int32_t y = ScreenY - FigureHeight - kLifeSkillRaise;
    DrawText(target, ScreenX - TextWidth(line.Level, style) / 2, y, line.Level, style);
    DrawText(target, ScreenX - TextWidth(line.Progress, style) / 2, y + kLifeSkillPitch,
             line.Progress, style);
    return;
  }
}

void TPlayer::DrawWorkDisplays(const TDrawTarget& target) {
  const uint32_t now = platform::GetClock().GetTickCount();
  // The unsigned difference stays right when the tick count wraps round to zero.
  const uint32_t elapsed = now - Work.StartTick;
  if (Work.CurrentSkill >= 1 && Work.CurrentSkill <= TPlayerWork::kWorkSkills && ItemStall == 0) {
    TWorkSkill& skill = Work.Skills[Work.CurrentSkill];
    const int steps = WorkBarSteps(elapsed, Work.DurationMs, now);
    // A skill still at level 0 keeps working: its full bar starts again.
    if (steps >= TPlayerWork::kBarSteps && skill.Level == 0) Work.StartTick = now;
    // The steps were taken before a possible restart of the timer, so the full bar is still seen
    // in that frame.
    DrawProgress(*this, WorkLabel(Work.CurrentSkill), &skill, steps, target);
  }
  if (Work.CurrentMaking >= 1 && Work.CurrentMaking <= TPlayerWork::kMakings) {
    DrawProgress(*this, MakingLabel(Work.CurrentMaking), &Work.Makings[Work.CurrentMaking],
                 MakingBarSteps(elapsed, Work.ElapsedBeforeMs, Work.DurationMs), target);
  }
  DrawCountdown2(target);
  if (Work.Feather != 0) {
    DrawProgress(*this, "製造羽毛"_b5, nullptr,
                 MakingBarSteps(elapsed, Work.ElapsedBeforeMs, Work.DurationMs), target);
  }
}

void TPlayer::StopWorkSkill() {
  // With no skill running nothing is sent, so a repeated call asks the server only once.
  if (Work.CurrentSkill == 0) return;
  Work.CurrentSkill = 0;
  if (FConnect) FConnect->SedMessage(kOrganMajor, kStopWorkRequest, 0);
}

void TPlayer::StopMaking() {
  if (Work.CurrentMaking == 0) return;
  Work.CurrentMaking = 0;
  if (FConnect) FConnect->SedMessage(kOrganMajor, kStopMakingRequest, 0);
}

void TPlayer::StartAutoWalk() {
  if (ItemStall != 0) {
    // The player's item stall is given up before the walk, and the server is told.
    LeaveItemStall();
    if (FConnect) FConnect->SedMessage(23, 31, 0);
  }
  if (AutoPlay.Walking == 0) {
    Work.Home = {PosX, PosY};
    // The first walk goes to offset 2, (-200, -100) from where the player stands; AutoWalkStep
    // then goes on with step 3.
    Work.Step = 2;
    // In a vehicle the wander walk stands still, as its steps do.
    if (VehicleState != kPlayerWorkInVehicle) {
      const TPoint offset = kWanderOffsets[2];
      WalkToScreenPoint(*this, {ScreenX + offset.X, ScreenY + offset.Y});
    }
    AutoPlay.Walking = 1;
  }
  // Done also when the walk already runs, so a repeated call moves the due time on by a minute
  // without setting a new home.
  Work.NextWalkTick += kWalkPauseMs;
}

void TPlayer::AutoWalkStep() {
  if (AutoPlay.On == 0 || VehicleState == kPlayerWorkInVehicle || AutoPlay.Walking == 0 ||
      Arrived == 0)
    return;
  // Runs 1..8 in a circle: 8 % 8 + 1 = 1. Step 1 has a zero offset and so brings the player back
  // to the home point.
  Work.Step = static_cast<uint8_t>(Work.Step % 8 + 1);
  const TPoint offset = kWanderOffsets[Work.Step];
  const int32_t viewX = Map ? Map->ViewX : 0;
  const int32_t viewY = Map ? Map->ViewY : 0;
  // Home is a map point while the walk wants a screen point, so the view's corner is taken off:
  // home x 1000, offset -200 and view 600 give screen x 200.
  WalkToScreenPoint(*this, {Work.Home.X + offset.X - viewX, Work.Home.Y + offset.Y - viewY});
}

void TPlayer::OpenClassChange(uint8_t mode) {
  const int32_t a = GetAttr(27);
  const int32_t b = GetAttr(28);
  if (a < b)
    Call(FigureMessageNeighbours.ShowCareerWindow, uint8_t{1}, mode);
  else if (b < a)
    Call(FigureMessageNeighbours.ShowCareerWindow, uint8_t{2}, mode);
  else
    Call(FigureMessageNeighbours.ShowBeforeCareerWindow, mode);
}

uint16_t FoldedItemId(uint16_t itemId) {
  return itemId >= 20748 && itemId <= 20750 ? uint16_t{20747} : itemId;
}

void TPlayer::FoldOldItemIds() {
  // The mapping itself is handed over, so the stored items are folded by the same rule as the worn
  // ones below.
  Call(FigureMessageNeighbours.FoldStoredItemIds, &FoldedItemId);
  const auto foldWorn = [](THuman& figure) {
    for (size_t slot = 1; slot < figure.Equip.size(); ++slot)
      figure.Equip[slot].ItemId = FoldedItemId(figure.Equip[slot].ItemId);
  };
  foldWorn(*this);
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    if (TFollowNpc* pet = Pet(slot)) foldWorn(*pet);
  }
  for (TInnRecord& record : InnRecords) {
    for (uint16_t& item : record.Items) item = FoldedItemId(item);
  }
}

void TPlayer::MakeWorkFigures(uint16_t npcId) {
  // Freed first, so an unknown NPC id leaves no workers of an earlier work standing.
  FreeWorkFigures();
  if (!FNpc || FNpc->IndexOfId(npcId) == 0) return;
  for (int i = 0; i < kWorkFigures; ++i) {
    auto figure = std::make_unique<TBaseNpc>(kWorkerObjectNo);
    figure->LoadNpcLook(npcId);
    // The workers stand in two rows: the first five run from (442, 1375) to (202, 1535), and the
    // next row begins at (522, 1405).
    figure->SetMapPosition((i < 5 ? 442 : 822) - 60 * i, (i < 5 ? 1375 : 1205) + 40 * i);
    figure->Frame = kWorkerFrame;
    WorkFigures[static_cast<size_t>(i)] = std::move(figure);
  }
  // A work without a length has nothing left to do: every worker shows.
  const uint64_t shown = Work.DurationMs == 0
                             ? uint64_t{kWorkFigures}
                             : uint64_t{Work.ElapsedBeforeMs} * kWorkerShownScale / Work.DurationMs;
  // Work's timer must be filled before this call. The product is made in 64 bits and cannot
  // overflow; an ElapsedBeforeMs of 3 in a DurationMs of 600,000 gives 6 workers before the cap.
  WorkFiguresShown = static_cast<uint8_t>(std::min<uint64_t>(shown, kWorkFigures));
}

void TPlayer::FreeWorkFigures() {
  for (auto& figure : WorkFigures) figure.reset();
  WorkFiguresShown = 0;
}
