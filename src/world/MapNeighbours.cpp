#include "world/MapNeighbours.h"

TMapPlayerView MapPlayer;
TMapNeighbours MapNeighbours;

namespace {

template <typename T, typename... Args>
T Answer(const std::function<T(Args...)>& entry, T fallback, Args... args) {
  return entry ? entry(args...) : fallback;
}

}  // namespace

uint8_t NeighbourFloorState(uint8_t floor) {
  return Answer<uint8_t, uint8_t>(MapNeighbours.FloorState, 0, floor);
}

uint8_t NeighbourMiniGameCode() {
  return Answer<uint8_t>(MapNeighbours.MiniGameCode, 0);
}

bool NeighbourPuzzleActive() {
  return Answer<bool>(MapNeighbours.PuzzleActive, false);
}

bool NeighbourGameCovers() {
  return NeighbourMiniGameCode() != 0 || NeighbourPuzzleActive();
}

uint8_t NeighbourMovieMode() {
  return Answer<uint8_t>(MapNeighbours.MovieMode, 0);
}

uint8_t NeighbourExpansionLevel() {
  return Answer<uint8_t>(MapNeighbours.ExpansionLevel, 0);
}

uint8_t NeighbourAccountKind() {
  return Answer<uint8_t>(MapNeighbours.PlayerAccountKind, 0);
}

bool NeighbourHasSnowUtensil() {
  return Answer<bool>(MapNeighbours.HasSnowUtensil, false);
}

namespace {

bool FilmPlays() {
  const uint8_t mode = NeighbourMovieMode();
  return mode == 1 || mode == 3 || mode == 4;
}

}  // namespace

std::optional<TPoint> NeighbourFilmCamera() {
  if (!FilmPlays()) return std::nullopt;
  return Answer<std::optional<TPoint>>(MapNeighbours.FilmCamera, std::nullopt);
}

std::optional<TFilmWash> NeighbourFilmWash() {
  if (!FilmPlays()) return std::nullopt;
  return Answer<std::optional<TFilmWash>>(MapNeighbours.FilmWash, std::nullopt);
}

uint8_t PlayerHomeFloorState() {
  return NeighbourFloorState(MapPlayer.HomeFloor());
}
