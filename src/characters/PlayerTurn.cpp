/*
 * Turns the controlled player and answers small questions about figures, keeping no state of its
 * own. What it needs to know of items and utensils is asked through the FigureNeighbours seams,
 * each with a default, and its changes go straight into the figures passed in.
 */
#include "characters/PlayerTurn.h"

#include "characters/DZ_Player.h"
#include "characters/FigureDataMessages.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "support/seam_calls.h"

namespace {

constexpr uint8_t kSitGroup = 46;
constexpr uint8_t kHidesOthers = 0x10;
constexpr uint8_t kPlayerTurnStaysVisible = 0x20;
constexpr int32_t kFirstSpecialNpc = 38001;
constexpr int32_t kLastSpecialNpc = 38006;
constexpr uint16_t kSkill14023 = 14023;
constexpr uint8_t kPlayerTurnInVehicle = 2;
constexpr uint8_t kDriverSeat = 1;
constexpr uint8_t kPlayerTurnRideGroup = 18;

}  // namespace

void PlayerTurnTowards(TPlayer& player, int32_t x, int32_t y) {
  bool facesRight = false;
  // The item table holds no rule for turning on a utensil: a seated player keeps its seat's
  // facing.
  if (Ask(FigureNeighbours.UtensilItem, uint16_t{0}, player, facesRight) != 0) return;
  // Taken before Frame is overwritten, since the group is worked out from the old frame.
  const uint8_t base = PoseGroup(player.Frame);
  const uint8_t direction = player.DirectionTo({player.PosX, player.PosY}, {x, y});
  const bool eight = base == kSitGroup || THuman::IsEightDirPose(base);
  // Outside the eight-direction groups, directions below 4 fold to 0 and the others to 1:
  // direction 5 gives base + 1, but 46 + 5 = 51 in group 46.
  player.Frame = static_cast<uint8_t>(base + (eight ? direction : (direction >= 4 ? 1 : 0)));
  player.DoAction(base, player.FrameIndex, kNoFrame);
}

bool BodyTypeItemTest(const THuman& figure, uint16_t itemId, int slot, bool worn) {
  if (figure.BodyType < 1 || figure.BodyType > 4) return true;
  if (!worn) {
    const uint16_t costume = static_cast<uint16_t>(figure.BodyType * 1000 + 1331);
    return itemId != costume || slot == 3 || slot > 5;
  }
  // The slot is checked before it indexes Equip; itemId plays no part in this branch.
  if (slot < 1 || slot > 6) return false;
  const uint16_t wornItem = figure.Equip[static_cast<size_t>(slot)].ItemId;
  const TFigureItem item = Ask(FigureNeighbours.ItemOf, TFigureItem{}, wornItem);
  return (item.LayerFlags & (kHidesOthers | kPlayerTurnStaysVisible)) != 0;
}

int32_t GetTransformLook(const THuman&) {
  return -1;
}

bool IsNotSpecialNpc(const THuman& figure) {
  return figure.Id < kFirstSpecialNpc || figure.Id > kLastSpecialNpc;
}

bool HasSkill14023(const TPlayer& player) {
  return player.LearnedSkillGroup(kSkill14023) != 0;
}

void ClearPetStalls(TPlayer& player) {
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    if (TFollowNpc* pet = player.Pet(slot)) pet->StallPrice = 0;
  }
  // Comes after the prices are cleared, so the refreshed window finds no offer left.
  Call(FigureMessageNeighbours.RefreshPetStallWindow);
}

void CopyRiderToVehicle(int32_t riderId, THuman& vehicle, THuman* fallback) {
  THuman* rider = FindFigureById(riderId);
  if (!rider) rider = fallback;
  // A vehicle that is its own rider has nothing to copy.
  if (!rider || rider == &vehicle) return;
  if (rider->VehicleState != kPlayerTurnInVehicle || rider->SeatKind != kDriverSeat) return;
  vehicle.SetPose(kPlayerTurnRideGroup);
  // Set after SetPose, so the rider's frame is what remains whatever the pose change wrote.
  vehicle.Frame = rider->Frame;
  vehicle.ScreenX = rider->ScreenX;
  vehicle.ScreenY = rider->ScreenY;
  vehicle.PosX = rider->PosX;
  vehicle.PosY = rider->PosY;
}
