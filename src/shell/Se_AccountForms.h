#pragma once
// The two account-security windows: TSetAccountForm gives the account a login name of the
// player's own (request 63/5, answer 63/2) and TSe_ChangePassWordForm changes the password
// and the second password together (request 35/1, answer 35/1). Their password fields are
// emptied, overwritten first, whenever they hide and once a request is sent.
#include <array>
#include <cstdint>
#include <string>

#include "ui/se_Editor.h"
#include "ui/se_UI.h"

class TMessageWriter;

class TSetAccountForm : public TSe_FixedForm {
 public:
  static constexpr int kFields = 4;
  static constexpr uint32_t kNoticeMs = 2500;

  TSetAccountForm();
  ~TSetAccountForm() override;

  void Hide() override;

  void Confirm();
  // Answer 63/2's result byte.
  void RevSetAccount(uint8_t result);
  void NextField();
  void FocusField(int index);
  void ClearFields();
  // Request 63/5 after its sub-code: new name, password, second password.
  bool BuildRequest(TMessageWriter& message) const;

  // Fields 1..4 (index 0 unused): name, name again, password, second password.
  std::array<TSe_Editor*, kFields + 1> Fields{};
  int CurrentField = 1;
  uint8_t Sending = 0;
};

class TSe_ChangePassWordForm : public TSe_FixedForm {
 public:
  static constexpr int kFields = 6;
  static constexpr uint32_t kNoticeMs = 2000;

  TSe_ChangePassWordForm();
  ~TSe_ChangePassWordForm() override;

  void Show() override;
  void Hide() override;

  // The options window's change-password button: the window, or after a switch to group
  // 95's server the notice that it cannot be used there.
  void Open();
  void NextField();
  void FocusField(int index);
  void Confirm();
  void SendChange();
  // Request 35/1 after its sub-code: fields 1, 2, 4 and 5.
  bool BuildRequest(TMessageWriter& message) const;

  // Field 0 has no place and stays empty; 1 old, 2 and 3 new password, 4 old, 5 and 6 new
  // second password.
  std::array<TSe_Editor*, kFields + 1> Fields{};
  int CurrentField = 1;

 private:
  void WipeFields();
};

// Answer 35/1's texts by result 0..8.
std::string PasswordChangeText(uint8_t result);

extern TSetAccountForm* SetAccountForm;
extern TSe_ChangePassWordForm* Se_ChangePassWordForm;
