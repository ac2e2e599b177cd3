#pragma once
// A periodic timer on its own thread, in place of the system's multimedia timer: calls its
// callback every period on a fixed schedule. When the callback or the machine falls behind
// by a whole period, the missed ticks are dropped instead of being fired in a burst.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class PeriodicTimer {
 public:
  PeriodicTimer() = default;
  ~PeriodicTimer() { Stop(); }
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;

  // Starts calling `tick` on the timer's thread every `period`; a running timer is stopped
  // first.
  void Start(std::chrono::milliseconds period, std::function<void()> tick);
  // Stops the thread and waits for it; no tick runs after Stop returns.
  void Stop();
  bool Running() const { return thread_.joinable(); }
  // Ticks fired since the last Start (dropped ones not counted).
  int32_t Ticks() const { return ticks_.load(); }

 private:
  void Run(std::chrono::milliseconds period);

  std::function<void()> tick_;
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<int32_t> ticks_{0};
};

}  // namespace platform
