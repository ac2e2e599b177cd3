// The demo server's castle siege and battle royale: once the own player is shown, one step of
// the weekly events per loop step (the siege's five-minute warning and start, the castle's
// owner "晨星會", the attackers at the gate and the end; then the battle royale's start and
// end, its top three and the player's win count). The castle warehouse list (23/43, empty)
// comes at entry; items put into it (23/34) leave the bag (23/7) and come into the warehouse
// (23/44), items taken out (23/35) leave it (23/45) and come back into their bag slot (23/8).
// A walk to the town's castle spot takes the player into the first castle (scene 10065); on
// arrival the siege runs (70/1 kind 19), the structures get their labels (70/3, 70/7, 70/10)
// and the rejoin countdown starts (70/1 kind 11). A click on the castle's warehouse keeper
// plays his line (which names the holder), his next step sends the warehouse list (23/43)
// and opens the warehouse (23/46).
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "eventwriters/sample_castle.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"
#include "peer/SceneMessageWriters.h"
#include "support/big5_literal.h"

namespace peer {

// The peer is built in unity batches, where the files' unnamed namespaces are one: the names
// here are the siege's own.
namespace {

constexpr uint8_t kSiegeMajorCode = 70;
constexpr uint8_t kRoyaleMajorCode = 77;
constexpr uint8_t kSiegeItemMajor = 23;
constexpr int kSiegeWareSlots = 50;
constexpr uint8_t kSiegeEventMajor = 20;
constexpr size_t kSiegeWalkEnd = 7;
constexpr int32_t kSiegeCountdownSeconds = 30;
// The first castle's labels: two defence structures, a kind-2 and the kind-3 structure.
constexpr uint8_t kSiegeFirstCastle = 1;

std::string SiegeHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

std::string SiegeNotice(uint8_t kind) {
  return TMessageWriter(SiegeHead(kSiegeMajorCode, 1)).Byte(kind).Take();
}

std::vector<std::string> SiegeSteps() {
  TMessageWriter gate(SiegeHead(kSiegeMajorCode, 1));
  gate.Byte(21).Byte(2).String("夜鷹團"_b5).String("黑風寨"_b5);
  TMessageWriter ranking(SiegeHead(kRoyaleMajorCode, 2));
  ranking.Long(1).String("小明"_b5).Long(2).String("阿飛"_b5).String("Rex").Long(0);
  return {SiegeNotice(4),
          SiegeNotice(5),
          TMessageWriter(SiegeHead(kSiegeMajorCode, 1))
              .Byte(23)
              .String("晨星會"_b5)
              .Long(kDemoOrganId)
              .Take(),
          gate.Take(),
          SiegeNotice(7),
          TMessageWriter(SiegeHead(kRoyaleMajorCode, 1)).Byte(1).Take(),
          TMessageWriter(SiegeHead(kRoyaleMajorCode, 1)).Byte(3).Take(),
          ranking.Take(),
          TMessageWriter(SiegeHead(kRoyaleMajorCode, 3)).Word(kDemoRoyaleWins).Take()};
}

void SiegeStep(TPeerConnection& c) {
  const std::vector<std::string> steps = SiegeSteps();
  const size_t step = c.Vars["siegeStep"].empty() ? 0 : std::stoul(c.Vars["siegeStep"]);
  if (step >= steps.size()) return;
  c.Vars["siegeStep"] = std::to_string(step + 1);
  c.Send(steps[step]);
}

// A castle warehouse slot as the demo keeps it: "id count bagSlot", empty when free.
struct TWareKept {
  int Id = 0;
  int Count = 0;
  int BagSlot = 0;
};

TWareKept WareKept(TPeerConnection& c, int slot) {
  TWareKept k;
  const std::string& v = c.Vars["ware" + std::to_string(slot)];
  if (v.empty()) return k;
  const size_t a = v.find(' '), b = v.rfind(' ');
  k.Id = std::stoi(v.substr(0, a));
  k.Count = std::stoi(v.substr(a + 1, b - a - 1));
  k.BagSlot = std::stoi(v.substr(b + 1));
  return k;
}

int BagCount(TPeerConnection& c, int slot) {
  const std::string& v = c.Vars["bag" + std::to_string(slot)];
  const size_t space = v.find(' ');
  return space == std::string::npos ? 0 : std::stoi(v.substr(space + 1));
}

void PutIntoWare(std::string_view request, TPeerConnection& c) {
  for (size_t at = 2; at < request.size(); ++at) {
    const int slot = static_cast<uint8_t>(request[at]);
    const uint16_t id = KeptBagItem(c, slot);
    const int count = BagCount(c, slot);
    if (slot < 1 || slot > kSiegeWareSlots || id == 0 || count == 0) {
      c.Fail("23/34 names a bag slot without an item");
      continue;
    }
    int free = 0;
    for (int w = 1; w <= kSiegeWareSlots && free == 0; ++w)
      if (WareKept(c, w).Id == 0) free = w;
    if (free == 0) return;
    c.Vars["ware" + std::to_string(free)] =
        std::to_string(id) + " " + std::to_string(count) + " " + std::to_string(slot);
    c.Vars["bag" + std::to_string(slot)] = "0 0";
    c.Send(TMessageWriter(SiegeHead(kSiegeItemMajor, 7)).Word(id).Long(count).Take());
    c.Send(TMessageWriter(SiegeHead(kSiegeItemMajor, 44))
               .Word(id)
               .Byte(static_cast<uint8_t>(count))
               .Byte(0)
               .Byte(0)
               .Byte(0)
               .Take());
  }
}

void TakeOutOfWare(std::string_view request, TPeerConnection& c) {
  for (size_t at = 2; at < request.size(); ++at) {
    const int slot = static_cast<uint8_t>(request[at]);
    const TWareKept kept = slot >= 1 && slot <= kSiegeWareSlots ? WareKept(c, slot) : TWareKept{};
    if (kept.Id == 0) {
      c.Fail("23/35 names a warehouse slot without an item");
      continue;
    }
    c.Vars["ware" + std::to_string(slot)].clear();
    AddBagPieces(c, kept.BagSlot, static_cast<uint16_t>(kept.Id), kept.Count);
    c.Send(TMessageWriter(SiegeHead(kSiegeItemMajor, 45)).Byte(static_cast<uint8_t>(slot)).Take());
    TItemSpec item;
    item.Slot = static_cast<uint8_t>(kept.BagSlot);
    item.Id = static_cast<uint16_t>(kept.Id);
    item.Count = static_cast<uint16_t>(kept.Count);
    c.Send(ItemAddedMessage(item));
  }
}

TPeerRule SiegeEarlierRule(const TDemoScript& script, uint8_t major, uint8_t sub) {
  const TPeerRule* found = script.Game.Find(SiegeHead(major, sub));
  return found ? *found : TPeerRule{};
}

int32_t SiegeWordAt(std::string_view request, size_t at) {
  return static_cast<uint8_t>(request[at]) | static_cast<uint8_t>(request[at + 1]) << 8;
}

int32_t SiegeOwnId(TPeerConnection& c) {
  return c.Vars["own id"].empty() ? kDemoOwnId : std::stoi(c.Vars["own id"]);
}

// Castle, count, then each entry's slot and label.
std::string SiegeLabels(uint8_t sub, const std::vector<std::pair<uint8_t, std::string>>& labels) {
  TMessageWriter m(SiegeHead(kSiegeMajorCode, sub));
  m.Byte(kSiegeFirstCastle).Byte(static_cast<uint8_t>(labels.size()));
  for (const auto& [slot, label] : labels) m.Byte(slot).String(label);
  return m.Take();
}

void ArriveInCastle(TPeerConnection& c) {
  c.Vars["scene"] = "castle shown";
  c.Send(std::string("\x05\x04", 2));
  c.Send(SiegeNotice(19));
  c.Send(SiegeLabels(3, {{1, "東塔"_b5}, {2, "西塔"_b5}}));
  c.Send(SiegeLabels(7, {{1, "投石車一"_b5}}));
  c.Send(SiegeLabels(10, {{1, "正門"_b5}}));
  c.Send(
      TMessageWriter(SiegeHead(kSiegeMajorCode, 1)).Byte(11).Long(kSiegeCountdownSeconds).Take());
}

}  // namespace

void AddSiegeRules(TDemoScript& script) {
  const TPeerRule* found = script.Game.Find(std::string("\x5C\x00", 2));
  const TPeerRule shown = found ? *found : TPeerRule{};
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    // Only the siege account's town hears the siege: its events change every figure's pose
    // and the chat of the other roads.
    if (c.Vars["account"] != kDemoSiegeAccount) return;
    if (!entering || c.Vars["scene"] != "shown" || !c.Vars["siege started"].empty()) return;
    c.Vars["siege started"] = "yes";
    c.Send(SmallItemListMessage(43, {}));
    c.Every(kDemoLoopStepMs, SiegeStep);
  });
  // The castle spot of the town: into the first castle.
  const TPeerRule walked = SiegeEarlierRule(script, 6, 1);
  script.Game.On(6, 1, [walked](std::string_view request, TPeerConnection& c) {
    if (walked) walked(request, c);
    if (request.size() < kSiegeWalkEnd || c.Vars["scene"].starts_with("castle")) return;
    const int32_t x = SiegeWordAt(request, 3);
    const int32_t y = SiegeWordAt(request, 5);
    if (std::abs(x - eventwriters::kSampleCastleWalkX) > kDemoShopReach ||
        std::abs(y - eventwriters::kSampleCastleWalkY) > kDemoShopReach)
      return;
    c.Vars["scene"] = "castle";
    c.Send(SceneChangeMessage(SiegeOwnId(c), eventwriters::kSampleCastleScene,
                              eventwriters::kSampleCastleEntryX, eventwriters::kSampleCastleEntryY,
                              0, 0));
  });
  const TPeerRule arrived = SiegeEarlierRule(script, 12, 1);
  script.Game.On(12, 1, [arrived](std::string_view request, TPeerConnection& c) {
    if (c.Vars["scene"] != "castle") {
      if (arrived) arrived(request, c);
      return;
    }
    ArriveInCastle(c);
  });
  const TPeerRule click = SiegeEarlierRule(script, kSiegeEventMajor, 1);
  script.Game.On(kSiegeEventMajor, 1, [click](std::string_view request, TPeerConnection& c) {
    const bool keeper = c.Vars["scene"] == "castle shown" && request.size() >= 4 &&
                        SiegeWordAt(request, 2) == eventwriters::kSampleWareKeeperNpc;
    if (!keeper) {
      if (click) click(request, c);
      return;
    }
    c.Vars["ware keeper"] = "talk";
    c.Send(SiegeHead(kSiegeEventMajor, 7));
    c.Send(EventTalkStep(eventwriters::kSampleWareKeeperNpc, eventwriters::kSampleWareKeeperTalk));
  });
  const TPeerRule next = SiegeEarlierRule(script, kSiegeEventMajor, 6);
  script.Game.On(kSiegeEventMajor, 6, [next](std::string_view request, TPeerConnection& c) {
    if (c.Vars["ware keeper"] != "talk") {
      if (next) next(request, c);
      return;
    }
    c.Vars["ware keeper"].clear();
    c.Send(SiegeHead(kSiegeEventMajor, 8));
    std::vector<TItemSpec> kept;
    for (int slot = 1; slot <= kSiegeWareSlots; ++slot) {
      const TWareKept w = WareKept(c, slot);
      if (w.Id == 0) continue;
      TItemSpec item;
      item.Slot = static_cast<uint8_t>(slot);
      item.Id = static_cast<uint16_t>(w.Id);
      item.Count = static_cast<uint16_t>(w.Count);
      kept.push_back(item);
    }
    c.Send(SmallItemListMessage(43, kept));
    c.Send(SiegeHead(kSiegeItemMajor, 46));
  });
  script.Game.On(kSiegeItemMajor, 34, PutIntoWare);
  script.Game.On(kSiegeItemMajor, 35, TakeOutOfWare);
}

}  // namespace peer
