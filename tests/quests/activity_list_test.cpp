// The activity schedule: the server's list (90/0) and state changes (90/1), the rows and pages,
// the row times, the cache file across a restart and the list request (89/0) with its stamp.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "hud/HudNeighbours.h"
#include "hud/RE_BtnForms.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "quests/ActionListForm.h"
#include "quests/BK_EventManage.h"
#include "support/big5_literal.h"
#include "support/utf8_bridge.h"
#include "world/GameFunctions.h"

namespace activity_list_test {

namespace {

using testing_support::HexBytes;

// A UTF-8 text as its Big5 bytes, for the cases' tables.
std::string Big5(const char* text) {
  return std::string(text).empty() ? std::string() : codepage::Utf8ToBig5(text);
}
using testing_support::ScopedGlobal;
using testing_support::ToHex;

// A date-time of day 46000 at hh:mm.
double At(int hour, int minute) {
  // A day counts 1440 minutes, so At(10, 15) is 46000 + 615/1440. Most such fractions have no
  // exact double, so the functions under test have to round to the minute; cutting off could turn
  // 19:59 into 19:58.
  return 46000.0 + (hour * 60 + minute) / 1440.0;
}

// One entry of the server's list. Weekday 0 stands for every day. The states used here are 1 for
// preparing, 2 for in progress and 3 for an entry that is stored but gets no row. The defaults let
// a case name only what it is about, so {3, "a"} is a preparing entry of day 3.
struct Spec {
  Spec(uint8_t weekday, std::string name, double start = 0, uint16_t minutes = 60,
       int16_t scene = 10001, uint8_t state = 1, std::string text = {})
      : weekday(weekday),
        name(std::move(name)),
        start(start),
        minutes(minutes),
        scene(scene),
        state(state),
        text(std::move(text)) {}
  uint8_t weekday;
  std::string name;
  double start;
  uint16_t minutes;
  int16_t scene;
  uint8_t state;
  std::string text;
};

// Writes one entry in the order the list message carries it. Position (300,400) and level 10 are
// fixed here, and the detail box case relies on them; a case that needs another level changes the
// form's entry after the message. Name and text have a one-byte length, so neither may be longer
// than 255 bytes.
std::string EntryBytes(const Spec& s) {
  uint64_t bits = 0;
  std::memcpy(&bits, &s.start, sizeof bits);
  TMessageWriter w;
  w.Byte(0).Byte(s.weekday).Byte(static_cast<uint8_t>(s.name.size())).Bytes(s.name);
  // The start goes out as the raw bits of the double, low half first. Two Long calls carry it, so
  // swapping them would give a quite different time.
  w.Long(static_cast<int32_t>(bits)).Long(static_cast<int32_t>(bits >> 32));
  w.Word(s.minutes).Word(static_cast<uint16_t>(s.scene)).Word(300).Word(400).Byte(10).Byte(s.state);
  w.Byte(static_cast<uint8_t>(s.text.size())).Bytes(s.text);
  return w.Take();
}

// The entries follow the stamp without a count, so the reader has to find the end of the list from
// the length of the message.
std::string ListMessage(uint8_t today, int32_t stamp, const std::vector<Spec>& specs) {
  // The length 1 is needed: built from "\x00" alone the string would end at the zero and the
  // message would lose its kind byte.
  std::string m = TMessageWriter(std::string("\x00", 1)).Byte(today).Long(stamp).Take();
  for (const Spec& s : specs) m += EntryBytes(s);
  return m;
}

class ActivityListTest : public testing_support::GameScreenTest {
 protected:
  ActivityListTest() {
    // The file is written for the sake of its folder: a list message stores its cache as
    // User/ActionInfo.dat, which a later case reads back.
    folder.Write("User/.keep", "");
    InstallActivityMessages(connect);
  }
  void Dispatch(uint8_t major, const std::string& body) { connect.RevMessage(major, body); }
  // Rows count from 1 and an Entry of 0 marks an empty one. Empty rows are skipped, so the result
  // tells the order of the names but not whether a gap lies between them.
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (int r = 1; r <= TActionListForm::kRows; ++r) {
      if (form.Rows[static_cast<size_t>(r)].Entry != 0)
        names.push_back(form.Rows[static_cast<size_t>(r)].Name);
    }
    return names;
  }

  TActionListForm& form = h.AddWindow<TActionListForm>();
  // Has to stand after form, whose address it takes. The constructor body runs once both are set,
  // so the message handlers find the window through the global.
  ScopedGlobal<TActionListForm*> g0{ActionListForm, &form};
};

// Of i = 0 to 14 the entries 4, 9 and 14 belong to day 5, which leaves twelve rows for today:
// pages of 5, 5 and 2. A10 starts at 08:00 but follows A8 of 16:00, so the rows keep the server's
// order and are not sorted by time.
TEST_F(ActivityListTest, TodaysEntriesInPagesOfFive) {
  std::vector<Spec> specs;
  for (int i = 0; i < 15; ++i) {
    // Every fifth is of another day; the rest today (3) or every day (0).
    const uint8_t day = i % 5 == 4 ? 5 : (i % 2 == 0 ? 3 : 0);
    specs.push_back({day, "A" + std::to_string(i), At(8 + i % 10, 0)});
  }
  specs.push_back({0, "off", At(9, 0), 60, 10001, 3});  // not listed
  Dispatch(90, ListMessage(3, 77, specs));
  // Count is what the message carried, 15 entries and "off", and not what is listed today.
  EXPECT_EQ(form.Count, 16);
  EXPECT_EQ(form.Today, 3);
  EXPECT_EQ(form.Stamp, 77);
  form.Show();
  EXPECT_EQ(form.Pages, 3);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"A0", "A1", "A2", "A3", "A5"}));
  form.Selected = 2;
  form.PageDown();
  EXPECT_EQ(form.Selected, 0) << "paging clears the selection";
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"A6", "A7", "A8", "A10", "A11"}));
  form.PageDown();
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"A12", "A13"}));
  form.PageDown();
  EXPECT_EQ(form.Page, 3) << "the last page stays";
  form.PageUp();
  EXPECT_EQ(form.Page, 2);
}

// An end at exactly 24:00 is still written (23:00 and 60 minutes), but 23:30 and 60 minutes reach
// minute 1470 of the day, past 1440, and then both texts are empty. Zero minutes give the same
// start and end.
TEST(ActivityRowTimesTest, StartAndEnd) {
  struct Case {
    int hour, minute;
    uint16_t minutes;
    const char* start;
    const char* end;
  } cases[] = {
      {23, 0, 60, "23:00", "24:00"}, {23, 30, 60, "", ""},          {10, 15, 45, "10:15", "11:00"},
      {0, 0, 0, "00:00", "00:00"},   {19, 59, 1, "19:59", "20:00"},
  };
  for (const Case& c : cases) {
    const auto [start, end] = ActivityRowTimes(At(c.hour, c.minute), c.minutes);
    EXPECT_EQ(start, c.start) << c.hour << ":" << c.minute;
    EXPECT_EQ(end, c.end) << c.hour << ":" << c.minute;
  }
}

// The detail box dates both times of an activity past midnight; day 46000 is 2025-12-09.
TEST(ActivityDetailTimesTest, DatedPastMidnight) {
  struct Case {
    int hour, minute;
    uint16_t minutes;
    const char* start;
    const char* end;
  } cases[] = {
      {23, 30, 60, "2025/12/09 23:30", "2025/12/10 00:30"},
      {23, 0, 60, "23:00", "24:00"},
      {22, 0, 3000, "2025/12/09 22:00", "2025/12/12 00:00"},
      {8, 5, 30, "08:05", "08:35"},
  };
  for (const Case& c : cases) {
    const auto [start, end] = ActivityDetailTimes(At(c.hour, c.minute), c.minutes);
    EXPECT_EQ(start, c.start) << c.hour << ":" << c.minute;
    EXPECT_EQ(end, c.end) << c.hour << ":" << c.minute;
  }
}

TEST_F(ActivityListTest, StateChangesAndTheNewDay) {
  Dispatch(90, ListMessage(3, 1, {{3, "a"}, {3, "b"}, {4, "c"}}));
  form.Show();
  // Entry 1 goes to state 2 and entry 2 to state 3, which takes "b" off the rows; "c" belongs to
  // day 4 and was not listed. The rows change while the window is open, without another Show.
  Dispatch(90, HexBytes("01 01 02 02 03 00 FF 02"));  // pairs; 0 and 255 name no entry
  EXPECT_EQ(form.Entries[1].State, 2);
  EXPECT_EQ(form.Entries[2].State, 3);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"a"}));
  // A zero right after the kind byte announces a new day. It sets the states of the entries back
  // to 1 and rebuilds the rows for day 4.
  Dispatch(90, HexBytes("01 00 04"));  // only the new day
  EXPECT_EQ(form.Today, 4);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(form.Entries[static_cast<size_t>(i)].State, 1) << i;
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"c"}));
  // The reset of the new day has to come before the pair is applied, or entry 3 would lose the 2
  // it has just been given.
  Dispatch(90, HexBytes("01 00 05 03 02"));  // a new day, then a pair
  EXPECT_EQ(form.Today, 5);
  EXPECT_EQ(form.Entries[3].State, 2);
}

TEST_F(ActivityListTest, LongListsAndTextsAreCut) {
  std::vector<Spec> specs;
  // 32 entries are two more than the form keeps. Its entries count from 1, so the last one kept,
  // number 30, is E29.
  for (int i = 0; i < 32; ++i) specs.push_back({0, "E" + std::to_string(i), At(9, 0)});
  // 21 bytes whose 20th is a lead byte: cut to 19. A text of 255 bytes ending in a character.
  specs[0].name = "A" + "一二三四五六七八九十"_b5;
  // 253 + 2 = 255 bytes, the most the length byte can tell. The form has no room for the last byte
  // and drops the whole character, not half of it, which leaves 253.
  specs[0].text = std::string(253, 'x') + "一"_b5;
  Dispatch(90, ListMessage(1, 5, specs));
  EXPECT_EQ(form.Count, 30);
  EXPECT_EQ(form.Entries[30].Name, "E29");
  EXPECT_EQ(form.Entries[1].Name, "A" + "一二三四五六七八九"_b5);
  EXPECT_EQ(form.Entries[1].Description, std::string(253, 'x'));
  // A cut message changes nothing.
  std::string cut = ListMessage(2, 9, {{0, "new"}});
  // With an empty text the last byte is the text's length byte, so the entry breaks off right at
  // its end. The stamp 9 before it reads well but must not be taken over: a message counts as a
  // whole or not at all.
  cut.pop_back();
  Dispatch(90, cut);
  EXPECT_EQ(form.Stamp, 5);
  EXPECT_EQ(form.Count, 30);
}

TEST_F(ActivityListTest, TheCacheSurvivesARestartAndTheRequestCarriesItsStamp) {
  form.RequestList();
  // 0x59 is major 89, then kind 0 and the stamp in four bytes, low byte first. 1234 is 0x04D2 and
  // so appears as D2 04 00 00 further down.
  EXPECT_EQ(sent, std::vector<std::string>{ToHex(HexBytes("59 00 00000000"))})
      << "no cache: stamp 0";
  Dispatch(90, ListMessage(2, 1234, {{2, "fish", At(20, 0), 30, 10002, 2, "text"}}));
  const std::string file = folder.Read("User/ActionInfo.dat");
  // One record for the head with the stamp and one for the single entry, both of the same size.
  ASSERT_EQ(file.size(), 2 * TActionListForm::kRecordSize);

  TActionListForm restarted;
  ScopedGlobal<TActionListForm*> g{ActionListForm, &restarted};
  sent.clear();
  // A second form with nothing in it stands for the restarted program. Its own request loads the
  // cache: the entry is there right after the call, although no list message has come.
  restarted.RequestList();
  EXPECT_EQ(sent, std::vector<std::string>{ToHex(HexBytes("59 00 D2040000"))});
  EXPECT_EQ(restarted.Count, 1);
  const TActivityEntry& e = restarted.Entries[1];
  EXPECT_EQ(e.Number, 1);
  // The message had state 2. A stored state may be out of date by the next start, so it is not
  // kept.
  EXPECT_EQ(e.State, 1) << "every state back to preparing";
  EXPECT_EQ(e.Weekday, 2);
  EXPECT_EQ(e.Name, "fish");
  EXPECT_EQ(e.Minutes, 30);
  EXPECT_EQ(e.Scene, 10002);
  EXPECT_EQ(e.Description, "text");
  EXPECT_EQ(ActivityRowTimes(e.Start, e.Minutes).first, "20:00");
}

// Forty entries go in and thirty come back. Their numbers follow from the position, since the case
// sets none: N29 is number 30.
TEST(ActivityCacheTest, RecordsPastTheRoomAndBrokenFiles) {
  std::vector<TActivityEntry> entries(40);
  for (size_t i = 0; i < entries.size(); ++i) entries[i].Name = "N" + std::to_string(i);
  const std::string bytes = ActivityCacheBytes(7, entries);
  const auto cache = ReadActivityCache(bytes);
  ASSERT_TRUE(cache);
  EXPECT_EQ(cache->Stamp, 7);
  ASSERT_EQ(cache->Entries.size(), 30u);
  EXPECT_EQ(cache->Entries.back().Name, "N29");
  EXPECT_EQ(cache->Entries.back().Number, 30);
  // The head takes 294 bytes. With 293 there is no cache at all; with 394 the head holds and the
  // 100 bytes of a begun record are dropped.
  EXPECT_FALSE(ReadActivityCache(bytes.substr(0, 293)));
  EXPECT_EQ(ReadActivityCache(bytes.substr(0, 294 + 100))->Entries.size(), 0u)
      << "a cut record is none";
  // A stamp that is no integer names no version.
  std::string odd = bytes.substr(0, 294);
  const double half = 0.5;
  // The stamp lies at byte 22 of the head as an eight-byte double. A half is read as stamp 0, the
  // same value the request carries when there is no cache.
  std::memcpy(odd.data() + 22, &half, sizeof half);
  EXPECT_EQ(ReadActivityCache(odd)->Stamp, 0);
}

TEST_F(ActivityListTest, Notices) {
  h.AddSolidPicture("panel22", 332, 168, 0x404040);
  auto& box = h.AddWindow<TRe_TalkMsgFormPlus_1>();
  ScopedGlobal<TRe_TalkMsgFormPlus_1*> g{Re_TalkMsgFormPlus_1, &box};
  Dispatch(90, HexBytes("02 00"));
  Dispatch(90, HexBytes("02 01"));
  Dispatch(90, HexBytes("02 07"));
  // Codes 0 and 1 add one line each; code 7 is unknown and adds none.
  ASSERT_EQ(box.LineCount, 2);
  EXPECT_EQ(box.NoticeLines[1].Text, "伺服器忙碌中, 請稍候再試"_b5);
  EXPECT_EQ(box.NoticeLines[2].Text, "活動表活動更新"_b5);
}

// The window's rows under the mouse, the detail box and the teleport with its refusals.
class ActivityWindowTest : public ActivityListTest {
 protected:
  ActivityWindowTest() {
    h.AddSolidPicture("panel22", 332, 168, 0x404040);
    player.SceneId = 10001;
    player.Level = 50;
    // The five entries all belong to today, so row and entry numbers agree. They are one of each
    // kind: running, not yet started, the cooperative battle (scene -1), one whose level is too
    // high, and one without a place (scene 0).
    Dispatch(90, ListMessage(3, 9,
                             {{3, "run", At(10, 0), 60, 10002, 2},
                              {0, "wait", At(11, 0), 60, 10002, 1},
                              {3, "coop", At(12, 0), 60, -1, 2},
                              {3, "high", At(13, 0), 60, 10002, 2},
                              {3, "noplace", At(14, 0), 60, 0, 2}}));
    // As the program makes them: the notice box and the game's question box are not modal.
    box.SetModal(false);
    question.SetModal(false);
    // Set after the message because EntryBytes writes level 10 for every entry. 90 is above the
    // player's 50.
    form.Entries[4].Level = 90;
    form.PixelHit = false;  // no skin here: the window is hit by its rectangle
    form.Show();
    // Drops whatever the setup has sent, so that the cases compare their own requests only.
    sent.clear();
  }
  std::string LastNotice() const { return testing_support::LastNotice(box).Text; }
  // A point on the list's row (from 1).
  TPoint Entry(int row) const {
    const TPoint at = form.GetScreenPos();
    // Rows are 39 apart and the first begins at 85; the 10 lands inside the row. Row 3 is at 85 +
    // 78 + 10 = 173 below the window's top.
    return {at.X + 30, at.Y + 85 + 39 * (row - 1) + 10};
  }

  TRe_TalkMsgFormPlus_1& box = h.AddWindow<TRe_TalkMsgFormPlus_1>();
  ScopedGlobal<TRe_TalkMsgFormPlus_1*> g3{Re_TalkMsgFormPlus_1, &box};
  TSe_TalkMsgFormPlus& question = h.AddWindow<TSe_TalkMsgFormPlus>();
  ScopedGlobal<TSe_TalkMsgFormPlus*> g4{GameTalkMsgForm, &question};
  TShowActionInfoForm& info = h.AddWindow<TShowActionInfoForm>();
  ScopedGlobal<TShowActionInfoForm*> g5{ShowActionInfoForm, &info};
  TPlayer player;
  ScopedGlobal<TPlayer*> g6{g_Player, &player};
};

TEST_F(ActivityWindowTest, RowsAreHitWhereTheyStandAndOnlyWhenFilled) {
  // RowAt takes points relative to the window, while MouseMove and ClickAt below take screen
  // points. A row is hit from y 85 to 120, and the next begins at 85 + 39 = 124.
  EXPECT_EQ(form.RowAt(24, 85), 1);
  EXPECT_EQ(form.RowAt(508, 120), 1);
  EXPECT_EQ(form.RowAt(23, 85), 0);
  EXPECT_EQ(form.RowAt(30, 121), 0) << "between rows 1 and 2";
  EXPECT_EQ(form.RowAt(30, 85 + 39 * 4), 5);
  form.PageDown();
  EXPECT_EQ(form.Page, 1) << "five rows fit one page";
  const TPoint at = form.GetScreenPos();
  form.MouseMove(0, at.X + 30, at.Y + 85 + 39 + 5);
  EXPECT_EQ(form.Hovered, 2);
  form.MouseMove(0, at.X + 2, at.Y + 2);
  EXPECT_EQ(form.Hovered, 0);
  h.ClickAt(Entry(3));
  EXPECT_EQ(form.Selected, 3);
}

TEST_F(ActivityWindowTest, TheDetailBoxAndTheCooperativeEntryWithoutOne) {
  EXPECT_TRUE(form.DetailButtons[1]->Visible);
  EXPECT_FALSE(form.DetailButtons[3]->Visible) << "the cooperative battle has no detail box";
  form.Entries[1].Description = std::string(45, 'x');
  form.ToggleInfo(1);
  ASSERT_TRUE(info.Visible);
  EXPECT_EQ(info.Values[0], "10:00");
  EXPECT_EQ(info.Values[1], "11:00");
  EXPECT_EQ(info.Values[2], "(300,400)") << "a scene the table does not know has no name";
  // Start and end have a line each, so four lines and the three of the 45-character text make 7,
  // and 7 * 18 + 110 = 236. The text has to be in place before the box opens.
  EXPECT_EQ(info.Values[3], "10");
  // One line each for the times, place and level, three for the text.
  EXPECT_EQ(info.Height, 7 * 18 + 110);
  const TPoint button = form.DetailButtons[1]->GetScreenPos();
  // The box stands to the left of its button: its right edge meets the button's left edge and the
  // tops are level.
  EXPECT_EQ(info.GetScreenPos().X + info.Width, button.X);
  EXPECT_EQ(info.GetScreenPos().Y, button.Y);
  form.ToggleInfo(1);
  EXPECT_FALSE(info.Visible) << "the same row closes it";
  form.Entries[5].Level = 0;
  form.ToggleInfo(5);
  EXPECT_EQ(info.Values[2], "無"_b5);
  EXPECT_EQ(info.Values[3], "無限制"_b5);
  form.Hide();
  EXPECT_FALSE(info.Visible) << "the box closes with the window";
}

TEST_F(ActivityWindowTest, StartTeleportRefusesOrAsks) {
  bool chest = false, fight = false, pending = true;
  // Declared after the flags which the hooks capture by reference, so the flags outlive it.
  ScopedGlobal<TActivityNeighbours> n{ActivityNeighbours, {}};
  ActivityNeighbours.CooperateRewardPending = [&pending] { return pending; };
  ActivityNeighbours.ShowCooperateChest = [&chest] { chest = true; };
  ActivityNeighbours.ShowCooperateFight = [&fight] { fight = true; };
  struct Case {
    int row;  // 0: none selected
    const char* notice;
    bool asks;
  } cases[] = {
      {0, "請選擇活動項目", false},
      {2, "活動尚未開始，不能傳送", false},
      {5, "此活動不能傳送。", false},
      {1, "", true},
  };
  for (const Case& c : cases) {
    form.Show();
    question.Hide();
    if (c.row != 0) h.ClickAt(Entry(c.row));
    // The line count is taken before the call because a question must add no notice; comparing the
    // last text alone would not show that.
    const int before = box.LineCount;
    form.StartTeleport();
    if (c.asks)
      EXPECT_EQ(box.LineCount, before) << "no notice when it asks";
    else
      EXPECT_EQ(LastNotice(), Big5(c.notice)) << c.row;
    EXPECT_EQ(question.Visible, c.asks) << c.row;
  }
  // The cooperative battle: its chest first while a reward waits, else its window.
  form.Show();
  h.ClickAt(Entry(3));
  form.StartTeleport();
  EXPECT_EQ(LastNotice(), "請先領取上次協力活動未領取獎勵"_b5);
  EXPECT_TRUE(chest);
  EXPECT_FALSE(form.Visible);
  // The same entry now goes the other way: with no reward waiting the fight window opens instead
  // of the chest. Neither way sends a request.
  pending = false;
  form.Show();
  h.ClickAt(Entry(3));
  form.StartTeleport();
  EXPECT_TRUE(fight);
  EXPECT_TRUE(sent.empty());
}

TEST_F(ActivityWindowTest, ConfirmTeleportChecksInOrderThenSendsTheEntryNumber) {
  ScopedGlobal<TSystemFormNeighbours> n{SystemFormNeighbours, {}};
  bool vehicle = false, trade = false;
  SystemFormNeighbours.VehicleInUse = [&vehicle] { return vehicle; };
  SystemFormNeighbours.TradeWindowsOpen = [&trade] { return trade; };
  struct Case {
    // Brings about the one obstacle of its case. It runs after the click, so the check must look
    // at the player when the teleport is confirmed and not when the row was chosen.
    std::function<void()> set;
    int row;
    const char* notice;
  } cases[] = {
      {[this] { player.SceneId = 10085; }, 1, "此處無法傳送"},
      {[this] { player.InFight = 1; }, 1, "戰鬥中不可使用"},
      {[this] { player.ItemStall = 1; }, 1, "擺攤中，無法傳送"},
      {[&vehicle] { vehicle = true; }, 1, "交通工具使用中，無法傳送"},
      {[this] { player.Fishing = 1; }, 1, "釣魚中，無法傳送"},
      {[&trade] { trade = true; }, 1, "交易中，無法傳送"},
      {[this] { player.TeamRole = 2; }, 1, "組隊中，無法傳送"},
      {[this] {
         // Two obstacles at once: the fight's notice wins, so the fight is checked before the
         // team.
         player.InFight = 1;
         player.TeamRole = 2;
       },
       1, "戰鬥中不可使用"},
      {[] {}, 0, "請選擇活動項目"},
      {[] {}, 2, "活動尚未開始，不能傳送"},
      {[] {}, 4, "等級不夠，不能傳送"},
  };
  for (const Case& c : cases) {
    // The cases share one player and do not undo their changes, so each turn starts from a state
    // that allows the teleport.
    player.SceneId = 10001;
    player.InFight = 0;
    player.ItemStall = 0;
    player.Fishing = 0;
    player.TeamRole = 0;
    vehicle = trade = false;
    form.Show();
    if (c.row != 0) h.ClickAt(Entry(c.row));
    c.set();
    // Called without the question before it. The confirmation has to refuse by itself, since the
    // player's state can change while the question is open.
    form.ConfirmTeleport();
    EXPECT_EQ(LastNotice(), Big5(c.notice)) << c.notice;
    EXPECT_TRUE(form.Visible);
  }
  EXPECT_TRUE(sent.empty());
  player.SceneId = 10001;
  player.InFight = 0;
  player.ItemStall = 0;
  player.Fishing = 0;
  player.TeamRole = 0;
  vehicle = trade = false;
  form.Show();
  h.ClickAt(Entry(1));
  form.StartTeleport();
  ASSERT_TRUE(question.Visible);
  // The whole way once: StartTeleport asks, and the answer runs the confirmation, which sends
  // major 89, kind 1 and entry number 1, then closes the window.
  question.OnOk();
  EXPECT_EQ(sent, std::vector<std::string>{ToHex(HexBytes("59 01 01"))});
  EXPECT_FALSE(form.Visible);
}

TEST_F(ActivityWindowTest, TheActivityButtonBlinksWhileARunningEntryWaitsUnseen) {
  TRE_FuncBtnForm& bar = h.AddWindow<TRE_FuncBtnForm>();
  ScopedGlobal<TRE_FuncBtnForm*> g{RE_FuncBtnForm, &bar};
  TSe_FixedButton& button = *bar.Buttons[9];
  form.Hide();
  Dispatch(90, ListMessage(3, 9, {{3, "run", At(10, 0), 60, 10002, 2}}));
  EXPECT_TRUE(button.Animating);
  form.Show();
  EXPECT_FALSE(button.Animating) << "showing the list stops it";
  form.Hide();
  // Entry 1 goes back to preparing, so nothing is left to point out. The next message sets it
  // running again while the window is still hidden.
  Dispatch(90, HexBytes("01 01 01"));
  EXPECT_FALSE(button.Animating) << "nothing in progress";
  Dispatch(90, HexBytes("01 01 02"));
  EXPECT_TRUE(button.Animating);
  form.Show();
  Dispatch(90, HexBytes("01 01 02"));
  EXPECT_FALSE(button.Animating) << "the open list does not blink";
  // The bar's button toggles the list.
  ScopedGlobal<THudNeighbours> n{HudNeighbours, {}};
  // Connects the bar to the list after the neighbours were emptied. The list is open at this
  // point, so the first click hides it and the second shows it.
  LinkActivityButton();
  bar.ButtonClick(9);
  EXPECT_FALSE(form.Visible);
  bar.ButtonClick(9);
  EXPECT_TRUE(form.Visible);
}

}  // namespace

}  // namespace activity_list_test
