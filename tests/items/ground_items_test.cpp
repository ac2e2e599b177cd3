// Items and money on the ground: the table, the server's messages, the pick-up and its
// refusals, the flights and the hint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bag_fixture.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "items/GdThingManage.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_DebugMemo.h"
#include "support/big5_literal.h"
#include "world/FT_SceneEffect.h"

namespace ground_items_test {
namespace {

using namespace bag_fixture;
using testing_support::HexBytes;

class GroundItemsTest : public BagTest {
 protected:
  GroundItemsTest() {
    memo_.SetEcho(false);
    connect_.SetContext(TMessageContext().SetMemo(&memo_));
    connect_.SetSendSink([this](std::string m) { sent_.push_back(Hex(m)); });
    InstallGroundMessages(connect_);
    player_.Id = 1001;
    player_.PosX = 500;
    player_.PosY = 400;
    player_.ScreenX = 400;
    player_.ScreenY = 300;
    player_.FigureHeight = 100;
  }
  static std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : bytes) {
      if (!out.empty()) out += ' ';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
    return out;
  }
  TDispatch Receive(uint8_t sub, const std::string& hex) {
    return connect_.RevMessage(23, std::string(1, static_cast<char>(sub)) + HexBytes(hex));
  }
  // Steps the flights until none is left (or a bound is reached).
  void RunFlights() {
    for (int frame = 0;
         frame < 200 && (!ground_.DropLights.empty() || !ground_.PickupLights.empty()); ++frame) {
      clock_.Advance(30);
      ground_.UpdateLights(target_);
    }
  }
  int Things() const {
    int n = 0;
    for (int i = 1; i < kGroundSlots; ++i) n += ground_.Thing(i) != nullptr ? 1 : 0;
    return n;
  }

  platform::FakeClock clock_;
  platform::ScopedClock scopedClock_{clock_};
  TDebugMemo memo_;
  TFConnect connect_;
  testing_support::ScopedGlobal<TFConnect*> connectGlobal_{FConnect, &connect_};
  testing_support::ScopedGlobal<bool> session_{SessionOpen, true};
  TPlayer player_;
  testing_support::ScopedGlobal<TPlayer*> playerGlobal_{g_Player, &player_};
  TGdThingManage ground_;
  testing_support::ScopedGlobal<TGdThingManage*> groundGlobal_{GdThingManage, &ground_};
  testing_support::ScopedGlobal<TGroundNeighbours> groundNeighbours_{GroundNeighbours};
  std::vector<uint16_t> pixels_ = std::vector<uint16_t>(800 * 600);
  TDrawTarget target_{pixels_.data(), 800, 600, 800 * 2};
  std::vector<std::string> sent_;
};

TEST_F(GroundItemsTest, PlacedItemShowsAtOnceOrWhenItsFlightEnds) {
  // 11 bytes after the major: no flight byte.
  EXPECT_EQ(Receive(3, "6400 F401 9001 01000000"), TDispatch::kHandled);
  ASSERT_NE(ground_.Thing(1), nullptr);
  EXPECT_TRUE(ground_.Thing(1)->Visible);
  EXPECT_EQ(ground_.Thing(1)->ItemId, kPotion);
  EXPECT_EQ(ground_.Thing(1)->MapX, 500);
  EXPECT_EQ(ground_.Thing(1)->Extra, 1);
  EXPECT_EQ(ground_.GroundCount, 1);

  // Flight kind 1 flies from the player; the thing shows only when the flight ends.
  EXPECT_EQ(Receive(3, "C800 2C01 2C01 00000000 01"), TDispatch::kHandled);
  ASSERT_NE(ground_.Thing(2), nullptr);
  EXPECT_FALSE(ground_.Thing(2)->Visible);
  ASSERT_EQ(ground_.DropLights.size(), 1u);
  ground_.UpdateLights(target_);
  EXPECT_FALSE(ground_.Thing(2)->Visible);
  RunFlights();
  EXPECT_TRUE(ground_.DropLights.empty());
  EXPECT_TRUE(ground_.Thing(2)->Visible);
  EXPECT_EQ(ground_.Thing(2)->Large, 1);
}

TEST_F(GroundItemsTest, FlightsThatCannotStartShowTheThingAtOnce) {
  // No running event figure (kind 2), no scene effects (kind 3), no player (kind 1).
  EXPECT_EQ(Receive(3, "6400 0A00 0A00 00000000 02"), TDispatch::kHandled);
  EXPECT_EQ(Receive(3, "6400 0A00 0A00 00000000 03"), TDispatch::kHandled);
  {
    testing_support::ScopedGlobal<TPlayer*> noPlayer{g_Player, nullptr};
    EXPECT_EQ(Receive(3, "6400 0A00 0A00 00000000 01"), TDispatch::kHandled);
  }
  for (int i = 1; i <= 3; ++i) {
    ASSERT_NE(ground_.Thing(i), nullptr);
    EXPECT_TRUE(ground_.Thing(i)->Visible) << i;
  }
  // With an event figure the flight starts from it.
  GroundNeighbours.EventFigurePoint = [] { return std::optional<TPoint>(TPoint{50, 60}); };
  EXPECT_EQ(Receive(3, "6400 0A00 0A00 00000000 02"), TDispatch::kHandled);
  EXPECT_FALSE(ground_.Thing(4)->Visible);
  ASSERT_EQ(ground_.DropLights.size(), 1u);
  EXPECT_EQ(ground_.DropLights[0].Light->X, 50);
  EXPECT_EQ(ground_.DropLights[0].GroundIndex, 4);
}

// A pouch falls onto its thing and shows it when it lands; with every pouch slot taken the
// thing shows at once.
TEST_F(GroundItemsTest, PouchesShowTheirThingWhenTheyLand) {
  table_.Load(datwriters::MakeItemDat({bag_fixture::Item(34082, 9, 0, 0, 1, 1)}));
  TFT_EffectManage effects;
  testing_support::ScopedGlobal<TFT_EffectManage*> effectsGlobal{EffectManage, &effects};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Receive(3, "2285 0A00 0A00 00000000 03"), TDispatch::kHandled);
  EXPECT_FALSE(ground_.Thing(1)->Visible);
  EXPECT_FALSE(ground_.Thing(2)->Visible);
  EXPECT_TRUE(ground_.Thing(3)->Visible);
  ground_.ShowThing(2);
  EXPECT_TRUE(ground_.Thing(2)->Visible);
  ground_.ShowThing(0);
  ground_.ShowThing(999);
}

TEST_F(GroundItemsTest, PickedUpThingIsRemovedWithOrWithoutAFlight) {
  ground_.AddItem(kPotion, 500, 400, 0, 0);
  ground_.AddItem(kPotion, 520, 400, 0, 0);
  // 3 bytes after the major: no flight.
  EXPECT_EQ(Receive(2, "0100"), TDispatch::kHandled);
  EXPECT_EQ(ground_.Thing(1), nullptr);
  EXPECT_TRUE(ground_.PickupLights.empty());
  EXPECT_EQ(Receive(2, "0200 01"), TDispatch::kHandled);
  EXPECT_EQ(ground_.Thing(2), nullptr);
  ASSERT_EQ(ground_.PickupLights.size(), 1u);
  // To the player's point raised by a fifth of its height.
  EXPECT_EQ(ground_.PickupLights[0].Light->TargetX, 400);
  EXPECT_EQ(ground_.PickupLights[0].Light->TargetY, 280);
  RunFlights();
  EXPECT_TRUE(ground_.PickupLights.empty());
  EXPECT_EQ(ground_.GroundCount, 0);
}

TEST_F(GroundItemsTest, HostileIndexesAndCountsChangeNothing) {
  ground_.AddItem(kPotion, 500, 400, 0, 0);
  // The spare at 0 and indexes above 255 are no ground things.
  EXPECT_EQ(Receive(2, "0000"), TDispatch::kHandled);
  EXPECT_NE(ground_.Thing(0), nullptr);
  EXPECT_EQ(Receive(2, "0001"), TDispatch::kHandled);
  EXPECT_EQ(Receive(2, "FFFF 01"), TDispatch::kHandled);
  EXPECT_EQ(Receive(2, "0900"), TDispatch::kHandled);  // an empty entry
  EXPECT_EQ(ground_.GroundCount, 1);
  EXPECT_EQ(Receive(2, "0100"), TDispatch::kHandled);
  EXPECT_EQ(Receive(2, "0100"), TDispatch::kHandled);
  EXPECT_EQ(ground_.GroundCount, 0);
  // A cut message changes nothing.
  EXPECT_EQ(Receive(3, "6400 0A00"), TDispatch::kShort);
  EXPECT_EQ(Receive(18, "0A000000 0A00"), TDispatch::kShort);
  EXPECT_EQ(Receive(2, "01"), TDispatch::kShort);
  EXPECT_EQ(Things(), 0);
  EXPECT_EQ(ground_.GroundCount, 0);
}

TEST_F(GroundItemsTest, ListReplacesTheTableByItsIndexes) {
  ground_.AddItem(kPotion, 1, 1, 0, 0);
  ground_.AddItem(kPotion, 1, 1, 0, 0);
  // kind, index, id or amount, x, y, extra
  const std::string records =
      "01 0500 64000000 0A00 1400 07000000"  // an item at 5
      "02 0600 E8030000 0B00 1500 00000000"  // 1,000 in money at 6
      "04 0100 C8000000 0C00 1600 00000000"  // kind 4 over the thing at 1
      "05 0700 64000000 0A00 1400 00000000"  // kind 5: nothing
      "01 0000 64000000 0A00 1400 00000000"  // index 0: nothing
      "01 0001 64000000 0A00 1400 00000000"  // index 256: nothing
      "01 0800 64";                          // a cut record: left out
  EXPECT_EQ(Receive(4, records), TDispatch::kHandled);
  ASSERT_NE(ground_.Thing(5), nullptr);
  EXPECT_EQ(ground_.Thing(5)->ItemId, kPotion);
  EXPECT_EQ(ground_.Thing(5)->Extra, 7);
  ASSERT_NE(ground_.Thing(6), nullptr);
  EXPECT_EQ(ground_.Thing(6)->ThingKind, TGdThing::kMoney);
  EXPECT_EQ(ground_.Thing(6)->Amount, 1000);
  ASSERT_NE(ground_.Thing(1), nullptr);
  EXPECT_EQ(ground_.Thing(1)->ItemId, kBlock2x2);
  EXPECT_NE(ground_.Thing(2), nullptr);  // the list only adds
  EXPECT_EQ(ground_.Thing(7), nullptr);
  EXPECT_EQ(ground_.Thing(8), nullptr);
  EXPECT_EQ(ground_.GroundCount, 3);
  EXPECT_EQ(Things(), 4);
}

// A hostile list naming indexes again and again counts each index once, so the count never
// passes the table's slots and a later drop still finds the table full.
TEST_F(GroundItemsTest, ListNamingAnIndexTwiceCountsItOnce) {
  const auto record = [](int index) {
    const char digits[] = "0123456789ABCDEF";
    std::string hex = "01 ";
    hex += digits[(index >> 4) & 15];
    hex += digits[index & 15];
    hex += "00 64000000 0A00 1400 00000000";
    return hex;
  };
  struct Case {
    const char* name;
    std::vector<int> indexes;
    int count;
  };
  std::vector<int> everyTwice;
  for (int round = 0; round < 2; ++round) {
    for (int i = 1; i < kGroundSlots; ++i) everyTwice.push_back(i);
  }
  const Case cases[] = {
      {"one index 300 times", std::vector<int>(300, 5), 1},
      {"two indexes in turn", {3, 4, 3, 4, 3, 4}, 2},
      {"every slot twice", everyTwice, 255},
  };
  for (const Case& c : cases) {
    ground_.ClearScene();
    std::string records;
    for (const int index : c.indexes) records += record(index);
    EXPECT_EQ(Receive(4, records), TDispatch::kHandled) << c.name;
    EXPECT_EQ(ground_.GroundCount, c.count) << c.name;
    EXPECT_EQ(Things(), c.count) << c.name;
  }
  // The table is full: a dropped item makes nothing and the count stays.
  EXPECT_EQ(Receive(3, "6400 0A00 0A00 00000000"), TDispatch::kHandled);
  EXPECT_EQ(ground_.GroundCount, 255);
}

TEST_F(GroundItemsTest, FullTableIgnoresNewThings) {
  for (int i = 1; i < kGroundSlots; ++i) ground_.AddItem(kPotion, i, i, 0, 0);
  EXPECT_EQ(ground_.GroundCount, 255);
  EXPECT_EQ(Receive(3, "6400 0A00 0A00 00000000"), TDispatch::kHandled);
  EXPECT_EQ(Receive(18, "0A000000 0A00 0A00"), TDispatch::kHandled);
  EXPECT_EQ(ground_.GroundCount, 255);
  EXPECT_EQ(ground_.FreeIndex(), 0);
  ground_.ClearScene();
  EXPECT_EQ(Things(), 0);
  EXPECT_EQ(ground_.GroundCount, 0);
  EXPECT_NE(ground_.Thing(0), nullptr);
}

TEST_F(GroundItemsTest, MoneyPictureByAmount) {
  const std::pair<int32_t, const char*> cases[] = {
      {1, "GdMoney1"},      {99, "GdMoney1"},   {100, "GdMoney2"},   {999, "GdMoney2"},
      {1000, "GdMoney3"},   {9999, "GdMoney3"}, {10000, "GdMoney4"}, {99999, "GdMoney4"},
      {100000, "GdMoney5"}, {0, "GdMoney5"},    {-5, "GdMoney5"},
  };
  for (const auto& [amount, picture] : cases)
    EXPECT_EQ(GroundMoneyPicture(amount), picture) << amount;
}

TEST_F(GroundItemsTest, MoneyFliesOnlyWhenTheMessageIsLonger) {
  EXPECT_EQ(Receive(18, "0A000000 0A00 1400"), TDispatch::kHandled);
  ASSERT_NE(ground_.Thing(1), nullptr);
  EXPECT_TRUE(ground_.Thing(1)->Visible);
  EXPECT_EQ(ground_.Thing(1)->Amount, 10);
  EXPECT_EQ(ground_.Thing(1)->HalfWidth, 16);
  EXPECT_EQ(Receive(18, "0A000000 0A00 1400 00"), TDispatch::kHandled);
  ASSERT_NE(ground_.Thing(2), nullptr);
  EXPECT_FALSE(ground_.Thing(2)->Visible);
  // From the player's point raised by half its height.
  ASSERT_EQ(ground_.DropLights.size(), 1u);
  EXPECT_EQ(ground_.DropLights[0].Light->X, 400);
  EXPECT_EQ(ground_.DropLights[0].Light->Y, 250);
}

TEST_F(GroundItemsTest, PickUpReachAndRefusals) {
  ground_.AddItem(kPotion, 500 + 171, 400, 0, 0);
  ground_.AddItem(kPotion, 500 + 170, 400 - 170, 0, 0);
  ground_.Thing(1)->Click();
  EXPECT_TRUE(sent_.empty());
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0], (TNotice{"距離太遠"_b5, 1500}));
  ground_.Thing(2)->Click();
  EXPECT_EQ(sent_, std::vector<std::string>{"17 02 02 00"});
  EXPECT_EQ(ground_.PickIndex, 2);

  // A game master picks up nothing.
  sent_.clear();
  player_.Id = 120;  // a game master's id
  ground_.Thing(2)->Click();
  EXPECT_TRUE(sent_.empty());
}

TEST_F(GroundItemsTest, FullBagRefusesItemsButNotMoney) {
  for (int slot = 1; slot <= kBagSlots; ++slot) Put(slot, kSword, 1);
  ground_.AddItem(kPotion, 500, 400, 0, 0);
  ground_.AddMoney(5, 500, 400, false);
  ground_.Thing(1)->Click();
  EXPECT_TRUE(sent_.empty());
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0], (TNotice{"身上物己滿,無法放置"_b5, 1200}));
  ground_.Thing(2)->Click();
  EXPECT_EQ(sent_, std::vector<std::string>{"17 02 02 00"});
  // A stack with room takes one more of its kind.
  sent_.clear();
  Bag(1).Clear();
  grid_.RemoveItem(1, 1);
  Put(1, kPotion, 10);
  for (int slot = 1; slot <= kBagSlots; ++slot) {
    if (Bag(slot).IsEmpty()) Put(slot, kSword, 1);
  }
  ground_.Thing(1)->Click();
  EXPECT_EQ(sent_, std::vector<std::string>{"17 02 01 00"});
}

TEST_F(GroundItemsTest, NotYetNoticeAndHintTexts) {
  EXPECT_EQ(Receive(25, ""), TDispatch::kHandled);
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].Text, "該物品暫時無法撿取"_b5);
  ground_.AddItem(kPotion, 1, 1, 0, 0);
  ground_.AddMoney(1234, 1, 1, false);
  EXPECT_EQ(ground_.Thing(1)->HintText(), "I100");
  EXPECT_EQ(ground_.Thing(2)->HintText(), "1234 金"_b5);
}

TEST_F(GroundItemsTest, UnknownItemMakesAThingThatDrawsNothing) {
  ground_.AddItem(kUnknownItem, 1, 1, 0, 0);
  ASSERT_NE(ground_.Thing(1), nullptr);
  EXPECT_EQ(ground_.Thing(1)->ThingKind, 0);
  EXPECT_EQ(ground_.GroundCount, 1);
}

// The stall sign: one's own shows the own stall window and sends nothing; another keeper's
// asks for the goods of each stall it keeps, with its id, unless the trade lock refuses.
TEST_F(GroundItemsTest, StallSignClicks) {
  THumManage manage;
  testing_support::ScopedGlobal<THumManage*> manageGlobal{g_HumManage, &manage};
  std::vector<uint8_t> shown;
  GroundNeighbours.ShowOwnStall = [&shown](uint8_t kind) { shown.push_back(kind); };
  bool locked = false;
  GroundNeighbours.TradeLocked = [&locked] { return locked; };
  connect_.SetSendSink([this](std::string m) { sent_.push_back(Hex(m)); });

  player_.PetStall = 1;
  TVenderItem own;
  own.Setup(player_.Id);
  own.Click();
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(shown, std::vector<uint8_t>{2});

  TPlayers& keeper = manage.FigureInSlot(4);
  keeper.Id = 600001;
  struct Case {
    const char* name;
    uint8_t item, pet, utensil;
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {"item stall", 1, 0, 0, {"17 20 C1 27 09 00"}},
      {"pet stall", 0, 1, 0, {"17 3E C1 27 09 00"}},
      {"utensil stall", 0, 0, 1, {"17 43 C1 27 09 00"}},
      {"no stall", 0, 0, 0, {}},
  };
  TVenderItem sign;
  sign.Setup(600001);
  for (const Case& c : cases) {
    sent_.clear();
    keeper.ItemStall = c.item;
    keeper.PetStall = c.pet;
    keeper.UtensilStall = c.utensil;
    sign.Click();
    EXPECT_EQ(sent_, c.sent) << c.name;
  }
  EXPECT_EQ(ground_.ViewedStallOwner, 600001);

  sent_.clear();
  keeper.ItemStall = 1;
  locked = true;
  sign.Click();
  EXPECT_TRUE(sent_.empty());
  // A keeper who is not in the scene is asked nothing.
  locked = false;
  TVenderItem gone;
  gone.Setup(700000);
  gone.Click();
  EXPECT_TRUE(sent_.empty());
}

}  // namespace
}  // namespace ground_items_test
