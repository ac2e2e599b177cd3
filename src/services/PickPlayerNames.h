#pragma once
// The names a window offers when the player picks another player: the friends first, then the
// organisation's members, each name once; members without an id and the player himself are
// left out.
#include <string>
#include <vector>

std::vector<std::string> PickPlayerNames(bool friends, bool members);
