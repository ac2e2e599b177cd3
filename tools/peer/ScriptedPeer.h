#pragma once
// A loopback stand-in for the game server. It listens on a free port of a 127.0.0.x
// address, accepts one client and runs a script on its own thread: expect a message (or
// exact wire bytes), send a message (framed and ciphered), ciphered or raw bytes, wait for
// the test's go-ahead, close, or wait for the client to close. Every step is bounded in
// time, also against a client that keeps talking; the first failing step ends the script.
// Failures() and Received() belong to the script's thread until Finish() has returned.
#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace peer {

class ScriptedPeer {
 public:
  // `address` must be a 127.0.0.x address; nothing else is ever listened on.
  explicit ScriptedPeer(std::string address = "127.0.0.1", uint8_t cipherKey = 0x9E);
  ~ScriptedPeer();
  ScriptedPeer(const ScriptedPeer&) = delete;
  ScriptedPeer& operator=(const ScriptedPeer&) = delete;

  // Script steps, in order.
  ScriptedPeer& Expect(std::string message);
  ScriptedPeer& ExpectWire(std::string wireBytes);
  ScriptedPeer& Send(std::string message);
  // Plain bytes ciphered as they are, without a frame (stray bytes, a frame cut in parts).
  ScriptedPeer& SendPlain(std::string plainBytes);
  // Bytes as they go on the wire, neither framed nor ciphered (the server-status channel).
  ScriptedPeer& SendRaw(std::string wireBytes);
  // Waits until the test lets the script go on (a test that checks the client between two
  // sends); fails when that does not happen within the step's time.
  ScriptedPeer& Await(std::shared_future<void> go);
  ScriptedPeer& Close();
  ScriptedPeer& ExpectClosed();

  // Longest time a step may take, in milliseconds.
  void SetStepTimeout(int ms) { stepTimeoutMs_ = ms; }

  // Binds and listens on a free port; false with a reason on failure.
  bool Listen(std::string* error = nullptr);
  uint16_t port() const { return port_; }
  const std::string& address() const { return address_; }

  void Start();
  // Waits for the script to end; true when every step passed.
  bool Finish();
  const std::vector<std::string>& Failures() const { return failures_; }
  // Every message received, in order.
  const std::vector<std::string>& Received() const { return received_; }

 private:
  struct Step {
    enum Kind {
      kExpect,
      kExpectWire,
      kSend,
      kSendPlain,
      kSendRaw,
      kAwait,
      kClose,
      kExpectClosed
    } kind;
    std::string bytes;
    std::shared_future<void> go = {};
  };

  void Run();
  bool Accept();
  bool ReadSome();
  bool WriteAll(const std::string& wire);
  bool NextMessage(std::string& message);
  void Fail(std::string what);
  void StartStepClock();
  // Milliseconds left of the running step, at least 0.
  int StepTimeLeft() const;

  std::string address_;
  uint8_t key_;
  int stepTimeoutMs_ = 5000;
  std::chrono::steady_clock::time_point stepDeadline_;
  std::vector<Step> steps_;
  int listenFd_ = -1;
  int fd_ = -1;
  uint16_t port_ = 0;
  std::string raw_;    // received wire bytes not yet taken by a step
  std::string plain_;  // deciphered bytes not yet cut into messages
  std::vector<std::string> pending_;
  bool peerClosed_ = false;
  std::vector<std::string> failures_;
  std::vector<std::string> received_;
  std::thread thread_;
};

}  // namespace peer
