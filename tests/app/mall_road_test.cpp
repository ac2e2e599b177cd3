// The item mall on the demo road, with the player's own clicks. A lucky bag the cache does not
// hold: the mouse over its row asks the server for its contents (91/1), the answer brings the
// "點擊後可觀看物品內容" hint, and a click shows the bag's items. The game corner: its
// catch-doll machine starts, "離開" reports the leave, and the server's end gives the mall back
// (57/1 once more with the last result, the mall shown, its points asked for with 34/1).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datwriters/sample_career_items.h"
#include "datwriters/sample_tables.h"
#include "hud/RE_BtnForms.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/ReadLuckyBag.h"
#include "minigames/CatchDoll.h"
#include "minigames/GameStartForm.h"
#include "minigames/SportManage.h"
#include "road_input.h"
#include "road_program.h"
#include "trade/HL_ShoppingCarForm.h"
#include "trade/HL_ShoppingForm.h"
#include "trade/HL_ShoppingManager.h"

namespace mall_road_test {

namespace {

class MallRoadTest : public road_test::TDemoRoad {
 protected:
  void OpenTheMall() {
    ASSERT_TRUE(RunUntil(road_test::MallListsIn));
    Click(RE_FuncBtnForm->MallButton);
    ASSERT_TRUE(RunUntil([] { return ShoppingForm->Visible; }));
  }
  // The requests of one major written since `from`.
  std::vector<std::string> WrittenOf(size_t from, const std::vector<std::string>& heads) const {
    std::vector<std::string> kept;
    for (const std::string& m : WrittenFrom(from))
      for (const std::string& head : heads)
        if (m.rfind(head, 0) == 0) kept.push_back(m);
    return kept;
  }
};

TEST_F(MallRoadTest, ALuckyBagShowsItsContentsAfterTheServersAnswer) {
  using datwriters::kSampleCachedLuckyBag;
  // No cache file: the scene entry's reload leaves the cache without the bag.
  std::filesystem::remove(folder.path() / "Data" / "Lbd.dat");
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  ASSERT_NE(ReadLuckyBag, nullptr);
  ASSERT_EQ(ReadLuckyBag->FindBag(kSampleCachedLuckyBag), -1);
  ASSERT_NO_FATAL_FAILURE(OpenTheMall());
  Click(ShoppingForm->TabButtons[4]);  // categories 3 and 4
  int row = 0;
  for (int r = 1; r <= 12 && row == 0; ++r)
    if (const TMallGoods* g = ShoppingForm->RowGoods(r); g && g->ItemId == kSampleCachedLuckyBag)
      row = r;
  ASSERT_NE(row, 0);
  const TPoint at = ShoppingForm->GetScreenPos();
  const TPoint icon{at.X + 239 + 16, at.Y + 40 * row + 22 + 16};
  const size_t before = written.size();
  Move(icon);
  ASSERT_TRUE(RunUntil([] { return ReadLuckyBag->FindBag(kSampleCachedLuckyBag) >= 0; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(WrittenOf(before, {"5B"}), std::vector<std::string>{"5B 01 C2 A1 00"});
  Frame();
  EXPECT_EQ(ShoppingForm->BoxItemId, kSampleCachedLuckyBag) << "the hint is over the icon";
  Click(icon);
  ASSERT_TRUE(RunUntil([] { return ArticleInfoForm->Visible; }));
  EXPECT_EQ(ArticleInfoForm->Cells[1].ItemId, datwriters::kSampleBoxFood);
  EXPECT_EQ(ArticleInfoForm->Cells[2].ItemId, datwriters::kSampleHpPotion);
}

TEST_F(MallRoadTest, TheGameCornersCatchDollMachineGivesTheMallBack) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  ASSERT_NO_FATAL_FAILURE(OpenTheMall());
  ASSERT_TRUE(ShoppingForm->GameCornerEnabled);
  Click(ShoppingForm->TabButtons[6]);
  // The corner's second machine is the catch-doll machine.
  const TPoint at = ShoppingForm->GetScreenPos();
  Click(TPoint(at.X + 502 + 100, at.Y + 50 + 36));
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == kCatchDollOp; }))
      << ::testing::PrintToString(game.Failures());
  Click(CH_GameStartForm->StartButton);
  ASSERT_TRUE(RunUntil([] { return CatchDollForm->Visible; }));

  const size_t leaving = written.size();
  Click(CatchDollForm->Buttons[3]);
  if (GameTalkMsgForm->Visible) {
    ASSERT_TRUE(RunUntil([] { return GameTalkMsgForm->TextShown; }));
    Click(GameTalkMsgForm->OkButton);
  }
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == 0; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(ShoppingForm->Visible);
  // The leave, then at the server's end the leave's result again and the points asked for.
  EXPECT_EQ(WrittenOf(leaving, {"39", "22"}),
            (std::vector<std::string>{"39 01 00", "39 01 00", "22 01 00"}));
}

}  // namespace

}  // namespace mall_road_test
