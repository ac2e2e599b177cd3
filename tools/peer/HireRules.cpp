// The demo server's levelling for hire and blessing balloon for the services role (account
// SVC01): on entry the role's online time is enough (25/44 code 2); a hire of one of the
// town's others is answered with the result (23/104 action 3 code 18), the card's capacity
// (22), the contract on the card (2) and the leveller's data (14); a cancel (5) ends it (6),
// and then the next of the town's others asks the role to level for him (1); accepting (2)
// binds the role's card as a leveller's (4 kind 2) and fills the memory card's first row
// with that hirer (13); a balloon (23/129) is accepted (23/215 kind 0) and announced (kind 4).
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "datwriters/sample_career_items.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/SceneMessageWriters.h"

namespace peer {

namespace {

constexpr uint8_t kHireItemMajor = 23;
constexpr uint8_t kHireActionSub = 104;
constexpr uint8_t kBalloonSendSub = 129;
constexpr uint8_t kBalloonAnswerSub = 215;
constexpr int32_t kHireLook1 = 111111111;
constexpr int32_t kHireLook5 = 555555555;
constexpr const char* kHireSlotVar = "hire_slot";
constexpr const char* kHireAskedVar = "hire_asked";
// The other who asks the role for a hire once the role's own hire is cancelled.
constexpr int kHireAsker = 2;
constexpr int32_t kHireRowExp = 100;
constexpr uint8_t kHireRowExpansions = 3;

bool HireRole(TPeerConnection& c) {
  return c.Vars["account"] == kDemoServicesAccount;
}

TMessageWriter HireHead(uint8_t action) {
  return TMessageWriter(
             std::string{static_cast<char>(kHireItemMajor), static_cast<char>(kHireActionSub)})
      .Byte(action);
}

uint8_t HireByte(std::string_view m, size_t at) {
  return at < m.size() ? static_cast<uint8_t>(m[at]) : 0;
}

int32_t HireLong(std::string_view m, size_t at) {
  if (at + 4 > m.size()) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(HireByte(m, at)) |
                              static_cast<uint32_t>(HireByte(m, at + 1)) << 8 |
                              static_cast<uint32_t>(HireByte(m, at + 2)) << 16 |
                              static_cast<uint32_t>(HireByte(m, at + 3)) << 24);
}

// The leveller of a hire: one of the town's others.
int HireOther(int32_t id) {
  for (int other = 1; other <= kDemoOthers; ++other)
    if (DemoOtherId(other) == id) return other;
  return 0;
}

// The asker's contract on the role's card: the card bound as a leveller's, and the first
// row of the memory card with the hirer.
void HireRowOfAsker(TPeerConnection& c) {
  const TPlayerSpec hirer = DemoOtherSpec(kHireAsker);
  c.Send(HireHead(4).Byte(2).Byte(datwriters::kSampleMemoryCardSlot).Take());
  const std::string caption1 = "Lv";
  const std::string caption2 = "demo";
  c.Send(HireHead(13)
             .Long(kDemoOwnId)
             .Byte(1)
             .Long(kHireRowExp)
             .Byte(1)
             .Long(hirer.Id)
             .Byte(hirer.Level)
             .Byte(hirer.Element)
             .Byte(0)
             .Byte(hirer.Look1)
             .Byte(hirer.BodyType)
             .Long(kHireLook1)
             .Long(kHireLook5)
             .Byte(static_cast<uint8_t>(hirer.Name.size()))
             .Bytes(hirer.Name)
             .Byte(static_cast<uint8_t>(caption1.size()))
             .Bytes(caption1)
             .Byte(static_cast<uint8_t>(caption2.size()))
             .Bytes(caption2)
             .Byte(kHireRowExpansions)
             .Take());
}

// 23/104 after the major and sub: the action byte, then its fields.
void Hire(std::string_view request, TPeerConnection& c) {
  const uint8_t action = HireByte(request, 2);
  if (action == 1) {
    const int32_t leveller = HireLong(request, 3);
    const uint8_t slot = HireByte(request, 7);
    if (HireOther(leveller) == 0) return c.Send(HireHead(3).Byte(9).Take());
    c.Vars[kHireSlotVar] = std::to_string(slot);
    c.Send(HireHead(3).Byte(18).Take());
    c.Send(HireHead(22).Long(kDemoOwnId).Byte(0).Byte(0).Take());
    c.Send(HireHead(2)
               .Long(kDemoOwnId)
               .Byte(slot)
               .Long(leveller)
               .Long(kHireLook1)
               .Long(kHireLook5)
               .Take());
    // The leveller's data: name, looks, id, online, look byte, body, stored experience.
    const TPlayerSpec spec = DemoOtherSpec(HireOther(leveller));
    c.Send(HireHead(14)
               .Long(kDemoOwnId)
               .Byte(static_cast<uint8_t>(spec.Name.size()))
               .Bytes(spec.Name)
               .Long(kHireLook1)
               .Long(kHireLook5)
               .Long(leveller)
               .Byte(1)
               .Byte(spec.Look1)
               .Byte(spec.BodyType)
               .Long(0)
               .Take());
    return;
  }
  if (action == 5 && c.Vars.count(kHireSlotVar) != 0) {
    const uint8_t slot = static_cast<uint8_t>(std::stoi(c.Vars[kHireSlotVar]));
    c.Vars.erase(kHireSlotVar);
    c.Send(HireHead(3).Byte(19).Take());
    c.Send(HireHead(6).Long(kDemoOwnId).Byte(slot).Take());
    c.Vars[kHireAskedVar] = "1";
    c.Send(HireHead(1).Long(kDemoOwnId).Long(DemoOtherId(kHireAsker)).Take());
    return;
  }
  if (action == 2 && c.Vars.count(kHireAskedVar) != 0 &&
      HireLong(request, 3) == DemoOtherId(kHireAsker)) {
    c.Vars.erase(kHireAskedVar);
    HireRowOfAsker(c);
    return;
  }
  if (action == 3) c.Vars.erase(kHireAskedVar);
}

// 23/129: u8 balloon slot, i32 receiver, u8 length, the text.
void Balloon(std::string_view request, TPeerConnection& c) {
  const int32_t receiver = HireLong(request, 3);
  const size_t length = HireByte(request, 7);
  const std::string text(request.substr(std::min(request.size(), size_t{8}), length));
  const std::string head{static_cast<char>(kHireItemMajor), static_cast<char>(kBalloonAnswerSub)};
  c.Send(TMessageWriter(head).Byte(0).Take());
  c.Send(TMessageWriter(head).Byte(4).Long(kDemoOwnId).Long(receiver).Bytes(text).Take());
}

// Keeps the rule an earlier feature gave the code for every other role.
void OnHireRole(TDemoScript& script, uint8_t major, uint8_t sub, TPeerRule rule) {
  const TPeerRule* found =
      script.Game.Find(std::string{static_cast<char>(major), static_cast<char>(sub)});
  TPeerRule before = found ? *found : TPeerRule{};
  script.Game.On(major, sub, [before, rule](std::string_view request, TPeerConnection& c) {
    if (HireRole(c)) return rule(request, c);
    if (before) before(request, c);
  });
}

}  // namespace

void AddHireRules(TDemoScript& script) {
  OnHireRole(script, kHireItemMajor, kHireActionSub, Hire);
  OnHireRole(script, kHireItemMajor, kBalloonSendSub, Balloon);
  // The role's online time is enough once it is shown in the town.
  const TPeerRule* found = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule shown = found ? *found : TPeerRule{};
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    if (!entering || c.Vars["scene"] != "shown" || !HireRole(c)) return;
    c.Send(std::string("\x19\x2C\x02", 3));
  });
}

}  // namespace peer
