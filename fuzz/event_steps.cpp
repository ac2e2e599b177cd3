// Server messages of major 20 (the steps of a running event, its start, end and flags, the
// announcements, sign-up results and the timed event) through the dispatcher as the program
// installs them, with an event manager that has loaded a scene: event NPCs (one with a
// parameter node to walk to), three menus, a fight, the sample talk table, the local player
// and the speaker box in the window registry. After each message 30 ms pass, the event tick
// may ask for the next step, the treasure lights are drawn and the windows take their frame
// (the speaker's portrait among them).
// Input: repeated [length][bytes]; the bytes are the message after its major byte.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "datwriters/talk_writer.h"
#include "dispatch_rig.h"
#include "eventwriters/event_writers.h"
#include "graphics/kx_draw.h"
#include "graphics/wb_texmgr.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "platform/files.h"
#include "quests/AC_Talk.h"
#include "quests/BK_EventManage.h"
#include "ui/Se_HInput.h"
#include "ui/ui_display.h"
#include "world/MapNeighbours.h"

namespace {

constexpr uint16_t kScene = 10001;

TInteractEntry Entry(uint8_t type, uint8_t option, uint16_t value) {
  TInteractEntry e;
  e.Type = type;
  e.Option = option;
  e.Value = value;
  return e;
}

void AddMenu(TRE_Scene& scene, uint8_t kind, std::initializer_list<TInteractEntry> entries) {
  const int id = ++scene.Interacts.Count;
  TInteract& menu = scene.Interacts.Make(id);
  menu.Id = static_cast<uint16_t>(id);
  menu.MenuKind = kind;
  for (const TInteractEntry& e : entries) menu.Entries[++menu.EntryCount] = e;
}

// The scene's events: three NPCs, the first with node 2 (point 1 at (340, 280)), a plain
// menu of two choices, one with a list, a shop list, and a fight.
std::string SceneArchive() {
  TRE_Scene scene = eventwriters::NewScene();
  TRe_Npc& walker = eventwriters::AddNpc(scene, 10001, 1, 300, 280);
  walker.NodeCount = 1;
  walker.Nodes[1][0] = 2;
  walker.Nodes[1][1] = 1;
  walker.Nodes[1][3] = 1;
  walker.Nodes[1][12] = 340 & 0xFF;
  walker.Nodes[1][13] = 340 >> 8;
  walker.Nodes[1][16] = 280 & 0xFF;
  walker.Nodes[1][17] = 280 >> 8;
  eventwriters::AddNpc(scene, 10002, 1, 380, 280);
  eventwriters::AddNpc(scene, 10003, 3, 420, 280);
  AddMenu(scene, 1, {Entry(1, 1, 2), Entry(2, 0, 0), Entry(2, 0, 0)});
  AddMenu(scene, 1, {Entry(1, 1, 1), Entry(3, 1, 1), Entry(3, 2, 7), Entry(3, 1, 3)});
  AddMenu(scene, 2, {Entry(1, 2, 7), Entry(3, 2, 8)});
  scene.Battles.Make(++scene.Battles.Count).Id = 1;
  eventwriters::TEveMember member;
  member.Number = kScene;
  member.Bytes = eventwriters::MakeSceneFile(scene);
  eventwriters::TEveMember fallback;
  fallback.Number = TEventManage::kFallbackFile;
  fallback.Bytes = eventwriters::MakeSceneFile(eventwriters::NewScene());
  return eventwriters::MakeEveArchive({member, fallback});
}

struct TWorld {
  TWorld() {
    kx_Init(0);
    back.SetSize(800, 600);
    UIDisplay = {&back, true, false};
    talks.Load(datwriters::MakeTalkDat(datwriters::SampleTalks()));
    FTalk = &talks;
    InstallTalkBoxNeighbours();
    std::ofstream(platform::ProgramFolder() / "Data" / "Eve.Emg", std::ios::binary)
        << SceneArchive();
  }
  Twb_PlainPic back;
  TFTalk talks;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TWorld world;
  platform::FakeClock clock;
  platform::ScopedClock scopedClock(clock);
  TDispatchRig rig(AllFamilies());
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
  player.SceneId = kScene;
  CreateHumManage();
  MapPlayer = TMapPlayerView{};
  MapPlayer.SetScene(kScene);
  auto manage = std::make_unique<TEventManage>();
  EventManage = manage.get();
  manage->LoadSceneEvents();
  if (size > 0 && data[0] % 2 == 0) {
    manage->EventBusy = 1;
    manage->NpcTrigger = TEventTrigger{2, kScene, 2};
  }
  size_t at = 0;
  while (at < size) {
    const size_t length = data[at++];
    const size_t take = length < size - at ? length : size - at;
    rig.connect.RevMessage(20, std::string_view(reinterpret_cast<const char*>(data + at), take));
    at += take;
    clock.Advance(30);
    manage->Tick();
    manage->DrawTreasureLights(world.back);
    FrameStamp += 30;
    input.ClearStopObject();
    ui.ProcessAll();
    ui.DrawAll();
  }
  rig.transport.CY_DelSedQueue();
  EventManage = nullptr;
  manage.reset();
  MapPlayer = TMapPlayerView{};
  FreeHumManage();
  g_Player = nullptr;
  Se_TalkMsgFormPlus = nullptr;
  FConnect = nullptr;
  FCtrl = nullptr;
  SessionOpen = false;
  return 0;
}
