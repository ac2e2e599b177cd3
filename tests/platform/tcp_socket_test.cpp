#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "peer/ScriptedPeer.h"
#include "platform/loop_wait.h"
#include "platform/tcp_socket.h"

namespace tcp_socket_test {

namespace {

// A resolver that answers only when the test lets it, from whatever thread asks. Its
// state is shared with that thread, which may outlive the test's own object.
class HeldResolver {
 public:
  platform::NameResolver Resolver() {
    return [state = state_](const std::string& host, uint32_t& address, std::string& error) {
      {
        const std::lock_guard<std::mutex> lock(state->mutex);
        state->asked.push_back(host);
        state->askedOn = std::this_thread::get_id();
      }
      const std::string answer = state->answer.get();
      if (answer.empty()) {
        error = "no such host";
        return false;
      }
      in_addr parsed{};
      inet_pton(AF_INET, answer.c_str(), &parsed);
      address = parsed.s_addr;
      return true;
    };
  }
  // The address to answer with; empty for "no such host".
  void Answer(const std::string& address) { state_->promise.set_value(address); }
  std::vector<std::string> Asked() {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->asked;
  }
  std::thread::id AskedOn() {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->askedOn;
  }

 private:
  struct State {
    std::mutex mutex;
    std::vector<std::string> asked;
    std::thread::id askedOn;
    std::promise<std::string> promise;
    std::shared_future<std::string> answer = promise.get_future().share();
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

TEST(TcpClientSocket, ANameIsResolvedWithoutHoldingTheCaller) {
  peer::ScriptedPeer peer;
  peer.Send("\x0B\x01");
  std::string error;
  ASSERT_TRUE(peer.Listen(&error)) << error;
  peer.Start();

  HeldResolver names;
  platform::TcpClientSocket socket(names.Resolver());
  ASSERT_TRUE(socket.Open("game.example", peer.port(), &error)) << error;
  EXPECT_TRUE(socket.IsOpen());
  // The answer is held back: polls report nothing and return at once.
  for (int i = 0; i < 3; ++i) {
    const platform::SocketEvents events = socket.Poll();
    EXPECT_FALSE(events.connected || events.failed || !events.received.empty());
  }
  EXPECT_FALSE(socket.IsConnected());
  names.Answer(peer.address());

  std::string received;
  bool connected = false;
  for (int i = 0; i < 2000 && received.size() < 6; ++i) {
    socket.Wait(5);
    const platform::SocketEvents events = socket.Poll();
    ASSERT_FALSE(events.failed) << events.error;
    connected = connected || events.connected;
    received += events.received;
  }
  EXPECT_TRUE(connected);
  EXPECT_EQ(received.size(), 6u);  // the ciphered frame of the two bytes
  EXPECT_EQ(names.Asked(), std::vector<std::string>{"game.example"});
  EXPECT_NE(names.AskedOn(), std::this_thread::get_id());
  socket.Close();
  EXPECT_TRUE(peer.Finish()) << ::testing::PrintToString(peer.Failures());
}

TEST(TcpClientSocket, AnUnknownNameIsReportedByPoll) {
  HeldResolver names;
  platform::TcpClientSocket socket(names.Resolver());
  ASSERT_TRUE(socket.Open("nowhere.example", 6414));
  names.Answer("");
  platform::SocketEvents events;
  for (int i = 0; i < 2000 && !events.failed; ++i) {
    socket.Wait(5);
    events = socket.Poll();
  }
  EXPECT_TRUE(events.failed);
  EXPECT_EQ(events.error, "no such host");
  EXPECT_FALSE(socket.IsOpen());
}

TEST(TcpClientSocket, ClosingWhileANameIsResolvedDropsTheLateAnswer) {
  HeldResolver names;
  {
    platform::TcpClientSocket socket(names.Resolver());
    ASSERT_TRUE(socket.Open("late.example", 6414));
    socket.Close();
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_FALSE(socket.Poll().failed);
  }
  // The answer comes after the socket is gone; nothing waits for it or reads it.
  names.Answer("127.0.0.1");
}

// A loop's sleep watches the socket for what its next Poll reports: nothing while closed, a
// short sleep while the name is looked up on its thread (no descriptor to watch), the
// descriptor turning writable while connecting and readable once connected.
TEST(TcpClientSocket, ALoopSleepsOnWhatTheNextPollWouldReport) {
  HeldResolver names;
  platform::TcpClientSocket socket(names.Resolver());
  const auto watched = [&socket] {
    platform::LoopWait wait;
    socket.AddTo(wait);
    return wait;
  };
  EXPECT_TRUE(watched().Fds().empty());
  EXPECT_EQ(watched().TimeoutMs(), -1);
  ASSERT_TRUE(socket.Open("game.example", 6414));
  EXPECT_TRUE(watched().Fds().empty());
  EXPECT_EQ(watched().TimeoutMs(), platform::TcpClientSocket::kLookupWaitMs);
  socket.Close();
  names.Answer("");
  EXPECT_TRUE(watched().Fds().empty());
  EXPECT_EQ(watched().TimeoutMs(), -1);

  peer::ScriptedPeer peer;
  peer.Send("\x0B\x01");
  std::string error;
  ASSERT_TRUE(peer.Listen(&error)) << error;
  peer.Start();
  ASSERT_TRUE(socket.Open(peer.address(), peer.port(), &error)) << error;
  ASSERT_EQ(watched().Fds().size(), 1u);
  EXPECT_EQ(watched().Fds()[0].events, POLLOUT);
  EXPECT_EQ(watched().TimeoutMs(), -1);
  bool connected = false;
  for (int i = 0; i < 2000 && !connected; ++i) {
    socket.Wait(5);
    connected = socket.Poll().connected;
  }
  ASSERT_TRUE(connected);
  ASSERT_EQ(watched().Fds().size(), 1u);
  EXPECT_EQ(watched().Fds()[0].events, POLLIN);
  // What the peer sends makes the watched descriptor ready.
  std::vector<pollfd> fds = watched().Fds();
  EXPECT_EQ(poll(fds.data(), fds.size(), 10000), 1);
  socket.Close();
  EXPECT_TRUE(watched().Fds().empty());
  EXPECT_TRUE(peer.Finish()) << ::testing::PrintToString(peer.Failures());
}

TEST(TcpClientSocket, ANumericAddressNeedsNoLookup) {
  int asked = 0;
  platform::TcpClientSocket socket([&](const std::string&, uint32_t&, std::string&) {
    ++asked;
    return false;
  });
  ASSERT_TRUE(socket.Open("127.0.0.1", 1));
  EXPECT_TRUE(socket.IsOpen());
  socket.Close();
  EXPECT_EQ(asked, 0);
}

}  // namespace

}  // namespace tcp_socket_test
