// The demo server's robot maid (account MAID01): on the first arrival in the own home a maid
// stands on a free cell (62/1) and the bag holds her summer outfit; the item bank and the pet
// inn she asks for (76/1, 76/2) are shown by the same code back, a change of outfit (76/3: her
// utensil, the outfit line and the bag slot) by her new look, and her done request (76/250)
// by 76/250.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "mapwriters/sample_home.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace maid_rules {

constexpr uint8_t kMaid = 76;
constexpr uint8_t kHome = 62;
constexpr size_t kRecordSize = 57;
constexpr int kChildWords = 11;

// The look each line of the outfit pages dresses her in; 0 for the page and closing lines.
constexpr std::array<uint16_t, 18> kLooks = {39096, 39117, 39118, 39119, 0, 39223, 39224, 39243, 0,
                                             0,     39263, 39264, 39277, 0, 0,     39450, 0,     0};

std::string Head(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

// The maid as a placed piece: number, then the 57-byte record.
std::string MaidPiece() {
  TMessageWriter m(Head(kHome, 1));
  m.Word(kDemoMaidNumber)
      .Word(mapwriters::kSampleMaid)
      .Long(kDemoMaidCellX)
      .Long(kDemoMaidCellY)
      .Long(1)
      .Byte(0)
      .Word(0);
  for (int k = 0; k < kChildWords; ++k) m.Word(0);
  std::string bytes = m.Take();
  bytes.resize(2 + 2 + kRecordSize, '\0');
  return bytes;
}

}  // namespace maid_rules

namespace mr = maid_rules;

void AddMaidRules(TDemoScript& script) {
  const TPeerRule* arrived = script.Game.Find(std::string("\x0C\x01", 2));
  const TPeerRule arrival = arrived ? *arrived : TPeerRule{};
  script.Game.On(12, 1, [arrival](std::string_view request, TPeerConnection& c) {
    if (arrival) arrival(request, c);
    if (c.Vars["account"] != kDemoMaidAccount || c.Vars["scene"] != "home shown" ||
        !c.Vars["maid placed"].empty())
      return;
    c.Vars["maid placed"] = "yes";
    c.Send(mr::MaidPiece());
  });
  for (const uint8_t sub : {uint8_t{1}, uint8_t{2}, uint8_t{250}}) {
    script.Game.On(mr::kMaid, sub, [sub](std::string_view, TPeerConnection& c) {
      c.Send(mr::Head(mr::kMaid, sub));
    });
  }
  // 76/3: the utensil, the outfit line and the bag slot; her new look comes back.
  script.Game.On(mr::kMaid, 3, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 5) return c.Fail("76/3 of " + std::to_string(request.size()));
    const auto line = static_cast<uint8_t>(request[3]);
    if (line >= mr::kLooks.size() || mr::kLooks[line] == 0)
      return c.Fail("76/3 for line " + std::to_string(line));
    c.Send(TMessageWriter(mr::Head(mr::kMaid, 3))
               .Byte(static_cast<uint8_t>(request[2]))
               .Word(mr::kLooks[line])
               .Take());
  });
}

}  // namespace peer
