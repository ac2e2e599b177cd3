/*
 * Holds the mini-game hook and answers 0 while it is unset.
 */
#include "shell/MiniGameNeighbours.h"

#include "support/seam_calls.h"

TMiniGameNeighbours MiniGameNeighbours;

uint8_t RunningMiniGame() {
  return Ask(MiniGameNeighbours.RunningOp, uint8_t{0});
}
