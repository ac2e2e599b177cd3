/*
 * Shows the friends table and the organisation's members as pages of rows in one window, and
 * carries the friend request, its answer and the deletion between player and server. SetLayout
 * picks the plain or the tall form and Tab the list; Refresh then sets the row buttons and the
 * online flags that Draw reads, so it belongs after a change of table, page or tab. Send passes
 * only a message number, so the id or answer concerned is put in TargetId, Answer or DeleteId
 * beforehand. TargetId also marks a request still waiting for the player's answer.
 */
#include "social/AC_ICQList.h"

#include <algorithm>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/MainStatusDraw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CY_Organ.h"
#include "guild/se_EnsignType.h"
#include "hud/ChatText.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/LookPreviews.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameStatus.h"
#include "shell/MiniGameNeighbours.h"
#include "social/EmotionForm.h"
#include "social/FriendMessages.h"
#include "social/MailForms.h"
#include "social/SocialRows.h"
#include "sound/SoundManage.h"
#include "support/AccountKinds.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_TipBox.h"
#include "ui/ui_display.h"

TAC_ICQList* FriendsWindow = nullptr;

namespace {

constexpr int32_t kIcqWidth = 290;
constexpr int32_t kIcqPlainHeight = 414;
constexpr int32_t kIcqTallHeight = 444;
constexpr int32_t kIcqPlainArrowTop = 342;
constexpr int32_t kIcqTallArrowTop = 368;
constexpr int32_t kIcqPortraitSize = 58;
constexpr uint16_t kIcqOrgNameColour = 0xFC00;
constexpr TPoint kIcqEmblemAt{247, 68};

// Buttons 0 and 1 share the default: 0 stands for the current state, which starts as online, and 1
// is the menu's online choice.
std::string IcqStateHint(int button) {
  switch (button) {
    case 2:
      return "離開"_b5;
    case 3:
      return "忙碌"_b5;
    default:
      return "在線"_b5;
  }
}

// With no world list nobody is listed, and every filled row then counts as off line.
bool IcqListed(int32_t id) {
  return WHumManage && WHumManage->IndexOfId(id) != 0;
}

// Handed out as const, so the window reads the organisation but does not alter it through here. It
// can be null, so callers test it before use.
const TCY_OrganManage* IcqOrgan() {
  return CY_OrganManage;
}

}  // namespace

TAC_ICQList::TAC_ICQList() {
  PlaySound = [](const std::string& file) { PlaySoundFile(file); };
  Name = "TAC_ICQList";
  // Built at the tall size; SetLayout, which runs at each Show, picks the form that applies and
  // moves the buttons to suit.
  SetPicture("form_Mailplus", 510, 0, kIcqWidth, kIcqTallHeight, true, 0, 0, kIcqWidth,
             kIcqTallHeight);
  SetVisible(false);
  SetHint("郵件 [Ctrl+F]"_b5);
  // Row 0 is filled before any list has come, so the service contact can be shown at once. Figure1
  // is set here because ResetServiceRow does not touch it.
  Friends.ResetServiceRow();
  Friends.FriendList[0].Figure1 = kServiceContactPicture;
  smallClose_ =
      MakePictureButton(*this, "Btn_Close_s_1", Width - 23, 5, 17, 17, [this] { Hide(); });
  close_ = MakePictureButton(
      *this, "Btn_Close_1", Width - 120, Height - 44, 70, 25, [this] { Hide(); }, "[ESC]");
  // Button 0 shows the current state and opens the menu; 1 to 3 are the menu and stay hidden until
  // then.
  for (int b = 0; b < 4; ++b) {
    state_[static_cast<size_t>(b)] = MakePictureButton(
        *this, "Btn_State" + std::to_string(b), 40, Height - 44, 70, 25,
        [this, b] { StateButtonClick(b); }, IcqStateHint(b));
    state_[static_cast<size_t>(b)]->SetVisible(b == 0);
  }
  left_ = MakePictureButton(*this, "Arrow_L2", 74, 372, 27, 19, [this] { PageClick(-1); });
  right_ = MakePictureButton(*this, "Arrow_R2", 189, 372, 27, 19, [this] { PageClick(1); });
  for (int i = 0; i < kRows; ++i) {
    rowMail_[static_cast<size_t>(i)] = MakePictureButton(*this, "btn_Mail", 200, 0, 70, 25);
    // The row number is captured by value, one for each button. It becomes a record only at the
    // click, from the page shown at that time.
    rowDelete_[static_cast<size_t>(i)] = MakePictureButton(*this, "btn_DeleteFriend", 200, 0, 70,
                                                           25, [this, i] { DeleteFriendClick(i); });
  }
  tabs_[0] =
      MakePictureButton(*this, "Btn_FriendMail", 12, 31, 55, 30, [this] { SelectSubTab(0); });
  tabs_[1] = MakePictureButton(*this, "Btn_ArmyMail", 67, 31, 55, 30, [this] { SelectSubTab(1); });
  for (TSe_FixedButton* tab : tabs_) tab->SetVisible(false);
  orgMail_ = MakePictureButton(*this, "Btn_ArmyMail1", 200, 28, 70, 25, [this] { OrgMailClick(); });
  orgMail_->SetVisible(false);
  PlaceRowButtons(44, 69, true);
  PlaceBottomButtons();
  left_->Top = right_->Top = 372;
}

void TAC_ICQList::OrgMailClick() {
  const TCY_OrganManage* organ = IcqOrgan();
  if (!organ) return;
  // Entries are numbered from 1, and the count is clamped so that the walk stays inside
  // OrgMemberList.
  const int most = std::clamp(organ->OrgMemberCount, 0, kOrgMemberEntries);
  int members = 0;
  for (int k = 1; k <= most; ++k)
    if (organ->OrgMemberList[static_cast<size_t>(k)].PlayerId != 0) ++members;
  // Empty entries have id 0 and were not counted, so a single member means that the player is
  // alone and there is nobody to write to.
  if (members == 1) {
    SystemNotice("無其他團員無法發送全團郵件"_b5, 0);
    return;
  }
  // The group mail of the organisation: the members checked on the team panel's organisation
  // page, never the checked friends (the friends' group mail).
  if (MailComposer) MailComposer->Open(TSe_SendMailForm::kToCheckedMembers, 0);
}

// With moveDelete false, deleteTop is not used and the delete buttons stay where they are; the
// organisation page does this, since it keeps them hidden.
void TAC_ICQList::PlaceRowButtons(int32_t mailTop, int32_t deleteTop, bool moveDelete) {
  for (int i = 0; i < kRows; ++i) {
    rowMail_[static_cast<size_t>(i)]->Top = mailTop + kRowStep * i;
    if (moveDelete) rowDelete_[static_cast<size_t>(i)]->Top = deleteTop + kRowStep * i;
  }
}

// The close button and the state buttons follow the bottom edge.
void TAC_ICQList::PlaceBottomButtons() {
  close_->Left = Width - 120;
  close_->Top = Height - 44;
  // Buttons 0 and 1 can share a place because one is hidden while the other shows. The rest of the
  // menu stacks upwards by 25, a button's height: in the tall form, 444 high, the tops are 400,
  // 375 and 350.
  state_[0]->Top = state_[1]->Top = Height - 44;
  state_[2]->Top = Height - 69;
  state_[3]->Top = Height - 94;
}

// Any layout other than 1 is taken as 0, the plain form. PlaceBottomButtons works from Height, so
// it has to run after the picture has been changed.
void TAC_ICQList::SetLayout(uint8_t layout) {
  Layout = layout == 1 ? 1 : 0;
  const bool tall = Layout == 1;
  SetPicture(tall ? "form_Mailplus" : "form_Mail", Left, Top, kIcqWidth,
             tall ? kIcqTallHeight : kIcqPlainHeight, true, 0, 0, kIcqWidth,
             tall ? kIcqTallHeight : kIcqPlainHeight);
  // Draw, Render, LevelTipAt and MouseUp all add this offset, so pictures, tips and click areas
  // move together. The row buttons do not use it: PlaceRowButtons gives them their own tops, which
  // must be kept in step with it.
  RowOffset = tall ? kTallOffset : 0;
  left_->Top = right_->Top = tall ? kIcqTallArrowTop : kIcqPlainArrowTop;
  for (TSe_FixedButton* tab : tabs_) tab->SetVisible(tall);
  if (!tall) {
    PlaceRowButtons(44, 69, true);
  } else if (Tab == 0) {
    PlaceRowButtons(70, 94, true);
  } else {
    PlaceRowButtons(95, 0, false);
  }
  PlaceBottomButtons();
}

void TAC_ICQList::SelectSubTab(uint8_t tab) {
  Tab = tab == 1 ? 1 : 0;
  if (Tab == 0) {
    orgMail_->SetVisible(false);
    PlaceRowButtons(70, 95, true);
  } else {
    // The tests run from left to right, so IsOwnPost is asked only when there is an organisation;
    // otherwise the group mail button stays hidden.
    orgMail_->SetVisible(g_Player && IcqOrgan() && IcqOrgan()->IsOwnPost(1, 4));
    // Members cannot be deleted from here, so the mail button takes the lower place, 95, that the
    // delete button has on the friends tab.
    PlaceRowButtons(95, 0, false);
  }
  Refresh();
}

TAC_ICQList::~TAC_ICQList() = default;

// The layout is chosen anew at each opening, as the player may have joined or left an organisation
// since. The state menu starts closed, and the rows are refreshed before the window appears.
void TAC_ICQList::Show() {
  SetLayout(g_Player && g_Player->OrganId != 0 ? 1 : 0);
  for (int b = 0; b < 4; ++b) state_[static_cast<size_t>(b)]->SetVisible(b == 0);
  StateMenuOpen = false;
  Refresh();
  TSe_FixedForm::Show();
}

void TAC_ICQList::ToggleShow() {
  if (Visible) {
    Hide();
    return;
  }
  Show();
  // Reached only on opening; closing the window leaves the input bar's blink alone.
  if (Se_InputBar) Se_InputBar->StopMsgBlink();
}

void TAC_ICQList::WidenForOrganisation() {
  if (Layout == 0) SetLayout(1);
  Refresh();
}

// Does nothing while the friends tab is shown. The order matters: SelectSubTab places the row
// buttons for the tall form, and SetLayout then moves them to their plain places, so swapping the
// calls would leave them too low.
void TAC_ICQList::LeaveOrganisationRows() {
  if (Tab != 1) return;
  SelectSubTab(0);
  SetLayout(0);
}

// Show does not touch Tab, so a closed window opens on the organisation rows chosen here. An open
// one is hidden by the last call, whichever tab it was showing.
void TAC_ICQList::ToggleOrganRows() {
  SetLayout(1);
  SelectSubTab(1);
  ToggleShow();
}

// Entry 0 is not a member, so the first row of page 0 gives null. Both the count and the array's
// size bound the entry number. The pointer leads into the organisation's own list and is meant for
// use at once.
const TOrgMemberRec* TAC_ICQList::OrgRowRecord(int row) const {
  if (!IcqOrgan() || row < 0 || row >= kRows) return nullptr;
  const int r = OrgPage * kRows + row;
  if (r < 1 || r > std::min(IcqOrgan()->OrgMemberCount, kOrgMemberEntries)) return nullptr;
  return &IcqOrgan()->OrgMemberList[static_cast<size_t>(r)];
}

std::string TAC_ICQList::OrgRowLabel(int row) const {
  // The post follows from the entry's position alone: entry 1 is the head and 2 to 4 are the
  // deputies, so labels appear only on page 0.
  if (Tab != 1 || OrgPage != 0) return {};
  if (row == 1) return "組織長:"_b5;
  if (row >= 2 && row <= 4) return "副組織長:"_b5;
  return {};
}

// Returns either nothing or exactly four lines; Draw tests for four before it indexes them. The
// member figure is the entry count plus PostCount less 3, never below 0: 20 entries with a
// PostCount of 1 show as 18.
std::vector<std::string> TAC_ICQList::OrgHeaderLines() const {
  const TCY_OrganManage* o = IcqOrgan();
  if (Tab != 1 || Layout != 1 || OrgPage != 0 || !o) return {};
  return {o->OrganName,
          "組織人數:"_b5 + std::to_string(std::max(0, o->OrgMemberCount + o->PostCount - 3)),
          "上線人數:"_b5 + std::to_string(o->OnlineCount()),
          "成立時間:"_b5 + OrganDateText(o->FoundingDate)};
}

// Draw uses the organisation, the player and the ensign with no test of its own once this is true,
// so each of these checks has to stay.
bool TAC_ICQList::EmblemShown() const {
  return Tab == 1 && OrgPage == 0 && IcqOrgan() && g_Player &&
         IcqOrgan()->GetEnsign(g_Player->OrganIndex) != nullptr;
}

int TAC_ICQList::Pages() const {
  const int count = Tab == 0 ? Friends.FriendCount : (IcqOrgan() ? IcqOrgan()->OrgMemberCount : 0);
  // Row 0 takes a place on the first page, so count + 1 rows have to fit. If a page held 5 rows, 4
  // friends would fill one page and a fifth would open the second.
  return count / kRows + 1;
}

void TAC_ICQList::Refresh() {
  if (Tab == 0) {
    RefreshFriendPage();
  } else {
    RefreshOrgPage();
  }
}

void TAC_ICQList::RefreshFriendPage() {
  Friends.ResetServiceRow();
  // A removal can empty the last page; the page number is then pulled back to the last one that
  // exists.
  FriendPage = static_cast<uint8_t>(std::min(int{FriendPage}, Friends.FriendCount / kRows));
  for (int i = 0; i < kRows; ++i) {
    const TFriendRecord* record = Friends.Record(FriendPage * kRows + i);
    const int32_t id = record ? record->Id : 0;
    rowMail_[static_cast<size_t>(i)]->SetVisible(id != 0);
    // The service contact can be written to but not deleted, so his row has only the mail button.
    rowDelete_[static_cast<size_t>(i)]->SetVisible(id != 0 && !IsServiceContact(id));
    // An empty row is marked online, which has no effect, as Draw passes over it before reading
    // the flag.
    RowOnline[static_cast<size_t>(i)] = id == 0 || IcqListed(id);
  }
}

void TAC_ICQList::RefreshOrgPage() {
  const int count = IcqOrgan() ? IcqOrgan()->OrgMemberCount : 0;
  // The same pull-back as on the friends page, for an organisation that has shrunk or is gone;
  // with no organisation the count is 0 and so is the page.
  OrgPage = static_cast<uint8_t>(std::min(int{OrgPage}, count / kRows));
  for (int i = 0; i < kRows; ++i) {
    const int r = OrgPage * kRows + i;
    const int32_t id = IcqOrgan() && r <= count && r <= kOrgMemberEntries
                           ? IcqOrgan()->OrgMemberList[static_cast<size_t>(r)].PlayerId
                           : 0;
    // The player's own row gets no mail button.
    rowMail_[static_cast<size_t>(i)]->SetVisible(id != 0 && (!g_Player || id != g_Player->Id));
    rowDelete_[static_cast<size_t>(i)]->SetVisible(false);
    RowOnline[static_cast<size_t>(i)] = id == 0 || IcqListed(id);
  }
}

void TAC_ICQList::PageClick(int step) {
  // A reference, so the step changes the page of the shown tab and the other tab keeps its place.
  uint8_t& page = Tab == 0 ? FriendPage : OrgPage;
  // Pages count from 0: of 3 pages, a step forward is taken from 0 and 1 but not from 2. The page
  // is unsigned, so the step back is tested against 0 before it is taken.
  if (step > 0 && Pages() - 1 >= page + 1) ++page;
  if (step < 0 && page != 0) --page;
  Refresh();
}

std::string TAC_ICQList::PageText() const {
  const int page = Tab == 0 ? FriendPage : OrgPage;
  return std::to_string(page + 1) + "/" + std::to_string(Pages());
}

// Answers from the button itself, so it reflects the last Refresh; a row outside the page gives
// false.
bool TAC_ICQList::RowMailShown(int row) const {
  return row >= 0 && row < kRows && rowMail_[static_cast<size_t>(row)]->Visible;
}
bool TAC_ICQList::RowDeleteShown(int row) const {
  return row >= 0 && row < kRows && rowDelete_[static_cast<size_t>(row)]->Visible;
}
bool TAC_ICQList::StateButtonShown(int button) const {
  return button >= 0 && button < 4 && state_[static_cast<size_t>(button)]->Visible;
}
bool TAC_ICQList::TabsShown() const {
  return tabs_[0]->Visible;
}

// Outside the game or without a connection nothing is sent, and the caller is not told. When
// InGame is set it replaces the test of FCtrl.
void TAC_ICQList::Send(uint8_t sub) {
  const bool inGame = InGame ? InGame() : (FCtrl && FCtrl->InGame != 0);
  if (inGame && FConnect) FConnect->SedMessage(kFriendMajor, sub, 0);
}

// The checks run in turn, and the first one that fails shows its notice and ends the request with
// nothing sent.
void TAC_ICQList::RequestFriend(const THuman& clicked) {
  // A figure that is not a TBasePlayer gives null here and skips the busy test.
  const auto* other = dynamic_cast<const TBasePlayer*>(&clicked);
  if (other && other->Busy != 0) {
    SystemNotice("對方忙碌中，無法執行此項動作"_b5, notice::kShortMs);
    return;
  }
  if (g_Player && g_Player->Fishing != 0) {
    SystemNotice("正在釣魚中，取消動作"_b5, notice::kShortMs);
    return;
  }
  if (IsGameMasterKind(AccountKindOfId(clicked.Id))) {
    SystemNotice("你不可以把祂加入好友名單"_b5, notice::kShortMs);
    return;
  }
  if (Friends.IsFriendId(clicked.Id)) {
    SystemNotice("此人已在您好友名單上"_b5, notice::kPlainMs);
    return;
  }
  // Set only around the send: an id left standing would look like an open request to
  // IgnoreFriendRequest.
  TargetId = clicked.Id;
  Send(kFriendAsk);
  TargetId = 0;
}

void TAC_ICQList::RevFriendRequest(int32_t id) {
  // Set before the mini-game test, because the refusal sent from there is about this id too.
  TargetId = id;
  if (Form1 && RunningMiniGame() != 0) {
    RefuseFriendRequest();
    return;
  }
  if (!ContractTalkMsgForm) return;
  const THuman* asker = nullptr;
  if (g_HumManage) {
    // Slot 0 means that the asker is not among the figures nearby; the question is then shown with
    // no speaker.
    if (const int slot = g_HumManage->IndexOfId(id); slot != 0)
      asker = &g_HumManage->FigureInSlot(slot);
  }
  ContractTalkMsgForm->SetSpeaker(asker, 0, 0);
  // The three callbacks are accept, refuse and the hiding of the box. The last also covers a
  // question that ran out of time, and answers only if the other two have not.
  ContractTalkMsgForm->ShowTimedQuestion(
      "我有這個榮幸,可以與你結交好友嗎?"_b5, kRequestMs, false, false,
      [this] { AcceptFriendRequest(); }, [this] { RefuseFriendRequest(); },
      [this] { IgnoreFriendRequest(); });
}

void TAC_ICQList::AcceptFriendRequest() {
  // A full table turns the acceptance into a refusal, so the asker still gets an answer.
  if (Friends.Full()) {
    SystemNotice("好友太多，無法再加入"_b5, notice::kPlainMs);
    RefuseFriendRequest();
    return;
  }
  // The answers are 1 accepted, 2 refused and 3 no reply, the same numbers that RevRequestResult
  // reads on the asker's side.
  Answer = 1;
  Send(kFriendAnswer);
  Answer = 0;
  // Cleared after the send, so that the box's hide callback finds no open request and sends no
  // second answer.
  TargetId = 0;
}

void TAC_ICQList::RefuseFriendRequest() {
  if (PlaySound) PlaySound("sound\\wav0151.wav");
  Answer = 2;
  Send(kFriendAnswer);
  Answer = 0;
  TargetId = 0;
}

void TAC_ICQList::IgnoreFriendRequest() {
  // The box also hides after OK and Cancel; only a request still open is answered here.
  if (TargetId == 0) return;
  Answer = 3;
  Send(kFriendAnswer);
  Answer = 0;
  TargetId = 0;
}

void TAC_ICQList::RevRequestResult(int32_t id, uint8_t result) {
  TargetId = id;
  const std::string name = GetPlayerDisplayName(id);
  switch (result) {
    case 1:
      // Only an acceptance changes the table; the other results end with a notice.
      AddFriendFromWorld(id);
      SystemNotice("玩家 "_b5 + name + " 接受好友的邀請"_b5, notice::kPlainMs);
      break;
    case 2:
      SystemNotice("玩家 "_b5 + name + " 拒絕加入好友"_b5, notice::kPlainMs);
      break;
    case 3:
      SystemNotice("玩家 "_b5 + name + " 無回應"_b5, notice::kPlainMs);
      break;
    default:
      SystemNotice("玩家 "_b5 + name + "對方忙碌中"_b5, notice::kPlainMs);
      break;
  }
  TargetId = 0;
}

// Builds the new friend's record from the world list, since the result message brings only the id.
void TAC_ICQList::AddFriendFromWorld(int32_t id) {
  if (id == kServiceContactAltId) return;
  const TWorldPlayer* entry = nullptr;
  if (WHumManage) {
    entry = WHumManage->FindById(id);
    // An id that the world list does not hold is filled from its entry 0. With no world list at
    // all, the record carries just the id.
    if (!entry) entry = WHumManage->WorldPlayers[0].get();
  }
  TFriendRecord record;
  record.Id = id;
  if (entry) {
    record.Figure1 = entry->FigurePic;
    record.BodyType = entry->BodyType;
    record.Figure2 = entry->Look2;
    record.Name = (CutFriendText(entry->Name));
    record.Nickname = (CutFriendText(entry->Nickname));
    record.SecondText = (CutFriendText(entry->DoorplateText));
    record.Level = entry->Level;
    record.Career = static_cast<uint8_t>(entry->Career);
    record.Rebirth = entry->Rebirth;
    record.Element = entry->Element;
    const auto& p = entry->LookPattern;
    record.Look1 = LookNumber(&p[0]);
    // LookNumber makes the first of these the 10^8 digit, so the order decides the number: with
    // p[9] at 1 and the rest at 0 it is 100000000.
    const uint8_t second[9] = {p[9], p[10], p[11], p[39], p[40], p[41], p[24], p[25], p[26]};
    record.Look2 = LookNumber(second);
  }
  Friends.Append(record);
  Refresh();
}

void TAC_ICQList::RevFriendRemoved(int32_t id) {
  std::string name;
  // The record number and the count are read before the removal, which changes both; the status
  // list needs the old values to shift its own rows.
  const int record = Friends.FindFriendById(id);
  const int last = Friends.FriendCount;
  if (Friends.RemoveFriend(id, name)) {
    SystemNotice("玩家 "_b5 + name + " 退出好友名單"_b5, notice::kPlainMs);
    // The server's statuses are kept by record number: they move up with their friends, or
    // the next friend would show the removed one's.
    if (FCtrl && FCtrl->ServerFlag != 0 && EmotionForm)
      EmotionForm->RemoveFriendStatus(record, last);
  }
  Refresh();
  DeleteId = 0;
}

void TAC_ICQList::DeleteFriendClick(int row) {
  if (Tab != 0 || Friends.FriendCount <= 0) return;
  const TFriendRecord* record = Friends.Record(FriendPage * kRows + row);
  if (!record || record->Id == 0 || IsServiceContact(record->Id)) return;
  // The id is kept and not the row, because the table can change while the question is open and
  // the row may then belong to another friend.
  DeleteId = record->Id;
  if (!Se_TalkMsgFormPlus) return;
  // No handler is passed for a refusal; DeleteId then stays until the next click overwrites it.
  Se_TalkMsgFormPlus->ShowQuestion(
      "你確定要刪除此好友?"_b5, false, false, [this] { ConfirmDeleteFriend(); }, nullptr);
}

void TAC_ICQList::ConfirmDeleteFriend() {
  // The table is not changed here: the record goes in RevFriendRemoved, which also clears
  // DeleteId.
  if (DeleteId != 0) Send(kFriendDelete);
}

void TAC_ICQList::StateButtonClick(int button) {
  if (button < 0 || button > 3) return;
  // Each click flips the menu. Button 0 opens it and gives up its place; a choice among 1 to 3
  // closes it and brings button 0 back with the new hint.
  StateMenuOpen = !StateMenuOpen;
  for (int b = 1; b <= 3; ++b) state_[static_cast<size_t>(b)]->SetVisible(StateMenuOpen);
  if (button == 0) {
    state_[0]->SetVisible(false);
    return;
  }
  // Menu button 2, away, gives state 1, and button 3, busy, gives state 2, the numbers that Draw
  // turns into icons. It is stored before the message goes out.
  MyState = static_cast<uint8_t>(button - 1);
  state_[0]->SetHint(IcqStateHint(button));
  if (FConnect) {
    const bool inGame = InGame ? InGame() : (FCtrl && FCtrl->InGame != 0);
    if (inGame) FConnect->SedMessage(kStateMajorOwn, kOwnStateSub, 0);
  }
  state_[0]->SetVisible(true);
}

void TAC_ICQList::Draw() {
  TSe_FixedForm::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  const TDrawTarget target = *surface;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = TextColor;
  const std::vector<std::string> header = OrgHeaderLines();
  if (header.size() == 4) {
    TTextStyle name = style;
    name.Foreground = kIcqOrgNameColour;
    DrawText(target, at.X + 25, at.Y + 70, header[0], name);
    DrawText(target, at.X + 20, at.Y + 87, header[1], style);
    DrawText(target, at.X + 140, at.Y + 87, header[2], style);
    DrawText(target, at.X + 20, at.Y + 104, header[3], style);
  }
  const int32_t levelIcon = CachePicIndex("Icon_LV");
  // Cleared for each drawing; DrawRowLook sets it for rows that show a dressed figure, and
  // LevelTipAt and RowFigure go by it.
  rowDrawn_ = {};
  for (int i = 0; i < kRows; ++i) {
    const int32_t y = at.Y + 44 + kRowStep * i + RowOffset;
    std::string name;
    int32_t id = 0;
    if (Tab == 0) {
      if (const TFriendRecord* record = Friends.Record(FriendPage * kRows + i)) {
        name = record->Name;
        id = record->Id;
      }
    } else if (const TOrgMemberRec* member = OrgRowRecord(i)) {
      name = member->Name;
      id = member->PlayerId;
    }
    const std::string label = OrgRowLabel(i);
    if (Tab == 1 && id == 0 && !label.empty() && i >= 2) {
      // An empty deputy post still shows its label.
      DrawText(target, at.X + 81, y, label, style);
      if (levelIcon >= 0 && CachePicDB)
        CachePicDB->DrawPic(levelIcon, at.X + 81, at.Y + 77 + kRowStep * i + RowOffset, true);
      continue;
    }
    if (id == 0 || name.empty()) continue;
    DrawText(target, at.X + 81, y, label + name, style);
    // The state icon: off line, else by the world list's state byte; the player's own row
    // by the state the player chose.
    const char* icon = "offline";
    if (RowOnline[static_cast<size_t>(i)]) {
      // RowOnline dates from the last Refresh, so the player may have left the world list since;
      // the state is then 0 and the icon online.
      const TWorldPlayer* entry = WHumManage ? WHumManage->FindById(id) : nullptr;
      uint8_t state = entry ? entry->StatusByte : 0;
      if (Tab == 1 && g_Player && id == g_Player->Id) state = MyState;
      icon = state == 1 ? "Away" : state == 2 ? "OnBusy" : "online";
    }
    if (const int32_t pic = CachePicIndex(icon); pic >= 0 && CachePicDB)
      CachePicDB->DrawPic(pic, at.X + 80, at.Y + 62 + kRowStep * i + RowOffset, true);
    // Fetched again as a changeable record, because DrawRowLook writes the current level back into
    // the table.
    TFriendRecord* friendRecord = nullptr;
    if (const int r = FriendPage * kRows + i;
        Tab == 0 && r <= std::min(Friends.FriendCount, kMaxFriends))
      friendRecord = &Friends.FriendList[static_cast<size_t>(r)];
    DrawRowLook(i, id, friendRecord, Tab == 0 ? nullptr : OrgRowRecord(i));
  }
  if (EmblemShown())
    DrawEnsign(IcqOrgan()->GetEnsign(g_Player->OrganIndex)->Ensign, target, at.X + kIcqEmblemAt.X,
               at.Y + kIcqEmblemAt.Y);
  const std::string page = PageText();
  DrawText(target, at.X + (Width - TextWidth(page, style)) / 2, at.Y + 345 + RowOffset, page,
           style);
}

void TAC_ICQList::DrawRowLook(int row, int32_t id, TFriendRecord* friendRecord,
                              const TOrgMemberRec* member) {
  // The caller passes a friend record or a member, not both; the branches below take the member
  // whenever there is no friend record.
  if (!friendRecord && !member) return;
  const TPoint at = GetScreenPos();
  const int32_t top = at.Y + kRowStep * row + RowOffset;
  auto& slot = rowFigures_[static_cast<size_t>(row)];
  // Made at the row's first drawing and used again for whoever stands there later, so the fields
  // the drawing needs must be set anew each time.
  if (!slot) slot = std::make_unique<THuman>(-2);
  THuman& figure = *slot;
  if (IsServiceContact(id)) {
    // The service contact has neither body nor level: his fixed picture stands where a
    // friend's figure would; the row is no dressed figure (no level tip).
    figure.PosX = figure.ScreenX = at.X + 46;
    figure.PosY = figure.ScreenY = top + 66;
    figure.Frame = 1;
    figure.FrameIndex = 0;
    DrawNpcSetLook(figure, kServiceContactPicture);
    return;
  }
  TWorldPlayer* entry = WHumManage ? WHumManage->FindById(id) : nullptr;
  uint8_t element = 0, level = 0, bodyType = 0;
  if (friendRecord) {
    // A friend in the world list shows as he is now; his record follows the level (the
    // world list carries no VIP level, so the record keeps its own).
    if (entry) friendRecord->Level = entry->Level;
    social_rows::DressFromFriend(figure, *friendRecord);
    element = friendRecord->Element;
    level = friendRecord->Level;
  } else {
    figure.Id = member->PlayerId;
    figure.BodyType = member->Profile[4];
    figure.HeadLook = member->Profile[5];
    figure.Look2 = member->LookByte;
    figure.Level = member->Profile[0];
    figure.Career = member->Profile[1];
    figure.Element = member->Profile[3];
    // Starts from a uniform pattern, so that nothing of the row's previous figure remains where
    // the two look codes set nothing.
    figure.LookPattern.fill(4);
    THumManage::SeparatePatt(figure.LookPattern, member->LookCode1, 255, 1);
    THumManage::SeparatePatt(figure.LookPattern, member->LookCode2, 255, 5);
    figure.Kind = 2;
    element = member->Profile[3];
    level = member->Profile[0];
  }
  // The world list has the current look, so it is laid over the stored one and must come after
  // either way of dressing.
  if (entry) {
    figure.LookPattern = entry->LookPattern;
    figure.BodyType = entry->BodyType;
    figure.HeadLook = entry->Look2;
  }
  // Read only now, so that it is the body type the figure is really drawn with.
  bodyType = figure.BodyType;
  if (element >= 1 && element <= 4 && CachePicDB) {
    const int32_t pic = CachePicIndex("btn_Element" + std::to_string(element));
    // Cuts the third cell of 28 by 28 from the element picture, from 56 to 84.
    if (pic >= 0) CachePicDB->DrawPicRect(pic, at.X + 165, top + 64, TRect{0, 56, 28, 84}, true);
  }
  figure.PosX = figure.ScreenX = at.X + 46;
  figure.PosY = figure.ScreenY = top + 66;
  figure.Frame = 1;
  figure.FrameIndex = 0;
  DrawHumanLook(figure);
  rowDrawn_[static_cast<size_t>(row)] = true;
  social_rows::DrawPicture("Icon_LV", at.X + 81, top + 77);
  // With level 0 or body type 0 the level icon stands without a number.
  if (level != 0 && bodyType != 0)
    main_status::DrawLevelNumber(level, TPoint(at.X + 100, top + 77));
}

// The figures outlive the rows they were made for; the drawn flag keeps an old one from being
// returned for a row that is now empty.
const THuman* TAC_ICQList::RowFigure(int row) const {
  return row >= 0 && row < kRows && rowDrawn_[static_cast<size_t>(row)]
             ? rowFigures_[static_cast<size_t>(row)].get()
             : nullptr;
}

std::string TAC_ICQList::LevelTipAt(TPoint mouse) const {
  const TPoint at = GetScreenPos();
  const int32_t x = mouse.X - at.X;
  // RowOffset is taken off here, so the fixed tops below serve both layouts. Row 0 answers for x
  // from 78 to 177 and y from 76 to 91.
  const int32_t y = mouse.Y - at.Y - RowOffset;
  for (int i = 0; i < kRows; ++i) {
    const int32_t top = 76 + kRowStep * i;
    if (x >= 78 && x < 78 + 100 && y >= top && y < top + 16 && rowDrawn_[static_cast<size_t>(i)])
      return "等級"_b5;
  }
  return {};
}

void TAC_ICQList::Render(TSe_HInputDevice& Input) {
  TSe_FixedForm::Render(Input);
  if (!Visible) return;
  const uint32_t now = platform::GetClock().GetTickCount();
  if (now - BlinkTime > kBlinkIntervalMs) {
    BlinkTime = now;
    BlinkPhase = BlinkPhase == 0 ? 1 : 0;
  }
  const TPoint at = GetScreenPos();
  const int32_t blink = CachePicIndex("anim_Gotmail");
  // Without the blink picture the loop does not run at all.
  for (int i = 0; i < kRows && blink >= 0 && CachePicDB; ++i) {
    bool newMail = false;
    int32_t top = 0;
    if (Tab == 0) {
      const TFriendRecord* record = Friends.Record(FriendPage * kRows + i);
      newMail = record && record->Id != 0 && record->NewMail != 0;
      top = 44;
    } else if (const TOrgMemberRec* member = OrgRowRecord(i)) {
      newMail = member->PlayerId != 0 && member->NewMail != 0;
      // Member rows have their mail button 25 lower than friend rows, and the blink has to lie on
      // the button.
      top = 69;
    }
    if (!newMail) continue;
    // Phase 0 shows the picture's strip from 0 to 25, phase 1 the one from 25 to 50.
    const int32_t frame = 25 * BlinkPhase;
    CachePicDB->DrawPicRect(blink, at.X + 200, at.Y + top + kRowStep * i + RowOffset,
                            TRect{0, frame, 70, frame + 25}, true);
  }
  const TSe_GrBasic* over = Input.FStopObject.get();
  // The tip appears only when the pointer is on this window or directly on one of its children,
  // not on another window lying over it.
  if (over != this && (over == nullptr || over->Parent != this)) return;
  const TPoint mouse = Input.GetMousePos();
  const std::string tip = LevelTipAt(mouse);
  if (tip.empty()) return;
  // A tip was found, so the pointer is at 76 or lower and the division gives its row. The 76 and
  // the 16 below repeat LevelTipAt's box and must change with it.
  const int32_t row = (mouse.Y - at.Y - RowOffset - 76) / kRowStep;
  DrawTipBox(at.X + 78, at.Y + 76 + kRowStep * row + 16 + RowOffset, tip, 0xFFFFFF, 0xF98B3D,
             0xFF0000);
}

void TAC_ICQList::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedForm::MouseUp(Shift, X, Y);
  const int32_t x = X - Left;
  const int32_t y = Y - Top;
  for (int i = 0; i < kRows; ++i) {
    const int32_t top = 41 + kRowStep * i + RowOffset;
    if (x < 18 || x >= 18 + kIcqPortraitSize || y < top || y >= top + kIcqPortraitSize) continue;
    // Refreshed before the id is read, so that the page number fits the present count; otherwise a
    // row could be looked up on a page that is gone.
    Refresh();
    int32_t id = 0;
    if (Tab == 0) {
      if (const TFriendRecord* record = Friends.Record(FriendPage * kRows + i)) id = record->Id;
    } else if (IcqOrgan()) {
      const int r = OrgPage * kRows + i;
      // Bounded by the array's size here and not by the count; an empty entry has id 0 and sets no
      // whisper target.
      if (r <= kOrgMemberEntries) id = IcqOrgan()->OrgMemberList[static_cast<size_t>(r)].PlayerId;
    }
    if (id != 0 && Se_InputBar) Se_InputBar->SetWhisperTarget(id);
    return;
  }
}
