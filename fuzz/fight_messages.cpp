// The fight's messages as the program installs them (its whole family list), through the
// transport's frames and the dispatch step with its hold, over the player, a scene figure,
// two map NPCs and small NPC and item tables; with a field built first by a fight start.
// Input: a first byte whose bit 0 starts a fight at once (the player on 3,2, a wolf on 2,1,
// a scene player and a pet), then repeated [selector][length][bytes]: selectors 0..5 put
// major 11, 22, 50, 51, 52 or 53 before `length` bytes; 6 and 7 take one steering byte and
// send the first `length` bytes of a whole fight start or support message of the writers;
// selectors from 0xF0 put major 32 (the emotions, which go to the fighters in a fight);
// selectors 0xE0..0xE7 major 81 (the end countdown) and 0xE8..0xEF major 5 (recent skills).
// The sample motions and skills are loaded, and every delivery is followed by frames of the
// fight, so that round results play their casts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "datwriters/dat_writers.h"
#include "datwriters/motion_writer.h"
#include "datwriters/sample_tables.h"
#include "dispatch_rig.h"
#include "fight/CH_MotionSkill.h"
#include "fight/DZ_Fight.h"
#include "items/AC_Item.h"
#include "peer/FightMessageWriters.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"

namespace {

constexpr int32_t kOwnId = 600001;
constexpr int32_t kOtherId = 600002;
constexpr uint8_t kMajors[] = {11, 22, 50, 51, 52, 53};
constexpr uint8_t kEmotionSelectors = 0xF0;
constexpr uint8_t kEmotions = 32;
constexpr uint8_t kEndSelectors = 0xE0;

void Deliver(TDispatchRig& rig, const std::string& message) {
  if (message.empty()) return;
  rig.transport.ClientSocket1Read(TFCtrl::EncodeStream(FrameMessage(message), rig.ctrl.CipherKey));
  for (int frame = 0; frame < 4 && !rig.transport.RevQueue.empty(); ++frame) {
    rig.transport.CY_DelRevQueue();
    // The fight screen is ready at once: what the fade would do at its end.
    if (g_FightManage && rig.ctrl.HoldDispatch == 2) g_FightManage->BattleModeReady();
    if (g_FightManage) g_FightManage->BattleBookkeeping();
    if (g_FightField) g_FightField->AttackTick();
    rig.clock.Advance(30);
  }
}

TNpcRecord Npc(uint16_t id, uint8_t bodyKind) {
  TNpcRecord npc;
  npc.Id = id;
  npc.Name = "N";
  npc.BodyKind = bodyKind;
  npc.LookNumbers = {123456789, 2, 3, 4};
  npc.Key = static_cast<uint16_t>(id % 5600);
  return npc;
}

peer::TFighterSpec Spec(uint8_t kind, int32_t id, uint8_t row, uint8_t column, uint8_t steer) {
  peer::TFighterSpec f;
  f.State = steer % 7 == 0 ? 100 : steer % 6;
  f.Kind = kind;
  f.Id = id;
  f.Owner = kind == 4 ? kOwnId : 0;
  f.SceneIndex = steer % 3;
  f.Row = steer % 11 == 0 ? 255 : row;
  f.Column = column;
  f.LookNpc = steer % 2 == 0 ? 13002 : 0;
  f.HP = steer % 5;
  return f;
}

std::vector<peer::TFighterSpec> Fighters(uint8_t steer) {
  return {Spec(2, kOwnId, 3, 2, steer),
          Spec(6, 12001, 2, 1, steer),
          Spec(2, kOtherId, static_cast<uint8_t>(1 + steer % 4), 4, steer),
          Spec(4, 13001, 4, static_cast<uint8_t>(1 + steer % 5), steer),
          Spec(3, 38001, 1, 1, steer),
          Spec(11, 37006, 1, 2, steer)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Loaded once and kept for the whole run: nothing but a new load changes these tables, and
  // building their 65,536-entry indexes for every input was a large part of its time.
  static TFNpc* const npcs = [] {
    auto* table = new TFNpc;
    table->Load(datwriters::MakeNpcDat(
        {Npc(12001, 2), Npc(13001, 1), Npc(13002, 9), Npc(21001, 3), Npc(38001, 4)}));
    return table;
  }();
  static TFItem* const items = [] {
    TItemRecord weapon;
    weapon.Id = 20002;
    weapon.Name = "W";
    weapon.EquipSlot = 3;
    weapon.Kind = 28;
    auto* table = new TFItem;
    table->Load(datwriters::MakeItemDat({weapon}));
    return table;
  }();
  static CH_TMotionSkill* const motions = [] {
    auto* table = new CH_TMotionSkill;
    table->LoadBytes(datwriters::MakeSkillDataMbtm(datwriters::SampleMotions()));
    return table;
  }();
  static TFSkill* const skills = [] {
    auto* table = new TFSkill;
    table->Load(datwriters::MakeSkillDat(datwriters::SampleSkills()));
    return table;
  }();
  g_MotionSkill = motions;
  FSkill = skills;
  TDispatchRig rig(AllFamilies());
  SessionOpen = true;
  FCtrl = &rig.ctrl;
  FConnect = &rig.connect;
  FNpc = npcs;
  FItem = items;
  TPlayer player;
  player.Id = kOwnId;
  player.Equip[6].ItemId = 20002;
  player.Pets[1]->Id = 13001;
  player.Pets[1]->Present = 1;
  player.CurPetSlot = 1;
  g_Player = &player;
  CreateHumManage();
  TPlayers& other = g_HumManage->FigureInSlot(g_HumManage->SlotForId(kOtherId));
  other.Id = kOtherId;
  other.Kind = kKindOtherPlayer;
  for (int i = 1; i <= 2; ++i) {
    g_MapNpcs[static_cast<size_t>(i)] = std::make_unique<TMapNpc>(1500 + i);
    g_MapNpcs[static_cast<size_t>(i)]->Id = 38001;
  }
  g_MapNpcs.Count = 2;
  TFightManage manage;
  g_FightManage = &manage;
  // What the program's feature list does for the figures: their emotions reach the fighters.
  InstallFightFigureLinks();

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (!input.empty() && (static_cast<uint8_t>(input[0]) & 1) != 0)
    Deliver(rig, peer::FightStartMessage(1, 0, Fighters(static_cast<uint8_t>(input[0]))));
  size_t at = input.empty() ? 0 : 1;
  while (at + 2 <= input.size()) {
    const uint8_t selector = static_cast<uint8_t>(input[at]);
    const size_t length = static_cast<uint8_t>(input[at + 1]);
    at += 2;
    const bool emotion = selector >= kEmotionSelectors;
    const bool single = !emotion && selector >= kEndSelectors;
    const bool whole = !emotion && !single && selector % 8 >= 6;
    const std::string_view bytes = input.substr(at, whole ? 1 : length);
    at += bytes.size();
    const uint8_t steer = bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]);
    std::string message;
    if (emotion) {
      message = std::string(1, static_cast<char>(kEmotions)) + std::string(bytes);
    } else if (single) {
      message = std::string(1, static_cast<char>(selector < kEndSelectors + 8 ? 81 : 5)) +
                std::string(bytes);
    } else if (selector % 8 == 6) {
      message = peer::FightStartMessage(steer, steer, Fighters(steer)).substr(0, length);
    } else if (selector % 8 == 7) {
      message = peer::SupportFightersMessage(steer % 6, Fighters(steer)).substr(0, length);
    } else {
      message = std::string(1, static_cast<char>(kMajors[selector % 8])) + std::string(bytes);
    }
    Deliver(rig, message);
  }

  manage.Reset();
  g_FightManage = nullptr;
  for (auto& npc : g_MapNpcs) npc.reset();
  g_MapNpcs.Count = 0;
  for (auto& figure : g_Humans) figure.reset();
  FreeHumManage();
  g_Player = nullptr;
  FItem = nullptr;
  FNpc = nullptr;
  FSkill = nullptr;
  g_MotionSkill = nullptr;
  FConnect = nullptr;
  FCtrl = nullptr;
  SessionOpen = false;
  return 0;
}
