// The demo server's equipment services: a styling (23/105 variant 1) uses up the sewing kit
// and the donor (23/9) and gives the target the donor's look (23/105 code 1); a magic box
// (variants 2 and 3) is used up, the piece is sent again without its look (23/8) and the high
// box gives the look item back (23/6) before its code (5; 3 for the plain box); a forging
// (23/121) uses up a stone (23/9) and raises the piece one level (23/210); a packing (23/112
// variant 1) takes the box and the piece, gives the packed box holding the piece (23/6) and
// says so (23/107); a capsule opened (23/125, 23/137) takes the tool and the capsule and gives
// the capsule's item (23/6); a refill potion moved onto its bottle (23/10) is poured in: the
// potion is taken (23/9) and the bottle's amount rises (23/208 kind 1).
#include <string>

#include "datwriters/sample_service_items.h"
#include "datwriters/sample_tables.h"
#include "net/DZ_BasicConnect.h"
#include "net/MessageMajors.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"

namespace peer {

namespace {

std::string ServiceRulesHead(uint8_t sub) {
  return std::string{static_cast<char>(kItemMajor), static_cast<char>(sub)};
}

int ServiceRulesAt(std::string_view request, size_t n) {
  return n < request.size() ? static_cast<uint8_t>(request[n]) : 0;
}

bool InBag(int slot) {
  return slot >= 1 && slot <= 50;
}

// The item a capsule of the demo bag stands for.
uint16_t CapsuleItem(uint16_t capsule) {
  if (capsule == datwriters::kSampleItemCapsule) return datwriters::kSampleLantern;
  if (capsule == datwriters::kSampleFurnitureCapsule) return datwriters::kSampleWorkbenchA;
  return 0;
}

void Gain(TPeerConnection& c, const TItemSpec& item) {
  c.Send(GainedItemMessage(item));
}

void OpenCapsule(std::string_view request, TPeerConnection& c) {
  const int tool = ServiceRulesAt(request, 2);
  const int capsule = ServiceRulesAt(request, 3);
  if (!InBag(tool) || !InBag(capsule)) return;
  const uint16_t item = CapsuleItem(KeptBagItem(c, capsule));
  if (item == 0) return;
  TakeBagPieces(c, tool, 1);
  TakeBagPieces(c, capsule, 1);
  TItemSpec gained;
  gained.Id = item;
  Gain(c, gained);
}

void RestoreLook(std::string_view request, TPeerConnection& c) {
  const int variant = ServiceRulesAt(request, 2);
  const int tool = ServiceRulesAt(request, 3);
  const int piece = ServiceRulesAt(request, 4);
  if (!InBag(tool) || !InBag(piece)) return;
  const uint16_t id = KeptBagItem(c, piece);
  if (id == 0) return;
  TakeBagPieces(c, tool, 1);
  TItemSpec plain;
  plain.Slot = static_cast<uint8_t>(piece);
  plain.Id = id;
  c.Send(ItemAddedMessage(plain));
  std::string& look = c.Vars["look" + std::to_string(piece)];
  if (variant == 3 && !look.empty()) {
    TItemSpec back;
    back.Id = static_cast<uint16_t>(std::stoi(look));
    Gain(c, back);
  }
  look.clear();
  c.Send(TMessageWriter(ServiceRulesHead(105)).Byte(variant == 3 ? 5 : 3).Take());
}

}  // namespace

void AddItemServiceRules(TDemoScript& script) {
  script.Game.On(kItemMajor, 105, [](std::string_view request, TPeerConnection& c) {
    if (ServiceRulesAt(request, 2) == 2 || ServiceRulesAt(request, 2) == 3)
      return RestoreLook(request, c);
    if (ServiceRulesAt(request, 2) != 1) return;
    const int tool = ServiceRulesAt(request, 3);
    const int target = ServiceRulesAt(request, 4);
    const int donor = ServiceRulesAt(request, 5);
    if (!InBag(tool) || !InBag(target) || !InBag(donor)) return;
    const uint16_t look = KeptBagItem(c, donor);
    if (look == 0) return;
    TakeBagPieces(c, tool, 1);
    TakeBagPieces(c, donor, 1);
    c.Vars["look" + std::to_string(target)] = std::to_string(look);
    c.Send(TMessageWriter(ServiceRulesHead(105))
               .Byte(1)
               .Byte(static_cast<uint8_t>(target))
               .Word(look)
               .Take());
  });
  script.Game.On(kItemMajor, 121, [](std::string_view request, TPeerConnection& c) {
    const int stone = ServiceRulesAt(request, 2);
    const int piece = ServiceRulesAt(request, 3);
    if (!InBag(stone) || !InBag(piece)) return;
    std::string& level = c.Vars["forge" + std::to_string(piece)];
    const int now = (level.empty() ? 0 : std::stoi(level)) + 1;
    level = std::to_string(now);
    TakeBagPieces(c, stone, 1);
    c.Send(TMessageWriter(ServiceRulesHead(210))
               .Byte(1)
               .Byte(static_cast<uint8_t>(piece))
               .Byte(static_cast<uint8_t>(now))
               .Byte(0)
               .Take());
  });
  script.Game.On(kItemMajor, 112, [](std::string_view request, TPeerConnection& c) {
    const int box = ServiceRulesAt(request, 3);
    const int piece = ServiceRulesAt(request, 4);
    if (ServiceRulesAt(request, 2) != 1 || !InBag(box) || !InBag(piece)) return;
    const uint16_t id = KeptBagItem(c, piece);
    if (id == 0) return;
    TakeBagPieces(c, box, 1);
    TakeBagPieces(c, piece, 1);
    TItemSpec packed;
    packed.Id = datwriters::kSamplePackedBox;
    packed.Attr15 = id;
    Gain(c, packed);
    c.Send(TMessageWriter(ServiceRulesHead(107)).Byte(1).Take());
  });
  script.Game.On(kItemMajor, 125, OpenCapsule);
  script.Game.On(kItemMajor, 137, OpenCapsule);
  const TPeerRule* found = script.Game.Find(ServiceRulesHead(10));
  TPeerRule move = found ? *found : TPeerRule{};
  script.Game.On(kItemMajor, 10, [move](std::string_view request, TPeerConnection& c) {
    const int from = ServiceRulesAt(request, 2);
    const int count = ServiceRulesAt(request, 3);
    const int to = ServiceRulesAt(request, 4);
    const uint16_t bottle = InBag(to) ? KeptBagItem(c, to) : 0;
    const bool pour =
        (bottle == datwriters::kSampleHpBottle || bottle == datwriters::kSampleSpBottle) &&
        InBag(from) && KeptBagItem(c, from) == datwriters::kSampleRefillPotion;
    if (!pour) {
      if (move) move(request, c);
      return;
    }
    TakeBagPieces(c, from, count);
    c.Send(TMessageWriter(ServiceRulesHead(208))
               .Byte(1)
               .Byte(static_cast<uint8_t>(to))
               .Long(count * datwriters::kSampleRefillPour)
               .Take());
  });
}

}  // namespace peer
