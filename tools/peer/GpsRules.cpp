// The demo server's GPS: a point recorded (74/1: the item's slot and the point) is answered
// with that point set to a place of the sample town; the teleport to a point (74/2) takes
// the player to the small map, as the town's door does, unless it is there already.
#include <string>

#include "mapwriters/sample_maps.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/SceneMessageWriters.h"

namespace peer {

namespace {

// Major, sub-code, the GPS item's slot, then the point.
constexpr size_t kPointEnd = 4;

}  // namespace

void AddGpsRules(TDemoScript& script) {
  script.Game.On(74, 1, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < kPointEnd) return;
    c.Send(TMessageWriter(std::string("\x4A\x01", 2))
               .Byte(static_cast<uint8_t>(request[3]))
               .Word(mapwriters::kSampleTownMap)
               .Word(kDemoGpsPointX)
               .Word(kDemoGpsPointY)
               .Take());
  });
  script.Game.On(74, 2, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < kPointEnd || c.Vars["scene"].starts_with("small")) return;
    c.Vars["scene"] = "small";
    c.Send(SceneChangeMessage(kDemoOwnId, mapwriters::kSampleTileMap, kSmallMapArrivalX,
                              kSmallMapArrivalY, 0, 0));
  });
}

}  // namespace peer
