#pragma once
// The trade safety lock's five windows: the lock settings (which actions are locked, the
// lock's state and the ways to the other four), setting the trade password, unlocking for the
// rest of the login, changing the password and switching the lock off. They speak with the
// server through requests 105/1 and 35/5..35/8 and the answers 105/1, 105/2 and 35/5; the
// player's lock bytes they keep are what the shared check reads before a locked action.
//
// Typed passwords are overwritten before they are emptied, whenever a window hides and once a
// request carrying them is built, and they are never written to a log.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "support/seam.h"
#include "ui/se_Editor.h"
#include "ui/se_UI.h"

class TFConnect;
class TMessageView;

// What the lock windows ask of parts built later; an empty entry does nothing.
struct TTradeLockNeighbours {
  // The item mall, when it exists, refreshes its page buttons after the lock changed.
  TSeam<void()> RefreshMallPages;
};
extern TTradeLockNeighbours TradeLockNeighbours;

// Password rules shared by the four password windows: 6..10 letters or digits, compared
// without regard to letter case.
inline constexpr size_t kTradePassMin = 6;
inline constexpr size_t kTradePassMax = 10;
bool TradePassLengthOk(std::string_view text);
bool TradePassEqual(std::string_view a, std::string_view b);

class TExchangeLockForm : public TSe_FixedForm {
 public:
  static constexpr int kBoxes = 4;
  static constexpr int kFlags = 9;

  TExchangeLockForm();
  ~TExchangeLockForm() override;

  void Show() override;
  void Draw() override;

  void UpdateButtons();
  void UpdateStateIcon();
  void ToggleBox(int index);
  // 1: boxes to flags; 2: flags to boxes.
  void SyncFlags(int direction);
  bool BoxesUnchanged() const;
  void Confirm();
  void CloseClick();
  void ChangeClick();
  void CancelClick();
  void UnlockClick();
  void SetPasswordClick();
  // Answer 105/1's mask and 105/2's kind and value.
  void RevLockState(uint16_t mask);
  void RevLockReply(uint8_t kind, uint8_t value);
  // The scene entry: the boxes unchecked, the marks and flags cleared.
  void ClearMarks();
  // Every box's picture from its mark.
  void ShowBoxMarks();

  std::array<TSe_FixedButton*, kBoxes + 1> Boxes{};
  std::array<uint8_t, kBoxes + 1> BoxMarks{};
  std::array<uint8_t, kFlags + 1> LockFlags{};
  TSe_FixedButton* ChangeButton = nullptr;
  TSe_FixedButton* CancelButton = nullptr;
  TSe_FixedButton* UnlockButton = nullptr;
  TSe_FixedButton* SetPasswordButton = nullptr;
  TSe_panel* ChangeGrey = nullptr;
  TSe_panel* CancelGrey = nullptr;
  TSe_panel* UnlockGrey = nullptr;
  TSe_panel* StateIcon = nullptr;
  uint8_t LockEnabled = 0;
  std::string RequestData;
  uint8_t IconState = 0xFF;
};

class TUH_SaveTradePassSetForm : public TSe_FixedForm {
 public:
  TUH_SaveTradePassSetForm();
  ~TUH_SaveTradePassSetForm() override;

  void Show() override;
  void Hide() override;

  void EnterField();
  void NextField();
  void FocusField(int index);
  void Confirm();
  void RevSetPassword(uint8_t result);
  void WipeFields();

  std::array<TSe_Editor*, 3> Fields{};
  int CurrentField = 0;
};

class TUH_SaveTradeUnLockForm : public TSe_FixedForm {
 public:
  TUH_SaveTradeUnLockForm();
  ~TUH_SaveTradeUnLockForm() override;

  void Show() override;
  void Hide() override;

  void FocusField();
  void Confirm();
  void RevUnlock(uint8_t result);

  TSe_Editor* Field = nullptr;
};

class TExchangeLockChangForm : public TSe_FixedForm {
 public:
  TExchangeLockChangForm();
  ~TExchangeLockChangForm() override;

  void Show() override;
  void Hide() override;
  void Draw() override;

  void NextField();
  void FocusField(int index);
  void Confirm();
  void RevChange(uint8_t result);
  void WipeFields();

  std::array<TSe_Editor*, 4> Fields{};
  int CurrentField = 0;
};

class TExchangeLockCancelForm : public TSe_FixedForm {
 public:
  TExchangeLockCancelForm();
  ~TExchangeLockCancelForm() override;

  void Show() override;
  void Hide() override;
  void Draw() override;

  void Confirm();
  void SendCancel();
  void RevCancel(uint8_t result);

  TSe_Editor* Field = nullptr;
};

extern TExchangeLockForm* ExchangeLockForm;
extern TUH_SaveTradePassSetForm* UH_SaveTradePassSetForm;
extern TUH_SaveTradeUnLockForm* UH_SaveTradeUnLockForm;
extern TExchangeLockChangForm* ExchangeLockChangForm;
extern TExchangeLockCancelForm* ExchangeLockCancelForm;

// The requests 105/1 and 35/5..35/8 and the answers 105/1, 105/2 and 35/5.
void InstallTradeLockMessages(TFConnect& connect);
// The loader's makers of the five windows, the scene entry's reset, and the entries of the
// shared check and the options window that the lock owns.
void InstallTradeLock();
