#pragma once
// The pet and utensil stalls' install fills seams of several folders and the loader's makers;
// a test that installs them empties them again.
#include "characters/FigureDataNeighbours.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/PetMessageNeighbours.h"
#include "hud/HudNeighbours.h"
#include "items/EquipNeighbours.h"
#include "items/ItemNeighbours.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"

namespace trade_testing {

inline void ForgetStallSeams() {
  FigureMessageNeighbours = {};
  FigureDataNeighbours = {};
  PetMessageNeighbours = {};
  EquipNeighbours = {};
  HudNeighbours = {};
  ItemNeighbours = {};
  FlowSteps.CloseWorkForms.Clear();
  ClearLoaderMakers();
}

}  // namespace trade_testing
