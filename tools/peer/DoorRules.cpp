// The demo server's door: the sample town's lit door (zone 1 of its events) takes the player
// to the small map, walked onto (20/8) or pressed (20/4) alike, and ends the event; once, the
// small map has no such door. The global-map teleport (23/89) takes the player there too.
#include <string>

#include "mapwriters/sample_maps.h"
#include "peer/DemoScript.h"
#include "peer/SceneMessageWriters.h"

namespace peer {

namespace {

// Major, sub-code, then the zone's index word.
constexpr size_t kZoneEnd = 4;
constexpr uint16_t kDoorZone = 1;

}  // namespace

void AddDoorRules(TDemoScript& script) {
  const auto door = [](std::string_view request, TPeerConnection& c) {
    if (request.size() < kZoneEnd) return;
    const uint16_t zone = static_cast<uint16_t>(static_cast<uint8_t>(request[2]) |
                                                static_cast<uint8_t>(request[3]) << 8);
    if (zone != kDoorZone || c.Vars["scene"].starts_with("small")) return;
    c.Vars["scene"] = "small";
    c.Send(SceneChangeMessage(kDemoOwnId, mapwriters::kSampleTileMap, kSmallMapArrivalX,
                              kSmallMapArrivalY, 0, 0));
    // The arrival clears only the running flag: the reply the walk-in awaits ends the event,
    // or no later trigger would be sent.
    c.Send(std::string("\x14\x08", 2));
  };
  script.Game.On(23, 89, [](std::string_view, TPeerConnection& c) {
    if (c.Vars["scene"].starts_with("small")) return;
    c.Vars["scene"] = "small";
    c.Send(SceneChangeMessage(kDemoOwnId, mapwriters::kSampleTileMap, kSmallMapArrivalX,
                              kSmallMapArrivalY, 0, 0));
  });
  script.Game.On(20, 4, door);
  script.Game.On(20, 8, door);
  script.Game.On(12, 1, [](std::string_view, TPeerConnection& c) {
    if (c.Vars["scene"] != "small") return;
    c.Vars["scene"] = "small shown";
    c.Send(std::string("\x05\x04", 2));
  });
}

}  // namespace peer
