// The window-group manager: the server's question box survives a fight made invisible and
// comes back with the same question; the groups hide the windows that exist.
#include "hud/AllFormManager.h"

#include <gtest/gtest.h>

#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "shell/DZ_GameGlobals.h"

namespace all_form_manager_test {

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
  ScopedGlobal<TSe_UIHandler*> g4{UIHandler, &h.ui};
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

// A window of a later feature, known to the groups by its class name; it counts its hides.
class NamedWindow : public TSe_FixedForm {
 public:
  explicit NamedWindow(const char* className) { Name = className; }
  void Hide() override {
    ++hides;
    TSe_FixedForm::Hide();
  }
  int hides = 0;
};

TEST(AllFormManager, EachGroupHidesItsWindowsThroughTheirOwnHide) {
  struct Case {
    const char* className;
    void (TAllFormManager::*group)();
    int hides;
  };
  const Case cases[] = {
      {"TRe_SkillForm", &TAllFormManager::HideAllForms, 1},
      {"Tjo_TaskView", &TAllFormManager::HideAllForms, 1},
      {"TRe_RetainFurForm", &TAllFormManager::HideHouseForms, 1},
      {"TRe_RetainFurForm", &TAllFormManager::HideSideForms, 0},
      {"TExchange", &TAllFormManager::HideSideForms, 1},
      {"THL_ShoppingCarForm", &TAllFormManager::HideMallForms, 1},
      {"TSe_TeamForm", &TAllFormManager::HideMallForms, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    FormGroups s;
    NamedWindow& window = s.h.AddWindow<NamedWindow>(c.className);
    window.SetVisible(false);  // hidden already: its hide steps run again all the same
    (s.manager.*c.group)();
    EXPECT_EQ(window.hides, c.hides);
    EXPECT_FALSE(window.Visible);
  }
}

// A window the loader made under a class but that carries a name of its own (the garage's
// "Form_Garage") is still found by its group.
TEST(AllFormManager, AGroupFindsAWindowByItsClassNotItsName) {
  FormGroups s;
  NamedWindow& garage = s.h.AddWindow<NamedWindow>("Form_Garage");
  garage.ClassName = "TRe_GarageForm";
  NamedWindow& lookalike = s.h.AddWindow<NamedWindow>("TRe_GarageForm");
  lookalike.ClassName = "TSomeOtherForm";
  s.manager.HideHouseForms();
  EXPECT_EQ(garage.hides, 1);
  EXPECT_EQ(lookalike.hides, 0) << "a name alone does not make a window of the class";
}

TEST(AllFormManager, SceneArrivalHidesTheShownServiceWindows) {
  FormGroups s;
  NamedWindow& inn = s.h.AddWindow<NamedWindow>("TINNAskForm");
  NamedWindow& ware = s.h.AddWindow<NamedWindow>("TCY_WareMenu");
  NamedWindow& skills = s.h.AddWindow<NamedWindow>("TRe_SkillForm");
  inn.Show();
  ware.SetVisible(false);
  skills.Show();
  HideSceneWindows();
  EXPECT_FALSE(inn.Visible);
  EXPECT_EQ(inn.hides, 1);
  EXPECT_EQ(ware.hides, 0) << "only the shown ones";
  EXPECT_TRUE(skills.Visible) << "not a service window";
}

TEST(AllFormManager, ShownServiceWindowsBlockEventNpcClicks) {
  FormGroups s;
  EXPECT_FALSE(ClickEventNpcBlocked());
  NamedWindow& inn = s.h.AddWindow<NamedWindow>("TRe_InnForm");
  inn.SetVisible(false);
  EXPECT_FALSE(ClickEventNpcBlocked());
  inn.Show();
  EXPECT_TRUE(ClickEventNpcBlocked());
}

TEST(AllFormManager, ThePictureViewerPutsTheBarsAway) {
  FormGroups s;
  NamedWindow& hotKeys = s.h.AddWindow<NamedWindow>("TSe_HotKeyForm");
  TTalkMsgForm& chat = s.h.AddWindow<TTalkMsgForm>();
  ScopedGlobal<TTalkMsgForm*> g{TalkMsgForm, &chat};
  hotKeys.Show();
  chat.Show();
  HideMainScreenBars();
  EXPECT_FALSE(hotKeys.Visible);
  EXPECT_EQ(hotKeys.hides, 0) << "made invisible, not hidden";
  EXPECT_FALSE(chat.Visible);
}

}  // namespace

}  // namespace all_form_manager_test
