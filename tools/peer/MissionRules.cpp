// The demo server's activities and lottery: the activity list request (89/0) is answered by
// three activities of every day (90/0, stamp kDemoActivityStamp), the second in progress, and
// its teleport (89/1 with entry 2) changes the scene to its point on the small map;
// when the own player is shown in the town the lottery's prize list comes (104/1 kind 1:
// three sample items, no draw used), and each draw (104/1) is answered by its result
// (kind 2: the prizes in turn, one more draw used). The instance panel's requests: the open
// missions (85/1, 85/2) list the guard captain's mission, its details (85/4) name him, joining
// it (85/5) succeeds (85/3, 85/5 kind 1); creating the sample mission (85/3) makes the player
// its creator (85/2 code 0, 85/5 kind 1 in copy scene kDemoCopyScene) with the wolf to beat and
// the guard as its boss (85/10 kinds 3 and 4); the start (85/7) starts it (85/5 kind 3); the
// enter request (85/9) changes the scene into the copy, whose arrival (12/1) is answered with
// the scene shown (5/4); leaving (85/6) ends the membership (85/5 kind 2) and, from the copy,
// goes back to the town. The mission keeper of the town (an event NPC) offers the sample
// mission: a click (20/1 with its index) plays its line (20/7), the next step's request (20/6)
// its question; OK (20/9 with 20) makes the player the creator of the mission (85/5 kind 1,
// 85/10 kinds 3 and 4), starts it (85/5 kind 3) and ends the event (20/8); Cancel ends it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "datwriters/sample_tables.h"
#include "eventwriters/sample_mission_keeper.h"
#include "mapwriters/sample_maps.h"
#include "net/DZ_BasicConnect.h"
#include "net/MessageMajors.h"
#include "peer/DemoScript.h"
#include "peer/SceneMessageWriters.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

constexpr uint8_t kDupMajor = 85;
constexpr uint16_t kCaptainCopy = kDemoCopyScene + 1;
constexpr int32_t kCaptainId = 600001;
constexpr uint16_t kWolfNpc = 12001;
constexpr uint16_t kGuardNpc = 10002;

std::string Dup(uint8_t sub) {
  return std::string{static_cast<char>(kDupMajor), static_cast<char>(sub)};
}

// 85/5 kind 1: the state, the copy scene, the members, no message, the creator.
std::string OwnStatus(uint8_t state, uint16_t scene, uint8_t members, int32_t creator) {
  return TMessageWriter(Dup(5))
      .Byte(1)
      .Byte(state)
      .Word(scene)
      .Byte(members)
      .Byte(0)
      .Long(creator)
      .Take();
}

std::string OpenMissionPage() {
  const std::string captain = "守衛隊長"_b5;
  const std::string message = "一起來吧"_b5;
  return TMessageWriter(Dup(1))
      .Byte(1)
      .Byte(1)
      .Byte(1)
      .Word(kCaptainCopy)
      .Byte(static_cast<uint8_t>(captain.size()))
      .Bytes(captain)
      .Byte(static_cast<uint8_t>(message.size()))
      .Bytes(message)
      .Byte(1)
      .Byte(0)
      .Take();
}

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

// The sample mission made and joined with the player as its creator, its targets set.
void CreateOwnMission(TPeerConnection& c) {
  c.Send(OwnStatus(1, kDemoCopyScene, 1, kDemoOwnId));
  c.Send(TMessageWriter(Dup(10)).Byte(3).Byte(1).Byte(1).Word(kWolfNpc).Take());
  c.Send(TMessageWriter(Dup(10)).Byte(4).Word(kGuardNpc).Take());
}

TPeerRule Earlier(const TDemoScript& script, uint8_t major, uint8_t sub) {
  const TPeerRule* found =
      script.Game.Find(std::string{static_cast<char>(major), static_cast<char>(sub)});
  return found ? *found : TPeerRule{};
}

void AddKeeperRules(TDemoScript& script) {
  constexpr uint8_t kOk = 20, kCancel = 21;
  const auto head = [](uint8_t sub) {
    return std::string{static_cast<char>(kEventMajor), static_cast<char>(sub)};
  };
  const TPeerRule click = Earlier(script, kEventMajor, 1);
  script.Game.On(kEventMajor, 1, [click, head](std::string_view request, TPeerConnection& c) {
    const bool keeper =
        request.size() >= 4 &&
        static_cast<uint8_t>(request[2]) == (eventwriters::kSampleMissionKeeperNpc & 0xFF) &&
        static_cast<uint8_t>(request[3]) == (eventwriters::kSampleMissionKeeperNpc >> 8);
    if (!keeper) {
      if (click) click(request, c);
      return;
    }
    c.Vars["keeper"] = "talk";
    c.Send(head(7));
    c.Send(EventTalkStep(eventwriters::kSampleMissionKeeperNpc,
                         eventwriters::kSampleMissionKeeperTalk));
  });
  const TPeerRule next = Earlier(script, kEventMajor, 6);
  script.Game.On(kEventMajor, 6, [next](std::string_view request, TPeerConnection& c) {
    if (c.Vars["keeper"] != "talk") {
      if (next) next(request, c);
      return;
    }
    c.Vars["keeper"] = "asked";
    c.Send(EventQuestionStep(eventwriters::kSampleMissionKeeperNpc,
                             eventwriters::kSampleMissionKeeperMenu));
  });
  const TPeerRule answer = Earlier(script, kEventMajor, 9);
  script.Game.On(kEventMajor, 9, [answer, head](std::string_view request, TPeerConnection& c) {
    if (c.Vars["keeper"] != "asked") {
      if (answer) answer(request, c);
      return;
    }
    if (request.size() < 3) return;
    const uint8_t code = static_cast<uint8_t>(request[2]);
    if (code != kOk && code != kCancel) return;
    c.Vars["keeper"].clear();
    if (code == kOk) {
      CreateOwnMission(c);
      c.Send(TMessageWriter(Dup(5)).Byte(3).Take());
    }
    c.Send(head(8));
  });
}

void AddDupRules(TDemoScript& script) {
  const auto page = [](std::string_view, TPeerConnection& c) { c.Send(OpenMissionPage()); };
  script.Game.On(kDupMajor, 1, page);
  script.Game.On(kDupMajor, 2, page);
  script.Game.On(kDupMajor, 4, [](std::string_view, TPeerConnection& c) {
    const std::string captain = "守衛隊長"_b5;
    c.Send(TMessageWriter(Dup(4))
               .Word(kCaptainCopy)
               .Byte(1)
               .Byte(static_cast<uint8_t>(captain.size()))
               .Bytes(captain)
               .Long(kCaptainId)
               .Take());
  });
  script.Game.On(kDupMajor, 5, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(Dup(3)).Byte(0).Take());
    c.Send(OwnStatus(1, kCaptainCopy, 2, kCaptainId));
  });
  script.Game.On(kDupMajor, 3, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(Dup(2)).Byte(0).Take());
    CreateOwnMission(c);
  });
  script.Game.On(kDupMajor, 7, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(Dup(5)).Byte(3).Take());
  });
  script.Game.On(kDupMajor, 9, [](std::string_view, TPeerConnection& c) {
    if (c.Vars["scene"].starts_with("copy")) return;
    c.Vars["scene"] = "copy";
    c.Send(
        SceneChangeMessage(kDemoOwnId, kDemoCopyScene, kSmallMapArrivalX, kSmallMapArrivalY, 0, 0));
  });
  script.Game.On(kDupMajor, 6, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(Dup(5)).Byte(2).Take());
    if (!c.Vars["scene"].starts_with("copy")) return;
    c.Vars["scene"] = "town again";
    c.Send(SceneChangeMessage(kDemoOwnId, mapwriters::kSampleTownMap,
                              static_cast<uint16_t>(mapwriters::kSampleTownEntryX),
                              static_cast<uint16_t>(mapwriters::kSampleTownEntryY), 0, 0));
  });
  const TPeerRule* found = script.Game.Find(std::string("\x0C\x01", 2));
  const TPeerRule arrived = found ? *found : TPeerRule{};
  script.Game.On(12, 1, [arrived](std::string_view request, TPeerConnection& c) {
    std::string& scene = c.Vars["scene"];
    if (scene != "copy" && scene != "town again") {
      if (arrived) arrived(request, c);
      return;
    }
    scene = scene == "copy" ? "copy shown" : "town shown";
    c.Send(std::string("\x05\x04", 2));
  });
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
  AddDupRules(script);
  AddKeeperRules(script);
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
