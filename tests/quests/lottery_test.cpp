// The online lottery: the draws left, the refusals, the spin on the fake clock with exactly one
// 104/1 at its end, the prize shown, the result, and the prize view's columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "items/AC_Item.h"
#include "items/CY_EquipImage.h"
#include "items/DZ_ThingManage.h"
#include "items/RE_ItemGrid.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "quests/La_LotteryOL.h"
#include "world/GameFunctions.h"

namespace lottery_test {

namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;
using testing_support::ToHex;

TItemRecord Item(uint16_t id) {
  TItemRecord r;
  r.Id = id;
  r.Name = "I" + std::to_string(id);
  r.Category = 8;
  r.Width = 1;
  r.Height = 1;
  return r;
}

// Members are built in the order they are declared: the table and stores come first, then the
// globals pointing at them, then the windows. Destruction runs the other way, so each ScopedGlobal
// goes before the fixture member it points to. Keep that order when adding a member.
class LotteryTest : public testing_support::GameScreenTest {
 protected:
  LotteryTest() : grid(&table, kStackLimit, kBagSlots) {
    std::vector<TItemRecord> records;
    for (uint16_t id = 10001; id <= 10021; ++id) records.push_back(Item(id));
    table.Load(datwriters::MakeItemDat(records));
    InstallLotteryMessages(connect);
  }
  void Dispatch(const std::string& hex) { testing_support::DispatchHex(connect, hex); }
  // 104/1 kind 1 with `count` prizes 10001.. of quantity 1.
  void PrizeList(uint8_t used, int count) {
    // The explicit length 3 belongs to the literal alone; the used count and the prize count
    // follow as single bytes, and either may be zero.
    std::string m =
        std::string("\x68\x01\x01", 3) + static_cast<char>(used) + static_cast<char>(count);
    for (int i = 0; i < count; ++i) {
      const uint16_t id = static_cast<uint16_t>(10001 + i);
      // Low byte first: 10001 is 0x2711 and goes in as 11 27.
      m += static_cast<char>(id & 0xFF);
      m += static_cast<char>(id >> 8);
      m += '\x01';
    }
    // RevMessage takes the major 104 (0x68) as its own argument, so the first byte is dropped.
    connect.RevMessage(104, m.substr(1));
  }
  // Frames of the draw window `ms` apart until `total` ms have passed; the items shown.
  std::vector<uint16_t> RunSpin(uint32_t total, uint32_t ms = 10) {
    std::vector<uint16_t> shown;
    // Time moves in whole steps: a total that is no multiple of ms runs over, 2795 at 10 ms giving
    // 2800.
    for (uint32_t t = 0; t < total; t += ms) {
      clock.Advance(ms);
      form.Spin();
      // Repeats in a row are folded into one entry, so the list holds changes of the icon and not
      // one entry per frame.
      if (shown.empty() || shown.back() != form.ShownItem) shown.push_back(form.ShownItem);
    }
    return shown;
  }

  // The harness's clock is the one in use.
  platform::FakeClock& clock = h.clock;
  TFItem table;
  TPlayerStores stores;
  TThingManage manage;
  TRE_ItemGrid grid;
  ScopedGlobal<TFItem*> g0{FItem, &table};
  ScopedGlobal<TPlayerStores*> g1{PlayerStores, &stores};
  ScopedGlobal<TThingManage*> g2{ThingManage, &manage};
  ScopedGlobal<TRE_ItemGrid*> g3{ItemGrid, &grid};
  TLa_LotteryOLForm& form = h.AddWindow<TLa_LotteryOLForm>();
  TLa_LotteryOLViewForm& view = h.AddWindow<TLa_LotteryOLViewForm>();
  ScopedGlobal<TLa_LotteryOLForm*> g4{LotteryOLForm, &form};
  ScopedGlobal<TLa_LotteryOLViewForm*> g5{LotteryOLViewForm, &view};
};

TEST_F(LotteryTest, OneRequestPerSpinAtItsEnd) {
  // Two draws used out of three leave one.
  PrizeList(2, 5);
  EXPECT_EQ(form.Remaining(), 1);
  form.Show();
  clock.ScriptRandom({0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4});
  form.StartDraw();
  ASSERT_TRUE(form.Spinning);
  // The spin lasts 2800 ms with these 10 ms frames: at 2790 nothing has been sent, and the next
  // frame sends the request and stops.
  RunSpin(2790);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(form.Step, 102);
  RunSpin(10);
  EXPECT_EQ(sent, std::vector<std::string>{ToHex(HexBytes("68 01"))});
  EXPECT_FALSE(form.Spinning);
  // Frames after the end must not ask again, as each request would be another draw.
  RunSpin(1000);
  EXPECT_EQ(sent.size(), 1u);
  form.StartDraw();  // still one left until the server says otherwise
  EXPECT_TRUE(form.Spinning);
  // Kind 2 carries the prize number and then the draws used. Prizes count from 1, so 3 is 10001 +
  // 2 = 10003, and 3 used leaves none.
  Dispatch("68 01 02 03 03");
  EXPECT_EQ(form.ShownItem, 10003);
  EXPECT_EQ(form.Remaining(), 0);
  form.Show();
  EXPECT_EQ(form.ShownItem, 0) << "shown again: the unknown icon, no spin";
  EXPECT_FALSE(form.Spinning);
  form.StartDraw();
  EXPECT_FALSE(form.Spinning) << "three draws used";
}

TEST_F(LotteryTest, ASinglePrizeShowsThroughoutAndAnEmptyListShowsNone) {
  PrizeList(0, 1);
  form.Show();
  form.StartDraw();
  // The 0 is the unknown icon of the first frame; after it the one prize stays, with no further
  // change.
  EXPECT_EQ(RunSpin(3000), (std::vector<uint16_t>{0, 10001}));
  EXPECT_EQ(sent.size(), 1u);
  PrizeList(0, 0);
  form.Show();
  form.StartDraw();
  // With no prizes the spin still runs to its end and sends its request.
  EXPECT_EQ(RunSpin(3000), (std::vector<uint16_t>{0}));
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(LotteryTest, ResultsNamingNoPrizeChangeOnlyTheCount) {
  PrizeList(0, 3);
  // With three prizes the valid numbers are 1 to 3, so 0, 4 and 255 name none. The last byte is
  // still taken as the draws used.
  for (const char* result : {"68 01 02 00 01", "68 01 02 04 02", "68 01 02 FF 02"}) {
    Dispatch(result);
    EXPECT_EQ(form.ShownItem, 0) << result;
  }
  EXPECT_EQ(form.Used, 2);
  Dispatch("68 01 02 03");  // cut
  EXPECT_EQ(form.ShownItem, 0);
  Dispatch("68 01 07 01 01");  // another kind
  EXPECT_EQ(form.Used, 2);
}

TEST_F(LotteryTest, AFullBagRefusesTheDraw) {
  PrizeList(0, 2);
  for (int slot = 1; slot <= kBagSlots; ++slot) {
    // Both the stores and the grid are filled, slots 1 to kBagSlots. Draws and prizes are left, so
    // the refusal can come just from the bag.
    stores.Bag[slot].SetItem(10001, 1, {});
    grid.PlaceItem(10001, 1, slot);
  }
  form.StartDraw();
  EXPECT_FALSE(form.Spinning);
}

TEST_F(LotteryTest, ThePrizeViewsColumns) {
  struct Case {
    int prizes;
    // A column holds 10 prizes: the eleventh opens the second one and widens the view by 130, from
    // 207 to 337. The view is centred on a screen 800 wide, so 337 gives (800 - 337) / 2 = 231.
    int32_t width;
  } cases[] = {{0, 207}, {1, 207}, {10, 207}, {11, 337}, {20, 337}, {25, 337}};
  for (const Case& c : cases) {
    PrizeList(0, c.prizes);
    EXPECT_EQ(view.Width, c.width) << c.prizes;
    EXPECT_EQ(view.Left, (800 - c.width) / 2) << c.prizes;
    EXPECT_EQ(view.CloseButton->Left, c.width - 20) << c.prizes;
    for (int i = 1; i <= TLa_LotteryOLViewForm::kSlots; ++i)
      EXPECT_EQ(view.Slots[static_cast<size_t>(i)]->Visible, i <= c.prizes) << c.prizes << " " << i;
  }
  // Slot 11 is the top of the second column. These checks read the state the last case, 25 prizes,
  // left behind.
  EXPECT_EQ(view.Slots[11]->Left, 155);
  EXPECT_EQ(view.Slots[11]->Top, 35);
  EXPECT_EQ(form.PrizeCount, 20) << "more than 20 count as 20";
}

}  // namespace

}  // namespace lottery_test
