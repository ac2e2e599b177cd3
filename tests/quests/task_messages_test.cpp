// Major 24: the requests built from the mission-mark box's texts, the server's counter and
// mark messages as a table, cut messages, and the seams the task code fills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "quests/BK_EventNeighbours.h"
#include "quests/TaskMessages.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"
#include "world/GameFunctions.h"

namespace task_messages_test {

namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;
using testing_support::ToHex;

// Exercises major 24 in both directions over one connection. SedMessage turns the mission box's
// editor texts into a request that the send sink stores as hex in sent, while Dispatch feeds
// server bytes to the installed handlers, which change the counters and marks in player.Tasks. The
// handlers are installed before either path is used, and the player, open session and box are
// reached through globals scoped to the test.
class TaskMessagesTest : public ::testing::Test {
 protected:
  TaskMessagesTest() {
    InstallTaskMessages(connect);
    connect.SetSendSink([this](std::string m) { sent.push_back(ToHex(m)); });
  }
  void Dispatch(const std::string& hex) { testing_support::DispatchHex(connect, hex); }

  TFConnect connect;
  TPlayer player;
  ScopedGlobal<TPlayer*> g0{g_Player, &player};
  ScopedGlobal<bool> g1{SessionOpen, true};
  testing_support::UIHarness h;
  TMissionForm& box = h.AddWindow<TMissionForm>();
  ScopedGlobal<TMissionForm*> g2{MissionForm, &box};
  std::vector<std::string> sent;
};

// A request is the major 0x18, the sub, the id with its low byte first and one count byte: 10001
// is 0x2711 and travels as 11 27. Text that is empty or not wholly a number sends nothing, even if
// the other editor is valid.
TEST_F(TaskMessagesTest, RequestsFromTheMissionBoxTexts) {
  struct Case {
    const char* id;
    const char* count;
    uint8_t sub;
    std::vector<std::string> sent;
  } cases[] = {
      {"10001", "3", 1, {"180111 2703"}},
      {"10001", "3", 2, {"180211 2703"}},
      {"65537", "258", 3, {"180301 0002"}},  // the low 16 and 8 bits
      {"+7", "0", 6, {"180607 0000"}},
      {"abc", "3", 1, {}},
      {"10001", "", 1, {}},
      {"10001", "3x", 2, {}},
      {"", "", 6, {}},
  };
  for (const Case& c : cases) {
    sent.clear();
    box.IdEditor->Text = c.id;
    box.CountEditor->Text = c.count;
    connect.SedMessage(24, c.sub, 0);
    std::vector<std::string> expected;
    // Passing the expected bytes through ToHex gives them the same spacing as the recorded ones,
    // so the table may group digits freely.
    for (const std::string& hex : c.sent) expected.push_back(ToHex(HexBytes(hex)));
    EXPECT_EQ(sent, expected) << c.id << " " << c.count;
  }
  sent.clear();
  // Sub 4 takes nothing from the editors, which the last case left empty, and so goes out as two
  // bytes.
  connect.SedMessage(24, 4, 0);
  EXPECT_EQ(sent, std::vector<std::string>{ToHex(HexBytes("1804"))});
}

// The box's own buttons send what is typed; typed letters do not get into its editors; without
// the box nothing is sent.
TEST_F(TaskMessagesTest, TheMissionBoxButtonsSendTheTypedMark) {
  ScopedGlobal<TFConnect*> g{FConnect, &connect};
  h.AddSolidPicture("form_module", 200, 134, 0x404040);
  h.AddSolidPicture("btn_module_1", 80, 90, 0x808080);
  h.AddSolidPicture("editorBG", 80, 20, 0xFFFFFF);
  // This form is built after its pictures are registered, unlike the fixture's box. MissionForm
  // must point at it, or the request would read the other box's editors.
  TMissionForm& shown = h.AddWindow<TMissionForm>();
  ScopedGlobal<TMissionForm*> g3{MissionForm, &shown};
  shown.Show();
  h.Frame();
  shown.IdEditor->SetText("10001");
  shown.CountEditor->SetText("");
  // SetText writes directly, but CharInput passes through the editor's filter, which takes the 7
  // and drops the x.
  for (const char ch : std::string("7x")) shown.CountEditor->CharInput(ch);
  EXPECT_EQ(shown.CountEditor->Text, "7");
  // Finds a button by its caption among the form's children; null when none matches, which is
  // asserted before the pointers are used.
  const auto button = [&](const std::string& caption) -> TSe_GrBasic* {
    for (const auto& child : shown.Children) {
      if (child->Caption == caption) return child.get();
    }
    return nullptr;
  };
  TSe_GrBasic* add = button("新增標記"_b5);
  TSe_GrBasic* remove = button("刪除標記"_b5);
  ASSERT_TRUE(add && remove);
  for (TSe_GrBasic* b : {add, remove}) {
    const TRect r = b->GetScreenRect();
    h.Move((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    h.Frame();
    h.LeftClick((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  EXPECT_EQ(sent, (std::vector<std::string>{ToHex(HexBytes("18 01 11 27 07")),
                                            ToHex(HexBytes("18 02 11 27 07"))}));
  sent.clear();
  ScopedGlobal<TMissionForm*> none{MissionForm, nullptr};
  connect.SedMessage(24, 1, 0);
  EXPECT_TRUE(sent.empty());
}

// The steps share one player and build on each other, so their order matters. Adding 3 and then 2
// gives 5; adding 0xFB (251) would give 256 and leaves 5. Taking 6 from 5 is refused as well,
// while taking 5 removes the counter altogether.
TEST_F(TaskMessagesTest, ServerMessages) {
  TPlayerTasks& t = player.Tasks;
  struct Step {
    const char* message;
    uint16_t id;  // the counter looked at
    int count;    // its count, -1 when it has none
  } steps[] = {
      {"18 01 1127 03", 10001, 3},  {"18 01 1127 02", 10001, 5},
      {"18 01 1127 FB", 10001, 5},                              // past 255: refused
      {"18 02 1127 06", 10001, 5},                              // more than it has
      {"18 02 1127 05", 10001, -1}, {"18 01 1127", 10001, -1},  // cut
      {"18 01 2227 01", 10018, 1},  {"18 04 2227", 10018, -1},
      {"18 04 22", 10018, -1},      {"18 06 01 3327 07 05 4427 02", 10035, 7},
      {"18 06 02 3327", 10035, 7},  // a part group only
      {"18 00 3327 07", 10035, 7},  {"18 08 3327 07", 10035, 7},
  };
  for (const Step& s : steps) {
    Dispatch(s.message);
    // Slot 0 means no counter, and -1 keeps that apart from a counter whose count is 0.
    const int slot = t.FindTaskCounter(s.id);
    EXPECT_EQ(slot == 0 ? -1 : t.Counter(slot).Count, s.count) << s.message;
  }
  // Sub 6 carries groups of slot, id and count, so the group 05 4427 02 puts id 10052 in slot 5.
  // The used number is 2, the filled slots and not the highest one.
  EXPECT_EQ(t.FindTaskCounter(10052), 5);
  EXPECT_EQ(t.TaskCounterUsed, 2);

  // Sub 5 sets a mark with value 1 and clears it with 2, and ignores marks outside 1 to 4000. Sub
  // 7 carries pairs of byte number and bits, both counted from mark 1: 0x81 in byte 1 sets marks 1
  // and 8, and 0x01 in byte 2 sets mark 9. Byte number 0 is ignored, and so is a lone trailing
  // byte, as the 09 in the last step.
  struct MarkStep {
    const char* message;
    int mark;
    int bit;
  } marks[] = {
      {"18 05 3500 01", 53, 1},    {"18 05 3500 02", 53, 0},    {"18 05 A00F 01", 4000, 1},
      {"18 05 A10F 01", 4001, 0},  {"18 05 0000 01", 0, 0},     {"18 05 3600", 54, 0},
      {"18 07 01 81 02 01", 1, 1}, {"18 07 01 81 02 01", 9, 1}, {"18 07 01 81 02 01", 8, 1},
      {"18 07 00 FF", 2, 0},       {"18 07 01 00 09", 8, 0},
  };
  for (const MarkStep& m : marks) {
    Dispatch(m.message);
    EXPECT_EQ(t.GetMarkBit(m.mark), m.bit) << m.message << " mark " << m.mark;
  }
}

// The local h and box hide the fixture's members of the same names; the notice goes to the window
// that the global points at here.
TEST_F(TaskMessagesTest, FullListNotice) {
  testing_support::UIHarness h;
  h.AddSolidPicture("panel22", 332, 168, 0x404040);
  auto& box = h.AddWindow<TRe_TalkMsgFormPlus_1>();
  ScopedGlobal<TRe_TalkMsgFormPlus_1*> g{Re_TalkMsgFormPlus_1, &box};
  Dispatch("18 03");
  ASSERT_EQ(box.LineCount, 1);
  EXPECT_EQ(box.NoticeLines[1].Text, "任務容量已滿.."_b5);
}

TEST(TaskSeams, EventManagerAndFigureEntries) {
  ScopedGlobal<TEventNeighbours> g0{EventNeighbours};
  ScopedGlobal<TFigureNeighbours> g1{FigureNeighbours};
  TPlayer player;
  ScopedGlobal<TPlayer*> g2{g_Player, &player};
  TFConnect connect;
  InstallTaskMessages(connect);
  std::vector<std::string> sent;
  connect.SetSendSink([&](std::string m) { sent.push_back(ToHex(m)); });
  ScopedGlobal<TFConnect*> g3{FConnect, &connect};
  ScopedGlobal<bool> g4{SessionOpen, true};
  // The mark lookup has no scoped global around it, so this destructor empties it on every way out
  // of the test and later tests do not inherit it.
  struct ClearLookup {
    ~ClearLookup() { SetTaskMarkLookup({}); }
  } clearLookup;
  JoinTaskSeams();
  player.Tasks.SetMarkBit(53, 1, false);
  EXPECT_EQ(EventNeighbours.TaskMark(53), 1);
  EXPECT_EQ(EventNeighbours.TaskMark(52), 0);
  // The hook takes no arguments and reaches the connection through FConnect. The client's sub 5 is
  // a bare request, although the server's sub 5 carries a mark and a value.
  EventNeighbours.SendTaskCheck();
  EXPECT_EQ(sent, std::vector<std::string>{ToHex(HexBytes("1805"))});
  // Without a task table no mark has a record.
  EXPECT_EQ(FigureNeighbours.MarkRecordId(53), 0);
}

}  // namespace

}  // namespace task_messages_test
