// The household utensils on the demo road, in the own home: the doorplate set, a blackboard
// message written and deleted beside the demo's two (one a town other's, six days old and
// red), the portrait shown with the owner and the server's second figure, and the fish bowl
// opened with its fish, fed by a click and one fish bought through the fish window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/DZ_Player.h"
#include "guild/LD_Top100Form.h"
#include "housing/BlackBoardForm.h"
#include "housing/FishBoxForms.h"
#include "housing/FurMailBox.h"
#include "housing/HomeState.h"
#include "housing/MaidManager.h"
#include "housing/PortraitForm.h"
#include "housing/RE_Furniture.h"
#include "housing/UtensilManage.h"
#include "hud/AllFormManager.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "mapwriters/sample_home.h"
#include "net/DZ_Connect.h"
#include "peer/DemoScript.h"
#include "platform/clock.h"
#include "quests/CH_StarSystem.h"
#include "road_input.h"
#include "road_program.h"
#include "services/BankItemForm.h"
#include "shell/DZ_FormInput.h"
#include "social/MailBox.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"
#include "ui/se_Memo.h"
#include "world/CY_Map.h"

namespace household_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x5A;

std::string Word(uint16_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

class HouseholdRoadTest : public road_test::TDemoRoad {
 protected:
  void IntoTheHome(std::string_view account = peer::kDemoAccount) {
    ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
    ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey, account));
    ASSERT_NO_FATAL_FAILURE(EnterTown(1));
    FConnect->SedWholeMessage(
        std::string{'\x14', '\x04', static_cast<char>(peer::kDemoHouseDoorZone), 0});
    ASSERT_TRUE(RunUntil([] {
      return g_Player && g_Player->SceneId == mapwriters::kSampleHomeScene &&
             UtensilManage.PlacedCount >= peer::kDemoHomePieces;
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
  // A press and release on the piece, as its drag without a move ends.
  static void Use(uint16_t number) {
    UtensilManage.SelectedSlot = UtensilManage.FindByNumber(number);
    UtensilManage.UseReleased();
  }
};

TEST_F(HouseholdRoadTest, TheHouseholdUtensilsAnswer) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHome());
  Place(40, mapwriters::kSampleDoorplate, 41, 28);
  Place(41, mapwriters::kSampleBlackBoard, 43, 28);
  Place(42, mapwriters::kSamplePortrait, 41, 30);
  Place(43, mapwriters::kSampleFishBowl, 43, 30);
  Frame();

  // The doorplate.
  Use(40);
  ASSERT_TRUE(H_doorplateInPutForm && H_doorplateInPutForm->Visible);
  H_doorplateInPutForm->Editor->SetText("我的家"_b5);
  H_doorplateInPutForm->OkClick();
  ASSERT_TRUE(RunUntil([] { return g_Player->DoorplateText == "我的家"_b5; }))
      << ::testing::PrintToString(game.Failures());

  // The blackboard: the demo's two messages, one six days old; a message written and deleted.
  Use(41);
  TH_BlackBoardForm& board = *H_BlackBoardForm;
  ASSERT_TRUE(board.Visible);
  ASSERT_TRUE(RunUntil([&] { return board.Slots[1].Author == peer::DemoTraderName(); }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(TH_BlackBoardForm::SlotColour(board.Slots[1].Time, platform::GetClock().Now()), 0xF800);
  EXPECT_EQ(TH_BlackBoardForm::SlotColour(board.Slots[3].Time, platform::GetClock().Now()), 0xFFE0);
  board.SelectSlot(2);
  ASSERT_EQ(board.EditSlot, 2);
  board.Editor->SetText("你好"_b5);
  board.OkClick();
  ASSERT_TRUE(RunUntil([&] { return board.Slots[2].Text == "你好"_b5; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(board.Slots[2].Author, g_Player->Name);
  board.SelectSlot(2);
  board.DeleteClick();
  ASSERT_TRUE(RunUntil([&] { return board.Slots[2].Author.empty(); }));
  Frame();
  board.Hide();

  // The portrait: the owner and the server's second figure.
  Use(42);
  TPortraitForm& portrait = *PortraitForm;
  ASSERT_TRUE(RunUntil([&] { return portrait.Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(portrait.Frame, 1);
  EXPECT_TRUE(portrait.LeftDrawn);
  EXPECT_TRUE(portrait.RightDrawn);
  EXPECT_EQ(portrait.LeftFigure.Id, g_Player->Id);
  EXPECT_EQ(portrait.RightFigure.Id, 1);
  Frame();
  portrait.Hide();

  // The fish bowl: its counters and fish, food by a click, a fish bought.
  Use(43);
  TFishBoxForm& bowl = *FishBoxForm;
  ASSERT_TRUE(RunUntil([&] { return bowl.Visible && bowl.FishManage->Kinds.size() == 2; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(bowl.FishManage->Kinds, (std::vector<uint8_t>{3, 6}));
  EXPECT_EQ(bowl.MoneyCount, 120);
  EXPECT_GT(bowl.Width, 0);
  Frame();
  bowl.FeedMode = 1;
  Click({bowl.Left + bowl.Width / 2, bowl.Top + 60});
  ASSERT_TRUE(RunUntil([&] { return bowl.FoodCount == 4; }))
      << ::testing::PrintToString(game.Failures());
  bowl.BuyClick();
  ASSERT_TRUE(RunUntil([] { return FishBuyForm->Visible; }));
  FishBuyForm->RightClick();
  FishBuyForm->RightClick();
  FishBuyForm->OkClick();
  ASSERT_TRUE(RunUntil([&] { return bowl.FishManage->Kinds.size() == 3; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(bowl.FishManage->Kinds.back(), 5);
  EXPECT_EQ(bowl.MoneyCount, 70);
  Frame();
  bowl.Hide();

  // The letter that arrived with the home: read from the mail box and answered.
  ASSERT_TRUE(MailBox);
  int position = 0;
  for (int p = 1; p <= MailBox->LastIndex() && position == 0; ++p)
    if (MailBox->Received.At(p)->Name == peer::DemoTraderName()) position = p;
  ASSERT_NE(position, 0) << "the mailbox letter is in the mail box";
  EXPECT_EQ(MailBox->Received.At(position)->Kind, kMailGeneral);
  MailBox->OpenStoredMail(position);
  TReadFurMailBoxForm& reader = *ReadFurMailBoxForm;
  ASSERT_TRUE(reader.Visible);
  EXPECT_EQ(reader.LetterMemo->Data, "歡迎來我家玩"_b5);
  Frame();
  reader.ReplyClick();
  TFurMailBoxForm& writer = *FurMailBoxForm;
  ASSERT_TRUE(writer.Visible);
  EXPECT_EQ(writer.ReceiverHasMailbox, 1);
  writer.SetLetterText("謝謝"_b5);
  Frame();
  const int sentBefore = MailBox->SentCount();
  writer.SendClick();
  EXPECT_FALSE(writer.Visible);
  EXPECT_EQ(MailBox->SentCount(), sentBefore + 1);
  EXPECT_EQ(writer.LastSentText, "謝謝"_b5);
  Frame();
  EXPECT_TRUE(game.Failures().empty()) << ::testing::PrintToString(game.Failures());
}

// The ranking television the server stands beside the player (62/1) opens the ranking window
// on a press and release of the mouse on it, and the window asks for the rankings (84/1).
TEST_F(HouseholdRoadTest, TheRankingTelevisionOpensTheRankingWindow) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHome());
  for (int i = 0; i < 5; ++i) Frame();
  constexpr uint16_t kNumber = 44;
  const TRE_FurnitureMng& grid = PlayerHomeGrid();
  const Point3 player = grid.ScreenToCell({g_Player->PosX, g_Player->PosY, 1});
  // A free cell beside the player whose picture nothing covers where it is pressed.
  TPoint at{};
  for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{
           {1, 0}, {0, 1}, {1, 1}, {-1, 0}, {0, -1}, {2, 0}, {0, 2}, {-1, -1}, {2, 1}, {1, 2}}) {
    const Point3 cell{player.x + dx, player.y + dy, 1};
    if (!grid.InFloorRect(cell, 0) || grid.GetCellOwner(cell, 0) != 0) continue;
    Place(kNumber, mapwriters::kSampleRankingTelevision, cell.x, cell.y);
    for (int i = 0; i < 3; ++i) Frame();
    const TGdUtensil& tv = UtensilManage.Utensils[UtensilManage.FindByNumber(kNumber)];
    const TPoint over{tv.WorldX - Map->ViewX, tv.WorldY - Map->ViewY + 100};
    Move(over);
    Frame();
    if (over.Y < 520 && InputDevice->FStopObject.get() == &tv) {
      at = over;
      break;
    }
    FConnect->RevMessage(62, std::string(1, '\x02') + Word(kNumber));
  }
  ASSERT_NE(at.X, 0) << "a place for the television beside the player";
  const size_t from = written.size();
  Button(true, at, 1);
  Button(false, at, 1);
  Frame();
  ASSERT_TRUE(RunUntil([] { return LD_Top100Form != nullptr && LD_Top100Form->Visible; }))
      << ::testing::PrintToString(game.Failures());
  const std::vector<std::string> after(written.begin() + static_cast<std::ptrdiff_t>(from),
                                       written.end());
  EXPECT_NE(std::find(after.begin(), after.end(), "54 01 00 00"), after.end())
      << ::testing::PrintToString(after);
  LD_Top100Form->Hide();
  Frame();
  EXPECT_TRUE(game.Failures().empty()) << ::testing::PrintToString(game.Failures());
}

// Account MAID01 finds the robot maid at home: used, she greets, opens the item bank (closing it
// ends her dialogue through 76/250) and changes into the summer outfit the bag holds.
TEST_F(HouseholdRoadTest, TheRobotMaidOpensTheBankAndChangesHerOutfit) {
  ASSERT_NO_FATAL_FAILURE(IntoTheHome(peer::kDemoMaidAccount));
  ASSERT_TRUE(RunUntil([] { return UtensilManage.FindByNumber(peer::kDemoMaidNumber) != 0; }))
      << ::testing::PrintToString(game.Failures());
  THL_MaidManager& maid = *HL_MaidManager;
  THL_TalkMsgFormPlus_1& box = *HL_TalkMsgFormPlus_1;
  const TGdUtensil& sprite =
      UtensilManage.Utensils[UtensilManage.FindByNumber(peer::kDemoMaidNumber)];
  EXPECT_EQ(sprite.ItemId, mapwriters::kSampleMaid);

  // The bank: asked for, shown by the server's answer, closed: the dialogue ends.
  Use(peer::kDemoMaidNumber);
  ASSERT_TRUE(maid.Active());
  EXPECT_TRUE(form->InputHooks.MallOrMaidOpen.Any()) << "the world is held still";
  EXPECT_TRUE(StarSystemNeighbours.MaidBusy());
  Frame();
  box.Close();
  ASSERT_TRUE(box.ChoiceListShown);
  box.ListClick(0);
  ASSERT_TRUE(RunUntil([] { return TH_BankItemForm && TH_BankItemForm->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(maid.Active());
  TH_BankItemForm->Hide();
  ASSERT_TRUE(RunUntil([&] { return !maid.Active(); }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(form->InputHooks.MallOrMaidOpen.Any());

  // The summer outfit from the bag: 76/3 goes out, her new look comes back.
  Use(peer::kDemoMaidNumber);
  box.Close();
  box.ListClick(2);
  box.Close();
  box.ListClick(1);
  EXPECT_EQ(maid.PendingBody, std::string({1, static_cast<char>(peer::kDemoMaidOutfitSlot)}));
  box.Close();
  ASSERT_TRUE(RunUntil([&] { return sprite.ItemId == mapwriters::kSampleSummerMaid; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(maid.Active());
  EXPECT_EQ(maid.Speaker->Id, mapwriters::kSampleSummerMaid);
  EXPECT_GE(sprite.PicIndex, 0) << "her summer picture is in the sample folder";

  // A window sweep (the fight entry's) hides her menu without its answers: by the next frame
  // the dialogue has ended and the world listens again.
  Use(peer::kDemoMaidNumber);
  Frame();
  box.Close();
  ASSERT_TRUE(box.ChoiceListShown);
  ASSERT_NE(AllFormManager, nullptr);
  AllFormManager->HideSideForms();
  Frame();
  EXPECT_FALSE(maid.Active());
  EXPECT_FALSE(form->InputHooks.MallOrMaidOpen.Any());
  Frame();
  EXPECT_TRUE(game.Failures().empty()) << ::testing::PrintToString(game.Failures());
}

}  // namespace

}  // namespace household_road_test
