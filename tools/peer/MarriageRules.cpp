// The demo server's side of marriage and the love flower. The wedding priest's first event
// (20/1 with his index) opens the wedding application with 路人2 as the partner (45/1); a
// marrying answer (45/11 with 1) is booked (45/20 code 8), announced (code 29), starts the
// wedding music (code 21) and the ceremony, one step a second (45/21 steps 1..25), after
// which the couple card's record (45/3) and the spouse id (45/9) come and the event ends. A
// later visit while married opens the divorce window (45/23); a divorcing answer (45/12 with
// 1) ends the marriage (45/24 codes 2 and 9). A cancel ends the event. The couple card's
// refresh (45/4) sends the record again. A love flower (23/118) is sent (23/209 result 1),
// and two seconds later 路人3 sends the player one (23/209 result 2).
#include <cstdint>
#include <string>
#include <string_view>

#include "datwriters/sample_marriage_items.h"
#include "eventwriters/sample_wedding.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

// Plays the server's part in a wedding, a divorce and a flower exchange, with the progress held as
// text in the connection's Vars. The handlers only send the immediate answers and set a due time;
// repeating timers poll that time and send what comes later. The priest's click starts the
// ceremony timer, so it has to come before a marrying answer for the steps to run. The "married"
// variable, set at the last step and cleared by a divorce, decides which window the priest opens
// and whether the card is sent again.
constexpr uint8_t kWeddingEventMajor = 20;
constexpr uint8_t kWeddingMajor = 45;
constexpr int kCeremonyStepMs = 1000;
constexpr int kLastCeremonyStep = 25;
constexpr int kWeddingFlowerAnswerMs = 2000;
// Index for DemoOtherId; the shown name is one higher.
constexpr int kWeddingFlowerSender = 2;  // 路人3

// Reads four bytes, low byte first, and gives 0 when the message is too short. E8 03 00 00 reads
// as 1000. The shifts are done unsigned so that a high top byte does not overflow a signed value.
int32_t MarryLongAt(std::string_view message, size_t at) {
  if (message.size() < at + 4) return 0;
  uint32_t value = 0;
  for (size_t k = 0; k < 4; ++k)
    value |= static_cast<uint32_t>(static_cast<uint8_t>(message[at + k])) << (8 * k);
  return static_cast<int32_t>(value);
}

std::string MarryHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

std::string MarryNoticeMessage(uint8_t code) {
  return TMessageWriter(MarryHead(kWeddingMajor, 20)).Byte(code).Take();
}

// Index 1 gives 路人2, the partner's name, matching the id from WeddingPartner.
std::string WeddingGuestName(int other) {
  return std::string("路人"_b5) + std::to_string(other + 1);
}

int32_t WeddingPartner() {
  return DemoOtherId(1);
}

// The couple card's record of the partner: body type 2, the sample looks, level 30.
std::string DemoCoupleRecord() {
  TMessageWriter m(MarryHead(kWeddingMajor, 3));
  m.Long(WeddingPartner()).Byte(2).Byte(1).Byte(0).Byte(1).Byte(1);
  for (int slot = 1; slot <= 6; ++slot) m.Word(0);
  m.Long(0).Long(0).Long(500).Word(200);
  for (uint16_t stat : {30, 25, 20, 15, 10}) m.Word(stat);
  m.Byte(30).Long(0).Byte(0).Byte(1).Word(10001);
  const std::string name = WeddingGuestName(1);
  const std::string organ = "晨曦團"_b5;
  const std::string nick = "小甜心"_b5;
  const std::string place = "村莊廣場"_b5;
  // Lengths count the bytes of the encoded text, not its characters. The first three texts carry a
  // four-byte length, the last one a single byte.
  m.Long(static_cast<int32_t>(name.size())).Bytes(name);
  m.Long(static_cast<int32_t>(organ.size())).Bytes(organ);
  m.Long(static_cast<int32_t>(nick.size())).Bytes(nick);
  m.Byte(static_cast<uint8_t>(place.size())).Bytes(place);
  return m.Take();
}

void EndWeddingEvent(TPeerConnection& c) {
  c.Send(MarryHead(kWeddingEventMajor, 8));
}

// Sends the three notices at once, then only arms the ceremony: step 0 and a due time one second
// ahead. WeddingCeremonyTick sends the steps themselves.
void StartWeddingCeremony(TPeerConnection& c) {
  const std::string until = "三天後"_b5;
  c.Send(TMessageWriter(MarryNoticeMessage(8))
             .Byte(static_cast<uint8_t>(until.size()))
             .Bytes(until)
             .Take());
  const std::string groom = DemoRoleName();
  const std::string bride = WeddingGuestName(1);
  c.Send(TMessageWriter(MarryNoticeMessage(29))
             .Long(kDemoOwnId)
             .Long(WeddingPartner())
             .String(groom)
             .String(bride)
             .Bytes("教堂"_b5)
             .Take());
  c.Send(TMessageWriter(MarryNoticeMessage(21)).Byte(1).Take());
  c.Vars["ceremony step"] = "0";
  c.Vars["ceremony due"] = std::to_string(c.NowMs() + kCeremonyStepMs);
}

void WeddingCeremonyTick(TPeerConnection& c) {
  // An empty due time means no ceremony is running, so the timer can keep polling after the end.
  const std::string due = c.Vars["ceremony due"];
  if (due.empty() || c.NowMs() < std::stoll(due)) return;
  const int step = std::stoi(c.Vars["ceremony step"]) + 1;
  c.Vars["ceremony step"] = std::to_string(step);
  // Counted from now, not from the old due time, so a late tick delays the following steps instead
  // of bunching them.
  c.Vars["ceremony due"] = std::to_string(c.NowMs() + kCeremonyStepMs);
  TMessageWriter m(MarryHead(kWeddingMajor, 21));
  m.Byte(static_cast<uint8_t>(step));
  // Only the first step names the couple; the others are just the step number.
  if (step == 1) m.Long(kDemoOwnId).Long(WeddingPartner());
  c.Send(m.Take());
  if (step < kLastCeremonyStep) return;
  // Clearing the due time stops the steps at 25. The event opened at the priest's click stays open
  // until here, at least 25 seconds after the marrying answer.
  c.Vars["ceremony due"].clear();
  c.Vars["married"] = "yes";
  c.Send(DemoCoupleRecord());
  c.Send(TMessageWriter(MarryHead(kWeddingMajor, 9)).Long(WeddingPartner()).Take());
  EndWeddingEvent(c);
}

void WeddingFlowerTick(TPeerConnection& c) {
  const std::string due = c.Vars["flower due"];
  if (due.empty() || c.NowMs() < std::stoll(due)) return;
  // Cleared before sending, so each due time brings one flower.
  c.Vars["flower due"].clear();
  c.Send(TMessageWriter(MarryHead(23, 209))
             .Byte(2)
             .Long(DemoOtherId(kWeddingFlowerSender))
             .Long(kDemoOwnId)
             .Bytes("送你一朵花"_b5)
             .Take());
}

}  // namespace

void AddMarriageRules(TDemoScript& script) {
  const TPeerRule* found = script.Game.Find(MarryHead(kWeddingEventMajor, 1));
  const TPeerRule click = found ? *found : TPeerRule{};
  // Takes over only clicks whose index, low byte first at offsets 2 and 3, is the priest's. Other
  // clicks, and ones too short to hold an index, go to the rule that was registered before.
  script.Game.On(kWeddingEventMajor, 1, [click](std::string_view request, TPeerConnection& c) {
    const bool priest =
        request.size() >= 4 &&
        static_cast<uint8_t>(request[2]) == (eventwriters::kSampleWeddingPriestNpc & 0xFF) &&
        static_cast<uint8_t>(request[3]) == (eventwriters::kSampleWeddingPriestNpc >> 8);
    if (!priest) {
      if (click) click(request, c);
      return;
    }
    c.Send(MarryHead(kWeddingEventMajor, 7));
    if (c.Vars["married"] == "yes") {
      c.Send(TMessageWriter(MarryHead(kWeddingMajor, 23)).Long(WeddingPartner()).Byte(0).Take());
      return;
    }
    c.Send(TMessageWriter(MarryHead(kWeddingMajor, 1)).Long(WeddingPartner()).Take());
    // Started once per connection; without the mark each visit would add another timer polling the
    // same variables. It ticks every 250 ms, so a step comes at most about a quarter second late
    // if the ticks are punctual.
    if (c.Vars["marriage timer"].empty()) {
      c.Vars["marriage timer"] = "on";
      c.Every(kCeremonyStepMs / 4, [](TPeerConnection& timed) { WeddingCeremonyTick(timed); });
    }
  });
  // The partner's id lies at 6 to 9 and the answer at 10, hence the 11 bytes. An answer other than
  // 1 closes the event at once, while 1 leaves that to the last ceremony step.
  script.Game.On(kWeddingMajor, 11, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 11) return c.Fail("45/11: cut");
    if (MarryLongAt(request, 6) != WeddingPartner()) return c.Fail("45/11: not the demo's partner");
    if (request[10] == 1) return StartWeddingCeremony(c);
    EndWeddingEvent(c);
  });
  script.Game.On(kWeddingMajor, 12, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 11) return c.Fail("45/12: cut");
    if (request[10] == 1) {
      c.Send(TMessageWriter(MarryHead(kWeddingMajor, 24)).Byte(2).Take());
      c.Send(TMessageWriter(MarryHead(kWeddingMajor, 24)).Byte(9).Take());
      // The next click on the priest opens the application again, and 45/4 goes unanswered until a
      // new wedding.
      c.Vars["married"].clear();
    }
    EndWeddingEvent(c);
  });
  script.Game.On(kWeddingMajor, 4, [](std::string_view, TPeerConnection& c) {
    if (c.Vars["married"] == "yes") c.Send(DemoCoupleRecord());
  });
  script.Game.On(23, 118, [](std::string_view request, TPeerConnection& c) {
    // [major][sub][slot][receiver][length][lines]
    if (request.size() < 8) return c.Fail("23/118: cut");
    const int32_t receiver = MarryLongAt(request, 3);
    // The text is everything after the length byte, which is not used; a request of exactly 8
    // bytes gives an empty text.
    const std::string text(request.substr(8));
    c.Send(TMessageWriter(MarryHead(23, 209))
               .Byte(1)
               .Long(kDemoOwnId)
               .Long(receiver)
               .Bytes(text)
               .Take());
    // There is one due time, so a second flower sent before the answer moves it back and both get
    // a single reply.
    c.Vars["flower due"] = std::to_string(c.NowMs() + kWeddingFlowerAnswerMs);
    if (c.Vars["flower timer"].empty()) {
      c.Vars["flower timer"] = "on";
      c.Every(kWeddingFlowerAnswerMs / 4, [](TPeerConnection& timed) { WeddingFlowerTick(timed); });
    }
  });
}

}  // namespace peer
