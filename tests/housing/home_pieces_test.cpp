// What the home's pieces tell the rest of the program: the snow utensil's snow, a visitor's
// view of the owner's bath and training machine, the cursor over occupied furniture, the
// warehouse opened from a piece of another room, the seat's front part over its sitter.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "graphics/draw_target.h"
#include "housing/GoodsItems.h"
#include "housing/HousingInstall.h"
#include "housing/housing_fixture.h"
#include "items/RE_GarageForm.h"

namespace housing_testing {
namespace {

class PiecesTest : public HomeTest {
 protected:
  static constexpr uint16_t kSnowUtensil = 39443;
  static constexpr uint16_t kBath = 39320;
  static constexpr uint16_t kTrainingMachine = 39100;
  static constexpr uint16_t kWarehouse = 39030;
  static constexpr int32_t kVisited = kOwner + 7;

  PiecesTest() {
    TItemRecord bath = Furniture(kBath, 1, 1, 1, 0, 9010, 9011);
    bath.Kind = 112;
    bath.SubIndex = 1;
    items.Load(FurnitureTable({Furniture(kSnowUtensil, 1, 1, 1, 0, 9010, 9011), bath,
                               Furniture(kTrainingMachine, 1, 1, 1, 0, 9010, 9011),
                               Furniture(kWarehouse, 1, 1, 1, 0, 9010, 9011)}));
    grid.StandardSetup(&items);
  }
  ~PiecesTest() override { g_Humans[1].reset(); }

  // The home of `owner`, entered: a stool, a bath and the given extra piece as number 3, all on
  // the house's first floor.
  void Enter(int32_t owner, uint16_t extra = kStool) {
    Dispatch(Sub(4, Long(owner) + Entry(1, Piece(kStool, 30, 30)) + Entry(2, Piece(kBath, 34, 30)) +
                        Entry(3, Piece(extra, 38, 30))));
  }
  // The home's owner as a figure of the scene.
  TPlayers& OwnerFigure() {
    auto figure = std::make_unique<TPlayers>(1);
    figure->Id = kVisited;
    g_Humans[1] = std::move(figure);
    humanManage.TopIndex = 1;
    return *g_Humans[1];
  }
  TGdUtensil& Sprite(uint16_t number) {
    return UtensilManage.Utensils[UtensilManage.FindByNumber(number)];
  }

  THumManage humanManage;
  ScopedGlobal<THumManage*> g0{g_HumManage, &humanManage};
};

TEST_F(PiecesTest, TheSnowUtensilMakesItSnowInItsHome) {
  Enter(kOwner);
  EXPECT_EQ(UtensilManage.HasEffectUtensil(2), 0);
  Enter(kOwner, kSnowUtensil);
  EXPECT_EQ(UtensilManage.HasEffectUtensil(2), 2);
  EXPECT_EQ(UtensilManage.HasEffectUtensil(1), 0) << "only the snow is its effect";
  Dispatch(Sub(2, Word(3)));
  EXPECT_EQ(UtensilManage.HasEffectUtensil(2), 0) << "put away, the snow stops";
}

// Visiting: the bath the owner sits in stays while a removal or a move of it comes; a bath no
// one uses goes as the server says.
TEST_F(PiecesTest, TheBathTheOwnerSitsInStaysUnderTheOwner) {
  Enter(kVisited);
  TPlayers& owner = OwnerFigure();
  owner.Bathing = 1;
  owner.UseUtensil = 2;
  Dispatch(Sub(3, Word(2) + Long(40) + Long(40) + Long(1) + std::string(1, '\0')));
  EXPECT_EQ(grid.GetCellOwner({34, 30, 1}, 0), 2) << "not moved";
  Dispatch(Sub(2, Word(2)));
  EXPECT_NE(UtensilManage.FindByNumber(2), 0) << "not removed";
  EXPECT_TRUE(Notices().empty()) << "a visitor is told nothing";

  owner.Bathing = 0;
  owner.UseUtensil = 0;
  Dispatch(Sub(3, Word(2) + Long(40) + Long(40) + Long(1) + std::string(1, '\0')));
  EXPECT_EQ(grid.GetCellOwner({40, 40, 1}, 0), 2);
  Dispatch(Sub(2, Word(2)));
  EXPECT_EQ(UtensilManage.FindByNumber(2), 0);
}

// The cursor over a piece: the one the player occupies, and the one the visited home's owner
// occupies; in the own home no owner figure is asked about.
TEST_F(PiecesTest, TheCursorKnowsOccupiedFurniture) {
  Enter(kVisited);
  TPlayers& owner = OwnerFigure();
  TGdUtensil& stool = Sprite(1);
  TGdUtensil& bath = Sprite(2);
  EXPECT_FALSE(PlayerOccupiesPiece(&stool));
  EXPECT_FALSE(OwnerOccupiesPiece(&stool));
  player.SeatUtensil = 1;
  EXPECT_TRUE(PlayerOccupiesPiece(&stool));
  EXPECT_FALSE(PlayerOccupiesPiece(&bath));
  owner.UseUtensil = 2;
  EXPECT_TRUE(OwnerOccupiesPiece(&bath));
  EXPECT_FALSE(OwnerOccupiesPiece(&stool));
  EXPECT_FALSE(OwnerOccupiesPiece(&notices)) << "a window is no piece";
  EXPECT_FALSE(OwnerOccupiesPiece(nullptr));
  owner.Id = kOwner;
  Enter(kOwner);
  EXPECT_FALSE(OwnerOccupiesPiece(&Sprite(2))) << "the owner is the player";
}

// The warehouse opened from a piece closes once the piece is on another floor than the player
// or gone; outside a home it is the town's, whatever piece opened it last.
TEST_F(PiecesTest, TheWarehouseOfAnotherRoomCloses) {
  TRe_GarageForm& garage = h.AddWindow<TRe_GarageForm>();
  ScopedGlobal<TRe_GarageForm*> g{Re_GarageForm, &garage};
  Enter(kOwner, kWarehouse);
  struct Row {
    const char* what;
    uint8_t floor;
    uint16_t scene;
    uint16_t number;
    bool closes;
  };
  const std::vector<Row> rows = {
      {"on its floor", 0, 63501, 3, false},
      {"from the other floor", 1, 63501, 3, true},
      {"a number with no piece", 0, 63501, 9, true},
      {"opened by the town's keeper", 0, 1, 0, false},
      {"outside the home", 0, 1, 3, false},
  };
  for (const Row& r : rows) {
    player.HomeFloor = r.floor;
    player.SceneId = r.scene;
    garage.UtensilNumber = r.number;
    garage.Show();
    EXPECT_EQ(WarehouseOutOfRoom(), r.closes) << r.what;
    EXPECT_EQ(garage.Visible, !r.closes) << r.what;
  }
}

// The training machine's bars move while its owner trains on it, as a visitor sees them too;
// they stand still while no one uses it.
TEST_F(PiecesTest, AVisitorSeesTheOwnersTrainingBarsMove) {
  Enter(kVisited, kTrainingMachine);
  TPlayers& owner = OwnerFigure();
  TExhibitFurItem& bars = ExhibitItem();
  bars.BarOffset = 0;
  bars.BarFalling = 0;
  std::vector<uint16_t> frame(800 * 600, 0);
  const TDrawTarget target{frame.data(), 800, 600, 1600};
  const auto draw = [&] {
    h.clock.Advance(10);
    bars.ExhibitKind = 2;
    bars.DrawOn(3, target);
  };
  draw();
  EXPECT_EQ(bars.BarOffset, 0) << "no one trains";
  owner.UseUtensil = 3;
  draw();
  draw();
  EXPECT_EQ(bars.BarOffset, 2);
  owner.UseUtensil = 0;
  draw();
  EXPECT_EQ(bars.BarOffset, 2) << "left where they stood";
}

// The owner training on the machine sees how far the training has come: the progress frame
// under the machine; a visitor does not.
TEST_F(PiecesTest, TheOwnerSeesTheTrainingsProgress) {
  const uint16_t frameColour = testing_support::UIHarness::PixelOf(0x00F800);
  h.AddSolidPicture("Panel_makeThingTimeForm_1", 50, 10, 0x00F800);
  std::vector<uint16_t> frame(800 * 600, 0);
  const TDrawTarget target{frame.data(), 800, 600, 1600};
  TExhibitFurItem& bars = ExhibitItem();
  const auto progressShown = [&] {
    std::fill(frame.begin(), frame.end(), uint16_t{0});
    bars.ExhibitKind = 2;
    bars.ExhibitX = 400;
    bars.ExhibitY = 300;
    bars.DrawOn(3, target);
    return frame[static_cast<size_t>(340 * 800 + 400)] == frameColour;
  };
  Enter(kOwner, kTrainingMachine);
  player.TrainCount = 40;
  EXPECT_FALSE(progressShown()) << "no one trains";
  player.UseUtensil = 3;
  EXPECT_TRUE(progressShown());
  Enter(kVisited, kTrainingMachine);
  OwnerFigure().UseUtensil = 3;
  EXPECT_FALSE(progressShown()) << "a visitor sees the bars only";
}

// A figure on the seat 39025 is covered by the seat's front part, its second picture.
TEST_F(PiecesTest, TheSeatsFrontPartIsDrawnOverItsSitter) {
  Enter(kOwner);
  TGdUtensil& stool = Sprite(1);
  stool.AltPicture = h.AddSolidPicture("front", 40, 20, 0xF80000);
  std::vector<uint16_t> frame(800 * 600, 0);
  const TDrawTarget target{frame.data(), 800, 600, 1600};
  UtensilManage.DrawSeatFront(UtensilManage.FindByNumber(1), 0, 0, target);
  const int32_t x = stool.WorldX - stool.Width / 2;
  const int32_t y = stool.WorldY - stool.Height / 2 + 15;
  ASSERT_TRUE(x >= 0 && x + 40 < 800 && y >= 0 && y + 20 < 600) << x << ", " << y;
  EXPECT_NE(frame[static_cast<size_t>((y + 5) * 800 + x + 5)], 0);
  EXPECT_EQ(frame[static_cast<size_t>((y + 25) * 800 + x + 5)], 0) << "only the front part";

  std::fill(frame.begin(), frame.end(), uint16_t{0});
  stool.AltPicture = -1;
  UtensilManage.DrawSeatFront(UtensilManage.FindByNumber(1), 0, 0, target);
  EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](uint16_t p) { return p == 0; }))
      << "a seat without a front part draws nothing";
}

}  // namespace
}  // namespace housing_testing
