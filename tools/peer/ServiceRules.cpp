// The demo server's equipment services: a styling (23/105 variant 1) uses up the sewing kit
// and the donor (23/9) and gives the target the donor's look (23/105 code 1); a forging
// (23/121) uses up a stone (23/9) and raises the piece one level (23/210).
#include <string>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

constexpr uint8_t kItemMajor = 23;

std::string Head(uint8_t sub) {
  return std::string{static_cast<char>(kItemMajor), static_cast<char>(sub)};
}

int At(std::string_view request, size_t n) {
  return n < request.size() ? static_cast<uint8_t>(request[n]) : 0;
}

bool InBag(int slot) {
  return slot >= 1 && slot <= 50;
}

}  // namespace

void AddItemServiceRules(TDemoScript& script) {
  script.Game.On(kItemMajor, 105, [](std::string_view request, TPeerConnection& c) {
    if (At(request, 2) != 1) return;
    const int tool = At(request, 3);
    const int target = At(request, 4);
    const int donor = At(request, 5);
    if (!InBag(tool) || !InBag(target) || !InBag(donor)) return;
    const uint16_t look = KeptBagItem(c, donor);
    if (look == 0) return;
    TakeBagPieces(c, tool, 1);
    TakeBagPieces(c, donor, 1);
    c.Send(TMessageWriter(Head(105)).Byte(1).Byte(static_cast<uint8_t>(target)).Word(look).Take());
  });
  script.Game.On(kItemMajor, 121, [](std::string_view request, TPeerConnection& c) {
    const int stone = At(request, 2);
    const int piece = At(request, 3);
    if (!InBag(stone) || !InBag(piece)) return;
    std::string& level = c.Vars["forge" + std::to_string(piece)];
    const int now = (level.empty() ? 0 : std::stoi(level)) + 1;
    level = std::to_string(now);
    TakeBagPieces(c, stone, 1);
    c.Send(TMessageWriter(Head(210))
               .Byte(1)
               .Byte(static_cast<uint8_t>(piece))
               .Byte(static_cast<uint8_t>(now))
               .Byte(0)
               .Take());
  });
}

}  // namespace peer
