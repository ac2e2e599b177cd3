#pragma once
// What the map, its ground objects and the door lights read of the local player and of the
// subsystems built above the world. The figures keep the player's view up to date; every
// other owner fills in its entry when it lands, and until then an empty entry answers the
// default noted.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "support/geometry.h"
#include "support/seam.h"

// The local player as the map sees it.
class TMapPlayerView {
 public:
  uint16_t SceneId() const { return sceneId_; }
  TPoint MapPosition() const { return mapPosition_; }
  // The last movement step, in map pixels.
  TPoint Step() const { return step_; }
  TPoint ScreenPosition() const { return screenPosition_; }
  // The home floor number, 0..4.
  uint8_t HomeFloor() const { return homeFloor_; }
  // While the player rides as the passenger of a figure that drives: the driver's step.
  std::optional<TPoint> DriverStep() const { return driverStep_; }
  // The player's egg-event flag (the event announcements switch it) and wedding flag (the
  // marriage messages), which the scene effects read.
  bool DropEventOn() const { return dropEventOn_; }
  bool WeddingOn() const { return weddingOn_; }

  void SetScene(uint16_t sceneId) { sceneId_ = sceneId; }
  void SetMapPosition(int32_t x, int32_t y) { mapPosition_ = {x, y}; }
  void SetStep(int32_t dx, int32_t dy) { step_ = {dx, dy}; }
  void SetScreenPosition(int32_t x, int32_t y) { screenPosition_ = {x, y}; }
  void SetHomeFloor(uint8_t floor) { homeFloor_ = floor; }
  void SetDriverStep(std::optional<TPoint> step) { driverStep_ = step; }
  void SetDropEventOn(bool on) { dropEventOn_ = on; }
  void SetWeddingOn(bool on) { weddingOn_ = on; }

 private:
  uint16_t sceneId_ = 0;
  TPoint mapPosition_;
  TPoint step_;
  TPoint screenPosition_;
  uint8_t homeFloor_ = 0;
  std::optional<TPoint> driverStep_;
  bool dropEventOn_ = false;
  bool weddingOn_ = false;
};

// The colour wash of a film's current segment, with the segment numbers: the wash bytes are
// the current segment's while it lies within the film's table (current <= last).
struct TFilmWash {
  int32_t CurrentSegment = 0;
  int32_t LastSegment = -1;
  uint8_t Alpha = 0;
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
};

extern TMapPlayerView MapPlayer;

struct TMapNeighbours {
  // The event manager's floor state of a floor number 0..4, which a server message sets with
  // the player's home floor (default 0).
  TSeam<uint8_t(uint8_t floor)> FloorState;
  // Whether the puzzle game is active (default: no; the running mini-game is
  // RunningMiniGame()).
  TSeam<bool()> PuzzleActive;
  // The tile-map mini-map window: the layer's columns, rows and the low byte of the ground
  // object record count; and its hide (default nothing).
  TSeam<void(uint8_t columns, uint8_t rows, uint8_t objects)> SetTileMap;
  TSeam<void()> HideTileMap;
  // The world mini-map window: shows a scene; and its hide (default nothing).
  TSeam<void(uint16_t sceneId)> ShowWorldScene;
  TSeam<void()> HideWorldMap;
  // The window-group manager's hiding of the house and furniture windows (default nothing).
  TSeam<void()> HideHouseForms;
  // Sets the player's count of fights started on the current map back to 0.
  TSeam<void()> ResetFightCount;
  // The housing's snow utensil: whether the home's indoor floor holds it (default no).
  TSeam<bool()> HasSnowUtensil;
  // The ground items: the landed mark of the ground item at an index 0..255, which a candy
  // falling onto it sets (default nothing).
  TSeam<void(int32_t index)> SetLanded;
  // The cut-scene player, while the controller's cut-scene mode is 1, 3 or 4: the film's
  // camera position plus its shake offset, and its current segment's wash (default: no
  // film, both empty).
  TSeam<std::optional<TPoint>()> FilmCamera;
  TSeam<std::optional<TFilmWash>()> FilmWash;
  // The developer test panel's ground colour, red, green and blue; while all three are 0
  // the frame is drawn in the map's own colour.
  uint8_t TestRed = 0;
  uint8_t TestGreen = 0;
  uint8_t TestBlue = 0;
};

extern TMapNeighbours MapNeighbours;

// The entries' answers, their defaults included.
uint8_t NeighbourFloorState(uint8_t floor);
bool NeighbourPuzzleActive();
// A mini-game runs or the puzzle game is active: the ground and the door lights rest.
bool NeighbourGameCovers();
uint8_t NeighbourMovieMode();
bool NeighbourHasSnowUtensil();
// The film's camera and wash while a film plays (cut-scene mode 1, 3 or 4); empty otherwise.
std::optional<TPoint> NeighbourFilmCamera();
std::optional<TFilmWash> NeighbourFilmWash();
// The player's home floor state: 0 and 1 the house floors, 2..4 the special floors.
uint8_t PlayerHomeFloorState();
// The house size kind that the event manager keeps for the player's floor (the home map's
// pieces follow it).
uint8_t PlayerFloorSizeKind();
