// The window-group manager: the server's question box survives a fight made invisible and
// comes back with the same question; the groups hide the windows that exist.
#include "hud/AllFormManager.h"

#include <gtest/gtest.h>

#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "hud/Se_TalkMsgFormPlus.h"

namespace {

using testing_support::ScopedGlobal;

struct FormGroups {
  FormGroups() {
    question.ShowSelectList(
        "Q?", "a\rb", false, false, [this](int32_t row) { chosen = row; }, [this] { ++closed; });
  }
  testing_support::UIHarness h;
  TSe_TalkMsgFormPlus& question = h.AddWindow<TSe_TalkMsgFormPlus>();
  THL_TalkMsgFormPlus_1& maid = h.AddWindow<THL_TalkMsgFormPlus_1>();
  TPlayer player;
  TAllFormManager manager;
  ScopedGlobal<TSe_TalkMsgFormPlus*> g1{QuitTalkMsgForm, &question};
  ScopedGlobal<THL_TalkMsgFormPlus_1*> g2{HL_TalkMsgFormPlus_1, &maid};
  ScopedGlobal<TPlayer*> g3{g_Player, &player};
  int32_t chosen = -1;
  int closed = 0;
};

TEST(AllFormManager, AFightHidesThePendingQuestionAndItComesBack) {
  FormGroups s;
  s.player.QuestionState = 1;
  ASSERT_TRUE(s.question.Visible);
  s.manager.HideSideForms();
  EXPECT_FALSE(s.question.Visible);
  EXPECT_TRUE(s.manager.QuestionBoxHidden());
  EXPECT_EQ(s.closed, 0) << "no handler of the box runs";
  s.manager.RestoreTalkPanel();
  EXPECT_TRUE(s.question.Visible);
  EXPECT_FALSE(s.manager.QuestionBoxHidden());
  // The same question is still there to answer.
  s.question.ShowSelectList("", "", false, false, nullptr,
                            nullptr);  // a new question drops the old
  EXPECT_EQ(s.chosen, -1);
}

TEST(AllFormManager, NothingPendingLeavesTheBoxAlone) {
  FormGroups s;
  s.manager.HideSideForms();
  s.manager.HideMallForms();
  s.manager.HideAllForms();
  EXPECT_TRUE(s.question.Visible);
  EXPECT_FALSE(s.manager.QuestionBoxHidden());
  // Hidden by the manager, then the question is answered: nothing brings it back.
  s.player.QuestionState = 199;
  s.manager.HideMallForms();
  s.player.QuestionState = 0;
  s.manager.RestoreTalkPanel();
  EXPECT_FALSE(s.question.Visible);
}

TEST(AllFormManager, TheRestoreLooksOnlyAtTheQuestion) {
  FormGroups s;
  s.player.QuestionState = 1;
  s.question.SetVisible(false);  // hidden by someone else
  s.manager.RestoreTalkPanel();
  EXPECT_TRUE(s.question.Visible);
}

TEST(AllFormManager, TheHouseGroupKeepsTheQuestionAndHidesTheMaid) {
  FormGroups s;
  s.player.QuestionState = 1;
  s.maid.Show();
  s.manager.HideHouseForms();
  EXPECT_TRUE(s.question.Visible);
  EXPECT_FALSE(s.maid.Visible);
  s.maid.Show();
  s.manager.HideAllForms();
  EXPECT_FALSE(s.maid.Visible);
  EXPECT_FALSE(s.question.Visible);
}

}  // namespace
