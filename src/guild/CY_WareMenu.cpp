/*
 * Shows two grids of item cells and lets the player move items between them by sending slot
 * numbers to the server. A mouse press toggles a cell's mark, and an arrow button gathers the
 * marked slots of one grid into RequestBody. SedMessage is then called with that direction's
 * sub-number, and the builder registered for it copies the bytes into the message. The window
 * moves no item itself: the cells are refilled from PlayerStores at each visible render and once
 * more before sending.
 */
#include "guild/CY_WareMenu.h"

#include <string>

#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_Loader.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "support/geometry.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TCY_WareMenu* CY_WareMenu = nullptr;

namespace {

constexpr uint8_t kWarePutIn = 34;
constexpr uint8_t kWareTakeOut = 35;
constexpr uint8_t kWareOpen = 46;
constexpr int32_t kWareCellStep = 36;
constexpr int32_t kWareCellSide = 32;

}  // namespace

TCY_WareImage::TCY_WareImage() {
  CanDrag = false;
}

void TCY_WareImage::MouseDown(TShiftState, int32_t, int32_t) {
  // Only a filled bag cell is tested for the flag. An empty cell still toggles, but the next
  // ShowSlot with a count of 0 clears its mark again.
  if (Kind == kBagCell && Count > 0 && FItem != nullptr &&
      (FItem->GetFlags(ItemId) & kNoCastleWareFlag) != 0) {
    SystemNotice("該物品不能放置在城池倉庫"_b5, notice::kQuickMs);
    return;
  }
  Selected = !Selected;
}

void TCY_WareImage::Draw() {
  TCY_ItemImage::Draw();
  if (!Selected) return;
  if (Twb_MemSur* surface = DrawableBackSurface()) {
    const TPoint at = GetScreenPos();
    AlphaFillRect(*surface, Bounds(at.X, at.Y, Width, Height), TCY_WareMenu::kOverlayColour,
                  TCY_WareMenu::kOverlayAlpha);
  }
}

void TCY_WareImage::ShowSlot(const TThing& slot) {
  PicIndex = slot.Count > 0 ? slot.IconIndex : -1;
  Count = slot.Count;
  ItemId = slot.ItemId;
  Condition = slot.Condition;
  Attr2 = slot.Attr2;
  Attr3 = slot.Attr3;
  Hint = slot.Count > 0 ? slot.GetName() : std::string();
  HasHint = slot.Count > 0;
  // The mark belongs to the slot, not to the item, so it survives a change of item and goes only
  // when the count reaches 0.
  if (slot.Count == 0) Selected = false;
}

TCY_WareMenu::TCY_WareMenu() {
  Name = "TCY_WareMenu";
  SetVisible(false);
  SetPicture("Form_Warehouse", (800 - kWidth) / 2, 60, kWidth, kHeight, true, 0, 0, kWidth,
             kHeight);
  Width = kWidth;
  Height = kHeight;
  for (int grid = 0; grid < 2; ++grid) {
    auto& cells = grid == 0 ? WareCells : BagCells;
    const int32_t left = grid == 0 ? 22 : 242;
    // Runs to kCells inclusive, so slot numbers index the arrays directly. Cell 0 is hidden but
    // must exist, because ClearSelections and SetTextColor go through it without a null check.
    for (int slot = 0; slot <= kCells; ++slot) {
      auto* cell = Create<TCY_WareImage>(*this);
      // Slot 1 takes grid place 0. Slot 7 gives index 6, so column 1 and row 1: in the warehouse
      // grid that is x 22 + 36 = 58 and y 61 + 36 = 97.
      const int index = slot == 0 ? 0 : slot - 1;
      cell->SetPicture("", left + kWareCellStep * (index % kColumns),
                       61 + kWareCellStep * (index / kColumns), kWareCellSide, kWareCellSide, false,
                       0, 0, 0, 0);
      cell->Kind = grid == 0 ? TCY_WareImage::kWareCell : TCY_WareImage::kBagCell;
      cell->Slot = static_cast<uint8_t>(slot);
      // The warehouse's cells are made chosen; the first show clears them.
      cell->Selected = grid == 0;
      if (slot == 0) cell->SetVisible(false);
      cells[static_cast<size_t>(slot)] = cell;
    }
  }
  PutInButton =
      MakePictureButton(*this, "btn_Bank_Gold_L", 206, 99, 27, 22, [this] { PutInClick(); });
  TakeOutButton =
      MakePictureButton(*this, "btn_Bank_Gold_R", 207, 180, 27, 22, [this] { TakeOutClick(); });
  CloseSmall =
      MakePictureButton(*this, "Btn_Close_s_1", kWidth - 23, 5, 18, 18, [this] { CloseClick(); });
  CloseButton = MakePictureButton(
      *this, "Btn_Close_1", (kWidth - 70) / 2, kHeight - 44, 70, 25, [this] { CloseClick(); },
      "[ESC]");
}

TCY_WareMenu::~TCY_WareMenu() {
  // The global is cleared only if it still points here, so destroying an old window leaves a newer
  // one reachable.
  if (CY_WareMenu == this) CY_WareMenu = nullptr;
}

void TCY_WareMenu::Show() {
  TSe_Form::Show();
  ClearSelections();
}

void TCY_WareMenu::Render(TSe_HInputDevice& Input) {
  if (Visible) RefreshGrids();
  TSe_Form::Render(Input);
}

void TCY_WareMenu::SetTextColor(uint16_t Color) {
  TSe_Form::SetTextColor(Color);
  for (int slot = 0; slot <= kCells; ++slot) {
    WareCells[static_cast<size_t>(slot)]->SetTextColor(Color);
    BagCells[static_cast<size_t>(slot)]->SetTextColor(Color);
  }
}

void TCY_WareMenu::Toggle() {
  if (Visible) {
    Hide();
  } else {
    Show();
  }
}

void TCY_WareMenu::ClearSelections() {
  for (int slot = 0; slot <= kCells; ++slot) {
    WareCells[static_cast<size_t>(slot)]->Selected = false;
    BagCells[static_cast<size_t>(slot)]->Selected = false;
  }
}

void TCY_WareMenu::RefreshGrids() {
  // Without stores the cells keep what they last showed.
  if (!PlayerStores) return;
  for (int slot = 1; slot <= kCells; ++slot) {
    const auto s = static_cast<size_t>(slot);
    WareCells[s]->ShowSlot(PlayerStores->CastleWare.Slots[s]);
    BagCells[s]->ShowSlot(PlayerStores->Bag.Slots[s]);
  }
}

// Builds one byte per marked, filled slot in ascending order: slots 12 and 3 give the bytes 3, 12.
// The marks are dropped even when nothing was sent.
void TCY_WareMenu::SendChosen(const std::array<TCY_WareImage*, kCells + 1>& cells, uint8_t sub) {
  // What the lists hold now decides: a slot emptied since it was chosen is not sent.
  RefreshGrids();
  RequestBody.clear();
  for (int slot = 1; slot <= kCells; ++slot) {
    const TCY_WareImage& cell = *cells[static_cast<size_t>(slot)];
    if (cell.Selected && cell.Count > 0) RequestBody += static_cast<char>(slot);
  }
  // The body is cleared right after this call, so the builder finds it filled only while
  // SedMessage runs.
  if (!RequestBody.empty() && FConnect) FConnect->SedMessage(kItemMajor, sub, 0);
  RequestBody.clear();
  ClearSelections();
}

void TCY_WareMenu::PutInClick() {
  SendChosen(BagCells, kWarePutIn);
}

void TCY_WareMenu::TakeOutClick() {
  SendChosen(WareCells, kWareTakeOut);
}

// Unlike Toggle, which just hides the window, closing by button also requests an event check.
void TCY_WareMenu::CloseClick() {
  Hide();
  if (EventManage) EventManage->RequestEventCheck();
}

void InstallCastleWareWindow() {
  SetWindowMaker("TCY_WareMenu", CY_WareMenu);
}

void InstallCastleWareMessages(TFConnect& connect) {
  // One builder serves both directions, since the body has the same form and only the sub-number
  // tells them apart. With no window or no slots it writes nothing and returns false.
  const auto body = [](TMessageWriter& m, uint8_t, int32_t) {
    if (!CY_WareMenu || CY_WareMenu->RequestBody.empty()) return false;
    m.Bytes(CY_WareMenu->RequestBody);
    return true;
  };
  connect.RegisterBuilder(kItemMajor, kWarePutIn, body);
  connect.RegisterBuilder(kItemMajor, kWareTakeOut, body);
  connect.RegisterHandler(kItemMajor, kWareOpen, [](const TMessageContext& context, TMessageView&) {
    // No field of the message is read; its arrival alone opens the window, and Show drops old
    // marks.
    if (Need(context, CY_WareMenu, "organisation store window")) CY_WareMenu->Show();
  });
}
