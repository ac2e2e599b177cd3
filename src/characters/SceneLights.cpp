/*
 * Keeps the scattered one-shot lights in a single list, g_Lights, and steps and draws them on each
 * DrawSceneLights call. AddSceneLightPair starts a spark and its glow, a spark near its end asks
 * for another pair, and a finished light leaves the list. ArriveScene empties the list.
 */
#include "characters/SceneLights.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "graphics/DZ_Light.h"
#include "platform/clock.h"
#include "support/numeric_helpers.h"
#include "world/CY_Map.h"

namespace {

constexpr int32_t kSpark = 10248;
constexpr int32_t kGlow = 10001;
constexpr int32_t kOneShotMs = 50;
constexpr uint8_t kSparkFrames = 80;
constexpr uint8_t kGlowFrames = 30;
constexpr int32_t kSparkOffsetX = 6;
constexpr int32_t kGlowDrop = 87;
constexpr int32_t kSpawnAfter = 76;
constexpr uint32_t kSpawnSpread = 50;
// Sparks set one another off without end; the list stays bounded whatever the server sends.
constexpr size_t kMostLights = 400;

std::vector<TSceneLight> g_Lights;

void AddLight(int32_t number, uint8_t frames, int32_t x, int32_t y) {
  // At the limit the new light is dropped and the older ones play on; a pair added at 399 lights
  // gets its spark but no glow.
  if (g_Lights.size() >= kMostLights) return;
  TSceneLight light;
  light.Light = MakeOneShotLight(number, frames);
  light.Number = number;
  light.MapX = x;
  light.MapY = y;
  g_Lights.push_back(std::move(light));
}

}  // namespace

std::unique_ptr<TLight> MakeOneShotLight(int32_t number, uint8_t frames) {
  TLightSetup setup;
  setup.Name = "S" + std::to_string(number);
  setup.FrameInterval = kOneShotMs;
  setup.Alpha = 255;
  setup.Motion = kLightOneShot;
  setup.FramesInStrip = frames;
  setup.FirstFrame = 1;
  setup.LastFrame = frames;
  auto light = std::make_unique<TLight>();
  light->InitLight(setup);
  return light;
}

bool DrawOneShotAt(TLight& light, int32_t mapX, int32_t mapY, const TDrawTarget& target) {
  // A cut-scene may move the view's origin, and a map NPC's point may lie, at either end of
  // the range.
  light.X = ClampToInt32(int64_t{mapX} - (Map ? Map->ViewX : 0));
  // Subtracted in 64 bits and then clamped, since 2,147,483,647 less a view origin of -1 would
  // overflow 32 bits.
  light.Y = ClampToInt32(int64_t{mapY} - (Map ? Map->ViewY : 0));
  // A one-shot light past its last frame switches itself off (number 0) and stays so.
  return light.UpdateAndDraw(target, true) != 0 && light.Number != 0;
}

void AddSceneLightPair(int32_t x, int32_t y) {
  AddLight(kSpark, kSparkFrames, x + kSparkOffsetX, y);
  AddLight(kGlow, kGlowFrames, x, y + kGlowDrop);
}

void DrawSceneLights(const TDrawTarget& target) {
  // New pairs wait here until the loop ends, because adding to g_Lights inside it could move the
  // list and leave the reference s dangling.
  std::vector<std::pair<int32_t, int32_t>> spawns;
  for (size_t n = 0; n < g_Lights.size();) {
    TSceneLight& s = g_Lights[n];
    if (s.Number == kSpark) --s.MapY;  // the spark rises
    const bool running = DrawOneShotAt(*s.Light, s.MapX, s.MapY, target);
    // Spawned limits a spark to one successor; the counter stays above 76 for several steps.
    if (s.Number == kSpark && !s.Spawned && s.Light->FrameCounter > kSpawnAfter) {
      s.Spawned = true;
      platform::Clock& clock = platform::GetClock();
      spawns.emplace_back(s.MapX + static_cast<int32_t>(clock.Random(kSpawnSpread)),
                          s.MapY + static_cast<int32_t>(clock.Random(kSpawnSpread)));
    }
    if (running) {
      ++n;
    } else {
      // The next light moves into place n, so n must not advance.
      g_Lights.erase(g_Lights.begin() + static_cast<std::ptrdiff_t>(n));
    }
  }
  for (const auto& [x, y] : spawns) {
    // The parent's x already includes kSparkOffsetX, so it is not added again here.
    AddLight(kSpark, kSparkFrames, x, y);
    AddLight(kGlow, kGlowFrames, x, y + kGlowDrop);
  }
}

void ClearSceneLights() {
  g_Lights.clear();
}

const std::vector<TSceneLight>& SceneLights() {
  return g_Lights;
}
