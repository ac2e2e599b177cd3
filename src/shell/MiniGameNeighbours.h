#pragma once
// The running mini-game: one fact that the input, the sounds, the map, the figures, the items
// and the windows ask alike. The mini-games fill it at start-up.
#include <cstdint>

#include "support/seam.h"

struct TMiniGameNeighbours {
  // The running mini-game's op (its number), 0 while none runs (default 0).
  TSeam<uint8_t()> RunningOp;
};

extern TMiniGameNeighbours MiniGameNeighbours;

// The running mini-game's op, 0 while none runs.
uint8_t RunningMiniGame();
