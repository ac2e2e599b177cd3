/*
 * Puts functions into callback slots of the fight and item code, and holds the two answers that
 * take more than a forwarded call. The medal question stores its bag slot in FightForm1 and leaves
 * the outcome to the two buttons of the box. The ability check works on a copy of the player's
 * five values, so asking changes nothing on the player.
 */
#include "hud/FightChecks.h"

#include <array>

#include "characters/DZ_Player.h"
#include "fight/CommandNeighbours.h"
#include "fight/DZ_Fight.h"
#include "fight/DZ_FightForm1.h"
#include "hud/AllFormManager.h"
#include "hud/MainChecks.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/ItemRuleNeighbours.h"
#include "shell/WindowLists.h"
#include "support/big5_literal.h"
#include "world/AC_Skill.h"

void AskVictoryMedal(uint8_t slot) {
  if (FightForm1 == nullptr || Se_TalkMsgFormPlus == nullptr) return;
  // Stored before the box opens, because the button callbacks below carry no slot.
  FightForm1->MedalSlot = slot;
  Se_TalkMsgFormPlus->ShowQuestion(
      "確定要使用#R勝利金牌/#R,贏得這場勝利嗎?"_b5, true, false,
      [] {
        // Looked up again here, since the window may be gone by the time a button is pressed.
        if (FightForm1 != nullptr) FightForm1->ConfirmMedal();
      },
      [] {
        if (FightForm1 != nullptr) FightForm1->ClearChoice();
      });
}

std::string SkillsLostAtLoweredAbility(uint8_t ability) {
  if (g_Player == nullptr || ability < 1 || ability > 5) return {};
  const TPlayer& p = *g_Player;
  std::array<uint16_t, 5> values = {p.Str, p.Con, p.Int, p.Wis, p.Agi};
  // Ability 3 is index 2: values 10, 8, 12, 7, 9 are checked as 10, 8, 11, 7, 9. A value of 0
  // stays 0 instead of wrapping to 65535.
  uint16_t& lowered = values[static_cast<size_t>(ability - 1)];
  if (lowered > 0) --lowered;
  const TLostSkills lost = CollectSkillsLostAtStats(static_cast<uint8_t>(p.Career), values[0],
                                                    values[1], values[2], values[3], values[4]);
  std::string names;
  for (const uint16_t id : lost.List()) {
    const std::string name = FSkill != nullptr ? FSkill->GetName(id) : std::string();
    if (name.empty()) continue;
    if (!names.empty()) names += '\r';
    names += name;
  }
  return names;
}

void InstallFightChecks() {
  // The picker greys what the check refuses (mode 0) and a choice (mode 1) tells why.
  FightCommandNeighbours.CheckSkillUsable = [](const TFightHum& actor, uint16_t& actionId,
                                               uint8_t mode) {
    return static_cast<uint8_t>(CheckSkillUsable(actor, actionId, mode != 0));
  };
  FightCommandNeighbours.HasLearnedSkill = [](uint8_t petSlot, uint16_t skillId) {
    return HasLearnedSkill(petSlot, skillId);
  };
  FightCommandNeighbours.HideWorkWindows = [] { HideShownWindows(WorkWindows()); };
  ItemRuleNeighbours.AskVictoryMedal = [](uint8_t slot) { AskVictoryMedal(slot); };
  ItemRuleNeighbours.SkillsLostAtStats = [](uint8_t ability) {
    return SkillsLostAtLoweredAbility(ability);
  };
}
