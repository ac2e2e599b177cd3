#pragma once
// Short texts that windows show as names, hints and help lines, and the numeric tables of
// the army windows that go with them. Read entries whose index comes from a message or a
// data file through TableText/TableEntry (support/ConstTable.h) or the lookups below.
#include <cstdint>
#include <string_view>

#include "support/ConstTable.h"

// By career number: 0 none, 1 to 6 the careers, 7 "無" (the name of no career).
extern const std::string_view CareerNames[8];
// Hints of the four style buttons of character creation, button i showing entry i.
extern const std::string_view CreationStyleHints[4];
// By a skill's kind, 1 to 18.
extern const std::string_view SkillKindNames[19];
// By a skill's target count minus one (counts 1 to 8).
extern const std::string_view SkillTargetNames[8];
// By hint region of the character and equipment window, 1 to 16.
extern const std::string_view EquipStatHints[17];
extern const std::string_view FriendListHints[2];
// By control of the options window, 0 to 14.
extern const std::string_view OptionHelpTexts[15];
// By the status byte of the server-status channel, 0 to 3.
extern const std::string_view ServerLoadNames[4];
// The five army resources, in the column order of ArmyUnitCosts.
extern const std::string_view ResourceNames[5];
// Entry 0 labels the state button; entries 1 to 3 set presence state i - 1.
extern const std::string_view PresenceStateNames[4];

inline constexpr int ArmyUnitKindCount = 11;
inline constexpr int ArmyResourceCount = 5;

// Cost of army unit kind k (1 to 11) in resource r (0 to 4) at (k - 1) * 5 + r.
extern const std::int32_t ArmyUnitCosts[ArmyUnitKindCount * ArmyResourceCount];
// Donation item ids; entry j stands for army unit kind j + 5.
extern const std::int32_t ArmyDonationItems[7];
// NPC id of army unit kind n at entry n - 1.
extern const std::int32_t ArmyUnitNpcIds[ArmyUnitKindCount];
// Figure look by row 0 to 3 of the recruit list.
extern const std::int32_t ArmyFigureLooks[4];

// Cost of unit kind `kind` in resource `resource`; 0 when either is out of range.
std::int32_t ArmyUnitCost(int kind, int resource);
// The unit kind (5 to 11) a donated item stands for; 0 for any other item.
int ArmyDonationKind(std::int32_t itemId);
