#pragma once
// Built-in game rules: starter equipment and creation bonuses per role model, skill-tree
// rows, rebirth and revive data of partners, partner-only items, hot-spring and training
// scenes, vehicle repair costs, enhancement and potential bonuses. Tables of records keep
// an all-zero record 0 unless said otherwise; read entries whose index comes from a message
// or a data file through TableEntry (support/ConstTable.h) or the lookups below.
#include <array>
#include <cstdint>

#include "support/ConstTable.h"

// By role model 1 to 15: values 1 to 6 are the starter items (0 none), value 2 the weapon.
using TStarterItems = std::array<std::uint16_t, 7>;
extern const TStarterItems StarterEquipment[16];
inline constexpr int StarterWeaponSlot = 2;

// By role model 1 to 15: values 1 to 5 are the bonuses on the five creation attributes.
using TAttributeBonus = std::array<std::uint16_t, 6>;
extern const TAttributeBonus CreationAttributeBonus[16];

// [kind 0..4][tree 0..3][row 0..10][slot 0..5]; kinds 1 to 4, trees 1 to 3, rows 1 to 10
// and slots 1 to 5 hold skill ids, index 0 of each level only zeros.
using TSkillTreeRow = std::array<std::uint16_t, 6>;
using TSkillTrees = std::array<std::array<std::array<TSkillTreeRow, 11>, 4>, 5>;
extern const TSkillTrees SkillTreeRows;

// The row of trees 1 to 3 of skill-tree kind `kind` whose slot 1 is `skillId`; all zero
// when there is none.
TSkillTreeRow SkillTreeRowOf(int kind, int skillId);

// Skills whose level and experience a figure lists, read from entry 3 down to 1.
extern const std::int32_t LevelledSkillIds[4];

struct TRebornEntry {
  std::uint16_t BaseNpcId;
  std::uint16_t RebornNpcId;
  std::uint16_t Extra;
  std::uint16_t MarkId;          // task-table id
  std::uint16_t CutSceneNumber;  // n of "sty\<n>.sty"; 0 none
};

extern const TRebornEntry RebornTable[27];

// The record whose base NPC is `baseNpcId`; all zero when the NPC has no reborn form.
TRebornEntry RebornEntryOf(int baseNpcId);
// The base NPC of a reborn form; 0 when `rebornNpcId` is no reborn form.
int BaseNpcOf(int rebornNpcId);
// The task mark of an NPC found as base or reborn form; 0 when in no record.
int RebornMarkOf(int npcId);

struct TReviveStarCost {
  std::uint16_t NpcId;
  std::uint16_t OtherId;
  std::uint16_t Stars;
};

// By revive class 0 to 50.
extern const TReviveStarCost ReviveStarCosts[51];

// Stars needed to revive a partner of this class; halved (rounded up) for a partner whose
// reborn form's task mark the player holds. 0 for an unknown class.
int ReviveStarCost(int reviveClass, bool halved);

// Item id, then up to four partner NPC ids (0 none).
using TPetItemRestriction = std::array<std::uint16_t, 5>;
extern const TPetItemRestriction PetItemRestrictions[7];
// Equipment id, then two partner NPC ids.
using TPetEquipRestriction = std::array<std::uint16_t, 3>;
extern const TPetEquipRestriction PetEquipRestrictions[2];

// Whether a partner may use the item or wear the equipment: items in no record suit every
// partner; a listed one suits only the record's partners and their reborn forms.
bool PetMayUseItem(int itemId, int npcId);
bool PetMayWearEquip(int itemId, int npcId);

// Entries 1 to 13 are the hot-spring scenes.
extern const std::int32_t HotSpringScenes[14];
bool IsHotSpringScene(int sceneId);

// Rows of training-area scenes (0 = no scene); only row 1 exists.
using TTrainingAreaRow = std::array<std::uint16_t, 9>;
extern const TTrainingAreaRow TrainingAreaScenes[1];
// Whether the scene is in training-area row `row` (counted from 1); never for scene 0.
bool IsTrainingAreaScene(int sceneId, int row = 1);

// Repair cost of vehicle kinds 0 to 22.
extern const std::uint8_t FixTrafficCostTable[23];

// Row stat + 1 holds the bonus of enhancement stat 1 to 5 at levels 1 to 5.
using TEnhanceBonusRow = std::array<std::uint16_t, 5>;
extern const TEnhanceBonusRow EnhanceBonusTable[7];
// Bonus of stat 1 to 5 (attack, defence, magic attack, magic defence, speed) at level 1 to
// 5; 0 outside.
int EnhanceBonus(int stat, int level);

// By potential level 0 to 12.
extern const std::uint16_t PotentialLevelBonus[13];
