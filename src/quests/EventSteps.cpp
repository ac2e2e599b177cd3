#include "quests/EventSteps.h"

#include <exception>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "quests/AC_Talk.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"

namespace {

constexpr uint8_t kMajor = 20;
constexpr uint8_t kNextStep = 6;
constexpr uint8_t kNpcSpeaks = 3;
constexpr uint8_t kPlayerSpeaks = 7;
constexpr uint8_t kProximity = 2;
constexpr uint8_t kHeldMovie = 2;
// A speaker with a large portrait, whose talk skin may be the wide one.
constexpr uint8_t kPortrait = 1;
constexpr uint8_t kTalkSkin = 1;

// An empty step message: only its sub-code.
struct TNoFields {
  void Read(TMessageView&) {}
};

void Memo(const TMessageContext& context, const std::string& line) {
  context.Memo().Add(line);
}

// Every major 20 message first lets a held cut-scene picture go, so that frames are drawn
// live again.
void ReleaseHeldPicture() {
  if (Form1 && Form1->StillShown == 1 && FCtrl && FCtrl->MovieMode == kHeldMovie) {
    Form1->StillShown = 0;
  }
}

// A talk line in the speaker box: the speaker's portrait and the talk table's text until the
// player closes it, which continues the event; then the line's voice.
void ShowTalkLine(const THuman& speaker, const std::string& text, uint16_t talkId) {
  TSe_TalkMsgFormPlus* box = Se_TalkMsgFormPlus;
  if (box == nullptr) return;
  box->SetSpeaker(&speaker, kPortrait, kTalkSkin);
  box->ShowMessageThen(
      text, 0,
      [] {
        if (EventManage) EventManage->ClickEventNpc();
      },
      false, false);
  box->PlayTalkVoice(talkId, 0);
}

void RunTalk(TEventManage& manage, const TEventStep& step) {
  // A line the talk table does not hold is refused without effect; a press goes on.
  if (!FTalk || FTalk->IndexOfId(step.TalkId) == 0) return;
  manage.CheckRequested = 0;
  manage.TalkText.clear();
  manage.PlayerTalkText.clear();
  manage.SpeakingNpc = 0;
  const std::string text = FTalk->TextOfId(step.TalkId);
  if (step.SubKind == kNpcSpeaks) {
    const TMapNpc* npc = step.Target != 0 ? MapNpc(step.Target) : nullptr;
    if (npc == nullptr) return;
    manage.SpeakingNpc = step.Target;
    manage.TalkText = text;
    ShowTalkLine(*npc, text, step.TalkId);
  } else if (step.SubKind == kPlayerSpeaks) {
    if (!g_Player) return;
    manage.PlayerTalkText = text;
    ShowTalkLine(*g_Player, text, step.TalkId);
  }
}

void HandleStep(const TMessageContext& context, const TEventStep& step) {
  ReleaseHeldPicture();
  if (!EventManage) return;
  EventManage->Step = step;
  EventManage->AwaitingReply = 0;
  try {
    RunEventStep(*EventManage);
  } catch (const std::exception& e) {
    Memo(context, std::string(e.what()) + " In <event step " + std::to_string(step.Kind) + ">");
    EventManage->CheckRequested = 1;
  }
  if (step.Kind != kStepTalk && step.Kind != kStepFinished &&
      !(step.Kind >= 7 && step.Kind <= 10) && step.Kind != 12 && step.Kind != 13) {
    Memo(context, "event step kind " + std::to_string(step.Kind) + ": not built");
  }
}

void Started() {
  ReleaseHeldPicture();
  if (!EventManage) return;
  EventManage->InEvent = 1;
  EventManage->CheckRequested = 1;
  EventManage->AwaitingReply = 0;
  if (Form1 && Form1->StillShown == 0 && FCtrl && FCtrl->MovieMode == kHeldMovie) {
    Form1->StillShown = 1;
  }
}

void Ended() {
  ReleaseHeldPicture();
  if (!EventManage) return;
  TEventManage& m = *EventManage;
  m.QuestionOpen = 0;
  m.EventBusy = m.InEvent = m.CheckRequested = m.AwaitingReply = 0;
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
  ReleaseHeldPicture();
  if (!EventManage) return;
  if (done) EventManage->CheckRequested = 1;
  if (running) EventManage->EventBusy = 1;
  EventManage->AwaitingReply = waiting ? 1 : 0;
}

}  // namespace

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

void RunEventStep(TEventManage& manage) {
  const TEventStep& step = manage.Step;
  switch (step.Kind) {
    case kStepTalk:
      RunTalk(manage, step);
      break;
    case kStepFinished:
      manage.CheckRequested = 1;
      manage.ZoneTrigger.Index = manage.LastZone;
      manage.ZoneTrigger.SceneValue = manage.FileNumber;
      break;
    default:
      break;
  }
}

void TickEventSteps(TEventManage& manage) {
  if (FCtrl && FCtrl->MovieMode != 0 && FCtrl->MovieMode != kHeldMovie) return;
  if (manage.CheckRequested == 0 || manage.AwaitingReply != 0 || manage.QuestionOpen != 0) return;
  manage.CheckRequested = 0;
  if (FConnect) FConnect->SedMessage(kMajor, kNextStep, 0);
}

void InstallEventSteps(TFConnect& connect) {
  for (uint8_t sub = 1; sub <= 6; ++sub) {
    connect.RegisterHandler(kMajor, sub, Decoded<TEventStep>(HandleStep));
  }
  const auto flags = [&connect](uint8_t sub, bool done, bool running, bool waiting) {
    connect.RegisterHandler(
        kMajor, sub,
        Decoded<TNoFields>([done, running, waiting](const TMessageContext&, const TNoFields&) {
          Flags(done, running, waiting);
        }));
  };
  connect.RegisterHandler(
      kMajor, 7, Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) { Started(); }));
  connect.RegisterHandler(
      kMajor, 8, Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) { Ended(); }));
  flags(9, false, false, false);
  for (const uint8_t sub : {10, 11, 13, 14, 15, 16, 17}) flags(sub, true, false, false);
  flags(12, false, true, true);
  connect.RegisterHandler(kMajor, 61,
                          Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
                            ReleaseHeldPicture();
                            if (!EventManage) return;
                            EventManage->EventBusy = 1;
                            EventManage->AwaitingReply = 0;
                            EventManage->QuestionOpen = 0;
                          }));
  connect.RegisterBuilder(kMajor, kNextStep, [](TMessageWriter&, uint8_t, int32_t) {
    if (!EventManage) return false;
    EventManage->AwaitingReply = 1;
    return true;
  });
}

void AddEventStepPhases(TFrameLoop& frame) {
  frame.Add(TFramePhase::kGameTimers, [] {
    if (EventManage) TickEventSteps(*EventManage);
  });
}
