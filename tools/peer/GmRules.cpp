// The demo server's side of the GM tools: besides DEMO01 the accounts GM01 (a game master's
// role) and DEV01 (a developer's role). GM01 gets the online list, a name look-up answer
// (which shows the GM form) and a player's letter as it enters; its reply to the letter is
// asked for (199/1), sent (199/3) and confirmed (199/7). A local line "?" from any player is
// answered with a question (16/1), its answer with the verdict (16/2). DEV01's "加血" gets
// the filled attributes back (8/1), the forced disconnect 67/1 with the byte 7 closes
// the connection, and the test panel's warp (7) moves the developer's role to its point.
#include <string>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

constexpr int32_t kGmRoleId = 120;
constexpr int32_t kDeveloperRoleId = 5;
constexpr int32_t kLetterWriter = 600123;
constexpr uint8_t kRightAnswer = 2;
constexpr uint8_t kDisconnectCode = 7;
constexpr uint8_t kWarpMajor = 7;
constexpr size_t kWarpRequestSize = 7;

std::string GmRulesHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

std::string Account(std::string_view request) {
  if (request.size() < 2) return {};
  const std::string rest(request.substr(1));
  TMessageView m(rest);
  m.Seek(4);
  return std::string(m.ReadString());
}

void WelcomeGm(TPeerConnection& c) {
  TMessageWriter online(GmRulesHead(199, 10));
  online.Long(kDemoOthers);
  for (int n = 0; n < kDemoOthers; ++n) {
    online.String("Other" + std::to_string(n + 1)).Long(DemoOtherId(n)).Word(10001);
  }
  c.Send(online.Take());
  c.Send(TMessageWriter(GmRulesHead(16, 14))
             .Word(2)
             .Long(DemoOtherId(0))
             .String("Other1")
             .Long(kLetterWriter)
             .String("Other1")
             .Take());
  c.Send(TMessageWriter(GmRulesHead(199, 3))
             .Long(kLetterWriter)
             .Double(46000.5)
             .Bytes("我的寵物不見了"_b5)
             .Take());
}

}  // namespace

void AddGmRules(TDemoScript& script) {
  const TPeerRule* login = script.Game.Find(GmRulesHead(63, 4));
  const TPeerRule loginRule = login ? *login : TPeerRule{};
  script.Game.On(63, 4, [loginRule](std::string_view request, TPeerConnection& c) {
    c.Vars["account"] = Account(request);
    if (loginRule) loginRule(request, c);
  });
  const TPeerRule* enter = script.Game.Find(GmRulesHead(63, 2));
  const TPeerRule enterRule = enter ? *enter : TPeerRule{};
  script.Game.On(63, 2, [enterRule](std::string_view request, TPeerConnection& c) {
    const std::string account = c.Vars["account"];
    if (account != "GM01" && account != "DEV01") {
      if (enterRule) enterRule(request, c);
      return;
    }
    EnterWorld(c, DemoRoleName(), account == "GM01" ? kGmRoleId : kDeveloperRoleId);
    if (account == "GM01") WelcomeGm(c);
  });

  // The GM's reply: the server reaches the player and asks for the queued replies, then
  // confirms each one it got.
  script.Game.On(199, 1, [](std::string_view request, TPeerConnection& c) {
    const std::string rest(request.substr(1));
    const TMessageView m(rest);
    c.Send(TMessageWriter(GmRulesHead(199, 1)).Long(m.Long(2)).Take());
  });
  script.Game.On(199, 3, [](std::string_view request, TPeerConnection& c) {
    const std::string rest(request.substr(1));
    const TMessageView m(rest);
    c.Send(TMessageWriter(GmRulesHead(199, 7)).Long(m.Long(8)).Word(m.Word(6)).Take());
  });

  // A local line "?" asks the question; its answer gets the verdict.
  const TPeerRule* local = script.Game.Find(GmRulesHead(2, 2));
  const TPeerRule localRule = local ? *local : TPeerRule{};
  script.Game.On(2, 2, [localRule](std::string_view request, TPeerConnection& c) {
    if (localRule) localRule(request, c);
    if (request.substr(std::min<size_t>(2, request.size())) != "?") return;
    c.Send(TMessageWriter(GmRulesHead(16, 1))
               .Byte(1)
               .String("示範城的城主是誰?"_b5)
               .String("小明"_b5)
               .String("阿福"_b5)
               .String("老王"_b5)
               .Bytes("沒有人"_b5)
               .Take());
  });
  script.Game.On(16, 1, [](std::string_view request, TPeerConnection& c) {
    const std::string rest(request.substr(1));
    const TMessageView m(rest);
    c.Send(
        TMessageWriter(GmRulesHead(16, 2)).Byte(1).Byte(m.Long(3) == kRightAnswer ? 1 : 0).Take());
  });

  // The developer's attribute fill comes back as the values set; 67/1 with 7 closes.
  script.Game.On(8, 2, [](std::string_view request, TPeerConnection& c) {
    const std::string rest(request.substr(1));
    TMessageView m(rest);
    m.Seek(2);
    const uint8_t target = m.ReadByte();
    const uint8_t count = m.ReadByte();
    for (uint8_t i = 0; i < count && !m.IsShort(); ++i) {
      const uint8_t code = m.ReadByte();
      const int32_t value = m.ReadLong();
      if (target != 0 || m.IsShort()) continue;
      c.Send(TMessageWriter(GmRulesHead(8, 1)).Byte(code).Byte(1).Long(value).Long(0).Take());
    }
  });
  script.Game.On(67, 1, [](std::string_view request, TPeerConnection& c) {
    if (request.size() >= 3 && static_cast<uint8_t>(request[2]) == kDisconnectCode) c.Close();
  });
  script.Game.On(23, 1, [](std::string_view, TPeerConnection&) {});
  // The developer's warp (7: word scene, x, y, no sub-code) moves the developer's role there.
  script.Game.On(kWarpMajor, kAnySub, [](std::string_view request, TPeerConnection& c) {
    if (c.Vars["account"] != "DEV01" || request.size() != kWarpRequestSize) return;
    const std::string rest(request.substr(1));
    const TMessageView m(rest);
    c.Send(TMessageWriter(std::string(1, static_cast<char>(kWarpMajor)))
               .Long(kDeveloperRoleId)
               .Word(m.Word(1))
               .Word(m.Word(3))
               .Word(m.Word(5))
               .Byte(0)
               .Take());
  });
}

}  // namespace peer
