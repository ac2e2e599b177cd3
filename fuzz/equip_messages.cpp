// The equipment messages of major 23 and the worn items of a figure (5/0) as the program
// installs them, over the player with two pets, a scene figure, the bag, the equipment
// manager and small item and NPC tables. Input: a first byte whose bit 0 puts the player in
// a fight, then repeated [selector][length][bytes]: the selector picks a sub-code of the
// family (the last one 5/0) and the bytes follow it; selectors from 200 on send the first
// `length` bytes of an equipment list made from the bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/WornEquip.h"
#include "datwriters/dat_writers.h"
#include "dispatch_rig.h"
#include "game_rig.h"
#include "items/AC_Item.h"
#include "items/DZ_EquipManage.h"
#include "items/DZ_ThingManage.h"
#include "items/RE_ItemGrid.h"
#include "peer/ItemMessageWriters.h"
#include "world/AC_Npc.h"

namespace {

constexpr uint8_t kSubs[] = {11, 12, 16, 17, 19, 20, 21, 22, 23, 24, 27, 28, 35, 51, 140, 0};

TItemRecord Piece(uint16_t id, uint8_t slot) {
  TItemRecord r;
  r.Id = id;
  r.Name = "E" + std::to_string(id);
  r.EquipSlot = slot;
  r.Width = 1;
  r.Height = 1;
  return r;
}

// Items 1..10 wear in slots 0..9 (slots 0 and 7..9 are never worn); item 3 gives a skill,
// item 4 has a time limit.
const TFItem& Table() {
  static const TFItem table = [] {
    std::vector<TItemRecord> records;
    for (uint16_t id = 1; id <= 10; ++id)
      records.push_back(Piece(id, static_cast<uint8_t>(id - 1)));
    records[2].SkillId = 9;
    records[3].TimeLimit = 5;
    records[4].Looks[0] = {2331, 1000, 2001, 999999999};
    return fuzz_game::LoadItems(records);
  }();
  return table;
}

const TFNpc& Npcs() {
  static const TFNpc npcs = [] {
    TFNpc n;
    TNpcRecord pet;
    pet.Id = 11;
    pet.BodyKind = 2;
    n.Load(datwriters::MakeNpcDat({pet}));
    return n;
  }();
  return npcs;
}

peer::TItemSpec Spec(std::string_view bytes, size_t at) {
  peer::TItemSpec s;
  const auto byte = [&](size_t n) {
    return n < bytes.size() ? static_cast<uint8_t>(bytes[n]) : uint8_t{0};
  };
  s.Id = static_cast<uint16_t>(byte(at) % 12);
  s.Condition = byte(at + 1);
  s.LookItemId = static_cast<uint16_t>(byte(at + 2) % 12);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FItem = const_cast<TFItem*>(&Table());
  FNpc = const_cast<TFNpc*>(&Npcs());
  TPlayer player;
  player.Id = 500;
  player.BodyType = 1;
  g_Player = &player;
  for (int slot = 1; slot <= 2; ++slot) {
    auto& pet = player.Pets[static_cast<size_t>(slot)];
    pet = std::make_unique<TFollowNpc>(3500 + slot, 0);
    pet->Id = 10 + slot;
    pet->Kind = kKindPet;
  }
  CreateHumManage();
  g_Humans[1] = std::make_unique<TPlayers>(1);
  g_Humans[1]->Id = 600;
  g_Humans[1]->BodyType = 2;
  g_HumManage->TopIndex = 1;
  TPlayerStores stores;
  PlayerStores = &stores;
  TThingManage manage;
  ThingManage = &manage;
  TRE_ItemGrid grid(FItem, kStackLimit, kBagSlots);
  ItemGrid = &grid;
  TEquipManage equip;
  EquipManage = &equip;
  JoinWornPlaces(manage);
  const TWornEquipNeighbours wornBefore = WornEquipNeighbours;
  InstallEquipment();

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  player.InFight = !input.empty() && (static_cast<uint8_t>(input[0]) & 1) != 0 ? 1 : 0;
  ForEachSelectedRecord(input.empty() ? input : input.substr(1), [&](uint8_t selector,
                                                                     std::string_view bytes) {
    if (selector >= 200) {
      std::string message = peer::EquipmentListMessage(
          {Spec(bytes, 0), Spec(bytes, 3), Spec(bytes, 6), Spec(bytes, 9), Spec(bytes, 12),
           Spec(bytes, 15), Spec(bytes, 18), Spec(bytes, 21)});
      message = message.substr(0, bytes.size() + 2);
      rig.connect.RevMessage(23, std::string_view(message).substr(1));
    } else {
      const uint8_t sub = kSubs[selector % sizeof(kSubs)];
      const uint8_t major = sub == 0 ? 5 : 23;
      rig.connect.RevMessage(major, std::string(1, static_cast<char>(sub)) + std::string(bytes));
    }
    // Every worn piece sits in the slot its item names, and every bag head owns its cell.
    for (THuman* figure :
         {static_cast<THuman*>(&player), static_cast<THuman*>(player.Pet(1)),
          static_cast<THuman*>(player.Pet(2)), static_cast<THuman*>(g_Humans[1].get())}) {
      if (figure->Equip[0].ItemId != 0) __builtin_trap();
      for (size_t slot = 1; slot < figure->Equip.size(); ++slot) {
        const uint16_t item = figure->Equip[slot].ItemId;
        if (item != 0 && FItem->GetEquipSlot(item) != slot) __builtin_trap();
      }
    }
    for (int cell = 1; cell <= kBagSlots; ++cell) {
      const int owner = grid.At(cell).Owner;
      if (owner < 0 || owner > kBagSlots) __builtin_trap();
    }
  });

  WornEquipNeighbours = wornBefore;
  EquipManage = nullptr;
  ItemGrid = nullptr;
  ThingManage = nullptr;
  PlayerStores = nullptr;
  g_Humans[1].reset();
  FreeHumManage();
  g_Player = nullptr;
  FNpc = nullptr;
  FItem = nullptr;
  return 0;
}
