#pragma once
// The fight's questions answered by the shared checks and the boxes: whether a skill is
// usable and learned, the victory medal's question, the skills an ability lowered by one
// would cost, and the work windows put away when command input ends.
#include <cstdint>
#include <string>

// The outcome window keeps the medal's bag slot and the player is asked whether the medal
// wins the fight.
void AskVictoryMedal(uint8_t slot);
// The names of the learned skills the player would lose with ability 1..5 (strength,
// constitution, intelligence, wisdom, agility) lowered by one, one per line; empty when none.
std::string SkillsLostAtLoweredAbility(uint8_t ability);
void InstallFightChecks();
