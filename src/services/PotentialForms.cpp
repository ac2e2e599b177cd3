/*
 * Runs the two windows that raise a character's potential with a stone or set a pet's back to
 * zero, from the item's use in the bag to the server's reply. The item's use hands over a stone
 * kind or a bag slot and calls Show, which resets the shared state, fills the rows, lets the
 * window take its own part in Started and selects the first row. Confirm checks the choice; the
 * send step checks again, and the message builder then reads the two request bytes from the
 * window. Potential changes on the figure only in the result methods, after which each visible
 * window showing that pet selects its row again.
 */
#include "services/PotentialForms.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/PetMessageNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/MainChecks.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "items/LookPreviews.h"
#include "items/Se_EquipForm2.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "platform/clock.h"
#include "shell/DZ_Loader.h"
#include "shell/FightState.h"
#include "shell/HandlerNeeds.h"
#include "sound/SoundManage.h"
#include "support/GameRules.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"

// Both pointers can be null, so the question callbacks, the item uses and the message code test
// them each time before use.
TPotentialForm* PotentialForm = nullptr;
TPotentialReturnForm* PotentialReturnForm = nullptr;

namespace {

constexpr int32_t kPotentialWidth = 299;
constexpr int32_t kPotentialRefusalMs = 2000;
constexpr int32_t kQuestionMs = 5000;
constexpr int kStoneCountMost = 999;
// Bounds both the keys 1..4 walked for the list and the pet slots 1..4 accepted as targets.
constexpr int kPetKeys = 4;
const char* const kGrewSound = "sound\\SEB0300.wav";
const char* const kStoneSound = "sound\\wav0152.wav";

// Only shows the notice. It stops nothing, so the caller has to return by itself.
void Refuse(const std::string& text) {
  SystemNotice(text, kPotentialRefusalMs);
}

// The character of a target: 0 the player, 1..4 a pet slot; null when there is none.
THuman* TargetFigure(int target) {
  if (g_Player == nullptr) return nullptr;
  if (target == 0) return g_Player;
  return target >= 1 && target <= kPetKeys ? g_Player->Pet(target) : nullptr;
}

TFollowNpc* PetOf(int slot) {
  return g_Player != nullptr && slot >= 1 && slot <= kPetKeys ? g_Player->Pet(slot) : nullptr;
}

uint16_t PetNpc(const TFollowNpc& pet) {
  return static_cast<uint16_t>(pet.Id);
}

// Index 0 is the NPC table's answer for an unknown id, so real records start at 1.
bool KnownNpc(uint16_t npcId) {
  return FNpc != nullptr && npcId != 0 && FNpc->IndexOfId(npcId) != 0;
}

// Clamped so that a potential above 12 reads the last step's bonus instead of running past the
// table: 20 gives the entry of 12.
uint16_t Bonus(uint8_t potential) {
  return PotentialLevelBonus[std::min<uint8_t>(potential, kPotentialMost)];
}

std::string ItemName(uint16_t itemId) {
  return FItem != nullptr ? FItem->GetName(itemId) : std::string();
}

// The first bag slot 1..50 holding the item with a count, unlocked and free of the locks.
int UsableSlotOf(uint16_t itemId) {
  if (ThingManage == nullptr) return 0;
  for (int slot = 1; slot <= kBagSlots; ++slot)
    if (BagItemIdAt(slot) == itemId && ThingManage->CheckSlotLocked(slot, false, 0) == 0 &&
        ThingManage->IsSlotFree(slot))
      return slot;
  return 0;
}

// The marks run clockwise from just right of the top, and mark i belongs to potential i + 1.
constexpr TDialMarks kRaiseMarks = {{{201, 259},
                                     {230, 277},
                                     {245, 305},
                                     {245, 337},
                                     {230, 367},
                                     {201, 385},
                                     {167, 385},
                                     {138, 367},
                                     {123, 337},
                                     {123, 305},
                                     {138, 277},
                                     {167, 259}}};
// The raise window's ring moved by (6, -38): (201, 259) becomes (207, 221). The preview and
// attribute points below differ between the windows by the same shift, so a window's ring, figure
// and attributes have to move together.
constexpr TDialMarks kResetMarks = {{{207, 221},
                                     {236, 239},
                                     {251, 267},
                                     {251, 299},
                                     {236, 329},
                                     {207, 347},
                                     {173, 347},
                                     {144, 329},
                                     {129, 299},
                                     {129, 267},
                                     {144, 239},
                                     {173, 221}}};
constexpr int32_t kCountsPerFlameFrame = 3;  // frames of the counter per picture frame
constexpr int32_t kPotentialPreviewObject = -2;
constexpr uint8_t kPotentialPreviewPose = 49;
constexpr uint8_t kPotentialStandingPetPose = 11;
constexpr size_t kPotentialNpcSizeByte = 56;
constexpr size_t kPotentialNpcKindByte = 83;
// The rows' panels: the first at (32, 78), one every 34 pixels.
constexpr TPoint kPotentialFirstRow{32, 78};
constexpr int32_t kPotentialRowStep = 34;
// Where each window draws its figure (before the offset) and its first attribute line.
constexpr TPoint kPotentialRaisePreviewAt{193, 349};
constexpr TPoint kPotentialResetPreviewAt{199, 311};
constexpr TPoint kPotentialRaiseAttributesAt{60, 258};
constexpr TPoint kPotentialResetAttributesAt{66, 220};
constexpr int32_t kPotentialAttributeStep = 16;
constexpr int32_t kPotentialBonusGap = 26;  // from the attribute to its bonus
constexpr TPoint kPotentialStoneCellAt{56, 366};
constexpr int32_t kPotentialStoneCellSize = 30;

// Yields 0 for a missing table, an unknown NPC or a record too short for the offset. 0 is also an
// ordinary value, so such an NPC is treated as one of size 0 and kind 0.
uint8_t PotentialNpcByte(uint16_t npcId, size_t at) {
  if (FNpc == nullptr || npcId == 0) return 0;
  const uint16_t index = FNpc->IndexOfId(npcId);
  if (index == 0) return 0;
  const std::string_view record = FNpc->RecordBytes(index);
  return at < record.size() ? static_cast<uint8_t>(record[at]) : uint8_t{0};
}

// Measures with the default style. The texts are drawn in that style with at most the colour
// changed, which is what keeps the right-aligned ones in place.
int32_t PotentialTextWidth(const std::string& text) {
  return TextWidth(text, TTextStyle{});
}

}  // namespace

// Each mark comes before its flame because the pieces are drawn in list order and the flame lies
// on top. Potential 3 with `showsNext` gives eight pieces: marks 0 to 2 with large flames, then
// mark 3 with the small one. Potential 12 gives 24 pieces and has no next mark.
std::vector<TDialPiece> PotentialDial(const TDialMarks& marks, uint8_t potential,
                                      const std::array<uint8_t, kPotentialMarks>& counters,
                                      bool showsNext) {
  std::vector<TDialPiece> pieces;
  const int lit = std::min<int>(potential, kPotentialMarks);
  for (int i = 0; i < lit; ++i) {
    const TPoint m = marks[static_cast<size_t>(i)];
    // A counter of 7 gives 7 / 3 = 2, so the large flame's cell starts at x = 32. The counters
    // 0..11 thus run through the four frames, three counts each.
    const int32_t frame = counters[static_cast<size_t>(i)] / kCountsPerFlameFrame % 4;
    pieces.push_back({"Icon_PotentialMark_1", m, {}});
    pieces.push_back({"PotentialFire1", {m.X + 2, m.Y - 11}, Bounds(frame * 16, 0, 16, 26)});
  }
  if (showsNext && lit < kPotentialMarks) {
    const TPoint m = marks[static_cast<size_t>(lit)];
    const int32_t frame = counters[static_cast<size_t>(lit)] / kCountsPerFlameFrame % 4;
    pieces.push_back({"Icon_PotentialMark_1", m, {}});
    pieces.push_back({"PotentialFire2", {m.X + 7, m.Y + 1}, Bounds(frame * 8, 0, 8, 14)});
  }
  return pieces;
}

void AdvanceDial(std::array<uint8_t, kPotentialMarks>& counters, uint8_t potential,
                 bool showsNext) {
  // Has to cover the same marks as PotentialDial. At potential 3 with the next mark shown,
  // counters 0 to 3 advance and the others stand still; at 12 the minimum keeps the index inside
  // the array.
  const int drawn = std::min<int>(potential + (showsNext ? 1 : 0), kPotentialMarks);
  for (int i = 0; i < drawn; ++i) {
    uint8_t& counter = counters[static_cast<size_t>(i)];
    counter = counter >= kPotentialMarks - 1 ? 0 : static_cast<uint8_t>(counter + 1);
  }
}

// Size 1 moves the figure up by a fifth of its height, rounded: a height of 93 gives -19. Size 0
// moves it down by what exceeds 90 (kind 0) or 128 (kind 1), so kind 0 at height 100 gives 10 and
// at 90 gives 0. Other sizes, and other kinds at size 0, are not moved.
int32_t PotentialPreviewOffset(uint8_t sizeByte, uint8_t kindByte, int32_t height) {
  if (sizeByte == 1) return -static_cast<int32_t>(std::lround(height * 0.2));
  if (sizeByte != 0) return 0;
  const int32_t tallest = kindByte == 0 ? 90 : kindByte == 1 ? 128 : 0;
  return tallest != 0 && height > tallest ? height - tallest : 0;
}

// Centres the window on an 800 x 600 screen: a height of 520 puts it at (250, 40). The OK button
// is left to the derived constructors, since its action is their own Confirm. `marks` is copied,
// so the window does not depend on the caller's array.
TPotentialBase::TPotentialBase(const char* name, const char* skin, int32_t height,
                               int32_t buttonsTop, bool withPlayer, const TDialMarks& marks)
    : Preview(std::make_unique<THuman>(kPotentialPreviewObject)),
      withPlayer_(withPlayer),
      marks_(marks) {
  Name = name;
  SetVisible(false);
  SetPicture(skin, (800 - kPotentialWidth) / 2, (600 - height) / 2, kPotentialWidth, height, false,
             0, 0, 0, 0);
  Width = kPotentialWidth;
  Height = height;
  MakePictureButton(
      *this, "Btn_Close_s_1", 249, 26, 18, 18, [this] { Hide(); }, "[ESC]");
  MakePictureButton(
      *this, "Btn_Cancel_1", 163, buttonsTop, 56, 20, [this] { Hide(); }, "[ESC]");
}

void TPotentialBase::Show() {
  // The fight test comes before any state is touched, and Hide also closes a window that was
  // already open.
  if (g_Player != nullptr && IsFighting(g_Player->InFight)) {
    Refuse("戰鬥中不可使用"_b5);
    Hide();
    return;
  }
  ShownPotential = 0;
  // Cleared before SelectRow because that method changes nothing when row 0 has no figure. With an
  // empty list the window then shows zeros rather than the values of the last opening.
  SelectedRow = 0;
  ShownAttributes = {};
  RequestSlot = 0;
  RequestTarget = 0;
  FillTargetList();
  // Each flame starts at its own random count, so the flames do not flicker in step.
  for (uint8_t& counter : FrameCounters)
    counter = static_cast<uint8_t>(platform::GetClock().Random(kPotentialMarks));
  // Started runs once the list is filled and before the window is shown; it is where the derived
  // window takes over what the item's use left for it.
  Started();
  SelectRow(0);
  TSe_Form::Show();
}

// Rebuilds the rows only. The selection and the shown values stay as they are until SelectRow is
// called.
void TPotentialBase::FillTargetList() {
  rows_.clear();
  if (withPlayer_) rows_.push_back(0);
  if (g_Player == nullptr) return;
  for (int key = 1; key <= kPetKeys; ++key) {
    // Keys and slots are different numbers: the list is ordered by key, but the row stores the
    // slot, which is also what the request and the replies carry.
    const int slot = g_Player->PetSlotByKey(key);
    const TFollowNpc* pet = PetOf(slot);
    if (pet == nullptr) continue;
    if (!KnownNpc(PetNpc(*pet))) break;
    if (FNpc->GetMercenary(PetNpc(*pet)) != 0) continue;
    rows_.push_back(static_cast<uint8_t>(slot));
  }
}

int TPotentialBase::RowSlot(int row) const {
  return row >= 0 && row < Rows() ? rows_[static_cast<size_t>(row)] : -1;
}

int TPotentialBase::RowOf(int slot) const {
  for (int row = 0; row < Rows(); ++row)
    if (rows_[static_cast<size_t>(row)] == slot) return row;
  return -1;
}

// The raise window alone shows the small flame on the next mark, so `withPlayer_` doubles as that
// switch.
std::vector<TDialPiece> TPotentialBase::Dial() const {
  return PotentialDial(marks_, ShownPotential, FrameCounters, withPlayer_);
}

// Defined here, where THuman is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete the preview.
TPotentialBase::~TPotentialBase() = default;

// Builds the texts without drawing them, in window coordinates. A row whose figure is gone is left
// blank; the rows below keep their places, since y comes from the row number: row 1 has its panel
// at 78 + 34 = 112 and its text at 120.
std::vector<TPotentialText> TPotentialBase::Texts() const {
  std::vector<TPotentialText> texts;
  for (int row = 0; row < Rows(); ++row) {
    const THuman* figure = TargetFigure(RowSlot(row));
    if (figure == nullptr) continue;
    const TPoint panel{kPotentialFirstRow.X, kPotentialFirstRow.Y + kPotentialRowStep * row};
    const int32_t y = panel.Y + 8;
    texts.push_back({{panel.X + 38, y}, figure->Name, kPotentialTextColour});
    const std::string level = std::to_string(figure->Level);
    texts.push_back({{panel.X + 165 - PotentialTextWidth(level), y}, level, kPotentialTextColour});
    const std::string most = "/" + std::to_string(kPotentialMost);
    // The potential is laid out from the right: "/12" ends at panel x + 228 and the number ends
    // where the "/" begins. The two are separate texts because only the number is red.
    const int32_t mostAt = panel.X + 228 - PotentialTextWidth(most);
    const std::string potential =
        std::to_string(std::min<uint8_t>(figure->PotentialLevel, kPotentialMost));
    texts.push_back({{mostAt - PotentialTextWidth(potential), y}, potential, kPotentialRed});
    texts.push_back({{mostAt, y}, most, kPotentialTextColour});
  }
  if (RowSlot(SelectedRow) < 0) return texts;
  // The lines count from 1, so the first attribute stands one step below the point: 258 + 16 = 274
  // in the raise window.
  const TPoint first = withPlayer_ ? kPotentialRaiseAttributesAt : kPotentialResetAttributesAt;
  const std::string bonus = std::to_string(Bonus(ShownPotential));
  for (int i = 1; i <= 5; ++i) {
    const int32_t y = first.Y + kPotentialAttributeStep * i;
    texts.push_back({{first.X, y},
                     std::to_string(ShownAttributes[static_cast<size_t>(i - 1)]),
                     kPotentialTextColour});
    // The raise window shows the bonus even at potential 0. The reset window shows what would be
    // lost, so it leaves the figure out when there is no potential to lose.
    if (withPlayer_)
      texts.push_back({{first.X + kPotentialBonusGap, y}, "+" + bonus, kPotentialRed});
    else if (ShownPotential > 0)
      texts.push_back({{first.X + kPotentialBonusGap, y}, "-" + bonus, kPotentialBlue});
  }
  return texts;
}

void TPotentialBase::DrawTexts() const {
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  for (const TPotentialText& t : Texts()) {
    style.Foreground = t.Colour;
    DrawText(*surface, at.X + t.At.X, at.Y + t.At.Y, t.Text, style);
  }
}

// The preview is a separate figure, so its pose and position can change without touching the real
// character. The offset is cleared first because the player's branch returns without setting one.
void TPotentialBase::TakePreview(const THuman& figure, int slot) {
  THuman& preview = *Preview;
  PreviewOffset = 0;
  if (slot == 0) {
    preview.CopyLookFromPlayer();
    preview.SetPose(kPotentialPreviewPose);
    return;
  }
  preview.Assign(figure);
  const auto npc = static_cast<uint16_t>(figure.Id);
  const uint8_t kind = PotentialNpcByte(npc, kPotentialNpcKindByte);
  preview.SetPose(kind != 0 ? kPotentialStandingPetPose : kPotentialPreviewPose);
  // The height is taken last, from the preview after its look and pose are set.
  PreviewOffset = PotentialPreviewOffset(PotentialNpcByte(npc, kPotentialNpcSizeByte), kind,
                                         preview.GetPictureHeight());
}

// Draws back to front: window, figure, texts, dial. The flames advance by one count per visible
// draw, so their speed follows the drawing rate and they stand still while the window is hidden.
void TPotentialBase::Draw() {
  TSe_Form::Draw();
  if (!Visible) return;
  const TPoint at = GetScreenPos();
  if (const int slot = RowSlot(SelectedRow); slot >= 0) {
    const TPoint place = withPlayer_ ? kPotentialRaisePreviewAt : kPotentialResetPreviewAt;
    THuman& preview = *Preview;
    // The preview keeps screen coordinates, so they are set again from the window's place at every
    // draw.
    preview.PosX = preview.ScreenX = at.X + place.X;
    preview.PosY = preview.ScreenY = at.Y + place.Y + PreviewOffset;
    if (slot == 0) {
      if (Twb_MemSur* back = DrawableBackSurface())
        preview.Draw(*back, TFigureDrawOptions{0, 1, 0, 255});
    } else {
      DrawNpcLook(preview);
    }
  }
  DrawTexts();
  for (const TDialPiece& piece : Dial()) {
    const int32_t pic = CachePicIndex(piece.Picture);
    // An empty source rectangle marks a whole picture, as the dial's marks have; flames carry a
    // cell.
    if (piece.Source == TRect{}) {
      DrawCachePicture(pic, at.X + piece.At.X, at.Y + piece.At.Y);
    } else {
      DrawPicPiece(pic, piece.Source, at.X + piece.At.X, at.Y + piece.At.Y);
    }
  }
  AdvanceDial(FrameCounters, ShownPotential, withPlayer_);
}

// Also serves as the refresh after a reply, by selecting the same row again. A row without a
// figure leaves the old selection and all shown values untouched.
void TPotentialBase::SelectRow(int row) {
  const THuman* figure = TargetFigure(RowSlot(row));
  if (figure == nullptr) return;
  SelectedRow = row;
  TakePreview(*figure, RowSlot(row));
  ShownPotential = std::min<uint8_t>(figure->PotentialLevel, kPotentialMost);
  // The figure's attributes already contain the bonus, so it is taken off here and shown beside
  // them. With a bonus of 10, a Str of 60 appears as 50 and "+10" in the raise window.
  const int32_t bonus = Bonus(ShownPotential);
  ShownAttributes = {figure->Str - bonus, figure->Con - bonus, figure->Int - bonus,
                     figure->Wis - bonus, figure->Agi - bonus};
}

TPotentialForm::TPotentialForm()
    : TPotentialBase("TPotentialForm", "Form_Potential_1", 520, 473, true, kRaiseMarks) {
  OkButton = MakePictureButton(*this, "btn_ok_1", 87, 473, 56, 20, [this] { Confirm(); });
}

// A kind outside the stone table falls back to 0, which keeps every later
// `kPotentialStones[StoneKind]` in range. The handed kind is used up here, and each opening asks
// for confirmation afresh.
void TPotentialForm::Started() {
  StoneKind = HandedKind < kPotentialStones.size() ? HandedKind : 0;
  HandedKind = 0;
  ConfirmedOnce = false;
}

// Adds up the counts of the usable slots only; a locked stack adds nothing. The cap applies after
// the sum, so 600 and 500 show as 999.
int TPotentialForm::StoneCount() const {
  if (ThingManage == nullptr) return 0;
  const uint16_t stone = kPotentialStones[StoneKind];
  int count = 0;
  for (int slot = 1; slot <= kBagSlots; ++slot)
    if (BagItemIdAt(slot) == stone && ThingManage->CheckSlotLocked(slot, false, 0) == 0 &&
        ThingManage->IsSlotFree(slot))
      count += BagThingAt(slot)->Count;
  return std::min(count, kStoneCountMost);
}

// The cell is drawn after the base window so that it lies on top. The count ends at the cell's
// right edge, x = 56 + 30 = 86 in the window, whatever its number of digits.
void TPotentialForm::Draw() {
  TPotentialBase::Draw();
  if (!Visible) return;
  const TPoint at = GetScreenPos();
  const uint16_t stone = kPotentialStones[StoneKind];
  if (FItem != nullptr && CachePicDB != nullptr) {
    const int32_t icon = FItem->GetIconIndex(stone);
    if (icon >= 0)
      CachePicDB->DrawPic(icon, at.X + kPotentialStoneCellAt.X, at.Y + kPotentialStoneCellAt.Y,
                          true);
  }
  if (Twb_MemSur* surface = DrawableBackSurface()) {
    const std::string count = std::to_string(StoneCount());
    DrawText(*surface,
             at.X + kPotentialStoneCellAt.X + kPotentialStoneCellSize - PotentialTextWidth(count),
             at.Y + kPotentialStoneCellAt.Y + kPotentialStoneCellSize - 12, count, TTextStyle{});
  }
  if (OkButton != nullptr && !OkButton->Visible)
    DrawCachePicture(CachePicIndex("icon_Confirm_1"), at.X + OkButton->Left, at.Y + OkButton->Top);
}

// The button's visibility is settled anew on each call, before the base handles the input, so it
// follows changes in the bag and the selection. Draw puts the sign in its place when it is hidden.
void TPotentialForm::Render(TSe_HInputDevice& Input) {
  if (OkButton != nullptr) OkButton->Visible = StoneCount() > 0 && RowSlot(SelectedRow) >= 0;
  TPotentialBase::Render(Input);
}

int TPotentialForm::StoneSlot() const {
  return UsableSlotOf(kPotentialStones[StoneKind]);
}

// Returns true without a notice when the target is gone or its NPC is unknown; the other refusals
// show one. Both Confirm and SendRaise go through it, so a new condition added here holds before
// the question and again before the send.
bool TPotentialForm::Refused(int target, bool& untradeable) const {
  untradeable = false;
  const THuman* figure = TargetFigure(target);
  if (figure == nullptr) return true;
  const uint8_t potential = figure->PotentialLevel;
  if (target != 0) {
    // PetOf cannot be null here: TargetFigure has just found the same slot, and a target other
    // than 0 passes it only within 1..4.
    const uint16_t npc = PetNpc(*PetOf(target));
    if (!KnownNpc(npc)) return true;
    // Needs a potential of 0, so the warning concerns a pet's first raise; from potential 1 on it
    // is not given.
    untradeable = FNpc->GetGrowKey(npc) == 0 && FNpc->GetGrowKey(FNpc->GetOriginalId(npc)) == 0 &&
                  potential == 0;
    if (FNpc->GetMercenary(npc) != 0) {
      Refuse("傭兵不可使用該功能"_b5);
      return true;
    }
  }
  if (potential >= kPotentialMost) {
    Refuse("角色潛能已激發至上限"_b5);
    return true;
  }
  // The top limit was tested above, so stone kind 1 passes at 10 and 11 only: 9 is refused here
  // and 12 already there.
  if (StoneKind == 1 && potential < kHighStoneFrom) {
    Refuse("角色潛能值未滿10，無法使用"_b5);
    return true;
  }
  return false;
}

// The callbacks go through the global pointer and test it when the answer comes, so they hold no
// `this` of their own. The first sends, the other two drop the request. Without the talk window
// nothing is asked and nothing is sent.
void TPotentialForm::Ask(const std::string& question) {
  if (Se_TalkMsgFormPlus == nullptr) return;
  Se_TalkMsgFormPlus->ShowTimedQuestion(
      question, kQuestionMs, true, false,
      [] {
        if (PotentialForm) PotentialForm->SendRaise();
      },
      [] {
        if (PotentialForm) PotentialForm->ClearRequest();
      },
      [] {
        if (PotentialForm) PotentialForm->ClearRequest();
      });
}

// Stores slot and target before asking, so the answer acts on what was chosen at this moment even
// if another row is selected meanwhile. No usable stone or no valid row ends it without a notice.
void TPotentialForm::Confirm() {
  const int slot = StoneSlot();
  if (slot == 0) return;
  const int target = RowSlot(SelectedRow);
  if (target < 0 || target > kPetKeys) return;
  bool untradeable = false;
  if (Refused(target, untradeable)) return;
  RequestSlot = static_cast<uint8_t>(slot);
  RequestTarget = static_cast<uint8_t>(target);
  const uint16_t stone = kPotentialStones[StoneKind];
  std::string skills;
  // Only the player with stone kind 0 gets the list of skills that a failure would cost.
  if (target == 0 && StoneKind == 0 && g_Player != nullptr) {
    // A failed raise costs the step below: the attributes drop by its share of the bonus.
    const uint8_t p = std::min<uint8_t>(g_Player->PotentialLevel, kPotentialMost);
    // Potential 0 has no step below and loses nothing; without that case p - 1 would wrap to 255
    // and be clamped to the bonus of 12.
    const int d = p == 0 ? 0 : Bonus(p) - Bonus(static_cast<uint8_t>(p - 1));
    // Stops at 0 because the result is unsigned: with a step of 3, 50 is tested as 47 and 2 as 0.
    const auto lowered = [d](uint16_t v) { return static_cast<uint16_t>(std::max(0, v - d)); };
    const TLostSkills lost = CollectSkillsLostAtStats(
        static_cast<uint8_t>(g_Player->Career), lowered(g_Player->Str), lowered(g_Player->Con),
        lowered(g_Player->Int), lowered(g_Player->Wis), lowered(g_Player->Agi));
    std::string names;
    for (const uint16_t id : lost.List()) {
      const std::string name = FSkill != nullptr ? FSkill->GetName(id) : std::string();
      if (name.empty()) continue;
      if (!names.empty()) names += '\r';
      names += name;
    }
    if (!names.empty()) skills = "失敗將會遺忘下列特技 確定嗎? \r"_b5 + names;
  }
  const std::string warning =
      "潛能激發後該寵物將#R無法交易轉讓/#R\r確定使用"_b5 + ItemName(stone) + "?";
  // After a first send in this opening the plain question is skipped, while the skill list and the
  // trade warning are still asked each time. Those two cannot meet: the skills need target 0 and
  // the warning needs a pet.
  if (!ConfirmedOnce || !skills.empty())
    return Ask(untradeable       ? warning
               : !skills.empty() ? skills
                                 : "確定使用"_b5 + ItemName(stone) + "?");
  if (untradeable) return Ask(warning);
  SendRaise();
}

// Checks everything again because the bag and the target can change while the question is open.
// Slot 0 alone marks a missing request, since target 0 is the player.
void TPotentialForm::SendRaise() {
  const int slot = RequestSlot;
  const int target = RequestTarget;
  bool untradeable = false;
  if (slot == 0 || BagItemIdAt(slot) != kPotentialStones[StoneKind] || Refused(target, untradeable))
    return ClearRequest();
  ConfirmedOnce = true;
  // The call carries no slot or target; the registered builder reads them from the window's
  // request fields. They must therefore be cleared after it and not before.
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kPotentialRaiseSub, 0);
  ClearRequest();
}

void TPotentialForm::ClearRequest() {
  RequestSlot = 0;
  RequestTarget = 0;
}

// Result 1 does not mean a gain: the potential in the reply may be equal or lower and is taken
// over as it is.
void TPotentialForm::OnRaiseResult(uint8_t result, uint8_t target, uint8_t potential) {
  // A potential past the table would show no bonus at all: such a reply changes nothing.
  if (result != 1 || potential > kPotentialMost) return;
  THuman* figure = TargetFigure(target);
  if (figure == nullptr) return;
  figure->PotentialLevel = potential;
  if (Visible && RowSlot(SelectedRow) == target) {
    // The old value has to be kept before SelectRow overwrites it. A gain restarts the newly lit
    // flame at its first frame; going from 4 to 5 resets counter 4. The index stays within 0..11,
    // as a gain makes the shown potential at least 1 and SelectRow caps it at 12.
    const uint8_t before = ShownPotential;
    SelectRow(SelectedRow);
    if (ShownPotential > before) {
      PlaySoundFile(kGrewSound);
      FrameCounters[static_cast<size_t>(ShownPotential - 1)] = 0;
    } else if (StoneKind == 1) {
      PlaySoundFile(kStoneSound);
    }
  }
  TPotentialReturnForm* reset = PotentialReturnForm;
  // The reset window never lists the player, so only a pet's reply can concern it.
  if (reset != nullptr && reset->Visible && target != 0 &&
      reset->RowSlot(reset->SelectedRow) == target)
    reset->SelectRow(reset->SelectedRow);
}

TPotentialReturnForm::TPotentialReturnForm()
    : TPotentialBase("TPotentialReturnForm", "Form_Potential_2", 460, 414, false, kResetMarks) {
  OkButton = MakePictureButton(*this, "btn_ok_1", 87, 414, 56, 20, [this] { Confirm(); });
}

// Keeps the bag slot of the item that opened the window; the checks and the request use that slot
// and do not search for another.
void TPotentialReturnForm::Started() {
  ItemSlot = HandedSlot;
}

// Tests the slot, the item table and the pet first, without a notice, then the conditions the
// player is told about. A false result also proves that the selected row is a pet slot 1..4.
bool TPotentialReturnForm::Refused() const {
  if (BagItemIdAt(ItemSlot) != kPotentialResetItem || FItem == nullptr ||
      FItem->IndexOfId(kPotentialResetItem) == 0)
    return true;
  const int slot = RowSlot(SelectedRow);
  const TFollowNpc* pet = PetOf(slot);
  if (pet == nullptr || !KnownNpc(PetNpc(*pet))) return true;
  if (FNpc->GetMercenary(PetNpc(*pet)) != 0) {
    Refuse("傭兵不可使用該功能"_b5);
    return true;
  }
  if (pet->PotentialLevel == 0) {
    Refuse("潛能為零，無法使用"_b5);
    return true;
  }
  bool anyEmpty = false;
  // Item id 0 marks an empty slot, and the search stops at the first one found.
  for (int bag = 1; bag <= kBagSlots && !anyEmpty; ++bag) anyEmpty = BagItemIdAt(bag) == 0;
  if (!anyEmpty) {
    Refuse("最少要空出一格物品欄才可以使用"_b5);
    return true;
  }
  return false;
}

// Leaves the request bytes alone; they are filled in SendReset once the question is answered.
void TPotentialReturnForm::Confirm() {
  if (Refused() || Se_TalkMsgFormPlus == nullptr) return;
  Se_TalkMsgFormPlus->ShowTimedQuestion(
      "角色潛能將會全部歸零\r確定使用"_b5 + ItemName(kPotentialResetItem) + "?", kQuestionMs, true,
      false,
      [] {
        if (PotentialReturnForm) PotentialReturnForm->SendReset();
      },
      [] {
        if (PotentialReturnForm) PotentialReturnForm->ClearRequest();
      },
      [] {
        if (PotentialReturnForm) PotentialReturnForm->ClearRequest();
      });
}

// Takes the slot and the selected row after the second check, so the row's slot is known to be
// 1..4 and fits the byte.
void TPotentialReturnForm::SendReset() {
  if (Refused()) return ClearRequest();
  RequestSlot = ItemSlot;
  RequestTarget = static_cast<uint8_t>(RowSlot(SelectedRow));
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kPotentialResetSub, 0);
  ClearRequest();
}

void TPotentialReturnForm::ClearRequest() {
  RequestSlot = 0;
  RequestTarget = 0;
}

// Slot 0 is turned away first, because TargetFigure would take it for the player and clear the
// wrong potential.
void TPotentialReturnForm::OnResetResult(uint8_t result, uint8_t petSlot) {
  if (result != 1 || petSlot < 1 || petSlot > kPetKeys) return;
  THuman* pet = TargetFigure(petSlot);
  if (pet == nullptr) return;
  pet->PotentialLevel = 0;
  if (Visible && RowSlot(SelectedRow) == petSlot) SelectRow(SelectedRow);
  TPotentialForm* raise = PotentialForm;
  if (raise != nullptr && raise->Visible && raise->RowSlot(raise->SelectedRow) == petSlot)
    raise->SelectRow(raise->SelectedRow);
}

namespace {

// The reads follow the order of the bytes in the message, so they must not be rearranged.
struct TRaiseResult {
  uint8_t Result = 0;
  uint8_t Target = 0;
  uint8_t Potential = 0;
  void Read(TMessageView& m) {
    Result = m.ReadByte();
    Target = m.ReadByte();
    Potential = m.ReadByte();
  }
};

struct TResetResult {
  uint8_t Result = 0;
  uint8_t PetSlot = 0;
  void Read(TMessageView& m) {
    Result = m.ReadByte();
    PetSlot = m.ReadByte();
  }
};

// Writes two bytes, bag slot then target: slot 7 used on pet 2 gives 7, 2. Without a pending
// request it writes nothing and returns false.
bool BuildPotential(const TPotentialBase* form, TMessageWriter& m) {
  if (form == nullptr || form->RequestSlot == 0) return false;
  m.Byte(form->RequestSlot).Byte(form->RequestTarget);
  return true;
}

}  // namespace

// Builders and handlers look the windows up when a message is sent or arrives, so this can run
// before the windows exist.
void InstallPotentialMessages(TFConnect& connect) {
  connect.RegisterBuilder(kItemMajor, kPotentialRaiseSub, [](TMessageWriter& m, uint8_t, int32_t) {
    return BuildPotential(PotentialForm, m);
  });
  connect.RegisterBuilder(kItemMajor, kPotentialResetSub, [](TMessageWriter& m, uint8_t, int32_t) {
    return BuildPotential(PotentialReturnForm, m);
  });
  connect.RegisterHandler(
      kItemMajor, kPotentialRaiseResultSub,
      Decoded<TRaiseResult>([](const TMessageContext& context, const TRaiseResult& r) {
        if (Need(context, PotentialForm, "potential window"))
          PotentialForm->OnRaiseResult(r.Result, r.Target, r.Potential);
      }));
  connect.RegisterHandler(
      kItemMajor, kPotentialResetResultSub,
      Decoded<TResetResult>([](const TMessageContext& context, const TResetResult& r) {
        if (Need(context, PotentialReturnForm, "potential return window"))
          PotentialReturnForm->OnResetResult(r.Result, r.PetSlot);
      }));
}

void InstallPotentialForms() {
  SetWindowMaker("TPotentialForm", PotentialForm);
  SetWindowMaker("TPotentialReturnForm", PotentialReturnForm);
  // Each stone's handler keeps its own copy of `kind`, so using 34289 opens the window for kind 1.
  for (uint8_t kind = 0; kind < kPotentialStones.size(); ++kind) {
    RegisterItemWindow(
        kPotentialStones[kind],
        [kind](uint8_t, uint16_t) {
          if (PotentialForm == nullptr) return;
          if (Se_EquipForm2 != nullptr) Se_EquipForm2->Hide();
          // Set before Show, since Show calls Started, which reads it.
          PotentialForm->HandedKind = kind;
          PotentialForm->Show();
        },
        "services");
  }
  RegisterItemWindow(
      kPotentialResetItem,
      [](uint8_t slot, uint16_t) {
        if (PotentialReturnForm == nullptr) return;
        if (Se_EquipForm2 != nullptr) Se_EquipForm2->Hide();
        PotentialReturnForm->HandedSlot = slot;
        PotentialReturnForm->Show();
      },
      "services");
  PetMessageNeighbours.RefreshPotentialWindows = [] {
    // The casts give the list a single element type, which two different derived pointers would
    // not. Hidden windows are passed over because Show fills the list anyway.
    for (TPotentialBase* form : {static_cast<TPotentialBase*>(PotentialForm),
                                 static_cast<TPotentialBase*>(PotentialReturnForm)})
      if (form != nullptr && form->Visible) form->FillTargetList();
  };
}
