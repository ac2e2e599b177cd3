#include "social/EmotionForm.h"

#include "social/AC_ICQList.h"

TSe_EmotiomForm* EmotionForm = nullptr;

TSe_EmotiomForm::TSe_EmotiomForm() {
  Name = "TSe_EmotiomForm";
  SetVisible(false);
  ResetFriendStatuses();
}

void TSe_EmotiomForm::ResetFriendStatuses() {
  FriendStatus.fill(kFriendOffline);
  FriendOwnState.fill(kFriendOffline);
}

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

int TSe_EmotiomForm::FriendIndexById(int32_t id) const {
  if (id <= 0 || !FriendsWindow) return 0;
  return FriendsWindow->Friends.FindFriendById(id);
}

void TSe_EmotiomForm::ResetCheckBoxes() {
  RowChecked.fill(0);
}
