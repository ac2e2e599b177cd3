/*
 * Writes, sends, stores and shows the player's mail: one composer form, and a reader form used
 * once for friends' mail and once for the organisation's. A send goes from SendClick, which fills
 * RecipientBlock, through the connection to BuildMail, which puts that block and the memo text
 * into the message; a sent copy then goes to MailBox. An arriving mail is decoded, stored in
 * MailBox through its reader, and announced by sound and blinking only if the box kept it. The
 * readers walk the box by list position, and the windows pass their screen place on through the
 * box's GroupLeft and GroupTop.
 */
#include "social/MailForms.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CY_Organ.h"
#include "hud/Se_InputBar.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "shell/HandlerNeeds.h"
#include "social/AC_ICQList.h"
#include "social/EmotionForm.h"
#include "social/MailBox.h"
#include "social/MailBoxNeighbours.h"
#include "social/Marriage.h"
#include "social/NoticeBoards.h"
#include "social/Se_TeamForm.h"
#include "social/SocialRows.h"
#include "sound/SoundManage.h"
#include "support/AccountKinds.h"
#include "support/big5_literal.h"
#include "support/elapsed_time.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_Memo.h"
#include "ui/ui_display.h"

TSe_SendMailForm* MailComposer = nullptr;
TMailComposerNeighbours MailComposerNeighbours;
TSe_ReadMailForm* FriendMailReader = nullptr;
TSe_ReadMailForm* OrgMailReader = nullptr;

namespace {

// Window figures carry this object number: they are never the scene's.
constexpr int32_t kComposerFigureObject = -2;
constexpr char kMailSound[] = "sound\\wav0155.wav";
// A game master writes and reads as the service contact, whose portrait is this NPC's.
constexpr int32_t kGameMasterPortraitNpc = 206;
// The readers' badge of the organisation's own mail (from sender 101), at (193, 248).
constexpr int32_t kBadgeX = 193, kBadgeY = 248;

// Entry 0 of the friend list counts too; its name is the one shown for the service contact. Id 0
// is refused at once, so an unset id can never match an empty record.
bool IsFriendRecordId(int32_t id) {
  if (id == 0 || !FriendsWindow) return false;
  const TFriendTable& t = FriendsWindow->Friends;
  for (int k = 0; k <= t.FriendCount; ++k)
    if (t.FriendList[static_cast<size_t>(k)].Id == id) return true;
  return false;
}

// Members sit at 1 and up, which leaves 0 free to mean "not a member". The first match wins.
int OrgMemberIndex(int32_t id) {
  if (id == 0 || !CY_OrganManage) return 0;
  const TCY_OrganManage& o = *CY_OrganManage;
  // The count is limited to the last valid index, so a count larger than the array cannot lead the
  // loop past its end.
  const int most = std::clamp(o.OrgMemberCount, 0, static_cast<int>(o.OrgMemberList.size()) - 1);
  for (int k = 1; k <= most; ++k)
    if (o.OrgMemberList[static_cast<size_t>(k)].PlayerId == id) return k;
  return 0;
}

// The name a mail to `id` shows: a game master is the service contact; else the world
// list's entry, else the friend's (or member's) record.
std::string MailPartyName(int32_t id, bool member) {
  if (IsGameMasterKind(AccountKindOfId(id)) && FriendsWindow)
    return FriendsWindow->Friends.FriendList[0].Name;
  if (WHumManage) {
    if (const TWorldPlayer* entry = WHumManage->FindById(id)) return entry->Name;
  }
  if (member) {
    if (const int k = OrgMemberIndex(id); k != 0)
      return CY_OrganManage->OrgMemberList[static_cast<size_t>(k)].Name;
    return {};
  }
  if (FriendsWindow) {
    const TFriendTable& t = FriendsWindow->Friends;
    // The search runs from the last record down to entry 0, so when an id occurs twice the later
    // record gives the name, the same one that DressMailParty picks.
    for (int k = t.FriendCount; k >= 0; --k)
      if (t.FriendList[static_cast<size_t>(k)].Id == id)
        return t.FriendList[static_cast<size_t>(k)].Name;
  }
  return {};
}

// Dresses `figure` as a mail's other party: a game master as the service contact; else the
// world list's entry when he is there, else the last friend record (or the member record)
// with his id. False when none of them knows him.
bool DressMailParty(THuman& figure, int32_t id, bool member) {
  // The figure is reused from draw to draw. Without this reset, a player shown after a game master
  // would keep the NPC portrait.
  figure.TransformNpcId = 0;
  if (IsGameMasterKind(AccountKindOfId(id))) {
    figure.Id = kServiceContactId;
    figure.TransformNpcId = kGameMasterPortraitNpc;
    // With no body the figure is still drawn, because DrawPartyFigure accepts a nonzero
    // TransformNpcId in place of a body.
    figure.BodyType = 0;
    figure.Kind = 2;
    return true;
  }
  bool known = false;
  if (member) {
    if (const int k = OrgMemberIndex(id); k != 0) {
      const TOrgMemberRec& r = CY_OrganManage->OrgMemberList[static_cast<size_t>(k)];
      figure.Id = r.PlayerId;
      figure.Name = r.Name;
      figure.BodyType = r.Profile[4];
      figure.HeadLook = r.Profile[5];
      figure.Look2 = r.LookByte;
      // The whole pattern is set to 4 before the two look codes are unpacked into it, so a part
      // that they leave unwritten does not keep the look of the party drawn before.
      figure.LookPattern.fill(4);
      THumManage::SeparatePatt(figure.LookPattern, r.LookCode1, 255, 1);
      THumManage::SeparatePatt(figure.LookPattern, r.LookCode2, 255, 5);
      figure.Kind = 2;
      known = true;
    }
  } else if (FriendsWindow) {
    const TFriendTable& t = FriendsWindow->Friends;
    for (int k = std::min(t.FriendCount, static_cast<int>(t.FriendList.size()) - 1); k >= 0; --k) {
      if (t.FriendList[static_cast<size_t>(k)].Id != id) continue;
      social_rows::DressFromFriend(figure, t.FriendList[static_cast<size_t>(k)]);
      known = true;
      break;
    }
  }
  // This comes after the record lookup on purpose: what the world list says about a player who is
  // present overwrites the looks and name saved in the friend or member record. It also makes a
  // player known who is in neither list.
  if (const TWorldPlayer* entry = WHumManage ? WHumManage->FindById(id) : nullptr) {
    figure.Id = id;
    figure.Name = entry->Name;
    figure.LookPattern = entry->LookPattern;
    figure.BodyType = entry->BodyType;
    figure.HeadLook = entry->Look2;
    figure.Kind = 2;
    known = true;
  }
  // On false the figure still holds whatever it showed last, so callers must draw it only on true.
  return known;
}

// Stands a dressed figure at a window point, its eyes open or closed, and draws it when it
// has something to show (a body, or the service contact's portrait).
void DrawPartyFigure(THuman& figure, TPoint at, bool closedEyes) {
  if (figure.BodyType == 0 && figure.TransformNpcId == 0) return;
  figure.PosX = figure.ScreenX = at.X;
  figure.PosY = figure.ScreenY = at.Y;
  figure.Frame = closedEyes ? 1 : 0;
  figure.FrameIndex = 0;
  DrawHumanLook(figure);
}

// Where emoticons picked on the chat input bar go: 1 the mail text, 2 the chat line.
void SetEmoticonTarget(uint8_t target) {
  if (Se_InputBar) Se_InputBar->EmoticonTarget = target;
}

// Appends the id as four bytes, lowest first, whatever the machine's own byte order. Id 1000
// (0x3E8) becomes E8 03 00 00. The cast to unsigned keeps the shifts well defined for a negative
// id.
void AppendId(std::string& block, int32_t id) {
  const auto v = static_cast<uint32_t>(id);
  for (int i = 0; i < 4; ++i) block.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

// --- The composer ---------------------------------------------------------------------------

TSe_SendMailForm::TSe_SendMailForm() {
  Name = "TSe_SendMailForm";
  SetPicture("Form_MailSend_1", 10, 50, 249, 355, true, 0, 0, 249, 355);
  SetVisible(false);
  Memo = TSe_GrBasic::Create<TSe_Memo>(*this);
  Memo->SetBounds(30, 90, 190, 200);
  Memo->TextColor = 0xFFE0;
  // The same limit cuts the stored copy in StoreSentCopy, so typed text held to it fits the box's
  // record whole.
  Memo->MaxLength = static_cast<int32_t>(kMailTextBytes);
  // This small button only hides the window and the draft stays in the memo. The [ESC] button
  // below goes through CloseClick, which throws the draft away.
  MakePictureButton(*this, "Btn_Close_s_1", 200, 23, 17, 17, [this] { Hide(); });
  MakePictureButton(*this, "Btn_sendMail_2", 167, 282, 56, 20, [this] { SendClick(); });
  MakePictureButton(*this, "btn_PastMail_1", 42, 282, 56, 20, [this] { PastMailClick(); });
  MakePictureButton(*this, "btn_Clear_1", 104, 282, 56, 20, [this] { ClearClick(); });
  MakePictureButton(
      *this, "Btn_Close_1", 104, 315, 56, 20, [this] { CloseClick(); }, "[ESC]");
  PlaySound = [](const std::string& file) { PlaySoundFile(file); };
}

// Sets the recipient and shows the window; the draft already in the memo is left alone. The name
// argument is kept only for the spouse and partner modes, as the other modes look the name up by
// id or take it from the notice.
void TSe_SendMailForm::Open(uint8_t mode, int32_t recipientId, const std::string& name) {
  Mode = mode;
  RecipientId = recipientId;
  if (mode == kToSpouse || mode == kToPartner) NameField = name;
  // Both coordinates must be nonzero to count as a remembered place. With GroupLeft 0 and GroupTop
  // 50 the window stays where it is.
  if (MailBox && MailBox->GroupLeft != 0 && MailBox->GroupTop != 0) {
    Left = MailBox->GroupLeft;
    Top = MailBox->GroupTop;
  }
  Show();
}

std::string TSe_SendMailForm::Text() const {
  return Memo ? Memo->Data : std::string();
}

void TSe_SendMailForm::SetText(const std::string& text) {
  if (Memo) Memo->SetTextEx(text, 0);
}

void TSe_SendMailForm::Show() {
  RecipientName.clear();
  if (MailBoxNeighbours.HideHomeWindows) MailBoxNeighbours.HideHomeWindows();
  SetEmoticonTarget(1);
  // A window already open skips this part, so a second Open changes the recipient without taking
  // the focus again.
  if (!Visible) {
    TSe_Form::Show();
    if (Handler && Memo) Handler->InputDevice.SetFocusObject(Memo);
  }
}

void TSe_SendMailForm::Hide() {
  TSe_Form::Hide();
  // Hiding hands the current place to the box, so the next mail window opens where the player left
  // this one.
  if (MailBox) {
    MailBox->SetGroupLeft(Left);
    MailBox->SetGroupTop(Top);
  }
}

// Discards the draft and sends picked emoticons back to the chat line. Hide alone does neither.
void TSe_SendMailForm::CloseClick() {
  SetText({});
  Hide();
  SetEmoticonTarget(2);
}

void TSe_SendMailForm::ClearClick() {
  SetText({});
}

// Swaps the composer for the box. The draft survives, since only Hide runs and not CloseClick.
void TSe_SendMailForm::PastMailClick() {
  if (MailBox) MailBox->Show();
  Hide();
}

void TSe_SendMailForm::Send(uint8_t major, uint8_t sub) {
  if (FConnect) FConnect->SedMessage(major, sub, 0);
}

// Files a copy on the box's sent side, stamped with the present time and marked read from the
// start. Name and text are cut to the record's limits. Group mails pass id 0 and an empty name,
// because one copy stands for all recipients.
void TSe_SendMailForm::StoreSentCopy(uint8_t kind, int32_t id, const std::string& name,
                                     const std::string& text) {
  if (!MailBox) return;
  TMailRecord copy;
  copy.Kind = kind;
  copy.Read = 1;
  copy.Id = id;
  copy.Name = MailCut(name, kMailNameBytes);
  copy.Text = MailCut(text, kMailTextBytes);
  copy.Time = platform::GetClock().Now();
  MailBox->AddSentMail(std::move(copy), false);
}

// Sends the draft according to Mode. Empty text does nothing and leaves the window open. Outside
// the game, or when the player is muted, the draft is dropped unsent; a missing or unknown
// recipient returns early and keeps it.
void TSe_SendMailForm::SendClick() {
  const std::string text = Text();
  if (text.empty()) return;
  if (PlaySound) PlaySound(kMailSound);
  // The window closes before the checks, so it goes away even when the send is refused. Hide does
  // not touch the memo, which BuildMail still has to read.
  Hide();
  // An InGame callback, when one is set, decides in place of the control object's flag.
  const bool inGame = InGame ? InGame() : (FCtrl && FCtrl->InGame != 0);
  // Must run after the message is sent: BuildMail takes the text from the memo itself and not from
  // the local copy, so clearing it earlier would send an empty mail.
  const auto finish = [this] {
    SetText({});
    SetEmoticonTarget(2);
  };
  if (!inGame) return finish();
  if (Muted) {
    SystemNotice("被禁言無法說話"_b5, notice::kPlainMs);
    return finish();
  }
  // Emptied for each send, so that no earlier recipients remain. BuildMail refuses an empty block.
  RecipientBlock.clear();
  switch (Mode) {
    case kToFriend:
    case kToMember: {
      const bool member = Mode == kToMember;
      // Checked at the moment of sending, so a friend or member removed while the text was being
      // written is turned down here.
      if (RecipientId == 0 ||
          (member ? OrgMemberIndex(RecipientId) == 0 : !IsFriendRecordId(RecipientId)))
        return;  // the text stays for another try
      RecipientName = MailPartyName(RecipientId, member);
      // The block is a count byte followed by that many four-byte ids. For one recipient with id
      // 1000 it is 01 E8 03 00 00.
      RecipientBlock.push_back('\x01');
      AppendId(RecipientBlock, RecipientId);
      Send(member ? kOrganMailMajor : kMailMajor, member ? kOrganMailRequest : kMailSub);
      StoreSentCopy(member ? kMailOrganisation : kMailFriend, RecipientId, RecipientName, text);
      break;
    }
    case kToCheckedFriends: {
      std::string ids;
      int n = 0;
      if (FriendsWindow) {
        TFriendTable& t = FriendsWindow->Friends;
        // Starts at 1, so the service contact's entry 0 is never part of a group mail.
        for (int k = 1; k <= t.FriendCount; ++k) {
          TFriendRecord& f = t.FriendList[static_cast<size_t>(k)];
          if (f.Checked == 0) continue;
          AppendId(ids, f.Id);
          ++n;
          // The check is used up by the send, and the emotion window's count goes down by one with
          // each cleared flag so that the two stay in step.
          f.Checked = 0;
          if (EmotionForm) --EmotionForm->CheckedCount;
        }
      }
      if (n > 0) {
        // The count goes in front once the loop has found it: three checked friends give 1 + 3 * 4
        // = 13 bytes. With none checked, no message is sent.
        RecipientBlock = std::string(1, static_cast<char>(n)) + ids;
        Send(kMailMajor, kMailSub);
      }
      if (EmotionForm) EmotionForm->ResetCheckBoxes();
      StoreSentCopy(kMailFriend, 0, {}, text);
      break;
    }
    case kToCheckedMembers: {
      std::string ids;
      int n = 0;
      if (CY_OrganManage) {
        TCY_OrganManage& o = *CY_OrganManage;
        const int most =
            std::clamp(o.OrgMemberCount, 0, static_cast<int>(o.OrgMemberList.size()) - 1);
        for (int k = 1; k <= most; ++k) {
          TOrgMemberRec& m = o.OrgMemberList[static_cast<size_t>(k)];
          if (m.Checked == 0) continue;
          AppendId(ids, m.PlayerId);
          ++n;
          m.Checked = 0;
        }
      }
      // Same block layout as for checked friends, but sent as an organisation mail request.
      if (n > 0) {
        RecipientBlock = std::string(1, static_cast<char>(n)) + ids;
        Send(kOrganMailMajor, kOrganMailRequest);
      }
      // The team panel's five boxes and its count follow the cleared flags.
      if (Se_TeamForm) Se_TeamForm->ClearMemberChecks();
      StoreSentCopy(kMailOrganisation, 0, {}, text);
      break;
    }
    case kToSpouse:
      if (RecipientId == 0) return;
      RecipientBlock.push_back('\x01');
      AppendId(RecipientBlock, RecipientId);
      Send(kMarryMajor, 6);
      StoreSentCopy(kMailSpouse, RecipientId, NameField, text);
      break;
    case kToPoster:
      // The answer to a notice goes to its poster through the board (82/6).
      if (RecipientId == 0) return;
      // RecipientBlock stays empty in this mode, so this request does not use the count-and-ids
      // layout of the others.
      Send(kBoardMajor, 6);
      StoreSentCopy(kMailFriend, RecipientId, ReadNoticeForm ? ReadNoticeForm->ReplyName : "",
                    text);
      break;
    case kToPartner:
      // The contract partner's mail goes through the contract family, whose request reads
      // the name field and the text from here.
      if (RecipientId == 0) return;
      RecipientBlock.push_back('\x01');
      AppendId(RecipientBlock, RecipientId);
      if (FConnect)
        FConnect->SedMessage(kContractMailMajor, kContractMailSub, kContractMailVariant);
      StoreSentCopy(kMailGeneral, RecipientId, NameField, text);
      break;
    default:
      return;
  }
  finish();
}

TSe_SendMailForm::~TSe_SendMailForm() = default;

// Draws the form, then the recipient's figure and name. The two group modes set neither, so they
// show only the form and the text.
void TSe_SendMailForm::Draw() {
  TSe_Form::Draw();
  // Worked out anew on each draw, so a recipient who is no longer found loses his name instead of
  // keeping the last one.
  RecipientName.clear();
  const TPoint at = GetScreenPos();
  const TPoint figureAt{at.X + kFigureX, at.Y + kFigureY};
  if (!RecipientFigure) RecipientFigure = std::make_unique<THuman>(kComposerFigureObject);
  if (Mode == kToFriend || Mode == kToMember) {
    RecipientName = MailPartyName(RecipientId, Mode == kToMember);
    if (DressMailParty(*RecipientFigure, RecipientId, Mode == kToMember))
      DrawPartyFigure(*RecipientFigure, figureAt, false);
  } else if (Mode == kToPoster) {
    if (ReadNoticeForm) RecipientName = ReadNoticeForm->ReplyName;
  } else if (Mode == kToSpouse) {
    // Only a player still married shows his spouse, as the couple card knows him.
    if (g_Player && g_Player->SpouseId != 0 && MarryCard) {
      // The figure takes over the spouse's look from the couple card; clearing the transformation
      // afterwards makes it show the body and not an NPC portrait. NameField stands in while the
      // card has no name.
      RecipientFigure->Assign(MarryCard->Spouse);
      RecipientFigure->TransformNpcId = 0;
      RecipientName = MarryCard->Spouse.Name.empty() ? NameField : MarryCard->Spouse.Name;
      DrawPartyFigure(*RecipientFigure, figureAt, false);
    }
  } else if (Mode == kToPartner) {
    TPlayerPreviewLook partner;
    // When the contract side gives no answer, Ask yields the false passed here and only the name
    // given to Open is shown, without a figure.
    if (Ask(MailComposerNeighbours.ContractPartner, false, partner)) {
      RecipientName = partner.Name;
      DrawPlayerPreview(*RecipientFigure, partner, figureAt, false);
    } else {
      RecipientName = NameField;
    }
  }
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface || RecipientName.empty()) return;
  TTextStyle style;
  style.Foreground = TextColor;
  DrawText(*surface, at.X + 50, at.Y + 67, RecipientName, style);
}

// --- The readers ----------------------------------------------------------------------------

TSe_ReadMailForm::~TSe_ReadMailForm() = default;

// Kind 0 reads friends' mail and kind 1 the organisation's; the kind also picks the log folder,
// the stored mail's kind and the way a sender is looked up. The two arrow buttons are kept in
// members because SetArrowButtons shows and hides them later.
TSe_ReadMailForm::TSe_ReadMailForm(uint8_t readerKind) : ReaderKind(readerKind) {
  Name = "TSe_ReadMailForm";
  SetPicture("form_MailReceive_1", 10, 50, 253, 371, true, 0, 0, 253, 371);
  SetVisible(false);
  Memo = TSe_GrBasic::Create<TSe_Memo>(*this);
  Memo->SetBounds(28, 88, 190, 200);
  Memo->TextColor = 0x07E0;
  Memo->ReadOnly = true;
  MakePictureButton(*this, "Btn_Close_s_1", 203, 23, 17, 17, [this] { Hide(); });
  MakePictureButton(*this, "btn_reply_1", 101, 285, 56, 20, [this] { ReplyClick(); });
  MakePictureButton(
      *this, "Btn_Close_1", 101, 331, 56, 20, [this] { Hide(); }, "[ESC]");
  MakePictureButton(*this, "btn_deleteMail_1", 164, 285, 56, 20, [this] { DeleteClick(); });
  next_ = MakePictureButton(*this, "btn_NextMail_1", 36, 310, 56, 20, [this] { NextMailClick(); });
  prev_ = MakePictureButton(*this, "btn_PrevMail_1", 36, 285, 56, 20, [this] { PrevMailClick(); });
  PlaySound = [](const std::string& file) { PlaySoundFile(file); };
}

// Shows a mail's text without its invitation marker, while Mail keeps the text unchanged. A text
// shorter than the marker is handled too: substr then gives a shorter view, which cannot equal the
// marker.
void TSe_ReadMailForm::LoadMail(const TMailRecord& mail) {
  if (Memo) Memo->SetTextEx({}, 0);
  Invitation = false;
  Mail = mail;
  std::string_view text = mail.Text;
  const std::string_view marker = kInvitationMarker;
  if (text.substr(0, marker.size()) == marker) {
    Invitation = true;
    text.remove_prefix(marker.size());
  }
  if (Memo) Memo->SetTextEx(std::string(text), 0);
  TimeText = MailTimeText(mail.Time);
}

// The index and sender must be set before Show, which uses MailIndex to decide which arrow buttons
// to display.
void TSe_ReadMailForm::Open(int32_t mailIndex, const TMailRecord& mail) {
  MailIndex = mailIndex;
  SenderName = mail.Name;
  SenderId = mail.Id;
  LoadMail(mail);
  Show();
  if (Handler) Handler->Activate(this, true);
}

void TSe_ReadMailForm::StoreArrivedMail(int32_t sender, const std::string& text,
                                        platform::TDateTime time) {
  // The result stays in StoredLast, which MailArrived reads straight afterwards to decide on sound
  // and blinking. Without a box it is false and the arrival passes silently.
  StoredLast =
      MailBox && MailBox->AddArrivedMail(
                     sender, {}, ReaderKind == 0 ? kMailFriend : kMailOrganisation, time, text);
}

void TSe_ReadMailForm::ImportLog() {
  LogImported = true;
  if (MailBox) MailBox->ImportLogs(ReaderKind == 0 ? 1 : 2);
}

// Empties the reader before deleting the log files, so it does not go on holding a mail of that
// player.
void TSe_ReadMailForm::DeleteLogFolder(uint16_t server, bool serverFlag, int32_t playerId) {
  Reset();
  RemoveDatFolder(MailLogFolder(ReaderKind == 0 ? 1 : 2, server, serverFlag, playerId));
}

void TSe_ReadMailForm::Reset() {
  Mail = TMailRecord{};
  SenderId = 0;
  MailIndex = 0;
  SenderName.clear();
  Invitation = false;
  TimeText.clear();
  if (Memo) Memo->SetTextEx({}, 0);
  if (next_) next_->SetVisible(true);
  if (prev_) prev_->SetVisible(true);
}

// A sender still in the friend or member list is answered in the composer. Anyone else goes to the
// home writing window, addressed by name with id 0. If that window is not available, the reader
// just closes.
void TSe_ReadMailForm::ReplyClick() {
  const bool known = ReaderKind == 0 ? IsFriendRecordId(SenderId) : OrgMemberIndex(SenderId) != 0;
  if (known) {
    if (MailComposer) {
      // This place counts only while the box has no remembered one, because Open prefers the
      // box's.
      MailComposer->Left = Left;
      MailComposer->Top = Top;
      // The reader's kind is passed as the composer's mode, so the numbers of the reader kinds and
      // of the friend and member modes must stay matched.
      MailComposer->Open(ReaderKind, SenderId);
    }
  } else if (MailBoxNeighbours.OpenHomeWriter) {
    MailBoxNeighbours.OpenHomeWriter(SenderName, 0, {});
  }
  Hide();
}

// Positions run from the newest mail, so "next" is the older one. With three mails, position 2
// opens 3, while at 3 the test 3 >= 4 fails and the mail stays open.
void TSe_ReadMailForm::NextMailClick() {
  if (MailBox && MailBox->LastIndex() >= MailIndex + 1) {
    const int32_t next = MailIndex + 1;
    // OpenStoredMail also closes a mail that is already open, so the reader is hidden and the
    // selection cleared first to make the call open the new one.
    Hide();
    MailBox->Selected = 0;
    MailBox->OpenStoredMail(next);
  }
  // Opening mails may have used up the last unread one, and then the input bar has nothing left to
  // announce.
  if (MailBox && MailBox->UnreadCount == 0 && Se_InputBar) Se_InputBar->StopMsgBlink();
  SetArrowButtons();
}

void TSe_ReadMailForm::PrevMailClick() {
  // Position 1 is the newest mail, so stepping back needs at least position 2.
  if (MailBox && MailIndex >= 2) {
    const int32_t prev = MailIndex - 1;
    Hide();
    MailBox->Selected = 0;
    MailBox->OpenStoredMail(prev);
  }
  if (MailBox && MailBox->UnreadCount == 0 && Se_InputBar) Se_InputBar->StopMsgBlink();
  SetArrowButtons();
}

// Deletes the shown mail and opens the one that takes its place. Later mails move up, so after
// deleting 2 of 5 the old third mail is at 2 and the index stays.
void TSe_ReadMailForm::DeleteClick() {
  if (!MailBox) return;
  MailBox->DeleteReceivedMail(MailIndex, true);
  Hide();
  if (MailBox->LastIndex() == 0) return;
  // Only deleting the last mail needs a step back: with 5 of 5 deleted, LastIndex is 4 and the
  // index goes from 5 to 4.
  if (MailIndex > MailBox->LastIndex()) --MailIndex;
  MailBox->Selected = 0;
  MailBox->OpenStoredMail(MailIndex);
}

bool TSe_ReadMailForm::NextShown() const {
  return MailBox && MailIndex < MailBox->LastIndex();
}

bool TSe_ReadMailForm::PrevShown() const {
  return MailIndex > 1;
}

void TSe_ReadMailForm::SetArrowButtons() {
  if (next_) next_->SetVisible(NextShown());
  if (prev_) prev_->SetVisible(PrevShown());
}

void TSe_ReadMailForm::Show() {
  // The readers share one place on the screen, so the other one is closed first. Its Hide also
  // records its place in the box.
  for (TSe_ReadMailForm* other : {FriendMailReader, OrgMailReader})
    if (other && other != this && other->Visible) other->Hide();
  if (MailBoxNeighbours.HideHomeWindows) MailBoxNeighbours.HideHomeWindows();
  SetArrowButtons();
  if (!Visible) TSe_FixedForm::Show();
}

void TSe_ReadMailForm::Hide() {
  TSe_FixedForm::Hide();
  if (MailBox) {
    MailBox->SetGroupLeft(Left);
    MailBox->SetGroupTop(Top);
  }
}

// Blinks the portrait's eyes: they close when the interval has passed and open at the first draw
// more than about 50 ms later. Each blink picks a new wait of roughly 6 to 8 seconds, counted from
// the moment the eyes close. It advances only when Draw calls it.
bool TSe_ReadMailForm::StepBlink() {
  if (IsMsElapsed(static_cast<uint32_t>(BlinkInterval), BlinkStamp)) {
    BlinkInterval = 6000 + static_cast<int32_t>(platform::GetClock().Random(2000));
    BlinkStamp = platform::GetClock().Now();
    Blinking = true;
  } else if (Blinking && IsMsElapsed(50, BlinkStamp)) {
    Blinking = false;
  }
  return Blinking;
}

void TSe_ReadMailForm::Draw() {
  // Refreshed before the form draws, as the box's mail count can change while the reader is open
  // and the buttons must agree with the still pictures drawn below.
  SetArrowButtons();
  TSe_FixedForm::Draw();
  const bool closedEyes = StepBlink();
  const TPoint at = GetScreenPos();
  if (Invitation) social_rows::DrawPicture("form_invitation2", at.X + 19, at.Y + 56);
  // A hidden arrow button leaves its still picture in its place.
  if (!NextShown()) social_rows::DrawPicture("icon_NextMail_1", at.X + 36, at.Y + 310);
  if (!PrevShown()) social_rows::DrawPicture("icon_PrevMail_1", at.X + 36, at.Y + 285);
  if (ReaderKind == 1 && SenderId == kServiceContactAltId) {
    // The organisation's own mail has its badge and no sender.
    social_rows::DrawPicture("icon_bado02", at.X + kBadgeX, at.Y + kBadgeY);
  } else {
    if (!SenderFigure) SenderFigure = std::make_unique<THuman>(kComposerFigureObject);
    if (DressMailParty(*SenderFigure, SenderId, ReaderKind == 1))
      DrawPartyFigure(*SenderFigure, TPoint{at.X + kFigureX, at.Y + kFigureY}, closedEyes);
  }
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  TTextStyle style;
  style.Foreground = TextColor;
  DrawText(*surface, at.X + 29, at.Y + 50, TimeText, style);
  std::string name = SenderName;
  // A mail may carry no sender name. The friend reader then shows the service contact's name for a
  // game master and "不明" for anybody else, while the organisation reader looks the name up by id.
  if (name.empty()) {
    if (ReaderKind == 0 && IsGameMasterKind(AccountKindOfId(SenderId)) && FriendsWindow)
      name = FriendsWindow->Friends.FriendList[0].Name;
    else if (ReaderKind == 1)
      name = MailPartyName(SenderId, true);
    else
      name = "不明"_b5;
  }
  if (!(ReaderKind == 1 && SenderId == kServiceContactAltId))
    DrawText(*surface, at.X + 76, at.Y + 67, name, style);
}

// --- The messages ---------------------------------------------------------------------------

namespace {

// 14/1 and 39/5 from the server: sender, time, the text to the end.
struct TMailArrival {
  int32_t Sender = 0;
  double Time = 0;
  std::string Text;
  // The reads must keep this order, and the text must come last because ReadRest takes everything
  // that is left.
  void Read(TMessageView& m) {
    Sender = m.ReadLong();
    Time = m.ReadDouble();
    Text = std::string(m.ReadRest());
  }
};

// 14/9: five bytes an entry to the end.
struct TFriendStatuses {
  std::string Entries;
  void Read(TMessageView& m) { Entries = std::string(m.ReadRest()); }
};

// Stores the mail first and announces it after, since only the box can tell whether it was kept.
// Without a reader window the arrival is dropped.
void MailArrived(TSe_ReadMailForm* reader, const TMailArrival& f) {
  if (!reader) return;
  reader->StoreArrivedMail(f.Sender, f.Text, f.Time);
  // A mail the box did not keep (a blacklisted sender, a duplicate) makes no sound.
  if (!reader->StoredLast) return;
  if (reader->PlaySound) reader->PlaySound(kMailSound);
  if (Se_InputBar) Se_InputBar->StartMsgBlink();
}

// Writes the recipient block and then the text with no length field, as the text runs to the end.
// "Hi" to id 5 gives 01 05 00 00 00 48 69. Returns false when there is no composer or no
// recipient.
bool BuildMail(TMessageWriter& m) {
  if (!MailComposer || MailComposer->RecipientBlock.empty()) return false;
  m.Bytes(MailComposer->RecipientBlock).Bytes(MailComposer->Text());
  return true;
}

}  // namespace

// Ties the mail messages to the windows. Friend mail is sent and received under the same number
// pair, while organisation mail arrives under another sub number than its request. The handlers
// read the global window pointers on each message, so the windows may be created after this call.
void InstallMailMessages(TFConnect& connect) {
  connect.RegisterBuilder(kMailMajor, kMailSub,
                          [](TMessageWriter& m, uint8_t, int32_t) { return BuildMail(m); });
  connect.RegisterBuilder(kOrganMailMajor, kOrganMailRequest,
                          [](TMessageWriter& m, uint8_t, int32_t) { return BuildMail(m); });
  connect.RegisterHandler(kMailMajor, kMailSub,
                          Decoded<TMailArrival>([](const TMessageContext&, const TMailArrival& f) {
                            MailArrived(FriendMailReader, f);
                          }));
  connect.RegisterHandler(kOrganMailMajor, kOrganMailArrival,
                          Decoded<TMailArrival>([](const TMessageContext&, const TMailArrival& f) {
                            MailArrived(OrgMailReader, f);
                          }));
  connect.RegisterHandler(
      kMailMajor, kFriendStatusSub,
      Decoded<TFriendStatuses>([](const TMessageContext& context, const TFriendStatuses& f) {
        if (Need(context, EmotionForm, "emotion window")) EmotionForm->RevFriendStatuses(f.Entries);
      }));
}
