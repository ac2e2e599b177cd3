// The server-status channel: 3-byte records over a plain stream, the remainder kept between
// reads, the shown group's rows refreshed, and the socket beside the game socket.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "common/scoped_env.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "peer/ScriptedPeer.h"
#include "platform/clock.h"
#include "shell/DZ_GameStatus.h"

namespace status_channel_test {

using testing_support::HexBytes;

namespace {

using Rows = std::vector<std::pair<int, int>>;

class StatusChannelTest : public ::testing::Test {
 protected:
  StatusChannelTest() {
    ServerListHooks.ShownGroup = [this] { return shownGroup; };
    ServerListHooks.GroupRowCount = [this](int g) {
      return g >= 1 && g <= static_cast<int>(groups.size()) ? groups[static_cast<size_t>(g - 1)]
                                                            : 0;
    };
    ServerListHooks.SetRowStatus = [this](int row, uint8_t status) {
      rows.emplace_back(row, status);
    };
  }
  // The tables start empty and are put back as they were, whatever the test left in them.
  testing_support::ScopedGlobal<TServerListHooks> savedHooks{ServerListHooks, {}};
  testing_support::ScopedGlobal<decltype(ServerStatus)> savedStatus{ServerStatus, {}};
  testing_support::ScopedGlobal<decltype(ServerKey)> savedKeys{ServerKey, {}};
  platform::FakeClock clock;
  platform::ScopedClock scoped{clock};
  int shownGroup = 0;
  std::vector<int> groups;
  Rows rows;
  TStatusSocket channel;
};

TEST_F(StatusChannelTest, ARecordCutByTheReadIsCompletedByTheNext) {
  channel.ClientSocket3Read(HexBytes("01 00 02 02 00 03 03"));
  EXPECT_EQ(ServerStatus[1], 2);
  EXPECT_EQ(ServerStatus[2], 3);
  EXPECT_EQ(channel.Remainder(), HexBytes("03"));
  channel.ClientSocket3Read(HexBytes("00 01"));
  EXPECT_EQ(ServerStatus[3], 1);
  EXPECT_TRUE(channel.Remainder().empty());
  // Byte by byte.
  for (char c : HexBytes("04 00 09")) channel.ClientSocket3Read(std::string(1, c));
  EXPECT_EQ(ServerStatus[4], 9);
}

TEST_F(StatusChannelTest, NumbersPastTheTableAreDroppedAndTheNextRecordIsRead) {
  channel.ClientSocket3Read(HexBytes("10 27 01 FF FF 02 0F 27 03"));
  EXPECT_EQ(ServerStatus[9999], 3);
  EXPECT_EQ(std::count(ServerStatus.begin(), ServerStatus.end(), 0), 9999);
}

TEST_F(StatusChannelTest, OnlyTheShownGroupsRowsAreRefreshed) {
  groups = {2, 3};
  shownGroup = 2;
  // Positions 0, 1 are group 1's servers, 2..4 group 2's.
  ServerKey[0] = 10;
  ServerKey[1] = 11;
  ServerKey[2] = 20;
  ServerKey[3] = 21;
  ServerKey[4] = 22;
  channel.ClientSocket3Read(HexBytes("15 00 02 0A 00 03"));
  EXPECT_EQ(rows, (Rows{{1, 0}, {2, 2}, {3, 0}}));
  EXPECT_EQ(ServerStatus[10], 3);  // group 1's server: no row of its own
  rows.clear();
  shownGroup = 1;
  channel.ClientSocket3Read("");
  EXPECT_EQ(rows, (Rows{{1, 3}, {2, 0}}));
}

TEST_F(StatusChannelTest, TheServerListsCountsCannotReachPastTheKeys) {
  groups = {9995, 1000000, -4};
  shownGroup = 2;
  ServerKey[9999] = 7;
  ServerKey[9998] = 60000;  // a number past the status table shows as not connected
  ServerStatus[7] = 2;
  channel.ClientSocket3Read("");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[3], std::make_pair(4, 0));
  EXPECT_EQ(rows[4], std::make_pair(5, 2));
  rows.clear();
  shownGroup = 3;
  channel.ClientSocket3Read("");
  EXPECT_TRUE(rows.empty());
  shownGroup = 0;
  channel.ClientSocket3Read("");
  EXPECT_TRUE(rows.empty());
}

TEST_F(StatusChannelTest, ThePortIsASetting) {
  {
    testing_support::ScopedEnv env(TStatusSocket::kPortEnv, nullptr);
    EXPECT_EQ(TStatusSocket::Port(), 6416);
  }
  {
    testing_support::ScopedEnv env(TStatusSocket::kPortEnv, "7001");
    EXPECT_EQ(TStatusSocket::Port(), 7001);
  }
  {
    testing_support::ScopedEnv env(TStatusSocket::kPortEnv, "0");
    EXPECT_EQ(TStatusSocket::Port(), 6416);
  }
}

TEST_F(StatusChannelTest, AFailedConnectionClosesSilently) {
  TStatusSocket unresolved([](const std::string&, uint32_t&, std::string& error) {
    error = "no such host";
    return false;
  });
  unresolved.ClientSocket3Read("x");
  ASSERT_EQ(unresolved.Remainder(), "x");
  ASSERT_TRUE(unresolved.Open("nowhere.example"));
  EXPECT_TRUE(unresolved.Remainder().empty());
  for (int i = 0; i < 1000 && unresolved.IsOpen(); ++i) {
    unresolved.Socket().Wait(2);
    unresolved.Poll();
  }
  EXPECT_FALSE(unresolved.IsOpen());
  EXPECT_TRUE(rows.empty());
}

// Over loopback, with a peer that writes the records as raw bytes.
TEST_F(StatusChannelTest, RecordsOverLoopbackInTwoReads) {
  groups = {3};
  shownGroup = 1;
  ServerKey = {};
  ServerKey[1] = 1;
  ServerKey[2] = 2;
  std::promise<void> firstChecked;
  peer::ScriptedPeer peer;
  peer.SendRaw(HexBytes("00 00 01 01 00 02 02"))
      .Await(firstChecked.get_future().share())
      .SendRaw(HexBytes("00 03"))
      .Close();
  std::string error;
  ASSERT_TRUE(peer.Listen(&error)) << error;
  peer.Start();
  ASSERT_TRUE(channel.Open(peer.address(), peer.port(), &error)) << error;
  const auto pollUntil = [&](auto done) {
    for (int i = 0; i < 4000 && !done(); ++i) {
      channel.Socket().Wait(2);
      channel.Poll();
    }
    return done();
  };
  ASSERT_TRUE(pollUntil([] { return ServerStatus[1] == 2; }));
  EXPECT_EQ(ServerStatus[0], 1);
  EXPECT_EQ(channel.Remainder(), HexBytes("02"));
  // The last refresh (the bytes may come in more than one read).
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(Rows(rows.end() - 3, rows.end()), (Rows{{1, 1}, {2, 2}, {3, 0}}));
  firstChecked.set_value();
  ASSERT_TRUE(pollUntil([] { return ServerStatus[2] == 3; }));
  EXPECT_TRUE(channel.Remainder().empty());
  EXPECT_EQ(rows.back(), std::make_pair(3, 3));
  // The peer's close ends the channel without a word.
  EXPECT_TRUE(pollUntil([&] { return !channel.IsOpen(); }));
  EXPECT_TRUE(peer.Finish()) << ::testing::PrintToString(peer.Failures());
}

}  // namespace

}  // namespace status_channel_test
