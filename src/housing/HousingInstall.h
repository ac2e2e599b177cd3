#pragma once
// The homes joining the program: the scene entry's grid and utensil steps, and the seams of
// the lower folders that ask about homes.

// Fills the seams the homes own and adds the scene entry's steps.
void InstallHousing();
// The figures' table of seat utensils follows the manager: their items, map points, picture
// numbers and the home's owner (the seat requests carry it as the home id).
void SyncUtensilSeats();
