#pragma once
// Runs a transport that talks to a peer on a loopback socket until a condition holds, turn
// by turn, on a budget of turns instead of a real clock.
#include <cstdint>
#include <functional>
#include <string_view>

#include "shell/DZ_Transport.h"

namespace testing_support {

inline constexpr int kTransportTurns = 4000;

// A turn waits at most 2 ms for the socket, reads what came, sends the queue and handles the
// received messages, then runs `step` (a frame, or the fake clock moving on). Stops when
// `done` holds or after `turns` turns; whether `done` holds.
bool RunTransportUntil(TTransport& transport, const std::function<void()>& step,
                       const std::function<bool()>& done, int turns = kTransportTurns);

// A whole message (major first) as the server's socket delivers it: framed, enciphered with
// `key` and read by the transport, which queues it for the next frame's handling.
void ReadFromWire(TTransport& transport, uint8_t key, std::string_view message);

}  // namespace testing_support
