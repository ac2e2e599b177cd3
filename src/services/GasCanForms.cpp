/*
 * Runs the windows that store gas items from the bag in a tank, one class serving the tank kinds
 * through the values in kind_. Clicking a cell marks its bag slot, both in the bag's lock codes
 * and in Marked; StoreClick gathers the marked slots into StoreText and sends the request. Show
 * and Hide both drop the marks, so a selection does not outlive the window. Draw copies the bag
 * again on each frame and paints the amount and the gauge.
 */
#include "services/GasCanForms.h"

#include <cmath>
#include <string>

#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "items/CY_EquipImage.h"
#include "items/DZ_ThingManage.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TGasCanForm* GasCanForm = nullptr;
TSmallGasForm* SmallGasForm = nullptr;

namespace {

constexpr int32_t kGasNoticeMs = 2000;
constexpr uint16_t kCellTextColour = 0x0841;
constexpr int32_t kGaugeWidth = 83;
constexpr int32_t kTextY = 368;
constexpr int32_t kAmountLastDigitX = 241;
constexpr int32_t kSlashX = 252;
constexpr int32_t kCapacityX = 264;
constexpr int32_t kDigitWidth = 8;

// Gives 0, the same as an unlocked slot, when the stores are absent or the slot is out of range.
uint8_t LockCodeOf(int slot) {
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(slot)) return 0;
  return PlayerStores->BagLocks[static_cast<size_t>(slot)].LockCode;
}

}  // namespace

// Returns the first gauge row to paint, counted from the top, so a full tank gives 0 and an empty
// one GaugeHeight. The large tank fills one pixel per 60 units, rounded down: 150 gives 2. Other
// tanks round up: 100 / 3.33 is 30.03 and gives 31. An amount beyond the gauge is held at 0.
int32_t GasGaugeTop(const TGasTankKind& kind, uint16_t amount) {
  int32_t filled = 0;
  if (kind.Capacity == kLargeGasTank.Capacity) {
    filled = amount / 60;
  } else {
    filled = static_cast<int32_t>(std::ceil(amount / 3.33));
  }
  const int32_t top = kind.GaugeHeight - filled;
  return top < 0 ? 0 : top;
}

TGasTankForm::TGasTankForm(const TGasTankKind& kind) : kind_(kind) {
  Name = kind.ClassName;
  SetVisible(false);
  SetPicture(kind.Picture, (800 - kind.Width) / 2, (600 - kind.Height) / 2, kind.Width, kind.Height,
             true, 0, 0, kind.Width, kind.Height);
  Width = kind.Width;
  Height = kind.Height;
  for (int slot = 1; slot <= kCells; ++slot) {
    TCY_EquipImage* cell = Cells[static_cast<size_t>(slot)];
    // Slots count from 1 and run five to a row: slot 7 is row 2, column 2, at x = 34 * 2 - 12 = 56
    // and y = 34 * 2 + 50 = 118.
    const int row = (slot - 1) / 5 + 1;
    const int column = (slot - 1) % 5 + 1;
    cell->SetPosition(34 * column - 12, 34 * row + 50);
    cell->TextColor = kCellTextColour;
    cell->Tag = slot;
    cell->OnMouseDown = [this, slot] { MarkSlot(slot); };
    cell->OnRightMouseDown = [this, slot] { UnmarkSlot(slot); };
  }
  StoreButton = MakePictureButton(*this, "Btn_Gas", 223, 402, 61, 20, [this] { StoreClick(); });
  CloseSmallButton = MakePictureButton(*this, "Btn_Close_S_1", 282, 27, 18, 18, [this] { Hide(); });
  CancelButton = MakePictureButton(*this, "Btn_Cancel_2", 137, 440, 56, 20, [this] { Hide(); });
  GaugePicture = CachePicIndex(kind.GaugeName);
  // The picture is loaded only when the cache does not have it yet, and its index is then asked
  // for again.
  if (GaugePicture < 0 && CachePicDB != nullptr) {
    CachePicDB->LoadBmpFile("default\\", kind.GaugeName, true, 0);
    GaugePicture = CachePicIndex(kind.GaugeName);
  }
}

uint16_t TGasTankForm::Amount() const {
  if (g_Player == nullptr) return 0;
  return kind_.Sub == kGasStoreSub ? g_Player->GasAmount : g_Player->SmallGasAmount;
}

void TGasTankForm::Show() {
  TRe_ItemGridForm::Show();
  UnmarkAll();
}

void TGasTankForm::Hide() {
  TRe_ItemGridForm::Hide();
  UnmarkAll();
}

// An empty cell is passed over silently, while a wrong item or a busy slot brings a notice. The
// bag mark and Marked are set together at the end, after the checks have passed.
void TGasTankForm::MarkSlot(int slot) {
  if (slot < 1 || slot > kCells) return;
  const uint16_t item = BagItemIdAt(slot);
  if (item == 0) return;
  if (item != kGasItem) return SystemNotice("此物品不得存放"_b5, kGasNoticeMs);
  if (ThingManage != nullptr && ThingManage->CheckSlotLocked(slot, true, kind_.Mark) != 0) return;
  if (ThingManage != nullptr && !ThingManage->IsSlotFree(slot))
    return SystemNotice("物品鎖定中,無法執行操作"_b5, kGasNoticeMs);
  // Any lock code stops the marking, this window's own mark included, so a slot is not marked
  // twice.
  if (LockCodeOf(slot) != 0) return;
  SetBagMark(slot, kind_.Mark);
  Marked[static_cast<size_t>(slot)] = 1;
}

void TGasTankForm::UnmarkSlot(int slot) {
  if (slot < 1 || slot > kCells) return;
  // Only a slot that carries this window's mark is released; a lock set for another reason stays.
  if (LockCodeOf(slot) != kind_.Mark) return;
  ClearBagMark(slot, kind_.Mark);
  Marked[static_cast<size_t>(slot)] = 0;
}

void TGasTankForm::UnmarkAll() {
  for (int slot = 1; slot <= kCells; ++slot) {
    ClearBagMark(slot, kind_.Mark);
    Marked[static_cast<size_t>(slot)] = 0;
  }
}

void TGasTankForm::StoreClick() {
  if (Amount() >= kind_.Capacity) {
    UnmarkAll();
    return SystemNotice("瓦斯儲存槽已滿,無法再存入"_b5, kGasNoticeMs);
  }
  // The text is rebuilt on each click with one byte per slot, the slot number itself: slots 3 and
  // 12 give the bytes 3 and 12. It must be complete before the send, whose arguments do not carry
  // the slots.
  StoreText.clear();
  for (int slot = 1; slot <= kCells; ++slot)
    if (Marked[static_cast<size_t>(slot)] != 0) StoreText.push_back(static_cast<char>(slot));
  if (StoreText.empty()) return SystemNotice("請在左側選擇想要儲存的物品"_b5, kGasNoticeMs);
  if (FConnect != nullptr) FConnect->SedMessage(kHomeMajor, kind_.Sub, 0);
}

void TGasTankForm::Draw() {
  TRe_ItemGridForm::Draw();
  if (!Visible) return;
  SyncFromBag();
  const TPoint at = GetScreenPos();
  if (UIDisplay.BackSurface != nullptr) {
    TTextStyle style;
    style.Foreground = kCellTextColour;
    const std::string amount = std::to_string(Amount());
    // Keeps the last digit at x 241 whatever the length: four digits start at 241 - 8 * 3 = 217.
    const int32_t amountX =
        kAmountLastDigitX - kDigitWidth * (static_cast<int32_t>(amount.size()) - 1);
    DrawText(*UIDisplay.BackSurface, at.X + amountX, at.Y + kTextY, amount, style);
    DrawText(*UIDisplay.BackSurface, at.X + kSlashX, at.Y + kTextY, "/", style);
    DrawText(*UIDisplay.BackSurface, at.X + kCapacityX, at.Y + kTextY,
             std::to_string(kind_.Capacity), style);
  }
  // The same offset cuts the picture's top and moves the piece down, so the gauge's bottom edge
  // stays put as the level changes. An empty tank draws nothing.
  const int32_t top = GasGaugeTop(kind_, Amount());
  if (top < kind_.GaugeHeight)
    DrawPicPiece(GaugePicture, TRect{0, top, kGaugeWidth, kind_.GaugeHeight}, at.X + kind_.GaugeX,
                 at.Y + kind_.GaugeY + top);
}
