// The character services on the demo road, as the services role (account SVC01): the role
// enters the town at level 30 with the services bag; the elder's talk ends in the career
// choice, the direction window leads to the career window, and the joined career comes back
// from the server onto the status bar with the level it drops to; the mission keeper's talk
// opens the points shop, whose purchase the server answers with the goods; a raise item
// used from the bag is answered with its raise. The item service windows on the same role: a
// worn coat mended with the repair tool, the player renamed after the rename item's use (the
// new name shown), the hair dyed; a style book opening the tent style window and changing the
// own tent's style, a crystal set into a piece and the
// piece's materials asked about. The sample lucky bag's cached contents confirmed by the
// server; food stored in the picnic box and eaten, the HP it gave in the chat; a potential
// stone raising the player's potential. A transformation used from the bag and ended from its
// status icon; the collection book and the elixir's blueprint. Auto-play started with the remote
// control, its settings saved and read again, and stopped by the remote's right click; with
// automatic attack on, the meadow fight fought by automatic commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "common/game_screen.h"
#include "common/temp_folder.h"
#include "datwriters/sample_career_items.h"
#include "eventwriters/sample_elder.h"
#include "eventwriters/sample_mission_keeper.h"
#include "fight/DZ_Fight.h"
#include "fight/RE_BattleMainForm.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "items/RE_ItemGridForm.h"
#include "items/ReadLuckyBag.h"
#include "peer/DemoScript.h"
#include "platform/display.h"
#include "platform/files.h"
#include "quests/BK_EventManage.h"
#include "quests/TimeEffectStatusForm.h"
#include "road_input.h"
#include "road_program.h"
#include "roles/SE_SelectCharacter.h"
#include "services/AbilityUpgradeManage.h"
#include "services/BlueprintForm.h"
#include "services/CareerForms.h"
#include "services/CellectionForm.h"
#include "services/ChangeCampForm.h"
#include "services/ConfuseStoneForm.h"
#include "services/DyeForm.h"
#include "services/EightTwelveForm.h"
#include "services/ItemBoxForms.h"
#include "services/PotentialForms.h"
#include "services/ReferToMaterial.h"
#include "services/RenameForm.h"
#include "services/RepairForm.h"
#include "services/TH_AutoPlayForm.h"
#include "shell/DZ_Ctrl.h"
#include "shell/Se_IDPassored.h"
#include "support/big5_literal.h"
#include "world/CY_Map.h"

namespace services_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x5A;

class ServicesRoadTest : public road_test::TDemoRoad {
 protected:
  // The account window filled with the services account and any password.
  void LogInAsServices() {
    ASSERT_NO_FATAL_FAILURE(LogInAs(peer::kDemoServicesAccount, kLoginKey));
  }
  // Clicks toward the middle of the town's meadow until a walk ends in it; that walk's report
  // starts the meadow fight. Clicks stay off the status bar, the hot keys and the mini-map.
  void WalkIntoTheMeadow() {
    const TPoint meadow{(peer::kDemoMeadowLeft + peer::kDemoMeadowRight) / 2,
                        (peer::kDemoMeadowTop + peer::kDemoMeadowBottom) / 2};
    for (uint8_t marker = 11; marker < 20 && !g_FightField; ++marker) {
      int32_t x = std::clamp(meadow.X - Map->ViewX, 20, platform::kFrameWidth - 70);
      int32_t y = std::clamp(meadow.Y - Map->ViewY, 20, platform::kFrameHeight - 20);
      if (x < 160 && y < 210) y = 210;
      if (x >= 640 && y < 120) y = 120;
      Click(TPoint(x, y), [&] { clock.ScriptRandom({marker}); });
      ASSERT_GT(g_Player->PathCount, 0);
      const TPoint to = g_Player->PathPoints[static_cast<size_t>(g_Player->PathCount)];
      if (peer::InDemoMeadow(to.X, to.Y)) break;
      ASSERT_TRUE(WalkEnded());
    }
    ASSERT_TRUE(RunUntil([] { return g_FightField != nullptr; }))
        << ::testing::PrintToString(game.Failures());
  }
  // Up to a town NPC standing at (x, y) of the map, then a click on it; its line is shown.
  void TalkTo(int32_t x, int32_t y) {
    Click(TPoint(x + 120 - Map->ViewX, y + 40 - Map->ViewY), [&] { clock.ScriptRandom({7}); });
    ASSERT_TRUE(WalkEnded());
    Click(TPoint(x - Map->ViewX, y - 40 - Map->ViewY));
    ASSERT_TRUE(RunUntil([] {
      return Se_TalkMsgFormPlus->Visible && Se_TalkMsgFormPlus->TextShown;
    })) << ::testing::PrintToString(game.Failures());
  }
  void AnswerOk(TSe_TalkMsgFormPlus& box) {
    ASSERT_TRUE(RunUntil([&] { return box.Visible && box.TextShown && box.OkButton->Visible; }));
    Click(box.OkButton);
  }
  void AnswerCancel(TSe_TalkMsgFormPlus& box) {
    ASSERT_TRUE(
        RunUntil([&] { return box.Visible && box.TextShown && box.CancelButton->Visible; }));
    Click(box.CancelButton);
  }
  // A press on a career window's candidate (its rectangle's middle).
  void PressCandidate(TCareerChoiceForm& window, int32_t left) {
    const TPoint at = window.GetScreenPos();
    Click(TPoint(at.X + left + 60, at.Y + 193 + 57));
  }
  void EnterAsServices() {
    ReachAccountWindow();
    LogInAsServices();
    EnterTown(1);
    ASSERT_TRUE(RunUntil([] {
      return g_Player->Level == peer::kDemoServicesLevel &&
             PlayerStores->Bag[datwriters::kSampleMirrorSlot].ItemId ==
                 datwriters::kSampleCareerMirror;
    })) << ::testing::PrintToString(game.Failures());
  }
};

TEST_F(ServicesRoadTest, ACareerJoinedFromTheMastersTalk) {
  ASSERT_NO_FATAL_FAILURE(EnterAsServices());
  ASSERT_NO_FATAL_FAILURE(TalkTo(eventwriters::kSampleElderX, eventwriters::kSampleElderY));
  Click(road_test::Middle(static_cast<const TSe_GrBasic*>(Se_TalkMsgFormPlus)));
  // The stats do not decide the group: the direction window comes first.
  ASSERT_TRUE(RunUntil([] { return BeforeCareerForm && BeforeCareerForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  PressCandidate(*BeforeCareerForm, 28);
  EXPECT_EQ(BeforeCareerForm->SelectedCandidate, 1);
  BeforeCareerForm->ConfirmClick();
  ASSERT_TRUE(CareerForm->Visible);
  EXPECT_EQ(CareerForm->CareerGroup, 1);
  PressCandidate(*CareerForm, 147);
  EXPECT_EQ(CareerForm->ChosenCareer, 2);
  CareerForm->ConfirmClick();
  AnswerOk(*Se_TalkMsgFormPlus);
  ASSERT_TRUE(RunUntil([] { return g_Player->Class == 2; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(CareerForm->Visible);
  EXPECT_EQ(g_Player->Career, 2);
  ASSERT_TRUE(RunUntil([] { return g_Player->Level == peer::kDemoServicesLevel % 100 + 1; }));
}

TEST_F(ServicesRoadTest, APurchaseFromThePointsMerchantAndARaise) {
  ASSERT_NO_FATAL_FAILURE(EnterAsServices());
  ASSERT_NO_FATAL_FAILURE(
      TalkTo(eventwriters::kSampleMissionKeeperX, eventwriters::kSampleMissionKeeperY));
  Click(road_test::Middle(static_cast<const TSe_GrBasic*>(Se_TalkMsgFormPlus)));
  AnswerOk(*Se_TalkMsgFormPlus);
  ASSERT_TRUE(RunUntil([] {
    return EightTwelveForm && EightTwelveForm->Visible && EightTwelveForm->Goods.size() == 2 &&
           EightTwelveForm->OwnedPoints == peer::kDemoServicesPoints;
  })) << ::testing::PrintToString(game.Failures());
  EightTwelveForm->GoodsPressedFlag = 1;
  EightTwelveForm->GoodsRowClick(0, ssLeft);
  EightTwelveForm->GoodsPressedFlag = 1;
  EightTwelveForm->GoodsRowClick(0, ssLeft);
  ASSERT_EQ(EightTwelveForm->CartTotal, 80);
  EightTwelveForm->BuyClick();
  AnswerOk(*ServiceTalkMsgForm);
  ASSERT_TRUE(RunUntil([] {
    return EightTwelveForm->OwnedPoints == peer::kDemoServicesPoints - 80;
  })) << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(RunUntil(
      [] { return ThingManage->FindItemSlot(datwriters::kSamplePointsHerb, false) != 0; }));

  // A raise item used from the bag: its raise comes back as a notice and the raise levels.
  ASSERT_NE(BagWindow, nullptr);
  BagWindow->UseCellItem(datwriters::kSampleAtkRaiseSlot);
  ASSERT_TRUE(RunUntil([] {
    return AbilityUpgradeManage->RaiseCounts[1] == peer::kDemoRaiseAmount;
  })) << ::testing::PrintToString(game.Failures());
}

bool NoticeShown(const std::string& text) {
  if (!Re_TalkMsgFormPlus_1) return false;
  const auto& lines = Re_TalkMsgFormPlus_1->NoticeLines;
  return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.Text == text; });
}

TEST_F(ServicesRoadTest, ACoatRepairedThePlayerRenamedAndTheHairDyed) {
  using namespace datwriters;
  ASSERT_NO_FATAL_FAILURE(EnterAsServices());
  ASSERT_TRUE(RunUntil(
      [] { return PlayerStores->Bag[kSampleWornCoatSlot].Condition == kSampleWornCoatCondition; }));
  ASSERT_NE(BagWindow, nullptr);

  // The repair tool opens the repair window; the worn coat dropped on it is mended.
  BagWindow->UseCellItem(kSampleRepairToolSlot);
  ASSERT_TRUE(MZ_RepairForm && MZ_RepairForm->Visible) << ::testing::PrintToString(game.Failures());
  MZ_RepairForm->DropItem(kSampleWornCoatSlot, kSampleWornCoat);
  ASSERT_EQ(MZ_RepairForm->ItemSlot, kSampleWornCoatSlot);
  MZ_RepairForm->RepairClick();
  ASSERT_TRUE(RunUntil([] { return PlayerStores->Bag[kSampleWornCoatSlot].Condition == 0; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(MZ_RepairForm->ToolSlot, kSampleRepairToolSlot) << "the tool stays for the next piece";
  MZ_RepairForm->CloseClick();

  // The rename item's use: the server opens the rename window, the new name is granted.
  BagWindow->UseCellItem(kSampleRenameSlot);
  ASSERT_TRUE(RunUntil([] { return ChangeRoleName && ChangeRoleName->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(ChangeRoleName->RenameSlot, kSampleRenameSlot);
  ChangeRoleName->NameEditor->SetText("Hero2");
  ChangeRoleName->ConfirmClick();
  AnswerOk(*Se_TalkMsgFormPlus);
  ASSERT_TRUE(RunUntil([] { return NoticeShown("名稱變更成功"_b5); }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(ChangeRoleName->Visible);
  ASSERT_TRUE(RunUntil([] { return PlayerStores->Bag[kSampleRenameSlot].ItemId == 0; }));
  ASSERT_TRUE(RunUntil([] { return g_Player->Name == "Hero2"; }))
      << "the new name follows the grant: " << g_Player->Name;

  // The hair dye: one step up on the first channel, and the server's look number follows.
  BagWindow->UseCellItem(kSampleHairDyeSlot);
  ASSERT_TRUE(TH_ChangeColorForm && TH_ChangeColorForm->Visible)
      << ::testing::PrintToString(game.Failures());
  const int32_t before = TH_ChangeColorForm->OriginalChannels[1];
  TH_ChangeColorForm->ChannelUp(1);
  TH_ChangeColorForm->ConfirmClick();
  EXPECT_FALSE(TH_ChangeColorForm->Visible);
  ASSERT_TRUE(RunUntil([before] {
    const int first = DyeFirstDigit(1);
    return g_Player->LookPattern[static_cast<size_t>(first)] == before + 1;
  })) << ::testing::PrintToString(game.Failures());
}

TEST_F(ServicesRoadTest, AStyleBookOpensItsWindowACrystalIsSetTheMaterialsAreTold) {
  using namespace datwriters;
  ASSERT_NO_FATAL_FAILURE(EnterAsServices());
  ASSERT_TRUE(RunUntil([] { return PlayerStores->Bag[kSampleChaosCrystalSlot].Count != 0; }));
  ASSERT_NE(BagWindow, nullptr);

  // The style book asks; the server's answer opens the window on the plain tent.
  BagWindow->UseCellItem(kSampleStyleBookSlot);
  ASSERT_TRUE(RunUntil([] { return ChangeCampForm && ChangeCampForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(ChangeCampForm->TentPicture, 9001);
  // Its first style chosen: the own tent's new style comes back, and the book is used up.
  ChangeCampForm->ConfirmClick();
  EXPECT_FALSE(ChangeCampForm->Visible);
  ASSERT_TRUE(RunUntil([] { return NoticeShown("帳篷樣式更改成功"_b5); }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(RunUntil([] { return PlayerStores->Bag[kSampleStyleBookSlot].ItemId == 0; }));

  // A crystal used from the bag opens the crystal window; the piece put in takes one.
  BagWindow->UseCellItem(kSampleChaosCrystalSlot);
  ASSERT_TRUE(ConfuseStoneForm && ConfuseStoneForm->Visible)
      << ::testing::PrintToString(game.Failures());
  ConfuseStoneForm->SetEquip(kSampleCrystalPieceSlot, kSampleCrystalPiece);
  ASSERT_EQ(ConfuseStoneForm->EquipSlot, kSampleCrystalPieceSlot);
  ConfuseStoneForm->ConfirmClick();
  AnswerOk(*ServiceTalkMsgForm);
  ASSERT_TRUE(RunUntil([] { return ConfuseStoneForm->CrystalCount == 1; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(PlayerStores->Bag[kSampleCrystalPieceSlot].Attr8, 61063);
  ConfuseStoneForm->Hide();

  // The query item shows the material window; the piece's materials come back.
  BagWindow->UseCellItem(kSampleQueryItemSlot);
  ASSERT_TRUE(ReferToMaterial && ReferToMaterial->Visible)
      << ::testing::PrintToString(game.Failures());
  ReferToMaterial->DropItem(kSampleCrystalPieceSlot, kSampleCrystalPiece);
  ReferToMaterial->QueryClick();
  AnswerOk(*ServiceTalkMsgForm);
  ASSERT_TRUE(RunUntil([] { return NoticeShown("查詢成功"_b5); }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(ReferToMaterial->Materials[1].Name, "鐵"_b5);
  EXPECT_EQ(ReferToMaterial->Materials[3].Name, "水晶"_b5);
}

TEST_F(ServicesRoadTest, TheLuckyBagIsConfirmedFoodIsEatenAStoneRaisesThePotential) {
  using namespace datwriters;
  ASSERT_NO_FATAL_FAILURE(EnterAsServices());
  ASSERT_TRUE(RunUntil([] { return PlayerStores->Bag[kSampleBoxFoodSlot].Count != 0; }));
  ASSERT_NE(BagWindow, nullptr);

  // The sample folder's cache holds the bag; the server confirms its version.
  ASSERT_NE(ReadLuckyBag, nullptr);
  ASSERT_EQ(ReadLuckyBag->FindBag(kSampleCachedLuckyBag), 0);
  EXPECT_FALSE(ReadLuckyBag->EnsureContents(kSampleCachedLuckyBag));
  ASSERT_TRUE(RunUntil([] { return ReadLuckyBag->Confirmed(0); }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(ReadLuckyBag->EnsureContents(kSampleCachedLuckyBag));
  EXPECT_EQ(ReadLuckyBag->CopyEntries()[0].Items.size(), 2u);

  // The picnic box opens from the bag; the food dropped on its first cell is stored.
  BagWindow->UseCellItem(kSamplePicnicBoxSlot);
  ASSERT_TRUE(PicnicForm && PicnicForm->Visible) << ::testing::PrintToString(game.Failures());
  PicnicForm->StoreFromBag(kSampleBoxFoodSlot, 1);
  ASSERT_TRUE(RunUntil([] { return PicnicForm->Entry(1).Count == kSampleBoxFoodCount; }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(RunUntil([] { return PlayerStores->Bag[kSampleBoxFoodSlot].Count == 0; }));

  // Hurt, the player eats one: the server restores HP and the chat tells how much.
  g_Player->HP = 1;
  PicnicForm->UseCell(1);
  TellClickTool(TClickTool::kPicnic, *g_Player);
  ASSERT_TRUE(RunUntil([] { return PicnicForm->Entry(1).Count == kSampleBoxFoodCount - 1; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(testing_support::LastChatLine(*TalkMsgForm),
            g_Player->Name + "回復HP:"_b5 + std::to_string(kSampleBoxFoodRestore));
  PicnicForm->Hide();

  // A potential stone used from the bag: the raise window asks, the server raises it.
  BagWindow->UseCellItem(kSamplePotentialStoneSlot);
  ASSERT_TRUE(PotentialForm && PotentialForm->Visible) << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(PotentialForm->StoneCount(), kSamplePotentialStoneCount);
  PotentialForm->Confirm();
  AnswerOk(*Se_TalkMsgFormPlus);
  ASSERT_TRUE(RunUntil([] { return g_Player->PotentialLevel == 1; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(PotentialForm->ShownPotential, 1);
}

// The transformation rice ball used from the bag: the server transforms the player into the
// wolf's look; the status icon's click asks the time left, whose OK ends it and the own look
// comes back. The collection book lists what the entry's keys collected, and its selection
// shows the NPC; the blueprint shows the elixir's recipe.
TEST_F(ServicesRoadTest, ATransformationEndedFromItsIconTheBookAndTheBlueprint) {
  using namespace datwriters;
  ASSERT_NO_FATAL_FAILURE(EnterAsServices());
  ASSERT_TRUE(RunUntil([] {
    return PlayerStores->Bag[kSampleTransformSlot].ItemId == kSampleTransformItem &&
           g_Player->CollectionFlags[9] != 0;
  })) << ::testing::PrintToString(game.Failures());
  const uint8_t ownBody = g_Player->BodyType;
  BagWindow->UseCellItem(kSampleTransformSlot);
  ASSERT_TRUE(RunUntil([] {
    return g_Player->TransformState == 1 && g_Player->TransformNpcId == kSampleTransformLook;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(NoticeShown("變身成功"_b5));
  ASSERT_NE(TimeEffectStatusForm, nullptr);
  TimeEffectStatusForm->ClickIcon(14);
  ASSERT_TRUE(RunUntil([] { return GameTalkMsgForm->Visible && GameTalkMsgForm->TextShown; }))
      << ::testing::PrintToString(game.Failures());
  AnswerOk(*GameTalkMsgForm);
  ASSERT_TRUE(RunUntil([] { return g_Player->TransformState == 2; }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(RunUntil([] { return g_Player->TransformNpcId == 0; }));
  EXPECT_EQ(g_Player->BodyType, ownBody);
  EXPECT_TRUE(NoticeShown("解除變身"_b5));

  // The book: the wolf, the fox and the dragon; the second row's figure.
  BagWindow->UseCellItem(kSampleCollectionBookSlot);
  ASSERT_TRUE(TH_CellectionForm && TH_CellectionForm->Visible)
      << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(RunUntil([] { return TH_CellectionForm->CollectedCount == 3; }));
  TH_CellectionForm->SelectRow(2);
  ASSERT_TRUE(RunUntil([] { return TH_CellectionForm->Preview->Id == 14230; }));
  EXPECT_EQ(TH_CellectionForm->NameRows[1]->Text, "野狼"_b5);
  TH_CellectionForm->Hide();

  // The blueprint: the elixir and its three materials.
  BagWindow->UseCellItem(kSampleBlueprintSlot);
  ASSERT_TRUE(TH_blueprintForm && TH_blueprintForm->Visible)
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(TH_blueprintForm->BlueprintItemId, kSampleBlueprint);
  ASSERT_TRUE(RunUntil([] { return TH_blueprintForm->Layout.MaterialCount == 3; }));
  TH_blueprintForm->Toggle();
  EXPECT_FALSE(TH_blueprintForm->Visible);
}

// The remote control used from the bag opens the auto-play window (23/76); automatic attack
// ticked and OK send the settings (23/78), which the server answers, and write the role's
// settings file; the remote's bag cell shows it running and its right click stops it (23/79).
// The next scene entry's first show reads the file again.
TEST_F(ServicesRoadTest, TheRemoteControlStartsAutoPlayItsFileKeepsTheSettings) {
  using namespace datwriters;
  ASSERT_NO_FATAL_FAILURE(EnterAsServices());
  ASSERT_TRUE(RunUntil(
      [] { return PlayerStores->Bag[kSampleRemoteControlSlot].ItemId == kSampleRemoteControl; }));
  BagWindow->UseCellItem(kSampleRemoteControlSlot);
  ASSERT_TRUE(TH_AutoPlayForm && TH_AutoPlayForm->Visible)
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(g_Player->AutoPlay.RemoteControlSlot, kSampleRemoteControlSlot);
  EXPECT_EQ(TH_AutoPlayForm->WindowOptions[11], 1) << "no file yet: the reset settings";
  ASSERT_EQ(TH_AutoPlayForm->WindowOptions[1], 0);
  TH_AutoPlayForm->OptionBoxes[1]->OnMouseUp();
  ASSERT_EQ(TH_AutoPlayForm->WindowOptions[1], 1);
  TH_AutoPlayForm->OkButton->OnMouseUp();
  ASSERT_TRUE(RunUntil([] { return NoticeShown("調整能力成功"_b5); }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(TH_AutoPlayForm->Visible);
  EXPECT_EQ(g_Player->AutoPlay.On, 1);
  EXPECT_EQ(PlayerStores->BagLocks[kSampleRemoteControlSlot].LockCode, kRemoteCellLock);
  const std::string file = AutoPlaySettingsFileName(g_Player->Id);
  EXPECT_TRUE(platform::ResolvePath(file).found()) << file;

  const int served = game.Served();
  BagWindow->CellRightClick(kSampleRemoteControlSlot);
  EXPECT_EQ(g_Player->AutoPlay.On, 0);
  EXPECT_EQ(PlayerStores->BagLocks[kSampleRemoteControlSlot].LockCode, 0);
  ASSERT_TRUE(RunUntil([&] { return game.Served() > served; })) << "23/79 taken";

  // What the scene entry does: the next show reads the file into the player again.
  g_Player->AutoPlay.Switches[1] = 0;
  TH_AutoPlayForm->ReloadPending = 1;
  TH_AutoPlayForm->Show();
  EXPECT_EQ(g_Player->AutoPlay.Switches[1], 1);
  TH_AutoPlayForm->Hide();

  game.Stop();
  ASSERT_TRUE(game.Finish()) << ::testing::PrintToString(game.Failures());
  std::vector<std::string> autoPlay;
  for (const std::string& m : game.Received())
    if (m.size() >= 2 && m[0] == 23 && (m[1] == 76 || m[1] == 78 || m[1] == 79))
      autoPlay.push_back(testing_support::ToHex(m.substr(0, 2)));
  EXPECT_EQ(autoPlay, (std::vector<std::string>{"17 4C", "17 4E", "17 4F"}));
}

// Auto-play with automatic attack: the meadow's wolves are fought without a click, each round's
// command (50/1) given by the command bar's automatic button, until the server ends the fight;
// then food from the picnic box heals the player.
TEST_F(ServicesRoadTest, AutoPlayFightsTheMeadowByItself) {
  using namespace datwriters;
  ASSERT_NO_FATAL_FAILURE(EnterAsServices());
  ASSERT_TRUE(RunUntil(
      [] { return PlayerStores->Bag[kSampleRemoteControlSlot].ItemId == kSampleRemoteControl; }));
  BagWindow->UseCellItem(kSampleRemoteControlSlot);
  ASSERT_TRUE(TH_AutoPlayForm && TH_AutoPlayForm->Visible)
      << ::testing::PrintToString(game.Failures());
  TH_AutoPlayForm->OptionBoxes[1]->OnMouseUp();
  TH_AutoPlayForm->OkButton->OnMouseUp();
  ASSERT_TRUE(RunUntil([] { return NoticeShown("調整能力成功"_b5); }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_EQ(g_Player->AutoPlay.On, 1);

  ASSERT_NO_FATAL_FAILURE(WalkIntoTheMeadow());
  ASSERT_NE(RE_BattleMainForm, nullptr);
  EXPECT_EQ(RE_BattleMainForm->AutoKind[1], 0);
  bool automatic = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        peerNow += 20;
        // The automatic button gives the player's fighter its automatic kind (3 by attack,
        // 5 by the battle plan).
        if (g_FightField && RE_BattleMainForm->AutoKind[1] != 0) automatic = true;
        return !g_FightField && form->TransitionKind == 0;
      },
      5000))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(automatic) << "the command bar's automatic button was pressed";
  EXPECT_EQ(g_Player->InFight, 0);
  EXPECT_EQ(g_Player->AutoPlay.On, 1) << "auto-play goes on after the fight";

  // Back from the meadow and hurt, the player eats from the picnic box: the server restores
  // HP and the chat tells how much.
  ASSERT_TRUE(RunUntil([] { return PlayerStores->Bag[kSampleBoxFoodSlot].Count != 0; }));
  BagWindow->UseCellItem(kSamplePicnicBoxSlot);
  ASSERT_TRUE(PicnicForm && PicnicForm->Visible) << ::testing::PrintToString(game.Failures());
  PicnicForm->StoreFromBag(kSampleBoxFoodSlot, 1);
  ASSERT_TRUE(RunUntil([] { return PicnicForm->Entry(1).Count == kSampleBoxFoodCount; }))
      << ::testing::PrintToString(game.Failures());
  g_Player->HP = 1;
  PicnicForm->UseCell(1);
  TellClickTool(TClickTool::kPicnic, *g_Player);
  ASSERT_TRUE(RunUntil([] { return PicnicForm->Entry(1).Count == kSampleBoxFoodCount - 1; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(testing_support::LastChatLine(*TalkMsgForm),
            g_Player->Name + "回復HP:"_b5 + std::to_string(kSampleBoxFoodRestore));
  PicnicForm->Hide();

  game.Stop();
  ASSERT_TRUE(game.Finish()) << ::testing::PrintToString(game.Failures());
  int commands = 0;
  for (const std::string& m : game.Received())
    if (m.size() >= 2 && m[0] == 50 && m[1] == 1) ++commands;
  EXPECT_GE(commands, 2) << "a command each round, without a click";
}

}  // namespace

}  // namespace services_road_test
