#pragma once
// How the bag and its tables join the program.
class TForm1;

// Registers the recipe table (creation entry 10), the player's stores with the player
// (entry 27) and the bag manager (entry 39), and the bag's sound.
void InstallItems();
// The loader's bag grid step.
void SetUpItems(TForm1& form);
// Makes the bag's grid (50 cells, stacks of 50) anew.
void CreateItemGrid();
