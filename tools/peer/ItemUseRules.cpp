// The demo server's answers to the item-use rules' requests: what a box, the point box, a
// category 26 item or a lucky bag names is used up one piece (23/9), and an item arrives
// (23/6). The plier's request (23/86) takes the crystal out of the piece (23/143, its condition
// kept) and into the bag (23/6).
#include <string>

#include "datwriters/sample_service_items.h"
#include "datwriters/sample_tables.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"

namespace peer {

TItemSpec DemoBoxPrize() {
  TItemSpec prize;
  prize.Id = datwriters::kSampleHerb;
  prize.Count = 3;
  return prize;
}

void AddItemUseRules(TDemoScript& script) {
  for (const uint8_t sub : {74, 75, 120, 128}) {
    script.Game.On(23, sub, [](std::string_view request, TPeerConnection& c) {
      const int slot = request.size() > 2 ? static_cast<uint8_t>(request[2]) : 0;
      if (slot < 1 || slot > 50) return;
      TakeBagPieces(c, slot, 1);
      c.Send(GainedItemMessage(DemoBoxPrize()));
    });
  }
  script.Game.On(23, 86, [](std::string_view request, TPeerConnection& c) {
    const int slot = request.size() > 2 ? static_cast<uint8_t>(request[2]) : 0;
    if (slot < 1 || slot > 50) return;
    c.Send(TMessageWriter(std::string("\x17\x8F", 2))
               .Byte(1)
               .Byte(1)
               .Byte(static_cast<uint8_t>(slot))
               .Long(0)
               .Take());
    TItemSpec crystal;
    crystal.Id = datwriters::kSampleCrystal;
    c.Send(GainedItemMessage(crystal));
  });
}

}  // namespace peer
