// The demo server's side of the trade safety lock: after entry the lock is offered (105/2
// kind 3 value 1) and the player's lock state sent (5/42: no password yet); the mask asked
// for is answered (buying and dropping locked), a save is taken (105/2 kind 2); the password
// is set at once (35/5 kind 1, result 0) and "123456" is the demo's password for unlocking,
// changing and switching off.
#include <string>
#include <string_view>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

constexpr std::string_view kDemoTradePassword = "123456";
constexpr uint16_t kDemoLockMask = 0x0011;  // flags 1 (buying) and 5 (dropping)

// The first length-prefixed text of a request after its major and sub-code.
std::string_view FirstText(std::string_view request) {
  if (request.size() < 3) return {};
  const size_t length = static_cast<uint8_t>(request[2]);
  return request.substr(3, length);
}

std::string PasswordAnswer(uint8_t kind, uint8_t result) {
  return TMessageWriter(std::string("\x23\x05", 2)).Byte(kind).Byte(result).Take();
}

}  // namespace

void AddTradeLockRules(TDemoScript& script) {
  const TPeerRule* entered = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule scene = entered ? *entered : TPeerRule{};
  script.Game.On(92, kAnySub, [scene](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (scene) scene(request, c);
    if (!entering || c.Vars["trade lock"] == "offered") return;
    c.Vars["trade lock"] = "offered";
    c.Send(std::string("\x69\x02\x03\x01", 4));
    c.Send(std::string("\x05\x2A\x00\x00", 4));
  });
  script.Game.On(105, 1, [](std::string_view request, TPeerConnection& c) {
    if (request.size() >= 3 && request[2] == 2) {
      c.Send(std::string("\x69\x02\x02\x00", 4));
      return;
    }
    c.Send(TMessageWriter(std::string("\x69\x01", 2)).Word(kDemoLockMask).Take());
  });
  script.Game.On(35, 5, [](std::string_view, TPeerConnection& c) { c.Send(PasswordAnswer(1, 0)); });
  script.Game.On(35, 6, [](std::string_view request, TPeerConnection& c) {
    c.Send(PasswordAnswer(2, FirstText(request) == kDemoTradePassword ? 1 : 2));
  });
  script.Game.On(35, 7, [](std::string_view request, TPeerConnection& c) {
    c.Send(PasswordAnswer(3, FirstText(request) == kDemoTradePassword ? 0 : 1));
  });
  script.Game.On(35, 8, [](std::string_view request, TPeerConnection& c) {
    c.Send(PasswordAnswer(4, FirstText(request) == kDemoTradePassword ? 0 : 1));
  });
}

}  // namespace peer
