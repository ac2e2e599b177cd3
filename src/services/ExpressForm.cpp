/*
 * Runs the window from which a pet carries bag items to another player, and the walking courier
 * figures seen beside the player. Bag slots are put into the delivery slots, and two mark arrays
 * indexed by bag slot follow them: DeliveryMarks for items chosen and SentMarks for items on their
 * way. SendExpress stores the receiver and asks for message 25/20, whose builder reads the
 * courier, receiver and slots back from the window. The hooks installed at the end report the
 * start and end of the delivery, which mark and then release the slots. Courier messages from the
 * server drive separate walks that need no open window.
 */
#include "services/ExpressForm.h"

#include <algorithm>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "graphics/wb_tpu_chin.h"
#include "items/AC_Item.h"
#include "items/CY_EquipImage.h"
#include "items/DZ_Thing.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/LookPreviews.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "services/PickPlayerNames.h"
#include "shell/DZ_Loader.h"
#include "shell/HandlerNeeds.h"
#include "social/Se_TeamForm.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/se_SelectText.h"
#include "ui/ui_display.h"

TTH_ExpressForm* TH_ExpressForm = nullptr;

namespace {

constexpr uint8_t kExpressDeliveryMajor = 25;
constexpr uint8_t kExpressSendSub = 20;
constexpr uint8_t kExpressStopSub = 21;
// The same number as the stop request, but this one is a message received from the server, so the
// two do not collide.
constexpr uint8_t kExpressCourierSub = 21;
constexpr uint8_t kBouquetCourierSub = 33;
// The last state in which a bouquet courier comes to the player; the pet courier's limit is 4.
constexpr uint8_t kBouquetArrives = 2;
constexpr int32_t kExpressNoticeMs = 2000;
constexpr int32_t kBattlePetNoticeMs = 1200;
constexpr int32_t kExpressScreenWidth = 800;
// Distance in pixels to the right of the player at which couriers appear and vanish.
constexpr int32_t kExpressArrivalDx = 400;
// The name panel: its place below the window's top, and its controls' rows on it (the list
// and its rail at x 25 and 180, the boxes at 56 x i - 35, the close buttons at 85 and 178).
constexpr int32_t kNamePanelTop = 72;
constexpr int32_t kNamePanelHeight = 322;
constexpr int32_t kSourceBoxTop = 40;
constexpr int32_t kPanelSmallCloseTop = 14;
constexpr int32_t kPanelCloseTop = 290;
const TNameListPlace kExpressNameList{25, 68, 150, 160, 20, 180, 85, 182, 68, 267, true};
// The delivery slots, one below the other.
constexpr int32_t kExpressCellX = 206;
constexpr int32_t kExpressCellTop = 201;
constexpr int32_t kExpressCellPitch = 44;
constexpr int32_t kExpressCellSize = 32;
// One bag cell with its 2 pixel gap: a picture w cells wide takes w * 34 - 2 pixels, so 32 for one
// cell and 66 for two.
constexpr int32_t kGridPitch = 34;
// Cell 1 of the bag's copy.
constexpr int32_t kExpressGridX = 24;
constexpr int32_t kExpressGridY = 71;
// The courier figures belong to no scene; they walk in the walk pose group.
constexpr int32_t kCourierFigureObject = -2;
constexpr uint8_t kCourierWalkPose = 0;
constexpr uint8_t kCourierBusyPose = 3;
constexpr uint8_t kCourierHomePose = 11;
constexpr int32_t kCourierPreviewX = 240;
constexpr int32_t kCourierPreviewY = 127;
constexpr uint16_t kNoExpressFlag = 0x02;

// Guards the arrays indexed by bag slot. Slots count from 1, and 0 means none.
bool ExpressSlotInBag(int slot) {
  return slot >= 1 && slot <= kBagSlots;
}

// A bag slot's item; null outside the bag or before the bag exists.
const TThing* ExpressBagThing(int slot) {
  if (PlayerStores == nullptr || !ExpressSlotInBag(slot)) return nullptr;
  return &PlayerStores->Bag[slot];
}

// The cell of a vehicle that is out (in use) carries its in-use flag.
bool ExpressVehicleOut(int slot) {
  // Does no range check on the slot; the caller has to have made it.
  return PlayerStores != nullptr &&
         PlayerStores->BagLocks[static_cast<size_t>(slot)].VehicleCell != 0;
}

// Read from the player's own state, not the window's, and while it is true the player can neither
// add nor take out items.
bool CourierBusy() {
  return g_Player != nullptr && g_Player->Expressing;
}

void ExpressNotice(const std::string& text, int32_t ms = kExpressNoticeMs) {
  SystemNotice(text, ms);
}

// Keeps the order of first appearance, so a name found in two sources stays where the first one
// put it.
void ExpressAddOnce(std::vector<std::string>& names, const std::string& name) {
  if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
    names.push_back(name);
}

// The scene figure of a player id, or null.
const TPlayers* ExpressSceneFigure(int32_t id) {
  if (g_HumManage == nullptr || id == 0) return nullptr;
  return SceneHuman(g_HumManage->IndexOfId(id));
}

// The names of the player's team (its leader and members) that are in the scene.
std::vector<std::string> TeamNamesInScene() {
  std::vector<std::string> names;
  if (g_Player == nullptr || g_Player->TeamRole == 0) return names;
  std::vector<int32_t> ids{g_Player->TeamLeaderId};
  const TBasePlayer* leader = g_Player->TeamLeaderId == g_Player->Id
                                  ? static_cast<const TBasePlayer*>(g_Player)
                                  : ExpressSceneFigure(g_Player->TeamLeaderId);
  // The member lists of the player and of the leader are both read, as either may lack someone.
  // When the player leads, both are the same list, and the repeats are dropped by ExpressAddOnce.
  for (const TBasePlayer* holder : {static_cast<const TBasePlayer*>(g_Player), leader}) {
    if (holder == nullptr) continue;
    // The count is capped at the array's size before it is used as an index; entries start at 1.
    const int count = std::min<int>(holder->TeamCount, kTeamMembers);
    for (int i = 1; i <= count; ++i) ids.push_back(holder->TeamMembers[static_cast<size_t>(i)].Id);
  }
  for (int32_t id : ids) {
    // The player is left out, since nobody sends a delivery to themselves from this list.
    if (id == 0 || id == g_Player->Id) continue;
    if (const TPlayers* figure = ExpressSceneFigure(id); figure != nullptr)
      ExpressAddOnce(names, figure->Name);
  }
  return names;
}

// Shared by both courier messages, and the reads must keep this order. Id is a pet id in one
// message and a look in the other, though both end up as the look to draw.
struct TExpressCourierFields {
  int32_t Id = 0;
  uint8_t State = 0;
  void Read(TMessageView& m) {
    Id = m.ReadLong();
    State = m.ReadByte();
  }
};

}  // namespace

TTH_ExpressForm::TTH_ExpressForm() {
  Name = "TTH_ExpressForm";
  SetVisible(false);
  // Centred on a fixed 800 by 600 screen.
  SetPicture("Form_Express_1", (kExpressScreenWidth - kWidth) / 2, (600 - kHeight) / 2, kWidth,
             kHeight, false, 0, 0, 0, 0);
  Width = kWidth;
  Height = kHeight;
  MakePictureButton(*this, "Btn_Close_S_1", 249, 24, 18, 18, [this] { CloseExpress(); });
  MakePictureButton(*this, "Btn_Close_1", 115, 417, 56, 20, [this] { CloseExpress(); });
  MakePictureButton(*this, "Btn_SendOut_1", 211, 146, 56, 20, [this] { SendExpress(); });
  MakePictureButton(*this, "Btn_Stop_1", 211, 172, 56, 20, [this] { AbortExpress(); });
  MakePictureButton(*this, "Btn_nameList_1", 140, 40, 56, 20, [this] { ShowNameList(); });
  // The panel is a child of the window, so its position is relative to it; Draw moves it to
  // whichever side has room.
  NamePanel = TSe_GrBasic::Create<TSe_panel>(*this);
  NamePanel->SetPicture("Form_Express_2", kWidth, kNamePanelTop, kPanelWidth, kNamePanelHeight,
                        false, 0, 0, 0, 0);
  NamePanel->SetVisible(false);
  const TNameListWidgets names = MakeNameList(*NamePanel, kExpressNameList,
                                              [this](const std::string& name) { PickName(name); });
  NameList = names.List;
  NameEditor = MakeNameEditor(*this, TRect{48, 45, 48 + 88, 45 + 18}, false);
  NamePageUp = names.Up;
  NamePageDown = names.Down;
  MakePictureButton(*NamePanel, "Btn_Close_1", 85, kPanelCloseTop, 56, 20,
                    [this] { HideNamePanel(); });
  MakePictureButton(*NamePanel, "Btn_Close_S_1", 178, kPanelSmallCloseTop, 18, 18,
                    [this] { HideNamePanel(); });
  // The three boxes come out at x 21, 77 and 133. The number i is also the index into SourceOn
  // that FillNameList reads.
  for (int i = 1; i <= 3; ++i)
    SourceBoxes[static_cast<size_t>(i)] =
        MakePictureButton(*NamePanel, "btn_Check_1", 56 * i - 35, kSourceBoxTop, 16, 16,
                          [this, i] { ToggleSource(i); });
  for (int i = 1; i <= kExpressSlots; ++i) {
    TComImage* cell = TSe_GrBasic::Create<TComImage>(*this);
    cell->Name = "Express";
    cell->Tag = i;
    cell->SetPosition(kExpressCellX, kExpressCellTop + kExpressCellPitch * (i - 1));
    cell->Width = kExpressCellSize;
    cell->Height = kExpressCellSize;
    cell->ItemId = 0;
    cell->PicIndex = -1;
    // Captures the slot number by value, because the handler runs long after the loop is over.
    cell->OnRightMouseDown = [this, i] { RemoveSlot(i); };
    ExpressCells[static_cast<size_t>(i)] = cell;
  }
  // The bag's copy: a press marks the cell, its release on the same cell puts the item in,
  // the right button takes it out.
  LayoutCells(kExpressGridX, kExpressGridY);
  for (int slot = 1; slot <= kCells; ++slot) {
    TCY_EquipImage* cell = Cells[static_cast<size_t>(slot)];
    cell->OnMouseDown = [this, slot] { PressCell(slot); };
    cell->OnMouseUp = [this, slot] { AddToExpress(slot); };
    cell->OnRightMouseDown = [this, slot] { RemoveByBagSlot(slot); };
  }
}

// The order matters: the base class refills the cells first, RefreshSlots then drops marks of
// slots that became empty, and what is still marked is laid over the cells last.
void TTH_ExpressForm::SyncFromBag() {
  TRe_ItemGridForm::SyncFromBag();
  RefreshSlots();
  for (int slot = 1; slot <= kCells; ++slot) {
    if (DeliveryMarks[static_cast<size_t>(slot)] == 0) continue;
    TBagCellLock& marks = Cells[static_cast<size_t>(slot)]->Marks();
    marks.LockCode = CellState(slot);
    marks.Busy[marks.Busy.size() - 1] = CellSecondState(slot);
  }
}

// Clears the former courier before looking up the new one, so an id of 0 leaves neither name nor
// figure. The name is found only for a pet of the player's own.
void TTH_ExpressForm::SetCourierPet(int32_t petId) {
  CourierId = petId;
  CourierName.clear();
  CourierFigure.reset();
  if (petId > 0 && petId <= 0xFFFF) {
    CourierFigure = std::make_unique<THuman>(kCourierFigureObject);
    CourierFigure->Id = petId;
  }
  if (g_Player == nullptr) return;
  if (const TFollowNpc* pet = g_Player->Pet(g_Player->PetSlotById(petId)); pet != nullptr)
    CourierName = std::string(CutBig5(pet->Name, 16));
}

void TTH_ExpressForm::PressCell(int slot) {
  // A press outside the bag stores 0, which can't match the slot of a later release.
  PressedCell = ExpressSlotInBag(slot) ? static_cast<uint8_t>(slot) : 0;
}

// Runs on the release of a cell and goes through the refusals one by one; the first that applies
// ends it, some with a notice and some silently. An accepted slot is recorded twice, in
// ExpressSlots and in DeliveryMarks, and the two have to change together.
void TTH_ExpressForm::AddToExpress(int slot) {
  if (!ExpressSlotInBag(slot)) return;
  const uint16_t item = BagItemIdAt(slot);
  if (item == 0 || FItem == nullptr) return;
  const TThing* thing = ExpressBagThing(slot);
  if (thing == nullptr) return;
  if ((FItem->GetFlags(item) & kNoExpressFlag) != 0) return ExpressNotice("此物品不可快遞"_b5);
  if (ExpressVehicleOut(slot)) return ExpressNotice("交通工具使用中，無法執行這個動作"_b5);
  // Silent, because the list is frozen while a delivery runs.
  if (CourierBusy()) return;
  const int index = FItem->IndexOfId(item);
  if (index != 0) {
    const TItemRecord record = FItem->Record(index);
    // Items larger than one bag cell are refused; an item without a record passes this test.
    if (record.Width > 1 || record.Height > 1)
      return ExpressNotice("這個物品太大了，無法快遞過去"_b5);
  }
  if (thing->LookItemId != 0) return ExpressNotice("造型物品無法快遞"_b5);
  // Bound items are refused except for the one exempt id; a crystal or a saddle level binds an
  // item for this purpose too.
  if (TFItem::CrystalIndex(thing->Attr8) != 0 || thing->SaddleLevel != 0 ||
      (thing->Attr14 == 1 && item != kBoundExemptItem))
    return ExpressNotice("此物品不得轉讓"_b5);
  if (ThingManage != nullptr) {
    if (ThingManage->CheckSlotLocked(slot, true, 0) != 0) return;
    if (!ThingManage->IsSlotFree(slot)) return ExpressNotice(std::string(notice::kItemLocked));
  }
  if (item == kCharmMagnetItem) return ExpressNotice("此物品不可快遞"_b5);
  // The release must be on the cell that was pressed, and a slot already chosen is not taken
  // twice.
  if (slot != PressedCell || DeliveryMarks[static_cast<size_t>(slot)] != 0) return;
  for (int i = 1; i <= kExpressSlots; ++i) {
    int32_t& held = ExpressSlots[static_cast<size_t>(i)];
    if (held != 0) continue;
    held = slot;
    DeliveryMarks[static_cast<size_t>(slot)] = 1;
    return;
  }
  // Reached when the loop found no delivery slot holding 0.
  ExpressNotice("東西太多了，無法快遞過去"_b5);
}

void TTH_ExpressForm::RemoveSlot(int index) {
  if (CourierBusy() || index < 1 || index > kExpressSlots) return;
  int32_t& held = ExpressSlots[static_cast<size_t>(index)];
  if (held == 0) return;
  // The mark goes before the slot is zeroed, as held is the only link from the delivery slot to
  // its bag slot.
  if (ExpressSlotInBag(held)) DeliveryMarks[static_cast<size_t>(held)] = 0;
  held = 0;
}

// The way back from the bag side: the delivery slot has to be searched for. It refuses while a
// courier is out or the bag slot is in use elsewhere.
void TTH_ExpressForm::RemoveByBagSlot(int slot) {
  if (CourierBusy() || !ExpressSlotInBag(slot) || DeliveryMarks[static_cast<size_t>(slot)] == 0)
    return;
  if (ThingManage != nullptr && !ThingManage->IsSlotFree(slot)) return;
  for (int32_t& held : ExpressSlots)
    if (held == slot) held = 0;
  DeliveryMarks[static_cast<size_t>(slot)] = 0;
}

void TTH_ExpressForm::SendExpress() {
  if (g_Player == nullptr) return;
  // The pet fighting beside the player can't be sent, and this is told before the busy test
  // returns silently.
  if (CourierId != 0 && CourierId == g_Player->FightPetId)
    return ExpressNotice("出戰寵物無法快遞"_b5, kBattlePetNoticeMs);
  if (CourierBusy()) return;
  const std::string& name = NameEditor->Text;
  if (name.empty()) return ExpressNotice("沒輸入要送給誰，無法快遞過去"_b5);
  const TWorldPlayer* receiver =
      WHumManage != nullptr ? WHumManage->FindByName(name, false) : nullptr;
  if (receiver == nullptr) return ExpressNotice("無此玩家或對方現在不在線上，無法快遞過去"_b5);
  // Has to be set before the request, because the 25/20 builder takes the receiver from the window
  // and refuses when it is 0. Nothing is marked as sent yet; that waits for ExpressStarted.
  ReceiverId = receiver->Id;
  if (FConnect != nullptr) FConnect->SedMessage(kExpressDeliveryMajor, kExpressSendSub, 0);
}

// Only asks for the stop. The flag stays up for ExpressStopAsked until a delivery starts or ends
// or the window is reset, and the slots stay taken meanwhile.
void TTH_ExpressForm::AbortExpress() {
  StopRequested = 1;
  if (FConnect != nullptr) FConnect->SedMessage(kExpressDeliveryMajor, kExpressStopSub, 0);
}

// Turns the chosen slots into sent ones when the delivery starts. The slots themselves are kept,
// so that ReleaseSlots can find and clear both marks later.
void TTH_ExpressForm::MarkSentSlots() {
  for (int i = 1; i <= kExpressSlots; ++i) {
    const int32_t held = ExpressSlots[static_cast<size_t>(i)];
    if (ExpressSlotInBag(held) && DeliveryMarks[static_cast<size_t>(held)] != 0)
      SentMarks[static_cast<size_t>(held)] = 1;
  }
}

// Empties the delivery slots together with both marks. It makes no busy test, so the callers
// decide when it is right: EndDelivery once the trip is over, CloseExpress only when none runs.
void TTH_ExpressForm::ReleaseSlots() {
  for (int i = 1; i <= kExpressSlots; ++i) {
    int32_t& held = ExpressSlots[static_cast<size_t>(i)];
    if (ExpressSlotInBag(held)) {
      DeliveryMarks[static_cast<size_t>(held)] = 0;
      SentMarks[static_cast<size_t>(held)] = 0;
    }
    held = 0;
  }
}

// Frees one bag slot and, unlike RemoveByBagSlot, does so even during a delivery, clearing the
// sent mark as well.
void TTH_ExpressForm::ReleaseBagSlot(int slot) {
  if (!ExpressSlotInBag(slot) || DeliveryMarks[static_cast<size_t>(slot)] == 0) return;
  for (int32_t& held : ExpressSlots)
    if (held == slot) held = 0;
  DeliveryMarks[static_cast<size_t>(slot)] = 0;
  SentMarks[static_cast<size_t>(slot)] = 0;
}

// Works in two passes: first it lets go of bag slots that no longer hold an item, then it redraws
// the delivery cells from what remains. Both SyncFromBag and Draw call it.
void TTH_ExpressForm::RefreshSlots() {
  for (int32_t& held : ExpressSlots) {
    // A held slot whose item is gone must be freed here, or its mark would lock whatever lands in
    // that slot next.
    if (held == 0 || BagItemIdAt(held) != 0) continue;
    if (ExpressSlotInBag(held)) {
      DeliveryMarks[static_cast<size_t>(held)] = 0;
      SentMarks[static_cast<size_t>(held)] = 0;
    }
    held = 0;
  }
  for (int i = 1; i <= kExpressSlots; ++i) {
    TComImage* cell = ExpressCells[static_cast<size_t>(i)];
    if (cell == nullptr) continue;
    const TThing* thing = ExpressBagThing(ExpressSlots[static_cast<size_t>(i)]);
    if (thing == nullptr || thing->ItemId == 0) {
      cell->EmptyIcon();
      cell->ItemId = 0;
      cell->Count = 0;
      // The size is reset too, since the previous item may have stretched the cell.
      cell->Width = cell->Height = kExpressCellSize;
      continue;
    }
    // A large item's picture spans the cells it takes in the bag.
    int32_t w = 1;
    int32_t h = 1;
    if (FItem != nullptr) {
      if (const int index = FItem->IndexOfId(thing->ItemId); index != 0) {
        const TItemRecord record = FItem->Record(index);
        // Clamped to 1 to 5 cells, so a record with size 0 still gets a visible picture.
        w = std::clamp<int32_t>(record.Width, 1, 5);
        h = std::clamp<int32_t>(record.Height, 1, 5);
      }
    }
    // The same values the bag's own cell takes, so that the tip reads alike (time left,
    // forging level, look).
    cell->ItemId = thing->ItemId;
    cell->Count = thing->Count;
    cell->TakeAttributes(AttributesOf(*thing));
    cell->Hint = thing->GetName();
    // An item wearing another look shows the icon of that look.
    cell->PicIndex =
        FItem != nullptr
            ? FItem->GetIconIndex(thing->LookItemId != 0 ? thing->LookItemId : thing->ItemId)
            : -1;
    cell->Width = w * kGridPitch - 2;
    cell->Height = h * kGridPitch - 2;
  }
}

void TTH_ExpressForm::Draw() {
  // The name panel stays on the screen: right of the window, else left of it.
  if (NamePanel != nullptr) NamePanel->Left = PanelLeft();
  TRe_ItemGridForm::Draw();
  // Comes before the visibility test, so a call on a hidden window still drops emptied slots.
  RefreshSlots();
  if (!Visible) return;
  const TPoint at = GetScreenPos();
  // The courier stands while it is home and walks while a delivery runs.
  if (CourierFigure) {
    CourierFigure->PosX = CourierFigure->ScreenX = at.X + kCourierPreviewX;
    CourierFigure->PosY = CourierFigure->ScreenY = at.Y + kCourierPreviewY;
    CourierFigure->SetPose(CourierBusy() ? kCourierBusyPose : kCourierHomePose);
    DrawNpcLook(*CourierFigure);
  }
  if (CourierName.empty()) return;
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr) return;
  // Centres the name on x 237 at 8 pixels a byte: 10 bytes give half 5, so the text starts at 197.
  const auto half = static_cast<int32_t>(CourierName.size() / 2);
  DrawText(*surface, at.X + 237 - half * 8, at.Y + 69, CourierName, TTextStyle{});
}

// Drops the marks, the slots and the stop request without looking at a running delivery, unlike
// CloseExpress.
void TTH_ExpressForm::ResetExpress() {
  DeliveryMarks.fill(0);
  SentMarks.fill(0);
  ExpressSlots.fill(0);
  StopRequested = 0;
  // The walking couriers belong to the scene that is left.
  Walk.Clear();
  BouquetWalk.Clear();
}

// CourierId alone is not enough, as it can outlast the trip; the busy flag decides whether the pet
// counts as away.
int32_t TTH_ExpressForm::DeliveringPetId() const {
  return CourierBusy() ? CourierId : 0;
}

void TTH_ExpressForm::EndDelivery() {
  StopRequested = 0;
  ReleaseSlots();
  // An open window keeps its courier, so the player can send the same pet again. A hidden one
  // forgets it.
  if (Visible) return;
  CourierId = 0;
  CourierName.clear();
  CourierFigure.reset();
}

void TTH_ExpressForm::CloseExpress() {
  // During a delivery closing merely hides the window: slots, marks and courier have to survive
  // until EndDelivery.
  if (!CourierBusy()) {
    ReleaseSlots();
    CourierId = 0;
    CourierFigure.reset();
  }
  Hide();
}

// An offset from the window's left edge, not a screen position: Width puts the panel right of the
// window, and minus its own width puts it left when the right side would pass 800.
int32_t TTH_ExpressForm::PanelLeft() const {
  return Left + Width + kPanelWidth > kExpressScreenWidth ? -kPanelWidth : Width;
}

// Nonzero for chosen slots; SyncFromBag writes it as the lock code of the bag's copy.
uint8_t TTH_ExpressForm::CellState(int slot) const {
  return ExpressSlotInBag(slot) && DeliveryMarks[static_cast<size_t>(slot)] != 0 ? kExpressCellState
                                                                                 : 0;
}

uint8_t TTH_ExpressForm::CellSecondState(int slot) const {
  return ExpressSlotInBag(slot) && SentMarks[static_cast<size_t>(slot)] != 0 ? 2 : 0;
}

void TTH_ExpressForm::ShowNameList() {
  // The button works as a switch between closed (0) and open (3).
  PanelMode = PanelMode == 0 ? 3 : 0;
  if (NamePanel != nullptr) NamePanel->SetVisible(PanelMode != 0);
  FillNameList();
}

void TTH_ExpressForm::HideNamePanel() {
  PanelMode = 0;
  if (NamePanel != nullptr) NamePanel->SetVisible(false);
}

// Gathers the names from the ticked sources in the order of the boxes. A name present in several
// sources appears once, at its first place.
void TTH_ExpressForm::FillNameList() {
  Names.clear();
  if (SourceOn[1] != 0)
    for (const std::string& name : TeamNamesInScene()) ExpressAddOnce(Names, name);
  if (SourceOn[2] != 0)
    for (const std::string& name : PickPlayerNames(true, false)) ExpressAddOnce(Names, name);
  if (SourceOn[3] != 0)
    for (const std::string& name : PickPlayerNames(false, true)) ExpressAddOnce(Names, name);
  ShowNames(NameList, Names);
}

void TTH_ExpressForm::ToggleSource(int source) {
  if (source < 1 || source > 3) return;
  ToggleSourceCheck(SourceOn[static_cast<size_t>(source)],
                    SourceBoxes[static_cast<size_t>(source)]);
  // The list is rebuilt at once so that it agrees with the boxes.
  FillNameList();
}

void TTH_ExpressForm::PickName(const std::string& name) {
  SetName(name);
  HideNamePanel();
}

void TTH_ExpressForm::SetName(const std::string& name) {
  // Cut at a whole character, as a Big5 character takes two bytes and half of one would garble the
  // end.
  NameEditor->SetText(std::string(CutBig5(name, kNameBytes)));
}

namespace {

// A courier with `look` in `state`: 1 leaves the player, 2 to `lastArriving` come to him; other
// states only set the look.
TExpressCourier CourierOf(int32_t look, uint8_t state, uint8_t lastArriving) {
  TExpressCourier courier;
  courier.Look = look;
  courier.State = state;
  // State 1 runs from 0 to 400, an arrival from 400 to 0; both are offsets from the player.
  if (state == 1) {
    courier.FromDx = 0;
    courier.ToDx = kExpressArrivalDx;
    courier.Walking = true;
  } else if (state >= 2 && state <= lastArriving) {
    courier.FromDx = kExpressArrivalDx;
    courier.ToDx = 0;
    courier.Walking = true;
  }
  return courier;
}

}  // namespace

void TTH_ExpressForm::RevCourier(int32_t id, uint8_t state) {
  // States 2 to 4 are arrivals for this courier; Step sends 2 and 4 away again, while 3 ends at
  // the player.
  Courier = CourierOf(id, state, 4);
  // Set when the departing courier is one of the player's own pets. It must come before Start,
  // which copies the record.
  if (state == 1 && g_Player != nullptr && g_Player->PetSlotById(id) != 0) Courier.HiddenPetId = id;
  Walk.Start(Courier);
}

void TTH_ExpressForm::RevBouquetCourier(int32_t look, uint8_t state) {
  BouquetWalk.Start(CourierOf(look, state, kBouquetArrives));
}

// Defaulted here, where THuman is a complete type, because the unique_ptr to the figure needs that
// to delete it.
TTH_ExpressForm::~TTH_ExpressForm() = default;

TExpressCourierWalk::TExpressCourierWalk() = default;
TExpressCourierWalk::~TExpressCourierWalk() = default;

// A new courier replaces one still walking. A record that doesn't walk, or a look outside 1 to
// 65535, leaves no figure and the walk stopped.
void TExpressCourierWalk::Start(const TExpressCourier& courier) {
  Clear();
  Courier = courier;
  if (!Courier.Walking || Courier.Look <= 0 || Courier.Look > 0xFFFF) {
    Courier.Walking = false;
    return;
  }
  Courier.Dx = Courier.FromDx;
  Figure = std::make_unique<THuman>(kCourierFigureObject);
  Figure->LoadNpcLook(static_cast<uint16_t>(Courier.Look));
  Figure->SetPose(kCourierWalkPose);
}

// Moves the courier by the time passed since the last call, turns it round once where the state
// asks for it, and otherwise clears it at its goal.
void TExpressCourierWalk::Step(uint32_t now) {
  if (!Courier.Walking || !Figure) return;
  // The first call only notes the time, since there is no earlier tick to measure from. A clock
  // that ran backwards starts afresh too; the unsigned difference would otherwise be huge.
  if (Courier.LastTick == 0 || now < Courier.LastTick) {
    Courier.LastTick = now;
    return;
  }
  const double step = (now - Courier.LastTick) * kDefaultMoveSpeed;
  Courier.LastTick = now;
  const double to = Courier.ToDx;
  // The step is clamped to the goal from either side, so Dx lands exactly on it and the comparison
  // below is reliable.
  Courier.Dx = Courier.Dx < to ? std::min(to, Courier.Dx + step) : std::max(to, Courier.Dx - step);
  if (Courier.Dx != to) return;
  // A state 2 courier walks 400 to 0, then 0 to 400. SentBack lets the turn happen once, so the
  // second arrival falls through to Clear.
  if ((Courier.State == 2 || Courier.State == 4) && !Courier.SentBack) {
    Courier.SentBack = true;
    Courier.FromDx = Courier.ToDx;
    Courier.ToDx = kExpressArrivalDx;
    return;
  }
  Clear();
}

void TExpressCourierWalk::Draw(const TDrawTarget& target) {
  if (!Courier.Walking || !Figure || g_Player == nullptr) return;
  const auto dx = static_cast<int32_t>(Courier.Dx);
  // Placed relative to the player on each draw, so the courier moves along when the player walks.
  Figure->PosX = g_Player->PosX + dx;
  Figure->PosY = g_Player->PosY;
  Figure->ScreenX = g_Player->ScreenX + dx;
  Figure->ScreenY = g_Player->ScreenY;
  // Walking east or west.
  Figure->Frame = static_cast<uint8_t>(kCourierWalkPose + (Courier.ToDx > Courier.Dx ? 6 : 2));
  Figure->Draw(target);
}

void TExpressCourierWalk::Clear() {
  // Only the walk ends here; the record's other fields keep their last values until the next
  // Start.
  Courier.Walking = false;
  Figure.reset();
}

void InstallExpressDelivery(TFConnect& connect) {
  connect.RegisterBuilder(
      kExpressDeliveryMajor, kExpressSendSub, [](TMessageWriter& m, uint8_t, int32_t) {
        const TTH_ExpressForm* f = TH_ExpressForm;
        // Returns false without a courier or receiver, before anything is written.
        if (f == nullptr || f->CourierId == 0 || f->ReceiverId == 0) return false;
        m.Long(f->CourierId).Long(f->ReceiverId);
        for (int i = 1; i <= kExpressSlots; ++i) {
          const int32_t held = f->ExpressSlots[static_cast<size_t>(i)];
          const TThing* thing = BagThingAt(held);
          // Empty delivery slots are skipped, so the pairs follow each other without gaps or a
          // leading count: bag slots 3 and 7 with 1 and 20 items give the bytes 3, 1, 7, 20.
          if (thing == nullptr || thing->Count == 0) continue;
          m.Byte(static_cast<uint8_t>(held)).Byte(static_cast<uint8_t>(thing->Count));
        }
        return true;
      });
  // The stop request carries no data, so its builder has nothing to check.
  connect.RegisterBuilder(kExpressDeliveryMajor, kExpressStopSub,
                          [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterHandler(kExpressDeliveryMajor, kExpressCourierSub,
                          Decoded<TExpressCourierFields>(
                              [](const TMessageContext& context, const TExpressCourierFields& f) {
                                if (Need(context, TH_ExpressForm, "express window"))
                                  TH_ExpressForm->RevCourier(f.Id, f.State);
                              }));
}

// Uses the same fields as the pet courier but its own walk, so the two can be on screen together.
void InstallBouquetCourier(TFConnect& connect) {
  connect.RegisterHandler(kExpressDeliveryMajor, kBouquetCourierSub,
                          Decoded<TExpressCourierFields>(
                              [](const TMessageContext& context, const TExpressCourierFields& f) {
                                if (Need(context, TH_ExpressForm, "express window"))
                                  TH_ExpressForm->RevBouquetCourier(f.Id, f.State);
                              }));
}

void InstallExpressForm() {
  SetWindowMaker("TTH_ExpressForm", TH_ExpressForm);
  ItemNeighbours.ShowExpressWindow = [](int32_t petId) {
    if (TH_ExpressForm == nullptr) return;
    TH_ExpressForm->Show();
    // The list is refilled on opening, as the players in the scene may have changed since the last
    // time.
    TH_ExpressForm->FillNameList();
    TH_ExpressForm->SetCourierPet(petId);
  };
  ItemNeighbours.ExpressStopAsked = [] {
    return TH_ExpressForm != nullptr && TH_ExpressForm->StopRequested != 0;
  };
  ItemNeighbours.ExpressStarted = [] {
    if (TH_ExpressForm == nullptr) return;
    TH_ExpressForm->StopRequested = 0;
    TH_ExpressForm->MarkSentSlots();
    // Calls Hide, not CloseExpress, which would release the slots just marked if the busy flag is
    // not yet up.
    TH_ExpressForm->Hide();
  };
  // Only a pet out on a delivery is held back: the window keeps the last courier's id after
  // the delivery ends, and that pet is free again.
  TeamPanelNeighbours.ExpressPetId = [] {
    return TH_ExpressForm != nullptr ? TH_ExpressForm->DeliveringPetId() : 0;
  };
  ItemNeighbours.ExpressPetId = [] {
    return TH_ExpressForm != nullptr ? TH_ExpressForm->DeliveringPetId() : 0;
  };
  ItemNeighbours.ExpressEnded = [] {
    if (TH_ExpressForm != nullptr) TH_ExpressForm->EndDelivery();
  };
}
