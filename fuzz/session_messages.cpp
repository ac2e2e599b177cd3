// The session's server messages through the dispatcher as the program installs them: the
// disconnect notice (major 0), the server's answer 1/9, the game entry 1/11, the range
// table 1/12 and the status records of major 54, with every hook they reach recording, in a
// program folder of its own (reason 17 looks at Data\Talk.Dat and removes update files).
// Input: repeated [selector][length][bytes]; the selector picks the head of the message
// (0: major 0, 1: 1/9, 2: 1/12, 3: 54, 4: 1/11, other: major 1 with the first byte as its
// sub-code) and the bytes are the rest.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "dispatch_rig.h"
#include "platform/files.h"
#include "shell/DZ_GameStatus.h"
#include "shell/PlayerLogin.h"

namespace {

uint64_t sink = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool talk =
      static_cast<bool>(std::ofstream(platform::ProgramFolder() / "Data" / "Talk.Dat") << "old");
  (void)talk;
  std::ofstream(platform::ProgramFolder() / "update2.dat") << "2";
  TDispatchRig rig(AllFamilies());
  TFCtrl& ctrl = rig.ctrl;
  TFConnect& connect = rig.connect;
  TTransportHooks& hooks = rig.transport.Hooks;
  hooks.ShowClosingPrompt = [](const std::string& text, bool) { sink += text.size(); };
  hooks.SetClosingButtons = [](const TClosingButtons& b) { sink += static_cast<uint64_t>(b.End); };
  hooks.StartTransition = [](int kind) { sink += static_cast<uint64_t>(kind); };
  ServerListHooks.HideServerSelection = [] { ++sink; };
  ServerListHooks.ShowAccountWindow = [] { ++sink; };

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    SessionOpen = (selector & 0x80) != 0;
    PlayerLogin().CharacterId = selector & 0x1F;
    std::string rest;
    uint8_t major = 1;
    switch (selector % 8) {
      case 0:
        major = 0;
        break;
      case 1:
        rest = "\x09";
        break;
      case 2:
        rest = "\x0C";
        break;
      case 3:
        major = 54;
        break;
      case 4:
        rest = "\x0B";
        break;
      default:
        break;
    }
    rest += bytes;
    connect.RevMessage(major, rest);
    sink += ctrl.AccountRanges.size() + ctrl.ServerName.size();
  });
  SessionOpen = false;
  ServerListHooks = TServerListHooks{};
  PlayerLogin() = TPlayerLogin{};
  return 0;
}
