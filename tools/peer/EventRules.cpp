// The demo server's events: a click on the sample town's elder (20/1 with its event NPC
// index) starts its talk event (20/7) and plays its line (a talk step spoken by the elder);
// the client's request for the next step (20/6) ends the event (20/8). A click on any other
// event NPC ends its event at once, so that nothing holds the player; a cut request is not
// answered.
#include <string>

#include "eventwriters/sample_elder.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

constexpr uint8_t kMajor = 20;
// Major, trigger kind, then the NPC's index word.
constexpr size_t kTriggerEnd = 4;
constexpr uint8_t kTalkKind = 1;
constexpr uint8_t kNpcSpeaks = 3;

std::string Head(uint8_t sub) {
  return std::string{static_cast<char>(kMajor), static_cast<char>(sub)};
}

}  // namespace

std::string EventTalkStep(uint16_t npc, uint16_t talkId) {
  return TMessageWriter(Head(1))
      .Byte(0)
      .Word(0)
      .Byte(1)  // the talk step
      .Byte(kTalkKind)
      .Byte(kNpcSpeaks)
      .Word(npc)
      .Byte(1)  // the speaker turns to the player
      .Long(0)
      .Word(talkId)
      .Byte(0)
      .Take();
}

void AddEventRules(TDemoScript& script) {
  script.Game.On(kMajor, 1, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < kTriggerEnd) return;
    const uint16_t npc = static_cast<uint16_t>(static_cast<uint8_t>(request[2]) |
                                               static_cast<uint8_t>(request[3]) << 8);
    if (npc != eventwriters::kSampleElderNpc) return c.Send(Head(8));
    c.Vars["event"] = "elder";
    c.Send(Head(7));
    c.Send(EventTalkStep(npc, eventwriters::kSampleElderTalk));
  });
  script.Game.On(kMajor, 6, [](std::string_view, TPeerConnection& c) {
    c.Vars["event"].clear();
    c.Send(Head(8));
  });
}

}  // namespace peer
