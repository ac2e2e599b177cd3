// The skill window: the tabs' rows of the player and of a pet, learning, the use of a skill
// on the map and in a fight with its refusals, the cast on a figure, the figures, the skill
// tree and the drop of a skill on a hot key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Calculate.h"
#include "characters/FigureNeighbours.h"
#include "command_fixture.h"
#include "fight/RE_SkillForm.h"
#include "fight/SkillFormNeighbours.h"
#include "items/se_ItemObject.h"
#include "shell/DZ_Game.h"
#include "ui/jo_Cursor.h"

namespace testing_support {
namespace skill_form_test {
namespace {

constexpr uint16_t kHealSkill = 10002;   // effect 6: aimed at another figure
constexpr uint16_t kBlessSkill = 10003;  // effect 7: may be aimed at oneself
constexpr uint16_t kFireball = 12051;    // a role model's skill, effect 3
constexpr uint16_t kFightOnly = 17011;
constexpr uint16_t kLifeSkill = 15990;  // effect 13
constexpr uint16_t kTabThree = 15222;   // effect 1, but listed on tab 3
constexpr uint16_t kKindOne = 11010;    // effect 1
constexpr uint16_t kTreeSkill = 11017;  // element 1, place 2 of the tree

// The key is the index into player.SkillLevels, so a skill built with key 2 counts as learned by
// the player once SkillLevels[2].Level is above zero. The second text comes back as the
// description line of the window, "D11010" for id 11010.
TSkillRecord Keyed(uint16_t id, uint8_t effect, uint16_t key, uint16_t cost = 0) {
  TSkillRecord s = Skill(id, 1, effect, 1, cost, key);
  s.Value100 = static_cast<uint16_t>(id % 1000);
  s.SecondText = "D" + std::to_string(id);
  s.Byte105 = 10;
  return s;
}

class SkillFormTest : public CommandInputTest {
 protected:
  SkillFormTest() : form_(Re_SkillForm, &form), mouse_(MouseInfo, &mouse), form1_(Form1, &form1) {
    TSkillRecord guard = Skill(60021, 8, 1, 3);
    guard.Name = "格擋"_b5;
    TSkillRecord fireball = Keyed(kFireball, 3, 4, 12);
    // This is the value the pet test compares with player.Value37: at 5 the learn button shows, at
    // 4 it is hidden.
    fireball.Byte53 = 5;
    TSkillRecord tree = Keyed(kTreeSkill, 1, 40);
    tree.WindowByte = 1;
    std::vector<TSkillRecord> skills = {
        Skill(10001, 0, 1, 0),
        guard,
        Keyed(kHealSkill, 6, 2, 6),
        Keyed(kBlessSkill, 7, 3, 6),
        fireball,
        Keyed(kFightOnly, 6, 5),
        Keyed(kLifeSkill, 13, 6),
        Keyed(kTabThree, 1, 7),
        Keyed(kKindOne, 1, 8),
        Keyed(15003, 8, 9),
        Keyed(kSelfSkill, 1, 10),
        tree,
        Keyed(15085, 1, 0),
    };
    // Index 10 is the kSelfSkill entry of the list above, so a skill inserted before it must move
    // this index too.
    skills[10].TargetRule = kTargetSelf;
    skillTable_.Load(datwriters::MakeSkillDat(skills));
    TNpcRecord pet = NpcRecord(kPetNpc);
    // The pet knows two skills, and the zero is an empty place that must not become a row. Tests
    // on the pet's tab 3 therefore expect two ids.
    pet.Skills = {kFireball, kHealSkill, 0};
    npcs.Load(datwriters::MakeNpcDat({NpcRecord(kWolf), pet}));
    player.SP = 20;
    // Keys 4, 9, 10 and 40 are left out, so the fireball, 15003, kSelfSkill and the tree skill
    // stay unlearned and do not appear in the player's rows until a test sets their level.
    for (const uint16_t key : {2, 3, 5, 6, 7, 8}) player.SkillLevels[key].Level = 1;
  }

  // Rows is one-based: element 0 is skipped and RowCount is itself a valid index.
  std::vector<uint16_t> RowIds() const {
    std::vector<uint16_t> ids;
    for (int r = 1; r <= form.RowCount; ++r)
      ids.push_back(form.Rows[static_cast<size_t>(r)].SkillId);
    return ids;
  }
  // Gives the zero-based list row, one less than the index into Rows, because UseSkill and
  // SkillList->Selected count from zero. It searches only the rows of the tab selected last, so
  // SelectTab must come first; -1 means the skill is not listed there.
  int RowOf(uint16_t id) const {
    for (int r = 1; r <= form.RowCount; ++r)
      if (form.Rows[static_cast<size_t>(r)].SkillId == id) return r - 1;
    return -1;
  }
  // EXPECT is used because an ASSERT can only return from a void function. The pet is read back
  // from place 1, so this helper fits a player who has no pet yet.
  TFollowNpc& Pet() {
    EXPECT_NE(player.PetJoins(kPetNpc), 0);
    return *player.Pet(1);
  }

  TRe_SkillForm form;
  TMouseInfo mouse;
  TForm1 form1{nullptr};

 private:
  // These must stay declared after form, mouse and form1. Members are destroyed in reverse order,
  // so the globals let go of the objects before the objects themselves are gone.
  ScopedGlobal<TRe_SkillForm*> form_;
  ScopedGlobal<TMouseInfo*> mouse_;
  ScopedGlobal<TForm1*> form1_;
};

TEST_F(SkillFormTest, EachTabListsItsSkillsAndTabOneStartsWithTheAttackAndTheGuard) {
  // Tab 4 is filled from the equipped skills. kLifeSkill also has a learned level through key 6,
  // yet it is expected on tab 4 alone and not among the learned skills of tab 3.
  player.EquipSkills[2] = kLifeSkill;
  struct TCase {
    int tab;
    std::vector<uint16_t> ids;
  };
  const TCase cases[] = {
      {1, {10001, 60021, kKindOne}},
      {2, {}},
      {3, {kHealSkill, kBlessSkill, kFightOnly, kTabThree}},
      {4, {kLifeSkill}},
      {5, {}},
  };
  for (const TCase& c : cases) {
    form.SelectTab(c.tab);
    EXPECT_EQ(RowIds(), c.ids) << "tab " << c.tab;
  }
  form.SelectTab(1);
  EXPECT_EQ(form.Rows[1].Level, 1);
  // Each row text fills 20 bytes. Four Big5 characters take 8 bytes and get 12 spaces, two take 4
  // and get 16, and "S11010" with 10 spaces leaves the last 4 for "0 sp".
  EXPECT_EQ(form.SkillList->RowRecords[0].Texts[1].EntryText, "普通攻擊"_b5 + std::string(12, ' '));
  EXPECT_EQ(form.SkillList->RowRecords[1].Texts[1].EntryText, "格擋"_b5 + std::string(16, ' '));
  EXPECT_EQ(form.SkillList->RowRecords[2].Texts[1].EntryText,
            "S11010" + std::string(10, ' ') + "0 sp");
}

TEST_F(SkillFormTest, APetsUnlearnedSkillHasLevelZeroALearnButtonAndLearnsLevelOne) {
  TFollowNpc& pet = Pet();
  // Entry 2 belongs to the second skill of the pet's record, kHealSkill. Entry 1 keeps level 0, so
  // the fireball is the row that can be learned.
  pet.SkillEntries[2].Level = 3;
  player.Value37 = 5;
  form.Figure = pet.PetKey;
  form.SelectTab(3);
  ASSERT_EQ(RowIds(), (std::vector<uint16_t>{kFireball, kHealSkill}));
  EXPECT_EQ(form.Rows[1].Level, 0);
  form.Show();
  form.UpdateLearnButtons();
  EXPECT_TRUE(form.LearnButtons[1]->Visible);
  EXPECT_FALSE(form.LearnButtons[2]->Visible) << "a learned skill has no button";
  player.Value37 = 4;
  form.UpdateLearnButtons();
  EXPECT_FALSE(form.LearnButtons[1]->Visible) << "below the skill's required value";

  struct TCase {
    uint8_t level;
    std::string bytes;
  };
  // The third and fourth bytes are the skill id, low byte first: 0x2F13 is 12051. The last byte is
  // the current level plus one in eight bits, so 0 asks for 1 and 255 wraps to 0. The explicit
  // length 5 keeps that final zero byte in the string.
  for (const TCase& c : {TCase{0, std::string("\x1C\x01\x13\x2F\x01", 5)},
                         TCase{255, std::string("\x1C\x01\x13\x2F\x00", 5)}}) {
    sent.clear();
    form.Rows[1].Level = c.level;
    form.LearnSkill(0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], c.bytes);
    EXPECT_TRUE(form.LearnRequest.empty());
  }
  sent.clear();
  // Only two rows are listed, so row 7 is past the end and must send nothing.
  form.LearnSkill(7);
  EXPECT_TRUE(sent.empty()) << "no such row";
}

TEST_F(SkillFormTest, OutsideAFightASkillRefusesOrWaitsForAFigure) {
  struct TCase {
    uint16_t skill;
    uint16_t sp;
    std::string notice;
    bool waits;
  };
  // The heal costs 6 SP: with 5 it is refused, with exactly 6 it goes on to wait for a figure. The
  // kind-1 skill does nothing at all on the map, with no notice, no wait and the window left open.
  const TCase cases[] = {
      {kHealSkill, 5, "SP不足"_b5, false},
      {kFightOnly, 20, "該技能只能在戰鬥中使用"_b5, false},
      {kKindOne, 20, "", false},
      {kHealSkill, 6, "", true},
  };
  for (const TCase& c : cases) {
    lines.clear();
    player.SP = c.sp;
    // RowOf looks in the current tab only, so the tab that lists the skill has to be selected
    // before it is asked.
    form.SelectTab(c.skill == kKindOne ? 1 : 3);
    form.Show();
    form1.SetupMouse(0);
    form.UseSkill(RowOf(c.skill));
    const std::vector<TFightLine> expected =
        c.notice.empty() ? std::vector<TFightLine>{}
                         : std::vector<TFightLine>{{"system", c.notice, 1200}};
    EXPECT_EQ(lines, expected) << c.skill;
    EXPECT_EQ(form.Targeting(), c.waits) << c.skill;
    EXPECT_EQ(form1.MouseMode, c.waits ? 15 : 0) << c.skill;
    EXPECT_EQ(form.Visible, !c.waits) << c.skill;
  }
  // This relies on the last case being the one that waits for a figure. Moving another case to the
  // end would leave no wait to check or to cancel.
  EXPECT_EQ(mouse.GameKind, 7);
  form.CancelSkillTarget();
  EXPECT_FALSE(form.Targeting());
  EXPECT_EQ(form1.MouseMode, 0);
}

TEST_F(SkillFormTest, TheCastOnAFigureSendsItsGoldenBytesOrRefuses) {
  player.Id = 600005;
  player.SP = 20;
  form.SelectTab(3);
  form.UseSkill(RowOf(kBlessSkill));
  ASSERT_TRUE(form.Targeting());
  // Swapping the chosen skill directly keeps the targeting mode begun with the other skill, so one
  // wait serves several casts.
  form.ChosenSkill = kHealSkill;
  form.CastOnTarget(2, 600001, 0);
  ASSERT_EQ(sent.size(), 1u);
  // After the kind byte 02 comes the target id 600001 as 0x000927C1, low byte first, and the last
  // two bytes are the skill id 10002 as 0x2712.
  EXPECT_EQ(sent[0], std::string("\x33\x01\x00\x02\xC1\x27\x09\x00\x00\x00\x00\x00\x12\x27", 14));
  EXPECT_TRUE(form.Targeting()) << "the mode stays after a cast";

  sent.clear();
  // The same effect-6 skill aimed at the player's own id is refused, but unlike the SP refusal
  // further down it leaves the wait in place so that another figure can be picked.
  form.CastOnTarget(2, player.Id, 0);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(lines, (std::vector<TFightLine>{{"system", "無法對自己使用"_b5, 1200}}));
  EXPECT_TRUE(form.Targeting());

  lines.clear();
  form.ChosenSkill = kBlessSkill;
  form.CastOnTarget(2, player.Id, 0);
  EXPECT_EQ(sent.size(), 1u) << "a kind-7 skill may be cast on oneself";

  sent.clear();
  // The skill costs 6, so SP is checked again at the cast and not only when the wait begins.
  // Failing here ends the wait and restores the mouse mode.
  player.SP = 1;
  form.CastOnTarget(2, 600001, 0);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(lines, (std::vector<TFightLine>{{"system", "SP不足"_b5, 1200}}));
  EXPECT_FALSE(form.Targeting());
  EXPECT_EQ(form1.MouseMode, 0);
}

TEST_F(SkillFormTest, AFigureClickCastsWhileASkillWaitsAndAnNpcClickEndsTheWait) {
  // The global hooks are replaced by an empty set before SetUpSkillForm runs, so that its wiring
  // ends with this test.
  ScopedGlobal<TFigureNeighbours> figures(FigureNeighbours, TFigureNeighbours{});
  SetUpSkillForm(form1);
  THuman other(-2);
  other.Id = 600002;
  other.Kind = kKindOtherPlayer;
  TellClickTool(TClickTool::kSkillTarget, other);
  EXPECT_TRUE(sent.empty()) << "no skill waits";
  form.SelectTab(3);
  form.UseSkill(RowOf(kHealSkill));
  TellClickTool(TClickTool::kSkillTarget, other);
  ASSERT_EQ(sent.size(), 1u);
  // The slice skips the two leading bytes and covers the kind byte 02 and the id 600002,
  // 0x000927C2 with the low byte first.
  EXPECT_EQ(sent[0].substr(2, 6), std::string("\x00\x02\xC2\x27\x09\x00", 6));
  TellClickTool(TClickTool::kEndSkillTarget, other);
  EXPECT_FALSE(form.Targeting());
  form.UseSkill(RowOf(kHealSkill));
  // The release reports true only when it ended a wait. With nothing waiting, the second call
  // returns false.
  EXPECT_TRUE(form1.InputHooks.SkillTargetRightRelease());
  EXPECT_FALSE(form.Targeting());
  EXPECT_FALSE(form1.InputHooks.SkillTargetRightRelease());
}

TEST_F(SkillFormTest, InAFightTheSkillBecomesTheCommandUnlessSealedOrWithoutCrystal) {
  // Key 10 belongs to kSelfSkill, which needs a level to be listed on tab 1 for the last part of
  // this test.
  player.SkillLevels[10].Level = 1;
  struct TCase {
    const char* name;
    uint16_t skill;
    uint8_t sealGroup;
    bool crystal;
    std::string notice;
    int32_t ms;
    uint16_t action;
  };
  // Under group 178 the two effect-1 skills part ways: kKindOne becomes the command while
  // kTabThree is refused, so the seal does not go by the effect alone. An expected action of 0
  // means that no command was taken.
  const TCase cases[] = {
      {"fight-only skill without its crystal", kFightOnly, 0, false, "沒有水琉璃無法使用該特技"_b5,
       2000, 0},
      {"fight-only skill with it", kFightOnly, 0, true, "", 0, kFightOnly},
      {"sealed, kind 1", kKindOne, 178, false, "", 0, kKindOne},
      {"sealed, barred id", kTabThree, 178, false, "該技能封印中,無法使用"_b5, 1200, 0},
      {"sealed, kind 6", kHealSkill, 178, false, "該技能封印中,無法使用"_b5, 1200, 0},
  };
  Fighting();
  for (const TCase& c : cases) {
    lines.clear();
    Acting().ActionId = 0;
    // The crystal is never taken out of the bag again, so the case without it has to run before
    // the case with it.
    if (c.crystal) stores.Bag[12].SetItem(33048, 1, {});
    Acting().States[3].Group = c.sealGroup;
    form.SelectTab(c.skill == kKindOne ? 1 : 3);
    form.Show();
    form.UseSkill(RowOf(c.skill));
    const std::vector<TFightLine> expected =
        c.notice.empty() ? std::vector<TFightLine>{}
                         : std::vector<TFightLine>{{"system", c.notice, c.ms}};
    EXPECT_EQ(lines, expected) << c.name;
    EXPECT_EQ(Acting().ActionId, c.action) << c.name;
    EXPECT_EQ(form.Visible, c.action == 0) << c.name;
  }
  // The last case leaves the seal in place, and it would otherwise carry over into the self-only
  // skill.
  Acting().States[3].Group = 0;
  Acting().ActionId = 0;
  sent.clear();
  form.SelectTab(1);
  form.Show();
  form.UseSkill(RowOf(kSelfSkill));
  ASSERT_EQ(sent.size(), 1u) << "a self-only skill is aimed at the acting fighter at once";
  EXPECT_EQ(static_cast<uint8_t>(sent[0][0]), 50);
  EXPECT_FALSE(form.Visible);
}

TEST_F(SkillFormTest, RowsBeyondTheTableAreNotAddedAndRowsPast255CannotBeUsed) {
  std::vector<TSkillRecord> many = {Skill(10001, 0, 1, 0), Skill(60021, 8, 1, 3)};
  // With the six equipped skills below, tab 3 has 506 candidates for a table of 500 rows. The last
  // six must be dropped instead of being written past its end.
  for (uint16_t key = 1; key <= 500; ++key) {
    many.push_back(Keyed(static_cast<uint16_t>(20000 + key), 6, key));
    player.SkillLevels[key].Level = 1;
  }
  for (uint16_t i = 1; i <= 6; ++i) {
    many.push_back(Keyed(static_cast<uint16_t>(21000 + i), 6, 0));
    player.EquipSkills[i] = static_cast<uint16_t>(21000 + i);
  }
  // This replaces the fixture's skill table, so its constants such as kHealSkill have no record in
  // the rest of this test.
  skillTable_.Load(datwriters::MakeSkillDat(many));
  form.SelectTab(3);
  EXPECT_EQ(form.RowCount, 500);
  form.SelectTab(1);
  form.SelectTab(3);
  // UseSkill counts from zero, so 256 is the row at Rows[257] and is refused, while 255 at
  // Rows[256] is the last one that can be used.
  form.UseSkill(256);
  EXPECT_FALSE(form.Targeting());
  form.UseSkill(255);
  EXPECT_TRUE(form.Targeting());
}

TEST_F(SkillFormTest, TheDescriptionLevelPercentAndKindOfTheChosenRow) {
  player.SkillLevels[8].Level = 2;
  // The experience is exactly the total for level 2, so the progress inside the level must read
  // 0.00%.
  player.SkillLevels[8].Exp = TCalculator{}.TotalLevelExp(2);
  form.SelectTab(1);
  struct TCase {
    uint16_t skill;
    std::vector<std::string> texts;
  };
  player.Name = "Me";
  const std::string name = "Me";
  // The attack and the guard give only the name and the kind text. Other skills add a description,
  // a percent and a level in between, which puts the percent at index 2.
  const TCase cases[] = {
      {10001, {name, "普通攻擊"_b5}},
      {60021, {name, "防禦"_b5}},
      {kKindOne, {name, "D11010", "  0.00%", " 2", "近戰攻擊"_b5}},
  };
  for (const TCase& c : cases) {
    form.SkillList->Selected = RowOf(c.skill);
    std::vector<std::string> texts;
    for (const auto& t : form.Texts()) texts.push_back(t.Text);
    EXPECT_EQ(texts, c.texts) << c.skill;
  }
  // The selected row is still kKindOne from the last case above. At level 10, the number Keyed
  // stores in Byte105, the percent text gives way to the limit notice.
  player.SkillLevels[8].Level = 10;
  EXPECT_EQ(form.Texts()[2].Text, "達上限"_b5);
  form.SelectTab(3);
  form.SkillList->Selected = RowOf(kHealSkill);
  EXPECT_EQ(form.Texts().back().Text, "輔助特技"_b5);
}

TEST_F(SkillFormTest, FiguresWrapResetTheSavedRowsAndAGonePetReturnsToThePlayer) {
  Pet();
  ASSERT_EQ(player.PetCount, 1);
  // SavedTop is indexed by the tab number, so element 0 stands unused and element 3 is the one
  // checked for tab 3.
  form.SavedTop = {0, 3, 3, 3, 3, 3};
  // Figure 0 is the player and 1 the only pet. One step back from 0 wraps to the last pet, and one
  // step on from the last pet wraps to 0.
  form.SwitchFigure(-1);
  EXPECT_EQ(form.Figure, 1);
  EXPECT_EQ(form.SavedTop[3], 0);
  form.SwitchFigure(1);
  EXPECT_EQ(form.Figure, 0) << "past the last pet the player";
  form.SwitchFigure(1);
  EXPECT_EQ(form.Figure, 1);
  form.SelectTab(3);
  EXPECT_EQ(RowIds(), (std::vector<uint16_t>{kFireball, kHealSkill}));
  player.PetLeaves(1);
  // Draw is what notices that the chosen pet has left. It goes back to the player and rebuilds the
  // rows of the tab that is still selected, here tab 3.
  form.Draw();
  EXPECT_EQ(form.Figure, 0);
  EXPECT_EQ(RowIds(), (std::vector<uint16_t>{kHealSkill, kBlessSkill, kFightOnly, kTabThree}));
}

TEST_F(SkillFormTest, TheTreeShowsRequirementsAndMarksTheLearnedPlaces) {
  struct TCase {
    int element;
    int place;
    uint16_t id;
    std::string text;
  };
  // Elements 1 to 4 have trees. Element 5 yields id 0 and an empty text, which differs from a
  // known place without requirements, whose text is "無".
  const TCase cases[] = {
      {1, 1, 15085, "無"_b5},          {1, 4, 15083, "STR 44, WIS 2"},
      {1, 17, 15070, "CON 4, WIS 38"}, {2, 3, 11044, "STR 19, INT 1"},
      {3, 6, 15044, "STR 85, AGI 4"},  {4, 2, 15079, "STR 5, AGI 10"},
      {4, 7, 30002, "無"_b5},          {5, 1, 0, ""},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TreeSkillId(c.element, c.place), c.id) << c.element << "/" << c.place;
    EXPECT_EQ(TreeRequirement(c.element, c.place), c.text) << c.element << "/" << c.place;
  }
  player.Element = 1;
  // Key 40 is the key of kTreeSkill, which stands at place 2 of element 1. Place 1 is in the skill
  // table but has no learned level, so it is shown unmarked.
  player.SkillLevels[40].Level = 1;
  form.SelectTab(5);
  EXPECT_EQ(form.RowCount, 0);
  EXPECT_FALSE(form.ScrollBar->Visible);
  EXPECT_EQ(form.Tree[1].SkillId, 15085);
  EXPECT_FALSE(form.Tree[1].Learned);
  EXPECT_TRUE(form.Tree[2].Learned);
  EXPECT_EQ(form.Tree[2].Pos, (TPoint{69, 163}));
  EXPECT_EQ(form.Tree[3].SkillId, 0) << "an unknown skill ends the tree";
  form.SelectTab(1);
  EXPECT_TRUE(form.ScrollBar->Visible);
}

TEST_F(SkillFormTest, ASkillDroppedOnAHotKeyGoesThroughItsSeam) {
  // The handler below captures locals by reference, so it must not outlive the test in the global.
  ScopedGlobal<TSkillFormNeighbours> seams(SkillFormNeighbours, TSkillFormNeighbours{});
  std::vector<uint16_t> dropped;
  TSe_panel hotKey;
  // The return value says whether the target took the skill. Anything but the one hot key, null
  // included, is turned down.
  SkillFormNeighbours.DropOnHotKey = [&](TSe_GrBasic* target, uint16_t id) {
    if (target != &hotKey) return false;
    dropped.push_back(id);
    return true;
  };
  TSe_DragItem drag;
  // The drag carries the skill id in its tag. DropSkill also clears Source, so the later drops
  // reuse the tag with no source.
  drag.Tag = kHealSkill;
  drag.Source = form.SkillList;
  form.DropSkill(drag, &hotKey);
  EXPECT_EQ(dropped, (std::vector<uint16_t>{kHealSkill}));
  EXPECT_EQ(drag.Source.get(), nullptr);
  TSe_panel elsewhere;
  form.DropSkill(drag, &elsewhere);
  form.DropSkill(drag, nullptr);
  EXPECT_EQ(dropped.size(), 1u);
}

}  // namespace
}  // namespace skill_form_test
}  // namespace testing_support
