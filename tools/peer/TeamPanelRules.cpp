// The demo server's side of the team panel's pet rows: a rename (15/6: slot, then the name to
// the end) is answered with the own pet's new name (15/9), a release (15/2: slot) with the
// pet leaving that slot (15/2), and a pet sent to fight (19/1: its id) becomes the fighting
// pet (19/1).
#include <cstdint>
#include <string>
#include <string_view>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

std::string PanelHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

bool PanelSlotOk(std::string_view request) {
  return request.size() >= 3 && request[2] >= 1 && request[2] <= 4;
}

}  // namespace

void AddTeamPanelRules(TDemoScript& script) {
  script.Game.On(15, 6, [](std::string_view request, TPeerConnection& c) {
    if (!PanelSlotOk(request) || request.size() == 3) return c.Fail("15/6: no slot or name");
    c.Send(TMessageWriter(PanelHead(15, 9))
               .Long(kDemoOwnId)
               .Byte(static_cast<uint8_t>(request[2]))
               .Bytes(request.substr(3))
               .Take());
  });
  script.Game.On(15, 2, [](std::string_view request, TPeerConnection& c) {
    if (!PanelSlotOk(request)) return c.Fail("15/2: no slot");
    c.Send(TMessageWriter(PanelHead(15, 2))
               .Long(kDemoOwnId)
               .Byte(static_cast<uint8_t>(request[2]))
               .Take());
  });
  script.Game.On(19, 1, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 6) return c.Fail("19/1: cut");
    c.Send(TMessageWriter(PanelHead(19, 1)).Bytes(request.substr(2, 4)).Take());
  });
}

}  // namespace peer
