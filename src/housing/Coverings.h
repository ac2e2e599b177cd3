#pragma once
// The floor and wall coverings of a home: which corner piece goes with a wall covering, and
// where the covering pictures fall on a house floor (at the anchors of the pillar grid).
#include <cstdint>
#include <functional>
#include <vector>

#include "support/geometry.h"

// The corner item of a wall covering item; 0 when the table does not list the item.
uint16_t WallCornerOf(uint16_t wallItem);

// One picture of the coverings: drawn colour-keyed at (X, Y) of the frame, or once more
// blended with `Light` (not 0) over a wall spot the dragged piece would take.
struct TCoveringDraw {
  int32_t Picture = -1;
  int32_t X = 0;
  int32_t Y = 0;
  int Light = 0;
  bool operator==(const TCoveringDraw&) const = default;
};

// What the drag item would hang on a wall: its pillar point (column, row) and its
// footprint (already exchanged for a turned piece); `Shown` false: no highlight.
struct TCoveringDrop {
  bool Shown = false;
  int32_t Column = 0;
  int32_t Row = 0;
  int32_t Width = 0;
  int32_t Depth = 0;
};

// The pictures and their sizes the coverings are drawn with.
struct TCoveringPictures {
  int32_t Floor = -1;
  TPoint FloorSize;
  int32_t Wall = -1;
  int32_t WallTurned = -1;
  TPoint WallSize;  // the side wall's turned picture is placed by these sizes too
};

// The map point of the pillar grid's (column, row), 1-based inside the floor.
using TAnchorOf = std::function<TPoint(int column, int row)>;

// The coverings of a floor whose rectangle (scene cells) is `floor`, in drawing order: the
// floor tiles (one per 4 x 3 pillar cells and the extra band), then the back wall and its
// highlight, then the side wall and its highlight. A picture of -1 is left out with its part.
std::vector<TCoveringDraw> CoveringDraws(const TRect& floor, const TCoveringPictures& pictures,
                                         const TCoveringDrop& drop, TPoint view,
                                         const TAnchorOf& anchor);
