#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/transport_run.h"
#include "mapwriters/sample_maps.h"
#include "peer/DemoScript.h"
#include "peer/ScriptedPeer.h"
#include "transport_fixture.h"

namespace demo_peer_test {

using testing_support::HexBytes;
using testing_support::ToHex;
using testing_support::TransportTest;

namespace {

// The scripted peer's rules, checks, computed replies and repeated connections, with the
// client's transport on a real socket.
class ScriptedPeerTest : public TransportTest {
 protected:
  void SetUp() override {
    transport.SetSocket(nullptr);
    SessionOpen = true;
    for (uint8_t major : {1, 11, 63}) {
      connect.RegisterMajorHandler(major, [this](const TMessageContext&, TMessageView& rest) {
        received.push_back(ToHex(rest.bytes()));
      });
    }
    connect.RegisterMajorBuilder(0, [](TMessageWriter&, uint8_t, int32_t) { return true; });
    connect.RegisterMajorBuilder(63, [](TMessageWriter& m, uint8_t sub, int32_t) {
      m.Byte(sub).Bytes(request);
      return true;
    });
    peer.SetLog([this](const std::string& line) { log.push_back(line); });
    peer.SetClock([this] { return now.load(); });
  }
  // The peer's thread logs into `log` and reads `now` up to its end: it ends here, before the
  // fixture's members are gone, also when a test returns early.
  void TearDown() override {
    peer.Stop();
    peer.Finish();
    SessionOpen = false;
  }

  void Listen() {
    std::string error;
    ASSERT_TRUE(peer.Listen(&error)) << error;
    peer.Start();
  }
  void Connect() {
    std::string error;
    ASSERT_TRUE(transport.Open(peer.address(), peer.port(), &error)) << error;
  }
  // A turn is the transport's frame steps, then 30 ms pass, as Frame() runs them.
  bool RunUntil(const std::function<bool()>& done) {
    return testing_support::RunTransportUntil(
        transport, [this] { clock.Advance(30); }, done);
  }
  bool Finish() {
    peer.Stop();
    return peer.Finish();
  }

  static inline std::string request;
  // The peer's clock for its timed sends; outlives the peer's thread.
  std::atomic<int64_t> now{0};
  peer::ScriptedPeer peer;
  std::vector<std::string> received;
  std::vector<std::string> log;
};

TEST_F(ScriptedPeerTest, ExpectByCodeRunsItsCheckAndAComputedReplyAnswers) {
  request = "AB";
  peer.ExpectCode(63, 4,
                  [](std::string_view m) {
                    return m.substr(2) == "AB" ? std::string() : std::string("not AB");
                  })
      .Reply([](std::string_view last) {
        return std::string("\x0B\x01", 2) + std::string(last.substr(2));
      });
  Listen();
  Connect();
  connect.SedMessage(63, 4, 0);
  EXPECT_TRUE(RunUntil([&] { return !received.empty(); }));
  EXPECT_TRUE(peer.Finish()) << ::testing::PrintToString(peer.Failures());
  EXPECT_EQ(received, std::vector<std::string>{"01 41 42"});
}

TEST_F(ScriptedPeerTest, AFailedCheckEndsTheScript) {
  request = "XY";
  std::atomic<bool> checked{false};
  peer.ExpectCode(63, 4,
                  [&](std::string_view) {
                    checked = true;
                    return std::string("refused");
                  })
      .Send(HexBytes("0B 01"));
  Listen();
  Connect();
  connect.SedMessage(63, 4, 0);
  EXPECT_TRUE(RunUntil([&] { return checked.load(); }));
  EXPECT_FALSE(peer.Finish());
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(peer.Failures(), std::vector<std::string>{"63/4: refused"});
}

TEST_F(ScriptedPeerTest, RulesAnswerConnectionAfterConnection) {
  peer::TPeerRules rules;
  rules.On(0, peer::kAnySub, [](std::string_view, peer::TPeerConnection& c) {
    c.Send(std::string("\x0B\x07", 2) + static_cast<char>(c.Number()));
  });
  peer.Serve(rules);
  peer.SetConnections(2);
  Listen();
  for (int n = 1; n <= 2; ++n) {
    Connect();
    connect.SedMessage(0, 0, 0);
    EXPECT_TRUE(RunUntil([&] { return received.size() == static_cast<size_t>(n); }));
    transport.TcpSocket()->Close();
  }
  EXPECT_TRUE(Finish()) << ::testing::PrintToString(peer.Failures());
  EXPECT_EQ(received, (std::vector<std::string>{"07 01", "07 02"}));
}

// A look at the wire leaves the bytes to the rules. A message counts as served once its
// rule has returned, its answer then on the wire; one without a rule counts too.
TEST_F(ScriptedPeerTest, APeekAtTheWireLeavesTheMessageToTheRulesWhichCountWhatTheyServed) {
  peer::TPeerRules rules;
  rules.On(0, peer::kAnySub,
           [](std::string_view, peer::TPeerConnection& c) { c.Send(HexBytes("0B 07")); });
  peer.PeekWire(HexBytes("6A DA 9F 9E 9E")).Serve(rules);
  Listen();
  Connect();
  connect.SedMessage(0, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return transport.SedQueue.empty(); }));
  ASSERT_TRUE(peer.AwaitServed(1));
  EXPECT_EQ(peer.Served(), 1);
  // Served is counted once the answer is written; it reaches the client a moment later.
  EXPECT_TRUE(RunUntil([&] { return !received.empty(); }));
  EXPECT_EQ(received, std::vector<std::string>{"07"});
  request = "AB";
  connect.SedMessage(63, 4, 0);
  ASSERT_TRUE(RunUntil([&] { return transport.SedQueue.empty(); }));
  ASSERT_TRUE(peer.AwaitServed(2));
  EXPECT_EQ(peer.Served(), 2);
  EXPECT_TRUE(Finish()) << ::testing::PrintToString(peer.Failures());
  EXPECT_EQ(peer.Received(), (std::vector<std::string>{HexBytes("00"), HexBytes("3F 04 41 42")}));
}

// A connection served longer than the step's time: a later answer and a later timed send
// still go out, each bounded from its own start.
TEST_F(ScriptedPeerTest, AnswersAndTimedSendsAfterTheStepTimeStillGoOut) {
  peer.SetStepTimeout(200);
  peer::TPeerRules rules;
  rules.On(0, peer::kAnySub, [](std::string_view, peer::TPeerConnection& c) {
    c.Send(HexBytes("0B 07"));
    c.Every(1000, [](peer::TPeerConnection& again) { again.Send(HexBytes("0B 08")); });
  });
  rules.On(63, peer::kAnySub,
           [](std::string_view, peer::TPeerConnection& c) { c.Send(HexBytes("0B 09")); });
  peer.Serve(rules);
  Listen();
  Connect();
  connect.SedMessage(0, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return received.size() == 1; }));
  // The peer serves now; its step time passes while it waits for the next message.
  ASSERT_TRUE(peer.AwaitServed(1));
  now += 300;
  request = "AB";
  connect.SedMessage(63, 4, 0);
  ASSERT_TRUE(RunUntil([&] { return received.size() == 2; }));
  now += 1000;
  ASSERT_TRUE(RunUntil([&] { return received.size() == 3; }));
  EXPECT_TRUE(Finish()) << ::testing::PrintToString(peer.Failures());
  EXPECT_EQ(received, (std::vector<std::string>{"07", "09", "08"}));
}

// A test that moves the peer's clock waits for the peer's own thread to look at it: the
// timed send is then on the wire, however long that thread took to get its turn. Once the
// script has ended nothing more is awaited.
TEST_F(ScriptedPeerTest, AwaitTimersSeenWaitsForThePeersTurnAndEndsWithTheScript) {
  peer::TPeerRules rules;
  rules.On(0, peer::kAnySub, [](std::string_view, peer::TPeerConnection& c) {
    c.Every(1000, [](peer::TPeerConnection& again) { again.Send(HexBytes("0B 08")); });
  });
  peer.Serve(rules);
  Listen();
  Connect();
  connect.SedMessage(0, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return transport.SedQueue.empty(); }));
  ASSERT_TRUE(peer.AwaitServed(1));
  now += 1000;
  ASSERT_TRUE(peer.AwaitTimersSeen(now));
  EXPECT_GE(peer.TimersSeenMs(), 1000);
  ASSERT_TRUE(RunUntil([&] { return !received.empty(); }));
  EXPECT_EQ(received, std::vector<std::string>{"08"});
  EXPECT_TRUE(Finish()) << ::testing::PrintToString(peer.Failures());
  EXPECT_FALSE(peer.AwaitTimersSeen(now + 1000)) << "the script has ended";
}

// The client has a rule's answer before the rule has returned and the test moves the
// clock in that gap: a timed send the rule starts after its answer still counts its period
// from the rule's start, so it is due.
TEST_F(ScriptedPeerTest, ATimedSendCountsFromItsRulesStartNotFromWhenItWasAsked) {
  std::atomic<bool> moved{false};
  peer::TPeerRules rules;
  rules.On(0, peer::kAnySub, [&moved](std::string_view, peer::TPeerConnection& c) {
    c.Send(HexBytes("0B 07"));
    for (int i = 0; i < 4000 && !moved; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    c.Every(1000, [](peer::TPeerConnection& again) { again.Send(HexBytes("0B 08")); });
  });
  peer.Serve(rules);
  Listen();
  Connect();
  connect.SedMessage(0, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return received.size() == 1; }));
  now += 1000;
  moved = true;
  ASSERT_TRUE(peer.AwaitServed(1));
  ASSERT_TRUE(RunUntil([&] { return received.size() == 2; }));
  EXPECT_TRUE(Finish()) << ::testing::PrintToString(peer.Failures());
  EXPECT_EQ(received, (std::vector<std::string>{"07", "08"}));
}

TEST_F(ScriptedPeerTest, TimedSendsRepeatOnThePeersClockAndEndWithTheConnection) {
  peer::TPeerRules rules;
  // 0 starts a count sent every two seconds; 11 is answered at once.
  rules.On(0, peer::kAnySub, [](std::string_view, peer::TPeerConnection& c) {
    c.Every(2000, [count = 0](peer::TPeerConnection& c) mutable {
      c.Send(std::string("\x0B\x08", 2) + static_cast<char>(++count));
    });
    c.Send(std::string("\x0B\x07", 2));
  });
  rules.On(11, peer::kAnySub,
           [](std::string_view, peer::TPeerConnection& c) { c.Send(std::string("\x0B\x09", 2)); });
  connect.RegisterMajorBuilder(11, [](TMessageWriter& m, uint8_t sub, int32_t) {
    m.Byte(sub);
    return true;
  });
  peer.Serve(rules);
  peer.SetConnections(2);
  Listen();
  Connect();
  connect.SedMessage(0, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return received.size() == 1; }));
  for (size_t step = 1; step <= 2; ++step) {
    now += 2000;
    ASSERT_TRUE(RunUntil([&] { return received.size() == 1 + step; })) << step;
  }
  // A clock far ahead sends once, not every missed period.
  now += 10000;
  ASSERT_TRUE(RunUntil([&] { return received.size() == 4; }));
  connect.SedMessage(11, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return received.back() == "09"; }));
  transport.TcpSocket()->Close();
  // The next connection starts without the first one's timed sends.
  Connect();
  connect.SedMessage(11, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return received.size() == 6; }));
  now += 20000;
  connect.SedMessage(11, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return received.size() == 7; }));
  transport.TcpSocket()->Close();
  EXPECT_TRUE(peer.Finish()) << ::testing::PrintToString(peer.Failures());
  EXPECT_EQ(received,
            (std::vector<std::string>{"07", "08 01", "08 02", "08 03", "09", "09", "09"}));
  const auto timed = std::count_if(log.begin(), log.end(), [](const std::string& line) {
    return line.rfind("send 11/8 ", 0) == 0;
  });
  EXPECT_EQ(timed, 3) << ::testing::PrintToString(log);
}

// The demo scene's others walk their loop every two seconds once the scene is shown.
TEST_F(ScriptedPeerTest, TheDemoOthersWalkTheirLoopEveryTwoSeconds) {
  std::vector<std::string> walks;
  for (uint8_t major : {3, 4, 5}) {
    connect.RegisterMajorHandler(major, [this, major](const TMessageContext&, TMessageView&) {
      received.push_back("major " + std::to_string(major));
    });
  }
  connect.RegisterMajorHandler(
      6, [&](const TMessageContext&, TMessageView& rest) { walks.push_back(ToHex(rest.bytes())); });
  connect.RegisterMajorBuilder(92, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  request = std::string(1, '\x01');  // slot 1 holds the demo role
  peer.Serve(peer::MakeDemoScript().Game);
  Listen();
  Connect();
  connect.SedMessage(63, 2, 0);
  ASSERT_TRUE(RunUntil([&] { return !received.empty(); }));
  connect.SedMessage(92, 0, 0);
  // The scene's lights may come in the same read as the answer, so the answer is looked for
  // among all that came.
  ASSERT_TRUE(RunUntil(
      [&] { return std::find(received.begin(), received.end(), "0B") != received.end(); }));
  EXPECT_TRUE(walks.empty());
  auto walkOf = [](int other, int step) {
    const peer::TDemoLoopPoint to = peer::DemoLoopPoint(other, step);
    std::string m{1,
                  0,
                  0,
                  0,
                  0,
                  0,
                  static_cast<char>(to.X & 0xFF),
                  static_cast<char>(to.X >> 8),
                  static_cast<char>(to.Y & 0xFF),
                  static_cast<char>(to.Y >> 8)};
    for (int b = 0; b < 4; ++b)
      m[size_t(1 + b)] = static_cast<char>(peer::DemoOtherId(other) >> (8 * b) & 0xFF);
    return ToHex(m);
  };
  std::vector<std::string> expected;
  // The loop's timer starts once the peer has run every rule of the scene's showing, which
  // may be after its answer arrived here: the clock moves on in short ticks, each only once
  // the peer's timers have seen the last, so that on a busy machine no step is skipped and
  // none comes early.
  std::vector<int64_t> arrivals;
  for (int step = 1; step <= 3; ++step) {
    for (int n = 0; n < peer::kDemoOthers; ++n) expected.push_back(walkOf(n, step));
    ASSERT_TRUE(RunUntil([&] {
      if (peer.TimersSeenMs() >= now) now += 100;
      return walks.size() >= expected.size();
    })) << step
        << ::testing::PrintToString(walks);
    arrivals.push_back(now.load());
  }
  for (size_t k = 1; k < arrivals.size(); ++k) {
    EXPECT_GE(arrivals[k] - arrivals[k - 1], peer::kDemoLoopStepMs - 100) << k;
    EXPECT_LE(arrivals[k] - arrivals[k - 1], peer::kDemoLoopStepMs + 100) << k;
  }
  // The server stops before the client goes: its other timed sends of the loop (poses,
  // emotions) never meet a closed connection halfway.
  EXPECT_TRUE(Finish()) << ::testing::PrintToString(peer.Failures());
  transport.TcpSocket()->Close();
  EXPECT_EQ(walks, expected);
}

// A client that sends what no client would, as fast as it can, and enters the world over
// and over: the demo server, run as the demo runs it, takes the next client's log-in
// afterwards.
TEST_F(ScriptedPeerTest, TheDemoServerOutlivesAFloodingClient) {
  std::atomic<bool> lastTaken{false};
  peer.SetLog([&](const std::string& line) {
    if (line.rfind("recv 12/1 ", 0) == 0) lastTaken = true;
  });
  peer.Serve(peer::MakeDemoScript().Game);
  peer.SetConnections(0);
  peer.SetStepTimeout(0);
  peer.SetKeepGoing(true);
  Listen();
  Connect();
  ASSERT_TRUE(RunUntil([&] { return transport.TcpSocket()->IsConnected(); }));
  std::string wire(1 << 18, '\xF4');
  for (size_t i = 0; i < wire.size(); i += 7) wire[i] = static_cast<char>(i);
  std::string plain;
  for (int major = 0; major < 256; ++major) {
    // Every major cut short; the ones whose rules check the whole message come below.
    if (major == 6 || major == 9 || major == 35 || major == 63) continue;
    for (size_t length : {0, 1, 3})
      plain += FrameMessage(std::string(1, static_cast<char>(major)) + std::string(length, '\xFF'));
  }
  plain += FrameMessage(HexBytes("3F 02 02")) + FrameMessage("\x09\x02" + std::string(60000, 'N')) +
           FrameMessage(HexBytes("09 01 01 00 01 00 01 00 00 00 02 00 00 00 01 00 00 00 00 00"));
  for (int entry = 0; entry < 200; ++entry)
    plain += FrameMessage(HexBytes("3F 02 02")) + FrameMessage(HexBytes("5C 00"));
  plain += FrameMessage(HexBytes("23 FF 09")) + FrameMessage(HexBytes("14 04 01 00")) +
           FrameMessage(HexBytes("0C 01"));
  wire += TFCtrl::EncodeStream(plain, TFCtrl::kDefaultCipherKey);
  // A frame that says more than ever comes.
  wire += TFCtrl::EncodeStream(HexBytes("F4 44 FF FF 01 02"), TFCtrl::kDefaultCipherKey);
  platform::TcpClientSocket& socket = *transport.TcpSocket();
  // What the server answers is read and dropped all along, so neither side waits for good.
  const auto drain = [&] {
    socket.Wait(1);
    transport.Poll();
    transport.RevQueue.clear();
  };
  for (size_t sent = 0; sent < wire.size();) {
    const long n = socket.Send(std::string_view(wire).substr(sent));
    ASSERT_GE(n, 0);
    sent += static_cast<size_t>(n);
    drain();
  }
  for (int i = 0; i < 20000 && !lastTaken; ++i) drain();
  ASSERT_TRUE(lastTaken);
  // Two hundred walking loops come due.
  now += peer::kDemoLoopStepMs;
  for (int i = 0; i < 50; ++i) drain();
  socket.Close();

  Connect();
  connect.SedMessage(0, 0, 0);
  EXPECT_TRUE(RunUntil([&] { return !received.empty() && received.front().rfind("09 ", 0) == 0; }))
      << ::testing::PrintToString(received);
  transport.TcpSocket()->Close();
  Finish();
}

TEST(DemoLoopTest, TheLoopLiesOnWalkableCellsInFrontOfAndBehindTheGroundObjects) {
  const auto town = mapwriters::SampleTown();
  int top = 1 << 30, bottom = 0;
  std::vector<std::pair<int, int>> seen;
  for (int step = 0; step < 16; ++step) {
    const peer::TDemoLoopPoint p = peer::DemoLoopPoint(0, step);
    const size_t row = p.Y / 20, column = p.X / 20;
    ASSERT_LT(row, town.Walk.size());
    ASSERT_LT(column, town.Walk[row].size());
    EXPECT_EQ(town.Walk[row][column], '.') << p.X << "," << p.Y;
    top = std::min<int>(top, p.Y);
    bottom = std::max<int>(bottom, p.Y);
    seen.emplace_back(p.X, p.Y);
    // Each other is at its own point of the loop.
    EXPECT_EQ(peer::DemoLoopPoint(1, step).X, peer::DemoLoopPoint(0, step + 1).X);
  }
  // The loop closes: it comes back to where it started.
  EXPECT_EQ(seen[0], seen[8]);
  // The ground objects near the entry are passed on both sides.
  for (const auto& object : town.Objects) {
    if (object.X > 1200) continue;
    EXPECT_LT(top, object.Y);
    EXPECT_GT(bottom, object.Y);
  }
}

TEST_F(ScriptedPeerTest, TheLogNeverShowsTheBytesOfPasswordMessages) {
  request = "SECRET";
  peer::TPeerRules rules;
  rules.On(63, 4, [](std::string_view, peer::TPeerConnection& c) { c.Send(HexBytes("0B 02 7A")); });
  peer.Serve(rules);
  Listen();
  Connect();
  connect.SedMessage(63, 4, 0);
  EXPECT_TRUE(RunUntil([&] { return !received.empty(); }));
  EXPECT_TRUE(Finish());
  const std::string secretHex = ToHex("SECRET");
  bool sawRequest = false;
  for (const std::string& line : log) {
    EXPECT_EQ(line.find(secretHex), std::string::npos) << line;
    if (line.find("recv 63/4 (8 bytes)") != std::string::npos) sawRequest = true;
  }
  EXPECT_TRUE(sawRequest) << ::testing::PrintToString(log);
}

TEST(ScriptedPeerPortTest, ListensOnTheGivenPort) {
  uint16_t free = 0;
  {
    peer::ScriptedPeer probe;
    ASSERT_TRUE(probe.Listen());
    free = probe.port();
  }
  peer::ScriptedPeer given;
  std::string error;
  ASSERT_TRUE(given.Listen(&error, free)) << error;
  EXPECT_EQ(given.port(), free);
}

TEST(DemoScriptTest, TheLoginRequestCheck) {
  const std::string good =
      HexBytes("3F 04 9F 04 06 44 45 4D 4F 30 31 06 61 62 63 31 32 33 05 5A 6B 68 69 6E 6F");
  EXPECT_EQ(peer::CheckLoginRequest(good), "");
  EXPECT_EQ(peer::CheckLoginRequest(HexBytes("3F 04 9F 04 02 41 42 01 61 00 5A")), "");
  const struct {
    const char* hex;
    const char* why;
  } bad[] = {
      {"3F 04 9F 04 02 41 42 01 61 01 5A", "cut short"},
      {"3F 04 9F 04 02 41 42 01 61 00 5A 00", "bytes after the size text"},
      {"3F 04 A0 04 02 41 42 01 61 00 5A", "version 1184"},
      {"3F 04 9F 04 00 01 61 00 5A", "account length"},
      {"3F 04 9F 04 02 41 42 00 00 5A", "empty password"},
      {"3F 04 9F 04 02 41 42 01 61 01 5A 41", "size text is not digits under its key"},
      {"3F 04 9F 04 02 41 42 01 61 00 FF", "key 255"},
  };
  for (const auto& c : bad) EXPECT_EQ(peer::CheckLoginRequest(HexBytes(c.hex)), c.why) << c.hex;
}

TEST(DemoScriptTest, TheDemoAccountNeedsItsPassword) {
  const struct {
    const char* hex;
    bool fits;
  } cases[] = {
      {"3F 04 9F 04 06 44 45 4D 4F 30 31 04 64 65 6D 6F 00 00", true},   // DEMO01 demo
      {"3F 04 9F 04 06 44 45 4D 4F 30 31 04 64 65 6D 70 00 00", false},  // DEMO01 demp
      {"3F 04 9F 04 06 44 45 4D 4F 30 31 05 64 65 6D 6F 6F 00 00", false},
      {"3F 04 9F 04 02 41 42 01 61 00 5A", true},  // any other account
      {"3F 04 9F 04 06 44 45 4D 4F 30", false},    // cut inside the account
  };
  for (const auto& c : cases) EXPECT_EQ(peer::DemoPasswordFits(HexBytes(c.hex)), c.fits) << c.hex;
  EXPECT_EQ(peer::kDemoAccount, "DEMO01");
}

}  // namespace

}  // namespace demo_peer_test
