#include "platform/loop_wait.h"

namespace platform {

void LoopWait::Watch(int fd, short events) {
  if (fd < 0) return;
  fds_.push_back(pollfd{fd, events, 0});
}

void LoopWait::Limit(int ms) {
  if (ms < 0) ms = 0;
  if (timeoutMs_ < 0 || ms < timeoutMs_) timeoutMs_ = ms;
}

void SleepUntilReady(const LoopWait& wait) {
  std::vector<pollfd> fds = wait.Fds();
  // A signal ends the sleep early: the loop's next turn looks again, which is all a wake
  // is for.
  (void)poll(fds.data(), fds.size(), wait.TimeoutMs());
}

}  // namespace platform
