/*
 * Resolves the computer's own name to an IPv4 address on a detached thread and hands out what that
 * thread has stored. The first call of HostAddressText starts the thread; every call then takes
 * the mutex only long enough to copy the result.
 */
#include "platform/host_address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <thread>

namespace platform {

namespace {

struct TLookup {
  std::mutex lock;
  bool done = false;
  std::string address;
};

std::string HostName() {
  // One byte of the zeroed buffer is withheld, so a name that fills the rest still ends in a zero.
  char name[256] = {};
  if (::gethostname(name, sizeof(name) - 1) != 0) return {};
  return name;
}

}  // namespace

std::string ResolveHostAddress(const std::string& hostName) {
  if (hostName.empty()) return {};
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(hostName.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return {};
  std::string last;
  for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
    if (a->ai_family != AF_INET || a->ai_addr == nullptr) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
    // Each IPv4 entry overwrites the one before, which is how the last one wins.
    if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text)) != nullptr) last = text;
  }
  ::freeaddrinfo(found);
  return last;
}

std::string HostAddressText() {
  // Shared with the lookup thread, which may outlive every caller.
  static const std::shared_ptr<TLookup> lookup = [] {
    auto state = std::make_shared<TLookup>();
    std::thread([state] {
      std::string address = ResolveHostAddress(HostName());
      // Taken only after the lookup has answered: held during it, the lock would make callers wait
      // for the name server.
      const std::lock_guard<std::mutex> hold(state->lock);
      state->address = std::move(address);
      state->done = true;
    }).detach();
    return state;
  }();
  const std::lock_guard<std::mutex> hold(lookup->lock);
  return lookup->done ? lookup->address : std::string();
}

}  // namespace platform
