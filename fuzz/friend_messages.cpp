// The friend messages (major 14 but mail) and the charm magnet's events (23/80) through the
// dispatcher as the program installs them, with the friends window, the blacklist, the
// magnet and two players of the world list. Input: repeated [selector][length][bytes]: the
// selector picks major 14 (even) or 23 (odd, sub-code 80 put first); the bytes follow the
// major byte. After each message the friends table holds at most 50 friends, the blacklist
// at most 20 entries, and the question boxes' time-outs run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "dispatch_rig.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "platform/clock.h"
#include "social/AC_ICQList.h"
#include "social/HL_BlackNameList.h"
#include "social/HL_MagnetForm.h"
#include "ui/Se_HInput.h"

namespace {

constexpr int32_t kOwnId = 500001;
constexpr int32_t kFigureIds[] = {600001, 600002};

void List(int32_t id) {
  TJoinRecord record{};
  record.Id = id;
  record.BodyType = 2;
  record.Name = "P" + std::to_string(id);
  WHumManage->AddFromRecord(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FConnect = &rig.connect;
  FCtrl = &rig.ctrl;
  rig.ctrl.InGame = 1;
  SessionOpen = true;
  TSe_TalkMsgFormPlus contract;
  TSe_TalkMsgFormPlus service;
  ContractTalkMsgForm = &contract;
  ServiceTalkMsgForm = &service;
  TAC_ICQList friends;
  friends.PlaySound = [](const std::string&) {};
  THL_BlackNameListForm blacklist;
  blacklist.PlaySound = [](const std::string&) {};
  THL_MagnetForm magnet;
  FriendsWindow = &friends;
  BlackNameListForm = &blacklist;
  MagnetForm = &magnet;
  TPlayer player;
  player.Id = kOwnId;
  g_Player = &player;
  CreateHumManage();
  for (const int32_t id : kFigureIds) List(id);
  TSe_HInputDevice input;
  ForEachSelectedRecord(
      std::string_view(reinterpret_cast<const char*>(data), size),
      [&](uint8_t selector, std::string_view bytes) {
        if (selector % 2 == 0) {
          rig.connect.RevMessage(14, bytes);
        } else {
          rig.connect.RevMessage(23, std::string(1, '\x50') + std::string(bytes));
        }
        rig.clock.Advance(1000u * (selector / 2));
        contract.Render(input);
        service.Render(input);
        if (friends.Friends.FriendCount < 0 || friends.Friends.FriendCount > kMaxFriends)
          __builtin_trap();
        if (blacklist.Count < 0 || blacklist.Count > kBlacklistEntries) __builtin_trap();
      });
  WHumManage->ClearAll();
  FreeHumManage();
  FriendsWindow = nullptr;
  BlackNameListForm = nullptr;
  MagnetForm = nullptr;
  ContractTalkMsgForm = nullptr;
  ServiceTalkMsgForm = nullptr;
  g_Player = nullptr;
  FConnect = nullptr;
  FCtrl = nullptr;
  return 0;
}
