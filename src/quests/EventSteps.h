#pragma once
// The steps of a running event, which the server plays one at a time once the event has
// started (major 20): each step message is kept in the event manager and run. Of the steps
// the talk lines are here (an NPC or the player says a line of the talk table in the speaker
// box, with portrait and voice) and the step that ends the event's zone; the other step kinds
// (notices, questions and menus, fights, NPC moves, cut-scenes, turns, music) are not built
// yet and leave one line in the debug memo. The event's start, end and flag messages are
// handled; the frame's tick asks for the next step (20/6) once a step is done.
#include <cstdint>

class TEventManage;
class TFConnect;
class TFrameLoop;
class TMessageView;

// A step message 20/1..20/6, after its sub-code.
struct TEventStep {
  uint8_t Kept = 0;
  uint16_t KeptWord = 0;
  uint8_t TalkStep = 0;  // selects the voice variant
  uint8_t Kind = 0;
  uint8_t SubKind = 0;
  uint16_t Target = 0;
  uint8_t Option = 0;
  int32_t Value = 0;
  uint16_t TalkId = 0;  // the talk id, menu id or fight index
  uint8_t State = 0;
  void Read(TMessageView& m);
};

// Step kinds the client knows.
enum : uint8_t {
  kStepTalk = 1,
  kStepFinished = 2,
};

// Runs the kept step (the step messages call it with the step kept). A step that fails
// leaves its line in the debug memo and counts as done, so that the event goes on.
void RunEventStep(TEventManage& manage);
// Once a frame: a done step asks the server for the next one.
void TickEventSteps(TEventManage& manage);

// Registers the step, start, end and flag messages of major 20 and the request for the next
// step (20/6).
void InstallEventSteps(TFConnect& connect);
// The tick in the frame's timers.
void AddEventStepPhases(TFrameLoop& frame);
