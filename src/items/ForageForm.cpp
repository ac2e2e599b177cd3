/*
 * Runs the pet forage window from the use of a bone to the last find. StartForage opens it,
 * DropItem fills the three cells, and OkClick saves the choice and sends the pet through SendNext.
 * A found message (23/146) leads to SendNext again until no cell has an item left; an end message
 * (23/147) or a cancel stops the search early. ForageOpen marks the window as taken by a bone,
 * ForageRunning a pet on its way, and Reset returns both to idle. The request is built from the
 * window's own fields, so they must be set before SedMessage.
 */
#include "items/ForageForm.h"

#include <memory>

#include "characters/DZ_Player.h"
#include "characters/PetMessageNeighbours.h"
#include "graphics/wb_tpu_chin.h"
#include "items/AC_Item.h"
#include "items/CY_EquipImage.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemRules.h"
#include "items/ItemUseNeighbours.h"
#include "items/LookPreviews.h"
#include "items/Se_EquipForm2.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

using item_rules::Notice;

TForageForm* ForageForm = nullptr;

namespace {

// Sub-codes under kItemMajor: 88 and 91 go out, 146, 147 and 152 come in.
constexpr uint8_t kSendRequest = 88;
constexpr uint8_t kCancelRequest = 91;
constexpr uint8_t kFound = 146;
constexpr uint8_t kEnded = 147;
constexpr uint8_t kBoneMark = 152;
constexpr uint8_t kCellRole = 23;
// An item whose flags carry this bit never leaves its owner.
constexpr uint16_t kNoTransferFlag = 0x02;
constexpr int32_t kCellTop = 124;
constexpr int32_t kCellSize = 30;
constexpr const char* kSendSound = "sound\\wav0152.wav";
constexpr int32_t kForageWindowFigure = -2;
constexpr uint8_t kForagingFrame = 3;
constexpr uint8_t kWaitingFrame = 11;
const std::string kNoPet = "無適合的寵物可派出"_b5;

// Index 0 means the id is not in the item table, so an unknown id counts as not stackable, as does
// every id while there is no table.
bool Stackable(uint16_t itemId) {
  return FItem != nullptr && FItem->IndexOfId(itemId) != 0 && FItem->IsStackable(itemId);
}

bool Transferable(uint16_t itemId) {
  return FItem != nullptr && (FItem->GetFlags(itemId) & kNoTransferFlag) == 0;
}

std::string ForageFormItemName(uint16_t itemId) {
  return FItem != nullptr ? FItem->GetName(itemId) : std::string();
}

// Picks the forage file that is loaded and saved; 0 stands in while there is no player.
int32_t PlayerId() {
  return g_Player != nullptr ? g_Player->Id : 0;
}

// 23/146: the item found and its count.
struct TFoundFields {
  uint16_t Item = 0;
  uint8_t Count = 0;
  void Read(TMessageView& m) {
    Item = m.ReadWord();
    Count = m.ReadByte();
  }
};

// 23/147: the bone's bag slot, the pet slot, the result (1 failed, else cancelled).
struct TEndFields {
  // Must be read although the handler does not pass it on, since the fields are taken from the
  // message in order. RevEnd works with the window's own BoneSlot instead.
  uint8_t BoneSlot = 0;
  uint8_t PetSlot = 0;
  uint8_t Result = 0;
  void Read(TMessageView& m) {
    BoneSlot = m.ReadByte();
    PetSlot = m.ReadByte();
    Result = m.ReadByte();
  }
};

}  // namespace

TForageForm::TForageForm() : PetFigure(std::make_unique<THuman>(kForageWindowFigure)) {
  Name = "TForageForm";
  SetVisible(false);
  SetPicture("Form_pickup", 200, 30, kWidth, kHeight, false, 0, 0, 0, 0);
  MakePictureButton(*this, "Btn_OK_2", 35, 172, 39, 20, [this] { OkClick(); });
  MakePictureButton(*this, "Btn_Cancel_3", 75, 172, 39, 20, [this] { CancelClick(); });
  MakePictureButton(*this, "Btn_Close_2", 115, 172, 39, 20, [this] { CloseClick(); });
  // Cells are numbered from 1; entry 0 of Cells and CellItems stays unused, which lets CellAt
  // return 0 for no cell.
  for (int n = 1; n <= kCells; ++n) {
    auto* cell = TSe_GrBasic::Create<TComImage>(*this);
    cell->Name = "SelectUitem";
    cell->SetPosition(39 * n, kCellTop);
    cell->Width = kCellSize;
    cell->Height = kCellSize;
    cell->Tag = n;
    cell->SetRole(kCellRole, 255);
    cell->CanDrag = false;
    cell->OnRightMouseDown = [this, n] {
      // The click arrives at the cell widget, so it is turned into a window point 5 pixels inside
      // that cell. Cell 3 starts at 39 * 3 = 117 and 124, which gives (122, 129), inside CellAt's
      // range 121..149 on both axes.
      const TPoint corner = GetScreenPos();
      const TPoint cell = Cells[static_cast<size_t>(n)]->GetScreenPos();
      ClearCellAt(TPoint(cell.X - corner.X + 5, cell.Y - corner.Y + 5));
    };
    Cells[static_cast<size_t>(n)] = cell;
    EmptyCell(n);
  }
}

TForageForm::~TForageForm() {
  // Another window may hold the global by now; it is cleared only when it still names this one.
  if (ForageForm == this) ForageForm = nullptr;
}

// The cells answer at x 41..69, 81..109 and 121..149. A point at x 75 lies between the first two
// and gives 0.
int TForageForm::CellAt(TPoint at) {
  if (at.Y < 121 || at.Y > 149) return 0;
  for (int n = 1; n <= kCells; ++n)
    if (at.X >= 40 * n + 1 && at.X <= 40 * n + 29) return n;
  return 0;
}

bool TForageForm::PetForaging(int petSlot) const {
  return ForageRunning != 0 && petSlot >= 1 && petSlot <= 4 && ForagingSlot == petSlot;
}

// Callers pass the result of PetSlotByKey unchecked, so a slot outside 1..4 is refused here before
// the pet is looked up. SendNext sets skipForaging because its own pet is still marked as out; the
// other tests hold for both callers.
bool TForageForm::PetEligible(int slot, bool skipForaging) const {
  if (g_Player == nullptr || slot < 1 || slot > 4) return false;
  const TFollowNpc* pet = g_Player->Pet(slot);
  if (pet == nullptr || pet->Present != 1 || pet->Ridden != 0) return false;
  // A pet on sale in the pet stall or away on an express delivery is not sent out.
  if (Ask(PetMessageNeighbours.PetInStall, false, static_cast<uint8_t>(slot))) return false;
  // 0 means no pet is away on a delivery, so it must not be compared with a pet's id.
  const int32_t courier = Ask(ItemNeighbours.ExpressPetId, int32_t{0});
  if (courier != 0 && courier == pet->Id) return false;
  if (!skipForaging && PetForaging(slot)) return false;
  return g_Player->FightPetSlot != slot;
}

// Forgets the former choice first, so a failure leaves PetId 0 and an empty name. PetSlot keeps
// its old value then, and the callers reset the window.
bool TForageForm::FindPet() {
  PetId = 0;
  PetName.clear();
  if (g_Player == nullptr) return false;
  for (int key = 1; key <= 4; ++key) {
    const int slot = g_Player->PetSlotByKey(key);
    if (!PetEligible(slot, false)) continue;
    const TFollowNpc& pet = *g_Player->Pet(slot);
    PetSlot = static_cast<uint8_t>(slot);
    PetId = pet.Id;
    PetName = pet.Name;
    return true;
  }
  return false;
}

void TForageForm::StartForage(int boneSlot) {
  if (ForageRunning != 0) return Notice("找尋物品寵物已派出"_b5, 2000);
  if (ForageOpen != 0) return Notice("狗骨頭已點選中"_b5, 2000);
  if (!TThingStore<kBagSlots>::Holds(boneSlot)) return;
  SetBagMark(boneSlot, kForageMark);
  // Beside the character window: to its left, or to its right when that leaves the screen.
  if (Se_EquipForm2 != nullptr) {
    int32_t left = Se_EquipForm2->Left - Width;
    if (left < 0) left = Se_EquipForm2->Left + Se_EquipForm2->Width;
    SetPosition(left, Se_EquipForm2->Top);
  }
  Show();
  // Set before FindPet: when no pet can go, Reset finds the bone through this field and lifts the
  // mark made above.
  BoneSlot = static_cast<uint8_t>(boneSlot);
  ForageOpen = 1;
  if (!FindPet()) {
    Reset();
    return Notice(kNoPet, 2000);
  }
  ItemCount = 0;
  Rounds = 0;
  // The remembered ids go into the cells with count 0 and without DropItem's tests. SendNext
  // checks them for stacking and transfer before it sends the pet.
  SavedItems = LoadForageFile(PlayerId()).Items;
  for (int n = 1; n <= kCells; ++n) {
    const uint16_t item = SavedItems[static_cast<size_t>(n)];
    CellItems[static_cast<size_t>(n)] = item;
    if (item != 0) {
      ShowItemInCell(n, item, 0);
    } else {
      EmptyCell(n);
    }
  }
}

// Notes the item's id as something to look for; nothing is taken out of the bag. A second drop on
// the same cell replaces the first.
void TForageForm::DropItem(int bagSlot, uint16_t itemId, TPoint at) {
  if (ForageRunning != 0) return Notice("物品找尋選取中，無法執行這個動作"_b5, 2000);
  const TThing* thing = BagThingAt(bagSlot);
  // The slot must still hold the item that the drag names, or the drop is ignored.
  if (thing == nullptr || itemId == 0 || thing->ItemId != itemId) return;
  if (!Stackable(itemId)) {
    if (FItem == nullptr || FItem->IndexOfId(itemId) == 0)
      return Notice(item_rules::kNoticeCannotPlace, 1000);
    return Notice("無法放置此物品"_b5, 2000);
  }
  if (ThingManage == nullptr || ThingManage->CheckSlotLocked(bagSlot, true, 0) != 0) return;
  if (!ThingManage->IsSlotFree(bagSlot) || !Transferable(itemId))
    return Notice(item_rules::kNoticeCannotPlace, 1000);
  DropSlot = static_cast<uint8_t>(bagSlot);
  const int cell = CellAt(at);
  if (cell == 0) return;
  ShowItemInCell(cell, itemId, thing->Count);
  // The thing's own icon goes over the table icon set by ShowItemInCell, with -1 meaning it has
  // none. FItem is not null here, since Stackable has returned true.
  Cells[static_cast<size_t>(cell)]->PicIndex =
      thing->IconIndex != -1 ? thing->IconIndex : FItem->GetIconIndex(itemId);
  CellItems[static_cast<size_t>(cell)] = itemId;
}

void TForageForm::ClearCellAt(TPoint at) {
  if (ForageRunning != 0) return;
  const int cell = CellAt(at);
  if (cell == 0) return;
  // Picture and id are kept apart: without clearing CellItems too, the cell would look empty but
  // its item would still be saved and sent.
  EmptyCell(cell);
  CellItems[static_cast<size_t>(cell)] = 0;
}

void TForageForm::RightMouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_Form::RightMouseDown(Shift, X, Y);
  const TPoint corner = GetScreenPos();
  ClearCellAt(TPoint(X - corner.X, Y - corner.Y));
}

void TForageForm::OkClick() {
  // With a pet out the button just puts the window away and the search goes on.
  if (ForageRunning != 0) return Hide();
  if (BoneSlot == 0 || PetSlot == 0) return;
  if (ThingManage == nullptr || !ThingManage->IsSlotFree(BoneSlot)) return CloseClick();
  const TFollowNpc* pet = g_Player != nullptr ? g_Player->Pet(PetSlot) : nullptr;
  if (pet == nullptr || pet->Id != PetId) {
    Reset();
    return Notice(kNoPet, 1000);
  }
  // Chooses again, as the pet may have been mounted, put on sale or set to fight since the window
  // opened. This can switch PetSlot and PetId to another pet.
  if (!FindPet()) {
    Reset();
    return Notice(kNoPet, 2000);
  }
  TForageItems items{};
  for (int n = 1; n <= kCells; ++n)
    items[static_cast<size_t>(n)] = CellItems[static_cast<size_t>(n)];
  // Saved before SendNext, which zeroes the id of the cell it sends, and whose Reset would clear
  // them all.
  SaveForageFile(PlayerId(), items);
  SendNext();
  Hide();
}

void TForageForm::SendNext() {
  int found = 0;
  if (g_Player != nullptr) {
    // Looks the pet up by id, since its slot may have changed since the last round.
    for (int key = 0; key <= 4 && found == 0; ++key) {
      const int slot = g_Player->PetSlotByKey(key);
      if (PetEligible(slot, true) && g_Player->Pet(slot)->Id == PetId) found = slot;
    }
  }
  if (found == 0) {
    // The notice comes before CancelClick, whose Reset clears PetName.
    Notice(PetName + "不在你隊伍中"_b5, 1000);
    CancelClick();
    Reset();
    return;
  }
  PetSlot = static_cast<uint8_t>(found);
  bool anyItem = false;
  for (int n = 1; n <= kCells; ++n) anyItem = anyItem || CellItems[static_cast<size_t>(n)] != 0;
  if (!anyItem) return Reset();
  // Stays 0 when the loop below refuses all remaining items; RevFound takes that as the end of the
  // search.
  CurrentItem = 0;
  for (int n = 1; n <= kCells; ++n) {
    const uint16_t item = CellItems[static_cast<size_t>(n)];
    if (item == 0 || !Stackable(item) || !Transferable(item)) continue;
    SetBagMark(BoneSlot, kForageMark);
    ForagingSlot = PetSlot;
    CurrentItem = item;
    ItemCount = 0;
    // Counts the filled cells including this one, whose id is cleared after sending. Three items
    // that can be sent give ItemCount 3, 2, 1 with Rounds 1, 2, 3.
    for (int k = 1; k <= kCells; ++k) ItemCount += CellItems[static_cast<size_t>(k)] != 0 ? 1 : 0;
    ++Rounds;
    if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kSendRequest, 0);
    ForageRunning = 1;
    Call(ItemNeighbours.PlaySound, std::string(kSendSound));
    Notice("寵物出去找尋"_b5 + ForageFormItemName(item), 1000);
    // The id goes now, so that the next round moves on; the picture stays until RevFound empties
    // the cell named here.
    CurrentCell = static_cast<uint8_t>(n);
    CellItems[static_cast<size_t>(n)] = 0;
    return;
  }
}

void TForageForm::CancelClick() {
  // The request depends on ForageRunning, so it goes out before Reset clears it. The window does
  // not wait for the server's answer.
  if (ForageRunning != 0 && FConnect != nullptr)
    FConnect->SedMessage(kItemMajor, kCancelRequest, 0);
  Reset();
}

void TForageForm::CloseClick() {
  if (ForageRunning != 0) return Hide();
  Reset();
}

// Returns the window to idle without telling the server; a running search that the server should
// end has to go through CancelClick.
void TForageForm::Reset() {
  CellItems.fill(0);
  ForageRunning = 0;
  ForageOpen = 0;
  for (int n = 1; n <= kCells; ++n) EmptyCell(n);
  // Both calls find the bone's cell through BoneSlot, so they come before it is zeroed.
  ClearBagMark(BoneSlot, kForageMark);
  ClearBoneMarks();
  ForagingSlot = 0;
  DropSlot = 0;
  BoneSlot = 0;
  PetSlot = 0;
  CurrentItem = 0;
  PetId = 0;
  PetName.clear();
  if (Visible) Hide();
}

void TForageForm::RevFound(uint16_t itemId, uint8_t count) {
  Notice(PetName + "找回"_b5 + std::to_string(count) + "個"_b5 + ForageFormItemName(itemId), 2000);
  if (CurrentCell >= 1 && CurrentCell <= kCells) EmptyCell(CurrentCell);
  SendNext();
  // SendNext resets by itself when the cells are empty. This covers cells that still hold items it
  // refused to send.
  if (CurrentItem == 0) Reset();
}

void TForageForm::RevEnd(uint8_t petSlot, uint8_t result) {
  ClearBagMark(BoneSlot, kForageMark);
  ClearBoneMarks();
  // The message's pet slot is the server's: only a pet slot 1..4 names the pet out.
  if (petSlot >= 1 && petSlot <= 4 && ForagingSlot == petSlot) ForagingSlot = 0;
  Reset();
  Notice(result == 1 ? std::string("寵物找尋失敗"_b5) : std::string("取消找尋"_b5), 2000);
}

void TForageForm::RevBoneMark(uint8_t bagSlot) {
  // The slot comes from the server, so one outside the bag is dropped before it can index the
  // array.
  if (TThingStore<kBagSlots>::Holds(bagSlot)) BoneMarks[bagSlot] = 1;
}

void TForageForm::ClearBoneMarks() {
  // Clears the entry of the current bone alone; marks on other bag slots stay.
  if (TThingStore<kBagSlots>::Holds(BoneSlot)) BoneMarks[BoneSlot] = 0;
}

// Clears what the cell shows, not its entry in CellItems, which callers handle themselves.
void TForageForm::EmptyCell(int cell) {
  TComImage& c = *Cells[static_cast<size_t>(cell)];
  c.ItemId = 0;
  c.Count = 0;
  c.PicIndex = -1;
  c.SetHint("");
  c.ClearMarks();
}

void TForageForm::ShowItemInCell(int cell, uint16_t itemId, uint8_t count) {
  TComImage& c = *Cells[static_cast<size_t>(cell)];
  c.ItemId = itemId;
  c.Count = count;
  c.PicIndex = FItem != nullptr ? FItem->GetIconIndex(itemId) : -1;
  c.SetHint(ForageFormItemName(itemId));
}

void TForageForm::Draw() {
  TSe_Form::Draw();
  const TPoint at = GetScreenPos();
  if (PetId != 0) {
    // One figure serves whichever pet is chosen, so its id, place and frame are set anew on every
    // draw.
    THuman& figure = *PetFigure;
    figure.Id = PetId;
    figure.PosX = figure.ScreenX = at.X + 100;
    figure.PosY = figure.ScreenY = at.Y + 100;
    figure.Frame = ForageRunning != 0 ? kForagingFrame : kWaitingFrame;
    DrawNpcLook(figure);
  }
  if (PetName.empty() || UIDisplay.BackSurface == nullptr) return;
  TTextStyle style;
  style.Foreground = TextColor;
  DrawText(*UIDisplay.BackSurface, at.X + 70, at.Y + 40, PetName, style);
}

void InstallForageWindow() {
  SetWindowMaker("TForageForm", ForageForm);
  // The hooks look at ForageForm when called, not when installed, so they may be set up before the
  // window exists.
  ItemNeighbours.PetForaging = [](int32_t petId) {
    return ForageForm != nullptr && g_Player != nullptr &&
           ForageForm->PetForaging(g_Player->PetSlotById(petId));
  };
  ItemUseNeighbours.StartForage = [](uint8_t slot) {
    if (ForageForm != nullptr) ForageForm->StartForage(slot);
  };
  ItemRuleNeighbours.IsForageTarget = [](const TSe_GrBasic* target) {
    if (ForageForm == nullptr || target == nullptr) return false;
    if (target == ForageForm) return true;
    for (int n = 1; n <= TForageForm::kCells; ++n)
      if (target == ForageForm->Cells[static_cast<size_t>(n)]) return true;
    return false;
  };
  // The drop point is the mouse position at the time of the call, made relative to the window's
  // corner as CellAt expects.
  ItemRuleNeighbours.ForageTake = [](uint8_t slot, uint16_t itemId) {
    if (ForageForm == nullptr || InputDevice == nullptr) return;
    const TPoint mouse = InputDevice->GetMousePos();
    const TPoint corner = ForageForm->GetScreenPos();
    ForageForm->DropItem(slot, itemId, TPoint(mouse.X - corner.X, mouse.Y - corner.Y));
  };
  // Every scene entry closes the window and forgets the search without a message.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kWindowResets, [] {
    if (ForageForm != nullptr) ForageForm->Reset();
  });
}

void InstallForageMessages(TFConnect& connect) {
  connect.RegisterBuilder(kItemMajor, kSendRequest, [](TMessageWriter& m, uint8_t, int32_t) {
    if (ForageForm == nullptr) return false;
    const TForageForm& f = *ForageForm;
    // This order is the message layout: bone slot, pet slot, item as a word, filled cells, round.
    // Without a window nothing is built.
    m.Byte(f.BoneSlot).Byte(f.PetSlot).Word(f.CurrentItem).Byte(f.ItemCount).Byte(f.Rounds);
    return true;
  });
  connect.RegisterBuilder(kItemMajor, kCancelRequest,
                          [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterHandler(kItemMajor, kFound,
                          Decoded<TFoundFields>([](const TMessageContext&, const TFoundFields& f) {
                            if (ForageForm != nullptr) ForageForm->RevFound(f.Item, f.Count);
                          }));
  connect.RegisterHandler(kItemMajor, kEnded,
                          Decoded<TEndFields>([](const TMessageContext&, const TEndFields& f) {
                            if (ForageForm != nullptr) ForageForm->RevEnd(f.PetSlot, f.Result);
                          }));
  connect.RegisterHandler(kItemMajor, kBoneMark,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            if (ForageForm != nullptr) ForageForm->RevBoneMark(f.Value);
                          }));
}
