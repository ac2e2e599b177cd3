// The sample game folder's tables, loaded through the real loaders and through the creation
// table entries the features register.
#include <gtest/gtest.h>

#include "common/data_table_fixture.h"
#include "common/scoped_global.h"
#include "datwriters/sample_tables.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "items/AC_Item.h"
#include "quests/MZ_DupMis.h"
#include "shell/CreationTable.h"
#include "support/GameRules.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"
#include "world/AC_Skill.h"
#include "world/GameFunctions.h"
#include "world/WorldTables.h"

namespace sample_tables_test {

namespace {

class SampleTablesTest : public testing_support::DataTableTest {
 protected:
  SampleTablesTest() { EXPECT_TRUE(datwriters::WriteSampleTables(folder_.path())); }
  ~SampleTablesTest() override {
    FreeTableEntries();
    ClearCreationEntries();
  }
};

TEST_F(SampleTablesTest, LoadThroughTheCreationTableWithNoMessage) {
  InstallDupMisManage();
  InstallItemTable();
  InstallWorldTables();
  EXPECT_EQ(RegisteredCreationNumbers(), (std::vector<int>{1, 3, 4, 7, 9, 11}));
  CreateTableEntries(1, 48);
  EXPECT_TRUE(boxes_.texts.empty());
  ASSERT_NE(FItem, nullptr);
  ASSERT_NE(FNpc, nullptr);
  ASSERT_NE(FSkill, nullptr);
  ASSERT_NE(FSceneData, nullptr);
  ASSERT_NE(DupMisManage, nullptr);

  // Scenes: the house template, the town, one mission template with its ten copies.
  EXPECT_NE(FSceneData->IndexOfId(10000), 0);
  EXPECT_EQ(FSceneData->GetSceneKind(10001), 1);
  EXPECT_EQ(DupMisManage->TemplateCount(), 1);
  EXPECT_EQ(FSceneData->RecordOfId(61510).TemplateFlag, 4);  // its member limit
  EXPECT_EQ(FSceneData->IndexOfId(61511), 0);
  EXPECT_EQ(FSceneData->RecordOfId(64000).FirstList[1], 64000);

  // Skills: every role model's skill and a few keyed ones.
  for (int body = 1; body <= 4; ++body) {
    for (int look = 0; look <= 7; ++look) {
      const int skill = RoleModelSkillId(body, look);
      if (skill != 0) {
        EXPECT_NE(FSkill->IndexOfId(static_cast<uint16_t>(skill)), 0) << skill;
      }
    }
  }
  EXPECT_EQ(FSkill->GetIdByKey(1), 10001);
  EXPECT_TRUE(FSkill->IsKeyedBattleSkill(10002));
  EXPECT_FALSE(FSkill->IsKeyedBattleSkill(10003));

  // NPCs: the pet with a grow key and its reborn form.
  EXPECT_EQ(FNpc->GetIdByGrowKey(1), 14230);
  EXPECT_EQ(FNpc->GetOriginalId(31029), 14230);
  EXPECT_EQ(FNpc->Record(FNpc->IndexOfId(10003)).TallFlag, 1);

  // Items: the starter equipment of every role model, each with its slot and looks.
  for (int model = 1; model < 16; ++model) {
    for (size_t value = 1; value < StarterEquipment[model].size(); ++value) {
      const uint16_t id = StarterEquipment[model][value];
      if (id == 0) continue;
      EXPECT_TRUE(FItem->IsEquipment(id)) << id;
      EXPECT_NE(FItem->Record(FItem->IndexOfId(id)).Looks[3][3], 0u) << id;
    }
  }
  EXPECT_EQ(FItem->GetEquipSlot(21001), 3);

  FreeTableEntries();
  EXPECT_EQ(FItem, nullptr);
  EXPECT_EQ(FSceneData, nullptr);
  EXPECT_EQ(DupMisManage, nullptr);
  EXPECT_EQ(DupMisTemplates, nullptr);
}

TEST_F(SampleTablesTest, ItemIconsAreInTheArchive) {
  folder_.Write("pic/item.Bmg", picwriters::MakeArchive(datwriters::SampleItemIcons()));
  TSe_CachePicDB cache;
  cache.SetMemoryMode(kMemoryHalf);  // pictures are found by name when first asked for
  cache.LoadArchive("pic\\item.Bmg");
  testing_support::ScopedGlobal useCache(CachePicDB, &cache);
  TFItem items;
  items.LoadFromFile();
  const int noIcon = cache.GetPicIndex("1000");
  ASSERT_GE(noIcon, 0);
  const int icon = items.GetIconIndex(21001);
  EXPECT_GE(icon, 0);
  EXPECT_NE(icon, noIcon);
  EXPECT_EQ(cache.GetPicName(icon), std::to_string(items.Record(items.IndexOfId(21001)).Icon));
  EXPECT_EQ(items.GetIconIndex(1), noIcon);
  EXPECT_TRUE(boxes_.texts.empty());
}

}  // namespace

}  // namespace sample_tables_test
