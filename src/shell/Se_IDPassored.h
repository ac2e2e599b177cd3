#pragma once
// The account window: account (a drop-down of the accounts remembered in
// user\AccountList.dat) and password, the local checks, the login request 63/4 and the wait
// for its answer; the login messages' effects on it; the login time-out of the frame loop.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/LoginBackdrop.h"
#include "ui/CJ_ComboBox.h"
#include "ui/se_Editor.h"
#include "ui/se_UI.h"

class TMessageWriter;

// Overwrites a text's bytes before emptying it, so a password leaves no copy behind.
void WipeText(std::string& text);
// The same for an editor's text.
void WipeEditor(TSe_Editor& editor);

// The accounts remembered, most recent first, at most 5.
class TAccountList : public TCJ_ComboBox {
 public:
  static constexpr int32_t kMaxAccounts = 5;
  TAccountList();
  // The drop list from user\AccountList.dat (its first 5 lines); errors give an empty list.
  void LoadList();
  // The drop list's rows (at most 5) to user\AccountList.dat; errors are swallowed.
  void SaveList();
  // An account put first in the list and in the file (a known one rises).
  void Remember(const std::string& account);
  void RemoveItem(int32_t Index) override;

 private:
  void ChangeSaved(const std::function<void()>& change);
  void ShowArrowWithEntries();
};

// The lines of an account list file that the list takes, in file order.
std::vector<std::string> ReadAccountLines(std::string_view text);

// The login wait: the tick at which the last login request went out. Every answer to the
// login (role list, refusals, lock notices, the creation answer, the disconnect notice)
// clears it; 30,000 ms without one gives up the login.
struct TLoginWait {
  static constexpr uint32_t kTimeoutMs = 30000;
  bool Active = false;
  uint32_t Start = 0;
};
// The account window's login wait ended (nothing to do without the window).
void ClearLoginWait();
// The frame loop's step on the login screens: after the time-out the speaker box says so
// and the login is given up. True when it gave up.
bool CheckLoginTimeout();

// The size in bytes of Data\Item.Dat (-1: missing); the login request's check text.
int64_t MeasureItemDataFile();

// Request 63/4 from its sub-code's byte on: version, trimmed account, password, the check
// text's length, the key and the check text (the decimal size XOR key; none when `size` is
// below 0).
void WriteLoginRequest(TMessageWriter& message, std::string_view account, std::string_view password,
                       int64_t size, uint8_t key);

class TSe_IDPassored : public TSe_Form {
 public:
  static constexpr size_t kMaxCredential = 10;
  static constexpr uint32_t kNoticeMs = 3000;

  TSe_IDPassored();
  ~TSe_IDPassored() override;

  void Show() override;
  void Hide() override;
  void Draw() override;

  void AccountEntered();
  void Login();
  void CancelLogin();
  void ToggleRemember();
  // The server switch's re-login: the kept account and password into the fields.
  void SetCredentials(const std::string& account, const std::string& password);
  // A refusal (1/5, 1/6, 1/7): the window again, both fields empty, the text for 2,000 ms.
  void ShowRefusal(const std::string& text);
  // After the role list: a ticked remember box puts the account first and saves the list.
  void RememberAccount();
  // The login request's fields, read by the builder; the password is wiped once built.
  bool BuildLoginRequest(TMessageWriter& message);

  TAccountList* AccountField = nullptr;
  TSe_Editor* PasswordField = nullptr;
  TSe_FixedButton* RememberBox = nullptr;
  uint8_t RememberFlag = 0;
  int32_t RecordIcon = -1;
  // Set by Login, cleared by every answer to the login (ClearLoginWait).
  TLoginWait LoginWait;
  // Data\Item.Dat's size as measured when the window was made (-1: missing).
  int64_t ItemDataFileSize = -1;

 private:
  void Notice(const std::string& text, uint32_t ms);
  void Focus(TSe_GrBasic* widget);
  TLoginBackdrop backdrop_;
};

extern TSe_IDPassored* Se_IDPassored;
