// The pillars of a home: their cells and bitmap bytes, the server's whole layout (65/11) and
// changes (65/13), hostile messages that change nothing, the wall piece that keeps its
// pillar, and the owner's editing with its confirmation and request (65/11).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "housing/PillarManage.h"
#include "housing/housing_fixture.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "support/big5_literal.h"

namespace housing_testing {
namespace {

constexpr uint16_t kCorner = 39063;

using testing_support::HexBytes;

class PillarTest : public HomeTest {
 protected:
  PillarTest() {
    items.Load(FurnitureTable({Furniture(kCorner, 1, 1, 1, 0, 9030, 9031)}));
    grid.StandardSetup(&items);
    UtensilManage.OwnerId = kOwner;
    PillarManage().ResetAll();
    PillarManage().Mode = TPillarManage::kNoMode;
    PillarManage().ToolNumber = 7;
    ask.Hide();
  }
  ~PillarTest() override {
    PillarManage().ResetAll();
    PillarManage().Mode = TPillarManage::kNoMode;
  }

  void Layout(const std::string& fields) { connect.RevMessage(65, "\x0B" + fields); }
  void Changes(const std::string& fields) { connect.RevMessage(65, "\x0D" + fields); }
  uint8_t Cell(int column, int row, int floor = 0) const {
    return grid.GetCellOwner({column + 28, row + 26, 1}, floor);
  }

  TSe_TalkMsgFormPlus& ask = h.AddWindow<TSe_TalkMsgFormPlus>();
  ScopedGlobal<TSe_TalkMsgFormPlus*> a0{AskTalkMsgForm, &ask};
};

TEST_F(PillarTest, CellsAndIndexes) {
  struct Row {
    int index;
    int column;
    int row;
  };
  for (const Row& r : std::vector<Row>{{1, 1, 1}, {384, 16, 24}, {17, 1, 2}}) {
    EXPECT_EQ(TPillarManage::CellToPillarIndex(r.column, r.row), r.index);
    EXPECT_EQ(TPillarManage::PillarIndexToCell(r.index), std::make_pair(r.column, r.row));
  }
  EXPECT_EQ(TPillarManage::CellToPillarIndex(0, 1), 0);
  EXPECT_EQ(TPillarManage::CellToPillarIndex(17, 1), 0);
  EXPECT_EQ(TPillarManage::CellToPillarIndex(1, 25), 0);
}

TEST_F(PillarTest, TheServersLayoutAndChanges) {
  TPillarManage& p = PillarManage();
  // Floor 0, pairs: byte 1 = 0x03 (columns 1 and 2 of row 1); floor 1, whole: one byte.
  Layout(HexBytes("00 02 01 01 03 01 01 01 10"));
  EXPECT_TRUE(p.HasPillar(1, 1, 0));
  EXPECT_TRUE(p.HasPillar(2, 1, 0));
  EXPECT_EQ(Cell(1, 1), 201);
  EXPECT_TRUE(p.HasPillar(5, 12, 1)) << "floor 1's byte 1 is bitmap byte 23, bit 4";

  Changes(HexBytes("01 02 01 01"));
  EXPECT_TRUE(p.HasPillar(1, 12, 1)) << "the pair (1, 0x01) on floor 1: column 1, row 12";
  EXPECT_FALSE(p.HasPillar(5, 12, 1));
  Changes(HexBytes("00 01 02"));
  EXPECT_FALSE(p.HasPillar(1, 1, 0));
  EXPECT_TRUE(p.HasPillar(2, 1, 0));
  EXPECT_EQ(Cell(1, 1), 0) << "the removed pillar's cell is free again";

  // Hostile messages change nothing.
  const auto before = p.CurrentMap;
  int n = 0;
  for (const std::string& bad : {HexBytes("00 02 02 01 03"),     // a pair running past
                                 HexBytes("00 01 05 01 02"),     // a count running past
                                 HexBytes("02 02 01 01 03"),     // floor 2
                                 HexBytes("01 02 01 1B 01"),     // floor 1 byte 27 (49)
                                 HexBytes("00 02 01 31 01")}) {  // floor 0 byte 49
    Layout(bad);
    EXPECT_EQ(p.CurrentMap, before) << "65/11 case " << n++;
  }
  for (const std::string& bad : {HexBytes("00 02 01"), HexBytes("03 01 01"),
                                 HexBytes("01 02 1B 01"), HexBytes("00"), HexBytes("00 03 01")}) {
    Changes(bad);
    EXPECT_EQ(p.CurrentMap, before) << "65/13 case " << n++;
  }
  Layout("");
  EXPECT_EQ(p.CurrentMap, before) << "the sub byte alone";
}

TEST_F(PillarTest, AWallPieceTurnedToTheRightKeepsItsPillar) {
  TPillarManage& p = PillarManage();
  ASSERT_TRUE(p.PlacePillar(5, 5, 0));
  ASSERT_EQ(grid.AddFurniture(1, Piece(kPicture, 5 + 1 + 28, 5 + 26, 2, 1), false), 0);
  EXPECT_FALSE(p.RemovePillar(5, 5, 0));
  EXPECT_EQ(LastNotice().Text, "請先將柱子上的器具取下"_b5);
  EXPECT_TRUE(p.HasPillar(5, 5, 0));

  ASSERT_TRUE(p.PlacePillar(9, 9, 0));
  ASSERT_EQ(grid.AddFurniture(2, Piece(kPicture, 9 + 1 + 28, 9 + 26, 2, 0), false), 0);
  EXPECT_TRUE(p.RemovePillar(9, 9, 0)) << "the same piece unturned does not hang on it";

  // The server's change cannot take the first away while the piece hangs on it; the next
  // whole layout does.
  Changes(HexBytes("00 02 09 00"));
  EXPECT_EQ(Cell(5, 5), 201);
  Layout(HexBytes("00 02 01 01 00"));
  EXPECT_EQ(Cell(5, 5), 0);
  EXPECT_EQ(p.Pillar(5, 5, 0)->PillarShown, 0);
}

TEST_F(PillarTest, EditingSendsPairsOrTheWholeBitmapAndCancelRestores) {
  TPillarManage& p = PillarManage();
  Layout(HexBytes("00 02 01 01 01"));

  // No change: nothing sent, nothing asked.
  p.SetMode(TPillarManage::kAddMode);
  p.SetMode(TPillarManage::kNoMode);
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(ask.Visible);

  // One byte changed: a pair; the question first.
  p.SetMode(TPillarManage::kAddMode);
  ASSERT_TRUE(p.PlacePillar(2, 1, 0));
  p.SetMode(TPillarManage::kNoMode);
  ASSERT_TRUE(ask.Visible);
  ASSERT_TRUE(ask.OnOk);
  ask.OnOk();
  EXPECT_EQ(sent, (std::vector<std::string>{HexBytes("41 0B 07 00 02 01 03")}));

  // 24 changed bytes go as pairs, 25 as the whole bitmap.
  for (const int changed : {24, 25}) {
    sent.clear();
    p.SetMode(TPillarManage::kAddMode);
    // Columns 3 and 11 of a row lie in the row's two bytes.
    const auto cell = [](int i) { return std::make_pair(3 + 8 * (i % 2), 1 + i / 2); };
    for (int i = 0; i < changed; ++i)
      ASSERT_TRUE(p.PlacePillar(cell(i).first, cell(i).second, 0)) << i;
    ASSERT_TRUE(p.SendPillarChanges());
    ASSERT_EQ(sent.size(), 1u);
    const std::string& m = sent[0];
    EXPECT_EQ(m.substr(0, 4), HexBytes("41 0B 07 00"));
    if (changed == 24) {
      EXPECT_EQ(m.size(), 5u + 2 * 24);
      EXPECT_EQ(m[4], 2);
    } else {
      EXPECT_EQ(m.size(), 5u + 48);
      EXPECT_EQ(m[4], 1);
    }
    p.Mode = TPillarManage::kNoMode;
    for (int i = 0; i < changed; ++i) p.RemovePillar(cell(i).first, cell(i).second, 0);
  }

  // Cancel restores the layout of when editing began.
  sent.clear();
  p.SetMode(TPillarManage::kRemoveMode);
  ASSERT_TRUE(p.RemovePillar(1, 1, 0));
  ASSERT_TRUE(p.PlacePillar(3, 3, 0));
  p.SetMode(TPillarManage::kNoMode);
  ASSERT_TRUE(ask.OnCancel);
  ask.OnCancel();
  EXPECT_TRUE(p.HasPillar(1, 1, 0));
  EXPECT_FALSE(p.HasPillar(3, 3, 0));
  EXPECT_EQ(Cell(3, 3), 0);
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace housing_testing
