// The demo server's activities and lottery: the activity list request (89/0) is answered by
// three activities of every day (90/0, stamp kDemoActivityStamp), the second in progress, and
// its teleport (89/1 with entry 2) changes the scene to its point on the small map;
// when the own player is shown in the town the lottery's prize list comes (104/1 kind 1:
// three sample items, no draw used), and each draw (104/1) is answered by its result
// (kind 2: the prizes in turn, one more draw used).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "datwriters/sample_tables.h"
#include "mapwriters/sample_maps.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/SceneMessageWriters.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

constexpr uint8_t kListMajor = 90;
constexpr uint8_t kLotteryMajor = 104;

struct TDemoActivity {
  std::string Name;
  int StartMinute;
  uint16_t Minutes;
  uint8_t State;
  std::string Text;
  uint16_t Scene = 10001;
  uint16_t X = 800;
  uint16_t Y = 560;
};

std::string ActivityBytes(const TDemoActivity& a) {
  // Day 0 at its minute: only the time of day counts for an activity of every day.
  const double start = a.StartMinute / 1440.0;
  uint64_t bits = 0;
  std::memcpy(&bits, &start, sizeof bits);
  return TMessageWriter()
      .Byte(0)
      .Byte(0)
      .Byte(static_cast<uint8_t>(a.Name.size()))
      .Bytes(a.Name)
      .Long(static_cast<int32_t>(bits))
      .Long(static_cast<int32_t>(bits >> 32))
      .Word(a.Minutes)
      .Word(a.Scene)
      .Word(a.X)
      .Word(a.Y)
      .Byte(1)
      .Byte(a.State)
      .Byte(static_cast<uint8_t>(a.Text.size()))
      .Bytes(a.Text)
      .Take();
}

}  // namespace

std::string DemoActivityList() {
  const TDemoActivity activities[] = {
      {"晨間採藥"_b5, 8 * 60, 60, 1, "到草地採藥草。"_b5},
      {"村口集會"_b5, 12 * 60, 120, 2, "村長在雪原說話。"_b5, mapwriters::kSampleTileMap,
       kSmallMapArrivalX, kSmallMapArrivalY},
      {"夜間巡邏"_b5, 23 * 60, 60, 1, "跟著守衛巡邏。"_b5},
  };
  std::string m = TMessageWriter(std::string{static_cast<char>(kListMajor), 0})
                      .Byte(1)
                      .Long(kDemoActivityStamp)
                      .Take();
  for (const TDemoActivity& a : activities) m += ActivityBytes(a);
  return m;
}

void AddMissionRules(TDemoScript& script) {
  script.Game.On(89, 0, [](std::string_view, TPeerConnection& c) { c.Send(DemoActivityList()); });
  script.Game.On(89, 1, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 3 || request[2] != 2 || c.Vars["scene"].starts_with("small")) return;
    c.Vars["scene"] = "small";
    c.Send(SceneChangeMessage(kDemoOwnId, mapwriters::kSampleTileMap, kSmallMapArrivalX,
                              kSmallMapArrivalY, 0, 0));
  });

  const TPeerRule* found = script.Game.Find(std::string("\x5C\x00", 2));
  const TPeerRule shown = found ? *found : TPeerRule{};
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    if (!entering || c.Vars["scene"] != "shown") return;
    TMessageWriter prizes(std::string{static_cast<char>(kLotteryMajor), 1});
    prizes.Byte(1).Byte(0).Byte(3);
    for (const uint16_t item :
         {datwriters::kSampleHpPotion, datwriters::kSampleSpPotion, datwriters::kSampleHerb}) {
      prizes.Word(item).Byte(1);
    }
    c.Send(prizes.Take());
  });
  script.Game.On(kLotteryMajor, 1, [](std::string_view, TPeerConnection& c) {
    const int used = std::min(3, std::atoi(c.Vars["draws"].c_str()) + 1);
    c.Vars["draws"] = std::to_string(used);
    c.Send(TMessageWriter(std::string{static_cast<char>(kLotteryMajor), 1})
               .Byte(2)
               .Byte(static_cast<uint8_t>(used))
               .Byte(static_cast<uint8_t>(used))
               .Take());
  });
}

}  // namespace peer
