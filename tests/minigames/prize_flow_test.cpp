// The prize machines' shared flow, told on the catch-doll machine: the payment questions,
// the balance and bag checks, the confirmed price, playing again, the replies of major 71
// and the prize texts and tables.
#include "minigames/PrizeFlow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames_fixture.h"
#include "support/big5_literal.h"

namespace minigames_test {
namespace {

class PrizeFlowTest : public MiniGameFixture {
 protected:
  std::string PointsQuestion(int points) {
    return Shown("剩餘點數:"_b5 + std::to_string(points) + "\r" +
                 "夾娃娃機1次需要點數20點！\r請問是否繼續？"_b5);
  }
};

TEST_F(PrizeFlowTest, PrizeTablesReadElevenEntriesAndNothingBeyond) {
  EXPECT_EQ(PrizeItem(TPrizeTable::Capsule1, 0), 0);
  EXPECT_EQ(PrizeItem(TPrizeTable::Capsule2, 2), 51142);
  EXPECT_EQ(PrizeItem(TPrizeTable::Spinner2, 10), 61026);
  EXPECT_EQ(PrizeItem(TPrizeTable::Slot3, 1), 62011);
  EXPECT_EQ(PrizeItem(TPrizeTable::Spinner1, 0), 32095);
  EXPECT_EQ(PrizeItem(TPrizeTable::Spinner3, 10), 33019);
  EXPECT_EQ(PrizeItem(TPrizeTable::Capsule1, 11), std::nullopt);
  EXPECT_EQ(PrizeItem(TPrizeTable::Spinner3, -1), std::nullopt);
  EXPECT_EQ(PrizeItemName(kPrizeDoll), "bear");
  // An id the item table does not know names its record 0.
  EXPECT_EQ(PrizeItemName(55555), items.Record(0).Name);
  EXPECT_EQ(PrizeItemName(-5), items.Record(0).Name);
}

TEST_F(PrizeFlowTest, ThePaymentQuestionFollowsTheTokensHeld) {
  StartCatchDoll(20);
  // No token: the points question at once.
  Doll()->ChoosePayment();
  EXPECT_EQ(Joined(game.Lines), PointsQuestion(20));
  EXPECT_FALSE(game.ChoiceListShown);
  game.CancelClick();
  // Tokens: the choice list with the player's portrait.
  Put(3, kJoyToken, 2);
  Doll()->ChoosePayment();
  EXPECT_TRUE(game.ChoiceListShown);
  EXPECT_TRUE(game.HasSpeaker());
  EXPECT_EQ(Joined(game.Lines), Shown("請選擇消費方式？"_b5));
  // The joy tokens chosen: the second question on the speaker box.
  game.ListClick(2);
  EXPECT_EQ(Joined(speaker.Lines),
            Shown("剩餘代幣數:2個\r夾娃娃機1次需要代幣4個\r請問是否繼續？"_b5));
  // During the double-reward event the question says the tokens do not double.
  player.MallRewardDouble = true;
  Doll()->ChoosePayment();
  EXPECT_EQ(
      Joined(game.Lines),
      Shown("活動期間使用歡樂代幣、遊樂代幣進行遊戲所獲得的數量，不會加倍喔。請選擇消費方式？"_b5));
}

TEST_F(PrizeFlowTest, PayingChecksTheBalanceAndTheBag) {
  const struct {
    const char* name;
    int32_t points;
    int tokens;      // play tokens held
    uint8_t kind;    // how the play is paid
    int freeCells;   // bag cells left free
    bool event;      // the double-reward event
    bool playing;    // a paid play starts
    bool confirmed;  // the price stands confirmed
    std::string notice;
  } cases[] = {
      {"20 points", 20, 0, kPayPoints, 10, false, true, true, ""},
      {"19 points", 19, 0, kPayPoints, 10, false, false, false,
       std::string("點數不足，請補充！"_b5)},
      {"4 tokens", 0, 4, kPayPlayTokens, 10, false, true, true, ""},
      {"3 tokens", 0, 3, kPayPlayTokens, 10, false, false, false, std::string("代幣數不足喔"_b5)},
      {"event, one free cell", 20, 0, kPayPoints, 1, true, false, false,
       std::string("物品欄已滿請先清出空間以獲得獎品"_b5)},
      {"event, two free cells", 20, 0, kPayPoints, 2, true, true, true, ""},
      {"full bag", 20, 0, kPayPoints, 0, false, false, true,
       std::string("物品欄已滿請先清出空間以獲得獎品"_b5)},
  };
  for (const auto& c : cases) {
    notices.ClearLines();
    StartCatchDoll(c.points);
    FillBag(c.freeCells, c.tokens);
    player.MallRewardDouble = c.event;
    Doll()->Pay(c.kind);
    EXPECT_EQ(Doll()->Playing, c.playing) << c.name;
    EXPECT_EQ(start.PriceConfirmed, c.confirmed) << c.name;
    if (c.playing) EXPECT_EQ(Doll()->PayKind, c.kind) << c.name;
    EXPECT_EQ(Shown(Joined(Notices())), Shown(c.notice)) << c.name;
  }
}

TEST_F(PrizeFlowTest, AConfirmedPricePlaysAgainAtOnceUntilAStartButtonClearsIt) {
  StartCatchDoll(60);
  Doll()->Pay(kPayPoints);
  ASSERT_TRUE(start.PriceConfirmed);
  Doll()->Playing = false;
  Doll()->AskPlayAgain();
  EXPECT_TRUE(Doll()->Playing);
  EXPECT_FALSE(game.Visible);
  // Any button of the start window clears it: the next play asks again.
  start.ButtonClick(1);
  EXPECT_FALSE(start.PriceConfirmed);
  Doll()->Playing = false;
  Doll()->AskPlayAgain();
  EXPECT_FALSE(Doll()->Playing);
  EXPECT_EQ(Joined(game.Lines), Shown("剩餘點數:60\r要再玩一次嗎？需要點數20點"_b5));
  game.OkClick();
  EXPECT_TRUE(Doll()->Playing);
}

TEST_F(PrizeFlowTest, AnAnswerAfterTheMachineIsGoneReachesNothing) {
  StartCatchDoll(60);
  Doll()->ChoosePayment();
  Dispatch("39 02");
  Dispatch("39 01 07 0000 00");
  Dispatch("23 04 3C000000 00000000");
  // The question was the old machine's: the new one is not paid for by it.
  game.OkClick();
  EXPECT_FALSE(Doll()->Playing);
}

TEST_F(PrizeFlowTest, RepliesOfMajor71) {
  StartCatchDoll(60);
  Doll()->Pay(kPayPoints);
  Dispatch("47 07 01");
  EXPECT_TRUE(Doll()->Playing);
  // A prize: the text waits for the end of the play.
  Dispatch("47 07 03 3175 0000 05");
  EXPECT_EQ(Doll()->ResultText, std::string("得安慰獎：5 個 [ bear ]"_b5));
  Doll()->Catcher->Result = 2;
  Dispatch("47 07 03 3175 0000 02");
  EXPECT_EQ(Doll()->ResultText, std::string("得到兌換獎品：2 個 [ bear ]"_b5));
  // Cut, unknown kinds, other machines: nothing.
  Dispatch("47 07 03 3175 00");
  Dispatch("47 07 04 3175 0000 09");
  Dispatch("47 07 00");
  Dispatch("47 0D 03 3175 0000 09");
  Dispatch("47 07");
  EXPECT_EQ(Doll()->ResultText, std::string("得到兌換獎品：2 個 [ bear ]"_b5));
  EXPECT_TRUE(Doll()->Playing);
  // The refusal stops the play with the mid-screen notice.
  Dispatch("47 07 02");
  EXPECT_FALSE(Doll()->Playing);
  EXPECT_EQ(Joined(midNotices.Lines), Shown("點數不足，請補充！"_b5));
  // No machine: dropped.
  Dispatch("39 02");
  Dispatch("47 07 03 3175 0000 05");
  EXPECT_EQ(Doll(), nullptr);
}

TEST_F(PrizeFlowTest, TheCatchRequestCarriesThePayKindAndTheHeldKind) {
  StartCatchDoll(60);
  connect.SedMessage(71, 7, 0);
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 07 00 00"});
  Doll()->Pay(kPayPoints);
  connect.SedMessage(71, 7, 0);
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 07 01 00"});
  TSportCatchDoll& m = *Doll();
  m.PayKind = kPayJoyTokens;
  m.Catcher->Result = 2;
  m.Catcher->HeldIndex = 4;
  m.DollManage->Doll(4).SetKind(5);
  connect.SedMessage(71, 7, 0);
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 07 03 05"});
  // Without the machine nothing is sent.
  Dispatch("39 02");
  connect.SedMessage(71, 7, 0);
  EXPECT_EQ(Sent(), std::vector<std::string>{});
}

}  // namespace
}  // namespace minigames_test
