/*
 * Paints a resting player on a bed in the middle of the frame. SetUpRestOverlay builds the overlay
 * and adds a frame callback, which calls DrawSleepingPlayer while the resting flag is set. Each
 * call advances the letter's phase, finds the bed's picture and area, poses the spare figure, then
 * draws bed, figure and letter in that order, so that each lies over the one before.
 */
#include "hud/SleepingPlayer.h"

#include <string>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_DrawNumber.h"
#include "items/AC_Item.h"
#include "items/ItemPicRect.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "support/elapsed_time.h"
#include "support/seam_calls.h"

TRestOverlay* RestOverlay = nullptr;

namespace {

constexpr int32_t kBedSize = 32;
constexpr int kLetterStyle = 1;

struct TLetterStep {
  int32_t dx;
  int32_t dy;  // above the bed's top
  double scale;
};
// Indexed by RestPhase; entry 0 only fills the place of the phase without a letter. In phase 2 the
// letter goes 10 to the right of the figure's ScreenX and 45 above the bed's top, at scale 0.4.
constexpr TLetterStep kLetterSteps[] = {{0, 0, 0}, {0, 10, 0.2}, {10, 45, 0.4}, {25, 100, 0.7}};

std::unique_ptr<TRestOverlay> OwnedOverlay;

}  // namespace

TRestOverlay::TRestOverlay()
    : RestLastStep(platform::GetClock().Now()),
      RestBedRect{0, 0, kBedSize, kBedSize},
      Figure(std::make_unique<THuman>(-1)) {}

TRestOverlay::~TRestOverlay() = default;

void TRestOverlay::DrawSleepingPlayer(const TDrawTarget& target) {
  // A call moves the phase by one step at most. The time is set to now, not moved on by 300 ms, so
  // a long pause is not caught up with a burst of steps.
  if (IsMsElapsed(static_cast<uint32_t>(RestStepMs), RestLastStep)) {
    RestLastStep = platform::GetClock().Now();
    RestStepMs = kStepMs;
    RestPhase = static_cast<uint8_t>((RestPhase + 1) % 4);
  }

  // The bed: the item's picture and the block its cells take, else a 32 x 32 corner.
  RestBedRect = {0, 0, kBedSize, kBedSize};
  RestBedPic = -1;
  // Index 0 counts as an unknown item; the 32 x 32 rectangle and picture -1 then stay, and no bed
  // is drawn.
  const bool known = FItem != nullptr && FItem->IndexOfId(kRestBedItem) != 0;
  if (known) {
    const TItemRecord bed = FItem->Record(FItem->IndexOfId(kRestBedItem));
    if (CachePicDB) RestBedPic = CachePicDB->GetPicIndex(std::to_string(bed.Icon));
    TRect rect;
    int32_t picIndex = RestBedPic;
    if (GetItemPicRect(kRestBedItem, rect, picIndex)) RestBedRect = rect;
  }

  // The spare figure wears the player's look and worn layers, lying in the middle.
  THuman& figure = *Figure;
  if (g_Player) figure.CopyLookFromPlayer();
  // Set after the look is copied, so these values hold whatever the copy brought over.
  figure.Id = -1;
  figure.Frame = kLyingPose;
  figure.ActionRunning = 1;
  figure.ScreenX = target.Width / 2;
  figure.ScreenY = target.Height / 2 - 10;
  figure.PosX = figure.ScreenX;
  figure.PosY = figure.ScreenY;

  const int32_t bedWidth = RestBedRect.Right - RestBedRect.Left;
  const int32_t bedHeight = RestBedRect.Bottom - RestBedRect.Top;
  const int32_t bedTop = (target.Height - bedHeight) / 2;
  if (CachePicDB && RestBedPic >= 0)
    CachePicDB->DrawPicRectToBuf(RestBedPic, (target.Width - bedWidth) / 2, bedTop, RestBedRect,
                                 target);
  figure.Draw(target, TFigureDrawOptions{1, 1, 0, 255});

  LetterScale = 0;
  if (RestPhase >= 1 && RestPhase <= 3) {
    const TLetterStep& step = kLetterSteps[RestPhase];
    LetterPoint = {figure.ScreenX + step.dx, bedTop - step.dy};
    LetterScale = step.scale;
    DrawWord(target, LetterPoint.X, LetterPoint.Y, "Z", kLetterStyle, step.scale, 0, 0, false,
             true);
  }
}

void SetUpRestOverlay(TForm1& form) {
  OwnedOverlay = std::make_unique<TRestOverlay>();
  RestOverlay = OwnedOverlay.get();
  form.Frame.Add(TFramePhase::kSleepingPlayer, [] {
    if (RestOverlay && FrameBuffer && Ask(FigureNeighbours.Resting, false))
      RestOverlay->DrawSleepingPlayer(FrameTarget());
  });
}
