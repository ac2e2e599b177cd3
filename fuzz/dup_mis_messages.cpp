// The instance missions' server messages of major 85 as the program installs them, over a
// manager with three templates. Input: repeated [selector][length][bytes]: the selector picks
// a sub-code and the bytes follow it. After each message the templates are as registered,
// their open states are single bytes the messages sent, and the hidden list holds 20 ids;
// the panel's victory conditions and time text can be built from whatever arrived.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "dispatch_rig.h"
#include "quests/DupMisForm.h"
#include "quests/MZ_DupMis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  TDupMisManage manage;
  for (uint16_t scene : {20001, 20002, 20003}) manage.AddTemplate(scene, scene - 20000);
  DupMisManage = &manage;
  TPlayer player;
  player.Id = 7;
  g_Player = &player;
  TDupMisForm form;
  DupMisForm = &form;
  rig.ctrl.InGame = 1;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    const uint8_t sub = static_cast<uint8_t>(selector % 21);
    rig.connect.RevMessage(85, std::string(1, static_cast<char>(sub)) + std::string(bytes));
    if (manage.TemplateCount() != 3 || manage.GetTemplateScene(61521) != 20003 ||
        manage.IsDupScene(61531) || manage.IsListedMission(0)) {
      __builtin_trap();
    }
    player.SceneId = static_cast<uint16_t>(selector % 2 == 0 ? 61501 : 10001);
    for (const bool status : {true, false}) {
      for (const TVictoryLine& line : form.VictoryLines(status))
        if (line.Text.size() > 64) __builtin_trap();
    }
    if (form.TimeLeftText().empty()) __builtin_trap();
  });

  DupMisForm = nullptr;
  g_Player = nullptr;
  DupMisManage = nullptr;
  return 0;
}
