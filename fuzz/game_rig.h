#pragma once
// What the message targets that act on the own player stand on: an item table made from a
// few records, and the own player with its stores and the bag manager, set as the program's
// globals for one input (the figure manager made anew with them).
#include <cstdint>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "datwriters/dat_writers.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"

namespace fuzz_game {

// An item named "I<id>" of a category and a bag size.
inline TItemRecord RigItem(uint16_t id, uint8_t category = 0, uint8_t width = 1,
                           uint8_t height = 1) {
  TItemRecord r;
  r.Id = id;
  r.Name = "I" + std::to_string(id);
  r.Category = category;
  r.Width = width;
  r.Height = height;
  return r;
}

// The item table of the records; a target keeps it in a function-local static, made once.
inline TFItem LoadItems(const std::vector<TItemRecord>& records) {
  TFItem table;
  table.Load(datwriters::MakeItemDat(records));
  return table;
}

// The own player, its stores and the bag manager as the program's globals while it lives.
struct TOwnPlayer {
  explicit TOwnPlayer(int32_t id) {
    player.Id = id;
    g_Player = &player;
    PlayerStores = &stores;
    ThingManage = &manage;
    CreateHumManage();
  }
  ~TOwnPlayer() {
    if (ThingManage == &manage) ThingManage = nullptr;
    if (PlayerStores == &stores) PlayerStores = nullptr;
    if (g_Player == &player) g_Player = nullptr;
  }
  TOwnPlayer(const TOwnPlayer&) = delete;
  TOwnPlayer& operator=(const TOwnPlayer&) = delete;

  TPlayer player;
  TPlayerStores stores;
  TThingManage manage;
};

}  // namespace fuzz_game
