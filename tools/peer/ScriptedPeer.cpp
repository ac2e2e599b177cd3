/*
 * Runs a loopback TCP server that plays a list of steps against one client connection at a time,
 * on its own thread. The builder calls only queue steps and belong before Start, since the thread
 * walks the list without a lock; Listen comes before Start too. Received bytes collect in raw_,
 * are decoded into plain_, cut into pending_ and handed out singly by NextMessage; messages sent
 * are framed, encoded and written by WriteAll. Socket waits pass through WaitReady, which watches
 * for a stop, keeps the step's deadline and fires the timers of a served connection.
 */
#include "peer/ScriptedPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "net/DZ_Connect.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_Transport.h"

namespace peer {

namespace {

// Waits are cut into slices this long, so that Stop is noticed soon.
constexpr int kSliceMs = 100;
// The log shows at most this many bytes of a message.
constexpr size_t kLoggedBytes = 48;

std::string CodeText(std::string_view message) {
  if (message.empty()) return "-";
  std::string text = std::to_string(static_cast<uint8_t>(message[0]));
  if (message.size() > 1) text += "/" + std::to_string(static_cast<uint8_t>(message[1]));
  return text;
}

// With kAnySub a message of the major byte alone matches; with a given sub it does not.
bool HasCode(std::string_view message, int major, int sub) {
  if (message.empty() || static_cast<uint8_t>(message[0]) != major) return false;
  return sub == kAnySub || (message.size() > 1 && static_cast<uint8_t>(message[1]) == sub);
}

}  // namespace

// An exact major and sub wins over the major's kAnySub rule, which also takes one-byte messages.
// The pointer leads into the table itself, so code that wraps an earlier rule copies it before
// registering its own under the same code.
const TPeerRule* TPeerRules::Find(std::string_view message) const {
  if (message.empty()) return nullptr;
  const int major = static_cast<uint8_t>(message[0]);
  if (message.size() > 1) {
    const auto exact = rules_.find({major, static_cast<uint8_t>(message[1])});
    if (exact != rules_.end()) return &exact->second;
  }
  const auto whole = rules_.find({major, kAnySub});
  return whole != rules_.end() ? &whole->second : nullptr;
}

void TPeerConnection::Send(std::string message) {
  peer_.SendMessage(message);
}

void TPeerConnection::SendRaw(std::string wireBytes) {
  peer_.WriteAll(wireBytes);
}

// Only a flag is set: the socket stays open until the running rule or timer action has returned,
// so sends made after this call in the same action still go out.
void TPeerConnection::Close() {
  peer_.closeAsked_ = true;
}

// Both flags are needed: closeAsked_ ends the serving, resetAsked_ makes EndConnection close
// abruptly.
void TPeerConnection::Reset() {
  peer_.closeAsked_ = true;
  peer_.resetAsked_ = true;
}

void TPeerConnection::Log(const std::string& line) const {
  peer_.Log(line);
}

void TPeerConnection::Fail(std::string what) {
  peer_.Fail(std::move(what));
}

int TPeerConnection::Number() const {
  return peer_.connection_;
}

int64_t TPeerConnection::NowMs() const {
  return peer_.NowMs();
}

// The first run is counted from the start of the current answer or timer action, not from this
// call: a rule begun at 5000 that asks for 1000 gets its first run at 6000. A timer repeats until
// the connection ends, so an action meant to work once must keep its own mark, as the role game
// does in Vars.
void TPeerConnection::Every(int periodMs, std::function<void(TPeerConnection&)> action) {
  if (!action) return;
  // A period of nothing would send without end.
  const int64_t period = std::max(periodMs, 1);
  peer_.timers_.push_back({period, peer_.turnStartMs_ + period, std::move(action)});
}

ScriptedPeer::ScriptedPeer(std::string address, uint8_t cipherKey)
    : address_(std::move(address)), key_(cipherKey) {}

// The order matters: the thread uses both descriptors, so it is stopped and joined before they are
// closed.
ScriptedPeer::~ScriptedPeer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) ::close(fd_);
  if (listenFd_ >= 0) ::close(listenFd_);
}

ScriptedPeer& ScriptedPeer::Expect(std::string message) {
  steps_.push_back({Step::kExpect, std::move(message)});
  return *this;
}

// The check runs only after the code has matched; it returns an empty text to accept the message,
// or the reason for the failure.
ScriptedPeer& ScriptedPeer::ExpectCode(uint8_t major, int sub, TPeerCheck check) {
  Step step{Step::kExpectCode, {}};
  step.major = major;
  step.sub = sub;
  step.check = std::move(check);
  steps_.push_back(std::move(step));
  return *this;
}

ScriptedPeer& ScriptedPeer::ExpectWire(std::string wireBytes) {
  steps_.push_back({Step::kExpectWire, std::move(wireBytes)});
  return *this;
}

ScriptedPeer& ScriptedPeer::PeekWire(std::string wireBytes) {
  steps_.push_back({Step::kPeekWire, std::move(wireBytes)});
  return *this;
}

ScriptedPeer& ScriptedPeer::Send(std::string message) {
  steps_.push_back({Step::kSend, std::move(message)});
  return *this;
}

// The function is given the last message taken on this connection, empty if there was none. An
// empty result sends nothing.
ScriptedPeer& ScriptedPeer::Reply(std::function<std::string(std::string_view)> make) {
  Step step{Step::kReply, {}};
  step.make = std::move(make);
  steps_.push_back(std::move(step));
  return *this;
}

// These bytes are encoded but not framed, so the caller supplies any framing; Send adds both,
// SendRaw neither.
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

ScriptedPeer& ScriptedPeer::Serve(TPeerRules rules) {
  Step step{Step::kServe, {}};
  step.rules = std::move(rules);
  steps_.push_back(std::move(step));
  return *this;
}

ScriptedPeer& ScriptedPeer::Hold() {
  steps_.push_back({Step::kHold, {}});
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

bool ScriptedPeer::Listen(std::string* error, uint16_t port) {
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
  const int reuse = 1;
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  addr.sin_port = htons(port);  // 0: the system picks a free port
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listenFd_, 4) != 0) {
    return fail(std::strerror(errno));
  }
  // With port 0 the number is known only after the bind, so it is read back from the socket.
  socklen_t len = sizeof addr;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  return true;
}

// ended_ is cleared before the thread exists and set under the lock once Run returns, so the Await
// calls wake even when the script ends short of what they wait for.
void ScriptedPeer::Start() {
  {
    std::lock_guard guard(progressLock_);
    ended_ = false;
  }
  thread_ = std::thread([this] {
    Run();
    {
      std::lock_guard guard(progressLock_);
      ended_ = true;
    }
    progress_.notify_all();
  });
}

// A message counts once its rule has returned, so its answer's sends are over by then.
// EndConnection leaves the count alone: it runs across connections. False means the script ended
// first.
bool ScriptedPeer::AwaitServed(int count) {
  std::unique_lock guard(progressLock_);
  progress_.wait(guard, [&] { return served_.load() >= count || ended_; });
  return served_.load() >= count;
}

// The time compared is the peer's clock as read at the start of a timer pass. When this returns
// true, a pass that began at `ms` or later is over, and the timers due by then have run unless a
// close or failure cut it short.
bool ScriptedPeer::AwaitTimersSeen(int64_t ms) {
  std::unique_lock guard(progressLock_);
  progress_.wait(guard, [&] { return timersSeenMs_.load() >= ms || ended_; });
  return timersSeenMs_.load() >= ms;
}

// The join comes first because the thread writes failures_ without a lock.
bool ScriptedPeer::Finish() {
  if (thread_.joinable()) thread_.join();
  return failures_.empty();
}

// failed_ ends the current connection in either mode. With keepGoing_ the failure is only logged,
// and Finish does not report it.
void ScriptedPeer::Fail(std::string what) {
  failed_ = true;
  Log("connection " + std::to_string(connection_) + " failed: " + what);
  if (!keepGoing_) failures_.push_back(std::move(what));
}

void ScriptedPeer::Log(const std::string& line) const {
  if (log_) log_(line);
}

void ScriptedPeer::LogMessage(const char* direction, std::string_view message) const {
  if (!log_) return;
  std::string line = std::string(direction) + " " + CodeText(message) + " (" +
                     std::to_string(message.size()) + " bytes)";
  // The password-carrying majors never show their bytes.
  if (!message.empty() && !IsSecretMajor(static_cast<uint8_t>(message[0]))) {
    line += " " + HexForLog(message.substr(0, kLoggedBytes));
    if (message.size() > kLoggedBytes) line += " ...";
  }
  log_(line);
}

void ScriptedPeer::StartStepClock() {
  turnStartMs_ = NowMs();
}

// A clock set from outside moves deadlines and timers, but poll still sleeps in real time, so a
// jump of that clock is noticed after at most one slice.
int64_t ScriptedPeer::NowMs() const {
  if (clock_) return clock_();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Does nothing outside a serving step, and firing_ keeps a pass from starting inside another.
void ScriptedPeer::FireTimers() {
  if (!serving_ || firing_) return;
  const int64_t now = NowMs();
  if (timers_.empty()) {
    NoteTimersSeen(now);
    return;
  }
  firing_ = true;
  // By index, in place: an action may add timers (a deque keeps the running one where it is)
  // and keeps its own state between runs.
  for (size_t i = 0; i < timers_.size() && !closeAsked_ && !failed_ && fd_ >= 0; ++i) {
    if (now < timers_[i].dueMs) continue;
    // The next run is counted from now, not from the missed due time, so a late pass does not
    // catch up: a 1000 ms timer due at 5000 but reached at 8200 runs once and is next due at 9200.
    timers_[i].dueMs = now + timers_[i].periodMs;
    // Its sends are bounded from now, however long the connection has been served.
    StartStepClock();
    timers_[i].action(*serving_);
  }
  firing_ = false;
  NoteTimersSeen(now);
}

// The value is stored under the lock although it is atomic: otherwise a waiter could test the old
// value, miss the notification and sleep on.
void ScriptedPeer::NoteTimersSeen(int64_t now) {
  {
    std::lock_guard guard(progressLock_);
    timersSeenMs_.store(now);
  }
  progress_.notify_all();
}

// True means poll reported something, which may be an error or a hang-up that the following recv
// or send then reveals. An unbounded wait, or a step time of 0, has no deadline; with 250 ms the
// slices are 100, 100 and 50.
bool ScriptedPeer::WaitReady(int fd, short events, bool bounded) {
  for (;;) {
    if (stop_) return false;
    // The timed sends go out while the served connection waits for the client.
    if (serving_ && fd == fd_ && events == POLLIN) {
      // An action may ask for a close or fail in a send, so the flags are tested again before
      // waiting on.
      FireTimers();
      if (closeAsked_ || failed_ || fd_ < 0) return false;
    }
    int slice = kSliceMs;
    if (bounded && stepTimeoutMs_ > 0) {
      const int64_t left = turnStartMs_ + stepTimeoutMs_ - NowMs();
      if (left <= 0) return false;
      slice = static_cast<int>(std::min<int64_t>(left, kSliceMs));
    }
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, slice);
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

// The wait for a client is held to the step time as well. A false return ends Run, even with
// keepGoing_.
bool ScriptedPeer::Accept() {
  StartStepClock();
  if (!WaitReady(listenFd_, POLLIN)) {
    if (!stop_) Fail("no client connected");
    return false;
  }
  fd_ = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd_ < 0) {
    Fail(std::string("accept: ") + std::strerror(errno));
    return false;
  }
  // Every message goes out when it is sent, not when the client's acknowledgement of the
  // one before comes back (tens of milliseconds later): a test's frames then meet the
  // server's messages at the same frame on every run, however fast the machine is.
  const int noDelay = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
  ++connection_;
  Log("connection " + std::to_string(connection_) + " opened");
  return true;
}

// Clears whatever belongs to one connection, so that leftover bytes, flags or timers cannot reach
// the next client.
void ScriptedPeer::EndConnection() {
  if (fd_ >= 0) {
    if (resetAsked_) {
      // No lingering: the close sends a reset instead of the orderly end.
      const linger abrupt{1, 0};
      setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
    }
    ::close(fd_);
    fd_ = -1;
    Log("connection " + std::to_string(connection_) + " closed");
  }
  raw_.clear();
  plain_.clear();
  pending_.clear();
  last_.clear();
  peerClosed_ = false;
  closeAsked_ = false;
  resetAsked_ = false;
  failed_ = false;
  timers_.clear();
}

// False covers a timeout, a stop and the client's end alike; peerClosed_ tells the last apart. A
// recv error sets it too, so a reset also counts as closed.
bool ScriptedPeer::ReadSome(bool bounded) {
  if (peerClosed_ || fd_ < 0) return false;
  if (!WaitReady(fd_, POLLIN, bounded)) return false;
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
  while (done < wire.size() && fd_ >= 0) {
    if (!WaitReady(fd_, POLLOUT)) {
      // A server stopped mid-send ends the connection; that is no fault of the client's.
      if (stop_) return false;
      Fail("send: the client took " + std::to_string(done) + " of " + std::to_string(wire.size()) +
           " bytes in time");
      return false;
    }
    // MSG_NOSIGNAL turns a write to a vanished client into an error instead of a SIGPIPE, which
    // would by default kill the process. A partial send is normal; the loop goes on from `done`.
    const ssize_t n =
        send(fd_, wire.data() + done, wire.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (n <= 0) {
      Fail(std::string("send: ") + std::strerror(errno));
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return done == wire.size();
}

bool ScriptedPeer::SendMessage(const std::string& message) {
  LogMessage("send", message);
  return WriteAll(TFCtrl::EncodeStream(FrameMessage(message), key_));
}

// Takes the next whole message, reading more only when none is pending. It decodes all of raw_ at
// once, so a wire step that follows sees only bytes that arrived after that.
bool ScriptedPeer::NextMessage(std::string& message, bool bounded) {
  for (;;) {
    if (!raw_.empty()) {
      TRecvBuffer cutter;
      plain_ += TFCtrl::DecodeStream(raw_, key_);
      raw_.clear();
      cutter.Append(plain_);
      cutter.CutFrames([this](std::string_view m) { pending_.emplace_back(m); });
      // Drops the frames already cut and keeps the incomplete tail: with 30 bytes of which 8 are
      // pending, the first 22 go.
      plain_.erase(0, plain_.size() - cutter.Pending());
    }
    if (!pending_.empty()) {
      message = pending_.front();
      pending_.erase(pending_.begin());
      LogMessage("recv", message);
      if (!keepGoing_) received_.push_back(message);
      last_ = message;
      return true;
    }
    if (!ReadSome(bounded)) return false;
  }
}

void ScriptedPeer::Run() {
  while (!stop_ && (connections_ == 0 || connection_ < connections_)) {
    if (!Accept()) return;
    RunSteps();
    // Copied first, because EndConnection clears failed_.
    const bool failed = failed_;
    EndConnection();
    if (failed && !keepGoing_) return;
  }
}

void ScriptedPeer::RunSteps() {
  for (const Step& step : steps_) {
    StartStepClock();
    RunStep(step);
    if (failed_ || fd_ < 0 || closeAsked_ || stop_) return;
  }
}

void ScriptedPeer::RunStep(const Step& step) {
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
    case Step::kExpectCode: {
      std::string message;
      const std::string code =
          std::to_string(step.major) + (step.sub == kAnySub ? "" : "/" + std::to_string(step.sub));
      if (!NextMessage(message)) {
        Fail("expected " + code + ", got nothing");
      } else if (!HasCode(message, step.major, step.sub)) {
        Fail("expected " + code + ", got " + CodeText(message));
      } else if (step.check) {
        const std::string why = step.check(message);
        if (!why.empty()) Fail(code + ": " + why);
      }
      break;
    }
    case Step::kExpectWire:
    case Step::kPeekWire:
      // Reads until enough raw bytes are there or the time is up; a shorter raw_ then fails the
      // comparison. A peek leaves the bytes in place for the next step to read again.
      while (raw_.size() < step.bytes.size() && ReadSome()) {
      }
      if (raw_.compare(0, step.bytes.size(), step.bytes) != 0) {
        Fail("expected wire " + HexForLog(step.bytes) + ", got " + HexForLog(raw_));
      } else if (step.kind == Step::kExpectWire) {
        raw_.erase(0, step.bytes.size());
      }
      break;
    case Step::kSend:
      SendMessage(step.bytes);
      break;
    case Step::kReply: {
      const std::string message = step.make(last_);
      if (!message.empty()) SendMessage(message);
      break;
    }
    case Step::kSendPlain:
      WriteAll(TFCtrl::EncodeStream(step.bytes, key_));
      break;
    case Step::kSendRaw:
      Log("send raw (" + std::to_string(step.bytes.size()) + " bytes)");
      WriteAll(step.bytes);
      break;
    case Step::kAwait: {
      // In slices, so that the step's time is read on the peer's clock and Stop is seen.
      for (;;) {
        const int64_t left = turnStartMs_ + stepTimeoutMs_ - NowMs();
        if (stop_ || (stepTimeoutMs_ > 0 && left <= 0)) {
          Fail("the test did not let the script go on");
          break;
        }
        const int64_t slice = stepTimeoutMs_ > 0 ? std::min<int64_t>(left, kSliceMs) : kSliceMs;
        if (step.go.wait_for(std::chrono::milliseconds(slice)) == std::future_status::ready) break;
      }
      break;
    }
    case Step::kServe:
      ServeRules(step.rules);
      break;
    // Discards what the client sends, without a time limit, until it closes or the peer is
    // stopped.
    case Step::kHold:
      while (ReadSome(false)) raw_.clear();
      break;
    case Step::kClose:
      closeAsked_ = true;
      break;
    // Anything the client still sends is read past; only its closing within the step's time
    // passes.
    case Step::kExpectClosed:
      while (ReadSome()) {
      }
      if (!peerClosed_) Fail("the client did not close the connection");
      break;
  }
}

// The connection object lives as long as this call, and its Vars with it. Waiting for a message
// has no deadline here, so an idle client is no failure.
void ScriptedPeer::ServeRules(const TPeerRules& rules) {
  TPeerConnection connection(*this);
  serving_ = &connection;
  std::string message;
  while (!closeAsked_ && NextMessage(message, false)) {
    const TPeerRule* rule = rules.Find(message);
    // An answer's sends are bounded from its own start, not from the serving's.
    StartStepClock();
    if (rule) {
      (*rule)(message, connection);
    } else {
      // A message without a rule is no failure, and it still counts as served.
      Log("no rule for " + CodeText(message));
    }
    {
      std::lock_guard guard(progressLock_);
      ++served_;
    }
    progress_.notify_all();
    if (failed_) break;
  }
  // The connection object dies on return, so the pointer the timers use must be cleared before
  // that.
  serving_ = nullptr;
}

}  // namespace peer
