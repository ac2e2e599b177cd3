/*
 * Runs the two windows of a capsule machine, one for the owner and one for the customer, over a
 * shared base that shows ten places, a price box and the machine's state. Both find their machine
 * through UtensilNumber, which has to be set before Show. A request is made in two steps: a method
 * writes the message body into its window's RequestText, then SendCapsule asks the connection to
 * send that subtype, and the builder registered for it copies the text into the message.
 * RequestText is one buffer per window, so it is filled right before each send. The windows do not
 * change the machine's places or price themselves; they read them again from UtensilManage.
 */
#include "housing/EggMachineForms.h"

#include <string>

#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "housing/HomeState.h"
#include "housing/HomeStores.h"
#include "housing/UtensilManage.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/RE_ItemGrid.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "support/big5_literal.h"
#include "trade/StallParts.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

TTH_SellEggMachineForm* TH_SellEggMachineForm = nullptr;
TTH_BuyEggMachineForm* TH_BuyEggMachineForm = nullptr;

namespace {

constexpr uint8_t kAddSub = 31;
constexpr uint8_t kPriceSub = 32;
constexpr uint8_t kTurnSub = 33;
constexpr uint8_t kTakeBackSub = 35;
constexpr uint8_t kOpenSub = 36;
constexpr uint16_t kFirstMachine = 39057;
constexpr int kLeastUnits = 10;
constexpr uint16_t kCapsuleNoSaleFlag = 0x02;
constexpr int32_t kCapsuleQuestionMs = 5000;
constexpr int kPriceDigits = 7;
constexpr uint8_t kTurnLevelAttribute = 40;
constexpr int32_t kTurnLowestLevel = 25;
constexpr int32_t kEggWidth = 223;
constexpr int32_t kEggHeight = 277;

void SendCapsule(uint8_t sub) {
  if (FConnect != nullptr) FConnect->SedMessage(kHomeMajor, sub, 0);
}

// FindFreeSlot gives 0 when the bag has no place for the item; a missing bag counts as full.
bool CapsuleBagRoom(uint16_t itemId) {
  return ItemGrid != nullptr && ItemGrid->FindFreeSlot(itemId) != 0;
}

// Without the talk form no question appears and none of the three callbacks is run, so the action
// behind it simply does not happen.
void AskCapsule(const std::string& text, TNotifyEvent yes, TNotifyEvent no, TNotifyEvent timeOut) {
  if (UtensilTalkMsgForm == nullptr) return;
  UtensilTalkMsgForm->ShowTimedQuestion(text, kCapsuleQuestionMs, false, false, std::move(yes),
                                        std::move(no), std::move(timeOut));
}

}  // namespace

// --- what both windows share -----------------------------------------------------------------

TEggMachineForm::TEggMachineForm(const char* name) {
  Name = name;
  SetVisible(false);
  SkinFor(kFirstMachine);
  for (int place = 1; place <= kCapsulePlaces; ++place) {
    // Places run 1..10 in two rows of five, 34 pixels apart. Place 7 gives column 6 % 5 = 1 and
    // row 6 / 5 = 1, so it stands at (59, 169).
    auto* cell = MakeItemCell<TTH_EMItemImage>(*this, "EggItem", 25 + 34 * ((place - 1) % 5),
                                               135 + 34 * ((place - 1) / 5), place);
    cell->SetRole(kCapsulePlaceRole, 255);
    cell->TextColor = 0x0841;
    cell->ItemId = 0;
    cell->Count = 0;
    cell->PicIndex = -1;
    Cells[static_cast<size_t>(place)] = cell;
  }
  PriceBox = MakeStallPriceBox(*this, 110, 96, 80, false);
  PriceBox->SetMaxLength(kPriceDigits);
  MakePictureButton(*this, "Btn_Close_S_1", 195, 8, 18, 18, [this] { Hide(); });
  // The frame of the ten places and the price panel, added last so they lie under the cells
  // and the price box (the first child added is drawn on top).
  TSe_GrBasic::Create<TSe_panel>(*this)->SetPicture("Panel_itemGr_10_1", 21, 131, 176, 74, true, 0,
                                                    0, 176, 74);
  TSe_GrBasic::Create<TSe_panel>(*this)->SetPicture("Panel27", 105, 94, 90, 18, true, 0, 0, 90, 18);
}

// Every item other than the first machine, including 0 for a machine that is gone, gets the second
// picture. The window is centred on an 800 x 600 screen: (800 - 223) / 2 = 288 and (600 - 277) / 2
// = 161.
void TEggMachineForm::SkinFor(uint16_t machineItem) {
  const char* picture = machineItem == kFirstMachine ? "Form_EggMachine_1" : "Form_EggMachine_2";
  SetPicture(picture, (800 - kEggWidth) / 2, (600 - kEggHeight) / 2, kEggWidth, kEggHeight, true, 0,
             0, kEggWidth, kEggHeight);
  Width = kEggWidth;
  Height = kEggHeight;
}

// Looks the slot up again on each call, since the machine can leave the home while the window is
// open. Slot 0 means not found, and callers have to expect null.
TGdUtensil* TEggMachineForm::Machine() const {
  const uint16_t slot = UtensilManage.FindByNumber(UtensilNumber);
  return slot != 0 ? &UtensilManage.Utensils[slot] : nullptr;
}

namespace {
// A place does not hold its item itself: Links[place] is an index into the manager's
// CapsuleRecords. Link 0 marks an empty place, and a link beyond the table is treated the same
// way.
const TUtensilHolding* CapsuleRecordOf(const TGdUtensil* machine, int place) {
  if (machine == nullptr || place < 1 || place > kCapsulePlaces) return nullptr;
  const uint8_t link = machine->Links[static_cast<size_t>(place)];
  if (link < 1 || link >= UtensilManage.CapsuleRecords.size()) return nullptr;
  return &UtensilManage.CapsuleRecords[link];
}
}  // namespace

uint16_t TEggMachineForm::PlaceItem(int place) const {
  const TUtensilHolding* r = CapsuleRecordOf(Machine(), place);
  return r != nullptr ? r->ItemId : 0;
}

// A record whose item id is 0 counts as empty whatever count it still holds.
int TEggMachineForm::PlaceCount(int place) const {
  const TUtensilHolding* r = CapsuleRecordOf(Machine(), place);
  return r != nullptr && r->ItemId != 0 ? r->Count : 0;
}

// Text that gives no price becomes 0, which SetPrice refuses as a wrong entry.
int64_t TEggMachineForm::EditorPrice() const {
  const auto price = StallBoxPrice(*PriceBox);
  return price.value_or(0);
}

// The count is copied each time, but the icon is looked up only when the item differs from the one
// shown. Emptying the cell resets ItemId to 0, so the same item put back later gets its picture
// again.
void TEggMachineForm::FillCell(int place) {
  TTH_EMItemImage& c = *Cells[static_cast<size_t>(place)];
  const uint16_t item = PlaceItem(place);
  if (item == 0) {
    c.ItemId = 0;
    c.Count = 0;
    c.PicIndex = -1;
    return;
  }
  c.Count = PlaceCount(place);
  if (c.ItemId != item) {
    c.ItemId = item;
    c.PicIndex = FItem != nullptr ? FItem->GetIconIndex(item) : -1;
    if (FItem != nullptr) c.PlaceItemPicture();
  }
}

// The cells are filled before the base class draws them, so a server answer shows in the next
// frame. The state is written on top afterwards, and reads 0 while the machine has no price.
void TEggMachineForm::Draw() {
  if (g_Player == nullptr || !IsHomeScene(g_Player->SceneId) || !OnHouseFloor()) return Hide();
  for (int place = 1; place <= kCapsulePlaces; ++place) FillCell(place);
  TSe_FixedForm::Draw();
  if (UIDisplay.BackSurface == nullptr) return;
  const TGdUtensil* m = Machine();
  const int state = m != nullptr && m->CapsulePrice != 0 ? m->CapsuleState : 0;
  TTextStyle style;
  style.Foreground = 0x0841;
  DrawText(*UIDisplay.BackSurface, Left + 126, Top + 215, std::to_string(state), style);
}

// --- the owner's window ------------------------------------------------------------------------

TTH_SellEggMachineForm::TTH_SellEggMachineForm() : TEggMachineForm("TTH_SellEggMachineForm") {
  PriceBox->InputColor = 0xFFE0;
  for (int place = 1; place <= kCapsulePlaces; ++place)
    Cells[static_cast<size_t>(place)]->OnMouseDownTag = [this](int32_t tag) { TakeBack(tag); };
  MakePictureButton(*this, "Btn_setup_1", 30, 240, 56, 20, [this] { SetPrice(); });
  MakePictureButton(*this, "Btn_Stop_2", 137, 240, 56, 20, [this] { PauseSale(); });
  MakePictureButton(*this, "Btn_Close_2", 84, 240, 56, 20, [this] { Hide(); });
}

// The price box is filled here and not in Draw, so the owner's typing is not overwritten from
// frame to frame.
void TTH_SellEggMachineForm::Show() {
  const TGdUtensil* m = Machine();
  SkinFor(m != nullptr ? static_cast<uint16_t>(m->ItemId) : 0);
  TSe_FixedForm::Show();
  PriceBox->SetText(std::to_string(m != nullptr ? m->CapsulePrice : 0));
}

// Returns 0 both when all ten places are linked and when the machine is gone.
int TTH_SellEggMachineForm::FirstFreePlace() const {
  const TGdUtensil* m = Machine();
  if (m == nullptr) return 0;
  for (int place = 1; place <= kCapsulePlaces; ++place)
    if (m->Links[static_cast<size_t>(place)] == 0) return place;
  return 0;
}

// Judges by the links alone, not by the records behind them; a machine that is gone does not count
// as full.
bool TTH_SellEggMachineForm::AllPlacesTaken() const {
  const TGdUtensil* m = Machine();
  if (m == nullptr) return false;
  for (int place = 1; place <= kCapsulePlaces; ++place)
    if (m->Links[static_cast<size_t>(place)] == 0) return false;
  return true;
}

// The place and bag slot are kept in the window because SendAddItem reads them from there.
void TTH_SellEggMachineForm::AddItem(uint8_t place, uint8_t bagSlot) {
  AddPlace = place;
  AddBagSlot = bagSlot;
  SendAddItem();
}

void TTH_SellEggMachineForm::SendAddItem() {
  TMessageWriter w;
  w.Word(UtensilNumber).Byte(AddPlace).Byte(AddBagSlot);
  RequestText = w.Take();
  SendCapsule(kAddSub);
}

// Sets a price only on a full machine that is not selling: a CapsulePrice other than 0 means the
// sale is running and must be paused first. Each place needs at least 10 units, so a count of 9 is
// refused and 10 passes. An item with the no-sale flag ends the attempt without a notice. Nothing
// is sent until the owner says yes to the question.
void TTH_SellEggMachineForm::SetPrice() {
  if (!AllPlacesTaken()) return SystemNotice("轉蛋機未放滿十格"_b5, 1000);
  if (const TGdUtensil* m = Machine(); m != nullptr && m->CapsulePrice != 0)
    return SystemNotice("請先暫停販售，方可變更售價"_b5, 1000);
  const int64_t price = EditorPrice();
  if (price <= 0) return SystemNotice("賣價輸入錯誤，請重新輸入"_b5, 1000);
  for (int place = 1; place <= kCapsulePlaces; ++place) {
    if (PlaceCount(place) < kLeastUnits)
      return SystemNotice("轉蛋機中每樣物品數量最少需為10個"_b5, 2000);
    if (FItem != nullptr && (FItem->GetFlags(PlaceItem(place)) & kCapsuleNoSaleFlag) != 0) return;
  }
  AskCapsule(
      "請問是否確定要將轉一次轉蛋的價格設為"_b5 + std::to_string(price), [this] { ConfirmPrice(); },
      [this] { NotifyCancelled(); }, [this] { NotifyCancelled(); });
}

// The question can stay open for up to five seconds, and the machine's contents may change in that
// time, so the counts and the places are tested again before sending.
void TTH_SellEggMachineForm::ConfirmPrice() {
  for (int place = 1; place <= kCapsulePlaces; ++place) {
    if (PlaceItem(place) != 0 && PlaceCount(place) < kLeastUnits)
      return SystemNotice("轉蛋機中每樣物品數量最少需為10個"_b5, 2000);
  }
  if (!AllPlacesTaken()) return SystemNotice("轉蛋機未放滿十格"_b5, 1000);
  // The box takes at most seven characters, so the price is at most 9999999 and fits the 32-bit
  // field.
  const auto price = static_cast<int32_t>(EditorPrice());
  Hide();
  TMessageWriter w;
  w.Word(UtensilNumber).Long(price);
  RequestText = w.Take();
  SendCapsule(kPriceSub);
  SystemNotice("轉蛋機設定成功"_b5, 1200);
}

// Pausing uses the same message as setting a price, with 0 as the price.
void TTH_SellEggMachineForm::PauseSale() {
  TMessageWriter w;
  w.Word(UtensilNumber).Long(0);
  RequestText = w.Take();
  SendCapsule(kPriceSub);
}

// An empty place does nothing. The cell is not cleared here: it keeps its item until the manager's
// records change and Draw fills it anew.
void TTH_SellEggMachineForm::TakeBack(int place) {
  const uint16_t item = PlaceItem(place);
  if (item == 0) return;
  if (!CapsuleBagRoom(item)) return SystemNotice("物品欄已滿"_b5, 2000);
  if (EditorPrice() >= 1) return SystemNotice("請先暫停販售，方可取回物品"_b5, 1000);
  SendTakeBack(static_cast<uint8_t>(place));
}

void TTH_SellEggMachineForm::SendTakeBack(uint8_t place) {
  TMessageWriter w;
  w.Word(UtensilNumber).Byte(place);
  RequestText = w.Take();
  SendCapsule(kTakeBackSub);
}

void TTH_SellEggMachineForm::NotifyCancelled() {
  SystemNotice("取消設定"_b5, 1000);
}

// --- the customer's window ---------------------------------------------------------------------

TTH_BuyEggMachineForm::TTH_BuyEggMachineForm() : TEggMachineForm("TTH_BuyEggMachineForm") {
  PriceBox->ReadOnly = true;
  MakePictureButton(*this, "Btn_OK_2", 30, 240, 56, 20, [this] { Turn(); });
  MakePictureButton(*this, "Btn_Close_2", 137, 240, 56, 20, [this] { Hide(); });
}

// Opening the window also asks the server for the machine's places. Until the answer arrives the
// cells show whatever records the manager already holds.
void TTH_BuyEggMachineForm::Show() {
  const TGdUtensil* m = Machine();
  SkinFor(m != nullptr ? static_cast<uint16_t>(m->ItemId) : 0);
  TSe_FixedForm::Show();
  const int32_t price = m != nullptr ? m->CapsulePrice : 0;
  PriceBox->SetText(std::to_string(price));
  PriceBox->InputColor = PriceColour(price);
  TMessageWriter w;
  // The machine's number comes before the owner's id.
  w.Word(UtensilNumber).Long(UtensilManage.OwnerId);
  RequestText = w.Take();
  SendCapsule(kOpenSub);
}

// Level, bag room, a running sale and money are tested in this order, and the first one that fails
// gives its notice and stops. The bag test uses the item of place 1.
void TTH_BuyEggMachineForm::Turn() {
  if (g_Player == nullptr) return;
  if (g_Player->GetAttr(kTurnLevelAttribute) < kTurnLowestLevel)
    return SystemNotice("玩家等級未滿25級！"_b5, 2000);
  if (!CapsuleBagRoom(PlaceItem(1))) return SystemNotice("物品欄已滿"_b5, 2000);
  const TGdUtensil* m = Machine();
  const int32_t price = m != nullptr ? m->CapsulePrice : 0;
  if (price <= 0) return SystemNotice("這台轉蛋機暫時還沒啟動"_b5, 2000);
  if (g_Player->Money < price) return SystemNotice("你的金錢不足"_b5, 2000);
  // The price named in the question is kept, so ConfirmTurn sends the sum the customer agreed to
  // even if the machine's price changes meanwhile. Declining or letting the question run out does
  // nothing.
  TurnPrice = price;
  AskCapsule("轉一次轉蛋的金額為"_b5 + std::to_string(price), [this] { ConfirmTurn(); }, {}, {});
}

// The owner's id comes first here, while the opening request in Show puts the machine's number
// first.
void TTH_BuyEggMachineForm::ConfirmTurn() {
  TMessageWriter w;
  w.Long(UtensilManage.OwnerId).Word(UtensilNumber).Long(TurnPrice);
  RequestText = w.Take();
  SendCapsule(kTurnSub);
}

// Three subtypes take their body from the owner's window and two from the customer's. A builder
// whose window does not exist returns false and writes nothing.
void InstallEggMachineRequests(TFConnect& c) {
  const auto owner = [](TMessageWriter& w, uint8_t, int32_t) {
    if (TH_SellEggMachineForm == nullptr) return false;
    w.Bytes(TH_SellEggMachineForm->RequestText);
    return true;
  };
  const auto customer = [](TMessageWriter& w, uint8_t, int32_t) {
    if (TH_BuyEggMachineForm == nullptr) return false;
    w.Bytes(TH_BuyEggMachineForm->RequestText);
    return true;
  };
  c.RegisterBuilder(kHomeMajor, kAddSub, owner);
  c.RegisterBuilder(kHomeMajor, kPriceSub, owner);
  c.RegisterBuilder(kHomeMajor, kTakeBackSub, owner);
  c.RegisterBuilder(kHomeMajor, kOpenSub, customer);
  c.RegisterBuilder(kHomeMajor, kTurnSub, customer);
}
