/*
 * Runs the checks for a class change in turn, stopping at the first that fails, with a notice of
 * its own once a player exists.
 */
#include "items/CareerCloak.h"

#include <string>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "items/DZ_ThingManage.h"
#include "support/big5_literal.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"

namespace {

constexpr uint8_t kCloakKind = 142;
constexpr uint8_t kMirrorMode = 1;

}  // namespace

void UseCareerCloak() {
  if (!g_Player) return;
  TPlayer& p = *g_Player;
  if (IsFighting(p.InFight)) {
    SystemNotice(notice::kInFight, notice::kShortMs);
    return;
  }
  if (p.Rebirth != 1 || p.Class < 1 || p.Class > 6) {
    SystemNotice("沒有職業無法使用該物品"_b5, uint32_t{1500});
    return;
  }
  // A missing bag manager is treated like a bag without a cloak.
  if (!ThingManage || ThingManage->FindKindSlot(kCloakKind, false) == 0) {
    SystemNotice("職業披風需在物品欄在可以進行轉換職業"_b5, uint32_t{3000});
    return;
  }
  p.OpenClassChange(kMirrorMode);
}
