#pragma once
// What a player carries around its body in the scene; the operations are members of the
// figure classes (DZ_Player.h, DZ_Human.h), these are their helpers and install function.
#include <string>

// A stall title as stored: at most 14 bytes, never half a character.
std::string StallTitleOf(const std::string& title);

// The scene arrival's effect lights of the player (teleport, GPS) and its light-sequence
// reset, joined to the scene messages' seams.
void InstallPlayerAttachments();
