// The server-fed figure data (majors 1, 5, 8, 23, 25, 37, 41 and 92) through the dispatcher as
// the program installs it, with the player and its pets, two scene figures of the world list
// (one with a pet), a listed player elsewhere and an NPC table of two looks; the countdowns
// tick a second after every message.
// Input: repeated [selector][length][bytes]; the selector picks the major and, from its high
// bit, whether the player is in a fight; the bytes are the message after its major byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureDataMessages.h"
#include "datwriters/dat_writers.h"
#include "dispatch_rig.h"
#include "platform/web_page.h"
#include "world/AC_Npc.h"

namespace {

constexpr uint8_t kMajors[] = {1, 5, 8, 23, 37, 41, 92, 25};
constexpr int32_t kOwnId = 1000;
constexpr int32_t kFigureIds[] = {1, 2};
constexpr int32_t kFarId = 3;

void List(int32_t id) {
  TJoinRecord record{};
  record.Id = id;
  record.BodyType = 2;
  record.Name = "P" + std::to_string(id);
  WHumManage->AddFromRecord(record);
}

TNpcRecord Look(uint16_t id, uint8_t scheme) {
  TNpcRecord npc;
  npc.Id = id;
  npc.Name = "N";
  npc.PictureNumber = 1042;
  npc.DirectionScheme = scheme;
  npc.LookNumbers = {111222333, 444555666, 777888999, 123456789};
  return npc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  // The voting page's message never starts a browser here.
  platform::WebPageOpener previousOpener = platform::SetWebPageOpener([](const std::string&) {});
  FConnect = &rig.connect;
  FCtrl = &rig.ctrl;
  SessionOpen = true;
  // Loaded once for the whole run: nothing but a new load changes the table, and building its
  // 65,536-entry indexes for every input was a large part of the input's time.
  static TFNpc* const npcs = [] {
    auto* made = new TFNpc;
    made->Load(datwriters::MakeNpcDat({Look(1, 0), Look(2, 1)}));
    return made;
  }();
  FNpc = npcs;
  TPlayer player;
  player.Id = kOwnId;
  player.BodyType = 1;
  player.PetJoins(1);
  g_Player = &player;
  CreateHumManage();
  g_HumManage->SceneReady = 1;
  for (const int32_t id : kFigureIds) List(id);
  List(kFarId);
  for (const int32_t id : kFigureIds) {
    TPlayers* figure = SceneHuman(g_HumManage->AddWorldFigure(id));
    if (figure) WHumManage->CopyToHuman(id, *figure);
  }
  if (TPlayers* first = SceneHuman(g_HumManage->IndexOfId(kFigureIds[0]))) first->PetJoins(2);
  ForEachSelectedRecord(std::string_view(reinterpret_cast<const char*>(data), size),
                        [&](uint8_t selector, std::string_view bytes) {
                          player.InFight = (selector & 0x80) != 0 ? 2 : 0;
                          rig.connect.RevMessage(kMajors[(selector & 0x7F) % std::size(kMajors)],
                                                 bytes);
                          rig.clock.Advance(1000);
                          TickNewYear(rig.clock.GetTickCount());
                          TickCastleCountdown(player, rig.clock.GetTickCount());
                        });
  WHumManage->ClearAll();
  FreeHumManage();
  g_Player = nullptr;
  FNpc = nullptr;
  FConnect = nullptr;
  FCtrl = nullptr;
  SessionOpen = false;
  platform::SetWebPageOpener(std::move(previousOpener));
  return 0;
}
