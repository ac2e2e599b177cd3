/*
 * Carries the task counters and marks between the server, the player's Tasks and the windows and
 * event code that ask about them. Requests are written by two builders, one that reads the mission
 * window's edit boxes and one with no fields. Server messages are decoded into small structs or a
 * raw byte span and passed to g_Player->Tasks, which holds the state. JoinTaskSeams then gives the
 * figure, event and system-form code narrow functions onto that state and onto the mark table.
 */
#include "quests/TaskMessages.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "quests/AC_Mark.h"
#include "quests/BK_EventNeighbours.h"
#include "quests/EnterMsgForm2.h"
#include "quests/TimeEffectStatusForm.h"
#include "quests/jo_OnLineTip.h"
#include "quests/jo_TaskView.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/se_Editor.h"
#include "world/GameFunctions.h"

namespace {

// Both boxes must hold a number before anything is written, so a bad count never leaves a message
// with only an id in it. The message number and variant are ignored, which lets four requests
// share this builder.
bool BuildIdAndCount(TMessageWriter& message, uint8_t, int32_t) {
  int64_t id = 0;
  int64_t count = 0;
  // Without the box there is nothing typed to send.
  if (!MissionForm || !EditorNumber(MissionForm->IdEditor->Text, id) ||
      !EditorNumber(MissionForm->CountEditor->Text, count)) {
    return false;
  }
  message.Word(static_cast<uint16_t>(id)).Byte(static_cast<uint8_t>(count));
  return true;
}

bool BuildEmpty(TMessageWriter&, uint8_t, int32_t) {
  return true;
}

// 24/1, 24/2: id (2), n (4).
struct TCounterChange {
  uint16_t Id = 0;
  uint8_t N = 0;
  void Read(TMessageView& m) {
    Id = m.ReadWord();
    N = m.ReadByte();
  }
};

// 24/4: id (2).
struct TCounterId {
  uint16_t Id = 0;
  void Read(TMessageView& m) { Id = m.ReadWord(); }
};

// 24/5: mark number (2), state (4).
struct TMarkChange {
  uint16_t MarkNo = 0;
  uint8_t State = 0;
  void Read(TMessageView& m) {
    MarkNo = m.ReadWord();
    State = m.ReadByte();
  }
};

// Copies nothing: the span points at the bytes ReadRest hands out, so it must be used up within
// the handler and not kept.
std::span<const uint8_t> RestBytes(TMessageView& m) {
  const std::string_view rest = m.ReadRest();
  return {reinterpret_cast<const uint8_t*>(rest.data()), rest.size()};
}

}  // namespace

void InstallTaskMessages(TFConnect& connect) {
  // Requests 1, 2, 3 and 6 have the same body and differ only in their number.
  for (const uint8_t sub : {1, 2, 3, 6}) connect.RegisterBuilder(kTaskMajor, sub, BuildIdAndCount);
  connect.RegisterBuilder(kTaskMajor, 4, BuildEmpty);
  connect.RegisterBuilder(kTaskMajor, 5, BuildEmpty);
  InstallBlessingMessages(connect);

  connect.RegisterHandler(
      kTaskMajor, 1, Decoded<TCounterChange>([](const TMessageContext&, const TCounterChange& f) {
        if (g_Player) g_Player->Tasks.AddTaskCounter(f.Id, f.N);
      }));
  connect.RegisterHandler(
      kTaskMajor, 2, Decoded<TCounterChange>([](const TMessageContext&, const TCounterChange& f) {
        if (g_Player) g_Player->Tasks.SubTaskCounter(f.Id, f.N);
      }));
  // The message's number says it all; its body is not read.
  connect.RegisterHandler(kTaskMajor, 3, [](const TMessageContext&, TMessageView&) {
    ShowSystemNotice("任務容量已滿.."_b5, 2000);
  });
  connect.RegisterHandler(kTaskMajor, 4,
                          Decoded<TCounterId>([](const TMessageContext&, const TCounterId& f) {
                            if (g_Player) g_Player->Tasks.RemoveTaskCounter(f.Id);
                          }));
  connect.RegisterHandler(
      kTaskMajor, 5, Decoded<TMarkChange>([](const TMessageContext&, const TMarkChange& f) {
        // Mark numbers run 1..4000; others name no bit.
        if (!g_Player || f.MarkNo == 0 || f.MarkNo > TPlayerTasks::kMarks) return;
        // The fighting state is taken at the moment the message arrives and handed on with the new
        // bit.
        g_Player->Tasks.SetMarkBit(f.MarkNo, f.State, IsFightingOrWatching(g_Player));
      }));
  connect.RegisterHandler(kTaskMajor, 6, [](const TMessageContext&, TMessageView& m) {
    const std::span<const uint8_t> groups = RestBytes(m);
    if (g_Player) g_Player->Tasks.LoadTaskCounters(groups);
    // Runs after the counters are loaded, so a menu rebuilt from here meets the new ones. It also
    // runs when there is no player.
    Call(EventNeighbours.ResetMaidMenu);
  });
  connect.RegisterHandler(kTaskMajor, 7, [](const TMessageContext&, TMessageView& m) {
    const std::span<const uint8_t> pairs = RestBytes(m);
    if (g_Player) g_Player->Tasks.LoadMarkBytes(pairs);
  });
}

// JoinTaskSeams can stand last or be called alone, since the functions it sets read their globals
// only when used.
void InstallTasks() {
  InstallMarkTable();
  InstallTaskWindows();
  InstallTipWindows();
  InstallEnterMsgForm2();
  InstallMissionForm();
  InstallStatusIconRow();
  JoinTaskSeams();
}

void JoinTaskSeams() {
  // Record 0 means not found in the mark table, so an unknown task id gives mark number 0.
  SetTaskMarkLookup([](uint16_t taskId) -> uint16_t {
    const uint16_t record = FMark ? FMark->IndexOfId(taskId) : 0;
    return record == 0 ? 0 : FMark->MarkNo(record);
  });
  FigureNeighbours.MarkRecordId = [](int markNo) -> uint16_t {
    // The range is checked before the cast to 16 bits; without it 65537 would turn into 1 and find
    // the record of another mark.
    if (!FMark || markNo < 1 || markNo > 65535) return 0;
    const uint16_t record = FMark->IndexOfMarkNo(static_cast<uint16_t>(markNo));
    return record == 0 ? 0 : FMark->Id(record);
  };
  FigureNeighbours.ShowSpeakerNotice = [](const std::string& text, uint32_t ms) {
    if (Se_TalkMsgFormPlus)
      Se_TalkMsgFormPlus->ShowMessage(text, static_cast<int32_t>(ms), false, false);
  };
  EventNeighbours.TaskMark = [](int mark) -> uint8_t {
    return g_Player ? g_Player->Tasks.GetMarkBit(mark) : 0;
  };
  SystemFormNeighbours.ToggleOnlineTips = [] {
    if (jo_OnLineTip) jo_OnLineTip->ToggleVisible();
  };
  // Goes out with an empty body through BuildEmpty. The server's message of the same number is a
  // different thing: it carries a mark and its state.
  EventNeighbours.SendTaskCheck = [] {
    if (FConnect) FConnect->SedMessage(kTaskMajor, 5, 0);
  };
}
