#pragma once
// The login road's messages: requests 63/4 (login), 63/5 (custom account name), 35/1
// (password change); answers 1/5, 1/6, 1/7 (refusals), 1/8 and 1/10 (lock notices), 63/1
// (the role list: the wait cleared, the character selection, the remembered account),
// 63/2 (the custom name's result) and 35/1 (the password change's result). Also the login
// windows' makers and the frame loop's login steps.
#include <cstdint>
#include <string>

class TFConnect;
class TForm1;
class TMessageView;

void InstallLoginMessages(TFConnect& connect);
// The server selection, the account window and the two account-security windows for the
// resource loader.
void InstallLoginWindows();
// The loader's last step shows the server selection; the frame loop's server-switch wait
// and login time-out.
void InstallLoginFrames(TForm1& form);

// The lock notice of 1/8 (character) or 1/10 (account) for `seconds` left.
std::string LockNoticeText(bool account, int32_t seconds);

// Answer 35/1 after its sub-code: the result, and for 9 and 10 the page's text and address
// (lengths held to the bytes present).
struct TPasswordChangeAnswer {
  uint8_t Result = 0;
  std::string Text;
  std::string Address;
  void Read(TMessageView& m);
};
void RevPasswordChange(const TPasswordChangeAnswer& answer);
