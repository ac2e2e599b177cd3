/*
 * Runs five organisation windows: the paged member list, the rights window it opens for one
 * member, the founding window, the rules editor and the alliance list. They share the records held
 * by CY_OrganManage and take presence in WHumManage as the sign that a player is online. Clicks
 * mostly check what is known here, ask or notify the player, and pass the request to the manager;
 * the rows themselves are rebuilt by RefreshRows and RebuildRows. Draw reads state cached by those
 * refresh steps, so they must run after the records change.
 */
#include "guild/se_ArmyWindows.h"

#include <algorithm>
#include <string>
#include <utility>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "graphics/draw_target.h"
#include "graphics/se_DrawNumber.h"
#include "graphics/wb_texmgr.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CY_Organ.h"
#include "guild/OrganNeighbours.h"
#include "guild/se_ArmyGroup.h"
#include "hud/ChatText.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_SelectText.h"
#include "ui/ui_display.h"

TSe_ArmyList* ArmyList = nullptr;
TSe_ArmyCommand* ArmyCommand = nullptr;
TSe_ArmyCreateForm* ArmyCreateForm = nullptr;
TSe_ChangeDeclareForm* ChangeDeclareForm = nullptr;
TSe_AllyListForm* AllyListForm = nullptr;

namespace {

constexpr int32_t kNoticeLongMs = 6000;
constexpr int32_t kNoAllianceMs = 5000;
constexpr int32_t kCrossServerMs = 3000;
constexpr uint16_t kListNameColour = 0xFC00;
constexpr int kFirstOrdinaryMember = 6;
constexpr uint8_t kPresenceMajor = 5;
constexpr uint8_t kPresenceSub = 7;

// Null covers both an absent manager and a player not in the world list; the windows here read it
// as offline. Id 0 means no player and is never looked up.
const TWorldPlayer* WorldPlayerOf(int32_t id) {
  return WHumManage && id != 0 ? WHumManage->FindById(id) : nullptr;
}

std::string WorldNameOf(int32_t id) {
  const TWorldPlayer* world = WorldPlayerOf(id);
  return world ? world->Name : std::string();
}

bool IsOwnId(int32_t id) {
  return g_Player && id != 0 && id == g_Player->Id;
}

// The member of table entry e (1..OrgMemberCount) with a player, null otherwise.
const TOrgMemberRec* MemberAt(int e) {
  const TCY_OrganManage* o = CY_OrganManage;
  // Entry 0 is never handed out, since the table counts from 1. The second upper bound limits the
  // index even when the member count is larger than kOrgMemberEntries.
  if (!o || e < 1 || e > o->OrgMemberCount || e > kOrgMemberEntries) return nullptr;
  const TOrgMemberRec& entry = o->OrgMemberList[static_cast<size_t>(e)];
  return entry.PlayerId != 0 ? &entry : nullptr;
}

// The lowest of rights 1 to 4 that is set wins, so a record with both 2 and 3 set gives 2.
// Rights[0] is the separate mark and takes no part; 0 means no kind.
uint8_t KindOf(const TOrgMemberRec& entry) {
  for (uint8_t k = 1; k <= 4; ++k)
    if (entry.Rights[k] != 0) return k;
  return 0;
}

// Without the message window nothing is asked and `ok` does not run, so an action that needs
// confirming is dropped rather than done unasked.
void AskQuestion(const std::string& text, TNotifyEvent ok) {
  if (Se_TalkMsgFormPlus)
    Se_TalkMsgFormPlus->ShowQuestion(text, false, false, std::move(ok), nullptr);
}

// Width is counted in bytes, so a double-byte Big5 character counts as two. Text already at or
// over the width comes back uncut, which also keeps the subtraction below from wrapping.
std::string Padded(const std::string& text, size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

void DrawPicture(const std::string& name, int32_t x, int32_t y) {
  const int32_t index = CachePicIndex(name);
  if (index >= 0) DrawCachePicture(index, x, y);
}

}  // namespace

// The columns are 14, 10, 3 and 14 bytes with single spaces between, 44 in all. A value that is
// too long is not cut and pushes the later columns to the right.
std::string AllyRowText(const std::string& orgName, const std::string& state, int members,
                        const std::string& leader) {
  return Padded(orgName, 14, false) + " " + Padded(state, 10, false) + " " +
         Padded(std::to_string(members), 3, true) + " " + Padded(leader, 14, false);
}

// --- the member list -----------------------------------------------------------------------

TSe_ArmyList::TSe_ArmyList() {
  MakeArmyFrame(*this, "TSe_ArmyList", "form_Mailplus", 40, 60, kWidth, kHeight,
                [this] { Hide(); });
  MakeArmyCloseButton(*this, [this] { Hide(); });
  // The buttons stand two by two in each row: action 3 lands at x 220, 22 below the row's top.
  // They start hidden, and RefreshRows decides which of them the player may see.
  for (int r = 0; r < kRows; ++r)
    for (int a = 0; a < kRowActions; ++a) {
      auto* b = MakePictureButton(*this, "Btn_ArmyList" + std::to_string(a + 1), 196 + 24 * (a % 2),
                                  44 + kRowStep * r + 22 * (a / 2), 22, 20,
                                  [this, r, a] { RowAction(r, a); });
      b->Tag = r * 10 + a;
      b->SetVisible(false);
      RowButtons[static_cast<size_t>(r)][static_cast<size_t>(a)] = b;
    }
  // Button 0 stands for the present state and buttons 1 to 3 are the choices, so the first two
  // hints are alike: the window starts out as online.
  static const std::string kStateHints[] = {"在線"_b5, "在線"_b5, "離開"_b5, "忙碌"_b5};
  for (int s = 0; s < 4; ++s) {
    StateButtons[static_cast<size_t>(s)] = MakePictureButton(
        *this, "Btn_State" + std::to_string(s), 20 + 40 * s, kHeight - 56, 36, 20,
        [this, s] { StateClick(s); }, kStateHints[s]);
    StateButtons[static_cast<size_t>(s)]->SetVisible(s == 0);
  }
  PrevArrow =
      MakePictureButton(*this, "Arrow_L2", 100, kHeight - 30, 16, 16, [this] { PageArrow(-1); });
  NextArrow =
      MakePictureButton(*this, "Arrow_R2", 180, kHeight - 30, 16, 16, [this] { PageArrow(1); });
}

TSe_ArmyList::~TSe_ArmyList() {
  // The global is cleared only while it still points here, so destroying one window cannot wipe
  // the pointer to another that has taken its place. The other destructors do the same.
  if (ArmyList == this) ArmyList = nullptr;
}

int TSe_ArmyList::PageCount() const {
  // The highest page index is count / kRows, the bound that RefreshRows and PageArrow also use;
  // the three must change together. Without a manager there is still one page.
  return (CY_OrganManage ? CY_OrganManage->OrgMemberCount : 0) / kRows + 1;
}

// Opening folds the presence choices back to the single button and rebuilds the rows, which is why
// RefreshIfShown can skip a hidden window.
void TSe_ArmyList::Show() {
  TSe_FixedForm::Show();
  PresenceOpen = false;
  for (int s = 0; s < 4; ++s) StateButtons[static_cast<size_t>(s)]->SetVisible(s == 0);
  RefreshRows();
}

void TSe_ArmyList::RefreshIfShown() {
  if (Visible) RefreshRows();
}

void TSe_ArmyList::HideIfShown() {
  if (Visible) Hide();
}

// Works out each row's cached online flag, kind and buttons from the member table. Buttons follow
// the player's own standing: without a post none are shown, and handing over, appointing and
// dismissing are left to the leader.
void TSe_ArmyList::RefreshRows() {
  const TCY_OrganManage* o = CY_OrganManage;
  const int count = o ? o->OrgMemberCount : 0;
  // The member count may have shrunk since the page was chosen, so the page is pulled back to the
  // last one before rows are mapped to entries.
  if (ListPage > count / kRows) ListPage = static_cast<uint8_t>(count / kRows);
  const bool post = o && o->IsOwnPost(1, 4);
  const bool leader = o && o->IsLeader();
  for (int r = 0; r < kRows; ++r) {
    auto& buttons = RowButtons[static_cast<size_t>(r)];
    // Hiding all the buttons first lets the early `continue` leave a row bare, with nothing
    // remaining from the member shown there before.
    for (TSe_FixedButton* b : buttons) b->SetVisible(false);
    const int e = EntryOfRow(r);
    const TOrgMemberRec* entry = MemberAt(e);
    RowOnline[static_cast<size_t>(r)] = entry && WorldPlayerOf(entry->PlayerId);
    RowKind[static_cast<size_t>(r)] = entry ? KindOf(*entry) : 0;
    DismissButton[static_cast<size_t>(r)] = false;
    if (!post || !entry) continue;
    const bool own = IsOwnId(entry->PlayerId);
    // Entry 1 is the head of the organisation: nobody can expel or replace them from the list, and
    // the command button appears only on the player's own row.
    if (e == 1) {
      buttons[3]->SetVisible(own);
      continue;
    }
    buttons[0]->SetVisible(leader);
    if (ListPage > 0) {
      buttons[2]->SetVisible(true);
      buttons[3]->SetVisible(true);
      if (leader) {
        // Button 1 has two meanings: on later pages it appoints a deputy, on the first page it
        // dismisses one. The picture has to follow the same ListPage test that RowAction uses for
        // action 1.
        buttons[1]->SetPicture("Btn_ArmyList2", buttons[1]->Left, buttons[1]->Top,
                               buttons[1]->Width, buttons[1]->Height, true, 0, 0, buttons[1]->Width,
                               buttons[1]->Height);
        buttons[1]->SetVisible(true);
      }
    } else {
      if (leader) {
        buttons[2]->SetVisible(true);
        buttons[1]->SetPicture("Btn_ArmyList2_", buttons[1]->Left, buttons[1]->Top,
                               buttons[1]->Width, buttons[1]->Height, true, 0, 0, buttons[1]->Width,
                               buttons[1]->Height);
        buttons[1]->SetVisible(true);
        DismissButton[static_cast<size_t>(r)] = true;
      }
      buttons[3]->SetVisible(own);
    }
  }
  PrevArrow->SetVisible(true);
  NextArrow->SetVisible(true);
}

void TSe_ArmyList::PageArrow(int step) {
  const int count = CY_OrganManage ? CY_OrganManage->OrgMemberCount : 0;
  // Both tests come before the step because ListPage is unsigned: going back from 0 would wrap
  // round to 255.
  if (step < 0 && ListPage > 0) --ListPage;
  if (step > 0 && ListPage + 1 <= count / kRows) ++ListPage;
  RefreshRows();
}

// Turns a row button into a request about the member now in that row: 0 hands over the leadership,
// 1 appoints or dismisses a deputy, 2 expels, 3 opens the command window. The first three go out
// only after the player confirms.
void TSe_ArmyList::RowAction(int row, int action) {
  TCY_OrganManage* o = CY_OrganManage;
  if (!o || row < 0 || row >= kRows) return;
  const int e = EntryOfRow(row);
  const TOrgMemberRec* entry = MemberAt(e);
  if (!entry) return;
  ChosenRow = row;
  const int32_t id = entry->PlayerId;
  // The answer comes later, when the table may have been reordered or the manager destroyed. The
  // questions therefore keep the player id by value, not the row or the entry pointer, and read
  // the manager's global again when confirmed.
  const auto manager = [] { return CY_OrganManage; };
  switch (action) {
    case 0:
      if (!WorldPlayerOf(id)) return SystemNotice("此人不在線上"_b5, kNoticeLongMs);
      return AskQuestion("確定讓組織長位給 "_b5 + WorldNameOf(id) + " 嗎?"_b5, [manager, id] {
        if (manager()) manager()->SendHandOver(id);
      });
    case 1:
      if (ListPage == 0) {
        return AskQuestion("確定免職副組織長職務?"_b5, [manager, id] {
          if (manager()) manager()->SendDismissDeputy(id);
        });
      }
      // A full set of three deputies is refused before the online check, so the player is told of
      // the limit first.
      if (o->PostCount >= 3) return SystemNotice("副會長人數已滿"_b5, kNoticeLongMs);
      if (!WorldPlayerOf(id)) return SystemNotice("此人不在線上"_b5, kNoticeLongMs);
      return AskQuestion("確定讓 "_b5 + WorldNameOf(id) + " 擔任副組織長嗎?"_b5, [manager, id] {
        if (manager()) manager()->SendAppointDeputy(id);
      });
    case 2:
      return AskQuestion("確定要刪除此組員?"_b5, [manager, id] {
        if (manager()) manager()->SendExpel(id);
      });
    case 3:
      if (ArmyCommand) ArmyCommand->OpenFor(e);
      return;
    default:
      return;
  }
}

// Button 0 only unfolds the three choices. A choice from 1 to 3 becomes state 0 to 2, so button 2
// gives state 1, which Draw shows as "Away"; then the choices fold away again.
void TSe_ArmyList::StateClick(int button) {
  if (button == 0) {
    PresenceOpen = true;
    StateButtons[0]->SetVisible(false);
    for (int s = 1; s <= 3; ++s) StateButtons[static_cast<size_t>(s)]->SetVisible(true);
    return;
  }
  if (button < 1 || button > 3) return;
  for (int s = 1; s <= 3; ++s) StateButtons[static_cast<size_t>(s)]->SetVisible(false);
  const auto state = static_cast<uint8_t>(button - 1);
  // The new state is stored here and passed to the neighbour before the message is sent, so both
  // already hold it when the message goes out.
  if (CY_OrganManage) CY_OrganManage->OwnPresence = state;
  Call(OrganNeighbours.SetOwnPresence, state);
  // Button 0 takes over the hint of the choice, so the folded button names the current state.
  StateButtons[0]->SetHint(StateButtons[static_cast<size_t>(button)]->Hint);
  if (FConnect) FConnect->SedMessage(kPresenceMajor, kPresenceSub, 0);
  StateButtons[0]->SetVisible(true);
  PresenceOpen = false;
}

void TSe_ArmyList::Draw() {
  TSe_FixedForm::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  const TCY_OrganManage* o = CY_OrganManage;
  if (!surface || !o) return;
  const TDrawTarget target = *surface;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = 0xFFFF;
  if (ListPage == 0) {
    TTextStyle name = style;
    name.Foreground = kListNameColour;
    DrawText(target, at.X + 25, at.Y + 44, o->OrganName, name);
    DrawText(target, at.X + 20, at.Y + 61,
             "組織人數:"_b5 + std::to_string(std::max(0, o->OrgMemberCount + o->PostCount - 3)),
             style);
    DrawText(target, at.X + 150, at.Y + 61, "上線人數:"_b5 + std::to_string(o->OnlineCount()),
             style);
    DrawText(target, at.X + 20, at.Y + 78, "成立時間:"_b5 + OrganDateText(o->FoundingDate), style);
    // Vacant deputy rows still show their title. Filled ones are skipped here because the loop
    // below draws the title together with the name.
    for (int r = 2; r < kRows; ++r)
      if (!MemberAt(r))
        DrawText(target, at.X + 20, at.Y + 44 + kRowStep * r, "副組織長:"_b5, style);
  }
  for (int r = 0; r < kRows; ++r) {
    const TOrgMemberRec* entry = MemberAt(EntryOfRow(r));
    if (!entry) continue;
    const int32_t y = kRowStep * r;
    const std::string label = ListPage != 0 ? std::string()
                              : r == 1      ? std::string("組織長:"_b5)
                                            : std::string("副組織長:"_b5);
    DrawText(target, at.X + 20, at.Y + 44 + y, label + entry->Name, style);
    DrawText(target, at.X + 20, at.Y + 60 + y, "貢獻度:"_b5 + std::to_string(entry->Contribution),
             style);
    DrawPicture("Icon_LV", at.X + 20, at.Y + 80 + y);
    DrawNumber(target, at.X + 40, at.Y + 80 + y, entry->Profile[0], 1, 0, false, false);
    std::string presence = "offline";
    // The player's own state comes from the manager, so a choice in StateClick shows at once
    // without waiting for the member record to change.
    const uint8_t state = IsOwnId(entry->PlayerId) ? o->OwnPresence : entry->Presence;
    // Others count as online by the flag cached in RefreshRows, not by a fresh lookup, so somebody
    // coming or going shows only after the next refresh. Any state other than 1 or 2 is drawn as
    // online.
    if (IsOwnId(entry->PlayerId) || RowOnline[static_cast<size_t>(r)])
      presence = state == 1 ? "Away" : state == 2 ? "OnBusy" : "online";
    DrawPicture(presence, at.X + 74, at.Y + 79 + y);
    if (entry->Rights[0] != 0) DrawPicture("icon_TaskMaster", at.X + 122, at.Y + 79 + y);
    if (RowKind[static_cast<size_t>(r)] != 0)
      DrawPicture("Icon_ArmyType" + std::to_string(RowKind[static_cast<size_t>(r)]), at.X + 150,
                  at.Y + 68 + y);
  }
  DrawNumber(target, at.X + kWidth / 2 - 16, at.Y + kHeight - 30, ListPage + 1, 1, 0, true, false);
  DrawText(target, at.X + kWidth / 2 - 4, at.Y + kHeight - 32, "/", style);
  DrawNumber(target, at.X + kWidth / 2 + 16, at.Y + kHeight - 30, PageCount(), 1, 0, true, false);
}

// --- the command window --------------------------------------------------------------------

TSe_ArmyCommand::TSe_ArmyCommand() {
  MakeArmyFrame(*this, "TSe_ArmyCommand", "form_module", 340, 200, kWidth, kHeight,
                [this] { Hide(); });
  MakeArmyCloseButton(*this, [this] { Hide(); });
  MakePictureButton(*this, "icon_ArmyCmd1", 20, 36, 24, 24);
  MakePictureButton(*this, "icon_ArmyCmd2", 20, 66, 24, 24);
  MarkButton = MakePictureButton(*this, "Btn_cmd1_", 50, 38, 76, 22, [this] { MarkClick(); });
  KindButton = MakePictureButton(*this, "Btn_cmd1_", 50, 68, 76, 22, [this] { KindClick(); });
}

TSe_ArmyCommand::~TSe_ArmyCommand() {
  if (ArmyCommand == this) ArmyCommand = nullptr;
}

// Takes a table index, not a player id. The index is kept, and the clicks look the entry up again,
// so a place emptied in the meantime makes them do nothing. An empty entry leaves the window as it
// was.
void TSe_ArmyCommand::OpenFor(int index) {
  const TOrgMemberRec* entry = MemberAt(index);
  if (!entry) return;
  CommandMember = index;
  const auto picture = [](TSe_FixedButton* b, const std::string& name) {
    b->SetPicture(name, b->Left, b->Top, b->Width, b->Height, true, 0, 0, b->Width, b->Height);
  };
  picture(MarkButton, entry->Rights[0] != 0 ? "Btn_cmd1" : "Btn_cmd1_");
  // Entries 1 to 5 get no mark button; it appears from entry 6 on.
  MarkButton->SetVisible(index >= kFirstOrdinaryMember);
  const uint8_t kind = KindOf(*entry);
  picture(KindButton, kind != 0 ? "btn_ArmyType" + std::to_string(kind) : "Btn_cmd1_");
  Show();
}

void TSe_ArmyCommand::HideIfShown() {
  if (Visible) Hide();
}

void TSe_ArmyCommand::MarkClick() {
  const TOrgMemberRec* entry = MemberAt(CommandMember);
  if (!entry || !CY_OrganManage) return;
  if (!WorldPlayerOf(entry->PlayerId) && !IsOwnId(entry->PlayerId))
    return SystemNotice("此人不在線上"_b5, kNoticeLongMs);
  // Rights are numbered from 1 in the request but from 0 in the record, so right 1 is Rights[0].
  // The value sent is the opposite of the present one.
  CY_OrganManage->SendSetRight(entry->PlayerId, 1, entry->Rights[0] != 0 ? 0 : 1);
}

// Each click asks for the next kind. Kind k is stored in Rights[k] and requested as k + 1, so the
// step from kind 2 to kind 3 sends right 4. No kind starts at right 2, and kind 4 ends the round
// by sending right 2 with value 0.
void TSe_ArmyCommand::KindClick() {
  const TOrgMemberRec* entry = MemberAt(CommandMember);
  if (!entry || !CY_OrganManage) return;
  const uint8_t kind = KindOf(*entry);
  const int32_t id = entry->PlayerId;
  if (kind == 0) return CY_OrganManage->SendSetRight(id, 2, 1);
  if (kind == 4) return CY_OrganManage->SendSetRight(id, 2, 0);
  CY_OrganManage->SendSetRight(id, static_cast<uint8_t>(kind + 2), 1);
}

// --- the founding window -------------------------------------------------------------------

TSe_ArmyCreateForm::TSe_ArmyCreateForm() {
  MakeArmyFrame(*this, "TSe_ArmyCreateForm", "Form_CreatArmyGroup_1", (800 - kWidth) / 2,
                (600 - kHeight) / 2, kWidth, kHeight, [this] { Hide(); });
  NameEditor = Create<TSe_Editor>(*this);
  NameEditor->SetPicture("editorBG", 40, 56, 180, 22, true, 0, 0, 50, 20);
  NameEditor->InputColor = 0xFFFF;
  NameEditor->SetMaxLength(kNameBytes);
  // Enter in the name box takes the same path as the OK button, so the checks in OkClick cover
  // both.
  NameEditor->OnEnter = [this](uint16_t&, TShiftState) { OkClick(); };
  OkButton = MakePictureButton(*this, "btn_ok_1", 40, kHeight - 40, 62, 20, [this] { OkClick(); });
  CancelButton =
      MakePictureButton(*this, "Btn_Cancel_1", 150, kHeight - 40, 62, 20, [this] { Hide(); });
}

TSe_ArmyCreateForm::~TSe_ArmyCreateForm() {
  if (ArmyCreateForm == this) ArmyCreateForm = nullptr;
}

void TSe_ArmyCreateForm::Show() {
  TSe_Form::Show();
  NameEditor->Clear();
}

void TSe_ArmyCreateForm::Hide() {
  // Visibility is read before the base hides the window; afterwards it could no longer tell a real
  // closing from a call on a window already hidden, and only a real closing should ask for the
  // event check.
  const bool wasShown = Visible;
  TSe_Form::Hide();
  // A waiting event goes on once the window is put away.
  if (wasShown && EventManage) EventManage->RequestEventCheck();
}

// On a cross-server the window closes with a notice. A name that fails the word check leaves it
// open with the text in place to be corrected; otherwise the name is sent and the window closes.
void TSe_ArmyCreateForm::OkClick() {
  if (CrossServerMode()) {
    SystemNotice("遠境伺服器無法使用該功能"_b5, kCrossServerMs);
    return Hide();
  }
  const std::string name = NameEditor->Text;
  if (FCtrl && !FCtrl->CheckNameWords(name))
    return SystemNotice("請勿使用不合法的字眼"_b5, notice::kPlainMs);
  if (CY_OrganManage) CY_OrganManage->SendCreate(name);
  Hide();
}

// --- the rules editor ----------------------------------------------------------------------

TCY_ModifyMemo::TCY_ModifyMemo() {
  MaxLength = kMostBytes;
}

void TCY_ModifyMemo::CharInput(char Ch) {
  TSe_Memo::CharInput(Ch);
  // The base takes the byte first, so the size includes it. Between the two bytes of a double-byte
  // character the check waits, and the notice comes as soon as the limit is reached, not only
  // beyond it.
  if (!LeadPending && static_cast<int32_t>(Data.size()) >= kMostBytes)
    SystemNotice("抱歉,你的規章字數過長"_b5, notice::kQuickMs);
}

TSe_ChangeDeclareForm::TSe_ChangeDeclareForm() {
  MakeArmyFrame(*this, "TSe_ChangeDeclareForm", "Form_EditRule_1", 40, 136, kWidth, kHeight,
                [this] { Hide(); });
  Memo = Create<TCY_ModifyMemo>(*this);
  Memo->SetBounds(20, 40, 240, 160);
  ScrollBar = Create<TSe_ScrollButton>(*this);
  ScrollBar->SetThumbPicture("bar_H4", 0, 0, 9, 21);
  ScrollBar->SetPicture("Rail_H5", 264, 56, 17, 128, true, 0, 0, 17, 128);
  Memo->SetScrollBar(ScrollBar);
  MakePictureButton(*this, "Btn_ArrowUp_1", 264, 39, 17, 17, [this] { Memo->ScrollUp(); });
  MakePictureButton(*this, "Btn_ArrowDn_1", 264, 184, 17, 17, [this] { Memo->ScrollDown(); });
  MakePictureButton(*this, "btn_ok_2", 50, kHeight - 40, 62, 20, [this] { OkClick(); });
  MakePictureButton(*this, "Btn_Cancel_3", 170, kHeight - 40, 62, 20, [this] { Hide(); });
}

TSe_ChangeDeclareForm::~TSe_ChangeDeclareForm() {
  if (ChangeDeclareForm == this) ChangeDeclareForm = nullptr;
}

void TSe_ChangeDeclareForm::Show() {
  TSe_Form::Show();
  // The organisation window's copy of the rules is preferred; the manager's is used only when that
  // window does not exist.
  const std::string rules = ArmyForm         ? ArmyForm->RulesText
                            : CY_OrganManage ? CY_OrganManage->RulesText
                                             : std::string();
  Memo->SetTextEx(rules, 0);
}

// Empty rules are not sent and the window stays open. The stored copies are left alone here;
// RevRules is what changes them.
void TSe_ChangeDeclareForm::OkClick() {
  const std::string text = Memo->Data;
  if (text.empty()) return;
  Hide();
  if (CY_OrganManage) CY_OrganManage->SendRules(text);
}

// The rules are held in three places, the manager, the organisation window and the neighbour, and
// all are set together so that the editor's next opening shows the same text whichever copy it
// reads.
void TSe_ChangeDeclareForm::RevRules(const std::string& text) {
  if (CY_OrganManage) CY_OrganManage->RulesText = text;
  if (ArmyForm) ArmyForm->SetRulesText(text);
  Call(OrganNeighbours.SetOrgNotice, text);
}

// --- the alliance window -------------------------------------------------------------------

TSe_AllyListForm::TSe_AllyListForm() {
  MakeArmyFrame(*this, "TSe_AllyListForm", "form_module", (800 - kWidth) / 2, (600 - kHeight) / 2,
                kWidth, kHeight, [this] { Hide(); });
  CloseButton = MakeArmyCloseButton(*this, [this] { Hide(); });
  List = Create<TSe_SelectText>(*this);
  List->SetBounds(kListLeft, kListTop, 350, kTallList);
  List->SetRowHeight(kRowHeight);
  List->OnSelect = [this](int32_t row) { RowClick(row); };
  ScrollBar = Create<TSe_ScrollButton>(*this);
  ScrollBar->SetThumbPicture("bar_H3", 0, 0, 9, 21);
  ScrollBar->SetPicture("rail_H3", kListLeft + 380, kListTop, 17, kTallList, true, 0, 0, 17,
                        kTallList);
  List->SetScrollBar(ScrollBar);
  SwitchButton = MakePictureButton(*this, "Btn_DisableAllyFunc", 40, kHeight - 30, 90, 20, [] {
    if (CY_OrganManage) CY_OrganManage->ToggleAllySwitch();
  });
  RefreshButton = MakePictureButton(*this, "Btn_UpdateAllyInfo", 140, kHeight - 30, 90, 20, [] {
    if (CY_OrganManage) CY_OrganManage->RequestAllyList();
  });
  LeaveButton = MakePictureButton(*this, "btn_LeaveAlly", 240, kHeight - 30, 90, 20, [] {
    if (CY_OrganManage) CY_OrganManage->AskLeaveAlliance();
  });
}

TSe_AllyListForm::~TSe_AllyListForm() {
  if (AllyListForm == this) AllyListForm = nullptr;
}

namespace {

// A leader id of 0 means no organisation, so it is ruled out before the comparison; otherwise a
// player whose own id is still 0 would pass as a leader.
bool PlayerLeadsOrganisation() {
  return g_Player && g_Player->OrganLeaderId != 0 && g_Player->OrganLeaderId == g_Player->Id;
}

}  // namespace

// The base must show the window first, because RebuildRows refreshes the controls only when it is
// visible. A leader also asks for a new list, while the rows are built from the entries already
// held.
void TSe_AllyListForm::Show() {
  TSe_Form::Show();
  if (PlayerLeadsOrganisation() && CY_OrganManage) CY_OrganManage->RequestAllyList();
  RebuildRows();
}

void TSe_AllyListForm::HideIfShown() {
  if (Visible) Hide();
}

// Fills the list control and RowOrgIds side by side, so a row number is an index into both;
// anything added to one must be added to the other. Without a manager all stay empty.
void TSe_AllyListForm::RebuildRows() {
  List->Clear();
  RowOrgIds.clear();
  RowOnline.clear();
  TCY_OrganManage* o = CY_OrganManage;
  if (!o) return;
  // KeepOwnAlliance runs only for players who do not lead, and before the loop reads AllyList. A
  // result of 0 tells them there is no alliance and closes the window.
  if (!PlayerLeadsOrganisation() && o->KeepOwnAlliance() == 0) {
    SystemNotice("本組織並無同盟"_b5, kNoAllianceMs);
    Hide();
    return;
  }
  for (const TSe_OrgData& e : o->AllyList) {
    const TAllyState state = o->AllyStateOf(e);
    const std::string word = state == TAllyState::kOwn     ? std::string("我方同盟"_b5)
                             : state == TAllyState::kOther ? std::string("他方同盟"_b5)
                                                           : std::string("無同盟"_b5);
    List->AddItem(AllyRowText(e.OrgName, word, e.MemberCount, e.LeaderName), "", "");
    RowOrgIds.push_back(e.OrgId);
  }
  if (Visible) {
    Refresh();
    List->ScrollToTop();
  }
}

void TSe_AllyListForm::Refresh() {
  const TCY_OrganManage* o = CY_OrganManage;
  // One flag per row, false until its organisation is found in the list and that organisation's
  // leader is in the world. Matching by id means the list may have changed order since the rows
  // were built.
  RowOnline.assign(RowOrgIds.size(), false);
  if (o)
    for (size_t i = 0; i < RowOrgIds.size(); ++i)
      for (const TSe_OrgData& e : o->AllyList)
        if (e.OrgId == RowOrgIds[i]) RowOnline[i] = WorldPlayerOf(e.LeaderId) != nullptr;
  const bool closed = o && o->AllySwitchClosed != 0;
  SwitchButton->SetPicture(closed ? "Btn_EnableAllyFunc" : "Btn_DisableAllyFunc",
                           SwitchButton->Left, SwitchButton->Top, SwitchButton->Width,
                           SwitchButton->Height, true, 0, 0, SwitchButton->Width,
                           SwitchButton->Height);
  // Tall is the leader's layout: full list, scroll bar and alliance buttons. Others get a single
  // disabled row and a close button 14 higher. RowClick relies on this flag, so Refresh has to run
  // before clicks count.
  Tall = PlayerLeadsOrganisation();
  List->SetHeight(Tall ? kTallList : kRowHeight);
  List->Enabled = Tall;
  SwitchButton->SetVisible(Tall);
  RefreshButton->SetVisible(Tall);
  LeaveButton->SetVisible(Tall && o && o->OwnAlly.AllyId != 0);
  ScrollBar->SetVisible(Tall);
  CloseButton->Top = Tall ? kHeight - 30 : kHeight - 44;
}

void TSe_AllyListForm::RowClick(int row) {
  TCY_OrganManage* o = CY_OrganManage;
  if (!Tall || !o || row < 0 || static_cast<size_t>(row) >= RowOrgIds.size()) return;
  const TSe_OrgData* entry = o->FindAllyEntry(RowOrgIds[static_cast<size_t>(row)]);
  if (!entry || !WorldPlayerOf(entry->LeaderId)) return;
  // An offer is put only when neither side is in an alliance yet. The test above has already made
  // sure that the other leader is online.
  if (entry->AllyId == 0 && o->OwnAlly.AllyId == 0) o->AskAllyOffer(entry->OrgId);
}

void TSe_AllyListForm::Draw() {
  TSe_Form::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  TCY_OrganManage* o = CY_OrganManage;
  if (!surface || !o) return;
  const TDrawTarget target = *surface;
  const TPoint at = GetScreenPos();
  DrawPicture("icon_AllyInfo", at.X + 56, at.Y + 40);
  // The short layout has a height of one row and the tall one several; the lower bound of 1 keeps
  // at least one slot if the division gives 0. Slots start at the list's TopIndex, so icons and
  // emblems scroll with the text.
  const int32_t shown = std::max<int32_t>(1, List->Height / kRowHeight);
  for (int32_t slot = 0; slot < shown; ++slot) {
    const int32_t row = List->TopIndex + slot;
    if (row < 0 || static_cast<size_t>(row) >= RowOrgIds.size()) break;
    const int32_t y = at.Y + kListTop + kRowHeight * slot;
    const bool online =
        static_cast<size_t>(row) < RowOnline.size() && RowOnline[static_cast<size_t>(row)];
    DrawPicture(online ? "icon_online" : "icon_offline", at.X + kOnlineX, y);
    o->DrawOrganEmblem(o->IndexOfEnsign(RowOrgIds[static_cast<size_t>(row)]),
                       at.X + kListLeft - 34 + kEnsignSide / 2, y + kEnsignSide, target);
  }
}

// --- the manager's steps -------------------------------------------------------------------

void RefreshArmyListIfShown() {
  if (ArmyList) ArmyList->RefreshIfShown();
}

// Puts away only the command and alliance windows; the member list, the founding window and the
// rules editor stay as they are.
void HideArmyMemberWindows() {
  if (ArmyCommand) ArmyCommand->HideIfShown();
  if (AllyListForm) AllyListForm->HideIfShown();
}

// Each name is tied to the global that the rest of the code reads, and matches the name its
// constructor gives to MakeArmyFrame. Renaming a window means changing both.
void InstallArmyWindows() {
  SetWindowMaker("TSe_ArmyList", ArmyList);
  SetWindowMaker("TSe_ArmyCommand", ArmyCommand);
  SetWindowMaker("TSe_ArmyCreateForm", ArmyCreateForm);
  SetWindowMaker("TSe_ChangeDeclareForm", ChangeDeclareForm);
  SetWindowMaker("TSe_AllyListForm", AllyListForm);
}
