#pragma once
// Which keys are held down at this moment, by Windows virtual-key code. The game asks it
// outside the key events: the keyboard walk every frame, the close question for Alt+F4.
// The SDL window answers from the keyboard's state; without one (headless, tests) the keys
// set here are held.
#include <cstdint>
#include <functional>

namespace platform {

using HeldKeysQuery = std::function<bool(uint16_t VirtualKey)>;

bool KeyHeld(uint16_t VirtualKey);
// Replaces the query (empty: the settable keys below); the previous one is returned.
HeldKeysQuery SetHeldKeysQuery(HeldKeysQuery Query);
// The settable keys: a key set held stays held until released or all are released.
void SetKeyHeld(uint16_t VirtualKey, bool Held);
void ReleaseAllKeys();

}  // namespace platform
