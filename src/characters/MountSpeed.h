#pragma once
// How fast a mount carries its rider and how quickly its frames turn: a bonus added to the
// rider's move speed (pixels per ms) by the mount's look set, kind byte and NPC id, and the
// frame interval of a ridden pet by its look set, else by its kind byte.
#include <cstdint>

class THuman;

double MountSpeedBonusOf(uint16_t lookSet, uint8_t kind, int32_t npcId);
// A figure on its horse outside a fight rides with its horse's bonus; a pet with its
// owner's (the local player for owner number 0); any other figure has none.
double MountSpeedBonus(const THuman& figure);
uint32_t MountFrameMs(uint16_t lookSet, uint8_t kind);
