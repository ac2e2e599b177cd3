// The demo server's side of mail: after the entry a mail from the first other (14/1) and a
// system mail from the service contact's second id (101); a mail to the first other (14/1 with
// one recipient) is answered by him two seconds later.
#include <cstdint>
#include <string>
#include <string_view>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

constexpr int32_t kSystemSender = 101;
constexpr int kMailReplyMs = 2000;
constexpr int kMailTimerMs = 250;
// 2026/12/16 12:00 as a day count: the demo's mails carry fixed times, so that a second
// entry finds them duplicates.
constexpr double kDemoMailDay = 46372.5;

std::string MailFrom(int32_t sender, double day, const std::string& text) {
  TMessageWriter m(std::string{'\x0E', '\x01'});
  m.Long(sender).Double(day).Bytes(text);
  return m.Take();
}

int32_t MailLongAt(std::string_view message, size_t at) {
  if (message.size() < at + 4) return 0;
  uint32_t value = 0;
  for (size_t k = 0; k < 4; ++k)
    value |= static_cast<uint32_t>(static_cast<uint8_t>(message[at + k])) << (8 * k);
  return static_cast<int32_t>(value);
}

}  // namespace

void AddMailRules(TDemoScript& script) {
  const TPeerRule* entered = script.Game.Find(std::string("\x5C\x00", 2));
  TPeerRule scene = entered ? *entered : TPeerRule{};
  script.Game.On(92, kAnySub, [scene](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (scene) scene(request, c);
    if (!entering || c.Vars["mail sent"] == "yes") return;
    c.Vars["mail sent"] = "yes";
    c.Send(MailFrom(DemoOtherId(0), kDemoMailDay, "有空一起去打怪嗎?"_b5));
    c.Send(MailFrom(kSystemSender, kDemoMailDay + 0.01, "歡迎來到這個世界"_b5));
    // The first other's answers, two seconds after each mail to him.
    c.Every(kMailTimerMs, [](TPeerConnection& timed) {
      const std::string due = timed.Vars["mail reply due"];
      if (due.empty() || timed.NowMs() < std::stoll(due)) return;
      timed.Vars["mail reply due"].clear();
      const int answers =
          timed.Vars["mail answers"].empty() ? 0 : std::stoi(timed.Vars["mail answers"]);
      timed.Vars["mail answers"] = std::to_string(answers + 1);
      timed.Send(
          MailFrom(DemoOtherId(0), kDemoMailDay + 0.02 + 0.001 * answers, "好啊，等我一下"_b5));
    });
  });
  script.Game.On(14, 1, [](std::string_view request, TPeerConnection& c) {
    // [sub][count][ids][text]: one recipient, the first other.
    if (request.size() < 7) return c.Fail("14/1: cut");
    if (request[2] != 1 || MailLongAt(request, 3) != DemoOtherId(0)) return;
    c.Vars["mail reply due"] = std::to_string(c.NowMs() + kMailReplyMs);
  });
}

}  // namespace peer
