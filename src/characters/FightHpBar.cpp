#include "characters/FightHpBar.h"

#include <algorithm>
#include <cmath>

#include "characters/DZ_Player.h"
#include "graphics/draw_target.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "world/AC_Npc.h"
#include "world/CY_Map.h"

namespace {

constexpr int32_t kBarWidth = 40;
constexpr int32_t kBarHeight = 4;
constexpr int32_t kBarLeft = 18;
// The name line's rise over the head, which the bars stand above.
constexpr int32_t kNameRise = 25;
constexpr int32_t kFightTopLimit = 80;
// A huge HP over a tiny block would ask for millions of bars; a stack taller than the
// screen shows nothing more.
constexpr int32_t kMostBars = 600 / kBarHeight;

int32_t Fill(int64_t hp, int64_t maxHp) {
  const double shown = static_cast<double>(std::clamp<int64_t>(hp, 0, std::max<int64_t>(maxHp, 0)));
  return static_cast<int32_t>(
      std::nearbyint(kBarWidth * shown / (static_cast<double>(maxHp) + 0.01)));
}

}  // namespace

std::vector<int32_t> FightHpBarWidths(int32_t hp, int32_t maxHp, uint32_t blockSize,
                                      bool multiBar) {
  if (!multiBar || blockSize == 0) return {Fill(hp, maxHp)};
  const int64_t size = blockSize;
  const int64_t left = std::max<int64_t>(hp, 0);
  const int64_t blocks = std::min<int64_t>(left / size + (left % size != 0 ? 1 : 0), kMostBars);
  if (blocks == 0) return {0};
  std::vector<int32_t> widths(static_cast<size_t>(blocks), Fill(size, size));
  const int64_t rest = left % size;
  if (rest != 0 && left / size < kMostBars) widths.back() = Fill(rest, size);
  return widths;
}

void DrawFightHpBar(THuman& figure, const TDrawTarget& target) {
  uint32_t blockSize = 0;
  bool multiBar = false;
  const bool person =
      figure.Kind == kKindPlayer || figure.Kind == kKindOtherPlayer || figure.Kind == kKindPet;
  if (!person && FNpc && figure.NpcIndex != 0 && figure.NpcIndex <= FNpc->Count()) {
    const TNpcRecord& npc = FNpc->Record(figure.NpcIndex);
    multiBar = npc.MultiBarByte != 0;
    blockSize = npc.HpBlock;
  }
  const std::vector<int32_t> widths =
      FightHpBarWidths(figure.HP, figure.MaxHP, blockSize, multiBar);
  if (!CachePicDB) return;
  const int rail = CachePicDB->GetPicIndex("icon_rail2");
  const int fill = CachePicDB->GetPicIndex("icon_HP2");
  // Worked out in 64 bits: a figure at the edge of the screen range stacks its bars past it.
  const int32_t x = MapCoord(int64_t{figure.ScreenX} - kBarLeft);
  int64_t y = int64_t{figure.ScreenY} - figure.FigureHeight - kNameRise;
  if (IsFighting(g_Player)) y = std::max<int64_t>(y, kFightTopLimit);
  for (const int32_t width : widths) {
    const int32_t at = MapCoord(y);
    if (rail >= 0) CachePicDB->DrawPicToBuf(rail, x, at, target);
    if (fill >= 0 && width > 0)
      CachePicDB->DrawPicRectToBuf(fill, x, at, {0, 0, width, kBarHeight}, target);
    y -= kBarHeight;
  }
}
