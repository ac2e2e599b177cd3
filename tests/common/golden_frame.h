#pragma once
// Golden frames: a frame's 64-bit digest compared with the one committed in the test, and the
// picture it stands for committed beside the test, as golden/<name>.png.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

namespace testing_support {

// The FNV-1a digest of 16-bit pixels, each taken low byte first.
uint64_t FrameDigest(const std::vector<uint16_t>& pixels);

// Names a folder where every frame that matches its digest is also written, as <name>.bmp.
inline constexpr const char* kGoldenFramesFolderEnv = "GOLDEN_FRAMES_FOLDER";
// Set to 1, a frame that matches its digest writes its committed picture anew.
inline constexpr const char* kUpdateGoldenEnv = "CLIENT_UPDATE_GOLDEN";

// An 800 x 600 frame of 5-6-5 pixels as an 8-bit RGB PNG, and back. The colours widen by
// repeating their top bits, so a frame comes back from its picture pixel for pixel.
std::string EncodeFramePng(const std::vector<uint16_t>& frame, int width = 800, int height = 600);
// The frame of a picture EncodeFramePng wrote (any filter); nothing for bytes that are not
// an 8-bit RGB PNG of that size.
std::optional<std::vector<uint16_t>> DecodeFramePng(const std::string& bytes, int width = 800,
                                                    int height = 600);

// The committed picture of the golden frame `name` of the test file `testFile`:
// golden/<name>.png in the test file's folder.
std::filesystem::path GoldenPicturePath(const std::filesystem::path& testFile,
                                        const std::string& name);

// Compares the digest of an 800 x 600 frame with `digest`, and the frame with its committed
// picture. On a mismatch the frame drawn and the committed one are written, as
// <name>.actual.png and <name>.expected.png, to the folder the failure names. A matching
// frame is written into the folder `kGoldenFramesFolderEnv` names, when it is set.
void ExpectGoldenFrame(const std::vector<uint16_t>& frame, const std::string& name, uint64_t digest,
                       std::source_location where = std::source_location::current());

}  // namespace testing_support
