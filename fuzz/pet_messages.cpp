// Server messages of majors 15 (follower pets and the star sky), 31 (the pet inn), 83 (pet item
// notices), 67 (prize exchange and forgotten skills), 78 (knock-away), 66 (partner revival) and 44
// (pet rebirth) through the dispatcher as the program installs them, with the local player's four
// pets, its inn places, scene figures with a pet each, three map NPCs, the inn and cage windows,
// the inn manager and the star sky (which takes a frame after each message). Every request the
// handlers answer with goes out through the transport. Input: repeated [selector][length][bytes];
// the selector picks the major (15, 31, 83, 67, 78, 66, 44) and, from its high bit, whether the
// player is in a fight; the bytes are the message after its major byte.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/INNManage.h"
#include "characters/PetWindows.h"
#include "datwriters/dat_writers.h"
#include "dispatch_rig.h"
#include "graphics/draw_target.h"
#include "quests/CH_StarSystem.h"
#include "quests/NPCUpgradeForm.h"
#include "quests/RE_RebornForm.h"
#include "world/AC_Npc.h"

namespace {

constexpr uint8_t kMajors[] = {15, 31, 83, 67, 78, 66, 44};

TFNpc& PetTable() {
  static TFNpc npcs;
  static const bool loaded = [] {
    std::vector<TNpcRecord> records;
    for (uint16_t id = 12001; id <= 12006; ++id) {
      TNpcRecord npc;
      npc.Id = id;
      npc.Kind = 4;
      npc.GrowKey = id == 12003 ? 2 : 0;
      npc.Mercenary = id == 12004 ? 1 : 0;
      npc.LookNumbers = {111111111, 222222222, 333333333, 444444444};
      records.push_back(npc);
    }
    npcs.Load(datwriters::MakeNpcDat(records));
    return true;
  }();
  (void)loaded;
  return npcs;
}

void FillScene(TPlayer& player) {
  player.Id = 1000;
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    if (slot == 3) continue;
    player.AddPet(slot, 12000 + slot);
    player.Pet(slot)->PetFlag = 1;
    player.Pet(slot)->CageState = static_cast<uint8_t>(slot % 3);
  }
  player.CurPetSlot = 1;
  player.CurPetId = 12001;
  for (int place = 1; place <= kInnPlaces; place += 3) {
    player.InnRecords[static_cast<size_t>(place)].NpcId = static_cast<uint16_t>(12000 + place % 7);
    player.InnRecords[static_cast<size_t>(place)].PetFlag = 1;
  }
  for (int slot = 1; slot <= 6; ++slot) {
    TPlayers& figure = g_HumManage->FigureInSlot(slot);
    figure.Id = slot;
    figure.PetJoins(12000 + slot);
    figure.SetCurrentPet(12000 + slot);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FConnect = &rig.connect;
  FCtrl = &rig.ctrl;
  SessionOpen = true;
  FNpc = &PetTable();
  TCalculator calculator;
  g_Calculator = &calculator;
  TINNManage inn;
  INNManage = &inn;
  TPlayer player;
  g_Player = &player;
  CreateHumManage();
  auto innForm = std::make_unique<TRe_InnForm>();
  Re_InnForm = innForm.get();
  auto cage = std::make_unique<TNJ_PetCage>();
  NJ_PetCage = cage.get();
  auto reborn = std::make_unique<TRe_RebornForm>();
  Re_RebornForm = reborn.get();
  auto upgrade = std::make_unique<TSe_NPCUpgradeForm>();
  Se_NPCUpgradeForm = upgrade.get();
  FillScene(player);
  for (int index = 1; index <= 3; ++index) {
    g_MapNpcs[static_cast<size_t>(index)] = std::make_unique<TMapNpc>(1500 + index);
    g_MapNpcs[static_cast<size_t>(index)]->ScreenX = 100 * index;
    g_MapNpcs[static_cast<size_t>(index)]->ScreenY = 300;
  }
  g_MapNpcs.Count = 3;
  CH_StarSystem sky;
  StarSystem = &sky;
  std::vector<uint16_t> pixels(size_t{64} * 48);
  const TDrawTarget target = PackedTarget(pixels.data(), 64, 48);
  ForEachSelectedRecord(
      std::string_view(reinterpret_cast<const char*>(data), size),
      [&](uint8_t selector, std::string_view bytes) {
        player.InFight = (selector & 0x80) != 0 ? 2 : 0;
        rig.connect.RevMessage(kMajors[(selector & 0x7F) % std::size(kMajors)], bytes);
        sky.Frame(target);
        if (sky.Phase > CH_StarSystem::kBook || sky.FadeLevel > 20 || sky.Collected[0] != 0)
          __builtin_trap();
        if ((selector & 0x40) != 0) {
          sky.MouseReleased(selector % 2);
          innForm->Refresh();
          if (!innForm->BodyList.empty()) innForm->SelectBody(0);
          if (!innForm->InnList.empty()) innForm->SelectInn(0);
          innForm->PreviewLines();
          innForm->Deposit();
          innForm->TakeBack();
          cage->PickPet(1 + selector % 4);
          reborn->Choose(selector % 3);
          upgrade->Step(selector % 2 != 0 ? 1 : -1);
          upgrade->Confirm();
        }
      });
  rig.transport.CY_DelSedQueue();
  StarSystem = nullptr;
  for (auto& npc : g_MapNpcs) npc.reset();
  g_MapNpcs.Count = 0;
  Se_NPCUpgradeForm = nullptr;
  Re_RebornForm = nullptr;
  NJ_PetCage = nullptr;
  Re_InnForm = nullptr;
  FreeHumManage();
  g_Player = nullptr;
  INNManage = nullptr;
  g_Calculator = nullptr;
  FNpc = nullptr;
  FConnect = nullptr;
  FCtrl = nullptr;
  SessionOpen = false;
  return 0;
}
