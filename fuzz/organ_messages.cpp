// The organisation messages (39/x) as the program installs them, over the player, a world
// list, a few scene figures and the organisation manager, in a scratch program folder (the
// emblem messages read and write the cache file and the sample emblems). Input: repeated
// [selector][length, two bytes, low first][bytes]: the selector picks a sub-code and the bytes
// follow it (an emblem record is longer than 255 bytes). The
// manager's tables stay within their bounds whatever comes.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "dispatch_rig.h"
#include "guild/CY_Organ.h"

namespace {

// The first forty keep the places the seeds were written for; the rules, donation, alliance
// switch and founding window codes follow.
constexpr uint8_t kSubs[] = {1,  2,  3,  4,  6,  7,  8,  9,  10, 12, 13, 14, 15, 16, 17,
                             18, 19, 20, 21, 23, 24, 25, 26, 27, 29, 30, 31, 32, 33, 34,
                             50, 51, 54, 55, 57, 58, 59, 60, 62, 63, 11, 22, 28, 40};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  TPlayer player;
  player.Id = 1;
  g_Player = &player;
  TWHumManage world;
  WHumManage = &world;
  for (int32_t id : {1, 2, 3}) {
    TJoinRecord record{};
    record.Id = id;
    record.Name = "P" + std::to_string(id);
    world.AddFromRecord(record);
  }
  CreateHumManage();
  for (int slot = 1; slot <= 3; ++slot) {
    auto figure = std::make_unique<TPlayers>(slot);
    figure->Id = slot + 1;
    g_Humans[static_cast<size_t>(slot)] = std::move(figure);
  }
  g_HumManage->UpdateTop();
  TCY_OrganManage organ;
  CY_OrganManage = &organ;
  rig.ctrl.InGame = 1;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (size_t at = 0; at + 3 <= input.size();) {
    const uint8_t selector = static_cast<uint8_t>(input[at]);
    const size_t length =
        static_cast<uint8_t>(input[at + 1]) | size_t{static_cast<uint8_t>(input[at + 2])} << 8;
    at += 3;
    const std::string_view bytes = input.substr(at, length);
    at += bytes.size();
    const uint8_t sub = kSubs[selector % std::size(kSubs)];
    rig.connect.RevMessage(39, std::string(1, static_cast<char>(sub)) + std::string(bytes));
    organ.Tick();
    if (organ.OrgMemberCount < 0 || organ.OrgMemberCount > kOrgMemberEntries) __builtin_trap();
    if (organ.PostCount > kOrgPosts - 1) __builtin_trap();
    if (player.OrganIndex >= static_cast<int>(organ.EnsignList.size())) __builtin_trap();
  }

  CY_OrganManage = nullptr;
  for (auto& slot : g_Humans) slot.reset();
  FreeHumManage();
  world.ClearAll();
  WHumManage = nullptr;
  g_Player = nullptr;
  return 0;
}
