// The turn wheel on the fake clock: the board's code tables and its replies, payment and the
// turn check, Refresh, Double and Start with their request bytes, the light's run of 50 to 70
// steps at the turn's pace whatever the start, the grand-prize show, refusals and leaving.
#include "minigames/TurnWheel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "egg_machine_fixture.h"
#include "hud/Se_PopInfoForm.h"
#include "items/CY_EquipImage.h"
#include "support/big5_literal.h"
#include "trade/ReFillForm.h"

namespace minigames_test {
namespace {

inline constexpr uint16_t kPrizeA = 34238;    // code 1
inline constexpr uint16_t kOrdinary = 34137;  // code 110

class TurnWheelTest : public EggMachineFixture {
 protected:
  TurnWheelTest() {
    items.Load(datwriters::MakeItemDat({ItemOf(1, "nothing"), ItemOf(kPlayToken, "play token"),
                                        ItemOf(kJoyToken, "joy token"), ItemOf(kFiller, "stone"),
                                        ItemOf(kPrizeA, "crown"), ItemOf(kOrdinary, "apple")}));
    InstallTurnWheel(manage);
    NoticeNeighbours.Mid = [this](const std::string& text, uint32_t ms) {
      shown.push_back("mid " + std::to_string(ms) + " " + text);
    };
  }
  // The wheel started and shown, with `points`, a board with prize A on cell 1 and ordinary
  // cells elsewhere.
  void StartWheel(int32_t points) {
    player.PointBalance = points;
    Dispatch("39 01 15 0000 00");
    start.ButtonClick(1);
    Dispatch("39 0C 01 01" + Codes(19));
    Sent();
  }
  // `n` ordinary cells' codes.
  static std::string Codes(int n) {
    std::string hex;
    for (int i = 0; i < n; ++i) hex += " 6E";
    return hex;
  }
  void WheelFrame() {
    h.clock.Advance(30);
    manage.UpdateFrame();
    manage.DrawFrame();
    manage.DrawOverlay();
  }
  void PayWithPoints() {
    wheel.StartClick();
    game.OkClick();
  }

  TTurnGameForm& wheel = h.AddWindow<TTurnGameForm>();
  ScopedGlobal<TTurnGameForm*> wheelGlobal{TurnGameForm, &wheel};
};

TEST(TurnWheelCodes, CodesNameTheirTablesEntriesAndNothingPastThem) {
  const struct {
    uint8_t code;
    int32_t item;
    uint8_t count;
    int mark;
  } cases[] = {
      {0, 0, 0, 0},      {1, 34238, 1, 1},   {5, 21173, 1, 1},  {6, 0, 0, 1},   {31, 34189, 1, 2},
      {40, 25567, 1, 2}, {41, 0, 0, 2},      {61, 25164, 1, 3}, {90, 0, 0, 3},  {91, 32162, 1, 0},
      {92, 33031, 2, 0}, {110, 34137, 1, 0}, {111, 0, 0, 0},    {255, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const TBoardPrize p = BoardCodePrize(c.code);
    EXPECT_EQ(p.Item, c.item) << int{c.code};
    EXPECT_EQ(p.Count, c.count) << int{c.code};
    EXPECT_EQ(BoardCodeMark(c.code), c.mark) << int{c.code};
  }
}

TEST_F(TurnWheelTest, TheBoardMarksItsPrizesAndLeavesCodeZeroUnknown) {
  StartWheel(100);
  EXPECT_EQ(wheel.WheelState, 1);
  EXPECT_EQ(wheel.Ring[1].Item, kPrizeA);
  EXPECT_EQ(wheel.Side[1].Cell, 1);
  EXPECT_EQ(wheel.Rows[1].Name, "crown");
  EXPECT_TRUE(wheel.Frames[1].Active);
  EXPECT_EQ(wheel.Ring[2].Item, kOrdinary);
  // A board with code 0 on cell 3, and one cut short, which changes nothing.
  Dispatch("39 0C 01 6E 6E 00" + Codes(17));
  EXPECT_EQ(wheel.Ring[3].Item, 0);
  EXPECT_EQ(wheel.Ring[3].Icon, -1);
  EXPECT_EQ(wheel.Ring[1].Item, kOrdinary);
  Dispatch("39 0C 01 01" + Codes(18));
  EXPECT_EQ(wheel.Ring[1].Item, kOrdinary);
  // Kind 5: items and counts given.
  std::string five = "39 0C 05";
  for (int i = 0; i < 20; ++i) five += i == 0 ? " 01 BE85 03" : " 6E 5985 02";
  Dispatch(five);
  EXPECT_EQ(wheel.Ring[1].Item, kPrizeA);
  EXPECT_EQ(wheel.Rows[1].Count, 3);
  EXPECT_EQ(wheel.Ring[2].Count, 2);
}

TEST_F(TurnWheelTest, PayingAndTheButtonsSendTheirRequests) {
  FillBag(10, 5);
  StartWheel(100);
  // Tokens held: the choice list; points chosen.
  wheel.StartClick();
  EXPECT_TRUE(game.ChoiceListShown);
  game.ListClick(0);
  EXPECT_EQ(Joined(speaker.Lines),
            Shown("剩餘點數:100\r轉轉樂1次需要點數15點！\r請問是否繼續？"_b5));
  speaker.OkClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 0C 03"});
  EXPECT_TRUE(wheel.Paid);
  wheel.RefreshClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 0C 01"});
  wheel.DoubleClick();
  EXPECT_EQ(Joined(game.Lines), Shown("點數加倍，獎勵加倍\r確定使用嗎?"_b5));
  game.OkClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 0C 02 01"});
  EXPECT_FALSE(wheel.DoubleButton->Visible);
  Dispatch("39 0C 02 01");
  EXPECT_TRUE(wheel.Doubled);
  wheel.StartClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 15 01"});
  EXPECT_FALSE(wheel.StartButton->Visible);
  // Paying with tokens sends the fourth variant and hides Double.
  Dispatch("39 02");
  StartWheel(100);
  wheel.StartClick();
  game.ListClick(1);
  speaker.OkClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 0C 04"});
  EXPECT_FALSE(wheel.DoubleButton->Visible);
}

TEST_F(TurnWheelTest, DoubleAndTheTurnCheckRefuseWithTheirNotices) {
  const std::string points = "notice 1300 " + std::string("點數不足，請補充！"_b5);
  const std::string bag = "notice 1300 " + std::string("物品欄已滿\r請先清出空間以獲得獎品"_b5);
  const struct {
    const char* name;
    int32_t points;
    int freeCells;
    bool event;
    std::string sent;
    std::string notice;
  } cases[] = {
      {"29 points: refused at once", 29, 10, false, "", points},
      {"30 points, 2 cells", 30, 2, false, "39 0C 02 01", ""},
      {"30 points, 1 cell", 30, 1, false, "", bag},
      {"30 points, 3 cells in the event", 30, 3, true, "", bag},
      {"30 points, 4 cells in the event", 30, 4, true, "39 0C 02 01", ""},
  };
  for (const auto& c : cases) {
    FillBag(c.freeCells);
    StartWheel(c.points);
    PayWithPoints();
    player.MallRewardDouble = c.event;
    Sent();
    shown.clear();
    wheel.DoubleUsed = true;  // no question
    wheel.DoubleClick();
    EXPECT_EQ(Joined(Sent()), c.sent) << c.name;
    EXPECT_EQ(Joined(shown), c.notice) << c.name;
    EXPECT_EQ(wheel.DoubleButton->Visible, c.sent.empty()) << c.name;
    player.MallRewardDouble = false;
    Dispatch("39 02");
  }
}

TEST_F(TurnWheelTest, TheLightRunsFiftyToSeventyStepsAtItsPaceAndEndsOnTheServersCell) {
  for (const uint8_t startCell : {1, 7, 20}) {
    for (const uint8_t stop : {1, 13, 20}) {
      FillBag(10);
      StartWheel(100);
      PayWithPoints();
      wheel.StartClick();
      wheel.LightCell = startCell;
      // The player takes a while: the last step lies far back.
      h.clock.Advance(1000);
      char reply[32];
      std::snprintf(reply, sizeof reply, "47 15 03 %02X 01", stop);
      Dispatch(reply);
      ASSERT_EQ(wheel.WheelState, 2);
      std::vector<uint32_t> steps;
      const uint32_t from = h.clock.GetTickCount();
      uint8_t cell = wheel.LightCell;
      for (int i = 0; i < 1000 && wheel.WheelState == 2; ++i) {
        WheelFrame();
        if (wheel.LightCell != cell) steps.push_back(h.clock.GetTickCount() - from);
        cell = wheel.LightCell;
      }
      const std::string name = std::to_string(startCell) + " to " + std::to_string(stop);
      EXPECT_EQ(wheel.LightCell, stop) << name;
      ASSERT_GE(steps.size(), 50u) << name;
      EXPECT_LE(steps.size(), 70u) << name;
      // The first step at the first frame, then gaps of at least 400, 300, 200, 100 ms; a step
      // every frame; the last four after at least 100, 200, 300, 400 ms.
      EXPECT_EQ(steps[0], 30u) << name;
      const uint32_t early[] = {400, 300, 200, 100};
      for (size_t i = 0; i < 4; ++i) {
        EXPECT_GE(steps[i + 1] - steps[i], early[i]) << name;
        EXPECT_LT(steps[i + 1] - steps[i], early[i] + 30) << name;
      }
      const size_t n = steps.size();
      EXPECT_EQ(steps[6] - steps[5], 30u) << name;
      for (size_t i = 0; i < 4; ++i) {
        EXPECT_GE(steps[n - 4 + i] - steps[n - 5 + i], early[3 - i]) << name;
        EXPECT_LT(steps[n - 4 + i] - steps[n - 5 + i], early[3 - i] + 30) << name;
      }
      // The turn is over: the next press asks for payment again.
      EXPECT_FALSE(wheel.Paid);
      Dispatch("39 02");
    }
  }
}

TEST_F(TurnWheelTest, APrizeRowMatchStartsThreeLightsApartAndKeepsTheRowHighlighted) {
  FillBag(10);
  StartWheel(100);
  PayWithPoints();
  wheel.StartClick();
  Dispatch("47 15 03 01 01");
  EXPECT_EQ(wheel.MatchedRow, 1);
  // The show's lights start 200 ms apart from the turn's end.
  std::vector<std::pair<uint8_t, uint32_t>> masks;
  for (int i = 0; i < 1000 && (wheel.WheelState == 2 || wheel.ShowLights); ++i) {
    const uint8_t before = wheel.ShowMask;
    WheelFrame();
    if (wheel.ShowMask != before) masks.emplace_back(wheel.ShowMask, h.clock.GetTickCount());
    if (wheel.ShowMask == 1 && before == 0) {
      EXPECT_EQ(shown.back(), "notice 1300 " + std::string("恭喜您獲得1 個 [crown]"_b5));
      EXPECT_EQ(wheel.HighlightRow, 1);
    }
  }
  ASSERT_EQ(masks.size(), 4u);
  EXPECT_EQ(masks[0].first, 1);
  EXPECT_EQ(masks[1].first, 3);
  EXPECT_EQ(masks[2].first, 7);
  EXPECT_EQ(masks[3].first, 0);
  EXPECT_GE(masks[1].second - masks[0].second, 200u);
  EXPECT_LT(masks[1].second - masks[0].second, 230u);
  EXPECT_GE(masks[2].second - masks[1].second, 400u);
  EXPECT_FALSE(wheel.ShowLights);
  EXPECT_EQ(wheel.HighlightRow, 1);
}

TEST_F(TurnWheelTest, RefusalsAndRepliesTheWheelCannotUse) {
  FillBag(10);
  StartWheel(100);
  PayWithPoints();
  wheel.StartClick();
  Sent();
  shown.clear();
  // A stop cell outside 1..20 is ignored.
  Dispatch("47 15 03 00 01");
  Dispatch("47 15 03 15 01");
  EXPECT_EQ(wheel.WheelState, 1);
  // The payment refused.
  Dispatch("47 15 02");
  EXPECT_EQ(Joined(shown), "mid 1300 " + std::string("點數不足，請補充！"_b5));
  EXPECT_TRUE(wheel.StartButton->Visible);
  EXPECT_FALSE(wheel.Paid);
  // The server busy, and the Double refused.
  shown.clear();
  Dispatch("39 0C 03 01");
  Dispatch("39 0C 03 00");
  Dispatch("39 0C 02 00");
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "notice 1500 " + std::string("伺服器忙碌中"_b5),
                       "notice 1300 " + std::string("物品欄不夠，不能使用加倍"_b5)}));
}

TEST_F(TurnWheelTest, LeavingWhileTheLightRunsAnnouncesAtOnce) {
  FillBag(10);
  StartWheel(100);
  PayWithPoints();
  wheel.StartClick();
  Dispatch("47 15 03 05 02");
  WheelFrame();
  shown.clear();
  Sent();
  explain.ExitClick();
  EXPECT_EQ(Joined(shown), "notice 1300 " + std::string("恭喜您獲得2 個 [apple]"_b5));
  EXPECT_EQ(wheel.WheelState, 1);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  Dispatch("39 02");
  EXPECT_FALSE(wheel.Visible);
}

// The refill button opens the point top-up window, which then holds the wheel's buttons: they
// neither ask for payment nor send while it shows. The wheel itself never shows the button.
TEST_F(TurnWheelTest, TheRefillButtonOpensTheTopUpWindowWhichHoldsTheButtons) {
  TSe_ReFillForm& topUp = h.AddWindow<TSe_ReFillForm>();
  ScopedGlobal<TSe_ReFillForm*> topUpGlobal{ReFillForm, &topUp};
  FillBag(10);
  StartWheel(100);
  EXPECT_FALSE(wheel.ReFillButton->Visible);
  EXPECT_EQ(topUp.Top, 70) << "showing the wheel puts the top-up window at 70";
  ASSERT_TRUE(wheel.ReFillButton->OnMouseUp);
  wheel.ReFillButton->OnMouseUp();
  EXPECT_TRUE(topUp.Visible);
  wheel.StartClick();
  wheel.RefreshClick();
  EXPECT_FALSE(game.Visible);
  EXPECT_FALSE(speaker.Visible);
  EXPECT_TRUE(Sent().empty());
  topUp.Hide();
  PayWithPoints();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 0C 03"});
}

// A side row's item cell shows its prize, and the item pop-up shows while the mouse rests on
// it; a row without a prize, or a new board, leaves the cell empty.
TEST_F(TurnWheelTest, ARowsItemCellShowsThePrizeAndItsPopUp) {
  TSe_PopInfoForm& pop = h.AddWindow<TSe_PopInfoForm>();
  ScopedGlobal<TSe_PopInfoForm*> popGlobal{Se_PopInfoForm, &pop};
  StartWheel(100);
  TCY_ItemImage& row = *wheel.RowCells[1];
  EXPECT_EQ(row.Name, "TurnGamePrize");
  EXPECT_EQ(row.GetScreenPos(), TPoint(wheel.FormLeft + 590, wheel.FormTop + 91));
  EXPECT_EQ(row.Width, 32);
  EXPECT_EQ(row.ItemId, kPrizeA);
  EXPECT_EQ(row.Role, 36);
  EXPECT_FALSE(row.CanDrag);
  EXPECT_EQ(wheel.RowCells[2]->ItemId, 0) << "no prize B on this board";
  pop.Hover(&row);
  ASSERT_TRUE(pop.Visible);
  ASSERT_FALSE(pop.Text().Lines.empty());
  EXPECT_NE(pop.Text().Lines[0].find("crown"), std::string::npos);
  pop.Hover(&wheel);
  EXPECT_FALSE(pop.Visible);
  // A board without prize A empties the row's cell.
  Dispatch("39 0C 01" + Codes(20));
  EXPECT_EQ(row.ItemId, 0);
  EXPECT_EQ(row.PicIndex, -1);
}

}  // namespace
}  // namespace minigames_test
