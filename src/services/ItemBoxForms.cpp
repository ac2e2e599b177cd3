/*
 * Runs two item boxes, one for recovery food and one for experience doublers, on a shared window
 * base that draws the cells and sends the store, take-out and use requests. A method puts its
 * request into Source, TargetCell and Third, and BuildBox reads these back while the message is
 * built, so they are filled before SedMessage and cleared after it. Cell contents change only when
 * a reply reaches OnStored, OnTakenOut or OnUsed, or when the player is reset. BoxSlot remembers
 * the bag slot of the box item, which carries the window's mark while it is in use. The install
 * functions at the end connect both windows to messages, hooks and the frame.
 */
#include "services/ItemBoxForms.h"

#include <algorithm>
#include <string>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "fight/RE_BattleMainForm.h"
#include "hud/HudNeighbours.h"
#include "hud/Se_HotKeyForm.h"
#include "hud/Se_TalkMsgForm.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "quests/TimeEffectStatusForm.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FormInput.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "shell/FightState.h"
#include "shell/HandlerNeeds.h"
#include "shell/MiniGameNeighbours.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/jo_Cursor.h"
#include "ui/picture_button.h"

TPicnicForm* PicnicForm = nullptr;
TExpBoxForm* ExpBoxForm = nullptr;

namespace {

constexpr int32_t kBoxWidth = 223;
constexpr int32_t kBoxHeight = 195;
constexpr int32_t kCellPitch = 34;
constexpr int32_t kCellSize = 30;
constexpr int kPicnicCells = 15;
constexpr int kExpBoxCells = 10;
constexpr uint16_t kHpEffect = 25;
constexpr uint16_t kSpEffect = 26;
constexpr uint8_t kFoodCategoryA = 23;
constexpr uint8_t kFoodCategoryB = 32;
constexpr uint8_t kDoublerSlot = 8;
constexpr uint8_t kDoublerKind = 127;
// The experience-doubling state when no doubling runs.
constexpr uint8_t kNoDoubling = 2;
constexpr int32_t kAnnounceMs = 1300;
constexpr int32_t kCrossServerMs = 3000;
constexpr int32_t kNoNeedMs = 1500;
constexpr uint8_t kChatKind = 10;
const char* const kBoxSound = "sound\\wav0152.wav";

bool BoxKnownItem(uint16_t itemId) {
  return FItem != nullptr && itemId != 0 && FItem->IndexOfId(itemId) != 0;
}

// Looks the index up without testing it, so callers check BoxKnownItem first; an id without a
// record gives index 0.
TItemRecord BoxRecordOf(uint16_t itemId) {
  return FItem->Record(FItem->IndexOfId(itemId));
}

bool OnCrossServerLine() {
  return Ask(ItemWindowNeighbours.CrossServerLine, false);
}

bool IsFoodCategory(uint8_t category) {
  return category == kFoodCategoryA || category == kFoodCategoryB;
}

void SetGameCursor(int32_t kind) {
  if (MouseInfo != nullptr) MouseInfo->SetCursorState(kind);
}

int32_t GameCursorKind() {
  return MouseInfo != nullptr ? MouseInfo->GameKind : 0;
}

// A food's need on a figure: its HP or SP effect where that value is below its maximum, the
// two effects tested in order.
bool FoodNeeded(const TItemRecord& food, const THuman& figure) {
  // With effects 25 and 26, a figure at 100/100 HP and 40/60 SP fails the first test and passes
  // the second, so the food is needed. With both values full, or with neither effect on the food,
  // the answer is false.
  for (const uint16_t effect : {food.Effect1, food.Effect2}) {
    if (effect == kHpEffect && figure.HP < figure.MaxHP) return true;
    if (effect == kSpEffect && figure.SP < figure.MaxSP) return true;
  }
  return false;
}

// The box item in a bag slot with no mark or the box's own; 0 when the slot holds no such.
bool HoldsBoxItem(int slot, uint16_t boxItem, uint8_t ownMark) {
  if (BagItemIdAt(slot) != boxItem || PlayerStores == nullptr) return false;
  // A mark set by some other window rules the slot out. Passing 0 as ownMark accepts unmarked
  // slots only.
  const uint8_t mark = PlayerStores->BagLocks[static_cast<size_t>(slot)].LockCode;
  return mark == 0 || mark == ownMark;
}

}  // namespace

// Decides what the picnic box takes: NoCompound must be 0, the category one of the two food
// categories, and at least one of the two effects must restore HP or SP. A food whose effects are
// both something else is refused even when its category fits.
bool IsPicnicFood(uint16_t itemId) {
  if (!BoxKnownItem(itemId)) return false;
  const TItemRecord r = BoxRecordOf(itemId);
  if (r.NoCompound != 0 || !IsFoodCategory(r.Category)) return false;
  return r.Effect1 == kHpEffect || r.Effect1 == kSpEffect || r.Effect2 == kHpEffect ||
         r.Effect2 == kSpEffect;
}

// Recognises a doubler by its equip slot and kind together; either one alone is not enough, and a
// nonzero NoCompound excludes it.
bool IsExpDoubler(uint16_t itemId) {
  if (!BoxKnownItem(itemId)) return false;
  const TItemRecord r = BoxRecordOf(itemId);
  return r.EquipSlot == kDoublerSlot && r.Kind == kDoublerKind && r.NoCompound == 0;
}

// Builds the window centred on the 800 by 600 screen and lays out the cells, five to a row. The
// cells call back into this object through the captured pointer, and a double click goes to the
// derived window's UseCell.
TItemBoxForm::TItemBoxForm(const char* name, const char* skin, int cellCount, uint8_t role,
                           uint8_t mark, uint16_t boxItem, uint8_t sub, int32_t cellsLeft,
                           int32_t cellsTop)
    : role_(role), mark_(mark), boxItem_(boxItem), sub_(sub), cellCount_(cellCount) {
  Name = name;
  SetVisible(false);
  SetPicture(skin, (800 - kBoxWidth) / 2, (600 - kBoxHeight) / 2, kBoxWidth, kBoxHeight, false, 0,
             0, 0, 0);
  Width = kBoxWidth;
  Height = kBoxHeight;
  for (int i = 1; i <= cellCount; ++i) {
    auto* cell = TSe_GrBasic::Create<TCY_EquipImage>(*this);
    cell->Name = role == kPicnicRole ? "PicnicBoxCase" : "StoreExpPCase";
    // Cells are numbered from 1, hence the i - 1. Cell 7 of the picnic box (origin 29, 49) gets
    // column 1 and row 1, which puts it at 63, 83.
    cell->SetPosition(cellsLeft + kCellPitch * ((i - 1) % 5),
                      cellsTop + kCellPitch * ((i - 1) / 5));
    cell->Width = kCellSize;
    cell->Height = kCellSize;
    cell->CanDrag = false;
    cell->Tag = i;
    cell->SetRole(role, static_cast<uint8_t>(i));
    cell->ItemId = 0;
    cell->OnRightMouseDown = [this, i] { TakeOut(i); };
    cell->OnDblClickTag = [this](int32_t tag) { UseCell(tag); };
    cells_.push_back(cell);
  }
}

// Answers whether opening from the bag must be turned down, and tells the player so itself;
// callers just return.
bool TItemBoxForm::OpenRefused() const {
  if (!Visible) return false;
  SystemNotice("功能使用中,不可使用！"_b5, notice::kBriefMs);
  return true;
}

void TItemBoxForm::OpenFromBag(int bagSlot) {
  if (OpenRefused()) return;
  // The old slot is unmarked before BoxSlot is overwritten, since afterwards nothing would
  // remember which slot carried the mark. A slot number outside the bag becomes 0.
  ClearBagMark(BoxSlot, mark_);
  BoxSlot = TThingStore<kBagSlots>::Holds(bagSlot) ? static_cast<uint8_t>(bagSlot) : 0;
  Show();
}

// Keeps the remembered slot while it still holds the box item, unmarked or with this window's
// mark; otherwise it takes the lowest unmarked slot holding one. Returns false, leaving the window
// as it was, when the bag has none. A second press closes the window, because the visibility is
// toggled.
bool TItemBoxForm::OpenFromHotKey() {
  if (!HoldsBoxItem(BoxSlot, boxItem_, mark_)) {
    int found = 0;
    for (int slot = 1; slot <= kBagSlots && found == 0; ++slot)
      if (HoldsBoxItem(slot, boxItem_, 0) &&
          PlayerStores->BagLocks[static_cast<size_t>(slot)].LockCode == 0)
        found = slot;
    if (found == 0) return false;
    BoxSlot = static_cast<uint8_t>(found);
  }
  ToggleVisible();
  return true;
}

bool TItemBoxForm::CellHolds(int cell) const {
  // The range test comes first so that Entry is not asked for a cell outside the box.
  return cell >= 1 && cell <= cellCount_ && !Entry(cell).Empty();
}

// Source, TargetCell and Third must be set before the call: BuildBox takes them from the form, not
// from arguments. Clearing them afterwards keeps one request's values out of the next, also when
// there is no connection.
void TItemBoxForm::Send(TBoxRequest request) {
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, sub_, request);
  ClearRequest();
}

// Checks a drop from the bag onto a cell and asks the server to store it. Nothing moves here; the
// cell fills when the reply reaches OnStored.
void TItemBoxForm::StoreFromBag(int bagSlot, int cell) {
  const uint16_t itemId = BagItemIdAt(bagSlot);
  if (!BoxKnownItem(itemId) || BoxRecordOf(itemId).NoCompound != 0 || ThingManage == nullptr)
    return;
  if (!Takes(itemId)) return SystemNotice("此物品無法存放置"_b5, notice::kBriefMs);
  if (ThingManage->CheckSlotLocked(bagSlot, true, 0) != 0) return;
  if (!ThingManage->IsSlotFree(bagSlot))
    return SystemNotice("物品鎖定中,無法執行操作"_b5, notice::kBriefMs);
  if (cell < 1 || cell > cellCount_) return;
  const TBoxEntry& held = Entry(cell);
  // A filled cell accepts only more of the same item, and only while its count is below
  // kBoxStackMost; otherwise the drop is ignored without a notice.
  if (!held.Empty() && (held.ItemId != itemId || held.Count >= kBoxStackMost)) return;
  Source = static_cast<uint8_t>(bagSlot);
  TargetCell = static_cast<uint8_t>(cell);
  Send(kBoxStore);
}

// Asks for a cell's contents back. One free bag space is required first, and the cell is emptied
// only by the reply in OnTakenOut. Source here means a box cell, whereas for storing it means a
// bag slot.
void TItemBoxForm::TakeOut(int cell) {
  if (!CellHolds(cell)) return;
  if (ThingManage == nullptr || ThingManage->FindFreeGridSlot(kOneCellItem) == 0)
    return SystemNotice("身上欄位空間不足"_b5, notice::kBriefMs);
  Source = static_cast<uint8_t>(cell);
  Send(kBoxTakeOut);
}

void TItemBoxForm::ClearRequest() {
  Source = 0;
  TargetCell = 0;
  Third = 0;
}

void TItemBoxForm::SetEntry(int cell, TBoxEntry entry) {
  if (cell < 1 || cell > cellCount_) return;
  // An entry that counts as empty is reset completely, so no leftover item id or count stays
  // behind in the cell.
  if (entry.Empty()) entry = {};
  entries_[static_cast<size_t>(cell)] = entry;
  RefreshCell(cell);
}

void TItemBoxForm::ClearEntries() {
  for (int cell = 1; cell <= cellCount_; ++cell) SetEntry(cell, {});
}

void TItemBoxForm::RefreshCell(int cell) {
  TCY_EquipImage& image = *Cell(cell);
  const TBoxEntry& entry = Entry(cell);
  // An item the table doesn't know is drawn as an empty cell, but its entry is kept.
  if (entry.Empty() || !BoxKnownItem(entry.ItemId)) {
    image.ItemId = 0;
    image.Count = 0;
    image.PicIndex = -1;
    image.Hint.clear();
    return;
  }
  image.ItemId = entry.ItemId;
  image.Count = entry.Count;
  image.PicIndex = FItem->GetIconIndex(entry.ItemId);
  image.Hint = FItem->GetName(entry.ItemId);
}

// Applies a store reply. Replies for a cell out of range or an item this box doesn't take are
// dropped. The announce flag affects only the notice and the sound, so contents can also be filled
// in silently.
void TItemBoxForm::OnStored(uint8_t cell, uint16_t itemId, uint8_t added, bool announce) {
  if (cell < 1 || cell > cellCount_ || !Takes(itemId)) return;
  TBoxEntry entry = Entry(cell);
  // A different item replaces what the cell held and starts counting from 0; the same item adds to
  // its count.
  if (entry.ItemId != itemId) entry = TBoxEntry{itemId, 0};
  // A count past a byte is held at its largest rather than wrapping round to a few.
  entry.Count = static_cast<uint8_t>(std::min(255, entry.Count + added));
  SetEntry(cell, entry);
  if (!announce) return;
  MidNotice(std::to_string(added) + "個"_b5 + FItem->GetName(itemId) + "成功存入"_b5 +
                FItem->GetName(boxItem_),
            kAnnounceMs);
  PlaySoundFile(kBoxSound);
}

void TItemBoxForm::OnTakenOut(uint8_t cell) {
  if (cell < 1 || cell > cellCount_) return;
  SetEntry(cell, {});
}

// Takes one item off a cell: 3 becomes 2, while 1 or 0 empties the whole entry, so the count
// cannot wrap below zero.
void TItemBoxForm::UseOne(int cell) {
  TBoxEntry entry = Entry(cell);
  if (entry.Count <= 1)
    entry = {};
  else
    --entry.Count;
  SetEntry(cell, entry);
}

// Places the box beside the equipment window when that is visible, and otherwise leaves it where
// it is. The right side is preferred: with that window at 500 and 200 wide, 700 + 223 passes 800,
// so the box goes to the left side at 277.
void TItemBoxForm::Dock() {
  if (Se_EquipForm2 == nullptr || !Se_EquipForm2->Visible) return;
  int32_t left = Se_EquipForm2->Left + Se_EquipForm2->Width;
  if (left + Width > 800) left = Se_EquipForm2->Left - Width;
  SetPosition(left, Se_EquipForm2->Top);
}

void TItemBoxForm::Show() {
  for (int cell = 1; cell <= cellCount_; ++cell) RefreshCell(cell);
  Dock();
  // Marks the slot only if it still holds the box item and nothing else has marked it, so another
  // window's mark is not overwritten.
  if (HoldsBoxItem(BoxSlot, boxItem_, 0) &&
      PlayerStores->BagLocks[static_cast<size_t>(BoxSlot)].LockCode == 0)
    SetBagMark(BoxSlot, mark_);
  TSe_Form::Show();
}

void TItemBoxForm::Hide() {
  TSe_Form::Hide();
  ClearBagMark(BoxSlot, mark_);
}

TPicnicForm::TPicnicForm()
    : TItemBoxForm("TPicnicForm", "Form_Picnic", kPicnicCells, kPicnicRole, kPicnicMark,
                   kPicnicBoxItem, kPicnicSub, 29, 49) {
  MakePictureButton(
      *this, "Btn_Cancel_1", 84, 163, 56, 20, [this] { Hide(); }, "[ESC]");
}

// Starts using a food. Outside a fight it only remembers the cell in Source and changes the
// cursor; the request is sent by ChooseTarget once a figure is clicked. In a fight the food is
// handed to the acting fighter instead.
void TPicnicForm::UseCell(int cell) {
  if (!CellHolds(cell) || g_Player == nullptr) return;
  const uint16_t itemId = Entry(cell).ItemId;
  if (!BoxKnownItem(itemId)) return;
  const TItemRecord food = BoxRecordOf(itemId);
  if (food.EquipSlot == 0 || !IsFoodCategory(food.Category)) return;
  if (OnCrossServerLine() && FItem->IsBlockedOnCrossServer(itemId))
    return SystemNotice("zu伺服器無法使用該物品"_b5, kCrossServerMs);
  Source = static_cast<uint8_t>(cell);
  // InFight 4 takes the target-cursor branch whatever IsFighting answers for it.
  if (!IsFighting(g_Player->InFight) || g_Player->InFight == 4) {
    SetGameCursor(kPicnicTargetCursor);
    return;
  }
  // In a fight the food becomes the acting fighter's item, its box cell in the item's slot.
  TFightHum* actor = g_FightField ? g_FightField->GetActingFighter() : nullptr;
  if (actor != nullptr) {
    actor->ItemId = itemId;
    actor->ItemSlot = static_cast<uint8_t>(cell);
    actor->ActionId = 0;
    actor->PicnicUse = 1;
    SetGameCursor(kPicnicTargetCursor);
    if (g_FightManage) g_FightManage->Spectating = 0;
    if (RE_BattleMainForm) RE_BattleMainForm->SetButtonsVisible(false);
    Hide();
    if (Se_EquipForm2 != nullptr) Se_EquipForm2->Hide();
  }
  // The fighter now carries the cell number in ItemSlot, so no choice stays pending in the window;
  // with no acting fighter the choice is simply forgotten.
  Source = 0;
}

void TPicnicForm::DropPending() {
  // With no food pending the cursor is left alone, as it may belong to another tool.
  if (Source == 0) return;
  Source = 0;
  SetGameCursor(0);
}

// Finishes the use begun in UseCell, for the player (kind 1) or one of his pets (kind 4).
// Everything is checked again because the fight state, the line or the cell may have changed
// between choosing the food and clicking the figure.
void TPicnicForm::ChooseTarget(int kind, int32_t ownerId, THuman& figure) {
  if (g_Player == nullptr) return;
  const int cell = Source;
  if (IsFighting(g_Player->InFight) || GameCursorKind() != kPicnicTargetCursor || cell < 1 ||
      cell > Cells())
    return DropPending();
  const auto drop = [this] {
    Source = 0;
    SetGameCursor(0);
  };
  if (Entry(cell).Empty()) {
    drop();
    return SystemNotice("請使用新的補品進行回復！"_b5, notice::kShortMs);
  }
  const uint16_t itemId = Entry(cell).ItemId;
  if (!BoxKnownItem(itemId)) return drop();
  const TItemRecord food = BoxRecordOf(itemId);
  if (food.EquipSlot == 0 || !IsFoodCategory(food.Category)) return drop();
  if (OnCrossServerLine() && FItem->IsBlockedOnCrossServer(itemId)) {
    drop();
    return SystemNotice("zu伺服器無法使用該物品"_b5, kCrossServerMs);
  }
  Third = 0;
  if (kind == 1) {
    // A figure that needs nothing gets a notice but the choice stays pending, so the player can
    // click another figure with the same food.
    if (!FoodNeeded(food, *g_Player)) return SystemNotice("目前不需要使用"_b5, kNoNeedMs);
  } else if (kind == 4) {
    if (ownerId != g_Player->Id) return drop();
    if (!FoodNeeded(food, figure)) return SystemNotice("目前不需要使用"_b5, kNoNeedMs);
    // Third tells the server whom to feed: it stays 0 for the player and takes the PetKey of the
    // clicked pet.
    for (int slot = 1; slot <= 4; ++slot)
      if (g_Player->Pet(slot) == &figure) Third = g_Player->Pet(slot)->PetKey;
  } else {
    return;
  }
  Source = static_cast<uint8_t>(cell);
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, sub_, kBoxUse);
  drop();
  Third = 0;
}

void TPicnicForm::OnUsed(uint8_t cell, uint8_t target, uint16_t hp, uint16_t sp) {
  if (cell < 1 || cell > Cells() || !BoxKnownItem(Entry(cell).ItemId)) return;
  // While the player fights or watches a fight, only the count in the box goes down; the chat
  // lines and the sound are left out. HP and SP each get their own line, and a zero amount gets
  // none.
  const bool outside = g_Player != nullptr && !IsFightingOrWatching(g_Player->InFight);
  if (outside && TalkMsgForm != nullptr) {
    std::string who = g_Player->Name;
    if (target != 0) {
      const THuman* pet = g_Player->CurrentPet();
      who += "幫"_b5 + (pet != nullptr ? pet->Name : std::string());
    }
    if (hp > 0)
      TalkMsgForm->AddTalkMsg(g_Player->Id, who + "回復HP:"_b5 + std::to_string(hp), kChatKind,
                              kChatKind);
    if (sp > 0)
      TalkMsgForm->AddTalkMsg(g_Player->Id, who + "回復SP:"_b5 + std::to_string(sp), kChatKind,
                              kChatKind);
  }
  UseOne(cell);
  if (outside) PlaySoundFile(kBoxSound);
}

TExpBoxForm::TExpBoxForm()
    : TItemBoxForm("TExpBoxForm", "Form_ExpBox", kExpBoxCells, kExpBoxRole, kExpBoxMark,
                   kExpBoxItem, kExpBoxSub, 31, 53) {
  CheckButton =
      MakePictureButton(*this, "btn_UnCheck_1", 25, 136, 16, 16, [this] { ToggleAutoUse(); });
  MakePictureButton(
      *this, "Btn_confirm_1", 40, 160, 56, 20, [this] { ConfirmAutoUse(); }, "[ESC]");
  MakePictureButton(
      *this, "Btn_Cancel_1", 118, 160, 56, 20, [this] { Hide(); }, "[ESC]");
}

// Unlike the base, this also refuses while automatic use is on, even with the window closed, so
// the slot in use cannot be swapped for another box.
bool TExpBoxForm::OpenRefused() const {
  if (!AutoUse && !Visible) return false;
  SystemNotice("功能使用中,不可使用！"_b5, notice::kBriefMs);
  return true;
}

void TExpBoxForm::ShowCheck() {
  if (CheckButton == nullptr) return;
  CheckButton->SetPicture(PendingSwitch ? "btn_Check_1" : "btn_UnCheck_1", CheckButton->Left,
                          CheckButton->Top, 16, 16, true, 0, 0, 16, 16);
}

// Changes only the pending choice and its check mark. AutoUse follows in ConfirmAutoUse; closing
// the window without confirming puts the old choice back.
void TExpBoxForm::ToggleAutoUse() {
  if (OnCrossServerLine()) return SystemNotice("zu不能使用自動使用功能。"_b5, notice::kBriefMs);
  PendingSwitch = !PendingSwitch;
  ShowCheck();
}

void TExpBoxForm::ConfirmAutoUse() {
  UseInProgress = false;
  if (PendingSwitch != AutoUse)
    SystemNotice(
        PendingSwitch ? "自動使用經驗加倍物品功能開啟"_b5 : "自動使用經驗加倍物品功能關閉"_b5,
        notice::kBriefMs);
  // Must come before Hide, which reads AutoUse to decide whether the box item stays marked and
  // then copies it into PendingSwitch.
  AutoUse = PendingSwitch;
  Hide();
}

// Sends the use at once, with no target to choose. Third goes out as the caller left it, then both
// fields are cleared.
void TExpBoxForm::UseCell(int cell) {
  if (g_Player != nullptr && IsFighting(g_Player->InFight))
    return SystemNotice("戰鬥中不可使用"_b5, notice::kBriefMs);
  if (RunningMiniGame() != 0) return SystemNotice("進行小遊戲中,不可使用"_b5, notice::kBriefMs);
  if (OnCrossServerLine()) return SystemNotice("zu伺服器無法使用該物品"_b5, kCrossServerMs);
  if (!CellHolds(cell) || !BoxKnownItem(Entry(cell).ItemId)) return;
  Source = static_cast<uint8_t>(cell);
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, sub_, kBoxUse);
  Source = 0;
  Third = 0;
}

// Uses the first filled cell when automatic use is on and no doubling runs. UseInProgress holds
// back further requests until the reply, since the doubling state would otherwise let each step
// send another one.
void TExpBoxForm::AutoUseStep(bool inGame) {
  if (!inGame || g_Player == nullptr || IsFighting(g_Player->InFight) || RunningMiniGame() != 0 ||
      OnCrossServerLine() || EmptyBox || !AutoUse ||
      g_Player->Effects.ExpBuffState != kNoDoubling || UseInProgress)
    return;
  for (int cell = 1; cell <= Cells(); ++cell) {
    if (!CellHolds(cell)) continue;
    // Set before UseCell, which sends it and then clears it; a use started by clicking a cell does
    // not set it.
    Third = 1;
    UseCell(cell);
    UseInProgress = true;
    return;
  }
  // Remembers that the search found nothing, so later steps stop early. A store reply or
  // ClearState lifts this.
  EmptyBox = true;
}

void TExpBoxForm::ClearState() {
  AutoUse = false;
  PendingSwitch = false;
  UseInProgress = false;
  EmptyBox = false;
  ClearRequest();
  ShowCheck();
}

void TExpBoxForm::OnUsed(uint8_t cell) {
  UseInProgress = false;
  if (cell < 1 || cell > Cells()) return;
  UseOne(cell);
  PlaySoundFile(kBoxSound);
}

void TExpBoxForm::Show() {
  // Comes before the copy into PendingSwitch, so that the check mark also shows automatic use as
  // off on that line.
  if (OnCrossServerLine()) AutoUse = false;
  PendingSwitch = AutoUse;
  ShowCheck();
  UseInProgress = false;
  TItemBoxForm::Show();
}

void TExpBoxForm::Hide() {
  // Calls the form's Hide directly, past TItemBoxForm::Hide, which would clear the mark in every
  // case.
  TSe_Form::Hide();
  // With automatic use on the box item stays marked: it is still in use.
  if (!AutoUse) ClearBagMark(BoxSlot, mark_);
  UseInProgress = false;
  PendingSwitch = AutoUse;
  ShowCheck();
}

namespace {

// One reply layout for both boxes. Every reply starts with kind and cell; a store adds item, count
// and announce flag. Only the picnic box's use reply carries target, HP and SP, so Picnic has to
// be set before Read runs, which TPicnicReply does in its constructor.
struct TBoxReply {
  bool Picnic = false;
  uint8_t Kind = 0;
  uint8_t Cell = 0;
  uint16_t ItemId = 0;
  uint8_t Count = 0;
  uint8_t Announce = 0;
  uint8_t Target = 0;
  uint16_t Hp = 0;
  uint16_t Sp = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    Cell = m.ReadByte();
    if (Kind == kBoxStore) {
      ItemId = m.ReadWord();
      Count = m.ReadByte();
      Announce = m.ReadByte();
    } else if (Kind == kBoxUse && Picnic) {
      Target = m.ReadByte();
      Hp = m.ReadWord();
      Sp = m.ReadWord();
    }
  }
};
struct TPicnicReply : TBoxReply {
  TPicnicReply() { Picnic = true; }
};

void ApplyCommon(TItemBoxForm& form, const TBoxReply& reply) {
  if (reply.Kind == kBoxStore)
    form.OnStored(reply.Cell, reply.ItemId, reply.Count, reply.Announce == 1);
  if (reply.Kind == kBoxTakeOut) form.OnTakenOut(reply.Cell);
}

// Writes a request from the form's fields, and BoxSlot ends each layout. Storing from bag slot 12
// into cell 3 with the box in slot 7 gives kBoxStore, 12, 3, 0, 7. An unknown variant or a window
// not yet made writes nothing and returns false.
bool BuildBox(const TItemBoxForm* form, TMessageWriter& m, int32_t variant) {
  if (form == nullptr) return false;
  switch (variant) {
    case kBoxStore:
      m.Byte(kBoxStore).Byte(form->Source).Byte(form->TargetCell).Byte(0).Byte(form->BoxSlot);
      return true;
    case kBoxTakeOut:
      m.Byte(kBoxTakeOut).Byte(form->Source).Byte(0).Byte(form->BoxSlot);
      return true;
    case kBoxUse:
      m.Byte(kBoxUse).Byte(form->Source).Byte(form->Third).Byte(form->BoxSlot);
      return true;
    default:
      return false;
  }
}

}  // namespace

void InstallItemBoxMessages(TFConnect& connect) {
  connect.RegisterBuilder(kItemMajor, kPicnicSub, [](TMessageWriter& m, uint8_t, int32_t v) {
    return BuildBox(PicnicForm, m, v);
  });
  connect.RegisterBuilder(kItemMajor, kExpBoxSub, [](TMessageWriter& m, uint8_t, int32_t v) {
    return BuildBox(ExpBoxForm, m, v);
  });
  connect.RegisterHandler(
      kItemMajor, kPicnicReplySub,
      Decoded<TPicnicReply>([](const TMessageContext& context, const TPicnicReply& r) {
        if (!Need(context, PicnicForm, "picnic window")) return;
        ApplyCommon(*PicnicForm, r);
        if (r.Kind == kBoxUse) PicnicForm->OnUsed(r.Cell, r.Target, r.Hp, r.Sp);
      }));
  connect.RegisterHandler(
      kItemMajor, kExpBoxReplySub,
      Decoded<TBoxReply>([](const TMessageContext& context, const TBoxReply& r) {
        if (!Need(context, ExpBoxForm, "experience box window")) return;
        ApplyCommon(*ExpBoxForm, r);
        // New contents make the automatic search worthwhile again after it had given up on an
        // empty box.
        if (r.Kind == kBoxStore && r.Cell >= 1 && r.Cell <= kExpBoxCells)
          ExpBoxForm->EmptyBox = false;
        if (r.Kind == kBoxUse) ExpBoxForm->OnUsed(r.Cell);
      }));
}

// Connects the windows to the rest of the game. The hooks look at the window pointers when they
// are called, not when they are installed, so each one tests for null.
void InstallItemBoxForms() {
  SetWindowMaker("TPicnicForm", PicnicForm);
  SetWindowMaker("TExpBoxForm", ExpBoxForm);
  RegisterItemWindow(
      kPicnicBoxItem,
      [](uint8_t slot, uint16_t) {
        if (PicnicForm != nullptr) PicnicForm->OpenFromBag(slot);
      },
      "services");
  RegisterItemWindow(
      kExpBoxItem,
      [](uint8_t slot, uint16_t) {
        if (ExpBoxForm != nullptr) ExpBoxForm->OpenFromBag(slot);
      },
      "services");
  ItemRuleNeighbours.PicnicStore = [](uint8_t slot, int target) {
    if (PicnicForm != nullptr) PicnicForm->StoreFromBag(slot, target);
  };
  ItemRuleNeighbours.ExpBoxStore = [](uint8_t slot, int target) {
    if (ExpBoxForm != nullptr) ExpBoxForm->StoreFromBag(slot, target);
  };
  RegisterClickTool(
      TClickTool::kPicnic,
      [](THuman& figure) {
        if (PicnicForm == nullptr || g_Player == nullptr) return;
        // The player is kind 1 and his own pets in slots 1 to 4 are kind 4; a click on any other
        // figure does nothing, and the food stays pending.
        if (&figure == g_Player) return PicnicForm->ChooseTarget(1, g_Player->Id, figure);
        for (int slot = 1; slot <= 4; ++slot)
          if (g_Player->Pet(slot) == &figure)
            return PicnicForm->ChooseTarget(4, g_Player->Id, figure);
      },
      "services");
  HotKeyNeighbours.OpenFoodBox = [](uint16_t itemId) {
    // Any id other than the picnic box's leads to the experience box.
    TItemBoxForm* form = itemId == kPicnicBoxItem ? static_cast<TItemBoxForm*>(PicnicForm)
                                                  : static_cast<TItemBoxForm*>(ExpBoxForm);
    return form != nullptr && form->OpenFromHotKey();
  };
  StatusIconHooks.ExpAutoUseOn = [] { return ExpBoxForm != nullptr && ExpBoxForm->IsAutoUseOn(); };
  StatusIconHooks.ToggleExpBox = [] {
    if (ExpBoxForm != nullptr) ExpBoxForm->ToggleVisible();
  };
  StatusIconHooks.ToggleExpAutoUse = [] {
    if (ExpBoxForm == nullptr) return;
    // Flips the choice and applies it in one go. On the cross-server line the toggle is refused,
    // so the confirmation finds no change to announce.
    ExpBoxForm->ToggleAutoUse();
    ExpBoxForm->ConfirmAutoUse();
  };
  HudNeighbours.SwitchOffExpAutoUse = [] {
    if (ExpBoxForm == nullptr || !ExpBoxForm->IsAutoUseOn()) return;
    // Goes through ConfirmAutoUse rather than setting AutoUse directly, so the player is told and
    // Hide can release the mark on the box item.
    ExpBoxForm->PendingSwitch = false;
    ExpBoxForm->ConfirmAutoUse();
  };
  FightNeighbours.ExpBoxAutoOff = [] {
    // Clears only the waiting flag; AutoUse itself keeps its value, so the search can go on after
    // the fight.
    if (ExpBoxForm != nullptr) ExpBoxForm->SetUseInProgress(false);
  };
  // Drops pending requests and the automatic-use state but keeps the contents, which are emptied
  // by the player reset below.
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kBoxesAndRanking, [] {
    if (PicnicForm != nullptr) PicnicForm->ClearRequest();
    if (ExpBoxForm != nullptr) ExpBoxForm->ClearState();
  });
  // The contents are the player's: a new local player starts with empty boxes.
  ResetSteps.Add(TResetStep::kPlayer, [] {
    for (TItemBoxForm* form :
         {static_cast<TItemBoxForm*>(PicnicForm), static_cast<TItemBoxForm*>(ExpBoxForm)})
      if (form != nullptr) form->ClearEntries();
  });
}

// Drives automatic use from the frame, active only while InGame is 1, and lets a right-button
// release cancel a food waiting for its target.
void SetUpItemBoxes(TForm1& form) {
  form.Frame.Add(TFramePhase::kAutoUse, [] {
    if (ExpBoxForm != nullptr) ExpBoxForm->AutoUseStep(FCtrl != nullptr && FCtrl->InGame == 1);
  });
  form.InputHooks.PicnicRightRelease = [] {
    if (PicnicForm != nullptr) PicnicForm->DropPending();
  };
}
