#pragma once
// What the main screen's shared checks and procedures ask of windows and managers built
// above them or later; an empty entry answers the default its comment states.
#include <cstdint>
#include <functional>

struct THudNeighbours {
  // The trade-lock window exists and has its lock loaded (false: no lock refuses anything).
  std::function<bool()> TradeLockLoaded;
  // The battle-royale scenes and the castle siege areas (false for every scene).
  std::function<bool(uint16_t sceneId)> BattleRoyaleScene;
  std::function<bool(uint16_t sceneId)> SiegeArea;
  // A window of the careers, points shop, park, notice board, cash machines or furniture
  // mail that takes every press while it is up (false).
  std::function<bool()> BlockingWindowShown;
};
extern THudNeighbours HudNeighbours;
