// Marriage on the demo road: the wedding priest opens the application with 路人2, the marry
// button's answer is booked and the ceremony runs a step a second to the couple card; the
// friends window's couple tab shows the card. Then a love flower to 路人2 and its line, and
// 路人3's flower lighting the player up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "datwriters/sample_marriage_items.h"
#include "eventwriters/sample_wedding.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "peer/DemoScript.h"
#include "road_input.h"
#include "road_program.h"
#include "roles/SE_SelectCharacter.h"
#include "shell/Se_IDPassored.h"
#include "social/AC_ICQList.h"
#include "social/EmotionForm.h"
#include "social/LoveFlower.h"
#include "social/Marriage.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"
#include "world/CY_Map.h"

namespace marriage_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x5A;
constexpr int kCeremonySteps = 25;

class MarriageRoadTest : public road_test::TDemoRoad {
 protected:
  void EnterAsWedding() {
    ReachAccountWindow();
    ASSERT_NO_FATAL_FAILURE(LogInAs(peer::kDemoWeddingAccount, kLoginKey));
    EnterTown(1);
    ASSERT_TRUE(RunUntil([] {
      return PlayerStores->Bag[peer::kDemoFlowerSlot].ItemId == datwriters::kSampleLoveFlower;
    })) << ::testing::PrintToString(game.Failures());
  }
  void VisitThePriest() {
    const int32_t x = eventwriters::kSampleWeddingPriestX;
    const int32_t y = eventwriters::kSampleWeddingPriestY;
    // Under the south wall's west end first, then beside the priest.
    for (const TPoint to : {TPoint(600, 700), TPoint(x + 120, y + 40)}) {
      Click(TPoint(to.X - Map->ViewX, to.Y - Map->ViewY), [&] { clock.ScriptRandom({7}); });
      ASSERT_TRUE(WalkEnded());
    }
    Click(TPoint(x - Map->ViewX, y - 40 - Map->ViewY));
  }
  bool Wrote(const std::string& golden, size_t from) const {
    for (const std::string& message : WrittenFrom(from))
      if (message == golden) return true;
    return false;
  }
  bool NoticeHolds(const std::string& text) const {
    const TRe_TalkMsgFormPlus_1& box = *Re_TalkMsgFormPlus_1;
    for (int i = 1; i <= box.LineCount; ++i)
      if (box.NoticeLines[static_cast<size_t>(i)].Text == text) return true;
    return false;
  }
  // The chat window wraps long lines over indented rows: the rows are searched as one text.
  static bool ChatHolds(const std::string& text) {
    std::string rows;
    for (const std::string& line : TalkMsgForm->List->Items)
      rows += line.starts_with("    ") ? line.substr(4) : line;
    return rows.find(text) != std::string::npos;
  }
};

TEST_F(MarriageRoadTest, ThePriestTheCeremonyAndTheCoupleCard) {
  ASSERT_NO_FATAL_FAILURE(EnterAsWedding());
  const int32_t partner = peer::DemoOtherId(1);
  ASSERT_NO_FATAL_FAILURE(VisitThePriest());
  ASSERT_TRUE(RunUntil([] { return MarryApplication->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(MarryApplication->PartnerFigure.Id, partner);

  const size_t mark = written.size();
  MarryApplication->MarryClick();
  ASSERT_TRUE(RunUntil([&] { return Wrote("2D 0B 21 A1 07 00 C2 27 09 00 01", mark); }))
      << ::testing::PrintToString(WrittenFrom(mark));
  ASSERT_TRUE(RunUntil([] { return !MarryApplication->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(ChatHolds("結婚典禮開始囉，請朋友們前去祝賀"_b5));

  for (int step = 1; step <= kCeremonySteps; ++step) {
    ASSERT_NO_FATAL_FAILURE(ServerSecond());
    if (step == 1) {
      ASSERT_TRUE(RunUntil([] { return SpareTalkMsgForm->Visible; }))
          << ::testing::PrintToString(game.Failures());
      EXPECT_EQ(MarryApplication->Bride.Id, partner);
    }
  }
  ASSERT_TRUE(RunUntil([&] { return g_Player->SpouseId == partner; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(MarryCard->Spouse.Name, "路人2"_b5);
  EXPECT_EQ(MarryCard->Nickname, "小甜心"_b5);

  const size_t card = written.size();
  EmotionForm->ShowCoupleCard();
  EXPECT_TRUE(MarryCard->Visible);
  ASSERT_TRUE(RunUntil([&] { return Wrote("2D 04", card); }));
}

// The flower's list of the friends holds twelve names, nine shown: the down arrow brings the
// twelfth, 路人2, into the last line, and a click there puts his name in the box.
TEST_F(MarriageRoadTest, TheFlowersTwelfthNameIsScrolledToAndClicked) {
  ASSERT_NO_FATAL_FAILURE(EnterAsWedding());
  ASSERT_TRUE(RunUntil([] { return FriendsWindow->Friends.FriendCount == 12; }))
      << ::testing::PrintToString(game.Failures());
  OpenItemWindow(peer::kDemoFlowerSlot, datwriters::kSampleLoveFlower);
  ASSERT_TRUE(LoveFlowerForm->Visible);
  // The organisation box off: the friends alone.
  Click(TPoint{LoveFlowerForm->Left + 76 + 8, LoveFlowerForm->Top + 89 + 8});
  ASSERT_EQ(LoveFlowerForm->Names.size(), 12u);
  for (int k = 0; k < 3; ++k) Click(LoveFlowerForm->LineDownButton);
  EXPECT_EQ(LoveFlowerForm->TopRow, 3);
  Click(TPoint{LoveFlowerForm->Left + 22 + 40, LoveFlowerForm->Top + 118 + 26 * 8 + 10});
  EXPECT_EQ(LoveFlowerForm->NameEdit->Text, std::string("路人2"_b5));
  LoveFlowerForm->CloseClick();
}

TEST_F(MarriageRoadTest, ALoveFlowerSentAndOneReceived) {
  ASSERT_NO_FATAL_FAILURE(EnterAsWedding());
  OpenItemWindow(peer::kDemoFlowerSlot, datwriters::kSampleLoveFlower);
  ASSERT_TRUE(LoveFlowerForm->Visible);
  LoveFlowerForm->NameEdit->SetText("路人2"_b5);
  LoveFlowerForm->OkClick();
  ASSERT_TRUE(EnterMsgForm->Visible);
  EnterMsgForm->SetText("你好 "_b5);
  const size_t mark = written.size();
  EnterMsgForm->Send();
  ASSERT_TRUE(RunUntil([&] { return Wrote("17 76 02 C2 27 09 00 04 A7 41 A6 6E 20 0D 0A", mark); }))
      << ::testing::PrintToString(WrittenFrom(mark));
  ASSERT_TRUE(RunUntil([] { return g_Player->FlowerPending == 0; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(ChatHolds("對"_b5 + std::string("路人2說你好"_b5)));
  EXPECT_EQ(PlayerStores->BagLocks[peer::kDemoFlowerSlot].LockCode, 0);

  ASSERT_NO_FATAL_FAILURE(ServerSecond());
  ASSERT_NO_FATAL_FAILURE(ServerSecond());
  ASSERT_TRUE(RunUntil([] { return g_Player->TenSecondLight != nullptr; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(ChatHolds("路人3對"_b5));
}

}  // namespace
}  // namespace marriage_road_test
