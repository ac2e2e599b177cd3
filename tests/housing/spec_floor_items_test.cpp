// The item on a home's special floor: 81/1, 81/2 and 81/4, the owner's pick-up with its
// refusals, and the hit rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "housing/CoveringsInstall.h"
#include "housing/SpecFloorItems.h"
#include "housing/housing_fixture.h"
#include "items/DZ_ThingManage.h"
#include "items/RE_ItemGrid.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"
#include "world/CY_Map.h"

namespace housing_testing {
namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;

constexpr uint16_t kFloorItem = 20001;
constexpr int32_t kFloorVisitor = 600002;

std::string FloorPlace(uint8_t kind, uint8_t spot, int32_t owner) {
  return std::string(1, static_cast<char>(kind)) + Word(kFloorItem) +
         std::string(1, static_cast<char>(spot)) + Long(owner);
}

class SpecFloorTest : public HomeTest {
 protected:
  SpecFloorTest() {
    items.Load(FurnitureTable({PlainItem(kFloorItem, 5)}));
    InstallCoveringMessages(connect);
    SpecFloorItem().ClearItems();
    SpecFloorItem().Owner = {};
    SpecFloorItem().Visitor = {};
    SpecFloorItem().FloorItemHover = 0;
    player.HomeFloor = 3;
    UtensilManage.OwnerId = kOwner;
    // The item's icon, and the world's drawing of the floor's item in each frame (which finds
    // it under the mouse) with the view scrolled down far enough to show the spots.
    // (The cache's first picture, as in the program, is no item's icon.)
    h.AddSolidPicture("first", 1, 1, 0);
    h.AddSolidPicture("700", 32, 32, 0x40A0C0);
    map.ViewY = 200;
    h.drawWorld = [this] { SpecFloorItem().TrackAndDraw(h.input, map.ViewX, map.ViewY, h.back); };
  }
  ~SpecFloorTest() override {
    SpecFloorItem().ClearItems();
    SpecFloorItem().FloorItemHover = 0;
  }

  void Floor(const std::string& fields) { connect.RevMessage(81, fields); }
  // The item of `owner`'s home laid at (372, 635) and drawn in a frame: its icon's size,
  // which the hit test takes, is learnt from its first drawing.
  void LaidAndShown(int32_t owner) {
    Floor(Sub(1, FloorPlace(2, 3, owner)));
    h.Frame();
  }
  // The owner's item lying at (372, 635), the owner standing `dx`, `dy` away from it.
  void ReadyToPick(int32_t dx, int32_t dy) {
    LaidAndShown(kOwner);
    player.PosX = 372 + dx;
    player.PosY = 635 + dy;
  }
  // A point on the item's icon on the screen (the item lies at spot 3 of kind 2).
  TPoint ItemPoint() const { return {372 - map.ViewX + 16, 635 - map.ViewY + 16}; }

  TMap map;
  ScopedGlobal<TMap*> mapGlobal{Map, &map};
  TThingManage bag;
  ScopedGlobal<TThingManage*> bagGlobal{ThingManage, &bag};
  TRE_ItemGrid bagGrid{&items, 50, 50};
  ScopedGlobal<TRE_ItemGrid*> bagGridGlobal{ItemGrid, &bagGrid};
};

TEST_F(SpecFloorTest, AnItemOfTheOwnHomeTakesItsSpot) {
  Floor(Sub(1, FloorPlace(2, 3, kOwner)));
  const TSpecFloorCopy& own = SpecFloorItem().Owner;
  EXPECT_EQ(own.X, 372);
  EXPECT_EQ(own.Y, 635);
  EXPECT_EQ(own.Scene, 10083);
  EXPECT_EQ(own.Item, kFloorItem);
  EXPECT_EQ(own.Present, 1);
  EXPECT_EQ(&SpecFloorItem().InUse(), &own);

  Floor(Sub(2, Long(kOwner)));
  EXPECT_EQ(own.Present, 0);
  Floor(Sub(1, FloorPlace(1, 1, kOwner)));
  EXPECT_EQ(own.X, 622);
  EXPECT_EQ(own.Scene, 10081);
  Floor(Sub(4));
  EXPECT_EQ(own.Present, 0);
}

TEST_F(SpecFloorTest, AVisitorKeepsOnlyTheItemOfTheFloorHeStandsOn) {
  UtensilManage.OwnerId = kFloorVisitor;
  Floor(Sub(1, FloorPlace(2, 1, kFloorVisitor)));
  EXPECT_EQ(SpecFloorItem().Visitor.Present, 1) << "state 3 takes kind 2";
  EXPECT_EQ(SpecFloorItem().Visitor.X, 422);
  EXPECT_EQ(&SpecFloorItem().InUse(), &SpecFloorItem().Visitor);
  Floor(Sub(2, Long(kFloorVisitor)));
  EXPECT_EQ(SpecFloorItem().Visitor.Present, 0);
  player.HomeFloor = 2;
  Floor(Sub(1, FloorPlace(2, 1, kFloorVisitor)));
  EXPECT_EQ(SpecFloorItem().Visitor.Present, 0) << "state 2 ignores kind 2";
}

TEST_F(SpecFloorTest, PlacesWithoutAPositionAreIgnored) {
  for (const std::string& fields :
       {FloorPlace(0, 1, kOwner), FloorPlace(1, 0, kOwner), FloorPlace(3, 1, kOwner),
        FloorPlace(1, 4, kOwner), FloorPlace(9, 1, kOwner),
        FloorPlace(2, 1, kOwner).substr(0, 7)}) {
    Floor(Sub(1, fields));
    EXPECT_EQ(SpecFloorItem().Owner.Present, 0) << testing_support::ToHex(fields);
  }
}

TEST_F(SpecFloorTest, TheOwnerPicksTheItemUpWithinReach) {
  ReadyToPick(170, -170);
  const TPoint at = ItemPoint();
  h.Move(at.X, at.Y);
  h.Frame();
  EXPECT_EQ(SpecFloorItem().FloorItemHover, 1) << "the item is found under the mouse";
  // Two clicks before the next frame (a quick double click): the first asks for the item, the
  // second finds it no longer hovered.
  EXPECT_TRUE(h.LeftClick(at.X, at.Y));
  EXPECT_EQ(SpecFloorItem().FloorItemHover, 0);
  h.LeftClick(at.X, at.Y);
  EXPECT_EQ(sent, (std::vector<std::string>{HexBytes("51 01")}));

  sent.clear();
  for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{171, 0}, {0, -171}}) {
    ReadyToPick(dx, dy);
    h.ClickAt(ItemPoint());
    EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"距離太遠"_b5, 1500}));
  }
  EXPECT_TRUE(sent.empty());
}

TEST_F(SpecFloorTest, RefusalsOfThePickUp) {
  // A visitor is shown the item of the home he visits, at the same spot: his click is refused.
  UtensilManage.OwnerId = kFloorVisitor;
  LaidAndShown(kFloorVisitor);
  ASSERT_EQ(SpecFloorItem().Visitor.Present, 1);
  EXPECT_TRUE(h.ClickAt(ItemPoint()));
  EXPECT_EQ(LastNotice().Text, "非屋主不能撿"_b5);

  UtensilManage.OwnerId = kOwner;
  ReadyToPick(0, 0);
  {
    ScopedGlobal<TRE_ItemGrid*> noRoom{ItemGrid, nullptr};
    h.ClickAt(ItemPoint());
  }
  EXPECT_EQ(LastNotice().Text, "物品欄位已滿"_b5);
  EXPECT_TRUE(sent.empty());
}

TEST_F(SpecFloorTest, AStaffAccountSendsNothing) {
  player.Id = 120;  // a game master's id
  UtensilManage.OwnerId = 120;
  LaidAndShown(120);
  player.PosX = 372;
  player.PosY = 635;
  EXPECT_TRUE(h.ClickAt(ItemPoint()));
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(Notices().empty());
}

TEST_F(SpecFloorTest, TheHitRectangleHoldsItsRightAndBottomEdges) {
  player.SceneId = 63501;
  Floor(Sub(1, FloorPlace(2, 3, kOwner)));
  TSpecFloorCopy& own = SpecFloorItem().Owner;
  SpecFloorItem().IconWidth = 32;
  SpecFloorItem().IconHeight = 32;
  std::vector<uint16_t> pixels(64 * 64);
  const TDrawTarget target{pixels.data(), 64, 64, 64};
  TSe_HInputDevice input;
  struct Row {
    int32_t x, y;
    bool over;
  };
  for (const Row& r : std::vector<Row>{
           {32, 32, true}, {0, 0, true}, {33, 0, false}, {0, 33, false}, {-1, 5, false}}) {
    input.MouseX = r.x;
    input.MouseY = r.y;
    SpecFloorItem().TrackAndDraw(input, own.X, own.Y, target);
    EXPECT_EQ(SpecFloorItem().FloorItemHover, r.over ? 1 : 0) << r.x << "," << r.y;
  }
  player.HomeFloor = 2;
  input.MouseX = input.MouseY = 0;
  SpecFloorItem().FloorItemHover = 0;
  SpecFloorItem().TrackAndDraw(input, own.X, own.Y, target);
  EXPECT_EQ(SpecFloorItem().FloorItemHover, 0) << "shown only on its own floor";
}

}  // namespace
}  // namespace housing_testing
