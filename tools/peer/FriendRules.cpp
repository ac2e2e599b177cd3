// The demo server's side of friends, the blacklist and the charm magnet: after the entry the
// friends list (14/5: the service contact, the first other and a friend who is off line) and
// the blacklist (14/13 result 3, the last other); a friend request (14/2) to one of the
// others is accepted (14/3 result 1, 14/11); once the player has three friends the third
// other asks for friendship (14/2), and an accepting answer adds him (14/11); a blacklist add
// or removal (14/5 variants 1 and 2) is confirmed (14/13 results 1 and 2), after an add the
// listed other speaks (a line the player does not see when he listed him), and after a
// removal the fourth other summons the player once (23/80 kind 1), whose answer ends the
// summons (23/80 kind 3); a summons of the player's own (23/90 variant 1) starts (23/80
// kind 2) and succeeds (23/80 kind 3 code 20). The wedding role has twelve friends.
#include <cstdint>
#include <string>
#include <string_view>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

constexpr int32_t kServiceContact = 100;
constexpr int32_t kAwayFriendId = 700001;
constexpr int kWeddingAwayFriends = 9;

int32_t FriendLongAt(std::string_view message, size_t at) {
  if (message.size() < at + 4) return 0;
  uint32_t value = 0;
  for (size_t k = 0; k < 4; ++k)
    value |= static_cast<uint32_t>(static_cast<uint8_t>(message[at + k])) << (8 * k);
  return static_cast<int32_t>(value);
}

bool IsFriendDemoOther(int32_t id) {
  return id >= DemoOtherId(0) && id < DemoOtherId(kDemoOthers);
}

std::string OtherName(int32_t id) {
  return std::string("路人"_b5) + std::to_string(id - DemoOtherId(0) + 1);
}

std::string Friends(uint8_t sub) {
  return std::string{'\x0E', static_cast<char>(sub)};
}

// One friend record from the name on: level 20, career 1, no rebirth, element 1, body type
// 1, figure 0, the looks 0.
TMessageWriter& FriendBody(TMessageWriter& m, const std::string& name, bool withSecond) {
  m.String(name).Byte(20).Byte(1).Byte(0).Byte(1).Byte(1).Byte(0).Long(0).Long(0).String("");
  if (withSecond) m.String("");
  return m;
}

std::string Added(int32_t id) {
  TMessageWriter m(Friends(11));
  m.Long(id);
  return FriendBody(m, OtherName(id), false).Take();
}

std::string Magnet(uint8_t kind) {
  return TMessageWriter(std::string("\x17\x50", 2)).Byte(kind).Take();
}

std::string Spoken(int32_t speaker, const std::string& text) {
  return TMessageWriter(std::string(1, '\x02')).Byte(2).Long(speaker).Bytes(text).Take();
}

void CountFriend(TPeerConnection& c) {
  const int count = c.Vars["friends"].empty() ? 2 : std::stoi(c.Vars["friends"]);
  c.Vars["friends"] = std::to_string(count + 1);
  if (count + 1 >= 3 && c.Vars["friend asker"].empty()) {
    c.Vars["friend asker"] = "asked";
    c.Send(TMessageWriter(Friends(2)).Long(DemoOtherId(kDemoFriendAsker)).Take());
  }
}

}  // namespace

void AddFriendRules(TDemoScript& script) {
  const TPeerRule* entered = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule scene = entered ? *entered : TPeerRule{};
  script.Game.On(92, kAnySub, [scene](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (scene) scene(request, c);
    if (!entering || c.Vars["friends sent"] == "yes") return;
    c.Vars["friends sent"] = "yes";
    TMessageWriter list(Friends(5));
    list.Long(kServiceContact);
    FriendBody(list, "GM中心"_b5, true).Byte(0);
    list.Long(DemoOtherId(0));
    FriendBody(list, OtherName(DemoOtherId(0)), true).Byte(0);
    list.Long(kAwayFriendId);
    FriendBody(list, "舊友"_b5, true).Byte(0);
    // The wedding role's love flower lists more names than its window shows: nine friends
    // off line and, last, the second other, on line.
    if (c.Vars["account"] == kDemoWeddingAccount) {
      for (int k = 1; k <= kWeddingAwayFriends; ++k) {
        list.Long(kAwayFriendId + k);
        FriendBody(list, "舊友"_b5 + std::to_string(k), true).Byte(0);
      }
      list.Long(DemoOtherId(1));
      FriendBody(list, OtherName(DemoOtherId(1)), true).Byte(0);
    }
    c.Send(list.Take());
    c.Send(TMessageWriter(Friends(13))
               .Byte(3)
               .Long(DemoOtherId(kDemoOthers - 1))
               .String(OtherName(DemoOtherId(kDemoOthers - 1)))
               .Take());
  });
  script.Game.On(14, 2, [](std::string_view request, TPeerConnection& c) {
    const int32_t asked = FriendLongAt(request, 2);
    if (!IsFriendDemoOther(asked)) return c.Fail("14/2: not one of the demo's others");
    c.Send(TMessageWriter(Friends(3)).Long(asked).Byte(1).Take());
    c.Send(Added(asked));
    CountFriend(c);
  });
  script.Game.On(14, 3, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 7) return c.Fail("14/3: cut");
    const int32_t asker = FriendLongAt(request, 2);
    if (request[6] == 1 && IsFriendDemoOther(asker)) c.Send(Added(asker));
  });
  script.Game.On(14, 5, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 3) return c.Fail("14/5: cut");
    const uint8_t variant = static_cast<uint8_t>(request[2]);
    if (variant == 1) {
      c.Send(TMessageWriter(Friends(13)).Byte(1).Take());
      const int32_t listed = FriendLongAt(request, 3);
      if (IsFriendDemoOther(listed)) c.Send(Spoken(listed, "我又來了"_b5));
    }
    if (variant == 2) {
      c.Send(TMessageWriter(Friends(13)).Byte(2).Take());
      if (c.Vars["summoned"].empty()) {
        c.Vars["summoned"] = "asked";
        c.Send(TMessageWriter(Magnet(1)).Long(DemoOtherId(kDemoSummoner)).Take());
      }
    }
  });
  script.Game.On(23, 90, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 3) return c.Fail("23/90: cut");
    const uint8_t variant = static_cast<uint8_t>(request[2]);
    if (variant == 1) {
      if (request.size() < 8) return c.Fail("23/90: cut");
      c.Send(TMessageWriter(Magnet(2))
                 .Long(FriendLongAt(request, 4))
                 .Byte(static_cast<uint8_t>(request[3]))
                 .Take());
      c.Send(TMessageWriter(Magnet(3)).Byte(20).Take());
      return;
    }
    // The summoned player's answer: accepted, declined or refused with a reason.
    c.Send(TMessageWriter(Magnet(3)).Byte(variant == 2 ? 20 : 255).Take());
  });
  script.Game.On(5, 7, [](std::string_view, TPeerConnection&) {});
}

}  // namespace peer
