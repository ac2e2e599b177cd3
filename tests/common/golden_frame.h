#pragma once
// Golden frames: a frame's 64-bit digest compared with the one committed in the test.
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// The FNV-1a digest of 16-bit pixels, each taken low byte first.
uint64_t FrameDigest(const std::vector<uint16_t>& pixels);

// Names a folder where every frame that matches its digest is also written, as <name>.bmp.
inline constexpr const char* kGoldenFramesFolderEnv = "GOLDEN_FRAMES_FOLDER";

// Compares the digest of an 800 x 600 frame with `digest`; on a mismatch the frame is
// written beside the test program as golden_<name>.bmp, to look at. A matching frame is
// written into the folder `kGoldenFramesFolderEnv` names, when it is set.
void ExpectGoldenFrame(const std::vector<uint16_t>& frame, const std::string& name,
                       uint64_t digest);

}  // namespace testing_support
