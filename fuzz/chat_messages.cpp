// The chat's server messages through the program's own family list: the lines, notices and
// prize announcements of major 2 and the experience notice 89/1, with the chat window (lines
// already in it), the input bar, the options, channel and notice windows in their globals,
// a listed player and the local player.
// Input: repeated [selector][length][bytes]; the selector picks the major (even: 2, odd:
// 89), the first byte is the sub-code and the rest its fields; bit 7 switches the channel
// window's switches off, bit 6 makes the local player a game master.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "dispatch_rig.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FConnect = &rig.connect;
  TTalkMsgForm window;
  TSe_InputBar bar;
  TSe_SystemForm options;
  TTH_channelForm channels;
  TRe_TalkMsgFormPlus_1 notices;
  TPlayer player;
  TWHumManage humans;
  TalkMsgForm = &window;
  Se_InputBar = &bar;
  Se_SystemForm = &options;
  TH_channelForm = &channels;
  Re_TalkMsgFormPlus_1 = &notices;
  g_Player = &player;
  WHumManage = &humans;
  player.Id = 500001;
  player.Name = "Me";
  TJoinRecord listed{};
  listed.Id = 600001;
  listed.Name = "Bob";
  humans.AddFromRecord(listed);
  for (int i = 0; i < 40; ++i) {
    window.AddTalkMsg(600001, "line www.x.com :) " + std::to_string(i), 2, 255);
  }

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  uint32_t now = 1000;
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    channels.Switches.fill((selector & 0x80) != 0 ? 0 : 1);
    player.Id = (selector & 0x40) != 0 ? 200 : 500001;
    rig.connect.RevMessage((selector & 1) != 0 ? 89 : 2, bytes);
    window.StepTicker(now += 150);
    window.StepBanner(now);
    const auto& list = *window.List;
    if (list.GetCount() > list.LineLimit() || list.Messages.size() > list.MessageLimit() ||
        list.Lines.size() != static_cast<size_t>(list.GetCount()) ||
        window.BannerText.size() > TTalkMsgForm::kBannerTextLimit + 4) {
      __builtin_trap();
    }
    for (const TChatLine& line : list.Lines) {
      if (line.MessageIndex < 1 || static_cast<size_t>(line.MessageIndex) > list.Messages.size()) {
        __builtin_trap();
      }
    }
  });
  humans.ClearAll();
  TalkMsgForm = nullptr;
  Se_InputBar = nullptr;
  Se_SystemForm = nullptr;
  TH_channelForm = nullptr;
  Re_TalkMsgFormPlus_1 = nullptr;
  g_Player = nullptr;
  WHumManage = nullptr;
  FConnect = nullptr;
  return 0;
}
