#include "world/MapNeighbours.h"

#include "support/seam_calls.h"

TMapPlayerView MapPlayer;
TMapNeighbours MapNeighbours;

uint8_t NeighbourFloorState(uint8_t floor) {
  return Ask(MapNeighbours.FloorState, 0, floor);
}

uint8_t NeighbourMiniGameCode() {
  return Ask(MapNeighbours.MiniGameCode, 0);
}

bool NeighbourPuzzleActive() {
  return Ask(MapNeighbours.PuzzleActive, false);
}

bool NeighbourGameCovers() {
  return NeighbourMiniGameCode() != 0 || NeighbourPuzzleActive();
}

uint8_t NeighbourExpansionLevel() {
  return Ask(MapNeighbours.ExpansionLevel, 0);
}

uint8_t NeighbourAccountKind() {
  return Ask(MapNeighbours.PlayerAccountKind, 0);
}
