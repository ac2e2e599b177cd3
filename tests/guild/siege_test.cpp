// The castle siege and the battle royale: every notice kind, the owner results, the rejoin
// countdown, the structure labels, the battle royale's lists and win count, cut messages,
// the scene and fight-cell rules, the two-byte requests and the owner's emblem.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "common/game_screen.h"
#include "common/golden_frame.h"
#include "common/scoped_global.h"
#include "fight/DZ_Fight.h"
#include "fight/FightMessages.h"
#include "graphics/draw_target.h"
#include "guild/CY_Organ.h"
#include "guild/CastleManage.h"
#include "platform/clock.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_literal.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"

namespace siege_test {

namespace {

using testing_support::ScopedGlobal;
using testing_support::TNoticeShown;

// The player's own id. The figures put into the scene use small ids such as 800, so a lookup by id
// can't confuse one of them with the player.
constexpr int32_t kOwnId = 700001;

// One message byte as a string, so that a message can be built with +. The count constructor keeps
// a zero byte, where a C string literal would end at it: B(0) has size 1.
std::string B(uint8_t value) {
  return std::string(1, static_cast<char>(value));
}

// A four-byte field, lowest byte first: 4242 is 0x1092 and becomes 92 10 00 00. The value goes
// through uint32_t so that shifting a negative number stays well defined.
std::string L(int32_t value) {
  std::string bytes(4, '\0');
  for (int k = 0; k < 4; ++k)
    bytes[static_cast<size_t>(k)] =
        static_cast<char>((static_cast<uint32_t>(value) >> (8 * k)) & 0xFF);
  return bytes;
}

// What the chat puts before a system line.
std::string Reminder() {
  return "(系統提醒您):"_b5;
}

// A text field: one length byte, then the text, so S("BB") is 02 42 42. The length counts bytes,
// not characters; a Big5 Chinese character takes two. A text must stay within 255 bytes, or the
// cast would wrap the length.
std::string S(const std::string& text) {
  return B(static_cast<uint8_t>(text.size())) + text;
}

// Feeds raw siege (70) and battle royale (77) messages through the connection and gathers what
// they show in three places: the notice box, the chat and `mids`. The managers and the form are
// members that stand in the program's globals while a test runs, and the scene figures and the
// fight field are made only by the tests that need them.
class SiegeTest : public testing_support::GameScreenTest {
 protected:
  SiegeTest() {
    InstallSiegeMessages(connect);
    player.Id = kOwnId;
    player.SceneId = 100;
    // The hook stores its texts in this fixture instead of drawing them. It captures `this`, which
    // works because `mids` is a member and so already exists when the constructor body runs.
    NoticeNeighbours.Mid = [this](const std::string& text, int32_t ms) {
      mids.push_back({text, ms});
    };
    chat.Show();
    CreateHumManage();
  }
  // Figures, their manager and the fight field are globals that outlive the fixture. Left in
  // place, they would show up in the next test; PlaceFighter, for one, would go on using the old
  // field, since it makes one only when there is none.
  ~SiegeTest() override {
    for (auto& slot : g_Humans) slot.reset();
    FreeHumManage();
    g_FightField.reset();
  }

  // The sub number is the first byte of the message body and the fields follow it. The dispatch
  // result is handed back so that a test can tell a handled message from a short one.
  TDispatch Siege(uint8_t sub, const std::string& fields) {
    return connect.RevMessage(70, B(sub) + fields);
  }
  TDispatch Royale(uint8_t sub, const std::string& fields) {
    return connect.RevMessage(77, B(sub) + fields);
  }
  // The chat's lines joined; a long line is wrapped over several, the later ones indented.
  std::string ChatText() const {
    std::string text;
    // Continuation lines carry four spaces of indent, which are taken off here so that a long text
    // can be found as one piece. A chat line that really began with four spaces would lose them
    // too.
    for (const std::string& line : chat.List->Items)
      text += line.starts_with("    ") ? line.substr(4) : line;
    return text;
  }
  // A box text as the notice box holds it: a carriage return starts a new line.
  static std::vector<std::string> BoxLines(const std::string& text) {
    // Starts with one empty line, so an empty text gives one empty line and not an empty list.
    // Callers therefore test for "no box" before they compare. "a\rb" gives "a" and "b". Splitting
    // by bytes can't cut a Big5 character, as 0x0D is never its second byte.
    std::vector<std::string> lines(1);
    for (const char ch : text) {
      if (ch == '\r') {
        lines.emplace_back();
      } else {
        lines.back() += ch;
      }
    }
    return lines;
  }
  // Run between the cases of a table. Without it, a case that expects no text would still find the
  // text of the case before it.
  void ClearScreen() {
    chat.ClearLines();
    notices.LineCount = 0;
    mids.clear();
  }
  // Puts a new figure with default fields into the slot, destroying the one that was there. A
  // reference from an earlier call for the same slot is dead after this, which is why the loops
  // fetch it anew each time. UpdateTop comes after the store so that the manager takes the new
  // slot into account.
  TPlayers& SceneFigure(int slot, int32_t id) {
    auto figure = std::make_unique<TPlayers>(slot);
    figure->Id = id;
    g_Humans[static_cast<size_t>(slot)] = std::move(figure);
    g_HumManage->UpdateTop();
    return *g_Humans[static_cast<size_t>(slot)];
  }
  // A fighter of `kind` and id on a cell of the fight field.
  TFightHum& PlaceFighter(int row, int column, int slot, uint8_t kind, int32_t id,
                          int32_t hp = 10) {
    // Made on the first call and then shared, so several fighters can be placed on one field.
    if (!g_FightField) g_FightField = std::make_unique<TFightField>(0);
    TFightField::TCell& cell = *g_FightField->Cell(row, column);
    // The cell and the fighter are two records joined by the slot: the rules go from row and
    // column to a cell, and from its slot to the fighter. Both get the same id. With the default
    // hp the fighter stands; 0 makes him a fallen one.
    cell.OccupantId = id;
    cell.Slot = static_cast<uint8_t>(slot);
    TFightHum& f = *g_FightField->Fighter(slot);
    f.Kind = kind;
    f.Id = id;
    f.HP = hp;
    return f;
  }

  TCastleManage castle;
  TBrManage royale;
  // The form is given a display factory that returns null, so no real display is opened.
  TForm1 form{[](const TDisplayRequest&) { return std::unique_ptr<platform::Display>(); }};
  // These guards are declared after the objects they point to. Members are destroyed in reverse
  // order, so each global is put back before its object goes away.
  ScopedGlobal<TCastleManage*> g1{CastleManage, &castle};
  ScopedGlobal<TBrManage*> g2{BrManage, &royale};
  ScopedGlobal<TForm1*> g3{Form1, &form};
  std::vector<TNoticeShown> mids;
};

TEST_F(SiegeTest, NoticeKindsShowTheirTextWhereTheyBelong) {
  struct Case {
    uint8_t kind;
    std::string box;   // the notice box for 3,000 ms, or none
    std::string chat;  // a system line, or none
    bool cursor;       // the mouse's tool goes back to 0
    int running;       // the siege flag after, from 1 before (-1: as before)
  };
  // Kinds that carry more fields than the kind byte, such as 8, 10, 11, 15, 21 to 23 and 33, have
  // tests of their own below. Kinds 0, 35 and 255 show nothing and change nothing, but still count
  // as handled.
  const std::vector<Case> cases = {
      {1, "此場景要同組織才可以參戰喔"_b5, "", true, -1},
      {2, "請至分流一進行攻城戰活動"_b5, "", false, -1},
      {3, "攻城戰活動準備中"_b5, "", false, -1},
      {4, "", "每週的攻城戰活動再過五分鐘就要開始了"_b5, false, -1},
      {5, "", "攻城戰活動開始了！"_b5, false, 1},
      {6, "", "每週的攻城戰再過五分鐘就要結束了，請參加的玩家把握時間攻城"_b5, false, -1},
      {7, "", "攻城戰活動結束了！敬請各位玩家參與下次的攻城戰活動唷"_b5, false, 0},
      {9, "攻城戰活動時間為:\r每週日晚間8:00至9:00"_b5, "", false, -1},
      {12, "有隊員不符合戰鬥秒數限制"_b5, "", true, -1},
      {13, "攻城戰活動中"_b5, "", false, -1},
      {14, "有隊員條件不符合"_b5, "", true, -1},
      {16, "攻方和守方不得組隊"_b5, "", false, -1},
      {17, "此場景不同組織不得組隊"_b5, "", false, -1},
      {18, "未滿10級的玩家無法參賽"_b5, "", true, -1},
      {19, "", "各位親愛的玩家,攻城戰時間已經開始了,請大家踴越前往戰場參戰喔"_b5, false, 1},
      {20, "寵物友好度低於40，無法出戰"_b5, "", true, -1},
      {24, "", "將於活動前五分鐘做場地整理，請於活動前五分鐘離開本場景"_b5, false, -1},
      {25, "未連續擁有城堡兩週"_b5, "", false, -1},
      {26, "攻方不得參戰守方喔"_b5, "", true, -1},
      {27, "有守方存在隊伍中"_b5, "", false, -1},
      {28, "觀城戰者無法組隊"_b5, "", false, -1},
      {29, "觀城戰者無法參戰"_b5, "", false, -1},
      {30, "該關卡強化已達上限"_b5, "", false, -1},
      {31, "關卡強化成功"_b5, "", false, -1},
      {32, "關卡強化失敗"_b5, "", false, -1},
      {34, "攻城戰活動開始報名啦！攻城戰將於20點正式開戰！"_b5,
       "攻城戰活動開始報名啦！攻城戰將於20點正式開戰！"_b5, false, -1},
      {0, "", "", false, -1},
      {35, "", "", false, -1},
      {255, "", "", false, -1},
  };
  for (const Case& c : cases) {
    ClearScreen();
    // Any value other than 0 would do: it makes a reset to 0 visible, and a kind that leaves the
    // mouse alone must leave the 9.
    form.MouseMode = 9;
    // Kind 5 and 19 start from a siege that does not run; the others from one that runs.
    castle.Running = c.running == 1 ? 0 : 1;
    player.CastleCounting = 1;
    player.CastleCounter = 40;
    EXPECT_EQ(Siege(1, B(c.kind)), TDispatch::kHandled);
    if (c.box.empty()) {
      EXPECT_TRUE(Notices().empty()) << int(c.kind);
    } else {
      EXPECT_EQ(Notices(), BoxLines(c.box)) << int(c.kind);
      EXPECT_EQ(LastNotice().Ms, 3000) << int(c.kind);
    }
    if (c.chat.empty()) {
      EXPECT_EQ(ChatText(), "") << int(c.kind);
    } else {
      EXPECT_NE(ChatText().find(c.chat), std::string::npos) << int(c.kind);
    }
    EXPECT_EQ(form.MouseMode, c.cursor ? 0 : 9) << int(c.kind);
    // The -1 rows all started from 1, so "as before" means 1 here. Kind 5 starts from 0 and must
    // end at 1; kind 7 starts from 1 and must end at 0.
    EXPECT_EQ(castle.Running, c.running == -1 ? 1 : c.running) << int(c.kind);
    // Only the end of the siege stops the rejoin countdown.
    EXPECT_EQ(player.CastleCounter, c.kind == 7 ? 0 : 40) << int(c.kind);
    EXPECT_EQ(player.CastleCounting, c.kind == 7 ? 0 : 1) << int(c.kind);
  }
}

// Kinds 8 and 10 carry a mode, a name and the owner's id. Mode 1 sets the name, modes 2 and 3
// empty it, and an unlisted mode such as 4 keeps the old one. Kind 8 reports in the chat, kind 10
// in the notice box.
TEST_F(SiegeTest, SiegeAndOwnerResultsSetTheOwner) {
  const std::string name = "晨星會"_b5;
  const std::string crowned = "恭喜[ "_b5 + name + " ]" + "組織成為新的城主"_b5;
  const std::string ended = "攻城戰活動結束了！敬請各位玩家參與下次的攻城戰活動唷"_b5;
  struct Case {
    uint8_t kind;
    uint8_t mode;
    std::string box;
    std::vector<std::string> chat;
    std::string owner;  // after, from "Old"
  };
  const std::vector<Case> cases = {
      {8, 1, "", {crowned, ended}, name},
      {8, 2, "", {"因無組織[ "_b5 + name + " ]" + "等人攻破此城，目前無人佔領此城"_b5, ended}, ""},
      {8, 3, "", {}, ""},
      {8, 4, "", {ended}, "Old"},
      {10, 1, crowned, {}, name},
      {10, 2, "目前無組織佔領此城"_b5, {}, ""},
      {10, 3, "本週攻城戰活動暫停一次"_b5, {}, ""},
      {10, 4, "", {}, "Old"},
  };
  for (const Case& c : cases) {
    ClearScreen();
    castle.Running = 1;
    castle.OwnerName = "Old";
    castle.OwnerId = 5;
    player.CastleCounting = 1;
    player.CastleCounter = 30;
    EXPECT_EQ(Siege(1, B(c.kind) + B(c.mode) + S(name) + L(4242)), TDispatch::kHandled);
    const std::string where = std::to_string(c.kind) + "/" + std::to_string(c.mode);
    EXPECT_EQ(castle.OwnerName, c.owner) << where;
    // The id is taken over in every mode, also when the name is emptied or stays "Old".
    EXPECT_EQ(castle.OwnerId, 4242) << where;
    EXPECT_EQ(castle.OwnerEmblem, -1) << where << ": no emblem cache";
    // Both kinds end the siege and the rejoin countdown whatever the mode is, even where nothing
    // is shown.
    EXPECT_EQ(castle.Running, 0) << where;
    EXPECT_EQ(player.CastleCounting, 0) << where;
    EXPECT_EQ(player.CastleCounter, 0) << where;
    if (c.box.empty()) {
      EXPECT_TRUE(Notices().empty()) << where;
    } else {
      EXPECT_EQ(LastNotice(), (TNoticeShown{c.box, 3000})) << where;
    }
    std::string expected;
    // Each chat line gets its own prefix. Comparing the whole text, rather than searching in it,
    // also proves the order of the lines and that no other line was added.
    for (const std::string& line : c.chat) expected += Reminder() + line;
    EXPECT_EQ(ChatText(), expected) << where;
  }
}

TEST_F(SiegeTest, RejoinCountdownOnlyWhileTheSiegeRuns) {
  platform::Clock& clock = platform::GetClock();
  for (const uint8_t kind : {uint8_t{11}, uint8_t{33}}) {
    ClearScreen();
    castle.Running = 0;
    player.CastleCounting = 0;
    // A leftover value that differs from the 25 sent, so the checks below show that the message
    // was dropped whole while no siege runs.
    player.CastleCounter = 7;
    Siege(1, B(kind) + L(25));
    EXPECT_TRUE(mids.empty()) << int(kind);
    EXPECT_EQ(player.CastleCounter, 7) << int(kind);
    EXPECT_EQ(player.CastleCounting, 0) << int(kind);

    castle.Running = 1;
    Siege(1, B(kind) + L(25));
    const std::string wait = "還剩"_b5 + "25" + "秒"_b5 + "才可繼續進行戰鬥"_b5;
    // An assertion that stops the test, because the next line reads mids[0].
    ASSERT_EQ(mids.size(), 1u);
    // Both kinds show the same waiting text; kind 33 puts a line of its own before it, parted by a
    // carriage return.
    EXPECT_EQ(mids[0], (TNoticeShown{kind == 33 ? "石鷹效果減少\r"_b5 + wait : wait, 3000}));
    EXPECT_EQ(player.CastleCounter, 25);
    EXPECT_EQ(player.CastleCounting, 1);
    // The countdown is measured from the clock's tick at the moment the message arrives, so that
    // tick is stored along with the seconds.
    EXPECT_EQ(player.CastleCountTick, clock.GetTickCount());
  }
}

TEST_F(SiegeTest, NameListsDefenceAndSilentOwner) {
  const std::string three = S("A") + S("BB") + S("CCC");
  // A count byte, then that many names. They are joined with commas, with none after the last one,
  // and a space comes before the closing text.
  Siege(1, B(21) + B(3) + three);
  EXPECT_EQ(ChatText(), Reminder() + "A,BB,CCC " + "已兵臨城下"_b5);
  ClearScreen();
  Siege(1, B(22) + B(1) + S("A"));
  EXPECT_EQ(ChatText(), Reminder() + "A " + "已闖入內殿"_b5);
  ClearScreen();
  // A list cut short is not shown.
  Siege(1, B(21) + B(3) + S("A") + S("BB"));
  EXPECT_EQ(ChatText(), "");

  castle.Running = 1;
  // Kind 15 has a byte before the name that does not appear in the line. A defended castle also
  // ends the siege.
  Siege(1, B(15) + B(9) + S("晨星會"_b5));
  EXPECT_EQ(ChatText(), Reminder() + "恭喜[ "_b5 + "晨星會"_b5 + " ]" + "組織成功守下城堡"_b5);
  EXPECT_EQ(castle.Running, 0);

  ClearScreen();
  castle.Running = 1;
  // Kind 23 only tells who owns the castle: name and id are set without a text, and unlike kinds 8
  // and 10 it leaves a running siege running.
  Siege(1, B(23) + S("晨星會"_b5) + L(77));
  EXPECT_EQ(castle.OwnerName, "晨星會"_b5);
  EXPECT_EQ(castle.OwnerId, 77);
  EXPECT_EQ(castle.Running, 1);
  EXPECT_EQ(ChatText(), "");
  EXPECT_TRUE(Notices().empty());
}

TEST_F(SiegeTest, RoundCounter) {
  // This is the round number that SiegeItemRefusal compares when an attacker aims at an NPC.
  Siege(2, B(4));
  EXPECT_EQ(player.SiegeRounds, 4);
  Siege(2, "");
  EXPECT_EQ(player.SiegeRounds, 4) << "a cut message changes nothing";
}

TEST_F(SiegeTest, StructureLabels) {
  const uint16_t scene = 10066;  // castle 2
  // An adding list that names slot 3 only keeps the others.
  Siege(3, B(2) + B(2) + B(1) + S("one") + B(2) + S("two"));
  // The field order differs between the two list messages. Sub 3, which replaces, sends castle,
  // count, entries; sub 4, which adds, sends count, castle, entries. So this is one entry for
  // castle 2, slot 3. Reading it in the order of sub 3 would put it on castle 1.
  Siege(4, B(1) + B(2) + B(3) + S("three"));
  // Castles and slots count from 1 in the messages and from 0 in the table: castle 2 is index 1,
  // slot 3 is index 2.
  EXPECT_EQ(castle.DefenceLabels[1], (std::array<std::string, 4>{"one", "two", "three", ""}));
  EXPECT_EQ(castle.GetDefenceLabel(scene, 1), "one");
  EXPECT_EQ(castle.GetDefenceLabel(10065, 1), "") << "another castle";
  // Slots 2 and 4 only: the first structure takes slot 2's, the second slot 4's, then none.
  Siege(3, B(2) + B(2) + B(4) + S("four") + B(2) + S("two"));
  EXPECT_EQ(castle.GetDefenceLabel(scene, 1), "two");
  EXPECT_EQ(castle.GetDefenceLabel(scene, 2), "four");
  EXPECT_EQ(castle.GetDefenceLabel(scene, 3), "");
  // The general lookup takes the scene, the structure kind and the position, so 1, 2 means the
  // second label of kind 1, the same answer as GetDefenceLabel(scene, 2).
  EXPECT_EQ(castle.StructureLabel(scene, 1, 2), "four");
  EXPECT_EQ(castle.GetDefenceLabel(10067, 1), "") << "not a siege scene";
  // A replacing list of none only clears; an adding one of none changes nothing.
  Siege(4, B(0) + B(2));
  EXPECT_EQ(castle.GetDefenceLabel(scene, 1), "two");
  Siege(3, B(2) + B(0));
  EXPECT_EQ(castle.GetDefenceLabel(scene, 1), "");
  // Castle 4 and slots outside 1..4 are skipped.
  Siege(3, B(4) + B(1) + B(1) + S("x"));
  // Two entries for castle 2, with slots 0 and 5. Taken as they are, they would become indexes -1
  // and 4 of an array of four.
  Siege(4, B(2) + B(2) + B(0) + S("zero") + B(5) + S("five"));
  for (const auto& castleLabels : castle.DefenceLabels)
    EXPECT_EQ(castleLabels, (std::array<std::string, 4>{}));
  // Kind 2 and its clear.
  Siege(7, B(1) + B(1) + B(3) + S("gate"));
  // The label was sent for slot 3 but is found at position 1: as with the defence labels, the
  // position counts filled slots, not slot numbers.
  EXPECT_EQ(castle.GetStructure2Label(10065, 1), "gate");
  // The clearing messages name castle and slot number, not the position, so slot 3 is needed here
  // to remove the label just read at position 1.
  Siege(9, B(1) + B(3));
  EXPECT_EQ(castle.GetStructure2Label(10065, 1), "");
  // Kind 3 keeps slot 1 only.
  Siege(10, B(3) + B(2) + B(2) + S("no") + B(1) + S("yes"));
  EXPECT_EQ(castle.GetStructure3Label(10068, 1), "yes");
  EXPECT_EQ(castle.GetStructure3Label(10068, 2), "");
  // Slot 2 holds nothing for this kind, so clearing it must leave slot 1's label alone.
  Siege(12, B(3) + B(2));
  EXPECT_EQ(castle.GetStructure3Label(10068, 1), "yes");
  Siege(12, B(3) + B(1));
  EXPECT_EQ(castle.GetStructure3Label(10068, 1), "");
  // The adding message for kind 3 has the count first, like sub 4: one entry, castle 3, slot 1.
  Siege(11, B(1) + B(3) + B(1) + S("again"));
  EXPECT_EQ(castle.StructureLabel(10068, 3, 1), "again");
  // The defence label's clear.
  Siege(4, B(1) + B(1) + B(2) + S("b"));
  Siege(5, B(1) + B(2));
  EXPECT_EQ(castle.GetDefenceLabel(10065, 1), "");
}

TEST_F(SiegeTest, LabelsAreCutAtAWholeCharacter) {
  // Eight two-byte characters and "a": 17 bytes fit whole; one more character does not.
  const std::string sixteen = "一二三四五六七八"_b5;
  // The second text is 1 + 16 + 2 = 19 bytes. The limit of 17 falls right after the eighth Chinese
  // character, so only the last one is dropped.
  Siege(3, B(1) + B(2) + B(1) + S(sixteen + "a") + B(2) + S("a" + sixteen + "九"_b5));
  EXPECT_EQ(castle.DefenceLabels[0][0], sixteen + "a");
  EXPECT_EQ(castle.DefenceLabels[0][1], "a" + sixteen);
  EXPECT_EQ(castle.DefenceLabels[0][1].size(), 17u);
  // Here the text is 18 bytes and the limit falls in the middle of the ninth character. Its first
  // byte is dropped as well, leaving 16 bytes.
  Siege(3, B(1) + B(1) + B(3) + S(sixteen + "九"_b5));
  EXPECT_EQ(castle.DefenceLabels[0][2], sixteen) << "a half character is not kept";
}

TEST_F(SiegeTest, StructureDestroyed) {
  player.SceneId = 10065;
  // The first byte chooses the place: 2 shows the notice box, 1 writes a chat line and 3 shows
  // nothing. An empty name gives a text that speaks of other attackers instead of naming one.
  Siege(6, B(2) + B(1) + S(""));
  EXPECT_EQ(LastNotice(), (TNoticeShown{"該守城器具已被其他攻方擊毀"_b5, 3000}));
  Siege(6, B(2) + B(1) + S("Foe"));
  EXPECT_EQ(LastNotice(), (TNoticeShown{"該守城器具已被"_b5 + "Foe" + "擊毀"_b5, 3000}));
  ClearScreen();
  Siege(6, B(1) + B(2) + S("Foe"));
  EXPECT_EQ(ChatText(), Reminder() + "被"_b5 + "Foe" + "擊毀"_b5)
      << "no NPC table: the structure has no name";
  ClearScreen();
  Siege(6, B(3) + B(1) + S("Foe"));
  // The name field is absent, so this message is cut and must not write a line, though its first
  // byte asks for one.
  Siege(6, B(1) + B(1));
  EXPECT_EQ(ChatText(), "");
  EXPECT_TRUE(Notices().empty());
}

TEST_F(SiegeTest, CutMessagesChangeNothing) {
  castle.Running = 1;
  castle.OwnerName = "Old";
  castle.OwnerId = 5;
  // Filled beforehand because sub 3 empties a castle's labels before it stores new ones. If it did
  // so before the whole message was read, a cut one would lose these.
  castle.DefenceLabels[0] = {"a", "b", "c", "d"};
  castle.Structure3Label[0] = "z";
  player.SiegeRounds = 2;
  // Complete messages, one for each layout that has fields. They are never sent whole here, only
  // their shortened forms.
  const std::vector<std::pair<uint8_t, std::string>> whole = {
      {1, B(8) + B(1) + S("N") + L(9)},
      {1, B(10) + B(2) + S("N") + L(9)},
      {1, B(11) + L(9)},
      {1, B(33) + L(9)},
      {1, B(15) + B(0) + S("N")},
      {1, B(21) + B(2) + S("N") + S("M")},
      {1, B(23) + S("N") + L(9)},
      {2, B(3)},
      {3, B(1) + B(1) + B(1) + S("N")},
      {4, B(1) + B(1) + B(1) + S("N")},
      {5, B(1) + B(1)},
      {6, B(2) + B(1) + S("N")},
      {7, B(1) + B(1) + B(1) + S("N")},
      {8, B(1) + B(1) + B(1) + S("N")},
      {9, B(1) + B(1)},
      {10, B(1) + B(1) + B(1) + S("N")},
      {11, B(1) + B(1) + B(1) + S("N")},
      {12, B(1) + B(1)},
  };
  for (const auto& [sub, fields] : whole) {
    // The bound leaves out the full length, so every shorter prefix is tried. Kind 11 with its
    // four-byte number is 5 bytes and is cut at 0 to 4. Each field must be read before the first
    // change is made, or one of these cuts would leave a trace in the state checked below.
    for (size_t cut = 0; cut < fields.size(); ++cut) {
      const TDispatch result = Siege(sub, fields.substr(0, cut));
      EXPECT_EQ(result, TDispatch::kShort) << int(sub) << " cut at " << cut;
    }
  }
  EXPECT_EQ(castle.Running, 1);
  EXPECT_EQ(castle.OwnerName, "Old");
  EXPECT_EQ(castle.OwnerId, 5);
  EXPECT_EQ(castle.DefenceLabels[0], (std::array<std::string, 4>{"a", "b", "c", "d"}));
  EXPECT_EQ(castle.Structure3Label[0], "z");
  EXPECT_EQ(player.SiegeRounds, 2);
  EXPECT_EQ(ChatText(), "");
  EXPECT_TRUE(Notices().empty());
  EXPECT_TRUE(mids.empty());
  // A kind without fields needs only its kind byte; one with fields needs them.
  EXPECT_EQ(Siege(1, ""), TDispatch::kShort);
}

TEST_F(SiegeTest, BattleRoyaleNotices) {
  struct Case {
    uint8_t kind;
    std::string box;
    std::string chat;
    bool cursor;
  };
  const std::vector<Case> cases = {
      {1, "",
       "大逃殺活動已經開始囉，讓我們來體驗生存遊戲的刺激吧，請10級以上玩家踴躍前往威靈村國會大樓四樓，點選活動報名員參加活動"_b5,
       false},
      {2, "", "各位親愛的玩家，大逃殺活動剩下十分鐘就結束囉！"_b5, false},
      {3, "", "大逃殺活動已經結束囉，歡迎下次再來挑戰，感謝各位玩家的熱情支持參與"_b5, false},
      {4, "請至分流一進行大逃殺活動"_b5, "", false},
      {5, "大逃殺活動時間為: \r每週二晚間7:00至8:00"_b5, "", false},
      {6, "大逃殺活動中"_b5, "", false},
      {7, "最後十分鐘不可報名參加喔"_b5, "", false},
      {8, "生存者不可觀戰"_b5, "", true},
      {9, "淘汰者不可PK"_b5, "", true},
      {10, "淘汰者不可參戰"_b5, "", true},
      {11, "淘汰者不可組隊"_b5, "", true},
      {12, "不可與淘汰者組隊"_b5, "", true},
      {13, "隊伍中有人物品欄已滿"_b5, "", false},
      {14, "隊伍中已有人開過寶箱"_b5, "", false},
      {15, "本週大逃殺活動暫停一次"_b5, "", false},
      {16, "", "", false},
      {0, "", "", false},
  };
  for (const Case& c : cases) {
    ClearScreen();
    form.MouseMode = 9;
    // Kind 1 starts from a royale that is not running and the others from a running one, so the
    // switch to 1 by kind 1 and to 0 by kind 3 can both be seen.
    royale.Running = c.kind == 1 ? 0 : 1;
    Royale(1, B(c.kind));
    if (c.box.empty()) {
      EXPECT_TRUE(Notices().empty()) << int(c.kind);
    } else {
      EXPECT_EQ(Notices(), BoxLines(c.box)) << int(c.kind);
      EXPECT_EQ(LastNotice().Ms, 3000) << int(c.kind);
    }
    if (c.chat.empty()) {
      EXPECT_EQ(ChatText(), "") << int(c.kind);
    } else {
      EXPECT_NE(ChatText().find(c.chat), std::string::npos) << int(c.kind);
    }
    EXPECT_EQ(form.MouseMode, c.cursor ? 0 : 9) << int(c.kind);
    EXPECT_EQ(royale.Running, c.kind == 3 ? 0 : 1) << int(c.kind);
  }
  // A sub number without a handler is reported as ignored, while an unknown kind of sub 1 merely
  // shows nothing.
  EXPECT_EQ(Royale(4, B(1)), TDispatch::kIgnored);
}

TEST_F(SiegeTest, BattleRoyaleListsAndWins) {
  // Three lists one after the other, each a four-byte count and then that many names. The second
  // list is empty and still gets its line.
  Royale(2, L(2) + S("Ann") + S("Bo") + L(0) + L(1) + S("Cy"));
  ASSERT_EQ(chat.List->Items.size(), 3u);
  // Here a comma follows every name, the last one too, unlike the siege's name lists.
  EXPECT_EQ(chat.List->Items[0],
            Reminder() + "第一名名單為: "_b5 + "Ann,Bo," + "共"_b5 + "2" + "名"_b5);
  EXPECT_EQ(chat.List->Items[1], Reminder() + "第二名名單為: "_b5 + "共"_b5 + "0" + "名"_b5);
  EXPECT_EQ(chat.List->Items[2],
            Reminder() + "第三名名單為: "_b5 + "Cy," + "共"_b5 + "1" + "名"_b5);
  // A list ends where the message ends; the count shows as sent.
  ClearScreen();
  // The second name claims 9 bytes but only 2 are left, so the list stops after "Ann" while the 5
  // is shown as sent. Nothing remains for the other two lists, whose counts read as 0.
  Royale(2, L(5) + S("Ann") + B(9) + "Bo");
  ASSERT_EQ(chat.List->Items.size(), 3u);
  EXPECT_EQ(chat.List->Items[0],
            Reminder() + "第一名名單為: "_b5 + "Ann," + "共"_b5 + "5" + "名"_b5);
  EXPECT_EQ(chat.List->Items[2], Reminder() + "第三名名單為: "_b5 + "共"_b5 + "0" + "名"_b5);

  // The win count is two bytes, lowest first: 34 12 is 0x1234.
  Royale(3, B(0x34) + B(0x12));
  EXPECT_EQ(player.BattleRoyaleWins, 0x1234);
  // One byte is too few for the count, and the old value is replaced by 0. The siege's round
  // counter behaves differently: a cut message leaves it as it was.
  Royale(3, B(7));
  EXPECT_EQ(player.BattleRoyaleWins, 0) << "a short message reads 0";
}

TEST_F(SiegeTest, ScenePredicates) {
  // Scene 11129 belongs to the siege area but is not a siege scene, so trading and stalls stay
  // allowed there and no notice appears.
  EXPECT_TRUE(IsSiegeArea(11129));
  EXPECT_FALSE(IsSiegeScene(11129));
  EXPECT_FALSE(TCastleManage::RefuseTradeInSiege(11129));
  EXPECT_FALSE(TCastleManage::RefuseStallInSiege(11129));
  EXPECT_TRUE(Notices().empty());
  // The refusals do two things: they return true for the caller to stop, and they show the reason
  // for 2,000 ms.
  EXPECT_TRUE(TCastleManage::RefuseTradeInSiege(10068));
  EXPECT_EQ(LastNotice(), (TNoticeShown{"攻城戰場景不可交易"_b5, 2000}));
  EXPECT_TRUE(TCastleManage::RefuseStallInSiege(10065));
  EXPECT_EQ(LastNotice(), (TNoticeShown{"攻城戰場景不可擺攤"_b5, 2000}));
  // Scene 10067 lies between the castles and is none of them.
  EXPECT_FALSE(IsSiegeScene(10067));
  EXPECT_FALSE(IsSiegeArea(10067));
  EXPECT_EQ(TCastleManage::GetCastleNpcName(10067), "");
  EXPECT_EQ(castle.GetDefenceLabel(10067, 1), "");
  player.SceneId = 10067;
  castle.Running = 1;
  EXPECT_FALSE(TCastleManage::IsEarlySiegeNpcTarget(33027, 1, 1));

  struct NpcCase {
    int32_t id;
    bool statue, defence, low;
    uint8_t kind;
  };
  // The ids sit at the edges of the ranges: 12085 is still a statue and 12086 is not; 20158 to
  // 20160 are defence structures and 20157 is not. 20159 is a defence structure but not a low one.
  for (const NpcCase& c :
       {NpcCase{12083, true, false, false, 0}, NpcCase{12085, true, false, false, 0},
        NpcCase{12086, false, false, false, 0}, NpcCase{20158, false, true, true, 1},
        NpcCase{20159, false, true, false, 1}, NpcCase{20160, false, true, true, 1},
        NpcCase{20247, false, false, false, 2}, NpcCase{20248, false, false, false, 3},
        NpcCase{20157, false, false, false, 0}}) {
    EXPECT_EQ(TCastleManage::IsCastleNpc(c.id), c.statue) << c.id;
    EXPECT_EQ(TCastleManage::IsDefenceStructureNpc(c.id), c.defence) << c.id;
    EXPECT_EQ(TCastleManage::IsLowDefenceStructureNpc(c.id), c.low) << c.id;
    EXPECT_EQ(TCastleManage::StructureKind(c.id), c.kind) << c.id;
  }
  EXPECT_TRUE(IsBattleRoyaleScene(10072));
  EXPECT_FALSE(royale.InRunningEvent());
  player.SceneId = 10072;
  // The right scene alone is not enough; the event must be running as well.
  EXPECT_FALSE(royale.InRunningEvent());
  royale.Running = 1;
  EXPECT_TRUE(royale.InRunningEvent());
  EXPECT_TRUE(royale.InRunningEventScene());
}

TEST_F(SiegeTest, SiegeOpponents) {
  player.SceneId = 10066;
  player.TeamLeaderId = 900;
  struct Case {
    uint8_t mark;
    uint8_t role;
    int32_t leader;
    bool opponent;
  };
  constexpr int32_t kOther = 800;
  const std::vector<Case> cases = {
      {0, 0, 0, false},       // no siege mark: always shown
      {1, 0, 0, true},        // marked without a team
      {1, 1, 800, true},      // leads another team
      {1, 1, 900, false},     // leads... the player's team (the leader id matches)
      {1, 2, 900, false},     // follows the player's leader
      {1, 2, 901, true},      // follows another leader
      {1, 2, kOther, false},  // follows itself
      {1, 2, 0, false},       // a member without a leader id
  };
  for (const Case& c : cases) {
    // A new figure for each case, so no field of the previous case carries over.
    TPlayers& other = SceneFigure(1, kOther);
    other.SiegeFlag = c.mark;
    other.TeamRole = c.role;
    other.TeamLeaderId = c.leader;
    EXPECT_EQ(castle.IsSiegeOpponent(kOther), c.opponent)
        << int(c.mark) << " " << int(c.role) << " " << c.leader;
  }
  // A marked figure without a team is an opponent. The checks after it each change one thing, the
  // id asked for or the scene, and must turn the answer to false.
  TPlayers& other = SceneFigure(1, kOther);
  other.SiegeFlag = 1;
  EXPECT_TRUE(castle.IsSiegeOpponent(kOther));
  EXPECT_FALSE(castle.IsSiegeOpponent(kOwnId)) << "the player";
  EXPECT_FALSE(castle.IsSiegeOpponent(4444)) << "not in the scene";
  player.SceneId = 11129;
  EXPECT_FALSE(castle.IsSiegeOpponent(kOther)) << "outside the castles";
}

TEST_F(SiegeTest, OtherTeamMembersInTheBattleRoyale) {
  player.SceneId = 10072;
  player.TeamLeaderId = 900;
  royale.Running = 1;
  constexpr int32_t kOther = 800;
  struct Case {
    uint8_t fight;
    int32_t leader;
    bool hidden;
  };
  // Only a figure outside a fight whose leader is neither himself, nor the player's leader, nor 0
  // counts as another team's member. Leader 901 qualifies, but not once the figure is in a fight.
  for (const Case& c : {Case{0, 901, true}, Case{0, 900, false}, Case{0, kOther, false},
                        Case{0, 0, false}, Case{2, 901, false}}) {
    TPlayers& other = SceneFigure(1, kOther);
    other.InFight = c.fight;
    other.TeamLeaderId = c.leader;
    EXPECT_EQ(royale.IsOtherTeamMember(kOther), c.hidden) << int(c.fight) << " " << c.leader;
  }
  TPlayers& other = SceneFigure(1, kOther);
  other.TeamLeaderId = 901;
  EXPECT_TRUE(royale.IsOtherTeamMember(kOther));
  EXPECT_FALSE(royale.IsOtherTeamMember(kOwnId));
  royale.Running = 0;
  EXPECT_FALSE(royale.IsOtherTeamMember(kOther));
  // Switched on again so that the scene is the only reason left for the last answer.
  royale.Running = 1;
  player.SceneId = 10071;
  EXPECT_FALSE(royale.IsOtherTeamMember(kOther));
}

// A double click on another player while the battle royale runs asks for the fight with him
// (11/2: a challenge, the player's id); out of the event, or on oneself, nothing is asked.
TEST_F(SiegeTest, ADoubleClickInTheRunningRoyaleAsksForTheFight) {
  InstallFightMessages(connect);
  TFightManage fights;
  ScopedGlobal<TFightManage*> g{g_FightManage, &fights};
  constexpr int32_t kOther = 800;
  player.PosX = 1000;
  player.PosY = 1000;
  TPlayers& other = SceneFigure(1, kOther);
  other.PosX = 1100;
  other.PosY = 1000;
  struct Case {
    const char* what;
    uint16_t scene;
    uint8_t running;
    int32_t id;
    std::vector<std::string> sent;
  };
  // In the expected bytes, 0B 02 is the message and sub number, the next 02 the kind of request,
  // and 20 03 00 00 is 800 with the lowest byte first.
  for (const Case& c :
       {Case{"running", 10072, 1, kOther, {"0B 02 02 20 03 00 00 00 00"}},
        Case{"not running", 10072, 0, kOther, {}}, Case{"another scene", 10071, 1, kOther, {}},
        Case{"oneself", 10072, 1, kOwnId, {}}}) {
    player.SceneId = c.scene;
    royale.Running = c.running;
    // The list gathers everything sent during the test, so it is emptied for each case.
    sent.clear();
    royale.AskFight(c.id);
    EXPECT_EQ(sent, c.sent) << c.what;
  }
}

TEST_F(SiegeTest, FightCellPredicates) {
  player.SceneId = 10065;
  PlaceFighter(1, 1, 1, 7, 12083);    // the statue
  PlaceFighter(1, 2, 2, 7, 20247);    // a kind-2 structure
  PlaceFighter(3, 1, 3, 1, 4242);     // a player
  PlaceFighter(3, 2, 4, 1, 4243, 0);  // a fallen player
  PlaceFighter(4, 1, 5, 7, 30000);    // an ordinary NPC
  PlaceFighter(4, 2, 6, 6, 12083);    // the statue's id on a non-NPC fighter
  EXPECT_TRUE(TCastleManage::IsFighterCastleNpc(1, 1));
  EXPECT_FALSE(TCastleManage::IsFighterCastleNpc(4, 2)) << "only an NPC fighter counts";
  EXPECT_TRUE(TCastleManage::IsFighterStructure2(1, 2));
  // The answer is 1 for the statue, 2 for a kind-2 structure and 0 for anything else, including a
  // player and an empty cell.
  EXPECT_EQ(TCastleManage::CastleCellHolds(1, 1), 1);
  EXPECT_EQ(TCastleManage::CastleCellHolds(1, 2), 2);
  EXPECT_EQ(TCastleManage::CastleCellHolds(3, 1), 0);
  EXPECT_EQ(TCastleManage::CastleCellHolds(2, 2), 0) << "an empty cell";

  struct Case {
    uint16_t item;
    int row, column;
    uint8_t side;
    uint8_t rounds;
    std::string refusal;
  };
  const std::string breakerOnly = "此物品只能對聖像和守城器具攻擊"_b5;
  const std::string fallen = "無法對陣亡人物使用"_b5;
  const std::string early = "戰鬥開始三回合後才可對敵NPC使用"_b5;
  const std::vector<Case> cases = {
      {33037, 1, 1, 2, 9, ""},                                    // the breaker on the statue
      {33037, 3, 1, 2, 9, breakerOnly},                           // the breaker on a player
      {33027, 3, 2, 2, 9, fallen},                                // on a fallen fighter
      {33028, 3, 1, 2, 9, ""},          {12345, 3, 2, 2, 9, ""},  // not a siege item
      {33027, 4, 1, 1, 3, early},  // an NPC by an attacker in round 3
      {33027, 4, 1, 1, 4, ""},     // round 4
      {33027, 4, 1, 2, 3, ""},     // a defender
      {33027, 3, 1, 1, 3, ""},     // a player fighter
  };
  // An empty text means the item may be used. For the NPC, the same item on the same cell is
  // refused to side 1 in round 3, allowed in round 4, and allowed to side 2 in round 3.
  for (const Case& c : cases) {
    player.SiegeRounds = c.rounds;
    EXPECT_EQ(TCastleManage::SiegeItemRefusal(c.item, c.row, c.column, c.side), c.refusal)
        << c.item << " at " << c.row << "," << c.column;
  }
  // Round 3 and the NPC's cell are the very conditions refused above, so only the scene can make
  // the difference.
  player.SiegeRounds = 3;
  player.SceneId = 11129;
  EXPECT_FALSE(TCastleManage::IsEarlySiegeNpcTarget(33027, 4, 1)) << "outside a siege scene";
  // Without a field no cell can hold a statue or a structure, so the breaker is refused; the
  // lookup must cope with the null pointer.
  g_FightField.reset();
  EXPECT_EQ(TCastleManage::SiegeItemRefusal(33037, 1, 1, 1), breakerOnly) << "no field";
}

TEST_F(SiegeTest, SiegeRequestsAreTwoBytes) {
  // The third argument does not reach the wire for these subs: only 70, which is 0x46, and the sub
  // number are sent.
  for (const uint8_t sub : {uint8_t{3}, uint8_t{4}, uint8_t{7}}) connect.SedMessage(70, sub, 0);
  EXPECT_EQ(sent, (std::vector<std::string>{"46 03", "46 04", "46 07"}));
}

TEST_F(SiegeTest, OwnerEmblemAtTheCastleTown) {
  TCY_OrganManage organ;
  ScopedGlobal<TCY_OrganManage*> g{CY_OrganManage, &organ};
  TOrgEnsignRec record{};
  record.OrgId = 77;
  // A varying pattern, wrapping round at 256, so that the drawn emblem leaves pixels that are not
  // 0.
  for (size_t i = 0; i < record.Ensign.size(); ++i) record.Ensign[i] = static_cast<uint8_t>(i * 7);
  organ.EnsignList.push_back(record);
  TMap map;
  ScopedGlobal<TMap*> gm{Map, &map};
  map.ViewX = 3655 - 790;  // the emblem's left edge 10 pixels before the right edge
  // The emblem's top edge comes to y 100 on the screen, as 2970 - 2870 = 100. That is well inside
  // the frame, so only the right edge cuts it.
  map.ViewY = 2970 - 100;
  player.SceneId = kOwnerEmblemScene;

  std::vector<uint16_t> frame(800 * 600, 0);
  const TDrawTarget target = PackedTarget(frame.data(), 800, 600);
  // The frame starts as zeros, so any other pixel means that something was drawn.
  const auto clear = [&] {
    return std::all_of(frame.begin(), frame.end(), [](uint16_t p) { return p == 0; });
  };
  // Nothing before an owner is known, even with an emblem cached at index 0.
  castle.DrawOwnerEmblem(target);
  EXPECT_TRUE(clear());
  Siege(1, B(23) + S("晨星會"_b5) + L(77));
  // With an emblem cache present, the new owner's id is looked up at once and its index kept. The
  // same lookup gave -1 in the test without a cache.
  EXPECT_EQ(castle.OwnerEmblem, organ.IndexOfEnsign(77));
  castle.DrawOwnerEmblem(target);
  EXPECT_FALSE(clear());
  // The emblem's left edge at x 790, cut by the frame's right edge.
  testing_support::ExpectGoldenFrame(frame, "siege_owner_emblem", 0xe4baec2ad533b4e0);
  // Another scene draws nothing.
  std::fill(frame.begin(), frame.end(), uint16_t{0});
  // Owner, emblem and view stay as they were; only the scene differs, so it alone must stop the
  // drawing.
  player.SceneId = 60001;
  castle.DrawOwnerEmblem(target);
  EXPECT_TRUE(clear());
}

}  // namespace

}  // namespace siege_test
