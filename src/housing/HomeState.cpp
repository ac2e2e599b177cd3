/*
 * Answers where the player stands from the global player and the utensil manager, and owns the
 * player's furniture grid. The grid is built on first request and replaced by NewPlayerHomeGrid,
 * so a reference from PlayerHomeGrid must not be kept across that call.
 */
#include "housing/HomeState.h"

#include <memory>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "housing/RE_Furniture.h"
#include "housing/UtensilManage.h"
#include "world/GameFunctions.h"

namespace {

std::unique_ptr<TRE_FurnitureMng>& GridHolder() {
  static std::unique_ptr<TRE_FurnitureMng> grid;
  return grid;
}

}  // namespace

TRE_FurnitureMng& PlayerHomeGrid() {
  std::unique_ptr<TRE_FurnitureMng>& grid = GridHolder();
  if (!grid) {
    grid = std::make_unique<TRE_FurnitureMng>();
    grid->StandardSetup(nullptr);
  }
  return *grid;
}

void NewPlayerHomeGrid(const TFItem* items) {
  auto grid = std::make_unique<TRE_FurnitureMng>();
  grid->StandardSetup(items);
  GridHolder() = std::move(grid);
  // The manager holds a bare pointer to the grid just freed, so it must be pointed at the new one
  // here.
  UtensilManage.Grid = GridHolder().get();
  UtensilManage.Items = items;
}

int32_t HomeOwnerId() {
  return UtensilManage.OwnerId;
}

bool InOwnHome() {
  return g_Player && IsHomeScene(g_Player->SceneId) && UtensilManage.OwnerId != 0 &&
         UtensilManage.OwnerId == g_Player->Id;
}

bool OnHouseFloor() {
  return g_Player && IsHomeScene(g_Player->SceneId) && IsHomeIndoorFloor(g_Player->HomeFloor);
}

bool OnSpecialFloor() {
  return g_Player && IsHomeScene(g_Player->SceneId) && !IsHomeIndoorFloor(g_Player->HomeFloor);
}

bool HomeRoomFor(int count, uint16_t itemId) {
  // Filling the copy lets the next turn see the pieces placed before it: with one slot free, a
  // count of 2 fails on the second turn.
  TRE_FurnitureMng copy = PlayerHomeGrid();
  for (int i = 0; i < count; ++i) {
    const int slot = copy.GetFreeSlot();
    if (slot == 0) return false;
    FurnitureRecord r;
    r.ItemId = itemId;
    r.Retained = 1;
    copy.SetRecord(slot, r);
    ++copy.Count;
  }
  return true;
}

bool OwnerBathesIn(int32_t ownerId, uint16_t number) {
  for (int slot = 1; slot <= kSceneHumans; ++slot) {
    const TPlayers* figure = SceneHuman(slot);
    if (figure && figure->Id == ownerId)
      return figure->Bathing != 0 && figure->UseUtensil == number;
  }
  return false;
}
