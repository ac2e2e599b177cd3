#include "common/golden_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/display.h"

namespace testing_support {

uint64_t FrameDigest(const std::vector<uint16_t>& pixels) {
  uint64_t hash = 14695981039346656037ull;
  for (const uint16_t pixel : pixels) {
    hash = (hash ^ (pixel & 0xFF)) * 1099511628211ull;
    hash = (hash ^ (pixel >> 8)) * 1099511628211ull;
  }
  return hash;
}

namespace {

void WriteGoldenFrameFile(const std::filesystem::path& file, const std::vector<uint16_t>& frame) {
  std::ofstream(file, std::ios::binary) << platform::EncodeBmp565(frame.data(), 800, 600, 1600);
}

}  // namespace

void ExpectGoldenFrame(const std::vector<uint16_t>& frame, const std::string& name,
                       uint64_t digest) {
  const uint64_t hash = FrameDigest(frame);
  if (hash == digest) {
    // The pictures in the documentation are these frames, kept only when they are the ones
    // the tests hold the program to (scripts/screenshots).
    if (const char* folder = std::getenv(kGoldenFramesFolderEnv)) {
      WriteGoldenFrameFile(std::filesystem::path(folder) / (name + ".bmp"), frame);
    }
    return;
  }
  const std::string file = "golden_" + name + ".bmp";
  WriteGoldenFrameFile(file, frame);
  ADD_FAILURE() << name << ": frame digest 0x" << std::hex << hash << ", expected 0x" << digest
                << "; the frame is in " << file;
}

}  // namespace testing_support
