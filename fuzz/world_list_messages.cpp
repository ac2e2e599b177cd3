// The listed players' messages (arena values of major 37, home servers of 87/3) through the
// dispatcher as the program installs them, over a full world list of 1,500 players of whom
// the first six stand in the scene, and the player among them (ids 1..1500).
// Input: repeated [selector][length][bytes]; the selector picks the major (37 or 87), the
// bytes are the message after its major byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "dispatch_rig.h"

namespace {

constexpr uint8_t kMajors[] = {37, 87};

// The first ids are small, so that short inputs name listed players. Made once: the
// messages change only values, never the list or the scene.
void FillListOnce() {
  static bool filled = false;
  if (filled) return;
  filled = true;
  CreateHumManage();
  for (int32_t id = 1; id <= kWorldPlayers; ++id) {
    TJoinRecord record{};
    record.Id = id;
    record.Name = "P" + std::to_string(id);
    if (!WHumManage->AddFromRecord(record)) __builtin_trap();
  }
  for (int32_t id = 1; id <= 6; ++id) g_HumManage->AddWorldFigure(id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FConnect = &rig.connect;
  FCtrl = &rig.ctrl;
  TPlayer player;
  player.Id = 3;
  g_Player = &player;
  FillListOnce();
  ForEachSelectedRecord(std::string_view(reinterpret_cast<const char*>(data), size),
                        [&](uint8_t selector, std::string_view bytes) {
                          rig.connect.RevMessage(kMajors[selector % 2], bytes);
                        });
  if (WHumManage->IndexOfId(kWorldPlayers) == 0) __builtin_trap();
  g_Player = nullptr;
  FConnect = nullptr;
  FCtrl = nullptr;
  return 0;
}
