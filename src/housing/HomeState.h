#pragma once
// Where the player stands as far as homes go, for the folders that ask: whose home it is,
// whether it is the player's own, which floor; and the player's home grid itself, made anew
// at every scene entry.
#include <cstdint>

class TRE_FurnitureMng;
class TFItem;

// The player's home grid (set up, with the program's item table).
TRE_FurnitureMng& PlayerHomeGrid();
// Frees the grid and builds a fresh one with the fixed set-up (every scene entry).
void NewPlayerHomeGrid(const TFItem* items);

// The owner of the home shown (0 after a reset).
int32_t HomeOwnerId();
// The player is in a home scene that the player owns.
bool InOwnHome();
// The player is in a home scene on one of the two house floors.
bool OnHouseFloor();
// The player is in a home scene on one of its special floors.
bool OnSpecialFloor();
// Whether `count` more pieces of `itemId` find record slots in the player's home, tried on
// a copy of the grid.
bool HomeRoomFor(int count, uint16_t itemId);
// The home owner's figure in the scene bathes in the utensil `number`.
bool OwnerBathesIn(int32_t ownerId, uint16_t number);
