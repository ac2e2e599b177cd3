/*
 * Runs the item service windows for restyling, packing, restoring a look and forging, in which a
 * tool from the bag is applied to pieces dropped into cells. A tool's use opens its window through
 * OpenServiceWindow, and drops arrive through the hooks set in JoinServiceSeams. Confirm asks a
 * question, and a yes makes Send store the payload, set Busy and send a request whose builder
 * reads that payload back. The answer handlers then finish the window with Done. Cells hold bag
 * slot numbers, not items, so Draw checks them against the bag until a request is under way.
 */
#include "items/ServiceForms.h"

#include <algorithm>
#include <string>

#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemMessages.h"
#include "items/ItemNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemRules.h"
#include "items/Se_EquipForm2.h"
#include "items/VehicleForms.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/NoticeTexts.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

using item_rules::Notice;

// These may be null while a window has not been made, so the handlers, hooks and openers below
// test them before use.
THL_SewingKitForm* HL_SewingKitForm = nullptr;
TPackingForm* PackingForm = nullptr;
TMagicBoxForm* MagicBoxForm = nullptr;
THighMagicBoxForm* HighMagicBoxForm = nullptr;
TReinforceForm* ReinforceForm = nullptr;

namespace {

// Used to centre the windows: a 237 by 288 window starts at x 281, y 156.
constexpr int32_t kServiceFormsScreenWidth = 800;
constexpr int32_t kServiceFormsScreenHeight = 600;
constexpr uint16_t kSewingKit = 34167;
constexpr uint16_t kWeaponMold = 34170;
constexpr uint16_t kPackingBox = 34200;
constexpr uint16_t kShopPackingBox = 34516;
constexpr uint16_t kPackedBox = 34194;
constexpr uint16_t kMagicBox = 34198;
constexpr uint16_t kHighMagicBox = 34631;
// The roles by which the drop rules know the windows' cells.
constexpr uint8_t kSewingKitRole = 28;
constexpr uint8_t kPackingRole = 29;
constexpr uint8_t kMagicBoxRole = 31;
constexpr uint8_t kReinforceRole = 33;
constexpr uint8_t kHighMagicBoxRole = 44;
constexpr const char* kPlaceSound = "sound\\wav0154.wav";
// The windows' own lines: the stone's name, the forging level, the shop box's rule.
constexpr uint16_t kNoteColour = 31;
const std::string kServiceFormsNoticeLocked = notice::kItemLocked;
const std::string kNoticeMismatch = "非同類型物品,無法搭配"_b5;
const std::string kServiceFormsNoticeNotUsable = "此物品無法使用"_b5;

TItemRecord ServiceFormsRecordOf(uint16_t itemId) {
  if (FItem == nullptr) return {};
  // Index 0 means the id is not in the table; the caller then gets a default record rather than a
  // pointer it would have to test.
  const int index = FItem->IndexOfId(itemId);
  return index != 0 ? FItem->Record(index) : TItemRecord{};
}

void PlayServiceSound(const char* file) {
  Call(ItemNeighbours.PlaySound, std::string(file));
}

// Only a yes has a callback, so a declined question leaves the window unchanged.
void AskTimed(const std::string& text, int32_t ms, std::function<void()> yes) {
  Call(ItemNeighbours.AskTimed, text, ms, std::move(yes));
}

// The body types a wearer restriction byte lets wear a piece; false for a byte that names
// no rule (the cell stays empty without a word).
bool WearerRule(uint8_t code, uint8_t body, bool& allowed) {
  switch (code) {
    case 1:
      allowed = body == 1 || body == 3;
      return true;
    case 2:
      allowed = body == 2 || body == 4;
      return true;
    case 4:
    case 5:
    case 6:
    case 7:
      // Codes 4 to 7 each name a single body type: code 5 allows body 2, since 5 - 3 = 2.
      allowed = body == code - 3;
      return true;
    case 0:
    case 3:
      allowed = true;
      return true;
    default:
      allowed = true;
      // Codes 8 to 13 put no limit on the body. From 14 up the result is false, and the caller
      // refuses without a notice.
      return code >= 8 && code <= 13;
  }
}

bool InRange(uint16_t id, uint16_t low, uint16_t high) {
  return id >= low && id <= high;
}

}  // namespace

// --- the common part ---

TServiceForm::TServiceForm(uint8_t mark, int cells, uint8_t role) : Mark(mark) {
  SetVisible(false);
  // Cells count from 1 and index 0 is never used, so 0 is free to mean "no slot" elsewhere. The
  // tag carries the cell number to the right click handlers.
  for (int c = 1; c <= cells; ++c) {
    auto* cell = TSe_GrBasic::Create<TCY_EquipImage>(*this);
    cell->Width = 32;
    cell->Height = 32;
    cell->Tag = c;
    cell->SetRole(role, static_cast<uint8_t>(c));
    CellImages[static_cast<size_t>(c)] = cell;
  }
}

// Starts a new round with the tool in bagSlot. A window waiting for its answer ignores the call,
// and a slot without a fitting tool closes the window.
void TServiceForm::OpenWithTool(int bagSlot) {
  if (Busy || !TThingStore<kBagSlots>::Holds(bagSlot)) return;
  const TThing* tool = BagThingAt(bagSlot);
  if (tool == nullptr || tool->Count == 0 || !IsTool(tool->ItemId)) return Hide();
  // Must come before ToolSlot is set, because Reset takes the mark off the old tool and zeroes the
  // slot.
  Reset();
  ToolSlot = static_cast<uint8_t>(bagSlot);
  SetBagMark(ToolSlot, Mark);
  if (Se_EquipForm2 != nullptr) {
    // The window stands to the left of the character window if it fits, otherwise to its right:
    // with that window at x 200 and a width of 237, left would be -37, so the right side is taken.
    const int32_t left = Se_EquipForm2->Left - Width;
    Left = left >= 0 ? left : Se_EquipForm2->Left + Se_EquipForm2->Width;
    Top = Se_EquipForm2->Top;
  }
  // Called once ToolSlot is known and before the window shows, so that a window such as the
  // packing one can look at its tool.
  Opened();
  Show();
}

// Does nothing without a tool or when Question returns an empty text, which is how a window says
// that a piece is still missing.
void TServiceForm::Confirm() {
  if (Busy || ToolSlot == 0) return;
  int32_t ms = 0;
  const std::string text = Question(ms);
  if (text.empty()) return;
  AskTimed(text, ms, [this] { Send(); });
}

// Runs when the question is answered, so the state is tested again. An empty payload stops the
// request.
void TServiceForm::Send() {
  if (Busy || ToolSlot == 0) return;
  // Stored before SedMessage because the message builders take their bytes from this member, not
  // from an argument.
  Payload = BuildPayload();
  if (Payload.empty()) return;
  // From here on drops, further confirms and reopening are ignored until Done or Reset clears it.
  Busy = true;
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, SubCode(), Variant());
  if (HidesOnSend()) TSe_Form::Hide();
}

// Puts the window back to empty without hiding it, and also gives up waiting for an answer. The
// cells go first, while ToolSlot is still set, because EmptyCell compares against it to leave the
// tool's mark alone.
void TServiceForm::Reset() {
  for (size_t c = 1; c < CellImages.size(); ++c) {
    if (CellImages[c] != nullptr) EmptyCell(static_cast<int>(c));
  }
  ClearBagMark(ToolSlot, Mark);
  ToolSlot = 0;
  Payload.clear();
  Busy = false;
}

// Ends a round once the answer is in. The base Hide is enough here because everything has already
// been reset.
void TServiceForm::Done() {
  Busy = false;
  Reset();
  if (Visible) TSe_Form::Hide();
}

// With a request under way the pieces and payload are kept, so hiding does not cancel it; Done
// clears them later.
void TServiceForm::Hide() {
  TSe_Form::Hide();
  if (!Busy) Reset();
}

void TServiceForm::Draw() {
  // The bag can change while the window is open, so tool and pieces are checked at each drawing.
  // During a request this is skipped and the contents stay until the answer.
  if (!Busy) {
    const TThing* tool = BagThingAt(ToolSlot);
    if (tool == nullptr || tool->Count == 0 || !IsTool(tool->ItemId)) return Hide();
    CheckPieces();
  }
  TSe_Form::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr) return;
  const TPoint at = GetScreenPos();
  for (const TPlacedText& text : Texts()) {
    TTextStyle style;
    style.Foreground = text.Colour;
    int32_t x = text.X;
    // X is the middle of a centred text and the right edge of a right aligned one: a text 40 wide
    // centred on 103 starts at 83.
    if (text.Align == TAlign::Centre) x -= TextWidth(text.Text, style) / 2;
    if (text.Align == TAlign::Right) x -= TextWidth(text.Text, style);
    DrawText(*surface, at.X + x, at.Y + text.Y, text.Text, style);
  }
}

void TServiceForm::CheckPieces() {
  for (size_t c = 1; c < CellImages.size(); ++c) {
    // Preview cells have no bag slot and are passed over here.
    if (CellImages[c] == nullptr || PieceSlots[c] == 0) continue;
    const TThing* piece = BagThingAt(PieceSlots[c]);
    if (piece == nullptr || piece->ItemId == 0 || piece->Count == 0) EmptyCell(static_cast<int>(c));
  }
}

// Gives the item to be dropped, or null for an empty slot or an id the table does not know. A
// result other than null also proves that FItem is set, which the forging window relies on.
const TThing* TServiceForm::DropTarget(int bagSlot) const {
  const TThing* thing = BagThingAt(bagSlot);
  if (thing == nullptr || thing->ItemId == 0 || thing->Count == 0) return nullptr;
  if (FItem == nullptr || FItem->IndexOfId(thing->ItemId) == 0) return nullptr;
  return thing;
}

// Two separate tests: the lock code, which may be skipped for a piece already in the window, and
// whether the slot is free, which is always tested. Without ThingManage the answer is no.
bool TServiceForm::LockChecks(int bagSlot, bool skipLockCode) const {
  if (!skipLockCode && ThingManage != nullptr &&
      ThingManage->CheckSlotLocked(bagSlot, true, 0) != 0) {
    return false;
  }
  if (ThingManage == nullptr || !ThingManage->IsSlotFree(bagSlot)) {
    Notice(kServiceFormsNoticeLocked, 3000);
    return false;
  }
  return true;
}

// Only copies what the cell displays. It sets neither PieceSlots nor a bag mark, which is why the
// preview cells can use it for things that are not in the bag at that place.
void TServiceForm::ShowThing(int cell, const TThing& thing, uint16_t look) {
  TCY_EquipImage& image = *CellImages[static_cast<size_t>(cell)];
  image.ItemId = thing.ItemId;
  image.Count = thing.Count;
  image.Condition = thing.Condition;
  image.ForgeLevel = thing.ForgeLevel;
  image.Attr14 = thing.Attr14;
  image.LookItemId = look;
  image.Hint = thing.GetName();
  // A styled item shows the icon of its look, an unstyled one its own; -1 means no picture.
  image.PicIndex = FItem != nullptr ? FItem->GetIconIndex(look != 0 ? look : thing.ItemId) : -1;
}

// Ties the cell to the bag slot, shows the item and marks it in the bag. The old content's mark is
// not removed here, so callers empty the cell first.
void TServiceForm::Place(int cell, int bagSlot) {
  const TThing* thing = BagThingAt(bagSlot);
  if (thing == nullptr) return;
  PieceSlots[static_cast<size_t>(cell)] = static_cast<uint8_t>(bagSlot);
  ShowThing(cell, *thing, thing->LookItemId);
  SetBagMark(bagSlot, Mark);
}

// Clears the cell and, where nothing else needs it, the mark on the bag slot. An empty cell may be
// emptied again without effect on the bag.
void TServiceForm::EmptyCell(int cell) {
  uint8_t& slot = PieceSlots[static_cast<size_t>(cell)];
  bool elsewhere = false;
  for (size_t c = 1; c < PieceSlots.size(); ++c) {
    if (static_cast<int>(c) != cell && PieceSlots[c] == slot) elsewhere = true;
  }
  // The mark is shared by the whole window, so it stays while another cell or the tool uses the
  // same slot: with slot 7 in cells 1 and 2, emptying cell 2 keeps the mark on 7.
  if (slot != 0 && slot != ToolSlot && !elsewhere) ClearBagMark(slot, Mark);
  slot = 0;
  TCY_EquipImage& image = *CellImages[static_cast<size_t>(cell)];
  image.ItemId = 0;
  image.Count = 0;
  image.PicIndex = -1;
  image.LookItemId = 0;
  image.Hint.clear();
}

std::string TServiceForm::ToolName() const {
  const TThing* tool = BagThingAt(ToolSlot);
  return tool != nullptr && FItem != nullptr ? FItem->GetName(tool->ItemId) : std::string();
}

void TServiceForm::RefuseWithTool() const {
  Notice(kServiceFormsNoticeNotUsable + ToolName(), 3000);
}

// --- the sewing kit ---

THL_SewingKitForm::THL_SewingKitForm() : TServiceForm(kSewingKitMark, 3, kSewingKitRole) {
  Name = "THL_SewingKitForm";
  SetPicture("Form_SewingKit_1", (kServiceFormsScreenWidth - 237) / 2,
             (kServiceFormsScreenHeight - 288) / 2, 237, 288, true, 0, 0, 237, 288);
  Width = 237;
  Height = 288;
  // Cell 1 holds the piece that gives its look, cell 2 the one that receives it, and cell 3 a
  // preview of the result. They stand 58 apart, at y 74, 132 and 190.
  for (int c = 1; c <= 3; ++c) {
    TCY_EquipImage& cell = *CellImages[static_cast<size_t>(c)];
    cell.Name = "SewingKitSpace";
    cell.SetPosition(37, 74 + 58 * (c - 1));
    cell.Width = 30;
    cell.Height = 30;
    if (c <= 2) {
      cell.OnRightMouseDownTag = [this](int32_t tag) {
        EmptyCell(tag);
        // The preview is made from both pieces, so taking out either one makes it void.
        EmptyCell(3);
        PlayServiceSound(kPlaceSound);
      };
    }
  }
  MakePictureButton(*this, "Btn_confirm_1", 51, 241, 56, 20, [this] { Confirm(); });
  MakePictureButton(*this, "btn_close_1", 124, 241, 56, 20, [this] { Hide(); })->SetHint("[ESC]");
  MakePictureButton(*this, "Btn_Close_s_1", 190, 26, 18, 18, [this] { Hide(); })->SetHint("[ESC]");
}

// The tool depends on Mode, so Mode has to be set before OpenWithTool; otherwise the tool is
// rejected and the window closes.
bool THL_SewingKitForm::IsTool(uint16_t itemId) const {
  return itemId == (Mode == 2 ? kWeaponMold : kSewingKit);
}

// Decides whether a piece may go into the given cell, next to what the other cell holds. The tests
// end at the first refusal, so their order decides the notice. DropPiece has emptied the target
// cell by then.
bool THL_SewingKitForm::Checks(const TThing& piece, int cell) const {
  const TItemRecord record = ServiceFormsRecordOf(piece.ItemId);
  const uint16_t id = piece.ItemId;
  const int other = cell == 1 ? 2 : 1;
  const TThing* otherPiece = BagThingAt(PieceSlots[static_cast<size_t>(other)]);
  const TItemRecord otherRecord =
      otherPiece != nullptr ? ServiceFormsRecordOf(otherPiece->ItemId) : TItemRecord{};
  if (Mode == 1) {
    const uint8_t slot = record.EquipSlot;
    // The sewing kit takes equipment slots 1, 2, 4 and 5, while the mould in the other branch
    // takes only slot 3.
    if (slot != 1 && slot != 2 && slot != 4 && slot != 5) return RefuseWithTool(), false;
    if (TFItem::IsSewingSpecialItem(id)) return Notice(kServiceFormsNoticeNotUsable, 3000), false;
    if (record.Kind == 149) return RefuseWithTool(), false;
  } else {
    if (record.EquipSlot != 3 || record.Category == 11) return RefuseWithTool(), false;
    if (cell == 2 && (id == 18071 || id == 18089)) {
      return Notice(record.Name + "此類物品無法搭配"_b5, 3000), false;
    }
    if (otherPiece != nullptr) {
      const uint8_t a = record.Category;
      const uint8_t b = otherRecord.Category;
      // Category 4 pairs only with itself. Otherwise equal categories match and 10 goes with
      // anything: 10 with 6 passes, 10 with 4 and 5 with 6 do not.
      const auto plain = [&] {
        return (a == 4 || b == 4) ? a == b : (a == b || a == 10 || b == 10);
      };
      bool match = true;
      // The pairing rule is not symmetrical: some giving pieces have rules of their own, so it
      // matters which cell is being filled. Item 13087 as the giver goes with any receiving piece.
      if (cell == 2) {
        const uint16_t donor = otherPiece->ItemId;
        if (donor == 13087) {
          match = true;
        } else if (donor == 18071 || donor == 18089 || donor == 18092 || donor == 18102 ||
                   donor == 18103) {
          match = a != 4 && a != 11;
        } else {
          match = plain();
        }
      } else if (id == 18071 || id == 18089) {
        // The giving piece is being dropped while the receiver is already in, so it is the
        // receiver's category that must not be 4 or 11.
        match = b != 4 && b != 11;
      } else if ((id == 18092 || id == 18102 || id == 18103) && (a == 4 || a == 11)) {
        return Notice("此類物品無法搭配"_b5, 3000), false;
      } else {
        match = plain();
      }
      if (!match) return Notice(kNoticeMismatch, 3000), false;
    }
    if (TFItem::IsSewingSpecialItem(id)) return Notice(kServiceFormsNoticeNotUsable, 3000), false;
    if (record.Kind == 149 || (otherPiece != nullptr && otherRecord.Kind == 149)) {
      return Notice(kNoticeMismatch, 3000), false;
    }
  }
  bool allowed = true;
  const uint8_t body = g_Player != nullptr ? g_Player->BodyType : 0;
  // An unknown restriction code refuses without a notice, while a known code that excludes this
  // body gets one. With no player the body is 0, which fits none of the codes that name bodies.
  if (!WearerRule(record.UseTarget, body, allowed)) return false;
  if (!allowed) return Notice("非玩家適用裝備,無法使用"_b5, 3000), false;
  // Pieces in these id ranges, both ends included, are let through even with a SubIndex of 0 or 1.
  const bool listed =
      InRange(id, 21348, 21353) || InRange(id, 22579, 22582) || InRange(id, 24243, 24246);
  if (record.SubIndex <= 1 && !listed) return RefuseWithTool(), false;
  if (record.Owner != 0) return RefuseWithTool(), false;
  // Both pieces must belong to the same equipment slot: for the sewing kit, a slot 1 piece cannot
  // be paired with a slot 2 piece.
  for (int c = 1; c <= 2; ++c) {
    const TThing* in = BagThingAt(PieceSlots[static_cast<size_t>(c)]);
    if (in != nullptr && in->ItemId != 0 &&
        ServiceFormsRecordOf(in->ItemId).EquipSlot != record.EquipSlot) {
      return Notice(kNoticeMismatch, 3000), false;
    }
  }
  return true;
}

// The target cell and the preview are emptied before any check, so a refused drop leaves that cell
// empty rather than bringing back the old piece.
void THL_SewingKitForm::DropPiece(int bagSlot, int cell) {
  if (Busy || ToolSlot == 0 || (cell != 1 && cell != 2)) return;
  EmptyCell(cell);
  EmptyCell(3);
  const TThing* piece = DropTarget(bagSlot);
  if (piece == nullptr || !Checks(*piece, cell)) return;
  // A piece moved over from the other cell has already passed the lock code and is not asked for
  // it again.
  const bool inCells = PieceSlots[1] == bagSlot || PieceSlots[2] == bagSlot;
  if (!LockChecks(bagSlot, inCells)) return;
  if (cell == 1) {
    // A giving piece is lost in the process, so it enters its cell only after a yes. The slot
    // waits in a member, and the answer uses the value found there at that moment.
    PendingDonor = static_cast<uint8_t>(bagSlot);
    AskTimed("作為造型的裝備,及鍛造值與附加物,將在#R使用後消失/#R\r確定嗎? "_b5, 10000,
             [this] { PlaceDonor(PendingDonor); });
    return;
  }
  Put(2, bagSlot);
}

void THL_SewingKitForm::PlaceDonor(int bagSlot) {
  PendingDonor = 0;
  // Time has passed since the drop, so the item must still be in the bag and no request may have
  // started.
  if (Busy || DropTarget(bagSlot) == nullptr) return;
  Put(1, bagSlot);
}

void THL_SewingKitForm::Put(int cell, int bagSlot) {
  const int other = cell == 1 ? 2 : 1;
  // One bag item cannot fill both cells, so dropping it in the second moves it. The other cell is
  // emptied before Place, which then sets the mark again.
  if (PieceSlots[static_cast<size_t>(other)] == bagSlot) EmptyCell(other);
  Place(cell, bagSlot);
  PlayServiceSound(kPlaceSound);
  Preview();
}

// Goes further than the common check: a slot that now holds a different item is emptied too, and
// unchanged pieces are shown afresh so that a new level or look appears.
void THL_SewingKitForm::CheckPieces() {
  bool changed = false;
  for (int c = 1; c <= 2; ++c) {
    const uint8_t slot = PieceSlots[static_cast<size_t>(c)];
    if (slot == 0) continue;
    const TThing* piece = BagThingAt(slot);
    const TCY_EquipImage& shown = *CellImages[static_cast<size_t>(c)];
    if (piece == nullptr || piece->ItemId == 0 || piece->Count == 0 ||
        piece->ItemId != shown.ItemId) {
      EmptyCell(c);
      changed = true;
      continue;
    }
    ShowThing(c, *piece, piece->LookItemId);
  }
  // This runs at each drawing, so the sound is tied to a real change.
  if (changed) PlayServiceSound(kPlaceSound);
  Preview();
}

void THL_SewingKitForm::Preview() {
  // Cleared first, so that no old preview remains when one of the pieces is missing.
  EmptyCell(3);
  const TThing* donor = BagThingAt(PieceSlots[1]);
  const TThing* target = BagThingAt(PieceSlots[2]);
  if (donor == nullptr || target == nullptr || donor->ItemId == 0 || target->ItemId == 0) return;
  // The receiver is shown with the giver's look. A giver that is itself styled passes on that
  // look: with LookItemId 22579 the preview uses 22579, with 0 it uses the giver's own id.
  ShowThing(3, *target, donor->LookItemId != 0 ? donor->LookItemId : donor->ItemId);
}

std::string THL_SewingKitForm::Question(int32_t& ms) const {
  if (PieceSlots[1] == 0 || PieceSlots[2] == 0) return {};
  ms = 10000;
  return "付予造型後\r將不能進行任何形式的移轉\r確定使用"_b5 + ToolName() + "?";
}

std::string THL_SewingKitForm::BuildPayload() const {
  if (PieceSlots[1] == 0 || PieceSlots[2] == 0) return {};
  // Byte order is tool, receiver, giver, so cell 2 comes before cell 1.
  return {static_cast<char>(ToolSlot), static_cast<char>(PieceSlots[2]),
          static_cast<char>(PieceSlots[1])};
}

// --- packing ---

bool IsPackingKey(uint16_t word20) {
  // Unsorted and with repeats, so the lookup goes through it one by one.
  static constexpr uint16_t kKeys[] = {19681, 19682, 20301, 20302, 19891, 19891, 19651, 20807,
                                       19601, 13822, 13901, 13831, 19571, 19561, 19561, 28841,
                                       21871, 29101, 20321, 20808, 38021, 38031, 38001, 39711,
                                       39721, 39701, 53471, 50701, 50711};
  return std::find(std::begin(kKeys), std::end(kKeys), word20) != std::end(kKeys);
}

TPackingForm::TPackingForm() : TServiceForm(kPackingMark, 1, kPackingRole) {
  Name = "TPackingForm";
  SetPicture("Form_Packing", (kServiceFormsScreenWidth - 171) / 2,
             (kServiceFormsScreenHeight - 183) / 2, 171, 183, true, 0, 0, 171, 183);
  Width = 171;
  Height = 183;
  TCY_EquipImage& cell = *CellImages[1];
  cell.Name = "Item_PackingSpace";
  cell.SetPosition(70, 71);
  cell.OnRightMouseDownTag = [this](int32_t) { EmptyCell(1); };
  MakePictureButton(*this, "Btn_OK_2", 38, 142, 39, 20, [this] { Confirm(); });
  MakePictureButton(*this, "Btn_Cancel_3", 93, 142, 39, 20, [this] { Hide(); })->SetHint("[ESC]");
}

bool TPackingForm::IsTool(uint16_t itemId) const {
  // During unpacking the tool slot holds the packed box itself, so the accepted items change with
  // UnpackSlot.
  if (UnpackSlot != 0) return itemId == kPackedBox || itemId == kBoundExemptItem;
  return itemId == kPackingBox || itemId == kShopPackingBox;
}

// The kind of box is fixed at opening, and the drop rules, the text and the question follow it.
void TPackingForm::Opened() {
  const TThing* tool = BagThingAt(ToolSlot);
  ShopBox = tool != nullptr && tool->ItemId == kShopPackingBox;
}

void TPackingForm::DropPiece(int bagSlot) {
  if (Busy || ToolSlot == 0) return;
  EmptyCell(1);
  const TThing* piece = DropTarget(bagSlot);
  if (piece == nullptr) return;
  const TItemRecord record = ServiceFormsRecordOf(piece->ItemId);
  const bool equipment = record.EquipSlot >= 1 && record.EquipSlot <= 6;
  // The ordinary box wants a piece whose ValueWord is in the key table. The shop box drops that
  // condition but asks for Attr14 of 1 further down.
  if (!equipment || (!ShopBox && !IsPackingKey(record.ValueWord))) {
    return Notice("非商城裝備不適用"_b5, 3000);
  }
  if (!LockChecks(bagSlot, false)) return;
  // Attr8 bars the piece only when CrystalIndex knows its value; other values are let through.
  if (piece->Attr8 != 0 && TFItem::CrystalIndex(piece->Attr8) != 0) {
    return Notice("鑲嵌混沌結晶裝備不適用"_b5, 3000);
  }
  if (piece->LookItemId != 0) return Notice("造型裝備不適用"_b5, 3000);
  if (ShopBox && piece->Attr14 != 1) return Notice("只適用鍛造過的裝備"_b5, 3000);
  Place(1, bagSlot);
}

std::vector<TServiceForm::TPlacedText> TPackingForm::Texts() const {
  if (!ShopBox) return {};
  return {{15, 120, "只適用鍛造過的裝備"_b5, kNoteColour}};
}

std::string TPackingForm::Question(int32_t& ms) const {
  if (PieceSlots[1] == 0) return {};
  ms = 5000;
  const std::string box =
      FItem != nullptr ? FItem->GetName(ShopBox ? kBoundExemptItem : kPackedBox) : std::string();
  return "確定使用"_b5 + box + "?";
}

std::string TPackingForm::BuildPayload() const {
  // Unpacking sends the box's slot and a zero byte, so slot 9 gives the bytes 9, 0. The payload
  // has two bytes in either direction.
  if (UnpackSlot != 0) return {static_cast<char>(UnpackSlot), 0};
  if (PieceSlots[1] == 0) return {};
  return {static_cast<char>(ToolSlot), static_cast<char>(PieceSlots[1])};
}

// --- the magic boxes ---

TMagicBoxForm::TMagicBoxForm() : TServiceForm(kMagicBoxMark, 1, kMagicBoxRole) {
  Name = "TMagicBoxForm";
  SetPicture("Form_Packing", (kServiceFormsScreenWidth - 171) / 2,
             (kServiceFormsScreenHeight - 183) / 2, 171, 183, true, 0, 0, 171, 183);
  Width = 171;
  Height = 183;
  TCY_EquipImage& cell = *CellImages[1];
  cell.Name = "Item_ReduceItemSpace";
  cell.SetPosition(70, 71);
  cell.OnRightMouseDownTag = [this](int32_t) { EmptyCell(1); };
  MakePictureButton(*this, "Btn_OK_2", 38, 142, 39, 20, [this] { Confirm(); });
  MakePictureButton(*this, "Btn_Cancel_3", 93, 142, 39, 20, [this] { Hide(); })->SetHint("[ESC]");
}

void TMagicBoxForm::Draw() {
  TServiceForm::Draw();
  // The common Draw may just have hidden the window because its tool was gone; the icon must not
  // be drawn then.
  if (!Visible || CachePicDB == nullptr) return;
  const int32_t icon = CachePicIndex("Icon_MagicBox_1");
  if (icon < 0) return;
  const TPoint at = GetScreenPos();
  CachePicDB->DrawPic(icon, at.X + 26, at.Y + 4, true, 0);
}

bool TMagicBoxForm::IsTool(uint16_t itemId) const {
  return itemId == kMagicBox;
}

void TMagicBoxForm::DropPiece(int bagSlot) {
  if (Busy || ToolSlot == 0) return;
  EmptyCell(1);
  const TThing* piece = DropTarget(bagSlot);
  if (piece == nullptr || !LockChecks(bagSlot, false)) return;
  // There must be a look to undo, so an item with LookItemId 0 is refused.
  if (piece->LookItemId == 0) return Notice("非造型裝備不可使用"_b5, 3000);
  Place(1, bagSlot);
}

std::string TMagicBoxForm::Question(int32_t& ms) const {
  if (PieceSlots[1] == 0) return {};
  ms = 5000;
  return "做為造型的武器裝備將無法取回\r確定使用"_b5 + ToolName() + "?";
}

std::string TMagicBoxForm::BuildPayload() const {
  if (PieceSlots[1] == 0) return {};
  return {static_cast<char>(ToolSlot), static_cast<char>(PieceSlots[1])};
}

THighMagicBoxForm::THighMagicBoxForm() : TServiceForm(kHighMagicBoxMark, 3, kHighMagicBoxRole) {
  Name = "THighMagicBoxForm";
  SetPicture("Form_SewingKit_2", (kServiceFormsScreenWidth - 237) / 2,
             (kServiceFormsScreenHeight - 288) / 2, 237, 288, true, 0, 0, 237, 288);
  Width = 237;
  Height = 288;
  for (int c = 1; c <= 3; ++c) {
    TCY_EquipImage& cell = *CellImages[static_cast<size_t>(c)];
    cell.Name = "Item_HighReduceItemSpace";
    cell.SetPosition(37, 74 + 58 * (c - 1));
    cell.Width = 30;
    cell.Height = 30;
  }
  // Cells 2 and 3 only show what cell 1 would yield, so cell 1 alone reacts and clears all three.
  CellImages[1]->OnRightMouseDownTag = [this](int32_t) {
    for (int c = 1; c <= 3; ++c) EmptyCell(c);
  };
  MakePictureButton(*this, "Btn_confirm_1", 51, 241, 56, 20, [this] { Confirm(); });
  MakePictureButton(*this, "btn_close_1", 124, 241, 56, 20, [this] { Hide(); })->SetHint("[ESC]");
  MakePictureButton(*this, "Btn_Close_s_1", 190, 26, 18, 18, [this] { Hide(); })->SetHint("[ESC]");
}

bool THighMagicBoxForm::IsTool(uint16_t itemId) const {
  return itemId == kHighMagicBox;
}

void THighMagicBoxForm::DropPiece(int bagSlot) {
  if (Busy || ToolSlot == 0) return;
  for (int c = 1; c <= 3; ++c) EmptyCell(c);
  const TThing* piece = DropTarget(bagSlot);
  if (piece == nullptr) return;
  // The item and its look come apart into two, so at least two free slots are required; one is
  // refused.
  if (ThingManage == nullptr || ThingManage->CountFreeSlots() <= 1) {
    return Notice("空間不足無法使用"_b5, 3000);
  }
  static constexpr uint16_t kWornOut[] = {10062, 11098, 12069, 13064, 14063, 15051, 17066, 18062,
                                          19055, 20039, 21120, 22125, 23105, 24090, 25044};
  if (std::find(std::begin(kWornOut), std::end(kWornOut), piece->ItemId) != std::end(kWornOut)) {
    return Notice("不可放入已耗損裝備"_b5, 3000);
  }
  if (!LockChecks(bagSlot, false)) return;
  if (piece->LookItemId == 0) return Notice("非造型裝備不可使用"_b5, 3000);
  Place(1, bagSlot);
  // A made-up item for display only, never placed in the bag. Cell 2 shows the look as an item of
  // its own and cell 3 the piece without it; neither gets a bag slot.
  TThing look;
  look.ItemId = piece->LookItemId;
  look.Count = 1;
  ShowThing(2, look, 0);
  ShowThing(3, *piece, 0);
}

std::string THighMagicBoxForm::Question(int32_t& ms) const {
  if (PieceSlots[1] == 0) return {};
  ms = 5000;
  return "確定使用"_b5 + ToolName() + "?";
}

std::string THighMagicBoxForm::BuildPayload() const {
  // Only cell 1 stands for a real bag item, so it alone goes into the request.
  if (PieceSlots[1] == 0) return {};
  return {static_cast<char>(ToolSlot), static_cast<char>(PieceSlots[1])};
}

// --- forging ---

TReinforceForm::TReinforceForm() : TServiceForm(kReinforceMark, 1, kReinforceRole) {
  Name = "TReinforceForm";
  SetPicture("Form_Reinforce_1", (kServiceFormsScreenWidth - 207) / 2,
             (kServiceFormsScreenHeight - 345) / 2, 207, 345, true, 0, 0, 207, 345);
  Width = 207;
  Height = 345;
  TCY_EquipImage& cell = *CellImages[1];
  cell.Name = "Item_ReinforceSpace";
  cell.SetPosition(89, 185);
  cell.OnRightMouseDownTag = [this](int32_t) { EmptyCell(1); };
  MakePictureButton(*this, "Btn_OK_2", 57, 307, 39, 20, [this] { Confirm(); });
  MakePictureButton(*this, "Btn_Cancel_3", 112, 307, 39, 20, [this] { Hide(); })->SetHint("[ESC]");
  MakePictureButton(*this, "Btn_Close_s_1", 157, 26, 18, 18, [this] { Hide(); })->SetHint("[ESC]");
}

bool TReinforceForm::IsTool(uint16_t itemId) const {
  // Many items can be the tool here, and their index decides below which levels they work on.
  return TFItem::GetReinforceItemIndex(itemId) != 0;
}

// The piece is judged together with the stone in the tool slot. Level limits come before the rules
// about the piece itself, so a piece failing both gets the level notice.
void TReinforceForm::DropPiece(int bagSlot) {
  if (Busy || ToolSlot == 0) return;
  EmptyCell(1);
  const TThing* piece = DropTarget(bagSlot);
  const TThing* stone = BagThingAt(ToolSlot);
  if (piece == nullptr || stone == nullptr) return;
  const TItemRecord record = ServiceFormsRecordOf(piece->ItemId);
  const int stoneIndex = TFItem::GetReinforceItemIndex(stone->ItemId);
  const int level = piece->ForgeLevel;
  if (record.EquipSlot < 1 || record.EquipSlot > 5) return Notice("非裝備類不可使用"_b5, 1000);
  if (FItem->IsShopEquipment(piece->ItemId)) return Notice("商城裝備不可使用"_b5, 3000);
  // The forging limit is told for every stone, before the stones' own ranges.
  if (level >= 200) return Notice("已達鍛造上限"_b5, 1000);
  // Stones 1 to 8 and 16 to 23 work below level 100, all others from 100 up.
  const bool below100 =
      (stoneIndex >= 1 && stoneIndex <= 8) || (stoneIndex >= 16 && stoneIndex <= 23);
  if (below100) {
    // Stones 7 and 22 stop earlier: at level 98 they are refused, while stone 8 still works at 99.
    const int limit = stoneIndex == 7 || stoneIndex == 22 ? 98 : 100;
    if (level >= limit) return Notice("裝備鍛造達100(含)以上，無法使用"_b5, 3000);
  } else {
    if (level < 100) return Notice("裝備鍛造未達100(含)以上，無法使用"_b5, 3000);
    // Stone 15 works from 100 to 198; the other high stones also take 199.
    if (stoneIndex == 15 && level >= 199) return Notice("裝備鍛造已達199，無法使用"_b5, 3000);
  }
  if (record.Owner != 0) return Notice("專屬裝備不可鍛造"_b5, 1000);
  if ((record.Flags & 0x200) != 0) return Notice("此物品不可鍛造"_b5, 1000);
  // An effect word of 0 or 250 counts as no effect. One real effect is enough: 0 and 12 pass, 0
  // and 250 do not.
  const auto blank = [](uint32_t word) { return word == 0 || word == 250; };
  if (blank(record.Effect1) && blank(record.Effect2)) return Notice("此物品不可鍛造"_b5, 1000);
  if (record.TimeLimit != 0) return Notice("時效性物品無法鍛造"_b5, 1000);
  if (!LockChecks(bagSlot, false)) return;
  Place(1, bagSlot);
}

std::vector<TServiceForm::TPlacedText> TReinforceForm::Texts() const {
  std::vector<TPlacedText> texts;
  if (BagThingAt(ToolSlot) == nullptr) return texts;
  // The stone's name is centred on x 103; the level below it ends at x 132, so more digits grow to
  // the left.
  texts.push_back({103, 60, ToolName(), kNoteColour, TAlign::Centre});
  // Slot 0 means no piece, so it is tested along with the pointer.
  if (const TThing* piece = BagThingAt(PieceSlots[1]); piece != nullptr && PieceSlots[1] != 0) {
    texts.push_back({132, 81, "+" + std::to_string(piece->ForgeLevel), kNoteColour, TAlign::Right});
  }
  return texts;
}

std::string TReinforceForm::Question(int32_t& ms) const {
  const TThing* piece = BagThingAt(PieceSlots[1]);
  const TThing* stone = BagThingAt(ToolSlot);
  if (piece == nullptr || stone == nullptr || PieceSlots[1] == 0) return {};
  ms = 5000;
  const int stoneIndex = TFItem::GetReinforceItemIndex(stone->ItemId);
  std::string text;
  // The warning about trading is added only for stones 16 to 23 and only while Attr14 is still 0.
  if (stoneIndex >= 16 && stoneIndex <= 23 && piece->Attr14 == 0) {
    text = "鍛煉後將變成不可直接交易狀態\r"_b5;
  }
  return text + "確定使用"_b5 + ToolName() + "?";
}

std::string TReinforceForm::BuildPayload() const {
  if (PieceSlots[1] == 0) return {};
  return {static_cast<char>(ToolSlot), static_cast<char>(PieceSlots[1])};
}

// Writes the answer's level and Attr14 into the bag item, then reports the change and ends the
// round. The slot comes from the message, not from the window's cell.
void TReinforceForm::RevForged(uint8_t bagSlot, uint8_t level, uint8_t attr14) {
  TThing* piece = BagThingAt(bagSlot);
  if (piece == nullptr) return;
  const int old = piece->ForgeLevel;
  piece->ForgeLevel = level;
  piece->Attr14 = attr14;
  // The outcome is read from the levels: 120 to 121 is a success, while 120 to 120 or to 119 is a
  // failure.
  const bool up = level > old;
  Notice(piece->GetName() + (up ? std::string("鍛造成功"_b5) : std::string("鍛造失敗"_b5)) + "#R(" +
             std::to_string(old) + "->" + std::to_string(level) + ")/#R",
         3000);
  PlayServiceSound(up ? "sound\\SEB0300.wav" : "sound\\wav1607.wav");
  Done();
}

// --- installing ---

namespace {

// Takes the rest of the message as raw bytes, copied so that the handlers can read them by
// position.
struct TRest {
  std::string Bytes;
  void Read(TMessageView& m) { Bytes = std::string(m.Rest(m.cursor())); }
};

// A position past the end reads as 0, so a short message cannot cause a read outside the string.
uint8_t At(const std::string& bytes, size_t n) {
  return n < bytes.size() ? static_cast<uint8_t>(bytes[n]) : uint8_t{0};
}

// The first byte says which window is answered and how: 1 and 2 the sewing kit, 3 and 4 the magic
// box, 5 and 6 the high one. The odd codes are the successes.
void RevStyling(const TMessageContext&, const TRest& r) {
  if (r.Bytes.empty()) return;
  const uint8_t code = At(r.Bytes, 0);
  switch (code) {
    case 1: {
      // A success needs four bytes: the code, the bag slot and the two bytes of the look.
      if (r.Bytes.size() < 4) return;
      TThing* piece = BagThingAt(At(r.Bytes, 1));
      if (piece == nullptr) return;
      // The look comes low byte first: 0x64 then 0x53 gives 0x5364, which is 21348.
      piece->LookItemId = static_cast<uint16_t>(At(r.Bytes, 2) | At(r.Bytes, 3) << 8);
      if (HL_SewingKitForm != nullptr) HL_SewingKitForm->Done();
      PlayServiceSound("sound\\wav0152.wav");
      return Notice("設定造型成功"_b5, 2000);
    }
    case 2:
      if (HL_SewingKitForm != nullptr) HL_SewingKitForm->Done();
      return Notice("設定造型失敗"_b5, 2000);
    case 3:
    case 4:
      Notice(code == 3 ? std::string("造型還原"_b5) : std::string("造型還原失敗"_b5), 3000);
      if (MagicBoxForm != nullptr) MagicBoxForm->Done();
      return;
    case 5:
    case 6:
      Notice(code == 5 ? std::string("造型還原"_b5) : std::string("造型還原失敗"_b5), 3000);
      if (HighMagicBoxForm != nullptr) HighMagicBoxForm->Done();
      return;
    default:
      return;
  }
}

void RevPacked(const TMessageContext&, const TRest& r) {
  if (At(r.Bytes, 0) != 1) return;
  Notice("包裝完成"_b5, 3000);
  if (PackingForm != nullptr) {
    // Reset does not touch this member, so it is cleared here; otherwise the window would go on
    // accepting only packed boxes as its tool.
    PackingForm->UnpackSlot = 0;
    PackingForm->Done();
  }
}

void RevForging(const TMessageContext&, const TRest& r) {
  if (r.Bytes.empty()) return;
  const uint8_t code = At(r.Bytes, 0);
  if (code == 1) {
    // Code 1 carries slot, level and Attr14, and RevForged works out success or failure from the
    // level. Code 2 is a failure that leaves the item as it was.
    if (r.Bytes.size() < 4 || !TThingStore<kBagSlots>::Holds(At(r.Bytes, 1))) return;
    if (ReinforceForm != nullptr) {
      ReinforceForm->RevForged(At(r.Bytes, 1), At(r.Bytes, 2), At(r.Bytes, 3));
    }
  } else if (code == 2) {
    Notice("鍛造失敗"_b5, 3000);
    if (ReinforceForm != nullptr) ReinforceForm->Done();
  }
}

// A packed box used: the question to open it, which sends the unpack request on yes.
void UsePackedBox(uint8_t slot) {
  const TThing* box = BagThingAt(slot);
  // Attr15 is the id of the item packed inside, so 0 means there is nothing to open.
  if (box == nullptr || box->Attr15 == 0 || PackingForm == nullptr || PackingForm->Busy) return;
  const uint16_t word20 = ServiceFormsRecordOf(box->Attr15).ValueWord;
  if (box->ItemId != kBoundExemptItem && !IsPackingKey(word20)) return;
  AskTimed("打開包裝盒後，物品將不能交易\r確定嗎? "_b5, 5000, [slot] {
    if (PackingForm == nullptr || PackingForm->Busy) return;
    // Reset comes first because it zeroes ToolSlot. Send then needs both slots: ToolSlot to start
    // at all, UnpackSlot to choose the unpacking payload. The window itself is not shown for this.
    PackingForm->Reset();
    PackingForm->UnpackSlot = slot;
    PackingForm->ToolSlot = slot;
    PackingForm->Send();
  });
}

}  // namespace

void InstallServiceWindows() {
  SetWindowMaker("THL_SewingKitForm", HL_SewingKitForm);
  SetWindowMaker("TPackingForm", PackingForm);
  SetWindowMaker("TMagicBoxForm", MagicBoxForm);
  SetWindowMaker("THighMagicBoxForm", HighMagicBoxForm);
  SetWindowMaker("TReinforceForm", ReinforceForm);
  JoinServiceSeams();
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kServiceWindows, [] {
    // Closing the work forms resets the windows that exist, which takes their marks off the bag
    // and drops any wait for an answer.
    for (TServiceForm* form : std::initializer_list<TServiceForm*>{
             HL_SewingKitForm, PackingForm, MagicBoxForm, HighMagicBoxForm, ReinforceForm}) {
      if (form != nullptr) form->Reset();
    }
  });
}

namespace {

// The item service windows, each opened by its own items.
void OpenServiceWindow(uint8_t slot, uint16_t itemId) {
  // Both items share one window, told apart by Mode, which also selects the picture and the
  // accepted tool.
  if (itemId == kSewingKit || itemId == kWeaponMold) {
    if (HL_SewingKitForm == nullptr) return;
    const uint8_t mode = itemId == kWeaponMold ? 2 : 1;
    // Another mode clears both cells.
    if (HL_SewingKitForm->Mode != mode && !HL_SewingKitForm->Busy) HL_SewingKitForm->Reset();
    // Set before OpenWithTool, whose tool check reads it.
    HL_SewingKitForm->Mode = mode;
    HL_SewingKitForm->SetPicture(mode == 2 ? "Form_WeaponMold_1" : "Form_SewingKit_1",
                                 HL_SewingKitForm->Left, HL_SewingKitForm->Top, 237, 288, true, 0,
                                 0, 237, 288);
    return HL_SewingKitForm->OpenWithTool(slot);
  }
  // A packed box goes straight to its question and opens no window.
  if (itemId == kPackedBox || itemId == kBoundExemptItem) return UsePackedBox(slot);
  if (itemId == kFuelTankItem) {
    if (StoreTankForm != nullptr) StoreTankForm->UseTank(slot);
    return;
  }
  if (itemId == kPackingBox || itemId == kShopPackingBox) {
    if (PackingForm != nullptr) PackingForm->OpenWithTool(slot);
    return;
  }
  if (itemId == kMagicBox) {
    if (MagicBoxForm != nullptr) MagicBoxForm->OpenWithTool(slot);
    return;
  }
  if (itemId == kHighMagicBox) {
    if (HighMagicBoxForm == nullptr) return;
    // The same room test as on a drop, made here so that the window does not open in vain.
    if (ThingManage == nullptr || ThingManage->CountFreeSlots() <= 1) {
      return Notice("空間不足無法使用"_b5, 3000);
    }
    return HighMagicBoxForm->OpenWithTool(slot);
  }
  // The forging stones have no fixed id here, so they are looked up last; an item that matches
  // nothing is ignored.
  if (TFItem::GetReinforceItemIndex(itemId) != 0 && ReinforceForm != nullptr) {
    ReinforceForm->OpenWithTool(slot);
  }
}

}  // namespace

void JoinServiceSeams() {
  // Items with fixed ids are registered one by one, the forging items by a test on their index.
  // All lead to OpenServiceWindow, which must have a branch for whatever is added here.
  for (const uint16_t item : {kSewingKit, kWeaponMold, kPackedBox, kBoundExemptItem, kFuelTankItem,
                              kPackingBox, kShopPackingBox, kMagicBox, kHighMagicBox})
    RegisterItemWindow(item, OpenServiceWindow, "item windows");
  // The forging items are the ones the item table gives a forging index.
  RegisterItemWindows([](uint16_t item) { return TFItem::GetReinforceItemIndex(item) != 0; },
                      OpenServiceWindow, "item windows");
  // These hooks carry a drop from the bag to its window. The pointer is tested at the time of the
  // drop, not at joining, so a window made later is still reached.
  ItemRuleNeighbours.SewingKitStore = [](uint8_t slot, int target) {
    if (HL_SewingKitForm != nullptr) HL_SewingKitForm->DropPiece(slot, target);
  };
  ItemRuleNeighbours.PackingTake = [](uint8_t slot) {
    if (PackingForm != nullptr) PackingForm->DropPiece(slot);
  };
  ItemRuleNeighbours.MagicBoxTake = [](uint8_t slot) {
    if (MagicBoxForm != nullptr) MagicBoxForm->DropPiece(slot);
  };
  ItemRuleNeighbours.HighMagicBoxTake = [](uint8_t slot) {
    if (HighMagicBoxForm != nullptr) HighMagicBoxForm->DropPiece(slot);
  };
  ItemRuleNeighbours.ReinforceTake = [](uint8_t slot) {
    if (ReinforceForm != nullptr) ReinforceForm->DropPiece(slot);
  };
}

// Builders write what Send has stored, and handlers take the answers. A builder returns false when
// its window or payload is missing.
void InstallServiceMessages(TFConnect& connect) {
  connect.RegisterBuilder(kItemMajor, 105, [](TMessageWriter& m, uint8_t, int32_t variant) {
    // The variant selects the window whose payload is sent and is also written as the first byte.
    // The casts give the branches one common type.
    const TServiceForm* form = variant == 1   ? static_cast<const TServiceForm*>(HL_SewingKitForm)
                               : variant == 2 ? static_cast<const TServiceForm*>(MagicBoxForm)
                               : variant == 3 ? static_cast<const TServiceForm*>(HighMagicBoxForm)
                                              : nullptr;
    if (form == nullptr || form->Payload.empty()) return false;
    m.Byte(static_cast<uint8_t>(variant));
    m.Bytes(form->Payload);
    return true;
  });
  connect.RegisterBuilder(kItemMajor, 112, [](TMessageWriter& m, uint8_t, int32_t variant) {
    if (PackingForm == nullptr || PackingForm->Payload.empty() || (variant != 1 && variant != 2)) {
      return false;
    }
    m.Byte(static_cast<uint8_t>(variant));
    m.Bytes(PackingForm->Payload);
    return true;
  });
  // Forging has no variants, so the payload goes out without a leading byte.
  connect.RegisterBuilder(kItemMajor, 121, [](TMessageWriter& m, uint8_t, int32_t) {
    if (ReinforceForm == nullptr || ReinforceForm->Payload.empty()) return false;
    m.Bytes(ReinforceForm->Payload);
    return true;
  });
  // Only the styling answer shares its request's number. Packing is sent as 112 and answered by
  // 107 or 205; forging is sent as 121 and answered by 210.
  connect.RegisterHandler(kItemMajor, 105, Decoded<TRest>(RevStyling));
  connect.RegisterHandler(kItemMajor, 107, Decoded<TRest>(RevPacked));
  connect.RegisterHandler(kItemMajor, 205, Decoded<TRest>(RevPacked));
  connect.RegisterHandler(kItemMajor, 210, Decoded<TRest>(RevForging));
}
