#pragma once
// The main form's small services' shared state: the installed expansion level and the click
// marker drawn at a walk target. The services themselves are TForm1's.
#include <array>
#include <cstdint>

// 0..5, from the size of jma\001.jma; one flag per level 1..5, at most that level's set.
extern uint8_t ExpansionLevel;
extern std::array<uint8_t, 5> ExpansionFlags;
// The expansion level of a first sprite-set file of `size` bytes.
uint8_t ExpansionLevelOfSize(uint64_t size);

// The click marker: runs while ArrowActive, frames 1..4 each 120 ms; the map point it is
// centred on; the tick of its last frame change and the picture shown.
extern uint8_t ArrowActive;
extern uint8_t ArrowFrame;
extern uint32_t ArrowTime;
extern int32_t ArrowX;
extern int32_t ArrowY;
extern int32_t ArrowPic;
// The marker back to its state before any click (a freed form leaves none behind).
void ClearClickMarker();
