// The life skills window: its pages, the rows of each, the skill under the mouse and the
// detail line read from the player's skill table, laid out on the headless toolkit.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "items/RE_LiveSkillForm.h"
#include "support/big5_literal.h"
#include "world/AC_Skill.h"

namespace live_skill_form_test {

namespace {

using testing_support::ScopedGlobal;

TSkillRecord Skill(uint16_t id, const std::string& name, uint16_t key) {
  TSkillRecord r;
  r.Id = id;
  r.Name = name;
  r.Key = key;
  return r;
}

class LiveSkillFormTest : public ::testing::Test {
 protected:
  LiveSkillFormTest() {
    // The first gathering skill keeps its levels at key 40; the second names a key outside
    // the player's table.
    skills_.Load(datwriters::MakeSkillDat(
        {Skill(15983, "Pick", 40), Skill(15984, "Dig", 0), Skill(15986, "Forge", 41)}));
    player_.SkillLevels[40] = {7, 12345};
    player_.SkillLevels[41] = {3, 99};
    h_.AddSolidPicture("Form_Module_1", 223, 327, 0x404040);
    for (const char* button : {"Btn_Close_1", "Btn_Close_s_1", "Btn_ArrowL_5", "Btn_ArrowR_5"}) {
      h_.AddSolidPicture(button, 17, 17, 0x808080);
    }
  }
  std::string Detail(const std::string& level, const std::string& experience) {
    return "等級: "_b5 + level + std::string(10 - level.size(), ' ') + "熟練度: "_b5 + experience +
           std::string(8 - experience.size(), ' ');
  }

  TFSkill skills_;
  TPlayer player_;
  ScopedGlobal<TFSkill*> skillsGlobal_{FSkill, &skills_};
  ScopedGlobal<TPlayer*> playerGlobal_{g_Player, &player_};
  testing_support::UIHarness h_;
};

TEST_F(LiveSkillFormTest, PagesAndTheirRows) {
  TRe_LiveSkillForm form;
  form.PrevPage();
  EXPECT_EQ(form.Page, 0);
  for (int i = 0; i < 5; ++i) form.NextPage();
  EXPECT_EQ(form.Page, 3);
  EXPECT_EQ(TRe_LiveSkillForm::RowsOfPage(0), 3);
  EXPECT_EQ(TRe_LiveSkillForm::RowsOfPage(1), 7);
  EXPECT_EQ(TRe_LiveSkillForm::RowsOfPage(2), 3);
  EXPECT_EQ(TRe_LiveSkillForm::RowsOfPage(3), 3);
  struct Case {
    int page;
    int row;
    uint16_t skill;
  };
  const std::vector<Case> cases = {{0, 1, 15983}, {0, 3, 15985}, {0, 4, 0},     {1, 7, 15992},
                                   {1, 8, 0},     {2, 2, 15994}, {3, 1, 15997}, {3, 3, 15999},
                                   {3, 0, 0},     {4, 1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(TRe_LiveSkillForm::SkillOfRow(c.page, c.row), c.skill) << c.page << "/" << c.row;
  }
}

TEST_F(LiveSkillFormTest, LayoutAndTheRowUnderTheMouse) {
  auto& form = h_.AddWindow<TRe_LiveSkillForm>();
  form.Show();
  h_.Frame();
  EXPECT_EQ(form.Left, 800 - 223);
  EXPECT_EQ(form.Top, 100);
  EXPECT_EQ(form.Width, 223);
  EXPECT_EQ(form.Height, 327);

  // No row under the mouse: the two labels alone.
  h_.Move(form.Left + 5, form.Top + 5);
  h_.Frame();
  EXPECT_EQ(form.HoverRow, 0);
  EXPECT_EQ(form.DetailLine(), Detail("", ""));

  // Row 1 of the gathering page lies at y 75 of the window.
  h_.Move(form.Left + 30, form.Top + 80);
  h_.Frame();
  EXPECT_EQ(form.HoverRow, 1);
  EXPECT_EQ(form.DetailLine(), Detail("7", "12345"));
  // Row 2's skill has no place in the skill table: nothing is read.
  h_.Move(form.Left + 30, form.Top + 105);
  h_.Frame();
  EXPECT_EQ(form.HoverRow, 2);
  EXPECT_EQ(form.DetailLine(), Detail("", ""));
  // Below the page's three rows: none.
  h_.Move(form.Left + 30, form.Top + 155);
  h_.Frame();
  EXPECT_EQ(form.HoverRow, 0);

  const std::vector<TRe_LiveSkillForm::TPlacedText> texts = form.Texts();
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[0].Text, "生活技能"_b5);
  EXPECT_EQ(texts[1].Text, "採集"_b5);
  EXPECT_EQ(texts[2],
            (TRe_LiveSkillForm::TPlacedText{20, 75, "Pick" + std::string(14, ' '), 2113}));
  EXPECT_EQ(texts[5].Y, 262);

  // The making page: seven rows; its fourth one reads y 150.
  form.NextPage();
  h_.Frame();
  EXPECT_EQ(form.Texts().size(), 10u);
  EXPECT_EQ(form.Texts()[2].Text.substr(0, 5), "Forge");
  EXPECT_EQ(form.HoverRow, 4);
}

}  // namespace

}  // namespace live_skill_form_test
