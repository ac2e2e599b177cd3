#pragma once
// The HP bar over a figure in a fight: one bar for players and pets, one bar per HP block
// for an NPC whose table record asks for several.
#include <cstdint>
#include <vector>

class THuman;
struct TDrawTarget;

// The fill width (0..40 px) of each bar, the lowest first. `blockSize` 0 or `multiBar` false
// gives one bar of hp over maxHp; otherwise one bar per block, the last holding the rest (a
// full block when nothing is left over). Never more bars than the screen can stack.
std::vector<int32_t> FightHpBarWidths(int32_t hp, int32_t maxHp, uint32_t blockSize, bool multiBar);
// Draws the bars 18 px left of the figure and above its head ("icon_rail2" filled with
// "icon_HP2"), stacked 4 px apart.
void DrawFightHpBar(THuman& figure, const TDrawTarget& target);
