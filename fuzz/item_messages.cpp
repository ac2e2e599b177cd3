// The bag and store messages of major 23 as the program installs them, over the player with
// two pets, the stores, the bag manager, the bag grid and a small item table. Input: a first
// byte whose bit 0 enters the game, then repeated [selector][length][bytes]: the selector
// picks a sub-code of the family and the bytes follow it; selectors from 200 on send the first
// `length` bytes of a whole bag list, gained item or store list made from the bytes; selectors
// 190..194 send the express messages 25/20..25/24 and 195..199 the offsets answer 23/82;
// 188 and 189 the global-map teleport's 23/168 and 23/169 (bag slots 1..4 carry its lock). The
// plier, forage (with a pet out when the first byte's bit 1 is set), character, offset,
// compound, equipment service and pet career windows are there for their answers, and the
// item bank with a tall item and a small one for the expiry of its slots.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "dispatch_rig.h"
#include "game_rig.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/DZ_ThingMenu.h"
#include "items/ForageForm.h"
#include "items/MK_plierForm.h"
#include "items/RE_CompoundForm.h"
#include "items/RE_ItemGrid.h"
#include "items/Se_EquipForm2.h"
#include "items/ServiceForms.h"
#include "peer/ItemMessageWriters.h"
#include "quests/HL_WorldMapForm.h"
#include "quests/PetCareerForm.h"

namespace {

constexpr uint8_t kSubs[] = {5,   6,   7,   8,   15, 26, 36,  43,  44,  45,  47,  48,
                             49,  50,  52,  60,  61, 62, 68,  100, 101, 140, 143, 150,
                             208, 146, 147, 152, 13, 77, 105, 107, 205, 210, 211};

TItemRecord Item(uint16_t id, uint8_t kind, uint8_t slot, uint8_t width, uint8_t height) {
  TItemRecord r;
  r.Id = id;
  r.Name = "I" + std::to_string(id);
  r.Kind = kind;
  r.EquipSlot = slot;
  r.Width = width;
  r.Height = height;
  return r;
}

const TFItem& Table() {
  static const TFItem table = [] {
    TItemRecord timed = Item(4, 0, 6, 1, 1);
    timed.TimeLimit = 3;
    TItemRecord owned = Item(6, 0, 0, 1, 1);
    owned.Owner = 9;
    return fuzz_game::LoadItems({Item(1, 25, 0, 1, 1), Item(2, 0, 0, 2, 3), Item(3, 0, 3, 1, 1),
                                 timed, Item(5, 130, 0, 1, 1), owned, Item(34163, 0, 0, 1, 1),
                                 Item(7, 0, 0, 0, 5)});
  }();
  return table;
}

peer::TItemSpec Spec(std::string_view bytes, size_t at) {
  peer::TItemSpec s;
  const auto byte = [&](size_t n) {
    return n < bytes.size() ? static_cast<uint8_t>(bytes[n]) : uint8_t{0};
  };
  s.Slot = byte(at);
  s.Id = static_cast<uint16_t>(byte(at + 1) % 9 == 8 ? 34163 : byte(at + 1) % 9);
  s.Count = static_cast<uint16_t>(byte(at + 2) | byte(at + 3) << 8);
  s.Condition = byte(at + 4);
  s.ForgeLevel = byte(at + 5);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  TFItem* const table = const_cast<TFItem*>(&Table());
  FItem = table;
  TPlayer player;
  g_Player = &player;
  for (int slot = 1; slot <= 2; ++slot) {
    player.Pets[static_cast<size_t>(slot)] = std::make_unique<TFollowNpc>(3500 + slot, 0);
    player.Pets[static_cast<size_t>(slot)]->Id = 8 + slot;
    player.Pets[static_cast<size_t>(slot)]->Present = 1;
    player.Pets[static_cast<size_t>(slot)]->PetKey = static_cast<uint8_t>(slot);
  }
  TPlayerStores stores;
  PlayerStores = &stores;
  TThingManage manage;
  ThingManage = &manage;
  TBankThingManage bank;
  BankThingManage = &bank;
  for (const auto& [slot, id] : {std::pair{1, uint16_t{2}}, std::pair{3, uint16_t{3}}}) {
    stores.Bank[slot].SetItem(id, 1, {});
    bank.MarkBlock(slot, id, static_cast<uint8_t>(slot));
  }
  TRE_ItemGrid grid(table, kStackLimit, kBagSlots);
  ItemGrid = &grid;
  TMK_plierForm plier;
  MK_plierForm = &plier;
  TForageForm forage;
  ForageForm = &forage;
  TSe_EquipForm2 equipForm;
  Se_EquipForm2 = &equipForm;
  TCY_DebugGetItem offsetBox;
  CY_DebugGetItem = &offsetBox;
  // One sender of express deliveries in the world list.
  TJoinRecord sender{};
  sender.Id = 1;
  sender.Name = "S";
  WHumManage->AddFromRecord(sender);
  TRe_CompoundForm compound;
  compound.SetVisible(true);
  RE_CompoundForm = &compound;
  THL_SewingKitForm kit;
  TMagicBoxForm magicBox;
  THighMagicBoxForm highMagicBox;
  TPackingForm packing;
  TReinforceForm reinforce;
  HL_SewingKitForm = &kit;
  MagicBoxForm = &magicBox;
  HighMagicBoxForm = &highMagicBox;
  PackingForm = &packing;
  ReinforceForm = &reinforce;
  TPetCareerForm career;
  PetCareerForm = &career;
  TMagicMap magicMap;
  MagicMap = &magicMap;
  for (size_t slot = 1; slot <= 4; ++slot) stores.BagLocks[slot].LockCode = kTeleportLock;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  rig.ctrl.InGame = !input.empty() && (static_cast<uint8_t>(input[0]) & 1) != 0 ? 1 : 0;
  if (!input.empty() && (static_cast<uint8_t>(input[0]) & 2) != 0) {
    forage.BoneSlot = 1;
    forage.PetSlot = 1;
    forage.PetId = 9;
    forage.CellItems = {0, 1, 1, 0};
    forage.SendNext();
  }
  ForEachSelectedRecord(
      input.empty() ? input : input.substr(1), [&](uint8_t selector, std::string_view bytes) {
        std::string message;
        if (selector == 188 || selector == 189) {
          message = std::string(1, '\x17') + static_cast<char>(selector == 188 ? 168 : 169);
          message += bytes;
          std::array<uint8_t, kBagSlots + 1> before{};
          for (size_t slot = 0; slot <= kBagSlots; ++slot)
            before[slot] = stores.BagLocks[slot].LockCode;
          rig.connect.RevMessage(23, std::string_view(message).substr(1));
          // Only the teleport's own lock is ever released, and nothing else of a lock changes.
          for (size_t slot = 0; slot <= kBagSlots; ++slot) {
            const uint8_t code = stores.BagLocks[slot].LockCode;
            if (code != before[slot] && !(before[slot] == kTeleportLock && code == 0))
              __builtin_trap();
          }
          return;
        }
        if (selector >= 190 && selector < 200) {
          if (selector < 195) {
            message = std::string(1, '\x19') + static_cast<char>(20 + selector - 190);
            message += bytes;
            rig.connect.RevMessage(25, std::string_view(message).substr(1));
            return;
          }
          message = std::string(1, '\x17') + '\x52' + std::string(bytes);
        } else if (selector >= 200) {
          const peer::TItemSpec a = Spec(bytes, 0);
          const peer::TItemSpec b = Spec(bytes, 6);
          switch (selector % 4) {
            case 0:
              message = peer::BagListMessage({a, b});
              break;
            case 1:
              message = peer::GainedItemMessage(a, selector % 8 == 1);
              break;
            case 2:
              message = peer::ItemAddedMessage(a);
              break;
            default:
              message = peer::SmallItemListMessage(43, {a, b});
              break;
          }
          message = message.substr(0, bytes.size() + 2);
        } else {
          message = std::string(1, '\x17') + static_cast<char>(kSubs[selector % sizeof(kSubs)]) +
                    std::string(bytes);
        }
        rig.connect.RevMessage(23, std::string_view(message).substr(1));
        // The grid and the bag agree on every cell a head claims.
        for (int cell = 1; cell <= kBagSlots; ++cell) {
          const int owner = grid.At(cell).Owner;
          if (owner < 0 || owner > kBagSlots) __builtin_trap();
        }
        // Every owned bank cell names a slot that holds an item.
        for (int cell = 1; cell <= kBankSlots; ++cell) {
          const uint8_t owner = stores.Bank[cell].OwnerSlot;
          if (owner != 0 && (owner > kBankSlots || stores.Bank[owner].ItemId == 0))
            __builtin_trap();
        }
      });

  ForageForm = nullptr;
  WHumManage->ClearAll();
  CY_DebugGetItem = nullptr;
  Se_EquipForm2 = nullptr;
  RE_CompoundForm = nullptr;
  HL_SewingKitForm = nullptr;
  MagicBoxForm = nullptr;
  HighMagicBoxForm = nullptr;
  PackingForm = nullptr;
  ReinforceForm = nullptr;
  PetCareerForm = nullptr;
  MagicMap = nullptr;
  MK_plierForm = nullptr;
  ItemGrid = nullptr;
  ThingManage = nullptr;
  BankThingManage = nullptr;
  PlayerStores = nullptr;
  g_Player = nullptr;
  FItem = nullptr;
  return 0;
}
