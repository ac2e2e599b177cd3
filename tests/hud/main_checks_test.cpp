// The checks many windows share: skill use by figure and weapon kind, the plain attacks a
// figure really makes, teleport refusals in their order, the trade safety lock by action
// and text kind, the skills lost at lower attributes and the blocking windows.
#include "hud/MainChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "datwriters/motion_writer.h"
#include "fight/CH_MotionSkill.h"
#include "fight/CommandNeighbours.h"
#include "fight/DZ_Fight.h"
#include "hud/FightChecks.h"
#include "hud/HudNeighbours.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/ItemRuleNeighbours.h"
#include "support/GameRules.h"
#include "support/big5_literal.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"
#include "world/AC_Skill.h"
#include "world/GameFunctions.h"

namespace main_checks_test {

namespace {

using testing_support::ScopedGlobal;

using TNotice = testing_support::TNoticeShown;

// Skills: a typed skill of key 5 whose motion fits blades only (flag byte 305), one of
// effect kind 11, the role model's skill and the plain attacks the figures turn into.
constexpr uint16_t kBladeSkill = 11001;
constexpr uint16_t kFreeSkill = 11002;  // effect kind 11, costs more SP than anyone has
constexpr uint16_t kNoMotionSkill = 11003;
constexpr uint16_t kModelSkill = 11075;  // the skill of role model 3 (body 1, look 0)
constexpr uint16_t kPetOwnSkill = 11010;
// Items: weapons of kinds 5 (with and without subtype), 4, 2, the kind-250 item, a helmet.
constexpr uint16_t kStaff = 20001;
constexpr uint16_t kPlainStaff = 20002;
constexpr uint16_t kBow = 20003;
constexpr uint16_t kSword = 20004;
// Its record says category 10, yet the checks treat it as kind 250: plain attack 10001 becomes
// 10026, where kind 10 would give 10004.
constexpr uint16_t kSpecial = 20037;
constexpr uint16_t kHelmet = 20010;
// NPCs: rule 0, rule 1 with attack forms 0 and 2, a fixed attack, rule 7.
constexpr uint16_t kRuleZeroNpc = 12001;
constexpr uint16_t kRuleOneNpc = 12002;
constexpr uint16_t kRuleOneForm2Npc = 12003;
constexpr uint16_t kFixedNpc = 12004;
constexpr uint16_t kOtherRuleNpc = 12005;
constexpr uint16_t kNoTeleportScene = 10500;

// Type 0 marks the plain attacks and type 1 the typed skills. The key is the index into the
// player's SkillLevels, so key 5 is learned once SkillLevels[5] has a level; key 0 means that no
// level can vouch for the skill.
TSkillRecord Skill(uint16_t id, uint8_t type, uint16_t key, uint16_t sp, uint8_t effect = 0) {
  TSkillRecord r;
  r.Id = id;
  r.Name = "S" + std::to_string(id);
  r.Type = type;
  r.Key = key;
  r.SpCost = sp;
  r.EffectKind = effect;
  return r;
}

// The six flags are the bytes the tests call 305 to 310: the first is for blades, the second for
// bare hands and the third for kind 5. An empty set fits no weapon kind up to 11.
CH_TMotionInfo_RunTime Motion(uint16_t id, std::array<uint8_t, 6> flags) {
  CH_TMotionInfo_RunTime m;
  m.MotionId = id;
  m.WeaponClassFlags = flags;
  return datwriters::SizedMotion(m);
}

// The category serves as the weapon kind. A subIndex of 0 makes a kind-5 weapon count as bare
// hands, which is the whole difference between kStaff and kPlainStaff.
TItemRecord Item(uint16_t id, uint8_t category, uint8_t subIndex, uint8_t slot) {
  TItemRecord r;
  r.Id = id;
  r.Name = "I" + std::to_string(id);
  r.Category = category;
  r.SubIndex = subIndex;
  r.EquipSlot = slot;
  return r;
}

// The rule decides how a disguise or a pet turns plain attacks, the form picks among the attacks
// of rule 1, and a fixed attack other than 0 overrides the weapon. Every NPC here has kPetOwnSkill
// as its only own skill.
TNpcRecord Npc(uint16_t id, uint8_t rule, uint8_t form, uint16_t fixed) {
  TNpcRecord r;
  r.Id = id;
  r.Name = "N" + std::to_string(id);
  r.DirectionScheme = rule;
  r.AttackForm = form;
  r.FixedAttack = fixed;
  r.Skills = {kPetOwnSkill, 0, 0};
  return r;
}

// Loads small skill, motion, item, NPC and scene tables, puts them behind the globals the checks
// read, and leaves the player in an open scene with nothing that would refuse a teleport.
class MainChecks : public ::testing::Test {
 protected:
  MainChecks() {
    std::vector<TSkillRecord> skills = {
        Skill(kBladeSkill, 1, 5, 10),   Skill(kFreeSkill, 1, 6, 9999, 11),
        Skill(kNoMotionSkill, 1, 8, 0), Skill(15003, 1, 7, 0),
        Skill(kModelSkill, 1, 0, 20),   Skill(kPetOwnSkill, 1, 0, 0),
        Skill(15085, 1, 20, 0),         Skill(11085, 1, 21, 0),
        Skill(15074, 1, 22, 0),         Skill(11057, 1, 23, 0),
    };
    // Every attack that a plain attack can turn into in the usability cases needs a record here.
    // 10000 must stay out, because one case relies on it being absent.
    for (uint16_t plain : {10001, 10002, 10003, 10004, 10005, 10007, 10010, 10018, 10019, 10020,
                           10023, 10026, 10027, 10099})
      skills.push_back(Skill(plain, 0, 0, 0));
    skills_.Load(datwriters::MakeSkillDat(skills));
    // kNoMotionSkill is left out on purpose: it has a skill record but no motion, which is what
    // result -3 is tested with.
    std::vector<CH_TMotionInfo_RunTime> motions = {
        Motion(kBladeSkill, {1, 0, 0, 0, 0, 0}), Motion(kFreeSkill, {}), Motion(15003, {}),
        Motion(kModelSkill, {0, 0, 1, 0, 0, 0}), Motion(kPetOwnSkill, {1, 0, 0, 0, 0, 0})};
    // Plain attacks need a motion record as well, but no weapon flags: their cases pass with an
    // empty set.
    for (const TSkillRecord& s : skills)
      if (s.Type == 0) motions.push_back(Motion(s.Id, {}));
    for (uint16_t id : {15085, 11085, 15074, 11057}) motions.push_back(Motion(id, {}));
    motion_.LoadBytes(datwriters::MakeSkillDataMbtm(motions));
    items_.Load(datwriters::MakeItemDat({Item(kStaff, 5, 1, 3), Item(kPlainStaff, 5, 0, 3),
                                         Item(kBow, 4, 1, 3), Item(kSword, 2, 1, 3),
                                         Item(kSpecial, 10, 1, 3), Item(kHelmet, 13, 0, 2),
                                         Item(21001, 13, 0, 2)}));
    npcs_.Load(datwriters::MakeNpcDat({Npc(kRuleZeroNpc, 0, 0, 0), Npc(kRuleOneNpc, 1, 0, 0),
                                       Npc(kRuleOneForm2Npc, 1, 2, 0), Npc(kFixedNpc, 0, 0, 10099),
                                       Npc(kOtherRuleNpc, 7, 0, 0)}));
    TSceneRecord scene;
    scene.Id = kNoTeleportScene;
    scene.Name = "closed";
    // Flag 4 alone closes this scene to teleports; its id is not one of those refused by number.
    scene.Flags = 4;
    TSceneRecord open;
    open.Id = 10501;
    open.Name = "open";
    TSceneRecord houses;  // the table asks for the houses' template scene
    houses.Id = 10000;
    houses.Name = "houses";
    EXPECT_TRUE(scenes_.Load(datwriters::MakeSceneDat({houses, scene, open})));
    player.SceneId = 10501;
    // 100 covers the costs of 10 and 20 but not the 9999 of kFreeSkill, so that skill can pass
    // only by skipping the SP check.
    player.SP = 100;
  }
  // HudNeighbours has no ScopedGlobal in this fixture, so hooks set by a test are cleared by hand,
  // before the members they might reach are destroyed.
  ~MainChecks() override { HudNeighbours = {}; }

  std::vector<TNotice> Notices() const { return testing_support::NoticesShown(box); }
  // Slot 3 is the weapon slot. Only the id is set, so a helmet or an unknown id can be put there
  // as well.
  void Wield(THuman& figure, uint16_t itemId) { figure.Equip[3].ItemId = itemId; }
  // Fills one of the player's own pet slots and makes it the current pet. The returned reference
  // is to the player's pet itself, so later changes through it are seen by the checks. A slot used
  // twice keeps whatever the caller does not overwrite, such as equipment and skill levels.
  TFollowNpc& OutPet(int slot, uint16_t npcId) {
    TFollowNpc& pet = *player.Pets[static_cast<size_t>(slot)];
    pet.Id = npcId;
    pet.Present = 1;
    pet.SP = 100;
    player.CurPetSlot = static_cast<uint8_t>(slot);
    return pet;
  }

  testing_support::UIHarness h;
  TRe_TalkMsgFormPlus_1& box = h.AddWindow<TRe_TalkMsgFormPlus_1>();
  TFSkill skills_;
  CH_TMotionSkill motion_;
  TFItem items_;
  TFNpc npcs_;
  TFSceneData scenes_;
  TPlayer player;
  // Declared after the tables, the box and the player so that the globals are released before the
  // objects they point to.
  ScopedGlobal<TRe_TalkMsgFormPlus_1*> g1{Re_TalkMsgFormPlus_1, &box};
  ScopedGlobal<TFSkill*> g2{FSkill, &skills_};
  ScopedGlobal<CH_TMotionSkill*> g3{g_MotionSkill, &motion_};
  ScopedGlobal<TFItem*> g4{FItem, &items_};
  ScopedGlobal<TFNpc*> g5{FNpc, &npcs_};
  ScopedGlobal<TFSceneData*> g6{FSceneData, &scenes_};
  ScopedGlobal<TPlayer*> g7{g_Player, &player};
  // Starts every test with empty hooks, which is why CanTeleportNow finds no reason to refuse
  // until a test installs some.
  ScopedGlobal<TSystemFormNeighbours> g8{SystemFormNeighbours, {}};
};

TEST_F(MainChecks, SkillUseByFigureAndWeapon) {
  struct Case {
    const char* name;
    uint8_t kind;
    uint16_t weapon;
    uint16_t disguise;
    uint16_t skill;
    int8_t result;
    uint16_t skillAfter;
  };
  // Results: 0 usable, 1 weapon unfit, -1 not allowed, -2 no skill, -3 no motion. A plain attack
  // is replaced by the one for the weapon: the bow is kind 4, so 10001 becomes 10019, or 10020
  // when disguised as a rule-0 figure. A refusal sets the skill to 0. The last case passes with a
  // helmet in the weapon slot, which refuses a kind-1 figure.
  const Case cases[] = {
      {"bare-handed plain attack", 1, 0, 0, 10001, 0, 10001},
      {"bow plain attack", 1, kBow, 0, 10001, 0, 10019},
      {"staff plain attack", 1, kStaff, 0, 10001, 0, 10004},
      {"staff without subtype counts as bare hands", 1, kPlainStaff, 0, 10002, 0, 10001},
      {"sword plain attack", 2, kSword, 0, 10001, 0, 10002},
      {"the special item is kind 250", 9, kSpecial, 0, 10001, 0, 10026},
      {"a helmet in the weapon slot", 1, kHelmet, 0, 10001, -1, 0},
      {"an unknown weapon", 1, 29999, 0, 10001, -1, 0},
      {"typed skill fits the sword", 1, kSword, 0, kBladeSkill, 0, kBladeSkill},
      {"typed skill with a staff", 1, kStaff, 0, kBladeSkill, 1, 0},
      {"typed skill bare-handed tests byte 306", 1, 0, 0, kBladeSkill, 1, 0},
      {"effect kind 11 needs neither weapon nor SP", 1, kStaff, 0, kFreeSkill, 0, kFreeSkill},
      {"no skill", 1, 0, 0, 0, -2, 0},
      {"no motion record", 1, 0, 0, kNoMotionSkill, -3, 0},
      {"not in the skill table", 1, 0, 0, 10000, -3, 0},
      {"disguised typed skill", 1, kSword, kRuleZeroNpc, kBladeSkill, -1, 0},
      {"disguised as a rule-0 figure with a bow", 1, kBow, kRuleZeroNpc, 10001, 0, 10020},
      {"disguised as a rule-1 figure of form 0", 1, kBow, kRuleOneNpc, 10001, 0, 10023},
      {"disguised as a rule-1 figure of form 2", 1, 0, kRuleOneForm2Npc, 10001, 0, 10010},
      {"disguised as a figure with a fixed attack", 1, kBow, kFixedNpc, 10001, 0, 10099},
      {"disguised as another rule keeps the skill", 1, kBow, kOtherRuleNpc, 10002, 0, 10002},
      {"disguised as an unknown figure", 1, 0, 29999, 10001, -1, 0},
      {"a map NPC skips the figure rules", 3, kHelmet, 0, kBladeSkill, 0, kBladeSkill},
  };
  // kBladeSkill has key 5, so with this level its cases depend on weapon and disguise alone.
  player.SkillLevels[5].Level = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THuman figure(7);
    figure.Kind = c.kind;
    figure.SP = 100;
    Wield(figure, c.weapon);
    figure.TransformNpcId = c.disguise;
    // The check writes its answer back into the skill, so each case hands over a copy.
    uint16_t skill = c.skill;
    EXPECT_EQ(CheckSkillUsable(figure, skill, false), c.result);
    EXPECT_EQ(skill, c.skillAfter);
  }
}

TEST_F(MainChecks, RefusalsAreShownWithTheirTexts) {
  struct Case {
    uint16_t weapon;
    uint16_t skill;
    uint16_t sp;
    std::string text;
  };
  // Each row meets one reason to refuse. 9 SP is one short of kBladeSkill's cost of 10, while the
  // sword itself fits.
  const Case cases[] = {
      {kStaff, kBladeSkill, 100, "所持武器不適用此技能"_b5},
      {kSword, kBladeSkill, 9, "SP不足無法使用"_b5},
      {kHelmet, 10001, 100, "無法使用該技能"_b5},
      {0, kNoMotionSkill, 100, "該技能檔不存在無法使用"_b5},
  };
  player.SkillLevels[5].Level = 1;
  for (const Case& c : cases) {
    // Notices pile up in the box, so without clearing, the comparison with a single notice would
    // fail from the second case on.
    box.ClearLines();
    Wield(player, c.weapon);
    player.SP = c.sp;
    uint16_t skill = c.skill;
    CheckSkillUsable(player, skill, true);
    EXPECT_EQ(skill, 0);
    EXPECT_EQ(Notices(), (std::vector<TNotice>{{c.text, 1500}}));
  }
  // Having no skill chosen is the one refusal here that stays silent even with the notices turned
  // on.
  box.ClearLines();
  uint16_t none = 0;
  EXPECT_EQ(CheckSkillUsable(player, none, true), kSkillNone);
  EXPECT_TRUE(Notices().empty());
}

TEST_F(MainChecks, TheSkillTableMissingASkillThatHasAMotion) {
  CH_TMotionSkill motion;
  // 12345 gets a motion but has no record in the fixture's skill table, the reverse of
  // kNoMotionSkill, and is refused with a text of its own.
  motion.LoadBytes(datwriters::MakeSkillDataMbtm({Motion(12345, {})}));
  // Declared after the local table, so the global lets go of it before it is destroyed.
  ScopedGlobal<CH_TMotionSkill*> g{g_MotionSkill, &motion};
  uint16_t skill = 12345;
  EXPECT_EQ(CheckSkillUsable(player, skill, true), kSkillUnknown);
  EXPECT_EQ(Notices(), (std::vector<TNotice>{{"EXCEL表未定資料"_b5, 1500}}));
}

TEST_F(MainChecks, TypedSkillsNeedALevelOrALearnedSlot) {
  Wield(player, kSword);
  uint16_t skill = kBladeSkill;
  EXPECT_EQ(CheckSkillUsable(player, skill, false), kSkillNotAllowed);
  // A skill granted through EquipSkills counts as learned although its key has no level.
  player.EquipSkills[4] = kBladeSkill;
  // The refusal above has set the skill to 0, so it must be filled in again before the next check.
  skill = kBladeSkill;
  EXPECT_EQ(CheckSkillUsable(player, skill, false), kSkillUsable);
}

TEST_F(MainChecks, TheRoleModelSkillNeedsTheModelsSlotTwoItem) {
  // Body 1 with look 0 is role model 3, whose skill kModelSkill stands in for 15003 when weapon
  // and SP are checked. 15003 itself has no weapon flags and costs nothing, so only the model's
  // record can explain the results below.
  player.BodyType = 1;
  player.HeadLook = 0;
  player.SkillLevels[7].Level = 1;
  Wield(player, kStaff);  // the model skill's motion fits kind 5 (byte 307)
  uint16_t skill = 15003;
  EXPECT_EQ(CheckSkillUsable(player, skill, false), kSkillNotAllowed);
  // The item is compared with the model's entry in StarterEquipment; a level in key 7 is not
  // enough without it.
  player.Equip[2].ItemId = StarterEquipment[3][StarterWeaponSlot];
  skill = 15003;
  EXPECT_EQ(CheckSkillUsable(player, skill, false), kSkillUsable);
  // The model skill is only consulted: unlike a plain attack, the skill keeps its own id.
  EXPECT_EQ(skill, 15003);
  // The SP asked is the model skill's.
  player.SP = 19;
  // 19 is one short of the model skill's 20, though 15003 costs 0.
  EXPECT_EQ(CheckSkillUsable(player, skill, false), kSkillNoSp);
  player.SP = 100;
  Wield(player, kSword);
  skill = 15003;
  // The model skill's motion has only the flag for kind 5, so the sword no longer fits.
  EXPECT_EQ(CheckSkillUsable(player, skill, false), kSkillWeaponUnfit);
}

TEST_F(MainChecks, FollowerPets) {
  struct Case {
    const char* name;
    uint16_t npc;
    uint16_t weapon;
    uint16_t skill;
    uint8_t ownLevel;
    int8_t result;
    uint16_t skillAfter;
  };
  // Pets take the second column of DefaultAttackSkill, so a bow gives 10020 and not 10019. Under
  // rule 0 an own skill needs a level and a fitting weapon; rule 1 drops the weapon check. Rule 7
  // asks for neither, so kBladeSkill passes even with a staff and no level.
  const Case cases[] = {
      {"bow plain attack", kRuleZeroNpc, kBow, 10001, 0, 0, 10020},
      {"bare-handed plain attack", kRuleZeroNpc, 0, 10001, 0, 0, 10001},
      {"fixed attack", kFixedNpc, kBow, 10001, 0, 0, 10099},
      {"rule 1 plain attack", kRuleOneNpc, 0, 10001, 0, 0, 10023},
      {"own skill learned, weapon fits", kRuleZeroNpc, kSword, kPetOwnSkill, 1, 0, kPetOwnSkill},
      {"own skill learned, weapon unfit", kRuleZeroNpc, kStaff, kPetOwnSkill, 1, 1, 0},
      {"own skill not learned", kRuleZeroNpc, kSword, kPetOwnSkill, 0, -1, 0},
      {"rule 1 own skill without weapon check", kRuleOneNpc, kStaff, kPetOwnSkill, 1, 0,
       kPetOwnSkill},
      {"a skill not its own", kRuleZeroNpc, kSword, kBladeSkill, 1, -1, 0},
      {"another rule goes to the SP check", kOtherRuleNpc, kStaff, kBladeSkill, 0, 0, kBladeSkill},
      {"a helmet as the pet's weapon", kRuleZeroNpc, kHelmet, 10001, 0, -1, 0},
      {"an unknown pet", 29999, 0, 10001, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Slot 2 is used for every case, so it is the same pet each time; its id, weapon and level are
    // all overwritten, and nothing is left from the previous case.
    TFollowNpc& pet = OutPet(2, c.npc);
    Wield(pet, c.weapon);
    // Entry 1 holds the level of the first of the NPC's three skills, kPetOwnSkill. It does not
    // help a skill the NPC lacks, as the kBladeSkill case shows.
    pet.SkillEntries[1].Level = c.ownLevel;
    uint16_t skill = c.skill;
    EXPECT_EQ(CheckSkillUsable(pet, skill, false), c.result);
    EXPECT_EQ(skill, c.skillAfter);
  }
}

TEST_F(MainChecks, LearnedSkillsOfThePlayerAndItsPets) {
  player.EquipSkills[6] = kBladeSkill;
  // The first argument is 0 for the player and otherwise the pet slot. The player's skills do not
  // count for a pet, nor a pet's for another slot.
  EXPECT_TRUE(HasLearnedSkill(0, kBladeSkill));
  EXPECT_FALSE(HasLearnedSkill(0, kFreeSkill));
  EXPECT_FALSE(HasLearnedSkill(3, kBladeSkill));  // slot 3 empty
  OutPet(3, kRuleZeroNpc).EquipSkills[1] = kFreeSkill;
  EXPECT_TRUE(HasLearnedSkill(3, kFreeSkill));
  EXPECT_FALSE(HasLearnedSkill(5, kFreeSkill));
  // Id 0 means no skill and must not match an unfilled EquipSkills entry.
  EXPECT_FALSE(HasLearnedSkill(0, 0));
}

TEST(MainCheckTables, DefaultAttackSkillByWeaponKindAndForm) {
  struct Case {
    uint8_t kind;
    uint16_t own;
    uint16_t other;
  };
  // The two result columns differ only for kinds 4, 11 and 250. A kind without a plain attack
  // gives 0, and so do the neighbours of 250, which shows that it is a single value and not the
  // start of a range.
  const Case cases[] = {{0, 10001, 10001},   {1, 10002, 10002}, {2, 10002, 10002},
                        {6, 10002, 10002},   {8, 10002, 10002}, {3, 10005, 10005},
                        {4, 10019, 10020},   {5, 10004, 10004}, {10, 10004, 10004},
                        {7, 10003, 10003},   {9, 10003, 10003}, {11, 10007, 10018},
                        {250, 10026, 10027}, {12, 0, 0},        {249, 0, 0},
                        {251, 0, 0},         {255, 0, 0}};
  for (const Case& c : cases) {
    // Converted to int so that a failure prints the kind as a number and not as a character.
    SCOPED_TRACE(int{c.kind});
    EXPECT_EQ(DefaultAttackSkill(c.kind, 0), c.own);
    EXPECT_EQ(DefaultAttackSkill(c.kind, 1), c.other);
  }
  // With form 2 a bow has no attack, while a kind that ignores the form still gives its usual one.
  EXPECT_EQ(DefaultAttackSkill(4, 2), 0);
  EXPECT_EQ(DefaultAttackSkill(1, 2), 10002);
  // The item id overrides the category passed in: 20038 becomes 250 although 3 was given, and
  // 20039 keeps the 3.
  EXPECT_EQ(WeaponKindOf(20038, 3), 250);
  EXPECT_EQ(WeaponKindOf(20039, 3), 3);
}

TEST_F(MainChecks, WeaponClassFlagsByKind) {
  // Motion 1 sets byte 305 only; a kind above 11 always fits; no record never does.
  const int blade = motion_.IndexOfId(kBladeSkill);
  // Five kinds share the blade flag. 12 and 200 pass without any flag because they lie above 11.
  for (uint8_t kind : {1, 2, 3, 6, 8, 12, 200}) EXPECT_TRUE(WeaponFitsSkill(kind, blade)) << +kind;
  for (uint8_t kind : {0, 4, 5, 7, 9, 10, 11}) EXPECT_FALSE(WeaponFitsSkill(kind, blade)) << +kind;
  // Index 0 and one past Count() both stand for a missing motion record and must be refused
  // without reading the table.
  EXPECT_FALSE(WeaponFitsSkill(1, 0));
  EXPECT_FALSE(WeaponFitsSkill(1, motion_.Count() + 1));
}

TEST_F(MainChecks, TeleportRefusalsInTheirOrder) {
  bool event = false, vehicle = false, gathering = false, trading = false;
  SystemFormNeighbours.EventRunning = [&] { return event; };
  SystemFormNeighbours.VehicleInUse = [&] { return vehicle; };
  SystemFormNeighbours.AutoGathering = [&] { return gathering; };
  SystemFormNeighbours.TradeWindowsOpen = [&] { return trading; };
  // The return value reads the other way round from the name: true means that the teleport is
  // refused, false that nothing stands in the way.
  EXPECT_FALSE(CanTeleportNow());
  EXPECT_TRUE(Notices().empty());
  // Each step adds the next reason down: the one shown stays the first.
  struct Step {
    std::function<void()> set;
    TNotice shown;
  };
  // The steps run from the reason checked last to the one checked first, and none is undone. After
  // the third step trade, gathering and fishing all hold and only fishing is shown; after the last
  // all eight hold and the fight wins. Changing the order of the rows would break the expected
  // notices.
  const Step steps[] = {
      {[&] { trading = true; }, {"交易中，無法傳送"_b5, 2000}},
      {[&] { gathering = true; }, {"自動採集中，無法傳送"_b5, 2000}},
      {[&] { player.Fishing = 1; }, {"釣魚中，無法傳送"_b5, 2000}},
      {[&] { vehicle = true; }, {"交通工具使用中，無法傳送"_b5, 1500}},
      {[&] { player.ItemStall = 1; }, {"擺攤中，無法傳送"_b5, 1500}},
      {[&] { event = true; }, {"執行事件中，無法傳送"_b5, 1500}},
      {[&] { player.SceneId = kNoTeleportScene; }, {"此處無法傳送"_b5, 1500}},
      {[&] { player.InFight = 1; }, {"戰鬥中無法使用"_b5, 1500}},
  };
  for (const Step& step : steps) {
    // Cleared each time, so the comparison also proves that exactly one reason is shown however
    // many hold.
    box.ClearLines();
    step.set();
    EXPECT_TRUE(CanTeleportNow());
    EXPECT_EQ(Notices(), (std::vector<TNotice>{step.shown}));
  }
}

TEST_F(MainChecks, NoTeleportScenes) {
  EXPECT_TRUE(IsNoTeleportScene(kNoTeleportScene));  // the scene record's flag 4
  EXPECT_FALSE(IsNoTeleportScene(10501));
  // 10004, 10065 and 11128 are not among the records the fixture loads, so they are refused by
  // their id and not by flag 4.
  EXPECT_TRUE(IsNoTeleportScene(10004));  // a restricted scene
  EXPECT_TRUE(IsNoTeleportScene(63501));  // a home
  EXPECT_TRUE(IsNoTeleportScene(10065));  // a castle's siege scene
  EXPECT_TRUE(IsNoTeleportScene(11128));  // a castle's surroundings
  EXPECT_TRUE(IsNoTeleportScene(kBattleRoyaleScene));
}

TEST_F(MainChecks, TradeSafetyLockByActionAndTextKind) {
  HudNeighbours.TradeLockLoaded = [] { return true; };
  player.TradeLockSet = 1;
  // Every entry is set, so the later refusal to lock action 0 comes from the range check and not
  // from an unset flag.
  player.TradeLockActions.fill(1);
  const std::string names[] = {"購物"_b5, "交易"_b5, "擺攤"_b5,    "快遞"_b5,
                               "丟棄"_b5, "合成"_b5, "存放物品"_b5};
  // Actions count from 1, hence the index action - 1 into the names.
  for (uint8_t action = 1; action <= 7; ++action) {
    box.ClearLines();
    EXPECT_TRUE(CheckTradeSafetyLock(action, true, 0));
    EXPECT_EQ(Notices(),
              (std::vector<TNotice>{{"請先解開安全鎖才可"_b5 + names[action - 1], 2000}}));
  }
  box.ClearLines();
  // The third argument picks only the wording: 2 names betting for the same drop action, and 9
  // falls back to the general text the mall check uses too. The box is not cleared between the
  // three calls, so their notices are compared in order.
  EXPECT_TRUE(CheckTradeSafetyLock(kLockDrop, true, 2));
  EXPECT_TRUE(CheckTradeSafetyLock(kLockDrop, true, 9));
  EXPECT_TRUE(CheckMallTradeLock(true));
  EXPECT_EQ(Notices(), (std::vector<TNotice>{{"請先解開安全鎖才可下注"_b5, 2000},
                                             {"交易安全鎖上鎖中"_b5, 2000},
                                             {"交易安全鎖上鎖中"_b5, 2000}}));
  box.ClearLines();
  // With notices off the action is still refused; only the text is left out.
  EXPECT_TRUE(CheckTradeSafetyLock(kLockDrop, false, 0));
  EXPECT_FALSE(CheckTradeSafetyLock(0, true, 0));
  EXPECT_FALSE(CheckTradeSafetyLock(8, true, 0));
  EXPECT_TRUE(Notices().empty());
}

TEST_F(MainChecks, TradeSafetyLockLetsGo) {
  // The lock refuses only while four things hold: the window is loaded, TradeLockSet is 1,
  // TradeLockOpen is 0 and the action's own flag is set. Each step below takes one away and puts
  // it back before the next, so every release has a single cause.
  const auto refuses = [] { return CheckTradeSafetyLock(kLockDrop, true, 0); };
  player.TradeLockSet = 1;
  player.TradeLockActions[kLockDrop] = 1;
  EXPECT_FALSE(refuses()) << "no lock window: nothing refused";
  HudNeighbours.TradeLockLoaded = [] { return true; };
  EXPECT_TRUE(refuses());
  player.TradeLockOpen = 1;
  EXPECT_FALSE(refuses()) << "opened for this login";
  player.TradeLockOpen = 0;
  player.TradeLockActions[kLockDrop] = 0;
  EXPECT_FALSE(refuses()) << "the action is not locked";
  player.TradeLockActions[kLockDrop] = 1;
  player.TradeLockSet = 2;
  EXPECT_FALSE(refuses()) << "no password";
  // The earlier refusal left its notice in the box, and the last check expects only one.
  box.ClearLines();
  player.TradeLockSet = 1;
  EXPECT_TRUE(refuses());
  EXPECT_EQ(Notices(), (std::vector<TNotice>{{"請先解開安全鎖才可丟棄"_b5, 2000}}));
}

// The fight's skill choice asks the shared check through its seam: the picker's mode 0
// greys without a word, a choice in mode 1 tells why; a pet fighter's skill learned from its
// equipment passes.
TEST_F(MainChecks, TheFightsSkillChoiceAsksTheSharedChecks) {
  // InstallFightChecks fills both sets of hooks, so both are scoped first and cannot leak into
  // other tests.
  ScopedGlobal<TFightCommandNeighbours> seams{FightCommandNeighbours, {}};
  ScopedGlobal<TItemRuleNeighbours> rules{ItemRuleNeighbours, {}};
  InstallFightChecks();
  TFollowNpc& pet = OutPet(2, kRuleZeroNpc);
  Wield(pet, kSword);
  pet.EquipSkills[4] = kBladeSkill;
  // The fighter is matched to the pet in slot 2 by kind and id. Its own SP is what counts: the pet
  // still has 100 while the fighter is refused with 9 against a cost of 10.
  TFightHum fighter(3);
  fighter.Kind = kKindPet;
  fighter.Id = kRuleZeroNpc;
  struct Case {
    const char* name;
    uint16_t sp;
    uint8_t mode;
    uint8_t result;
    uint16_t skillAfter;
    std::vector<TNotice> notices;
  };
  const Case cases[] = {
      {"learned, SP enough", 100, 1, kSkillUsable, kBladeSkill, {}},
      {"too little SP, greyed", 9, 0, kSkillNoSp, 0, {}},
      {"too little SP, chosen", 9, 1, kSkillNoSp, 0, {{"SP不足無法使用"_b5, 1500}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box.ClearLines();
    fighter.SP = c.sp;
    uint16_t skill = kBladeSkill;
    EXPECT_EQ(FightCommandNeighbours.CheckSkillUsable(fighter, skill, c.mode), c.result);
    EXPECT_EQ(skill, c.skillAfter);
    EXPECT_EQ(Notices(), c.notices);
  }
  EXPECT_TRUE(FightCommandNeighbours.HasLearnedSkill(2, kBladeSkill));
  EXPECT_FALSE(FightCommandNeighbours.HasLearnedSkill(1, kBladeSkill));
  // Emptying the entry takes the permission away, which shows that the equipment skill alone let
  // the earlier cases pass.
  pet.EquipSkills[4] = 0;
  fighter.SP = 100;
  uint16_t forgotten = kBladeSkill;
  // The hook returns an unsigned byte, so -1 arrives as 255; the cast restores the sign for the
  // comparison.
  EXPECT_EQ(static_cast<int8_t>(FightCommandNeighbours.CheckSkillUsable(fighter, forgotten, 0)),
            kSkillNotAllowed);
}

// The ability-forgetting question names, one per line, the learned skills an ability
// lowered by one would cost.
TEST_F(MainChecks, TheForgettingQuestionNamesTheSkillsLost) {
  // Both sets of hooks are filled by InstallFightChecks, so both are scoped, though only the item
  // rules are asked here.
  ScopedGlobal<TItemRuleNeighbours> rules{ItemRuleNeighbours, {}};
  ScopedGlobal<TFightCommandNeighbours> seams{FightCommandNeighbours, {}};
  InstallFightChecks();
  player.Career = 1;
  player.SkillLevels[20].Level = 1;
  player.SkillLevels[21].Level = 1;
  player.Str = 20;
  player.Con = player.Int = player.Wis = player.Agi = 100;
  // Strength is tried at 20 - 1 = 19, too low for 15085, and 11085 is lost along with it. The
  // names are those Skill() builds from the ids, separated by a carriage return.
  EXPECT_EQ(ItemRuleNeighbours.SkillsLostAtStats(1), "S15085\rS11085");
  EXPECT_EQ(ItemRuleNeighbours.SkillsLostAtStats(2), "") << "constitution to spare";
  player.Str = 100;
  EXPECT_EQ(ItemRuleNeighbours.SkillsLostAtStats(1), "");
  EXPECT_EQ(ItemRuleNeighbours.SkillsLostAtStats(6), "") << "no sixth ability";
  player.Str = 0;
  // The lowered value must stop at 0; if it wrapped to a large number, no skill would seem lost.
  EXPECT_EQ(ItemRuleNeighbours.SkillsLostAtStats(1), "S15085\rS11085") << "no point below 0";
}

TEST_F(MainChecks, SkillsLostAtLowerAttributes) {
  // Keys 20..23 learned; the chains of the first two skills follow them.
  for (int key : {20, 21, 22, 23}) player.SkillLevels[static_cast<size_t>(key)].Level = 1;
  TCareerRows rows{};
  // A row is a skill followed by its needs in the five attributes. A skill is lost when one
  // attribute falls below its need; an equal value is enough to keep it.
  rows[0] = {15085, {20, 0, 0, 0, 0}};
  rows[1] = {11057, {0, 30, 0, 0, 5}};
  rows[2] = {11085, {0, 0, 0, 0, 0}};   // no needs: never lost
  rows[3] = {10001, {99, 0, 0, 0, 0}};  // keyless: never counted as learned
  const auto chains = [](uint16_t skill) -> TChainEntry {
    // The chain lists the skill itself and those that go with it, padded with 0. 10001 is included
    // to show that a keyless skill is left out even when a chain names it.
    if (skill == 15085) return {1, 15085, 11085, 15074, 10001, 0};
    if (skill == 11057) return {2, 11057, 0, 0, 0, 0};
    return {};
  };
  TLostSkills lost;
  // 19 is below the 20 that 15085 needs, so its whole chain goes except 10001. 11057 stays, as 30
  // and 5 just meet its needs.
  CollectSkillsLost(rows, chains, {19, 30, 0, 0, 5}, lost);
  EXPECT_EQ(lost.List(), (std::vector<uint16_t>{15085, 11085, 15074}));
  // The same result object is reused, so each call has to start from an empty list; otherwise
  // 15085 would still be in it.
  CollectSkillsLost(rows, chains, {20, 29, 0, 0, 5}, lost);
  EXPECT_EQ(lost.List(), (std::vector<uint16_t>{11057}));
  CollectSkillsLost(rows, chains, {20, 30, 0, 0, 5}, lost);
  EXPECT_TRUE(lost.List().empty());
  player.SkillLevels[21].Level = 0;  // 11085 not learned: left out of the chain
  // An unlearned link does not end the chain: 15074 behind 11085 is still lost. 11057 goes as well
  // because the fifth attribute, 0, is below 5. The result follows the order of the rows.
  CollectSkillsLost(rows, chains, {0, 30, 0, 0, 0}, lost);
  EXPECT_EQ(lost.List(), (std::vector<uint16_t>{15085, 15074, 11057}));
}

TEST_F(MainChecks, SkillsLostThroughTheCareerTables) {
  player.SkillLevels[20].Level = 1;
  player.SkillLevels[21].Level = 1;
  // The first argument is the career and the rest are the attributes. Only the first attribute is
  // low, so the loss comes from it alone.
  EXPECT_EQ(CollectSkillsLostAtStats(1, 10, 100, 100, 100, 100).List(),
            (std::vector<uint16_t>{15085, 11085}));
  // A career without a table gives an empty list, even with every attribute at 0.
  EXPECT_TRUE(CollectSkillsLostAtStats(9, 0, 0, 0, 0, 0).List().empty());
}

TEST_F(MainChecks, BlockingWindowsAndTheServersFlag) {
  EXPECT_FALSE(IsBlockingWindowShown());
  player.PointsShopBusy = 1;
  EXPECT_TRUE(IsBlockingWindowShown());
  // A scene change has to clear the busy flag, or the player would stay blocked.
  player.ResetForScene();
  EXPECT_FALSE(IsBlockingWindowShown());
  // Hooks are added to this list rather than assigned, and one that answers true is enough.
  HudNeighbours.BlockingWindowShown.Add([] { return true; }, "tests");
  EXPECT_TRUE(IsBlockingWindowShown());
}

}  // namespace

}  // namespace main_checks_test
