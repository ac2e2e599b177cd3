// The demo server's side of teams: a join request (13/1) to one of the others is agreed
// (13/3 kind 1), that other leads the player's new team (13/5) and shows its banner (13/11);
// at his next loop step he breaks the team up (13/4 with his id) and the second other invites
// the player (13/9). An invitation accepted (13/8 kind 1) puts the player in the inviter's
// team (13/5); the player's own leave request (13/4) is answered with his leaving (13/4 with
// his id).
#include <cstdint>
#include <string>
#include <string_view>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

int32_t TeamLongAt(std::string_view message, size_t at) {
  if (message.size() < at + 4) return 0;
  uint32_t value = 0;
  for (size_t k = 0; k < 4; ++k)
    value |= static_cast<uint32_t>(static_cast<uint8_t>(message[at + k])) << (8 * k);
  return static_cast<int32_t>(value);
}

bool IsDemoOther(int32_t id) {
  return id >= DemoOtherId(0) && id < DemoOtherId(kDemoOthers);
}

std::string Team(uint8_t sub) {
  return std::string{'\x0D', static_cast<char>(sub)};
}

// The leader breaks up at his next loop step, and the second other invites.
void BreakUpAndInvite(TPeerConnection& c) {
  if (c.Vars["team"] != "joined") return;
  c.Vars["team"] = "invited";
  c.Send(TMessageWriter(Team(4)).Long(std::stoi(c.Vars["team leader"])).Take());
  c.Send(TMessageWriter(Team(9)).Long(DemoOtherId(kDemoTeamInviter)).Take());
}

}  // namespace

void AddTeamRules(TDemoScript& script) {
  script.Game.On(13, 1, [](std::string_view request, TPeerConnection& c) {
    const int32_t leader = TeamLongAt(request, 2);
    if (!IsDemoOther(leader)) return c.Fail("13/1: not one of the demo's others");
    if (!c.Vars["team"].empty()) return;
    c.Vars["team"] = "joined";
    c.Vars["team leader"] = std::to_string(leader);
    c.Send(TMessageWriter(Team(3)).Byte(1).Long(leader).Take());
    c.Send(TMessageWriter(Team(5)).Long(leader).Long(kDemoOwnId).Take());
    c.Send(TMessageWriter(Team(11)).Long(leader).Take());
    c.Every(kDemoLoopStepMs, BreakUpAndInvite);
  });
  script.Game.On(13, 8, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 7) return c.Fail("13/8: cut");
    const int32_t inviter = TeamLongAt(request, 3);
    if (request[2] != 1 || !IsDemoOther(inviter)) return;
    c.Vars["team"] = "member";
    c.Vars["team leader"] = std::to_string(inviter);
    c.Send(TMessageWriter(Team(5)).Long(inviter).Long(kDemoOwnId).Take());
  });
  script.Game.On(13, 4, [](std::string_view, TPeerConnection& c) {
    c.Vars["team"] = "left";
    c.Send(TMessageWriter(Team(4)).Long(kDemoOwnId).Take());
  });
}

}  // namespace peer
