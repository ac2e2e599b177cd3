#include <gtest/gtest.h>

#include <atomic>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "common/transport_run.h"
#include "peer/ScriptedPeer.h"
#include "transport_fixture.h"

namespace loopback_test {

using testing_support::HexBytes;
using testing_support::ToHex;
using testing_support::TransportTest;

namespace {

// The client's transport on a real TCP socket, talking to the scripted peer on loopback.
class LoopbackTest : public TransportTest {
 protected:
  void SetUp() override {
    transport.SetSocket(nullptr);
    connect.RegisterMajorHandler(11, [this](const TMessageContext&, TMessageView& rest) {
      received.push_back(ToHex(rest.bytes()));
    });
  }

  void Connect() {
    std::string error;
    ASSERT_TRUE(peer.Listen(&error)) << error;
    peer.Start();
    ASSERT_TRUE(transport.Open(peer.address(), peer.port(), &error)) << error;
  }

  // Runs frames until `done` holds or the peer's script is bounded out; `advanceMs` is
  // how far the fake clock moves per frame (0 keeps the send step from ever firing).
  bool RunUntil(const std::function<bool()>& done, uint32_t advanceMs = 30) {
    return testing_support::RunTransportUntil(
        transport, [this, advanceMs] { clock.Advance(advanceMs); }, done);
  }

  // The peer's clock where a test gives it one; outlives the peer's thread.
  std::atomic<int64_t> peerNow{0};
  peer::ScriptedPeer peer;
  std::vector<std::string> received;
};

TEST_F(LoopbackTest, TheFirstMessageIsTheSingleByteZero) {
  peer.ExpectWire(HexBytes("6A DA 9F 9E 9E")).Expect(HexBytes("02 02 41"));
  Connect();
  SessionOpen = true;
  connect.RegisterMajorBuilder(0, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterBuilder(2, 2, [](TMessageWriter& m, uint8_t, int32_t) {
    m.Bytes("A");
    return true;
  });
  connect.SedMessage(0, 0, 0);
  connect.SedMessage(2, 2, 0);
  SessionOpen = false;
  EXPECT_TRUE(RunUntil([&] { return transport.SedQueue.empty(); }));
  EXPECT_TRUE(peer.Finish()) << ::testing::PrintToString(peer.Failures());
  EXPECT_EQ(ctrl.RemoteAddress, "127.0.0.1");
}

TEST_F(LoopbackTest, FramesSplitAtEveryBoundaryAreReassembled) {
  const std::string frame = FrameMessage(HexBytes("0B 01 05 06"));
  for (size_t cut = 1; cut < frame.size(); ++cut) {
    peer.SendPlain(frame.substr(0, cut)).SendPlain(frame.substr(cut));
  }
  Connect();
  const size_t expected = frame.size() - 1;
  EXPECT_TRUE(RunUntil([&] { return received.size() == expected; }));
  EXPECT_TRUE(peer.Finish()) << ::testing::PrintToString(peer.Failures());
  EXPECT_EQ(received, std::vector<std::string>(expected, "01 05 06"));
}

TEST_F(LoopbackTest, StrayBytesAreSkippedWithoutLosingTheNextFrame) {
  peer.SendPlain(HexBytes("AA BB"))
      .Send(HexBytes("0B 01"))
      .SendPlain(HexBytes("AA BB CC"))
      .Send(HexBytes("0B 02"))
      .Send(HexBytes("0B 03"));
  Connect();
  EXPECT_TRUE(RunUntil([&] { return received.size() == 3; }));
  EXPECT_TRUE(peer.Finish());
  EXPECT_EQ(received, (std::vector<std::string>{"01", "02", "03"}));
}

TEST_F(LoopbackTest, APeerThatClosesFiresTheCloseEventAndRenewsTheSendQueue) {
  bool promptShown = false;
  transport.Hooks.ShowClosingPrompt = [&](const std::string&, bool) { promptShown = true; };
  ctrl.InGame = 1;
  peer.Send(HexBytes("0B 09")).Close();
  Connect();
  transport.CY_AddSedQueue(HexBytes("05 08"));
  transport.CY_AddSedQueue(HexBytes("05 08"));
  // The clock stands still, so nothing is sent and the queue is still full at the close.
  EXPECT_TRUE(RunUntil([&] { return promptShown; }, 0));
  EXPECT_TRUE(peer.Finish());
  EXPECT_EQ(received, std::vector<std::string>{"09"});
  EXPECT_TRUE(transport.SedQueue.empty());
  EXPECT_EQ(ctrl.ClosingShown, 1);
  EXPECT_EQ(ctrl.LoggedIn, 0);
}

TEST_F(LoopbackTest, AFrameCutByADroppedConnectionDoesNotSwallowTheNextConnection) {
  // Half of a 16-byte frame, then the connection drops.
  peer.SendPlain(HexBytes("F4 44 10 00 01 02")).Close();
  Connect();
  EXPECT_TRUE(RunUntil([&] { return !transport.TcpSocket()->IsOpen(); }));
  EXPECT_TRUE(peer.Finish());

  // What the old connection left: a message still queued behind a scene change it never
  // finished. Neither reaches the new connection.
  transport.CY_AddRevQueue(HexBytes("0B 09"));
  ctrl.HoldDispatch = 1;

  peer::ScriptedPeer second;
  second.Send(HexBytes("0B 01")).Send(HexBytes("0B 02")).ExpectClosed();
  std::string error;
  ASSERT_TRUE(second.Listen(&error)) << error;
  second.Start();
  ASSERT_TRUE(transport.Open(second.address(), second.port(), &error)) << error;
  EXPECT_EQ(ctrl.RecvBuffer.Pending(), 0u);
  EXPECT_TRUE(transport.RevQueue.empty());
  EXPECT_EQ(ctrl.HoldDispatch, 0);
  EXPECT_TRUE(RunUntil([&] { return received.size() >= 2; }));
  transport.TcpSocket()->Close();
  EXPECT_TRUE(second.Finish()) << ::testing::PrintToString(second.Failures());
  EXPECT_EQ(received, (std::vector<std::string>{"01", "02"}));
}

TEST_F(LoopbackTest, OnePollTakesABoundedAmount) {
  const size_t total = 4 << 20;
  peer.SetStepTimeout(20000);
  peer.SendPlain(std::string(total, 'x'));
  Connect();
  size_t taken = 0;
  size_t largest = 0;
  for (int i = 0; i < 100000 && taken < total; ++i) {
    transport.TcpSocket()->Wait(5);
    const platform::SocketEvents events = transport.TcpSocket()->Poll();
    ASSERT_FALSE(events.failed) << events.error;
    taken += events.received.size();
    largest = std::max(largest, events.received.size());
  }
  EXPECT_TRUE(peer.Finish()) << ::testing::PrintToString(peer.Failures());
  EXPECT_EQ(taken, total);
  EXPECT_LE(largest, size_t{65536});
}

TEST_F(LoopbackTest, ARefusedConnectionFiresTheErrorEvent) {
  uint16_t port = 0;
  {
    peer::ScriptedPeer gone;  // a port that was free a moment ago and is closed again
    ASSERT_TRUE(gone.Listen());
    port = gone.port();
  }
  std::string shown;
  transport.Hooks.ShowClosingPrompt = [&](const std::string& text, bool) { shown = text; };
  ASSERT_TRUE(transport.Open("127.0.0.1", port));
  EXPECT_TRUE(RunUntil([&] { return !transport.TcpSocket()->IsOpen(); }));
  EXPECT_EQ(shown,
            "\xB5L\xAAk\xBBP"
            "Server\xA8\xFA\xB1o\xB3s\xC3\xB4");  // 無法與Server取得連繫
}

TEST_F(LoopbackTest, APeerStepIsBoundedAgainstAClientThatKeepsTalking) {
  // The peer's clock moves on each time the peer looks at it, whatever the machine's speed.
  peer.SetClock([this] { return peerNow += 10; });
  peer.SetStepTimeout(300);
  peer.ExpectClosed();
  Connect();
  auto finished = std::async(std::launch::async, [this] { return peer.Finish(); });
  const auto ended = [&] {
    return finished.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  };
  // The client sends a message every frame and never closes, until the script ends.
  for (int i = 0; i < 20000 && !ended(); ++i) {
    transport.TcpSocket()->Wait(1);
    transport.Poll();
    transport.CY_AddSedQueue(HexBytes("0B 01"));
    clock.Advance(100);
    transport.CY_DelSedQueue();
  }
  // Closing now lets an unbounded script end too, so it fails here instead of hanging.
  transport.TcpSocket()->Close();
  EXPECT_FALSE(finished.get());
  EXPECT_EQ(peer.Failures(), std::vector<std::string>{"the client did not close the connection"});
}

TEST_F(LoopbackTest, APeerSendIsBoundedAgainstAClientThatStopsReading) {
  peer.SetClock([this] { return peerNow += 50; });
  peer.SetStepTimeout(300);
  // More than the loopback socket buffers hold; the client never polls.
  peer.SendPlain(std::string(16 << 20, 'x'));
  Connect();
  EXPECT_FALSE(peer.Finish());
  ASSERT_EQ(peer.Failures().size(), 1u);
  EXPECT_EQ(peer.Failures()[0].rfind("send: the client took ", 0), 0u) << peer.Failures()[0];
}

TEST(ScriptedPeer, ListensOnLoopbackOnly) {
  peer::ScriptedPeer outside("10.0.0.1");
  std::string error;
  EXPECT_FALSE(outside.Listen(&error));
  peer::ScriptedPeer second("127.0.0.2");
  peer::ScriptedPeer third("127.0.0.1");
  ASSERT_TRUE(second.Listen(&error)) << error;
  ASSERT_TRUE(third.Listen(&error)) << error;
  EXPECT_NE(third.port(), 0);
}

}  // namespace

}  // namespace loopback_test
