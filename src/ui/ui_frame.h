#pragma once
// The frame time stamp: the tick count in milliseconds taken once at the start of each frame
// step (the shell's frame loop sets it; the UI test harness sets it from its fake clock).
// The toolkit's caret blinking, animations, time-outs and auto-repeat compare it with
// times they stored.
#include <cstdint>

extern uint32_t FrameStamp;
