#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "peer/DemoScript.h"
#include "peer/ScriptedPeer.h"
#include "transport_fixture.h"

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
  }
  void TearDown() override { SessionOpen = false; }

  void Listen() {
    std::string error;
    ASSERT_TRUE(peer.Listen(&error)) << error;
    peer.Start();
  }
  void Connect() {
    std::string error;
    ASSERT_TRUE(transport.Open(peer.address(), peer.port(), &error)) << error;
  }
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 4000 && !done(); ++i) {
      if (auto* tcp = transport.TcpSocket()) tcp->Wait(2);
      transport.Poll();
      Frame();
    }
    return done();
  }
  bool Finish() {
    peer.Stop();
    return peer.Finish();
  }

  static inline std::string request;
  peer::ScriptedPeer peer;
  std::vector<std::string> received;
  std::vector<std::string> log;
};

TEST_F(ScriptedPeerTest, ExpectByCodeRunsItsCheckAndAComputedReplyAnswers) {
  request = "AB";
  peer.ExpectCode(63, 4, [](std::string_view m) {
        return m.substr(2) == "AB" ? std::string() : std::string("not AB");
      })
      .Reply([](std::string_view last) { return std::string("\x0B\x01", 2) + std::string(last.substr(2)); });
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
  peer.ExpectCode(63, 4, [&](std::string_view) {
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
  const std::string good = HexBytes("3F 04 9F 04 06 44 45 4D 4F 30 31 06 61 62 63 31 32 33 05 5A 6B 68 69 6E 6F");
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
