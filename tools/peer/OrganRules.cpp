// The demo server's organisations: "晨星會" led by a listed role, its emblem and the second
// organisation's, the name plates, the counters, an invitation accepted and an emblem upload.
#include <string>
#include <string_view>

#include "ensignwriters/ensign_writers.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

// Handles the organisation messages of major 39 and adds organisation data to the entry into a
// scene. The 63/2 rule marks the chosen role as member or not, the 92 rule sends data according to
// that mark, and the 39/x rules answer requests directly. What they share is kept per connection
// in c.Vars: the membership mark, the once-only flag, the last id that joined and the emblem
// version. The rules found for 63/2 and 92 are wrapped as they stand at registration, so
// AddOrganRules has to run after the rules it should extend.
constexpr uint8_t kOrganMajor = 39;
constexpr size_t kEnsignBytes = 288;
constexpr int kDeputyOther = 2;
constexpr int kMemberOthers[] = {4, 6};
constexpr int kOtherOrganOther = 1;

std::string Head(uint8_t sub) {
  return std::string{static_cast<char>(kOrganMajor), static_cast<char>(sub)};
}

// Every id other than kDemoOrganId gets the second organisation's name, so callers pass one of the
// two known ids.
std::string OrganName(int32_t orgId) {
  return orgId == kDemoOrganId ? std::string("晨星會"_b5) : std::string("夜鷹團"_b5);
}

std::string EnsignOf(int32_t orgId) {
  const auto labelled = ensignwriters::LabelledEnsigns();
  return labelled[orgId == kDemoOrganId ? 0 : 1].Bytes;
}

int32_t OwnId(TPeerConnection& c) {
  return c.Vars["own id"].empty() ? kDemoOwnId : std::stoi(c.Vars["own id"]);
}

// One member entry of 39/2: id, name, level and five look bytes, two look codes, the title,
// the VIP level, the contribution, the rights and five bytes that carry nothing.
void AddEntry(TMessageWriter& m, int32_t id, const std::string& name, bool mayInvite) {
  m.Long(id).String(name).Byte(10);
  for (int k = 0; k < 5; ++k) m.Byte(1);
  m.Long(1001001).Long(1001001).String("").Byte(0).Long(0);
  // Of these five rights bytes, only the second follows mayInvite; the rest stay 0.
  m.Byte(0).Byte(mayInvite ? 1 : 0).Byte(0).Byte(0).Byte(0);
  for (int k = 0; k < 5; ++k) m.Byte(0);
}

std::string WholeOrganisation(TPeerConnection& c) {
  TMessageWriter m(Head(2));
  m.String(OrganName(kDemoOrganId)).Byte(1).Byte(7);
  AddEntry(m, OwnId(c), DemoRoleName(), true);
  AddEntry(m, DemoOtherId(kDeputyOther), DemoOtherSpec(kDeputyOther).Name, true);
  for (const int other : kMemberOthers)
    AddEntry(m, DemoOtherId(other), DemoOtherSpec(other).Name, false);
  m.String("歡迎加入晨星會"_b5).Double(0).Double(46000.0).Byte(0);
  return m.Take();
}

void AddPlate(TMessageWriter& m, int32_t playerId, int32_t orgId) {
  m.Long(playerId).Long(orgId).String(OrganName(orgId));
}

// Builds one 39/9 with a plate per player. An unset "organ" counts as membership, because only the
// value "none" leaves the first four plates out.
std::string Plates(TPeerConnection& c) {
  TMessageWriter m(Head(9));
  if (c.Vars["organ"] != "none") {
    AddPlate(m, OwnId(c), kDemoOrganId);
    AddPlate(m, DemoOtherId(kDeputyOther), kDemoOrganId);
    for (const int other : kMemberOthers) AddPlate(m, DemoOtherId(other), kDemoOrganId);
  }
  AddPlate(m, DemoOtherId(kOtherOrganOther), kDemoOtherOrganId);
  // The id stored by the 39/2 rule, or empty when nobody has joined. Each join overwrites it, so
  // only the latest one is repeated here.
  for (const std::string& id : {c.Vars["organ joined"]})
    if (!id.empty()) AddPlate(m, std::stoi(id), kDemoOrganId);
  return m.Take();
}

// Sends one message per kind, with values derived from the kind so that each row can be told
// apart: kind 3 gets 300 in 39/21, 9 in 39/26 and 6 in 39/27.
void SendCounters(TPeerConnection& c) {
  for (int k = 1; k <= 7; ++k)
    c.Send(TMessageWriter(Head(21)).Byte(static_cast<uint8_t>(k)).Long(100 * k).Take());
  for (int k = 1; k <= 4; ++k)
    c.Send(TMessageWriter(Head(26)).Byte(static_cast<uint8_t>(k)).Long(3 * k).Take());
  for (int k = 1; k <= 7; ++k)
    c.Send(TMessageWriter(Head(27)).Byte(static_cast<uint8_t>(k)).Long(2 * k).Take());
}

}  // namespace

void AddOrganRules(TDemoScript& script) {
  // A role made in this demo belongs to no organisation.
  const TPeerRule* enter = script.Game.Find(std::string("\x3F\x02", 2));
  // Held by value and captured below, so the earlier rule can still be called after On registers
  // the new one; it stays empty if none was found.
  const TPeerRule enterRule = enter ? *enter : TPeerRule{};
  script.Game.On(63, 2, [enterRule](std::string_view request, TPeerConnection& c) {
    const std::string slot =
        request.size() >= 3 ? std::to_string(static_cast<uint8_t>(request[2])) : "";
    // Tests for the key itself, whatever its value: slot byte 2 looks for "record2". A request
    // under 3 bytes looks for plain "record".
    c.Vars["organ"] = c.Vars.contains("record" + slot) ? "none" : "member";
    if (enterRule) enterRule(request, c);
  });
  const TPeerRule* entered = script.Game.Find(std::string("\x5C\x00", 2));
  const TPeerRule scene = entered ? *entered : TPeerRule{};
  script.Game.On(92, kAnySub, [scene](std::string_view request, TPeerConnection& c) {
    // Read before the wrapped rule runs, since that rule may move "scene" on; the data goes out
    // only when "own" has become "shown".
    const bool entering = c.Vars["scene"] == "own";
    if (scene) scene(request, c);
    if (!entering || c.Vars["scene"] != "shown") return;
    // The emblem versions, the organisation and the counters go out once per connection, while the
    // plates below are sent again at each such entry.
    if (c.Vars["organ sent"].empty()) {
      c.Vars["organ sent"] = "yes";
      c.Send(TMessageWriter(Head(31))
                 .Long(kDemoOrganId)
                 .Byte(1)
                 .Long(kDemoOtherOrganId)
                 .Byte(1)
                 .Take());
      if (c.Vars["organ"] != "none") {
        c.Send(WholeOrganisation(c));
        SendCounters(c);
      }
    }
    c.Send(Plates(c));
  });
  script.Game.On(kOrganMajor, 19, [](std::string_view request, TPeerConnection& c) {
    TMessageWriter m(Head(32));
    // Reads ids of four bytes after the two-byte head and ignores a shorter tail: a 12-byte
    // request yields the ids at 2 and 6. Unknown ids are skipped, and the answer is sent even if
    // no id matched.
    for (size_t at = 2; at + 4 <= request.size(); at += 4) {
      const int32_t id = TBasicConnect::BinToLong(request.substr(at, 4));
      if (id != kDemoOrganId && id != kDemoOtherOrganId) continue;
      const std::string& version = c.Vars["ensign version " + std::to_string(id)];
      m.Long(id)
          .Byte(version.empty() ? 1 : static_cast<uint8_t>(std::stoi(version)))
          .Bytes(EnsignOf(id));
    }
    c.Send(m.Take());
  });
  script.Game.On(kOrganMajor, 2, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 6) return c.Fail("39/2 without an id");
    const int32_t id = TBasicConnect::BinToLong(request.substr(2, 4));
    c.Send(TMessageWriter(Head(4)).Long(id).Byte(1).Take());
    c.Send(TMessageWriter(Head(8)).Long(id).Take());
    // Kept so that Plates adds this player at later entries; the plate sent below covers the
    // present scene.
    c.Vars["organ joined"] = std::to_string(id);
    TMessageWriter plate(Head(9));
    AddPlate(plate, id, kDemoOrganId);
    c.Send(plate.Take());
  });
  script.Game.On(kOrganMajor, 18, [](std::string_view request, TPeerConnection& c) {
    if (request.size() != 2 + kEnsignBytes)
      return c.Fail("39/18 of " + std::to_string(request.size()) + " bytes");
    std::string& version = c.Vars["ensign version " + std::to_string(kDemoOrganId)];
    // An unset version counts as 1, so the first upload stores "2" and the next "3". The 39/19
    // rule reads the same key and reports the raised number.
    version = std::to_string((version.empty() ? 1 : std::stoi(version)) + 1);
    c.Send(TMessageWriter(Head(30))
               .Byte(static_cast<uint8_t>(std::stoi(version)))
               .Bytes(request.substr(2))
               .Take());
  });
}

}  // namespace peer
