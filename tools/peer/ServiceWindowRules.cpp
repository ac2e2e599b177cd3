// The demo server's item service windows for the services role (account SVC01): a repair
// (23/84) mends the piece (its condition back to new, 23/140 kind 1); a rename item's use
// (23/181) opens the rename window (23/179 value 1) and the rename (10/4) is granted (10/4
// result 0) and takes the item; a dye (23/38) comes back as the player's new look number
// (23/53) and takes the dye. The rename's grant is followed by the new name (10/5). A style
// book's use (23/94) opens the tent style window (23/159), whose choice (65/12) is answered by
// the own tent's new styles (65/14) and takes the book;
// a crystal setting (23/127) always succeeds (23/214 with the count one higher) and takes a
// crystal; a material query (23/103) answers two numbers and three materials (23/166). The
// transformation rice ball's use (23/114 variant 1) is answered by the transformation (23/207
// kind 1 result 1) and the wolf's look (5/5), the time question (variant 2) by 125 minutes
// left (23/207 kind 2), the end (variant 4) by result 2 and the own look back. The entry
// brings the collection book's keys 1, 2 and 9 (53/10).
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "datwriters/sample_career_items.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/FightMessageWriters.h"
#include "peer/PlayerStateWriters.h"

namespace peer {

namespace {

constexpr uint8_t kItemMajor = 23;
constexpr uint8_t kNameMajor = 10;
constexpr uint8_t kServiceTentMajor = 65;
constexpr uint8_t kBagPlace = 1;
// The look number the demo role enters with (its first look group).
constexpr int32_t kEnteredLook = 1001001;

std::string ServiceHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

uint8_t ServiceAt(std::string_view request, size_t n) {
  return n < request.size() ? static_cast<uint8_t>(request[n]) : uint8_t{0};
}

bool ServicesAccount(TPeerConnection& c) {
  return c.Vars["account"] == kDemoServicesAccount;
}

// Answers the services role's requests of major/sub with `rule`; others keep the earlier rule.
void OnServices(TDemoScript& script, uint8_t major, uint8_t sub, TPeerRule rule) {
  const TPeerRule* found = script.Game.Find(ServiceHead(major, sub));
  const TPeerRule before = found ? *found : TPeerRule{};
  script.Game.On(major, sub, [before, rule](std::string_view request, TPeerConnection& c) {
    if (ServicesAccount(c)) return rule(request, c);
    if (before) before(request, c);
  });
}

void Repair(std::string_view request, TPeerConnection& c) {
  if (request.size() < 6) return;
  const uint8_t piece = ServiceAt(request, 4);
  const uint8_t tool = ServiceAt(request, 5);
  if (KeptBagItem(c, tool) != datwriters::kSampleRepairTool || KeptBagItem(c, piece) == 0) return;
  c.Send(TMessageWriter(ServiceHead(kItemMajor, 140))
             .Byte(1)
             .Byte(kBagPlace)
             .Byte(piece)
             .Long(0)
             .Take());
}

void Rename(std::string_view request, TPeerConnection& c) {
  if (request.size() < 7) return;
  const int slot = ServiceAt(request, 2);
  if (KeptBagItem(c, slot) != datwriters::kSampleRenameItem) return;
  TakeBagPieces(c, slot, 1);
  c.Send(TMessageWriter(ServiceHead(kNameMajor, 4)).Byte(0).Take());
  const std::string_view name = request.substr(6);
  c.Send(TMessageWriter(ServiceHead(kNameMajor, 5)).Long(kDemoOwnId).String(name).Take());
}

void Dye(std::string_view request, TPeerConnection& c) {
  if (request.size() < 6) return;
  const int slot = ServiceAt(request, 2);
  if (KeptBagItem(c, slot) != datwriters::kSampleHairDye) return;
  int32_t colour = 0;
  for (size_t n = 3; n < 6; ++n) colour = colour * 10 + std::min<int32_t>(ServiceAt(request, n), 9);
  // The hair's three digits are the middle triple of the first look group.
  const int32_t look = kEnteredLook / 1000000 * 1000000 + colour * 1000 + kEnteredLook % 1000;
  TakeBagPieces(c, slot, 1);
  c.Send(TMessageWriter(ServiceHead(kItemMajor, 53)).Long(kDemoOwnId).Long(look).Take());
}

void StyleBook(std::string_view request, TPeerConnection& c) {
  if (request.size() < 4) return;
  const uint8_t slot = ServiceAt(request, 2);
  if (KeptBagItem(c, slot) != datwriters::kSampleStyleBook) return;
  c.Send(
      TMessageWriter(ServiceHead(kItemMajor, 159)).Byte(slot).Byte(ServiceAt(request, 3)).Take());
}

// 65/12: style, book slot, family. Family 1 is the plain tent's first style byte; the others
// the second.
void ServiceTentStyle(std::string_view request, TPeerConnection& c) {
  if (request.size() < 5) return;
  const uint8_t style = ServiceAt(request, 2);
  const uint8_t slot = ServiceAt(request, 3);
  const uint8_t family = ServiceAt(request, 4);
  if (KeptBagItem(c, slot) != datwriters::kSampleStyleBook) return;
  TakeBagPieces(c, slot, 1);
  const uint8_t first = family == 1 ? style : uint8_t{1};
  const uint8_t second = family == 1 ? uint8_t{0} : style;
  c.Send(TMessageWriter(ServiceHead(kServiceTentMajor, 14))
             .Long(kDemoOwnId)
             .Byte(first)
             .Byte(second)
             .Take());
}

void ServiceTransform(std::string_view request, TPeerConnection& c) {
  const uint8_t variant = ServiceAt(request, 2);
  const auto result = [&c](uint8_t kind, uint8_t value) {
    c.Send(TMessageWriter(ServiceHead(kItemMajor, 207)).Byte(kind).Byte(value).Take());
  };
  switch (variant) {
    case 1: {
      const uint8_t slot = ServiceAt(request, 3);
      if (KeptBagItem(c, slot) != datwriters::kSampleTransformItem) return;
      TakeBagPieces(c, slot, 1);
      result(1, 1);
      c.Send(TransformMessage(kDemoOwnId, datwriters::kSampleTransformLook));
      return;
    }
    case 2:
      c.Send(TMessageWriter(ServiceHead(kItemMajor, 207))
                 .Byte(2)
                 .Word(datwriters::kSampleTransformMinutes)
                 .Take());
      return;
    case 4:
      result(1, 2);
      c.Send(TransformMessage(kDemoOwnId, 0));
      return;
    default:
      return;
  }
}

// The inlay code of a piece holding `count` crystals: two runs of sixteen codes.
uint16_t CrystalCode(int count) {
  return static_cast<uint16_t>(count <= 16 ? 61062 + count : 61083 + (count - 16));
}

void SetCrystal(std::string_view request, TPeerConnection& c) {
  if (request.size() < 4) return;
  const uint8_t piece = ServiceAt(request, 2);
  const uint8_t crystal = ServiceAt(request, 3);
  if (KeptBagItem(c, piece) != datwriters::kSampleCrystalPiece ||
      KeptBagItem(c, crystal) != datwriters::kSampleChaosCrystal)
    return;
  std::string& kept = c.Vars["crystals"];
  const int count = kept.empty() ? 1 : std::min(std::stoi(kept) + 1, 32);
  kept = std::to_string(count);
  TakeBagPieces(c, crystal, 1);
  c.Send(TMessageWriter(ServiceHead(kItemMajor, 214))
             .Byte(1)
             .Byte(static_cast<uint8_t>(count))
             .Byte(piece)
             .Word(CrystalCode(count))
             .Take());
}

void QueryMaterials(std::string_view request, TPeerConnection& c) {
  if (request.size() < 7) return;
  const uint8_t paid = ServiceAt(request, 6);
  if (KeptBagItem(c, paid) != datwriters::kSampleQueryItem) return;
  TakeBagPieces(c, paid, 1);
  // Iron, wood and crystal.
  c.Send(TMessageWriter(ServiceHead(kItemMajor, 166))
             .Byte(1)
             .Byte(3)
             .Byte(1)
             .Byte(17)
             .Byte(18)
             .Byte(68)
             .Take());
}

}  // namespace

void AddServiceWindowRules(TDemoScript& script) {
  OnServices(script, kItemMajor, 84, Repair);
  OnServices(script, kItemMajor, 181, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(ServiceHead(kItemMajor, 179)).Byte(1).Take());
  });
  OnServices(script, kNameMajor, 4, Rename);
  OnServices(script, kItemMajor, 38, Dye);
  OnServices(script, kItemMajor, 94, StyleBook);
  OnServices(script, kServiceTentMajor, 12, ServiceTentStyle);
  OnServices(script, kItemMajor, 127, SetCrystal);
  OnServices(script, kItemMajor, 103, QueryMaterials);
  OnServices(script, kItemMajor, 114, ServiceTransform);
  // After the entry's own messages: keys 1 and 2 (group 1), key 9 (group 2).
  const TPeerRule* enterFound = script.Game.Find(ServiceHead(63, 2));
  const TPeerRule enter = enterFound ? *enterFound : TPeerRule{};
  script.Game.On(63, 2, [enter](std::string_view request, TPeerConnection& c) {
    if (enter) enter(request, c);
    if (ServicesAccount(c)) c.Send(CollectionBitsMessage({{1, 0x03}, {2, 0x01}}));
  });
}

}  // namespace peer
