/*
 * Places, animates and draws the glows at a scene's doors. AddLight fills the slots from 1 upward
 * and measures the strip through the picture cache; DrawLights picks the lights whose point is on
 * the screen. Drawing is also what advances a light's frame, so one off the screen stands still
 * until it comes back.
 */
#include "world/CY_Door.h"

#include "graphics/se_BmpCacheAndDraw.h"
#include "shell/DZ_GameGlobals.h"
#include "support/elapsed_time.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"

TCY_Door* CY_Door = nullptr;

namespace {

constexpr TDoorLightKind kDoorLights[] = {
    {"DoorLight", 13, 300, 24},
    {"SmallDoorLight", 4, 300, 24},
};

}  // namespace

const TDoorLightKind* DoorLightOfKind(uint8_t doorKind) {
  // Kinds count from 1 and the table from 0, so kind 2 reads entry 1.
  return doorKind == 1 || doorKind == 2 ? &kDoorLights[doorKind - 1] : nullptr;
}

void TCY_DoorLight::Draw(const TMap& map, const TDrawTarget& target) {
  const int32_t top = Frame * FrameHeight;
  if (CachePicDB) {
    CachePicDB->DrawPicRectAlpha(PicIndex, MapCoord(int64_t{X} - map.ViewX - FrameWidth / 2),
                                 MapCoord(int64_t{Y} + FrameHeight / 4 - map.ViewY - FrameHeight),
                                 TRect{0, top, FrameWidth, top + FrameHeight}, AlphaLevel, target);
  }
  // At most one frame passes per draw, however late the draw comes; after frame 12 of a 13-frame
  // strip comes frame 0.
  if (IsMsElapsed(static_cast<uint32_t>(FrameTime), FrameStamp)) {
    Frame = Frame >= FrameCount - 1 ? 0 : Frame + 1;
    FrameStamp = platform::GetClock().Now();
  }
}

TCY_Door::TCY_Door() {
  // ClearLights and DrawLights both start at slot 1, so this light is neither removed nor drawn.
  Lights[0] = std::make_unique<TCY_DoorLight>();
}

void TCY_Door::ClearLights() {
  for (int i = 1; i <= kMaxLights; ++i) Lights[i].reset();
  Count = 0;
}

void TCY_Door::AddLight(std::string_view picName, int32_t x, int32_t y, uint8_t frameCount,
                        int32_t frameTime, uint8_t alphaLevel) {
  if (Count >= kMaxLights) return;
  auto light = std::make_unique<TCY_DoorLight>();
  light->PicIndex = CachePicDB ? CachePicDB->GetPicIndex(picName) : -1;
  // A strip of no frames is one frame.
  light->FrameCount = frameCount == 0 ? 1 : frameCount;
  if (CachePicDB) {
    light->FrameWidth = CachePicDB->GetPicWidth(light->PicIndex);
    light->FrameHeight = CachePicDB->GetPicHeight(light->PicIndex) / light->FrameCount;
  }
  light->X = x;
  light->Y = y;
  light->AlphaLevel = alphaLevel;
  light->FrameTime = frameTime;
  Lights[++Count] = std::move(light);
}

void TCY_Door::DrawLights(const TMap& map, const TDrawTarget& target) {
  if (NeighbourGameCovers()) return;
  for (int i = 1; i <= kMaxLights; ++i) {
    TCY_DoorLight* light = Lights[i].get();
    // The sums are 64-bit so that a view near the integer limit does not overflow.
    if (light && map.ViewX <= light->X && int64_t{light->X} <= int64_t{map.ViewX} + ScreenWidth &&
        map.ViewY <= light->Y && int64_t{light->Y} <= int64_t{map.ViewY} + ScreenHeight) {
      light->Draw(map, target);
    }
  }
}
