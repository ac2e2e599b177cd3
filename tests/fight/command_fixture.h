/*
 * Sets up one battle and holds it at the moment when the player may give a command. The
 * constructor loads the tables and puts them, the bag and the bar behind the game's globals;
 * Fighting then feeds the start and round messages through Receive and empties the recorders. From
 * there a test sets a choice on Acting(), fires it with Click and reads the outcome from sent,
 * lines and sounds. Acting() and Click dereference the acting fighter, so Fighting has to run
 * first.
 */
#pragma once
// A fight with command input open: small skill, motion and item tables, the bag, the
// command bar, and the sounds command input plays recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datwriters/dat_writers.h"
#include "datwriters/motion_writer.h"
#include "fight/CH_MotionSkill.h"
#include "fight/CommandNeighbours.h"
#include "fight/RE_BattleMainForm.h"
#include "fight_fixture.h"
#include "items/DZ_ThingManage.h"
#include "support/big5_literal.h"
#include "world/AC_Skill.h"

namespace testing_support {

inline constexpr uint16_t kPotion = 20010;
inline constexpr uint16_t kSelfSkill = 11001;
inline constexpr uint16_t kRevive = 11002;
inline constexpr uint16_t kHeal = 11003;
inline constexpr uint16_t kSealBarred = 15222;
inline constexpr uint16_t kDearSkill = 11004;
inline constexpr uint16_t kTypedSkill = 11005;
inline constexpr uint16_t kEarthSkill = 17018;

// The key picks the entry of player.SkillLevels that tells whether the skill is learned:
// kTypedSkill has key 9, so SkillLevels[9] counts.
inline TSkillRecord Skill(uint16_t id, uint8_t type, uint8_t effect, uint8_t rule,
                          uint16_t cost = 0, uint16_t key = 0) {
  TSkillRecord s;
  s.Id = id;
  s.Name = "S" + std::to_string(id);
  s.Type = type;
  s.EffectKind = effect;
  s.TargetRule = rule;
  s.SpCost = cost;
  s.Key = key;
  return s;
}

class CommandInputTest : public FightTest {
 protected:
  CommandInputTest()
      : skills_(FSkill, &skillTable_),
        motions_(g_MotionSkill, &motionTable_),
        stores_(PlayerStores, &stores),
        bar_(RE_BattleMainForm, &bar),
        commandNeighbours_(FightCommandNeighbours, TFightCommandNeighbours{}) {
    skillTable_.Load(datwriters::MakeSkillDat({
        Skill(10001, 0, 1, 0),
        Skill(10024, 0, 6, 1),
        Skill(kSelfSkill, 1, 1, 3),
        Skill(kRevive, 1, 8, 1),
        Skill(kHeal, 1, 6, 1),
        Skill(kSealBarred, 1, 1, 0),
        Skill(kDearSkill, 0, 1, 0, 30),
        Skill(kTypedSkill, 2, 1, 0, 0, 9),
        Skill(kEarthSkill, 0, 1, 0),
        Skill(60021, 8, 1, 3),
        Skill(60041, 8, 12, 3),
    }));
    // EXPECT and not ASSERT: gtest's ASSERT macros return from the function and do not compile in
    // a constructor.
    EXPECT_TRUE(motionTable_.LoadBytes(datwriters::MakeSkillDataMbtm(datwriters::SampleMotions())));
    TItemRecord potion;
    potion.Id = kPotion;
    potion.Name = "P";
    potion.EquipSlot = 8;
    potion.Effect1 = 25;
    // The variants copy the potion and change only what their refusal rests on; for 34026 that is
    // the id alone.
    TItemRecord hidden = potion;
    hidden.Id = 20011;
    hidden.Kind = 127;
    TItemRecord barred = potion;
    barred.Id = 34026;
    TItemRecord useless = potion;
    useless.Id = 20012;
    useless.Effect1 = 0;
    TItemRecord scroll = potion;
    scroll.Id = 20013;
    scroll.Category = 24;
    // No skill 9999 is loaded above, so the scroll points at nothing.
    scroll.SkillId = 9999;
    TItemRecord weapon;
    weapon.Id = kWeapon;
    weapon.Name = "W";
    weapon.EquipSlot = 3;
    items.Load(datwriters::MakeItemDat({potion, hidden, barred, useless, scroll, weapon}));
    ctrl.RemoteAddress = "10.0.0.1";
    ctrl.LocalAddress = "10.0.0.2";
    // Below the 30 SP that kDearSkill costs, and enough for the skills that cost 0.
    player.SP = 20;
    FightCommandNeighbours.SoundPlayed = [this](const std::string& file) {
      sounds.push_back(file);
    };
  }

  // The player on (3, 2), two wolves on (2, 2) and (2, 3); with `pet` his pet on (4, 2).
  void Fighting(bool pet = false, int32_t ownHp = 50) {
    std::vector<peer::TFighterSpec> fighters;
    peer::TFighterSpec own = Fighter(2, kOwnId, 3, 2, 3);
    own.HP = ownHp;
    fighters.push_back(own);
    fighters.push_back(Fighter(6, kWolf, 2, 2));
    fighters.push_back(Fighter(6, kWolf, 2, 3));
    if (pet) {
      peer::TFighterSpec p = Fighter(4, kPetNpc, 4, 2);
      p.Owner = kOwnId;
      fighters.push_back(p);
      // ASSERT_NE needs a function returning void, so Fighting has to keep that return type.
      ASSERT_NE(player.PetJoins(kPetNpc), 0);
      player.Pet(1)->SP = 10;
    }
    Receive(peer::FightStartMessage(1, 0, fighters));
    manage.BattleModeReady();
    Receive(peer::CommandRoundMessage());
    // Drops what the start itself caused, so tests can count from zero.
    sent.clear();
    lines.clear();
    sounds.clear();
  }
  TFightHum& At2(int row, int column) { return *At(row, column); }
  TFightHum& Acting() { return *g_FightField->GetActingFighter(); }
  void Click(int row, int column) { Acting().TargetClick(At2(row, column)); }

  TFSkill skillTable_;
  CH_TMotionSkill motionTable_;
  TPlayerStores stores;
  TRE_BattleMainForm bar;
  std::vector<std::string> sounds;

 private:
  // Declared after the objects they point to: members are destroyed in reverse order, so the
  // tables, bag and bar outlive these guards.
  ScopedGlobal<TFSkill*> skills_;
  ScopedGlobal<CH_TMotionSkill*> motions_;
  ScopedGlobal<TPlayerStores*> stores_;
  ScopedGlobal<TRE_BattleMainForm*> bar_;
  ScopedGlobal<TFightCommandNeighbours> commandNeighbours_;
};

}  // namespace testing_support
