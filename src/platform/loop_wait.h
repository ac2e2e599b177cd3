#pragma once
// What the main thread's loop sleeps on when it has nothing to do: the descriptors that
// announce work (a posted message, the window system's events, a socket's readiness) and
// the longest it may sleep when something can come that no descriptor announces.
#include <poll.h>

#include <functional>
#include <vector>

namespace platform {

class LoopWait {
 public:
  // Wakes the loop when `fd` is ready for `events` (POLLIN, POLLOUT); a negative fd is left
  // out.
  void Watch(int fd, short events);
  // The wait ends after `ms` at the latest; the shortest limit set counts. 0: no sleep.
  void Limit(int ms);
  const std::vector<pollfd>& Fds() const { return fds_; }
  // -1 while no limit was set.
  int TimeoutMs() const { return timeoutMs_; }

 private:
  std::vector<pollfd> fds_;
  int timeoutMs_ = -1;
};

// Sleeps until a watched descriptor is ready or the limit has passed (poll).
void SleepUntilReady(const LoopWait& wait);

// The sleep a loop uses; tests put their own in place and never sleep.
using LoopWaiter = std::function<void(const LoopWait&)>;

}  // namespace platform
