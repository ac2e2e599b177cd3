#pragma once
// What a fuzz target that feeds the dispatcher stands on: the controller, the connection
// and the transport wired as the main form wires them, on a fake clock, with a socket that
// talks to nobody and takes half of every send (so that remainders stay queued).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/MessageFamilies.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_Transport.h"

class TFuzzNullSocket : public platform::StreamSocket {
 public:
  long Send(std::string_view bytes) override { return static_cast<long>(bytes.size() / 2); }
  void Close() override {}
  std::string LocalAddress() const override { return "127.0.0.1"; }
  std::string RemoteAddress() const override { return "127.0.0.1"; }
};

// Calls `each(selector, bytes)` for every record [selector][length][bytes] of the input; a
// record cut by the end takes the bytes that are there.
template <typename Each>
void ForEachSelectedRecord(std::string_view input, Each&& each) {
  size_t at = 0;
  while (at + 2 <= input.size()) {
    const uint8_t selector = static_cast<uint8_t>(input[at]);
    const size_t length = static_cast<uint8_t>(input[at + 1]);
    at += 2;
    const std::string_view bytes = input.substr(at, length);
    at += bytes.size();
    each(selector, bytes);
  }
}

// The connection with every message family installed, made once per process: installing
// them anew took about a sixth of every input's time under the sanitizers. No handler keeps
// anything of its own between messages (they reach the game through their context and the
// program's globals, which a target sets up for every input), and the rig puts back what a
// message leaves in the connection itself, so every input still starts from the same state.
inline TFConnect& AllFamilies() {
  static TFConnect connect;
  static const bool installed = (InstallMessageFamilies(connect), true);
  (void)installed;
  return connect;
}

struct TDispatchRig {
  // On a connection of its own, without handlers: the target installs the ones it needs.
  TDispatchRig() : own_(std::in_place), connect(*own_) { Wire(); }
  // On a shared connection (AllFamilies()), put back to the state of a new one.
  explicit TDispatchRig(TFConnect& shared) : connect(shared) {
    connect.DestScene = 0;
    connect.DestX = 0;
    connect.DestY = 0;
    connect.DestEvent = 0;
    Wire();
  }
  // A shared connection must not reach this rig's parts once they are gone.
  ~TDispatchRig() {
    connect.SetSendSink(nullptr);
    connect.SetContext(TMessageContext());
  }
  TDispatchRig(const TDispatchRig&) = delete;
  TDispatchRig& operator=(const TDispatchRig&) = delete;

 private:
  void Wire() {
    memo.SetEcho(false);
    transport.SetSocket(&socket);
    connect.SetSendSink([this](std::string m) { transport.CY_AddSedQueue(m); });
    connect.SetContext(TMessageContext().SetCtrl(&ctrl).SetTransport(&transport).SetMemo(&memo));
  }

  std::optional<TFConnect> own_;

 public:
  platform::FakeClock clock;
  platform::ScopedClock scoped{clock};
  TFCtrl ctrl;
  TFConnect& connect;
  TDebugMemo memo;
  TTransport transport{ctrl, connect, memo};
  TFuzzNullSocket socket;
};
