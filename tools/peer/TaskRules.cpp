// The demo server's task state: when the own player is shown in the town, the task counters
// (none running) and the mark bytes (the sample's passed task) come, so that Ctrl+M, with
// the task book the bag holds, lists the passed task.
#include <string>

#include "datwriters/mark_writer.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

constexpr uint8_t kTaskMajor = 24;

}  // namespace

std::string TaskMarkBytesMessage(uint16_t mark) {
  const uint8_t index = static_cast<uint8_t>((mark + 7) / 8);
  const uint8_t value = static_cast<uint8_t>(1u << ((mark - 1) % 8));
  return TMessageWriter(std::string{static_cast<char>(kTaskMajor), 7})
      .Byte(index)
      .Byte(value)
      .Take();
}

void AddTaskRules(TDemoScript& script) {
  const TPeerRule* found = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule shown = found ? *found : TPeerRule{};
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    if (!entering || c.Vars["scene"] != "shown") return;
    c.Send(std::string{static_cast<char>(kTaskMajor), 6});
    c.Send(TaskMarkBytesMessage(datwriters::kSamplePassedMark));
  });
}

}  // namespace peer
