// The home service windows on the demo road, as the services role (account SVC01), in its own
// home with its piano, gas tanks and partners' workbench: a press and release on the piano
// takes its seat (23/99) and shows the window, a letter key plays a note that comes back as a
// visitor's note, and a walk away closes the window; the large gas tank's window stores the
// bag's two gas items; the making computer's order goes to the partner window, where the pony
// is chosen to make the first job (64/2 naming pet slot 2); the look item gives the deer the
// pigeon's look (23/179: 107/1). A layout message brings an open recipe up to date at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/WalkNeighbours.h"
#include "datwriters/sample_career_items.h"
#include "datwriters/sample_tables.h"
#include "housing/ComputerForm.h"
#include "housing/HomeState.h"
#include "housing/RE_Furniture.h"
#include "housing/UtensilManage.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemUseNeighbours.h"
#include "items/LookPreviews.h"
#include "items/RE_MakeThingForm.h"
#include "mapwriters/sample_home.h"
#include "net/DZ_Connect.h"
#include "peer/DemoScript.h"
#include "road_input.h"
#include "road_program.h"
#include "roles/SE_SelectCharacter.h"
#include "services/FNPC_MakeForm.h"
#include "services/GasCanForms.h"
#include "services/LD_BodyOffForm.h"
#include "services/PianoForm.h"
#include "shell/Se_IDPassored.h"
#include "support/seam_calls.h"
#include "ui/Se_HInput.h"
#include "ui/se_Editor.h"
#include "ui/se_RowRecord.h"
#include "ui/se_TreeList.h"
#include "world/CY_Map.h"

namespace home_services_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x5A;
constexpr uint16_t kComputer = 7;

class HomeServicesRoadTest : public road_test::TDemoRoad {
 protected:
  void IntoTheHome() {
    ReachAccountWindow();
    ASSERT_NO_FATAL_FAILURE(LogInAs(peer::kDemoServicesAccount, kLoginKey));
    EnterTown(1);
    ASSERT_TRUE(RunUntil([] {
      return g_Player->Level == peer::kDemoServicesLevel &&
             PlayerStores->Bag[datwriters::kSampleLookItemSlot].ItemId ==
                 datwriters::kSampleLookItem &&
             g_Player->Pet(4) != nullptr;
    })) << ::testing::PrintToString(game.Failures());
    FConnect->SedWholeMessage(
        std::string{'\x14', '\x04', static_cast<char>(peer::kDemoHouseDoorZone), 0});
    ASSERT_TRUE(RunUntil([] {
      return g_Player && g_Player->SceneId == mapwriters::kSampleHomeScene &&
             UtensilManage.PlacedCount == peer::kDemoHomePieces + peer::kDemoServiceHomePieces;
    })) << ::testing::PrintToString(game.Failures());
  }
  bool Wrote(const std::string& hex) const {
    return std::find(written.begin(), written.end(), hex) != written.end();
  }
  bool WroteStarting(const std::string& hex, size_t from) const {
    const std::vector<std::string> all = WrittenFrom(from);
    return std::any_of(all.begin(), all.end(),
                       [&](const std::string& m) { return m.starts_with(hex); });
  }
  // The notice box's lines, for a failure's message.
  static std::string Notices() {
    std::string all;
    if (Re_TalkMsgFormPlus_1 != nullptr)
      for (const auto& line : Re_TalkMsgFormPlus_1->NoticeLines) all += line.Text + " | ";
    return all;
  }
  static TGdUtensil& Piece(uint16_t number) {
    return UtensilManage.Utensils[UtensilManage.FindByNumber(number)];
  }
  // Where a cell's centre is on the screen.
  static TPoint CellOnScreen(int32_t x, int32_t y) {
    const Point3 corner = PlayerHomeGrid().CellToScreen({x, y, 1});
    return TPoint(corner.x - Map->ViewX, corner.y + PlayerHomeGrid().TileHeight / 2 - Map->ViewY);
  }
  static Point3 PlayerCell() {
    return PlayerHomeGrid().ScreenToCell({g_Player->PosX, g_Player->PosY, 1});
  }
  static bool InReach(uint16_t number) {
    const TGdUtensil& u = Piece(number);
    return std::abs(u.WorldX - g_Player->PosX) <= 170 && std::abs(u.WorldY - g_Player->PosY) <= 170;
  }
  // The player stands by the piece (the walks of the home are the home road's).
  static void StandBeside(uint16_t number) {
    const TGdUtensil& u = Piece(number);
    g_Player->PosX = u.WorldX + 20;
    g_Player->PosY = u.WorldY + 20;
    ASSERT_TRUE(InReach(number));
  }
  // The view follows the player before a piece is pressed where it is drawn.
  void Settle() {
    for (int i = 0; i < 5; ++i) Frame();
  }
  // A press and release on the piece.
  void Use(uint16_t number) {
    Settle();
    const TGdUtensil& u = Piece(number);
    const TPoint at{u.WorldX - Map->ViewX, u.WorldY - Map->ViewY + 100};
    Move(at);
    Frame();
    Button(true, at, 1);
    Button(false, at, 1);
    Frame();
  }
};

// The gas stove beside the large tank: entering the home has linked it to the tank, so its
// recipe finds the gas stored there without a piece being moved.
TEST_F(HomeServicesRoadTest, TheGasStovesRecipeFindsTheTanksGas) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHome());
  EXPECT_EQ(UtensilManage.CompositeLinkA, peer::kDemoGasTankNumber);
  ASSERT_NO_FATAL_FAILURE(StandBeside(peer::kDemoGasTankNumber));
  Use(peer::kDemoGasTankNumber);
  ASSERT_TRUE(GasCanForm != nullptr && GasCanForm->Visible);
  Click(GasCanForm->Cells[datwriters::kSampleGasSlotA]);
  Click(GasCanForm->Cells[datwriters::kSampleGasSlotB]);
  Click(GasCanForm->StoreButton);
  ASSERT_TRUE(RunUntil([] { return g_Player->GasAmount == 200; }))
      << ::testing::PrintToString(game.Failures());
  GasCanForm->Hide();

  // The stove's making window: its one recipe chosen, the gas it takes is found in the tank.
  ASSERT_NO_FATAL_FAILURE(StandBeside(peer::kDemoGasStoveNumber));
  Use(peer::kDemoGasStoveNumber);
  ASSERT_TRUE(RE_MakeThingForm != nullptr && RE_MakeThingForm->Visible) << Notices();
  const TRe_TreeList& tree = *RE_MakeThingForm->RecipeTree;
  ASSERT_EQ(tree.VisibleLineCount(), 2) << "the stove and its recipe";
  const TRect list = tree.GetScreenRect();
  Click(
      TPoint{list.Left + 40, list.Top + static_cast<int32_t>(tree.Pitch()) + tree.LineHeight / 2});
  ASSERT_TRUE(RunUntil([] {
    return RE_MakeThingInfoForm != nullptr && RE_MakeThingInfoForm->Visible &&
           RE_MakeThingInfoForm->HaveCounts[1] == 200;
  })) << Notices()
      << " gas found " << (RE_MakeThingInfoForm ? RE_MakeThingInfoForm->HaveCounts[1] : 0);

  // In one frame the server tells that the large tank holds 120 (64/12) and takes the sofa
  // away (62/2): the layout message brings the open recipe up to date at once, so what it
  // shows is the tank as it now is, before the next frame.
  const TRe_RowRecord& gasRow = RE_MakeThingInfoForm->MaterialList->RowRecords[0];
  ASSERT_EQ(gasRow.Texts[2].EntryText, " 200");
  FConnect->RevMessage(64, std::string{'\x0C', 120, 0, 0, 1});
  EXPECT_EQ(g_Player->GasAmount, 120);
  EXPECT_EQ(RE_MakeThingInfoForm->HaveCounts[1], 200) << "no layout message yet";
  FConnect->RevMessage(62, std::string{'\x02', 4, 0});
  EXPECT_EQ(RE_MakeThingInfoForm->HaveCounts[1], 120);
  EXPECT_EQ(gasRow.Texts[2].EntryText, " 120");
  EXPECT_TRUE(RE_MakeThingInfoForm->Visible);
}

TEST_F(HomeServicesRoadTest, ThePianoTheGasTankAPartnersMakingAndALookTransfer) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHome());

  // The piano: its seat, a note, and a walk away.
  ASSERT_NO_FATAL_FAILURE(StandBeside(peer::kDemoPianoNumber));
  Use(peer::kDemoPianoNumber);
  ASSERT_TRUE(PianoForm != nullptr && PianoForm->Visible) << ::testing::PrintToString(written);
  EXPECT_EQ(g_Player->PlayingPiano, 1);
  EXPECT_TRUE(Wrote("17 63 1F 00"));
  Press(SDL_SCANCODE_S, 'S', SDLK_s);
  ASSERT_TRUE(RunUntil([this] { return Wrote("3E 39 02"); })) << ::testing::PrintToString(written);
  EXPECT_FALSE(PianoForm->Playing);
  // Typing goes to the piano, not the chat bar.
  Type("x");
  EXPECT_EQ(InputDevice->FFocusedObject.get(), PianoForm);
  // A walk leaves the seat and closes the window (the walk's own call of the seat's leave).
  Call(WalkNeighbours.LeaveUtensils);
  EXPECT_FALSE(PianoForm->Visible) << "the walk closes the piano";
  ASSERT_NO_FATAL_FAILURE(StandBeside(peer::kDemoGasTankNumber));

  // The large tank: both gas items marked, stored, the amount and the refresh back.
  Use(peer::kDemoGasTankNumber);
  ASSERT_TRUE(GasCanForm != nullptr && GasCanForm->Visible);
  Click(GasCanForm->Cells[datwriters::kSampleGasSlotA]);
  Click(GasCanForm->Cells[datwriters::kSampleGasSlotB]);
  EXPECT_EQ(GasCanForm->Marked[datwriters::kSampleGasSlotA], 1);
  Click(GasCanForm->StoreButton);
  ASSERT_TRUE(RunUntil([] { return g_Player->GasAmount == 200; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(Wrote("3E 3E 31 32"));
  ASSERT_TRUE(RunUntil([] { return GasCanForm->Marked[datwriters::kSampleGasSlotB] == 0; }));
  EXPECT_EQ(PlayerStores->BagLocks[datwriters::kSampleGasSlotA].LockCode, 0);
  GasCanForm->Hide();

  // The computer's order with the partners' workbench in the home: the partner window asks
  // who makes; the wolf is out fighting, the pony makes the first job.
  ASSERT_TRUE(RunUntil([] { return UtensilManage.MakingRecords[1].Product != 0; }));
  ASSERT_NO_FATAL_FAILURE(StandBeside(kComputer));
  Use(kComputer);
  ASSERT_TRUE(H_ComputerForm && H_ComputerForm->Visible);
  H_ComputerForm->OrderFields[1]->SetText("1");
  H_ComputerForm->OrderFields[2]->SetText("2");
  Click(H_ComputerForm->OkButton);
  ASSERT_TRUE(FNPC_MakeForm != nullptr && FNPC_MakeForm->Visible);
  EXPECT_EQ(g_Player->QueueState, 1);
  ASSERT_EQ(FNPC_MakeForm->RowCount, 3) << "the player, the wolf and the pony";
  EXPECT_EQ(FNPC_MakeForm->MakerPetIds[2], datwriters::kSampleRidePet);
  const size_t from = written.size();
  FNPC_MakeForm->ChooseMaker(2);
  EXPECT_EQ(g_Player->QueueState, 2);
  ASSERT_TRUE(RunUntil([&] { return WroteStarting("40 02", from); }))
      << ::testing::PrintToString(WrittenFrom(from));
  const std::vector<std::string> making = WrittenFrom(from);
  const auto start = std::find_if(making.begin(), making.end(),
                                  [](const std::string& m) { return m.starts_with("40 02"); });
  ASSERT_NE(start, making.end());
  EXPECT_TRUE(start->ends_with("02 A0 37 00 00")) << *start;
  ASSERT_TRUE(RunUntil([] { return g_Player->MakingSlot != 0; }))
      << ::testing::PrintToString(game.Failures());

  // The look item: the deer takes the pigeon's look.
  ASSERT_NE(LD_BodyOffForm, nullptr);
  Call(ItemUseNeighbours.UseBodyOff, datwriters::kSampleLookItemSlot);
  ASSERT_TRUE(LD_BodyOffForm->Visible);
  while (LD_BodyOffForm->TargetPetSlot != 4) LD_BodyOffForm->NextTarget();
  while (LD_BodyOffForm->SourcePetSlot != 3) LD_BodyOffForm->NextSource();
  // Both sides' pets stand in the window (pose 11).
  std::vector<int32_t> drawn;
  {
    testing_support::ScopedGlobal<TLookDrawer> recorder{
        LookDrawer, [&drawn](Trole_show& set, int32_t picture, uint8_t code, uint8_t fixedFrame,
                             uint8_t surfaceMode, THuman& figure) {
          if (figure.ObjectNo == -2 && code == 11) drawn.push_back(figure.Id);
          return DrawWithRoleShow(set, picture, code, fixedFrame, surfaceMode, figure);
        }};
    Frame();
  }
  EXPECT_EQ(drawn,
            (std::vector<int32_t>{datwriters::kSampleLookPet, datwriters::kSampleCarrierPet}));
  LD_BodyOffForm->ConfirmTarget();
  EXPECT_FALSE(LD_BodyOffForm->TargetConfirm->Visible) << Notices();
  LD_BodyOffForm->ConfirmSource();
  ASSERT_TRUE(GameTalkMsgForm->Visible) << Notices();
  GameTalkMsgForm->OkButton->OnMouseUp();
  ASSERT_TRUE(LD_BodyOffForm->OkButton->Visible) << Notices();
  LD_BodyOffForm->OkClick();
  ASSERT_TRUE(GameTalkMsgForm->Visible);
  GameTalkMsgForm->OkButton->OnMouseUp();
  ASSERT_TRUE(RunUntil([] { return g_Player->Pet(4)->LookNpcId == datwriters::kSampleCarrierPet; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(Wrote("17 B3 1A 04 00 03 00"));
  EXPECT_FALSE(LD_BodyOffForm->Visible);
}

}  // namespace

}  // namespace home_services_road_test
