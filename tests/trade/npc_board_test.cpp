// The NPC boards and boxes: the leave-word board's notes, limits, find and pages, the
// announcement and the chart, the staff money box and the lover box; their requests'
// bytes; cut messages change nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "quests/MissionForm.h"
#include "support/big5_literal.h"
#include "trade/BK_Menu.h"
#include "trade/HL_ShopLists.h"
#include "ui/se_Editor.h"

namespace {

using testing_support::ScopedGlobal;
using testing_support::TNoticeShown;
using testing_support::ToHex;

// As four bytes this is E8 03 00 00, which is what the lover box must send when the player names
// himself.
constexpr int32_t kOwnId = 1000;
constexpr int32_t kFriendId = 2000;

// The low byte goes first: 1000 becomes E8 03 00 00. Each byte is masked out before the cast, so
// the result does not depend on the machine's byte order.
std::string Le32(uint32_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                     static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
}

// The eight bytes are copied as they lie in memory, so this matches the message's order on a
// little-endian machine.
std::string Double(double d) {
  std::string out(8, '\0');
  std::memcpy(out.data(), &d, 8);
  return out;
}

// One note of 36/4.
std::string Note(const std::string& writer, const std::string& text, double date = 46000.25) {
  // The writer and the text each follow a single length byte, so neither can be longer than 255
  // bytes here. Note("Ann", "hi") has 4 + 1 + 3 + 1 + 4 + 4 + 8 + 1 + 2 = 28 bytes.
  return Le32(7) + static_cast<char>(writer.size()) + writer + std::string{1, 0} + Le32(123456789) +
         Le32(987654321) + Double(date) + static_cast<char>(text.size()) + text;
}

// The world and the windows are declared before the guards that point the globals at them, and are
// destroyed after them. A new window needs the same order.
class NpcBoardTest : public testing_support::GameScreenTest {
 public:
  // Ann's body type and look differ from the player's, so a test can tell from whom a note took
  // its look.
  NpcBoardTest() {
    InstallMessageFamilies(connect);
    player.Id = kOwnId;
    player.Name = "Me";
    player.BodyType = 2;
    auto entry = std::make_unique<TWorldPlayer>();
    entry->Id = kFriendId;
    TWorldPlayer& other = *world.Place(5, std::move(entry));
    other.Name = "Ann";
    other.BodyType = 3;
    other.LookPattern.fill(2);
  }
  // The notes follow the two code bytes with no count, so the reader goes on until the message
  // ends. That is why a cut last note can leave whole ones before it.
  std::string Board(std::initializer_list<std::string> notes) {
    std::string m = "\x24\x04";
    for (const std::string& n : notes) m += n;
    return m;
  }
  // This takes raw bytes, for messages that are built from parts and may hold zeros. The first
  // byte picks the family and the rest is handed on as the body.
  TDispatch Send(const std::string& whole) {
    return connect.RevMessage(static_cast<uint8_t>(whole[0]), std::string_view(whole).substr(1));
  }
  // The list keeps a note in parallel columns: Items has the text, SecondColumn the date and
  // ThirdColumn the writer.
  std::vector<std::string> Writers() const { return board.List->ThirdColumn; }
  // A point inside note `row` (0-based) where the board's list shows it now.
  TPoint OnNote(int32_t row) const {
    // The point depends on how far the list is scrolled, so take it anew for each click. A row
    // above TopIndex gives a point above the list.
    const TPoint list = board.List->GetScreenPos();
    const int64_t slot = (int64_t{row} - board.List->TopIndex) * board.List->ImgRowHeight;
    return {list.X + 40, static_cast<int32_t>(list.Y + slot + 5)};
  }

  TWHumManage world;
  ScopedGlobal<TWHumManage*> g1{WHumManage, &world};
  TBK_LeaveWordForm& board = h.AddWindow<TBK_LeaveWordForm>();
  TBK_AnnounceForm& announce = h.AddWindow<TBK_AnnounceForm>();
  TBK_ChartOrderForm& chart = h.AddWindow<TBK_ChartOrderForm>();
  TGoldForm& gold = h.AddWindow<TGoldForm>();
  TBK_SendLoverForm& lover = h.AddWindow<TBK_SendLoverForm>();
  TMissionForm& marks = h.AddWindow<TMissionForm>();
  TInterForm& list = h.AddWindow<TInterForm>();
  ScopedGlobal<TInterForm*> w7{InterForm, &list};
  ScopedGlobal<TBK_LeaveWordForm*> w1{BK_LeaveWordForm, &board};
  ScopedGlobal<TBK_AnnounceForm*> w2{BK_AnnounceForm, &announce};
  ScopedGlobal<TBK_ChartOrderForm*> w3{BK_ChartOrderForm, &chart};
  ScopedGlobal<TGoldForm*> w4{GoldForm, &gold};
  ScopedGlobal<TBK_SendLoverForm*> w5{BK_SendLoverForm, &lover};
  ScopedGlobal<TMissionForm*> w6{MissionForm, &marks};
};

TEST_F(NpcBoardTest, AllNotesFillTheBoardAndACutNoteIsLeftOut) {
  EXPECT_EQ(Send(Board({Note("Ann", "hi"), Note("Me", "yo", 46000.75)})), TDispatch::kHandled);
  EXPECT_EQ(Writers(), (std::vector<std::string>{"Ann", "Me"}));
  // The date counts days, and its fraction is the time of day: .25 is six in the morning and .75
  // is 18:00, shown as six in the afternoon.
  EXPECT_EQ(board.List->SecondColumn,
            (std::vector<std::string>{"2025/12/9 上午06:00"_b5, "2025/12/9 下午06:00"_b5}));
  ASSERT_EQ(board.List->Looks.size(), 2u);
  EXPECT_EQ(board.List->Looks[0].LookA, 123456789);
  EXPECT_EQ(board.List->Looks[0].LookB, 987654321);
  const std::string whole = Note("Bob", "ok");
  // Bob's text claims two bytes and has one. The message counts as short, yet Ann's whole note
  // replaces the two notes shown before.
  EXPECT_EQ(Send(Board({Note("Ann", "hi"), whole.substr(0, whole.size() - 1)})), TDispatch::kShort);
  EXPECT_EQ(Writers(), (std::vector<std::string>{"Ann"}));
}

// The look comes from the player for an own note and from the world for somebody in it. A writer
// found in neither place gets a stand-by name, a look of fours and body type 0.
TEST_F(NpcBoardTest, ANewNoteTakesItsWritersLook) {
  struct TRow {
    int32_t writer;
    std::string name;
    int32_t lookA;
  };
  player.LookPattern.fill(1);
  const TRow rows[] = {
      {kOwnId, "Me", 111111111},
      {kFriendId, "Ann", 222222222},
      {5555, "佚名"_b5, 444444444},
  };
  for (const TRow& row : rows) {
    // The state is set by hand, as if a note had just been sent, so that each row shows the
    // arriving note ending it.
    board.Pending = TBK_LeaveWordForm::kWriting;
    // The text has no length byte in this message; it is whatever follows the writer's id and the
    // date.
    EXPECT_EQ(Send("\x24\x05" + Le32(static_cast<uint32_t>(row.writer)) + Double(46000) + "note"),
              TDispatch::kHandled);
    EXPECT_EQ(board.Pending, TBK_LeaveWordForm::kNotPending);
    EXPECT_EQ(board.List->ThirdColumn.back(), row.name);
    EXPECT_EQ(board.List->Looks.back().LookA, row.lookA) << row.name;
  }
  EXPECT_EQ(board.List->Looks.back().LookB, 444444444);
  EXPECT_EQ(board.List->Looks.back().BodyType, 0);
}

// The texts are numbered so that the first row tells which note was dropped: n0 goes and n1 moves
// up.
TEST_F(NpcBoardTest, TheFiveHundredAndFirstNoteDropsTheOldest) {
  std::vector<TBoardNote> notes(500);
  for (size_t n = 0; n < notes.size(); ++n) notes[n].Text = "n" + std::to_string(n);
  board.RevAllLeaveWord(notes);
  EXPECT_EQ(board.RowCount(), 500);
  board.RevLeaveWord(5555, 46000, "last");
  EXPECT_EQ(board.RowCount(), 500);
  EXPECT_EQ(board.List->Items.front(), "n1");
  EXPECT_EQ(board.List->Items.back(), "last");
  // The writers are counted too, because a column that did not lose its row would pair each text
  // with the wrong writer.
  EXPECT_EQ(board.List->ThirdColumn.size(), 500u);
}

TEST_F(NpcBoardTest, ThreeOwnNotesRefuseAFourth) {
  board.Show();
  // Two of the three notes are the player's own, so one more may still be sent; Ann's does not
  // count towards the limit.
  board.RevAllLeaveWord({{"Me", {}, 0, "a"}, {"Me", {}, 0, "b"}, {"Ann", {}, 0, "c"}});
  sent.clear();
  h.ClickOn(*board.SendButton);
  EXPECT_EQ(sent, std::vector<std::string>{"24 01 A8 EC A6 B9 A4 40 B9 43"});  // "到此一遊"
  EXPECT_EQ(board.Pending, TBK_LeaveWordForm::kWriting);
  h.ClickOn(*board.SendButton);  // pending: nothing
  EXPECT_EQ(sent.size(), 1u);
  // The note's arrival does two things here: it ends the pending state and becomes the third own
  // note. The next click is therefore refused by the limit and not by the waiting request.
  board.RevLeaveWord(kOwnId, 46000, "d");
  sent.clear();
  h.ClickOn(*board.SendButton);
  EXPECT_EQ(sent, std::vector<std::string>{});
  EXPECT_EQ(LastNotice(), (TNoticeShown{"留言最多不可超過3筆"_b5, 3000}));
}

// The request counts rows from 1 and the answer counts them from 0. Row 4 is sent as 05 00, while
// 01 00 in the answer removes the second row.
TEST_F(NpcBoardTest, ClearingSendsTheOwnSelectedRowPlusOne) {
  board.RevAllLeaveWord({{"Ann", {}, 0, "a"},
                         {"Me", {}, 0, "b"},
                         {"Ann", {}, 0, "c"},
                         {"Ann", {}, 0, "d"},
                         {"Me", {}, 0, "e"}});
  board.Show();
  sent.clear();
  h.ClickOn(*board.ClearButton);        // nothing selected
  h.ClickAt(OnNote(3).X, OnNote(3).Y);  // another writer's row does not select
  h.ClickOn(*board.ClearButton);
  EXPECT_EQ(sent, std::vector<std::string>{});
  h.ClickAt(OnNote(4).X, OnNote(4).Y);
  h.ClickOn(*board.ClearButton);
  EXPECT_EQ(sent, std::vector<std::string>{"24 02 05 00"});
  EXPECT_EQ(board.Pending, TBK_LeaveWordForm::kClearing);
  EXPECT_EQ(Receive("24 06 01 00"), TDispatch::kHandled);
  EXPECT_EQ(board.Pending, TBK_LeaveWordForm::kNotPending);
  // Before this the writers were Ann, Me, Ann, Ann, Me. Only taking out the row at index 1 leaves
  // this order.
  EXPECT_EQ(Writers(), (std::vector<std::string>{"Ann", "Ann", "Ann", "Me"}));
  // A row outside the list changes nothing but the pending state.
  board.Pending = TBK_LeaveWordForm::kClearing;
  EXPECT_EQ(Receive("24 06 09 00"), TDispatch::kHandled);
  EXPECT_EQ(board.RowCount(), 4);
  EXPECT_EQ(board.Pending, TBK_LeaveWordForm::kNotPending);
}

TEST_F(NpcBoardTest, RefusalsEndThePendingState) {
  struct TRow {
    const char* hex;
    std::vector<std::string> notices;
  };
  // Any of these answers ends the wait, but only the pair 01 07 is told to the player.
  const TRow rows[] = {
      {"24 07 01 07", {"被禁止留言中"_b5}},
      {"24 07 01 06", {}},
      {"24 07 02 07", {}},
  };
  for (const TRow& row : rows) {
    // The whole list of notices is compared below, so each row has to start from an empty one.
    notices.ClearLines();
    board.Pending = TBK_LeaveWordForm::kWriting;
    EXPECT_EQ(Receive(row.hex), TDispatch::kHandled);
    EXPECT_EQ(board.Pending, TBK_LeaveWordForm::kNotPending) << row.hex;
    EXPECT_EQ(Notices(), row.notices) << row.hex;
  }
}

TEST_F(NpcBoardTest, FindLooksOnlyBelowTheSelection) {
  std::vector<TBoardNote> notes;
  // Bobby stands at row 2 and is to be found by typing just "Bob".
  for (int n = 0; n < 12; ++n) notes.push_back({n == 2 ? "Bobby" : "Ann", {}, 0, "x"});
  notes.push_back({"Me", {}, 0, "mine"});
  board.RevAllLeaveWord(notes);
  board.Show();
  board.NameEditor->SetText("Bob");
  board.DoForwardFind();
  EXPECT_EQ(board.List->SelectedRow, 2);
  // Showing the board leaves it at its last rows, so the list has to scroll back for row 2 to be
  // seen.
  EXPECT_EQ(board.List->TopIndex, 0);
  board.DoForwardFind();  // only above the selection now
  // A search without a match clears the selection, so the next one starts at the top again and can
  // reach row 12.
  EXPECT_EQ(board.List->SelectedRow, -1);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"往下已找不到符合的留言"_b5, 3000}));
  board.NameEditor->SetText("Me");
  board.DoForwardFind();
  EXPECT_EQ(board.List->SelectedRow, 12);
  // Five rows are shown at a time, so row 12 is in view when TopIndex is at least 8.
  EXPECT_GE(board.List->TopIndex + 5, 13);
}

// Twelve notes make three pages, but the list moves by five rows from where it stands and stops at
// either end. Going up it passes rows 7, 2 and 0, going down 0, 5 and 7, so page 2 begins at row 2
// or at row 5.
TEST_F(NpcBoardTest, PagesOfFiveRows) {
  std::vector<TBoardNote> notes(12, TBoardNote{"Ann", {}, 0, "x"});
  board.RevAllLeaveWord(notes);
  board.Show();  // the last five rows
  EXPECT_EQ(board.PageCount, 3);
  EXPECT_EQ(board.CurrentPage, 3);
  board.PreviousPage();
  EXPECT_EQ(board.CurrentPage, 2);
  EXPECT_EQ(board.List->TopIndex, 2);
  board.PreviousPage();
  EXPECT_EQ(board.CurrentPage, 1);
  EXPECT_EQ(board.List->TopIndex, 0);
  board.PreviousPage();
  EXPECT_EQ(board.CurrentPage, 1);
  board.NextPage();
  EXPECT_EQ(board.List->TopIndex, 5);
  board.NextPage();
  EXPECT_EQ(board.List->TopIndex, 7);
  EXPECT_EQ(board.CurrentPage, 3);
  board.NextPage();
  EXPECT_EQ(board.CurrentPage, 3);
}

// Row 0 is the player's own note, and row 2 is by Bob, who is not in the world. Each gets its own
// refusal.
TEST_F(NpcBoardTest, DoubleClickWhispersToAWriterWhoIsOnline) {
  board.RevAllLeaveWord({{"Me", {}, 0, "a"}, {"Ann", {}, 0, "b"}, {"Bob", {}, 0, "c"}});
  board.RowDblClick(0);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"無法與自己密談"_b5, 2000}));
  board.RowDblClick(2);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"該玩家不在線上,無法與他交談"_b5, 2000}));
}

TEST_F(NpcBoardTest, AnnouncementAndChart) {
  // The text arrives by itself and is stored without opening the window; the message 24 01 opens
  // it.
  EXPECT_EQ(Receive("24 02 41 42"), TDispatch::kHandled);
  EXPECT_FALSE(announce.Visible);
  EXPECT_EQ(announce.Text, "AB");
  EXPECT_EQ(Receive("24 01"), TDispatch::kHandled);
  EXPECT_TRUE(announce.Visible);
  EXPECT_EQ(Receive("24 03"), TDispatch::kHandled);
  EXPECT_TRUE(board.Visible);
  // The length 7 is given because the literal ends in a zero byte, where a plain conversion would
  // stop. The pieces are split because the A of Ann would otherwise be read as a further hex digit
  // of \x03.
  const std::string place = Le32(1) +
                            std::string(
                                "\x03"
                                "Ann"
                                "\x2A\x01\x00",
                                7) +
                            Le32(5) + Le32(6);
  EXPECT_EQ(Send("\x24\x08" + place + place), TDispatch::kHandled);
  EXPECT_EQ(chart.List->Items, (std::vector<std::string>{"Ann", "Ann"}));
  // 0x2A in the message is the 42 shown here.
  EXPECT_EQ(chart.List->SecondColumn, (std::vector<std::string>{"42", "42"}));
  EXPECT_EQ(chart.List->ThirdColumn, (std::vector<std::string>{"Lv.", "Lv."}));
  // The second place has 10 of its 19 bytes. The chart is filled anew with the one whole place,
  // and the message is reported as short.
  EXPECT_EQ(Send("\x24\x08" + place + place.substr(0, 10)), TDispatch::kShort);
  EXPECT_EQ(chart.List->GetCount(), 1);
}

TEST_F(NpcBoardTest, CutBoardMessagesChangeNothing) {
  board.RevAllLeaveWord({{"Ann", {}, 0, "a"}});
  // The first stops inside the writer's id, the second inside the row number, and the third lacks
  // its last code.
  for (const char* hex : {"24 05 E8 03", "24 06 01", "24 07 01"}) {
    EXPECT_EQ(Receive(hex), TDispatch::kShort) << hex;
  }
  EXPECT_EQ(board.RowCount(), 1);
  EXPECT_EQ(Notices(), std::vector<std::string>{});
}

TEST_F(NpcBoardTest, MoneyBoxSendsOnlyAmountsInRange) {
  struct TRow {
    const char* typed;
    bool add;
    std::vector<std::string> sent;
  };
  // 99999999 is 0x5F5E0FF, sent as FF E0 F5 05, and is the greatest amount that goes out; one more
  // sends nothing, like 0 and an empty box.
  const TRow rows[] = {
      {"1000", true, {"1A 01 E8 03 00 00"}},
      {"1000", false, {"1A 02 E8 03 00 00"}},
      {"0", true, {}},
      {"100000000", true, {}},
      {"99999999", true, {"1A 01 FF E0 F5 05"}},
      {"", true, {}},
  };
  for (const TRow& row : rows) {
    gold.AmountEditor->SetText(row.typed);
    sent.clear();
    row.add ? gold.AddClick() : gold.TakeClick();
    EXPECT_EQ(sent, row.sent) << row.typed;
  }
}

TEST_F(NpcBoardTest, MarkRequestsAndTheValidEditCounter) {
  marks.IdEditor->SetText("12345");
  marks.CountEditor->SetText("7");
  sent.clear();
  // The caller gives just the numbers 24 and 1; the rest of the request is read from the window's
  // editors. 12345 takes two bytes, 39 30, and the count 7 takes one.
  connect.SedMessage(24, 1, 0);
  EXPECT_EQ(sent, std::vector<std::string>{"18 01 39 30 07"});
  marks.ValidEdits = 0;
  marks.CountEdit(true);
  marks.CountEdit(false);
  // The second step down would bring the counter to -1, but it stays at 0.
  marks.CountEdit(false);
  EXPECT_EQ(marks.ValidEdits, 0);
}

TEST_F(NpcBoardTest, TheLoverBoxSendsTheRecipient) {
  list.ShopMode = true;
  lover.Show();
  lover.NameEditor->SetText("Me");
  sent.clear();
  h.ClickOn(*lover.OkButton);
  // The flowers' purchase follows with the store's last goods list, none here.
  EXPECT_EQ(sent, std::vector<std::string>{"19 1F E8 03 00 00"});
  lover.Show();
  lover.NameEditor->SetText("Nobody");
  sent.clear();
  h.ClickOn(*lover.OkButton);
  EXPECT_EQ(sent, std::vector<std::string>{});
  EXPECT_EQ(LastNotice(), (TNoticeShown{"對方不在線上"_b5, 2000}));
  // Outside shop mode the box sends nothing, even to Ann, who is online. The list of requests was
  // emptied for the attempt before and must still be empty.
  list.ShopMode = false;
  lover.NameEditor->SetText("Ann");
  h.ClickOn(*lover.OkButton);
  EXPECT_EQ(sent, std::vector<std::string>{});
}

// A quantity that is out of range or no number counts as 0 and is not cut to the limit. One step
// up from 1251 therefore gives 1 and not 1250, while 1250 itself stays put.
TEST(ShopQuantities, BuyAndSaleQuantityRules) {
  struct TRow {
    std::string text;
    int32_t value;
    std::string up;
    std::string down;
  };
  const TRow buys[] = {
      {"1", 1, "2", "0"},    {"1250", 1250, "1250", "1249"},
      {"1251", 0, "1", "0"}, {"abc", 0, "1", "0"},
      {"", 0, "1", "0"},     {"0", 0, "1", "0"},
  };
  for (const TRow& row : buys) {
    EXPECT_EQ(BuyQuantity(row.text), row.value) << row.text;
    EXPECT_EQ(BuyQuantityUp(row.text), row.up) << row.text;
    EXPECT_EQ(BuyQuantityDown(row.text), row.down) << row.text;
  }
  // A slot of 5 pieces.
  const TRow sales[] = {
      {"5", 5, "5", "4"},
      {"6", 0, "1", "0"},
      {"3", 3, "4", "2"},
      {"x", 0, "1", "0"},
  };
  for (const TRow& row : sales) {
    // The slot is 7 and holds 5 pieces, so the pieces in the slot are the upper limit here: 5
    // stays 5 on a step up, and 6 counts as 0.
    EXPECT_EQ(SaleQuantity(row.text, 7, 5), row.value) << row.text;
    EXPECT_EQ(SaleQuantityUp(row.text, 7, 5), row.up) << row.text;
    EXPECT_EQ(SaleQuantityDown(row.text, 7, 5), row.down) << row.text;
  }
  EXPECT_EQ(SaleQuantity("3", 0, 5), 0);   // no slot selected
  EXPECT_EQ(SaleQuantity("3", 26, 5), 0);  // past the window's 25 cells
}

TEST_F(NpcBoardTest, TheShopListAnswersAndCloses) {
  sent.clear();
  list.Show();
  list.Quantity->SetText("7");
  list.BuyClick();  // not in shop mode
  EXPECT_EQ(sent, std::vector<std::string>{});
  // Hiding the list puts the quantity back to 1, so the 7 typed here does not wait for the next
  // opening.
  list.Hide();
  EXPECT_EQ(list.Quantity->Text, "1");
  EXPECT_FALSE(list.Visible);
}

}  // namespace
