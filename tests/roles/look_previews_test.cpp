// Which sprite set and picture a look preview draws, and the role image's layers, on a
// recorder in the place of the sets' own drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Human.h"
#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "common/temp_folder.h"
#include "datwriters/dat_writers.h"
#include "items/AC_Item.h"
#include "items/LookPreviews.h"
#include "roles/JK_RoleImage.h"
#include "shell/DZ_Ctrl.h"
#include "shell/PlayerLogin.h"
#include "world/AC_Npc.h"

namespace look_previews_test {

namespace {

using Calls = std::vector<std::string>;

// Replaces LookDrawer with a recorder, so the tests see which sprite set and picture would be
// drawn without drawing. A record reads: set name, picture, frame code, fixed frame, surface mode.
// "008 8084 0 0 0" is picture 8084 of set 008 with the other three at 0.
class LookPreviewsTest : public ::testing::Test {
 protected:
  LookPreviewsTest() {
    CreateRoleShows(0, 0);
    LookDrawer = [this](Trole_show& set, int32_t picture, uint8_t code, uint8_t fixedFrame,
                        uint8_t surfaceMode, THuman&) {
      calls.push_back(set.Name() + " " + std::to_string(picture) + " " + std::to_string(code) +
                      " " + std::to_string(fixedFrame) + " " + std::to_string(surfaceMode));
      // The look functions pass this result on, so a true from them means that a draw was asked
      // for.
      return true;
    };
    // The one NPC in the table. Its portrait number 8100 and picture number 123 differ, so a
    // record shows which of them was used.
    TNpcRecord npc;
    npc.Id = 5000;
    npc.PortraitNumber = 8100;
    npc.PictureNumber = 123;
    npcs.Load(datwriters::MakeNpcDat({npc}));
    FNpc = &npcs;
    FCtrl = &ctrl;
    ctrl.LoggedIn = 1;
  }
  // The globals point at members of this fixture, so they are cleared before those members go. The
  // login data is put back too, as one test changes it.
  ~LookPreviewsTest() override {
    LookDrawer = DrawWithRoleShow;
    FreeRoleShows();
    FNpc = nullptr;
    FCtrl = nullptr;
    FItem = nullptr;
    PlayerLogin() = TPlayerLogin{};
  }

  // Each entry is an id with its slot and picture number. The picture is the same for every body,
  // so the body under test does not matter.
  void LoadItems(const std::vector<std::pair<uint16_t, std::pair<uint8_t, uint16_t>>>& list) {
    std::vector<TItemRecord> records;
    for (const auto& [id, slotAndPicture] : list) {
      TItemRecord r;
      r.Id = id;
      r.Name = "item";
      r.EquipSlot = slotAndPicture.first;
      r.FigureWords.fill(slotAndPicture.second);
      records.push_back(r);
    }
    items.Load(datwriters::MakeItemDat(records));
    FItem = &items;
  }

  testing_support::TempFolder folder{true};
  TFCtrl ctrl;
  TFNpc npcs;
  TFItem items;
  Calls calls;
  THuman figure{-2};
};

TEST_F(LookPreviewsTest, AStaffIdShowsTheStaffLookAtFrameZero) {
  figure.Id = 150;
  // A frame index other than 0, to show that the staff look ignores it.
  figure.FrameIndex = 3;
  EXPECT_TRUE(DrawHumanLook(figure));
  EXPECT_EQ(calls, (Calls{"008 8084 0 0 0"}));
}

TEST_F(LookPreviewsTest, OnTheLoginScreensAGameMasterSeesEveryNpcLookAsTheStaffLook) {
  figure.Id = 5000;
  EXPECT_TRUE(DrawHumanLook(figure));
  // The staff record alone changes nothing: the second call still draws 8100. Only with LoggedIn
  // at 0 as well does the third draw the staff look 8084.
  PlayerLogin().LoginRecordId = 120;
  EXPECT_TRUE(DrawHumanLook(figure));
  ctrl.LoggedIn = 0;
  EXPECT_TRUE(DrawHumanLook(figure));
  EXPECT_EQ(calls, (Calls{"008_1 8100 0 0 0", "008_1 8100 0 0 0", "008 8084 0 0 0"}));
}

TEST_F(LookPreviewsTest, PlayerBodiesUseThePortraitSets) {
  figure.BodyType = 2;
  figure.HeadLook = 3;
  figure.Frame = 2;
  figure.FrameIndex = 1;
  EXPECT_TRUE(DrawHumanLook(figure));
  EXPECT_TRUE(DrawLookPortrait(figure));
  EXPECT_TRUE(DrawLookPortraitScaled(figure));
  // The portrait lies 20 pictures above the look, 3604 and 3624. The scaled portrait is the same
  // picture with surface mode 1.
  EXPECT_EQ(calls, (Calls{"003f 3604 2 1 0", "003f 3624 2 1 0", "003f 3624 2 1 1"}));
}

TEST_F(LookPreviewsTest, ItemFigures) {
  // The last two codes, 7 and 0, have no picture of their own and fall back to 9011.
  const std::pair<int, int32_t> pictures[] = {{3, 9054},  {4, 9053},  {5, 9055},  {26, 9088},
                                              {27, 9089}, {28, 9095}, {29, 9098}, {30, 9099},
                                              {31, 9101}, {32, 9094}, {7, 9011},  {0, 9011}};
  for (auto [code, picture] : pictures) EXPECT_EQ(ItemFigurePicture(code), picture) << code;
  figure.BodyType = 250;
  figure.Id = 1;
  EXPECT_TRUE(DrawHumanLook(figure));
  EXPECT_EQ(calls, (Calls{"009 9011 0 0 0"}));
}

TEST_F(LookPreviewsTest, AnNpcWithoutASpriteSetDrawsNothing) {
  figure.Id = 4999;  // not in the table: no look picture
  EXPECT_FALSE(DrawHumanLook(figure));
  // A body type without a portrait set draws nothing either, in the look or in the portrait.
  figure.BodyType = 7;
  EXPECT_FALSE(DrawHumanLook(figure));
  EXPECT_FALSE(DrawLookPortrait(figure));
  EXPECT_TRUE(calls.empty());
}

TEST_F(LookPreviewsTest, AnNpcFigureIsDrawnAnimatedWithItsPictureNumber) {
  figure.Id = 5000;
  figure.Frame = 13;
  EXPECT_TRUE(DrawNpcLook(figure));
  EXPECT_EQ(figure.HeldFrame, kNoFrame);
  // The picture is 1000 + 123. Frame 13 goes through unchanged, and 255 in the place of the fixed
  // frame leaves the look animated.
  EXPECT_EQ(calls, (Calls{"001 1123 13 255 0"}));
}

class RoleImageTest : public LookPreviewsTest {
 protected:
  RoleImageTest() {
    image.SetSize(100, 130);
    // Head look 2 makes the look layer's picture 2100 + 2 = 2102 in the records below.
    image.Main().HeadLook = 2;
  }
  TJK_RoleImage image;
};

TEST_F(RoleImageTest, EmptyEquipmentDrawsTheBodyAndTheLookLayerAfterTheSlots) {
  image.Main().Frame = 3;
  image.Draw();
  // Frame 3 is drawn as 3 + 8 = 11, while the tests below set 11 and get 11.
  EXPECT_EQ(calls, (Calls{"002 2000 11 255 0", "002h 2102 11 255 0"}));
  EXPECT_EQ(image.Main().ScreenX, 48);
  EXPECT_EQ(image.Main().ScreenY, 122);
}

TEST_F(RoleImageTest, ASlotThreeItemNotAboveTheBaseDrawsNoLayer) {
  // Picture 2000 equals the body's own picture and counts as no layer. 2005 is above it and is
  // drawn one lower, as 2004.
  LoadItems({{10001, {3, 2000}}, {10002, {3, 2005}}});
  image.Main().Frame = 11;
  image.Main().Equip[3].ItemId = 10001;
  image.Draw();
  EXPECT_EQ(calls, (Calls{"002 2000 11 255 0", "002h 2102 11 255 0"}));
  calls.clear();
  image.Main().Equip[3].ItemId = 10002;
  image.Draw();
  EXPECT_EQ(calls, (Calls{"002 2000 11 255 0", "002h 2102 11 255 0", "002w 2004 11 255 0"}));
}

TEST_F(RoleImageTest, SlotOnePicturesFrom233UseTheSecondSet) {
  LoadItems({{20001, {1, 2233}}, {20002, {1, 2232}}, {21001, {2, 2010}}});
  image.Main().Frame = 11;
  image.Main().Equip[1].ItemId = 20001;
  image.Main().Equip[2].ItemId = 21001;
  image.Draw();
  // Slot 1 comes last, over the look layer, and slot 2 comes before it. 2233 is the first picture
  // taken from the second set; 2232 still uses the first.
  EXPECT_EQ(calls, (Calls{"002 2000 11 255 0", "002e 2010 11 255 0", "002h 2102 11 255 0",
                          "002c_1 2233 11 255 0"}));
  calls.clear();
  image.Main().Equip[1].ItemId = 20002;
  image.Draw();
  EXPECT_EQ(calls.back(), "002c 2232 11 255 0");
}

TEST_F(RoleImageTest, ThePortraitFlagDrawsTheSecondFigure) {
  image.Second().BodyType = 2;
  image.PortraitFlag = 1;
  image.Draw();
  // The portrait is drawn after the main figure's layers, so it is the last record.
  EXPECT_EQ(calls.back(), "003f 3601 0 0 0");
}

}  // namespace

}  // namespace look_previews_test
