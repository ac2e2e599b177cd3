// The fight question: its arrival, the per-frame presentation (with the first fighter of the
// question's side as speaker in a fight), answering, giving up and the verdict; and the GM
// commands on a clicked player.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fight/DZ_Fight.h"
#include "gm_fixture.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"

namespace question_test {
namespace {

using namespace gm_testing;

std::string Question(uint8_t source, const std::string& fourth) {
  return Body(1).Byte(source).Text("Q?").Text("a").Text("b").Text("c").Rest(fourth);
}

TEST_F(GmTest, AQuestionWithAnEmptyFourthAnswerShowsFourRows) {
  Dispatch(kGmMajor, Question(1, ""));
  EXPECT_EQ(question.Choices, (std::vector<std::string>{"a", "b", "c", ""}));
  EXPECT_EQ(question.MemoLines, (std::vector<std::string>{"Q?"}));
  EXPECT_EQ(player.QuestionState, 1);
  EXPECT_TRUE(question.Visible);
  EXPECT_EQ(question.Pending, 1);
  question.Draw();
  EXPECT_EQ(question.Pending, 0);
  EXPECT_TRUE(quitBox.ChoiceListShown);
  EXPECT_EQ(quitBox.ChoiceList->Items.size(), 4u);
}

TEST_F(GmTest, AnsweringAndGivingUpSendTheKindAndTheAnswer) {
  struct Case {
    uint8_t source;
    int answerRow;  // -1: give up
    std::vector<std::string> sent;
    bool notice;
  } cases[] = {
      {199, -1, {"10 01 02 FF 00 00 00"}, false},
      {1, -1, {"10 01 01 FF 00 00 00"}, true},
      {1, 2, {"10 01 01 03 00 00 00"}, false},
      {7, 0, {}, false},  // an unknown source shows the question but sends nothing
  };
  for (const Case& c : cases) {
    sent.clear();
    notices.Hide();
    notices.LineCount = 0;
    Dispatch(kGmMajor, Question(c.source, "d"));
    question.Draw();
    if (c.answerRow < 0) {
      quitBox.OnClose();
    } else {
      quitBox.OnSelect(c.answerRow);
    }
    EXPECT_EQ(sent, c.sent) << int(c.source);
    EXPECT_EQ(Notices() == std::vector<std::string>{"玩家放棄回答問題"_b5}, c.notice);
    EXPECT_EQ(player.QuestionState, 0);
    EXPECT_FALSE(question.Visible);
    EXPECT_TRUE(question.Choices.empty());
  }
  // Out of the game the question is settled without a request.
  ctrl.InGame = 0;
  sent.clear();
  Dispatch(kGmMajor, Question(1, "d"));
  question.Answer(1);
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(question.Visible);
}

TEST_F(GmTest, TheVerdictShowsOnlyWithItsFlag) {
  Dispatch(kGmMajor, Question(1, "d"));
  Dispatch(kGmMajor, Body(2).Byte(0).Byte(1));
  EXPECT_TRUE(question.Visible);
  EXPECT_TRUE(Notices().empty());
  Dispatch(kGmMajor, Body(2).Byte(1).Byte(0));
  EXPECT_FALSE(question.Visible);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"喔喔~~你答錯了喔"_b5}));
  Dispatch(kGmMajor, Body(2).Byte(1).Byte(1));
  EXPECT_EQ(Notices().back(), "真聰明..恭喜你答對了!!"_b5);
}

TEST_F(GmTest, InAFightTheFirstFighterOfSideTwoSpeaksAndCommandInputEnds) {
  g_FightField = std::make_unique<TFightField>(0);
  Dispatch(kGmMajor, Question(1, "d"));
  // No fighter of side 2 yet: the box is put up again every frame.
  question.Draw();
  EXPECT_EQ(question.Pending, 1);
  g_FightField->Fighter(2)->Id = 5;
  g_FightField->Fighter(2)->Side = 1;
  g_FightField->Fighter(3)->Id = 777;
  g_FightField->Fighter(3)->Side = 2;
  g_FightField->Fighter(4)->Id = 778;
  g_FightField->Fighter(4)->Side = 2;
  question.Draw();
  EXPECT_EQ(question.Pending, 0);
  EXPECT_EQ(quitBox.Portrait.Id, 777);
  g_FightField->ActingSlot = 3;
  quitBox.OnSelect(0);
  EXPECT_EQ(g_FightField->ActingSlot, 0);
  g_FightField.reset();
}

TEST_F(GmTest, PickCommandsActInTheirOwnCursorKind) {
  TForm1 main{nullptr};
  ScopedGlobal<TForm1*> g{Form1, &main};
  struct Case {
    uint8_t cursor;
    std::vector<std::string> sent;
    std::string log;
  } cases[] = {
      {kGmQuestionCursor, {}, "對玩家 600001 問問題"_b5},
      {kGmMuteCursor, {"10 03 C1 27 09 00 00 00 00 00 00"}, "玩家 600001 被禁言"_b5},
      {kGmReleaseCursor, {"10 04 C1 27 09 00"}, "玩家 600001 被解言"_b5},
      {9, {}, ""},
  };
  for (const Case& c : cases) {
    sent.clear();
    Log().clear();
    main.MouseMode = c.cursor;
    h.cursor.CurrentKind = c.cursor;
    h.cursors.Show(c.cursor, 0);
    commands.PickQuestionTarget(kOtherId);
    commands.PickMuteTarget(kOtherId);
    commands.PickReleaseTarget(kOtherId);
    EXPECT_EQ(sent, c.sent) << int(c.cursor);
    EXPECT_EQ(LastLog(), c.log);
    // A pick shows the arrow and keeps the kind; another cursor kind leaves the cursor.
    const bool picked = c.cursor != 9;
    EXPECT_EQ(h.cursors.Selected(), picked ? 0 : c.cursor) << int(c.cursor);
    EXPECT_EQ(h.cursor.CurrentKind, c.cursor);
    EXPECT_EQ(main.MouseMode, c.cursor);
  }
  EXPECT_EQ(commands.QuestionTargetId, kOtherId);
}

}  // namespace
}  // namespace question_test
