// Server messages of major 20 (the steps of a running event, its start, end and flags)
// through the dispatcher as the program installs them, with an event manager whose scene
// has event NPCs, the sample talk table, the local player and the speaker box in the window
// registry. After each message 30 ms pass, the event tick may ask for the next step and the
// windows take their frame (the speaker's portrait among them).
// Input: repeated [length][bytes]; the bytes are the message after its major byte.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/MessageFamilies.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "datwriters/talk_writer.h"
#include "dispatch_rig.h"
#include "graphics/kx_draw.h"
#include "graphics/wb_texmgr.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "quests/AC_Talk.h"
#include "quests/BK_EventManage.h"
#include "quests/EventSteps.h"
#include "ui/Se_HInput.h"
#include "ui/ui_display.h"

namespace {

struct TWorld {
  TWorld() {
    kx_Init(0);
    back.SetSize(800, 600);
    UIDisplay = {&back, true, false};
    talks.Load(datwriters::MakeTalkDat(datwriters::SampleTalks()));
    FTalk = &talks;
    InstallTalkBoxNeighbours();
  }
  Twb_PlainPic back;
  TFTalk talks;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TFuzzProgramFolder folder;
  static TWorld world;
  platform::FakeClock clock;
  platform::ScopedClock scopedClock(clock);
  TDispatchRig rig;
  InstallMessageFamilies(rig.connect);
  FConnect = &rig.connect;
  FCtrl = &rig.ctrl;
  SessionOpen = true;
  TSe_HInputDevice input;
  TSe_UIHandler ui(input);
  Se_TalkMsgFormPlus =
      static_cast<TSe_TalkMsgFormPlus*>(ui.AddForm(std::make_unique<TSe_TalkMsgFormPlus>()));
  TPlayer player;
  g_Player = &player;
  player.PosX = player.TargetX = 400;
  player.PosY = player.TargetY = 300;
  CreateHumManage();
  auto manage = std::make_unique<TEventManage>();
  EventManage = manage.get();
  for (int i = 1; i <= 3; ++i) {
    g_MapNpcs[static_cast<size_t>(i)] = std::make_unique<TMapNpc>(1500 + i);
    g_MapNpcs[static_cast<size_t>(i)]->Id = 10000 + i;
    g_MapNpcs[static_cast<size_t>(i)]->PosX = 300 + 40 * i;
    g_MapNpcs[static_cast<size_t>(i)]->PosY = 280;
  }
  g_MapNpcCount = 3;
  if (size > 0 && data[0] % 2 == 0) {
    manage->EventBusy = 1;
    manage->NpcTrigger = TEventTrigger{2, 12003, 2};
  }
  size_t at = 0;
  while (at < size) {
    const size_t length = data[at++];
    const size_t take = length < size - at ? length : size - at;
    rig.connect.RevMessage(20, std::string_view(reinterpret_cast<const char*>(data + at), take));
    at += take;
    clock.Advance(30);
    manage->Tick();
    FrameStamp += 30;
    input.ClearStopObject();
    ui.ProcessAll();
    ui.DrawAll();
  }
  rig.transport.CY_DelSedQueue();
  EventManage = nullptr;
  manage.reset();
  for (auto& npc : g_MapNpcs) npc.reset();
  g_MapNpcCount = 0;
  FreeHumManage();
  g_Player = nullptr;
  Se_TalkMsgFormPlus = nullptr;
  FConnect = nullptr;
  FCtrl = nullptr;
  SessionOpen = false;
  return 0;
}
