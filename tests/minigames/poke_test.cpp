// The card-flip game on the fake clock: the window, the payment, the deal, the flips and the
// pair judgements with their timed steps, leaving with and without the consolation, and the
// server's bytes that must change nothing.
#include "minigames/Poke.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "minigames_fixture.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"

namespace minigames_test {
namespace {

class PokeTest : public MiniGameFixture {
 protected:
  TPoke* Poke() const { return dynamic_cast<TPoke*>(manage.Game(kPokeOp)); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      manage.UpdateFrame();
      manage.DrawFrame();
    }
  }
  // 57/1 for the game, the balance and the start button.
  void StartPoke(int32_t points) {
    Dispatch("39 01 10 0000 00");
    Balance(points);
    start.ButtonClick(1);
  }
  // Paid with points, the play started by the server and the deal run to its end.
  void PlayDealt() {
    h.ClickAt(400, 300);
    ASSERT_TRUE(game.Visible);
    game.OkClick();
    ASSERT_EQ(Sent(), std::vector<std::string>{"47 10 01"});
    Dispatch("39 09 06");
    ASSERT_TRUE(Poke()->Dealing);
    Deal();
  }
  void Deal() {
    for (int i = 0; i < 200 && Poke()->Dealing; ++i) Frames(1);
    ASSERT_FALSE(Poke()->Dealing);
    ASSERT_FALSE(Poke()->Busy);
  }
  // A click on `card`, its request, the server's face and the flip's animation.
  void Flip(int card, int face, int flip) {
    pokeForm.CardClick(card);
    char hex[16];
    std::snprintf(hex, sizeof hex, "39 09 03 %02X", card);
    ASSERT_EQ(Sent(), std::vector<std::string>{hex});
    std::snprintf(hex, sizeof hex, "39 09 03 %02X%02X%02X", card, face, flip);
    Dispatch(hex);
    Frames(8);
    ASSERT_FALSE(pokeForm.Flipping);
  }
  bool AllCards(bool visible) const {
    for (int i = 1; i <= kPokeCards; ++i)
      if (pokeForm.Cards[i]->Visible != visible) return false;
    return true;
  }
  bool NoFaces() const {
    return std::all_of(pokeForm.Faces.begin(), pokeForm.Faces.end(),
                       [](uint8_t f) { return f == 0; });
  }
};

TEST_F(PokeTest, TheWindowHoldsTheExitAndEightCardsInTwoRows) {
  StartPoke(100);
  EXPECT_TRUE(pokeForm.Visible);
  EXPECT_EQ(pokeForm.GetScreenRect(), (TRect{230, 30, 1062, 670}));
  EXPECT_EQ(pokeForm.ExitButton->GetScreenRect(), (TRect{926, 627, 1019, 676}));
  EXPECT_EQ(pokeForm.ExitButton->Hint, "離開"_b5);
  const struct {
    int card;
    TRect rect;
  } cards[] = {{1, {286, 130, 446, 360}},
               {4, {814, 130, 974, 360}},
               {5, {286, 376, 446, 606}},
               {8, {814, 376, 974, 606}}};
  for (const auto& c : cards) {
    EXPECT_EQ(pokeForm.Cards[c.card]->GetScreenRect(), c.rect) << c.card;
    EXPECT_EQ(pokeForm.Cards[c.card]->Tag, c.card);
  }
  // Made hidden; the deal shows them.
  EXPECT_TRUE(AllCards(false));
  Dispatch("39 02");
  EXPECT_FALSE(pokeForm.Visible);
  EXPECT_EQ(Poke(), nullptr);
}

TEST_F(PokeTest, RequestsCarryTheirBytes) {
  StartPoke(100);
  Put(3, kPlayToken, 5);
  manage.MouseDown(kMouseLeft, 0, 400, 300);
  ASSERT_TRUE(game.ChoiceListShown);
  game.ListClick(1);
  EXPECT_EQ(Joined(speaker.Lines) + Joined(game.Lines),
            Shown("剩餘代幣數:5個\r翻翻樂1次需要代幣2個\r請問是否繼續？"_b5));
  game.OkClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 10 02"});
  Dispatch("39 09 06");
  Deal();
  pokeForm.CardClick(5);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 09 03 05"});
}

TEST_F(PokeTest, AMissGoesOnAndFlipThreeClearsThePairBeforeItsRequest) {
  StartPoke(100);
  PlayDealt();
  Flip(1, 5, 1);
  EXPECT_EQ(pokeForm.Faces[1], 5);
  EXPECT_FALSE(Poke()->Busy);
  Flip(2, 6, 2);
  EXPECT_TRUE(Poke()->ResultPending);
  EXPECT_FALSE(Poke()->Match);
  EXPECT_TRUE(Poke()->Busy) << "the second flip waits for the judgement";
  // Clicks wait for the judgement's second.
  pokeForm.CardClick(3);
  EXPECT_TRUE(Sent().empty());
  h.clock.Advance(1001);
  Frames(1);
  EXPECT_TRUE(AllCards(true));
  EXPECT_FALSE(Poke()->ResultPending);
  EXPECT_EQ(pokeForm.Faces[2], 6) << "the faces stay until the next flip";
  pokeForm.CardClick(3);
  EXPECT_TRUE(NoFaces());
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 09 03 03"});
  Dispatch("39 09 03 030703");
  Frames(8);
  Flip(4, 7, 4);
  EXPECT_TRUE(AllCards(false));
  EXPECT_TRUE(Poke()->Match);
  // After the fourth flip the exit does nothing until the play has ended.
  game.Hide();
  pokeForm.ExitClick();
  EXPECT_FALSE(game.Visible);
  EXPECT_TRUE(Sent().empty());
  h.clock.Advance(1500);
  Frames(1);
  EXPECT_TRUE(Sent().empty());
  h.clock.Advance(501);
  Frames(1);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 09 04"});
  EXPECT_FALSE(Poke()->Playing);
  EXPECT_EQ(pokeForm.FlipCounter, 0);
  // The server's table at the end.
  Dispatch("39 09 04 0102030405060710");
  EXPECT_EQ(pokeForm.Faces[1], 1);
  EXPECT_EQ(pokeForm.Faces[8], 0) << "a face without a picture shows none";
}

TEST_F(PokeTest, AMatchingFirstPairDealsTheTableAgain) {
  StartPoke(100);
  PlayDealt();
  Flip(2, 9, 1);
  Flip(7, 9, 2);
  EXPECT_TRUE(Poke()->Match);
  h.clock.Advance(1001);
  Frames(1);
  EXPECT_TRUE(AllCards(false));
  h.clock.Advance(1000);
  Frames(1);
  EXPECT_TRUE(Poke()->Dealing);
  Deal();
  EXPECT_TRUE(AllCards(true));
  EXPECT_TRUE(NoFaces());
  // Any card can be flipped again, the matched ones too.
  Flip(2, 3, 3);
  Flip(7, 4, 4);
  EXPECT_FALSE(Poke()->Match);
}

TEST_F(PokeTest, NoPaymentChoiceWhileTheStartWindowShowsADealRunsOrAPlayRuns) {
  Dispatch("39 01 10 0000 00");
  Balance(100);
  manage.MouseDown(kMouseLeft, 0, 400, 300);
  EXPECT_FALSE(game.Visible) << "the start window shows";
  start.ButtonClick(1);
  manage.MouseDown(kMouseRight, 0, 400, 300);
  EXPECT_FALSE(game.Visible) << "not the left button";
  manage.MouseDown(kMouseLeft, 0, 400, 300);
  ASSERT_TRUE(game.Visible);
  game.OkClick();
  Sent();
  Dispatch("39 09 06");
  game.Hide();
  manage.MouseDown(kMouseLeft, 0, 400, 300);
  EXPECT_FALSE(game.Visible) << "a deal runs";
  Deal();
  manage.MouseDown(kMouseLeft, 0, 400, 300);
  EXPECT_FALSE(game.Visible) << "a play runs";
  EXPECT_TRUE(Sent().empty());
}

TEST_F(PokeTest, PaymentRefusalsSendNothing) {
  StartPoke(9);
  manage.MouseDown(kMouseLeft, 0, 400, 300);
  EXPECT_EQ(Joined(game.Lines), Shown("剩餘點數:9\r翻翻樂1次需要點數10點！\r請問是否繼續？"_b5));
  game.OkClick();
  EXPECT_EQ(Shown(Joined(Notices())), Shown("點數不足，請補充！"_b5));
  EXPECT_TRUE(Sent().empty());
  // One free cell is not enough for the card game's prizes.
  Balance(100);
  FillBag(1);
  manage.MouseDown(kMouseLeft, 0, 400, 300);
  EXPECT_EQ(Shown(Joined(Notices())).find(Shown("物品欄空間不足\r請先清出2格空間以獲得獎品"_b5)) !=
                std::string::npos,
            true);
  EXPECT_TRUE(Sent().empty());
  // The server's refusal ends the started play.
  FillBag(5);
  manage.MouseDown(kMouseLeft, 0, 400, 300);
  game.OkClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 10 01"});
  Dispatch("47 10 02");
  EXPECT_FALSE(Poke()->Playing);
  EXPECT_EQ(Joined(midNotices.Lines), Shown("點數不足，請補充！"_b5));
}

TEST_F(PokeTest, LeavingMidPlayAsksAndTheConsolationClosesTheGame) {
  StartPoke(100);
  PlayDealt();
  // Before the second flip: the question, and OK leaves without the consolation.
  pokeForm.ExitClick();
  EXPECT_EQ(Joined(game.Lines), Shown("還有翻牌機會哦！\r確定要離開遊戲嗎？\r《已扣儲值點數》"_b5));
  game.CancelClick();
  Flip(1, 2, 1);
  Flip(3, 4, 2);
  pokeForm.ExitClick();
  game.OkClick();
  EXPECT_TRUE(Poke()->Consolation);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"39 01 00", "39 09 02"}));
  EXPECT_FALSE(pokeForm.Visible);
  // A prize without the consolation flag shows nothing; kind 4 with it names the prize.
  Dispatch("47 10 03 31750000");
  EXPECT_TRUE(midNotices.Lines.empty());
  Dispatch("47 10 04 31750000");
  EXPECT_EQ(Joined(midNotices.Lines), Shown("遊戲判定結果後：\r得安慰獎：[ bear ]"_b5));
  EXPECT_EQ(Sent().back(), "39 09 02");
}

TEST_F(PokeTest, HostileRepliesChangeNothing) {
  StartPoke(100);
  PlayDealt();
  pokeForm.CardClick(1);
  Sent();
  const char* hostile[] = {
      "39 09 03 000501",  // card 0
      "39 09 03 090501",  // card 9
      "39 09 03 010001",  // face 0
      "39 09 03 011001",  // face 16
      "39 09 03 010500",  // flip 0
      "39 09 03 010505",  // flip 5
      "39 09 03 0105",    // cut
      "39 09 04 01020304", "39 09", "39 09 07", "47 10", "47 10 03 3175", "47 10 09",
  };
  for (const char* hex : hostile) {
    Dispatch(hex);
    EXPECT_TRUE(NoFaces()) << hex;
    EXPECT_EQ(pokeForm.FlipCounter, 0) << hex;
    EXPECT_TRUE(Poke()->Playing) << hex;
  }
  EXPECT_TRUE(Sent().empty());
  // Without the game, its messages reach nothing.
  Dispatch("39 02");
  Dispatch("39 09 03 010501");
  Dispatch("39 09 06");
  Dispatch("47 10 04 31750000");
  EXPECT_TRUE(NoFaces());
}

}  // namespace
}  // namespace minigames_test
