// The committed pictures of the golden frames: a frame comes back from its picture pixel for
// pixel, and bytes that are not such a picture come back as nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/golden_frame.h"

namespace golden_picture_test {
namespace {

using testing_support::DecodeFramePng;
using testing_support::EncodeFramePng;

// Every 16-bit colour, then a stripe of one colour: both the widening of the colours and
// the compressor's long runs.
std::vector<uint16_t> EveryColourFrame() {
  std::vector<uint16_t> frame(size_t{800} * 600);
  for (size_t i = 0; i < frame.size(); ++i)
    frame[i] = i < 65536 ? static_cast<uint16_t>(i) : uint16_t{0xF81F};
  return frame;
}

TEST(GoldenPicture, AFrameComesBackFromItsPicturePixelForPixel) {
  const std::vector<uint16_t> frame = EveryColourFrame();
  const std::string png = EncodeFramePng(frame);
  ASSERT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  EXPECT_EQ(DecodeFramePng(png), frame);
  // Pure red widens to full red, as the picture viewer shows it.
  const std::vector<uint16_t> red(size_t{800} * 600, 0xF800);
  const auto back = DecodeFramePng(EncodeFramePng(red));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->front(), 0xF800);
}

TEST(GoldenPicture, BytesThatAreNoFramePictureComeBackAsNothing) {
  const std::string png = EncodeFramePng(EveryColourFrame());
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"the signature alone", png.substr(0, 8)},
      {"cut in the data", png.substr(0, png.size() / 2)},
      {"another size", EncodeFramePng(std::vector<uint16_t>(size_t{40} * 30), 40, 30)},
      {"not a picture", std::string(4096, 'x')},
  };
  for (const auto& c : cases) EXPECT_FALSE(DecodeFramePng(c.bytes)) << c.what;
}

TEST(GoldenPicture, APictureLiesInTheGoldenFolderBesideItsTest) {
  EXPECT_EQ(testing_support::GoldenPicturePath("/src/tests/fight/battle_test.cpp", "battle"),
            std::filesystem::path("/src/tests/fight/golden/battle.png"));
}

}  // namespace
}  // namespace golden_picture_test
