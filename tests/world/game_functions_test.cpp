/*
 * Checks the free functions of the game's rules: scene id ranges, level and id arithmetic, name
 * tables, bit and string helpers, and lookups in the skill and NPC tables. Many tests walk a table
 * of inputs and expected results and stream the input into the failure message, so a failing row
 * can be found. The table lookups go through the global pointers FSkill and FNpc, so their fixture
 * writes small data files, loads them and points the globals at its own tables. Its destructor
 * sets the globals back to null, which the last test depends on.
 */
#include "world/GameFunctions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/data_table_fixture.h"
#include "datwriters/dat_writers.h"
#include "support/big5_literal.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"

namespace game_functions_test {

namespace {

// The ids sit on both sides of the range edges, so an edge moved by one fails a row. Ranges can
// have holes (10053 is outside A while 10052 and 10054 are inside) and rules may overlap: 10097
// and 10099 satisfy both PK rules.
TEST(GameFunctionsTest, SceneIdRules) {
  using Rule = bool (*)(uint16_t);
  struct Case {
    const char* name;
    Rule rule;
    std::vector<uint16_t> inside;
    std::vector<uint16_t> outside;
  } cases[] = {
      {"home", IsHomeScene, {63501, 65500}, {63500, 65501}},
      {"A",
       IsRestrictedSceneA,
       {10041, 10052, 10054, 10056, 10104, 10113, 10180, 10199},
       {10040, 10053, 10057, 10103, 10114, 10179, 10200}},
      {"B", IsRestrictedSceneB, {10073, 10078}, {10072, 10079}},
      {"C", IsRestrictedSceneC, {10079, 10095}, {10080, 10094}},
      {"D", IsRestrictedSceneD, {10004, 10009, 12064}, {10005, 12063}},
      {"E", IsRestrictedSceneE, {12801, 12816, 12827}, {12802, 12815, 12828}},
      {"F", IsRestrictedSceneF, {13224}, {13223, 13225}},
      {"PK field", IsPkFieldScene, {10096, 10097, 10099, 10103}, {10095, 10098, 10104}},
      {"PK contest", IsPkContestScene, {10097, 10099, 10100}, {10096, 10098, 10101}},
      {"special",
       IsSpecialSceneId,
       {11003, 11005, 12000, 12050, 60000, 60012},
       {11002, 11006, 11999, 12001, 12049, 12051, 59999, 60013}},
  };
  for (const Case& c : cases) {
    for (uint16_t id : c.inside) EXPECT_TRUE(c.rule(id)) << c.name << " " << id;
    for (uint16_t id : c.outside) EXPECT_FALSE(c.rule(id)) << c.name << " " << id;
  }
}

TEST(GameFunctionsTest, HomeFloorsPetsAndSets) {
  // Scene 0 does not by itself mean indoors: states 0 and 1 are indoor floors with scene 0, but 5
  // and -1 also give scene 0 and are not indoor. The scene ids are not consecutive either, as
  // 10082 is skipped.
  struct Floor {
    int state;
    bool indoor;
    uint16_t scene;
  } floors[] = {{0, true, 0},      {1, true, 0},  {2, false, 10081}, {3, false, 10083},
                {4, false, 10084}, {5, false, 0}, {-1, false, 0}};
  for (const Floor& f : floors) {
    EXPECT_EQ(IsHomeIndoorFloor(f.state), f.indoor) << f.state;
    EXPECT_EQ(HomeFloorSceneId(f.state), f.scene) << f.state;
  }
  EXPECT_TRUE(IsSpecialPetBase(14230));
  EXPECT_FALSE(IsSpecialPetBase(31029));
  EXPECT_TRUE(IsSpecialPetReborn(31029));
  EXPECT_FALSE(IsSpecialPetReborn(14230));
  EXPECT_FALSE(IsCareerSetCode(6));
  EXPECT_TRUE(IsCareerSetCode(7));
  EXPECT_TRUE(IsCareerSetCode(12));
  EXPECT_FALSE(IsCareerSetCode(13));
  // A set code is the career plus 6, but only within 7..12. The pairs (13, 7) and (6, 0) fit that
  // sum and must still be refused.
  EXPECT_TRUE(IsSetOfCareer(7, 1));
  EXPECT_TRUE(IsSetOfCareer(12, 6));
  EXPECT_FALSE(IsSetOfCareer(13, 7));
  EXPECT_FALSE(IsSetOfCareer(6, 0));
}

TEST(GameFunctionsTest, LevelsAndCharacterIds) {
  // The second argument counts hundreds: 2 * 100 + 45 = 245.
  EXPECT_EQ(TotalLevel(45, 2), 245);
  EXPECT_EQ(MaxLevelFor(0), 199);
  EXPECT_EQ(MaxLevelFor(-1), 199);
  EXPECT_EQ(MaxLevelFor(1), 190);
  EXPECT_EQ(MaxExperienceFor(0), 656110389);
  EXPECT_EQ(MaxExperienceFor(3), 1995558935);
  // A rank spans 30 levels: level 90 gives (90 - 1) / 30 + 1 = 3 and (90 - 1) % 30 + 1 = 30, and
  // level 91 starts rank 4. Level 0 has to give rank 0, which the same integer formula would turn
  // into 1.
  struct Rank {
    int level;
    int rank;
    int rankLevel;
  } ranks[] = {{0, 0, 0}, {1, 1, 1}, {30, 1, 30}, {31, 2, 1}, {90, 3, 30}, {91, 4, 1}};
  for (const Rank& r : ranks) {
    EXPECT_EQ(AdventureRank(r.level), r.rank) << r.level;
    EXPECT_EQ(AdventureRankLevel(r.level), r.rankLevel) << r.level;
  }
  // The two functions change over at different ids. 4500000 is already in group 2 but keeps its
  // value, and 9000000 is still folded to 4500000 although its group is 0. From 9000001 on, the id
  // comes back unchanged.
  struct Id {
    int32_t id;
    int32_t folded;
    int group;
  } ids[] = {{1, 1, 1},
             {4499999, 4499999, 1},
             {4500000, 4500000, 2},
             {4500001, 1, 2},
             {9000000, 4500000, 0},
             {8999999, 4499999, 2},
             {9000001, 9000001, 0}};
  for (const Id& c : ids) {
    EXPECT_EQ(FoldCharacterId(c.id), c.folded) << c.id;
    EXPECT_EQ(CharacterIdGroup(c.id), c.group) << c.id;
  }
}

TEST(GameFunctionsTest, RoleModels) {
  // Number and index are separate numberings of the same body and look pair: (1, 0) is number 3
  // but index 1. The last rows are unknown pairs, for which number, index and skill are all 0.
  struct Model {
    int body;
    int look;
    int number;
    int index;
    int skill;
  } models[] = {
      {1, 0, 3, 1, 11075},  {2, 0, 1, 2, 15041},   {2, 1, 2, 3, 12036},   {3, 0, 6, 4, 15038},
      {3, 1, 7, 5, 11076},  {3, 2, 12, 6, 15039},  {3, 3, 14, 14, 11182}, {4, 0, 10, 7, 11078},
      {4, 1, 5, 8, 12053},  {4, 2, 4, 9, 15040},   {4, 3, 13, 10, 15060}, {4, 4, 8, 11, 12051},
      {4, 5, 9, 12, 12049}, {4, 6, 11, 13, 11077}, {4, 7, 15, 15, 11183}, {1, 1, 0, 0, 0},
      {5, 0, 0, 0, 0},      {0, 0, 0, 0, 0},
  };
  for (const Model& m : models) {
    EXPECT_EQ(RoleModelNumber(m.body, m.look), m.number) << m.body << "," << m.look;
    EXPECT_EQ(RoleModelIndex(m.body, m.look), m.index) << m.body << "," << m.look;
    EXPECT_EQ(RoleModelSkillId(m.body, m.look), m.skill) << m.body << "," << m.look;
    EXPECT_EQ(IsRoleModelSkill(m.skill), m.skill != 0);
    // Starting at -1 shows whether RoleModelLook wrote its outputs: when it returns 255, body must
    // still be -1.
    int body = -1, look = -1;
    const uint8_t result = RoleModelLook(m.number, body, look);
    if (m.number >= 1 && m.number <= 13) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(body, m.body);
      EXPECT_EQ(look, m.look);
    } else {
      EXPECT_EQ(result, 255) << m.number;  // 14 and 15 have no inverse
      EXPECT_EQ(body, -1);
    }
  }
  EXPECT_EQ(RoleModelIndex(3, 11), 4);  // a look index above 10 counts as 0
  EXPECT_EQ(RoleModelIndex(11, 0), 0);  // a body kind above 10
  // Unlike RoleModelIndex, the number lookup does not treat look 11 as 0, or this would be 6, the
  // number of (3, 0).
  EXPECT_EQ(RoleModelNumber(3, 11), 0);
  EXPECT_FALSE(IsRoleModelSkill(15003));
  const char* suffixes[] = {"", "km", "kw", "am", "aw", ""};
  for (int body = 0; body <= 5; ++body) EXPECT_EQ(BattleVoiceSuffix(body), suffixes[body]);
  EXPECT_EQ(BattleVoiceSuffix(11), "");
}

TEST(GameFunctionsTest, NamesAndPrefixes) {
  EXPECT_EQ(VipIconPrefix(1), "icon_vip_");
  EXPECT_EQ(VipIconPrefix(2), "icon_svip_");
  EXPECT_EQ(VipIconPrefix(3), "icon_vvip_");
  EXPECT_EQ(VipIconPrefix(4), "");
  // Codes without a name of their own share a fallback: 0 and 17 among the kinds, and 38, 70, 73
  // and 103 among the materials.
  struct Name {
    int code;
    std::string name;
  } kinds[] = {{1, "武器-刀  "_b5},  {11, "武器-鎗  "_b5}, {12, "身體     "_b5},
               {16, "特殊裝備 "_b5}, {21, "任務道具 "_b5}, {25, "特殊道具 "_b5},
               {17, "道具     "_b5}, {0, "道具     "_b5}},
    materials[] = {{1, "花類纖維"_b5},      {37, "鈦"_b5},           {38, "特殊物"_b5},
                   {42, "普通黏土"_b5},     {69, "獸毛"_b5},         {70, "特殊物"_b5},
                   {71, "化學物質"_b5},     {72, "夥伴能力道具"_b5}, {73, "特殊物"_b5},
                   {74, "玩家能力道具"_b5}, {101, "可飲用的水"_b5},  {102, "不可飲用水"_b5},
                   {103, "特殊物"_b5}};
  for (const Name& n : kinds) {
    EXPECT_EQ(EquipKindName(n.code), n.name) << n.code;
    // Kind names are padded with spaces to 9 bytes, counted in Big5 at two bytes per Chinese
    // character: two characters and five spaces make 9. Material names have no fixed width.
    EXPECT_EQ(EquipKindName(n.code).size(), 9u) << n.code;
  }
  for (const Name& n : materials) EXPECT_EQ(MaterialName(n.code), n.name) << n.code;
  EXPECT_EQ(GetClientEdition(), 1);
}

TEST(GameFunctionsTest, BitsAndNumbers) {
  // Positions, byte indexes and bits all count from 1: 8 is the last bit of byte 1 and 9 the first
  // bit of byte 2. Position 0 is refused.
  int byteIndex = 0, bit = 0;
  EXPECT_FALSE(BitPosOf(0, byteIndex, bit));
  ASSERT_TRUE(BitPosOf(8, byteIndex, bit));
  EXPECT_EQ(byteIndex, 1);
  EXPECT_EQ(bit, 8);
  ASSERT_TRUE(BitPosOf(9, byteIndex, bit));
  EXPECT_EQ(byteIndex, 2);
  EXPECT_EQ(bit, 1);

  // The same byte runs through all these calls, so their order matters: bit 3 sets 4, bit 8 adds
  // 0x80 to make 0x84, and clearing bit 3 leaves 0x80. Bits outside 1..8 return false and change
  // nothing.
  uint8_t byte = 0;
  EXPECT_TRUE(SetBitFlag(3, 7, byte));  // 7 counts as 1
  EXPECT_EQ(byte, 4);
  EXPECT_TRUE(SetBitFlag(8, 1, byte));
  EXPECT_EQ(byte, 0x84);
  EXPECT_TRUE(SetBitFlag(3, 0, byte));
  EXPECT_EQ(byte, 0x80);
  EXPECT_FALSE(SetBitFlag(0, 1, byte));
  EXPECT_FALSE(SetBitFlag(9, 1, byte));
  EXPECT_EQ(byte, 0x80);
  EXPECT_TRUE(TestBitFlag(8, byte));
  EXPECT_FALSE(TestBitFlag(7, byte));
  // With all bits set, only the range check can make this false.
  EXPECT_FALSE(TestBitFlag(9, 0xFF));
  EXPECT_FALSE(TestBitFlag(0, 0xFF));

  EXPECT_DOUBLE_EQ(ScaleByEighths(4, 0.16), 0.08);
  // All four edges belong to the rectangle, so one of zero size still contains its single point.
  EXPECT_TRUE(PointInRectInclusive({10, 20}, {10, 20, 10, 20}));
  EXPECT_FALSE(PointInRectInclusive({11, 20}, {10, 20, 10, 20}));
}

TEST(GameFunctionsTest, StringHelpers) {
  // Positions count from 1, and a cut is all or nothing: 3 characters from position 5 of "abcdef"
  // would need a seventh, so nothing is taken.
  struct Cut {
    std::string source;
    int from;
    int count;
    std::string part;
    std::string rest;
  } cuts[] = {
      {"abcdef", 5, 3, "", "abcdef"},                                  // not long enough
      {"abcdef", 5, 2, "ef", "abcd"}, {"abcdef", 0, 2, "ab", "cdef"},  // 0 counts as 1
      {"abcdef", 1, 6, "abcdef", ""}, {"abcdef", -1, 2, "", "abcdef"},
      {"abcdef", 2, 0, "", "abcdef"}, {"", 1, 1, "", ""},
  };
  for (const Cut& c : cuts) {
    // The old text proves that part is overwritten, even when nothing is cut.
    std::string source = c.source, part = "old";
    CutString(source, c.from, c.count, part);
    EXPECT_EQ(part, c.part) << c.source << " " << c.from << " " << c.count;
    EXPECT_EQ(source, c.rest) << c.source << " " << c.from << " " << c.count;
  }
  // Only the first delimiter splits. With keep set it stays at the head of the rest. If it does
  // not occur, the whole source moves to part, while an empty delimiter takes nothing.
  struct Split {
    std::string source;
    std::string delimiter;
    bool keep;
    std::string part;
    std::string rest;
  } splits[] = {
      {"a//b//c", "//", false, "a", "b//c"}, {"a//b", "//", true, "a", "//b"},
      {"abc", "//", false, "abc", ""},       {"", "//", false, "", ""},
      {"abc", "", false, "", "abc"},
  };
  for (const Split& s : splits) {
    std::string source = s.source, part = "old";
    SplitAtDelimiter(source, s.delimiter, s.keep, part);
    EXPECT_EQ(part, s.part) << s.source;
    EXPECT_EQ(source, s.rest) << s.source;
  }
  auto list = std::make_unique<std::vector<std::string>>(3, "x");
  FreeStringList(list);
  EXPECT_EQ(list, nullptr);
  // The list is already null here, so a repeated call has to be harmless.
  FreeStringList(list);
}

TEST(GameFunctionsTest, QuadBezierPoint) {
  struct Case {
    int step;
    int steps;
    TPoint point;
  } cases[] = {{5, 10, {50, 50}},  {0, 10, {0, 0}},    {-3, 10, {0, 0}},
               {10, 10, {100, 0}}, {11, 10, {100, 0}}, {1, 3, {33, 44}}};
  for (const Case& c : cases) {
    TPoint point;
    // The arguments are start, end, then control point. At step 1 of 3, x is 4/9 * 50 + 1/9 * 100
    // = 33.3 and y is 4/9 * 100 = 44.4, giving {33, 44}. Steps outside the range stop at the end
    // points.
    QuadBezierPoint({0, 0}, {100, 0}, {50, 100}, point, c.step, c.steps);
    EXPECT_EQ(point, c.point) << c.step << "/" << c.steps;
  }
}

class TableFunctionsTest : public testing_support::DataTableTest {
 protected:
  // Each file must be written before its ReadFile, and the globals are set once both tables are
  // loaded.
  TableFunctionsTest() {
    TSkillRecord skill;
    skill.Id = 11075;
    skill.SpCost = 30;
    WriteData("Skill.Dat", datwriters::MakeSkillDat({skill}));
    skills_.ReadFile();
    std::vector<TNpcRecord> npcs;
    for (const auto& [id, voice] : std::vector<std::pair<uint16_t, uint8_t>>{{12001, 200},
                                                                             {12002, 201},
                                                                             {12003, 206},
                                                                             {12004, 211},
                                                                             {12005, 216},
                                                                             {12006, 221},
                                                                             {12007, 226},
                                                                             {12008, 202},
                                                                             {12009, 0}}) {
      TNpcRecord npc;
      npc.Id = id;
      npc.Voice = voice;
      npcs.push_back(npc);
    }
    WriteData("Npc.Dat", datwriters::MakeNpcDat(npcs));
    npcs_.ReadFile();
    FSkill = &skills_;
    FNpc = &npcs_;
  }
  // The tables die with the fixture, so the globals must not go on pointing at them.
  ~TableFunctionsTest() override {
    FSkill = nullptr;
    FNpc = nullptr;
  }

  TFSkill skills_;
  TFNpc npcs_;
};

TEST_F(TableFunctionsTest, SpForSkills) {
  EXPECT_TRUE(HasSpForSkill(30, 11075));
  EXPECT_FALSE(HasSpForSkill(29, 11075));
  EXPECT_TRUE(HasSpForSkill(65566, 11075));   // 65,566 as 16 bits is 30
  // 65535 is the largest 16-bit amount, so the refusal comes from the missing skill and not from
  // its cost.
  EXPECT_FALSE(HasSpForSkill(65535, 11076));  // an unknown skill
  EXPECT_FALSE(HasSpForSkill(100, -1));
}

TEST_F(TableFunctionsTest, NpcVoices) {
  // A voice of 200 is returned as a number, while 201, 206, 211, 216, 221 and 226 select sets 3,
  // 6, 2, 5, 1 and 4. Another code such as 202, a voice of 0 and an NPC absent from the table
  // (12999) give 0 for both.
  struct Case {
    uint16_t id;
    int number;
    int set;
  } cases[] = {{12001, 200, 0}, {12002, 0, 3}, {12003, 0, 6}, {12004, 0, 2}, {12005, 0, 5},
               {12006, 0, 1},   {12007, 0, 4}, {12008, 0, 0}, {12009, 0, 0}, {12999, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(NpcVoiceNumber(c.id), c.number) << c.id;
    EXPECT_EQ(NpcVoiceSet(c.id), c.set) << c.id;
  }
  // Ids 31025 to 31041 form group 25 and their neighbours fall in 20. None of them has a row in
  // the fixture's table.
  EXPECT_EQ(NpcVoiceGroup(31024), 20);
  EXPECT_EQ(NpcVoiceGroup(31025), 25);
  EXPECT_EQ(NpcVoiceGroup(31041), 25);
  EXPECT_EQ(NpcVoiceGroup(31042), 20);
}

// Runs without the fixture, so both globals are expected to be null. The ids are ones the
// fixture's tables do know, where these calls would give true, 200 and 3.
TEST(GameFunctionsTest, WithoutTablesNothingIsKnown) {
  EXPECT_FALSE(HasSpForSkill(100, 11075));
  EXPECT_EQ(NpcVoiceNumber(12001), 0);
  EXPECT_EQ(NpcVoiceSet(12002), 0);
}

}  // namespace

}  // namespace game_functions_test
