// The demo server's lucky-bag contents and item boxes. 91/1 is answered with the sample bag's
// contents (91/2: id, version 1, items) while the client holds another version, and with the
// id alone once it holds version 1. The services role's picnic box and experience box
// (23/131, 23/132): a stored stack leaves the bag (23/9) and is announced in its cell (23/217,
// 23/218 kind 1); a stack taken out comes back to the bag (23/8); one used food restores the
// player's HP (8/1) and is reported with the HP it gave (kind 3). A potential stone (23/126)
// raises the target one step (23/213), the reset item (23/130) takes a pet back to 0 (23/216).
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "datwriters/sample_career_items.h"
#include "datwriters/sample_tables.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"

namespace peer {

namespace {

constexpr uint8_t kBoxItemMajor = 23;
constexpr uint8_t kBoxLuckyBagMajor = 91;
constexpr uint8_t kBoxCachedVersion = 1;

std::string BoxHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

uint8_t BoxAt(std::string_view request, size_t n) {
  return n < request.size() ? static_cast<uint8_t>(request[n]) : uint8_t{0};
}

// A box cell as the demo keeps it: "id count".
struct TBoxCell {
  int Id = 0;
  int Count = 0;
};

std::string BoxCellKey(uint8_t sub, int cell) {
  return "box" + std::to_string(sub) + "_" + std::to_string(cell);
}

TBoxCell KeptBoxCell(TPeerConnection& c, uint8_t sub, int cell) {
  const std::string& kept = c.Vars[BoxCellKey(sub, cell)];
  TBoxCell box;
  if (kept.empty()) return box;
  const size_t blank = kept.find(' ');
  box.Id = std::stoi(kept.substr(0, blank));
  box.Count = std::stoi(kept.substr(blank + 1));
  return box;
}

void KeepBoxCell(TPeerConnection& c, uint8_t sub, int cell, TBoxCell box) {
  c.Vars[BoxCellKey(sub, cell)] =
      box.Count > 0 ? std::to_string(box.Id) + " " + std::to_string(box.Count) : std::string();
}

void AnswerLuckyBag(std::string_view request, TPeerConnection& c) {
  if (request.size() < 5) return;
  const uint16_t bag = static_cast<uint16_t>(BoxAt(request, 2) | BoxAt(request, 3) << 8);
  if (bag != datwriters::kSampleCachedLuckyBag) return;
  TMessageWriter reply(BoxHead(kBoxLuckyBagMajor, 2));
  reply.Word(bag);
  if (BoxAt(request, 4) != kBoxCachedVersion) {
    reply.Byte(kBoxCachedVersion);
    reply.Word(datwriters::kSampleBoxFood).Byte(3);
    reply.Word(datwriters::kSampleHpPotion).Byte(2);
  }
  c.Send(reply.Take());
}

// 23/131 and 23/132 alike, but for the used reply.
void AnswerBox(uint8_t sub, uint16_t boxItem, std::string_view request, TPeerConnection& c) {
  if (c.Vars["account"] != kDemoServicesAccount) return;
  const uint8_t replySub = static_cast<uint8_t>(sub + 86);
  const uint8_t kind = BoxAt(request, 2);
  const uint8_t boxSlot = BoxAt(request, kind == 1 ? 6 : 5);
  if (KeptBagItem(c, boxSlot) != boxItem) return;
  if (kind == 1) {
    const uint8_t slot = BoxAt(request, 3);
    const uint8_t cell = BoxAt(request, 4);
    const uint16_t id = KeptBagItem(c, slot);
    const int count = AddBagPieces(c, slot, id, 0);
    TBoxCell box = KeptBoxCell(c, sub, cell);
    if (id == 0 || count == 0 || (box.Count > 0 && box.Id != id)) return;
    TakeBagPieces(c, slot, count);
    box = {id, box.Count + count};
    KeepBoxCell(c, sub, cell, box);
    c.Send(TMessageWriter(BoxHead(kBoxItemMajor, replySub))
               .Byte(1)
               .Byte(cell)
               .Word(id)
               .Byte(static_cast<uint8_t>(count))
               .Byte(1)
               .Take());
  } else if (kind == 2) {
    const uint8_t cell = BoxAt(request, 3);
    const TBoxCell box = KeptBoxCell(c, sub, cell);
    if (box.Count == 0) return;
    // Back into the first bag slot that is free.
    for (int slot = 1; slot <= 50; ++slot) {
      if (KeptBagItem(c, slot) != 0) continue;
      AddBagPieces(c, slot, static_cast<uint16_t>(box.Id), box.Count);
      TItemSpec item;
      item.Slot = static_cast<uint8_t>(slot);
      item.Id = static_cast<uint16_t>(box.Id);
      item.Count = static_cast<uint16_t>(box.Count);
      c.Send(ItemAddedMessage(item));
      KeepBoxCell(c, sub, cell, {});
      c.Send(TMessageWriter(BoxHead(kBoxItemMajor, replySub)).Byte(2).Byte(cell).Take());
      return;
    }
  } else if (kind == 3) {
    const uint8_t cell = BoxAt(request, 3);
    TBoxCell box = KeptBoxCell(c, sub, cell);
    if (box.Count == 0) return;
    --box.Count;
    KeepBoxCell(c, sub, cell, box);
    TMessageWriter used(BoxHead(kBoxItemMajor, replySub));
    used.Byte(3).Byte(cell);
    if (sub == 131) {
      c.Send(TMessageWriter(BoxHead(8, 1))
                 .Byte(25)
                 .Byte(1)
                 .Long(datwriters::kSampleBoxFoodRestore)
                 .Long(0)
                 .Take());
      used.Byte(BoxAt(request, 4)).Word(datwriters::kSampleBoxFoodRestore).Word(0);
    }
    c.Send(used.Take());
  }
}

// 23/126: the stone always works, one step higher (at most 12); 23/130: the pet's potential
// back to 0.
void AnswerPotential(std::string_view request, TPeerConnection& c, bool raise) {
  if (c.Vars["account"] != kDemoServicesAccount || request.size() < 4) return;
  const uint8_t slot = BoxAt(request, 2);
  const uint8_t target = BoxAt(request, 3);
  const uint16_t item = KeptBagItem(c, slot);
  if (item != (raise ? datwriters::kSamplePotentialStone : datwriters::kSamplePotentialReset))
    return;
  TakeBagPieces(c, slot, 1);
  std::string& kept = c.Vars["potential" + std::to_string(target)];
  const int potential = raise ? std::min((kept.empty() ? 0 : std::stoi(kept)) + 1, 12) : 0;
  kept = std::to_string(potential);
  TMessageWriter reply(BoxHead(kBoxItemMajor, raise ? 213 : 216));
  reply.Byte(1).Byte(target);
  if (raise) reply.Byte(static_cast<uint8_t>(potential));
  c.Send(reply.Take());
}

}  // namespace

void AddBoxRules(TDemoScript& script) {
  script.Game.On(kBoxLuckyBagMajor, 1, AnswerLuckyBag);
  script.Game.On(kBoxItemMajor, 131, [](std::string_view request, TPeerConnection& c) {
    AnswerBox(131, datwriters::kSamplePicnicBox, request, c);
  });
  script.Game.On(kBoxItemMajor, 132, [](std::string_view request, TPeerConnection& c) {
    AnswerBox(132, datwriters::kSampleExpBox, request, c);
  });
  script.Game.On(kBoxItemMajor, 126, [](std::string_view request, TPeerConnection& c) {
    AnswerPotential(request, c, true);
  });
  script.Game.On(kBoxItemMajor, 130, [](std::string_view request, TPeerConnection& c) {
    AnswerPotential(request, c, false);
  });
}

}  // namespace peer
