#pragma once
// The computer's address as the screenshot's side file records it: the host name resolved
// to its IPv4 addresses, the last of them in dotted form; empty when the name cannot be
// resolved.
#include <string>

namespace platform {

// The address once the lookup has answered, else empty. The lookup may wait on a name
// server, so it runs once beside the main thread, started by the first call; no call waits
// for it, so a frame is never held.
std::string HostAddressText();

// The lookup itself, which may block: the last IPv4 address of `hostName`, or empty.
std::string ResolveHostAddress(const std::string& hostName);

}  // namespace platform
