#pragma once
// A piece dragged over a house floor: the cell it would be let go on, worked out every frame
// from the centre of the dragged picture, with the walls and pillars a wall piece snaps to
// and the level a stacking piece comes to rest on.
#include <cstdint>
#include <functional>
#include <string_view>

#include "housing/RE_Furniture.h"
#include "support/geometry.h"

class TSe_DragItem;
class TSe_HInputDevice;
struct TDrawTarget;

// A piece at map point (x, y) lies within the player's reach: 170 pixels each way.
bool PieceInReach(int32_t x, int32_t y);
// The map view's origin ((0, 0) without a map).
TPoint PieceViewOrigin();

// The wall and pillar positions of a floor: column 0..16 and row 0..24 stand for the scene
// cell (column + 28, row + 26); column 0 is the wall line left of the floor, and the back
// wall's line lies just behind the floor's first row.
int BackWallRow(const TRE_FurnitureMng& grid, int floor);

// The positions' hit tests: a wall position against the wall picture standing on it
// (`backWall`: on the back wall's line), an inner position against the pillar standing
// there (none: no pillar). Each answers whether the mouse is over it.
struct TWallSpotTests {
  std::function<bool(int column, int row, bool backWall)> Wall;
  std::function<bool(int column, int row)> Pillar;
};

// Clears `WallSpot`, then walks the positions of the floor from the front (row 24, column
// 16) to the back wall, the corner of the two walls left out: the first whose piece
// reports the mouse becomes `WallSpot` and true is answered.
bool FindWallSpot(TSe_DragItem& drag, const TRE_FurnitureMng& grid, int floor,
                  const TWallSpotTests& tests);

// The home cell under the centre of the dragged picture (map view added, level 1). A wall
// piece near the walls takes the cell beside the wall spot that is free on that side, at
// its wall level (`wallLevel` 0: nothing stored); a stacking piece takes the lowest level at
// which its whole footprint is free or rests on carriers. `mouse` picks the side of a spot
// free on both. `CellScreen` follows the cell. A drag of anything but a home piece keeps
// its cell.
void UpdateHomeCell(TSe_DragItem& drag, const TRE_FurnitureMng& grid, int floor, TPoint view,
                    TPoint mouse, int wallLevel, uint16_t ownNumber);

// The filled drag item held by the mouse as a home piece: the input device drags it and
// its release sets it down through the utensil manager.
void HoldHomePiece(TSe_DragItem& drag);

// The scene's step while a home piece is dragged on a house floor: the wall spot, the cell
// and the held piece drawn standing on it (a wall piece in its picture for that wall).
void DragOverHome(TSe_HInputDevice& input, const TDrawTarget& target);
// Each frame of a house floor, before its pieces are drawn: the pillar being edited under the
// mouse becomes the object under it, else the goods on a piece or the piece itself.
void TrackHomeMouse(TSe_HInputDevice& input);
