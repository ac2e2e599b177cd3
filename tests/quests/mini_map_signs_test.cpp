#include <gtest/gtest.h>

#include "common/ui_harness.h"
#include "event_fixture.h"
#include "quests/CH_MiniMapForm.h"

namespace mini_map_signs_test {

namespace {

using testing_support::AddDoor;
using testing_support::NewScene;
using testing_support::Painting;
using testing_support::UIHarness;

constexpr uint32_t kMapColour = 0x305030, kSignColour = 0xF80000, kDoorColour = 0x0000F8;

// The town's world mini-map (150 x 120 for a map of 3,000 x 2,400: scale 20) with doors
// carrying signs 2 and 3 and a door without a sign.
class MiniMapSignsTest : public testing_support::EventTest {
 protected:
  MiniMapSignsTest() {
    ui_.AddSolidPicture("10001_Mini_Form", 150, 120, kMapColour);
    ui_.AddSolidPicture("Icon_Sign_2", 8, 8, kSignColour);
    ui_.AddSolidPicture("Icon_Sign_3", 6, 6, kDoorColour);
    Map->Width = 3000;
    Map->Height = 2400;
    TRE_Scene scene = NewScene();
    AddDoor(scene, 11, 6, 11, 6, 0).SignNumber = 2;
    AddDoor(scene, 61, 101, 61, 101, 0).SignNumber = 3;  // (1200, 2000): band 8
    AddDoor(scene, 30, 30, 30, 30, 0);
    LoadScene(scene);
  }

  UIHarness ui_;
};

TEST_F(MiniMapSignsTest, TheWorldMapShowsTheSignsOfTheDoorsAtTheirScaledPoints) {
  CH_TMiniMapForm_World& world = ui_.AddWindow<CH_TMiniMapForm_World>();
  world.ShowScene(10001);
  ASSERT_EQ(world.Scale, 20);
  ui_.ClearScreen();
  ui_.Frame();
  Painting expected(Bounds(650, 38, 150, 120), UIHarness::PixelOf(kMapColour));
  // (200, 100): x 200 div 20 + 650 - 3 = 657, y 100 div 20 + 38 + round(0.1) - 6 = 37; the
  // sign's 8 x 8 centred on it.
  expected.Fill(Bounds(653, 33, 8, 8), UIHarness::PixelOf(kSignColour));
  // (1200, 2000): x 60 + 647 = 707, y 100 + 38 + round(6.67) - 8 = 137.
  expected.Fill(Bounds(704, 134, 6, 6), UIHarness::PixelOf(kDoorColour));
  // The buttons' pictures are missing here: nothing drawn for them.
  EXPECT_EQ(ui_.Differences(expected), "");
}

}  // namespace

}  // namespace mini_map_signs_test
