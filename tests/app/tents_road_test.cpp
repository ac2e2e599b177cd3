// Coverings and tents on the demo road: the own home arrives covered (62/14, 62/15); back in
// the town, the scene's two tents stand with their labels, the own tent is packed away (65/2
// answered by 65/4) and the other player's tent is entered (65/1), which leads
// into his home as a visitor. The own home's stair door leads to its first special floor,
// where the item the server laid there is picked up into the bag when the bag has room.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "common/golden_frame.h"
#include "datwriters/sample_tables.h"
#include "graphics/draw_target.h"
#include "housing/CampManage.h"
#include "housing/SpecFloorItems.h"
#include "housing/UtensilManage.h"
#include "items/DZ_ThingManage.h"
#include "mapwriters/sample_home.h"
#include "mapwriters/sample_maps.h"
#include "net/DZ_Connect.h"
#include "peer/DemoScript.h"
#include "quests/BK_EventManage.h"
#include "road_program.h"
#include "shell/DZ_FormServices.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "world/CY_Map.h"

namespace tents_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x5A;

class TentsRoadTest : public road_test::TDemoRoad {
 protected:
  void IntoTheHome(std::string_view account = peer::kDemoAccount) {
    ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
    ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey, account));
    ASSERT_NO_FATAL_FAILURE(EnterTown(1));
    FConnect->SedWholeMessage(
        std::string{'\x14', '\x04', static_cast<char>(peer::kDemoHouseDoorZone), 0});
    ASSERT_TRUE(RunUntil([] {
      return g_Player && g_Player->SceneId == mapwriters::kSampleHomeScene &&
             UtensilManage.WallCoveringItem == mapwriters::kSampleWallCovering;
    })) << ::testing::PrintToString(game.Failures());
  }
};

TEST_F(TentsRoadTest, ACoveredHomeThenTheTentsOfTheTown) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHome());
  EXPECT_EQ(UtensilManage.FloorCoveringItem, mapwriters::kSampleFloorCovering);
  EXPECT_GE(UtensilManage.FloorCoveringPicture, 0);
  EXPECT_EQ(UtensilManage.WallCornerItem, mapwriters::kSampleWallCorner);
  EXPECT_FALSE(UtensilManage.CoveringsOfFrame(Map->ViewX, Map->ViewY).empty())
      << "the covered room is drawn";
  // The coverings alone, floor and walls, over nothing: the room as the sample folder's
  // covering pictures lay it out.
  std::vector<uint16_t> room(800 * 600, 0);
  UtensilManage.DrawCoverings(Map->ViewX, Map->ViewY, TDrawTarget{room.data(), 800, 600, 1600});
  testing_support::ExpectGoldenFrame(room, "covered_room", 0xd32bbb8d44c9016d);

  // Back into the town: the tents of the scene.
  FConnect->SedWholeMessage(
      std::string{'\x14', '\x04', static_cast<char>(peer::kDemoHomeDoorZone), 0});
  ASSERT_TRUE(RunUntil([] {
    return g_Player->SceneId == mapwriters::kSampleTownMap && Re_CampManage().Count == 2;
  })) << ::testing::PrintToString(game.Failures())
      << " scene " << g_Player->SceneId << " tents " << Re_CampManage().Count;
  TRe_CampManage& camps = Re_CampManage();
  const int32_t other = peer::DemoOtherId(peer::kDemoTentOther);
  const uint16_t ownSlot = camps.FindByOwner(g_Player->Id);
  const uint16_t otherSlot = camps.FindByOwner(other);
  ASSERT_NE(ownSlot, 0);
  ASSERT_NE(otherSlot, 0);
  EXPECT_EQ(camps.OwnTentScene, mapwriters::kSampleTownMap);
  EXPECT_EQ(camps.OwnTentItem, mapwriters::kSampleTentItem);
  EXPECT_EQ(camps.Camp(otherSlot)->StyleB, 20);
  // A few frames place the tents on the screen; the own tent carries the player's name.
  for (int i = 0; i < 3; ++i) Frame();
  // Both tents have their pictures in the sample folder's sprite sets.
  EXPECT_GT(camps.Camp(ownSlot)->NameLift, 0) << "the tent item's picture measured in \"009\"";
  for (const uint16_t slot : {ownSlot, otherSlot}) {
    const TRe_Camp& tent = *camps.Camp(slot);
    const TTentLook look = TentLook(TentLookNumber(tent.StyleA, tent.StyleB), TentOwnerView(tent),
                                    ExpansionLevel, mapwriters::kSampleTentPicture);
    Trole_show* set = RoleShow(look.Set);
    ASSERT_NE(set, nullptr) << look.Set;
    EXPECT_TRUE(set->SelectFrame(look.Picture, 0, 0)) << look.Set << " " << look.Picture;
  }
  const std::optional<TTentLabel> own = TentLabel(*camps.Camp(ownSlot));
  ASSERT_TRUE(own);
  EXPECT_EQ(own->Line1, g_Player->Name + "的家"_b5);

  // The own tent packed away, as the bag's use of its item asks.
  camps.PackBagSlot = 7;
  FConnect->SedMessage(65, 2, 0);
  ASSERT_TRUE(RunUntil([&camps] { return camps.Count == 1 && camps.OwnTentItem == 0; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_NE(std::find(written.begin(), written.end(), "41 02 07"), written.end());
  EXPECT_EQ(camps.FindByOwner(g_Player->Id), 0);

  // The other's tent entered: into his home as a visitor.
  camps.RequestEnter(other);
  ASSERT_TRUE(RunUntil([other] {
    return g_Player->SceneId == mapwriters::kSampleHomeScene && UtensilManage.OwnerId == other;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(UtensilManage.InOwnHome());
  EXPECT_EQ(camps.Count, 0) << "the town's tents went with the town";
}

// Up the stair door to the special floor, where the server lays its box; the mouse over the
// box lights it and the press is released on it. The notices shown meanwhile are kept.
class SpecialFloorRoadTest : public TentsRoadTest {
 protected:
  void UpToTheBox(std::string_view account) {
    ASSERT_NO_FATAL_FAILURE(IntoTheHome(account));
    FConnect->SedWholeMessage(
        std::string{'\x14', '\x04', static_cast<char>(peer::kDemoStairDoorZone), 0});
    ASSERT_TRUE(RunUntil([] {
      return g_Player->HomeFloor == peer::kDemoSpecialFloor && MadeSpecFloorItem() &&
             MadeSpecFloorItem()->Owner.Present == 1;
    })) << ::testing::PrintToString(game.Failures());
    EXPECT_EQ(g_Player->SceneId, mapwriters::kSampleHomeScene);
    ASSERT_NE(EventManage, nullptr);
    EXPECT_EQ(EventManage->SceneFileNumber(), mapwriters::kSampleSpecialFloorMap);
    const TGdThingInSpecFloor& item = SpecFloorItem();
    EXPECT_EQ(item.Owner.Item, datwriters::kSampleWoodenBox);
    EXPECT_EQ(item.Owner.Scene, mapwriters::kSampleSpecialFloorMap);
    EXPECT_EQ((TPoint{item.Owner.X, item.Owner.Y}), *SpecFloorSpot(1, peer::kDemoFloorItemSpot));
    ASSERT_EQ(ThingManage->FindItemSlot(datwriters::kSampleWoodenBox, false), 0)
        << "the box is not in the bag before it is picked up";
    NoticeNeighbours.System = [this, box = NoticeNeighbours.System](const std::string& text,
                                                                    int32_t ms) {
      notices.push_back(text);
      if (box) box(text, ms);
    };
  }
  void ClickTheBox() {
    TGdThingInSpecFloor& item = SpecFloorItem();
    Frame();
    ASSERT_GT(item.IconWidth, 0) << "the item's icon is in the sample folder";
    const TPoint over{item.Owner.X - Map->ViewX + item.IconWidth / 2,
                      item.Owner.Y - Map->ViewY + item.IconHeight / 2};
    Click(over, [&item] { EXPECT_EQ(item.FloorItemHover, 1); });
  }
  bool Sent(std::string_view bytes) const {
    return std::find(written.begin(), written.end(), bytes) != written.end();
  }
  std::vector<std::string> notices;
};

// The demo role's bag has no free cell: the box stays where it lies, and nothing is asked.
TEST_F(SpecialFloorRoadTest, AFullBagLeavesTheBoxOnTheFloor) {
  ASSERT_NO_FATAL_FAILURE(UpToTheBox(peer::kDemoAccount));
  ASSERT_EQ(ThingManage->CountFreeSlots(), 0) << "the demo role's bag is full";
  ASSERT_NO_FATAL_FAILURE(ClickTheBox());
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(notices, std::vector<std::string>{"物品欄位已滿"_b5});
  EXPECT_FALSE(Sent("51 01"));
  EXPECT_EQ(SpecFloorItem().Owner.Present, 1);
  EXPECT_TRUE(game.Failures().empty()) << ::testing::PrintToString(game.Failures());
}

// With room in the bag the press picks the box up: 81/1 goes out, 81/2 takes it off the
// floor and the bag's message brings it in.
TEST_F(SpecialFloorRoadTest, TheSpecialFloorsItemPickedUpIntoTheBag) {
  ASSERT_NO_FATAL_FAILURE(UpToTheBox(peer::kDemoFloorAccount));
  TGdThingInSpecFloor& item = SpecFloorItem();
  ASSERT_NO_FATAL_FAILURE(ClickTheBox());
  ASSERT_TRUE(RunUntil([&item] {
    return item.Owner.Present == 0 &&
           ThingManage->FindItemSlot(datwriters::kSampleWoodenBox, false) != 0;
  })) << ::testing::PrintToString(game.Failures())
      << " present " << int{item.Owner.Present} << " notices " << ::testing::PrintToString(notices);
  EXPECT_TRUE(Sent("51 01"));
  EXPECT_TRUE(notices.empty()) << ::testing::PrintToString(notices);
  EXPECT_TRUE(game.Failures().empty()) << ::testing::PrintToString(game.Failures());
}

}  // namespace
}  // namespace tents_road_test
