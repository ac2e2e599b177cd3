// The demo server's side of the chat: once the player is in the town a welcome reminder
// (it crosses the ticker), an announcement in two pieces ending "#end", a prize
// announcement for the banner, local lines of two walking others (one with a link and an
// emoticon) and an all-server line of a game master; the player's first local line is
// answered by the first of the others, a whisper to one of the others by that other; the
// chat requests and 23/77 are taken.
#include <string>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

constexpr int32_t kDemoGmId = 123;

std::string Spoken(uint8_t sub, int32_t speaker, const std::string& text) {
  return TMessageWriter(std::string(1, '\x02')).Byte(sub).Long(speaker).Bytes(text).Take();
}

void SendChatWelcome(TPeerConnection& c) {
  c.Send(Spoken(0, 0, "歡迎來到示範伺服器，祝您玩得愉快"_b5));
  c.Send(Spoken(11, 0, "今晚八點"_b5));
  c.Send(Spoken(11, 0, "城裡有煙火大會#end"_b5));
  // Item 1 used, item 2 won, one of it, by the first other player.
  c.Send(
      TMessageWriter(std::string("\x02\x0F\x01", 3)).Word(1).Word(2).Byte(1).Bytes("Bob").Take());
  c.Send(Spoken(2, DemoOtherId(0), "see www.example.com :)"));
  c.Send(Spoken(2, DemoOtherId(1), "大家好"_b5));
  c.Send(Spoken(1, kDemoGmId, "歡迎新玩家"_b5));
}

}  // namespace

std::string DemoLocalAnswer() {
  return "你好，歡迎來到小鎮"_b5;
}

void AddChatRules(TDemoScript& script) {
  const TPeerRule* entered = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule scene = entered ? *entered : TPeerRule{};
  script.Game.On(92, kAnySub, [scene](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (scene) scene(request, c);
    if (entering && c.Vars["chat"].empty()) {
      c.Vars["chat"] = "welcomed";
      SendChatWelcome(c);
    }
  });
  // A whisper to one of the walking others comes back from it.
  script.Game.On(2, 3, [](std::string_view request, TPeerConnection& c) {
    TMessageView view(request);
    const int32_t target = view.Long(3);
    const std::string text(view.Rest(7));
    for (int n = 0; n < kDemoOthers; ++n) {
      if (target == DemoOtherId(n)) c.Send(Spoken(3, target, "收到: "_b5 + text));
    }
  });
  script.Game.On(2, 2, [](std::string_view, TPeerConnection& c) {
    if (!c.Vars["local answered"].empty()) return;
    c.Vars["local answered"] = "yes";
    c.Send(Spoken(2, DemoOtherId(0), DemoLocalAnswer()));
  });
  for (uint8_t sub : {1, 4, 5, 6, 7}) {
    script.Game.On(2, sub, [](std::string_view, TPeerConnection&) {});
  }
  script.Game.On(23, 77, [](std::string_view, TPeerConnection&) {});
}

}  // namespace peer
