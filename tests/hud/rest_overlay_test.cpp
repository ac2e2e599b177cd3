// The inn rest overlay: the bed in the middle of the frame, the player's figure lying on it and
// the letter's three steps on the fake clock.
#include <gtest/gtest.h>

#include <vector>

#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "hud/SleepingPlayer.h"
#include "items/AC_Item.h"

namespace rest_overlay_test {

namespace {

using testing_support::Painting;
using testing_support::ScopedGlobal;
using testing_support::UIHarness;

constexpr uint16_t kBedIcon = 4711;

std::vector<TItemRecord> BedTable() {
  TItemRecord bed;
  bed.Id = kRestBedItem;
  bed.Name = "bed";
  bed.Icon = kBedIcon;
  bed.Width = 1;
  bed.Height = 1;
  TItemRecord other = bed;
  // This record keeps the bed's icon, so a lookup that took the wrong record would still paint the
  // bed's colour. LoadTable relies on the bed coming first.
  other.Id = 100;
  return {bed, other};
}

// Members are built in the order written: h must exist before bedPic adds a picture to it, and
// table and player before g1 and g2 point the globals at them.
class RestOverlayTest : public testing::Test {
 protected:
  RestOverlayTest() {
    player.Id = 500001;
    // Far from any screen centre used here, so a draw that moved the player instead of the
    // overlay's own figure would show.
    player.PosX = 1234;
    player.PosY = 567;
    h.ClearScreen(0);
  }
  TDrawTarget Screen() { return h.back; }
  void LoadTable(bool withBed) {
    std::vector<TItemRecord> records = BedTable();
    if (!withBed) records.erase(records.begin());
    table.Load(datwriters::MakeItemDat(records));
  }

  UIHarness h;
  int32_t bedPic = h.AddSolidPicture(std::to_string(kBedIcon), 34, 34, 0xC08040);
  TFItem table;
  TPlayer player;
  TRestOverlay overlay;
  ScopedGlobal<TFItem*> g1{FItem, &table};
  ScopedGlobal<TPlayer*> g2{g_Player, &player};
};

TEST_F(RestOverlayTest, TheBedFigureAndFirstLetterSitInTheMiddle) {
  LoadTable(true);
  h.clock.Advance(300);
  // The centre of the 800 x 600 frame is (400, 300): the 32 x 32 bed starts 16 left of and above
  // it, the figure sits 10 above and the first letter 26 above.
  overlay.DrawSleepingPlayer(Screen());
  EXPECT_EQ(overlay.RestPhase, 1);
  EXPECT_EQ(overlay.RestBedPic, bedPic);
  EXPECT_EQ(overlay.RestBedRect, (TRect{0, 0, 32, 32}));
  EXPECT_EQ(overlay.Figure->ScreenX, 400);
  EXPECT_EQ(overlay.Figure->ScreenY, 290);
  EXPECT_EQ(overlay.Figure->PosX, 400);
  EXPECT_EQ(overlay.Figure->Id, -1);
  EXPECT_EQ(overlay.Figure->Frame, TRestOverlay::kLyingPose);
  EXPECT_EQ(overlay.LetterPoint, (TPoint{400, 274}));
  EXPECT_DOUBLE_EQ(overlay.LetterScale, 0.2);
  // The bed's 32 x 32 block at (384, 284) and nothing else on the screen around it.
  Painting expected({344, 244, 456, 356}, 0);
  expected.Fill({384, 284, 416, 316}, UIHarness::PixelOf(0xC08040));
  EXPECT_EQ(h.Differences(expected), "");
  // The player's own fields stay his.
  EXPECT_EQ(player.PosX, 1234);
}

TEST_F(RestOverlayTest, TheLetterGrowsAndRisesInThreeStepsThenRests) {
  LoadTable(true);
  struct Step {
    uint32_t advanceMs;
    uint8_t phase;
    TPoint letter;
    double scale;
  } steps[] = {{299, 0, {}, 0},           {1, 1, {400, 274}, 0.2}, {300, 2, {410, 239}, 0.4},
               {300, 3, {425, 184}, 0.7}, {300, 0, {}, 0},         {300, 1, {400, 274}, 0.2}};
  // Each 300 ms moves one phase, 1, 2, 3 and back to 0, which has no letter. Measured from the
  // centre, the letter goes to (0, -26), (10, -61) and (25, -116).
  for (const Step& s : steps) {
    h.clock.Advance(s.advanceMs);
    overlay.DrawSleepingPlayer(Screen());
    EXPECT_EQ(overlay.RestPhase, s.phase) << s.advanceMs;
    EXPECT_DOUBLE_EQ(overlay.LetterScale, s.scale);
    if (s.scale > 0) EXPECT_EQ(overlay.LetterPoint, s.letter);
  }
  // A rest that ends between steps leaves the phase where it stood.
  h.clock.Advance(5000);
  EXPECT_EQ(overlay.RestPhase, 1);
  // Only a draw moves the phase, and by one step however long the gap: 5000 ms holds 16 whole
  // steps, which would lead round to 1 again, not to 2.
  overlay.DrawSleepingPlayer(Screen());
  EXPECT_EQ(overlay.RestPhase, 2);
}

TEST_F(RestOverlayTest, AMissingBedItemFallsBackToTheCornerAndStillDraws) {
  LoadTable(false);
  h.clock.Advance(300);
  overlay.DrawSleepingPlayer(Screen());
  EXPECT_EQ(overlay.RestBedPic, -1);
  EXPECT_EQ(overlay.RestBedRect, (TRect{0, 0, 32, 32}));
  EXPECT_EQ(overlay.LetterPoint, (TPoint{400, 274}));
  EXPECT_EQ(h.CountPixels({0, 0, 800, 600}, UIHarness::PixelOf(0xC08040)), 0);
}

TEST_F(RestOverlayTest, ASmallerTargetCentresOnItsOwnSize) {
  LoadTable(true);
  std::vector<uint16_t> small(200 * 100, 0);
  h.clock.Advance(300);
  // The pitch is in bytes, 200 pixels of 2 bytes. The centre is (100, 50), so the bed's first
  // pixel is at (84, 34).
  overlay.DrawSleepingPlayer({small.data(), 200, 100, 400});
  EXPECT_EQ(overlay.Figure->ScreenX, 100);
  EXPECT_EQ(overlay.Figure->ScreenY, 40);
  EXPECT_EQ(small[34 * 200 + 84], UIHarness::PixelOf(0xC08040));
  EXPECT_EQ(overlay.LetterPoint, (TPoint{100, 24}));
}

}  // namespace

}  // namespace rest_overlay_test
