// The mail messages through the dispatcher as the program installs them: the arrivals 14/1
// and 39/5 and the friend statuses 14/9, with the mail box, both readers, the friends-and-
// emote window, a friend and a player of the world list. Input: repeated
// [selector][length][bytes]: the selector picks major 14 (even) or 39 (odd, sub-code 5 put
// first); the bytes follow the major byte. After each message the box holds at most 999
// mails and every status is a byte of a friend's record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "dispatch_rig.h"
#include "social/AC_ICQList.h"
#include "social/EmotionForm.h"
#include "social/MailBox.h"
#include "social/MailForms.h"

namespace {

constexpr int32_t kOwnId = 500001;
constexpr int32_t kFriendId = 600001;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FConnect = &rig.connect;
  FCtrl = &rig.ctrl;
  rig.ctrl.InGame = 1;
  rig.ctrl.ServerFlag = 1;
  SessionOpen = true;
  TAC_ICQList friends;
  TFriendRecord record;
  record.Id = kFriendId;
  record.Name = "F";
  friends.Friends.Append(record);
  TMailSaveBoxForm box;
  TSe_ReadMailForm friendReader(0);
  TSe_ReadMailForm orgReader(1);
  friendReader.PlaySound = [](const std::string&) {};
  orgReader.PlaySound = [](const std::string&) {};
  TSe_EmotiomForm emotion;
  FriendsWindow = &friends;
  MailBox = &box;
  FriendMailReader = &friendReader;
  OrgMailReader = &orgReader;
  EmotionForm = &emotion;
  TPlayer player;
  player.Id = kOwnId;
  g_Player = &player;
  CreateHumManage();
  TJoinRecord listed{};
  listed.Id = kFriendId;
  listed.Name = "F";
  WHumManage->AddFromRecord(listed);
  ForEachSelectedRecord(
      std::string_view(reinterpret_cast<const char*>(data), size),
      [&](uint8_t selector, std::string_view bytes) {
        if (selector % 2 == 0) {
          rig.connect.RevMessage(14, bytes);
        } else {
          rig.connect.RevMessage(39, std::string(1, '\x05') + std::string(bytes));
        }
        if (box.LastIndex() > TMailSaveBoxForm::kKeep || box.UnreadCount < 0 ||
            box.UnreadCount > box.LastIndex())
          __builtin_trap();
        for (int p = 1; p <= box.LastIndex(); ++p) {
          const TMailRecord* r = box.Received.At(p);
          if (!r || r->Text.size() > kMailTextBytes || r->Name.size() > kMailNameBytes)
            __builtin_trap();
        }
        if (box.LastIndex() > 0 && selector % 7 == 3) box.OpenStoredMail(1);
      });
  WHumManage->ClearAll();
  FreeHumManage();
  FriendsWindow = nullptr;
  MailBox = nullptr;
  FriendMailReader = nullptr;
  OrgMailReader = nullptr;
  EmotionForm = nullptr;
  g_Player = nullptr;
  FConnect = nullptr;
  FCtrl = nullptr;
  return 0;
}
