// The career mirror's use: its refusals and the class change it opens.
#include <string>
#include <vector>

#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/pose_fixture.h"
#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "items/AC_Item.h"
#include "items/CareerCloak.h"
#include "items/DZ_ThingManage.h"
#include "items/bag_fixture.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace career_cloak_test {

namespace {

using testing_support::ScopedGlobal;

constexpr uint16_t kCloak = 501;  // kind 142

class CareerCloakTest : public testing_support::PoseActionTest {
 protected:
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  CareerCloakTest() {
    table_.Load(datwriters::MakeItemDat({bag_fixture::Item(kCloak, 1, 142, 0, 1, 1)}));
    // Notices and window openings go into one list as text, so a single comparison checks their
    // order as well as their content.
    NoticeNeighbours.System = [this](const std::string& text, uint32_t ms) {
      notices.push_back(text + " " + std::to_string(ms));
    };
    FigureMessageNeighbours.ShowCareerWindow = [this](uint8_t side, uint8_t mode) {
      notices.push_back("career " + std::to_string(side) + " " + std::to_string(mode));
    };
    FigureMessageNeighbours.ShowBeforeCareerWindow = [this](uint8_t mode) {
      notices.push_back("before " + std::to_string(mode));
    };
    // A state that passes the character checks; the test then breaks one condition at a time and
    // restores it.
    player_->Rebirth = 1;
    player_->Class = 3;
  }

  TFItem table_;
  TPlayerStores stores_;
  TThingManage manage_;
  std::vector<std::string> notices;

 private:
  // Declared after the stores they point to, so the globals are released before those are
  // destroyed.
  ScopedGlobal<TFItem*> item_{FItem, &table_};
  ScopedGlobal<TPlayerStores*> stores_global_{PlayerStores, &stores_};
  ScopedGlobal<TThingManage*> manage_global_{ThingManage, &manage_};
  // Starts from the current value, which keeps the entries already set, while messages_ below
  // starts empty and is filled in the constructor's body.
  ScopedGlobal<TFigureNeighbours> figure_{FigureNeighbours, FigureNeighbours};
  ScopedGlobal<TFigureMessageNeighbours> messages_{FigureMessageNeighbours, {}};
};

TEST_F(CareerCloakTest, RefusalsInOrderThenTheClassChange) {
  player_->InFight = 1;
  // The cloak is in the bag from the start, so the first three refusals cannot come from its
  // absence.
  stores_.Bag[7].SetItem(kCloak, 1, TItemAttributes{});
  UseCareerCloak();
  player_->InFight = 0;
  player_->Rebirth = 0;
  UseCareerCloak();
  player_->Rebirth = 1;
  // Class 7 is refused even with Rebirth at 1, with the same text as Rebirth 0.
  player_->Class = 7;
  UseCareerCloak();
  player_->Class = 3;
  stores_.Bag[7] = TThing{};
  UseCareerCloak();
  stores_.Bag[7].SetItem(kCloak, 1, TItemAttributes{});
  UseCareerCloak();
  // Five calls give exactly five entries. The last opens the window through ShowBeforeCareerWindow
  // with mode 1; a call to ShowCareerWindow would add a "career" entry and fail the comparison.
  EXPECT_EQ(notices,
            (std::vector<std::string>{"戰鬥中無法使用 1500"_b5, "沒有職業無法使用該物品 1500"_b5,
                                      "沒有職業無法使用該物品 1500"_b5,
                                      "職業披風需在物品欄在可以進行轉換職業 3000"_b5, "before 1"}));
}

}  // namespace

}  // namespace career_cloak_test
