/*
 * Handles the editing and the display of organisation rights in two windows that both read
 * CY_OrganManage's member table, where an entry's index also tells its post. Opening the editing
 * window loads the target into RightChecked and OfficerChecked, clicks flip those values, and OK
 * sends them for each ticked member and hides the window. AuthorityTarget has to be set before
 * Show, which copies it, while the ticks are read from the table again at OK. The other window
 * just marks what the player's own entry holds.
 */
#include "social/AuthorityForms.h"

#include <cstdint>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "guild/CY_Organ.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "social/OrgPages.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"

TTH_setauthorityForm* TH_setauthorityForm = nullptr;
TTH_MYauthorityForm* TH_MYauthorityForm = nullptr;

namespace {

constexpr int32_t kAuthorityWidth = 239;
constexpr int32_t kAuthorityHeight = 345;
constexpr uint16_t kAuthorityNameColour = 2113;
// A deputy is known by its place in the member table alone, entries 2 to 5.
constexpr int kAuthorityFirstDeputy = 2;
constexpr int kAuthorityLastDeputy = 5;
constexpr uint8_t kAuthorityAppointOfficer = 14;

bool IsDeputyAuthorityEntry(int index) {
  return index >= kAuthorityFirstDeputy && index <= kAuthorityLastDeputy;
}

// Entries count from 1, so 0 (no such member) and the negative counts AuthorityTarget may hold
// give null, as does a missing manager. Callers test the result instead of the index.
TOrgMemberRec* AuthorityEntry(int index) {
  if (!CY_OrganManage || index < 1 || index > kOrgMemberEntries) return nullptr;
  return &CY_OrganManage->OrgMemberList[static_cast<size_t>(index)];
}

TSe_Editor* MakeAuthorityNameLine(TSe_GrBasic& owner) {
  auto* line = TSe_GrBasic::Create<TSe_Editor>(owner);
  line->SetPosition(20, 40);
  line->Width = 90;
  line->Height = 40;
  line->InputColor = kAuthorityNameColour;
  line->ReadOnly = true;
  return line;
}

}  // namespace

// Without the test against 0, a player with no id yet would match an empty leader id and count as
// leading.
bool PlayerLeadsOrgan() {
  return g_Player && g_Player->Id != 0 && g_Player->OrganLeaderId == g_Player->Id;
}

int OwnOrgMemberIndex() {
  return g_Player ? FindOrgMemberById(g_Player->Id) : 0;
}

// --- Setting rights -------------------------------------------------------------------------

TTH_setauthorityForm::TTH_setauthorityForm() {
  Name = "TTH_setauthorityForm";
  SetPicture("Form_setauthority_1", 150, 100, kAuthorityWidth, kAuthorityHeight, true, 0, 0,
             kAuthorityWidth, kAuthorityHeight);
  SetVisible(false);
  NameLine = MakeAuthorityNameLine(*this);
  MakePictureButton(*this, "Btn_OK_1", 40, 310, 56, 20, [this] { OkClick(); });
  MakePictureButton(*this, "Btn_Close_s_1", 190, 24, 18, 18, [this] { Hide(); });
  MakePictureButton(
      *this, "Btn_Close_1", 110, 310, 56, 20, [this] { Hide(); }, "[ESC]");
  // The officer box takes the place of right 4, whose box stays hidden.
  officer_ = MakePictureButton(*this, "btn_UnCheck_1", 35, 139, 16, 16, [this] { OfficerClick(); });
  // Right 5 sits where right 3 would: rights 3 and 4 are never shown.
  places_ = {TPoint{0, 0},    TPoint{16, 79},  TPoint{35, 99},
             TPoint{35, 119}, TPoint{35, 139}, TPoint{35, 119}};
  // Each button captures its own r by value, so a click still names its right after the loop has
  // ended. Place 0 of both arrays stays unused, which lets a right serve directly as the index.
  for (int r = 1; r <= kRightCount; ++r) {
    const TPoint at = places_[static_cast<size_t>(r)];
    boxes_[static_cast<size_t>(r)] =
        MakePictureButton(*this, "btn_UnCheck_1", at.X, at.Y, 16, 16, [this, r] { RightClick(r); });
  }
  boxes_[3]->SetVisible(false);
  boxes_[4]->SetVisible(false);
}

// The tick is only a picture. The value lives in RightChecked or OfficerChecked and has to be
// changed along with it.
void TTH_setauthorityForm::SetBox(TSe_FixedButton& box, int32_t left, int32_t top, bool ticked) {
  box.SetPicture(ticked ? "btn_Check_1" : "btn_UnCheck_1", left, top, 16, 16, true, 0, 0, 16, 16);
}

void TTH_setauthorityForm::SetRightBox(int right, bool ticked) {
  const TPoint at = places_[static_cast<size_t>(right)];
  SetBox(*boxes_[static_cast<size_t>(right)], at.X, at.Y, ticked);
}

void TTH_setauthorityForm::SetOfficerBox(bool ticked) {
  SetBox(*officer_, 35, 139, ticked);
}

void TTH_setauthorityForm::Toggle() {
  if (Visible) return Hide();
  Show();
}

// Resets everything first, so nothing of the last target remains, then fills the window for one
// member or for several.
void TTH_setauthorityForm::Show() {
  TSe_Form::Show();
  TargetIndex = AuthorityTarget;
  RightsText.clear();
  ChangeCount = 0;
  RightChecked = {};
  OfficerChecked = 0;
  NameLine->SetText({});
  for (int r = 1; r <= kRightCount; ++r) {
    SetRightBox(r, false);
    boxes_[static_cast<size_t>(r)]->SetVisible(false);
  }
  SetOfficerBox(false);
  const TOrgMemberRec* target = AuthorityEntry(TargetIndex);
  // A target of -3, for three ticked members, ends up here, and so does an index without an entry;
  // the name line stays blank.
  if (TargetIndex <= 0 || !target) {
    // Several members: every box starts unticked and shows for the rights the player holds.
    const TOrgMemberRec* own = AuthorityEntry(OwnOrgMemberIndex());
    // Rights counts from 0 while the rights count from 1, so right 5 is read from Rights[4].
    for (const int r : {2, 5})
      boxes_[static_cast<size_t>(r)]->SetVisible(own && own->Rights[static_cast<size_t>(r - 1)]);
    return;
  }
  NameLine->SetText(target->Name);
  // The post is read off the index: entry 3 opens with the officer box ticked, entry 6 without.
  OfficerChecked = IsDeputyAuthorityEntry(TargetIndex) ? 1 : 0;
  SetOfficerBox(OfficerChecked != 0);
  const TOrgMemberRec* own = AuthorityEntry(OwnOrgMemberIndex());
  const auto holds = [own](int r) { return own && own->Rights[static_cast<size_t>(r - 1)] != 0; };
  const auto targetHolds = [target](int r) {
    return target->Rights[static_cast<size_t>(r - 1)] != 0 ? uint8_t{1} : uint8_t{0};
  };
  // Right 1 goes by leadership and not by the player's own Rights[0].
  RightChecked[1] = PlayerLeadsOrgan() ? targetHolds(1) : 0;
  for (const int r : {2, 5}) {
    RightChecked[static_cast<size_t>(r)] = holds(r) ? targetHolds(r) : 0;
    boxes_[static_cast<size_t>(r)]->SetVisible(holds(r));
    SetRightBox(r, RightChecked[static_cast<size_t>(r)] != 0);
  }
  // These two have no box on screen but still need a value, because OkClick sends all five.
  for (const int r : {3, 4}) RightChecked[static_cast<size_t>(r)] = holds(r) ? targetHolds(r) : 0;
}

// The ticks are counted anew at each draw, so a change on the panel shows or hides the officer box
// while the window is open. The place is given to one member at a time, hence exactly one tick.
void TTH_setauthorityForm::Draw() {
  int ticked = 0;
  if (CY_OrganManage)
    for (int k = 1; k <= OrgMemberRecords(); ++k)
      if (CY_OrganManage->OrgMemberList[static_cast<size_t>(k)].Checked != 0) ++ticked;
  officer_->SetVisible(ticked == 1);
  TSe_Form::Draw();
}

bool TTH_setauthorityForm::RightBoxShown(int right) const {
  return right >= 1 && right <= kRightCount && boxes_[static_cast<size_t>(right)]->Visible;
}

bool TTH_setauthorityForm::OfficerBoxShown() const {
  return officer_->Visible;
}

void TTH_setauthorityForm::RightClick(int right) {
  if (right < 1 || right > kRightCount) return;
  const TOrgMemberRec* own = AuthorityEntry(OwnOrgMemberIndex());
  if (own) {
    if (right == 1 && !PlayerLeadsOrgan()) return;
    if (right >= 2 && own->Rights[static_cast<size_t>(right - 1)] == 0) return;
  }
  uint8_t& checked = RightChecked[static_cast<size_t>(right)];
  checked = checked != 0 ? 0 : 1;
  if (boxes_[static_cast<size_t>(right)]->Visible) SetRightBox(right, checked != 0);
  ++ChangeCount;
  // Each click adds two raw bytes, the right and its new value: ticking right 2 adds 2, 1 and
  // unticking it adds 2, 0. OkClick replaces this log with the full set.
  RightsText.push_back(static_cast<char>(right));
  RightsText.push_back(static_cast<char>(checked));
}

void TTH_setauthorityForm::OfficerClick() {
  int ticked = 0;
  if (CY_OrganManage)
    for (int k = 1; k <= OrgMemberRecords(); ++k)
      if (CY_OrganManage->OrgMemberList[static_cast<size_t>(k)].Checked != 0) ++ticked;
  // With several members ticked the box is just redrawn empty; OkClick looks at OfficerChecked
  // solely when it has handled one member.
  if (ticked > 1) return SetOfficerBox(false);
  if (ticked != 1 || !PlayerLeadsOrgan()) return;
  OfficerChecked = OfficerChecked != 0 ? 0 : 1;
  SetOfficerBox(OfficerChecked != 0);
}

// Sends the state as it stands, not the clicks: with right 2 alone ticked, RightsText becomes the
// ten bytes 1,0,2,1,3,0,4,0,5,0, and each ticked member gets the same pairs.
void TTH_setauthorityForm::OkClick() {
  ChangeCount = kRightCount;
  RightsText.clear();
  std::vector<TOrgRightPair> pairs;
  for (int r = 1; r <= kRightCount; ++r) {
    const uint8_t value = RightChecked[static_cast<size_t>(r)] != 0 ? 1 : 0;
    RightsText.push_back(static_cast<char>(r));
    RightsText.push_back(static_cast<char>(value));
    pairs.push_back({static_cast<uint8_t>(r), value});
  }
  TCY_OrganManage* o = CY_OrganManage;
  int handled = 0;
  int lastIndex = 0;
  if (o) {
    for (int k = 1; k <= OrgMemberRecords(); ++k) {
      TOrgMemberRec& m = o->OrgMemberList[static_cast<size_t>(k)];
      if (m.Checked == 0) continue;
      o->SendRights(m.PlayerId, pairs);
      m.Checked = 0;
      ++handled;
      lastIndex = k;
    }
  }
  // Called after the loop, when the flags are already down, so the panel reads the final state.
  if (TicksCleared) TicksCleared();
  // The officer message follows from the difference between the box and the present post. Entry 7
  // with the box ticked is appointed, entry 3 with it unticked is dismissed, and a box that agrees
  // with the post sends nothing.
  if (o && handled == 1 && PlayerLeadsOrgan()) {
    const int32_t id = o->OrgMemberList[static_cast<size_t>(lastIndex)].PlayerId;
    if (OfficerChecked != 0 && !IsDeputyAuthorityEntry(lastIndex)) {
      // The call itself carries neither member nor answer, so both stand in the manager's fields
      // while it runs and are zeroed afterwards, so as not to linger.
      o->OrgTargetId = id;
      o->Answer = 1;
      if (FConnect) FConnect->SedMessage(kOrganMajor, kAuthorityAppointOfficer, 0);
      o->OrgTargetId = 0;
      o->Answer = 0;
    } else if (OfficerChecked == 0 && IsDeputyAuthorityEntry(lastIndex)) {
      o->SendDismissDeputy(id);
    }
  }
  Hide();
}

// --- Own rights -----------------------------------------------------------------------------

TTH_MYauthorityForm::TTH_MYauthorityForm() {
  Name = "TTH_MYauthorityForm";
  SetPicture("Form_MYauthority_1", 150, 100, kAuthorityWidth, kAuthorityHeight, true, 0, 0,
             kAuthorityWidth, kAuthorityHeight);
  SetVisible(false);
  NameLine = MakeAuthorityNameLine(*this);
  MakePictureButton(
      *this, "Btn_Close_1", 90, 310, 56, 20, [this] { Hide(); }, "[ESC]");
  MakePictureButton(*this, "Btn_Close_s_1", 190, 24, 18, 18, [this] { Hide(); });
  // Right 5 again takes the place of right 3, and the officer mark that of right 4.
  const TPoint places[] = {{0, 0}, {17, 80}, {35, 99}, {35, 119}, {35, 139}, {35, 119}};
  for (int r = 1; r <= kRightCount; ++r) {
    auto* mark = Create<TSe_panel>(*this);
    mark->SetPicture("icon_check_1", places[r].X, places[r].Y, 15, 15, true, 0, 0, 15, 15);
    mark->SetVisible(false);
    marks_[static_cast<size_t>(r)] = mark;
  }
  officer_ = Create<TSe_panel>(*this);
  officer_->SetPicture("icon_check_1", 35, 139, 15, 15, true, 0, 0, 15, 15);
  officer_->SetVisible(false);
}

void TTH_MYauthorityForm::Toggle() {
  if (Visible) return Hide();
  Show();
}

void TTH_MYauthorityForm::Show() {
  TSe_Form::Show();
  NameLine->SetText(g_Player ? g_Player->Name : std::string());
  // Place 0 is never filled, hence the null test.
  for (TSe_panel* mark : marks_)
    if (mark) mark->SetVisible(false);
  officer_->SetVisible(false);
  const int own = OwnOrgMemberIndex();
  const TOrgMemberRec* entry = AuthorityEntry(own);
  if (!entry) return;
  for (const int r : {2, 5})
    marks_[static_cast<size_t>(r)]->SetVisible(entry->Rights[static_cast<size_t>(r - 1)] != 0);
  // The mark comes from the entry's place, not from Rights, so entry 1 shows none.
  officer_->SetVisible(IsDeputyAuthorityEntry(own));
}

bool TTH_MYauthorityForm::MarkShown(int right) const {
  return right >= 1 && right <= kRightCount && marks_[static_cast<size_t>(right)]->Visible;
}

bool TTH_MYauthorityForm::OfficerMarkShown() const {
  return officer_->Visible;
}
