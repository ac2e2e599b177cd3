#pragma once
// The main form's shared frame state and its private messages, without the form itself: most
// files read only the screen size, the frame picture or the input router, and the form's own
// header pulls in the display, sound, network and loader headers. A file that calls the form
// (Form1->...) includes shell/DZ_Game.h, which includes this one.
#include <atomic>
#include <cstdint>

#include "graphics/draw_target.h"
#include "platform/clock.h"

class TCY_WmgData;
class TForm1;
class TSe_HInputDevice;
class TSe_UIHandler;

// Private messages of the main form.
inline constexpr uint32_t kMsgCloseGame = 0x8001;
inline constexpr uint32_t kMsgFrame = 0x8002;

inline constexpr uint32_t kFramePeriodMs = 30;

// Shared frame state.
extern uint16_t ScreenWidth;
extern uint16_t ScreenHeight;
extern uint16_t HalfScreenWidth;
extern uint16_t HalfScreenHeight;
// The 800 x 600 16-bit picture the world is drawn into each frame (row pitch 1,600 bytes).
extern uint16_t* FrameBuffer;
// FrameBuffer as the drawing calls take it (no pixels while there is none).
TDrawTarget FrameTarget();
// A frozen copy of a frame while a transition or a held picture is shown; null otherwise.
extern uint16_t* StillBuffer;
// The toolkit's input router and window registry, made by the start-up sequence.
extern TSe_HInputDevice* InputDevice;
extern TSe_UIHandler* UIHandler;
// Frame messages posted by the frame clock's thread and frame messages handled.
extern std::atomic<int32_t> FramesPosted;
extern std::atomic<int32_t> FramesDone;
// 1 while the player follows the mouse without the button held.
extern uint8_t HeldWalk;

// The one main form, while it exists.
extern TForm1* Form1;
// The directories of the voice packs Data\odd.dat and Data\odd_d01.dat; null when the file
// is missing.
extern TCY_WmgData* OddWmg;
extern TCY_WmgData* OddD01Wmg;
