/*
 * Runs the battle command bar: a ring of command buttons around the acting fighter and a row of
 * panels for the player's team. SelectSlot opens the ring for a slot, and PressCommand turns a
 * button into a skill choice, an item use or a request. The fighter's last command feeds the
 * repeat button, and AutoKind lets SelectSlot issue commands unasked. Render settles which buttons
 * show and what lies under the mouse; Draw moves the slide and ring animations on and then paints
 * the panels. Buttons, members and bars count from 1, and 0 means none.
 */
#include "fight/RE_BattleMainForm.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/MainStatusDraw.h"
#include "fight/CommandNeighbours.h"
#include "fight/DZ_Fight.h"
#include "fight/DZ_FightForm1.h"
#include "fight/FightNeighbours.h"
#include "fight/RE_BattleSkillForm.h"
#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "items/BagOperations.h"
#include "items/LookPreviews.h"
#include "items/Se_EquipForm2.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "support/guarded.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/jo_Cursor.h"
#include "ui/se_ImgListBox.h"
#include "ui/se_TipBox.h"
#include "ui/ui_display.h"
#include "world/AC_Skill.h"
#include "world/GameFunctions.h"

TRE_BattleMainForm* RE_BattleMainForm = nullptr;

// Where each button rests, as an offset of its top left corner from the ring's centre. Entry 0 is
// unused so that button numbers index directly. The last entry belongs to the repeat button and is
// also the point from which the others fly out.
const std::array<TPoint, TRE_BattleMainForm::kButtons + 1> TRE_BattleMainForm::kRingHome = {{
    {0, 0},
    {-16, -96},
    {28, -74},
    {39, -27},
    {10, 11},
    {-38, 11},
    {-68, -27},
    {-61, -74},
    {-15, -32},
}};

// The middle control point of each button's curve from the repeat button's place to its own. The
// repeat button does not travel, so the table ends one entry earlier than kRingHome.
const std::array<TPoint, TRE_BattleMainForm::kButtons> TRE_BattleMainForm::kRingControl = {{
    {0, 0},
    {-51, -64},
    {-16, -71},
    {12, -58},
    {23, -25},
    {-1, 0},
    {-34, -4},
    {-60, -31},
}};

namespace {

constexpr int32_t kButtonSize = 28;

uint32_t BattleMainFormNow() {
  return platform::GetClock().GetTickCount();
}

// Button 7 gives Btn_Battle_7_2 when dim and Btn_Battle_7_1 otherwise.
std::string ButtonPicture(int n, bool dim) {
  return "Btn_Battle_" + std::to_string(n) + (dim ? "_2" : "_1");
}

// Passes the button's present corner back in, so a change of picture does not move it.
void SetButtonPicture(TSe_FixedButton& button, const std::string& name) {
  button.SetPicture(name, button.Left, button.Top, kButtonSize, kButtonSize, false, 0, 0, 0, 0);
}

// True only for the player's own fighter, so pets and other players keep their skill button while
// the player is transformed.
bool Transformed(const TFightHum& fighter) {
  return fighter.Kind == kKindPlayer && g_Player && g_Player->TransformNpcId != 0;
}

}  // namespace

// Builds all children once and hides them; later code only moves them, shows them and changes
// their pictures. The picture numbers are looked up here too, if the picture cache exists by then.
TRE_BattleMainForm::TRE_BattleMainForm() {
  Name = "TRE_BattleMainForm";
  SetPosition(0, 0);
  SetSize(0, 0);
  StayOnTop = true;
  for (int n = 1; n <= kButtons; ++n) {
    TSe_FixedButton* button = TSe_GrBasic::Create<TSe_FixedButton>(*this);
    button->SetSize(kButtonSize, kButtonSize);
    button->Tag = n;
    // The repeat button gets no picture yet: it shows the last command's picture, which SelectSlot
    // puts in.
    if (n < kButtons) SetButtonPicture(*button, ButtonPicture(n, false));
    // The tag is the button's number and reaches PressCommand as it is, so the case labels there
    // and the picture names have to follow the same numbering.
    button->OnMouseUpTag = [this](int32_t tag) { PressCommand(tag); };
    button->SetVisible(false);
    CommandButtons[static_cast<size_t>(n)] = button;
  }
  const std::string captions[] = {"", "取消"_b5, "寵取消"_b5, ""};
  for (int n = 1; n <= 3; ++n) {
    TSe_FixedButton* button = TSe_GrBasic::Create<TSe_FixedButton>(*this);
    // Stacks the cancel buttons at x = 762, with y = 470, 498 and 526.
    button->SetPosition(800 - 38, 470 + 28 * (n - 1));
    button->SetSize(kButtonSize, kButtonSize);
    SetButtonPicture(*button, "Btn_Battle_5_1");
    if (n < 3) button->SetCaption(captions[n]);
    button->Tag = n;
    button->OnMouseUpTag = [this](int32_t tag) { CancelAuto(tag); };
    button->SetVisible(false);
    CancelButtons[static_cast<size_t>(n)] = button;
  }
  for (int i = 1; i <= kMembers; ++i) {
    TRe_ElementIconPanel* icon = TSe_GrBasic::Create<TRe_ElementIconPanel>(*this);
    icon->SetSize(25, 25);
    icon->SetVisible(false);
    ElementIcons[static_cast<size_t>(i)] = icon;
  }
  // One scratch figure serves all panels; DrawMembers copies each fighter into it in turn.
  Portrait = std::make_unique<THuman>(-3);
  if (CachePicDB) {
    StatusPic = CachePicDB->GetPicIndex("BattleStatus_1");
    HpBarPic = CachePicDB->GetPicIndex("Main_Hp");
    SpBarPic = CachePicDB->GetPicIndex("Main_Sp");
    PetHpFramePic = CachePicDB->GetPicIndex("Pet_Frame_Hp");
    PetSpFramePic = CachePicDB->GetPicIndex("Pet_Frame_Sp");
    // The height also sets how far the bar slides, in SlideStep.
    if (StatusPic >= 0) StatusHeight = CachePicDB->GetPicHeight(StatusPic);
  }
  SetVisible(false);
}

TRE_BattleMainForm::~TRE_BattleMainForm() {
  // Cleared only if it still points here, so destroying an older window does not lose a newer one.
  if (RE_BattleMainForm == this) RE_BattleMainForm = nullptr;
}

void TRE_BattleMainForm::Show() {
  // The next drawing shows the icons of the members there are.
  for (int i = 1; i <= kMembers; ++i) ElementIcons[static_cast<size_t>(i)]->SetVisible(false);
  TSe_FixedForm::Show();
}

// Empties the team and closes the input. AutoKind is not touched here.
void TRE_BattleMainForm::Reset() {
  MemberCount = 0;
  Members = {};
  CloseInput();
}

void TRE_BattleMainForm::AddMember(uint8_t slot) {
  if (slot < 1 || slot > kFightSlots) return;
  // A fighter listed twice keeps one panel: a second would outlive its leave.
  for (int i = 1; i <= MemberCount; ++i)
    if (Members[static_cast<size_t>(i)] == slot) return;
  // With the bar full the count stays, and the newcomer takes over the last panel.
  if (MemberCount < kMembers) ++MemberCount;
  Members[MemberCount] = slot;
}

// Closes the gap so that members 1..MemberCount stay without holes: removing 5 from 3, 5, 7 leaves
// 3, 7 and a cleared third place. A slot that is not listed changes nothing.
void TRE_BattleMainForm::RemoveMember(uint8_t slot) {
  for (int i = 1; i <= MemberCount; ++i) {
    if (Members[static_cast<size_t>(i)] != slot) continue;
    for (int j = i; j < MemberCount; ++j)
      Members[static_cast<size_t>(j)] = Members[static_cast<size_t>(j + 1)];
    Members[MemberCount] = 0;
    // The list gets shorter at its end, so it is the last panel's icon that goes, whichever member
    // left.
    ElementIcons[MemberCount]->SetVisible(false);
    --MemberCount;
    return;
  }
}

void TRE_BattleMainForm::SetButtonsVisible(bool visible) {
  for (int n = 1; n <= kButtons; ++n) {
    TSe_FixedButton* button = CommandButtons[static_cast<size_t>(n)];
    // The repeat button shows only while it repeats something.
    button->SetVisible(visible && (n != kButtons || RepeatButton != 0));
  }
}

// Puts the skill window away as well, which SelectSlot(0) by itself does not do.
void TRE_BattleMainForm::CloseInput() {
  HideBattleSkillForm();
  SelectSlot(0);
  SetButtonsVisible(false);
}

// Starts a ring state from time zero and places the buttons at once instead of waiting for the
// next step. State 1 is the opening flight, and RingStep turns it into 3 when the flight is over.
void TRE_BattleMainForm::SetRing(uint8_t state) {
  RingState = state;
  RingStart = BattleMainFormNow();
  RingProgress = 0;
  PlaceRingButtons();
}

// Shows the command ring for a slot, or hides it for 0 and below. Only the acting slot gets a
// fresh ring; it may also be commanded automatically on the spot.
void TRE_BattleMainForm::SelectSlot(int slot) {
  // Closing needs no field: the field's own end closes the bar.
  if (slot <= 0) {
    ShownSlot = static_cast<int8_t>(slot);
    SetButtonsVisible(false);
    return;
  }
  if (!g_FightField) return;
  TFightField& field = *g_FightField;
  const int k = field.CommandOwnerKind(field.ActingSlot);
  // If the slot is not the one acting, or the acting fighter has no command owner, the buttons are
  // shown but the ring, the pictures and ShownSlot stay as they are.
  if (field.ActingSlot <= 0 || k == 0 || slot != field.ActingSlot) {
    SetButtonsVisible(true);
    return;
  }
  // Selecting the slot that is already shown counts as pressing the repeat button.
  if (slot == ShownSlot) {
    SetButtonsVisible(true);
    PressCommand(8);
    return;
  }
  TFightHum* fighter = field.Fighter(slot);
  RepeatButton = 0;
  TSe_FixedButton& repeat = *CommandButtons[kButtons];
  // Drops the previous fighter's picture, which would otherwise remain when this one has no
  // command to repeat.
  repeat.PicIndex = -1;
  if (fighter) {
    // The kind of a last command is the number of the button that gave it, so 1..7 can be used
    // directly as picture and repeat number.
    const uint8_t n = fighter->LastCommand[static_cast<size_t>(k)].Kind;
    if (n >= 1 && n < kButtons) {
      SetButtonPicture(repeat, ButtonPicture(n, false));
      RepeatButton = n;
    }
  }
  // The skill button is dimmed for a transformed player, matching PressCommand, which refuses
  // button 7 in that case.
  for (int n = 1; n < kButtons; ++n)
    SetButtonPicture(*CommandButtons[static_cast<size_t>(n)],
                     ButtonPicture(n, n == 7 && fighter && Transformed(*fighter)));
  SetButtonsVisible(true);
  SetRing(1);
  if (const uint8_t kind = AutoKind[static_cast<size_t>(k)]; kind != 0) {
    field.AutoCommand(kind);
    // The command went: input has moved on and the next slot is already shown.
    if (!g_FightField || g_FightField->ActingSlot != slot) return;
  }
  // Reached only while this slot is still acting; after an automatic command has moved input on,
  // this line would overwrite the number of the slot shown since.
  ShownSlot = static_cast<int8_t>(slot);
}

// The point of the cell where the shown fighter stands, or (0, 0) when there is no field, no shown
// slot or no such cell.
TPoint TRE_BattleMainForm::RingCentre() const {
  if (!g_FightField || ShownSlot <= 0) return {};
  const TFightHum* f = g_FightField->Fighter(ShownSlot);
  const TFightField::TCell* cell = f ? g_FightField->Cell(f->Row, f->Col) : nullptr;
  return cell ? TPoint{cell->X, cell->Y} : TPoint{};
}

void TRE_BattleMainForm::PlaceRingButtons() {
  if (ShownSlot <= 0 && RingState == 0) return;
  const TPoint centre = RingCentre();
  const int step = static_cast<int>(std::ceil(RingProgress));
  for (int n = 1; n <= kButtons; ++n) {
    TPoint at = kRingHome[static_cast<size_t>(n)];
    // Only buttons 1..7 fly, and only in state 1; in any other state, and for the repeat button,
    // the home offset is used as it stands.
    if (n < kButtons && RingState == 1)
      QuadBezierPoint(kRingHome[kButtons], kRingHome[static_cast<size_t>(n)],
                      kRingControl[static_cast<size_t>(n)], at, step, static_cast<int>(kRingMs));
    CommandButtons[static_cast<size_t>(n)]->SetPosition(centre.X + at.X, centre.Y + at.Y);
  }
}

// Progress comes from the time passed since SetRing, so a slow frame rate makes the flight coarser
// but not longer.
void TRE_BattleMainForm::RingStep() {
  if (RingState != 1) return;
  const uint32_t elapsed = platform::TickElapsed(BattleMainFormNow(), RingStart);
  if (elapsed < kRingMs) {
    RingProgress = elapsed;
  } else {
    RingProgress = kRingMs;
    // Leaving state 1 before the last placement puts the buttons exactly on their home points, and
    // later calls return at once.
    RingState = 3;
  }
  if (ShownSlot > 0) PlaceRingButtons();
}

void TRE_BattleMainForm::SetSlide(uint8_t state) {
  if (SlideState > 3) return;
  SlideState = state;
  if (state != 0) SlideStart = BattleMainFormNow();
}

// Moves the panels in (state 1) or out (state 2) above their resting place, where SlideY is 0.
// With a distance of 200, half of kSlideMs gives moved = 100 and so SlideY = -100 in both
// directions.
void TRE_BattleMainForm::SlideStep() {
  if (SlideState != 1 && SlideState != 2) return;
  const int32_t distance = StatusHeight + kPanelY;
  const uint32_t elapsed = platform::TickElapsed(BattleMainFormNow(), SlideStart);
  const auto moved =
      static_cast<int32_t>(std::ceil(static_cast<double>(elapsed) * distance / kSlideMs));
  if (SlideState == 1) {
    if (moved < distance) {
      SlideY = moved - distance;
    } else {
      SlideY = 0;
      SlideState = 3;
    }
  } else if (moved < distance) {
    SlideY = -moved;
  } else {
    // The slide is marked finished before the window hides, so a later step does not run it again.
    SlideState = 3;
    Hide();
  }
}

// Who is the command owner, 1 or 2, as given by CommandOwnerKind; other numbers are ignored, and
// kind 0 means no automatic command.
void TRE_BattleMainForm::SetAutoKind(int who, uint8_t kind) {
  if (who >= 1 && who <= 2) AutoKind[static_cast<size_t>(who)] = kind;
}

// 1 and 2 each stop one owner's automatic commands, and 3 stops both.
void TRE_BattleMainForm::CancelAuto(int which) {
  if (which == 1 || which == 3) AutoKind[1] = 0;
  if (which == 2 || which == 3) AutoKind[2] = 0;
}

// Aims the chosen action at the fighter itself, for commands that need no target click. ActionId 0
// means no action was chosen, and then nothing is clicked.
void TRE_BattleMainForm::SelfTarget() {
  if (!g_FightField) return;
  TFightHum* acting = g_FightField->GetActingFighter();
  if (acting && acting->ActionId != 0) acting->TargetClick(*acting);
}

// Carries out a command button. Buttons 1 to 7 finish inside the first switch; only 8, the repeat
// button, goes on to the part below it.
void TRE_BattleMainForm::PressCommand(int button) {
  if (!g_FightField || !g_Player) return;
  TFightField& field = *g_FightField;
  const int a = field.ActingSlot;
  TFightHum* acting = field.GetActingFighter();
  const int k = field.CommandOwnerKind(a);
  if (button == 7 && acting && Transformed(*acting)) return;
  switch (button) {
    case 1:
      // Defending also requires that the ring on screen belongs to the acting fighter, which the
      // other buttons do not ask.
      if (a > 0 && a == ShownSlot) {
        field.ChooseSkill(kDefendSkill);
        SelfTarget();
      }
      return;
    case 2:
      g_Player->WarnCapture(0, 0);
      field.ChooseSkill(kCaptureSkill);
      return;
    case 3:
      // The same button leaves in three ways: a watcher asks the server to stop watching, a
      // running automatic fight is ended after using a charge, and otherwise the fighter tries to
      // escape.
      if (IsWatching(g_Player)) {
        // Has to come before the send, because the builder of 11/1 reads the choice while writing
        // the request.
        SetFightChoice(3);
        if (FConnect) FConnect->SedMessage(11, 1, 0);
      } else if (field.AutoFight != 0) {
        g_Player->UseAutoFightCharge();
        field.ClearAutoFight();
      } else if (a > 0) {
        field.ChooseSkill(kEscapeSkill);
        SelfTarget();
      }
      return;
    case 4:
      if (field.FightType >= 14 && field.FightType <= 16) {
        SystemNotice("協力戰不可使用道具"_b5, 2000);
      } else if (field.FightType == 12 || field.FightType == 13) {
        SystemNotice("不可使用道具"_b5, 2000);
      } else if (Se_EquipForm2) {
        Se_EquipForm2->ToggleVisible();
      }
      return;
    case 5: {
      if (k != 1 && k != 2) return;
      // By the auto-play settings while auto-play runs and the owner's record is in use.
      const TAutoPlayState& play = g_Player->AutoPlay;
      // Both owners are set by one press, though only the current one is commanded now; the other
      // is served when SelectSlot reaches it. Kind 5 needs auto-play on and a first byte other
      // than 0 in that owner's plan, else it is 3.
      AutoKind[1] = play.On != 0 && play.BattlePlans[0].Byte(0) != 0 ? 5 : 3;
      AutoKind[2] = play.On != 0 && play.BattlePlans[1].Byte(0) != 0 ? 5 : 3;
      field.AutoCommand(AutoKind[static_cast<size_t>(k)]);
      return;
    }
    case 6:
      // Only chooses the attack; the target comes from a later click on a fighter or a member
      // panel.
      if (a > 0) field.ChooseSkill(kPlainAttackSkill);
      return;
    case 7:
      if (a > 0 && Re_BattleSkillForm) Re_BattleSkillForm->Show();
      return;
    case 8:
      break;
    default:
      return;
  }
  if ((k != 1 && k != 2) || !acting) return;
  // A copy, so that the calls below cannot change the remembered command while it is being
  // repeated.
  const TFightHum::TLastCommand e = acting->LastCommand[static_cast<size_t>(k)];
  // Keeps the old target while it has HP left; otherwise takes the first living fighter of the
  // opposite side, which is side 2 for an actor of side 1.
  const auto living = [&](int t) {
    const TFightHum* f = t >= 1 ? field.Fighter(t) : nullptr;
    if (f && f->Id != 0 && f->HP > 0) return t;
    return field.FindNthLiving(acting->Side == 1 ? 2 : 1, 1);
  };
  const auto clickOn = [&](int t) {
    // The actor is fetched again here, since the calls made before the click may have changed who
    // is acting.
    TFightHum* actor = field.GetActingFighter();
    TFightHum* target = t >= 1 ? field.Fighter(t) : nullptr;
    if (actor && target) actor->TargetClick(*target);
  };
  switch (RepeatButton) {
    case 1:
    case 3:
      field.ChooseSkill(e.Id);
      SelfTarget();
      return;
    case 2:
    case 6: {
      int t = e.TargetSlot;
      if (t < 1) return;
      field.ChooseSkill(RepeatButton == 2 ? e.Id : kPlainAttackSkill);
      // A new target is looked for only once the skill was accepted; with ActionId 0 the
      // remembered slot is kept.
      if (acting->ActionId != 0) t = living(t);
      if (t > 0) clickOn(t);
      return;
    }
    case 4: {
      if (field.FightType == 12 || field.FightType == 13) {
        SystemNotice("不可使用道具"_b5, 2000);
        return;
      }
      const int t = e.TargetSlot;
      if (t < 1) return;
      // The item is searched for again by its id, because its bag slot may have changed or the
      // last one may be used up. Unlike an attack, an item goes to the remembered target without a
      // check that it lives.
      if (const int slot = NextBagSlotOf(e.Id, 0); slot != 0) {
        acting->ItemId = e.Id;
        acting->ItemSlot = static_cast<uint8_t>(slot);
        clickOn(t);
      } else {
        SystemNotice("找不到要使用的道具"_b5, 1500);
      }
      return;
    }
    case 7: {
      int t = e.TargetSlot;
      if (t < 1) return;
      const uint16_t id = IsRoleModelSkill(e.Id) ? kRoleModelSkillStandIn : e.Id;
      field.ChooseSkill(id);
      if (acting->ActionId != 0) t = living(t);
      if (t > 0) clickOn(t);
      return;
    }
    default:
      return;
  }
}

TFightHum* TRE_BattleMainForm::MemberFighter(int i) const {
  if (!g_FightField || i < 1 || i > MemberCount) return nullptr;
  const uint8_t slot = Members[static_cast<size_t>(i)];
  return slot != 0 ? g_FightField->Fighter(slot) : nullptr;
}

// Tells which part of which panel a point hits: 2 * i - 1 for member i's portrait and 2 * i for
// its pet, so member 2 gives 3 or 4. The pet's square counts only while that member has a pet in
// the field.
int TRE_BattleMainForm::MemberPartAt(int32_t x, int32_t y) const {
  for (int i = 1; i <= MemberCount; ++i) {
    if (Members[static_cast<size_t>(i)] == 0) continue;
    const int32_t px = Left + PanelX(i);
    const int32_t py = Top + kPanelY;
    if (x >= px + 48 && x < px + 48 + 64 && y >= py - 3 && y < py - 3 + 64) return 2 * i - 1;
    if (x >= px + 91 && x < px + 91 + 24 && y >= py + 91 && y < py + 91 + 24 &&
        MemberPetSlot(i) != 0)
      return 2 * i;
  }
  return 0;
}

// The player's own pet is found by the current pet's id and the owner, another member's by the
// owner alone; 0 means there is none.
int TRE_BattleMainForm::MemberPetSlot(int i) const {
  const TFightHum* member = MemberFighter(i);
  if (!member || !g_FightField || !g_Player) return 0;
  if (member->Id == g_Player->Id) return g_FightField->SlotOfPet(g_Player->CurPetId, g_Player->Id);
  return g_FightField->SlotOfOwnersPet(member->Id);
}

// Four bars belong to each member, in the order HP, SP, pet HP, pet SP. Bar 6 is member (6 - 1) /
// 4 + 1 = 2 with remainder 2, its SP; bar 8 is also member 2, with remainder 0, the pet's SP. A
// bar that is not on screen gives an empty rectangle.
TRect TRE_BattleMainForm::BarRect(int bar) const {
  if (!CachePicDB || bar < 1 || bar > 4 * kMembers) return {};
  const int i = (bar - 1) / 4 + 1;
  if (i > MemberCount || Members[static_cast<size_t>(i)] == 0) return {};
  const int32_t px = Left + SlideX + PanelX(i);
  const int32_t py = Top + SlideY + kPanelY;
  int32_t pic = -1;
  TPoint at;
  switch (bar % 4) {
    case 1:
      pic = HpBarPic;
      at = {px + 31, py + 36};
      break;
    case 2:
      pic = SpBarPic;
      at = {px + 20, py + 37};
      break;
    default: {
      // The pet's frames are the small pet panel's; they count only while its panel shows.
      const bool sp = bar % 4 == 0;
      // The seam is called directly below to get a point back, so it has to be tested for being
      // empty first.
      if (!FightNeighbours.MemberPetFramePos || MemberPetSlot(i) == 0) return {};
      const TPoint frame = FightNeighbours.MemberPetFramePos(sp);
      pic = sp ? PetSpFramePic : PetHpFramePic;
      at = {px + kPetPanelAt.X + frame.X, py + kPetPanelAt.Y + frame.Y};
      break;
    }
  }
  if (pic < 0) return {};
  return Bounds(at.X, at.Y, CachePicDB->GetPicWidth(pic), CachePicDB->GetPicHeight(pic));
}

int TRE_BattleMainForm::BarAt(int32_t x, int32_t y) const {
  if (!CachePicDB) return 0;
  for (int bar = 1; bar <= 4 * MemberCount; ++bar) {
    const TRect r = BarRect(bar);
    // An empty rectangle from BarRect fails this test for every point, so bars that are not shown
    // are never hit.
    if (x < r.Left || x >= r.Right || y < r.Top || y >= r.Bottom) continue;
    // The gauges are slanted pictures: only their coloured pixels count.
    const int kind = bar % 4;
    if (kind == 1 || kind == 2) {
      const int32_t pic = kind == 1 ? HpBarPic : SpBarPic;
      if (CachePicDB->GetPixel(pic, x - r.Left, y - r.Top) == 0) continue;
    }
    return bar;
  }
  return 0;
}

// Shows the fighter's present values, while the panels may still be drawing the last shown ones,
// so the two can differ for a moment.
std::string TRE_BattleMainForm::BarTip(int bar) const {
  if (bar < 1 || bar > 4 * kMembers) return {};
  const int m = (bar - 1) / 4 + 1;
  const TFightHum* f = MemberFighter(m);
  if (!f) return {};
  if (bar % 4 == 3 || bar % 4 == 0) {
    const int pet = MemberPetSlot(m);
    f = pet >= 1 && g_FightField ? g_FightField->Fighter(pet) : nullptr;
    if (!f) return {};
  }
  if (bar % 4 == 1 || bar % 4 == 3)
    return "Hp:" + std::to_string(f->HP) + "/" + std::to_string(f->MaxHP);
  return "Sp:" + std::to_string(f->SP) + "/" + std::to_string(f->MaxSP);
}

std::string TRE_BattleMainForm::ExpHint(int32_t x, int32_t y) const {
  if (!g_Calculator || !IsFighting(g_Player)) return {};
  const int32_t left = Left + SlideX + 41;
  const int32_t top = Top + SlideY + 174;
  if (x < left || x >= left + 47 || y < top || y >= top + 8) return {};
  const bool reborn = g_Player->Rebirth != 0;
  const uint8_t level = g_Player->Level;
  // Turns total experience into progress within the level: with 1500 in all, 1200 needed to reach
  // the level and 800 for the next, the hint reads 300/800.
  const int64_t into = int64_t{g_Player->Exp} - g_Calculator->TotalExp(level, reborn);
  // At level 255 the next level would wrap to 0 in a byte, so the needed amount is given as 0
  // instead.
  const int64_t need =
      level < 255 ? g_Calculator->ExpForLevel(static_cast<uint8_t>(level + 1), reborn) : 0;
  return "Exp: " + std::to_string(into) + "/" + std::to_string(need);
}

void TRE_BattleMainForm::DrawExpHint(int32_t mouseX, int32_t mouseY) const {
  const std::string text = ExpHint(mouseX, mouseY);
  if (text.empty() || !UIDisplay.BackSurface || !UIDisplay.CanDraw) return;
  const TDrawTarget back = *UIDisplay.BackSurface;
  // Allows 8 pixels per character plus 7: a text of 12 characters gets a box 103 wide and 17 high.
  // The text is plain ASCII, so its byte count is its character count.
  const TRect box{mouseX - 1, mouseY - 23, mouseX - 1 + 8 * static_cast<int32_t>(text.size()) + 7,
                  mouseY - 23 + 17};
  kx_Clipper_Alpha_Fill(back, box, kx_ARGB(200, 0xF9, 0x8B, 0x3D));
  const uint32_t border = kx_ARGB(255, 0x80, 0, 0);
  kx_Clipper_Alpha_Fill(back, TRect{box.Left, box.Top, box.Right, box.Top + 1}, border);
  kx_Clipper_Alpha_Fill(back, TRect{box.Left, box.Bottom - 1, box.Right, box.Bottom}, border);
  kx_Clipper_Alpha_Fill(back, TRect{box.Left, box.Top, box.Left + 1, box.Bottom}, border);
  kx_Clipper_Alpha_Fill(back, TRect{box.Right - 1, box.Top, box.Right, box.Bottom}, border);
  TTextStyle style;
  style.Foreground = 0xFFFF;
  DrawText(back, mouseX + 2, mouseY - 23, text, style);
}

// Lets a click on a panel stand for a click on the fighter or pet itself. True means the click was
// used; that needs an acting fighter with an action or item already chosen.
bool TRE_BattleMainForm::ClickMemberPanel() {
  if (!g_FightField || !g_Player || HoverMember == 0) return false;
  TFightHum* acting = g_FightField->GetActingFighter();
  if (!acting || (acting->ActionId == 0 && acting->ItemId == 0)) return false;
  // Undoes the numbering of MemberPartAt: 3 and 4 both give member 2, and the odd one is the
  // portrait.
  const int i = (HoverMember + 1) / 2;
  const int s = i >= 1 && i <= MemberCount ? Members[static_cast<size_t>(i)] : 0;
  if (s == 0) return false;
  const int t = HoverMember % 2 == 1 ? s : MemberPetSlot(i);
  TFightHum* target = t >= 1 ? g_FightField->Fighter(t) : nullptr;
  if (!target) return false;
  acting->TargetClick(*target);
  return true;
}

// Works on portraits only, and only for other players, so neither the player nor a pet becomes the
// whisper target.
void TRE_BattleMainForm::WhisperMember() {
  if (HoverMember == 0 || HoverMember % 2 == 0 || !g_Player) return;
  const TFightHum* member = MemberFighter((HoverMember + 1) / 2);
  if (member && member->Id != g_Player->Id && member->Kind == kKindOtherPlayer)
    Call(FightCommandNeighbours.SetWhisperTarget, member->Id);
}

void TRE_BattleMainForm::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  // Without a field there is nothing to command; the slide is set to its finished state as the
  // window hides.
  if (!g_FightField) {
    Hide();
    SetSlide(3);
    return;
  }
  TFightField& field = *g_FightField;
  const TFightHum* acting = field.GetActingFighter();
  // 255 seconds left stands for a round without command time: an acting slot still set is dropped
  // and the buttons go.
  if (field.RoundSecondsLeft == 255) {
    if (field.ActingSlot > 0) field.SetActingSlot(0);
    SetButtonsVisible(false);
  } else if (!acting || acting->ActionId != 0) {
    SetButtonsVisible(false);
  } else if (!MouseInfo || MouseInfo->GameKind == 0) {
    SetButtonsVisible(true);
    // Auto-play with automatic fight commands presses the automatic button itself.
    if (g_Player && g_Player->AutoPlay.On != 0 && g_Player->AutoPlay.Switch(1) &&
        field.AutoFight == 0)
      PressCommand(5);
  }
  // The two single cancel buttons stay hidden; the third one, which stops both owners, stands for
  // them while either has an automatic kind.
  CancelButtons[1]->SetVisible(false);
  CancelButtons[2]->SetVisible(false);
  CancelButtons[3]->SetVisible(AutoKind[1] != 0 || AutoKind[2] != 0);
  LastMouse = TPoint{Input.MouseX, Input.MouseY};
  // The hover numbers are set before the base class handles input; ClickMemberPanel and
  // WhisperMember work from HoverMember.
  HoverBar = BarAt(Input.MouseX, Input.MouseY);
  HoverMember = MemberPartAt(Input.MouseX, Input.MouseY);
  TSe_FixedForm::Render(Input);
  const std::string tip = BarTip(HoverBar);
  // The tip follows the form's own rendering so that it lies on top of it.
  if (!tip.empty()) {
    const TRect r = BarRect(HoverBar);
    DrawTipBox(r.Left, r.Bottom, tip, 0xFFFFFF, 0xF98B3D, 0xFF0000);
  }
  DrawExpHint(Input.MouseX, Input.MouseY);
}

void TRE_BattleMainForm::Draw() {
  Guarded("TRE_BattleMainForm.Draw", [&] {
    // Both animations are moved on first, so the buttons and panels below are painted at this
    // frame's places.
    SlideStep();
    RingStep();
    TSe_FixedForm::Draw();
    DrawMembers();
  });
}

// Picks the portrait's frame: 3 for an unguarded blow from the own side, 2 while acting, when
// struck by the other side or when helped, and 0 otherwise. The blow is tested first, so it wins
// over acting.
uint8_t TRE_BattleMainForm::PortraitFrame(const TFightField& field, const TFightHum& fighter) {
  const TFightHum* striker = fighter.StruckBy >= 1 ? field.Fighter(fighter.StruckBy) : nullptr;
  const bool ownSide = striker && striker->Side == fighter.Side;
  // A help of the own side (effect kind 1) is no blow.
  const bool help = ownSide && FSkill && FSkill->GetEffectKind(striker->ActionId) == 1;
  if (fighter.HasHitMotion != 0 && ownSide && !help && fighter.Guarding == 0) return 3;
  if (fighter.Acting != 0 || (fighter.HasHitMotion != 0 && striker && !ownSide) || help) return 2;
  return 0;
}

void TRE_BattleMainForm::DrawMembers() {
  // Hidden first and shown again one by one, so no icon stays behind for a panel that is not drawn
  // this time.
  for (int i = 1; i <= kMembers; ++i) ElementIcons[static_cast<size_t>(i)]->SetVisible(false);
  if (!CachePicDB || !g_FightField) return;
  for (int i = 1; i <= MemberCount; ++i) {
    TFightHum* f = MemberFighter(i);
    if (!f) continue;
    const int32_t px = Left + SlideX + PanelX(i);
    const int32_t py = Top + SlideY + kPanelY;
    if (StatusPic >= 0) CachePicDB->DrawPic(StatusPic, px - 1, py, true);
    TRe_ElementIconPanel& icon = *ElementIcons[static_cast<size_t>(i)];
    // The icon's picture is looked up again once the cache registered or released any, so a
    // picture registered later shows and a released one no longer does.
    const TShownElement element{f->Element, px - Left + kElementAt.X, py - Top + kElementAt.Y,
                                CachePicDB->Generation(), CachePicDB->Registrations()};
    // The element is set anew only when its kind, place or the cache's state has changed, which
    // saves a picture lookup in every frame.
    if (element != ShownElements[static_cast<size_t>(i)]) {
      icon.SetElement(element.Element, element.X, element.Y, 25, 25, "", -1, false);
      ShownElements[static_cast<size_t>(i)] = element;
    }
    icon.SetVisible(true);
    // Frame and position are changed on the copy, after Assign so that it cannot overwrite them;
    // the fighter on the field keeps its own.
    Portrait->Assign(*f);
    Portrait->Frame = PortraitFrame(*g_FightField, *f);
    Portrait->PosX = Portrait->ScreenX = px + kPortraitFoot.X;
    Portrait->PosY = Portrait->ScreenY = py + kPortraitFoot.Y;
    DrawHumanLook(*Portrait);
    const auto slot = static_cast<size_t>(Members[static_cast<size_t>(i)]);
    int32_t hp = f->HP;
    int32_t sp = f->SP;
    // A last shown value above 0 takes the place of the real one, so the gauge follows what the
    // battle has displayed; 0 or less falls back to the fighter's own HP.
    if (g_FightField->LastShownHp[slot] > 0) hp = g_FightField->LastShownHp[slot];
    if (g_FightField->LastShownSp[slot] > 0) sp = g_FightField->LastShownSp[slot];
    const struct {
      int32_t Pic;
      TPoint Offset;
      int32_t Value;
      int32_t Max;
    } gauges[] = {{HpBarPic, {31, 36}, hp, f->MaxHP}, {SpBarPic, {20, 37}, sp, f->MaxSP}};
    for (const auto& g : gauges) {
      // Skips a gauge without a picture, and one whose maximum is 0, for which no share can be
      // worked out.
      if (g.Pic < 0 || g.Max <= 0) continue;
      const int32_t width =
          GaugeBarWidth(CachePicDB->GetPicWidth(g.Pic), std::max(g.Value, 0), g.Max);
      CachePicDB->DrawPicRect(g.Pic, px + g.Offset.X, py + g.Offset.Y,
                              TRect{0, 0, width, CachePicDB->GetPicHeight(g.Pic)}, true);
    }
    Twb_MemSur* surface = DrawableBackSurface();
    if (const int pet = MemberPetSlot(i); pet != 0) {
      const TPoint panel{px + kPetPanelAt.X, py + kPetPanelAt.Y};
      Call(FightNeighbours.DrawMemberPetPanel, i, pet, panel);
      const TFightHum* petFighter = g_FightField->Fighter(pet);
      // State icons wait until the slide has finished; the pet's panel itself moves along with the
      // bar.
      if (SlideState == 3 && surface && petFighter)
        g_FightField->DrawBarPetStateIcons(*petFighter, panel, *surface);
    }
    if (surface) {
      TTextStyle style;
      style.Foreground = 0xFFFF;
      DrawText(*surface, px + kNameAt.X, py + kNameAt.Y, f->Name, style);
    }
    main_status::DrawLevelNumber(f->Level, TPoint{px + kLevelAt.X, py + kLevelAt.Y});
    if (SlideState == 3 && surface) {
      g_FightField->DrawBarClassIcon(*f, TPoint{px, py}, LastMouse, *surface);
      g_FightField->DrawBarStateIcons(*f, TPoint{px, py}, *surface);
    }
    // The figures for HP, SP, experience and money appear once, for the player's own fighter. They
    // are placed from the window's left edge and not from PanelX, so they do not follow the
    // member's place in the list.
    if (g_Player && f->Kind == kKindPlayer && f->Id == g_Player->Id) {
      const int32_t x0 = Left + SlideX + 8;
      const int32_t y0 = Top + SlideY;
      main_status::DrawHpNumbers(*g_Player, TPoint{x0, y0 + 140});
      main_status::DrawSpNumbers(*g_Player, TPoint{x0, y0 + 156});
      main_status::DrawExpPercent(*g_Player, TPoint{x0, y0 + 172});
      main_status::DrawNumber(g_Player->Money, TPoint{x0, y0 + 187});
    }
  }
}

// The status bar owns the mode, so this only passes it on: 1 for battle, 0 for the map.
void SlideCommandBar(uint8_t mode) {
  Call(FightNeighbours.SetFightMode, mode);
}

// Adds a player to the bar if on the player's own side. The own fighter must be in the field
// already, since its side is what the other is compared with; until then the call does nothing.
void AddTeammate(const TFightField& field, int32_t playerId) {
  if (!g_Player || !RE_BattleMainForm) return;
  const int own = field.FindFighter(g_Player->Id, kKindPlayer);
  if (own == 0) return;
  // The player's own fighter is stored under a different kind from that of other players, so a
  // search by id as another player would not find it.
  const int slot = playerId == g_Player->Id ? own : field.FindFighter(playerId, kKindOtherPlayer);
  const TFightHum* mine = field.Fighter(own);
  const TFightHum* added = slot != 0 ? field.Fighter(slot) : nullptr;
  if (mine && added && added->Side == mine->Side)
    RE_BattleMainForm->AddMember(static_cast<uint8_t>(slot));
}

void InstallBattleMainForm() {
  // The name is the one the constructor gives the window, and the global passed along is the one
  // its destructor clears.
  SetWindowMaker("TRE_BattleMainForm", RE_BattleMainForm);
}
