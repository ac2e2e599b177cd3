#pragma once
// Door lights: the animated glows that mark the doors and portals of a scene. The event
// manager places one for every door of kind 1 or 2 when a scene's events are loaded; the
// frame draws those on the screen after the figures.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "graphics/draw_target.h"
#include "platform/clock.h"

class TMap;

// The light of a door kind: its picture strip, frames, milliseconds a frame and blend level.
struct TDoorLightKind {
  std::string_view PicName;
  uint8_t FrameCount;
  int32_t FrameTime;
  uint8_t AlphaLevel;
};

// Kind 1 "DoorLight" and kind 2 "SmallDoorLight"; null for any other kind.
const TDoorLightKind* DoorLightOfKind(uint8_t doorKind);

class TCY_DoorLight {
 public:
  // The strip's frame on the screen, standing on its point (a quarter of its height
  // reaching below it), then the next frame once its time is up.
  void Draw(const TMap& map, const TDrawTarget& target);

  int32_t X = 0;  // map pixels, the map's screen offsets included
  int32_t Y = 0;
  int32_t Frame = 0;
  platform::TDateTime FrameStamp = 0;
  int32_t PicIndex = -1;
  uint8_t AlphaLevel = 0;
  int32_t FrameTime = 0;
  uint8_t FrameCount = 1;
  int32_t FrameWidth = 0;
  int32_t FrameHeight = 0;
};

class TCY_Door {
 public:
  static constexpr int kMaxLights = 30;

  TCY_Door();

  void ClearLights();
  // Nothing once 30 lights are placed; a picture the cache does not know gives a light that
  // draws nothing.
  void AddLight(std::string_view picName, int32_t x, int32_t y, uint8_t frameCount,
                int32_t frameTime, uint8_t alphaLevel);
  // The lights whose point lies on the screen.
  void DrawLights(const TMap& map, const TDrawTarget& target);

  int32_t Count = 0;
  // Slots 1..Count hold the placed lights; slot 0 is never placed.
  std::array<std::unique_ptr<TCY_DoorLight>, kMaxLights + 1> Lights;
};

// The program's door lights, made by the main form's creation.
extern TCY_Door* CY_Door;
