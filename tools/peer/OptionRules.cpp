// The demo server's side of the options window: the switch states once the player is in the
// town (the organisation channel off), the points asked for, the return to the beach (a
// scene change to the town's entry, shown on arrival) and the log-out.
#include <string>

#include "mapwriters/sample_maps.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/SceneMessageWriters.h"

namespace peer {

namespace {

constexpr uint16_t kDemoPoints = 300;

}  // namespace

void AddOptionRules(TDemoScript& script) {
  const TPeerRule* entered = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule scene = entered ? *entered : TPeerRule{};
  script.Game.On(92, kAnySub, [scene](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (scene) scene(request, c);
    if (!entering) return;
    // PK, joining battles, trading and teaming on; every channel but the organisation's.
    c.Send(std::string("\x21\x02\x01\x01\x01\x01\x17\x00", 8));
  });
  script.Game.On(34, 1, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(std::string("\x22\x01", 2)).Word(kDemoPoints).Take());
  });
  script.Game.On(5, 17, [](std::string_view, TPeerConnection& c) {
    c.Vars["scene"] = "beach";
    c.Send(SceneChangeMessage(kDemoOwnId, mapwriters::kSampleTownMap,
                              static_cast<uint16_t>(mapwriters::kSampleTownEntryX),
                              static_cast<uint16_t>(mapwriters::kSampleTownEntryY), 0, 0));
  });
  const TPeerRule* arrived = script.Game.Find(std::string("\x0C\x01", 2));
  TPeerRule arrival = arrived ? *arrived : TPeerRule{};
  script.Game.On(12, 1, [arrival](std::string_view request, TPeerConnection& c) {
    if (c.Vars["scene"] != "beach") {
      if (arrival) arrival(request, c);
      return;
    }
    c.Vars["scene"] = "beach shown";
    c.Send(std::string("\x05\x04", 2));
  });
  // The log-out is taken; the leave request that follows it ends the connection.
  script.Game.On(23, 52, [](std::string_view, TPeerConnection&) {});
}

}  // namespace peer
