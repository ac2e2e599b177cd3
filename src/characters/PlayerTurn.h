#pragma once
// Small helpers of the controlled player and of figures that other parts call: the player's
// turn towards a point and the body-type test of the appearance drawing.
#include <cstdint>

class THuman;
class TPlayer;

// The player's turn towards a map point: the direction is folded to the two-direction set
// (upper half left, lower half right) unless the pose group has eight directions, the frame
// becomes group + direction and the group's action runs again from the animation frame it
// showed. A player using a utensil stays as it sits.
void PlayerTurnTowards(TPlayer& player, int32_t x, int32_t y);

// The body-type test of an item on a figure. A figure of no player body passes. With `worn`
// clear: true when `itemId` is not the body type's full costume (2331, 3331, 4331, 5331) or
// `slot` is 3 or above 5. With `worn` set: the item worn in slot 1..6 hides the others or
// stays visible (layer flags 0x10, 0x20); false outside 1..6.
bool BodyTypeItemTest(const THuman& figure, uint16_t itemId, int slot, bool worn);
