#pragma once
// Using the household utensils of a home: the figure goes to its fixed place beside the
// utensil in the utensil's pose (seats, beds, baths, the sports equipment), and the two
// training utensils train the current pet (standing as the player's spare figure on the
// utensil) or the player itself, up to 100 trainings in the player's own home. The server
// reports a figure training on a sports utensil (23/75).
#include <cstdint>

class TBasePlayer;
class TFConnect;

// The item a placed utensil's piece stands for: a category-42 piece stands for the item its
// record links to.
uint16_t UtensilItemOf(uint16_t itemId);

// Places where a figure stands at a utensil: the offset from the utensil's point and the
// frame, by the utensil's facing (odd picture first), and the action it then starts.
struct TUtensilPlace {
  int32_t Dx = 0;
  int32_t Dy = 0;
  uint8_t Frame = 0;
  uint8_t Action = 0;
  bool Placed = true;           // false: the figure only starts the action where it stands
  bool FirstPoseAfter = false;  // the lying pose leaves the figure in pose group 0
};
// The place of the table for `itemId` at `seat`; false for an item the table has no row for
// (the two training utensils have their own rules).
bool UtensilPlaceOf(uint16_t itemId, bool oddPicture, uint8_t seat, TUtensilPlace& place);

// `figure` uses utensil `number` at `seat` (1 or 2 on two-seat utensils). Answers whether the
// utensil's kind was handled; a refused use holds nothing.
bool UseUtensil(TBasePlayer& figure, int number, uint8_t seat);

// Registers 23/75, a figure training on a sports utensil.
void InstallUtensilUse(TFConnect& connect);
