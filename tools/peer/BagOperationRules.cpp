// The demo server's money and the answers to the bag's requests: on entry the carried and
// bank money (26/4, 29/4) and a gift of money (26/1); a use (23/15) takes one piece (23/9)
// and raises the player's HP (8/1); a move (23/10) is confirmed as it was asked; a drop (23/3)
// takes the pieces, but the time-limited ring is asked about first (23/212); a discard
// (23/124) takes the pieces and says the item is gone (23/26). The item bank holds the
// time-limited ring (30/1); asked for it (30/1), the server finds its time run out (23/140).
#include <algorithm>
#include <string>

#include "datwriters/sample_tables.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"

namespace peer {

namespace {

std::string Head(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

uint8_t At(std::string_view request, size_t n) {
  return n < request.size() ? static_cast<uint8_t>(request[n]) : uint8_t{0};
}

// The bag as the demo gave it, with what the requests changed: "bag<slot>" holds
// "<id> <count>".
void KeepBag(TPeerConnection& c) {
  if (c.Vars.count("bag kept") != 0) return;
  c.Vars["bag kept"] = "1";
  for (const TItemSpec& item : BagOfConnection(c))
    c.Vars["bag" + std::to_string(item.Slot)] =
        std::to_string(item.Id) + " " + std::to_string(item.Count);
}

struct TKept {
  int Id = 0;
  int Count = 0;
};

TKept Kept(TPeerConnection& c, int slot) {
  KeepBag(c);
  TKept kept;
  const std::string& entry = c.Vars["bag" + std::to_string(slot)];
  const size_t space = entry.find(' ');
  if (space == std::string::npos) return kept;
  kept.Id = std::stoi(entry.substr(0, space));
  kept.Count = std::stoi(entry.substr(space + 1));
  return kept;
}

}  // namespace

void TakeBagPieces(TPeerConnection& c, int slot, int count) {
  TKept kept = Kept(c, slot);
  if (kept.Count == 0 || count <= 0) return;
  const int taken = std::min(count, kept.Count);
  kept.Count -= taken;
  c.Vars["bag" + std::to_string(slot)] = std::to_string(kept.Id) + " " + std::to_string(kept.Count);
  c.Send(TMessageWriter(Head(23, 9))
             .Byte(static_cast<uint8_t>(slot))
             .Byte(static_cast<uint8_t>(taken))
             .Take());
}

void AddBagOperationRules(TDemoScript& script) {
  const TPeerRule* found = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule shown = found ? *found : TPeerRule{};
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    if (!entering || c.Vars["scene"] != "shown") return;
    c.Send(TMessageWriter(Head(26, 4)).Long(kDemoMoney).Take());
    c.Send(TMessageWriter(Head(29, 4)).Long(kDemoBankMoney).Take());
    c.Send(TMessageWriter(Head(26, 1)).Long(kDemoMoneyGift).Take());
    c.Send(BankListMessage({TItemSpec{kDemoBankRingSlot, datwriters::kSampleTimedRing}}));
  });
  script.Game.On(30, 1, [](std::string_view request, TPeerConnection& c) {
    for (size_t n = 2; n < request.size(); ++n) {
      if (At(request, n) != kDemoBankRingSlot) continue;
      c.Send(TMessageWriter(Head(23, 140))
                 .Byte(2)
                 .Byte(7)
                 .Byte(kDemoBankRingSlot)
                 .Byte(0)
                 .Word(0)
                 .Take());
    }
  });
  script.Game.On(23, 15, [](std::string_view request, TPeerConnection& c) {
    TakeBagPieces(c, At(request, 2), 1);
    c.Send(TMessageWriter(Head(8, 1)).Byte(25).Byte(1).Long(kDemoHpGain).Long(0).Take());
  });
  script.Game.On(23, 10, [](std::string_view request, TPeerConnection& c) {
    const int from = At(request, 2);
    const int count = At(request, 3);
    const int to = At(request, 4);
    TKept source = Kept(c, from);
    const TKept target = Kept(c, to);
    if (source.Count < count || (target.Count != 0 && target.Id != source.Id)) return;
    c.Vars["bag" + std::to_string(to)] =
        std::to_string(source.Id) + " " + std::to_string(target.Count + count);
    c.Vars["bag" + std::to_string(from)] =
        std::to_string(source.Id) + " " + std::to_string(source.Count - count);
    c.Send(TMessageWriter(Head(23, 10))
               .Byte(static_cast<uint8_t>(from))
               .Byte(static_cast<uint8_t>(count))
               .Byte(static_cast<uint8_t>(to))
               .Take());
  });
  script.Game.On(23, 3, [](std::string_view request, TPeerConnection& c) {
    const int slot = At(request, 2);
    const int count = At(request, 3);
    const TKept kept = Kept(c, slot);
    if (kept.Id == datwriters::kSampleTimedRing) {
      c.Send(TMessageWriter(Head(23, 212))
                 .Byte(1)
                 .Byte(static_cast<uint8_t>(slot))
                 .Word(static_cast<uint16_t>(kept.Id))
                 .Byte(static_cast<uint8_t>(count))
                 .Take());
      return;
    }
    TakeBagPieces(c, slot, count);
  });
  script.Game.On(23, 124, [](std::string_view request, TPeerConnection& c) {
    const int slot = At(request, 2);
    const TKept kept = Kept(c, slot);
    if (kept.Count == 0) return;
    TakeBagPieces(c, slot, At(request, 3));
    c.Send(TMessageWriter(Head(23, 26)).Word(static_cast<uint16_t>(kept.Id)).Byte(1).Take());
  });
}

uint16_t KeptBagItem(TPeerConnection& c, int slot) {
  return static_cast<uint16_t>(Kept(c, slot).Id);
}

int AddBagPieces(TPeerConnection& c, int slot, uint16_t id, int count) {
  const TKept kept = Kept(c, slot);
  const int now = kept.Id == id ? kept.Count + count : count;
  c.Vars["bag" + std::to_string(slot)] = std::to_string(id) + " " + std::to_string(now);
  return now;
}

}  // namespace peer
