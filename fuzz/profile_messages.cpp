// The personal-data messages of major 10 (nickname, heart numbers, renames) and the emote
// messages of major 32 through the dispatcher as the program installs them, with the player,
// two players of the world list (one in the scene), a friend and an organisation member of
// the same id. Input: repeated [selector][length][bytes]: the selector picks major 10 (even)
// or 32 (odd); the bytes follow the major byte. Names and nicknames never pass their sizes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "dispatch_rig.h"
#include "guild/CY_Organ.h"
#include "social/AC_ICQList.h"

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
  TAC_ICQList friends;
  friends.PlaySound = [](const std::string&) {};
  TFriendRecord record;
  record.Id = kFigureIds[0];
  record.Name = "F";
  friends.Friends.Append(record);
  FriendsWindow = &friends;
  TCY_OrganManage organ;
  organ.OrgMemberCount = 1;
  organ.OrgMemberList[1].PlayerId = kFigureIds[0];
  CY_OrganManage = &organ;
  TPlayer player;
  player.Id = kOwnId;
  g_Player = &player;
  CreateHumManage();
  for (const int32_t id : kFigureIds) List(id);
  g_HumManage->AddWorldFigure(kFigureIds[0]);
  ForEachSelectedRecord(std::string_view(reinterpret_cast<const char*>(data), size),
                        [&](uint8_t selector, std::string_view bytes) {
                          rig.connect.RevMessage(selector % 2 == 0 ? 10 : 32, bytes);
                          for (const int32_t id : kFigureIds) {
                            const TWorldPlayer* entry = WHumManage->FindById(id);
                            if (!entry || entry->Name.size() > kWorldNameBytes ||
                                entry->Nickname.size() > kWorldNicknameBytes)
                              __builtin_trap();
                          }
                          if (player.Name.size() > kWorldNameBytes) __builtin_trap();
                          if (friends.Friends.FriendList[1].Nickname.size() > 14 ||
                              organ.OrgMemberList[1].Name.size() > 14)
                            __builtin_trap();
                        });
  WHumManage->ClearAll();
  FreeHumManage();
  FriendsWindow = nullptr;
  CY_OrganManage = nullptr;
  g_Player = nullptr;
  FConnect = nullptr;
  FCtrl = nullptr;
  return 0;
}
