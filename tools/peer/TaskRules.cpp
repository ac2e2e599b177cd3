// The demo server's task state: when the own player is shown in the town, the task counters
// (the sample's running task at its step) and the mark bytes (the sample's passed task) come,
// so that Ctrl+M, with the task book the bag holds, lists them. The task giver (an event NPC
// of the town): on a click (20/1 with its index) the event starts (20/7) with its line; the
// next step's request (20/6) gets its question; OK (20/9 with 20) starts the demo task (24/1
// with its progress record at step 0) and ends the event (20/8); Cancel ends it. A click
// while the task runs plays the thanks, and the next step's request passes the task (24/5
// with its mark set), removes its counter (24/4) and ends the event. Other events keep the
// rules that were there before.
#include <string>

#include "datwriters/mark_writer.h"
#include "eventwriters/sample_task_giver.h"
#include "net/DZ_BasicConnect.h"
#include "net/MessageMajors.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

constexpr uint16_t kProgressRecord = datwriters::kSampleTaskId - 1;
// Answer codes of 20/9.
constexpr uint8_t kTaskRulesOk = 20;
constexpr uint8_t kTaskRulesCancel = 21;

std::string TaskRulesHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

// The rule there was before for a major and sub-code; an empty rule when there was none.
TPeerRule TaskRulesEarlier(const TDemoScript& script, uint8_t major, uint8_t sub) {
  const TPeerRule* found =
      script.Game.Find(std::string{static_cast<char>(major), static_cast<char>(sub)});
  return found ? *found : TPeerRule{};
}

// A connection's task giver state: "" (not spoken to), "talk", "asked", "thanks".
std::string& GiverStep(TPeerConnection& c) {
  return c.Vars["task giver"];
}

void Pass(std::string_view request, TPeerConnection& c, const TPeerRule& earlier) {
  if (earlier) earlier(request, c);
}

}  // namespace

std::string TaskMarkBytesMessage(uint16_t mark) {
  const uint8_t index = static_cast<uint8_t>((mark + 7) / 8);
  const uint8_t value = static_cast<uint8_t>(1u << ((mark - 1) % 8));
  return TMessageWriter(TaskRulesHead(kTaskMajor, 7)).Byte(index).Byte(value).Take();
}

std::string TaskCountersMessage(uint8_t slot, uint16_t id, uint8_t count) {
  return TMessageWriter(TaskRulesHead(kTaskMajor, 6)).Byte(slot).Word(id).Byte(count).Take();
}

void AddTaskRules(TDemoScript& script) {
  const TPeerRule shown = TaskRulesEarlier(script, 92, 0);
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    if (!entering || c.Vars["scene"] != "shown") return;
    c.Send(TaskCountersMessage(1, datwriters::kSampleRunningTaskId - 1,
                               datwriters::kSampleRunningStep));
    c.Send(TaskMarkBytesMessage(datwriters::kSamplePassedMark));
  });

  const TPeerRule click = TaskRulesEarlier(script, kEventMajor, 1);
  script.Game.On(kEventMajor, 1, [click](std::string_view request, TPeerConnection& c) {
    const bool giver =
        request.size() >= 4 &&
        static_cast<uint8_t>(request[2]) == (eventwriters::kSampleTaskGiverNpc & 0xFF) &&
        static_cast<uint8_t>(request[3]) == (eventwriters::kSampleTaskGiverNpc >> 8);
    if (!giver) return Pass(request, c, click);
    const bool running = c.Vars["demo task"] == "running";
    GiverStep(c) = running ? "thanks" : "talk";
    c.Send(TaskRulesHead(kEventMajor, 7));
    c.Send(EventTalkStep(
        eventwriters::kSampleTaskGiverNpc,
        running ? eventwriters::kSampleTaskGiverThanks : eventwriters::kSampleTaskGiverTalk));
  });

  const TPeerRule next = TaskRulesEarlier(script, kEventMajor, 6);
  script.Game.On(kEventMajor, 6, [next](std::string_view request, TPeerConnection& c) {
    std::string& step = GiverStep(c);
    if (step == "talk") {
      step = "asked";
      return c.Send(
          EventQuestionStep(eventwriters::kSampleTaskGiverNpc, eventwriters::kSampleTaskGiverMenu));
    }
    if (step == "thanks") {
      step.clear();
      c.Vars["demo task"] = "passed";
      c.Send(TMessageWriter(TaskRulesHead(kTaskMajor, 5))
                 .Word(datwriters::kSampleTaskMark)
                 .Byte(1)
                 .Take());
      c.Send(TMessageWriter(TaskRulesHead(kTaskMajor, 4)).Word(kProgressRecord).Take());
      return c.Send(TaskRulesHead(kEventMajor, 8));
    }
    Pass(request, c, next);
  });

  const TPeerRule answer = TaskRulesEarlier(script, kEventMajor, 9);
  script.Game.On(kEventMajor, 9, [answer](std::string_view request, TPeerConnection& c) {
    std::string& step = GiverStep(c);
    if (step != "asked") return Pass(request, c, answer);
    if (request.size() < 3) return;
    const uint8_t code = static_cast<uint8_t>(request[2]);
    if (code != kTaskRulesOk && code != kTaskRulesCancel) return;
    step.clear();
    if (code == kTaskRulesOk) {
      c.Vars["demo task"] = "running";
      c.Send(TMessageWriter(TaskRulesHead(kTaskMajor, 1)).Word(kProgressRecord).Byte(0).Take());
    }
    c.Send(TaskRulesHead(kEventMajor, 8));
  });
}

}  // namespace peer
