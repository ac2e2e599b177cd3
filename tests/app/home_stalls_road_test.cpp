// Selling from the own home on the demo road: with the services account's food, a stall and a
// showcase stand in the home (the server's placements, given to the client here); the food
// dropped from the bag on the stall opens the price window, whose price goes out (62/21) and
// comes back as goods on the stall with their label; the food dropped on the showcase is priced
// too and goes into the stall case (62/58 variant 1), which shows the server's record in cells.
// In the neighbour's home (entered through his tent in the town) two goods are bought from his
// stall and a capsule is turned at his capsule machine: the bag and the money change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/golden_frame.h"
#include "datwriters/sample_career_items.h"
#include "housing/CampManage.h"
#include "housing/EggMachineForms.h"
#include "housing/GoodsItems.h"
#include "housing/HL_StallCaseForm.h"
#include "housing/RE_Furniture.h"
#include "housing/TH_StallItemInFurForm.h"
#include "housing/TH_VendingMachine.h"
#include "housing/UtensilManage.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/CY_EquipImage.h"
#include "items/DZ_ThingManage.h"
#include "items/Se_EquipForm2.h"
#include "mapwriters/sample_home.h"
#include "net/DZ_Connect.h"
#include "peer/DemoScript.h"
#include "quests/BK_EventManage.h"
#include "road_input.h"
#include "road_program.h"
#include "roles/SE_SelectCharacter.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/Se_IDPassored.h"
#include "world/CY_Map.h"

namespace home_stalls_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x5A;
constexpr uint16_t kShowcaseNumber = 25;
constexpr uint16_t kCapsuleMachineNumber = 26;

std::string Word(uint16_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

class HomeStallsRoadTest : public road_test::TDemoRoad {
 protected:
  // The services account carries food.
  void IntoTheHome() {
    ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
    ASSERT_NO_FATAL_FAILURE(LogInAs(peer::kDemoServicesAccount, kLoginKey));
    ASSERT_NO_FATAL_FAILURE(EnterTown(1));
    FConnect->SedWholeMessage(
        std::string{'\x14', '\x04', static_cast<char>(peer::kDemoHouseDoorZone), 0});
    ASSERT_TRUE(RunUntil([] {
      return g_Player && g_Player->SceneId == mapwriters::kSampleHomeScene &&
             UtensilManage.PlacedCount == peer::kDemoHomePieces + peer::kDemoServiceHomePieces;
    })) << ::testing::PrintToString(game.Failures());
    ASSERT_TRUE(RunUntil([] {
      return PlayerStores->Bag[datwriters::kSampleBoxFoodSlot].ItemId == datwriters::kSampleBoxFood;
    }));
  }
  // The server places a piece (62/1) on a free cell.
  static void Place(uint16_t number, uint16_t item, int32_t x, int32_t y) {
    FurnitureRecord r;
    r.ItemId = item;
    r.X = x;
    r.Y = y;
    r.Z = 1;
    FConnect->RevMessage(62, std::string(1, '\x01') + Word(number) + r.Bytes());
  }
  static TGdUtensil& Sprite(uint16_t number) {
    return UtensilManage.Utensils[UtensilManage.FindByNumber(number)];
  }
  // The bag's food dragged over a placed piece and let go there.
  void DropFoodOn(uint16_t number) {
    Press(SDL_SCANCODE_I, 'I', SDLK_i, KMOD_LCTRL);
    ASSERT_TRUE(Se_EquipForm2->Visible);
    Frame();
    const TPoint from = road_test::Middle(Se_EquipForm2->Cells[datwriters::kSampleBoxFoodSlot]);
    // The middle of the piece's cell on the floor.
    const TRE_FurnitureMng& grid = *UtensilManage.Grid;
    const FurnitureRecord& r = grid.Record(number);
    const Point3 top = grid.CellToScreen({r.X, r.Y, 1});
    const TPoint onto{top.x - Map->ViewX, top.y + grid.TileHeight / 2 - Map->ViewY};
    Move(from);
    Frame();
    Button(true, from, 1);
    Move(onto);
    Frame();
    Frame();
    Button(false, onto, 1);
    Frame();
  }
};

// The frame with only a window's rectangle kept: the window's skin over nothing.
std::vector<uint16_t> WindowOnly(const std::vector<uint16_t>& frame, TSe_GrBasic& window) {
  std::vector<uint16_t> kept(frame.size(), 0);
  const TPoint at = window.GetScreenPos();
  for (int32_t y = std::max(at.Y, 0); y < std::min(at.Y + window.Height, 600); ++y)
    for (int32_t x = std::max(at.X, 0); x < std::min(at.X + window.Width, 800); ++x)
      kept[static_cast<size_t>(y) * 800 + x] = frame[static_cast<size_t>(y) * 800 + x];
  return kept;
}

TEST_F(HomeStallsRoadTest, FoodOnTheStallIsPricedAndShown) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHome());
  Place(peer::kDemoStallNumber, mapwriters::kSampleStall, 41, 28);
  Frame();
  ASSERT_NO_FATAL_FAILURE(DropFoodOn(peer::kDemoStallNumber));
  TTH_StallItemInFurForm& price = *TH_StallItemInFurForm;
  ASSERT_TRUE(price.Visible) << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(price.Mode, TTH_StallItemInFurForm::kStallMode);
  EXPECT_EQ(price.ItemId, datwriters::kSampleBoxFood);
  price.SetPrice(12345);
  Frame();
  testing_support::ExpectGoldenFrame(WindowOnly(display->LastFrame(), price), "home_price_window",
                                     0x21c8f206e66920ad);
  price.Confirm();
  ASSERT_TRUE(RunUntil([] {
    return UtensilManage.StallGoods[1].GoodsItem == datwriters::kSampleBoxFood;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(UtensilManage.StallGoods[1].Price, 12345);
  EXPECT_EQ(Sprite(peer::kDemoStallNumber).Links[1], 1);
  EXPECT_EQ(StallGoodsItem(1).LabelLine().rfind(FItem->GetName(datwriters::kSampleBoxFood), 0), 0u);
}

TEST_F(HomeStallsRoadTest, FoodInTheShowcaseGoesIntoTheStallCase) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHome());
  Place(kShowcaseNumber, mapwriters::kSampleShowcase, 43, 28);
  Frame();
  const uint8_t count = PlayerStores->Bag[datwriters::kSampleBoxFoodSlot].Count;
  ASSERT_NO_FATAL_FAILURE(DropFoodOn(kShowcaseNumber));
  TTH_StallItemInFurForm& price = *TH_StallItemInFurForm;
  ASSERT_TRUE(price.Visible) << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(price.Mode, TTH_StallItemInFurForm::kShowcaseMode);
  price.SetPrice(500);
  price.Confirm();
  THL_StallCaseForm& stallCase = *HL_StallCaseForm;
  ASSERT_TRUE(stallCase.Visible);
  ASSERT_TRUE(RunUntil([] {
    return g_Player->ShowcaseRecords[1].ItemId == datwriters::kSampleBoxFood;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(g_Player->ShowcaseRecords[1].Count, count);
  EXPECT_EQ(stallCase.Cells[1]->ItemId, datwriters::kSampleBoxFood);
  EXPECT_EQ(stallCase.Cells[1]->Count, std::min<int>(count, kShowcaseCellUnits));
  Frame();
  testing_support::ExpectGoldenFrame(WindowOnly(display->LastFrame(), stallCase),
                                     "home_stall_case_window", 0x9d435aef8d49310f);
  EXPECT_EQ(UtensilManage.ShowcaseGoods[1].GoodsItem, datwriters::kSampleBoxFood);
  EXPECT_EQ(Sprite(kShowcaseNumber).Links[1], 1);
  ASSERT_TRUE(
      RunUntil([] { return PlayerStores->Bag[datwriters::kSampleBoxFoodSlot].Count == 0; }));
}

// The own capsule machine's set-up window: a place filled from the bag (62/31) shows the
// capsule in its cell.
TEST_F(HomeStallsRoadTest, TheOwnCapsuleMachineTakesGoodsIntoItsPlaces) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHome());
  Place(kCapsuleMachineNumber, mapwriters::kSampleCapsuleMachine, 43, 28);
  Frame();
  TTH_SellEggMachineForm& setUp = *TH_SellEggMachineForm;
  setUp.UtensilNumber = kCapsuleMachineNumber;
  setUp.Show();
  ASSERT_TRUE(setUp.Visible);
  EXPECT_EQ(setUp.FirstFreePlace(), 1);
  const uint8_t count = PlayerStores->Bag[datwriters::kSampleBoxFoodSlot].Count;
  setUp.AddItem(1, datwriters::kSampleBoxFoodSlot);
  ASSERT_TRUE(RunUntil([&setUp] { return setUp.PlaceItem(1) == datwriters::kSampleBoxFood; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(setUp.PlaceCount(1), count);
  EXPECT_EQ(setUp.FirstFreePlace(), 2);
  Frame();
  testing_support::ExpectGoldenFrame(WindowOnly(display->LastFrame(), setUp),
                                     "home_capsule_setup_window", 0x53e41127d215b636);
}

// The food in the whole bag.
int FoodInBag() {
  int count = 0;
  for (int slot = 1; slot <= PlayerStores->Bag.kSlots; ++slot) {
    const TThing& cell = PlayerStores->Bag[slot];
    if (cell.ItemId == datwriters::kSampleBoxFood) count += cell.Count;
  }
  return count;
}

TEST_F(HomeStallsRoadTest, TheNeighboursGoodsAreBoughtAndACapsuleTurned) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHome());
  // Back in the town the tents stand; the neighbour's leads into his home.
  FConnect->SedWholeMessage(
      std::string{'\x14', '\x04', static_cast<char>(peer::kDemoHomeDoorZone), 0});
  ASSERT_TRUE(RunUntil([] {
    return g_Player->SceneId == mapwriters::kSampleTownMap && Re_CampManage().Count == 2;
  })) << ::testing::PrintToString(game.Failures());
  const int32_t neighbour = peer::DemoOtherId(peer::kDemoTentOther);
  Re_CampManage().EnterByClick(neighbour);
  ASSERT_NE(EventManage, nullptr);
  EXPECT_EQ(EventManage->EventBusy, 1) << "held until the answer";
  ASSERT_TRUE(RunUntil([neighbour] {
    return g_Player->SceneId == mapwriters::kSampleHomeScene &&
           UtensilManage.OwnerId == neighbour &&
           UtensilManage.StallGoods[1].GoodsItem == datwriters::kSampleBoxFood &&
           UtensilManage.FindByNumber(peer::kDemoNeighbourCapsules) != 0 &&
           Sprite(peer::kDemoNeighbourCapsules).CapsuleState != 0;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(UtensilManage.InOwnHome());
  EXPECT_EQ(EventManage->EventBusy, 0) << "the arrival let go of the click's hold";
  EXPECT_EQ(UtensilManage.VendingGoods[1].GoodsItem, datwriters::kSampleBoxFood);
  EXPECT_EQ(Sprite(peer::kDemoNeighbourCapsules).CapsulePrice, peer::kDemoNeighbourCapsulePrice);

  // The vending machine's window lists his goods with their price. The notice box stays above
  // every window, and the tall vending window reaches up under it: the arrival's notices are
  // let run out first, so that the picture holds the window alone.
  ASSERT_NE(Re_TalkMsgFormPlus_1, nullptr);
  ASSERT_TRUE(RunUntil([] { return !Re_TalkMsgFormPlus_1->Visible; }));
  TTH_VendingmachineForm& vending = *TH_VendingmachineForm;
  vending.UtensilNumber = peer::kDemoNeighbourVending;
  vending.Show();
  Frame();
  ASSERT_TRUE(vending.Visible);
  EXPECT_EQ(vending.Rows[0].ItemId, datwriters::kSampleBoxFood);
  EXPECT_EQ(vending.Rows[0].Price, peer::kDemoNeighbourVendingPrice);
  testing_support::ExpectGoldenFrame(WindowOnly(display->LastFrame(), vending),
                                     "home_vending_window", 0x8786120903a34dad);
  vending.Hide();

  // Two of the stall's goods bought: the goods' click opens the buy window.
  const int64_t money = g_Player->Money;
  const int food = FoodInBag();
  StallGoodsItem(1).Click();
  TTH_BuyitemFOrm& buy = *TH_BuyitemFOrm;
  ASSERT_TRUE(buy.Visible);
  EXPECT_EQ(buy.Mode, TTH_BuyitemFOrm::kStallMode);
  EXPECT_EQ(buy.Available, peer::kDemoNeighbourStallCount);
  buy.QuantityBox->SetText("2");
  Frame();
  testing_support::ExpectGoldenFrame(WindowOnly(display->LastFrame(), buy), "home_buy_window",
                                     0x81d9a2c4343c081b);
  buy.Buy();
  EXPECT_FALSE(buy.Visible);
  ASSERT_TRUE(RunUntil([food] { return FoodInBag() == food + 2; }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(
      RunUntil([money] { return g_Player->Money == money - 2 * peer::kDemoNeighbourStallPrice; }));
  EXPECT_EQ(UtensilManage.StallGoods[1].GoodsCount, peer::kDemoNeighbourStallCount - 2);

  // The capsule machine: its places come with the customer's window, a turn brings one.
  TTH_BuyEggMachineForm& capsules = *TH_BuyEggMachineForm;
  capsules.UtensilNumber = peer::kDemoNeighbourCapsules;
  capsules.Show();
  ASSERT_TRUE(RunUntil([&capsules] {
    return capsules.PlaceItem(10) == datwriters::kSampleBoxFood;
  })) << ::testing::PrintToString(game.Failures());
  Frame();
  testing_support::ExpectGoldenFrame(WindowOnly(display->LastFrame(), capsules),
                                     "home_capsule_window", 0x560169f0aa3d8b59);
  capsules.Turn();
  ASSERT_TRUE(UtensilTalkMsgForm && UtensilTalkMsgForm->Visible);
  UtensilTalkMsgForm->OkClick();
  ASSERT_TRUE(RunUntil([food] { return FoodInBag() == food + 3; }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(RunUntil([money] {
    return g_Player->Money ==
           money - 2 * peer::kDemoNeighbourStallPrice - peer::kDemoNeighbourCapsulePrice;
  }));
}

}  // namespace

}  // namespace home_stalls_road_test
