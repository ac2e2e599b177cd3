// The mini-game windows as the player sees them, against committed golden frames: the
// catch-doll machine's start window with its price, and the machine's own drawing (its two
// JPEG backgrounds and the claw moved off home) over the sample folder's placeholder art. The
// dolls are NPC figures, which need the figure sets and tables of the world: here they have
// no pictures and draw nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/golden_frame.h"
#include "graphics/draw_target.h"
#include "minigames_fixture.h"
#include "samplefolder/sample_folder.h"
#include "shell/DZ_GameGlobals.h"

namespace minigames_test {
namespace {

class MiniGamePictures : public MiniGameFixture {
 protected:
  MiniGamePictures() {
    const samplefolder::TSampleContext context{folder.path(), {}, {}};
    std::string error;
    EXPECT_TRUE(samplefolder::WriteBoxFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteMiniGameFiles(context, &error)) << error;
    h.pictures.LoadBmpFolder("menu\\skins\\default\\", 0, false);
    h.pictures.LoadArchive("pic\\jpeg_01.Jmg");
    h.UseRenderedFont();
  }
  std::vector<uint16_t> Screen() const {
    return std::vector<uint16_t>(h.back.Pixels, h.back.Pixels + 800 * 600);
  }
};

TEST_F(MiniGamePictures, TheCatchDollStartWindowShowsItsPrice) {
  StartCatchDoll(100);
  ASSERT_TRUE(start.Visible);
  h.ClearScreen();
  h.Frame();
  testing_support::ExpectGoldenFrame(Screen(), "catch_doll_start_window", 0xcd8ce690c01120f3);
}

TEST_F(MiniGamePictures, TheMachinesBackgroundsAndItsClawOffHome) {
  StartCatchDoll(100);
  start.ButtonClick(1);
  ASSERT_TRUE(machine.Visible);
  // The claw a few steps right of home: the machine's frame as the manager draws it.
  Doll()->Catcher->SetMove(TCatcher::kRight);
  for (int i = 0; i < 24; ++i) manage.UpdateFrame();
  Doll()->Catcher->SetMove(TCatcher::kRest);
  std::fill(frame.begin(), frame.end(), uint16_t{0xFFFF});
  manage.DrawFrame();
  EXPECT_EQ(Doll()->Catcher->X, TCatcher::kHomeX + 24 * 3);
  EXPECT_EQ(frame[0], 0) << "the back surface is filled black first";
  testing_support::ExpectGoldenFrame(frame, "catch_doll_machine", 0x64cf469f658e7280);
}

}  // namespace
}  // namespace minigames_test
