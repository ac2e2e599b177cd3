#pragma once
// The friends-and-emote window `TSe_EmotiomForm` (one instance, `EmotionForm`): a frame of
// four pages chosen by tabs (emotes, friends, set-up, the couple card), opened and closed with
// Ctrl+E. The friend page shows the friends five to a page with their statuses, a mail icon
// to write to one and a check box for group mail and group delete. The window keeps the
// friends' statuses (from 14/9 while the server's flag is set) and their own state bytes
// (5/8). The emote and set-up pages come with their own features; the couple card is the
// marriage's.
#include <array>
#include <cstdint>
#include <string_view>

#include "social/AC_ICQ.h"
#include "ui/se_UI.h"

class TSe_FixedButton;

inline constexpr uint8_t kFriendOffline = 3;

class TSe_EmotiomForm : public TSe_FixedForm {
 public:
  static constexpr int kRows = 5;
  static constexpr int32_t kWidth = 356;
  static constexpr int32_t kHeight = 493;
  static constexpr int32_t kEmotionPage = 1, kFriendPage = 2, kSetupPage = 3, kCouplePage = 4;

  TSe_EmotiomForm();

  // Every status and own state back to off line.
  void ResetFriendStatuses();
  // 14/9: the bytes after the sub-code, five to an entry (id, status); ids that are not
  // friends are passed over.
  void RevFriendStatuses(std::string_view entries);
  // Record 1..FriendCount of the friend with the id; 0 for 0, a negative id or none.
  int FriendIndexById(int32_t id) const;
  // The five row check boxes unchecked.
  void ResetCheckBoxes();
  void ToggleShow();

  // Switches to the friend page (the window stays as shown or hidden).
  void ShowFriendPage();
  // The couple tab: the couple card takes the window's place and asks for the spouse (45/4).
  void ShowCoupleCard();
  // The rows of the current page from the friends table; every drawn frame runs it.
  void FriendPagePass();
  void PrevPageClick();
  void NextPageClick();
  void CheckBoxClick(int row);
  void MailIconClick(int row);
  void MailCheckedClick();
  void DeleteCheckedClick();
  void DeleteCheckedConfirmed();
  // The friends table's record shown in row k (1..5), -1 for none.
  int RecordOfRow(int row) const;
  bool CheckBoxShown(int row) const;
  bool MailIconShown(int row) const;
  bool CoupleTabShown() const;

  void Draw() override;

  std::array<uint8_t, kRows + 1> RowChecked{};  // rows 1..5
  int32_t CheckedCount = 0;
  int32_t Page = kEmotionPage;
  int32_t PageNo = 1;
  int32_t PageCount = 1;
  std::array<int32_t, kRows + 1> RowStatus{};
  int32_t MailBlinkCount = 0;
  int32_t MailBlinkPhase = 0;
  std::array<uint8_t, kMaxFriends + 1> FriendStatus{};
  std::array<uint8_t, kMaxFriends + 1> FriendOwnState{};

 private:
  void SetCheckPicture(int row, bool checked);
  uint8_t StatusOfRecord(int record) const;

  std::array<TSe_FixedButton*, kRows + 1> mailIcons_{};
  std::array<TSe_FixedButton*, kRows + 1> checkBoxes_{};
  std::array<TSe_FixedButton*, 4> tabs_{};
};

extern TSe_EmotiomForm* EmotionForm;
