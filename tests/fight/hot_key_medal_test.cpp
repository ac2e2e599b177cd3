// The two medals used from the hot-key bar in a fight: the victory medal asks before the
// outcome window claims the win; the other one goes out at once as the acting fighter's
// command. Both are refused in fights, scenes and situations they do not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_fixture.h"
#include "common/game_screen.h"
#include "common/ui_harness.h"
#include "fight/DZ_FightForm1.h"
#include "hud/Se_HotKeyForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/ItemRuleNeighbours.h"
#include "items/RE_ItemGrid.h"
#include "support/utf8_bridge.h"
#include "world/AC_SceneData.h"

namespace testing_support {
namespace hot_key_medal_test {
namespace {

constexpr uint16_t kVictoryMedal = 34165;
constexpr uint16_t kFightMedal = 34166;
// The slot comes back in the tests as outcome.MedalSlot and as the closing byte 7 of both expected
// messages, so a new value here has to be carried into those strings.
constexpr int kMedalSlot = 7;

// Members are built in the order written and destroyed in reverse. The windows therefore come
// after the harness that adds them, and the ScopedGlobal members come last, so they are gone
// before the grid, the windows and the flags they refer to.
class HotKeyMedalTest : public CommandInputTest {
 protected:
  HotKeyMedalTest() {
    std::vector<TItemRecord> records;
    for (const uint16_t id : {kVictoryMedal, kFightMedal}) {
      TItemRecord r;
      r.Id = id;
      r.Name = "M";
      r.Category = 7;
      r.Width = 1;
      r.Height = 1;
      records.push_back(r);
    }
    items.Load(datwriters::MakeItemDat(records));
  }
  // Puts one medal in the bag, lays what the bag took on the grid and ties hot key 1 to its id.
  // Clearing the slot first keeps an earlier item from mixing into SetItem.
  void Hold(uint16_t id) {
    stores.Bag[kMedalSlot].Clear();
    const int taken = stores.Bag[kMedalSlot].SetItem(id, 1, {});
    int slot = kMedalSlot;
    grid.PlaceItem(id, taken, slot);
    hotKeys.SetAndStore(1, 1, 0, "", id, 1);
  }
  // Empties the notices and the sent messages before pressing key 1, so LastNotice and sent speak
  // of this one use. With no new line LastNotice gives an empty text, which the tests read as not
  // refused.
  void Use() {
    notices.LineCount = 0;
    sent.clear();
    hotKeys.HotKeySlots[1]->UseSlot();
  }
  std::string LastNotice() const { return testing_support::LastNotice(notices).Text; }

  UIHarness h;
  TThingManage thingManage;
  TRE_ItemGrid grid{&items, 50, kBagSlots};
  TRe_TalkMsgFormPlus_1& notices = h.AddWindow<TRe_TalkMsgFormPlus_1>();
  TSe_TalkMsgFormPlus& question = h.AddWindow<TSe_TalkMsgFormPlus>();
  TSe_HotKeyForm& hotKeys = h.AddWindow<TSe_HotKeyForm>();
  TFightForm1& outcome = h.AddWindow<TFightForm1>();
  // Both flags are read through the lambdas in rules_ at the moment a rule asks, so a test can
  // flip them between two uses without installing the rules again.
  bool onlooker = false;
  bool restricted = false;

 private:
  ScopedGlobal<TThingManage*> thingManage_{ThingManage, &thingManage};
  ScopedGlobal<TRE_ItemGrid*> grid_{ItemGrid, &grid};
  ScopedGlobal<TRe_TalkMsgFormPlus_1*> notices_{Re_TalkMsgFormPlus_1, &notices};
  ScopedGlobal<TSe_TalkMsgFormPlus*> question_{Se_TalkMsgFormPlus, &question};
  ScopedGlobal<TSe_HotKeyForm*> hotKeys_{Se_HotKeyForm, &hotKeys};
  ScopedGlobal<TFightForm1*> outcome_{FightForm1, &outcome};
  ScopedGlobal<TItemRuleNeighbours> rules_{ItemRuleNeighbours, [this] {
                                             TItemRuleNeighbours n;
                                             n.SiegeOnlooker = [this] { return onlooker; };
                                             n.RestrictedScene = [this] { return restricted; };
                                             return n;
                                           }()};
};

// Each case breaks one rule and leaves the others fitting; the fifth needs TeamRole 1 together
// with 0 HP. The notice then names the rule that refused, and the question window must stay
// hidden.
TEST_F(HotKeyMedalTest, TheVictoryMedalIsRefusedWhereItDoesNotFit) {
  Fighting();
  Hold(kVictoryMedal);
  struct Case {
    const char* what;
    uint8_t fightType;
    bool onlooker;
    bool restricted;
    uint8_t teamRole;
    int32_t ownHp;
    bool otherInState2;
    const char* notice;
  } cases[] = {
      {"fight type 3", 3, false, false, 0, 50, false, "此戰鬥無法使用"},
      {"a siege onlooker", 0, true, false, 0, 50, false, "觀戰者無法使用"},
      {"a restricted scene", 0, false, true, 0, 50, false, "此場景無法使用"},
      {"a scene player in state 2 fights", 0, false, false, 0, 50, true, "此戰鬥無法使用"},
      {"the leading player has fallen", 0, false, false, 1, 0, false, "隊長已陣亡不可使用"},
  };
  TFightHum& wolf = At2(2, 2);
  // Kept because the fourth case turns the wolf into scene player 700002 for one pass.
  const int32_t wolfId = wolf.Id;
  const uint8_t wolfKind = wolf.Kind;
  for (const Case& c : cases) {
    g_FightField->FightType = c.fightType;
    onlooker = c.onlooker;
    restricted = c.restricted;
    player.TeamRole = c.teamRole;
    Acting().HP = c.ownHp;
    wolf.Id = c.otherInState2 ? 700002 : wolfId;
    wolf.Kind = c.otherInState2 ? uint8_t{kKindOtherPlayer} : wolfKind;
    if (c.otherInState2) ScenePlayer(700002).InFight = 2;
    Use();
    EXPECT_EQ(LastNotice(), codepage::Utf8ToBig5(c.notice)) << c.what;
    EXPECT_FALSE(question.Visible) << c.what;
    if (c.otherInState2) ScenePlayer(700002).InFight = 0;
  }
  wolf.Id = wolfId;
  wolf.Kind = wolfKind;
}

TEST_F(HotKeyMedalTest, TheVictoryMedalAsksAndTheOutcomeWindowClaimsTheWin) {
  Fighting();
  Hold(kVictoryMedal);
  Use();
  EXPECT_EQ(LastNotice(), "");
  EXPECT_EQ(outcome.MedalSlot, kMedalSlot);
  EXPECT_TRUE(sent.empty()) << "nothing before the answer";
  question.OkClick();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], std::string("\x17\x6A\x01\x07", 4));
  // The no-answer forgets the slot.
  Use();
  question.CancelClick();
  EXPECT_EQ(outcome.MedalSlot, 0);
}

// The three refusals come one at a time, each lifted again before the next. Fight type 9 refuses
// this medal, while the victory medal's case uses 3.
TEST_F(HotKeyMedalTest, TheFightMedalGoesOutAsTheCommandUnlessItMayNot) {
  Fighting();
  Hold(kFightMedal);
  restricted = true;
  Use();
  EXPECT_EQ(LastNotice(), "此場景無法使用"_b5);
  restricted = false;
  g_FightField->FightType = 9;
  Use();
  EXPECT_EQ(LastNotice(), "此戰鬥無法使用"_b5);
  g_FightField->FightType = 0;
  onlooker = true;
  Use();
  EXPECT_EQ(LastNotice(), "觀戰者無法使用"_b5);
  onlooker = false;

  TFightHum& acting = Acting();
  Use();
  EXPECT_EQ(LastNotice(), "");
  ASSERT_GE(sent.size(), 1u);
  EXPECT_EQ(sent[0], std::string("\x17\x6B\x07", 3));
  EXPECT_EQ(acting.CommandSent, 1);
  // Its command given, the fighter takes no second one.
  Use();
  // Use emptied the list beforehand, so an empty list means that this second press sent nothing.
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace hot_key_medal_test
}  // namespace testing_support
