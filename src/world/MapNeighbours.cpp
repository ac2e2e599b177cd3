/*
 * Answers what the map asks about its surroundings by calling the entries of MapNeighbours, with
 * the default for an empty entry passed beside each call, and by reading the shared player view
 * and the controller.
 */
#include "world/MapNeighbours.h"

#include "shell/DZ_Ctrl.h"
#include "shell/MiniGameNeighbours.h"
#include "support/seam_calls.h"

TMapPlayerView MapPlayer;
TMapNeighbours MapNeighbours;

uint8_t NeighbourFloorState(uint8_t floor) {
  return Ask(MapNeighbours.FloorState, 0, floor);
}

bool NeighbourPuzzleActive() {
  return Ask(MapNeighbours.PuzzleActive, false);
}

bool NeighbourGameCovers() {
  // The puzzle entry is asked only when no mini-game runs.
  return RunningMiniGame() != 0 || NeighbourPuzzleActive();
}

uint8_t NeighbourMovieMode() {
  // Without a controller the mode is 0, so no film counts as playing and the film's camera and
  // wash stay empty.
  return FCtrl ? FCtrl->MovieMode : uint8_t{0};
}

bool NeighbourHasSnowUtensil() {
  return Ask(MapNeighbours.HasSnowUtensil, false);
}

namespace {

bool FilmPlays() {
  const uint8_t mode = NeighbourMovieMode();
  return mode == 1 || mode == 3 || mode == 4;
}

}  // namespace

std::optional<TPoint> NeighbourFilmCamera() {
  if (!FilmPlays()) return std::nullopt;
  return Ask(MapNeighbours.FilmCamera, std::optional<TPoint>());
}

std::optional<TFilmWash> NeighbourFilmWash() {
  if (!FilmPlays()) return std::nullopt;
  return Ask(MapNeighbours.FilmWash, std::optional<TFilmWash>());
}

uint8_t PlayerHomeFloorState() {
  return MapPlayer.HomeFloor();
}

uint8_t PlayerFloorSizeKind() {
  return NeighbourFloorState(MapPlayer.HomeFloor());
}
