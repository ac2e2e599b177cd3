/*
 * Connects the messages of major 20 to the global EventManage: builders write requests from its
 * stored triggers and answer, and handlers turn replies into changes of its flags. A step message
 * is copied into the manager and run at once, while the plain messages mostly raise or clear
 * CheckRequested, EventBusy and AwaitingReply. The trigger and next-step builders raise
 * AwaitingReply, and the step, start, end and flag handlers write it again when the server
 * answers. EventManage may be null, so handlers and builders test it before use. The frame loop
 * drives the manager separately through its Tick.
 */
#include "quests/EventSteps.h"

#include <exception>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "hud/AllFormManager.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "quests/BK_EventManage.h"
#include "quests/BK_EventNeighbours.h"
#include "quests/EventNotices.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/FightState.h"
#include "shell/PlayerLogin.h"
#include "support/AccountKinds.h"
#include "support/seam_calls.h"

namespace {

constexpr uint8_t kEventStepsMajor = 20;
constexpr uint8_t kEventStepsNextStep = 6;
constexpr uint8_t kEventStepsAnswer = 9;
constexpr uint8_t kProximity = 2;
constexpr uint8_t kEventStepsHeldMovie = 2;

// 20/42: result kind (1), value (2).
struct TSignUpFields {
  uint8_t Kind = 0;
  int32_t Value = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    Value = m.ReadLong();
  }
};

// 20/46: event NPC index (1).
struct TTimedEventFields {
  uint16_t Npc = 0;
  void Read(TMessageView& m) { Npc = m.ReadWord(); }
};

// Every major 20 message first lets a held cut-scene picture go, so that frames are drawn
// live again.
void ReleaseHeldPicture() {
  // MovieMode keeps its value here. That lets Started, which runs after this release, see that a
  // held film is still in force and show the picture again.
  if (Form1 && Form1->StillShown == 1 && FCtrl && FCtrl->MovieMode == kEventStepsHeldMovie) {
    Form1->StillShown = 0;
  }
}

void HandleStep(const TMessageContext& context, const TEventStep& step) {
  ReleaseHeldPicture();
  if (!EventManage) return;
  TEventManage& m = *EventManage;
  // The step is stored before the run because Inter_RunResults takes no argument and has to find
  // it in the manager.
  m.Step = step;
  m.StepState = step.State;
  m.AwaitingReply = 0;
  try {
    m.Inter_RunResults();
  } catch (const std::exception& e) {
    // A step the client cannot run must not stop the event: it counts as done.
    context.Memo().Add(std::string(e.what()) + " In <TEventManage::Inter_RunResults>");
    m.CheckRequested = 1;
  }
}

void Started() {
  if (!EventManage) return;
  EventManage->InEvent = 1;
  EventManage->CheckRequested = 1;
  EventManage->AwaitingReply = 0;
  // StillShown is 0 by now even if a picture was held, since Register released it just before.
  // With MovieMode still 2 the picture is put back, so a start message keeps the held frame on
  // screen.
  if (Form1 && Form1->StillShown == 0 && FCtrl && FCtrl->MovieMode == kEventStepsHeldMovie) {
    Form1->StillShown = 1;
  }
}

void Ended() {
  if (!EventManage) return;
  TEventManage& m = *EventManage;
  m.QuestionOpen = 0;
  Call(EventNeighbours.HideInterForm);
  m.EventBusy = m.InEvent = m.CheckRequested = m.AwaitingReply = 0;
  if (g_Player) g_Player->SetHoldStill(0);
  if (AllFormManager) AllFormManager->RestoreTalkPanel();
  // This has to come before NpcTrigger is reset below, because the reset loses the kind and the
  // index. The NPC is stamped with the end time of the event, not its start, and MapNpc may find
  // no NPC for the index.
  if (m.NpcTrigger.Kind == kProximity) {
    if (TMapNpc* npc = MapNpc(m.NpcTrigger.Index))
      npc->LastTriggerTime = platform::GetClock().Now();
    m.NpcTrigger.Kind = 1;
  }
  m.TalkText.clear();
  m.PlayerTalkText.clear();
  if (Form1) Form1->StillShown = 0;
  if (FCtrl) FCtrl->MovieMode = 0;
  m.NpcTrigger = TEventTrigger{};
  m.CurrentEventNpc = 0;
  m.ZoneTrigger = TEventTrigger{};
  if (m.NpcSlots[1].Npc != 0) m.ClearSlots();
}

// A flag message: `done` the step is done, `running` an event runs, `waiting` a reply is
// awaited afterwards.
void Flags(bool done, bool running, bool waiting) {
  // CheckRequested and EventBusy are only raised here, never lowered, while AwaitingReply is
  // written each time. Message 12, with (false, true, true), sets EventBusy and AwaitingReply to 1
  // and leaves CheckRequested as it was.
  if (!EventManage) return;
  if (done) EventManage->CheckRequested = 1;
  if (running) EventManage->EventBusy = 1;
  EventManage->AwaitingReply = waiting ? 1 : 0;
}

// 61 and 62: the event runs again after a window of its own.
void RunsAgain(bool inFight) {
  if (!EventManage) return;
  EventManage->EventBusy = 1;
  EventManage->AwaitingReply = 0;
  EventManage->QuestionOpen = 0;
  if (inFight && g_Player) g_Player->InFight = FightStateByte(TInFight::kEventFight);
}

// After the major byte the stored trigger kind (a zone walk-in goes out as 20, 8, whatever
// sub-code was asked for) and the index.
bool BuildTrigger(TMessageWriter& message, const TEventTrigger& trigger) {
  // Clear drops what the writer already holds, so the major byte has to be written again. The
  // caller must have checked EventManage, which is used here without a test.
  message.Clear();
  message.Byte(kEventStepsMajor).Byte(trigger.Kind).Word(trigger.Index);
  EventManage->AwaitingReply = 1;
  return true;
}

// Decodes the fields, releases the held picture and only then calls `apply`, so a handler may set
// StillShown itself without having it undone.
template <typename Fields, typename Apply>
void Register(TFConnect& connect, uint8_t sub, Apply apply) {
  connect.RegisterHandler(
      kEventStepsMajor, sub,
      Decoded<Fields>([apply = std::move(apply)](const TMessageContext& context, const Fields& f) {
        ReleaseHeldPicture();
        apply(context, f);
      }));
}

void RegisterPlain(TFConnect& connect, uint8_t sub, std::function<void()> apply) {
  Register<TNoFields>(
      connect, sub,
      [apply = std::move(apply)](const TMessageContext&, const TNoFields&) { apply(); });
}

}  // namespace

// The order of the reads is the layout of the message: with two-byte words and a four-byte long it
// takes 16 bytes. Moving or dropping one read shifts every field after it.
void TEventStep::Read(TMessageView& m) {
  Kept = m.ReadByte();
  KeptWord = m.ReadWord();
  TalkStep = m.ReadByte();
  Kind = m.ReadByte();
  SubKind = m.ReadByte();
  Target = m.ReadWord();
  Option = m.ReadByte();
  Value = m.ReadLong();
  TalkId = m.ReadWord();
  State = m.ReadByte();
}

void InstallEventMessages(TFConnect& connect) {
  // Shared by sub-codes 1 to 3, whose number it ignores because the stored trigger supplies the
  // kind. For a game master's account it returns false and leaves the writer and AwaitingReply
  // untouched.
  const auto npcTrigger = [](TMessageWriter& message, uint8_t, int32_t) {
    if (!EventManage || IsGameMasterKind(AccountKindOfId(PlayerLogin().CharacterId))) return false;
    return BuildTrigger(message, EventManage->NpcTrigger);
  };
  for (const uint8_t sub : {1, 2, 3}) connect.RegisterBuilder(kEventStepsMajor, sub, npcTrigger);
  connect.RegisterBuilder(kEventStepsMajor, 4, [](TMessageWriter& message, uint8_t, int32_t) {
    return EventManage != nullptr && BuildTrigger(message, EventManage->ZoneTrigger);
  });
  // Adds no bytes of its own; its effect is to mark that a reply is now awaited.
  connect.RegisterBuilder(kEventStepsMajor, kEventStepsNextStep,
                          [](TMessageWriter&, uint8_t, int32_t) {
                            if (!EventManage) return false;
                            EventManage->AwaitingReply = 1;
                            return true;
                          });
  // Appends the answer code without a Clear and, unlike the other requests, leaves AwaitingReply
  // alone.
  connect.RegisterBuilder(kEventStepsMajor, kEventStepsAnswer,
                          [](TMessageWriter& message, uint8_t, int32_t) {
                            if (!EventManage) return false;
                            message.Byte(EventManage->AnswerCode);
                            return true;
                          });

  for (uint8_t sub = 1; sub <= 6; ++sub) {
    Register<TEventStep>(connect, sub, HandleStep);
  }
  RegisterPlain(connect, 7, Started);
  RegisterPlain(connect, 8, Ended);
  // Only ends the waiting; no step is marked done.
  RegisterPlain(connect, 9, [] { Flags(false, false, false); });
  for (const uint8_t sub : {10, 11, 13, 14, 15, 16, 17}) {
    RegisterPlain(connect, sub, [] { Flags(true, false, false); });
  }
  RegisterPlain(connect, 12, [] { Flags(false, true, true); });
  RegisterPlain(connect, 61, [] { RunsAgain(false); });
  RegisterPlain(connect, 62, [] { RunsAgain(true); });
  Register<TSignUpFields>(connect, 42, [](const TMessageContext&, const TSignUpFields& f) {
    if (EventManage) EventManage->ShowSignUpResult(f.Kind, f.Value);
  });
  Register<TTimedEventFields>(connect, 46, [](const TMessageContext&, const TTimedEventFields& f) {
    if (EventManage) EventManage->StartTimedEvent(1, f.Npc);
  });
  // The release function is local to this file, so it is handed over for the notices to use.
  InstallEventNotices(connect, ReleaseHeldPicture);
}

void AddEventStepPhases(TFrameLoop& frame) {
  // The pointer is tested on each run, so the phase can be added before a manager exists.
  frame.Add(TFramePhase::kGameTimers, [] {
    if (EventManage) EventManage->Tick();
  });
}
