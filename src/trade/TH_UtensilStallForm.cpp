/*
 * Runs both sides of a player's utensil stall: the seller offers bag items at a price, the buyer
 * marks goods and pays for them. On the seller's side StallSlots links stall slots to bag slots
 * and UtensilStallMark flags the offered things, and the two have to change together. Opening
 * packs slots and prices into StallBlock, which the registered builder reads while the message is
 * being written, so the block has to be complete before the send. On the buyer's side the received
 * goods fill Goods, and a copy of the bag grid in BagCells decides whether a marked good still has
 * room. The install functions at the end tie both windows to the network messages and to hooks
 * that other modules call.
 */
#include "trade/TH_UtensilStallForm.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/FigureDataNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "guild/CastleManage.h"
#include "hud/CH_TrafficManage.h"
#include "hud/ChatText.h"
#include "hud/HudNeighbours.h"
#include "hud/Se_TalkMsgForm.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "net/DZ_Connect.h"
#include "platform/display.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/HandlerNeeds.h"
#include "support/ByteStream.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "trade/CY_Trade.h"
#include "trade/StallParts.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/AC_SceneData.h"
#include "world/GameFunctions.h"

TTH_UtensilStallForm* TH_UtensilStallForm = nullptr;
TTH_BuyUtensilForm* TH_BuyUtensilForm = nullptr;

namespace {

constexpr uint8_t kUtensilStallMajor = 23;
constexpr uint8_t kUtensilOpenSub = 65;
constexpr uint8_t kUtensilCloseSub = 66;
constexpr uint8_t kUtensilBuySub = 68;
constexpr uint8_t kUtensilVehicleMajor = 15;
constexpr uint8_t kUtensilVehicleAwaySub = 10;
constexpr int32_t kUtensilPitch = 36;

// Returns true whatever the text, so that a check can show its notice and report the refusal in
// one return statement.
bool UtensilRefuse(const std::string& text, int64_t ms = 2000) {
  SystemNotice(text, ms);
  return true;
}

// The pointer leads into the live bag, so writing UtensilStallMark through it changes the player's
// own thing. A slot outside the bag gives null, and a slot inside it may still be empty, which is
// why callers also test ItemId.
TThing* UtensilBagThing(int slot) {
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(slot)) return nullptr;
  return &PlayerStores->Bag[slot];
}

struct TUtensilSize {
  int W = 1;
  int H = 1;
};

// Gives the bag cells an item covers. An unknown item counts as 1 by 1, and a zero in the record
// is raised to 1: a record of width 0 and height 2 gives 1 by 2. The grid loops rely on this,
// since a block without cells would fit anywhere and reserve nothing.
TUtensilSize UtensilSizeOf(uint16_t itemId) {
  TUtensilSize size;
  if (FItem == nullptr || FItem->IndexOfId(itemId) == 0) return size;
  const TItemRecord record = FItem->Record(FItem->IndexOfId(itemId));
  size.W = std::max<int>(1, record.Width);
  size.H = std::max<int>(1, record.Height);
  return size;
}

TSe_Memo* UtensilMemo(TSe_GrBasic& owner, int32_t x, int32_t y) {
  auto* memo = TSe_GrBasic::Create<TSe_Memo>(owner);
  memo->Name = "UtensilStalllPanel";
  memo->StyleName = "UtensilStallMemo";
  memo->SetPosition(x, y);
  memo->SetSize(150, 80);
  memo->TextColor = 31;
  return memo;
}

// The memo of an item: its name, then its description.
void UtensilDescribe(TSe_Memo& memo, uint16_t itemId) {
  memo.Clear(false);
  if (itemId == 0 || FItem == nullptr || FItem->IndexOfId(itemId) == 0) return;
  memo.AddLine(FItem->GetName(itemId));
  const std::string description = FItem->Record(FItem->IndexOfId(itemId)).Description;
  if (!description.empty()) memo.AddLine(description);
}

}  // namespace

// ---- the stall cell ----

void TStallUtensil::Draw() {
  // The size is set again on each draw, so a filled cell stays 32 by 32 whatever was last shown in
  // it.
  if (ItemId != 0) {
    Width = 32;
    Height = 32;
  }
  // The frame is chosen by the item's grid size and drawn before the base class draws the item, so
  // the item's picture lies on top of it. A negative picture index means there is no frame to
  // draw.
  if (ItemId != 0 && Marked) {
    const TUtensilSize size = UtensilSizeOf(ItemId);
    const int32_t frame = GridFramePic(1, size.W, size.H);
    const TPoint at = GetScreenPos();
    if (frame >= 0) DrawCachePicture(frame, at.X, at.Y);
  }
  TCY_EquipImage::Draw();
}

// Fires the handler alone and does not call the base class, so nothing that TCY_EquipImage does on
// a mouse press happens for a stall cell.
void TStallUtensil::MouseDown(TShiftState, int32_t, int32_t) {
  Fire(OnMouseDown, OnMouseDownTag);
}

// ---- the seller's window ----

TTH_UtensilStallForm::TTH_UtensilStallForm() {
  Name = "TTH_UtensilStallForm";
  SetVisible(false);
  SetPicture("Form_KeepUtensilStall", 15, 75, kWidth, kHeight, false, 0, 0, 0, 0);
  SelectCell = TSe_GrBasic::Create<TCY_EquipImage>(*this);
  SelectCell->Name = "SelectUitem";
  SelectCell->SetPosition(60, 90);
  SelectCell->Width = 32;
  SelectCell->Height = 32;
  SelectCell->CanDrag = false;
  SelectMemo = UtensilMemo(*this, 30, 250);
  for (int n = 1; n <= kSlots; ++n) {
    // The columns stand 180 apart: slot 1 starts at x 240 and slot 2 at 420, with their cells 60
    // further right at 300 and 480. Slots count from 1 and index 0 of the arrays stays unused.
    const int32_t x = 240 + 180 * (n - 1);
    TStallUtensil* cell = MakeItemCell<TStallUtensil>(*this, "StallUtenSil", x + 60, 90, n);
    cell->OnMouseUp = [this, n] { SlotClick(n); };
    Slots[static_cast<size_t>(n)] = cell;
    Memos[static_cast<size_t>(n)] = UtensilMemo(*this, x, 250);
    Prices[static_cast<size_t>(n)] = MakeStallPriceBox(*this, x + 40, 350, 100, true);
  }
  NameBox = TSe_GrBasic::Create<TSe_Editor>(*this);
  NameBox->SetPosition(90, 420);
  NameBox->SetSize(180, 16);
  // The opening message carries the name's length in one byte, so this limit must not go above
  // 255.
  NameBox->SetMaxLength(kNameBytes);
  NameBox->SetText("個人商店"_b5);
  MakePictureButton(*this, "Btn_ArrowR_1", 150, 200, 16, 16, [this] { NextUtensil(); });
  MakePictureButton(*this, "Btn_ArrowL_1", 30, 200, 16, 16, [this] { PrevUtensil(); });
  MakePictureButton(*this, "Btn_ArrowR_5", 200, 150, 24, 24, [this] { AddStallUtensil(); });
  MakePictureButton(*this, "Btn_ArrowL_5", 200, 190, 24, 24, [this] { RemoveStallUtensil(); });
  KeepButton =
      MakePictureButton(*this, "Btn_KeepStall_1", 420, 420, 56, 20, [this] { OpenUtensilStall(); });
  RevokeButton = MakePictureButton(*this, "Btn_RevokeStall_1", 490, 420, 56, 20,
                                   [this] { RevokeUtensilStall(); });
  RevokeButton->Visible = false;
  MakePictureButton(*this, "Btn_Cancel_1", 680, 420, 56, 20, [this] { Cancel(); });
  MakePictureButton(*this, "btn_close_s_1", 756, 8, 17, 17, [this] { Cancel(); });
}

TTH_UtensilStallForm::~TTH_UtensilStallForm() {
  // The global is cleared only if it still points to this window, so destroying an older window
  // does not unhook a newer one.
  if (TH_UtensilStallForm == this) TH_UtensilStallForm = nullptr;
}

// Rebuilds the picture and memo of each slot from the bag through StallSlots, because things may
// have changed while the window was hidden. The price boxes are not touched, so typed prices
// survive. The name box is overwritten with the last name used, or with the default.
void TTH_UtensilStallForm::Show() {
  TSe_FixedForm::Show();
  SelectedBagSlot = 0;
  ShowSelectedItem();
  for (int n = 1; n <= kSlots; ++n) {
    TStallUtensil& cell = *Slots[static_cast<size_t>(n)];
    const TThing* thing = UtensilBagThing(StallSlots[static_cast<size_t>(n)]);
    if (thing == nullptr || thing->ItemId == 0) {
      EmptyImage(cell);
      UtensilDescribe(*Memos[static_cast<size_t>(n)], 0);
      continue;
    }
    ShowItem(cell, thing->ItemId, thing->Count, AttributesOf(*thing));
    UtensilDescribe(*Memos[static_cast<size_t>(n)], thing->ItemId);
  }
  const bool remembered = g_Player != nullptr && !g_Player->LastUtensilStallName.empty();
  NameBox->SetText(remembered ? g_Player->LastUtensilStallName : std::string("個人商店"_b5));
}

// A selection that no longer names a filled bag slot falls back to 0, so afterwards
// SelectedBagSlot is either 0 or a slot that holds an item.
void TTH_UtensilStallForm::ShowSelectedItem() {
  const TThing* thing = UtensilBagThing(SelectedBagSlot);
  if (thing == nullptr || thing->ItemId == 0) {
    SelectedBagSlot = 0;
    EmptyImage(*SelectCell);
    UtensilDescribe(*SelectMemo, 0);
    return;
  }
  ShowItem(*SelectCell, thing->ItemId, thing->Count, AttributesOf(*thing));
  SelectCell->Width = 32;
  SelectCell->Height = 32;
  UtensilDescribe(*SelectMemo, thing->ItemId);
}

// Tells whether the stall is open and shows the notice as a side effect, so it belongs in answers
// to a player's action and not in code that runs on each frame.
bool TTH_UtensilStallForm::Busy() const {
  if (!StallOpen) return false;
  return UtensilRefuse(" 擺攤中，無法執行動作"_b5);
}

// Slot 0 means nothing is selected. When the search finds no further item it gives 0, the preview
// empties, and the next press starts over from 0.
void TTH_UtensilStallForm::NextUtensil() {
  if (Busy()) return;
  SelectedBagSlot = static_cast<uint8_t>(TSe_EquipForm2::NextLargeItemSlot(SelectedBagSlot));
  ShowSelectedItem();
}

void TTH_UtensilStallForm::PrevUtensil() {
  if (Busy()) return;
  // With nothing selected the backward search starts one past the last bag slot, so that the last
  // slot itself can be found.
  const int from = SelectedBagSlot == 0 ? kBagSlots + 1 : SelectedBagSlot;
  SelectedBagSlot = static_cast<uint8_t>(TSe_EquipForm2::PrevLargeItemSlot(from));
  ShowSelectedItem();
}

// Offers the selected bag item in the first free stall slot. The thing stays in the bag and is
// only marked, so a second attempt with the same bag slot ends at the mark test. Locked slots are
// refused before anything changes.
void TTH_UtensilStallForm::AddStallUtensil() {
  if (Busy()) return;
  const uint8_t bagSlot = SelectedBagSlot;
  TThing* thing = UtensilBagThing(bagSlot);
  if (thing == nullptr || thing->ItemId == 0) return;
  if (StallCount >= kSlots) return void(UtensilRefuse("無法擺出這麼多種東西"_b5));
  if (thing->UtensilStallMark != 0) return;
  if (ThingManage != nullptr && ThingManage->CheckSlotLocked(bagSlot, true, 0) != 0) return;
  if (ThingManage != nullptr && !ThingManage->IsSlotFree(bagSlot))
    return void(UtensilRefuse("物品鎖定中,無法執行操作"_b5));
  for (int n = 1; n <= kSlots; ++n) {
    if (StallSlots[static_cast<size_t>(n)] != 0) continue;
    StallSlots[static_cast<size_t>(n)] = bagSlot;
    ++StallCount;
    TStallUtensil& cell = *Slots[static_cast<size_t>(n)];
    ShowItem(cell, thing->ItemId, thing->Count, AttributesOf(*thing));
    UtensilDescribe(*Memos[static_cast<size_t>(n)], thing->ItemId);
    Prices[static_cast<size_t>(n)]->SetText("0");
    // The price box can be edited only while its slot is filled; EmptySlot makes it read-only
    // again.
    Prices[static_cast<size_t>(n)]->ReadOnly = false;
    thing->UtensilStallMark = 1;
    break;
  }
  // Moves the selection on to the next large item, or back to an earlier one when none follows. If
  // both searches give 0 the preview empties.
  int next = TSe_EquipForm2::NextLargeItemSlot(bagSlot);
  if (next == 0) next = TSe_EquipForm2::PrevLargeItemSlot(bagSlot);
  SelectedBagSlot = static_cast<uint8_t>(next);
  ShowSelectedItem();
}

// At most one slot is marked at a time: a click on the marked slot clears it, a click on another
// moves the mark there. MarkedStallSlot has to follow the cells' flags, as RemoveStallUtensil goes
// by the number alone. An empty slot can be marked too, but shows no frame and cannot be removed.
void TTH_UtensilStallForm::SlotClick(int slot) {
  if (Busy() || slot < 1 || slot > kSlots) return;
  TStallUtensil& cell = *Slots[static_cast<size_t>(slot)];
  if (cell.Marked) {
    cell.Marked = false;
    MarkedStallSlot = 0;
    return;
  }
  for (int n = 1; n <= kSlots; ++n) Slots[static_cast<size_t>(n)]->Marked = false;
  cell.Marked = true;
  MarkedStallSlot = slot;
}

// Takes the marked utensil off the stall and selects it again in the preview, so it can be put
// back at once. The bag slot is copied first because EmptySlot sets the StallSlots entry to 0.
void TTH_UtensilStallForm::RemoveStallUtensil() {
  if (Busy() || MarkedStallSlot < 1 || MarkedStallSlot > kSlots) return;
  const int slot = MarkedStallSlot;
  const uint8_t bagSlot = StallSlots[static_cast<size_t>(slot)];
  if (bagSlot == 0) return;
  if (TThing* thing = UtensilBagThing(bagSlot)) thing->UtensilStallMark = 0;
  --StallCount;
  SelectedBagSlot = bagSlot;
  ShowSelectedItem();
  EmptySlot(slot);
}

// Resets one stall slot with its cell, memo and price. It leaves StallCount and the thing's
// UtensilStallMark alone, so the caller has to settle both, and has to clear the mark while
// StallSlots still names the bag slot.
void TTH_UtensilStallForm::EmptySlot(int slot) {
  StallSlots[static_cast<size_t>(slot)] = 0;
  TStallUtensil& cell = *Slots[static_cast<size_t>(slot)];
  cell.Marked = false;
  EmptyImage(cell);
  UtensilDescribe(*Memos[static_cast<size_t>(slot)], 0);
  Prices[static_cast<size_t>(slot)]->SetText("0");
  Prices[static_cast<size_t>(slot)]->ReadOnly = true;
  if (MarkedStallSlot == slot) MarkedStallSlot = 0;
}

// Returns true when the stall may not open. The checks run from the scene, through what the player
// is doing, to the name, the prices and the count, and the first that fails ends the search, so
// the player gets one reason at a time. Not a pure test: it may reset the price box of an empty
// slot.
bool TTH_UtensilStallForm::OpenRefused() {
  if (g_Player == nullptr) return true;
  const uint16_t scene = g_Player->SceneId;
  if (FSceneData != nullptr && (FSceneData->GetSceneFlags(scene) & kSceneNoStall) != 0)
    return UtensilRefuse("此場景不能擺攤"_b5);
  if (scene == kContestHallScene || scene == kTeamFightScene)
    return UtensilRefuse("團P場，不可擺攤"_b5);
  if (IsPkFieldScene(scene)) return UtensilRefuse("本場景無法使用此功能"_b5);
  if (TCastleManage::RefuseStallInSiege(scene)) return true;
  if (g_Player->Bathing != 0) return UtensilRefuse("洗澡中，無法擺攤"_b5);
  if (Ask(FigureNeighbours.RemoteControlling, false))
    return UtensilRefuse("自動遙控器使用中，無法執行這個動作"_b5);
  if (g_Player->Fishing != 0) return UtensilRefuse("釣魚中，無法擺攤"_b5);
  if (g_Player->AutoGather != 0) return UtensilRefuse("自動採集中，無法擺攤"_b5);
  if (g_Player->TeamRole != 0) return UtensilRefuse("組隊中不能擺攤"_b5);
  if (g_Player->RidingPet != 0) return UtensilRefuse("騎乘中，取消動作"_b5);
  if (g_Player->VehicleState == 2) return UtensilRefuse("交通工具請先收起來才可以擺攤！"_b5);
  if (g_Player->RunsStall()) return UtensilRefuse("你無法一次擺兩種以上的攤位"_b5);
  if (NameBox->Text.empty()) return UtensilRefuse("請輸入店名"_b5, 1200);
  if (FCtrl != nullptr && !FCtrl->CheckNameWords(NameBox->Text))
    return UtensilRefuse("請勿使用不合法的字眼"_b5);
  for (int n = 1; n <= kSlots; ++n) {
    TSe_Editor& box = *Prices[static_cast<size_t>(n)];
    if (StallSlots[static_cast<size_t>(n)] != 0) {
      // A box whose text gives no price counts as 0 and is refused like a typed 0, so the
      // value_or(0) in OpenUtensilStall does not send a zero price for a filled slot.
      if (StallBoxPrice(box).value_or(0) == 0) return UtensilRefuse("金額不得為0"_b5);
      continue;
    }
    // An empty slot keeps no price: the box goes back to "0" and the opening waits.
    if (box.Text != "0") {
      box.SetText("0");
      return true;
    }
  }
  if (StallCount == 0) return UtensilRefuse("請至少賣一樣物品"_b5);
  return false;
}

// Puts placed vehicles away, packs the goods, sends the opening and hides the window. StallOpen is
// set as soon as the request is sent, without waiting for the server, so Busy blocks further
// changes from then on.
void TTH_UtensilStallForm::OpenUtensilStall() {
  if (OpenRefused()) return;
  for (int n = 1; n <= kSlots; ++n) {
    const TThing* thing = UtensilBagThing(StallSlots[static_cast<size_t>(n)]);
    if (thing == nullptr || FItem == nullptr || !FItem->IsVehicleItem(thing->ItemId)) continue;
    // A vehicle standing in the scene is put away before it is offered.
    if (TrafficManage == nullptr || g_Player == nullptr ||
        !TrafficManage->HasPlacedVehicle(g_Player->Id, thing->ItemId))
      continue;
    // TrafficManage has room for one pending vehicle, so slot and item are written right before
    // the send that belongs to them. With two vehicles on offer the second pass overwrites the
    // first.
    TrafficManage->PendingBagSlot = StallSlots[static_cast<size_t>(n)];
    TrafficManage->PendingItemId = thing->ItemId;
    if (FConnect != nullptr) FConnect->SedMessage(kUtensilVehicleMajor, kUtensilVehicleAwaySub, 0);
  }
  // Rebuilt from nothing for each opening. Every filled slot adds five bytes, the bag slot and a
  // four-byte price, so two utensils give ten bytes. The builder sends StallCount ahead of the
  // block, so the count must equal the number of filled slots.
  StallBlock.clear();
  for (int n = 1; n <= kSlots; ++n) {
    const uint8_t bagSlot = StallSlots[static_cast<size_t>(n)];
    if (bagSlot == 0) continue;
    StallBlock += static_cast<char>(bagSlot);
    TByteWriter(StallBlock)
        .PutI32(static_cast<int32_t>(StallBoxPrice(*Prices[static_cast<size_t>(n)]).value_or(0)));
  }
  if (FConnect != nullptr) FConnect->SedMessage(kUtensilStallMajor, kUtensilOpenSub, 0);
  StallOpen = true;
  Hide();
  if (g_Player != nullptr) g_Player->LastUtensilStallName = NameBox->Text;
}

// Does nothing unless the player's own UtensilStall is set, so a stall that was requested but is
// not yet shown on the player cannot be revoked here. ClearSlots leaves the name box alone, so the
// name can still be remembered afterwards.
void TTH_UtensilStallForm::RevokeUtensilStall() {
  if (g_Player == nullptr || g_Player->UtensilStall == 0) return;
  if (FConnect != nullptr) FConnect->SedMessage(kUtensilStallMajor, kUtensilCloseSub, 0);
  Hide();
  StallOpen = false;
  ClearSlots();
  if (g_Player != nullptr) g_Player->LastUtensilStallName = NameBox->Text;
}

// Brings the seller's window back to its starting state and releases the offered things. The
// server hook for an ended stall and the scene change come through here as well, so it must work
// when nothing is on offer.
void TTH_UtensilStallForm::ClearSlots() {
  SelectedBagSlot = 0;
  StallCount = 0;
  MarkedStallSlot = 0;
  SoldTotal = 0;
  ShowSelectedItem();
  for (int n = 1; n <= kSlots; ++n) {
    // The mark goes first: EmptySlot forgets the bag slot, and after that the thing could not be
    // found and would stay marked as offered.
    if (TThing* thing = UtensilBagThing(StallSlots[static_cast<size_t>(n)]))
      thing->UtensilStallMark = 0;
    EmptySlot(n);
  }
  StallOpen = false;
}

// With an open stall this just hides the window and keeps the goods; otherwise the offer is
// dropped and the things lose their marks.
void TTH_UtensilStallForm::Cancel() {
  if (!StallOpen) ClearSlots();
  Hide();
}

void TTH_UtensilStallForm::StallOpened() {
  for (int n = 1; n <= kSlots; ++n) Prices[static_cast<size_t>(n)]->ReadOnly = true;
  Hide();
}

// Reports a sale in the chat, adds the money and frees the stall slot. A kind other than 1 or 2
// writes no line, but its money still counts.
void TTH_UtensilStallForm::RevUtensilSold(uint8_t kind, uint16_t itemId, uint8_t count,
                                          int32_t money, uint8_t slot) {
  std::string line;
  if (kind == 1) {
    const std::string name = FItem != nullptr ? FItem->GetName(itemId) : std::string();
    line = "賣出 "_b5 + name + std::to_string(count) + "個"_b5;
  } else if (kind == 2) {
    line = "賣出 星砂儲值卡"_b5;
  }
  if (!line.empty() && TalkMsgForm != nullptr && g_Player != nullptr)
    TalkMsgForm->AddTalkMsg(g_Player->Id, line, kChatPlain, kColourByKind);
  // Added in 64 bits and then limited: 2147483000 plus 1000 would overflow 32 bits and is kept as
  // 2147483647 instead.
  SoldTotal =
      static_cast<int32_t>(std::clamp<int64_t>(int64_t{SoldTotal} + money, INT32_MIN, INT32_MAX));
  // Only a bag slot of the bag names a stall slot.
  if (slot < 1 || slot > kBagSlots) return;
  for (int n = 1; n <= kSlots; ++n) {
    // Both the bag slot and the item shown in the cell have to match, so a message about a
    // different item does not empty the slot.
    if (StallSlots[static_cast<size_t>(n)] != slot ||
        Slots[static_cast<size_t>(n)]->ItemId != itemId)
      continue;
    if (TThing* thing = UtensilBagThing(slot)) thing->UtensilStallMark = 0;
    EmptySlot(n);
    if (StallCount > 0) --StallCount;
  }
}

void TTH_UtensilStallForm::Draw() {
  KeepButton->Visible = !StallOpen;
  RevokeButton->Visible = StallOpen;
  TSe_FixedForm::Draw();
  const TPoint at = GetScreenPos();
  const int32_t pic = CachePicIndex(StallOpen ? "Icon_KeepStall_1" : "Icon_RevokeStall_1");
  // The icon takes the place of whichever button is hidden. It is drawn after the form, which
  // would otherwise paint over it.
  const TSe_FixedButton* hidden = StallOpen ? KeepButton : RevokeButton;
  if (pic >= 0) DrawCachePicture(pic, at.X + hidden->Left, at.Y + hidden->Top);
}

// ---- the buyer's window ----

TTH_BuyUtensilForm::TTH_BuyUtensilForm() {
  Name = "TTH_BuyUtensilForm";
  SetVisible(false);
  Skin = "Form_Buy3Utensil_1";
  Shown = kSlots;
  SetPicture(Skin, 15, 75, kWidth, kHeight, false, 0, 0, 0, 0);
  for (int n = 1; n <= kSlots; ++n) {
    const int32_t x = 30 + 205 * (n - 1);
    TStallUtensil* cell = MakeItemCell<TStallUtensil>(*this, "BeStallUtenSil", x + 70, 90, n);
    cell->OnMouseUp = [this, n] { CellClick(n); };
    Cells[static_cast<size_t>(n)] = cell;
    Memos[static_cast<size_t>(n)] = UtensilMemo(*this, x, 250);
    Prices[static_cast<size_t>(n)] = MakeStallPriceBox(*this, x + 40, 350, 100, true);
  }
  TotalBox = MakeStallPriceBox(*this, 200, 400, 100, true);
  MoneyBox = MakeStallPriceBox(*this, 200, 425, 100, true);
  MakePictureButton(*this, "Btn_Buy_1", 420, 450, 56, 20, [this] { BuyUtensils(); });
  MakePictureButton(*this, "Btn_CLose_1", 500, 450, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "btn_close_s_1", kWidth - 25, 8, 17, 17, [this] { Hide(); });
}

TTH_BuyUtensilForm::~TTH_BuyUtensilForm() {
  if (TH_BuyUtensilForm == this) TH_BuyUtensilForm = nullptr;
}

// Forgets the received goods and their display. BagCells is left as it is; ClearSlots resets that.
void TTH_BuyUtensilForm::EmptyCells() {
  for (int n = 1; n <= kSlots; ++n) {
    Goods[static_cast<size_t>(n)] = TCell{};
    TStallUtensil& cell = *Cells[static_cast<size_t>(n)];
    cell.Marked = false;
    EmptyImage(cell);
    UtensilDescribe(*Memos[static_cast<size_t>(n)], 0);
    Prices[static_cast<size_t>(n)]->SetText("0");
  }
}

// Drops the buyer's marks and the whole grid copy but keeps the goods on show. The grid is empty
// afterwards, so MarkUsedBagCells has to follow before CellClick can judge the room correctly.
void TTH_BuyUtensilForm::ClearSlots() {
  for (int n = 1; n <= kSlots; ++n) {
    Goods[static_cast<size_t>(n)].Marked = false;
    Goods[static_cast<size_t>(n)].BuyPosition = 0;
    Cells[static_cast<size_t>(n)]->Marked = false;
  }
  BagCells.fill(0);
}

// Enters the bag's things into the grid copy. An item is stored at its top left cell and covers
// its width and height from there. The function sets cells and never clears any, so it needs an
// emptied grid.
void TTH_BuyUtensilForm::MarkUsedBagCells() {
  if (PlayerStores == nullptr) return;
  for (int i = 1; i <= kBagSlots; ++i) {
    const TThing& thing = PlayerStores->Bag[i];
    if (thing.ItemId == 0 || thing.Count == 0) continue;
    const TUtensilSize size = UtensilSizeOf(thing.ItemId);
    // Bag slots count from 1, row by row: slot 1 is row 0, column 0, and slot kColumns + 1 is row
    // 1, column 0. The way back is r * kColumns + c + 1.
    const int row = (i - 1) / kColumns;
    const int column = (i - 1) % kColumns;
    for (int r = row; r < row + size.H && r < kRows; ++r)
      for (int c = column; c < column + size.W && c < kColumns; ++c)
        BagCells[static_cast<size_t>(r * kColumns + c + 1)] = 1;
  }
}

void TTH_BuyUtensilForm::Show() {
  TSe_FixedForm::Show();
  ClearSlots();
  MarkUsedBagCells();
}

// Hiding also throws away the goods and marks, so anything that still needs them has to run before
// it.
void TTH_BuyUtensilForm::Hide() {
  EmptyCells();
  ClearSlots();
  TSe_FixedForm::Hide();
}

// Takes over a seller's goods and shows the window. Goods beyond kSlots are ignored. The old cells
// are emptied before the new ones are filled, so a shorter list leaves nothing behind from the
// last stall.
void TTH_BuyUtensilForm::RevStallGoods(int32_t ownerId,
                                       const std::vector<TStallUtensilRecord>& goods) {
  StallOwnerId = ownerId;
  const int n = std::min<int>(kSlots, static_cast<int>(goods.size()));
  Skin = "Form_Buy" + std::to_string(n) + "Utensil_1";
  Shown = n;
  // The skin is named after the number of goods. If there is no such picture, for instance for an
  // empty list that asks for Form_Buy0Utensil_1, the skin for one good is used.
  if (CachePicIndex(Skin) < 0) {
    Skin = "Form_Buy1Utensil_1";
    Shown = 1;
  }
  SetPicture(Skin, Left, Top, kWidth, kHeight, false, 0, 0, 0, 0);
  EmptyCells();
  for (int k = 1; k <= n; ++k) {
    const TStallUtensilRecord& r = goods[static_cast<size_t>(k - 1)];
    TCell& good = Goods[static_cast<size_t>(k)];
    good.Slot = r.Slot;
    good.ItemId = r.ItemId;
    good.Count = r.Count;
    good.Price = r.Price;
    // The record's fields go under other numbers here: Attr1 becomes Condition, Attr4 becomes
    // Attr6 and Attr5 becomes Attr7.
    TItemAttributes a;
    a.Condition = r.Attr1;
    a.Attr6 = r.Attr4;
    a.Attr7 = r.Attr5;
    TStallUtensil& cell = *Cells[static_cast<size_t>(k)];
    ShowItem(cell, r.ItemId, r.Count, a);
    Prices[static_cast<size_t>(k)]->SetText(std::to_string(r.Price));
    UtensilDescribe(*Memos[static_cast<size_t>(k)], r.ItemId);
  }
  // Show comes last; it resets marks and grid but not the item, count and price just stored.
  Show();
}

// A block that would cross the right or lower edge is refused, not cut off: an item two wide never
// fits in the last column. Without that test its second cell would be looked up at the start of
// the next row.
bool TTH_BuyUtensilForm::BlockFree(int position, int w, int h) const {
  const int row = (position - 1) / kColumns;
  const int column = (position - 1) % kColumns;
  if (column + w > kColumns || row + h > kRows) return false;
  for (int r = row; r < row + h; ++r)
    for (int c = column; c < column + w; ++c)
      if (BagCells[static_cast<size_t>(r * kColumns + c + 1)] != 0) return false;
  return true;
}

void TTH_BuyUtensilForm::SetBlock(int position, int w, int h, uint8_t value) {
  const int row = (position - 1) / kColumns;
  const int column = (position - 1) % kColumns;
  for (int r = row; r < row + h && r < kRows; ++r)
    for (int c = column; c < column + w && c < kColumns; ++c)
      BagCells[static_cast<size_t>(r * kColumns + c + 1)] = value;
}

// Marks a good for buying, or unmarks it. Marking reserves the first free block, searched row by
// row, so that a second marked good has to find room beside the first. Without room the good stays
// unmarked and a notice appears.
void TTH_BuyUtensilForm::CellClick(int cell) {
  if (cell < 1 || cell > kSlots) return;
  TCell& good = Goods[static_cast<size_t>(cell)];
  if (good.ItemId == 0) return;
  const TUtensilSize size = UtensilSizeOf(good.ItemId);
  if (good.Marked) {
    good.Marked = false;
    Cells[static_cast<size_t>(cell)]->Marked = false;
    // BuyPosition remembers where the block was reserved, so exactly those cells become free
    // again. It serves the grid copy alone and is not part of the purchase message.
    if (good.BuyPosition != 0) SetBlock(good.BuyPosition, size.W, size.H, 0);
    good.BuyPosition = 0;
    return;
  }
  for (int j = 1; j <= kColumns * kRows; ++j) {
    if (!BlockFree(j, size.W, size.H)) continue;
    good.Marked = true;
    good.BuyPosition = j;
    Cells[static_cast<size_t>(cell)]->Marked = true;
    SetBlock(j, size.W, size.H, 1);
    return;
  }
  SystemNotice("物品欄已滿"_b5, 1200);
}

int64_t TTH_BuyUtensilForm::MarkedPrices() const {
  int64_t total = 0;
  for (int n = 1; n <= kSlots; ++n)
    if (Goods[static_cast<size_t>(n)].Marked) total += Goods[static_cast<size_t>(n)].Price;
  return total;
}

// Multiplied in 64 bits, since two pieces at 2000000000 come to 4000000000, which does not fit
// into 32 bits.
int64_t TTH_BuyUtensilForm::Cost() const {
  int64_t total = 0;
  for (int n = 1; n <= kSlots; ++n) {
    const TCell& good = Goods[static_cast<size_t>(n)];
    if (good.Marked) total += int64_t{good.Price} * good.Count;
  }
  return total;
}

// Checks level, running mini game, selection and money, then builds the whole message. BuyMessage
// is cleared first, so after a refusal it stays empty and the builder has nothing to send. Money
// that exactly equals the cost is enough.
void TTH_BuyUtensilForm::BuyUtensils() {
  BuyMessage.clear();
  if (g_Player == nullptr) return;
  if (g_Player->GetAttr(kAttrTotalLevel) < 25) return SystemNotice("玩家等級未滿25級！"_b5, 2000);
  if (TradeMiniGameRuns()) return SystemNotice("目前禁止此功能"_b5, 1200);
  std::string pairs;
  for (int n = 1; n <= kSlots; ++n) {
    const TCell& good = Goods[static_cast<size_t>(n)];
    if (!good.Marked) continue;
    pairs += static_cast<char>(good.Slot);
    pairs += static_cast<char>(good.Count);
  }
  if (pairs.empty()) return;
  if (Cost() > g_Player->Money) return SystemNotice("身上金錢不足夠"_b5, 1200);
  // Two head bytes, the four-byte owner and two bytes for each marked good: two goods make ten
  // bytes, of which the builder passes on the last eight.
  BuyMessage =
      std::string{static_cast<char>(kUtensilStallMajor), static_cast<char>(kUtensilBuySub)};
  TByteWriter(BuyMessage).PutI32(StallOwnerId);
  BuyMessage += pairs;
  if (FConnect != nullptr) FConnect->SedMessage(kUtensilStallMajor, kUtensilBuySub, 0);
  // Hiding empties Goods, so it has to wait until the message is built and handed over.
  Hide();
}

// The boxes are filled anew on each draw from the marks and the player's money, so a click has
// only to change the marks.
void TTH_BuyUtensilForm::Draw() {
  for (int n = 1; n <= kSlots; ++n)
    Prices[static_cast<size_t>(n)]->InputColor =
        MoneyDigitsColor(int64_t{Goods[static_cast<size_t>(n)].Price});
  TotalBox->SetText(std::to_string(MarkedPrices()));
  MoneyBox->SetText(std::to_string(g_Player != nullptr ? g_Player->Money : 0));
  TSe_FixedForm::Draw();
}

// ---- messages and seams ----

namespace {

// 23/133: the owner, twelve bytes not read, then whole 15-byte utensils; a cut last one is
// none, and the window has room for three.
struct TUtensilGoodsFields {
  int32_t Owner = 0;
  std::vector<TStallUtensilRecord> Goods;
  void Read(TMessageView& m) {
    Owner = m.ReadLong();
    m.Skip(12);
    // After a short message the list stays empty and no rest is read.
    if (m.IsShort() || m.cursor() > m.size()) return;
    const std::string_view rest = m.ReadRest();
    // The step is the size of one record: 1 + 2 + 1 + 1 + 4 + 4 + 2 = 15 bytes. A rest of 40 bytes
    // gives two utensils, and the ten bytes left over are ignored.
    for (size_t at = 0; at + kStallUtensilBytes <= rest.size() &&
                        Goods.size() < static_cast<size_t>(TTH_BuyUtensilForm::kSlots);
         at += kStallUtensilBytes) {
      TMessageView r(rest.substr(at, kStallUtensilBytes));
      TStallUtensilRecord g;
      g.Slot = r.ReadByte();
      g.ItemId = r.ReadWord();
      g.Count = r.ReadByte();
      g.Attr1 = r.ReadByte();
      g.Price = r.ReadLong();
      g.Attr4 = static_cast<uint32_t>(r.ReadLong());
      g.Attr5 = r.ReadWord();
      Goods.push_back(g);
    }
  }
};

// 23/134: kind, item, count, money and the bag slot.
struct TUtensilSoldFields {
  uint8_t Kind = 0;
  uint16_t ItemId = 0;
  uint8_t Count = 0;
  int32_t Money = 0;
  uint8_t Slot = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    ItemId = m.ReadWord();
    Count = m.ReadByte();
    Money = m.ReadLong();
    Slot = m.ReadByte();
  }
};

}  // namespace

void InstallUtensilStallMessages(TFConnect& connect) {
  connect.RegisterBuilder(kUtensilStallMajor, kUtensilOpenSub,
                          [](TMessageWriter& m, uint8_t, int32_t) {
                            // Returning false reports that there is no message to write, as
                            // without the window there is neither name nor goods.
                            if (TH_UtensilStallForm == nullptr) return false;
                            const std::string& name = TH_UtensilStallForm->NameBox->Text;
                            m.Byte(static_cast<uint8_t>(name.size())).Bytes(name);
                            m.Byte(static_cast<uint8_t>(TH_UtensilStallForm->StallCount));
                            m.Bytes(TH_UtensilStallForm->StallBlock);
                            return true;
                          });
  connect.RegisterBuilder(kUtensilStallMajor, kUtensilCloseSub,
                          [](TMessageWriter&, uint8_t, int32_t) { return true; });
  // The window prepares the whole purchase; the builder passes its body on.
  connect.RegisterBuilder(
      kUtensilStallMajor, kUtensilBuySub, [](TMessageWriter& m, uint8_t, int32_t) {
        if (TH_BuyUtensilForm == nullptr || TH_BuyUtensilForm->BuyMessage.size() < 2) return false;
        // The first two bytes are the major and sub number, which are not part of the body. The
        // size test above keeps substr from starting past the end.
        m.Bytes(std::string_view(TH_BuyUtensilForm->BuyMessage).substr(2));
        return true;
      });
  connect.RegisterHandler(kUtensilStallMajor, 133,
                          Decoded<TUtensilGoodsFields>(
                              [](const TMessageContext& context, const TUtensilGoodsFields& f) {
                                if (Need(context, TH_BuyUtensilForm, "furniture buying window"))
                                  TH_BuyUtensilForm->RevStallGoods(f.Owner, f.Goods);
                              }));
  connect.RegisterHandler(
      kUtensilStallMajor, 134,
      Decoded<TUtensilSoldFields>([](const TMessageContext& context, const TUtensilSoldFields& f) {
        if (Need(context, TH_UtensilStallForm, "furniture stall window"))
          TH_UtensilStallForm->RevUtensilSold(f.Kind, f.ItemId, f.Count, f.Money, f.Slot);
      }));
}

// Registers the makers of both windows and fills the hooks. The hooks look up the global windows
// when they are called, not now, so they can be set before the windows exist and do nothing useful
// once a window is gone.
void InstallUtensilStall() {
  SetWindowMaker("TTH_UtensilStallForm", TH_UtensilStallForm);
  SetWindowMaker("TTH_BuyUtensilForm", TH_BuyUtensilForm);
  FigureDataNeighbours.UtensilStallOpened = [] {
    if (TH_UtensilStallForm != nullptr) TH_UtensilStallForm->StallOpened();
  };
  FigureDataNeighbours.UtensilStallEmptied = [] {
    if (TH_UtensilStallForm != nullptr) TH_UtensilStallForm->ClearSlots();
  };
  FigureDataNeighbours.UtensilBuyWindowSeller = []() -> int32_t {
    // The owner's id stays in the window after it is hidden, so visibility is tested too; 0 means
    // that no purchase is in progress.
    return TH_BuyUtensilForm != nullptr && TH_BuyUtensilForm->Visible
               ? TH_BuyUtensilForm->StallOwnerId
               : 0;
  };
  FigureDataNeighbours.CloseUtensilBuyWindow = [] {
    if (TH_BuyUtensilForm != nullptr) TH_BuyUtensilForm->Hide();
  };
  ItemNeighbours.RefreshStallBuyer = [] {
    if (TH_BuyUtensilForm == nullptr || !TH_BuyUtensilForm->Visible) return;
    // The grid copy is built again from the bag. The buyer's marks are lost in this, because their
    // reserved places belonged to the old grid.
    TH_BuyUtensilForm->ClearSlots();
    TH_BuyUtensilForm->MarkUsedBagCells();
  };
  HudNeighbours.IsStallPreviewIcon = [](const TSe_GrBasic* icon) {
    return TH_UtensilStallForm != nullptr && icon == TH_UtensilStallForm->SelectCell;
  };
  // Every scene entry starts the seller's window empty unless the stall runs on.
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kPlayerStalls, [] {
    if (TH_UtensilStallForm != nullptr) TH_UtensilStallForm->ClearSlots();
  });
}

void SetUpUtensilStall(TForm1& form) {
  // The seller's chosen utensil shows its own memo instead of a hint.
  form.ToolkitNeighbours().IsStallHeldItem = [](const TSe_GrBasic* widget) {
    return TH_UtensilStallForm != nullptr && widget == TH_UtensilStallForm->SelectCell;
  };
}
