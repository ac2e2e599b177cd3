#pragma once
// The messages of major 20 in both directions: the triggers and the requests for the next
// step and the answers; the steps of a running event, which the server plays one at a time
// once the event has started (each step message is kept in the event manager and run), the
// event's start, end and flag messages, and the announcements and notices of activities.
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

// Registers the requests 20/1..20/4, 20/6 and 20/9 and the handlers of the server's
// sub-codes 1..65 (0, 59 and those above 65 are ignored).
void InstallEventMessages(TFConnect& connect);
// The event manager's tick in the frame's timers.
void AddEventStepPhases(TFrameLoop& frame);
