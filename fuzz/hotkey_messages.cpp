// The hot-key bar's server message 40/1 (and any other sub-code of major 40) as the program
// installs it, over a bag with a potion and a player with two pets. Input: repeated
// [selector][length][bytes]: selector % 4 = 0 sends the bytes as 40/1's entries, 1 as major 40
// with the first byte as sub-code, 2 uses the slot of the first byte and aims a held entry at
// the player or the pet slot of the second byte, 3 takes the potion out and runs the frame's
// slot check. After each record every entry is empty, an item or a skill, and the page is
// one of the three.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "datwriters/dat_writers.h"
#include "dispatch_rig.h"
#include "hud/Se_HotKeyForm.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "platform/clock.h"

namespace {

constexpr uint16_t kPotion = 700;

TItemRecord Potion() {
  TItemRecord r;
  r.Id = kPotion;
  r.Name = "P";
  r.Category = 7;
  r.Effect1 = 25;
  r.Effect1Value = 300;
  r.Effect2Value = 100;
  r.Width = 1;
  r.Height = 1;
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::FakeClock clock;
  platform::ScopedClock scoped{clock};
  TDispatchRig rig(AllFamilies());
  // Loaded once for the whole run: nothing but a new load changes the table, and building its
  // 65,536-entry index for every input was a large part of the input's time.
  static TFItem* const table = [] {
    auto* made = new TFItem;
    made->Load(datwriters::MakeItemDat({Potion()}));
    return made;
  }();
  TPlayerStores stores;
  TThingManage manage;
  TPlayer player;
  player.HP = 10;
  player.MaxHP = 100;
  for (int n = 0; n < 2; ++n) {
    const int slot = player.PetJoins(3001 + n);
    if (TFollowNpc* pet = player.Pet(slot)) pet->PetFlag = 1;
  }
  stores.Bag[1].SetItem(kPotion, 3, {});
  FItem = table;
  PlayerStores = &stores;
  ThingManage = &manage;
  g_Player = &player;
  TSe_HotKeyForm bar;
  Se_HotKeyForm = &bar;
  rig.ctrl.InGame = 1;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    switch (selector % 4) {
      case 0:
        rig.connect.RevMessage(40, std::string(1, '\x01') + std::string(bytes));
        break;
      case 1:
        rig.connect.RevMessage(40, std::string(bytes));
        break;
      case 2: {
        const uint8_t slot = bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]);
        const uint8_t target = bytes.size() < 2 ? 0 : static_cast<uint8_t>(bytes[1]);
        bar.UseHotKey(slot % 10);
        if (target == 0)
          bar.UseHeldOnSelf();
        else
          bar.UseHeldOnPet(target);
        break;
      }
      default:
        stores.Bag[1].TakeCount(1);
        bar.RefreshSlotStates();
        break;
    }
    if (bar.Page < 1 || bar.Page > TSe_HotKeyForm::kPages) __builtin_trap();
    for (const auto& page : bar.PageTable)
      for (const auto& entry : page)
        if (entry.Kind > 2) __builtin_trap();
  });

  Se_HotKeyForm = nullptr;
  g_Player = nullptr;
  ThingManage = nullptr;
  PlayerStores = nullptr;
  FItem = nullptr;
  return 0;
}
