#pragma once
// The player's small activities with a bag item or a tool: launching the armed item (a
// firework) at a clicked point (23/117), casting the fishing rod into water nearby (23/53)
// and gathering at a map NPC with the tool in hand (23/73), clicked again every 190 s.
#include <cstdint>

class TFConnect;
class THuman;

// A left press in the world with the target cursor, at screen point (x, y).
void LaunchArmedItem(int32_t x, int32_t y);
// The bag's fishing rod in `slot` was used: its refusals in order, else the cast.
void StartFishing(uint8_t slot);
// The player fishes with a bag's rod and uses or right-clicks it again: the fishing stops
// (23/54 goes out).
void StopFishingWithRod();
// A click on a map NPC that offers gathering.
void StartGathering(THuman& npc);
// Once a frame: the NPC is clicked again every 190 s while gathering runs.
void RepeatGathering();

// Registers the requests 23/53 and 23/73.
void InstallPlayerGathering(TFConnect& connect);
