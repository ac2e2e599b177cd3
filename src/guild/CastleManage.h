#pragma once
// The least form of the castle siege and battle royale managers: the scene rules that trade,
// stalls, PK and the figure drawing ask before they act.
#include <cstdint>

class TCastleManage {
 public:
  static bool IsSiegeScene(uint16_t sceneId);
  // A siege scene, or one of the castles' surroundings.
  static bool IsSiegeArea(uint16_t sceneId);
  // A siege scene refuses trading and stalls: true there, after the notice that says so.
  static bool RefuseTradeInSiege(uint16_t sceneId);
  static bool RefuseStallInSiege(uint16_t sceneId);
};

class TBrManage {
 public:
  uint8_t Running = 0;  // 1 while the battle royale runs
  static bool IsBattleRoyaleScene(uint16_t sceneId);
};

extern TCastleManage* CastleManage;
extern TBrManage* BrManage;
