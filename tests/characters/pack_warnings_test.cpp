// The warnings about missing expansion packs that walking and the look of an NPC the table
// does not hold show in the system notice box.
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/path_fixture.h"
#include "common/scoped_global.h"
#include "shell/DZ_FormServices.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace pack_warnings_test {

namespace {

class PackWarningsTest : public testing_support::PathTest {
 protected:
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  PackWarningsTest() {
    g_Player = player_.get();
    NoticeNeighbours.System = [this](const std::string& text, uint32_t ms) {
      notices.push_back(text + "/" + std::to_string(ms));
    };
  }
  ~PackWarningsTest() override {
    FigureNeighbours = DefaultFigureNeighbours();
    g_Player = nullptr;
    ExpansionLevel = 0;
  }

  std::unique_ptr<TPlayer> player_ = std::make_unique<TPlayer>();
  std::vector<std::string> notices;
};

TEST_F(PackWarningsTest, AWalkWarnsOfTheFirstPackTheInstalledLevelLacksOnceAScene) {
  const std::string firstPack =
      std::string("未安裝[擴充一]資料片\r畫面顯示及音樂撥放會異常!"_b5) + "/3000";
  struct Case {
    uint8_t level;
    std::vector<std::string> shown;
  };
  const Case cases[] = {{0, {firstPack}}, {1, {}}, {3, {}}, {5, {}}};
  for (const Case& c : cases) {
    notices.clear();
    player_->PackWarningShown = 0;
    ExpansionLevel = c.level;
    player_->WalkToMouse();
    player_->WalkToMouse();
    EXPECT_EQ(notices, c.shown) << int(c.level);
  }
  // The next scene entry clears the flag: the next walk warns again.
  ExpansionLevel = 0;
  notices.clear();
  player_->PackWarningShown = 0;
  player_->WalkToMouse();
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(PackWarningsTest, AnUnknownNpcLookWarnsAsWalkingDoesOnceForBoth) {
  THuman figure(0);
  figure.LoadNpcLook(3999);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(player_->PackWarningShown, 1);
  player_->WalkToMouse();
  THuman other(0);
  other.LoadNpcLook(4000);
  EXPECT_EQ(notices.size(), 1u);
}

}  // namespace

}  // namespace pack_warnings_test
