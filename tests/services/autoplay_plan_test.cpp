// The battle-plan window: which skills and items each method key takes, the targets a skill's
// rule gives and allows, the double click's basic actions, the tabs, and OK filling the plans
// the fight reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/HL_AutoPlayFormPlus.h"
#include "services/TH_AutoPlayForm.h"
#include "services/services_fixture.h"
#include "world/AC_Skill.h"

namespace autoplay_plan_test {

namespace {

using namespace services_fixture;

constexpr uint16_t kAttack = 11020;   // rule 0
constexpr uint16_t kSupport = 11021;  // rule 1
constexpr uint16_t kSelf = 11022;     // rule 3
constexpr uint16_t kOdd = 11023;      // rule 5
constexpr uint16_t kRevive = 11024;   // effect kind 8
constexpr uint16_t kHpPotion = 6601;  // kind 25
constexpr uint16_t kFeather = 6602;   // kind 118, revives

// Fills what the plan window is tested on: the rule and effect kind decide keys and targets, and
// the cost of 12 shows in a key's hint as SP:12.
TSkillRecord Skill(uint16_t id, uint8_t rule, uint8_t effectKind = 0) {
  TSkillRecord r;
  r.Id = id;
  r.Name = "S" + std::to_string(id);
  r.Type = 1;
  r.TargetRule = rule;
  r.EffectKind = effectKind;
  r.SpCost = 12;
  r.Value100 = static_cast<uint16_t>(id % 100);
  return r;
}

// The player is given all five test skills, the pet only kSelf, kOdd and kAttack, and neither gets
// 12999. The basic actions are in the skill table but are not equipped here.
class AutoPlayPlanTest : public ServicesTest {
 protected:
  AutoPlayPlanTest() {
    std::vector<TItemRecord> records = Records();
    TItemRecord potion = Record(kHpPotion, "Hp");
    potion.Kind = 25;
    records.push_back(potion);
    TItemRecord feather = Record(kFeather, "Feather");
    feather.Kind = 118;
    records.push_back(feather);
    items.Load(datwriters::MakeItemDat(records));
    skills.Load(
        datwriters::MakeSkillDat({Skill(kAttack, 0), Skill(kSupport, 1), Skill(kSelf, 3),
                                  Skill(kOdd, 5), Skill(kRevive, 1, 8), Skill(kDefendSkill, 3),
                                  Skill(kPlainAttackSkill, 0), Skill(kEscapeSkill, 3)}));
    FSkill = &skills;
    form = &h.AddWindow<TTH_AutoPlayForm>();
    plus = &h.AddWindow<THL_AutoPlayFormPlus>();
    TH_AutoPlayForm = form;
    HL_AutoPlayFormPlus = plus;
    player.EquipSkills[1] = kAttack;
    player.EquipSkills[2] = kSupport;
    player.EquipSkills[3] = kSelf;
    player.EquipSkills[4] = kOdd;
    player.EquipSkills[5] = kRevive;
    TFollowNpc& pet = *player.Pets[1];
    pet.Present = 1;
    pet.EquipSkills[1] = kSelf;
    pet.EquipSkills[2] = kOdd;
    pet.EquipSkills[3] = kAttack;
    // The order matters: the plan window refuses to open while the auto-play window is hidden.
    form->Show();
    plus->Show();
  }

  // Tabs count from 1, plans from 0: tab 1 is the player's plan, tab 2 the pet's.
  const TAutoBattlePlan& Plan(int tab) const { return plus->Plans[static_cast<size_t>(tab - 1)]; }
  std::string Last() const { return stateNotices.empty() ? "" : stateNotices.back(); }

  TFSkill skills;
  TTH_AutoPlayForm* form = nullptr;
  THL_AutoPlayFormPlus* plus = nullptr;

 private:
  ScopedGlobal<TFSkill*> g0_{FSkill};
  ScopedGlobal<TTH_AutoPlayForm*> g1_{TH_AutoPlayForm};
  ScopedGlobal<THL_AutoPlayFormPlus*> g2_{HL_AutoPlayFormPlus};
};

TEST_F(AutoPlayPlanTest, TheDefaultKeysTakeAttacksAndDefend) {
  ASSERT_TRUE(plus->Visible);
  plus->SetSkill(1, kSupport);
  // Keys 1 and 2 hold the default skills and take attacks or Defend. A refused skill leaves the
  // key as it was and gives a notice.
  EXPECT_EQ(Plan(1).DefaultSkills[0], 0);
  EXPECT_EQ(Last(), "本欄位無法設定非攻擊技能"_b5 + " 2000");
  // Defend is accepted though the fixture does not equip it, while 12999 below is refused as not
  // owned.
  plus->SetSkill(1, kDefendSkill);
  EXPECT_EQ(Plan(1).DefaultSkills[0], kDefendSkill);
  plus->SetSkill(2, kAttack);
  EXPECT_EQ(Plan(1).DefaultSkills[1], kAttack);
  EXPECT_EQ(plus->MethodKeys[2]->Hint, "S11020 SP:12");
  plus->SetItem(1, kHpPotion);
  EXPECT_EQ(Last(), "該功能無法設定此項目"_b5 + " 2000");
  plus->SetSkill(1, 12999);  // not learned
  EXPECT_EQ(Last(), "請選擇玩家所擁有的技能"_b5 + " 2000");
}

TEST_F(AutoPlayPlanTest, ASelfOnlySkillOnThePetTabTargetsThePet) {
  plus->SelectTab(2);
  plus->SetSkill(3, kSelf);
  EXPECT_EQ(Plan(2).ProcIds[0], kSelf);
  // Rule 3 limits the skill to its user, which on tab 2 is target 3, the pet. The player, target
  // 2, is then refused and the stored target stays.
  EXPECT_EQ(Plan(2).ProcTargets[0], 3);
  EXPECT_TRUE(plus->TargetButtons[1]->Visible);
  plus->OpenTargetPicker(1);
  EXPECT_EQ(plus->PickerOpen, 1);
  plus->PickTarget(2);
  EXPECT_EQ(Plan(2).ProcTargets[0], 3);
  EXPECT_EQ(Last(), "該技能不適用此目標選項"_b5 + " 2000");
  plus->SetSkill(4, 12999);
  EXPECT_EQ(Last(), "請選擇寵物所擁有的技能"_b5 + " 2000");
}

TEST_F(AutoPlayPlanTest, TheEmergencyTargetFollowsTheRuleAndTheTab) {
  plus->SetSkill(9, kOdd);
  EXPECT_EQ(Plan(1).EmergencyTarget, 3);
  plus->SelectTab(2);
  plus->SetSkill(9, kOdd);
  // The same skill gives 3 on the player's tab and 2 on the pet's, so the target has to be worked
  // out per tab.
  EXPECT_EQ(Plan(2).EmergencyTarget, 2);
  plus->SetSkill(9, kSelf);
  EXPECT_EQ(Plan(2).EmergencyTarget, 2);
  plus->OpenTargetPicker(4);
  plus->PickTarget(3);
  // Emergency targets have their own numbering: a pet's self-only skill has target 3 in the
  // rotation and 2 here. The picker's button 2 is refused although 2 is what is stored.
  EXPECT_EQ(Plan(2).EmergencyTarget, 2);
  plus->OpenTargetPicker(4);
  plus->PickTarget(2);
  EXPECT_EQ(Last(), "該技能不適用此目標選項"_b5 + " 2000");
  plus->SetSkill(9, kRevive);
  EXPECT_EQ(Plan(2).EmergencySkill, kSelf) << "no revive on the emergency key";
}

// The open picker stays while the mouse is on its keys' area or on the button that opened it;
// anywhere else closes it. The selection frame sits over the keys.
TEST_F(AutoPlayPlanTest, ThePickerHoldsUnderTheMouseAndClosesAwayFromIt) {
  struct TCase {
    int Type;  // 1 a rotation target, 2 a heal target
    int32_t Dx, Dy;
    bool Holds;
  };
  // Offsets from the anchor. The tested corners of the keys' area span 49 by 66 pixels for both
  // types: x 43 to 91 and y -43 to 22 for a rotation target, x 0 to 48 and y -63 to 2 for a heal
  // target. The points 10,5 and 42,19 lie outside it and hold because they are on the opening
  // button.
  const TCase cases[] = {
      {1, 43, -43, true}, {1, 91, 22, true}, {1, 92, 0, false}, {1, 10, 5, true},
      {1, 10, 20, false}, {2, 0, -63, true}, {2, 48, 2, true},  {2, 20, -64, false},
      {2, 42, 19, true},  {2, -1, 0, false},
  };
  for (const TCase& c : cases) {
    if (c.Type == 1) {
      plus->OpenTargetPicker(1);
    } else {
      plus->OpenHealTargetPicker(1);
    }
    ASSERT_EQ(plus->PickerOpen, 1);
    const TPoint at = plus->GetScreenPos();
    const TPoint anchor = plus->PickerAnchor;
    EXPECT_EQ(plus->PickerFramePoint(), c.Type == 1
                                            ? TPoint(at.X + anchor.X + 43, at.Y + anchor.Y - 43)
                                            : TPoint(at.X + anchor.X - 3, at.Y + anchor.Y - 66));
    // PickerHitTest itself closes the picker on a miss; after a hit it has to be closed here so
    // that each round starts alike.
    const bool holds = plus->PickerHitTest(at.X + anchor.X + c.Dx, at.Y + anchor.Y + c.Dy);
    EXPECT_EQ(holds, c.Holds) << c.Type << " " << c.Dx << "," << c.Dy;
    EXPECT_EQ(plus->PickerOpen, c.Holds ? 1 : 0);
    // Key 1 belongs to the rotation's group of picker keys, key 4 to the heal's.
    EXPECT_EQ(plus->PickerKeys[c.Type == 1 ? 1 : 4]->Visible, c.Holds);
    if (c.Holds) plus->HidePicker(0);
  }
}

TEST_F(AutoPlayPlanTest, PotionsAndReviveItemsGoToTheirKeys) {
  struct Case {
    uint16_t item;
    int key;
    bool taken;
  };
  const std::vector<Case> cases = {
      {kFeather, 8, true},  {kFeather, 3, false},  {kFeather, 6, false},  {kHpPotion, 3, true},
      {kHpPotion, 7, true}, {kHpPotion, 1, false}, {kHpPotion, 8, false}, {kHpPotion, 9, false},
  };
  for (const Case& c : cases) {
    // Emptied first, so that a refusal shows as 0 and not as the item of an earlier round.
    plus->ClearKey(c.key);
    plus->SetItem(c.key, c.item);
    EXPECT_EQ(plus->MethodKeys[static_cast<size_t>(c.key)]->EntryId, c.taken ? c.item : 0)
        << c.item << " on key " << c.key;
  }
  // Key 7 is the second heal entry, index 1, and kind 1 marks an item.
  EXPECT_EQ(Plan(1).HealIds[1], kHpPotion);
  EXPECT_EQ(Plan(1).HealKinds[1], 1);
  EXPECT_EQ(Plan(1).ProcTargets[0], 2) << "an item in the rotation goes to the player";
  EXPECT_EQ(plus->MethodKeys[7]->Hint, "Hp Hp: Max");
}

TEST_F(AutoPlayPlanTest, DoubleClicksCycleTheBasicActions) {
  const std::vector<int32_t> expected = {kPlainAttackSkill, kDefendSkill, kEscapeSkill,
                                         kPlainAttackSkill};
  // An empty key starts at the plain attack; then come Defend and Escape, and the fourth double
  // click is back at the start.
  for (int32_t id : expected) {
    plus->CycleBasicAction(6);
    EXPECT_EQ(Plan(1).HealIds[0], id);
  }
  EXPECT_EQ(plus->MethodKeys[6]->Hint, "普通攻擊"_b5);
  EXPECT_EQ(plus->Changed, 1);
}

TEST_F(AutoPlayPlanTest, AnItemKeySurvivesTheInformationTab) {
  plus->SetItem(4, kHpPotion);
  plus->SelectTab(3);
  EXPECT_FALSE(plus->MethodKeys[4]->Visible);
  plus->SelectTab(1);
  EXPECT_TRUE(plus->MethodKeys[4]->Visible);
  EXPECT_EQ(plus->MethodKeys[4]->EntryId, kHpPotion);
  // The kind has to come back together with the id, since the id alone does not tell an item from
  // a skill.
  EXPECT_EQ(plus->MethodKeys[4]->KeyKind, 1);
  EXPECT_EQ(plus->MethodKeys[4]->Hint, "Hp Hp: Max");
}

TEST_F(AutoPlayPlanTest, ItOpensOnlyBesideTheAutoPlayWindowAndOkFillsThePlans) {
  plus->SetSkill(1, kAttack);
  plus->TogglePlanOption(1);
  plus->TogglePlanOption(3);
  EXPECT_EQ(Plan(1).PlanOptions[3], 1) << "heal SP follows heal HP";
  plus->ThresholdFields[1]->SetText("800");
  EXPECT_EQ(plus->Changed, 1);
  plus->Apply();
  EXPECT_FALSE(plus->Visible);
  const TAutoBattlePlan& fight = player.AutoPlay.BattlePlans[0];
  EXPECT_EQ(fight.Byte(0), 1) << "active";
  EXPECT_EQ(fight.Byte(1), 1);
  // Id and Long take a position inside the plan: the skill of key 1 is at 7 and the first
  // threshold at 33, so the plan's layout must keep these places.
  EXPECT_EQ(fight.Id(7), kAttack);
  EXPECT_EQ(fight.Long(33), 800);
  EXPECT_EQ(plus->Changed, 0);

  // Edits dropped by a hide.
  plus->Show();
  plus->SetSkill(2, kAttack);
  plus->Hide();
  // Hide goes back to the applied plan, where key 2 was empty.
  EXPECT_EQ(Plan(1).DefaultSkills[1], 0);

  form->Hide();
  plus->Show();
  EXPECT_FALSE(plus->Visible);
}

}  // namespace

}  // namespace autoplay_plan_test
