// The furniture adjust operations the right-click question of a piece offers the owner: the
// piece turned in place (62/3 with the other turn) and put back into the bag (62/2, when the
// bag has room for it and, for the rack, for every piece inside it). The grid changes only
// when the server confirms.
#include <vector>

#include "characters/DZ_Player.h"
#include "housing/HomeState.h"
#include "housing/UtensilManage.h"
#include "hud/AllFormManager.h"
#include "items/AC_Item.h"
#include "items/RE_ItemGrid.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace {

constexpr uint8_t kRemoveRequest = 2;
constexpr uint8_t kTurnRequest = 3;

// In the own home on a house floor; another home is refused with a notice.
bool MayAdjust() {
  if (!OnHouseFloor()) return false;
  if (!InOwnHome()) {
    SystemNotice("不在自己家裡，不能執行此功能"_b5, 2000);
    return false;
  }
  return true;
}

}  // namespace

bool TUtensilManage::TurnSelected() {
  if (!Grid || !MayAdjust() || SelectedSlot < 1 || SelectedSlot > kSlots) return false;
  const TGdUtensil& s = Utensils[SelectedSlot];
  if (s.ItemId == 0) return false;
  const uint16_t number = s.Number;
  if (Grid->HasBlockingTop(number)) {
    SystemNotice("請先將上面的器具取下"_b5, 2000);
    return false;
  }
  FurnitureRecord r = Grid->Record(number);
  r.Turned = r.Turned >= 1 ? 0 : 1;
  if (Grid->CheckMove(number, r) != 0) return false;
  ClearPending();
  PendingNumber = number;
  PendingRecord.X = r.X;
  PendingRecord.Y = r.Y;
  PendingRecord.Z = r.Z;
  PendingRecord.Turned = r.Turned;
  if (FConnect) FConnect->SedMessage(kHomeMajor, kTurnRequest, 0);
  return true;
}

void TUtensilManage::PutAwaySelected() {
  if (!Grid || !Items || !MayAdjust() || SelectedSlot < 1 || SelectedSlot > kSlots) return;
  if (g_Player->MakingSlot != 0) return SystemNotice("物品製作中，不能收回"_b5, 1500);
  const uint16_t number = Utensils[SelectedSlot].Number;
  if (number == 0 || Grid->Record(number).ItemId == 0) return;
  if (Grid->HasBlockingTop(number)) return SystemNotice("請先將上面的器具取下"_b5, 2000);
  if (!ItemGrid) return;
  const FurnitureRecord& r = Grid->Record(number);
  if (Items->IndexOfId(r.ItemId) == 0) return;
  // The piece, and for the rack every piece inside it, tried on a copy of the bag.
  TRE_ItemGrid scratch(ItemGrid->ItemTable, ItemGrid->StackLimit, TRE_ItemGrid::kMaxCells);
  ItemGrid->CopyTo(&scratch);
  std::vector<uint16_t> pieces{r.ItemId};
  if (r.ItemId == kContainer) {
    for (int i = 1; i <= FurnitureRecord::kChildren; ++i) {
      const uint16_t child = r.Children[static_cast<size_t>(i)];
      if (child != 0 && child <= kSlots && Grid->Record(child).ItemId != 0)
        pieces.push_back(Grid->Record(child).ItemId);
    }
  }
  for (const uint16_t item : pieces) {
    int slot = 0;
    if (scratch.PlaceItem(item, 1, slot) != 1) return SystemNotice("身上物己滿,無法放置"_b5, 1000);
  }
  if (AllFormManager) AllFormManager->HideHouseForms();
  ClearPending();
  PendingNumber = number;
  if (FConnect) FConnect->SedMessage(kHomeMajor, kRemoveRequest, 0);
}
