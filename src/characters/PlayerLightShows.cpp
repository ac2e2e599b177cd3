// Lights a player shows for a while: the love flower's ten-second light, the server's light
// show and the rising light behind the figure.
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/PlayerAttachments.h"
#include "graphics/DZ_Light.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "platform/clock.h"
#include "support/elapsed_time.h"

namespace {

constexpr uint32_t kTenSecondMs = 10000;
constexpr int32_t kTenSecondAbove = 25;
constexpr int32_t kShowStartAbove = 50;
constexpr int32_t kShowClimb = 3;
constexpr uint32_t kShowStepMs = 200;
constexpr uint8_t kShowDropStep = 7;
constexpr uint32_t kShowMs = 2800;
constexpr int32_t kRisingDistance = 50;
constexpr int32_t kRisingDiagonal = 35;  // 50 pixels along a diagonal
constexpr int32_t kRisingClimb = 3;
constexpr uint32_t kRisingMs = 6000;

// A strip whose frames are as high as it is wide: as many frames as fit.
std::unique_ptr<TLight> SquareFramedLight(const std::string& name, int32_t interval, int32_t x,
                                          int32_t y, bool loop) {
  // Starts with one frame, because the strip's size can be asked only once the light has its
  // PicIndex.
  std::unique_ptr<TLight> light = MakeFigureLight(name, interval, 1, x, y);
  light->Loop = loop ? 1 : 0;
  if (light->PicIndex >= 0 && CachePicDB) {
    // A width of 0 or less would break the division below.
    const int32_t width = std::max(CachePicDB->GetPicWidth(light->PicIndex), 1);
    const int32_t height = CachePicDB->GetPicHeight(light->PicIndex);
    // A strip 40 wide and 200 high has 5 frames of 40. The clamp gives a strip lower than it is
    // wide one frame and keeps the count within a uint8_t.
    const auto frames = static_cast<uint8_t>(std::clamp(height / width, 1, 255));
    light->FramesInStrip = frames;
    light->LastFrame = frames;
    light->FrameHeight = height / frames;
  }
  return light;
}

std::unique_ptr<TLight> StripLight(const std::string& name, int32_t interval, uint8_t frames,
                                   int32_t x, int32_t y) {
  std::unique_ptr<TLight> light = MakeFigureLight(name, interval, frames, x, y);
  light->Loop = 0;
  return light;
}

void PlayEffectSound(const char* file) {
  Call(FigureNeighbours.PlaySound, std::string(file));
}

// The offset of a point 50 pixels away in facing `direction` (0 up, then anticlockwise).
TPoint FacingOffset(uint8_t direction) {
  static constexpr std::array<TPoint, 8> kSteps = {{
      {0, -kRisingDistance},
      {-kRisingDiagonal, -kRisingDiagonal},
      {-kRisingDistance, 0},
      {-kRisingDiagonal, kRisingDiagonal},
      {0, kRisingDistance},
      {kRisingDiagonal, kRisingDiagonal},
      {kRisingDistance, 0},
      {kRisingDiagonal, -kRisingDiagonal},
  }};
  return kSteps[direction % 8];
}

}  // namespace

// Replaces a light that is still running and starts its ten seconds anew.
void TBasePlayer::StartTenSecondLight() {
  TenSecondLight = SquareFramedLight("S40011", 150, ScreenX, ScreenY - kTenSecondAbove, true);
  TenSecondStart = platform::GetClock().GetTickCount();
}

void TBasePlayer::DrawTenSecondLight(const TDrawTarget& target) {
  if (!TenSecondLight) return;
  if (IsTickElapsed(kTenSecondMs, TenSecondStart)) {
    TenSecondLight.reset();
    return;
  }
  // Set again at each draw, so the light follows the walking figure.
  TenSecondLight->X = ScreenX;
  TenSecondLight->Y = ScreenY - kTenSecondAbove;
  TenSecondLight->UpdateAndDraw(target, true);
}

// A frame count of 0 tells DrawLightShow to cut the third strip into square frames. An unknown
// kind, or kind 1 with a variant outside 1 to 4, gives empty strip names, and then only the two
// opening lights play.
TLightShowKind LightShowKindOf(uint8_t kind, uint8_t variant) {
  switch (kind) {
    case 1:
      if (variant == 1 || variant == 4) return {"S40004", 150, 0, "", 0};
      if (variant == 2) return {"S40002", 150, 0, "", 0};
      if (variant == 3) return {"S40003", 150, 0, "", 0};
      return {};
    case 2:
      return {"S40001", 150, 0, "", 100};
    case 3:
      return {"S40010", 150, 5, "", 80};
    case 4:
      return {"S40001", 150, 0, "S40013", 100};
    default:
      return {};
  }
}

// Frees all four lights first, so a restart in mid-show leaves none of the previous kind's. Only
// the two opening lights are made here; DrawLightShow makes the others at the seventh step.
void TBasePlayer::StartLightShow(uint8_t kind, uint8_t variant) {
  for (auto& light : ShowLights) light.reset();
  ShowStart = {ScreenX, ScreenY - kShowStartAbove};
  ShowLights[0] = StripLight("s51016L", 280, 6, ShowStart.X, ShowStart.Y);
  ShowLights[1] = StripLight("S50616L", 280, 6, ShowStart.X, ShowStart.Y);
  ShowKind = LightShowKindOf(kind, variant);
  ShowSteps = 0;
  ShowStartTick = platform::GetClock().GetTickCount();
}

void TBasePlayer::DrawLightShow(const TDrawTarget& target) {
  // With no light left the show is over. The opening lights have 6 frames of 280 ms, 1680 ms in
  // all, and so outlast the drop at 1400 ms; if both ended sooner, this return would skip it.
  if (!ShowLights[0] && !ShowLights[1] && !ShowLights[2] && !ShowLights[3]) return;
  const uint32_t elapsed = platform::GetClock().GetTickCount() - ShowStartTick;
  if (elapsed >= kShowMs) {
    for (auto& light : ShowLights) light.reset();
    return;
  }
  // Each 200 ms step sounds; the seventh drops the kind's lights at the figure.
  while (ShowSteps < kShowDropStep && elapsed >= (ShowSteps + 1u) * kShowStepMs) {
    // The loop catches up after a slow frame: at 650 ms with one step done, steps 2 and 3 both
    // sound now.
    ++ShowSteps;
    if (ShowSteps < kShowDropStep) {
      PlayEffectSound("Sound\\SEB0077.wav");
      continue;
    }
    PlayEffectSound("Sound\\SEB0051.wav");
    // Uses the figure's present place and not ShowStart, as it may have walked on since.
    const int32_t y = ScreenY - ShowKind.Height;
    if (!ShowKind.Third.empty()) {
      ShowLights[2] =
          ShowKind.ThirdFrames == 0
              ? SquareFramedLight(ShowKind.Third, ShowKind.Interval, ScreenX, y, false)
              : StripLight(ShowKind.Third, ShowKind.Interval, ShowKind.ThirdFrames, ScreenX, y);
    }
    if (!ShowKind.Fourth.empty()) ShowLights[3] = StripLight(ShowKind.Fourth, 126, 6, ScreenX, y);
  }
  for (size_t i = 0; i < ShowLights.size(); ++i) {
    std::unique_ptr<TLight>& light = ShowLights[i];
    if (!light) continue;
    if (i < 2) {
      // The opening lights climb 3 pixels per draw from where they began, while the dropped ones
      // below follow the figure.
      light->Y -= kShowClimb;
    } else {
      light->X = ScreenX;
      light->Y = ScreenY - ShowKind.Height;
    }
    // A result of 0 frees the light, which lets the check at the top end the show early.
    if (light->UpdateAndDraw(target, true) == 0) light.reset();
  }
}

void TBasePlayer::StartBalloonEffect() {
  // Adding 4 turns the facing round: a figure facing up (0) gets direction 4, so the light starts
  // 50 pixels below it.
  const TPoint offset = FacingOffset(static_cast<uint8_t>((PoseDirection(Frame) + 4) % 8));
  RisingLight = SquareFramedLight("S40015", 150, ScreenX + offset.X, ScreenY + offset.Y, true);
  RisingLightStart = platform::GetClock().GetTickCount();
}

void TBasePlayer::StartRisingLight() {
  StartBalloonEffect();
  PlayEffectSound("sound\\9911.wav");
  PlayEffectSound("sound\\SEB0088.wav");
}

void TBasePlayer::DrawRisingLight(const TDrawTarget& target) {
  if (!RisingLight) return;
  if (IsTickElapsed(kRisingMs, RisingLightStart)) {
    RisingLight.reset();
    return;
  }
  // After its start the light climbs by itself and no longer follows the figure.
  RisingLight->Y -= kRisingClimb;
  RisingLight->UpdateAndDraw(target, true);
}
