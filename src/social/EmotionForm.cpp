/*
 * Builds the emote window and runs its friend page, along with the switches to the couple card and
 * the saving and reverting done on show and hide. The friends live in FriendsWindow's table;
 * RecordOfRow maps a visible row to a table record, FriendPagePass fills the row widgets from it,
 * and Draw paints figures, names and status over them. Record 0 is the service contact, and
 * friends start at 1. Ticks are held in the table, in RowChecked for the visible rows and in
 * CheckedCount, so code that changes one must keep the others in step.
 */
#include "social/EmotionForm.h"

#include <algorithm>
#include <string>
#include <vector>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/MainStatusDraw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/LookPreviews.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameGlobals.h"
#include "social/AC_ICQList.h"
#include "social/MailBox.h"
#include "social/MailForms.h"
#include "social/Marriage.h"
#include "social/SocialRows.h"
#include "support/AccountKinds.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/ui_display.h"

TSe_EmotiomForm* EmotionForm = nullptr;

namespace {

// Indexed by status byte 0 to 3; Draw checks that range before it reads the table.
const char* const kStatusIcons[] = {"Icon_online_1", "Icon_Busy_1", "Icon_inline_1",
                                    "icon_offline_1"};

// Null while the friends window does not exist, so callers test the result and fetch it again on
// each use instead of keeping it.
TFriendTable* EmotionFriends() {
  return FriendsWindow ? &FriendsWindow->Friends : nullptr;
}

}  // namespace

TSe_EmotiomForm::TSe_EmotiomForm() {
  Name = "TSe_EmotiomForm";
  SetPicture("Form_Emotion_1", (800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight, true, 0, 0,
             kWidth, kHeight);
  SetVisible(false);
  tabs_[0] =
      MakePictureButton(*this, "Btn_FriendIcon_1", 20, 43, 66, 21, [this] { ShowFriendPage(); });
  tabs_[1] = MakePictureButton(*this, "Btn_EmuationalIcon_1", 85, 43, 66, 21,
                               [this] { ShowEmotionPage(); });
  tabs_[2] = MakePictureButton(*this, "Btn_setup_2", 151, 43, 66, 21, [this] {
    ShowSetupPage();
    Show();
  });
  tabs_[3] = MakePictureButton(*this, "Btn_Marry", 217, 43, 66, 21, [this] { ShowCoupleCard(); });
  tabs_[3]->SetVisible(false);
  MakePictureButton(*this, "Btn_Close_s_1", 304, 24, 18, 18, [this] { CloseClick(); });
  closeButton_ = MakePictureButton(
      *this, "Btn_Close_1", 152, 458, 56, 20, [this] { CloseClick(); }, "[ESC]");
  friendWidgets_ = {
      MakePictureButton(*this, "Btn_ArrowL_8", 134, 392, 21, 21, [this] { PrevPageClick(); }),
      MakePictureButton(*this, "Btn_ArrowR_8", 197, 392, 21, 21, [this] { NextPageClick(); }),
      MakePictureButton(*this, "btn_sendmail_3", 111, 420, 61, 20, [this] { MailCheckedClick(); }),
      MakePictureButton(*this, "btn_delFriend_1", 179, 420, 61, 20,
                        [this] { DeleteCheckedClick(); })};
  // Rows count from 1, as in RecordOfRow, so slot 0 of the row arrays is not filled here.
  // FriendPagePass uses these widgets without null checks and must not run before this loop has
  // finished.
  for (int k = 1; k <= kRows; ++k) {
    mailIcons_[static_cast<size_t>(k)] = MakePictureButton(*this, "icon_mail_1", 305, 66 * k + 7,
                                                           20, 15, [this, k] { MailIconClick(k); });
    checkBoxes_[static_cast<size_t>(k)] = MakePictureButton(
        *this, "btn_UnCheck_1", 305, 65 * k + 42, 16, 16, [this, k] { CheckBoxClick(k); });
    TSe_panel* career = Create<TSe_panel>(*this);
    career->SetPicture("", 181, 65 * k + 8, 16, 16, false, 0, 0, 0, 0);
    career->SetVisible(false);
    careerIcons_[static_cast<size_t>(k)] = career;
    TSe_panel* element = Create<TSe_panel>(*this);
    element->SetPicture("", 270, 66 * k + 7, 30, 30, false, 0, 0, 0, 0);
    element->SetVisible(false);
    elementIcons_[static_cast<size_t>(k)] = element;
    rowFigures_[static_cast<size_t>(k)] = std::make_unique<THuman>(-2);
  }
  // The ticks are stored in the friends window's table, not in this window, so marks already there
  // are cleared to match the new, unticked boxes.
  if (TFriendTable* t = EmotionFriends()) {
    for (int r = 0; r <= t->FriendCount; ++r) t->FriendList[static_cast<size_t>(r)].Checked = 0;
  }
  // Statuses need a value before the closing FriendPagePass, which reads them through
  // StatusOfRecord.
  ResetFriendStatuses();
  BuildEmotionPage();
  BuildSetupPage();
  FriendPagePass();
}

// Defined here, where THuman is a complete type, because destroying the unique_ptr row figures
// requires it.
TSe_EmotiomForm::~TSe_EmotiomForm() = default;

void TSe_EmotiomForm::ResetFriendStatuses() {
  FriendStatus.fill(kFriendOffline);
  FriendOwnState.fill(kFriendOffline);
}

// Each entry is five bytes: a friend id, low byte first, then the status. The bytes 2C 01 00 00 02
// set the friend with id 300 to status 2. Ids that are not found are skipped, and so are trailing
// bytes too short for an entry.
void TSe_EmotiomForm::RevFriendStatuses(std::string_view entries) {
  const size_t n = (entries.size() / 5) % 256;
  for (size_t j = 0; j < n; ++j) {
    const std::string_view e = entries.substr(5 * j, 5);
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
      v |= static_cast<uint32_t>(static_cast<uint8_t>(e[i])) << (8 * i);
    const int k = FriendIndexById(static_cast<int32_t>(v));
    if (k != 0) FriendStatus[static_cast<size_t>(k)] = static_cast<uint8_t>(e[4]);
  }
}

// Returns 0 for no match. That is also the service contact's index, so callers must treat 0 as not
// found and cannot reach that contact through here.
int TSe_EmotiomForm::FriendIndexById(int32_t id) const {
  if (id <= 0 || !FriendsWindow) return 0;
  return FriendsWindow->Friends.FindFriendById(id);
}

// Clears only the visible rows. The table's Checked marks and CheckedCount are left alone, so the
// delete paths reset those themselves before calling this.
void TSe_EmotiomForm::ResetCheckBoxes() {
  RowChecked.fill(0);
  for (int k = 1; k <= kRows; ++k) SetCheckPicture(k, false);
}

void TSe_EmotiomForm::ToggleShow() {
  // On the couple card page the card stands in the window's place.
  if (Page == kCouplePage && MarryCard) return MarryCard->ToggleVisible();
  if (Visible)
    Hide();
  else
    Show();
}

// SetPicture also takes a position, so the box's own Left and Top are passed back to keep it in
// place.
void TSe_EmotiomForm::SetCheckPicture(int row, bool checked) {
  TSe_FixedButton* box = checkBoxes_[static_cast<size_t>(row)];
  if (box)
    box->SetPicture(checked ? "btn_Check_1" : "btn_UnCheck_1", box->Left, box->Top, 16, 16, true, 0,
                    0, 16, 16);
}

// Puts the card exactly over this window before swapping the two. Page changes last, and from then
// on ToggleShow acts on the card instead of this window.
void TSe_EmotiomForm::ShowCoupleCard() {
  if (!MarryCard) return;
  MarryCard->Left = Left;
  MarryCard->Top = Top;
  MarryCard->RefreshClick();
  Hide();
  MarryCard->ShowAsPage();
  Page = kCouplePage;
}

void TSe_EmotiomForm::ShowFriendPage() {
  ShowEmotionWidgets(false);
  ShowSetupWidgets(false);
  ProfileDirty = 0;
  ShowFriendWidgets(true);
  Page = kFriendPage;
  for (size_t k = 0; k < tabs_.size(); ++k)
    if (tabs_[k]) tabs_[k]->Down = k == 0;
  // This pass still works on the old page number; the one after PageNo becomes 1 is what leaves
  // the rows showing the first page.
  FriendPagePass();
  PageNo = 1;
  SetPicture("Form_Friend_2", Left, Top, kWidth, kHeight, true, 0, 0, kWidth, kHeight);
  FriendPagePass();
}

// Returns the table record shown in a row, or -1 for an empty one. Records run from 0 to
// FriendCount inclusive. With FriendCount equal to kRows, page 2 starts at record kRows: its row 1
// shows that last friend and its row 2 gives -1.
int TSe_EmotiomForm::RecordOfRow(int row) const {
  const TFriendTable* t = EmotionFriends();
  if (!t || row < 1 || row > kRows) return -1;
  const int first = (PageNo - 1) * kRows;
  const int last = PageNo < PageCount ? PageNo * kRows - 1 : t->FriendCount;
  const int record = first + row - 1;
  // The second test matters when the table has shrunk since PageCount was last computed.
  return record <= last && record <= t->FriendCount ? record : -1;
}

// Closes the gap in the two status arrays, which are indexed like the friend list. The argument
// last is the highest index in use before the removal: removing 2 with last 4 moves 3 to 2 and 4
// to 3, then resets slot 4. Capping last at kMaxFriends keeps the read of k + 1 within the friend
// slots.
void TSe_EmotiomForm::RemoveFriendStatus(int record, int last) {
  last = std::min(last, kMaxFriends);
  if (record < 1 || record > last) return;
  for (int k = record; k < last; ++k) {
    FriendStatus[static_cast<size_t>(k)] = FriendStatus[static_cast<size_t>(k + 1)];
    FriendOwnState[static_cast<size_t>(k)] = FriendOwnState[static_cast<size_t>(k + 1)];
  }
  FriendStatus[static_cast<size_t>(last)] = kFriendOffline;
  FriendOwnState[static_cast<size_t>(last)] = 0;
}

// The record must be a valid table index, since only the table itself is checked here. The service
// contact is looked up among the world players, by its own id and then by the alternate one.
// Friends use the received FriendStatus when ServerFlag is set, and otherwise the world entry,
// counting as offline when there is none.
uint8_t TSe_EmotiomForm::StatusOfRecord(int record) const {
  const TFriendTable* t = EmotionFriends();
  if (!t) return kFriendOffline;
  const int32_t id = t->FriendList[static_cast<size_t>(record)].Id;
  if (record == 0) {
    const TWorldPlayer* entry = WHumManage ? WHumManage->FindById(id) : nullptr;
    if (!entry && WHumManage) entry = WHumManage->FindById(kServiceContactAltId);
    return entry ? entry->StatusByte : kFriendOffline;
  }
  if (FCtrl && FCtrl->ServerFlag != 0) return FriendStatus[static_cast<size_t>(record)];
  const TWorldPlayer* entry = WHumManage ? WHumManage->FindById(id) : nullptr;
  return entry ? entry->StatusByte : kFriendOffline;
}

// Recomputes the page count and refills every row from the table. Draw calls it each time the
// friend page is painted, so table changes show up without a separate notification.
void TSe_EmotiomForm::FriendPagePass() {
  // The phase flips on every fifth pass, so the mail icon's blink speed follows how often the page
  // is drawn.
  if (++MailBlinkCount % 5 == 0) {
    if (++MailBlinkPhase > 1) MailBlinkPhase = 0;
    MailBlinkCount = 0;
  }
  const TFriendTable* t = EmotionFriends();
  const int count = t ? std::clamp(t->FriendCount, 0, kMaxFriends) : 0;
  // There are count + 1 records because of the service contact, and this is that number divided by
  // kRows, rounded up. With count equal to kRows it gives 2 pages, with kRows - 1 it gives 1.
  PageCount = count / kRows + 1;
  PageNo = std::clamp(PageNo, 1, PageCount);
  for (int k = 1; k <= kRows; ++k) {
    const int record = RecordOfRow(k);
    const auto i = static_cast<size_t>(k);
    mailIcons_[i]->SetVisible(record >= 0);
    // The service contact gets a mail icon but no check box, so he can be written to but never
    // ticked for deletion.
    checkBoxes_[i]->SetVisible(record > 0);
    RowStatus[i] = record >= 0 ? StatusOfRecord(record) : kFriendOffline;
    TSe_panel* career = careerIcons_[i];
    // The row may have shown another friend on the previous pass, and CareerIcon can return null,
    // so the old icon and hint are removed first.
    career->SetVisible(false);
    career->SetPicture("", career->Left, career->Top, 16, 16, false, 0, 0, 0, 0);
    career->SetHint("");
    elementIcons_[i]->SetVisible(false);
    if (record < 0 || !t) continue;
    const TFriendRecord& f = t->FriendList[static_cast<size_t>(record)];
    social_rows::DressFromFriend(*rowFigures_[i], f);
    TSe_panel* element = elementIcons_[i];
    // Element values above 4 share picture 4: 7 gives Icon_Element_4_1. The name is kept for
    // ElementIconPicture.
    elementPictures_[i] = "Icon_Element_" + std::to_string(std::min<int>(f.Element, 4)) + "_1";
    element->SetPicture(elementPictures_[i], element->Left, element->Top, 30, 30, true, 0, 0, 30,
                        30);
    element->SetVisible(true);
    if (const social_rows::TCareerIcon* icon = social_rows::CareerIcon(f.Career)) {
      career->SetPicture(icon->Picture, career->Left, career->Top, 16, 16, true, 0, 0, 16, 16);
      career->SetHint(std::string(icon->Name));
      career->SetVisible(true);
    }
    const bool dim = t->FriendList[static_cast<size_t>(record)].NewMail != 0 && MailBlinkPhase == 1;
    TSe_FixedButton* icon = mailIcons_[static_cast<size_t>(k)];
    icon->SetPicture(dim ? "icon_mailGary_1" : "icon_mail_1", icon->Left, icon->Top, 20, 15, true,
                     0, 0, 20, 15);
  }
}

// RowChecked and the box pictures belong to rows, not friends, so after the page moves they are
// read again from the table's Checked marks. That is how ticks survive paging.
void TSe_EmotiomForm::PrevPageClick() {
  if (PageNo >= 2) --PageNo;
  const TFriendTable* t = EmotionFriends();
  for (int k = 1; k <= kRows; ++k) {
    const int record = RecordOfRow(k);
    const bool checked = t && record >= 0 && t->FriendList[static_cast<size_t>(record)].Checked;
    SetCheckPicture(k, checked);
    RowChecked[static_cast<size_t>(k)] = checked ? 1 : 0;
  }
  FriendPagePass();
}

void TSe_EmotiomForm::NextPageClick() {
  if (PageCount >= PageNo + 1) ++PageNo;
  const TFriendTable* t = EmotionFriends();
  for (int k = 1; k <= kRows; ++k) {
    const int record = RecordOfRow(k);
    const bool checked = t && record >= 0 && t->FriendList[static_cast<size_t>(record)].Checked;
    SetCheckPicture(k, checked);
    RowChecked[static_cast<size_t>(k)] = checked ? 1 : 0;
  }
  FriendPagePass();
}

// Changes the row mark, the picture, the count and the table together. Record 0 and empty rows are
// refused.
void TSe_EmotiomForm::CheckBoxClick(int row) {
  const int record = RecordOfRow(row);
  TFriendTable* t = EmotionFriends();
  if (record <= 0 || !t) return;
  uint8_t& checked = RowChecked[static_cast<size_t>(row)];
  checked = checked ? 0 : 1;
  SetCheckPicture(row, checked != 0);
  CheckedCount += checked ? 1 : -1;
  t->FriendList[static_cast<size_t>(record)].Checked = checked;
}

void TSe_EmotiomForm::MailIconClick(int row) {
  const int record = RecordOfRow(row);
  TFriendTable* t = EmotionFriends();
  if (record < 0 || !t || !FriendsWindow) return;
  FriendsWindow->Refresh();
  FriendsWindow->Tab = 0;
  t->FriendList[static_cast<size_t>(record)].Checked = 0;
  RowChecked[static_cast<size_t>(row)] = 0;
  if (MailComposer)
    MailComposer->Open(FriendsWindow->Tab, t->FriendList[static_cast<size_t>(record)].Id);
}

void TSe_EmotiomForm::MailCheckedClick() {
  if (CheckedCount == 0) {
    SystemNotice("請先勾選好友，才可以寄信"_b5, notice::kQuickMs);
    return;
  }
  if (MailComposer) MailComposer->Open(TSe_SendMailForm::kToCheckedFriends, 0);
}

void TSe_EmotiomForm::DeleteCheckedClick() {
  TFriendTable* t = EmotionFriends();
  if (CheckedCount == 0 || !t || !FriendsWindow) {
    SystemNotice("請先勾選好友，才可以刪除"_b5, notice::kQuickMs);
    return;
  }
  // With a single tick the question names the friend. The tick is dropped when the question is
  // asked, not when it is answered, so declining leaves the friend in the list but unticked.
  if (CheckedCount == 1) {
    for (int r = 1; r <= t->FriendCount; ++r) {
      TFriendRecord& f = t->FriendList[static_cast<size_t>(r)];
      if (f.Checked == 0) continue;
      FriendsWindow->DeleteId = f.Id;
      if (Se_TalkMsgFormPlus)
        Se_TalkMsgFormPlus->ShowQuestion(
            std::string("你確定要刪除此好友?"_b5) + f.Name, false, false,
            [] {
              // The answer comes later, so the friends window is tested again then.
              if (FriendsWindow) FriendsWindow->ConfirmDeleteFriend();
            },
            nullptr);
      --CheckedCount;
      f.Checked = 0;
    }
    ResetCheckBoxes();
    return;
  }
  // For several friends the ticks stay until the answer, because DeleteCheckedConfirmed collects
  // the ids from them.
  if (Se_TalkMsgFormPlus)
    Se_TalkMsgFormPlus->ShowQuestion(
        "您確定要刪除這些好友嗎？"_b5, false, false, [this] { DeleteCheckedConfirmed(); }, nullptr);
}

void TSe_EmotiomForm::DeleteCheckedConfirmed() {
  TFriendTable* t = EmotionFriends();
  if (!t || !FriendsWindow) return;
  // The ids first: each answer may change the table.
  std::vector<int32_t> ids;
  for (int r = 1; r <= t->FriendCount; ++r) {
    TFriendRecord& f = t->FriendList[static_cast<size_t>(r)];
    if (f.Checked == 0) continue;
    ids.push_back(f.Id);
    f.Checked = 0;
    --CheckedCount;
  }
  // ConfirmDeleteFriend takes no argument, so DeleteId must be set before each call.
  for (const int32_t id : ids) {
    FriendsWindow->DeleteId = id;
    FriendsWindow->ConfirmDeleteFriend();
  }
  ResetCheckBoxes();
}

bool TSe_EmotiomForm::CheckBoxShown(int row) const {
  return row >= 1 && row <= kRows && checkBoxes_[static_cast<size_t>(row)]->Visible;
}

bool TSe_EmotiomForm::MailIconShown(int row) const {
  return row >= 1 && row <= kRows && mailIcons_[static_cast<size_t>(row)]->Visible;
}

bool TSe_EmotiomForm::CoupleTabShown() const {
  return tabs_[3]->Visible;
}

// The snapshot is taken only on the set-up page, which is why the set-up tab switches the page
// before calling Show. Date fields 2 and 3 holding "0" are blanked.
void TSe_EmotiomForm::Show() {
  ReloadHotkeyFile();
  if (Page == kSetupPage) TakeProfileSnapshot();
  for (int k = 2; k <= 3; ++k)
    if (dateEdits_[static_cast<size_t>(k)]->Text == "0")
      dateEdits_[static_cast<size_t>(k)]->Clear();
  TSe_FixedForm::Show();
}

// The profile is reverted and the shortcut tags saved before the window goes, so every close that
// comes through Hide does both, including the switch to the couple card.
void TSe_EmotiomForm::Hide() {
  RevertProfile();
  SaveShortcutTags();
  TSe_FixedForm::Hide();
}

void TSe_EmotiomForm::Draw() {
  // The nickname is compared on each draw, so typing alone is enough to bring up the OK and Cancel
  // buttons in place of Close.
  if (nicknameEdit_->Text != SavedNickname) ProfileDirty = 1;
  const bool editing = Page == kSetupPage && ProfileDirty == 1;
  okButton_->SetVisible(editing);
  cancelButton_->SetVisible(editing);
  closeButton_->SetVisible(!editing);
  if (Page == kSetupPage) {
    signPanel_->SetVisible(SunSign != 0);
    if (SunSign != 0)
      signPanel_->SetPicture("SunSign_" + std::to_string(SunSign) + "_1", signPanel_->Left,
                             signPanel_->Top, 174, 143, true, 0, 0, 174, 143);
  }
  tabs_[3]->SetVisible(g_Player && g_Player->SpouseId != 0);
  // If the spouse id drops to 0 while the couple page is current, its tab disappears and the
  // window falls back to the friend page.
  if (Page == kCouplePage && !tabs_[3]->Visible) ShowFriendPage();
  // Must come before the base Draw, which paints the widgets this pass updates. The figures and
  // texts follow it so that they land on top of the window picture.
  if (Page == kFriendPage) FriendPagePass();
  TSe_FixedForm::Draw();
  if (Page != kFriendPage) return;
  // Painting the friend page with no unread mail also ends the input bar's message blink.
  if (MailBox && MailBox->UnreadCount == 0 && Se_InputBar) Se_InputBar->StopMsgBlink();
  Twb_MemSur* surface = DrawableBackSurface();
  const TFriendTable* t = EmotionFriends();
  if (!surface || !t) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = TextColor;
  for (int k = 1; k <= kRows; ++k) {
    const int record = RecordOfRow(k);
    if (record < 0) continue;
    const TFriendRecord& f = t->FriendList[static_cast<size_t>(record)];
    THuman& figure = *rowFigures_[static_cast<size_t>(k)];
    figure.PosX = figure.ScreenX = at.X + 56;
    figure.PosY = figure.ScreenY = at.Y + 97 + 65 * (k - 1);
    figure.Frame = 1;
    figure.FrameIndex = 0;
    // Record 0 is the service contact: no body to dress, his fixed picture instead.
    if (record == 0) {
      DrawNpcSetLook(figure, kServiceContactPicture);
    } else {
      DrawHumanLook(figure);
    }
    social_rows::DrawVipMark(f.VipLevel, TPoint(figure.ScreenX, figure.ScreenY), 30);
    DrawText(*surface, at.X + 87, at.Y + 65 * k - 4, figure.Name, style);
    DrawText(*surface, at.X + 132, at.Y + 65 * k + 30, f.Nickname, style);
    DrawText(*surface, at.X + 132, at.Y + 65 * k + 48, f.SecondText, style);
    const int32_t status = RowStatus[static_cast<size_t>(k)];
    // Guards the index into kStatusIcons; a status outside 0 to 3 shows neither level nor icon.
    if (status >= 0 && status <= 3) {
      main_status::DrawLevelNumber(f.Level, TPoint(at.X + 205, at.Y + 73 + 65 * (k - 1)), true);
      if (CachePicDB) {
        if (const int pic = CachePicDB->GetPicIndex(kStatusIcons[status]); pic >= 0)
          CachePicDB->DrawPic(pic, at.X + 260, at.Y + 66 * k + 38, true);
      }
    }
  }
  social_rows::DrawPageDigits(PageNo, PageCount, at.X + 160, at.Y + 400, false);
}

// Converts the screen position to window coordinates, which DblClickAt expects.
void TSe_EmotiomForm::DblClick() {
  TSe_FixedForm::DblClick();
  if (!InputDevice) return;
  const TPoint mouse = InputDevice->GetMousePos();
  const TPoint at = GetScreenPos();
  DblClickAt(mouse.X - at.X, mouse.Y - at.Y);
}

// Double-clicking a portrait makes that friend the whisper target. Portraits are 60 pixels square
// from x 30, one every 65 pixels: y 135 is past row 1 (65 to 124) and inside row 2 (130 to 189),
// while y 127 falls in the gap and does nothing. Offline contacts and game masters are ignored.
void TSe_EmotiomForm::DblClickAt(int32_t x, int32_t y) {
  const TFriendTable* t = EmotionFriends();
  if (Page != kFriendPage || !t) return;
  constexpr int32_t kPortrait = 60;
  for (int r = 0; r < kRows; ++r) {
    const int32_t top = 65 + 65 * r;
    if (x < 30 || x >= 30 + kPortrait || y < top || y >= top + kPortrait) continue;
    const int record = RecordOfRow(r + 1);
    if (record < 0 || RowStatus[static_cast<size_t>(r + 1)] == kFriendOffline) return;
    const int32_t id = t->FriendList[static_cast<size_t>(record)].Id;
    if (IsGameMasterKind(AccountKindOfId(id)) || !Se_InputBar) return;
    Se_InputBar->SetWhisperTarget(id);
    return;
  }
}

std::string TSe_EmotiomForm::CareerIconHint(int row) const {
  if (row < 1 || row > kRows) return {};
  const TSe_panel* icon = careerIcons_[static_cast<size_t>(row)];
  return icon->Visible ? icon->Hint : std::string();
}

// elementPictures_ keeps its last name when a row empties, so the icon's visibility decides
// whether there is an answer.
std::string TSe_EmotiomForm::ElementIconPicture(int row) const {
  if (row < 1 || row > kRows) return {};
  const TSe_panel* icon = elementIcons_[static_cast<size_t>(row)];
  return icon->Visible ? elementPictures_[static_cast<size_t>(row)] : std::string();
}

// The window keeps ownership. An empty row still returns its figure, with whatever look it was
// last given; only a row out of range gives null.
const THuman* TSe_EmotiomForm::RowFigure(int row) const {
  return row >= 1 && row <= kRows ? rowFigures_[static_cast<size_t>(row)].get() : nullptr;
}
