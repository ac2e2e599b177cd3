// The task counters and marks (24/1..24/7) as the program installs them, over the player and
// a small task table whose marks drive the match-making notices. Input: repeated
// [selector][length][bytes]: the selector picks a sub-code and the bytes follow it. After
// each message the used count matches the records holding an id, never above 200.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "datwriters/mark_writer.h"
#include "dispatch_rig.h"
#include "quests/AC_Mark.h"
#include "quests/TaskMessages.h"

namespace {

const TFMark& Table() {
  static const TFMark table = [] {
    TFMark t;
    t.Load(datwriters::MakeMarkDat({{"a", 10001, 0, "#00x#99y", false},
                                    {"b", 10002, 1, "", false},
                                    {"c", 50013, 2, "", false},
                                    {"d", 50017, 3, "", false}}));
    return t;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FMark = const_cast<TFMark*>(&Table());
  TPlayer player;
  g_Player = &player;
  JoinTaskSeams();
  rig.ctrl.InGame = 1;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    const uint8_t sub = static_cast<uint8_t>(selector % 9);
    rig.connect.RevMessage(24, std::string(1, static_cast<char>(sub)) + std::string(bytes));
    const TPlayerTasks& t = player.Tasks;
    int used = 0;
    for (int s = 1; s <= TPlayerTasks::kCounters; ++s) used += t.Counter(s).Id != 0 ? 1 : 0;
    if (t.TaskCounterUsed < 0 || t.TaskCounterUsed > TPlayerTasks::kCounters) __builtin_trap();
    if (used != t.TaskCounterUsed) __builtin_trap();
  });

  g_Player = nullptr;
  FMark = nullptr;
  return 0;
}
