#pragma once
// Place names of the vehicle teleporter and the destinations of the global-map teleport.
// The name lists keep an empty entry 0: the position of a name in a shown list plus one is
// its destination number.
#include <cstdint>
#include <string_view>

#include "support/ConstTable.h"

// Towns offered for vehicles of list kind 1.
extern const std::string_view TownNames[20];
// The two sea layers offered to the submarine (list kind 2).
extern const std::string_view SeaLayerNames[3];
// The planets offered to the landing craft (list kind 3).
extern const std::string_view PlanetNames[4];

struct TMagicMapTarget {
  std::int32_t Reserved;
  std::int32_t SceneId;
  std::int32_t X;  // map position in pixels
  std::int32_t Y;
};

// Places 1 to 40 of the global map; record 0 (all zero) is "no destination".
extern const TMagicMapTarget MagicMapTargets[41];
