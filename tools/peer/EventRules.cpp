// The demo server's events: a click on the sample town's elder (20/1 with its event NPC
// index) starts its talk event (20/7) and plays its line (a talk step spoken by the elder);
// the client's request for the next step (20/6) gets the elder's question (a question step
// of its menu); OK (20/9 with 20) gives points (20/22) and starts the timed event (20/46),
// in which the elder hops and leaves a treasure light, and the next request ends the event
// (20/8); Cancel (20/9 with 21) ends it at once. A click on the storyteller starts its film
// (FilmRules.cpp). A click on any other event NPC ends its event at once, so that nothing
// holds the player; a cut request is not answered.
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
constexpr uint8_t kQuestionKind = 6;
constexpr uint8_t kNpcSpeaks = 3;
// Answer codes of 20/9.
constexpr uint8_t kOk = 20;
constexpr uint8_t kCancel = 21;
constexpr uint8_t kPoints = 5;

std::string EventRulesHead(uint8_t sub) {
  return std::string{static_cast<char>(kMajor), static_cast<char>(sub)};
}

std::string WithWord(uint8_t sub, uint16_t word) {
  return TMessageWriter(EventRulesHead(sub)).Word(word).Take();
}

// A step spoken by an event NPC: its kind, option and talk or menu id.
std::string NpcStep(uint8_t sub, uint8_t kind, uint16_t npc, uint8_t option, uint16_t id) {
  return TMessageWriter(EventRulesHead(sub))
      .Byte(0)
      .Word(0)
      .Byte(1)  // the talk step
      .Byte(kind)
      .Byte(kNpcSpeaks)
      .Word(npc)
      .Byte(option)
      .Long(0)
      .Word(id)
      .Byte(0)
      .Take();
}

}  // namespace

std::string EventTalkStep(uint16_t npc, uint16_t talkId) {
  // Option 2: the elder keeps its facing while the player turns to it.
  return NpcStep(1, kTalkKind, npc, 2, talkId);
}

std::string EventQuestionStep(uint16_t npc, uint16_t menu) {
  // Option 1: the step waits for the answer.
  return NpcStep(6, kQuestionKind, npc, 1, menu);
}

void AddEventRules(TDemoScript& script) {
  script.Game.On(kMajor, 1, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < kTriggerEnd) return;
    const uint16_t npc = static_cast<uint16_t>(static_cast<uint8_t>(request[2]) |
                                               static_cast<uint8_t>(request[3]) << 8);
    if (StartStorytellerFilm(npc, c)) return;
    if (npc != eventwriters::kSampleElderNpc) return c.Send(EventRulesHead(8));
    c.Vars["event"] = "elder";
    c.Send(EventRulesHead(7));
    c.Send(EventTalkStep(npc, eventwriters::kSampleElderTalk));
  });
  script.Game.On(kMajor, 6, [](std::string_view, TPeerConnection& c) {
    if (c.Vars["event"] == "elder") {
      c.Vars["event"] = "asked";
      c.Send(EventQuestionStep(eventwriters::kSampleElderNpc, eventwriters::kSampleElderMenu));
      return;
    }
    c.Vars["event"].clear();
    c.Send(EventRulesHead(8));
  });
  script.Game.On(kMajor, 9, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 3 || c.Vars["event"] != "asked") return;
    const uint8_t answer = static_cast<uint8_t>(request[2]);
    if (answer == kOk) {
      c.Vars["event"] = "hop";
      c.Send(TMessageWriter(EventRulesHead(22)).Byte(kPoints).Take());
      c.Send(WithWord(46, eventwriters::kSampleElderNpc));
    } else if (answer == kCancel) {
      c.Vars["event"].clear();
      c.Send(EventRulesHead(8));
    }
  });
}

}  // namespace peer
