#pragma once
// What walking asks of the parts built above the figures: the event manager, the home grid,
// the organisations, the bag's pending item uses, vehicles, the star-sky view and utensils.
// Each owner fills its entry in when it lands; until then an empty entry does nothing or
// answers the default noted.
#include <array>
#include <cstdint>
#include <functional>

#include "support/geometry.h"
#include "support/seam.h"

class TMapNpc;
class TPlayer;

// The event manager's hold of the player during a scene arrival is the scene's
// (`SceneNeighbours.EventHold`).
struct TWalkNeighbours {
  // The event manager's scripted walk of an NPC: takes the NPC on to its script's next point
  // when it stands on its target; answers whether it runs one for the NPC (no).
  TSeam<bool(TMapNpc& npc)> ScriptedWalk;
  // The event manager shows every event NPC (no).
  TSeam<bool()> ShowAllEventNpcs;
  // The battle-royale manager's running flag (0).
  TSeam<uint8_t()> BattleRoyaleRunning;
  // A bag item waiting for a target and a second pending item use are cancelled with their
  // requests (nothing).
  TSeam<void()> CancelPendingItemUses;
  // The player stands in a home scene on an indoor floor (no).
  TSeam<bool()> HomeIndoor;
  // The home grid's own search from one screen point to another: fills points 1..70 and
  // answers their count (0: none).
  TSeam<int(TPoint from, TPoint to, std::array<TPoint, 71>& points)> HomeFindPath;
  // A held household utensil released, an open piano window closed, a utensil or sports
  // utensil in use left (nothing).
  TSeam<void()> LeaveUtensils;
  // A repeated click at the water's edge boards or leaves a boat (nothing).
  TSeam<void(TPlayer& player)> WaterEdgeVehicle;
  // The star-sky view runs (no).
  TSeam<bool()> StarSystemRunning;
};

extern TWalkNeighbours WalkNeighbours;
