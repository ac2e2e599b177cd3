// The player's money and bank money, and their server messages (26/1-4, 29/1-4).
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/PlayerMoney.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_DebugMemo.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"

namespace money_test {

namespace {

using testing_support::HexBytes;

// Drives the player's carried money and bank money both by direct calls and by server messages
// with major 26 (carried) and 29 (bank), which go through a connection that has the money handlers
// installed. The fixture puts recording callbacks in place of the notice, sound and window
// neighbours, so a test sends an amount and then compares the balance, the notices, the sounds and
// the number of account refreshes. The balances live in the fixture's player, which g_Player
// points at while a test runs.
struct TNotice {
  std::string Text;
  uint32_t Ms = 0;
  bool operator==(const TNotice&) const = default;
};

class MoneyTest : public ::testing::Test {
 protected:
  // Starts from an empty set of notice callbacks. Members are built before the constructor body
  // runs, so the body's assignment to System comes after this and is kept.
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  MoneyTest() {
    memo_.SetEcho(false);
    connect_.SetContext(TMessageContext().SetMemo(&memo_));
    InstallMoneyMessages(connect_);
    NoticeNeighbours.System = [this](const std::string& t, uint32_t ms) {
      notices_.push_back({t, ms});
    };
    FigureNeighbours.PlaySound = [this](const std::string& f) { sounds_.push_back(f); };
    MoneyNeighbours.MoneyAccountShown = [this] { return accountShown_; };
    MoneyNeighbours.InterFormShown = [this] { return shopShown_; };
    MoneyNeighbours.RefreshMoneyAccount = [this] { ++refreshes_; };
  }
  // The hex text is the message after its major byte: first the sub code, then a four-byte amount
  // with the low byte first. "01 F4010000" is sub 1 with 0x000001F4 = 500.
  TDispatch Receive(uint8_t major, const std::string& hex) {
    return connect_.RevMessage(major, HexBytes(hex));
  }

  TDebugMemo memo_;
  TFConnect connect_;
  TPlayer player_;
  // Declared after player_, so it is destroyed before the object whose address it was given.
  testing_support::ScopedGlobal<TPlayer*> playerGlobal_{g_Player, &player_};
  testing_support::ScopedGlobal<TFigureNeighbours> figureNeighbours_{FigureNeighbours};
  testing_support::ScopedGlobal<TMoneyNeighbours> moneyNeighbours_{MoneyNeighbours};
  std::vector<TNotice> notices_;
  std::vector<std::string> sounds_;
  bool accountShown_ = false;
  bool shopShown_ = false;
  int refreshes_ = 0;
};

TEST_F(MoneyTest, TheCapsRefuseAsTheyStandAndChangeNothing) {
  // The carried money never reaches 100,000,000: from 99,999,990, 10 and 11 are refused.
  player_.Money = 99'999'990;
  EXPECT_FALSE(player_.AddMoney(11));
  EXPECT_FALSE(player_.AddMoney(10));
  EXPECT_EQ(player_.Money, 99'999'990);
  // A refused amount must not refresh the account window; the accepted 9 below brings the count to
  // 1.
  EXPECT_EQ(refreshes_, 0);
  EXPECT_TRUE(player_.AddMoney(9));
  EXPECT_EQ(player_.Money, 99'999'999);
  EXPECT_EQ(refreshes_, 1);

  player_.BankMoney = 9'999'990;
  // The bank limit is ten times lower: 9,999,990 + 10 reaches 10,000,000 and is refused, while + 9
  // stops at 9,999,999.
  EXPECT_FALSE(player_.AddBankMoney(10));
  EXPECT_TRUE(player_.AddBankMoney(9));
  EXPECT_EQ(player_.BankMoney, 9'999'999);

  player_.Money = 5;
  // Taking one more than the balance is refused, and taking exactly the balance leaves 0.
  EXPECT_FALSE(player_.SubMoney(6));
  EXPECT_TRUE(player_.SubMoney(5));
  EXPECT_EQ(player_.Money, 0);
  player_.BankMoney = 5;
  EXPECT_FALSE(player_.SubBankMoney(6));
  EXPECT_TRUE(player_.SubBankMoney(5));
  EXPECT_EQ(player_.BankMoney, 0);
}

TEST_F(MoneyTest, HostileAmountsNeverWrapTheMoney) {
  const int64_t lowest = std::numeric_limits<int32_t>::min();
  const int64_t highest = std::numeric_limits<int32_t>::max();
  player_.Money = 50;
  player_.BankMoney = 50;
  // Negative amounts are refused in both directions, since subtracting a negative one would be a
  // gain. The highest value fails the limits when added to 50 and exceeds the balance when
  // subtracted.
  for (const int64_t n : {lowest, int64_t{-1}, highest}) {
    EXPECT_FALSE(player_.AddMoney(n)) << n;
    EXPECT_FALSE(player_.SubMoney(n)) << n;
    EXPECT_FALSE(player_.AddBankMoney(n)) << n;
    EXPECT_FALSE(player_.SubBankMoney(n)) << n;
  }
  EXPECT_EQ(player_.Money, 50);
  EXPECT_EQ(player_.BankMoney, 50);
  // The same through the messages: 0x80000000 and 0xFFFFFFFF.
  for (const char* hex : {"01 00000080", "01 FFFFFFFF", "02 00000080", "02 FFFFFFFF"}) {
    // A refused amount still counts as handled, because the message itself is complete.
    EXPECT_EQ(Receive(26, hex), TDispatch::kHandled) << hex;
    EXPECT_EQ(Receive(29, hex), TDispatch::kHandled) << hex;
  }
  EXPECT_EQ(player_.Money, 50);
  EXPECT_EQ(player_.BankMoney, 50);
  EXPECT_TRUE(notices_.empty());
}

TEST_F(MoneyTest, AGiftShowsItsNoticeWithItsSoundAndALossWithout) {
  EXPECT_EQ(Receive(26, "01 F4010000"), TDispatch::kHandled);  // 500
  EXPECT_EQ(player_.Money, 500);
  EXPECT_EQ(Receive(26, "02 C8000000"), TDispatch::kHandled);  // 200
  EXPECT_EQ(player_.Money, 300);
  // Both changes leave a 2000 ms notice, but only the gift plays a sound, so two messages give one
  // entry in sounds_.
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"獲得 500金"_b5, 2000}, {"減少 200金"_b5, 2000}}));
  EXPECT_EQ(sounds_, std::vector<std::string>{"sound\\wav0152.wav"});
}

TEST_F(MoneyTest, NoNoticeWhileTheMoneyAccountWindowOrTheShopDialogIsShown) {
  accountShown_ = true;
  EXPECT_EQ(Receive(26, "01 0A000000"), TDispatch::kHandled);
  accountShown_ = false;
  shopShown_ = true;
  EXPECT_EQ(Receive(26, "02 05000000"), TDispatch::kHandled);
  // The windows silence the notice, not the change: 0 + 10 - 5 = 5. Either window is enough by
  // itself, and both changes still refresh the account.
  EXPECT_EQ(player_.Money, 5);
  EXPECT_TRUE(notices_.empty());
  EXPECT_TRUE(sounds_.empty());
  EXPECT_EQ(refreshes_, 2);
}

TEST_F(MoneyTest, ARefusedGiftShowsNothing) {
  player_.Money = 99'999'999;
  // 99,999,999 + 1 would reach the limit, so nothing is shown; the loss of 1 that follows still
  // goes through and leaves the single notice.
  EXPECT_EQ(Receive(26, "01 01000000"), TDispatch::kHandled);
  EXPECT_EQ(Receive(26, "02 01000000"), TDispatch::kHandled);
  EXPECT_EQ(player_.Money, 99'999'998);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"減少 1金"_b5, 2000}}));
  EXPECT_TRUE(sounds_.empty());
}

TEST_F(MoneyTest, SetsAndNotices) {
  EXPECT_EQ(Receive(26, "04 40420F00"), TDispatch::kHandled);  // 1,000,000
  EXPECT_EQ(Receive(29, "04 10270000"), TDispatch::kHandled);  // 10,000
  EXPECT_EQ(player_.Money, 1'000'000);
  EXPECT_EQ(player_.BankMoney, 10'000);
  // Bank changes give no notice of their own: 10,000 + 10 - 20 = 9,990, and the list below holds
  // just the two sub 3 texts.
  EXPECT_EQ(Receive(29, "01 0A000000"), TDispatch::kHandled);
  EXPECT_EQ(Receive(29, "02 14000000"), TDispatch::kHandled);
  EXPECT_EQ(player_.BankMoney, 9'990);
  EXPECT_EQ(Receive(26, "03"), TDispatch::kHandled);
  EXPECT_EQ(Receive(29, "03"), TDispatch::kHandled);
  EXPECT_EQ(notices_,
            (std::vector<TNotice>{{"身上金錢已達上限.."_b5, 2000}, {"錢莊容量不足.."_b5, 2000}}));
  // Two sets, one bank gift and one bank loss refresh the account; the two sub 3 notices do not.
  EXPECT_EQ(refreshes_, 4);
}

// The bodies hold two, one and three of the four amount bytes. Each is reported as short before a
// balance is touched or a refresh is made.
TEST_F(MoneyTest, ACutAmountChangesNothing) {
  player_.Money = 7;
  player_.BankMoney = 7;
  for (const uint8_t major : {uint8_t{26}, uint8_t{29}})
    for (const char* hex : {"01 0100", "02 01", "04 010000"})
      EXPECT_EQ(Receive(major, hex), TDispatch::kShort) << int{major} << " " << hex;
  EXPECT_EQ(player_.Money, 7);
  EXPECT_EQ(player_.BankMoney, 7);
  EXPECT_EQ(refreshes_, 0);
}

}  // namespace

}  // namespace money_test
