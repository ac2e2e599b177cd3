#include "peer/ScriptedPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_Transport.h"

namespace peer {

ScriptedPeer::ScriptedPeer(std::string address, uint8_t cipherKey)
    : address_(std::move(address)), key_(cipherKey) {}

ScriptedPeer::~ScriptedPeer() {
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) ::close(fd_);
  if (listenFd_ >= 0) ::close(listenFd_);
}

ScriptedPeer& ScriptedPeer::Expect(std::string message) {
  steps_.push_back({Step::kExpect, std::move(message)});
  return *this;
}

ScriptedPeer& ScriptedPeer::ExpectWire(std::string wireBytes) {
  steps_.push_back({Step::kExpectWire, std::move(wireBytes)});
  return *this;
}

ScriptedPeer& ScriptedPeer::Send(std::string message) {
  steps_.push_back({Step::kSend, std::move(message)});
  return *this;
}

ScriptedPeer& ScriptedPeer::SendPlain(std::string plainBytes) {
  steps_.push_back({Step::kSendPlain, std::move(plainBytes)});
  return *this;
}

ScriptedPeer& ScriptedPeer::SendRaw(std::string wireBytes) {
  steps_.push_back({Step::kSendRaw, std::move(wireBytes)});
  return *this;
}

ScriptedPeer& ScriptedPeer::Await(std::shared_future<void> go) {
  steps_.push_back({Step::kAwait, {}, std::move(go)});
  return *this;
}

ScriptedPeer& ScriptedPeer::Close() {
  steps_.push_back({Step::kClose, {}});
  return *this;
}

ScriptedPeer& ScriptedPeer::ExpectClosed() {
  steps_.push_back({Step::kExpectClosed, {}});
  return *this;
}

bool ScriptedPeer::Listen(std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  if (address_.rfind("127.", 0) != 0 || inet_pton(AF_INET, address_.c_str(), &addr.sin_addr) != 1) {
    return fail("not a loopback address: " + address_);
  }
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) return fail(std::strerror(errno));
  addr.sin_port = 0;  // the system picks a free port
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listenFd_, 1) != 0) {
    return fail(std::strerror(errno));
  }
  socklen_t len = sizeof addr;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  return true;
}

void ScriptedPeer::Start() {
  thread_ = std::thread([this] { Run(); });
}

bool ScriptedPeer::Finish() {
  if (thread_.joinable()) thread_.join();
  return failures_.empty();
}

void ScriptedPeer::Fail(std::string what) {
  failures_.push_back(std::move(what));
}

void ScriptedPeer::StartStepClock() {
  stepDeadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(stepTimeoutMs_);
}

int ScriptedPeer::StepTimeLeft() const {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      stepDeadline_ - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool ScriptedPeer::Accept() {
  StartStepClock();
  pollfd p{listenFd_, POLLIN, 0};
  if (poll(&p, 1, StepTimeLeft()) <= 0) {
    Fail("no client connected");
    return false;
  }
  fd_ = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd_ < 0) Fail(std::string("accept: ") + std::strerror(errno));
  return fd_ >= 0;
}

bool ScriptedPeer::ReadSome() {
  const int left = StepTimeLeft();
  if (peerClosed_ || left == 0) return false;
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, left) <= 0) return false;
  char buffer[4096];
  const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
  if (n <= 0) {
    peerClosed_ = true;
    return false;
  }
  raw_.append(buffer, static_cast<size_t>(n));
  return true;
}

bool ScriptedPeer::WriteAll(const std::string& wire) {
  // Never blocks past the step's time: a client that stops reading fails the step.
  size_t done = 0;
  while (done < wire.size()) {
    pollfd p{fd_, POLLOUT, 0};
    if (poll(&p, 1, StepTimeLeft()) <= 0) {
      Fail("send: the client took " + std::to_string(done) + " of " + std::to_string(wire.size()) +
           " bytes in time");
      return false;
    }
    const ssize_t n =
        send(fd_, wire.data() + done, wire.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (n <= 0) {
      Fail(std::string("send: ") + std::strerror(errno));
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool ScriptedPeer::NextMessage(std::string& message) {
  for (;;) {
    if (!raw_.empty()) {
      TRecvBuffer cutter;
      plain_ += TFCtrl::DecodeStream(raw_, key_);
      raw_.clear();
      cutter.Append(plain_);
      cutter.CutFrames([this](std::string_view m) { pending_.emplace_back(m); });
      plain_.erase(0, plain_.size() - cutter.Pending());
    }
    if (!pending_.empty()) {
      message = pending_.front();
      pending_.erase(pending_.begin());
      received_.push_back(message);
      return true;
    }
    if (!ReadSome()) return false;
  }
}

void ScriptedPeer::Run() {
  if (!Accept()) return;
  for (const Step& step : steps_) {
    StartStepClock();
    switch (step.kind) {
      case Step::kExpect: {
        std::string message;
        if (!NextMessage(message)) {
          Fail("expected " + HexForLog(step.bytes) + ", got nothing");
        } else if (message != step.bytes) {
          Fail("expected " + HexForLog(step.bytes) + ", got " + HexForLog(message));
        }
        break;
      }
      case Step::kExpectWire:
        while (raw_.size() < step.bytes.size() && ReadSome()) {
        }
        if (raw_.compare(0, step.bytes.size(), step.bytes) != 0) {
          Fail("expected wire " + HexForLog(step.bytes) + ", got " + HexForLog(raw_));
        } else {
          raw_.erase(0, step.bytes.size());
        }
        break;
      case Step::kSend:
        WriteAll(TFCtrl::EncodeStream(FrameMessage(step.bytes), key_));
        break;
      case Step::kSendPlain:
        WriteAll(TFCtrl::EncodeStream(step.bytes, key_));
        break;
      case Step::kSendRaw:
        WriteAll(step.bytes);
        break;
      case Step::kAwait:
        if (step.go.wait_for(std::chrono::milliseconds(StepTimeLeft())) !=
            std::future_status::ready) {
          Fail("the test did not let the script go on");
        }
        break;
      case Step::kClose:
        ::close(fd_);
        fd_ = -1;
        return;
      case Step::kExpectClosed:
        while (ReadSome()) {
        }
        if (!peerClosed_) Fail("the client did not close the connection");
        break;
    }
    if (!failures_.empty()) return;
  }
}

}  // namespace peer
