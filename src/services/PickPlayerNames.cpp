#include "services/PickPlayerNames.h"

#include <algorithm>

#include "characters/DZ_Player.h"
#include "guild/CY_Organ.h"
#include "social/AC_ICQList.h"

namespace {

void AddNameOnce(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

std::vector<std::string> PickPlayerNames(bool friends, bool members) {
  std::vector<std::string> names;
  if (friends && FriendsWindow != nullptr) {
    const TFriendTable& table = FriendsWindow->Friends;
    const int count = std::clamp(table.FriendCount, 0, kMaxFriends);
    for (int i = 1; i <= count; ++i)
      AddNameOnce(names, table.FriendList[static_cast<size_t>(i)].Name);
  }
  if (members && CY_OrganManage != nullptr) {
    const int32_t own = g_Player != nullptr ? g_Player->Id : 0;
    const auto& list = CY_OrganManage->OrgMemberList;
    const int count =
        std::clamp(CY_OrganManage->OrgMemberCount, 0, static_cast<int>(list.size()) - 1);
    for (int i = 1; i <= count; ++i) {
      const TOrgMemberRec& member = list[static_cast<size_t>(i)];
      if (member.PlayerId == 0 || member.PlayerId == own) continue;
      AddNameOnce(names, member.Name);
    }
  }
  return names;
}
