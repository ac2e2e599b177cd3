/*
 * Puts the running trades on screen: a window for items and money, one for pets with a hover
 * pop-up, one for utensils, and an older grid window. The trade data lives in the managers; a
 * click or button runs the local checks here and then calls the manager. The way back is the
 * manager's `Changed`, which `WindowsFollowTrades` ties to the `FollowTrade` of the first three
 * windows, so the managers must exist before that call. An offer is confirmed first and the trade
 * second, and a hidden confirm button serves the windows as the sign that the own offer went out.
 */
#include "trade/CY_TradeMenu.h"

#include <algorithm>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/PetWindows.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_SystemForm.h"
#include "items/AC_Item.h"
#include "items/DZ_EquipManage.h"
#include "items/DZ_ThingManage.h"
#include "items/ForageForm.h"
#include "items/ItemNeighbours.h"
#include "items/LookPreviews.h"
#include "items/StatusBars.h"
#include "items/WindowMarks.h"
#include "items/se_ItemObject.h"
#include "shell/DZ_FormInput.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "trade/StallParts.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"

// The windows are reached through these pointers, which may be null at any time: the destructors
// of the first three set theirs back, and readers test before use.
TRe_TradeItemForm* Re_TradeItemForm = nullptr;
TCY_TradeFNpcMenu* CY_TradeFNpcMenu = nullptr;
TRe_TradeUtensilForm* Re_TradeUtensilForm = nullptr;
TCY_TradeMenu* CY_TradeMenu = nullptr;

namespace {

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr uint8_t kTradeMark = kTradeBagMark;
constexpr uint16_t kNoTransferFlag = 0x02;
constexpr uint16_t kNoColour = 0x0841;
constexpr uint16_t kTaskPetColour = 0xFC00;
constexpr int32_t kPitch = 34;
// The largest block an own offer can take, in cells: the 5 columns and 4 rows of the offer grid. A
// wider or higher item could not be placed even on an empty grid.
constexpr int kMaxWidth = 5;
constexpr int kMaxHeight = 4;
constexpr uint8_t kRebornPetKind = 32;
constexpr int32_t kPreviewFigure = -2;
constexpr size_t kPetNameBytes = 17;
constexpr size_t kEquipNameBytes = 24;

// Builds a text box as a child of `owner`. A `maxLength` of 0 leaves the editor's own limit alone,
// and a money box takes digits, aligns right and starts at "0", so its text is a number from the
// start. The steps that set size and text come before `Layout`.
TSe_Editor* MakeBox(TSe_GrBasic& owner, int32_t x, int32_t y, int32_t w, bool money, bool readOnly,
                    int32_t maxLength) {
  auto* box = TSe_GrBasic::Create<TSe_Editor>(owner);
  box->SetPosition(x, y);
  box->SetSize(w, 14);
  box->ReadOnly = readOnly;
  // The glyph blit drops colour 0 as transparent: the editor's default would draw nothing.
  box->InputColor = kNoColour;
  // A box without a skin has no opaque pixel to hit: the one the player types into takes the
  // mouse anywhere in its rectangle.
  if (!readOnly) box->PixelHit = false;
  if (money) {
    box->SetCharFilter(TSe_Editor::kDigitsOnly);
    box->SetAlignment(TSe_Editor::kAlignRight);
    box->SetText("0");
  }
  if (maxLength > 0) box->SetMaxLength(maxLength);
  // The text window follows the box's size: without it a name box shows none of its text.
  box->Layout();
  return box;
}

// Gives a pointer into the player's store, not a copy, so a write through it changes the real
// lock. Null when there is no store or the slot lies outside the bag.
TBagCellLock* LockOf(int slot) {
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(slot)) return nullptr;
  return &PlayerStores->BagLocks[static_cast<size_t>(slot)];
}

// A pet whose pet flag is 0 is a task NPC travelling with the player.
bool IsTaskNpc(const TFollowNpc& pet) {
  return pet.PetFlag == 0;
}

// Tests the no-transfer bit of the item's flags. While the item table is absent the answer is
// false, so the item passes this test.
bool Untransferable(uint16_t itemId) {
  return FItem != nullptr && (FItem->GetFlags(itemId) & kNoTransferFlag) != 0;
}

// An index of 0 means the id is not in the table, and the answer is then 0, the value that does
// not bar an item. `CellClick` drops a click on an item with any other value here, without a
// notice.
uint8_t RecordByte112(uint16_t itemId) {
  if (FItem == nullptr || FItem->IndexOfId(itemId) == 0) return 0;
  return FItem->Record(FItem->IndexOfId(itemId)).NoCompound;
}

bool SlotFree(int slot) {
  return ThingManage == nullptr || ThingManage->IsSlotFree(slot);
}

// A result other than 0 means the slot is locked and refuses the item. `show` is handed on, so the
// same test can run with or without telling the player. Without a manager the slot counts as
// unlocked.
uint8_t SlotLocked(int slot, bool show) {
  return ThingManage != nullptr ? ThingManage->CheckSlotLocked(slot, show, kTradeMark) : 0;
}

// Ends a drag in progress and puts the mouse back to mode 0. Closing a trade window needs both, or
// the dragged item would outlive the window it was moved over.
void DropDragged() {
  if (DragItem != nullptr) DragItem->CancelDrag();
  if (Form1 != nullptr) Form1->SetupMouse(0);
}

std::string NpcName(uint16_t npcId) {
  if (FNpc == nullptr || FNpc->IndexOfId(npcId) == 0) return {};
  return DecodeNpcRecord(FNpc->RecordBytes(FNpc->IndexOfId(npcId))).Name;
}

// Cuts at the start of a character and not at the bare byte count, so a two-byte Big5 character is
// not split. With a limit of 17 and a text of two-byte characters, 16 bytes remain, which are 8
// characters.
std::string Cut(const std::string& text, size_t bytes) {
  if (text.size() <= bytes) return text;
  return text.substr(0, Big5CharStart(text, bytes));
}

// The scene slot is looked up at each call because the partner can leave the scene while the trade
// window is open. An index outside 1..`kSceneHumans` or an empty slot gives level 0 instead of a
// read through a null figure.
uint8_t PartnerVipLevel(int32_t index) {
  if (index < 1 || index > kSceneHumans) return 0;
  const TPlayers* figure = g_Humans[static_cast<size_t>(index)].get();
  return figure != nullptr ? figure->VipLevel : 0;
}

// Draws the picture in the button's place while the button is hidden, so a step already confirmed
// still shows there. The trade button also starts hidden, so its picture stands there before the
// button can first be pressed. A missing picture (negative index) draws nothing.
void DrawStatus(const TSe_FixedButton* button, const char* picture) {
  if (button == nullptr || button->Visible || CachePicDB == nullptr) return;
  const int32_t pic = CachePicIndex(picture);
  if (pic < 0) return;
  const TPoint at = button->GetScreenPos();
  CachePicDB->DrawPic(pic, at.X, at.Y, true, 0);
}

}  // namespace

// The digit frames are filled in when the rank has an icon; otherwise both parts stay empty, and
// `DrawVipMark` takes the empty icon as nothing to draw.
TVipMark VipMarkOf(uint8_t vipLevel) {
  TVipMark mark;
  const int rank = AdventureRank(vipLevel);
  mark.Icon = VipIconName(rank);
  if (!mark.Icon.empty()) mark.Frames = VipDigitFrames(vipLevel);
  return mark;
}

// Places the mark behind the name by counting 8 pixels for each byte of it, so a two-byte
// character counts as 16. A name of 6 bytes puts the icon at the box's left edge + 48 + 10 = 58.
// The digits follow directly after the icon's width.
void DrawVipMark(const TSe_GrBasic& nameBox, const std::string& name, uint8_t vipLevel) {
  const TVipMark mark = VipMarkOf(vipLevel);
  if (mark.Icon.empty() || CachePicDB == nullptr) return;
  const int32_t icon = CachePicIndex(mark.Icon);
  if (icon < 0) return;
  const TPoint box = nameBox.GetScreenPos();
  const int32_t x = box.X + 8 * static_cast<int32_t>(name.size()) + 10;
  const int32_t y = box.Y - 5;
  CachePicDB->DrawPic(icon, x, y, true, 0);
  // Every rank takes its digits from the one strip the windows choose for the first rank.
  const int32_t strip = CachePicIndex("Num_VVip_1");
  if (strip < 0 || UIDisplay.BackSurface == nullptr) return;
  int32_t digitX = x + CachePicDB->GetPicWidth(icon);
  // A frame number selects a 13-pixel column of the strip: frame 3 is cut from x 39 to 52.
  // `digitX` moves on by the same 13 pixels, so the digits touch without overlapping.
  for (const int frame : mark.Frames) {
    // The strip is the status bar's: its ten frames stand side by side.
    const TRect source{frame * kVipDigitWidth, 0, (frame + 1) * kVipDigitWidth, kVipDigitHeight};
    CachePicDB->DrawPicRect(strip, digitX, y, source, true);
    digitX += kVipDigitWidth;
  }
}

// Text and colour come from the same digit string, so they cannot disagree. The colour stays on
// the box afterwards, which is why the windows set `InputColor` back when a new trade opens.
void ShowMoney(TSe_Editor& box, int64_t amount) {
  const std::string digits = std::to_string(amount);
  box.SetText(digits);
  box.InputColor = MoneyDigitsColor(std::string_view(digits));
}

// Reads the leading digits and stops at the first other character, so "12a5" gives 12. An empty
// box is rewritten to "0", which the player sees too. The sum is held in 64 bits and the function
// returns as soon as it passes `INT32_MAX`, so a long text gives 2,147,483,647 and the sum itself
// cannot overflow.
int64_t TypedMoney(TSe_Editor& box) {
  if (box.Text.empty()) box.SetText("0");
  int64_t amount = 0;
  for (const char c : box.Text) {
    if (c < '0' || c > '9') break;
    amount = amount * 10 + (c - '0');
    if (amount > INT32_MAX) return INT32_MAX;
  }
  return amount;
}

// ---- items and money ----

TRe_TradeItemForm::TRe_TradeItemForm() {
  Name = "TRe_TradeItemForm";
  SetVisible(false);
  SetPicture("Form_TradeItem_1", (kScreenWidth - kWidth) / 2, (kScreenHeight - kHeight) / 2, kWidth,
             kHeight, false, 0, 0, 0, 0);
  PartnerName = MakeBox(*this, 20, 36, 120, false, true, 0);
  PartnerMoney = MakeBox(*this, 20, 200, 120, true, true, 0);
  // Nine digits at most: the largest amount that can be typed, 999,999,999, stays below
  // `INT32_MAX`, so `TypedMoney` does not have to clamp what comes from this box.
  OwnMoney = MakeBox(*this, 20, 390, 120, true, false, 9);
  // Partner and own cell k share column and row, the own grid standing 190 pixels lower. The
  // handler captures k by value, since the loop variable is gone when a click comes. What it hands
  // on is a grid cell, and the manager finds the item whose block covers it.
  for (int k = 1; k <= kOfferSlots; ++k) {
    const int32_t x = 20 + ((k - 1) % kColumns) * kPitch;
    const int32_t y = 60 + ((k - 1) / kColumns) * kPitch;
    PartnerImages[static_cast<size_t>(k)] =
        MakeItemCell<TCY_EquipImage>(*this, "OtherSafeTradeItem", x, y, k);
    TCY_EquipImage* own = MakeItemCell<TCY_EquipImage>(*this, "MySafeTradeItem", x, y + 190, k);
    own->OnMouseUp = [this, k] { TakeBack(k); };
    OwnImages[static_cast<size_t>(k)] = own;
  }
  LayoutCells(220, 60);
  SwitchCompareOn();
  // Dragging is off because an item is offered by pressing and releasing the same bag cell.
  // `CellPress` and `CellClick` work as a pair, so both handlers have to be set together.
  for (int slot = 1; slot <= kCells; ++slot) {
    TCY_EquipImage* cell = Cells[static_cast<size_t>(slot)];
    cell->CanDrag = false;
    cell->OnMouseDown = [this, slot] { CellPress(slot); };
    cell->OnMouseUp = [this, slot] { CellClick(slot); };
  }
  CloseButton = MakePictureButton(*this, "Btn_Close_s_1", 376, 8, 17, 17, [this] { CloseTrade(); });
  CancelButton =
      MakePictureButton(*this, "Btn_Cancel_1", 300, 440, 56, 20, [this] { CloseTrade(); });
  ConfirmButton =
      MakePictureButton(*this, "Btn_confirm_1", 160, 440, 56, 20, [this] { ConfirmOffer(); });
  TradeButton =
      MakePictureButton(*this, "Btn_Trade_2", 230, 440, 56, 20, [this] { ConfirmTrade(); });
  // Starts hidden; `Draw` brings it out once both offers are in. Showing it earlier would let the
  // player confirm a trade whose other side is unknown.
  TradeButton->Visible = false;
  for (const char* arrow : {"Btn_ArrowL_5", "Btn_ArrowR_5"})
    MakePictureButton(*this, arrow, 150, 200, 14, 13, [] {})->Visible = false;
  for (const char* strip : {"Num_Vip_1", "Num_SVip_1", "Num_VVip_1"}) CachePicIndex(strip);
}

// Clears the global pointer if it still points to this window; if another window has taken its
// place, that one stays reachable.
TRe_TradeItemForm::~TRe_TradeItemForm() {
  if (Re_TradeItemForm == this) Re_TradeItemForm = nullptr;
}

// The checks for a bag cell at the moment it is pressed, in order: size, kind, lock, slot in use.
// The first that fails decides, so the player gets one notice. With `show` false the answer is the
// same but silent. An empty cell is not refused; callers test for it themselves.
bool TRe_TradeItemForm::PressRefused(int32_t slot, bool show) {
  const uint16_t itemId = BagItemIdAt(slot);
  if (itemId == 0) return false;
  const TRE_ItemGrid::Size size = ItemBlockSize(itemId);
  const auto refuse = [show](const std::string& text, int32_t ms) {
    if (show) SystemNotice(text, ms);
    return true;
  };
  // One side too long is enough: a 5 x 4 item passes, while 6 x 1 is refused although it covers
  // fewer cells.
  if (size.Width > kMaxWidth || size.Height > kMaxHeight)
    return refuse("你的東西太大了無法直接交易！"_b5, 2000);
  if (FItem != nullptr && (FItem->IsVehicleItem(itemId) || FItem->IsHouseholdItem(itemId)))
    return refuse("不是物品類"_b5, 2000);
  if (SlotLocked(slot, show) != 0) return true;
  if (!SlotFree(slot)) return refuse(notice::kItemLocked, notice::kPlainMs);
  return false;
}

// Runs the press checks again without notices, since the slot or the offer can have changed
// between press and release, and adds the item's own bars. A cell without an item is let through,
// so the click still reaches the base grid.
bool TRe_TradeItemForm::ReleaseRefused(int32_t slot) {
  if ((TradeManage != nullptr && TradeManage->OfferSent) || PressRefused(slot, false)) return true;
  const TThing* thing = BagThingAt(slot);
  if (thing == nullptr || thing->Count == 0) return false;
  // These bars are silent: no transfer, a changed look, an inlaid crystal, a saddle level, or
  // `Attr14` of 1. The item `kBoundExemptItem` is excused from the last one and from none of the
  // others.
  return Untransferable(thing->ItemId) || thing->LookItemId != 0 ||
         TFItem::CrystalIndex(thing->Attr8) != 0 || thing->SaddleLevel != 0 ||
         (thing->Attr14 == 1 && thing->ItemId != kBoundExemptItem);
}

// `PressedCell` and `Pressed` are noted before the checks, so the release can be matched even
// after a refused press. `PendingCell` is set after them and therefore names the last cell whose
// press was accepted.
void TRe_TradeItemForm::CellPress(int32_t Slot) {
  if (Slot < 1 || Slot > kCells) return;
  PressedCell = Slot;
  Pressed = true;
  if ((TradeManage != nullptr && TradeManage->OfferSent) || PressRefused(Slot, true)) return;
  PendingCell = Slot;
  RefreshOwnOffer();
  RefreshPartnerOffer();
}

// Counts as a click when the release falls on the cell that was pressed. `Pressed` is cleared
// before anything can return, so one press gives at most one offer. The base grid's own click runs
// next, and then the tests that decide whether the item may join the offer.
void TRe_TradeItemForm::CellClick(int32_t Slot) {
  if (Slot != PressedCell || !Pressed) return;
  Pressed = false;
  if (ReleaseRefused(Slot)) return;
  TRe_ItemGridForm::CellClick(Slot);
  const TThing* thing = BagThingAt(Slot);
  if (thing == nullptr || thing->Count == 0) return RefreshOwnOffer();
  if (TradeManage == nullptr || TradeManage->OfferedCount() >= kOfferSlots) return;
  if (RecordByte112(thing->ItemId) != 0) return;
  const TBagCellLock* lock = LockOf(Slot);
  // The trade mark means the item in this cell is already offered. The click then redraws the
  // offer, and the item is not put in a second time.
  if (lock != nullptr && lock->LockCode == kTradeMark) return RefreshOwnOffer();
  // `PendingCell` can lag behind the cell clicked, because a refused press leaves it as it was. If
  // it names another cell holding the same item id, the click is dropped.
  if (PendingCell != 0 && PendingCell != Slot && BagItemIdAt(PendingCell) == thing->ItemId) return;
  PendingCell = 0;
  AddOfferItem(Slot);
}

// Repeats the checks with notices before the manager is asked, because it is the last stop before
// the item enters the offer. `OfferFromBag` may find no room; that needs no case of its own, since
// the refresh shows whatever the offer then holds.
void TRe_TradeItemForm::AddOfferItem(int32_t slot) {
  const uint16_t itemId = BagItemIdAt(slot);
  if (PressRefused(slot, true)) return;
  if (FItem != nullptr && FItem->IsCategory53Item(itemId))
    return SystemNotice("不是物品類"_b5, 2000);
  const TThing* thing = BagThingAt(slot);
  if (thing == nullptr || thing->Count == 0) return;
  if (Untransferable(itemId)) return;
  if (thing->Attr14 == 1 && itemId != kBoundExemptItem) return;
  if (TradeManage != nullptr) TradeManage->OfferFromBag(slot);
  RefreshOwnOffer();
}

void TRe_TradeItemForm::TakeBack(int cell) {
  if (TradeManage != nullptr) TradeManage->TakeBack(cell);
}

// Acts while an accepted press is still waiting for its click. `PendingCell` itself stays set
// here; an accepted click, the end of the trade or `ForgetTrades` clears it.
void TRe_TradeItemForm::ReleaseAnywhere() {
  if (PendingCell == 0) return;
  SyncFromBag();
  RefreshOwnOffer();
}

void TRe_TradeItemForm::ShowOfferImage(TCY_EquipImage& image, const TThing& thing, int) {
  ShowItem(image, thing.ItemId, thing.Count, AttributesOf(thing));
}

// A slot is drawn when it has a count and also a bag slot it came from; if either is missing the
// image is emptied. Emptying the others on each pass is what removes an item that was taken back.
void TRe_TradeItemForm::RefreshOwnOffer() {
  for (int k = 1; k <= kOfferSlots; ++k) {
    TCY_EquipImage& image = *OwnImages[static_cast<size_t>(k)];
    const TThing* thing = TradeManage != nullptr ? &TradeManage->OwnOffer[k] : nullptr;
    if (thing != nullptr && thing->Count != 0 &&
        TradeManage->OwnOfferSlots[static_cast<size_t>(k)] != 0)
      ShowOfferImage(image, *thing, k);
    else
      EmptyImage(image);
  }
}

// Tests the count alone, because the partner's items have no source slot in the player's bag.
void TRe_TradeItemForm::RefreshPartnerOffer() {
  for (int k = 1; k <= kOfferSlots; ++k) {
    TCY_EquipImage& image = *PartnerImages[static_cast<size_t>(k)];
    const TThing* thing = TradeManage != nullptr ? &TradeManage->PartnerOffer[k] : nullptr;
    if (thing != nullptr && thing->Count != 0)
      ShowOfferImage(image, *thing, k);
    else
      EmptyImage(image);
  }
}

void TRe_TradeItemForm::ShowPartnerMoney(int32_t money) {
  ShowMoney(*PartnerMoney, money);
}

// After the base copy of the bag, a cell with both the trade lock code and a busy byte loses its
// lock code, while the busy bytes stay as they are. A cell with the lock code alone keeps it.
// `Draw` calls this, so the state settles again with each drawing.
void TRe_TradeItemForm::SyncFromBag() {
  TRe_ItemGridForm::SyncFromBag();
  if (PlayerStores == nullptr) return;
  for (int slot = 1; slot <= kCells; ++slot) {
    TBagCellLock& lock = PlayerStores->BagLocks[static_cast<size_t>(slot)];
    if (lock.LockCode == kTradeMark && lock.AnyBusy()) lock.LockCode = 0;
  }
}

// The bag is synchronised before the offers are drawn, so they are shown against current locks.
// The partner's money goes back to the plain colour, because `ShowMoney` may have left that of the
// previous trade's amount. The buttons are not touched here: the closing step has already set
// them.
void TRe_TradeItemForm::ShowTrade() {
  SyncFromBag();
  RefreshOwnOffer();
  RefreshPartnerOffer();
  PartnerMoney->InputColor = kNoColour;
  Pressed = false;
  Show();
}

// Empties the images and leaves the manager's offers alone, so it belongs after the trade has
// ended; during a trade the next `Draw` would fill the images again.
void TRe_TradeItemForm::EmptyTrade() {
  for (int k = 1; k <= kOfferSlots; ++k) {
    EmptyImage(*OwnImages[static_cast<size_t>(k)]);
    EmptyImage(*PartnerImages[static_cast<size_t>(k)]);
  }
}

// The manager ends the trade and the window then closes by following `kClosed`. Without a manager
// nobody would send that change, so the window runs the same closing step itself.
void TRe_TradeItemForm::CloseTrade() {
  if (TradeManage != nullptr) return TradeManage->CloseTrade();
  FollowTrade(TTradeChange::kClosed);
}

void TRe_TradeItemForm::FollowTrade(TTradeChange change) {
  switch (change) {
    case TTradeChange::kOpened:
      if (TradeManage != nullptr) PartnerName->SetText(TradeManage->PartnerName);
      ShowTrade();
      break;
    // Returns the window to its starting state. The buttons must be reset here because `ShowTrade`
    // does not do it: without these lines the next trade would open with the confirm button still
    // hidden, which `Draw` reads as an offer already sent.
    case TTradeChange::kClosed:
      DropDragged();
      PartnerName->Clear();
      PartnerMoney->SetText("0");
      OwnMoney->SetText("0");
      ConfirmButton->Visible = true;
      TradeButton->Visible = false;
      EmptyTrade();
      PendingCell = 0;
      Pressed = false;
      Hide();
      break;
    case TTradeChange::kPartnerOffer:
      if (TradeManage != nullptr) ShowPartnerMoney(TradeManage->PartnerMoney);
      RefreshPartnerOffer();
      break;
    case TTradeChange::kState:
      RefreshOwnOffer();
      break;
  }
}

bool TRe_TradeItemForm::CloseByEsc() {
  CloseTrade();
  return true;
}

// The button is hidden when the manager accepts the amount. If the player lacks the money it
// stays, so the sum can be corrected and confirmed again.
void TRe_TradeItemForm::ConfirmOffer() {
  if (TradeManage == nullptr || TradeManage->OfferSent || g_Player == nullptr) return;
  if (TradeManage->ConfirmOffer(TypedMoney(*OwnMoney))) ConfirmButton->Visible = false;
}

// Rehearses the exchange on a map of the bag: first the player's items, then the partner's placed
// one after another. Each placed block stays in the map, so the next item has to find room in what
// is left. The player's offered items are not taken out first, so the space they would free does
// not count.
bool TRe_TradeItemForm::CanTakePartnerItems() {
  std::fill(BagCells.begin(), BagCells.end(), uint8_t{0});
  for (int slot = 1; slot <= kCells; ++slot) {
    const uint16_t itemId = BagItemIdAt(slot);
    if (itemId == 0) continue;
    const TRE_ItemGrid::Size size = ItemBlockSize(itemId);
    const int row = (slot - 1) / kColumns;
    const int column = (slot - 1) % kColumns;
    // The map is 1-based and row by row. With five columns a 2 x 2 item in slot 7 (row 1, column 1
    // from zero) fills cells 7, 8, 12 and 13. The `std::min` limits keep a block at the edge from
    // wrapping into the next row or writing past the last cell.
    for (int r = row; r < std::min(row + size.Height, kCells / kColumns); ++r)
      for (int c = column; c < std::min(column + size.Width, kColumns); ++c)
        BagCells[static_cast<size_t>(r * kColumns + c + 1)] = static_cast<uint8_t>(slot);
  }
  if (TradeManage == nullptr) return true;
  for (int k = 1; k <= kOfferSlots; ++k) {
    const TThing& thing = TradeManage->PartnerOffer[k];
    if (thing.Count == 0) continue;
    const TRE_ItemGrid::Size size = ItemBlockSize(thing.ItemId);
    if (PlaceBlock(BagCells, kColumns, kCells / kColumns, size.Width, size.Height) == 0)
      return false;
  }
  return true;
}

// Room is tested at this point and not at the offer, because the partner's items are known by now
// and the bag may have changed since. Both buttons disappear after the request; the trade state of
// 1 then keeps `Draw` from showing the trade button again.
void TRe_TradeItemForm::ConfirmTrade() {
  if (TradeMiniGameRuns()) return SystemNotice("目前禁止此功能"_b5, 2000);
  if (!CanTakePartnerItems()) return SystemNotice("你的物品欄滿了無法交易！"_b5, 2000);
  if (TradeManage == nullptr) return;
  TradeManage->ConfirmTrade();
  ConfirmButton->Visible = false;
  TradeButton->Visible = false;
}

void TRe_TradeItemForm::Draw() {
  // The trade button needs three things: the partner's offer has come, the own offer was sent (the
  // confirm button is hidden), and the trade is not confirmed yet. The state is tested at each
  // drawing, so it does not matter which offer arrives first.
  if (TradeManage != nullptr && TradeManage->PartnerOfferReceived && !ConfirmButton->Visible &&
      TradeManage->TradeState != 1)
    TradeButton->Visible = true;
  SyncFromBag();
  RefreshOwnOffer();
  RefreshPartnerOffer();
  TRe_ItemGridForm::Draw();
  DrawStatus(ConfirmButton, "icon_Confirm_1");
  DrawStatus(TradeButton, "icon_trade_1");
  if (TradeManage != nullptr)
    DrawVipMark(*PartnerName, PartnerName->Text, PartnerVipLevel(TradeManage->PartnerIndex));
}

// ---- the pet pop-up ----

TCY_PopFNpcInfoForm::TCY_PopFNpcInfoForm() {
  Name = "TCY_PopFNpcInfoForm";
  SetVisible(false);
  SetPicture("panel4", 0, 0, kWidth, 30, false, 0, 0, 0, 0);
  SetCaptionText("角色訊息"_b5);
}

// Reads the pet's record at fixed byte offsets, low byte first: bytes 34 12 (hex) make 0x1234,
// which is 4660. The copy is resized to `kRecordBytes` first, so a short record reads as zeros
// instead of past its end. The maximum HP and SP are taken from `figure`, which must therefore be
// filled in before this call; without one they show 0.
void TCY_PopFNpcInfoForm::SetPet(const std::string& record, const THuman* figure) {
  std::string r = record;
  r.resize(kRecordBytes, '\0');
  const auto byte = [&r](size_t at) { return static_cast<uint8_t>(r[at]); };
  const auto word = [&](size_t at) { return static_cast<uint16_t>(byte(at) | byte(at + 1) << 8); };
  const auto longAt = [&](size_t at) {
    return static_cast<int32_t>(static_cast<uint32_t>(word(at)) |
                                static_cast<uint32_t>(word(at + 2)) << 16);
  };
  const uint16_t npcId = word(0);
  const uint16_t lookId = word(77);
  const bool known = FNpc != nullptr && FNpc->IndexOfId(npcId) != 0;
  const std::string name = NpcName(npcId);
  Lines.clear();
  Lines.push_back("[" + Cut(name, 10) + "]");
  Lines.push_back("LV: " + std::to_string(byte(29)));
  Lines.push_back("HP: " + std::to_string(longAt(13)));
  Lines.push_back("SP: " + std::to_string(word(17)));
  Lines.push_back("最大HP: "_b5 + std::to_string(figure != nullptr ? figure->MaxHP : 0));
  Lines.push_back("最大SP: "_b5 + std::to_string(figure != nullptr ? figure->MaxSP : 0));
  Lines.push_back("友好度"_b5 + std::to_string(byte(37)));
  Lines.push_back("力量: "_b5 + std::to_string(word(19)));
  Lines.push_back("體質: "_b5 + std::to_string(word(21)));
  Lines.push_back("智力: "_b5 + std::to_string(word(23)));
  Lines.push_back("智慧: "_b5 + std::to_string(word(25)));
  Lines.push_back("敏捷力: "_b5 + std::to_string(word(27)));
  static const std::string kElements[] = {"無"_b5, "地"_b5, "水"_b5, "火"_b5, "風"_b5, "心"_b5};
  const uint8_t element = FNpc != nullptr ? FNpc->GetElement(npcId) : 0;
  // The table has six names, 0 to 5. Any other element leaves the value blank instead of reading
  // past the table.
  Lines.push_back("屬性: "_b5 + (element < 6 ? kElements[element] : std::string()));
  // Look and skills need the pet's entry in the NPC table, so an unknown pet ends with the element
  // line. A look of 0 means an unchanged appearance and gets no line; skill slots holding 0 are
  // skipped.
  if (known) {
    if (lookId != 0) Lines.push_back(Cut("外型: "_b5 + NpcName(lookId), 16));
    std::string skills = "特技: "_b5;
    const TNpcRecord npc = DecodeNpcRecord(FNpc->RecordBytes(FNpc->IndexOfId(npcId)));
    for (const uint16_t skill : npc.Skills)
      if (skill != 0) skills += (FSkill != nullptr ? FSkill->GetName(skill) : std::string()) + " ";
    Lines.push_back(skills);
  }
  // Follows the number of lines, 20 pixels apiece and 30 for the frame: 13 lines for an unknown
  // pet give 290, and 15 lines give 330. `PlaceAt` relies on this size, so the pet has to be set
  // before the pop-up is placed.
  Height = 20 * static_cast<int32_t>(Lines.size()) + 30;
  Width = kWidth;
}

// Keeps the pop-up on the 800 x 600 screen. At height 330 a mouse at y 400 puts the top at 600 -
// 330 = 270. The outer `std::max` wins if the box is larger than the screen, so its upper left
// corner stays visible.
void TCY_PopFNpcInfoForm::PlaceAt(int32_t x, int32_t y) {
  SetPosition(std::max(0, std::min(x, kScreenWidth - Width)),
              std::max(0, std::min(y, kScreenHeight - Height)));
}

void TCY_PopFNpcInfoForm::Draw() {
  TSe_Form::Draw();
  if (UIDisplay.BackSurface == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = 0xFFE0;
  for (size_t n = 0; n < Lines.size(); ++n)
    DrawText(*UIDisplay.BackSurface, at.X + 10, at.Y + 10 + 20 * static_cast<int32_t>(n), Lines[n],
             style);
}

// ---- pets ----

TCY_TradeFNpcMenu::TCY_TradeFNpcMenu() {
  Name = "TCY_TradeFNpcMenu";
  SetVisible(false);
  SetPicture("Form_TradePet_1", 200, 80, 400, 440, false, 0, 0, 0, 0);
  PartnerName = MakeBox(*this, 20, 36, 120, false, true, 0);
  OwnName = MakeBox(*this, 220, 36, 120, false, true, 0);
  PartnerPetName = MakeBox(*this, 20, 200, 140, false, true, 0);
  OwnPetName = MakeBox(*this, 220, 200, 140, false, true, 0);
  PartnerMoney = MakeBox(*this, 20, 380, 120, true, true, 0);
  OwnMoney = MakeBox(*this, 220, 380, 120, true, false, 9);
  // The cells are numbered by equipment slot from 1, the own ones matching the pet's `Equip` index
  // and the partner's the item's equipment slot. Changing the count or order here would put worn
  // items in the wrong place.
  for (int n = 1; n <= kItemCells; ++n) {
    PartnerItems[static_cast<size_t>(n)] =
        MakeItemCell<TCY_EquipImage>(*this, "PartnerPetItem", 20 + (n - 1) * kPitch, 230, n);
    OwnItems[static_cast<size_t>(n)] =
        MakeItemCell<TCY_EquipImage>(*this, "OwnPetItem", 220 + (n - 1) * kPitch, 230, n);
  }
  PartnerMark = MakeItemCell<TCY_EquipImage>(*this, "PartnerMark", 160, 60, 0);
  OwnMark = MakeItemCell<TCY_EquipImage>(*this, "OwnMark", 360, 60, 0);
  LeftArrow = MakePictureButton(*this, "Btn_ArrowL_5", 240, 170, 14, 13, [this] { PrevPet(); });
  RightArrow = MakePictureButton(*this, "Btn_ArrowR_5", 340, 170, 14, 13, [this] { NextPet(); });
  ConfirmButton =
      MakePictureButton(*this, "Btn_confirm_1", 120, 410, 56, 20, [this] { ConfirmPetOffer(); });
  TradeButton =
      MakePictureButton(*this, "Btn_Trade_2", 190, 410, 56, 20, [this] { ConfirmPetTrade(); });
  TradeButton->Visible = false;
  CancelButton =
      MakePictureButton(*this, "Btn_Cancel_1", 260, 410, 56, 20, [this] { CancelTrade(); });
  CloseButton =
      MakePictureButton(*this, "Btn_Close_s_1", 376, 8, 17, 17, [this] { CancelTrade(); });
  // The pop-up is drawn by this window over everything it shows; it takes no input, so it
  // stays out of the window registry, whose creation order is the loader's.
  ownedPop_ = std::make_unique<TCY_PopFNpcInfoForm>();
  PopInfo = ownedPop_.get();
  for (const char* picture : {"Icon_PetInCage", "Num_Vip_1", "Num_SVip_1", "Num_VVip_1"})
    CachePicIndex(picture);
  // Has to follow the creation of the cells and marks, since it goes through their pointers
  // without a test.
  EmptyCells();
}

TCY_TradeFNpcMenu::~TCY_TradeFNpcMenu() {
  if (CY_TradeFNpcMenu == this) CY_TradeFNpcMenu = nullptr;
}

void TCY_TradeFNpcMenu::EmptyCells() {
  for (int n = 1; n <= kItemCells; ++n) {
    EmptyImage(*OwnItems[static_cast<size_t>(n)]);
    EmptyImage(*PartnerItems[static_cast<size_t>(n)]);
  }
  EmptyImage(*OwnMark);
  EmptyImage(*PartnerMark);
}

// Resets the window when it opens, so nothing of an earlier trade remains: both preview figures
// are made anew, and names, money and cells are emptied. The partner's name is left alone, because
// `FollowTrade` fills it just before this call.
void TCY_TradeFNpcMenu::Show() {
  TSe_Form::Show();
  OwnName->SetText(g_Player != nullptr ? g_Player->Name : std::string());
  OwnPetName->Clear();
  OwnMoney->SetText("0");
  OwnPetPreview = std::make_unique<THuman>(kPreviewFigure);
  PartnerPet = std::make_unique<TFollowNpc>(kPreviewFigure, 0);
  PartnerPetName->Clear();
  PartnerMoney->SetText("0");
  ConfirmButton->Visible = true;
  TradeButton->Visible = false;
  EmptyCells();
  PartnerMoney->InputColor = kNoColour;
}

// The pop-up is not in the window registry, so this window has to hide it; otherwise it would
// still be marked visible at the next opening.
void TCY_TradeFNpcMenu::Hide() {
  TSe_Form::Hide();
  if (PopInfo != nullptr) PopInfo->SetVisible(false);
}

void TCY_TradeFNpcMenu::CancelTrade() {
  if (TradeFNpcManage != nullptr) return TradeFNpcManage->CancelTrade();
  FollowTrade(TTradeChange::kClosed);
}

void TCY_TradeFNpcMenu::FollowTrade(TTradeChange change) {
  switch (change) {
    case TTradeChange::kOpened:
      if (TradeFNpcManage != nullptr) PartnerName->SetText(TradeFNpcManage->PartnerName);
      Show();
      break;
    case TTradeChange::kClosed:
      ConfirmButton->Visible = true;
      TradeButton->Visible = false;
      Hide();
      break;
    case TTradeChange::kPartnerOffer:
      ShowPartnerOffer();
      break;
    case TTradeChange::kState:
      break;
  }
}

bool TCY_TradeFNpcMenu::CloseByEsc() {
  CancelTrade();
  return true;
}

// The manager moves the choice and answers false once the offer is sent, so the pet on show stays
// the one that was offered.
void TCY_TradeFNpcMenu::NextPet() {
  if (TradeFNpcManage != nullptr && TradeFNpcManage->NextPet()) ShowChosenPet();
}

void TCY_TradeFNpcMenu::PrevPet() {
  if (TradeFNpcManage != nullptr && TradeFNpcManage->PrevPet()) ShowChosenPet();
}

void TCY_TradeFNpcMenu::ShowChosenPet() {
  const uint8_t slot = TradeFNpcManage != nullptr ? TradeFNpcManage->OwnPetSlot : 0;
  const TFollowNpc* pet = slot != 0 && g_Player != nullptr ? g_Player->Pet(slot) : nullptr;
  if (pet == nullptr) {
    OwnPetName->Clear();
    ShowOwnPet();
    return;
  }
  const uint16_t npcId = static_cast<uint16_t>(pet->Id);
  // A changed look decides the picture, while the name below still comes from the pet's own id. A
  // pet that looks like another is thus shown in that look under its real name.
  if (OwnPetPreview) OwnPetPreview->LoadNpcLook(pet->LookNpcId != 0 ? pet->LookNpcId : npcId);
  OwnPetName->SetText(Cut(FNpc != nullptr ? NpcName(npcId) : pet->Name, kPetNameBytes));
  // A task NPC travelling with the player shows its name in the task colour; the other boxes
  // keep the window's colour.
  OwnPetName->InputColor = IsTaskNpc(*pet) ? kTaskPetColour : PartnerPetName->InputColor;
  ShowOwnPet();
}

// Shows what the chosen pet wears and copies its values to the preview figure. With no pet chosen
// (slot 0, money only) the cells are emptied. The figure's id is not set here; `Draw` does that.
void TCY_TradeFNpcMenu::ShowOwnPet() {
  const uint8_t slot = TradeFNpcManage != nullptr ? TradeFNpcManage->OwnPetSlot : 0;
  const TFollowNpc* pet = slot != 0 && g_Player != nullptr ? g_Player->Pet(slot) : nullptr;
  if (pet == nullptr) {
    for (int n = 1; n <= kItemCells; ++n) EmptyImage(*OwnItems[static_cast<size_t>(n)]);
    EmptyImage(*OwnMark);
    return;
  }
  for (int n = 1; n <= kItemCells; ++n) {
    const TEquip& worn = pet->Equip[static_cast<size_t>(n)];
    TCY_EquipImage& cell = *OwnItems[static_cast<size_t>(n)];
    if (worn.ItemId == 0) {
      EmptyImage(cell);
      continue;
    }
    ShowItem(cell, worn.ItemId, 1, AttributesOf(worn));
    // The size is set after `ShowItem`, so a worn item takes one 32 x 32 cell whatever block it
    // needs in the bag.
    cell.Width = 32;
    cell.Height = 32;
  }
  if (OwnPetPreview) {
    OwnPetPreview->Level = pet->Level;
    OwnPetPreview->HP = pet->HP;
    OwnPetPreview->MaxHP = pet->MaxHP;
    OwnPetPreview->SP = pet->SP;
    OwnPetPreview->MaxSP = pet->MaxSP;
    OwnPetPreview->LookNpcId = pet->LookNpcId;
  }
}

// Tests the player first and then the partner, and shows the notice itself, so callers simply
// return. Both steps of the pet trade ask again, because a stall can be opened between them.
bool TCY_TradeFNpcMenu::StallRefused() const {
  if (PlayerRunsStall()) {
    SystemNotice("擺攤中，取消動作"_b5, 2000);
    return true;
  }
  const int32_t index = TradeFNpcManage != nullptr ? TradeFNpcManage->PartnerIndex : 0;
  const TPlayers* partner =
      index >= 1 && index <= kSceneHumans ? g_Humans[static_cast<size_t>(index)].get() : nullptr;
  if (FigureRunsStall(partner)) {
    SystemNotice("對方擺攤中，取消動作"_b5, 2000);
    return true;
  }
  return false;
}

namespace {

bool GrowKeyed(uint16_t npcId) {
  return FNpc != nullptr && FNpc->GetGrowKey(npcId) != 0;
}

// The siege marks the pets that fell in it; they stay with their owner while it runs.
bool PetDiedInSiege(uint8_t slot) {
  return g_Player != nullptr && slot >= 1 && slot <= kPetSlots &&
         g_Player->SiegeFallenPet[slot] != 0;
}

// The worn piece keeps the item inlaid in it in the word after its two state bytes.
bool CrystalInlaid(const TEquip& worn) {
  return TFItem::CrystalIndex(worn.Attr7) != 0;
}

// Returns true so that a check can show its notice and refuse in one statement.
bool Refuse(const std::string& text, int32_t ms) {
  SystemNotice(text, ms);
  return true;
}

}  // namespace

// True when the chosen pet may not be traded, with the reason already shown. Slot 0 passes, since
// an offer of money alone has no pet to test. With `forTrade` false the full list runs for the
// offer; with true a shorter one runs before the final confirmation. The first failing check ends
// the method, so one notice appears.
bool TCY_TradeFNpcMenu::PetRefused(bool forTrade) const {
  const uint8_t ownSlot = TradeFNpcManage != nullptr ? TradeFNpcManage->OwnPetSlot : 0;
  if (ownSlot == 0 || g_Player == nullptr) return false;
  const TFollowNpc* pet = g_Player->Pet(ownSlot);
  if (pet == nullptr) return false;
  const uint16_t npcId = static_cast<uint16_t>(pet->Id);
  const std::string noTrade = "這寵物不能交易"_b5;
  if (GrowKeyed(npcId)) return Refuse(noTrade, 1200);
  if (forTrade) {
    if (TradeMiniGameRuns()) return Refuse("目前禁止此功能"_b5, 1200);
  } else {
    // The pet's own id was tested above. This repeats the test with its original id, so a pet
    // whose present form has no grow key is still refused when the form it came from has one.
    if (FNpc != nullptr && GrowKeyed(FNpc->GetOriginalId(npcId))) return Refuse(noTrade, 1200);
    if (ForageForm != nullptr && ForageForm->PetForaging(ownSlot))
      return Refuse("找尋物品中的寵物，無法交易"_b5, 1200);
    if (Ask(TradeNeighbours.PetOnExpress, false, pet->Id))
      return Refuse("快遞中的寵物，無法交易"_b5, 1200);
    if (Ask(TradeNeighbours.PetMakingItem, false, pet->Id))
      return Refuse("製作物品中的寵物不可交易！"_b5, 1200);
    if (IsTaskNpc(*pet)) return Refuse("任務的Npc不能交易"_b5, 1200);
    if (g_Player->FightPetSlot == ownSlot) return Refuse("出戰中的寵物不能交易"_b5, 2000);
    if (PetDiedInSiege(ownSlot)) return Refuse("城戰期間,陣亡寵物不能交易"_b5, 1200);
    if (pet->NpcKind == kRebornPetKind) return Refuse("轉生寵物不可以交易"_b5, 1200);
    if (pet->NoTrade != 0) return Refuse(noTrade, 1200);
    if (pet->CageState == 1) return Refuse("需放進寵物籠才能交易"_b5, 2000);
    if (FNpc != nullptr && FNpc->GetMercenary(npcId) != 0)
      return Refuse("傭兵無法進行交易轉移"_b5, 1200);
    // Riding is noted in two places, on the pet and as the player's ridden slot; either one is
    // enough to refuse.
    if (pet->Ridden != 0 || g_Player->RiddenPetSlot == ownSlot)
      return Refuse("騎乘中的寵物不能交易"_b5, 1200);
  }
  for (int n = 1; n <= kItemCells; ++n) {
    const TEquip& worn = pet->Equip[static_cast<size_t>(n)];
    if (worn.ItemId == 0) continue;
    // The trade button tests the shorter list: no crystal, no flag byte A.
    const bool refused = Untransferable(worn.ItemId) || worn.LookItemId != 0 || worn.Attr14 == 1 ||
                         (!forTrade && (worn.SaddleLevel != 0 || CrystalInlaid(worn)));
    if (!refused) continue;
    const std::string name =
        Cut(FItem != nullptr ? FItem->GetName(worn.ItemId) : std::string(), kEquipNameBytes);
    return Refuse("裝備欄中[ "_b5 + name + " ]" + "為不可轉讓的物品, 無法交易"_b5, 2000);
  }
  return false;
}

// The checks run from the partner's pet to the own one, and the money goes last because
// `ConfirmOffer` also sends the offer. If any step refuses, the buttons stay as they are and the
// player can try again.
void TCY_TradeFNpcMenu::ConfirmPetOffer() {
  TTradeFNpcManage* trade = TradeFNpcManage;
  if (trade == nullptr || trade->OfferSent || g_Player == nullptr) return;
  if (trade->LevelTooLow()) return SystemNotice("你的等級不足"_b5, 2000);
  if (StallRefused() || PetRefused(false)) return;
  if (!trade->ConfirmOffer(TypedMoney(*OwnMoney))) return;
  ConfirmButton->Visible = false;
  TradeButton->Visible = false;
}

// Time passes between offer and confirmation, so level, stalls and pet are tested once more before
// the request goes out. A refusal leaves the trade button in place.
void TCY_TradeFNpcMenu::ConfirmPetTrade() {
  TTradeFNpcManage* trade = TradeFNpcManage;
  if (trade == nullptr) return;
  if (trade->LevelTooLow()) return SystemNotice("你的等級不足"_b5, 2000);
  if (StallRefused()) return;
  if (trade->OwnPetSlot != 0 && g_Player != nullptr) {
    const TFollowNpc* pet = g_Player->Pet(trade->OwnPetSlot);
    if (pet != nullptr && GrowKeyed(static_cast<uint16_t>(pet->Id)))
      return SystemNotice("這寵物不能交易"_b5, 1200);
  }
  if (TradeMiniGameRuns()) return SystemNotice("目前禁止此功能"_b5, 1200);
  if (PetRefused(true)) return;
  trade->ConfirmTrade();
  TradeButton->Visible = false;
}

// Fills the preview figure, the boxes and the pop-up from the offer. The figure's maximum HP and
// SP are set before `SetPet`, which reads them from it. The costume comes last, so its look
// replaces the one loaded for the pet's own id.
void TCY_TradeFNpcMenu::ShowPartnerOffer() {
  if (TradeFNpcManage == nullptr) return;
  const TPetOffer& offer = TradeFNpcManage->PartnerOffer;
  ShowMoney(*PartnerMoney, offer.Money);
  if (!PartnerPet) PartnerPet = std::make_unique<TFollowNpc>(kPreviewFigure, 0);
  PartnerPet->LoadNpcLook(offer.NpcId);
  PartnerPet->Id = offer.NpcId;
  PartnerPet->Level = offer.Level;
  PartnerPet->MaxHP = offer.MaxHP;
  PartnerPet->HP = offer.HP;
  PartnerPet->MaxSP = offer.MaxSP;
  PartnerPet->SP = offer.SP;
  PartnerPetName->SetText(NpcName(offer.NpcId));
  if (offer.Sublimation != 0) {
    PartnerMark->PicIndex = CachePicIndex("6064");
    PartnerMark->Count = offer.Sublimation;
    PartnerMark->Hint = "己使用昇華次數"_b5;
  } else {
    EmptyImage(*PartnerMark);
  }
  for (int n = 1; n <= kItemCells; ++n) EmptyImage(*PartnerItems[static_cast<size_t>(n)]);
  for (const TPetOfferItem& item : offer.Items) {
    // An item goes to the cell of its equipment slot, not to its place in the list. One without a
    // slot in 1..`kItemCells` is skipped, and of two with the same slot the later one shows.
    const uint8_t slot = FItem != nullptr ? FItem->GetEquipSlot(item.ItemId) : 0;
    if (slot < 1 || slot > kItemCells) continue;
    TCY_EquipImage& cell = *PartnerItems[slot];
    ShowItem(cell, item.ItemId, 1, item.Attributes);
    cell.Width = 32;
    cell.Height = 32;
  }
  if (PopInfo != nullptr) PopInfo->SetPet(offer.Record, PartnerPet.get());
  PartnerPet->Friendliness = offer.Friendliness;
  // The look id is the last two bytes of the 79-byte record, low byte first: 10 27 (hex) is
  // 0x2710, or 10000. A shorter record counts as no costume, which avoids reading past its end.
  const uint16_t costume = offer.Record.size() < kPetRecordBytes
                               ? 0
                               : static_cast<uint16_t>(static_cast<uint8_t>(offer.Record[77]) |
                                                       static_cast<uint8_t>(offer.Record[78]) << 8);
  PartnerPet->LookNpcId = costume;
  if (costume != 0) PartnerPet->LoadNpcLook(costume);
}

// A fight, or watching one, ends the trade. It goes through `CancelTrade`, so the manager ends its
// trade too and not just the window.
void TCY_TradeFNpcMenu::Step() {
  if (Visible && IsFightingOrWatching(g_Player)) CancelTrade();
}

void TCY_TradeFNpcMenu::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  Step();
  // `Step` may have cancelled the trade and hidden the window, so visibility is tested a second
  // time before anything is handled.
  if (!Visible) return;
  TSe_Form::Render(Input);
  if (PopInfo == nullptr) return;
  const TPoint at = GetScreenPos();
  const bool received = TradeFNpcManage != nullptr && TradeFNpcManage->PartnerOfferReceived;
  // The hover area is 100 x 120 pixels around the partner's pet: x 40 to 139, with the figure
  // standing at 90, and y 70 to 189. Before the partner's offer has come there is nothing to
  // describe and the pop-up stays hidden.
  const bool over = received && Input.MouseX >= at.X + 40 && Input.MouseX < at.X + 140 &&
                    Input.MouseY >= at.Y + 70 && Input.MouseY < at.Y + 190;
  if (over) {
    PopInfo->PlaceAt(Input.MouseX, Input.MouseY);
    PopInfo->SetVisible(true);
  } else if (PopInfo->Visible) {
    PopInfo->SetVisible(false);
  }
}

void TCY_TradeFNpcMenu::Draw() {
  TSe_Form::Draw();
  const TTradeFNpcManage* trade = TradeFNpcManage;
  if (trade != nullptr && trade->PartnerOfferReceived && !ConfirmButton->Visible &&
      trade->TradeState != 1)
    TradeButton->Visible = true;
  DrawStatus(ConfirmButton, "icon_Confirm_1");
  DrawStatus(TradeButton, "icon_trade_1");
  const TPoint at = GetScreenPos();
  // Draws one pet with its values, cage and heart around the given x. A figure with id 0 stands
  // for no pet and is skipped. The position is written to the figure before `DrawNpcLook`, so the
  // pet moves along with the window.
  const auto drawPet = [&at](THuman* figure, int32_t x, uint8_t friendliness, bool caged) {
    if (figure == nullptr || figure->Id == 0) return;
    figure->PosX = figure->ScreenX = at.X + x;
    figure->PosY = figure->ScreenY = at.Y + 150;
    DrawNpcLook(*figure);
    if (UIDisplay.BackSurface != nullptr) {
      TTextStyle style;
      const std::string line = "LV " + std::to_string(figure->Level) + "  " +
                               std::to_string(figure->HP) + "/" + std::to_string(figure->MaxHP) +
                               "  " + std::to_string(friendliness);
      DrawText(*UIDisplay.BackSurface, at.X + x - 40, at.Y + 160, line, style);
      if (figure->LookNpcId != 0) DrawLookChangedMark(at.X + x - 40, at.Y + 176);
    }
    if (caged && CachePicDB != nullptr) {
      const int32_t cage = CachePicIndex("Icon_PetInCage");
      if (cage >= 0) CachePicDB->DrawPic(cage, at.X + x + 20, at.Y + 80, true, 0);
    }
    if (CachePicDB != nullptr) {
      const int32_t heart = CachePicIndex("Bmp_Friend_1");
      if (heart >= 0) CachePicDB->DrawPic(heart, at.X + x + 30, at.Y + 160, true, 0);
    }
  };
  if (trade == nullptr) return;
  const uint8_t ownSlot = trade->OwnPetSlot;
  const TFollowNpc* own = ownSlot != 0 && g_Player != nullptr ? g_Player->Pet(ownSlot) : nullptr;
  if (own != nullptr && OwnPetPreview) {
    // The preview takes the id of the pet chosen now. Friendliness and cage state are read from
    // the real pet at each drawing, so a change during the trade shows at once.
    OwnPetPreview->Id = own->Id;
    drawPet(OwnPetPreview.get(), 290, own->Friendliness, own->CageState == 2);
  }
  if (PartnerPet)
    drawPet(PartnerPet.get(), 90, trade->PartnerOffer.Friendliness, trade->PartnerCage() == 2);
  DrawVipMark(*PartnerName, PartnerName->Text, PartnerVipLevel(trade->PartnerIndex));
  if (g_Player != nullptr) DrawVipMark(*OwnName, OwnName->Text, g_Player->VipLevel);
  // Comes last so that the pop-up lies over the pets and marks drawn above.
  if (PopInfo != nullptr && PopInfo->Visible) PopInfo->Draw();
}

// ---- utensils ----

TRe_TradeUtensilForm::TRe_TradeUtensilForm() {
  Name = "TRe_TradeUtensilForm";
  SetVisible(false);
  SetPicture("Form_TradeUtensil_1", (kScreenWidth - kWidth) / 2, (kScreenHeight - kHeight) / 2,
             kWidth, kHeight, false, 0, 0, 0, 0);
  PartnerName = MakeBox(*this, 20, 36, 120, false, true, 0);
  OwnName = MakeBox(*this, 210, 36, 120, false, true, 0);
  PartnerMoney = MakeBox(*this, 20, 420, 120, true, true, 0);
  OwnMoney = MakeBox(*this, 210, 420, 120, true, false, 9);
  OwnMoney->SetPicture("Panel26", 210, 420, 120, 16, false, 0, 0, 0, 0);
  for (int n = 1; n <= kCells; ++n) {
    const int32_t x = 12 + ((n - 1) % kPartnerColumns) * kPitch;
    const int32_t y = 68 + ((n - 1) / kPartnerColumns) * kPitch;
    PartnerImages[static_cast<size_t>(n)] =
        MakeItemCell<TCY_EquipImage>(*this, "TradeLeftItem", x, y, n);
  }
  LayoutCells(203, 68);
  SwitchCompareOn();
  for (int slot = 1; slot <= kCells; ++slot) {
    TCY_EquipImage* cell = Cells[static_cast<size_t>(slot)];
    cell->CanDrag = false;
    // The press does nothing on its own; the mark is toggled at the release.
    cell->OnMouseDown = [] {};
    cell->OnMouseUp = [this, slot] { CellClick(slot); };
  }
  OkButton =
      MakePictureButton(*this, "Btn_Ok_1", 150, 450, 56, 20, [this] { ConfirmUtensilOffer(); });
  TradeButton =
      MakePictureButton(*this, "Btn_Trade_1", 220, 450, 56, 20, [this] { ConfirmUtensilTrade(); });
  CancelButton =
      MakePictureButton(*this, "Btn_Cancel_1", 290, 450, 56, 20, [this] { CancelTrade(); });
  CloseButton =
      MakePictureButton(*this, "Btn_Close_s_1", 384, 8, 17, 17, [this] { CancelTrade(); });
  for (const char* picture :
       {"Num_Vip_1", "Num_SVip_1", "Num_VVip_1", "Item_Block", "Icon_Trade_1", "Icon_Confirm_1"})
    CachePicIndex(picture);
}

TRe_TradeUtensilForm::~TRe_TradeUtensilForm() {
  if (Re_TradeUtensilForm == this) Re_TradeUtensilForm = nullptr;
}

// Empties the window for a new trade. The partner's name is cleared here too and is filled by a
// later `kState`, so a name set before this call would be lost.
void TRe_TradeUtensilForm::Show() {
  for (int n = 1; n <= kCells; ++n) EmptyImage(*PartnerImages[static_cast<size_t>(n)]);
  OkButton->Visible = true;
  TradeButton->Visible = true;
  PartnerName->Clear();
  OwnName->Clear();
  PartnerMoney->SetText("0");
  OwnMoney->SetText("0");
  OwnName->SetText(g_Player != nullptr ? g_Player->Name : std::string());
  TradeButton->Visible = false;
  PartnerMoney->InputColor = kNoColour;
  TRe_ItemGridForm::Show();
}

void TRe_TradeUtensilForm::Hide() {
  // The hide-all of a scene change reaches the window closed too: the cursor is left alone.
  if (Visible) DropDragged();
  // A hidden window leaves no cell marked for the trade.
  if (TradeUtensilManage != nullptr) TradeUtensilManage->ClearSelection();
  TRe_ItemGridForm::Hide();
}

void TRe_TradeUtensilForm::SyncFromBag() {
  TRe_ItemGridForm::SyncFromBag();
}

void TRe_TradeUtensilForm::CellClick(int32_t Slot) {
  ToggleUtensil(Slot);
}

// Marks can change as long as the OK button shows, that is until the offer is sent. After that a
// click is ignored, so the marked cells keep matching the offer that went out.
void TRe_TradeUtensilForm::ToggleUtensil(int32_t slot) {
  if (OkButton->Visible && TradeUtensilManage != nullptr) TradeUtensilManage->ToggleUtensil(slot);
}

void TRe_TradeUtensilForm::CancelTrade() {
  if (TradeUtensilManage != nullptr) TradeUtensilManage->CancelTrade();
}

// Unlike the cancel button, ESC hides the window at once after the cancel request, without waiting
// for the result. `Hide` then also takes the marks off the bag cells.
bool TRe_TradeUtensilForm::CloseByEsc() {
  CancelTrade();
  Hide();
  return true;
}

// A non-empty `OfferMessage` is the sign that an offer was already sent, so a second one is not
// prepared. The trade button appears at once here, without waiting for the partner's offer;
// whether the trade may be confirmed is left to the manager.
void TRe_TradeUtensilForm::ConfirmUtensilOffer() {
  TTradeUtensilManage* trade = TradeUtensilManage;
  if (trade == nullptr || !trade->OfferMessage.empty() || g_Player == nullptr) return;
  if (!trade->ConfirmOffer(TypedMoney(*OwnMoney))) return;
  OkButton->Visible = false;
  TradeButton->Visible = true;
}

// The button disappears when the manager sends the confirmation. If a check refuses it, the button
// stays for another try.
void TRe_TradeUtensilForm::ConfirmUtensilTrade() {
  if (TradeUtensilManage != nullptr && TradeUtensilManage->ConfirmTrade())
    TradeButton->Visible = false;
}

void TRe_TradeUtensilForm::FollowTrade(TTradeChange change) {
  const TTradeUtensilManage* trade = TradeUtensilManage;
  switch (change) {
    case TTradeChange::kOpened:
      Show();
      break;
    case TTradeChange::kClosed:
      Hide();
      break;
    case TTradeChange::kState:
      if (trade != nullptr && !trade->PartnerName.empty()) PartnerName->SetText(trade->PartnerName);
      break;
    case TTradeChange::kPartnerOffer:
      if (trade == nullptr) break;
      ShowMoney(*PartnerMoney, trade->PartnerMoney);
      // The records are indexed by the cell of the item's top left corner, so most of a large
      // item's cells hold id 0 and are skipped. Skipped cells are not emptied here; `Show` did
      // that when the trade began.
      for (int slot = 1; slot <= kCells; ++slot) {
        const TTradeUtensilRecord& r = trade->PartnerRecords[static_cast<size_t>(slot)];
        if (r.ItemId == 0) continue;
        TItemAttributes a;
        // The numbers of the two types do not match: the record's `Attr4` and `Attr5` go to
        // `Attr6` and `Attr7`, and `Attr1` is the condition. Copying by equal names would show
        // wrong values.
        a.Condition = r.Attr1;
        a.Attr6 = r.Attr4;
        a.Attr7 = r.Attr5;
        ShowItem(*PartnerImages[static_cast<size_t>(slot)], r.ItemId, 1, a);
      }
      break;
  }
}

void TRe_TradeUtensilForm::Draw() {
  TRe_ItemGridForm::Draw();
  DrawStatus(TradeButton, "Icon_Trade_1");
  DrawStatus(OkButton, "Icon_Confirm_1");
  const TTradeUtensilManage* trade = TradeUtensilManage;
  if (CachePicDB != nullptr && trade != nullptr) {
    for (int slot = 1; slot <= kCells; ++slot) {
      const TRE_ItemGrid::Cell& cell = trade->PartnerGrid.At(slot);
      // A large item covers several grid cells with the same owner. Taking the cell that owns
      // itself finds its top left corner, so the frame is drawn once per item.
      if (cell.Owner != slot || cell.ItemId == 0) continue;
      const TRE_ItemGrid::Size size = ItemBlockSize(cell.ItemId);
      // A one-cell item needs no frame. For others the picture is named after the size, so an item
      // 2 wide and 3 high uses "2x3Grid"; a size without a picture is skipped.
      if (size.Width <= 1 && size.Height <= 1) continue;
      const int32_t frame =
          CachePicIndex(std::to_string(size.Width) + "x" + std::to_string(size.Height) + "Grid");
      if (frame < 0) continue;
      const TPoint at = PartnerImages[static_cast<size_t>(slot)]->GetScreenPos();
      CachePicDB->DrawPic(frame, at.X, at.Y, true, 0);
    }
  }
  if (trade != nullptr)
    DrawVipMark(*PartnerName, PartnerName->Text, PartnerVipLevel(trade->PartnerIndex));
  if (g_Player != nullptr) DrawVipMark(*OwnName, OwnName->Text, g_Player->VipLevel);
}

// ---- the older window ----

void TCY_TradeImage::Draw() {
  TCY_EquipImage::Draw();
  if (!Selected) return;
  if (Twb_MemSur* back = DrawableBackSurface()) {
    const TPoint at = GetScreenPos();
    AlphaFillRect(*back, Bounds(at.X, at.Y, Width, Height), kVeilColour, kVeilAlpha);
  }
}

void TCY_TradeImage::Click() {
  Selected = !Selected;
}

TCY_TradeMenu::TCY_TradeMenu() {
  Name = "TCY_TradeMenu";
  SetVisible(false);
  SetPicture("Form_Trade", 200, 60, 400, 480, false, 0, 0, 0, 0);
  for (int n = 1; n <= kCells; ++n) {
    auto* cell = TSe_GrBasic::Create<TCY_TradeImage>(*this);
    cell->Name = "TradeImage";
    // Five cells to a row, 34 pixels apart: cell 7 is column 1, row 1 from zero, and lies at x
    // 234, y 94.
    cell->SetPosition(200 + ((n - 1) % 5) * kPitch, 60 + ((n - 1) / 5) * kPitch);
    cell->Width = 32;
    cell->Height = 32;
    cell->Tag = n;
    cell->CanDrag = false;
    Cells[static_cast<size_t>(n)] = cell;
  }
  CloseButton = MakePictureButton(*this, "Btn_Close_s_1", 376, 8, 17, 17, [this] { Hide(); });
  CloseButton->SetHint("[ESC]");
}

bool TradeWindowsOpen() {
  return (Re_TradeItemForm != nullptr && Re_TradeItemForm->Visible) ||
         (CY_TradeFNpcMenu != nullptr && CY_TradeFNpcMenu->Visible) ||
         (Re_TradeUtensilForm != nullptr && Re_TradeUtensilForm->Visible) ||
         (CY_TradeMenu != nullptr && CY_TradeMenu->Visible);
}

// Compares pet ids, not slots, and answers true while the pet window is visible. The visibility
// test matters because the manager's `OwnPetSlot` alone does not show that a trade is on screen.
bool PetInTrade(int32_t petId) {
  if (CY_TradeFNpcMenu == nullptr || !CY_TradeFNpcMenu->Visible || g_Player == nullptr ||
      TradeFNpcManage == nullptr)
    return false;
  const uint8_t slot = TradeFNpcManage->OwnPetSlot;
  const TFollowNpc* pet = slot != 0 ? g_Player->Pet(slot) : nullptr;
  return pet != nullptr && pet->Id == petId;
}

// Drops the trades in the managers and sets the item window's clicks and buttons back by hand,
// since its `ShowTrade` does not restore them. The pet and utensil windows need no such step:
// their `Show` resets the buttons.
void ForgetTrades() {
  if (TradeManage != nullptr) TradeManage->Forget();
  if (TradeFNpcManage != nullptr) TradeFNpcManage->Forget();
  if (TradeUtensilManage != nullptr) TradeUtensilManage->Forget();
  if (TRe_TradeItemForm* form = Re_TradeItemForm) {
    form->PendingCell = 0;
    form->Pressed = false;
    form->ConfirmButton->Visible = true;
    form->TradeButton->Visible = false;
  }
}

// Needs the managers to exist, as a null one is passed over and its window would then hear
// nothing. The listeners capture no window but read the global pointer at each change, so a window
// may be created later or destroyed earlier without leaving a dangling pointer.
void WindowsFollowTrades() {
  if (TradeManage != nullptr)
    TradeManage->Changed.Add(
        [](TTradeChange change) {
          if (Re_TradeItemForm) Re_TradeItemForm->FollowTrade(change);
        },
        "TRe_TradeItemForm");
  if (TradeFNpcManage != nullptr)
    TradeFNpcManage->Changed.Add(
        [](TTradeChange change) {
          if (CY_TradeFNpcMenu) CY_TradeFNpcMenu->FollowTrade(change);
        },
        "TCY_TradeFNpcMenu");
  if (TradeUtensilManage != nullptr)
    TradeUtensilManage->Changed.Add(
        [](TTradeChange change) {
          if (Re_TradeUtensilForm) Re_TradeUtensilForm->FollowTrade(change);
        },
        "TRe_TradeUtensilForm");
}
