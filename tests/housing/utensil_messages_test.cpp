// The home utensil messages: the requests' bytes, the full list on entering a home, pieces
// placed, moved, stored and put back, doorplates, notices and animations; a cut message
// changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "housing/UtensilManage.h"
#include "housing/housing_fixture.h"
#include "support/big5_literal.h"

namespace housing_testing {
namespace {

using testing_support::HexBytes;

// Builds home messages byte by byte, dispatches them and checks the three places that have to
// agree afterwards: the grid's records, its cell owners and the sprites of the utensil manager.
// Most tests first dispatch Layout, a full list that sets the owner and four pieces, and then send
// single changes on top of it. Cells and records go by a piece's number, while sprites sit in
// slots found with FindByNumber, where 0 means no sprite. Snapshot turns this state into one
// string, so that a message meant to change nothing can be checked by comparing two of them.
// Requests are tested apart, from the pending fields to the bytes sent.
class UtensilMessagesTest : public HomeTest {
 protected:
  // The owner's home: a table with a vase on it, a sofa and a bed.
  std::string Layout() const {
    return Sub(4, Long(kOwner) + Entry(1, Piece(kTable, 30, 30)) +
                      Entry(2, Piece(kVase, 31, 31, 2)) + Entry(3, Piece(kSofa, 34, 30)) +
                      Entry(4, Piece(kBed, 38, 30)));
  }
  // What a message may change, to compare before and after.
  std::string Snapshot() const {
    std::string s = std::to_string(UtensilManage.OwnerId) + "/" +
                    std::to_string(UtensilManage.PlacedCount) + "/" + std::to_string(grid.Count);
    // One index serves twice: as a piece number for the grid and as a slot for the sprites. The
    // two need not match, but walking the whole range covers both.
    for (int i = 1; i <= 130; ++i) {
      const TGdUtensil& u = UtensilManage.Utensils[static_cast<size_t>(i)];
      s += grid.Record(i).Bytes() + std::to_string(u.ItemId) + "," + std::to_string(u.Number) +
           "," + std::to_string(u.WorldX) + "," + std::to_string(u.WorldY) + "," +
           std::to_string(u.AnimState) + ";";
    }
    // Covers the floor level over the area the tests use. The owner is cut to one byte, which is
    // enough for the small piece numbers here; a change on level 2 would show up in the records
    // instead.
    for (int x = 29; x <= 44; ++x)
      for (int y = 27; y <= 50; ++y) s += static_cast<char>(grid.GetCellOwner({x, y, 1}, 0));
    return s + player.DoorplateText + std::to_string(player.WorkFlags);
  }
};

// SedMessage takes nothing but the major and the sub; the body comes from the pending fields,
// which therefore have to be filled before the call. Field widths differ by sub: the piece number
// is one byte in sub 1 and two in sub 3, with the cell following as three 4-byte values and the
// side as one byte.
TEST_F(UtensilMessagesTest, RequestsCarryTheRequestParameters) {
  TUtensilManage& u = UtensilManage;
  struct Row {
    uint8_t sub;
    std::function<void()> fill;
    const char* bytes;
  };
  const std::vector<Row> rows = {
      {1, [&] { u.PendingNumber = 12, u.PendingRecord = Piece(kStool, 30, 40); },
       "3E 01 0C 1E 00 00 00 28 00 00 00 01 00 00 00 00"},
      {3, [&] { u.PendingNumber = 5, u.PendingRecord = Piece(kStool, 33, 45, 1, 1); },
       "3E 03 05 00 21 00 00 00 2D 00 00 00 01 00 00 00 01"},
      {4, [&] { u.PendingNumber = 7, u.PendingSecond = 12; }, "3E 04 07 0C 00"},
      {5, [&] { u.PendingNumber = 9, u.PendingCount = 1, u.PendingSecond = 3; },
       "3E 05 09 01 03 00"},
      {6, [&] { u.PendingNumber = 5, u.PendingSecond = 3; }, "3E 06 05 00 03 00"},
      {12,
       [&] {
         u.PendingNumber = 9, u.PendingCount = 1, u.PendingSecond = 3, u.WarehouseListWord = 0x1234;
       },
       "3E 0C 09 01 03 00 34 12"},
      {14, [&] { u.PendingNumber = 5; }, "3E 0E 05 00"},
      {64, [&] { u.PendingNumber = 5; }, "3E 40 05 00"},
      {2, [&] { u.PendingNumber = 5; }, "3E 02 05 00"},
      {10, [&] { u.PendingNumber = 12; }, "3E 0A 0C"},
      {11, [&] { u.PendingNumber = 12; }, "3E 0B 0C"},
      {22, [&] { u.PendingText = std::string("\x03\x00", 2); }, "3E 16 03 00"},
      {59, [&] { u.PendingText = "AB"; }, "3E 3B 41 42"},
  };
  for (const Row& row : rows) {
    // Clears what the row before has left, so a request that reads a field its row did not fill
    // shows up as wrong bytes.
    u.ClearPending();
    row.fill();
    sent.clear();
    connect.SedMessage(62, row.sub, 0);
    ASSERT_EQ(sent.size(), 1u) << int{row.sub};
    EXPECT_EQ(sent[0], HexBytes(row.bytes)) << int{row.sub};
  }
}

TEST_F(UtensilMessagesTest, TheFullListLaysTheHomeOut) {
  const std::string layout = Layout();
  // The sub byte, the owner's 4 bytes and four entries of 59 make 241 bytes.
  EXPECT_EQ(layout.size(), 1u + 4 + 4 * 59);
  Dispatch(layout);
  EXPECT_EQ(UtensilManage.OwnerId, kOwner);
  EXPECT_EQ(UtensilManage.PlacedCount, 4);
  EXPECT_EQ(grid.Count, 4);
  // The table is placed at (30, 30) but covers (31, 31) as well. The vase has the same x and y one
  // level up, so both own their cell without a clash.
  EXPECT_EQ(grid.GetCellOwner({31, 31, 1}, 0), 1);
  EXPECT_EQ(grid.GetCellOwner({31, 31, 2}, 0), 2);
  EXPECT_EQ(grid.GetCellOwner({39, 32, 1}, 0), 4);
  const uint16_t table = UtensilManage.FindByNumber(1);
  const uint16_t vase = UtensilManage.FindByNumber(2);
  ASSERT_NE(table, 0);
  ASSERT_NE(vase, 0);
  // The vase stands on the table: it leaves the sorted draw list, and is drawn 15 pixels
  // lower than its level puts it.
  EXPECT_EQ(UtensilManage.Utensils[vase].DrawBias(), 200);
  EXPECT_EQ(UtensilManage.Utensils[table].DrawBias(), 1);
  const Point3 at = grid.CellToScreen({31, 31, 2});
  EXPECT_EQ(UtensilManage.Utensils[vase].WorldX, at.x);
  EXPECT_EQ(UtensilManage.Utensils[vase].WorldY, at.y + 15);
  EXPECT_EQ(UtensilManage.Utensils[table].PicIndex, 9000);
  EXPECT_EQ(UtensilManage.Utensils[table].Width, 120);

  // The owner id alone empties the home.
  Dispatch(Sub(4, Long(kOwner + 1)));
  EXPECT_EQ(UtensilManage.OwnerId, kOwner + 1);
  EXPECT_EQ(UtensilManage.PlacedCount, 0);
  EXPECT_EQ(grid.Count, 0);
  EXPECT_EQ(grid.GetCellOwner({31, 31, 1}, 0), 0);
  EXPECT_EQ(UtensilManage.FindByNumber(1), 0);
}

TEST_F(UtensilMessagesTest, PlacedMovedRemovedAndPutInto) {
  Dispatch(Layout());
  // The whole record follows the piece number, unlike the move below, which carries the new cell
  // and side alone.
  Dispatch(Sub(1, Word(9) + Piece(kStool, 42, 45).Bytes()));
  const uint16_t stool = UtensilManage.FindByNumber(9);
  ASSERT_NE(stool, 0);
  EXPECT_EQ(grid.GetCellOwner({42, 45, 1}, 0), 9);

  Dispatch(Sub(3, Word(9) + Long(43) + Long(46) + Long(1) + std::string(1, '\0')));
  EXPECT_EQ(UtensilManage.FindByNumber(9), stool) << "a moved piece keeps its sprite slot";
  // Both cells are checked, as a move that forgot to free the old one would leave the stool
  // blocking two places.
  EXPECT_EQ(grid.GetCellOwner({42, 45, 1}, 0), 0);
  EXPECT_EQ(grid.GetCellOwner({43, 46, 1}, 0), 9);
  EXPECT_EQ(UtensilManage.Utensils[stool].WorldX, grid.CellToScreen({43, 46, 1}).x);

  // A move onto the bed is refused by the grid: the stool stays where it stood.
  Dispatch(Sub(3, Word(9) + Long(38) + Long(30) + Long(1) + std::string(1, '\0')));
  EXPECT_EQ(UtensilManage.FindByNumber(9), stool);
  EXPECT_EQ(grid.GetCellOwner({43, 46, 1}, 0), 9);
  EXPECT_EQ(grid.GetCellOwner({38, 30, 1}, 0), 4);

  // Sub 5 names the piece, its item and the number of its carrier. The link is kept on both sides:
  // the piece's Parent and the carrier's Children have to agree.
  Dispatch(Sub(5, Word(10) + Word(kStool) + Word(4)));
  EXPECT_EQ(grid.Record(10).Parent, 4);
  EXPECT_EQ(grid.Record(4).Children[1], 10);
  EXPECT_EQ(UtensilManage.FindByNumber(10), 0) << "a piece inside another has no sprite";
  const uint16_t count = grid.Count;
  // No piece has number 99. The carrier must be looked up before the new record is written, or a
  // child without a parent would stay in the grid and in its count.
  Dispatch(Sub(5, Word(11) + Word(kStool) + Word(99)));
  EXPECT_EQ(grid.Record(11).ItemId, 0) << "no carrier: nothing half-written";
  EXPECT_EQ(grid.Count, count);

  Dispatch(Sub(2, Word(9)));
  EXPECT_EQ(UtensilManage.FindByNumber(9), 0);
  EXPECT_EQ(grid.GetCellOwner({43, 46, 1}, 0), 0);
  // An item the table does not know places nothing.
  const std::string before = Snapshot();
  Dispatch(Sub(1, Word(11) + Piece(1234, 42, 45).Bytes()));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(UtensilMessagesTest, StoredOffTheGridAndPutBack) {
  Dispatch(Layout());
  // Storing keeps the record but empties its cell, its position and its sprite, so the piece no
  // longer counts as placed.
  Dispatch(Sub(16, Word(3) + std::string(1, '\1')));
  EXPECT_EQ(grid.Record(3).Retained, 1);
  EXPECT_EQ(grid.Record(3).X, 0);
  EXPECT_EQ(grid.GetCellOwner({34, 30, 1}, 0), 0);
  EXPECT_EQ(UtensilManage.FindByNumber(3), 0);
  EXPECT_EQ(UtensilManage.PlacedCount, 3);
  const std::string stored = Snapshot();
  // Sent twice on purpose: if storing ran again, the placed count would drop a second time for the
  // same piece.
  Dispatch(Sub(16, Word(3) + std::string(1, '\1')));
  EXPECT_EQ(Snapshot(), stored) << "the same retained value changes nothing";

  Dispatch(Sub(17, Word(3) + Long(40) + Long(40) + Long(1) + std::string("\0\0", 2)));
  EXPECT_EQ(grid.Record(3).Retained, 0);
  // The sofa is put down at (40, 40); its neighbour cell is checked to show that the whole
  // footprint is taken again, not just the corner.
  EXPECT_EQ(grid.GetCellOwner({41, 40, 1}, 0), 3);
  EXPECT_NE(UtensilManage.FindByNumber(3), 0);
  EXPECT_EQ(grid.Count, 4);
  EXPECT_EQ(UtensilManage.PlacedCount, 4);
}

// Each message is cut at every length from the sub byte alone up to one byte short, and none may
// leave a trace. Handlers must therefore read all their fields before they change the first one.
TEST_F(UtensilMessagesTest, ACutMessageChangesNothing) {
  Dispatch(Layout());
  // The work flags and the doorplate get values of their own, so that a handler clearing or
  // overwriting them shows in the snapshot.
  player.WorkFlags = 3;
  const std::vector<std::string> whole = {
      Sub(1, Word(9) + Piece(kStool, 42, 45).Bytes()),
      Sub(2, Word(3)),
      Sub(3, Word(3) + Long(40) + Long(40) + Long(1) + std::string(1, '\0')),
      Sub(4, Long(7)),
      Sub(5, Word(10) + Word(kStool) + Word(4)),
      Sub(16, Word(3) + std::string(1, '\1')),
      Sub(17, Word(3) + Long(40) + Long(40) + Long(1) + std::string("\0\0", 2)),
      Sub(45, Long(kOwner)),
      Sub(46, Long(kOwner) + std::string(1, '\2') + "AB"),
      Sub(53, std::string("\1\4\7", 3)),
      Sub(53, std::string("\2\x20", 2)),
      Sub(60, std::string("\0\1", 2)),
      Sub(61, std::string("\1\0\1", 3)),
      Sub(255, std::string("\1\1\0", 3)),
  };
  player.DoorplateText = "OLD";
  for (const std::string& message : whole) {
    // Taken once per message: as no cut may change anything, it holds for all of them.
    const std::string before = Snapshot();
    for (size_t cut = 1; cut < message.size(); ++cut) {
      Dispatch(message.substr(0, cut));
      ASSERT_EQ(Snapshot(), before)
          << "sub " << int{static_cast<uint8_t>(message[0])} << " cut to " << cut;
    }
  }
}

// Sub 46 is a run of entries, an id, a length byte and that many bytes of text. The text is kept
// to 14 bytes, and reading ends at the first id that belongs to nobody, as 12345 here.
TEST_F(UtensilMessagesTest, DoorplatesStopAtAnUnknownPlayerAndKeepFourteenBytes) {
  TJoinRecord record{};
  record.Id = 77;
  record.Name = "Bob";
  ASSERT_TRUE(humans.AddFromRecord(record));
  TWorldPlayer& other = *humans.FindById(77);
  const std::string longText = "小屋小屋小屋小屋"_b5;  // 16 bytes
  const std::string oddText = "A小屋小屋小屋小屋"_b5;  // 17 bytes: byte 14 is a lead byte
  Dispatch(Sub(46, Long(kOwner) + std::string(1, static_cast<char>(longText.size())) + longText +
                       Long(12345) + std::string(1, '\1') + "X" + Long(77) + std::string(1, '\1') +
                       "Y"));
  // Of the 16 bytes, 14 are kept, which is seven whole characters. The player's entry stands
  // before the unknown id, so it is applied; Bob's comes after it and is not, although he is
  // known.
  EXPECT_EQ(player.DoorplateText, "小屋小屋小屋小"_b5);
  EXPECT_EQ(other.DoorplateText, "") << "after the unknown id nothing is applied";
  Dispatch(Sub(46, Long(77) + std::string(1, static_cast<char>(oddText.size())) + oddText));
  // The A shifts the characters by one byte, so the limit of 14 falls after a lead byte. That byte
  // is dropped as well and 13 are kept.
  EXPECT_EQ(other.DoorplateText, "A小屋小屋小屋"_b5) << "never half a character";
  Dispatch(Sub(45, Long(77)));
  EXPECT_EQ(other.DoorplateText, "");
}

TEST_F(UtensilMessagesTest, NoticesAndChatLines) {
  // The value is minutes already used out of 30 days, which are 43200: 43199 leaves one minute,
  // and 0 leaves the full 30 days. The days are left out of the text when there are none.
  Dispatch(Sub(56, std::string(1, '\5') + std::string(1, '\1') + Long(43199)));
  EXPECT_EQ(LastChat().substr(LastChat().size() - std::string("0時1分"_b5).size()), "0時1分"_b5);
  EXPECT_EQ(LastChat().find("天"_b5), std::string::npos);
  Dispatch(Sub(56, std::string(1, '\5') + std::string(1, '\1') + Long(0)));
  EXPECT_NE(LastChat().find("30天0時0分"_b5), std::string::npos);
  Dispatch(Sub(56, std::string(1, '\3')));
  EXPECT_EQ(Notices().back(), "可存放家具的空間不足"_b5);

  struct Row {
    double time;
    const char* shown;
  };
  // The time is a count of days whose fraction is the time of day: .75 is 18 hours. A negative
  // value gives its fraction without the sign, so -1.25 is 6 o'clock and not 18. Values that are
  // no number, infinite or too far out give no notice at all.
  const std::vector<Row> rows = {
      {45000.75, "18:00:00"},
      {-1.25, "06:00:00"},
      {std::numeric_limits<double>::quiet_NaN(), nullptr},
      {std::numeric_limits<double>::infinity(), nullptr},
      {1e300, nullptr},
      {-1e7, nullptr},
  };
  for (const Row& row : rows) {
    // Empties the notices, so the rows that expect none do not see the line of an earlier row.
    notices.LineCount = 0;
    std::string time(8, '\0');
    // The eight bytes of the double go into the message as they lie in memory.
    std::memcpy(time.data(), &row.time, 8);
    Dispatch(Sub(61, std::string(1, '\2') + time));
    if (row.shown) {
      ASSERT_EQ(Notices().size(), 1u) << row.time;
      EXPECT_EQ(Notices()[0], "星砂標準時間 "_b5 + row.shown);
    } else {
      EXPECT_TRUE(Notices().empty()) << row.time;
    }
  }
}

// Sub 60 names a floor and a piece number, one byte each; floor 0 is the one the player is on
// here, and 0x14 is piece 20. State 4 is reached only when the floor fits and the number is the
// firecracker's, so the two near misses come first, while the state is still 3.
TEST_F(UtensilMessagesTest, AnimationsOnlyOnThePlayersFloor) {
  Dispatch(Layout());
  Dispatch(Sub(1, Word(20) + Piece(kFirecracker, 42, 42).Bytes()));
  const uint16_t slot = UtensilManage.FindByNumber(20);
  ASSERT_NE(slot, 0);
  TGdUtensil& cracker = UtensilManage.Utensils[slot];
  EXPECT_EQ(cracker.AnimState, 3) << "held until it goes off";
  EXPECT_EQ(cracker.AnimFrameCount, 8);
  Dispatch(Sub(60, std::string("\1\x14", 2)));
  EXPECT_EQ(cracker.AnimState, 3) << "the other floor";
  Dispatch(Sub(60, std::string("\0\x03", 2)));
  EXPECT_EQ(cracker.AnimState, 3) << "number 3 is the sofa";
  Dispatch(Sub(60, std::string("\0\x14", 2)));
  EXPECT_EQ(cracker.AnimState, 4);
  // Sub 49 carries just the piece number; the item's name in the notice is looked up from the
  // piece, which must therefore still be known at that moment.
  Dispatch(Sub(49, std::string(1, '\x14')));
  EXPECT_EQ(Notices().back(), std::string("F39149") + "因損壞而消失了！"_b5);
}

}  // namespace
}  // namespace housing_testing
