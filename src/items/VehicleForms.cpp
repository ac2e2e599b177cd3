/*
 * Runs five vehicle windows: repair, fuel tank, storage case, display case and car park. A window
 * checks a click or a bag item against local state, stores packed fields in its RequestText and
 * then asks the connection to send, and the builder registered for that message copies the fields
 * out, so the text must be set before the send. The repair window keeps no such text: its builder
 * reads the held bag slot. Server replies are decoded at the end of the code and handed to the Rev
 * methods, which update the cells and the player's tank rows. Item rules reach the windows through
 * the seams joined in JoinVehicleWindowSeams.
 */
#include "items/VehicleForms.h"

#include <algorithm>
#include <string>
#include <utility>

#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemRules.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/NJ_TrafficData.h"

using item_rules::Notice;

// These stay null until the makers given to SetWindowMaker have created the windows, so the seams,
// steps, builders and handlers below test them at the moment of the call.
THL_FixTrafficForm* HL_FixTrafficForm = nullptr;
TStoreTankForm* StoreTankForm = nullptr;
TUseCarCaseForm* UseCarCaseForm = nullptr;
TUseApronForm* UseApronForm = nullptr;
TParkForm* ParkForm = nullptr;

namespace {

// Sub numbers of the messages. The ones named List, Cell, Result, Clear, Open and Row are
// received, the others are sent. The two case numbers and the apron number go under kHomeMajor,
// the remaining sent ones under kItemMajor.
constexpr uint8_t kSettingsMajor = 34;
constexpr uint8_t kRepairSub = 95;
constexpr uint8_t kRepairResult = 81;
constexpr uint8_t kParkSub = 92;
constexpr uint8_t kParkTakeOutSub = 93;
constexpr uint8_t kTankSub = 134;
constexpr uint8_t kCaseStoreSub = 47;
constexpr uint8_t kCaseTakeOutSub = 48;
constexpr uint8_t kApronTakeOutSub = 49;
constexpr uint8_t kParkList = 153;
constexpr uint8_t kParkCell = 154;
constexpr uint8_t kParkResult = 155;
constexpr uint8_t kParkClear = 156;
constexpr uint8_t kParkOpen = 157;
constexpr uint8_t kTankRow = 219;

constexpr uint8_t kVehicleFormsVehicleCategory = 39;
constexpr uint8_t kRepairHold = 7;     // the bag cell's lock code while the repair window holds it
constexpr size_t kServerHoldMark = 2;  // the drawn mark 23/81 code 1 sets (mark 3 of 1..5)
// Used only when PutItem chooses the row itself: a row with 250 or more of the same fuel is passed
// over in favour of another.
constexpr uint8_t kTankRowLimit = 250;
constexpr int32_t kVehicleFormsCellSize = 167;
constexpr int32_t kTankCellSize = 32;

const char* const kPutSound = "sound\\wav0154.wav";
const char* const kVehicleFormsDoneSound = "sound\\wav0152.wav";

const std::string kVehicleFormsNoticeVehiclesOnly = "交通工具才可以放置"_b5;
const std::string kNoticeSlotLocked = notice::kItemLocked;
const std::string kNoticeNoPoints = "擁有點數不足"_b5;
const std::string kVehicleFormsNoticeFull = "已經滿了，無法再放入了"_b5;
const std::string kNoticeBagFull = "物品欄已滿"_b5;
const std::string kNoticeParkFailed = "使用停車場失敗"_b5;
const std::string kNoticeParkFull = "停車場車位已滿"_b5;

void PlayFile(const char* file) {
  Call(ItemNeighbours.PlaySound, std::string(file));
}

// Places a hidden window in the middle of the 800 by 600 screen. The 253 by 313 repair window
// lands at x 273 and y 143, the halves being rounded down.
void Centre(TSe_FixedForm& form, const char* picture, int32_t w, int32_t h) {
  form.SetVisible(false);
  form.SetPicture(picture, (800 - w) / 2, (600 - h) / 2, w, h, true, 0, 0, w, h);
  form.Width = w;
  form.Height = h;
}

// Makes an empty square cell that cannot be dragged. The tag is the number its mouse handlers get
// back, so it has to encode the cell's place in the window.
TCY_EquipImage* MakeCell(TSe_GrBasic& owner, const char* name, uint8_t role, int32_t tag, int32_t x,
                         int32_t y, int32_t size) {
  auto* cell = TSe_GrBasic::Create<TCY_EquipImage>(owner);
  cell->Name = name;
  cell->SetRole(role, 255);
  cell->Tag = tag;
  cell->SetPosition(x, y);
  cell->Width = size;
  cell->Height = size;
  cell->CanDrag = false;
  cell->ItemId = 0;
  return cell;
}

std::string VehicleFormsItemName(int32_t itemId) {
  // GetName takes a 16-bit id, so a larger one would be cut down to the id of some other item;
  // such ids get an empty name instead.
  if (FItem == nullptr || itemId <= 0 || itemId > 0xFFFF) return {};
  return FItem->GetName(static_cast<uint16_t>(itemId));
}

std::string Held(std::string_view text, size_t limit) {
  return std::string(CutBig5(text, limit));
}

// Whether the bag can take one more of the item.
bool BagHasRoomFor(uint16_t itemId) {
  if (ThingManage == nullptr) return false;
  if (ThingManage->FindFreeGridSlot(itemId) != 0) return true;
  // With no free slot left, a stackable item may still join a slot that already holds the same
  // item.
  return FItem != nullptr && FItem->IsStackable(itemId) &&
         ThingManage->FindItemSlot(itemId, true) != 0;
}

// The vehicle kind of a bag item of category 39; 0 when it is none.
uint8_t VehicleKindOf(uint16_t itemId) {
  if (FItem == nullptr || FItem->GetCategory(itemId) != kVehicleFormsVehicleCategory) return 0;
  return GetTrafficKindOfItem(itemId);
}

// Packs values in argument order, the width following from each argument's type: one byte, two
// bytes, or four for anything else. The casts at the calls therefore decide the message layout,
// and a plain int where a byte is meant would shift all that follows. The cancel message, one
// uint16_t and two int32_t, comes to 2 + 4 + 4 = 10 bytes.
template <typename... Fields>
std::string Pack(Fields... fields) {
  TMessageWriter w;
  (
      [&w](auto f) {
        if constexpr (sizeof(f) == 1)
          w.Byte(static_cast<uint8_t>(f));
        else if constexpr (sizeof(f) == 2)
          w.Word(static_cast<uint16_t>(f));
        else
          w.Long(static_cast<int32_t>(f));
      }(fields),
      ...);
  return w.Take();
}

// Passes on only the message numbers and the variant; the fields come from the builder registered
// for them. Without a connection the request is dropped silently.
void SendRaw(uint8_t major, uint8_t sub, int32_t variant) {
  if (FConnect != nullptr) FConnect->SedMessage(major, sub, variant);
}

}  // namespace

// Fills a cell from a record. An item id of 0 empties it whatever the other fields say, with
// picture index -1, so passing a default record is how the windows clear a cell.
void ShowVehicleCell(TCY_EquipImage& cell, const TVehicleCellRecord& record) {
  cell.ItemId = record.ItemId;
  cell.Count = record.ItemId != 0 ? record.Count : 0;
  cell.VehicleWear = record.ItemId != 0 ? record.Wear : 0;
  cell.VehicleFuel = record.ItemId != 0 ? record.Second : 0;
  cell.PicIndex = record.ItemId != 0 && FItem != nullptr ? FItem->GetIconIndex(record.ItemId) : -1;
  cell.Hint = VehicleFormsItemName(record.ItemId);
  if (record.ItemId != 0) cell.PlaceItemPicture();
}

// --- the repair window ---

THL_FixTrafficForm::THL_FixTrafficForm() {
  Name = "THL_FixTrafficForm";
  Centre(*this, "Form_FixTraffic", 253, 313);
  Cell = MakeCell(*this, "FixTrafficSpace", 21, 0, 43, 80, kVehicleFormsCellSize);
  Cell->OnMouseDownTag = [this](int32_t) { TakeBack(); };
  MakePictureButton(*this, "Btn_Close_s_1", 253 - 30, 12, 18, 18, [this] { Hide(); })->Hint =
      "[ESC]";
  MakePictureButton(*this, "Btn_OK_2", 50, 270, 56, 20, [this] { AskRepair(); });
  MakePictureButton(*this, "Btn_Close_2", 147, 270, 56, 20, [this] { Hide(); })->Hint = "[ESC]";
}

// Tells whether the vehicle in the bag slot may be repaired, with a notice for most refusals.
// PutItem asks with both flags false; AskRepair and ConfirmRepair set both. With `own` the
// window's hold code is handed to CheckSlotLocked, because the slot has carried that mark since
// PutItem. With `wear` the vehicle must also have something to repair.
bool THL_FixTrafficForm::Checks(int bagSlot, bool own, bool wear) const {
  const TThing* thing = BagThingAt(bagSlot);
  if (thing == nullptr || thing->Count == 0) return false;
  const uint8_t kind = VehicleKindOf(thing->ItemId);
  if (kind == 0) {
    Notice(kVehicleFormsNoticeVehiclesOnly, 2000);
    return false;
  }
  if (ThingManage == nullptr) return false;
  if (ThingManage->CheckSlotLocked(bagSlot, true, own ? kRepairHold : 0) != 0) return false;
  if (!ThingManage->IsSlotFree(bagSlot)) {
    Notice(kNoticeSlotLocked, 1000);
    return false;
  }
  // A cost of 0 marks a vehicle kind that cannot be repaired, not a free repair.
  if (GetFixTrafficCost(kind) == 0) {
    Notice("此交通工具無法修復"_b5, 1000);
    return false;
  }
  // Attr6 carries the wear. It is read as signed, so 0 and negative values both mean there is
  // nothing to repair. PutItem skips this test, so an unworn vehicle can be laid in the window and
  // is refused only at the OK button.
  if (wear && static_cast<int32_t>(thing->Attr6) <= 0) {
    Notice("此交通工具不需要修復"_b5, 1000);
    return false;
  }
  return true;
}

// Takes a bag vehicle into the window. The vehicle stays in its bag slot, which is merely marked
// as held, and the cell shows a copy of its values.
void THL_FixTrafficForm::PutItem(int bagSlot) {
  if (Pending != 0) return;
  if (!Checks(bagSlot, false, false)) return;
  const TThing& thing = *BagThingAt(bagSlot);
  // Releases the vehicle laid in before. This has to come before BagSlot is overwritten, or the
  // old slot would keep its hold mark.
  Reset();
  PlayFile(kPutSound);
  BagSlot = static_cast<uint8_t>(bagSlot);
  ShowVehicleCell(*Cell,
                  {thing.ItemId, thing.Count, static_cast<int32_t>(thing.Attr6), thing.Attr8});
  // An icon set on the thing itself takes precedence over the item's icon that ShowVehicleCell has
  // just chosen.
  if (thing.IconIndex != -1) Cell->PicIndex = thing.IconIndex;
  Cell->Tag = bagSlot;
  CostText = std::to_string(GetFixTrafficCost(VehicleKindOf(thing.ItemId)));
  SetBagMark(BagSlot, kRepairHold);
}

// Builds the question with the cost added after the cut, so a long name can never push the price
// out. A 14-byte name with brackets and space makes 17 bytes and the label adds 17 more in Big5,
// which just fits 34.
std::string THL_FixTrafficForm::QuestionText() const {
  const TThing* thing = BagThingAt(BagSlot);
  const std::string name = thing != nullptr ? Held(thing->GetName(), 14) : std::string();
  return Held("[" + name + "] " + "修復所需遊戲點數:"_b5, 34) + CostText + "點"_b5;
}

void THL_FixTrafficForm::AskRepair() {
  if (Pending != 0 || !Checks(BagSlot, true, true)) return;
  Call(ItemNeighbours.AskTimed, QuestionText(), 10000,
       std::function<void()>([this] { ConfirmRepair(); }));
}

// Runs when the question is answered with yes. The bag may have changed while the question stood
// open, so the slot and the vehicle are checked again.
void THL_FixTrafficForm::ConfirmRepair() {
  if (Pending != 0 || !TThingStore<kBagSlots>::Holds(BagSlot)) return;
  if (!Checks(BagSlot, true, true)) return;
  const uint8_t kind = VehicleKindOf(BagThingAt(BagSlot)->ItemId);
  // The 64-bit balance lets the difference go below zero: 100 points against a cost of 120 gives
  // -20 and is refused, while an exact match passes. Without a player the balance counts as 0.
  const int64_t balance = g_Player != nullptr ? g_Player->PointBalance : 0;
  if (balance - GetFixTrafficCost(kind) < 0) return Notice(kNoticeNoPoints, 1000);
  SendRaw(kItemMajor, kRepairSub, 0);
  // Pending must be set before Hide, which otherwise resets the window. BagSlot has to survive
  // until the reply, since RevRepair finds the repaired vehicle through it.
  Pending = 1;
  Hide();
}

void THL_FixTrafficForm::TakeBack() {
  if (Pending != 0) return;
  PlayFile(kPutSound);
  Reset();
}

// Lets go of the held vehicle: both the window's lock code and the server's mark are taken off
// while BagSlot still names the slot, and only then is it set to 0, which stands for no vehicle.
void THL_FixTrafficForm::Reset() {
  ClearBagMark(BagSlot, kRepairHold);
  if (PlayerStores != nullptr && TThingStore<kBagSlots>::Holds(BagSlot)) {
    PlayerStores->BagLocks[BagSlot].Busy[kServerHoldMark] = 0;
  }
  ShowVehicleCell(*Cell, {});
  Cell->Tag = 0;
  BagSlot = 0;
  CostText.clear();
}

// Ends the wait for a reply and releases the vehicle. Hide alone would keep both while a request
// is pending.
void THL_FixTrafficForm::ClearPending() {
  Pending = 0;
  Reset();
}

// Handles the server's repair message. Code 0 opens the window and code 1 marks the held slot;
// both return early and leave the vehicle in place. Codes 2 to 4 end the request with success,
// failure or too few points, then fall out of the switch to release the vehicle and close. Unknown
// codes change nothing.
void THL_FixTrafficForm::RevRepair(uint8_t code, int32_t wear) {
  switch (code) {
    case 0:
      Show();
      return;
    case 1:
      if (PlayerStores != nullptr && TThingStore<kBagSlots>::Holds(BagSlot)) {
        TBagCellLock& lock = PlayerStores->BagLocks[BagSlot];
        // The mark is set only while the slot still carries this window's hold, so a late message
        // does not mark a slot that has been released.
        if (lock.LockCode == kRepairHold && lock.Busy[kServerHoldMark] == 0) {
          lock.Busy[kServerHoldMark] = 1;
        }
      }
      return;
    case 2:
      // The new wear goes into the bag thing before the Reset below forgets the slot, and only if
      // the slot is still filled.
      if (TThing* thing = BagThingAt(BagSlot); thing != nullptr && thing->Count != 0) {
        thing->Attr6 = static_cast<uint32_t>(wear);
      }
      PlayFile(kVehicleFormsDoneSound);
      Cell->VehicleWear = wear;
      Pending = 0;
      Notice("修復交通工具成功"_b5, 2000);
      break;
    case 3:
      Pending = 0;
      Notice("修復交通工具失敗"_b5, 2000);
      break;
    case 4:
      Pending = 0;
      Notice(kNoticeNoPoints, 2000);
      break;
    default:
      return;
  }
  Reset();
  Hide();
}

void THL_FixTrafficForm::Show() {
  TSe_FixedForm::Show();
  SendRaw(kSettingsMajor, 1, 0);
}

void THL_FixTrafficForm::Hide() {
  TSe_FixedForm::Hide();
  // While a repair is pending the vehicle stays held, so that the reply can still find its slot.
  if (Pending == 0) Reset();
}

void THL_FixTrafficForm::Draw() {
  const TThing* thing = BagThingAt(BagSlot);
  // If the vehicle has left its bag slot while it lay here, the window empties itself. During a
  // pending request this is left to the reply.
  if ((thing == nullptr || thing->Count == 0) && Pending == 0 && BagSlot != 0) Reset();
  TSe_FixedForm::Draw();
  // The cost text also serves as the sign that a vehicle lies in the window; Reset clears it.
  if (CostText.empty()) return;
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr) return;
  const TPoint at = GetScreenPos();
  DrawText(*surface, at.X + 44, at.Y + 50, "修復所需遊戲點數:"_b5 + CostText, TTextStyle{});
}

// --- the fuel tank ---

TStoreTankForm::TStoreTankForm() {
  Name = "TStoreTankForm";
  Centre(*this, "Form_StoreTank_1", 215, 300);
  for (int r = 1; r <= kTankRows; ++r) {
    for (int c = 1; c <= kTankColumns; ++c) {
      // The tag is ten times the row plus the column, which TakeOut and PutItem split again by 10,
      // so the columns must stay below ten. Row 1, column 1 gets tag 11 and stands at x 23, y 51.
      // Index 0 of cells_ stays unused in both directions.
      TCY_EquipImage* cell =
          MakeCell(*this, "StoreTankItem", 42, 10 * r + c, 34 * c - 11, 57 * r - 6, kTankCellSize);
      cell->OnRightMouseDownTag = [this](int32_t tag) { TakeOut(tag); };
      cells_[r][c] = cell;
    }
  }
  MakePictureButton(*this, "btn_close_1", 215 - 30, 12, 18, 18, [this] { Hide(); })->Hint = "[ESC]";
}

TCY_EquipImage* TStoreTankForm::CellAt(int row, int column) const {
  if (row < 1 || row > kTankRows || column < 1 || column > kTankColumns) return nullptr;
  return cells_[row][column];
}

// Asked on showing and again on drawing, so the window closes by itself once the tank is no longer
// in the slot it was opened with.
bool TStoreTankForm::HoldsTank() const {
  const TThing* thing = BagThingAt(TankSlot);
  return thing != nullptr && thing->Count != 0 && thing->ItemId == kFuelTankItem;
}

void TStoreTankForm::Open(int bagSlot) {
  // Must be set before Show, which refuses to open unless this slot holds a tank.
  TankSlot = bagSlot;
  Show();
}

// The variant selects the action: 1 puts fuel into the tank, 2 takes it out, 3 fuels the ridden
// vehicle. The builder writes it as a byte ahead of these fields.
void TStoreTankForm::Send(uint8_t variant, std::string fields) {
  RequestText = std::move(fields);
  SendRaw(kItemMajor, kTankSub, variant);
}

// Fuels the ridden vehicle from the tank: finds the fuel the vehicle's item record names, then the
// first tank row holding it, and sends the tank's slot with that row.
void TStoreTankForm::UseTank(int bagSlot) {
  const TThing* tank = BagThingAt(bagSlot);
  if (tank == nullptr || tank->Count == 0 || tank->ItemId != kFuelTankItem) return;
  if (IsFightingOrWatching(g_Player)) return Notice(notice::kInFight, notice::kBriefMs);
  const uint16_t ridden = g_Player != nullptr ? g_Player->VehicleItem : 0;
  if (ridden == 0) return Notice("未搭乘交通工具，無法使用"_b5, 1000);
  if (ThingManage == nullptr || ThingManage->CheckSlotLocked(bagSlot, true, 0) != 0) return;
  if (!ThingManage->IsSlotFree(bagSlot)) return Notice(kNoticeSlotLocked, 1000);
  int row = 0;
  if (FItem != nullptr && g_Player != nullptr && FItem->IndexOfId(ridden) != 0) {
    const TItemRecord& record = FItem->Record(FItem->IndexOfId(ridden));
    // Either effect value may hold the fuel's item id in its low 16 bits; 0x00010FA0 gives id
    // 0x0FA0. The first value that names a fuel decides, and the break keeps the second from being
    // tried even if no row holds the first.
    for (const uint32_t value : {record.Effect1Value, record.Effect2Value}) {
      const auto fuel = static_cast<uint16_t>(value & 0xFFFF);
      if (!FItem->IsFuelItem(fuel)) continue;
      for (int r = 1; r <= kTankRows && row == 0; ++r) {
        if (g_Player->TankRows[r].FuelId == fuel) row = r;
      }
      break;
    }
  }
  if (row == 0) return Notice("沒有對應可使用的燃料"_b5, 1000);
  Send(3, Pack(static_cast<uint8_t>(bagSlot), static_cast<uint8_t>(row)));
}

// Asks to put fuel from the bag into a tank row. Tag 0 lets the method choose: first a row with
// the same fuel below the limit, then an empty one. Another tag names a cell, and tag 23 means row
// 2. Nothing changes locally here; the new row comes back through RevTank.
void TStoreTankForm::PutItem(int bagSlot, int tag) {
  const TThing* thing = BagThingAt(bagSlot);
  if (thing == nullptr || thing->Count == 0 || g_Player == nullptr) return;
  if (FItem == nullptr || !FItem->IsFuelItem(thing->ItemId)) {
    return Notice("此物品無法存放置"_b5, 1000);
  }
  if (ThingManage == nullptr || ThingManage->CheckSlotLocked(bagSlot, true, 0) != 0) return;
  if (!ThingManage->IsSlotFree(bagSlot)) return Notice(kNoticeSlotLocked, 1000);
  const uint16_t fuel = thing->ItemId;
  int row = tag / 10;
  if (tag == 0) {
    for (int r = 1; r <= kTankRows && row == 0; ++r) {
      const auto& held = g_Player->TankRows[r];
      if (held.FuelId == fuel && held.Count < kTankRowLimit) row = r;
    }
    for (int r = 1; r <= kTankRows && row == 0; ++r) {
      if (g_Player->TankRows[r].FuelId == 0) row = r;
    }
  }
  // Reached with row 0 when no row suits the fuel, or when a tag below 10 was given; the request
  // is then dropped without a notice.
  if (row < 1 || row > kTankRows) return;
  const uint16_t held = g_Player->TankRows[row].FuelId;
  // A row holds one kind of fuel, so a named row must be empty or already hold this one.
  if (held != 0 && held != fuel) return Notice("非同種類物品不可置入"_b5, 1000);
  Send(1, Pack(static_cast<uint8_t>(TankSlot), static_cast<uint8_t>(bagSlot),
               static_cast<uint8_t>(row)));
}

void TStoreTankForm::TakeOut(int tag) {
  const int row = tag / 10;
  const int column = tag % 10;
  const TCY_EquipImage* cell = CellAt(row, column);
  if (!TThingStore<kBagSlots>::Holds(TankSlot) || cell == nullptr) return;
  if (cell->ItemId == 0 || cell->Count <= 0) return;
  if (!BagHasRoomFor(cell->ItemId)) return Notice("物品欄沒有足夠的空間可供回收"_b5, 1000);
  // Asks for what the clicked cell shows, at most one cell's share, and not for the whole row.
  Send(2, Pack(static_cast<uint8_t>(TankSlot), static_cast<uint8_t>(row),
               static_cast<uint8_t>(std::min(cell->Count, kTankCellShare))));
}

void TStoreTankForm::ClearCell(int row, int column) {
  if (TCY_EquipImage* cell = CellAt(row, column)) ShowVehicleCell(*cell, {});
}

void TStoreTankForm::ClearAll() {
  for (int r = 1; r <= kTankRows; ++r)
    for (int c = 1; c <= kTankColumns; ++c) ClearCell(r, c);
}

// Redraws one tank row, or all of them for row 0, from the player's data.
void TStoreTankForm::ShowRows(int row) {
  if (g_Player == nullptr) return;
  for (int r = 1; r <= kTankRows; ++r) {
    if (row != 0 && row != r) continue;
    const auto& held = g_Player->TankRows[r];
    for (int c = 1; c <= kTankColumns; ++c) {
      // Spreads the row's count over its cells from the left. A count of one share plus 1 shows a
      // full first cell and 1 in the second, and the clamp brings the later cells to 0, which
      // clears them.
      const int share = std::clamp(held.Count - kTankCellShare * (c - 1), 0, kTankCellShare);
      if (held.FuelId == 0 || share == 0) {
        ClearCell(r, c);
        continue;
      }
      TCY_EquipImage& cell = *cells_[r][c];
      ShowVehicleCell(cell, {held.FuelId, static_cast<uint8_t>(share), 0, 0});
    }
  }
}

// Stores the tank row the server reports; codes other than 1 and 2 and rows out of range are
// ignored. The player's data is updated even with the window closed, since Show redraws all rows.
void TStoreTankForm::RevTank(uint8_t code, uint8_t row, uint16_t fuelId, uint8_t count) {
  if (g_Player == nullptr || row < 1 || row > kTankRows || (code != 1 && code != 2)) return;
  auto& held = g_Player->TankRows[row];
  // Has to be worked out before the count is overwritten. Code 1 gives the sound only when the row
  // grew, code 2 in either case.
  const bool grew = count > held.Count;
  held.FuelId = fuelId;
  held.Count = count;
  if (Visible) ShowRows(row);
  if (code == 2 || grew) PlayFile(kVehicleFormsDoneSound);
}

void TStoreTankForm::Show() {
  if (!HoldsTank()) return;
  TSe_FixedForm::Show();
  ShowRows(0);
}

void TStoreTankForm::Hide() {
  ClearAll();
  // With the text empty, the builder has no fields and writes no request.
  RequestText.clear();
  TSe_FixedForm::Hide();
}

void TStoreTankForm::Draw() {
  if (!HoldsTank()) return Hide();
  TSe_FixedForm::Draw();
}

// --- the three utensils' shared layout ---

TVehicleCaseForm::TVehicleCaseForm(const char* className, const char* cellName, uint8_t role) {
  Name = className;
  Centre(*this, "Form_CarCase", 380, 451);
  for (int i = 0; i <= kVehicleCaseCells; ++i) {
    // Cells run down and then right, two to a column: cell 1 at 19, 64, cell 2 at 19, 235 and cell
    // 3 at 190, 64. Cell 0 shares the place of cell 1 and is hidden below, so that cell numbers
    // and indexes agree from 1.
    const int k = i == 0 ? 0 : i - 1;
    Cells[i] = MakeCell(*this, cellName, role, i, 19 + 171 * (k / 2), 64 + 171 * (k % 2),
                        kVehicleFormsCellSize);
  }
  Cells[0]->SetVisible(false);
  MakePictureButton(*this, "Btn_Close_S_1", 380 - 30, 12, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_1", (380 - 56) / 2, 451 - 32, 56, 20, [this] { Hide(); });
}

TCY_EquipImage* TVehicleCaseForm::CellAt(int cell) const {
  return cell >= 0 && cell <= kVehicleCaseCells ? Cells[cell] : nullptr;
}

void TVehicleCaseForm::SetTitle(const char* picture, int32_t x, int32_t y, int32_t w, int32_t h) {
  title_ = picture;
  titleX_ = x;
  titleY_ = y;
  titleW_ = w;
  titleH_ = h;
}

void TVehicleCaseForm::Send(uint8_t major, uint8_t sub, std::string fields) {
  RequestText = std::move(fields);
  SendRaw(major, sub, 0);
}

// In mode 1 the panel is drawn from 190, 64, the corner of cell 3. These are the cells the storage
// case then refuses to fill.
void TVehicleCaseForm::DrawRestrainPanel(uint8_t restrainMode) const {
  if (restrainMode != 1) return;
  const int32_t pic = CachePicIndex("panel_restrainCarCase_1");
  if (pic == -1 || CachePicDB == nullptr) return;
  const TPoint at = GetScreenPos();
  CachePicDB->DrawPic(pic, at.X + 190, at.Y + 64, true, 0);
}

void TVehicleCaseForm::Draw() {
  TSe_FixedForm::Draw();
  if (title_.empty() || CachePicDB == nullptr) return;
  int32_t pic = CachePicIndex(title_);
  // The title picture is loaded when a draw first misses it in the cache, and its index is looked
  // up again afterwards.
  if (pic == -1) {
    CachePicDB->LoadBmpFile("default\\", title_, true, 0);
    pic = CachePicIndex(title_);
  }
  const TPoint at = GetScreenPos();
  DrawPicPiece(pic, Bounds(0, 0, titleW_, titleH_), at.X + titleX_, at.Y + titleY_);
}

// Reads the item id, low byte first, and the count. The bytes 34 12 05 in hex give item 0x1234
// with count 5. Further bytes are ignored and wear and fuel stay 0; a record under three bytes
// leaves `out` as it was.
bool ReadStoredVehicle(std::string_view record, TVehicleCellRecord& out) {
  if (record.size() < 3) return false;
  out = {};
  out.ItemId = static_cast<uint16_t>(static_cast<uint8_t>(record[0]) |
                                     (static_cast<uint8_t>(record[1]) << 8));
  out.Count = static_cast<uint8_t>(record[2]);
  return true;
}

// --- the storage case ---

TUseCarCaseForm::TUseCarCaseForm() : TVehicleCaseForm("TUseCarCaseForm", "CarCase", 16) {
  for (int i = 1; i <= kVehicleCaseCells; ++i) {
    Cells[i]->OnRightMouseDownTag = [this](int32_t tag) { TakeOut(tag); };
  }
}

// The utensil's item must be set before Show, which opens only for an item of the right kind.
void TUseCarCaseForm::Open(uint16_t utensilNumber, uint16_t utensilItem, uint8_t restrainMode) {
  UtensilNumber = utensilNumber;
  UtensilItem = utensilItem;
  RestrainMode = restrainMode;
  Show();
}

// Goes by the stored records and not the pictures, and answers 0 when the case is full. It takes
// no account of RestrainMode; PutItem does that.
int TUseCarCaseForm::FindFreeSlot() const {
  for (int i = 1; i <= kVehicleCaseCells; ++i)
    if (!Stored.Holds(i)) return i;
  return 0;
}

void TUseCarCaseForm::PutItem(int bagSlot, int cell) {
  // A target outside the case or already taken is replaced by the first free cell. In mode 1 a
  // replacement from cell 3 on is dropped silently, while a cell the player named gets the notice
  // below.
  if (cell < 1 || cell > kVehicleCaseCells || Stored.Holds(cell)) {
    cell = FindFreeSlot();
    if (cell == 0) return Notice(kVehicleFormsNoticeFull, 2000);
    if (cell >= 3 && RestrainMode == 1) return;
  } else if (cell >= 3 && RestrainMode == 1) {
    return Notice("該空間只具備提領功能"_b5, 2000);
  }
  Send(kHomeMajor, kCaseStoreSub,
       Pack(UtensilNumber, static_cast<uint8_t>(bagSlot), static_cast<uint8_t>(cell)));
}

void TUseCarCaseForm::TakeOut(int cell) {
  if (!Stored.Holds(cell)) return;
  if (!BagHasRoomFor(Stored.Cells[cell].ItemId)) return Notice(kNoticeBagFull, 2000);
  // If the display case is waiting on the same cell number, that request is cancelled before this
  // one goes out.
  if (UseApronForm != nullptr && UseApronForm->PendingCell == cell) {
    UseApronForm->SendCancel(static_cast<uint16_t>(cell));
  }
  Send(kHomeMajor, kCaseTakeOutSub, Pack(UtensilNumber, static_cast<uint8_t>(cell)));
}

void TUseCarCaseForm::SetSlotItem(int cell, std::string_view record) {
  if (!TFItem::IsCarCaseUtensil(UtensilItem) || cell < 1 || cell > kVehicleCaseCells) return;
  TVehicleCellRecord stored;
  if (!ReadStoredVehicle(record, stored)) return;
  // The record and the picture are set together: the record answers whether a cell is free or
  // filled, the cell only shows it.
  Stored.Cells[cell] = stored;
  ShowVehicleCell(*Cells[cell], stored);
}

void TUseCarCaseForm::ClearSlot(int cell) {
  if (cell < 1 || cell > kVehicleCaseCells) return;
  Stored.Cells[cell] = {};
  ShowVehicleCell(*Cells[cell], {});
}

void TUseCarCaseForm::Show() {
  if (!TFItem::IsCarCaseUtensil(UtensilItem)) return;
  TSe_FixedForm::Show();
}

void TUseCarCaseForm::Hide() {
  RestrainMode = 0;
  TSe_FixedForm::Hide();
}

void TUseCarCaseForm::Draw() {
  if (!TFItem::IsCarCaseUtensil(UtensilItem)) return Hide();
  TVehicleCaseForm::Draw();
  DrawRestrainPanel(RestrainMode);
}

// --- the display case ---

TUseApronForm::TUseApronForm() : TVehicleCaseForm("TUseApronForm", "CarCase", 16) {
  SetTitle("Form_Display", 151, 11, 71, 40);
  for (int i = 1; i <= kVehicleCaseCells; ++i) {
    // Pressing the left button asks for the vehicle and the right button withdraws it, but only
    // for the cell asked for last.
    Cells[i]->OnMouseDownTag = [this](int32_t tag) { TakeOut(tag); };
    Cells[i]->OnRightMouseDownTag = [this](int32_t tag) { CancelTakeOut(tag); };
  }
}

void TUseApronForm::Open(uint16_t utensilNumber, uint16_t utensilItem, uint8_t restrainMode) {
  UtensilNumber = utensilNumber;
  UtensilItem = utensilItem;
  RestrainMode = restrainMode;
  Show();
}

void TUseApronForm::TakeOut(int cell) {
  if (!Stored.Holds(cell)) return;
  // Remembers the cell so that CancelTakeOut, or the storage case's TakeOut, can tell whether
  // there is a request to withdraw.
  PendingCell = cell;
  Send(kHomeMajor, kApronTakeOutSub, Pack(UtensilNumber, static_cast<int32_t>(cell)));
}

void TUseApronForm::CancelTakeOut(int cell) {
  if (cell == 0 || cell != PendingCell) return;
  SendCancel(static_cast<uint16_t>(cell));
}

// Uses the same sub number as the request. Here the callers put the cell number in the leading
// word, where TakeOut sends the utensil's number, and two zero longs follow.
void TUseApronForm::SendCancel(uint16_t first) {
  PendingCell = 0;
  Send(kHomeMajor, kApronTakeOutSub, Pack(first, int32_t{0}, int32_t{0}));
}

void TUseApronForm::SetSlotItem(int cell, std::string_view record) {
  if (!TFItem::IsApronUtensil(UtensilItem) || cell < 1 || cell > kVehicleCaseCells) return;
  TVehicleCellRecord stored;
  if (!ReadStoredVehicle(record, stored)) return;
  Stored.Cells[cell] = stored;
  ShowVehicleCell(*Cells[cell], stored);
}

void TUseApronForm::Show() {
  if (!TFItem::IsApronUtensil(UtensilItem)) return;
  TSe_FixedForm::Show();
}

void TUseApronForm::Hide() {
  RestrainMode = 0;
  TSe_FixedForm::Hide();
}

void TUseApronForm::Draw() {
  if (!TFItem::IsApronUtensil(UtensilItem)) return Hide();
  TVehicleCaseForm::Draw();
  DrawRestrainPanel(RestrainMode);
}

// --- the car park ---

TParkForm::TParkForm() : TVehicleCaseForm("TParkForm", "ParkCase", 19) {
  SetTitle("Form_Parkinglot", 135, 11, 109, 38);
  for (int i = 1; i <= kVehicleCaseCells; ++i) {
    Cells[i]->OnRightMouseDownTag = [this](int32_t tag) { TakeOut(tag); };
  }
}

// The car park keeps no records in Stored, so a cell counts as free when the picture last shown in
// it has no item.
int TParkForm::FindFreeCell() const {
  for (int i = 1; i <= kVehicleCaseCells; ++i)
    if (Cells[i]->ItemId == 0) return i;
  return 0;
}

// Asks to park a bag vehicle. A taken target is exchanged for the first free cell, and a full park
// gives a notice with a sound. Cell 0 is accepted and sent as it is; only numbers outside the
// range are refused.
void TParkForm::Park(int bagSlot, int cell) {
  if (const TCY_EquipImage* target = CellAt(cell); target != nullptr && target->ItemId != 0) {
    cell = FindFreeCell();
    if (cell == 0) {
      Notice(kVehicleFormsNoticeFull, 2000);
      return PlayFile(kVehicleFormsDoneSound);
    }
  }
  if (cell > kVehicleCaseCells || cell < 0) return Notice(kNoticeParkFailed, 2000);
  Send(kItemMajor, kParkSub,
       Pack(UtensilNumber, static_cast<uint8_t>(bagSlot), static_cast<uint8_t>(cell)));
}

void TParkForm::TakeOut(int cell) {
  const TCY_EquipImage* target = CellAt(cell);
  if (cell == 0 || target == nullptr || target->ItemId == 0) return;
  if (!BagHasRoomFor(target->ItemId)) return Notice(kNoticeBagFull, 2000);
  Send(kItemMajor, kParkTakeOutSub, Pack(static_cast<uint16_t>(cell)));
}

void TParkForm::RevList(const std::array<TVehicleCellRecord, kVehicleCaseCells>& records) {
  // The records count from 0 and the cells from 1, so cell 1 shows the first record.
  for (int i = 1; i <= kVehicleCaseCells; ++i) ShowVehicleCell(*Cells[i], records[i - 1]);
}

void TParkForm::RevCell(uint8_t cell, const TVehicleCellRecord& record) {
  if (cell < 1 || cell > kVehicleCaseCells) return;
  ShowVehicleCell(*Cells[cell], record);
}

void TParkForm::RevResult(uint8_t code, int32_t itemId) {
  switch (code) {
    case 1:
      return Notice(Held(VehicleFormsItemName(itemId) + "成功放置至停車場"_b5, 30), 1000);
    case 2:
      return Notice(kNoticeParkFailed, 1000);
    case 3:
      // The inner cut keeps room for the ending: the opening words take 12 bytes in Big5, leaving
      // 14 for the name, and the last word adds 4 to make 30.
      Notice(Held(Held("從停車場提領"_b5 + VehicleFormsItemName(itemId), 26) + "成功"_b5, 30),
             1000);
      return PlayFile(kVehicleFormsDoneSound);
    case 4:
      return Notice(kNoticeParkFull, 1000);
    case 5:
      return Notice("乘坐交通工具中，不可使用此功能"_b5, 1000);
    case 6:
      return Notice(kNoticeNoPoints, 1000);
    default:
      return;
  }
}

void TParkForm::ClearSlots() {
  // Includes the hidden cell 0, which Park looks at as well.
  for (TCY_EquipImage* cell : Cells) ShowVehicleCell(*cell, {});
}

// --- installation ---

void InstallVehicleWindows() {
  SetWindowMaker("THL_FixTrafficForm", HL_FixTrafficForm);
  SetWindowMaker("TStoreTankForm", StoreTankForm);
  SetWindowMaker("TUseCarCaseForm", UseCarCaseForm);
  SetWindowMaker("TUseApronForm", UseApronForm);
  SetWindowMaker("TParkForm", ParkForm);
  JoinVehicleWindowSeams();
  FlowSteps.EnterScene.Add(TEnterSceneStep::kWindowResets, [] {
    // Empties the car park on entering a scene; the cells then wait for a new list from the
    // server.
    if (ParkForm != nullptr) ParkForm->ClearSlots();
  });
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kVehicleRepair, [] {
    // A repair whose reply has not come would otherwise keep the window pending, and it would go
    // on refusing vehicles and holding the bag slot.
    if (HL_FixTrafficForm != nullptr) HL_FixTrafficForm->ClearPending();
  });
}

void JoinVehicleWindowSeams() {
  TItemRuleNeighbours& n = ItemRuleNeighbours;
  n.VehicleRepairTake = [](uint8_t slot) {
    if (HL_FixTrafficForm != nullptr) HL_FixTrafficForm->PutItem(slot);
  };
  // The bag's menu opens the window with the tank's own slot; a fuel goes into a row.
  n.StoreTankStore = [](uint8_t slot, int target) {
    if (StoreTankForm == nullptr) return;
    const TThing* thing = BagThingAt(slot);
    // A tank item opens the window on its own slot and the target is ignored. Other things are
    // passed to PutItem, which turns away what is not fuel.
    if (thing != nullptr && thing->ItemId == kFuelTankItem) return StoreTankForm->Open(slot);
    StoreTankForm->PutItem(slot, target);
  };
  n.IsStoreTankWindow = [](const TSe_GrBasic* target) {
    return StoreTankForm != nullptr && target == StoreTankForm;
  };
  // Without a window this answers 0, the same as for a full case, whereas CarParkFull below
  // answers false.
  n.CarCaseFreeSlot = [] { return UseCarCaseForm != nullptr ? UseCarCaseForm->FindFreeSlot() : 0; };
  n.CarCasePut = [](uint8_t slot, int target) {
    if (UseCarCaseForm != nullptr) UseCarCaseForm->PutItem(slot, target);
  };
  n.CarParkFull = [] { return ParkForm != nullptr && ParkForm->FindFreeCell() == 0; };
  n.CarParkPark = [](uint8_t slot, int target) {
    if (ParkForm != nullptr) ParkForm->Park(slot, target);
  };
}

namespace {

struct TRepairResult {
  uint8_t Code = 0;
  int32_t Wear = 0;
  void Read(TMessageView& m) {
    Code = m.ReadByte();
    // The wear follows only with code 2; for the other codes nothing more is read and Wear stays
    // 0.
    if (Code == 2) Wear = m.ReadLong();
  }
};

// Reads one car park record: id, one byte, wear and fuel. The byte is the cell number in the
// single-cell message; the list goes by order, so there it is read only to keep the position and
// then dropped. All fields are read before the id is judged, so an unusable id does not shift the
// next record.
TVehicleCellRecord ReadParkRecord(TMessageView& m, uint8_t* cell) {
  const int32_t id = m.ReadLong();
  const uint8_t byte = m.ReadByte();
  if (cell != nullptr) *cell = byte;
  TVehicleCellRecord r;
  r.Wear = m.ReadLong();
  r.Second = m.ReadWord();
  // An id beyond the item table's range shows as an empty cell.
  if (id > 0 && id <= 0xFFFF) {
    r.ItemId = static_cast<uint16_t>(id);
    // The message carries no count, so a parked vehicle is shown as one.
    r.Count = 1;
  }
  return r;
}

struct TParkList {
  std::array<TVehicleCellRecord, kVehicleCaseCells> Records{};
  void Read(TMessageView& m) {
    for (TVehicleCellRecord& r : Records) r = ReadParkRecord(m, nullptr);
  }
};

struct TParkCell {
  uint8_t Cell = 0;
  TVehicleCellRecord Record;
  void Read(TMessageView& m) { Record = ReadParkRecord(m, &Cell); }
};

struct TParkResult {
  uint8_t Code = 0;
  int32_t ItemId = 0;
  void Read(TMessageView& m) {
    Code = m.ReadByte();
    if (Code == 1 || Code == 3) ItemId = m.ReadLong();
  }
};

struct TTankRowFields {
  uint8_t Code = 0;
  uint8_t Row = 0;
  uint16_t FuelId = 0;
  uint8_t Count = 0;
  void Read(TMessageView& m) {
    Code = m.ReadByte();
    Row = m.ReadByte();
    FuelId = m.ReadWord();
    Count = m.ReadByte();
  }
};

// A window's prepared fields, as they stand; nothing without the window or its fields.
bool WriteFields(TMessageWriter& m, const std::string* fields) {
  if (fields == nullptr || fields->empty()) return false;
  m.Bytes(*fields);
  return true;
}

}  // namespace

void InstallVehicleWindowMessages(TFConnect& connect) {
  // Builds from the slot held in the window at that moment, so BagSlot must still be set when the
  // message is written; slot 0 means no vehicle and is refused.
  connect.RegisterBuilder(kItemMajor, kRepairSub, [](TMessageWriter& m, uint8_t, int32_t) {
    if (HL_FixTrafficForm == nullptr || HL_FixTrafficForm->BagSlot == 0) return false;
    m.Byte(HL_FixTrafficForm->BagSlot);
    return true;
  });
  connect.RegisterBuilder(kItemMajor, kTankSub, [](TMessageWriter& m, uint8_t, int32_t variant) {
    if (StoreTankForm == nullptr || variant < 1 || variant > 3) return false;
    m.Byte(static_cast<uint8_t>(variant));
    return WriteFields(m, &StoreTankForm->RequestText);
  });
  for (const uint8_t sub : {kParkSub, kParkTakeOutSub}) {
    connect.RegisterBuilder(kItemMajor, sub, [](TMessageWriter& m, uint8_t, int32_t) {
      return WriteFields(m, ParkForm != nullptr ? &ParkForm->RequestText : nullptr);
    });
  }
  for (const uint8_t sub : {kCaseStoreSub, kCaseTakeOutSub}) {
    connect.RegisterBuilder(kHomeMajor, sub, [](TMessageWriter& m, uint8_t, int32_t) {
      return WriteFields(m, UseCarCaseForm != nullptr ? &UseCarCaseForm->RequestText : nullptr);
    });
  }
  connect.RegisterBuilder(kHomeMajor, kApronTakeOutSub, [](TMessageWriter& m, uint8_t, int32_t) {
    return WriteFields(m, UseApronForm != nullptr ? &UseApronForm->RequestText : nullptr);
  });

  connect.RegisterHandler(
      kItemMajor, kRepairResult,
      Decoded<TRepairResult>([](const TMessageContext&, const TRepairResult& f) {
        if (HL_FixTrafficForm != nullptr) HL_FixTrafficForm->RevRepair(f.Code, f.Wear);
      }));
  connect.RegisterHandler(kItemMajor, kParkList,
                          Decoded<TParkList>([](const TMessageContext&, const TParkList& f) {
                            if (ParkForm != nullptr) ParkForm->RevList(f.Records);
                          }));
  connect.RegisterHandler(kItemMajor, kParkCell,
                          Decoded<TParkCell>([](const TMessageContext&, const TParkCell& f) {
                            if (ParkForm != nullptr) ParkForm->RevCell(f.Cell, f.Record);
                          }));
  connect.RegisterHandler(kItemMajor, kParkResult,
                          Decoded<TParkResult>([](const TMessageContext&, const TParkResult& f) {
                            if (ParkForm != nullptr) ParkForm->RevResult(f.Code, f.ItemId);
                          }));
  connect.RegisterHandler(kItemMajor, kParkClear, [](const TMessageContext&, TMessageView&) {
    if (ParkForm != nullptr) ParkForm->ClearSlots();
  });
  connect.RegisterHandler(kItemMajor, kParkOpen,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            // Value 1 opens the car park, and value 2 only tells the player that
                            // it is full.
                            if (f.Value == 1 && ParkForm != nullptr) ParkForm->Show();
                            if (f.Value == 2) Notice(kNoticeParkFull, 1000);
                          }));
  connect.RegisterHandler(
      kItemMajor, kTankRow,
      Decoded<TTankRowFields>([](const TMessageContext&, const TTankRowFields& f) {
        if (StoreTankForm != nullptr) {
          StoreTankForm->RevTank(f.Code, f.Row, f.FuelId, f.Count);
        } else if (g_Player != nullptr && f.Row >= 1 && f.Row <= kTankRows &&
                   (f.Code == 1 || f.Code == 2)) {
          g_Player->TankRows[f.Row] = {f.FuelId, f.Count};
        }
      }));
}
