/*
 * Drives a transport turn by turn until a test's condition holds, and feeds it messages as if a
 * server had sent them.
 */
#include "common/transport_run.h"

#include "shell/DZ_Ctrl.h"

namespace testing_support {

bool RunTransportUntil(TTransport& transport, const std::function<void()>& step,
                       const std::function<bool()>& done, int turns) {
  for (int i = 0; i < turns && !done(); ++i) {
    if (auto* tcp = transport.TcpSocket()) tcp->Wait(2);
    transport.Poll();
    transport.CY_DelSedQueue();
    transport.CY_DelRevQueue();
    if (step) step();
  }
  // Asked again, since the last turn may have met the condition.
  return done();
}

void ReadFromWire(TTransport& transport, uint8_t key, std::string_view message) {
  transport.ClientSocket1Read(TFCtrl::EncodeStream(FrameMessage(message), key));
}

}  // namespace testing_support
