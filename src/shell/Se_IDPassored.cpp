/*
 * Runs the account window from the typed name to the login request, and keeps the remembered
 * accounts behind its name field. Login checks the fields and calls SedMessage; the 63/4 builder
 * comes back into BuildLoginRequest, which copies the credentials into PlayerLogin and wipes the
 * password field. Login then hides the window and starts LoginWait, which ends through
 * ClearLoginWait on an answer or through CheckLoginTimeout without one. Changes to the remembered
 * accounts are made on the file's current lines under a folder lock, so that several clients can
 * share the list.
 */
#include "shell/Se_IDPassored.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "graphics/se_BmpCacheAndDraw.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Transport.h"
#include "shell/LoginNeighbours.h"
#include "shell/PlayerLogin.h"
#include "shell/Se_SelectServer.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

// Set by the loader's maker and nulled when the window goes; it does not own the window.
TSe_IDPassored* Se_IDPassored = nullptr;
TLoginNeighbours LoginNeighbours;

namespace {

constexpr int32_t kOriginX = 267;
constexpr int32_t kOriginY = 135;
constexpr std::string_view kAccountListFile = "user\\AccountList.dat";
constexpr std::string_view kItemDataFile = "Data\\Item.Dat";
constexpr uint16_t kClientVersion = 1183;
constexpr uint16_t kFieldColor = 0x001F;
constexpr std::string_view kBadAccount = "帳號輸入不正確"_b5;
constexpr std::string_view kNoPassword = "未輸入密碼"_b5;
constexpr std::string_view kNoConnection = "無法與登入伺服器取得連線"_b5;
constexpr uint32_t kTimeoutNoticeMs = 2000;
constexpr uint32_t kRefusalMs = 2000;
constexpr std::string_view kCardQuestion =
    "親愛的玩家:\r您所輸入的可能是開卡儲值的序號，並非遊戲帳號。\r\r請至官方網站申請正式遊戲帳號密碼方能進入遊戲。\r\r"_b5;
constexpr std::string_view kCardChoices = "1.前往官方網站\r2.重新輸入正確帳號"_b5;

// Strips spaces but no other white space, and turns a text of spaces into an empty view. The
// result points into the argument, so the source string has to outlive it and stay unchanged.
std::string_view IDPassoredTrimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// substr clips the count, so short texts need no test: "wr123" gives "WR", "w" gives "W" and an
// empty text stays empty.
std::string UpperPrefix(std::string_view text) {
  std::string prefix(text.substr(0, 2));
  for (char& c : prefix) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return prefix;
}

void PlaceField(TSe_Editor* field, int32_t x, int32_t y) {
  field->SetPicture("Panel26", x, y, 104, 12, false, 0, 0, 0, 0);
  field->SetBorders(1, 1, 1, 1);
  field->InputColor = kFieldColor;
  field->SetMaxLength(static_cast<int32_t>(TSe_IDPassored::kMaxCredential));
  field->AllowPaste = true;
  field->Layout();
}

}  // namespace

// clear alone resets the length and can leave the characters in the buffer, so they are
// overwritten while the string still covers them.
void WipeText(std::string& text) {
  std::fill(text.begin(), text.end(), '*');
  text.clear();
}

// The same order as in WipeText, for the typed text and for its mask: first overwrite, then clear.
void WipeEditor(TSe_Editor& editor) {
  std::fill(editor.Text.begin(), editor.Text.end(), '*');
  std::fill(editor.MaskText.begin(), editor.MaskText.end(), '*');
  editor.Clear();
}

// CR LF, a lone CR and a lone LF each end one line, so "a", LF, LF, "b" gives "a", an empty line
// and "b". The last line needs no line end. Reading stops after kMaxAccounts lines, empty ones
// included.
std::vector<std::string> ReadAccountLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size() && lines.size() < static_cast<size_t>(TAccountList::kMaxAccounts)) {
    size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    lines.emplace_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    start = end;
  }
  return lines;
}

TAccountList::TAccountList() {
  Name = "IDField";
  MaxEntries = kMaxAccounts;
}

void TAccountList::LoadList() {
  // Emptied before the file is tried, so a missing or unreadable file leaves an empty list and not
  // the previous entries.
  DropList->Clear();
  const platform::ResolvedPath file = platform::ResolvePath(kAccountListFile);
  std::string text;
  if (!file.found() || !platform::ReadWholeFile(file.path, text)) return;
  for (const std::string& line : ReadAccountLines(text)) {
    // The list skips an empty text; such a line takes no place.
    DropList->AddItem(line, "", "0");
  }
  ShowArrowWithEntries();
}

// Removing the last entry hides the arrow; a list that has entries again shows it, or the
// remembered accounts could never be opened again.
void TAccountList::ShowArrowWithEntries() {
  if (DropList->GetCount() > 0) ArrowButton->SetVisible(true);
}

namespace {

// The list file's place for writing, its folder made; empty where writing is refused.
std::filesystem::path AccountListPath() {
  const platform::ResolvedPath file =
      platform::ResolvePath(kAccountListFile, platform::PathAccess::kWrite);
  if (file.status == platform::PathStatus::kRefused) return {};
  std::error_code ignored;
  std::filesystem::create_directories(file.path.parent_path(), ignored);
  return file.path;
}

}  // namespace

void TAccountList::SaveList() {
  std::string text;
  for (int32_t i = 0; i < DropList->GetCount() && i < kMaxAccounts; ++i) {
    text += DropList->GetItem(i) + "\r\n";
  }
  const std::filesystem::path file = AccountListPath();
  if (!file.empty()) platform::ReplaceFileAtomically(file, text);
}

// Another client in the folder may have saved the file since this list was read: each
// change is made on the file's lines read again under the folder's lock, so that neither
// client loses the other's line.
void TAccountList::ChangeSaved(const std::function<void()>& change) {
  const std::filesystem::path file = AccountListPath();
  // Without a place to write, the change is made in memory alone and lasts until LoadList next
  // empties the list.
  if (file.empty()) {
    change();
    ShowArrowWithEntries();
    return;
  }
  // Held until the function returns, so it covers the reading, the change and the writing as one
  // step.
  const platform::FolderLock shared(file.parent_path());
  // Replaces the entries, so the change must find its account by text: a row index taken before
  // this call may point at another one.
  LoadList();
  change();
  ShowArrowWithEntries();
  // An emptied list deletes its file instead of saving one without lines; LoadList treats a
  // missing file as an empty list.
  if (DropList->GetCount() > 0) {
    SaveList();
  } else {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
}

void TAccountList::Remember(const std::string& account) {
  ChangeSaved([&] { AddRecent(account); });
}

void TAccountList::RemoveItem(int32_t Index) {
  if (Index < 0 || Index >= DropList->GetCount()) return;
  // Kept by value, because the reload inside ChangeSaved may move it: if another client has added
  // a line on top, row 2 has become row 3. If the other client has already removed the account,
  // the lookup fails and nothing is deleted.
  const std::string account = DropList->GetItem(Index);
  ChangeSaved([&] {
    const int32_t now = DropList->IndexOf(account);
    if (now >= 0) DropList->DeleteItem(now);
  });
  FitList();
  // ChangeSaved can show the arrow but does not hide it, so the removal of the last entry puts
  // arrow, list and bar away here.
  if (DropList->GetCount() == 0) {
    DropList->SetVisible(false);
    ArrowButton->SetVisible(false);
    DropBar->SetVisible(false);
  }
}

void ClearLoginWait() {
  if (Se_IDPassored) Se_IDPassored->LoginWait = TLoginWait{};
}

// Answers true in the call that ends the wait. CancelLogin resets LoginWait on its way, so the
// notice is not repeated in the next frame.
bool CheckLoginTimeout() {
  if (!Se_IDPassored || !Se_IDPassored->LoginWait.Active) return false;
  const uint32_t now = platform::GetClock().GetTickCount();
  // The unsigned difference holds when the tick counter wraps: a start of 4294967000 and a present
  // count of 704 give 1000 ms.
  if (now - Se_IDPassored->LoginWait.Start <= TLoginWait::kTimeoutMs) return false;
  if (LoginNeighbours.ShowSpeakerMessage) {
    LoginNeighbours.ShowSpeakerMessage(std::string(kNoConnection), kTimeoutNoticeMs);
  }
  // The speaker box may have closed the window.
  if (Se_IDPassored) Se_IDPassored->CancelLogin();
  return true;
}

// Tells two failures apart: -1 when the file is not found, 0 when it is there but its size cannot
// be read. WriteLoginRequest turns the first into an empty check and the second into the single
// digit 0.
int64_t MeasureItemDataFile() {
  const platform::ResolvedPath file = platform::ResolvePath(kItemDataFile);
  if (!file.found()) return -1;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file.path, error);
  return error ? 0 : static_cast<int64_t>(size);
}

// The check is the size in decimal digits, each XORed with the key: size 1024 with key 1 becomes
// the characters 0135. The key goes ahead of it in the message, so the receiver can turn it back.
// An int64_t has at most 19 digits, so the count fits its byte.
void WriteLoginRequest(TMessageWriter& message, std::string_view account, std::string_view password,
                       int64_t size, uint8_t key) {
  std::string check = size >= 0 ? std::to_string(size) : std::string();
  for (char& c : check) c = static_cast<char>(c ^ static_cast<char>(key));
  message.Word(kClientVersion).String(account).String(password);
  message.Byte(static_cast<uint8_t>(check.size())).Byte(key).Bytes(check);
}

TSe_IDPassored::TSe_IDPassored() {
  Name = "TSe_IDPassored";
  // The children's places below are screen pixels.
  SetUpLoginScreen(*this, kOriginX, kOriginY, 266, 340);
  AccountField = Create<TAccountList>(*this);
  // Children are placed relative to the window, so its origin is subtracted: 365 - 267 = 98 and
  // 272 - 135 = 137.
  PlaceField(AccountField, 365 - kOriginX, 272 - kOriginY);
  AccountField->SetArrowPicture("Btn_ArrowDn_1");
  AccountField->SetupList();
  AccountField->OnEnter = [this](uint16_t&, TShiftState) { AccountEntered(); };
  AccountField->OnTab = [this] { AccountEntered(); };
  PasswordField = Create<TSe_Editor>(*this);
  PlaceField(PasswordField, 365 - kOriginX, 304 - kOriginY);
  PasswordField->Masked = true;
  PasswordField->OnEnter = [this](uint16_t&, TShiftState) { Login(); };
  PasswordField->OnTab = [this] { Login(); };
  RememberBox = MakePictureButton(*this, "btn_UnCheck_1", 328 - kOriginX, 330 - kOriginY, 16, 16);
  RememberBox->OnMouseUp = [this] { ToggleRemember(); };
  struct TButtonPlace {
    const char* Picture;
    int32_t Y;
    TNotifyEvent Click;
  };
  // Taken by non-const reference so that the click callbacks can be moved out; the temporary
  // vector lives until the loop ends.
  for (TButtonPlace& b : std::vector<TButtonPlace>{{"Btn_Login_L", 360, [this] { Login(); }},
                                                   {"Btn_Prev_L", 390, [this] { CancelLogin(); }},
                                                   {"Btn_applyID_1", 420,
                                                    [] {
                                                      if (Form1) Form1->OpenServiceSite();
                                                    }},
                                                   {"Btn_About_L", 450, [] {
                                                      if (Form1) Form1->OpenGameShow();
                                                    }}}) {
    MakePictureButton(*this, b.Picture, 328 - kOriginX, b.Y - kOriginY, 143, 20,
                      std::move(b.Click));
  }
  if (CachePicDB) {
    RecordIcon = CachePicDB->GetPicIndex("Icon_RecordAccount");
    // -1 means the cache does not hold the picture yet: it is loaded and looked up once more. If
    // it is still -1, Draw leaves the icon out.
    if (RecordIcon == -1) {
      CachePicDB->LoadBmpFile("default\\", "Icon_RecordAccount", true, 0);
      RecordIcon = CachePicDB->GetPicIndex("Icon_RecordAccount");
    }
  }
  backdrop_.Load("Menu\\Skins\\White\\Form_IdPassword_1.jpg");
  // Measured once for the window's life; BuildLoginRequest later tests just whether the file is
  // there.
  ItemDataFileSize = MeasureItemDataFile();
}

TSe_IDPassored::~TSe_IDPassored() {
  if (Se_IDPassored == this) Se_IDPassored = nullptr;
}

void TSe_IDPassored::Notice(const std::string& text, uint32_t ms) {
  SystemNotice(text, ms);
}

void TSe_IDPassored::Focus(TSe_GrBasic* widget) {
  if (Handler) Handler->InputDevice.SetFocusObject(widget);
}

void TSe_IDPassored::Show() {
  // A running switch (state 2) logs in again with the kept account and password, so the window
  // stays down.
  if (LoginNeighbours.SwitchState && LoginNeighbours.SwitchState() == 2) return;
  TSe_Form::Show();
  Focus(AccountField);
  WipeEditor(*PasswordField);
  // Read at each showing, so that accounts saved meanwhile by another client appear.
  AccountField->LoadList();
}

void TSe_IDPassored::Hide() {
  TSe_Form::Hide();
  WipeEditor(*PasswordField);
}

void TSe_IDPassored::Draw() {
  if (UIDisplay.CanDraw) backdrop_.Draw(kOriginX, kOriginY);
  if (RecordIcon != -1 && CachePicDB) CachePicDB->DrawPic(RecordIcon, 327, 304, true, 0);
}

void TSe_IDPassored::AccountEntered() {
  const std::string prefix = UpperPrefix(AccountField->Text);
  // On a system with a Chinese locale a name starting with TH or TF, in either case, is taken for
  // a card serial. The field is emptied even when no question box is installed, and the account
  // check below is not reached.
  if ((prefix == "TH" || prefix == "TF") && platform::IsChineseLocale(platform::SystemLocale())) {
    if (LoginNeighbours.AskChoice) {
      LoginNeighbours.AskChoice(std::string(kCardQuestion), std::string(kCardChoices),
                                [](int choice) {
                                  // The account service site opens in the desktop's browser.
                                  if (choice == 1 && Form1) Form1->OpenServiceSite();
                                });
    }
    AccountField->Clear();
    return;
  }
  // Given a copy, so that SetText does not read from the very string it replaces.
  AccountField->SetText(std::string(AccountField->Text));
  if (FCtrl && FCtrl->CheckAccountName(AccountField->Text)) {
    Focus(PasswordField);
  } else {
    Notice(std::string(kBadAccount), kNoticeMs);
    AccountField->Clear();
  }
}

void TSe_IDPassored::Login() {
  if (LoginNeighbours.ResetUtensilMarks) LoginNeighbours.ResetUtensilMarks();
  std::string account = AccountField->Text;
  // After a WR prefix the letter O is taken for the digit 0: "WRo12O" becomes "WR0120". The loop
  // starts at 2 to leave the prefix as typed, and the field gets the corrected text because the
  // request is built from the field.
  if (UpperPrefix(account) == "WR") {
    for (size_t i = 2; i < account.size(); ++i) {
      if (account[i] == 'o' || account[i] == 'O') account[i] = '0';
    }
    AccountField->SetText(account);
  }
  if (!FCtrl || !FCtrl->CheckAccountName(account)) {
    Notice(std::string(kBadAccount), kNoticeMs);
    AccountField->Clear();
    return;
  }
  if (PasswordField->Text.empty()) {
    Notice(std::string(kNoPassword), kNoticeMs);
    return;
  }
  // The send has to come before Hide, because the 63/4 builder reads the password field and Hide
  // wipes it. The wait is started last, with the time at which the request went out.
  if (FConnect) FConnect->SedMessage(63, 4, 0);
  Hide();
  LoginWait = TLoginWait{true, platform::GetClock().GetTickCount()};
}

bool TSe_IDPassored::BuildLoginRequest(TMessageWriter& message) {
  TPlayerLogin& player = PlayerLogin();
  player.LoginRecordId = 0;
  player.AccountText = AccountField->Text;
  const std::string_view trimmed = IDPassoredTrimmed(AccountField->Text);
  // Trimmed before the cut, so leading spaces do not use up any of the kMaxCredential places. The
  // password is not trimmed: spaces in it count.
  player.LoginAccount = std::string(trimmed.substr(0, kMaxCredential));
  WipeText(player.LoginPassword);
  player.LoginPassword = PasswordField->Text.substr(0, kMaxCredential);
  const bool hasItemData = platform::ResolvePath(kItemDataFile).found();
  // The file's presence is tested anew. If it has gone, -1 gives an empty check whatever was
  // measured before; if it has appeared since the window was made, the stored -1 is raised to 0
  // and the check is the digit 0.
  const int64_t size = hasItemData ? std::max<int64_t>(ItemDataFileSize, 0) : -1;
  const auto key = static_cast<uint8_t>(platform::GetClock().Random(255));
  WriteLoginRequest(message, player.LoginAccount, PasswordField->Text, size, key);
  WipeEditor(*PasswordField);
  return true;
}

// Serves both the back button and the time-out. The socket is closed before the server selection
// returns, so the next choice does not start on the old connection.
void TSe_IDPassored::CancelLogin() {
  Hide();
  if (Form1 && Form1->Transport()) {
    if (platform::TcpClientSocket* socket = Form1->Transport()->TcpSocket()) socket->Close();
  }
  if (Se_SelectServer) Se_SelectServer->Show();
  WipeEditor(*PasswordField);
  ClearLoginWait();
}

void TSe_IDPassored::ToggleRemember() {
  RememberFlag = RememberFlag == 1 ? 0 : 1;
  RememberBox->SetPicture(RememberFlag == 1 ? "btn_Check_1" : "btn_UnCheck_1", RememberBox->Left,
                          RememberBox->Top, 16, 16, false, 0, 0, 0, 0);
}

void TSe_IDPassored::SetCredentials(const std::string& account, const std::string& password) {
  AccountField->SetText(account);
  PasswordField->SetText(password);
}

void TSe_IDPassored::ShowRefusal(const std::string& text) {
  // Show returns early while a server switch is running; the fields are emptied and the notice is
  // given all the same.
  Show();
  AccountField->Clear();
  WipeEditor(*PasswordField);
  Notice(text, kRefusalMs);
}

void TSe_IDPassored::RememberAccount() {
  if (RememberFlag != 1) return;
  // Works although the window is hidden by now: Hide wipes the password field and leaves the
  // account in its own.
  AccountField->Remember(AccountField->Text);
}
