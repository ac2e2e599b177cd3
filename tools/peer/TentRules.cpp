// The demo server's coverings and tents: the own home is laid out with a floor covering and a
// wall covering of the corner table (62/14, 62/15); back in the town from the home, the scene's
// tents are listed (65/3): another player's and the player's own, whose tent item comes into
// the bag. The own tent packed away (65/2) is taken down (65/4); another's tent entered (65/1)
// leads into that player's home as a visitor (NeighbourHomeRules.cpp lays it out). The own
// home's stair door leads to its first special floor, where an item lies (81/1); picked up
// (81/1), it is taken away (81/2) and comes into the bag.
#include <string>
#include <string_view>

#include "datwriters/sample_tables.h"
#include "mapwriters/sample_home.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"
#include "peer/SceneMessageWriters.h"

namespace peer {

namespace {

constexpr uint8_t kCoveringMajor = 62;
constexpr uint8_t kTentMajor = 65;
constexpr uint8_t kDemoFloorItemMajor = 81;
constexpr uint8_t kDemoFloorItemKind = 1;
constexpr size_t kStairZoneEnd = 4;

int32_t TentOwnId(TPeerConnection& c) {
  return c.Vars["own id"].empty() ? kDemoOwnId : std::stoi(c.Vars["own id"]);
}

std::string Covering(uint8_t sub, uint16_t item) {
  return TMessageWriter(std::string{static_cast<char>(kCoveringMajor), static_cast<char>(sub)})
      .Word(item)
      .Take();
}

std::string TentRecord(int32_t owner, int32_t x, int32_t y, uint8_t styleA, uint8_t styleB) {
  return TMessageWriter(std::string())
      .Long(owner)
      .Word(mapwriters::kSampleTentItem)
      .Long(x)
      .Long(y)
      .Byte(styleA)
      .Byte(styleB)
      .Take();
}

}  // namespace

void AddTentRules(TDemoScript& script) {
  const TPeerRule* arrived = script.Game.Find(std::string("\x0C\x01", 2));
  const TPeerRule arrival = arrived ? *arrived : TPeerRule{};
  script.Game.On(12, 1, [arrival](std::string_view request, TPeerConnection& c) {
    if (arrival) arrival(request, c);
    const std::string& scene = c.Vars["scene"];
    if (scene == "home shown") {
      c.Vars["tents after home"] = "yes";
      c.Send(Covering(14, mapwriters::kSampleFloorCovering));
      c.Send(Covering(15, mapwriters::kSampleWallCovering));
      return;
    }
    if (scene == "visiting") {
      // The tent owner's home, with his goods on sale.
      c.Vars["scene"] = "home shown";
      c.Send(std::string("\x05\x04", 2));
      SendNeighbourHome(c);
      return;
    }
    if (scene != "town shown" || c.Vars["tents after home"].empty() || !c.Vars["tents"].empty())
      return;
    c.Vars["tents"] = "listed";
    c.Send(std::string{static_cast<char>(kTentMajor), 3} +
           TentRecord(DemoOtherId(kDemoTentOther), kDemoOtherTentX, kDemoOtherTentY, 0, 20) +
           TentRecord(TentOwnId(c), kDemoOwnTentX, kDemoOwnTentY, 3, 0));
    c.Send(ItemAddedMessage({.Slot = 0, .Id = mapwriters::kSampleTentItem}));
  });
  script.Game.On(kTentMajor, 2, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 3) return c.Fail("65/2 of " + std::to_string(request.size()));
    c.Send(TMessageWriter(std::string{static_cast<char>(kTentMajor), 4}).Long(TentOwnId(c)).Take());
  });
  script.Game.On(kTentMajor, 1, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 6) return c.Fail("65/1 of " + std::to_string(request.size()));
    const int32_t owner = TBasicConnect::BinToLong(request.substr(2, 4));
    if (owner != DemoOtherId(kDemoTentOther)) return c.Send(std::string{'\x41', '\x08'});
    c.Vars["scene"] = "visiting";
    c.Vars["visiting"] = "yes";
    c.Send(SceneChangeMessage(TentOwnId(c), mapwriters::kSampleHomeScene, kDemoHomeArrivalX,
                              kDemoHomeArrivalY, 0, 0));
    c.Send(std::string("\x14\x08", 2));
  });
  // The stair door of the own home: its first special floor.
  for (const uint8_t sub : {uint8_t{4}, uint8_t{8}}) {
    const TPeerRule* found = script.Game.Find(std::string{'\x14', static_cast<char>(sub)});
    const TPeerRule before = found ? *found : TPeerRule{};
    script.Game.On(20, sub, [before](std::string_view request, TPeerConnection& c) {
      const bool ownHome = c.Vars["scene"] == "home shown" && c.Vars["visiting"].empty();
      if (request.size() >= kStairZoneEnd && ownHome &&
          (static_cast<uint8_t>(request[2]) | static_cast<uint8_t>(request[3]) << 8) ==
              kDemoStairDoorZone) {
        c.Vars["scene"] = "home special floor";
        c.Send(SceneChangeMessage(TentOwnId(c), mapwriters::kSampleHomeScene,
                                  kDemoSpecialFloorArrivalX, kDemoSpecialFloorArrivalY, 0,
                                  kDemoSpecialFloor));
        c.Send(std::string("\x14\x08", 2));
        return;
      }
      if (before) before(request, c);
    });
  }
  const TPeerRule* floorArrived = script.Game.Find(std::string("\x0C\x01", 2));
  const TPeerRule floorArrival = floorArrived ? *floorArrived : TPeerRule{};
  script.Game.On(12, 1, [floorArrival](std::string_view request, TPeerConnection& c) {
    if (c.Vars["scene"] != "home special floor") {
      if (floorArrival) floorArrival(request, c);
      return;
    }
    c.Vars["scene"] = "home special floor shown";
    c.Send(std::string("\x05\x04", 2));
    if (!c.Vars["floor item"].empty()) return;
    c.Vars["floor item"] = "laid";
    c.Send(TMessageWriter(std::string{static_cast<char>(kDemoFloorItemMajor), 1})
               .Byte(kDemoFloorItemKind)
               .Word(datwriters::kSampleWoodenBox)
               .Byte(kDemoFloorItemSpot)
               .Long(TentOwnId(c))
               .Take());
  });
  script.Game.On(kDemoFloorItemMajor, 1, [](std::string_view, TPeerConnection& c) {
    if (c.Vars["floor item"] != "laid") return c.Fail("81/1 with no item on the floor");
    c.Vars["floor item"] = "taken";
    c.Send(TMessageWriter(std::string{static_cast<char>(kDemoFloorItemMajor), 2})
               .Long(TentOwnId(c))
               .Take());
    c.Send(ItemAddedMessage({.Slot = 0, .Id = datwriters::kSampleWoodenBox}));
  });
}

}  // namespace peer
