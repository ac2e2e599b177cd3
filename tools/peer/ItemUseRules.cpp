// The demo server's answers to the item-use rules' requests: what a box, the point box, a
// category 26 item or a lucky bag names is used up one piece (23/9), and an item arrives
// (23/6).
#include <string>

#include "datwriters/sample_tables.h"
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
}

}  // namespace peer
