/*
 * Keeps the client's picture of the player's organisation in step with the server and sends the
 * player's requests about it. The member table counts from 1: the leader stands at 1, deputies
 * follow in the post slots, ordinary members come after, and PostIds mirrors the ids of the posts.
 * The Rev methods apply server messages to this state and then refresh or hide the windows that
 * show it. Requests put their parameters into fields of the manager just before SedMessage and
 * mostly reset them afterwards. Emblems form a separate list, filled from a disk cache first and
 * from batched server requests for the rest.
 */
#include "guild/CY_Organ.h"

#include <algorithm>
#include <functional>
#include <string>
#include <system_error>
#include <utility>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "fight/FightNeighbours.h"
#include "graphics/draw_target.h"
#include "guild/OrganNeighbours.h"
#include "guild/Se_donate.h"
#include "guild/se_ArmyGroup.h"
#include "guild/se_ArmyWindows.h"
#include "guild/se_ArmyWork.h"
#include "hud/RE_BtnForms.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_MainStatus.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "support/AccountKinds.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "world/GameFunctions.h"

TCY_OrganManage* CY_OrganManage = nullptr;
TOrganNeighbours OrganNeighbours;

namespace {

// Both ends belong to the range: InviteSelectedHuman turns down account kinds 105 through 110.
constexpr uint8_t kFirstCupid = 105;
constexpr uint8_t kLastCupid = 110;
constexpr int kFirstMember = 6;  // entries from 6 on are the ordinary members
constexpr uint8_t kSystemChatColour = 255;

void Notice(const std::string& text, int32_t ms) {
  ShowSystemNotice(text, ms);
}

// A true result also proves that g_Player is set, so callers use g_Player without a further check
// after it. Id 0 marks an empty slot and is never the player's own.
bool IsOwn(int32_t id) {
  return g_Player && id != 0 && id == g_Player->Id;
}

// Looks among the figures of the current scene, whereas WorldOf asks the world list; a player may
// be known to one and not to the other, so callers test the result for null.
TPlayers* FigureOf(int32_t id) {
  return g_HumManage ? SceneHuman(g_HumManage->IndexOfId(id)) : nullptr;
}

TWorldPlayer* WorldOf(int32_t id) {
  return WHumManage ? WHumManage->FindById(id) : nullptr;
}

void AddSystemChat(const std::string& text) {
  if (TalkMsgForm) TalkMsgForm->AddTalkMsg(0, text, 0, kSystemChatColour);
}

// Turns the three ways the box can end into one number: 1 for agreeing, 2 for cancelling, 3 when
// the box reports itself hidden. RevInviteAnswer reads the same numbers on the inviting side,
// where 3 is shown as no reply. Without the form nothing is asked and the callback is never run.
void AskTimed(const std::string& text, int32_t ms, std::function<void(uint8_t answer)> answered) {
  if (!Se_TalkMsgFormPlus) return;
  // The callback is captured by value because the box keeps it after this function has returned.
  auto ok = [answered] { answered(1); };
  auto cancel = [answered] { answered(2); };
  auto hidden = [answered] { answered(3); };
  Se_TalkMsgFormPlus->ShowTimedQuestion(text, ms, false, false, ok, cancel, hidden);
}

// The answer of a question: the manager as it is when the player answers (the question box
// may outlive a manager made anew).
void SendAnswer(uint8_t sub, int32_t playerId, uint8_t answer) {
  TCY_OrganManage* o = CY_OrganManage;
  if (!o) return;
  // SedMessage is handed just the message numbers, so the answer and its addressee wait in these
  // fields during the call. Both go back to 0 so that a later message does not find an old answer.
  o->Answer = answer;
  o->OrgTargetId = playerId;
  if (FConnect) FConnect->SedMessage(kOrganMajor, sub, 0);
  o->OrgTargetId = 0;
  o->Answer = 0;
}

}  // namespace

// Numbers are not padded: the fifth day of the third month ends in 3/5, not 03/05.
std::string OrganDateText(double date) {
  const platform::DateTimeParts p = platform::DecodeDateTime(date);
  return std::to_string(p.year) + "/" + std::to_string(p.month) + "/" + std::to_string(p.day);
}

// Packs single decimal digits into two numbers of nine digits each. Code1 takes digits 1 to 9;
// Code2 takes 10 to 15 and then 25 to 27, leaving out 16 to 24. Digits 1, 2, 3 up to 9 in the
// first nine places give Code1 = 123456789. Nine digits reach 999999999 at most, which still fits
// 32 bits.
template <size_t N>
TLookCodes LookCodesOf(const std::array<uint8_t, N>& digits) {
  static_assert(N >= 27);
  // Positions are counted from 1 here, hence the d - 1. The remainder keeps a larger byte from
  // spilling into the next decimal place: 17 counts as 7.
  const auto digit = [&](int d) { return int32_t{digits[static_cast<size_t>(d - 1)] % 10}; };
  TLookCodes codes;
  for (int d = 1; d <= 9; ++d) codes.Code1 = codes.Code1 * 10 + digit(d);
  for (int d = 10; d <= 15; ++d) codes.Code2 = codes.Code2 * 10 + digit(d);
  for (int d = 25; d <= 27; ++d) codes.Code2 = codes.Code2 * 10 + digit(d);
  return codes;
}
// The template body lives in this source file, so other files can link only against sizes
// instantiated here. A pattern of another length needs a line of its own.
template TLookCodes LookCodesOf(const std::array<uint8_t, kPatternDigits>&);

TCY_OrganManage::TCY_OrganManage() {
  // Runs over the whole array, including entry 0, which holds no member because 0 means "not
  // found" in the look-ups.
  for (TOrgMemberRec& entry : OrgMemberList) entry.Presence = kPresenceCleared;
}

// --- look-ups ------------------------------------------------------------------------------

int TCY_OrganManage::IndexOfMember(int32_t playerId) const {
  // Emptied slots inside the counted range carry id 0, so searching for 0 would return an empty
  // place as if it were a member.
  if (playerId == 0) return 0;
  for (int i = 1; i <= OrgMemberCount; ++i)
    if (OrgMemberList[static_cast<size_t>(i)].PlayerId == playerId) return i;
  return 0;
}

// The pointer goes into the EnsignList vector: use it before anything is added or erased, since
// either may move the records.
TOrgEnsignRec* TCY_OrganManage::FindEnsign(int32_t orgId) {
  const int i = IndexOfEnsign(orgId);
  return i < 0 ? nullptr : &EnsignList[static_cast<size_t>(i)];
}

// Returns -1 when there is no record, because 0 is a valid position here; the member table,
// counted from 1, uses 0 for that instead.
int TCY_OrganManage::IndexOfEnsign(int32_t orgId) const {
  for (size_t i = 0; i < EnsignList.size(); ++i)
    if (EnsignList[i].OrgId == orgId) return static_cast<int>(i);
  return -1;
}

// Accepts any index, including the -1 that AssignEnsignIndexes gives to figures without an emblem,
// and answers null for it.
const TOrgEnsignRec* TCY_OrganManage::GetEnsign(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= EnsignList.size()) return nullptr;
  return &EnsignList[static_cast<size_t>(index)];
}

// Unpacks an emblem the first time it is drawn and keeps the colours for later frames. The point
// x, y is the middle of the emblem's bottom edge, so the picture extends upwards from y.
void TCY_OrganManage::DrawOrganEmblem(int index, int32_t x, int32_t y, const TDrawTarget& target) {
  const TOrgEnsignRec* record = GetEnsign(index);
  if (!record) return;
  // unpacked_ runs parallel to EnsignList. A changed length is noticed here, but new picture data
  // in an existing record is not, which is why the methods that overwrite a record call
  // UnpackedChanged.
  if (unpacked_.size() != EnsignList.size()) unpacked_.assign(EnsignList.size(), {});
  auto& [ready, colours] = unpacked_[static_cast<size_t>(index)];
  if (!ready) {
    colours = UnpackEnsign(record->Ensign);
    ready = true;
  }
  DrawUnpackedEnsign(colours, target, x - kEnsignSide / 2, y - kEnsignSide);
}

// Both slots are included in the range. The test against 0 keeps an empty post from matching a
// player whose id is still 0.
bool TCY_OrganManage::IsOwnPost(int first, int last) const {
  if (!g_Player) return false;
  for (int slot = first; slot <= last; ++slot)
    if (PostIds[static_cast<size_t>(slot)] != 0 &&
        PostIds[static_cast<size_t>(slot)] == g_Player->Id)
      return true;
  return false;
}

// Counts entries whose player the world list knows, on top of a starting value of 1, so the result
// is at least 1 even with an empty table. Vacant entries with id 0 are passed over.
int TCY_OrganManage::OnlineCount() const {
  int count = 1;
  for (int i = 1; i <= OrgMemberCount; ++i) {
    const int32_t id = OrgMemberList[static_cast<size_t>(i)].PlayerId;
    if (id != 0 && WorldOf(id)) ++count;
  }
  return count;
}

// --- requests ------------------------------------------------------------------------------

void TCY_OrganManage::SendWithTarget(uint8_t sub, int32_t playerId) {
  OrgTargetId = playerId;
  if (FConnect) FConnect->SedMessage(kOrganMajor, sub, 0);
  OrgTargetId = 0;
}

// Works only while the mouse is in invite mode and otherwise returns silently. The checks run from
// the scene to the figure, and the first that fails shows its own notice, so the player sees one
// reason at most.
void TCY_OrganManage::InviteSelectedHuman(THuman& figure) {
  if (!Form1 || Form1->MouseMode != TForm1::kInviteMouseMode || !g_Player) return;
  if (IsRestrictedSceneC(g_Player->SceneId)) return Notice("本場景無法邀請加入組織"_b5, 1200);
  if (Ask(FightNeighbours.FigureBusy, false, figure))
    return Notice("對方忙碌中，無法執行此項動作"_b5, 1500);
  const uint8_t account = AccountKindOfId(figure.Id);
  if (account >= kFirstCupid && account <= kLastCupid)
    return Notice("你不能邀請邱比特加入"_b5, 1500);
  SendWithTarget(2, figure.Id);
}

void TCY_OrganManage::SendExpel(int32_t playerId) {
  SendWithTarget(7, playerId);
}
void TCY_OrganManage::SendAppointDeputy(int32_t playerId) {
  SendWithTarget(10, playerId);
}
void TCY_OrganManage::SendDismissDeputy(int32_t playerId) {
  SendWithTarget(11, playerId);
}
void TCY_OrganManage::SendHandOver(int32_t playerId) {
  SendWithTarget(12, playerId);
}

// The right goes out in two forms at once: as the RightKind and RightValue pair, and as a list of
// one through SendRights. The pair must be set before SendRights, because the message is sent
// inside that call.
void TCY_OrganManage::SendSetRight(int32_t playerId, uint8_t right, uint8_t value) {
  RightKind = right;
  RightValue = value;
  SendRights(playerId, {{right, value}});
  RightKind = 0;
  RightValue = 0;
}

// PendingRights holds the list only during the send and is emptied afterwards, so one member's
// rights cannot be carried into the next request.
void TCY_OrganManage::SendRights(int32_t playerId, const std::vector<TOrgRightPair>& pairs) {
  PendingRights = pairs;
  SendWithTarget(16, playerId);
  PendingRights.clear();
}

void TCY_OrganManage::SendLeave() {
  if (FConnect) FConnect->SedMessage(kOrganMajor, 6, 0);
}

void TCY_OrganManage::SendDissolve() {
  if (FConnect) FConnect->SedMessage(kOrganMajor, 8, 0);
}

// Unlike the target id and the rights, the emblem stays in PendingUpload after the send.
void TCY_OrganManage::UploadEnsign(const TEnsign& ensign) {
  PendingUpload = ensign;
  if (FConnect) FConnect->SedMessage(kOrganMajor, 18, 0);
}

// --- table helpers -------------------------------------------------------------------------

void TCY_OrganManage::ZeroEntry(int index) {
  OrgMemberList[static_cast<size_t>(index)] = TOrgMemberRec{};
}

// Moves the entries after index down by one and empties the last. With index 7 and last 9, entry 8
// goes to 7, 9 goes to 8 and 9 is emptied. OrgMemberCount is left alone: the caller lowers it
// after this call.
void TCY_OrganManage::CloseGap(int index, int last) {
  for (int i = index; i < last; ++i)
    OrgMemberList[static_cast<size_t>(i)] = OrgMemberList[static_cast<size_t>(i + 1)];
  // With last at 0 there is nothing to empty, and entry 0 is left untouched.
  if (last >= 1) ZeroEntry(last);
}

// Closes a gap among the deputies only, moving table entries and PostIds together so that both
// keep naming the same player. Ordinary members do not move and OrgMemberCount stays, since the
// post slots have fixed places. With PostCount 2 and slot 2, lastDeputy is 3: slot 3 moves to 2,
// slot 3 is emptied and PostCount becomes 1.
void TCY_OrganManage::CloseDeputyGap(int slot) {
  const int lastDeputy = 1 + PostCount;
  for (int s = slot; s < std::min(lastDeputy, kOrgPosts); ++s) {
    OrgMemberList[static_cast<size_t>(s)] = OrgMemberList[static_cast<size_t>(s + 1)];
    PostIds[static_cast<size_t>(s)] = PostIds[static_cast<size_t>(s + 1)];
  }
  // The clamp keeps the emptied slot among the deputies: with PostCount 0, lastDeputy would be 1,
  // which is the leader's place, and slot 2 is emptied instead.
  const int cleared = std::clamp(lastDeputy, 2, kOrgPosts);
  ZeroEntry(cleared);
  PostIds[static_cast<size_t>(cleared)] = 0;
  if (PostCount > 0) --PostCount;
}

void TCY_OrganManage::AppendEntry(const TOrgMemberRec& entry) {
  // A table already full has no room: the entry is dropped rather than written past it.
  if (OrgMemberCount >= kOrgMemberEntries) return;
  // The count is raised first because the table starts at 1, so the new count is also the index of
  // the new entry.
  ++OrgMemberCount;
  OrgMemberList[static_cast<size_t>(OrgMemberCount)] = entry;
}

void TCY_OrganManage::SetPostFlag(bool on) {
  if (!Se_MainStatus) return;
  if (on) {
    // Switching on is passed along each time; switching off is passed along only if the status bar
    // currently shows the flag.
    Se_MainStatus->SetOrganFlag(1);
  } else if (Se_MainStatus->InOrganisation != 0) {
    Se_MainStatus->SetOrganFlag(0);
  }
}

// The argument is the member's second right, stored as Rights[1]; the button form arranges itself
// by it.
void TCY_OrganManage::ArrangeInvite(uint8_t right2) {
  if (RE_FuncBtnForm) RE_FuncBtnForm->ArrangeButtons(right2);
}

// --- server messages -----------------------------------------------------------------------

void TCY_OrganManage::RevCreateResult(uint8_t code) {
  switch (code) {
    case 0:
      if (!g_Player) return;
      g_Player->OrganLeaderId = g_Player->Id;
      // Only the leader's post id is filled in here. The matching table entry comes with
      // RevOrganInfo.
      PostIds[1] = g_Player->Id;
      OrgMemberCount = 4;
      Call(OrganNeighbours.ShowTeamPanelPages);
      SetPostFlag(true);
      // The answer carries no name: the new organisation is called what the player typed,
      // until the server's whole organisation follows.
      if (ArmyCreateForm && ArmyCreateForm->NameEditor) {
        // The text must be read before Clear empties the editor.
        OrganName = ArmyCreateForm->NameEditor->Text;
        ArmyCreateForm->NameEditor->Clear();
      }
      Call(OrganNeighbours.ResetOrgNoticePaging);
      return;
    case 1:
      return Notice("組織名不合法而失敗"_b5, 6000);
    case 2:
      return Notice("沒有創組織資格而失敗"_b5, 6000);
    case 3:
      return Notice("重複創組織而失敗"_b5, 6000);
    case 4:
      return Notice("組織飽和而失敗"_b5, 6000);
    case 5:
      return Notice("與其他組織名重複而失敗"_b5, 6000);
    case 255:
      return Notice("不明原因而失敗"_b5, 6000);
    default:
      return;
  }
}

// Replaces the whole organisation with the server's copy. Old posts and entries are wiped first,
// so a shorter list leaves no former members behind its end. Windows and neighbours are told as
// the data they show has been stored.
void TCY_OrganManage::RevOrganInfo(const TOrganInfo& info) {
  OrganName = info.Name;
  PostCount = info.PostCount;
  PostIds = {};
  for (int i = 1; i <= kOrgMemberEntries; ++i) ZeroEntry(i);
  OrgMemberCount = info.EntryCount;
  bool ownPost = false;
  for (int e = 1; e <= info.EntryCount; ++e) {
    // The message counts its entries from 0 and the table from 1, so message entry 0 becomes the
    // leader's entry 1.
    const TOrgMemberRec& entry = info.Entries[static_cast<size_t>(e - 1)];
    OrgMemberList[static_cast<size_t>(e)] = entry;
    if (e <= kOrgPosts) {
      PostIds[static_cast<size_t>(e)] = entry.PlayerId;
      if (IsOwn(entry.PlayerId)) ownPost = true;
    }
    // The player's own entry decides the button layout, whether or not it holds a post.
    if (IsOwn(entry.PlayerId)) ArrangeInvite(entry.Rights[1]);
  }
  if (g_Player) g_Player->OrganLeaderId = PostIds[1];
  if (ownPost) SetPostFlag(true);
  RulesText = info.RulesText;
  if (ArmyForm) ArmyForm->SetRulesText(RulesText);
  Call(OrganNeighbours.SetOrgNotice, RulesText);
  DissolveDate = info.DissolveDate;
  FoundingDate = info.FoundingDate;
  AllySwitchClosed = info.AllySwitch != 0 ? 1 : 0;
  if (AllyListForm && AllyListForm->Visible) AllyListForm->Refresh();
  if (g_Player) g_Player->OrgName = OrganName;
  Call(OrganNeighbours.RefreshOrganMail);
  Call(OrganNeighbours.WidenFriendsWindow);
  if (Se_InputBar) Se_InputBar->ShowSixthButton(1);
  if (ArmyForm) ArmyForm->RefreshIfShown();
  // A date of 0 means no dissolution is planned, so the chat line is left out.
  if (DissolveDate != 0)
    AddSystemChat("請注意，您的組織因為十級以上組員人數不滿十五人，將於"_b5 +
                  OrganDateText(DissolveDate) + "解散"_b5);
}

// Needs the inviter's figure in the scene, because the box shows it as the speaker; without it the
// invitation is dropped and no answer is sent.
void TCY_OrganManage::RevInvite(int32_t inviterId) {
  TPlayers* inviter = FigureOf(inviterId);
  if (!inviter || !Se_TalkMsgFormPlus) return;
  OrgTargetId = inviterId;
  Se_TalkMsgFormPlus->SetSpeaker(static_cast<const THuman*>(inviter), 0, 1);
  AskTimed("請你加入我的組織吧"_b5, 5000,
           [inviterId](uint8_t answer) { SendAnswer(3, inviterId, answer); });
}

void TCY_OrganManage::RevInviteAnswer(int32_t playerId, uint8_t answer) {
  TPlayers* figure = FigureOf(playerId);
  if (!figure) return;
  static const std::string kTexts[] = {"", "同意加入組織"_b5, "拒絕加入組織"_b5, "無回應"_b5,
                                       "邀請失敗"_b5};
  // The texts stand at their answer's own number, with an unused entry at 0, so this range check
  // is what keeps the index inside the array.
  if (answer < 1 || answer > 4) return;
  Notice(figure->Name + kTexts[answer], 1200);
}

// Deals only with the post flag and the windows. The organisation's data is emptied by ClearOrgan,
// which the leave and dissolve results call themselves.
void TCY_OrganManage::HideWhenOwnMembershipEnds() {
  SetPostFlag(false);
  if (ArmyForm) ArmyForm->HideIfShown();
  HideArmyMemberWindows();
  if (DonateForm && DonateForm->Visible) DonateForm->Hide();
  if (ArmyWeaponBank && ArmyWeaponBank->Visible) ArmyWeaponBank->Hide();
}

// Picks the way of closing the gap by where the entry stands: the leader's place is left empty, a
// deputy's gap is closed among the deputies, and an ordinary member's gap is closed to the end of
// the table.
void TCY_OrganManage::RemoveMember(int32_t playerId) {
  const int index = IndexOfMember(playerId);
  if (index == 0) return;
  TOrgMemberRec& entry = OrgMemberList[static_cast<size_t>(index)];
  // The notice comes first because entry refers into the table, and the steps below empty or
  // overwrite the name.
  Notice("玩家 "_b5 + entry.Name + "退出組員名單"_b5, 2000);
  entry.PlayerId = 0;
  if (index == 1) {
    // The leader's entry is emptied where it stands: moving the later entries up would put a
    // deputy into the leader's place and the first member into a deputy slot.
    ZeroEntry(1);
    PostIds[1] = 0;
  } else if (index <= kOrgPosts) {
    CloseDeputyGap(index);
  } else {
    CloseGap(index, OrgMemberCount);
    // Must precede the decrement: OrgMemberCount still points at the entry CloseGap has just
    // emptied.
    OrgMemberList[static_cast<size_t>(OrgMemberCount)].Presence = kPresenceCleared;
    if (OrgMemberCount > 0) --OrgMemberCount;
  }
  Call(OrganNeighbours.RefreshOrganRows);
  RefreshArmyListIfShown();
  // Tests the parameter, not the entry, whose id has been cleared by now.
  if (IsOwn(playerId)) HideWhenOwnMembershipEnds();
}

// For the player's own departure, clears the data and closes the windows. Another member's
// departure only brings a notice here; taking an entry out of the table is the work of
// RemoveMember.
void TCY_OrganManage::RevLeaveResult(uint8_t code, int32_t playerId) {
  switch (code) {
    case 0:
      if (IsOwn(playerId)) {
        Notice("你已離開組織"_b5, 1200);
        g_Player->OrganLeaderId = 0;
        ClearOrgan();
        SetPostFlag(false);
        if (Se_InputBar) Se_InputBar->ShowSixthButton(1);
        if (ArmyForm) ArmyForm->HideIfShown();
        Call(OrganNeighbours.PlainFriendsWindow);
        if (ArmyList) ArmyList->HideIfShown();
      } else {
        Notice("對方離開組織"_b5, 1200);
      }
      return;
    case 1:
      return Notice("不在組織中"_b5, 1200);
    case 2:
      return Notice("組織長不可離開"_b5, 1200);
    case 3:
      return Notice("權限不足"_b5, 1200);
    case 255:
      return Notice("其他理由"_b5, 1200);
    default:
      return;
  }
}

// Builds a new entry from what the world list knows of the player and adds it behind the last one.
// Rights and contribution keep their defaults until messages of their own arrive.
void TCY_OrganManage::RevMemberJoined(int32_t playerId) {
  // A player the world list does not know brings nothing to fill the entry with.
  const TWorldPlayer* world = WorldOf(playerId);
  if (!world || OrgMemberCount >= kOrgMemberEntries) return;
  TOrgMemberRec entry;
  entry.PlayerId = playerId;
  entry.Name = world->Name;
  // The order of these six values matters, as RevMemberLook later replaces the profile as a whole.
  // The third has no source in the world record and stays 0.
  entry.Profile = {world->Level, world->Class, 0, world->Element, world->BodyType, world->Look2};
  entry.LookByte = world->Look1;
  const TLookCodes codes = LookCodesOf(world->LookPattern);
  entry.LookCode1 = codes.Code1;
  entry.LookCode2 = codes.Code2;
  entry.Title = world->Nickname;
  AppendEntry(entry);
  Call(OrganNeighbours.RefreshOrganRows);
  RefreshArmyListIfShown();
}

// Sets name and id on the player or on a figure in the scene. Only the player's own change also
// updates OrganName.
void TCY_OrganManage::RevOrganNames(int32_t playerId, int32_t orgId, const std::string& name) {
  if (IsOwn(playerId)) {
    g_Player->OrgName = name;
    g_Player->OrganId = orgId;
    OrganName = name;
  } else if (TPlayers* figure = FigureOf(playerId)) {
    figure->OrgName = name;
    figure->OrganId = orgId;
  }
}

// Success clears the leader id and the data before the windows are hidden. The failure codes
// change nothing but show their reason.
void TCY_OrganManage::RevDissolveResult(uint8_t code) {
  switch (code) {
    case 0:
      Notice("組織已解散"_b5, 1200);
      if (g_Player) g_Player->OrganLeaderId = 0;
      ClearOrgan();
      SetPostFlag(false);
      if (ArmyForm) ArmyForm->HideIfShown();
      if (ArmyList) ArmyList->HideIfShown();
      if (AllyListForm) AllyListForm->HideIfShown();
      if (ArmyDuty) ArmyDuty->HideIfShown();
      if (ArmyWeaponInfo) ArmyWeaponInfo->HideIfShown();
      Call(OrganNeighbours.PlainFriendsWindow);
      return;
    case 1:
      return Notice("不在組織中"_b5, 1200);
    case 2:
      return Notice("組織長不可離開"_b5, 1200);
    case 3:
      return Notice("不是組織長"_b5, 1200);
    case 255:
      return Notice("其他理由"_b5, 1200);
    default:
      return;
  }
}

// Moves an ordinary member into the first free deputy slot. If the table holds no ordinary members
// yet, the id is still entered in PostIds while the slot's entry stays as it was.
void TCY_OrganManage::RevDeputyAppointed(int32_t playerId) {
  int slot = 0;
  for (int s = 2; s <= kOrgPosts && slot == 0; ++s)
    if (PostIds[static_cast<size_t>(s)] == 0) slot = s;
  // Without a free deputy slot there is nowhere to put the new deputy.
  if (slot == 0 || playerId == 0) return;
  int member = 0;
  for (int i = kFirstMember; i <= OrgMemberCount && member == 0; ++i)
    if (OrgMemberList[static_cast<size_t>(i)].PlayerId == playerId) member = i;
  // A table with ordinary members that does not hold the id has no one to appoint.
  if (OrgMemberCount > kOrgPosts && member == 0) return;
  PostIds[static_cast<size_t>(slot)] = playerId;
  if (member != 0) {
    // The entry has to be copied before CloseGap, which overwrites the member's old place with the
    // next entry.
    OrgMemberList[static_cast<size_t>(slot)] = OrgMemberList[static_cast<size_t>(member)];
    CloseGap(member, OrgMemberCount);
    if (OrgMemberCount > kOrgPosts) --OrgMemberCount;
  }
  // Read from the deputy slot, because the member's former place now holds someone else or
  // nothing.
  const std::string name = OrgMemberList[static_cast<size_t>(slot)].Name;
  ++PostCount;
  RefreshArmyListIfShown();
  if (IsOwn(playerId)) {
    if (ArmyForm) ArmyForm->RefreshIfShown();
    SetPostFlag(true);
  }
  Notice("[ "_b5 + name + " ]被任用為副組織長"_b5, 2500);
}

// The reverse of an appointment: the deputy's entry goes to the end of the table and the later
// deputies move up.
void TCY_OrganManage::RevDeputyDismissed(int32_t playerId) {
  int slot = 0;
  for (int s = 2; s <= kOrgPosts && slot == 0; ++s)
    if (playerId != 0 && PostIds[static_cast<size_t>(s)] == playerId) slot = s;
  // A full table has no place for the dismissed deputy: the dismissal is dropped whole
  // rather than losing the member.
  if (slot == 0 || OrgMemberCount >= kOrgMemberEntries) return;
  // A copy, not a reference, since CloseDeputyGap overwrites this slot.
  const TOrgMemberRec entry = OrgMemberList[static_cast<size_t>(slot)];
  // AppendEntry drops an entry silently when the table is full, so the check above has to come
  // before it.
  AppendEntry(entry);
  CloseDeputyGap(slot);
  RefreshArmyListIfShown();
  if (IsOwn(playerId)) {
    if (ArmyForm) ArmyForm->RefreshIfShown();
    HideArmyMemberWindows();
    SetPostFlag(false);
  }
}

// Puts the new leader into entry 1 and then deals with the old one by kind. Kind 2 gives the old
// leader a free deputy slot; kind 3 makes them an ordinary member; kind 0 does not put them back
// into the table. If the new leader is not found behind entry 1, nothing changes.
void TCY_OrganManage::RevLeaderChanged(uint8_t kind, int32_t newLeaderId) {
  int i = 0;
  for (int e = 2; e <= OrgMemberCount && i == 0; ++e)
    if (newLeaderId != 0 && OrgMemberList[static_cast<size_t>(e)].PlayerId == newLeaderId) i = e;
  if (i == 0) return;
  // The old leader would be appended to a full table: the hand-over is dropped whole.
  if (kind == 3 && i < 5 && OrgMemberCount >= kOrgMemberEntries) return;
  // Both are saved first, as the next lines overwrite the leader's entry and post id, and the
  // branches below still need them.
  const TOrgMemberRec oldLeader = OrgMemberList[1];
  const int32_t oldId = PostIds[1];
  OrgMemberList[1] = OrgMemberList[static_cast<size_t>(i)];
  PostIds[1] = newLeaderId;
  if (g_Player) g_Player->OrganLeaderId = newLeaderId;
  for (int s = 2; s <= 4; ++s) {
    if (PostIds[static_cast<size_t>(s)] == newLeaderId) {
      // Only now may the new leader's deputy slot be closed, since their entry has already been
      // copied to place 1. The closing also frees a slot that kind 2 can use.
      CloseDeputyGap(s);
      break;
    }
  }
  switch (kind) {
    case 2: {
      int slot = 0;
      for (int s = 2; s <= 4 && slot == 0; ++s)
        if (PostIds[static_cast<size_t>(s)] == 0) slot = s;
      if (slot != 0) {
        OrgMemberList[static_cast<size_t>(slot)] = oldLeader;
        PostIds[static_cast<size_t>(slot)] = oldId;
        ++PostCount;
      }
      if (IsOwn(oldId)) HideArmyMemberWindows();
      if (i > 4) {
        CloseGap(i, OrgMemberCount);
        if (OrgMemberCount > 0) --OrgMemberCount;
      }
      break;
    }
    case 3:
      if (i < 5) {
        AppendEntry(oldLeader);
      } else {
        OrgMemberList[static_cast<size_t>(i)] = oldLeader;
      }
      if (IsOwn(oldId)) {
        if (ArmyList) ArmyList->HideIfShown();
        HideArmyMemberWindows();
        if (ArmyWeaponBank && ArmyWeaponBank->Visible) ArmyWeaponBank->Hide();
        SetPostFlag(false);
      }
      break;
    case 0:
      if (i >= 5) {
        CloseGap(i, OrgMemberCount);
        if (OrgMemberCount > 0) --OrgMemberCount;
      }
      break;
    default:
      break;
  }
  if (IsOwn(newLeaderId)) SetPostFlag(true);
  if (ArmyForm) ArmyForm->RefreshIfShown();
  RefreshArmyListIfShown();
}

// The codes have gaps, such as the jump from 27 to 100, so the table is searched by code instead
// of indexed. A code without a text shows nothing.
void TCY_OrganManage::RevRefusal(uint8_t code) {
  static const std::pair<uint8_t, std::string> kTexts[] = {{1, "已在其他組織中"_b5},
                                                           {2, "組織某職位已滿"_b5},
                                                           {3, "組織不存在"_b5},
                                                           {4, "己無空間可放置組員"_b5},
                                                           {5, "無法讓位給組員"_b5},
                                                           {6, "無法讓位給副組織長"_b5},
                                                           {7, "權限不足"_b5},
                                                           {8, "該玩家不在線上"_b5},
                                                           {9, "對方不願意當副組織長"_b5},
                                                           {10, "對方無回應"_b5},
                                                           {11, "對方不願意當組織長"_b5},
                                                           {12, " 答應擔任副組織長"_b5},
                                                           {13, "金錢不足,捐獻失敗"_b5},
                                                           {14, "數量不足,捐獻失敗"_b5},
                                                           {15, "物資已滿"_b5},
                                                           {16, "該物品不可捐獻"_b5},
                                                           {17, "貢獻度滿了"_b5},
                                                           {18, "你必須裝備鋤頭"_b5},
                                                           {19, "等級不夠,無法生產"_b5},
                                                           {20, "請加入組織才可以執行生產"_b5},
                                                           {21, "你己被禁止上傳組織徽"_b5},
                                                           {22, "對方忙碌中"_b5},
                                                           {23, "身上物己滿,無法放置"_b5},
                                                           {24, "需為大型城池才可製作"_b5},
                                                           {25, "只有組織長才可製作"_b5},
                                                           {26, "貢獻度不足"_b5},
                                                           {27, "職位人數已滿"_b5},
                                                           {100, "權限不足,無法製造"_b5},
                                                           {101, "物資不足,停止製造"_b5},
                                                           {254, "其他理由"_b5},
                                                           {255, "無法使用該功能"_b5}};
  for (const auto& [c, text] : kTexts)
    if (c == code) return Notice(text, 1200);
}

// A date announces the planned dissolution; 0 announces that it has been called off. The date is
// stored before the form is refreshed so that the form shows the new one.
void TCY_OrganManage::RevDissolveDate(double date) {
  DissolveDate = date;
  if (ArmyForm) ArmyForm->RefreshIfShown();
  if (date != 0) {
    AddSystemChat("請注意，您的組織因為十級以上組員人數不滿十五人，將於"_b5 + OrganDateText(date) +
                  "解散"_b5);
  } else {
    AddSystemChat("您的組織因為十五級以上組員人數滿十人將不會自動解散"_b5);
  }
}

// Shows a built-in guide to writing rules, with lines parted by a carriage return. RulesText is
// not changed, so the stored rules remain as they were.
void TCY_OrganManage::RevDefaultRules() {
  const std::string text = "各位組織長們, 規章的使用方式"_b5 + "\r" + "很簡單, 使用方式如下:"_b5 +
                           "\r" + "1.字數限一百中文字"_b5 + "\r" + "2.點選修改規章"_b5 + "\r" +
                           "3.將想要向全組織宣佈的話KEY"_b5 + "\r" + "  在對話框內"_b5;
  if (ArmyForm) ArmyForm->SetRulesText(text);
  Call(OrganNeighbours.SetOrgNotice, text);
}

// The name comes from the world list, while RevLeaderOffer takes it from the member table. An
// unknown player ends the offer without a question or an answer.
void TCY_OrganManage::RevDeputyOffer(int32_t playerId) {
  const TWorldPlayer* world = WorldOf(playerId);
  if (!world) return;
  OrgTargetId = playerId;
  AskTimed(world->Name + "邀請你擔任副組織長?"_b5, 5000,
           [playerId](uint8_t answer) { SendAnswer(14, playerId, answer); });
}

void TCY_OrganManage::RevLeaderOffer(int32_t playerId) {
  const int index = IndexOfMember(playerId);
  if (index == 0) return;
  OrgTargetId = playerId;
  // Sub-message 13 carries this answer and 14 the one for a deputy's post, so the two questions
  // must not share a callback.
  AskTimed(OrgMemberList[static_cast<size_t>(index)].Name + "邀請你擔任組織長?"_b5, 5000,
           [playerId](uint8_t answer) { SendAnswer(13, playerId, answer); });
}

// Counters are numbered from 1; 0 and numbers past the end are ignored.
void TCY_OrganManage::RevStoreCounter(uint8_t k, int32_t value) {
  if (k < 1 || k > kOrgStoreCounters) return;
  StoreCounters[k] = value;
}

void TCY_OrganManage::RevContribution(int32_t playerId, uint8_t flag, int32_t points) {
  if (flag != 1) return;
  // IndexOfMember returns 0 for a stranger, which counts as false here, so nothing is written to
  // entry 0.
  if (const int index = IndexOfMember(playerId))
    OrgMemberList[static_cast<size_t>(index)].Contribution = points;
  RefreshArmyListIfShown();
}

// Changes only the rights named in the message. Rights are numbered from 1 and stored from 0, so
// right 2 is Rights[1], the one that shapes the player's own buttons. A pair out of range is
// skipped and the rest still apply.
void TCY_OrganManage::RevRights(int32_t playerId, const std::vector<TOrgRightPair>& pairs) {
  const int index = IndexOfMember(playerId);
  if (index == 0) return;
  TOrgMemberRec& entry = OrgMemberList[static_cast<size_t>(index)];
  for (const TOrgRightPair& pair : pairs) {
    if (pair.Right < 1 || pair.Right > kOrgRights) continue;
    // Any value other than 1 is stored as 0.
    entry.Rights[pair.Right - 1] = pair.Value == 1 ? 1 : 0;
    if (pair.Right == 2 && IsOwn(playerId)) ArrangeInvite(entry.Rights[1]);
  }
}

void TCY_OrganManage::RevPostAccepted(uint8_t post, int32_t playerId) {
  const TWorldPlayer* world = WorldOf(playerId);
  if (!world) return;
  if (post == 1) Notice(world->Name + " 答應擔任副組織長"_b5, 1500);
  if (post == 2) Notice(world->Name + " 答應擔任組織長"_b5, 1500);
}

// Several groups of counters share one array: first is the slot where the group begins and k
// counts from 1 within it. With first 11 and k 3 the value goes to slot 13. The finished slot is
// checked too, because a valid k can still lead past the end.
void TCY_OrganManage::RevWeaponryCounter(int first, uint8_t k, int32_t value) {
  const int slot = first + k - 1;
  if (k < 1 || slot < 1 || slot > kOrgWeaponryCounters) return;
  WeaponryCounters[static_cast<size_t>(slot)] = value;
  RefreshArmyListIfShown();
}

void TCY_OrganManage::RevSiegeRefusal(uint8_t code) {
  static const std::string kTexts[] = {"",
                                       "攻城戰期間無法使用離開功能"_b5,
                                       "攻城戰期間無法使用刪除功能"_b5,
                                       "攻城戰期間無法使用解散功能"_b5,
                                       "攻城戰期間玩家不可刪除角色"_b5,
                                       "攻城戰期間無法創立組織"_b5,
                                       "攻城戰期間無法使用加入組織功能"_b5,
                                       "攻城戰期間無法使用組織任用功能"_b5,
                                       "攻城戰期間無法使用組織免職功能"_b5,
                                       "攻城戰期間無法使用組織讓位功能"_b5};
  // The empty text at 0 lets the code serve directly as the index; the range check covers the nine
  // real texts.
  if (code >= 1 && code <= 9) Notice(kTexts[code], 2000);
}

// Stores the organisation's new emblem and points the player and all its figures in the scene to
// the record. Without an organisation there is nothing to file it under.
void TCY_OrganManage::RevOwnEnsign(uint8_t version, const TEnsign& ensign) {
  if (!g_Player || g_Player->OrganId == 0) return;
  const int32_t orgId = g_Player->OrganId;
  if (TOrgEnsignRec* record = FindEnsign(orgId)) {
    record->Version = version;
    record->Ensign = ensign;
  } else {
    EnsignList.push_back({orgId, ensign, version});
  }
  // Overwriting a record leaves the list's length unchanged, so DrawOrganEmblem would go on
  // drawing the old picture without this call.
  UnpackedChanged();
  const int index = IndexOfEnsign(orgId);
  g_Player->OrganIndex = index;
  for (int slot = 1; slot <= kSceneHumans; ++slot)
    if (TPlayers* figure = SceneHuman(slot); figure && figure->OrganId == orgId)
      figure->OrganIndex = index;
  if (ArmyForm) ArmyForm->ReloadTemplates();
  Notice("本組織徽更新"_b5, 3000);
}

// Starts the emblem list afresh: each organisation gets a blank picture with the server's version,
// and LoadEnsignCache then decides which pictures are already on disk and which must be fetched.
void TCY_OrganManage::RevEnsignVersions(const std::vector<std::pair<int32_t, uint8_t>>& versions) {
  ClearEnsigns();
  for (const auto& [orgId, version] : versions)
    EnsignList.push_back({orgId, BlankEnsign(), version});
  LoadEnsignCache();
}

// The reply to RequestEnsigns. Records are added if missing, because LoadEnsignCache takes
// outdated ones off the list. Indexes are assigned after the last addition, and the file is then
// written with the new pictures.
void TCY_OrganManage::RevEnsigns(const std::vector<TOrgEnsignRec>& records) {
  for (const TOrgEnsignRec& r : records) {
    if (TOrgEnsignRec* record = FindEnsign(r.OrgId)) {
      record->Version = r.Version;
      record->Ensign = r.Ensign;
    } else {
      EnsignList.push_back(r);
    }
  }
  UnpackedChanged();
  AssignEnsignIndexes();
  SaveEnsignCache();
}

// The name is stored on the manager first, even without a player. The figures are updated only if
// the player has an organisation id, since 0 would match everyone without one.
void TCY_OrganManage::RevOrganRenamed(const std::string& name) {
  OrganName = name;
  if (!g_Player) return;
  g_Player->OrgName = name;
  const int32_t orgId = g_Player->OrganId;
  if (orgId == 0) return;
  for (int slot = 1; slot <= kSceneHumans; ++slot)
    if (TPlayers* figure = SceneHuman(slot); figure && figure->OrganId == orgId)
      figure->OrgName = name;
}

void TCY_OrganManage::RevForcedEnsign(int32_t orgId, uint8_t sample) {
  TOrgEnsignRec* record = FindEnsign(orgId);
  if (!record) return;
  const platform::ResolvedPath path = platform::ResolvePath(SampleEnsignFile(sample));
  // The picture is loaded straight into the record, whose version stays as it was.
  if (!path.found() || !LoadEnsignFile(path.path, record->Ensign)) return;
  UnpackedChanged();
  Notice("組織徽已強制更改"_b5, 3000);
}

// Refreshes name, profile, look codes and title, leaving rights, contribution and presence alone.
void TCY_OrganManage::RevMemberLook(const TOrgMemberLook& look) {
  const int index = IndexOfMember(look.PlayerId);
  if (index == 0) return;
  TOrgMemberRec& entry = OrgMemberList[static_cast<size_t>(index)];
  entry.Name = look.Name;
  entry.Profile = look.Profile;
  entry.LookCode1 = look.LookCode1;
  entry.LookCode2 = look.LookCode2;
  entry.Title = look.Title;
}

void TCY_OrganManage::RevWelcome(uint8_t code) {
  if (code == 1 && g_Player) Notice("歡迎加入[ "_b5 + g_Player->OrgName + " ]", 1500);
}

void TCY_OrganManage::RevLeaderSwap(int32_t playerId) {
  const int i = IndexOfMember(playerId);
  if (i == 0) return;
  std::swap(OrgMemberList[1], OrgMemberList[static_cast<size_t>(i)]);
  if (g_Player) g_Player->OrganLeaderId = OrgMemberList[1].PlayerId;
  Notice("組織長更新為[ "_b5 + OrgMemberList[1].Name + " ]", 2500);
}

// --- emblems -------------------------------------------------------------------------------

std::string TCY_OrganManage::CacheFile() const {
  return FCtrl ? EnsignCacheFile(FCtrl->ServerNumber, FCtrl->ServerFlag) : EnsignCacheFile(0, 0);
}

// Compares the server's versions with the cache. Say the server lists A at 3, B at 5 and C at 1,
// and the cache has A at 3 and B at 4. A takes its cached picture and leaves the queue, B is
// removed from the list but stays queued, and C stays blank and queued. B and C are then
// requested.
void TCY_OrganManage::LoadEnsignCache() {
  EnsignQueue.clear();
  for (const TOrgEnsignRec& r : EnsignList) EnsignQueue.push_back(r.OrgId);
  const platform::ResolvedPath path = platform::ResolvePath(CacheFile());
  std::string bytes;
  const bool read = path.found() && platform::ReadWholeFile(path.path, bytes);
  if (read) {
    for (const TOrgEnsignRec& cached : DecodeEnsignCache(bytes)) {
      // Looked up anew for each cached record, as an erase moves the positions behind it.
      // Organisations the server did not list are skipped.
      const int index = IndexOfEnsign(cached.OrgId);
      if (index < 0) continue;
      TOrgEnsignRec& record = EnsignList[static_cast<size_t>(index)];
      if (record.Version == cached.Version) {
        record.Ensign = cached.Ensign;
        std::erase(EnsignQueue, cached.OrgId);
      } else {
        EnsignList.erase(EnsignList.begin() + index);
      }
    }
  }
  UnpackedChanged();
  RequestEnsigns();
  // The erasures may have shifted positions, so figures need their indexes again.
  if (read) AssignEnsignIndexes();
}

void TCY_OrganManage::SaveEnsignCache() {
  // An empty list would replace a filled cache with nothing, so the file is left as it is.
  if (EnsignList.empty()) return;
  const platform::ResolvedPath path =
      platform::ResolvePath(CacheFile(), platform::PathAccess::kWrite);
  if (path.status == platform::PathStatus::kRefused) {
    WriteErrorLog("SaveEnsignCache: the cache path is refused");
    return;
  }
  std::error_code ec;
  // The error code keeps this call from throwing. It is not examined, because a missing directory
  // makes the write below fail, and that is logged.
  std::filesystem::create_directories(path.path.parent_path(), ec);
  std::string error;
  if (!platform::ReplaceFileAtomically(path.path, EncodeEnsignCache(EnsignList), &error))
    WriteErrorLog("SaveEnsignCache: " + error);
}

void TCY_OrganManage::ClearEnsigns() {
  EnsignList.clear();
  EnsignQueue.clear();
  UnpackedChanged();
}

void TCY_OrganManage::AssignEnsignIndexes() {
  if (g_Player)
    g_Player->OrganIndex = g_Player->OrganId == 0 ? -1 : IndexOfEnsign(g_Player->OrganId);
  for (int slot = 1; slot <= kSceneHumans; ++slot)
    if (TPlayers* figure = SceneHuman(slot))
      figure->OrganIndex = figure->OrganId == 0 ? -1 : IndexOfEnsign(figure->OrganId);
}

// Sends at most one batch per call and no more often than the gap allows, so it has to be called
// repeatedly until the queue is empty.
void TCY_OrganManage::RequestEnsigns() {
  if (EnsignQueue.empty()) return;
  const uint32_t now = platform::GetClock().GetTickCount();
  if (!ensignClockStarted_) {
    ensignClockStarted_ = true;
    // The first call with a filled queue only starts the clock: the elapsed time is then 0, and
    // the batch waits for a later call.
    lastEnsignRequest_ = now;
  }
  if (platform::TickElapsed(now, lastEnsignRequest_) < kEnsignRequestGapMs) return;
  lastEnsignRequest_ = now;
  EnsignRequest.clear();
  while (!EnsignQueue.empty() && EnsignRequest.size() < kEnsignsPerRequest) {
    // EnsignRequest holds the batch while SedMessage runs and is emptied right after it.
    EnsignRequest.push_back(EnsignQueue.front());
    EnsignQueue.pop_front();
  }
  if (FConnect) FConnect->SedMessage(kOrganMajor, 19, 0);
  EnsignRequest.clear();
}

// Empties the organisation's data but not the player's leader id, the windows or the emblem list;
// callers reset the leader id themselves.
void TCY_OrganManage::ClearOrgan() {
  OrganName.clear();
  PostIds = {};
  PostCount = 0;
  RulesText.clear();
  DissolveDate = 0;
  FoundingDate = 0;
  Answer = 0;
  StoreCounters = {};
  WeaponryCounters = {};
  RightKind = 0;
  RightValue = 0;
  ClearAllyList();
  for (int i = 0; i <= kOrgMemberEntries; ++i) ZeroEntry(i);
  OrgMemberCount = 0;
  // Passing 0 arranges the buttons as for a member without the second right.
  ArrangeInvite(0);
}
