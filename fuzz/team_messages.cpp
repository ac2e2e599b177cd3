// The team messages (major 13) and the map NPC state (22/1) through the dispatcher as the
// program installs it, with the team manager, its question boxes and the follower-pet menu,
// the player and four scene figures of the world list, the player and two of them in one
// team, and two map NPCs (one with a sound). Input: repeated [selector][length][bytes]: the
// selector picks major 13 (even) or 22 (odd, sub-code 1 put first); the bytes follow the
// major byte. After each message no team record holds more than three members and the
// boxes' time-outs run.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "datwriters/dat_writers.h"
#include "dispatch_rig.h"
#include "hud/CY_FNpcTeamMenu.h"
#include "platform/clock.h"
#include "social/CY_Team.h"
#include "social/CY_TeamMenu.h"
#include "ui/Se_HInput.h"
#include "world/AC_Npc.h"

namespace {

constexpr int32_t kOwnId = 500001;
constexpr int32_t kFigureIds[] = {600001, 600002, 600003, 600004};

void List(int32_t id) {
  TJoinRecord record{};
  record.Id = id;
  record.BodyType = 2;
  record.Name = "P" + std::to_string(id);
  WHumManage->AddFromRecord(record);
}

bool RecordsHold(const TBasePlayer& f) {
  return f.TeamCount <= TCY_TeamManage::kMaxMembers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FConnect = &rig.connect;
  FCtrl = &rig.ctrl;
  SessionOpen = true;
  static TFNpc* const npcs = [] {
    auto* made = new TFNpc;
    TNpcRecord bell;
    bell.Id = 1;
    bell.Name = "bell";
    bell.SoundNumber = 7;
    TNpcRecord quiet;
    quiet.Id = 2;
    quiet.Name = "quiet";
    made->Load(datwriters::MakeNpcDat({bell, quiet}));
    return made;
  }();
  FNpc = npcs;
  TCY_TeamManage manager;
  manager.WalkTo = [](TBasePlayer&, int32_t, int32_t) { return true; };
  manager.PlaySound = [](const std::string&) {};
  CY_TeamManage = &manager;
  TCY_AskTeamMenu ask;
  TCY_InviteTeamMenu invite;
  TCY_FNpcTeamMenu fnpc;
  CY_AskTeamMenu = &ask;
  CY_InviteTeamMenu = &invite;
  CY_FNpcTeamMenu = &fnpc;
  TPlayer player;
  player.Id = kOwnId;
  player.BodyType = 1;
  player.PosX = player.TargetX = 100;
  player.PosY = player.TargetY = 100;
  g_Player = &player;
  CreateHumManage();
  g_HumManage->SceneReady = 1;
  for (const int32_t id : kFigureIds) List(id);
  for (const int32_t id : kFigureIds) {
    TPlayers* figure = SceneHuman(g_HumManage->AddWorldFigure(id));
    if (figure) WHumManage->CopyToHuman(id, *figure);
  }
  // The first figure leads the player and the second.
  if (TPlayers* leader = SceneHuman(g_HumManage->IndexOfId(kFigureIds[0]))) {
    TPlayers* second = SceneHuman(g_HumManage->IndexOfId(kFigureIds[1]));
    leader->TeamRole = 1;
    leader->TeamLeaderId = leader->Id;
    leader->TeamCount = second ? 2 : 1;
    leader->TeamMembers[1] = {kOwnId, 0};
    if (second) leader->TeamMembers[2] = {second->Id, g_HumManage->IndexOfId(second->Id)};
    for (TBasePlayer* m : {static_cast<TBasePlayer*>(&player), static_cast<TBasePlayer*>(second)}) {
      if (!m) continue;
      m->TeamRole = 2;
      m->TeamLeaderId = leader->Id;
      m->TeamCount = leader->TeamCount;
      m->TeamMembers = leader->TeamMembers;
    }
  }
  for (int index : {0, 1}) {
    g_MapNpcs[static_cast<size_t>(index)] = std::make_unique<TMapNpc>(1500 + index);
    g_MapNpcs[static_cast<size_t>(index)]->Id = index + 1;
    g_MapNpcs[static_cast<size_t>(index)]->VisState = 0;
  }
  g_MapNpcs.Count = 1;
  TSe_HInputDevice input;
  ForEachSelectedRecord(std::string_view(reinterpret_cast<const char*>(data), size),
                        [&](uint8_t selector, std::string_view bytes) {
                          if (selector % 2 == 0) {
                            rig.connect.RevMessage(13, bytes);
                          } else {
                            rig.connect.RevMessage(22, std::string(1, '\x01') + std::string(bytes));
                          }
                          rig.clock.Advance(1000u * (selector / 2));
                          ask.Render(input);
                          invite.Render(input);
                          if (!RecordsHold(player)) __builtin_trap();
                          for (const int32_t id : kFigureIds) {
                            const TPlayers* f = SceneHuman(g_HumManage->IndexOfId(id));
                            if (f && !RecordsHold(*f)) __builtin_trap();
                          }
                        });
  g_MapNpcs[0].reset();
  g_MapNpcs[1].reset();
  g_MapNpcs.Count = 0;
  WHumManage->ClearAll();
  FreeHumManage();
  CY_AskTeamMenu = nullptr;
  CY_InviteTeamMenu = nullptr;
  CY_FNpcTeamMenu = nullptr;
  CY_TeamManage = nullptr;
  g_Player = nullptr;
  FNpc = nullptr;
  FConnect = nullptr;
  FCtrl = nullptr;
  return 0;
}
