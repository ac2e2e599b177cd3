// The demo server's side of the emote window: an emote shown by the player (32/1) is shown
// back by 路人2 with the same number (32/3); the profile's nickname (10/1) and the saved
// mark (10/3) are taken; the profile (10/2) is answered by 路人3, of the other body-type
// parity, with the complementary heart number (10/2), so the heart blinks near him; after
// the entry 路人1 gets a nickname (10/1).
#include <cstdint>
#include <string>
#include <string_view>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

constexpr uint8_t kProfileMajor = 10;
constexpr uint8_t kEmoteMajor = 32;
constexpr int kEmoteEcho = 1;     // 路人2
constexpr int kHeartPartner = 2;  // 路人3: body type 2 against the player's 1
constexpr int kNicknamed = 0;     // 路人1

std::string EmoteHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

}  // namespace

void AddEmoteRules(TDemoScript& script) {
  script.Game.On(kEmoteMajor, 1, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 3) return;
    c.Send(TMessageWriter(EmoteHead(kEmoteMajor, 3))
               .Long(DemoOtherId(kEmoteEcho))
               .Byte(static_cast<uint8_t>(request[2]))
               .Take());
  });
  script.Game.On(kProfileMajor, 1, [](std::string_view, TPeerConnection&) {});
  script.Game.On(kProfileMajor, 3, [](std::string_view, TPeerConnection&) {});
  script.Game.On(kProfileMajor, 2, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 3) return;
    const auto heart = static_cast<uint8_t>(request[2]);
    if (heart > 9) return;
    c.Send(TMessageWriter(EmoteHead(kProfileMajor, 2))
               .Long(DemoOtherId(kHeartPartner))
               .Byte(static_cast<uint8_t>(9 - heart))
               .Take());
  });
  const TPeerRule* found = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule shown = found ? *found : TPeerRule{};
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    if (!entering || c.Vars["scene"] != "shown" || c.Vars["nickname"] == "sent") return;
    c.Vars["nickname"] = "sent";
    const std::string nickname = "小跟班"_b5;
    c.Send(TMessageWriter(EmoteHead(kProfileMajor, 1))
               .Long(DemoOtherId(kNicknamed))
               .Byte(static_cast<uint8_t>(nickname.size()))
               .Bytes(nickname)
               .Take());
  });
}

}  // namespace peer
