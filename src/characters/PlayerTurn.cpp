#include "characters/PlayerTurn.h"

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"

namespace {

constexpr uint8_t kSitGroup = 46;
constexpr uint8_t kHidesOthers = 0x10;
constexpr uint8_t kStaysVisible = 0x20;

}  // namespace

void PlayerTurnTowards(TPlayer& player, int32_t x, int32_t y) {
  bool facesRight = false;
  // The item table holds no rule for turning on a utensil: a seated player keeps its seat's
  // facing.
  if (Ask(FigureNeighbours.UtensilItem, uint16_t{0}, player, facesRight) != 0) return;
  const uint8_t base = PoseGroup(player.Frame);
  const uint8_t direction = player.DirectionTo({player.PosX, player.PosY}, {x, y});
  const bool eight = base == kSitGroup || THuman::IsEightDirPose(base);
  player.Frame = static_cast<uint8_t>(base + (eight ? direction : (direction >= 4 ? 1 : 0)));
  player.DoAction(base, player.FrameIndex, kNoFrame);
}

bool BodyTypeItemTest(const THuman& figure, uint16_t itemId, int slot, bool worn) {
  if (figure.BodyType < 1 || figure.BodyType > 4) return true;
  if (!worn) {
    const uint16_t costume = static_cast<uint16_t>(figure.BodyType * 1000 + 1331);
    return itemId != costume || slot == 3 || slot > 5;
  }
  if (slot < 1 || slot > 6) return false;
  const uint16_t wornItem = figure.Equip[static_cast<size_t>(slot)].ItemId;
  const TFigureItem item = Ask(FigureNeighbours.ItemOf, TFigureItem{}, wornItem);
  return (item.LayerFlags & (kHidesOthers | kStaysVisible)) != 0;
}
