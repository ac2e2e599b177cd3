// A furniture item of the bag dragged over a house floor: the cell it would stand on follows
// the dragged picture, a wall piece snaps to the wall spot under the mouse and is drawn there
// in its picture for that wall instead of the drag item's own drawing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "graphics/draw_target.h"
#include "housing/HomeDrag.h"
#include "housing/HomeState.h"
#include "housing/housing_fixture.h"
#include "items/se_ItemObject.h"
#include "shell/DZ_GameGlobals.h"

namespace housing_testing {
namespace {

constexpr uint16_t kWallPillar = 39041;
constexpr uint16_t kLetter = 1001;  // no furniture
constexpr uint32_t kUprightRgb = 0x4C8ACC;
constexpr uint32_t kTurnedRgb = 0xCC8A4C;
constexpr uint32_t kIconRgb = 0x2C2CAC;
constexpr int32_t kFrameSide = 1200;

// The player's own grid in the home with the wall pillar's two wall pictures (10 x 10, so
// that one wall position alone holds a mouse point), the wall picture's two pictures and a
// bag icon held by the drag item.
class BagDragTest : public HomeTest {
 protected:
  BagDragTest() {
    TItemRecord letter;
    letter.Id = kLetter;
    letter.Name = "letter";
    items.Load(FurnitureTable({Furniture(kWallPillar, 1, 1, 1, 0, 9020, 9021), letter}));
    NewPlayerHomeGrid(&items);
    UtensilManage.OwnerId = kOwner;
    h.AddSolidPicture("9020", 10, 10, 0x777777);
    h.AddSolidPicture("9021", 10, 10, 0x777777);
    h.AddSolidPicture("9004", 120, 300, kUprightRgb);
    h.AddSolidPicture("9005", 120, 300, kTurnedRgb);
    icon = h.AddSolidPicture("icon", 34, 34, kIconRgb);
    UtensilManage.PictureIndex = [](const std::string& name) {
      return CachePicDB ? CachePicDB->GetPicIndex(name) : -1;
    };
  }
  ~BagDragTest() override { drag.CancelDrag(); }

  // The icon of `item` held with its centre over the centre of `cell`, the mouse at the
  // wall pillar picture's corner of wall position `spot`; the scene's step drawn.
  void DragOver(uint16_t item, std::array<int32_t, 2> cell, std::array<int32_t, 2> spot) {
    drag.CancelDrag();
    drag.PickUp(&cellIcon);
    drag.ItemId = item;
    drag.PicIndex = icon;
    drag.SetSize(34, 34);
    drag.SrcW = 34;
    drag.SrcH = 34;
    const Point3 at = PlayerHomeGrid().CellToScreen({cell[0], cell[1], 1});
    drag.SetPosition(at.x - 17, at.y + 15 - 17);
    drag.Visible = true;
    const Point3 wall = PlayerHomeGrid().CellToScreen({spot[0] + 28, spot[1] + 26, 1});
    h.input.SetMousePos(wall.x - 145, wall.y - 130);
    std::fill(frame.begin(), frame.end(), 0);
    DragOverHome(h.input, target);
  }
  uint16_t FramePixel(const std::array<int32_t, 3>& at) const {
    return frame[static_cast<size_t>(at[1] * kFrameSide + at[0])];
  }

  int32_t icon = -1;
  TSe_ItemImage cellIcon;
  TSe_DragItem drag;
  std::vector<uint16_t> frame = std::vector<uint16_t>(kFrameSide * kFrameSide, 0);
  TDrawTarget target{frame.data(), kFrameSide, kFrameSide, kFrameSide * 2};
  ScopedGlobal<TSe_DragItem*> d0{DragItem, &drag};
};

TEST_F(BagDragTest, ABagPieceTakesTheCellUnderItAndAWallPieceSnapsAndIsDrawnThere) {
  PlayerHomeGrid().AddFurniture(1, Piece(kTable, 33, 33), false);
  struct Row {
    const char* what;
    uint16_t item;
    std::array<int32_t, 2> under;
    std::array<int32_t, 2> spot;
    std::array<int32_t, 3> cell;
    uint8_t side;
    bool wall;
    uint32_t drawn;  // 0: the scene draws nothing, the drag item itself
  };
  const std::vector<Row> rows = {
      {"a stool stays under its picture", kStool, {35, 38}, {6, 0}, {35, 38, 1}, 0, false, 0},
      {"a vase over the table rests on it", kVase, {34, 34}, {6, 0}, {34, 34, 2}, 0, false, 0},
      {"the back wall: upright, at the drop's level",
       kPicture,
       {36, 29},
       {6, 0},
       {34, 27, 1},
       0,
       true,
       kUprightRgb},
      {"the left wall: turned", kPicture, {30, 36}, {0, 8}, {29, 34, 1}, 1, true, kTurnedRgb},
  };
  for (const Row& r : rows) {
    DragOver(r.item, r.under, r.spot);
    EXPECT_EQ(drag.HomeCell, r.cell) << r.what;
    EXPECT_EQ(drag.WallSide, r.side) << r.what;
    EXPECT_EQ(drag.WallPiece, r.wall) << r.what;
    const Point3 screen = PlayerHomeGrid().CellToScreen({r.cell[0], r.cell[1], r.cell[2]});
    EXPECT_EQ(drag.CellScreen, (std::array<int32_t, 3>{screen.x, screen.y, 0})) << r.what;
    const uint16_t expected = r.drawn == 0 ? 0 : testing_support::UIHarness::PixelOf(r.drawn);
    EXPECT_EQ(FramePixel(drag.CellScreen), expected) << r.what;
  }
}

TEST_F(BagDragTest, TheDragItemLeavesTheSnappedWallPieceToTheSceneAndDrawsAnyOtherItself) {
  const uint16_t iconPixel = testing_support::UIHarness::PixelOf(kIconRgb);
  struct Row {
    const char* what;
    uint16_t item;
    bool drawsItself;
  };
  const std::vector<Row> rows = {
      {"a wall piece", kPicture, false},
      {"a stool", kStool, true},
      {"an item that is no furniture", kLetter, true},
  };
  for (const Row& r : rows) {
    DragOver(r.item, {36, 29}, {6, 0});
    h.ClearScreen();
    drag.Render(h.input);
    const TPoint at = drag.GetScreenPos();
    EXPECT_EQ(h.Pixel(at.X + 17, at.Y + 17) == iconPixel, r.drawsItself) << r.what;
  }
  drag.CancelDrag();
  EXPECT_FALSE(drag.WallPiece) << "a new drag starts as no wall piece";
}

TEST_F(BagDragTest, NothingIsSnappedOffTheHouseFloorOrWithoutTheWallPiecesPicture) {
  player.HomeFloor = 2;
  DragOver(kPicture, {36, 29}, {6, 0});
  EXPECT_EQ(drag.HomeCell, (std::array<int32_t, 3>{})) << "a special floor";
  EXPECT_FALSE(drag.WallPiece);

  player.HomeFloor = 0;
  UtensilManage.PictureIndex = nullptr;
  DragOver(kPicture, {36, 29}, {6, 0});
  EXPECT_EQ(drag.HomeCell, (std::array<int32_t, 3>{36, 29, 1})) << "no wall to find";
  EXPECT_FALSE(drag.WallPiece) << "without its picture the drag item draws it";
}

}  // namespace
}  // namespace housing_testing
