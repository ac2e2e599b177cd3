// The home's stores on the demo road, as the stores' account (STORE01), whose home holds a
// stall with two goods, the display platform with its exhibit, a cupboard, the ice box and a
// two-place bed (the demo server stands them there): the stall's goods light up under the
// mouse with their label and the item pop-up, a press lifts them into the drag item and a
// release anywhere lays them back, and the owner's right click withdraws one (62/22); a bag
// item dropped on the cupboard is stored (62/41) and taken back by a click (62/42); food
// dropped on the ice box is stored (62/52: 62/57); a pet is laid in the bed (62/43) and taken
// back (62/44). Each window is opened by a press and release on its piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "datwriters/sample_career_items.h"
#include "datwriters/sample_tables.h"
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
#include "ui/se_RowRecord.h"
#include "world/CY_Map.h"

namespace home_stores_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x5A;

class HomeStoresRoadTest : public road_test::TDemoRoad {
 protected:
  void IntoTheHome() {
    ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
    TAccountList& account = *Se_IDPassored->AccountField;
    Click(&account);
    for (int i = 0; i < 20 && !account.Text.empty(); ++i) Press(SDL_SCANCODE_BACKSPACE, 0x08);
    Type(peer::kDemoStoreAccount);
    Click(Se_IDPassored->PasswordField);
    Type("any");
    clock.ScriptRandom({kLoginKey});
    Enter();
    ASSERT_TRUE(RunUntil([] { return Se_SelectCharacter && Se_SelectCharacter->Visible; }));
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
  // The player stands by the piece (the walks of the home are the home road's).
  static void StandBeside(uint16_t number) {
    const TGdUtensil& u = Piece(number);
    g_Player->PosX = u.WorldX + 20;
    g_Player->PosY = u.WorldY + 20;
  }
  // A point of the piece's picture that no other piece covers.
  static TPoint OnlyOver(uint16_t number) {
    TGdUtensil& u = Piece(number);
    for (int32_t y = u.Top + u.Height - 2; y > u.Top; y -= 3) {
      for (int32_t x = u.Left + 2; x < u.Left + u.Width; x += 3) {
        if (x < 0 || y < 60 || x >= 800 || y >= 560 || !u.HitTest(x, y)) continue;
        bool covered = false;
        for (TGdUtensil& other : UtensilManage.Utensils)
          if (&other != &u && other.ItemId != 0 && other.HitTest(x, y)) covered = true;
        if (!covered) return {x, y};
      }
    }
    return {u.WorldX - Map->ViewX, u.WorldY - Map->ViewY + 100};
  }
  // A press and release on the piece, once the view has followed the player.
  void Use(uint16_t number) {
    StandBeside(number);
    for (int i = 0; i < 5; ++i) Frame();
    const TPoint at = OnlyOver(number);
    Move(at);
    Frame();
    Button(true, at, 1);
    Button(false, at, 1);
    Frame();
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
};

TEST_F(HomeStoresRoadTest, TheStallsGoodsAreShownDraggedAndWithdrawn) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHome());
  EXPECT_EQ(UtensilManage.StallGoods[1].Price, peer::kDemoStoreGoodsPrice);
  EXPECT_EQ(UtensilManage.StallGoods[2].Price, peer::kDemoStoreCheapPrice);
  EXPECT_EQ(UtensilManage.ExhibitItem, datwriters::kSampleHpPotion);
  EXPECT_EQ(UtensilManage.ExhibitNumber, peer::kDemoStoreDisplay);

  // The goods under the mouse: lit, with their label and the item pop-up.
  StandBeside(peer::kDemoStallNumber);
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

TEST_F(HomeStoresRoadTest, TheCupboardTheIceBoxAndTheBedKeepWhatTheyAreGiven) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHome());

  // The cupboard: a bag item dropped on its first cell is stored, a click takes it back.
  Use(peer::kDemoStoreCupboard);
  TTH_UseCupboardForm& cupboard = *TH_UseCupboardForm;
  ASSERT_TRUE(cupboard.Visible) << ::testing::PrintToString(game.Failures());
  ASSERT_NO_FATAL_FAILURE(ShowBag(true));
  EXPECT_EQ(cupboard.UtensilNumber, peer::kDemoStoreCupboard);
  cupboard.SetPosition(10, 60);
  Frame();
  constexpr int kPotionSlot = 1;
  ASSERT_EQ(PlayerStores->Bag[kPotionSlot].ItemId, datwriters::kSampleHpPotion);
  DragTo(road_test::Middle(Se_EquipForm2->Cells[kPotionSlot]),
         road_test::Middle(cupboard.Cells[1]));
  ASSERT_TRUE(RunUntil([&] { return cupboard.Cells[1]->ItemId == datwriters::kSampleHpPotion; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(PlayerStores->Bag[kPotionSlot].Count, 0);
  Click(cupboard.Cells[1]);
  ASSERT_TRUE(RunUntil([&] { return cupboard.Cells[1]->ItemId == 0; }));
  ASSERT_TRUE(RunUntil([] { return InBag(datwriters::kSampleHpPotion); }));
  cupboard.Hide();
  ASSERT_NO_FATAL_FAILURE(ShowBag(false));

  // The ice box takes the food.
  Use(peer::kDemoStoreIceBox);
  THL_IceBoxForm& ice = *HL_IceBoxForm;
  ASSERT_TRUE(ice.Visible);
  ASSERT_NO_FATAL_FAILURE(ShowBag(true));
  ice.SetPosition(10, 60);
  Frame();
  DragTo(road_test::Middle(Se_EquipForm2->Cells[peer::kDemoStoreFoodSlot]),
         road_test::Middle(ice.Cells[1]));
  ASSERT_TRUE(RunUntil([] {
    return g_Player->HomeStores[1][1].ItemId == datwriters::kSampleBoxFood;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(ice.Cells[1]->ItemId, datwriters::kSampleBoxFood);
  ice.Hide();
  ASSERT_NO_FATAL_FAILURE(ShowBag(false));

  // A pet into the bed and back.
  Use(peer::kDemoStoreBed);
  TTH_UseBedForm& bed = *TH_UseBedForm;
  ASSERT_TRUE(bed.Visible);
  EXPECT_EQ(bed.Capacity, 2);
  ASSERT_FALSE(bed.PetList->RowMarks.empty());
  const uint8_t petSlot = bed.PetRows[0];
  const int32_t petId = g_Player->Pet(petSlot)->Id;
  bed.PetRowChecked(0);
  if (bed.PetList->SelectMode == 1) bed.PetList->RowMarks[0] = 1;
  Click(bed.DepositButton);
  ASSERT_TRUE(RunUntil([&] { return bed.BedList->RowMarks.size() == 1; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(UtensilManage.BedPlaces[1].UtensilNumber, peer::kDemoStoreBed);
  bed.BedRowChecked(0);
  if (bed.BedList->SelectMode == 1) bed.BedList->RowMarks[0] = 1;
  Click(bed.TakeBackButton);
  ASSERT_TRUE(RunUntil([&] { return bed.BedList->RowMarks.empty(); }));
  ASSERT_TRUE(RunUntil([&] { return g_Player->PetSlotById(petId) != 0; }));
}

// The services account's home with an ice box handed to the client as the server's placement.
class HomeStoresServicesRoadTest : public HomeStoresRoadTest {
 protected:
  void IntoTheServicesHome() {
    ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
    TAccountList& account = *Se_IDPassored->AccountField;
    Click(&account);
    for (int i = 0; i < 20 && !account.Text.empty(); ++i) Press(SDL_SCANCODE_BACKSPACE, 0x08);
    Type(peer::kDemoServicesAccount);
    Click(Se_IDPassored->PasswordField);
    Type("any");
    clock.ScriptRandom({kLoginKey});
    Enter();
    ASSERT_TRUE(RunUntil([] { return Se_SelectCharacter && Se_SelectCharacter->Visible; }));
    ASSERT_NO_FATAL_FAILURE(EnterTown(1));
    FConnect->SedWholeMessage(
        std::string{'\x14', '\x04', static_cast<char>(peer::kDemoHouseDoorZone), 0});
    ASSERT_TRUE(RunUntil([] {
      return g_Player && g_Player->SceneId == mapwriters::kSampleHomeScene &&
             UtensilManage.PlacedCount == peer::kDemoHomePieces + peer::kDemoServiceHomePieces;
    })) << ::testing::PrintToString(game.Failures());
  }
  // The server places a piece (62/1) on a free cell.
  static void Place(uint16_t number, uint16_t item, int32_t x, int32_t y) {
    FurnitureRecord r;
    r.ItemId = item;
    r.X = x;
    r.Y = y;
    r.Z = 1;
    FConnect->RevMessage(
        62, std::string(1, '\x01') +
                std::string{static_cast<char>(number & 0xFF), static_cast<char>(number >> 8)} +
                r.Bytes());
  }
};

TEST_F(HomeStoresServicesRoadTest, TheIceBoxTakesFood) {
  ASSERT_NO_FATAL_FAILURE(IntoTheServicesHome());
  Place(peer::kDemoStoreIceBox, mapwriters::kSampleIceBox, 41, 31);
  ASSERT_TRUE(RunUntil([] {
    return PlayerStores->Bag[datwriters::kSampleBoxFoodSlot].ItemId == datwriters::kSampleBoxFood;
  }));
  Press(SDL_SCANCODE_I, 'I', SDLK_i, KMOD_LCTRL);
  ASSERT_TRUE(Se_EquipForm2->Visible);
  // The ice box takes the food.
  THL_IceBoxForm& ice = *HL_IceBoxForm;
  ice.FurnitureRecord = peer::kDemoStoreIceBox;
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

}  // namespace

}  // namespace home_stores_road_test
