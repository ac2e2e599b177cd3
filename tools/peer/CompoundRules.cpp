// The demo server's compound: the materials named by a compound request each lose a piece
// (23/9), the product comes into the slot the demo keeps free (23/8) and the answer names it
// (23/13). The inlay crystal with a piece of equipment is inlaid into the piece instead
// (23/9 for the crystal, 23/77).
#include <string>
#include <vector>

#include "datwriters/sample_service_items.h"
#include "net/DZ_BasicConnect.h"
#include "net/MessageMajors.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"

namespace peer {

namespace {

constexpr uint8_t kCompoundResult = 13;
constexpr uint8_t kInlayResult = 77;

// The bag slots a compound request names: its count byte, then the slots.
std::vector<int> Materials(std::string_view request) {
  std::vector<int> slots;
  const size_t count = request.size() > 2 ? static_cast<uint8_t>(request[2]) : 0;
  for (size_t k = 0; k < count && 3 + k < request.size(); ++k) {
    const int slot = static_cast<uint8_t>(request[3 + k]);
    if (slot >= 1 && slot <= 50) slots.push_back(slot);
  }
  return slots;
}

void Compound(std::string_view request, TPeerConnection& c) {
  using namespace datwriters;
  const std::vector<int> slots = Materials(request);
  if (slots.size() < 2) return;
  int crystalSlot = 0;
  int pieceSlot = 0;
  for (const int slot : slots) {
    if (KeptBagItem(c, slot) == kSampleInlayCrystal) {
      crystalSlot = slot;
    } else {
      pieceSlot = slot;
    }
  }
  if (crystalSlot != 0 && slots.size() == 2) {
    TakeBagPieces(c, crystalSlot, 1);
    c.Send(
        TMessageWriter(std::string{static_cast<char>(kItemMajor), static_cast<char>(kInlayResult)})
            .Byte(static_cast<uint8_t>(pieceSlot))
            .Word(kSampleInlayCrystal)
            .Take());
    return;
  }
  for (const int slot : slots) TakeBagPieces(c, slot, 1);
  TItemSpec product;
  product.Slot = kSampleProductSlot;
  product.Id = kSampleElixir;
  product.Count = static_cast<uint16_t>(AddBagPieces(c, kSampleProductSlot, kSampleElixir, 1));
  c.Send(ItemAddedMessage(product));
  c.Send(
      TMessageWriter(std::string{static_cast<char>(kItemMajor), static_cast<char>(kCompoundResult)})
          .Word(kSampleElixir)
          .Byte(0)
          .Byte(kSampleProductSlot)
          .Take());
}

}  // namespace

void AddCompoundRules(TDemoScript& script) {
  for (const uint8_t sub : {14, 87, 101, 115}) script.Game.On(kItemMajor, sub, Compound);
}

}  // namespace peer
