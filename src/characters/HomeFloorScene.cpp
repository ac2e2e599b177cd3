// The scene figure manager's passes on a home's indoor floor: the figures are listed with
// their home-grid cells each frame and drawn, passed by the emblem pass and given their
// overlays by the cell walk instead of the sorted list.
#include <cstdint>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/HomeFloorWalk.h"
#include "graphics/draw_target.h"
#include "shell/DZ_Ctrl.h"
#include "shell/MiniGameNeighbours.h"
#include "world/GameFunctions.h"

namespace {

constexpr int32_t kHomeFloorSceneScenePetBias = 10;

// The home grid while the player stands on an indoor floor of a home that has one.
const THomeGrid* IndoorGrid() {
  if (!Ask(FigureNeighbours.HomeIndoorFloor, false)) return nullptr;
  return Ask(FigureNeighbours.HomeGrid, static_cast<const THomeGrid*>(nullptr));
}

// A figure's entry: its cell under its place, or, seated on a piece, the seat item's own
// cell (39025) or the far corner of the piece, so that the seat's front lies over its legs.
THomeEntry EntryOf(const THomeGrid& grid, const THuman& figure, int32_t index, uint8_t kind) {
  THomeEntry entry;
  entry.Index = index;
  entry.Kind = kind;
  TPoint cell = Ask(FigureNeighbours.HomeCellAt, TPoint{}, figure.PosX, figure.PosY);
  const int seat = figure.UseUtensil;
  if (const THomePiece* piece = seat >= 1 && seat <= kHomeSlots ? grid.Piece(seat) : nullptr) {
    cell = piece->Item == kHomeSeatItem ? TPoint{piece->X, piece->Y} : piece->FarCorner();
    entry.Seat = static_cast<uint8_t>(seat);
  }
  // A cell outside the grid stays outside: the walk leaves it out.
  if (InHomeGrid(cell.X, cell.Y)) {
    entry.CellX = static_cast<uint8_t>(cell.X);
    entry.CellY = static_cast<uint8_t>(cell.Y);
  }
  return entry;
}

}  // namespace

THuman* THumManage::HomeFigure(const THomeEntry& entry) const {
  switch (entry.Kind) {
    case kObjectPlayer:
      return g_Player;
    case kObjectHuman:
      return SceneHuman(entry.Index);
    case kObjectPet:
      if (entry.Index <= kHomeFloorSceneScenePetBias)
        return g_Player ? g_Player->Pet(entry.Index) : nullptr;
      if (TPlayers* owner = SceneHuman(entry.Index - kHomeFloorSceneScenePetBias);
          owner && owner->CurPetSlot)
        return owner->Pet(1);
      return nullptr;
    default:
      return nullptr;
  }
}

void THumManage::DrawHomeScene(const THomeGrid& grid, const TDrawTarget& target) {
  HomeWalk.Clear();
  if (!g_Player || SceneReady == 0) return;
  Call(FigureNeighbours.DrawHomeCoverings, target);
  Call(FigureNeighbours.TrackHomeMouse);
  const uint8_t floor = g_Player->HomeFloor;
  HomeWalk.Add(EntryOf(grid, *g_Player, 0, kObjectPlayer));
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    const TFollowNpc* pet = g_Player->Pet(slot);
    if (pet && pet->Shown != 0 && pet->Present != 0)
      HomeWalk.Add(EntryOf(grid, *pet, slot, kObjectPet));
  }
  for (int slot = 1; slot <= TopIndex && slot <= kSceneHumans; ++slot) {
    const TPlayers* figure = SceneHuman(slot);
    if (!figure || figure->HomeFloor != floor) continue;
    HomeWalk.Add(EntryOf(grid, *figure, slot, kObjectHuman));
    if (const TFollowNpc* pet = figure->CurPetSlot != 0 ? figure->Pet(1) : nullptr)
      HomeWalk.Add(EntryOf(grid, *pet, slot + kHomeFloorSceneScenePetBias, kObjectPet));
  }
  THomeWalkSteps steps;
  steps.Flat = [&target](int slot) { Call(FigureNeighbours.DrawHomePiece, slot, 0, 0, target); };
  steps.Whole = steps.Flat;
  steps.Slice = [&target](int slot, int column, int row) {
    Call(FigureNeighbours.DrawHomePiece, slot, column, row, target);
  };
  steps.Pillar = [&target](int x, int y) { Call(FigureNeighbours.DrawHomePillar, x, y, target); };
  steps.Figure = [this, &target](THomeEntry& entry) {
    THuman* figure = HomeFigure(entry);
    if (!figure) return;
    if (entry.Kind == kObjectPet) {
      auto& pet = static_cast<TFollowNpc&>(*figure);
      pet.DrawInScene(target);
      pet.DrawEmotion(target);
    } else {
      static_cast<TBasePlayer&>(*figure).DrawInScene(target);
    }
  };
  steps.SeatFront = [&target](int slot, const THomeEntry&) {
    Call(FigureNeighbours.DrawSeatFront, slot, target);
  };
  HomeWalk.DrawScene(grid, floor, steps);
  Call(FigureNeighbours.DrawHomeDrag, target);
}

void THumManage::DrawEmblems(const TDrawTarget& target) {
  if (!g_Player) return;
  if (const THomeGrid* grid = IndoorGrid()) {
    HomeWalk.WalkMarks(*grid, g_Player->HomeFloor, 1, [this, &target](THomeEntry& entry) {
      if (entry.Kind == kObjectPlayer || entry.Kind == kObjectHuman) {
        if (THuman* figure = HomeFigure(entry))
          static_cast<TBasePlayer&>(*figure).DrawEmblem(target);
      }
    });
    return;
  }
  if (EmblemsOn == 0 || RunningMiniGame() != 0 || Ask(FigureNeighbours.QuizShown, false) ||
      (FCtrl && FCtrl->MovieMode != 0)) {
    return;
  }
  const bool home = IsHomeScene(g_Player->SceneId);
  for (int position = 1; position <= DrawCount; ++position) {
    const TDrawEntry& entry = DrawList[static_cast<size_t>(position)];
    if (entry.Kind == kObjectPlayer) {
      g_Player->DrawEmblem(target);
    } else if (entry.Kind == kObjectHuman) {
      TPlayers* figure = SceneHuman(entry.Index);
      if (figure && (!home || figure->HomeFloor == g_Player->HomeFloor)) figure->DrawEmblem(target);
    }
  }
}

void THumManage::DrawHomeOverlays(const THomeGrid& grid, const TDrawTarget& target) {
  if (!g_Player) return;
  HomeWalk.WalkMarks(grid, g_Player->HomeFloor, 2, [this, &target](THomeEntry& entry) {
    THuman* figure = HomeFigure(entry);
    if (!figure) return;
    if (entry.Kind == kObjectPet) {
      figure->DrawOverlay(target);
    } else {
      static_cast<TBasePlayer&>(*figure).DrawAttachmentOverlays(target, true, true);
    }
  });
  Call(FigureNeighbours.DrawHomeLabels, target);
}
