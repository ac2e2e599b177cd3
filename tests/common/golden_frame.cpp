#include "common/golden_frame.h"

#include <gtest/gtest.h>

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

void ExpectGoldenFrame(const std::vector<uint16_t>& frame, const std::string& name,
                       uint64_t digest) {
  const uint64_t hash = FrameDigest(frame);
  if (hash == digest) return;
  const std::string file = "golden_" + name + ".bmp";
  std::ofstream(file, std::ios::binary) << platform::EncodeBmp565(frame.data(), 800, 600, 1600);
  ADD_FAILURE() << name << ": frame digest 0x" << std::hex << hash << ", expected 0x" << digest
                << "; the frame is in " << file;
}

}  // namespace testing_support
