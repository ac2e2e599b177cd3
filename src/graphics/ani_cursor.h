#pragma once
// Animated cursor files (RIFF "ACON"): the header chunk "anih", the optional step rates
// "rate" and step sequence "seq ", and the frames of the list "fram", each a cursor (or
// icon) resource of one bitmap picture with its transparency mask and hot spot. The file
// is untrusted: every size and count is checked against the bytes there are, and a file
// that is cut short or does not agree with itself is refused with a short reason.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cursors.h"

// Bounds of what is read: frames a side, frames and steps a file, pixels a file.
inline constexpr int32_t kAniMaxSide = 256;
inline constexpr uint32_t kAniMaxFrames = 256;
inline constexpr uint32_t kAniMaxSteps = 1024;
inline constexpr int64_t kAniMaxPixels = int64_t{1} << 20;

// A step's time is counted in sixtieths of a second.
inline constexpr uint32_t kAniJiffyMs = 1000 / 60;

// Decodes the file into an animation (frames as straight 0xAARRGGBB pixels); false with the
// reason in `error` when it is refused.
bool ReadAniCursor(std::string_view file, platform::CursorAnimation& out,
                   std::string* error = nullptr);
