/*
 * Keeps the fixed game data in constant tables and answers questions about them by search or by
 * index. Tables with a zero record in front are searched from record 1 on, so that the blank
 * record is not taken for a hit. The partner checks join two tables: a restriction record names
 * the admitted NPCs, and RebornTable leads a reborn form back to its base. The tables are constant
 * and no lookup keeps state, so calls need no order.
 */
#include "support/GameRules.h"

#include <algorithm>

namespace {

// Whether `npcId` or the base of which it is the reborn form is among `ids` (0 = none).
template <std::size_t N>
bool SuitsPartner(const std::array<std::uint16_t, N>& record, int npcId) {
  if (npcId == 0) return false;
  // This is 0 for an NPC that is not a reborn form. The test for `id != 0` below keeps that 0 from
  // matching a record's unused places.
  const int base = BaseNpcOf(npcId);
  // The search starts past value 0, which is the item id and not an NPC. Reborn 31025 has base
  // 14162, so it passes for item 27003, which lists only 14162 and 17999.
  return std::any_of(record.begin() + 1, record.end(),
                     [&](std::uint16_t id) { return id != 0 && (id == npcId || id == base); });
}

// The first record with the item's id decides. The template takes the record type and the table
// length from the argument, so tables with different numbers of NPC places share this code.
template <typename Record, std::size_t N>
bool PartnerMay(const Record (&table)[N], int itemId, int npcId) {
  // Record 0 would match item id 0 and then refuse every partner.
  for (std::size_t i = 1; i < N; ++i)
    if (table[i][0] == itemId) return SuitsPartner(table[i], npcId);
  return true;
}

// Being constexpr, it lets the table below be filled at compile time; rows not assigned here keep
// their zeros.
constexpr TSkillTrees MakeSkillTreeRows() {
  TSkillTrees rows{};
  // Only these rows of the skill catalogue are known; the others stay empty.
  rows[1][1][1] = {0, 15085, 11085, 15074, 0, 0};
  rows[1][3][1] = {0, 11057, 0, 0, 0, 0};
  rows[4][1][9] = {0, 21401, 11023, 20001, 0, 0};
  return rows;
}

}  // namespace

constinit const TStarterItems StarterEquipment[16] = {
    {0, 0, 0, 0, 0, 0, 0},                  // no model
    {0, 22003, 21002, 0, 0, 24002, 0},      // model 1
    {0, 22001, 21003, 0, 0, 24003, 0},      // model 2
    {0, 22004, 21001, 0, 0, 24001, 0},      // model 3
    {0, 0, 21008, 0, 0, 24008, 0},          // model 4
    {0, 0, 21007, 0, 23002, 24007, 0},      // model 5
    {0, 0, 21004, 0, 0, 24004, 0},          // model 6
    {0, 0, 21005, 0, 0, 24005, 0},          // model 7
    {0, 22002, 21010, 10003, 0, 24010, 0},  // model 8
    {0, 0, 21013, 0, 0, 24013, 0},          // model 9
    {0, 22005, 21006, 0, 23001, 24006, 0},  // model 10
    {0, 22006, 21011, 10004, 0, 24011, 0},  // model 11
    {0, 0, 21012, 0, 0, 24012, 0},          // model 12
    {0, 22007, 21009, 10002, 0, 24009, 0},  // model 13
    {0, 22009, 21014, 18002, 0, 24014, 0},  // model 14
    {0, 22008, 21015, 0, 0, 24015, 0},      // model 15
};

// The values of each row add up to 3, except for the blank row 0 and model 13, which gets nothing.
constinit const TAttributeBonus CreationAttributeBonus[16] = {
    {0, 0, 0, 0, 0, 0},  // no model
    {0, 0, 0, 1, 1, 1},  // model 1
    {0, 0, 0, 1, 0, 2},  // model 2
    {0, 0, 0, 2, 0, 1},  // model 3
    {0, 0, 0, 3, 0, 0},  // model 4
    {0, 2, 0, 0, 0, 1},  // model 5
    {0, 1, 2, 0, 0, 0},  // model 6
    {0, 2, 1, 0, 0, 0},  // model 7
    {0, 0, 0, 1, 2, 0},  // model 8
    {0, 0, 0, 2, 1, 0},  // model 9
    {0, 1, 2, 0, 0, 0},  // model 10
    {0, 0, 0, 2, 0, 1},  // model 11
    {0, 0, 0, 0, 2, 1},  // model 12
    {0, 0, 0, 0, 0, 0},  // model 13
    {0, 1, 1, 1, 0, 0},  // model 14
    {0, 0, 0, 1, 1, 1},  // model 15
};

constinit const TSkillTrees SkillTreeRows = MakeSkillTreeRows();

// Only slot 1 is compared: for kind 4, skill 21401 gives the row of tree 1, row 9, while 11023 in
// slot 2 of that row finds nothing. The row is returned as a copy.
TSkillTreeRow SkillTreeRowOf(int kind, int skillId) {
  // The kind is used as a plain array index below, so it must be checked first. Skill 0 would
  // match the first empty row.
  if (kind < 1 || kind > 4 || skillId == 0) return {};
  for (int tree = 1; tree <= 3; ++tree)
    for (int row = 1; row <= 10; ++row)
      if (SkillTreeRows[kind][tree][row][1] == skillId) return SkillTreeRows[kind][tree][row];
  return {};
}

constinit const std::int32_t LevelledSkillIds[4] = {0, 15993, 15994, 15995};

// Base NPC, reborn NPC, extra, task mark, cut-scene.
constinit const TRebornEntry RebornTable[27] = {
    {0, 0, 0, 0, 0},
    {14156, 31027, 126, 50363, 14061},
    {14081, 31026, 127, 50365, 14062},
    {14162, 31025, 127, 50367, 14063},
    {14175, 31028, 127, 50369, 14064},
    {14615, 31035, 130, 50371, 14065},
    {12068, 31037, 129, 50373, 14066},
    {14609, 31034, 130, 50377, 14068},
    {14230, 31029, 129, 50383, 14096},
    {15689, 31040, 130, 50385, 14108},
    {14548, 31033, 130, 50375, 14067},
    {12095, 31038, 128, 50387, 14120},
    {15657, 31039, 128, 50389, 25112},
    {14274, 31032, 127, 50391, 25123},
    {17999, 31082, 130, 15295, 0},
    {12217, 12218, 130, 15315, 0},
    {14243, 31031, 127, 50433, 12061},
    {12219, 12220, 130, 15363, 0},
    {14242, 31030, 127, 50447, 12111},
    {12222, 12223, 130, 50449, 0},
    {17914, 31036, 127, 50451, 12117},
    {35253, 35834, 127, 50465, 14137},
    {31148, 31153, 127, 16125, 0},
    {31211, 34031, 130, 15377, 0},
    {17162, 31214, 127, 50587, 13010},
    {12148, 12320, 130, 17029, 14145},
    {12149, 12321, 130, 17031, 14146},
};

// Compares base ids only: 14081 gives the record with reborn form 31026, but 31026 itself gives
// the zero record. The bound 27 is the table's length and is repeated in the two lookups below, so
// a new record means changing all three loops and the declaration.
TRebornEntry RebornEntryOf(int baseNpcId) {
  for (int i = 1; i < 27; ++i)
    if (RebornTable[i].BaseNpcId == baseNpcId) return RebornTable[i];
  return {};
}

// The reverse search: 12218 gives 12217, while 12217, being a base itself, gives 0.
int BaseNpcOf(int rebornNpcId) {
  for (int i = 1; i < 27; ++i)
    if (RebornTable[i].RebornNpcId == rebornNpcId) return RebornTable[i].BaseNpcId;
  return 0;
}

// Both forms share one mark, so 14156 and 31027 each give 50363.
int RebornMarkOf(int npcId) {
  for (int i = 1; i < 27; ++i)
    if (RebornTable[i].BaseNpcId == npcId || RebornTable[i].RebornNpcId == npcId)
      return RebornTable[i].MarkId;
  return 0;
}

// NPC, other id, stars.
constinit const TReviveStarCost ReviveStarCosts[51] = {
    {0, 0, 0},           // class 0
    {17162, 13055, 2},   // class 1
    {14156, 13087, 4},   // class 2
    {14162, 13203, 6},   // class 3
    {14081, 13173, 5},   // class 4
    {14609, 13071, 8},   // class 5
    {14175, 13151, 6},   // class 6
    {0, 0, 0},           // class 7
    {12068, 16045, 4},   // class 8
    {14615, 15145, 6},   // class 9
    {14548, 14169, 7},   // class 10
    {14230, 14159, 5},   // class 11
    {12095, 16067, 10},  // class 12
    {17914, 12133, 5},   // class 13
    {14242, 12131, 7},   // class 14
    {14243, 18199, 8},   // class 15
    {14274, 15245, 7},   // class 16
    {15657, 15243, 8},   // class 17
    {0, 0, 0},           // class 18
    {0, 0, 0},           // class 19
    {12148, 17015, 9},   // class 20
    {12149, 17015, 9},   // class 21
    {15689, 14167, 7},   // class 22
    {0, 0, 0},           // class 23
    {0, 0, 0},           // class 24
    {35253, 14205, 5},   // class 25
    {0, 0, 0},           // class 26
    {0, 0, 0},           // class 27
    {0, 0, 0},           // class 28
    {17999, 0, 0},       // class 29
    {12217, 0, 0},       // class 30
    {12219, 0, 0},       // class 31
    {0, 0, 0},           // class 32
    {12222, 0, 0},       // class 33
    {31148, 0, 0},       // class 34
    {0, 0, 0},           // class 35
    {31211, 0, 0},       // class 36
    {0, 0, 0},           // class 37
    {0, 0, 0},           // class 38
    {0, 0, 0},           // class 39
    {0, 0, 0},           // class 40
    {0, 0, 0},           // class 41
    {0, 0, 0},           // class 42
    {0, 0, 0},           // class 43
    {0, 0, 0},           // class 44
    {0, 0, 0},           // class 45
    {0, 0, 0},           // class 46
    {0, 0, 0},           // class 47
    {0, 0, 0},           // class 48
    {0, 0, 0},           // class 49
    {0, 0, 0},           // class 50
};

int ReviveStarCost(int reviveClass, bool halved) {
  const int stars = TableEntry(ReviveStarCosts, reviveClass).Stars;
  // Adding 1 before the integer division rounds odd costs up: 5 stars become 3, 4 become 2, and 0
  // stays 0.
  return halved ? (stars + 1) / 2 : stars;
}

// Naming a base NPC also admits its reborn form through SuitsPartner, but naming a reborn form
// does not admit its base.
constinit const TPetItemRestriction PetItemRestrictions[7] = {
    {0, 0, 0, 0, 0},
    {27003, 14162, 17999, 0, 0},
    {27016, 12095, 12217, 0, 0},
    {27015, 14243, 12219, 0, 0},
    {27010, 14242, 12222, 0, 0},
    {27001, 14156, 31027, 31211, 34031},
    {27000, 17162, 31024, 0, 0},
};

constinit const TPetEquipRestriction PetEquipRestrictions[2] = {
    {0, 0, 0},
    {23222, 14243, 12219},
};

// Item 27015 suits 12220, whose base 12219 is listed, but not 14156. An item in no record passes
// whatever the NPC, even NPC 0.
bool PetMayUseItem(int itemId, int npcId) {
  return PartnerMay(PetItemRestrictions, itemId, npcId);
}

bool PetMayWearEquip(int itemId, int npcId) {
  return PartnerMay(PetEquipRestrictions, itemId, npcId);
}

constinit const std::int32_t HotSpringScenes[14] = {
    0, 11045, 12263, 11089, 12366, 12462, 11140, 12284, 11181, 12139, 13207, 12296, 13264, 12556,
};

bool IsHotSpringScene(int sceneId) {
  // The search skips entry 0, so scene 0 is not reported as a hot spring.
  return std::find(std::begin(HotSpringScenes) + 1, std::end(HotSpringScenes), sceneId) !=
         std::end(HotSpringScenes);
}

// There is no blank record in front here, so row 1 is element 0.
constinit const TTrainingAreaRow TrainingAreaScenes[1] = {
    {13051, 0, 13056, 13057, 13052, 13053, 13054, 13055, 13059},
};

bool IsTrainingAreaScene(int sceneId, int row) {
  // Zeros fill the unused places of a row, so scene 0 would be found there.
  if (sceneId == 0) return false;
  // Widened before the subtraction, which would overflow for the smallest int. Row 0 becomes index
  // -1, outside the table, and so matches no scene.
  const TTrainingAreaRow scenes = TableEntry(TrainingAreaScenes, std::int64_t{row} - 1);
  return std::find(scenes.begin(), scenes.end(), sceneId) != scenes.end();
}

constinit const std::uint8_t FixTrafficCostTable[23] = {
    0, 4, 0, 5, 0, 0, 4, 2, 5, 8, 4, 6, 5, 25, 5, 0, 7, 6, 4, 5, 5, 5, 4,
};

// Two blank rows come first, so stat 1 is at row 2, and level 1 is at column 0.
constinit const TEnhanceBonusRow EnhanceBonusTable[7] = {
    {0, 0, 0, 0, 0},     {0, 0, 0, 0, 0}, {300, 150, 0, 0, 0},  // attack
    {300, 150, 0, 0, 0},                                        // defence
    {300, 150, 0, 0, 0},                                        // magic attack
    {300, 150, 0, 0, 0},                                        // magic defence
    {0, 0, 0, 0, 0},                                            // speed
};

// Stat 1 at level 2 reads row 2, column 1, which is 150; levels 3 to 5 give 0 for each stat.
int EnhanceBonus(int stat, int level) {
  // Widened first: a stat or level from a server message may be any 32-bit value.
  return TableEntry(TableEntry(EnhanceBonusTable, std::int64_t{stat} + 1), std::int64_t{level} - 1);
}

// These are totals, not steps: each of levels 1 to 4 adds 1, then the step grows from 2 at level 5
// to 9 at level 12 (39 + 9 = 48).
constinit const std::uint16_t PotentialLevelBonus[13] = {0,  1,  2,  3,  4,  6, 9,
                                                         13, 18, 24, 31, 39, 48};
