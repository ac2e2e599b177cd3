// The options window's server messages through the program's own family list: the switch
// refusals and states (major 33), the points and billing answers (34) and the server move
// and its notices (87/1, 87/2), with the options, channel, billing and notice windows in
// their globals and a program folder of its own (the move logs out, which saves the
// settings file).
// Input: repeated [selector][length][bytes]; the selector picks the major (0: 33, 1: 34,
// 2: 87), the first byte is the sub-code and the rest its fields; bit 7 opens the session.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dispatch_rig.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "shell/PlayerLogin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FConnect = &rig.connect;
  TSe_SystemForm options;
  TTH_channelForm channels;
  Tjo_Charge charge;
  TRe_TalkMsgFormPlus_1 notices;
  Se_SystemForm = &options;
  TH_channelForm = &channels;
  jo_Charge = &charge;
  Re_TalkMsgFormPlus_1 = &notices;
  PlayerLogin().CharacterId = 500001;
  PlayerLogin().LoginPassword = "secret";

  static constexpr uint8_t kMajors[] = {33, 34, 87};
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    SessionOpen = (selector & 0x80) != 0;
    rig.connect.RevMessage(kMajors[(selector & 0x7F) % 3], bytes);
    for (int position : {1, 2, 6, 10}) {
      const uint8_t state = options.Switch(position);
      if (state != 1 && state != 2) __builtin_trap();
    }
    if (channels.Mask() > 0x1F) __builtin_trap();
    if (options.SwitchState > 2 || (options.PendingDelayS != 3 && options.PendingDelayS != 5)) {
      __builtin_trap();
    }
  });
  Se_SystemForm = nullptr;
  TH_channelForm = nullptr;
  jo_Charge = nullptr;
  Re_TalkMsgFormPlus_1 = nullptr;
  FConnect = nullptr;
  SessionOpen = false;
  PlayerLogin() = TPlayerLogin{};
  return 0;
}
