#pragma once
// A loopback stand-in for the game server. It listens on a port of a 127.0.0.x address (a
// free one, or the one given), accepts a client and runs a script on its own thread: expect
// a message (exact, or by major and sub-code with a check), exact wire bytes (taken, or left
// to be read as messages), send a message (framed and ciphered, or computed from the last
// message received), ciphered or raw bytes, wait for the test's go-ahead, serve a set of
// rules until the client leaves, hold the connection, close, or wait for the client to
// close. The script runs once per connection, for as many connections as asked
// (SetConnections; 0 = until Stop).
//
// Every step is bounded in time on the peer's clock (SetStepTimeout; 0 = no bound, for the
// demo, where a person types), also against a client that keeps talking; Stop ends any wait. The
// first failing step ends the connection's script and, unless SetKeepGoing, the whole run.
// Failures() and Received() belong to the script's thread until Finish() has returned.
//
// The log (SetLog) shows every message as major/sub-code and size; the bytes only of majors
// that carry no passwords.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace peer {

class ScriptedPeer;

// What a rule or a computed step reaches of the running connection.
class TPeerConnection {
 public:
  explicit TPeerConnection(ScriptedPeer& peer) : peer_(peer) {}
  // A message, framed and ciphered.
  void Send(std::string message);
  // Bytes as they go on the wire.
  void SendRaw(std::string wireBytes);
  // Closes the connection once the running rule returns.
  void Close();
  // Ends the connection abruptly (a reset, as a server that crashed) once the rule returns.
  void Reset();
  // Records a failed check (and logs it).
  void Fail(std::string what);
  // A line of the peer's log.
  void Log(const std::string& line) const;
  // 1 for the first connection, 2 for the next, ...
  int Number() const;
  // The peer's clock, milliseconds.
  int64_t NowMs() const;
  // Runs `action` every `periodMs` milliseconds of the peer's clock while the connection is
  // open and its rules are served; the connection's close ends it. The first time is one
  // period after the running rule (or timed send) began, not after this call: a client that
  // has what the rule sent before it may move the clock before the rule returns. A repeat
  // falls behind rather than catching up in a burst.
  void Every(int periodMs, std::function<void(TPeerConnection&)> action);
  // Values a rule keeps for later rules of the same connection (emptied per connection).
  std::map<std::string, std::string> Vars;

 private:
  ScriptedPeer& peer_;
};

// A rule answers one client message; `message` starts with the major byte.
using TPeerRule = std::function<void(std::string_view message, TPeerConnection& connection)>;
// A check of a client message: empty when it passes, else what is wrong.
using TPeerCheck = std::function<std::string(std::string_view message)>;

// Sub-code of a rule or an expectation that takes every message of the major (also one
// without a sub-code byte).
inline constexpr int kAnySub = -1;

// Rules by major and sub-code. Adding a rule for a code that has one replaces it, so a
// later feature may take over an earlier answer.
class TPeerRules {
 public:
  void On(uint8_t major, int sub, TPeerRule rule) { rules_[{major, sub}] = std::move(rule); }
  // The rule of the message's major and sub-code, else of its whole major; null if none.
  const TPeerRule* Find(std::string_view message) const;
  bool empty() const { return rules_.empty(); }

 private:
  std::map<std::pair<int, int>, TPeerRule> rules_;
};

class ScriptedPeer {
 public:
  // `address` must be a 127.0.0.x address; nothing else is ever listened on.
  explicit ScriptedPeer(std::string address = "127.0.0.1", uint8_t cipherKey = 0x9E);
  ~ScriptedPeer();
  ScriptedPeer(const ScriptedPeer&) = delete;
  ScriptedPeer& operator=(const ScriptedPeer&) = delete;

  // Script steps, in order.
  ScriptedPeer& Expect(std::string message);
  // The next message has this major and sub-code (kAnySub: any) and passes `check`.
  ScriptedPeer& ExpectCode(uint8_t major, int sub, TPeerCheck check = {});
  ScriptedPeer& ExpectWire(std::string wireBytes);
  // The same check, leaving the bytes for the next step to read as messages.
  ScriptedPeer& PeekWire(std::string wireBytes);
  ScriptedPeer& Send(std::string message);
  // Sends what `make` computes from the last message received (nothing when it is empty).
  ScriptedPeer& Reply(std::function<std::string(std::string_view lastReceived)> make);
  // Plain bytes ciphered as they are, without a frame (stray bytes, a frame cut in parts).
  ScriptedPeer& SendPlain(std::string plainBytes);
  // Bytes as they go on the wire, neither framed nor ciphered (the server-status channel).
  ScriptedPeer& SendRaw(std::string wireBytes);
  // Waits until the test lets the script go on (a test that checks the client between two
  // sends); fails when that does not happen within the step's time.
  ScriptedPeer& Await(std::shared_future<void> go);
  // Answers every message by `rules` until the client closes, a rule closes, or Stop. No
  // step time applies while waiting, and each answer and timed send has the step's time
  // from its own start; a message without a rule is logged and dropped.
  ScriptedPeer& Serve(TPeerRules rules);
  // Keeps the connection open, dropping what arrives, until the client closes or Stop.
  ScriptedPeer& Hold();
  ScriptedPeer& Close();
  ScriptedPeer& ExpectClosed();

  // Longest time a step may take, in milliseconds of the peer's clock; 0 = no limit.
  void SetStepTimeout(int ms) { stepTimeoutMs_ = ms; }
  // Connections to run the script on, one after the other; 0 = until Stop. Default 1.
  void SetConnections(int count) { connections_ = count; }
  // A failure ends only its connection's script; the next connection starts afresh.
  // Failures are logged, not kept.
  void SetKeepGoing(bool keepGoing) { keepGoing_ = keepGoing; }
  // The clock of the step times and the timed sends, in milliseconds (called on the script's
  // thread); the steady clock by default. Tests give a fake one and advance it. A wait
  // still looks at its socket at least every 100 ms of real time, whatever the clock says.
  void SetClock(std::function<int64_t()> nowMs) { clock_ = std::move(nowMs); }
  // Where log lines go (called on the script's thread).
  void SetLog(std::function<void(const std::string& line)> log) { log_ = std::move(log); }

  // Binds and listens on `port` (0: a free one); false with a reason on failure.
  bool Listen(std::string* error = nullptr, uint16_t port = 0);
  uint16_t port() const { return port_; }
  const std::string& address() const { return address_; }

  void Start();
  // Ends every wait of the script; the run ends soon after. Any thread may call it.
  void Stop() { stop_ = true; }
  // Waits for the script to end; true when every step passed.
  bool Finish();
  const std::vector<std::string>& Failures() const { return failures_; }
  // The peer's clock as its timed sends last looked at it: a test that drives the clock moves
  // it on only once the peer has caught up, so no timed step is skipped on a busy machine.
  int64_t TimersSeenMs() const { return timersSeenMs_.load(); }
  // Waits until the timed sends have looked at the clock at `ms` or later, or the script has
  // ended; true in the first case. Any thread but the script's. (The peer looks at its clock
  // at least every 100 ms of real time while it serves; a test that counts its own short
  // waits instead may give up before the peer's thread has had a turn.)
  bool AwaitTimersSeen(int64_t ms);
  // Every message received, in order.
  const std::vector<std::string>& Received() const { return received_; }
  // The messages served rules have taken, over every connection, each counted once its
  // rule has returned (what it sent is then on the wire). Any thread may ask: a test that
  // steps its client in time with the peer waits for it.
  int Served() const { return served_.load(); }
  // Waits until the rules have served `count` messages or the script has ended (a failure,
  // Stop, the last connection); true in the first case. Any thread but the script's.
  bool AwaitServed(int count);

 private:
  friend class TPeerConnection;
  struct Step {
    enum Kind {
      kExpect,
      kExpectCode,
      kExpectWire,
      kPeekWire,
      kSend,
      kReply,
      kSendPlain,
      kSendRaw,
      kAwait,
      kServe,
      kHold,
      kClose,
      kExpectClosed
    } kind;
    std::string bytes;
    std::shared_future<void> go = {};
    int major = 0;
    int sub = kAnySub;
    TPeerCheck check = {};
    std::function<std::string(std::string_view)> make = {};
    TPeerRules rules = {};
  };

  void Run();
  // One connection's script; false when it ended by a failure.
  void RunSteps();
  void RunStep(const Step& step);
  void ServeRules(const TPeerRules& rules);
  bool Accept();
  void EndConnection();
  // Waits until `fd` is ready for `events`; false at the step's end or on Stop.
  bool WaitReady(int fd, short events, bool bounded = true);
  bool ReadSome(bool bounded = true);
  bool WriteAll(const std::string& wire);
  bool SendMessage(const std::string& message);
  bool NextMessage(std::string& message, bool bounded = true);
  void Fail(std::string what);
  void Log(const std::string& line) const;
  void LogMessage(const char* direction, std::string_view message) const;
  void StartStepClock();
  int64_t NowMs() const;
  // Runs the timed sends that are due (only while rules are served).
  void FireTimers();
  // Stores the clock the timed sends last looked at and wakes AwaitTimersSeen.
  void NoteTimersSeen(int64_t now);

  std::string address_;
  uint8_t key_;
  int stepTimeoutMs_ = 5000;
  int connections_ = 1;
  bool keepGoing_ = false;
  std::function<void(const std::string&)> log_;
  std::function<int64_t()> clock_;
  struct Timer {
    int64_t periodMs;
    int64_t dueMs;
    std::function<void(TPeerConnection&)> action;
  };
  std::deque<Timer> timers_;  // the open connection's timed sends
  TPeerConnection* serving_ = nullptr;
  bool firing_ = false;
  std::atomic<int64_t> timersSeenMs_{-1};
  std::atomic<bool> stop_{false};
  std::atomic<int> served_{0};
  // When the running step, rule or timed send began, on the peer's clock: its timed sends
  // count from here, and its waits are bounded by the step time from here.
  int64_t turnStartMs_ = 0;
  std::mutex progressLock_;
  std::condition_variable progress_;  // served_ grew, or the script ended
  bool ended_ = false;                // under progressLock_
  std::vector<Step> steps_;
  int listenFd_ = -1;
  int fd_ = -1;
  int connection_ = 0;
  bool closeAsked_ = false;
  bool resetAsked_ = false;
  bool failed_ = false;
  uint16_t port_ = 0;
  std::string raw_;    // received wire bytes not yet taken by a step
  std::string plain_;  // deciphered bytes not yet cut into messages
  std::vector<std::string> pending_;
  std::string last_;  // the last message received
  bool peerClosed_ = false;
  std::vector<std::string> failures_;
  std::vector<std::string> received_;
  std::thread thread_;
};

}  // namespace peer
