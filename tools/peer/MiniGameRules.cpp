// The demo server's catch-doll machine: the gadget launcher's request (57/6) starts it
// (57/1 op 7); while it runs, the balance asked for (34/1) is answered with the points of two
// plays (35/4); a catch (71/7) is accepted (kind 1) and gives its prize (kind 3): the doll
// for a grabbed doll, the consolation for anything else; the machine's leave (57/1) ends the
// game (57/2). Outside the machine 34/1 keeps its old answer.
#include <string>

#include "datwriters/sample_tables.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

constexpr uint8_t kMiniGame = 57;
constexpr uint8_t kCatchDoll = 7;
// Major, op, pay kind, then the grabbed doll's kind.
constexpr size_t kCatchEnd = 4;

}  // namespace

void AddMiniGameRules(TDemoScript& script) {
  script.Game.On(kMiniGame, 6, [](std::string_view, TPeerConnection& c) {
    c.Vars["minigame"] = "catch doll";
    c.Send(TMessageWriter(std::string("\x39\x01", 2)).Byte(kCatchDoll).Word(0).Byte(0).Take());
  });
  const TPeerRule* asked = script.Game.Find(std::string("\x22\x01", 2));
  TPeerRule points = asked ? *asked : TPeerRule{};
  script.Game.On(34, 1, [points](std::string_view request, TPeerConnection& c) {
    if (c.Vars["minigame"].empty()) {
      if (points) points(request, c);
      return;
    }
    c.Send(TMessageWriter(std::string("\x23\x04", 2))
               .Long(kDemoMachinePoints)
               .Long(0)
               .Double(0)
               .Take());
  });
  script.Game.On(71, kCatchDoll, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < kCatchEnd || c.Vars["minigame"].empty()) return;
    const bool grabbed = request[3] != 0;
    c.Send(std::string("\x47\x07\x01", 3));
    c.Send(TMessageWriter(std::string("\x47\x07\x03", 3))
               .Long(grabbed ? datwriters::kSampleDollPrize : datwriters::kSampleDollConsolation)
               .Byte(1)
               .Take());
  });
  script.Game.On(kMiniGame, 1, [](std::string_view, TPeerConnection& c) {
    if (c.Vars["minigame"].empty()) return;
    c.Vars["minigame"].clear();
    c.Send(std::string("\x39\x02", 2));
  });
}

}  // namespace peer
