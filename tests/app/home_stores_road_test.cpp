// The home's stores on the demo road: in the own home a stall, a cupboard, the ice box and a
// two-place bed stand (the server's placements and goods, given to the client here); the
// stall's goods light up under the mouse with their label and one is withdrawn by the owner's
// right click (62/22); a bag item dropped on the cupboard is stored (62/41) and taken back by
// a click (62/42); a pet is laid in the bed (62/43) and taken back (62/44). With the services
// account's food, a piece dropped on the ice box is stored (62/52: 62/57).
// As the stores' account (STORE01), whose home the demo server furnishes with a stall and two
// goods, the display platform with its exhibit, a cupboard, the ice box and a bed: the goods
// light up with their label and the item pop-up, a press lifts them into the drag item and the
// release lays them back, and the owner's right click withdraws one. Walked beside by a click
// on the floor, the cupboard, the ice box and the bed open by a press on them; the HP potion
// goes into the cupboard and comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "datwriters/sample_career_items.h"
#include "datwriters/sample_tables.h"
#include "home_walk.h"
#include "housing/GoodsItems.h"
#include "housing/HomeDrag.h"
#include "housing/RE_Furniture.h"
#include "housing/StoreForms.h"
#include "housing/UtensilManage.h"
#include "hud/Se_PopInfoForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/CY_EquipImage.h"
#include "items/DZ_ThingManage.h"
#include "items/Se_EquipForm2.h"
#include "items/se_ItemObject.h"
#include "mapwriters/sample_home.h"
#include "net/DZ_Connect.h"
#include "peer/DemoScript.h"
#include "road_input.h"
#include "road_program.h"
#include "roles/SE_SelectCharacter.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/Se_IDPassored.h"
#include "ui/Se_HInput.h"
#include "ui/se_RowRecord.h"
#include "world/CY_Map.h"

namespace home_stores_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x5A;
constexpr uint16_t kCupboardNumber = 21;
constexpr uint16_t kIceBoxNumber = 22;
constexpr uint16_t kBedNumber = 23;

std::string Word(uint16_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
std::string Long(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
          static_cast<char>((u >> 16) & 0xFF), static_cast<char>(u >> 24)};
}

class HomeStoresRoadTest : public road_test::TDemoRoad {
 protected:
  // The services account carries food (the ice box takes it); the demo account pets.
  void IntoTheHome(bool services = false) {
    ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
    if (services) {
      ASSERT_NO_FATAL_FAILURE(LogInAs(peer::kDemoServicesAccount, kLoginKey));
    } else {
      ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey));
    }
    ASSERT_NO_FATAL_FAILURE(EnterTown(1));
    FConnect->SedWholeMessage(
        std::string{'\x14', '\x04', static_cast<char>(peer::kDemoHouseDoorZone), 0});
    // The services role's home also holds its service utensils.
    const int pieces = peer::kDemoHomePieces + (services ? peer::kDemoServiceHomePieces : 0);
    ASSERT_TRUE(RunUntil([pieces] {
      return g_Player && g_Player->SceneId == mapwriters::kSampleHomeScene &&
             UtensilManage.PlacedCount == pieces;
    })) << ::testing::PrintToString(game.Failures());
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
  // A drag from a screen point to another, released there.
  void DragTo(TPoint from, TPoint onto) {
    Move(from);
    Frame();
    Button(true, from, 1);
    Move(onto);
    Frame();
    Button(false, onto, 1);
    Frame();
  }
  // The first bag slot holding an item of one cell other than `except`.
  static int SmallBagItem(uint16_t except) {
    for (int slot = 1; slot <= 50; ++slot) {
      const TThing& t = PlayerStores->Bag[slot];
      if (t.ItemId != 0 && t.ItemId != except && t.Count != 0 && !FItem->IsLargeItem(t.ItemId) &&
          (FItem->GetFlags(t.ItemId) & 0x20) == 0)
        return slot;
    }
    return 0;
  }
};

TEST_F(HomeStoresRoadTest, GoodsAreWithdrawnAndTheStoresKeepWhatTheyAreGiven) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHome());
  Place(peer::kDemoStallNumber, mapwriters::kSampleStall, 41, 28);
  Place(kCupboardNumber, mapwriters::kSampleCupboard, 43, 28);
  Place(kIceBoxNumber, mapwriters::kSampleIceBox, 41, 31);
  Place(kBedNumber, mapwriters::kSampleTwoBed, 42, 34);
  ASSERT_EQ(UtensilManage.PlacedCount, peer::kDemoHomePieces + 4);
  // Two goods on the stall: places 1 and 2, goods 1 and 2.
  for (uint8_t g = 1; g <= 2; ++g) {
    std::string block = Word(mapwriters::kSampleStool) + std::string(1, '\x01');
    block.resize(50, '\0');
    FConnect->RevMessage(62, std::string(1, '\x15') + Long(g_Player->Id) + Word(g) +
                                 Word(peer::kDemoStallNumber) + std::string(1, char(g)) +
                                 std::string(1, '\0') + std::string(1, '\x03') +
                                 Long(g == 1 ? 12345 : 123) + block);
  }
  ASSERT_EQ(UtensilManage.StallGoods[1].GoodsItem, mapwriters::kSampleStool);

  // The goods under the mouse: lit, with their label.
  Frame();
  const TPoint view = PieceViewOrigin();
  const TStallGoods& first = UtensilManage.StallGoods[1];
  const TPoint over{first.GoodsMapX - view.X, first.GoodsMapY - view.Y + 15};
  Move(over);
  ASSERT_TRUE(RunUntil([] { return StallGoodsItem(1).Hovered; }, 20)) << over.X << "," << over.Y;
  EXPECT_EQ(StallGoodsItem(1).LabelLine(), FItem->GetName(mapwriters::kSampleStool) + " x 3");
  // The owner's right click asks, and the answer withdraws them.
  Button(true, over, 1, SDL_BUTTON_RIGHT);
  Button(false, over, 1, SDL_BUTTON_RIGHT);
  Frame();
  ASSERT_TRUE(UtensilTalkMsgForm && UtensilTalkMsgForm->Visible);
  UtensilTalkMsgForm->OkClick();
  ASSERT_TRUE(RunUntil([] { return UtensilManage.StallGoods[1].GoodsItem == 0; }));
  EXPECT_EQ(UtensilManage.StallGoods[2].GoodsItem, mapwriters::kSampleStool);

  // The cupboard beside the bag: a bag item dropped on its first cell is stored.
  Press(SDL_SCANCODE_I, 'I', SDLK_i, KMOD_LCTRL);
  ASSERT_TRUE(Se_EquipForm2->Visible);
  TTH_UseCupboardForm& cupboard = *TH_UseCupboardForm;
  cupboard.Kind = 1;
  cupboard.UtensilNumber = kCupboardNumber;
  cupboard.Show();
  cupboard.SetPosition(10, 60);
  Frame();
  const int slot = SmallBagItem(datwriters::kSampleBoxFood);
  ASSERT_NE(slot, 0);
  const uint16_t stored = PlayerStores->Bag[slot].ItemId;
  DragTo(road_test::Middle(Se_EquipForm2->Cells[static_cast<size_t>(slot)]),
         road_test::Middle(cupboard.Cells[1]));
  ASSERT_TRUE(RunUntil([&] { return cupboard.Cells[1]->ItemId == stored; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(PlayerStores->Bag[slot].Count, 0);
  // A click on the cell takes it back into the bag.
  Click(cupboard.Cells[1]);
  ASSERT_TRUE(RunUntil([&] { return cupboard.Cells[1]->ItemId == 0; }));
  ASSERT_TRUE(RunUntil([&] {
    for (int s = 1; s <= 50; ++s)
      if (PlayerStores->Bag[s].ItemId == stored && PlayerStores->Bag[s].Count != 0) return true;
    return false;
  }));
  cupboard.Hide();

  // A pet into the bed and back.
  TTH_UseBedForm& bed = *TH_UseBedForm;
  bed.Capacity = 2;
  bed.UtensilNumber = kBedNumber;
  bed.Show();
  Frame();
  ASSERT_FALSE(bed.PetList->RowMarks.empty());
  const uint8_t petSlot = bed.PetRows[0];
  const int32_t petId = g_Player->Pet(petSlot)->Id;
  bed.PetRowChecked(0);
  if (bed.PetList->SelectMode == 1) bed.PetList->RowMarks[0] = 1;
  Click(bed.DepositButton);
  ASSERT_TRUE(RunUntil([&] { return bed.BedList->RowMarks.size() == 1; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(UtensilManage.BedPlaces[1].UtensilNumber, kBedNumber);
  bed.BedRowChecked(0);
  if (bed.BedList->SelectMode == 1) bed.BedList->RowMarks[0] = 1;
  Click(bed.TakeBackButton);
  ASSERT_TRUE(RunUntil([&] { return bed.BedList->RowMarks.empty(); }));
  ASSERT_TRUE(RunUntil([&] { return g_Player->PetSlotById(petId) != 0; }));
}

TEST_F(HomeStoresRoadTest, TheIceBoxTakesFood) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHome(true));
  Place(kIceBoxNumber, mapwriters::kSampleIceBox, 41, 31);
  ASSERT_TRUE(RunUntil([] {
    return PlayerStores->Bag[datwriters::kSampleBoxFoodSlot].ItemId == datwriters::kSampleBoxFood;
  }));
  Press(SDL_SCANCODE_I, 'I', SDLK_i, KMOD_LCTRL);
  ASSERT_TRUE(Se_EquipForm2->Visible);
  // The ice box takes the food.
  THL_IceBoxForm& ice = *HL_IceBoxForm;
  ice.FurnitureRecord = kIceBoxNumber;
  ice.Show();
  ASSERT_TRUE(ice.Visible);
  ice.SetPosition(10, 60);
  Frame();
  int food = 0;
  for (int s = 1; s <= 50 && food == 0; ++s)
    if (PlayerStores->Bag[s].ItemId == datwriters::kSampleBoxFood) food = s;
  ASSERT_NE(food, 0);
  DragTo(road_test::Middle(Se_EquipForm2->Cells[static_cast<size_t>(food)]),
         road_test::Middle(ice.Cells[1]));
  ASSERT_TRUE(RunUntil([] {
    return g_Player->HomeStores[1][1].ItemId == datwriters::kSampleBoxFood;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(ice.Cells[1]->ItemId, datwriters::kSampleBoxFood);
  ice.Hide();
}

// The stores' account (STORE01): the demo server stands the store pieces in its home.
class StoreAccountRoadTest : public road_test::TDemoRoad {
 protected:
  void IntoTheHome() {
    ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
    ASSERT_NO_FATAL_FAILURE(LogInAs(peer::kDemoStoreAccount, kLoginKey));
    ASSERT_NO_FATAL_FAILURE(EnterTown(1));
    ASSERT_TRUE(RunUntil([] {
      return PlayerStores->Bag[peer::kDemoStoreFoodSlot].ItemId == datwriters::kSampleBoxFood &&
             g_Player->Pet(2) != nullptr;
    })) << ::testing::PrintToString(game.Failures());
    FConnect->SedWholeMessage(
        std::string{'\x14', '\x04', static_cast<char>(peer::kDemoHouseDoorZone), 0});
    ASSERT_TRUE(RunUntil([] {
      return g_Player && g_Player->SceneId == mapwriters::kSampleHomeScene &&
             UtensilManage.PlacedCount == peer::kDemoHomePieces + peer::kDemoStoreHomePieces &&
             UtensilManage.StallGoods[2].GoodsItem != 0 && UtensilManage.ExhibitItem != 0;
    })) << ::testing::PrintToString(game.Failures());
  }
  static TGdUtensil& Piece(uint16_t number) {
    return UtensilManage.Utensils[UtensilManage.FindByNumber(number)];
  }
  // A drag from a screen point to another, released there.
  void DragTo(TPoint from, TPoint onto) {
    Move(from);
    Frame();
    Button(true, from, 1);
    Move(onto);
    Frame();
    Button(false, onto, 1);
    Frame();
  }
  // The character window with the bag, shown or hidden by its key.
  void ShowBag(bool shown) {
    if (Se_EquipForm2->Visible != shown) Press(SDL_SCANCODE_I, 'I', SDLK_i, KMOD_LCTRL);
    ASSERT_EQ(Se_EquipForm2->Visible, shown);
  }
  static bool InBag(uint16_t item) {
    for (int s = 1; s <= 50; ++s)
      if (PlayerStores->Bag[s].ItemId == item && PlayerStores->Bag[s].Count != 0) return true;
    return false;
  }
  // Walks by clicks on the floor, leg by leg as the view follows, until the piece is in reach.
  // A cell under a window or a bar of the screen is no floor click: the press goes to them.
  void WalkBeside(uint16_t number) {
    for (int leg = 0; leg < 5 && !home_walk::InReach(number); ++leg) {
      for (int i = 0; i < 5; ++i) Frame();
      std::vector<Point3> covered;
      Point3 to{};
      for (int tries = 0; tries < 40; ++tries) {
        to = home_walk::FreeCellToward(number, covered);
        ASSERT_NE(to.x, 0) << "a free cell toward piece " << number;
        Move(home_walk::CellOnScreen(to.x, to.y));
        Frame();
        if (InputDevice->FStopObject == nullptr) break;
        covered.push_back(to);
      }
      const Point3 from = home_walk::PlayerCell();
      Click(home_walk::CellOnScreen(to.x, to.y));
      ASSERT_TRUE(RunUntil([&] {
        const Point3 at = home_walk::PlayerCell();
        return at.x == to.x && at.y == to.y;
      })) << "from "
          << from.x << "," << from.y << " at " << home_walk::PlayerCell().x << ","
          << home_walk::PlayerCell().y << " to " << to.x << "," << to.y;
    }
    ASSERT_TRUE(home_walk::InReach(number)) << g_Player->PosX << "," << g_Player->PosY;
  }
  // A press and release on the piece where it is drawn, once the view has followed the walk.
  void Use(uint16_t number) {
    for (int i = 0; i < 5; ++i) Frame();
    const TGdUtensil& u = home_walk::Piece(number);
    const TPoint at{u.WorldX - Map->ViewX, u.WorldY - Map->ViewY + 100};
    Move(at);
    Frame();
    Button(true, at, 1);
    Button(false, at, 1);
    Frame();
  }
};

TEST_F(StoreAccountRoadTest, TheStallsGoodsAreShownDraggedAndWithdrawn) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHome());
  EXPECT_EQ(UtensilManage.StallGoods[1].Price, peer::kDemoStoreGoodsPrice);
  EXPECT_EQ(UtensilManage.StallGoods[2].Price, peer::kDemoStoreCheapPrice);
  EXPECT_EQ(UtensilManage.ExhibitItem, datwriters::kSampleHpPotion);
  EXPECT_EQ(UtensilManage.ExhibitNumber, peer::kDemoStoreDisplay);

  // The goods under the mouse: lit, with their label and the item pop-up.
  for (int i = 0; i < 5; ++i) Frame();
  const TPoint view = PieceViewOrigin();
  const TStallGoods& first = UtensilManage.StallGoods[1];
  const TPoint over{first.GoodsMapX - view.X, first.GoodsMapY - view.Y + 15};
  Move(over);
  ASSERT_TRUE(RunUntil([] { return StallGoodsItem(1).Hovered; }, 20)) << over.X << "," << over.Y;
  EXPECT_EQ(StallGoodsItem(1).LabelLine(), FItem->GetName(mapwriters::kSampleStool) + " x 3");
  Frame();
  ASSERT_TRUE(Se_PopInfoForm != nullptr && Se_PopInfoForm->Visible);
  ASSERT_FALSE(Se_PopInfoForm->Text().Lines.empty());
  EXPECT_NE(Se_PopInfoForm->Text().Lines[0].find(FItem->GetName(mapwriters::kSampleStool)),
            std::string::npos);

  // A press lifts them into the drag item; the release lays them back where they were.
  Button(true, over, 1);
  ASSERT_TRUE(DragItem != nullptr);
  EXPECT_EQ(DragItem->Source.get(), &StallGoodsItem(1));
  EXPECT_EQ(DragItem->ItemId, mapwriters::kSampleStool);
  const TPoint away{over.X + 60, over.Y + 40};
  Move(away);
  Frame();
  EXPECT_EQ(StallGoodsItem(1).GoodsShown, 0);
  EXPECT_TRUE(DragItem->Visible) << "the ghost follows the mouse";
  EXPECT_EQ(DragItem->Left, away.X - DragItem->GrabX);
  Button(false, away, 1);
  Frame();
  EXPECT_EQ(DragItem->Source.get(), nullptr);
  EXPECT_EQ(StallGoodsItem(1).GoodsShown, 1);
  EXPECT_EQ(UtensilManage.StallGoods[1].GoodsItem, mapwriters::kSampleStool);

  // The owner's right click asks, and the answer withdraws them.
  Move(over);
  ASSERT_TRUE(RunUntil([] { return StallGoodsItem(1).Hovered; }, 20));
  Button(true, over, 1, SDL_BUTTON_RIGHT);
  Button(false, over, 1, SDL_BUTTON_RIGHT);
  Frame();
  ASSERT_TRUE(UtensilTalkMsgForm && UtensilTalkMsgForm->Visible);
  UtensilTalkMsgForm->OkClick();
  ASSERT_TRUE(RunUntil([] { return UtensilManage.StallGoods[1].GoodsItem == 0; }));
  EXPECT_EQ(UtensilManage.StallGoods[2].GoodsItem, mapwriters::kSampleStool);
}

// The display platform with the exhibit on show: its right click asks to take it off (62/49:
// the placed-item word and two zero counts), and the answer empties the platform.
TEST_F(StoreAccountRoadTest, TheDisplayPlatformsRightClickTakesTheExhibitOff) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHome());
  for (int i = 0; i < 5; ++i) Frame();
  const TGdUtensil& platform = Piece(peer::kDemoStoreDisplay);
  const TPoint at{platform.WorldX - Map->ViewX, platform.WorldY - Map->ViewY + 100};
  Move(at);
  ASSERT_TRUE(RunUntil([&] { return InputDevice->FStopObject.get() == &platform; }, 20))
      << at.X << "," << at.Y;
  const size_t from = written.size();
  Button(true, at, 1, SDL_BUTTON_RIGHT);
  Button(false, at, 1, SDL_BUTTON_RIGHT);
  Frame();
  const std::vector<std::string> after(written.begin() + static_cast<std::ptrdiff_t>(from),
                                       written.end());
  EXPECT_EQ(std::count(after.begin(), after.end(), "3E 31 01 00 00 00 00 00 00 00 00 00"), 1)
      << ::testing::PrintToString(after);
  EXPECT_FALSE(UtensilTalkMsgForm->Visible) << "no question about the piece";
  ASSERT_TRUE(RunUntil([] { return UtensilManage.ExhibitItem == 0; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(UtensilManage.ExhibitPlaced, 0);
}

TEST_F(StoreAccountRoadTest, TheCupboardIceBoxAndBedOpenByAPressOnThem) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHome());
  // The cupboard: the HP potion stored in its first cell and taken back by a click.
  ASSERT_NO_FATAL_FAILURE(WalkBeside(peer::kDemoStoreCupboard));
  Use(peer::kDemoStoreCupboard);
  TTH_UseCupboardForm& cupboard = *TH_UseCupboardForm;
  ASSERT_TRUE(cupboard.Visible);
  EXPECT_EQ(cupboard.UtensilNumber, peer::kDemoStoreCupboard);
  ASSERT_NO_FATAL_FAILURE(ShowBag(true));
  cupboard.SetPosition(10, 60);
  Frame();
  ASSERT_EQ(PlayerStores->Bag[1].ItemId, datwriters::kSampleHpPotion);
  const int potions = PlayerStores->Bag[1].Count;
  DragTo(road_test::Middle(Se_EquipForm2->Cells[1]), road_test::Middle(cupboard.Cells[1]));
  ASSERT_TRUE(RunUntil([&] { return cupboard.Cells[1]->ItemId == datwriters::kSampleHpPotion; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_LT(static_cast<int>(PlayerStores->Bag[1].Count), potions);
  Click(cupboard.Cells[1]);
  ASSERT_TRUE(RunUntil([&] { return cupboard.Cells[1]->ItemId == 0; }));
  ASSERT_TRUE(RunUntil([] { return InBag(datwriters::kSampleHpPotion); }));
  cupboard.Hide();
  ASSERT_NO_FATAL_FAILURE(ShowBag(false));

  // The ice box and the bed open their windows on the piece pressed.
  ASSERT_NO_FATAL_FAILURE(WalkBeside(peer::kDemoStoreIceBox));
  Use(peer::kDemoStoreIceBox);
  ASSERT_TRUE(HL_IceBoxForm->Visible);
  EXPECT_EQ(HL_IceBoxForm->FurnitureRecord, peer::kDemoStoreIceBox);
  HL_IceBoxForm->Hide();
  ASSERT_NO_FATAL_FAILURE(WalkBeside(peer::kDemoStoreBed));
  Use(peer::kDemoStoreBed);
  ASSERT_TRUE(TH_UseBedForm->Visible);
  EXPECT_EQ(TH_UseBedForm->UtensilNumber, peer::kDemoStoreBed);
  EXPECT_FALSE(TH_UseBedForm->PetList->RowMarks.empty()) << "the account's pet may rest";
  TH_UseBedForm->Hide();
}

}  // namespace

}  // namespace home_stores_road_test
