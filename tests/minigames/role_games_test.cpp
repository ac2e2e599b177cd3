// What the role games share: the status row's digits stepped out of their strip, nothing
// below nought, and a strip frame outside its picture drawn nowhere.
#include "minigames/RoleGames.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/draw_target.h"
#include "minigames_fixture.h"
#include "shell/DZ_GameGlobals.h"

namespace minigames_test {
namespace {

// The ten colours all differ, so a single pixel tells which digit was drawn.
class RoleGamesTest : public MiniGameFixture {
 protected:
  // A strip of ten digits, 4 x 2 pixels each, digit d in colour kColours[d].
  RoleGamesTest() {
    std::vector<uint32_t> rgb;
    // The digits are stacked from top to bottom, eight pixels or two rows each: digit 3 fills rows
    // 6 and 7, and ten digits make the 80 pixels of a 4 x 20 picture.
    for (int digit = 0; digit < 10; ++digit)
      for (int i = 0; i < 8; ++i) rgb.push_back(kColours[digit]);
    h.AddPicture("Num_White5_1", 4, 20, rgb);
  }
  // Reads the frame row by row at 800 pixels a row, so (100, 50) is index 40100. There is no
  // bounds check; callers keep to points on the screen.
  uint16_t At(int32_t x, int32_t y) const { return frame[static_cast<size_t>(y) * 800 + x]; }
  static constexpr uint32_t kColours[10] = {0x102030, 0x203040, 0x304050, 0x405060, 0x506070,
                                            0x607080, 0x708090, 0x8090A0, 0x90A0B0, 0xA0B0C0};
};

TEST_F(RoleGamesTest, DigitsStepAStripsWidthApartAndNothingBelowNought) {
  const struct {
    int32_t value;
    std::vector<int> digits;
  } cases[] = {{305, {3, 0, 5}}, {7, {7}}, {0, {0}}, {-12, {0}}};
  for (const auto& c : cases) {
    // Without this the three digits of 305 would still stand when 7 is drawn, and the blank check
    // at x 104 would fail.
    std::fill(frame.begin(), frame.end(), uint16_t{0});
    DrawRoleDigits(FrameTarget(), 100, 50, c.value);
    for (size_t i = 0; i < c.digits.size(); ++i) {
      const int32_t x = 100 + 4 * static_cast<int32_t>(i);
      EXPECT_EQ(At(x, 50), testing_support::UIHarness::PixelOf(kColours[c.digits[i]]))
          << c.value << " digit " << i;
      EXPECT_EQ(At(x + 3, 51), testing_support::UIHarness::PixelOf(kColours[c.digits[i]]));
    }
    // The place after the last digit must be blank: x 112 for 305, and x 104 for -12, which shows
    // as a single 0 with no sign.
    EXPECT_EQ(At(100 + 4 * static_cast<int32_t>(c.digits.size()), 50), 0) << c.value;
    EXPECT_EQ(At(100, 52), 0) << "one digit is a tenth of the strip";
  }
}

TEST_F(RoleGamesTest, AFrameOutsideTheStripIsNotDrawn) {
  // Three frames of three rows each, so 0 to 2 are valid. The picture is solid, so a wrongly
  // accepted frame would leave colour behind.
  const int pic = h.AddSolidPicture("three", 6, 9, 0x336699);
  std::fill(frame.begin(), frame.end(), uint16_t{0});
  for (const int32_t bad : {-1, 3, 100}) DrawRoleFrame(FrameTarget(), pic, bad, 3, 10, 10);
  DrawRoleFrame(FrameTarget(), -1, 0, 3, 10, 10);
  // A strip of no frames has no frame height to divide out, and nothing may be drawn.
  DrawRoleFrame(FrameTarget(), pic, 0, 0, 10, 10);
  EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](uint16_t p) { return p == 0; }));
  // The last valid frame covers rows 10 to 12, which leaves row 13 blank.
  DrawRoleFrame(FrameTarget(), pic, 2, 3, 10, 10);
  EXPECT_EQ(At(10, 10), testing_support::UIHarness::PixelOf(0x336699));
  EXPECT_EQ(At(10, 13), 0) << "a third of the picture";
}

}  // namespace
}  // namespace minigames_test
