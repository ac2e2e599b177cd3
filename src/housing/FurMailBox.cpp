/*
 * Two windows take turns at one place on the screen: one writes a letter, the other shows a stored
 * one. Showing either window hides the other after taking over its position and, when set, its
 * reply flag. A letter to a friend or organisation member goes out through MailComposer; any other
 * is put in RequestName and RequestText for the 14/6 message, with a copy filed in MailBox.
 * Answers and arriving letters enter through RevFurMail, which sets the writing window's flags,
 * opens it, or stores the letter. The window pointers and the shared managers can be null, so they
 * are tested before use.
 */
#include "housing/FurMailBox.h"

#include <memory>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CY_Organ.h"
#include "housing/Household.h"
#include "hud/Se_InputBar.h"
#include "items/AC_Item.h"
#include "items/LookPreviews.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "social/AC_ICQList.h"
#include "social/MailBox.h"
#include "social/MailForms.h"
#include "social/Marriage.h"
#include "sound/SoundManage.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/se_Memo.h"
#include "ui/ui_display.h"

// Plain pointers without ownership: the loader's makers set them, and both the makers' second
// function and the window destructors clear them.
TFurMailBoxForm* FurMailBoxForm = nullptr;
TReadFurMailBoxForm* ReadFurMailBoxForm = nullptr;

namespace {

constexpr uint8_t kLetterSub = 6;
constexpr uint8_t kEmoticonsIntoMail = 1;  // the chat bar's emoticon target: the mail memo
constexpr char kLetterSound[] = "sound\\wav0155.wav";
// sizeof counts the closing zero of the literal, so one is taken off to get the bytes that stand
// at the front of a letter.
constexpr size_t kLetterInvitationBytes = sizeof(kInvitationMarker) - 1;

// Empty when there is no player, no spouse or no marriage card. Test for empty before comparing,
// because an empty receiver would otherwise count as the spouse.
std::string LetterSpouseName() {
  return g_Player && g_Player->SpouseId != 0 && MarryCard ? MarryCard->Spouse.Name : std::string();
}

// The other party of a letter: the spouse's figure at (193, 249) when `party` is the spouse,
// else the mailbox's icon at (165, 208).
void DrawLetterParty(const TSe_GrBasic& window, THuman& spouseFigure, const std::string& party) {
  const std::string spouse = LetterSpouseName();
  const TPoint at = window.GetScreenPos();
  if (!spouse.empty() && party == spouse) {
    // The figure has no map place of its own, so it is put at window coordinates again on each
    // draw and follows the window when that moves.
    spouseFigure.PosX = spouseFigure.ScreenX = at.X + 193;
    spouseFigure.PosY = spouseFigure.ScreenY = at.Y + 249;
    spouseFigure.FrameIndex = 2;
    DrawBodyLook(spouseFigure, 206);
    return;
  }
  const int32_t icon = FItem ? FItem->GetIconIndex(kMailboxUtensil) : -1;
  if (icon >= 0 && CachePicDB) CachePicDB->DrawPic(icon, at.X + 165, at.Y + 208, true);
}

// The marriage card's figure, as the windows show it (never at a map point of its own).
void CopySpouseFigure(THuman& figure) {
  // The copy comes first: a position brought in by Assign is then overwritten with -1.
  if (MarryCard) figure.Assign(MarryCard->Spouse);
  figure.PosX = -1;
  figure.PosY = -1;
}

// Strips plain spaces at both ends, no other blanks. For two spaces, "ab" and one space, first is
// 2 and last is 3, so two characters are kept. A text of spaces alone gives an empty string.
std::string LetterTrimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// 1 a friend, 2 an organisation member, 0 neither; `id` receives the party's id.
int LetterPartyKind(const std::string& name, int32_t& id) {
  if (FriendsWindow) {
    const TFriendTable& t = FriendsWindow->Friends;
    // The list is used from 1 to FriendCount. Friends are searched before members, so a name found
    // in both counts as a friend, and `id` stays untouched when nothing matches.
    for (int k = 1; k <= t.FriendCount; ++k) {
      const TFriendRecord& f = t.FriendList[static_cast<size_t>(k)];
      if (f.Id != 0 && f.Name == name) {
        id = f.Id;
        return 1;
      }
    }
  }
  if (CY_OrganManage) {
    for (int k = 1; k <= CY_OrganManage->OrgMemberCount; ++k) {
      const TOrgMemberRec& m = CY_OrganManage->OrgMemberList[static_cast<size_t>(k)];
      if (m.PlayerId != 0 && m.Name == name) {
        id = m.PlayerId;
        return 2;
      }
    }
  }
  return 0;
}

// Both windows build their memo here, so the height of 200 and the byte limit are the same for
// writing and reading.
TSe_Memo* LetterMakeMemo(TSe_GrBasic& owner, int32_t left, int32_t top, int32_t width,
                         uint16_t colour) {
  auto* memo = TSe_GrBasic::Create<TSe_Memo>(owner);
  memo->SetBounds(left, top, width, 200);
  memo->TextColor = colour;
  memo->MaxLength = static_cast<int32_t>(kMailTextBytes);
  return memo;
}

}  // namespace

// Reads in the order of the wire, and just the fields of the operation at hand; the others keep
// their former values, so pass a fresh struct. The text takes the rest of the message and
// therefore has to be read last.
void TFurMailFields::Read(TMessageView& m) {
  Operation = m.ReadByte();
  if (Operation == 1) {
    Result = m.ReadByte();
  } else if (Operation == 2) {
    Kind = m.ReadLong();
    Sender = std::string(m.ReadString());
    Time = m.ReadDouble();
    Text = std::string(m.ReadRest());
  }
}

TFurMailBoxForm::TFurMailBoxForm() : SpouseFigure(std::make_unique<THuman>(-2)) {
  Name = "TFurMailBoxForm";
  SetPicture("Form_MailBox", 230, 30, kWidth, kHeight, true, 0, 0, kWidth, kHeight);
  Width = kWidth;
  Height = kHeight;
  SetVisible(false);
  MakePictureButton(*this, "Btn_Close_s_1", 203, 25, 17, 17, [this] { Hide(); });
  PastButton = MakePictureButton(*this, "btn_PastMail_1", 35, 303, 56, 20, [this] {
    // Without a mail box the button still closes this window. Hide runs second and hands this
    // window's place to the mail box group.
    if (MailBox) MailBox->Show();
    Hide();
  });
  // Clears the letter alone; the receiver's name stays for the next text.
  ClearButton =
      MakePictureButton(*this, "btn_Clear_1", 97, 303, 56, 20, [this] { SetLetterText({}); });
  SendButton =
      MakePictureButton(*this, "Btn_sendMail_2", 162, 303, 56, 20, [this] { SendClick(); });
  MakePictureButton(
      *this, "Btn_Close_1", 97, 333, 56, 20, [this] { Hide(); }, "[ESC]");
  ReceiverEditor = TSe_GrBasic::Create<TSe_Editor>(*this);
  ReceiverEditor->Name = "ReceiverEditor";
  ReceiverEditor->SetPosition(51, 61);
  ReceiverEditor->SetSize(160, 25);
  ReceiverEditor->SetMaxLength(static_cast<int32_t>(kReceiverBytes));
  ReceiverEditor->InputColor = 0x001F;
  ReceiverEditor->Layout();
  LetterMemo = LetterMakeMemo(*this, 30, 93, 200, 0);
}

TFurMailBoxForm::~TFurMailBoxForm() {
  // The comparison keeps the destruction of one window from clearing a pointer that already names
  // another.
  if (FurMailBoxForm == this) FurMailBoxForm = nullptr;
}

// Cut here as well as limited in the editor, because the text is also set by code, for example
// with a sender's name on a reply.
std::string TFurMailBoxForm::Receiver() const {
  return std::string(CutBig5(ReceiverEditor->Text, kReceiverBytes));
}

std::string TFurMailBoxForm::LetterText() const {
  return LetterMemo->Data;
}

// Callers may pass text of any length: the cut holds the memo to kMailTextBytes. RevFurMail relies
// on this when it joins a draft and a returned letter.
void TFurMailBoxForm::SetLetterText(const std::string& text) {
  LetterMemo->SetTextEx(MailCut(text, kMailTextBytes), 0);
}

// A reply of 0 leaves ReplyMode as it is. The flag is set before Show, which may still replace it
// with the flag carried by a visible reading window.
void TFurMailBoxForm::Open(uint8_t reply) {
  if (reply != 0) ReplyMode = reply;
  Show();
}

void TFurMailBoxForm::Show() {
  if (MailComposer && MailComposer->Visible) MailComposer->Hide();
  // The chat bar's emoticons go into the letter while it is written, not into the chat line.
  if (Se_InputBar) Se_InputBar->EmoticonTarget = kEmoticonsIntoMail;
  // A window already on the screen keeps its place, its focus and its reply flag; the emoticon
  // target above is set again even then.
  if (Visible) return;
  TSe_Form::Show();
  if (InputDevice) InputDevice->SetFocusObject(LetterMemo);
  CopySpouseFigure(*SpouseFigure);
  TReadFurMailBoxForm* reader = ReadFurMailBoxForm;
  if (reader && reader->Visible) {
    // A carried flag of 0 does not overwrite ReplyMode, so a mode given to Open survives the
    // change of windows.
    if (reader->ReplyCarry != 0) ReplyMode = reader->ReplyCarry;
    Left = reader->Left;
    Top = reader->Top;
    reader->Hide();
  }
}

void TFurMailBoxForm::Hide() {
  TSe_Form::Hide();
  // The reply flag lasts for one showing. Code that still needs it, such as SendClick and the
  // reading window's Show, has to read it before calling Hide.
  ReplyMode = 0;
  if (MailBox) {
    MailBox->SetGroupLeft(Left);
    MailBox->SetGroupTop(Top);
  }
  // Undoes what ViewSent changed and empties both fields, so a sent copy is not left behind as a
  // draft. After ordinary writing the draft stays in place.
  if (ViewMode == -1) {
    ReceiverEditor->ReadOnly = false;
    LetterMemo->ReadOnly = false;
    ReceiverEditor->SetText({});
    SetLetterText({});
    SendButton->SetVisible(true);
    ClearButton->SetVisible(true);
    PastButton->SetVisible(true);
    ViewMode = 0;
  }
}

// The value -1 in ViewMode marks the read-only view: SendClick refuses to work in it, and Hide
// uses it to know that the fields and buttons must be restored.
void TFurMailBoxForm::ViewSent(const std::string& name, const std::string& text) {
  Show();
  ViewMode = -1;
  ReceiverEditor->SetText(std::string(CutBig5(name, kMailNameBytes)));
  SetLetterText(text);
  ReceiverEditor->ReadOnly = true;
  LetterMemo->ReadOnly = true;
  SendButton->SetVisible(false);
  ClearButton->SetVisible(false);
  PastButton->SetVisible(false);
}

void TFurMailBoxForm::SendClick() {
  if (ViewMode == -1) return;
  const std::string spouse = LetterSpouseName();
  const std::string receiver = Receiver();
  const std::string text = LetterText();
  int32_t partyId = 0;
  int kind = 0;
  // The spouse, and any receiver while ReplyMode is set, skip the lookup; kind then stays 0 and
  // the letter takes the 14/6 path. Anyone else must be a friend, a member, or have been reported
  // by the server as owning a mailbox.
  if (receiver != spouse && ReplyMode == 0) {
    kind = LetterPartyKind(receiver, partyId);
    if (kind == 0 && ReceiverHasMailbox == 0)
      return SystemNotice("該對象需要郵筒才可以寄信"_b5, notice::kQuickMs);
  }
  if (receiver.empty()) return SystemNotice("未輸入對象玩家"_b5, notice::kQuickMs);
  if (text.empty()) return SystemNotice("未輸入信件內容"_b5, notice::kQuickMs);
  // Compared without outer spaces, so a padded name is refused as well.
  if (LetterTrimmed(receiver) == "GM中心"_b5)
    return SystemNotice("該功能無法寄給GM"_b5, notice::kQuickMs);
  // The receiver, the text and the kind are settled by now, since Hide clears ReplyMode.
  Hide();
  if (FCtrl && FCtrl->InGame != 0) {
    if (MailComposer && MailComposer->Muted) {
      SystemNotice("被禁言無法說話"_b5, notice::kPlainMs);
    } else if ((kind == 1 || kind == 2) && MailComposer) {
      MailComposer->Mode = kind == 1 ? TSe_SendMailForm::kToFriend : TSe_SendMailForm::kToMember;
      MailComposer->RecipientId = partyId;
      MailComposer->RecipientName = receiver;
      MailComposer->SetText(text);
      MailComposer->SendClick();
    } else {
      PlaySoundFile(kLetterSound);
      // Both fields must be filled before SedMessage, which is handed nothing but the message
      // numbers.
      RequestName = receiver;
      RequestText = MailCut(text, kMailTextBytes);
      if (FConnect) FConnect->SedMessage(kMailMajor, kLetterSub, 0);
      if (MailBox) {
        TMailRecord copy;
        copy.Kind = !spouse.empty() && receiver == spouse ? kMailSpouse : kMailGeneral;
        copy.Read = 1;
        copy.Name = MailCut(receiver, kMailNameBytes);
        copy.Text = MailCut(text, kMailTextBytes);
        copy.Time = platform::GetClock().Now();
        MailBox->AddSentMail(copy, false);
      }
    }
  }
  // Kept so that RevFurMail can put the text back when the server answers that there is no such
  // player.
  LastSentText = text;
  SetLetterText({});
}

void TFurMailBoxForm::Reset() {
  ReplyMode = 0;
  ReceiverHasMailbox = 0;
  SetLetterText({});
  ReceiverEditor->SetText({});
}

TReadFurMailBoxForm::TReadFurMailBoxForm() : SpouseFigure(std::make_unique<THuman>(-2)) {
  Name = "TReadFurMailBoxForm";
  SetPicture("form_MailReceive_1", 10, 50, kWidth, kHeight, true, 0, 0, kWidth, kHeight);
  Width = kWidth;
  Height = kHeight;
  SetVisible(false);
  MakePictureButton(*this, "Btn_Close_s_1", 203, 23, 17, 17, [this] { Hide(); });
  PrevButton = MakePictureButton(*this, "btn_PrevMail_1", 36, 285, 56, 20, [this] { PrevClick(); });
  NextButton = MakePictureButton(*this, "btn_NextMail_1", 36, 310, 56, 20, [this] { NextClick(); });
  ReplyButton = MakePictureButton(*this, "btn_reply_1", 101, 285, 56, 20, [this] { ReplyClick(); });
  DeleteButton =
      MakePictureButton(*this, "btn_deleteMail_1", 164, 285, 56, 20, [this] { DeleteClick(); });
  MakePictureButton(
      *this, "Btn_Close_1", 101, 331, 56, 20, [this] { Hide(); }, "[ESC]");
  LetterMemo = LetterMakeMemo(*this, 28, 88, 190, 0x07E0);
  LetterMemo->ReadOnly = true;
}

TReadFurMailBoxForm::~TReadFurMailBoxForm() {
  if (ReadFurMailBoxForm == this) ReadFurMailBoxForm = nullptr;
}

void TReadFurMailBoxForm::ShowLetter(int32_t index, const TMailRecord& letter) {
  LetterMemo->SetTextEx({}, 0);
  const std::string_view text = letter.Text;
  // A letter shorter than the marker simply compares unequal, as substr stops at the end of the
  // text. The flag makes Draw add the invitation picture, while the marker itself is cut from the
  // shown text.
  IsInvitation = text.substr(0, kLetterInvitationBytes) == kInvitationMarker ? 1 : 0;
  LetterMemo->SetTextEx(
      MailCut(IsInvitation != 0 ? text.substr(kLetterInvitationBytes) : text, kMailTextBytes), 0);
  DateText = MailTimeText(letter.Time);
  SenderText = MailCut(letter.Name, kMailNameBytes);
  CurrentIndex = index;
  Show();
}

// The writing window is dealt with before the Visible test, so it gives way even when this window
// is already open and just its letter has changed.
void TReadFurMailBoxForm::Show() {
  if (FriendMailReader && FriendMailReader->Visible) FriendMailReader->Hide();
  if (OrgMailReader && OrgMailReader->Visible) OrgMailReader->Hide();
  TFurMailBoxForm* writer = FurMailBoxForm;
  if (writer && writer->Visible) {
    // Has to be read before writer->Hide(), which sets ReplyMode to 0.
    if (writer->ReplyMode != 0) ReplyCarry = writer->ReplyMode;
    Left = writer->Left;
    Top = writer->Top;
    writer->Hide();
  }
  if (Visible) return;
  TSe_FixedForm::Show();
  CopySpouseFigure(*SpouseFigure);
}

void TReadFurMailBoxForm::Hide() {
  TSe_FixedForm::Hide();
  if (MailBox) {
    MailBox->SetGroupLeft(Left);
    MailBox->SetGroupTop(Top);
  }
}

void TReadFurMailBoxForm::ReplyClick() {
  TFurMailBoxForm* writer = FurMailBoxForm;
  if (!writer) return;
  int32_t id = 0;
  // A reply is allowed to the spouse, under a carried reply flag, to a friend or member, or when
  // the server has reported a mailbox. SendClick makes its own check again later.
  if (SenderText != LetterSpouseName() && ReplyCarry == 0 && LetterPartyKind(SenderText, id) == 0 &&
      writer->ReceiverHasMailbox == 0)
    return SystemNotice("該對象需要郵筒才可以回信"_b5, notice::kQuickMs);
  writer->ReceiverEditor->SetText(SenderText);
  // The place is copied by hand because the reader is hidden first, and the writer's Show takes a
  // place from a visible reader alone.
  writer->Left = Left;
  writer->Top = Top;
  Hide();
  writer->Show();
  if (InputDevice) InputDevice->SetFocusObject(writer->LetterMemo);
}

void TReadFurMailBoxForm::NextClick() {
  // Letters are numbered from 1 to LastIndex. On letter 3 of 3 the next would be 4, so nothing
  // happens and the window stays open.
  if (!MailBox || CurrentIndex + 1 > MailBox->LastIndex()) return;
  Hide();
  MailBox->OpenStoredMail(CurrentIndex + 1);
  // Tested after opening, so the count already reflects this letter; the blinking ends once
  // nothing unread is left.
  if (MailBox->UnreadCount == 0 && Se_InputBar) Se_InputBar->StopMsgBlink();
}

void TReadFurMailBoxForm::PrevClick() {
  if (!MailBox || CurrentIndex < 2) return;
  Hide();
  MailBox->OpenStoredMail(CurrentIndex - 1);
  if (MailBox->UnreadCount == 0 && Se_InputBar) Se_InputBar->StopMsgBlink();
}

// Does nothing to the window if the mail box refuses the deletion. Otherwise the same position is
// opened again, or the last one if that position is gone: with 3 of 3 deleted, 2 remain and letter
// 2 opens. With none left the window stays hidden.
void TReadFurMailBoxForm::DeleteClick() {
  if (!MailBox || CurrentIndex < 1) return;
  const int32_t index = CurrentIndex;
  if (!MailBox->DeleteReceivedMail(index, true)) return;
  Hide();
  const int32_t count = MailBox->LastIndex();
  if (count > 0) MailBox->OpenStoredMail(index > count ? count : index);
}

void TReadFurMailBoxForm::Reset() {
  LetterMemo->SetTextEx({}, 0);
  DateText.clear();
  SenderText.clear();
  IsInvitation = 0;
  CurrentIndex = 0;
  NextButton->SetVisible(true);
  PrevButton->SetVisible(true);
  ReplyCarry = 0;
}

void TReadFurMailBoxForm::Draw() {
  const int32_t count = MailBox ? MailBox->LastIndex() : 0;
  // Worked out on each draw, before the base class draws the buttons, so the arrows follow letters
  // that arrive or go while the window is open. On letter 1 of 3 just the next arrow shows, on
  // letter 3 just the previous one.
  NextButton->SetVisible(CurrentIndex < count);
  PrevButton->SetVisible(CurrentIndex >= 2);
  TSe_FixedForm::Draw();
  Twb_MemSur* surface = UIDisplay.BackSurface;
  if (!surface) return;
  TTextStyle style;
  style.Foreground = TextColor;
  DrawText(*surface, Left + 27, Top + 52, DateText, style);
  DrawText(*surface, Left + 76, Top + 67, SenderText, style);
  DrawLetterParty(*this, *SpouseFigure, SenderText);
  if (!CachePicDB) return;
  const TPoint at = GetScreenPos();
  const auto draw = [&at](std::string_view name, int32_t x, int32_t y) {
    const int32_t picture = CachePicIndex(name);
    if (picture >= 0) CachePicDB->DrawPic(picture, at.X + x, at.Y + y, true);
  };
  // An arrow with no letter to go to stays in its place, greyed.
  if (!PrevButton->Visible) draw("icon_PrevMail_1", PrevButton->Left, PrevButton->Top);
  if (!NextButton->Visible) draw("icon_NextMail_1", NextButton->Left, NextButton->Top);
  if (IsInvitation != 0) draw("form_invitation2", 19, 56);
}

void TFurMailBoxForm::Draw() {
  TSe_Form::Draw();
  if (!DrawableBackSurface()) return;
  // Uses the text as typed, so the spouse's figure replaces the mailbox icon as soon as the name
  // is complete.
  DrawLetterParty(*this, *SpouseFigure, ReceiverEditor ? ReceiverEditor->Text : std::string());
}

void StoreFurMailLetter(const TFurMailFields& letter) {
  if (!MailBox) return;
  TMailRecord r;
  // The wire kind has 32 bits and the record keeps one byte. Kind 101 is folded into 100 before
  // that.
  r.Kind = letter.Kind == 101 ? uint8_t{100} : static_cast<uint8_t>(letter.Kind);
  r.Read = 0;
  r.Name = MailCut(letter.Sender, kMailNameBytes);
  r.Text = MailCut(letter.Text, kMailTextBytes);
  r.Time = letter.Time;
  MailBox->AddReceivedMail(r, false);
}

// Operation 1 answers the writing window and is dropped without one; operation 2 stores a letter
// and needs no window.
void RevFurMail(const TFurMailFields& f) {
  TFurMailBoxForm* writer = FurMailBoxForm;
  switch (f.Operation) {
    case 1:
      if (!writer) return;
      if (f.Result == 1) {
        SystemNotice("沒有此玩家"_b5, notice::kQuickMs);
        // The returned text is added behind whatever has been written since, and SetLetterText
        // cuts the sum to the limit.
        writer->SetLetterText(writer->LetterText() + writer->LastSentText);
      } else if (f.Result == 2) {
        SystemNotice("該對象需要郵筒才可以寄信"_b5, notice::kQuickMs);
        writer->ReplyMode = 0;
        writer->ReceiverHasMailbox = 0;
      } else if (f.Result == 3) {
        // Results 3 and 4 switch the flag that SendClick and ReplyClick consult for receivers who
        // are neither friend nor member.
        writer->ReceiverHasMailbox = 1;
      } else if (f.Result == 4) {
        writer->ReceiverHasMailbox = 0;
      }
      break;
    case 2:
      StoreFurMailLetter(f);
      PlaySoundFile(kLetterSound);
      if (Se_InputBar) Se_InputBar->StartMsgBlink();
      break;
    case 3:
      // Opens in reply mode 1, in which SendClick asks for no mailbox on the other side.
      if (writer) writer->Open(1);
      break;
    default:
      break;
  }
}

// Each maker keeps a plain pointer and returns the ownership to the loader; the second function
// clears that pointer again.
void InstallFurMailBox() {
  SetLoaderMaker("TFurMailBoxForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                   auto window =
                                                       std::make_unique<TFurMailBoxForm>();
                                                   FurMailBoxForm = window.get();
                                                   return window;
                                                 },
                                                 [] { FurMailBoxForm = nullptr; }});
  SetLoaderMaker("TReadFurMailBoxForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                       auto window =
                                                           std::make_unique<TReadFurMailBoxForm>();
                                                       ReadFurMailBoxForm = window.get();
                                                       return window;
                                                     },
                                                     [] { ReadFurMailBoxForm = nullptr; }});
}
