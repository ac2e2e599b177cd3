// The demo server's home: the town's house door (its third door) takes the player into home
// scene 63501, laid out with the player's furniture (a table with a vase, a wall picture, a
// sofa and a bed, and the decoration utensil that opens the pillar editing window) and the
// doorplate "小屋"; a stool arrives in the bag; a placement request
// 62/1 is answered by the same placement, a move 62/3 by the same move, a put-away 62/2 by
// the removal and the piece back in the bag; a seat 23/71 is taken (23/73); the pillar
// changes 65/11 are confirmed (65/13); the home's door leads back into the town. Making: the
// home also holds a workbench, the making computer, the house door, a television beside the
// game table, an hourglass and the music utensil; on arrival two making jobs wait (64/1), the
// floors' size kinds come (65/12) and the music utensil asks for its track (62/59 kind 2); a
// job started (64/1 of the making window, 64/2) runs and is delivered a few seconds later
// (64/4, the product into the bag); a pause (64/3) is confirmed; the house is closed or
// opened (65/4, 65/3: 65/7); the track chosen (62/61) plays (62/59 kind 1).
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "datwriters/compound_writer.h"
#include "datwriters/sample_tables.h"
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
constexpr uint8_t kMakingMajor = 64;
constexpr int kMakingCheckMs = 500;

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

std::string Layout(int32_t owner, bool services) {
  const TPiece servicePieces[] = {
      {kDemoPianoNumber, mapwriters::kSamplePiano, 36, 44, 1, 0, 0},
      {kDemoGasTankNumber, mapwriters::kSampleGasTank, 39, 44, 1, 0, 0},
      {kDemoSmallGasTankNumber, mapwriters::kSampleSmallGasTank, 36, 47, 1, 0, 0},
      {kDemoPartnerBenchNumber, mapwriters::kSamplePartnerBench, 39, 47, 1, 0, 0},
      {kDemoGasStoveNumber, mapwriters::kSampleGasStove, 41, 43, 1, 0, 0},
  };
  static_assert(std::size(servicePieces) == kDemoServiceHomePieces);
  const TPiece pieces[] = {
      {1, mapwriters::kSampleTable, kDemoHomeTableX, kDemoHomeTableY, 1, 0, 0},
      {2, mapwriters::kSampleVase, kDemoHomeTableX + 1, kDemoHomeTableY + 1, 2, 0, 0},
      {3, mapwriters::kSampleWallPicture, 36, 27, 2, 0, 0},
      {4, mapwriters::kSampleSofa, 38, 30, 1, 0, 0},
      {5, mapwriters::kSampleBed, 38, 40, 1, 0, 0},
      {6, mapwriters::kSampleWorkbench, 30, 38, 1, 0, 0},
      {7, mapwriters::kSampleComputer, 30, 41, 1, 0, 0},
      {8, mapwriters::kSampleHouseDoor, 30, 44, 1, 0, 0},
      {9, mapwriters::kSampleMusicUtensil, 30, 47, 1, 0, 0},
      {10, mapwriters::kSampleTelevision, 43, 46, 1, 0, 0},
      {11, mapwriters::kSampleGameTable, 43, 47, 1, 0, 0},
      {12, mapwriters::kSampleHourglass, 43, 49, 1, 0, 0},
      {13, mapwriters::kSampleDecorationTool, kDemoHomeAdornX, kDemoHomeAdornY, 1, 0, 0},
  };
  std::string m{static_cast<char>(kHomeMajor), 4};
  m += TBasicConnect::LongToBin(static_cast<uint32_t>(owner));
  for (const TPiece& p : pieces) m += std::string(TBasicConnect::WordToBin(p.Number)) + Record(p);
  if (services) {
    for (const TPiece& p : servicePieces)
      m += std::string(TBasicConnect::WordToBin(p.Number)) + Record(p);
  }
  return m;
}

void EnterHome(TPeerConnection& c) {
  c.Vars["scene"] = "home";
  c.Send(SceneChangeMessage(HomeOwnId(c), mapwriters::kSampleHomeScene, kDemoHomeArrivalX,
                            kDemoHomeArrivalY, 0, 0));
  c.Send(std::string("\x14\x08", 2));
}

// One making record: number, product, milliseconds made, count.
std::string MakingRecord(uint8_t record, uint16_t product, uint8_t count, int32_t madeMs = 0) {
  return TMessageWriter(std::string()).Byte(record).Word(product).Long(madeMs).Byte(count).Take();
}

std::string MakingMessage(uint8_t sub, uint8_t record) {
  return std::string{static_cast<char>(kMakingMajor), static_cast<char>(sub),
                     static_cast<char>(record)};
}

// The job of `record` starts; a few seconds of the peer's clock later it is delivered.
void StartJob(TPeerConnection& c, uint8_t record) {
  const std::string& product = c.Vars["making product " + std::to_string(record)];
  if (product.empty()) return c.Fail("64/2 of an empty record " + std::to_string(record));
  c.Send(MakingMessage(2, record));
  c.Vars["making job"] = std::to_string(record);
  c.Vars["making due"] = std::to_string(c.NowMs() + kDemoMakingMs);
  if (!c.Vars["making clock"].empty()) return;
  c.Vars["making clock"] = "on";
  c.Every(kMakingCheckMs, [](TPeerConnection& conn) {
    std::string& job = conn.Vars["making job"];
    if (job.empty() || conn.NowMs() < std::stoll(conn.Vars["making due"])) return;
    const auto record = static_cast<uint8_t>(std::stoi(job));
    std::string& product = conn.Vars["making product " + job];
    conn.Send(MakingMessage(4, record));
    conn.Send(ItemAddedMessage({.Slot = 0, .Id = static_cast<uint16_t>(std::stoi(product))}));
    product.clear();
    job.clear();
  });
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
    c.Send(Layout(HomeOwnId(c), c.Vars["account"] == kDemoServicesAccount));
    c.Send(TMessageWriter(std::string{static_cast<char>(kHomeMajor), 46})
               .Long(HomeOwnId(c))
               .String("小屋"_b5)
               .Take());
    if (c.Vars["home stool"].empty()) {
      c.Vars["home stool"] = "given";
      c.Send(ItemAddedMessage({.Slot = 0, .Id = mapwriters::kSampleStool}));
      c.Send(ItemAddedMessage({.Slot = 0, .Id = datwriters::kSampleFurniturePattern}));
      c.Vars["making product 1"] = std::to_string(datwriters::kSampleWoodenBox);
      c.Vars["making product 2"] = std::to_string(datwriters::kSampleLampShade);
    }
    // The jobs waiting, the size kinds of the two floors, and the music utensil's track.
    std::string records{static_cast<char>(kMakingMajor), 1};
    for (uint8_t r = 1; r <= 5; ++r) {
      const std::string& product = c.Vars["making product " + std::to_string(r)];
      if (product.empty()) continue;
      const auto id = static_cast<uint16_t>(std::stoi(product));
      records +=
          MakingRecord(r, id, 1, id == datwriters::kSampleLampShade ? kDemoLampShadeMadeMs : 0);
    }
    c.Send(records);
    c.Send(std::string{static_cast<char>(kHomePillarMajor), 12, 3, 0});
    c.Send(std::string{static_cast<char>(kHomePillarMajor), 12, 1, 1});
    c.Send(std::string{static_cast<char>(kHomeMajor), 59, 2});
  });
  // The making window's order (utensil, recipe number, ...): the product takes the first
  // free record and starts at once.
  script.Game.On(kMakingMajor, 1, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 6) return c.Fail("64/1 of " + std::to_string(request.size()));
    const uint16_t recipe = TBasicConnect::BinToWord(request.substr(4, 2));
    const std::vector<TCompoundRecord> recipes = datwriters::SampleRecipes();
    if (recipe < 1 || recipe > recipes.size())
      return c.Fail("64/1 of recipe " + std::to_string(recipe));
    const uint16_t product = recipes[recipe - 1].Id;
    for (uint8_t r = 1; r <= 5; ++r) {
      std::string& slot = c.Vars["making product " + std::to_string(r)];
      if (!slot.empty()) continue;
      slot = std::to_string(product);
      c.Send(std::string{static_cast<char>(kMakingMajor), 1} + MakingRecord(r, product, 1));
      return StartJob(c, r);
    }
  });
  // A start or resume (utensil, record, ...).
  script.Game.On(kMakingMajor, 2, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 5) return c.Fail("64/2 of " + std::to_string(request.size()));
    StartJob(c, static_cast<uint8_t>(request[4]));
  });
  // A pause (record): the job stops where it is.
  script.Game.On(kMakingMajor, 3, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 3) return c.Fail("64/3 of " + std::to_string(request.size()));
    c.Vars["making job"].clear();
    c.Send(MakingMessage(3, static_cast<uint8_t>(request[2])));
  });
  // The house closed (65/4) or opened (65/3) to visitors, with the notice.
  for (const uint8_t sub : {uint8_t{3}, uint8_t{4}}) {
    script.Game.On(kHomePillarMajor, sub, [sub](std::string_view request, TPeerConnection& c) {
      if (request.size() < 4) return c.Fail("65/x of " + std::to_string(request.size()));
      c.Send(std::string{static_cast<char>(kHomePillarMajor), 7,
                         static_cast<char>(sub == 4 ? 1 : 0), 1});
    });
  }
  // The music utensil's track (track, name) plays.
  script.Game.On(kHomeMajor, 61, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 6) return c.Fail("62/61 of " + std::to_string(request.size()));
    c.Send(std::string{static_cast<char>(kHomeMajor), 59, 1} + std::string(request.substr(2)));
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
