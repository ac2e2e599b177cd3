#pragma once
// Settings the Linux build takes from the environment (the command line belongs to the
// game's own three parameters).
#include <cstdint>

namespace platform {

// A byte setting: the variable's value when it is a whole number 0..255 (decimal, or hex
// with 0x), else `fallback` (unset, empty, not a number, out of range).
uint8_t ByteSetting(const char* name, uint8_t fallback);
// The same for a whole number 0..65535.
uint16_t WordSetting(const char* name, uint16_t fallback);

}  // namespace platform
