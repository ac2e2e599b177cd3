#pragma once
// One-shot lights the server scatters over the scene (23/54): a rising spark over each
// point with a glow under it. A spark near its end sets off another close by, so a scene
// keeps glittering until the player leaves it.
#include <cstdint>
#include <memory>
#include <vector>

class TLight;
struct TDrawTarget;

struct TSceneLight {
  std::unique_ptr<TLight> Light;
  int32_t Number = 0;
  int32_t MapX = 0;
  int32_t MapY = 0;
  bool Spawned = false;
};

// A light of effect picture "S<number>", a strip of `frames` frames stepped every 50 ms, that
// plays once and then switches itself off.
std::unique_ptr<TLight> MakeOneShotLight(int32_t number, uint8_t frames);
// Steps and draws a one-shot light at a map point less the map view's origin; false once it
// has played its last frame (it never reports an end of its own).
bool DrawOneShotAt(TLight& light, int32_t mapX, int32_t mapY, const TDrawTarget& target);

// A spark at (x + 6, y) and a glow at (x, y + 87), map points.
void AddSceneLightPair(int32_t x, int32_t y);
// Steps and draws every light at its map point less the map view's origin; a light past its
// last frame goes.
void DrawSceneLights(const TDrawTarget& target);
// On every scene arrival.
void ClearSceneLights();
const std::vector<TSceneLight>& SceneLights();
