// The quiz and area-answer events on the fake clock: the server's kinds, the answer and leave
// requests with their bytes, the hover boxes, the lists, and cut messages that change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_WHumManage.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "minigames/Conundrum.h"
#include "minigames/WaterMelon.h"
#include "minigames_fixture.h"
#include "quests/TimeEffectStatusForm.h"
#include "support/big5_literal.h"
#include "ui/se_SelectText.h"
#include "world/GameFunctions.h"

namespace minigames_test {
namespace {

// A text field: its length byte and the bytes.
std::string Text(const std::string& bytes) {
  // One length byte goes in front, so a text holds at most 255 bytes; "q?" becomes 02 71 3F.
  std::string out = ToHex(std::string(1, static_cast<char>(bytes.size())));
  if (!bytes.empty()) out += " " + ToHex(bytes);
  return out;
}

// Puts the quiz window, the area window and the prompt behind their global pointers, so that a
// dispatched message acts on the same objects the tests inspect.
class QuizEventTest : public MiniGameFixture {
 protected:
  QuizEventTest() {
    player.Name = "me";
    // Starting inside the hall keeps the drawn frames from sending leave requests; tests about
    // leaving change the scene themselves.
    player.SceneId = kQuizScene;
    // Hidden first, so that a window found visible later was opened by the server's message.
    quiz.Hide();
    area.Hide();
    prompt.Hide();
  }
  // Question `number` with the answers "a1".."a4".
  std::string QuestionHex(uint16_t number) {
    // The number goes low byte first: 300 is 0x012C and travels as 2C 01.
    return "39 08 01 " +
           ToHex(std::string{static_cast<char>(number & 0xFF), static_cast<char>(number >> 8)}) +
           " " + Text("q?") + " " + Text("a1") + " " + Text("a2") + " " + Text("a3") + " " +
           Text("a4");
  }
  // The middle of answer box i.
  static int32_t BoxY(int i) { return TConundrumGame::AnswerTop(i) + 10; }
  // The clock moves before each draw, so n frames cover n * ms milliseconds; the timed steps the
  // tests wait for run inside Draw.
  void Frames(int n, uint32_t ms = 30) {
    for (int i = 0; i < n; ++i) {
      h.clock.Advance(ms);
      quiz.Draw();
      area.Draw();
    }
  }

  TConundrumGame& quiz = h.AddWindow<TConundrumGame>();
  TWaterMelonGame& area = h.AddWindow<TWaterMelonGame>();
  THL_TalkMsgFormPlus_2& prompt = h.AddWindow<THL_TalkMsgFormPlus_2>();
  ScopedGlobal<TConundrumGame*> quizGlobal{ConundrumGame, &quiz};
  ScopedGlobal<TWaterMelonGame*> areaGlobal{WaterMelonGame, &area};
  ScopedGlobal<THL_TalkMsgFormPlus_2*> promptGlobal{HL_TalkMsgFormPlus_2, &prompt};
};

TEST_F(QuizEventTest, OpensAsksAndTakesOneAnswerPerQuestion) {
  Dispatch("39 08 03");
  ASSERT_TRUE(quiz.Visible);
  // 300 does not fit one byte, so both halves of the number are checked here and again in the
  // answer request.
  Dispatch(QuestionHex(300));
  EXPECT_EQ(quiz.QuestionNumber, 300);
  EXPECT_EQ(quiz.Answers[2], "a2");
  // Outside the boxes nothing; the left edge of box 2 takes it.
  quiz.Answer(100, BoxY(2));
  // Left plus width is the first x outside the box: the right edge is exclusive.
  quiz.Answer(TConundrumGame::kAnswerX + TConundrumGame::kAnswerWidth, BoxY(2));
  EXPECT_TRUE(Sent().empty());
  // Past the six seconds but before the result, the click still counts.
  h.clock.Advance(7000);
  Frames(1);
  EXPECT_EQ(quiz.QuestionStart, 0);
  quiz.Answer(TConundrumGame::kAnswerX, BoxY(2));
  // Kind 3, then the chosen box, then the question's number, low byte first.
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 08 03 02 2C 01"});
  quiz.Answer(TConundrumGame::kAnswerX, BoxY(3));
  EXPECT_TRUE(Sent().empty()) << "one answer per question";
  EXPECT_EQ(quiz.AnsweredAnswers[2], "a2") << "the answer moved to the answered copies";
  // Too late: the player may answer again.
  Dispatch("39 08 0B");
  EXPECT_EQ(shown.back(), std::string("notice 2200 ") + "偵測到逾時答題,請重新選取本題答案"_b5);
  // The question is still 300, so only the box byte differs from the first request.
  quiz.Answer(TConundrumGame::kAnswerX + 5, BoxY(1));
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 08 03 01 2C 01"});
}

TEST_F(QuizEventTest, TheFirstBoxHoldingThePointWins) {
  Dispatch("39 08 03");
  Dispatch(QuestionHex(7));
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(quiz.HoverTest(260, BoxY(i)), i);
  EXPECT_EQ(quiz.HoverTest(260, TConundrumGame::AnswerTop(1) - 1), 0);
  // The bottom edge is exclusive too: top plus height already lies outside box 4.
  EXPECT_EQ(quiz.HoverTest(260, TConundrumGame::AnswerTop(4) + TConundrumGame::kAnswerHeight), 0);
}

TEST_F(QuizEventTest, ResultLivesAndBadRightAnswers) {
  Dispatch("39 08 03");
  Dispatch(QuestionHex(1));
  // The bytes 02 and 07 land in Right and Lives.
  Dispatch("39 08 05 02 07 01");
  EXPECT_EQ(quiz.Right, 2);
  EXPECT_EQ(quiz.Lives, 7);
  EXPECT_EQ(quiz.LifeGained, 1);
  EXPECT_EQ(quiz.Result, TConundrumGame::kRight);
  Dispatch(QuestionHex(2));
  // The bad right answer 9 is stored as 0, yet the rest of the message still counts and sets the
  // lives to 0.
  Dispatch("39 08 05 09 00 02");
  EXPECT_EQ(quiz.Right, 0) << "a right answer outside 1..4 marks nothing";
  EXPECT_EQ(quiz.Lives, 0);
  Frames(1);
  h.clock.Advance(3100);
  Frames(1);
  EXPECT_EQ(quiz.Out, 1) << "no lives left after the result";
}

TEST_F(QuizEventTest, DotsCycleEveryHalfSecond) {
  Dispatch("39 08 03");
  EXPECT_EQ(quiz.Dots, 0);
  // The three frames fall at 510, 1010 and 1510 ms, each just past a half-second mark; after 2 the
  // count wraps to 0.
  Frames(1, 510);
  EXPECT_EQ(quiz.Dots, 1);
  Frames(1, 500);
  EXPECT_EQ(quiz.Dots, 2);
  Frames(1, 500);
  EXPECT_EQ(quiz.Dots, 0);
}

TEST_F(QuizEventTest, LeavingTheHallAsksOnceASecondUntilClosed) {
  Dispatch("39 08 03");
  player.SceneId = kTown;
  // Ten frames are 300 ms and give one request; thirty more reach 1200 ms, past the second at
  // which it repeats.
  Frames(10);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 08 02"});
  Frames(30);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 08 02"});
  Dispatch("39 08 04");
  EXPECT_FALSE(quiz.Visible);
  // 1200 ms without a request, long enough for a repeat to have shown itself.
  Frames(40);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(QuizEventTest, ListsKeepTwentyNamesAndTheRankingReachesTheChat) {
  std::string ids;
  for (int i = 0; i < 25; ++i) ids += " 01000000";
  Dispatch("39 08 03");
  // The count byte 0x19 announces 25 ids and all 25 follow, so the list stops at 20 by its own
  // limit and not because the message ends.
  Dispatch("39 08 02 19" + ids);
  EXPECT_EQ(quiz.NameCount, 20);
  Dispatch("39 08 09");
  Dispatch("39 08 02 01 " + ToHex(std::string{static_cast<char>(player.Id & 0xFF),
                                              static_cast<char>((player.Id >> 8) & 0xFF),
                                              static_cast<char>((player.Id >> 16) & 0xFF),
                                              static_cast<char>(player.Id >> 24)}));
  // The list counts from 1, and the player's own id resolves to the player's name.
  EXPECT_EQ(quiz.Names[1], "me");
  EXPECT_EQ(quiz.NotInList, 0);
  EXPECT_EQ(quiz.ListReceived, 1);
  Dispatch("39 08 0A 02 " + Text("me") + " " + Text("you"));
  EXPECT_EQ(LastChat(), "第"_b5 + "2" + "名"_b5 + ": you");
}

TEST_F(QuizEventTest, CutMessagesChangeNothing) {
  Dispatch("39 08 03");
  Dispatch(QuestionHex(5));
  const std::string whole = QuestionHex(6);
  // Each byte takes three characters, so the prefixes run from the bare 39 08 to the whole message
  // without its last byte.
  for (size_t cut = 6; cut < whole.size(); cut += 3) Dispatch(whole.substr(0, cut));
  EXPECT_EQ(quiz.QuestionNumber, 5);
  Dispatch("39 08 05 02 03");
  EXPECT_EQ(quiz.Right, 0);
  // Three ids announced but two sent: the list stays empty instead of keeping the two.
  Dispatch("39 08 02 03 01000000 02000000");
  EXPECT_EQ(quiz.NameCount, 0);
}

TEST_F(QuizEventTest, AreaQuestionRowsAndLeave) {
  player.SceneId = kAreaAnswerScene;
  Dispatch("39 0A 01");
  ASSERT_TRUE(area.Visible);
  EXPECT_NE(Joined(chat.List->Items).find("可按滑鼠右鍵點選移動目標"_b5), std::string::npos);
  const std::string longFirst(28, 'x');
  Dispatch("39 0A 03 " + Text("q") + " " + Text(longFirst) + " " + Text("b") + " " + Text("c") +
           " " + Text("d"));
  ASSERT_EQ(prompt.ChoiceList->GetCount(), 2);
  // "(1) " and 28 bytes pass 31: the second column starts later.
  EXPECT_EQ(prompt.ChoiceList->GetItem(0), "(1) " + longFirst + "(2) b");
  // "(3) c" is 5 characters, and 26 spaces bring the second column to 31.
  EXPECT_EQ(prompt.ChoiceList->GetItem(1), "(3) c" + std::string(26, ' ') + "(4) d");
  EXPECT_EQ(prompt.LineWidth, TWaterMelonGame::kPromptWrapCells);
  EXPECT_NE(area.CountdownStart, 0);
  Frames(1, 1000);
  EXPECT_EQ(prompt.Countdown, 5);
  player.SceneId = kTown;
  // 600 ms give the first request; the next twenty frames pass the one-second mark and give the
  // second.
  Frames(20);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 0A 02"});
  Frames(20);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 0A 02"});
}

TEST_F(QuizEventTest, AreaResultPosesAndStopsThePlayer) {
  player.SceneId = kAreaAnswerScene;
  Dispatch("39 0A 01");
  Dispatch("39 0A 03 " + Text("q") + " " + Text("a") + " " + Text("b") + " " + Text("c") + " " +
           Text("d"));
  // The player is in mid-walk, so the result has a movement to stop.
  player.PosX = 100;
  player.TargetX = 300;
  player.Arrived = 0;
  struct Case {
    uint8_t lives;
    uint8_t group, frame;
  };
  // The order matters: the same 2 lives pose differently the second time, so the pose depends on
  // the lives held before and not on the byte alone.
  for (const Case c : {Case{2, 26, 27}, Case{2, 54, 58}, Case{3, 54, 58}}) {
    char hex[20];
    std::snprintf(hex, sizeof hex, "39 0A 04 03 %02X", c.lives);
    Dispatch(hex);
    EXPECT_EQ(player.ActionCode, c.group);
    EXPECT_EQ(player.Frame, c.frame);
    EXPECT_EQ(player.TargetX, player.PosX);
    EXPECT_EQ(player.Arrived, 1);
    EXPECT_EQ(area.Lives, c.lives);
  }
  EXPECT_EQ(prompt.ChoiceList->GetCount(), 0);
}

TEST_F(QuizEventTest, AreaOwnNameWithoutTheWorldListAndTheRaisedLives) {
  Dispatch("39 0A 01");
  Dispatch("39 0A 07 02 " +
           ToHex(std::string{
               static_cast<char>(player.Id & 0xFF), static_cast<char>((player.Id >> 8) & 0xFF),
               static_cast<char>((player.Id >> 16) & 0xFF), static_cast<char>(player.Id >> 24)}) +
           " 09000000");
  // The id that finds no name still takes its place in the count.
  EXPECT_EQ(area.NameCount, 2);
  EXPECT_EQ(area.Names[1], "me");
  EXPECT_EQ(area.Names[2], "") << "not in the world list";
  EXPECT_EQ(TWaterMelonGame::LifeTop(), TWaterMelonGame::kLifeY);
}

}  // namespace
}  // namespace minigames_test
