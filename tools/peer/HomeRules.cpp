// The demo server's home: the town's house door (its third door) takes the player into home
// scene 63501, laid out with the player's furniture (a table with a vase, a wall picture, a
// sofa and a bed, and the decoration utensil that opens the pillar editing window) and the
// doorplate "小屋"; a stool arrives in the bag; a placement request
// 62/1 is answered by the same placement, a move 62/3 by the same move, a put-away 62/2 by
// the removal and the piece back in the bag; a seat 23/71 is taken (23/73); the pillar
// changes 65/11 are confirmed (65/13); the home's door leads back into the town.
#include <string>
#include <string_view>

#include "mapwriters/sample_home.h"
#include "mapwriters/sample_maps.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"
#include "peer/SceneMessageWriters.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

constexpr uint8_t kHomeMajor = 62;
constexpr uint8_t kSeatMajor = 23;
constexpr uint8_t kHomePillarMajor = 65;
constexpr size_t kHomeZoneEnd = 4;
constexpr size_t kRecordSize = 57;

uint16_t ZoneOf(std::string_view request) {
  return static_cast<uint16_t>(static_cast<uint8_t>(request[2]) | static_cast<uint8_t>(request[3])
                                                                      << 8);
}

int32_t HomeOwnId(TPeerConnection& c) {
  return c.Vars["own id"].empty() ? kDemoOwnId : std::stoi(c.Vars["own id"]);
}

struct TPiece {
  uint16_t Number = 0;
  uint16_t Item = 0;
  int32_t X = 0, Y = 0, Z = 1;
  uint16_t Parent = 0;
  uint16_t Child = 0;
};

// One placed piece as the home messages carry it: 57 bytes.
std::string Record(const TPiece& p) {
  TMessageWriter m{std::string()};
  m.Word(p.Item).Long(p.X).Long(p.Y).Long(p.Z).Byte(0).Word(p.Parent);
  m.Word(0).Word(p.Child);
  for (int k = 2; k <= 10; ++k) m.Word(0);
  std::string bytes = m.Take();
  bytes.resize(kRecordSize, '\0');
  return bytes;
}

std::string Layout(int32_t owner) {
  const TPiece pieces[] = {
      {1, mapwriters::kSampleTable, kDemoHomeTableX, kDemoHomeTableY, 1, 0, 0},
      {2, mapwriters::kSampleVase, kDemoHomeTableX + 1, kDemoHomeTableY + 1, 2, 0, 0},
      {3, mapwriters::kSampleWallPicture, 36, 27, 2, 0, 0},
      {4, mapwriters::kSampleSofa, 38, 30, 1, 0, 0},
      {5, mapwriters::kSampleBed, 38, 40, 1, 0, 0},
      {6, mapwriters::kSampleDecorationTool, kDemoHomeAdornX, kDemoHomeAdornY, 1, 0, 0},
  };
  std::string m{static_cast<char>(kHomeMajor), 4};
  m += TBasicConnect::LongToBin(static_cast<uint32_t>(owner));
  for (const TPiece& p : pieces) m += std::string(TBasicConnect::WordToBin(p.Number)) + Record(p);
  return m;
}

void EnterHome(TPeerConnection& c) {
  c.Vars["scene"] = "home";
  c.Send(SceneChangeMessage(HomeOwnId(c), mapwriters::kSampleHomeScene, kDemoHomeArrivalX,
                            kDemoHomeArrivalY, 0, 0));
  c.Send(std::string("\x14\x08", 2));
}

void LeaveHome(TPeerConnection& c) {
  c.Vars["scene"] = "town again";
  c.Send(SceneChangeMessage(HomeOwnId(c), mapwriters::kSampleTownMap, kDemoHouseDoorX,
                            kDemoHouseDoorY + 60, 0, 0));
  c.Send(std::string("\x14\x08", 2));
}

}  // namespace

void AddHomeRules(TDemoScript& script) {
  for (const uint8_t sub : {uint8_t{4}, uint8_t{8}}) {
    const TPeerRule* found = script.Game.Find(std::string{'\x14', static_cast<char>(sub)});
    const TPeerRule before = found ? *found : TPeerRule{};
    script.Game.On(20, sub, [before](std::string_view request, TPeerConnection& c) {
      const bool home = c.Vars["scene"].starts_with("home");
      if (request.size() >= kHomeZoneEnd && home && ZoneOf(request) == kDemoHomeDoorZone)
        return LeaveHome(c);
      if (request.size() >= kHomeZoneEnd && !home && ZoneOf(request) == kDemoHouseDoorZone &&
          !c.Vars["scene"].starts_with("small"))
        return EnterHome(c);
      if (!home && before) before(request, c);
    });
  }
  const TPeerRule* arrived = script.Game.Find(std::string("\x0C\x01", 2));
  const TPeerRule arrival = arrived ? *arrived : TPeerRule{};
  script.Game.On(12, 1, [arrival](std::string_view request, TPeerConnection& c) {
    if (c.Vars["scene"] != "home") {
      if (arrival) arrival(request, c);
      return;
    }
    c.Vars["scene"] = "home shown";
    c.Send(std::string("\x05\x04", 2));
    c.Send(Layout(HomeOwnId(c)));
    c.Send(TMessageWriter(std::string{static_cast<char>(kHomeMajor), 46})
               .Long(HomeOwnId(c))
               .String("小屋"_b5)
               .Take());
    if (c.Vars["home stool"].empty()) {
      c.Vars["home stool"] = "given";
      c.Send(ItemAddedMessage({.Slot = 0, .Id = mapwriters::kSampleStool}));
    }
  });
  // A placement (bag slot, x, y, level, turned) is taken as asked: the demo's only bag
  // furniture, the stool, stands there as the home's next piece.
  script.Game.On(kHomeMajor, 1, [](std::string_view request, TPeerConnection& c) {
    constexpr size_t kPlaceSize = 2 + 1 + 4 + 4 + 4 + 1;
    if (request.size() < kPlaceSize) return c.Fail("62/1 of " + std::to_string(request.size()));
    std::string& placed = c.Vars["home placed"];
    placed = std::to_string((placed.empty() ? kDemoHomePieces : std::stoi(placed)) + 1);
    TPiece stool;
    stool.Number = static_cast<uint16_t>(std::stoi(placed));
    stool.Item = mapwriters::kSampleStool;
    stool.X = TBasicConnect::BinToLong(request.substr(3, 4));
    stool.Y = TBasicConnect::BinToLong(request.substr(7, 4));
    stool.Z = TBasicConnect::BinToLong(request.substr(11, 4));
    c.Vars["home item " + placed] = std::to_string(stool.Item);
    std::string record = Record(stool);
    record[14] = request[15];  // turned
    c.Send(std::string{static_cast<char>(kHomeMajor), 1} +
           std::string(TBasicConnect::WordToBin(stool.Number)) + record);
  });
  // A move or turn (number, x, y, level, turned) is taken as asked: the answer carries the
  // same fields.
  script.Game.On(kHomeMajor, 3, [](std::string_view request, TPeerConnection& c) {
    constexpr size_t kMoveSize = 2 + 2 + 4 + 4 + 4 + 1;
    if (request.size() < kMoveSize) return c.Fail("62/3 of " + std::to_string(request.size()));
    c.Send(std::string(request.substr(0, kMoveSize)));
  });
  // A put-away (number): the piece leaves the home and its item comes back into the bag.
  script.Game.On(kHomeMajor, 2, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 4) return c.Fail("62/2 of " + std::to_string(request.size()));
    const uint16_t number = TBasicConnect::BinToWord(request.substr(2, 2));
    const std::string& item = c.Vars["home item " + std::to_string(number)];
    c.Send(std::string(request.substr(0, 4)));
    if (!item.empty())
      c.Send(ItemAddedMessage({.Slot = 0, .Id = static_cast<uint16_t>(std::stoi(item))}));
  });
  // A seat (number, place): the player takes it.
  script.Game.On(kSeatMajor, 71, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 5) return c.Fail("23/71 of " + std::to_string(request.size()));
    c.Send(TMessageWriter(std::string{static_cast<char>(kSeatMajor), 73})
               .Long(HomeOwnId(c))
               .Word(TBasicConnect::BinToWord(request.substr(2, 2)))
               .Byte(static_cast<uint8_t>(request[4]))
               .Take());
  });
  // The owner's pillar changes (tool number, kind, bytes) confirmed for the ground floor.
  script.Game.On(kHomePillarMajor, 11, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 5) return c.Fail("65/11 of " + std::to_string(request.size()));
    c.Send(std::string{static_cast<char>(kHomePillarMajor), 13, 0} +
           std::string(request.substr(4)));
  });
}

}  // namespace peer
