#pragma once
// The item messages of the bag and the player's stores (major 23): the bag list, items
// gained, added, taken and destroyed, the three store lists, items used, gained and deferred
// in bulk, the item sound, and condition, expiry and the server's reference time (23/140).
#include <cstdint>
#include <string>

class TFConnect;

inline constexpr const char* kGainSound = "sound\\wav0152.wav";

// Registers the handlers of 23/5, 6, 7, 8, 15, 26, 36, 43-45, 47-49, 50, 52, 60-62, 68, 100,
// 101 and 140.
void InstallItemMessages(TFConnect& connect);

// The condition update of 23/140 kind 1 for a place of the player's items (1 the bag): true
// when a thing there took it.
bool ApplyItemCondition(uint8_t place, uint8_t slot, uint8_t pet, uint32_t value);

// The name a gained item is shown with: "+" and the forging level after equipment of slots
// 1..5.
std::string GainedItemName(uint16_t itemId, uint8_t forgeLevel);
