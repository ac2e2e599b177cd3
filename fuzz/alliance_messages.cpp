// The alliance messages (43/x) and the alliance switch (39/28) as the program installs them,
// over the player, a world list and the organisation manager with a leader. Input: repeated
// [selector][length][bytes]: the selector picks a sub-code and the bytes follow it. The
// alliance list keeps whole records only, its names within their 14 bytes, and the own entry
// out of the list.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "dispatch_rig.h"
#include "guild/CY_Organ.h"

namespace {

constexpr uint8_t kSubs[] = {1, 2, 3, 4, 5, 6, 0, 7};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  TPlayer player;
  player.Id = 1;
  player.OrganLeaderId = 1;
  g_Player = &player;
  TWHumManage world;
  WHumManage = &world;
  for (int32_t id : {1, 2, 3}) {
    TJoinRecord record{};
    record.Id = id;
    record.Name = "P" + std::to_string(id);
    world.AddFromRecord(record);
  }
  TCY_OrganManage organ;
  organ.PostIds[1] = 1;
  CY_OrganManage = &organ;
  rig.ctrl.InGame = 1;

  ForEachSelectedRecord(std::string_view(reinterpret_cast<const char*>(data), size),
                        [&](uint8_t selector, std::string_view bytes) {
                          const uint8_t sub = kSubs[selector % std::size(kSubs)];
                          const std::string rest =
                              std::string(1, static_cast<char>(sub)) + std::string(bytes);
                          // Sub-code 0 of the pick stands for the alliance switch (39/28).
                          if (sub == 0) {
                            rig.connect.RevMessage(39, std::string(1, '\x1C') + std::string(bytes));
                          } else {
                            rig.connect.RevMessage(43, rest);
                          }
                          for (const TSe_OrgData& e : organ.AllyList) {
                            if (e.OrgName.size() > 14) __builtin_trap();
                            if (e.LeaderId == 1) __builtin_trap();
                          }
                        });

  CY_OrganManage = nullptr;
  world.ClearAll();
  WHumManage = nullptr;
  g_Player = nullptr;
  return 0;
}
