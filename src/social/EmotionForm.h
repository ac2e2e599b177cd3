#pragma once
// The friends-and-emote window `TSe_EmotiomForm` (one instance, `EmotionForm`): the friend
// page's record of the friends' statuses (from 14/9 while the server's flag is set) and
// their own state bytes (5/8), and the check flags of the friend page's rows that group mail
// and group delete read.
#include <array>
#include <cstdint>
#include <string_view>

#include "social/AC_ICQ.h"
#include "ui/se_UI.h"

inline constexpr uint8_t kFriendOffline = 3;

class TSe_EmotiomForm : public TSe_FixedForm {
 public:
  static constexpr int kRows = 5;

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
  void ToggleShow() {
    if (Visible)
      Hide();
    else
      Show();
  }

  std::array<uint8_t, kRows + 1> RowChecked{};  // rows 1..5
  int32_t CheckedCount = 0;
  std::array<uint8_t, kMaxFriends + 1> FriendStatus{};
  std::array<uint8_t, kMaxFriends + 1> FriendOwnState{};
};

extern TSe_EmotiomForm* EmotionForm;
