// The characters' creation-table entries and the loader's scene figure manager.
#include <gtest/gtest.h>

#include "characters/AC_Formula.h"
#include "characters/Characters.h"
#include "characters/DZ_Calculate.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/SceneEffectLinks.h"
#include "characters/SceneMessages.h"
#include "common/data_table_fixture.h"
#include "common/scoped_global.h"
#include "datwriters/formula_writer.h"
#include "platform/clock.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/PlayerLogin.h"
#include "world/FT_SceneEffect.h"

namespace characters_test {

namespace {

class CharactersTest : public testing_support::DataTableTest {
 protected:
  ~CharactersTest() override {
    FreeTableEntries();
    ClearCreationEntries();
    FlowSteps.EnterScene.Clear();
  }
};

TEST_F(CharactersTest, TheCreationTableMakesAndFreesTheCharactersGlobals) {
  ASSERT_TRUE(datwriters::WriteSampleFormula(folder_.path()));
  InstallCharacters();
  EXPECT_EQ(RegisteredCreationNumbers(), (std::vector<int>{6, 14, 22, 27, 28, 30}));
  CreateTableEntries(1, 48);
  EXPECT_TRUE(boxes_.texts.empty());
  ASSERT_NE(g_Formula, nullptr);
  EXPECT_EQ(g_Formula->Double(formula::kHpPower), datwriters::SampleFormula().HpPower);
  ASSERT_NE(g_Calculator, nullptr);
  ASSERT_NE(g_Player, nullptr);
  EXPECT_EQ(g_Player->ObjectNo, 0);
  EXPECT_EQ(g_Player->Kind, kKindPlayer);
  EXPECT_EQ(g_Player->Pets[4]->ObjectNo, 3503);
  ASSERT_NE(g_Humans[0], nullptr);
  EXPECT_EQ(g_Humans[0]->Kind, kKindOtherPlayer);
  ASSERT_NE(g_SpareHuman, nullptr);
  EXPECT_EQ(g_SpareHuman->ObjectNo, 0);
  g_Humans[7] = std::make_unique<TPlayers>(7);

  FreeTableEntries();
  EXPECT_EQ(g_Formula, nullptr);
  EXPECT_EQ(g_Calculator, nullptr);
  EXPECT_EQ(g_Player, nullptr);
  EXPECT_EQ(g_SpareHuman, nullptr);
  EXPECT_EQ(g_Humans[0], nullptr);
  EXPECT_EQ(g_Humans[7], nullptr) << "every figure left in the list is freed";
}

// The scene effects are entry 32 of the creation table (the scene arrival clears their
// candies: see the scene messages' tests).
TEST_F(CharactersTest, TheCreationTableMakesTheSceneEffects) {
  platform::FakeClock clock;
  platform::ScopedClock scoped(clock);
  InstallSceneEffects();
  EXPECT_EQ(RegisteredCreationNumbers(), (std::vector<int>{32}));
  CreateTableEntries(1, 48);
  ASSERT_NE(EffectManage, nullptr);
  EffectManage->AddBribe(1, 100, 100);
  EXPECT_EQ(EffectManage->CandyCount, 1);
  FreeTableEntries();
  EXPECT_EQ(EffectManage, nullptr);
}

TEST_F(CharactersTest, TheLoaderMakesTheManagerWithNoSelection) {
  CreateHumManage();
  ASSERT_NE(g_HumManage, nullptr);
  EXPECT_EQ(g_HumManage->Selected.Flag, 0);
  EXPECT_EQ(g_HumManage->Selected.Number, -1);
  g_Humans[3] = std::make_unique<TPlayers>(3);
  FreeHumManage();
  EXPECT_EQ(g_HumManage, nullptr);
  EXPECT_EQ(g_Humans[3], nullptr);
}

}  // namespace

// The login fields live on the player object made last while it lives; a player object that
// goes leaves another's fields in place, and without a player a spare set serves.
TEST(PlayerLoginFields, BelongToTheLivingPlayer) {
  PlayerLogin().CharacterId = 5;  // the spare set
  {
    TPlayer player;
    EXPECT_EQ(&PlayerLogin(), &player.Login);
    PlayerLogin().CharacterId = 77;
    {
      TPlayer preview;
      EXPECT_EQ(&PlayerLogin(), &preview.Login);
      SetPlayerLogin(&player.Login);
    }
    EXPECT_EQ(&PlayerLogin(), &player.Login);
    EXPECT_EQ(PlayerLogin().CharacterId, 77);
  }
  EXPECT_EQ(PlayerLogin().CharacterId, 5);
  PlayerLogin().CharacterId = 0;
}

// What a skill chosen under the role-model stand-in is cast as: the skill of the player's own
// role model; none without a player or for a body and look that make no role model.
TEST(PlayerRoleModelSkill, IsTheSkillOfThePlayersOwnModel) {
  testing_support::ScopedGlobal<TPlayer*> noPlayer(g_Player, nullptr);
  EXPECT_EQ(PlayerRoleModelSkill(), 0);
  TPlayer player;
  g_Player = &player;
  struct Case {
    uint8_t body;
    uint8_t look;
    uint16_t skill;
  } cases[] = {{1, 0, 11075}, {4, 7, 11183}, {2, 1, 12036}, {1, 5, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    player.BodyType = c.body;
    player.HeadLook = c.look;
    EXPECT_EQ(PlayerRoleModelSkill(), c.skill) << int(c.body) << "/" << int(c.look);
  }
}

}  // namespace characters_test
