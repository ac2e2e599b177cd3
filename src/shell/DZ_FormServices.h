#pragma once
// The main form's small services' shared state: the installed expansion level. The services
// themselves, and the click marker drawn at a walk target, are TForm1's.
#include <array>
#include <cstdint>

// 0..5, from the size of jma\001.jma; one flag per level 1..5, at most that level's set.
extern uint8_t ExpansionLevel;
extern std::array<uint8_t, 5> ExpansionFlags;
// The expansion level of a first sprite-set file of `size` bytes.
uint8_t ExpansionLevelOfSize(uint64_t size);
