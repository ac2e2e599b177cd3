#pragma once
// Small helpers of the controlled player and of figures that other parts call: the player's
// turn towards a point, the body-type test of the appearance drawing and a few lookups.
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

// The look picture of a transformed figure: the client keeps none, so always -1.
int32_t GetTransformLook(const THuman& figure);
// False for the six special NPCs (ids 38001..38006), true for every other figure.
bool IsNotSpecialNpc(const THuman& figure);
// Whether the player has learned skill 14023 (its group is marked in the skill table).
bool HasSkill14023(const TPlayer& player);

// Every pet leaves the player's pet stall (no price offered) and the pet stall window shows
// it.
void ClearPetStalls(TPlayer& player);
// A vehicle figure drawn for its driver: when the rider (the local player, else the scene
// figure of `riderId`, else `fallback`) sits in a vehicle's driver seat, the vehicle takes
// the riding pose and the rider's frame, screen and map points.
void CopyRiderToVehicle(int32_t riderId, THuman& vehicle, THuman* fallback);
