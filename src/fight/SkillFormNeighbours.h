#pragma once
// What the skill window reaches of the windows that take a dragged skill: the hot-key bar's
// slots and the auto-play window's method keys. An empty entry answers "not one of them",
// so the drop does nothing.
#include <cstdint>
#include <functional>

#include "support/seam.h"

class TSe_GrBasic;

struct TSkillFormNeighbours {
  // The skill dropped on `target`: true when it was a hot-key slot, which then holds it on
  // the current page and tells the server.
  TSeam<bool(TSe_GrBasic* target, uint16_t skillId)> DropOnHotKey;
  // The same for a method key of the auto-play window.
  TSeam<bool(TSe_GrBasic* target, uint16_t skillId)> DropOnAutoPlayKey;
};

extern TSkillFormNeighbours SkillFormNeighbours;
