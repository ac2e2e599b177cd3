// The demo server's vehicles: after the entry three vehicles stand parked by the stable
// (23/102); the first walk report whose target lies beside the stable brings the bag's cart
// (23/x gain into kSampleVehicleSlot) and seats the first other in its own cart (23/115).
// The cart put out from the bag (15/9) stands beside the player (15/12), is boarded (15/7
// answered by 15/10), left standing where the player is (15/8 answered by 15/11, then 15/12)
// and recalled (15/10 answered by 15/13).
#include <string>

#include "datwriters/sample_tables.h"
#include "datwriters/traffic_setting_writer.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"

namespace peer {

namespace {

// The last byte read is at index 6: x fills bytes 3 and 4 and y bytes 5 and 6, so a report needs
// at least 7 bytes.
constexpr size_t kVehicleRulesTargetEnd = 7;
constexpr size_t kVehicleFieldsEnd = 5;  // sub, bag slot, item id
// Added to x only, so a vehicle that was just put out does not stand on the player's own spot.
constexpr int32_t kPutOutReach = 40;

// Reads a little-endian word: the bytes 34 12 (hex) give 0x1234. The casts to uint8_t keep bytes
// from 0x80 up from being sign-extended into the other half. There is no bounds check, so callers
// test the message size first.
uint16_t VehicleRulesWordAt(std::string_view message, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(message[at]) |
                               static_cast<uint8_t>(message[at + 1]) << 8);
}

// An empty variable means that nothing was stored yet and gives the fallback. std::stoi throws on
// text that is no number, so these variables must hold only what std::to_string wrote.
int32_t VarOr(TPeerConnection& c, const char* name, int32_t otherwise) {
  const std::string& value = c.Vars[name];
  return value.empty() ? otherwise : std::stoi(value);
}

struct TParked {
  uint8_t Slot;
  int Other;
  uint16_t ItemId;
  int32_t X;
  int32_t Y;
};

const TParked kParked[] = {
    {1, 2, datwriters::kSampleVehicle, kDemoStableX - 120, kDemoStableY + 60},
    {2, 3, datwriters::kSampleCoachVehicle, kDemoStableX, kDemoStableY + 90},
    {3, 4, datwriters::kSampleCartItem, kDemoStableX + 130, kDemoStableY + 60},
};

// Shared by the put-out and the leave answers, so that both lay the fields out alike. The explicit
// length 1 builds the one-byte major code, to which the sub-code is appended.
std::string PlacedMessage(uint8_t sub, uint8_t bagSlot, uint16_t itemId, int32_t x, int32_t y) {
  return TMessageWriter(std::string("\x0F", 1) + static_cast<char>(sub))
      .Byte(bagSlot)
      .Long(kDemoOwnId)
      .Word(itemId)
      .Long(x)
      .Long(y)
      .Take();
}

}  // namespace

// A square around the stable with its edges included: a point exactly kDemoStableReach away on
// either axis still counts as beside it.
bool BesideDemoStable(int32_t x, int32_t y) {
  return x >= kDemoStableX - kDemoStableReach && x <= kDemoStableX + kDemoStableReach &&
         y >= kDemoStableY - kDemoStableReach && y <= kDemoStableY + kDemoStableReach;
}

// Wraps the rules already registered for 92 and 6/1, so it has to run after the functions that add
// them; a rule that is not found is simply left out. Each found rule is copied into its lambda,
// which then does not depend on the pointer from Find.
void AddVehicleRules(TDemoScript& script) {
  const TPeerRule* entered = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule scene = entered ? *entered : TPeerRule{};
  script.Game.On(92, kAnySub, [scene](std::string_view request, TPeerConnection& c) {
    // Read before the wrapped rule runs, because that rule may move the scene from "own" to
    // "shown"; only the request that makes this change parks the vehicles.
    const bool entering = c.Vars["scene"] == "own";
    if (scene) scene(request, c);
    if (!entering || c.Vars["scene"] != "shown" || c.Vars["vehicles"] == "parked") return;
    c.Vars["vehicles"] = "parked";
    TMessageWriter parked(std::string("\x17\x66", 2));
    // The records follow one another in one message, with no count written before them.
    for (const TParked& p : kParked)
      parked.Byte(p.Slot).Long(DemoOtherId(p.Other)).Word(p.ItemId).Long(p.X).Long(p.Y).Byte(1);
    c.Send(parked.Take());
  });
  const TPeerRule* walkFound = script.Game.Find(std::string("\x06\x01", 2));
  TPeerRule walk = walkFound ? *walkFound : TPeerRule{};
  script.Game.On(6, 1, [walk](std::string_view request, TPeerConnection& c) {
    if (walk) walk(request, c);
    // A short report has already gone to the wrapped rule; here it leaves the stored position as
    // it was.
    if (request.size() < kVehicleRulesTargetEnd) return;
    const int32_t x = VehicleRulesWordAt(request, 3), y = VehicleRulesWordAt(request, 5);
    // Stored before the stable test, so every report that is long enough updates the position
    // which the 15/9 and 15/8 answers use, even after the stable was visited.
    c.Vars["vehicle x"] = std::to_string(x);
    c.Vars["vehicle y"] = std::to_string(y);
    if (c.Vars["stable"] == "visited" || !BesideDemoStable(x, y)) return;
    c.Vars["stable"] = "visited";
    TItemSpec cart;
    cart.Slot = datwriters::kSampleVehicleSlot;
    cart.Id = datwriters::kSampleVehicle;
    c.Send(GainedItemMessage(cart));
    c.Send(TMessageWriter(std::string("\x17\x73", 2))
               .Long(DemoOtherId(kDemoVehicleRider))
               .Word(datwriters::kSampleVehicle)
               .Take());
  });
  // Put out beside the player; boarded; left standing where the player is; recalled.
  script.Game.On(15, 9, [](std::string_view request, TPeerConnection& c) {
    // With a last walk target of 500/300 the vehicle is placed at 540/300. Before any walk report
    // the stable's coordinates stand in for the target.
    if (request.size() < kVehicleFieldsEnd) return;
    c.Send(PlacedMessage(12, static_cast<uint8_t>(request[2]), VehicleRulesWordAt(request, 3),
                         VarOr(c, "vehicle x", kDemoStableX) + kPutOutReach,
                         VarOr(c, "vehicle y", kDemoStableY)));
  });
  // Slot and item id are echoed from the request without a look at the bag, and no position is
  // sent.
  script.Game.On(15, 7, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < kVehicleFieldsEnd) return;
    c.Send(TMessageWriter(std::string("\x0F\x0A", 2))
               .Byte(static_cast<uint8_t>(request[2]))
               .Long(kDemoOwnId)
               .Word(VehicleRulesWordAt(request, 3))
               .Take());
  });
  script.Game.On(15, 8, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < kVehicleFieldsEnd) return;
    const auto bagSlot = static_cast<uint8_t>(request[2]);
    c.Send(TMessageWriter(std::string("\x0F\x0B", 2)).Byte(bagSlot).Long(kDemoOwnId).Take());
    // Uses the stored walk target without kPutOutReach, since the vehicle stays where the player
    // gets off.
    c.Send(PlacedMessage(12, bagSlot, VehicleRulesWordAt(request, 3),
                         VarOr(c, "vehicle x", kDemoStableX), VarOr(c, "vehicle y", kDemoStableY)));
  });
  script.Game.On(15, 10, [](std::string_view request, TPeerConnection& c) {
    // The item id must be present although the answer carries only the slot.
    if (request.size() < kVehicleFieldsEnd) return;
    c.Send(
        TMessageWriter(std::string("\x0F\x0D", 2)).Byte(static_cast<uint8_t>(request[2])).Take());
  });
}

}  // namespace peer
