// The main form's small services: the volume levels as the mixer's gain, the web strip's
// hit test, the expansion level from the sprite-set file's size, the click marker and the
// developer drawing step's conditions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "form_fixture.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_BmpDecode.h"
#include "picwriters/pic_writers.h"
#include "platform/sdl/sdl_audio.h"
#include "shell/DZ_FormServices.h"

namespace form_services_test {

namespace {

using testing_support::FormTest;
using Trace = std::vector<std::string>;

// The creation empties the mode cursor table; a tool's change keeps the game's screen
// cursor showing.
TEST_F(FormTest, AToolChangeKeepsTheScreenCursor) {
  for (const int32_t entry : form.ModeCursorTable) ASSERT_EQ(entry, -1);
  const int32_t shown = form.Display()->Cursors.Selected();
  form.SetupMouse(5);
  EXPECT_EQ(form.MouseMode, 5);
  EXPECT_EQ(form.ControlCursor, -1);
  EXPECT_EQ(form.Display()->Cursors.Selected(), shown);
  form.SetupMouse(255);
  EXPECT_EQ(form.MouseMode, 255);
}

TEST_F(FormTest, TheVolumeLevelsAreTheApplicationsGain) {
  form.DXSound1 = platform::MakeNullAudioDevice();
  platform::AudioDevice& device = *form.DXSound1;
  form.SetSystemVolume(1);
  EXPECT_NEAR(device.MasterGain(), 0.8, 1e-4);
  device.SetMasterGain(0.5);  // to see whether a call sets it again
  form.SetSystemVolume(2);
  EXPECT_NEAR(device.MasterGain(), 0.8, 1e-4);
  EXPECT_EQ(form.LastVolumeLevel, 2);
  device.SetMasterGain(0.5);
  form.SetSystemVolume(2);
  form.SetSystemVolume(4);
  form.SetSystemVolume(0);
  EXPECT_NEAR(device.MasterGain(), 0.5, 1e-4);
  EXPECT_EQ(form.LastVolumeLevel, 2);
  form.SetSystemVolume(3);
  EXPECT_NEAR(device.MasterGain(), 1.0, 1e-4);
  EXPECT_EQ(form.LastVolumeLevel, 3);
}

TEST(FormServices, TheWebStrip) {
  struct Case {
    int x, y;
    bool on;
  };
  for (const Case c : {Case{48, 576, true}, Case{237, 576, false}, Case{48, 590, false},
                       Case{236, 589, true}, Case{47, 580, false}, Case{100, 575, false}}) {
    EXPECT_EQ(TForm1::CheckBrowser(c.x, c.y), c.on) << c.x << "," << c.y;
  }
}

TEST_F(FormTest, TheExpansionLevelIsTheSizeOfTheFirstSpriteSet) {
  struct Case {
    uint64_t size;
    uint8_t level;
  };
  const std::filesystem::path file = folder.path() / "jma" / "001.jma";
  std::filesystem::create_directories(file.parent_path());
  for (const Case c : {Case{140000000, 2}, Case{139999999, 1}, Case{109999999, 0},
                       Case{207000000, 5}, Case{0, 0}}) {
    // A sparse file: its size without its bytes.
    std::filesystem::resize_file(folder.Write("jma/001.jma", ""), c.size);
    form.CheckExpansionLevel();
    EXPECT_EQ(ExpansionLevel, c.level) << c.size;
    for (uint8_t level = 1; level <= 5; ++level) {
      EXPECT_EQ(ExpansionFlags[level - 1], level == c.level ? 1 : 0) << c.size;
    }
  }
  std::filesystem::remove(file);
  form.CheckExpansionLevel();
  EXPECT_EQ(ExpansionLevel, 0);
  // A pipe in its place counts as no file and does not hold the start-up up.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  form.CheckExpansionLevel();
  EXPECT_EQ(ExpansionLevel, 0);
}

std::string Arrow(uint32_t rgb) {
  return picwriters::MakeBmp24(64, 64, std::vector<uint32_t>(64 * 64, rgb));
}

class ArrowTest : public FormTest {
 protected:
  ArrowTest()
      : FormTest({{"pic/images.Bmg", picwriters::MakeArchive({{"Arrow2.bmp", Arrow(0x200000)},
                                                              {"Arrow3.bmp", Arrow(0x400000)},
                                                              {"Arrow4.bmp", Arrow(0x600000)}})},
                  {"pic/1.bls", picwriters::MakeListFile({"Arrow2", "Arrow3", "Arrow4"})}}) {}
  // The picture the marker shows now, by the colour it left in the frame buffer's middle.
  int Shown() {
    std::fill_n(FrameBuffer, 800 * 600, 0);
    form.MouseArrowPlay();
    for (int n = 2; n <= 4; ++n) {
      if (FrameBuffer[300 * 800 + 400] == PicColorTo565((n - 1) * 0x20, 0, 0, 0)) return n;
    }
    return FrameBuffer[300 * 800 + 400] == 0 ? 0 : -1;
  }
};

TEST_F(ArrowTest, AMarkerStartedLateShowsItsSecondPictureAtOnce) {
  form.Hooks.MapView = [](int32_t& x, int32_t& y) {
    x = 1000;
    y = 2000;
  };
  form.ArrowX = 1400;
  form.ArrowY = 2300;
  form.ArrowActive = 1;
  form.ArrowFrame = 1;
  form.ArrowTime = clock.GetTickCount() - 5000;
  EXPECT_EQ(Shown(), 2);
  // Centred on the marker's point in the view: the picture's corner at (368, 268).
  EXPECT_NE(FrameBuffer[268 * 800 + 368], 0);
  EXPECT_EQ(FrameBuffer[267 * 800 + 368], 0);
  EXPECT_EQ(FrameBuffer[268 * 800 + 367], 0);
  clock.Advance(119);
  EXPECT_EQ(Shown(), 2);
  clock.Advance(1);
  EXPECT_EQ(Shown(), 3);
  clock.Advance(120);
  EXPECT_EQ(Shown(), 4);
  clock.Advance(120);
  EXPECT_EQ(Shown(), 0);  // ended, nothing drawn
  EXPECT_EQ(form.ArrowActive, 0);
  EXPECT_EQ(form.ArrowFrame, 1);
}

TEST_F(FormTest, TheDeveloperDrawingsConditions) {
  struct Case {
    bool testView;
    int accountKind;
    bool hideAreas;
    Trace drawn;
  };
  const std::vector<Case> cases = {
      {true, 2, false, {"map", "areas"}},
      {true, 1, false, {"areas"}},
      {false, 2, true, {}},
      {true, 2, true, {"map"}},
  };
  for (const Case& c : cases) {
    Trace drawn;
    TTestDrawingHooks& test = form.Hooks.TestDrawing;
    test.MapTestView = [&] { return c.testView; };
    test.PlayerAccountKind = [&] { return c.accountKind; };
    test.DrawMapTestViews = [&] { drawn.push_back("map"); };
    test.HideEventAreas = [&] { return c.hideAreas; };
    test.DrawEventAreas = [&] { drawn.push_back("areas"); };
    form.AboutTest();
    EXPECT_EQ(drawn, c.drawn);
  }
}

TEST_F(FormTest, TheEventAreasShowOnlyWhileTheControllerStopsHidingThem) {
  Trace drawn;
  form.Hooks.TestDrawing.DrawEventAreas = [&] { drawn.push_back("areas"); };
  form.AboutTest();
  EXPECT_TRUE(drawn.empty()) << "hidden from the start";
  FCtrl->HideEventAreas = 0;
  form.AboutTest();
  EXPECT_EQ(drawn, Trace{"areas"});
}

}  // namespace

}  // namespace form_services_test
