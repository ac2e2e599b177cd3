/*
 * Runs a callback on a worker thread against steady-clock deadlines; Stop joins that thread, so
 * Start can replace the callback and reset the flags with nothing else reading them.
 */
#include "platform/periodic_timer.h"

namespace platform {

void PeriodicTimer::Start(std::chrono::milliseconds period, std::function<void()> tick) {
  Stop();
  tick_ = std::move(tick);
  stop_ = false;
  ticks_ = 0;
  thread_ = std::thread([this, period] { Run(period); });
}

void PeriodicTimer::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard guard(lock_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void PeriodicTimer::Run(std::chrono::milliseconds period) {
  using SteadyClock = std::chrono::steady_clock;
  auto next = SteadyClock::now() + period;
  std::unique_lock guard(lock_);
  while (!wake_.wait_until(guard, next, [this] { return stop_; })) {
    guard.unlock();
    ++ticks_;
    tick_();
    guard.lock();
    next += period;
    const auto now = SteadyClock::now();
    // With a 10 ms period, a deadline of 20 and the clock at 35, the next tick is due at 45.
    if (next <= now) next = now + period;
  }
}

}  // namespace platform
