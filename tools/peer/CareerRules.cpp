// The demo server's character services for the services role (account SVC01, any password):
// a level-30 role with the services bag (the career mirror and cloak, two raise items). The
// town's elder is its career master: its line, then the career choice (79/1) and the talk's
// end; a join (79/1) is answered by the career (5/23), the class and the level it drops to
// (8/1). The mission keeper is its points merchant: its line, then its question; OK opens
// the shop (80/1), Cancel asks for a level-up (20/58 action 3). The points asked for (34/1)
// come as 35/4; a purchase (80/1) is answered per row by 80/3 and the item (23/6); the
// level-up (80/2) by 80/6 and the new level. A raise item used (184/1) loses its piece (23/9)
// and is answered by its raise (184/3) and the raise levels (184/2).
#include <string>

#include "datwriters/sample_career_items.h"
#include "datwriters/sample_tables.h"
#include "eventwriters/sample_elder.h"
#include "eventwriters/sample_mission_keeper.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"

namespace peer {

namespace {

constexpr uint8_t kEventMajor = 20;
constexpr uint8_t kCareerMajor = 79;
constexpr uint8_t kShopMajor = 80;
constexpr uint8_t kRaiseMajor = 184;
// Codes of the answer 20/9, read from its byte 2: 20 opens the shop, 21 asks for the level-up. A
// different code gets no answer and leaves the question open.
constexpr uint8_t kServicesOk = 20;
constexpr uint8_t kServicesCancel = 21;
constexpr uint8_t kClassAttribute = 31;
constexpr uint8_t kLevelAttribute = 35;
constexpr uint8_t kLevelUpAction = 3;
// Points for one piece of row 1; a piece of row 2 costs a quarter of it, 10. Goods and Purchase
// each do this division, so keep it a multiple of 4 to avoid rounding.
constexpr int32_t kGoodsPrice = 40;
constexpr uint8_t kHerbsPerPack = 1;

// Builds the two-byte head of a message; the same string serves Before as the key of a rule.
std::string CareerHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

// Gives 0 past the end, so a cut request needs no length check in the callers: career 0 is
// refused, row 0 and count 0 are skipped. The cast keeps bytes from 128 up positive where char is
// signed.
uint8_t CareerAt(std::string_view request, size_t n) {
  return n < request.size() ? static_cast<uint8_t>(request[n]) : uint8_t{0};
}

bool ServicesRole(TPeerConnection& c) {
  return c.Vars["account"] == kDemoServicesAccount;
}

// Copies the rule now registered for the pair, or gives an empty one. It has to run before On for
// the same pair, because On replaces the entry; the new rule keeps the copy and passes on the
// requests that are not its own.
TPeerRule Before(const TDemoScript& script, uint8_t major, uint8_t sub) {
  const TPeerRule* found = script.Game.Find(CareerHead(major, sub));
  return found ? *found : TPeerRule{};
}

// An empty value gives the fallback, so points start at 1000 and the level at 30 without being
// stored at entry. std::stoi throws on text that is no number, so write these names with
// std::to_string.
int Number(TPeerConnection& c, const std::string& name, int fallback) {
  const std::string& value = c.Vars[name];
  return value.empty() ? fallback : std::stoi(value);
}

std::string Attribute(uint8_t code, int32_t value) {
  return TMessageWriter(CareerHead(8, 1)).Byte(code).Byte(1).Long(value).Long(0).Take();
}

// Reads the balance from Vars, so a caller that spends points must store the new balance first.
std::string Points(TPeerConnection& c) {
  return TMessageWriter(CareerHead(35, 4))
      .Long(Number(c, "points", kDemoServicesPoints))
      .Long(0)
      .Double(0)
      .Take();
}

// The event NPC of a click 20/1 (its index word), 0 for a cut request.
uint16_t ClickedNpc(std::string_view request) {
  // Bytes 0 and 1 are the head; the index takes bytes 2 and 3, low byte first: 4 then 1 gives 4 +
  // 256 = 260.
  if (request.size() < 4) return 0;
  return static_cast<uint16_t>(CareerAt(request, 2) | CareerAt(request, 3) << 8);
}

// Lists two rows, the herb at 40 and the potion at 10. A purchase names goods by their one-based
// row, so the order here must match GoodsOfRow and the price choice in Purchase.
void Goods(TPeerConnection& c) {
  c.Send(TMessageWriter(CareerHead(kShopMajor, 1))
             .Byte(2)
             .Word(datwriters::kSamplePointsHerb)
             .Long(kGoodsPrice)
             .Byte(kHerbsPerPack)
             .Word(datwriters::kSampleHpPotion)
             .Long(kGoodsPrice / 4)
             .Byte(0)
             .Take());
}

// 0 stands for a row the shop does not have.
uint16_t GoodsOfRow(int row) {
  if (row == 1) return datwriters::kSamplePointsHerb;
  if (row == 2) return datwriters::kSampleHpPotion;
  return 0;
}

// Byte 2 of the request is the number of rows; a pair of bytes follows for each, the shop row and
// the pieces wanted. The second pair (n = 1) is at bytes 5 and 6.
void Purchase(std::string_view request, TPeerConnection& c) {
  const int rows = CareerAt(request, 2);
  int points = Number(c, "points", kDemoServicesPoints);
  for (int n = 0; n < rows; ++n) {
    const int row = CareerAt(request, 3 + 2 * static_cast<size_t>(n));
    const int count = CareerAt(request, 4 + 2 * static_cast<size_t>(n));
    const uint16_t item = GoodsOfRow(row);
    // Skips unknown rows and also pairs beyond the end of a cut request, which CareerAt reads as
    // zeros.
    if (item == 0 || count == 0) continue;
    // Three pieces of row 1 cost 120, five of row 2 cost 50.
    const int cost = row == 1 ? kGoodsPrice * count : kGoodsPrice / 4 * count;
    if (cost > points) return c.Send(CareerHead(kShopMajor, 2));
    points -= cost;
    c.Send(TMessageWriter(CareerHead(kShopMajor, 3))
               .Word(item)
               .Long(cost)
               .Byte(static_cast<uint8_t>(count))
               .Take());
    TItemSpec gained;
    gained.Id = item;
    gained.Count = static_cast<uint16_t>(count);
    c.Send(GainedItemMessage(gained));
  }
  c.Vars["points"] = std::to_string(points);
}

// The price is the level to be reached: going from 30 to 31 costs 31 and leaves 969 of 1000
// points. With too few points only 80/7 goes out and nothing is stored.
void LevelUp(TPeerConnection& c) {
  const int level = Number(c, "level", kDemoServicesLevel);
  int points = Number(c, "points", kDemoServicesPoints);
  const int cost = level + 1;
  if (cost > points) return c.Send(CareerHead(kShopMajor, 7));
  points -= cost;
  // Stored before the answers, because Points reads the balance back from Vars.
  c.Vars["points"] = std::to_string(points);
  c.Vars["level"] = std::to_string(level + 1);
  c.Send(TMessageWriter(CareerHead(kShopMajor, 6)).Long(cost).Take());
  c.Send(Attribute(kLevelAttribute, level + 1));
  c.Send(Points(c));
}

// Accepts careers 1 to 6; anything else, including the 0 of a cut request, gets no answer and
// changes nothing.
void Join(std::string_view request, TPeerConnection& c) {
  const uint8_t career = CareerAt(request, 2);
  if (career < 1 || career > 6) return;
  // Takes the level modulo 100 and adds 1: 30 becomes 31, 100 becomes 1, 130 becomes 31. The
  // result is stored, so LevelUp goes on from it.
  const int level = Number(c, "level", kDemoServicesLevel) % 100 + 1;
  c.Vars["level"] = std::to_string(level);
  c.Send(TMessageWriter(CareerHead(5, 23)).Long(kDemoOwnId).Byte(career).Take());
  c.Send(Attribute(kClassAttribute, career));
  c.Send(Attribute(kLevelAttribute, level));
}

void Raise(std::string_view request, TPeerConnection& c) {
  const int slot = CareerAt(request, 2);
  // Read before the piece is taken, as taking the last one can leave the slot empty.
  const uint16_t item = KeptBagItem(c, slot);
  if (item < datwriters::kSampleAtkRaise || item > datwriters::kSampleAtkRaise + 5) return;
  TakeBagPieces(c, slot, 1);
  // Relies on the raise items having consecutive ids from kSampleAtkRaise on: the first id is kind
  // 1, the third kind 3. The kind also names the counter in Vars, such as raise3.
  const uint8_t kind = static_cast<uint8_t>(item - datwriters::kSampleAtkRaise + 1);
  const std::string counter = "raise" + std::to_string(kind);
  // Each use adds 2 to the kind's total: 0, 2, 4. Below, 184/3 carries the amount just gained and
  // 184/2 the totals.
  const int raised = Number(c, counter, 0) + kDemoRaiseAmount;
  c.Vars[counter] = std::to_string(raised);
  c.Send(TMessageWriter(CareerHead(kRaiseMajor, 3)).Byte(kind).Byte(kDemoRaiseAmount).Take());
  TMessageWriter levels(CareerHead(kRaiseMajor, 2));
  // Kinds 1 to 5 go out together, with 0 for one not raised yet.
  for (uint8_t k = 1; k <= 5; ++k)
    levels.Byte(k).Byte(static_cast<uint8_t>(Number(c, "raise" + std::to_string(k), 0)));
  c.Send(levels.Take());
}

// Wraps the entry 63/2 and the points request 34/1: the services role is answered here, other
// accounts by the rule registered earlier, if there is one. Those earlier rules must be in the
// script before this runs.
void AddServicesRole(TDemoScript& script) {
  const TPeerRule enter = Before(script, 63, 2);
  script.Game.On(63, 2, [enter](std::string_view request, TPeerConnection& c) {
    if (!ServicesRole(c)) {
      if (enter) enter(request, c);
      return;
    }
    EnterWorld(c, DemoRoleName());
    // Has to follow EnterWorld, which brings in the player this attribute belongs to.
    c.Send(Attribute(kLevelAttribute, kDemoServicesLevel));
  });
  const TPeerRule points = Before(script, 34, 1);
  script.Game.On(34, 1, [points](std::string_view request, TPeerConnection& c) {
    if (!ServicesRole(c)) {
      if (points) points(request, c);
      return;
    }
    c.Send(Points(c));
  });
}

// Keeps the state of both talks in Vars["services"]. A click sets master or merchant; the
// next-step request 20/6 turns merchant into asked; the answer 20/9 turns asked into shop or
// level; 20/6 in master, shop or level clears the state and ends the talk with 20/8. In other
// states 20/6 and 20/9 go to the rule registered earlier.
void AddMasterAndMerchant(TDemoScript& script) {
  const TPeerRule click = Before(script, kEventMajor, 1);
  script.Game.On(kEventMajor, 1, [click](std::string_view request, TPeerConnection& c) {
    const uint16_t npc = ClickedNpc(request);
    const bool master = npc == eventwriters::kSampleElderNpc;
    const bool merchant = npc == eventwriters::kSampleMissionKeeperNpc;
    if (!ServicesRole(c) || (!master && !merchant)) {
      if (click) click(request, c);
      return;
    }
    // Overwrites what an unfinished talk left, so a new click starts from the first line again.
    c.Vars["services"] = master ? "master" : "merchant";
    c.Send(CareerHead(kEventMajor, 7));
    c.Send(master ? EventTalkStep(npc, eventwriters::kSampleElderTalk)
                  : EventTalkStep(npc, eventwriters::kSampleMissionKeeperTalk));
  });
  const TPeerRule next = Before(script, kEventMajor, 6);
  script.Game.On(kEventMajor, 6, [next](std::string_view request, TPeerConnection& c) {
    // Empty for other accounts, which therefore fall through the checks to the earlier rule.
    const std::string state = ServicesRole(c) ? c.Vars["services"] : std::string();
    if (state == "master") {
      c.Vars["services"].clear();
      // The talk ends right after the choice is sent; the join comes later as a 79/1 request of
      // its own, answered by the rule in AddCareerRules.
      c.Send(CareerHead(kCareerMajor, 1));
      c.Send(CareerHead(kEventMajor, 8));
      return;
    }
    if (state == "merchant") {
      c.Vars["services"] = "asked";
      c.Send(EventQuestionStep(eventwriters::kSampleMissionKeeperNpc,
                               eventwriters::kSampleMissionKeeperMenu));
      return;
    }
    // Both answers to the merchant's question end here, at the 20/6 that follows the shop or the
    // level-up prompt.
    if (state == "shop" || state == "level") {
      c.Vars["services"].clear();
      c.Send(CareerHead(kEventMajor, 8));
      return;
    }
    if (next) next(request, c);
  });
  const TPeerRule answer = Before(script, kEventMajor, 9);
  script.Game.On(kEventMajor, 9, [answer](std::string_view request, TPeerConnection& c) {
    if (!ServicesRole(c) || c.Vars["services"] != "asked") {
      if (answer) answer(request, c);
      return;
    }
    const uint8_t code = CareerAt(request, 2);
    if (code == kServicesOk) {
      c.Vars["services"] = "shop";
      Goods(c);
    } else if (code == kServicesCancel) {
      // No points are taken yet; they and the level change when the client sends 80/2.
      c.Vars["services"] = "level";
      c.Send(TMessageWriter(CareerHead(kEventMajor, 58)).Byte(kLevelUpAction).Take());
    }
  });
}

}  // namespace

// Requests name a piece by its slot, so a new entry needs a slot no other entry uses; the gas item
// therefore has two entries with a slot each.
std::vector<TItemSpec> ServicesBag() {
  using namespace datwriters;
  // The condition stays 0 unless given; the worn coat is the one entry that gives it.
  const auto bagged = [](uint8_t slot, uint16_t id, uint16_t count, uint8_t condition = 0) {
    TItemSpec item;
    item.Slot = slot;
    item.Id = id;
    item.Count = count;
    item.Condition = condition;
    return item;
  };
  return {
      bagged(1, kSampleHpPotion, 10),
      bagged(kSampleMirrorSlot, kSampleCareerMirror, 1),
      bagged(kSampleCloakSlot, kSampleCareerCloak, 1),
      bagged(kSampleAtkRaiseSlot, kSampleAtkRaise, 2),
      bagged(kSampleSpdRaiseSlot, kSampleSpdRaise, 2),
      bagged(kSampleRepairToolSlot, kSampleRepairTool, 1),
      bagged(kSampleWornCoatSlot, kSampleWornCoat, 1, kSampleWornCoatCondition),
      bagged(kSampleRenameSlot, kSampleRenameItem, 1),
      bagged(kSampleHairDyeSlot, kSampleHairDye, 1),
      bagged(kSampleStyleBookSlot, kSampleStyleBook, 1),
      bagged(kSampleChaosCrystalSlot, kSampleChaosCrystal, kSampleChaosCrystalCount),
      bagged(kSampleCrystalPieceSlot, kSampleCrystalPiece, 1),
      bagged(kSampleQueryItemSlot, kSampleQueryItem, 1),
      bagged(kSamplePicnicBoxSlot, kSamplePicnicBox, 1),
      bagged(kSampleExpBoxSlot, kSampleExpBox, 1),
      bagged(kSampleBoxFoodSlot, kSampleBoxFood, kSampleBoxFoodCount),
      bagged(kSampleBoxDoublerSlot, kSampleBoxDoubler, 1),
      bagged(kSampleCachedLuckyBagSlot, kSampleCachedLuckyBag, 1),
      bagged(kSamplePotentialStoneSlot, kSamplePotentialStone, kSamplePotentialStoneCount),
      bagged(kSamplePotentialResetSlot, kSamplePotentialReset, 1),
      bagged(kSampleRemoteControlSlot, kSampleRemoteControl, 1),
      bagged(kSampleGasSlotA, kSampleGasItem, 1),
      bagged(kSampleGasSlotB, kSampleGasItem, 1),
      bagged(kSampleMemoryCardSlot, kSampleMemoryCard, 1),
      bagged(kSampleBlessBalloonSlot, kSampleBlessBalloon, 1),
      bagged(kSampleTransformSlot, kSampleTransformItem, 1),
      bagged(kSampleCollectionBookSlot, kSampleCollectionBook, 1),
      bagged(kSampleBlueprintSlot, kSampleBlueprint, 1),
      bagged(kSampleLookItemSlot, kSampleLookItem, 1),
      bagged(kSampleChallengeTicketSlot, kSampleChallengeTicket, 1),
  };
}

// The rules for majors 79, 80 and 184 do not call an earlier rule, so other accounts get no answer
// to them. A pair's meaning depends on its direction: 80/1 from the server opens the shop and from
// the client buys; 80/2 from the client asks for a level and from the server refuses a purchase.
void AddCareerRules(TDemoScript& script) {
  AddServicesRole(script);
  AddMasterAndMerchant(script);
  script.Game.On(kCareerMajor, 1, [](std::string_view request, TPeerConnection& c) {
    if (ServicesRole(c)) Join(request, c);
  });
  // The change keeps the level; the mirror and the cloak are used up.
  script.Game.On(kCareerMajor, 2, [](std::string_view request, TPeerConnection& c) {
    // Byte 2 is the career, bytes 3 and 4 are the bag slots that lose a piece.
    const uint8_t career = CareerAt(request, 2);
    // Checked before any piece is taken, so a refused change uses up nothing.
    if (!ServicesRole(c) || career < 1 || career > 6) return;
    TakeBagPieces(c, CareerAt(request, 3), 1);
    TakeBagPieces(c, CareerAt(request, 4), 1);
    c.Send(TMessageWriter(CareerHead(5, 23)).Long(kDemoOwnId).Byte(career).Take());
    c.Send(Attribute(kClassAttribute, career));
  });
  script.Game.On(kShopMajor, 1, [](std::string_view request, TPeerConnection& c) {
    if (ServicesRole(c)) Purchase(request, c);
  });
  // The request's content is not read: one 80/2 buys one level at the price LevelUp works out.
  script.Game.On(kShopMajor, 2, [](std::string_view, TPeerConnection& c) {
    if (ServicesRole(c)) LevelUp(c);
  });
  script.Game.On(kShopMajor, 3, [](std::string_view, TPeerConnection& c) {
    // The demo role has no fighting pet to raise.
    if (ServicesRole(c)) c.Send(CareerHead(kShopMajor, 8));
  });
  script.Game.On(kRaiseMajor, 1, [](std::string_view request, TPeerConnection& c) {
    if (ServicesRole(c)) Raise(request, c);
  });
}

}  // namespace peer
