#pragma once
// A transport on a fake clock with its controller, connection and debug memo, and a
// stream socket that records what it is given and takes as much as a test allows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_Transport.h"

namespace testing_support {

class FakeStreamSocket : public platform::StreamSocket {
 public:
  long Send(std::string_view bytes) override {
    const long taken = takeNext >= 0 ? std::min<long>(takeNext, static_cast<long>(bytes.size()))
                                     : static_cast<long>(bytes.size());
    if (takeNext < -1) return -1;
    takeNext = -1;
    attempts.emplace_back(bytes);
    if (taken > 0) wire += std::string(bytes.substr(0, static_cast<size_t>(taken)));
    return taken;
  }
  void Close() override { closed = true; }
  std::string LocalAddress() const override { return "127.0.0.1"; }
  std::string RemoteAddress() const override { return "127.0.0.2"; }

  // Bytes taken by the next Send: -1 all, 0 none, n at most n; -2 fails hard.
  long takeNext = -1;
  std::vector<std::string> attempts;
  std::string wire;
  bool closed = false;
};

class TransportTest : public ::testing::Test {
 protected:
  TransportTest() : scoped(clock), transport(ctrl, connect, memo) {
    memo.SetEcho(false);
    transport.SetSocket(&socket);
    connect.SetSendSink([this](std::string m) { transport.CY_AddSedQueue(m); });
  }

  // The two frame steps of the frame loop, in its order, then 30 ms pass.
  void Frame() {
    transport.CY_DelSedQueue();
    transport.CY_DelRevQueue();
    clock.Advance(30);
  }

  // Refused messages go to the error log, which writes below the program folder.
  TempFolder folder{true};
  platform::FakeClock clock;
  platform::ScopedClock scoped;
  TFCtrl ctrl;
  TFConnect connect;
  TDebugMemo memo;
  TTransport transport;
  FakeStreamSocket socket;
};

}  // namespace testing_support
