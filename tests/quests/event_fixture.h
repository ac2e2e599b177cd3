#pragma once
// The event manager on a fake clock in a temporary program folder: a small NPC table, the
// map, the door lights, the player and the figure manager, the instance-mission templates,
// and a connection whose sent requests are kept. Scenes are written with the event writers
// into Data\Eve.Emg before the manager is made.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "common/data_table_fixture.h"
#include "datwriters/dat_writers.h"
#include "eventwriters/event_writers.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "quests/BK_EventManage.h"
#include "quests/BK_EventNeighbours.h"
#include "quests/EventSteps.h"
#include "quests/MZ_DupMis.h"
#include "quests/RE_SceneFile.h"
#include "shell/PlayerLogin.h"
#include "world/AC_Npc.h"
#include "world/CY_Door.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"

namespace testing_support {

// NPCs of the table: plain ones, one of kind 10, the sprite-marked 38021 and the switched
// 38010, and 15166 that stands on a block of cells.
inline constexpr uint16_t kPlainNpc = 10001;
inline constexpr uint16_t kKindTenNpc = 10004;
inline constexpr uint16_t kKindNineNpc = 10009;

using eventwriters::AddEvent;
using eventwriters::AddNpc;
using eventwriters::NewScene;

// A door over cells (column, row) .. (column2, row2) linking `event` (0: none).
inline TRE_Door& AddDoor(TRE_Scene& scene, int32_t column, int32_t row, int32_t column2,
                         int32_t row2, uint8_t event, uint8_t lightCode = 1) {
  TRE_Door& door = eventwriters::AddDoor(scene, column, row, column2, row2, lightCode);
  if (event != 0) {
    door.LinkedCount = 1;
    door.LinkedEvents[1] = event;
  }
  return door;
}

class EventTest : public DataTableTest {
 protected:
  EventTest() : scopedClock_(clock_) {
    npcs_.Load(
        datwriters::MakeNpcDat({Npc(kPlainNpc, 3), Npc(kKindTenNpc, 10), Npc(kKindNineNpc, 9),
                                Npc(38021, 3), Npc(38010, 3), Npc(15166, 3)}));
    FNpc = &npcs_;
    map_ = std::make_unique<TMap>();
    Map = map_.get();
    Map->ResetWalkGrid();
    for (auto& column : Map->WalkGrid) column.fill(0);
    CY_Door = &doors_;
    player_ = std::make_unique<TPlayer>();
    g_Player = player_.get();
    CreateHumManage();
    g_HumManage->SceneReady = 1;
    DupMisManage = &dupMis_;
    FConnect = &connect_;
    InstallEventMessages(connect_);
    connect_.SetSendSink([this](std::string message) { sent.push_back(std::move(message)); });
    SessionOpen = true;
    MapPlayer = TMapPlayerView{};
  }

  ~EventTest() override {
    manage_.reset();
    EventManage = nullptr;
    EventNeighbours = TEventNeighbours{};
    SessionOpen = false;
    FConnect = nullptr;
    DupMisManage = nullptr;
    FreeHumManage();
    g_Player = nullptr;
    CY_Door = nullptr;
    Map = nullptr;
    FNpc = nullptr;
    MapPlayer = TMapPlayerView{};
    PlayerLogin().CharacterId = 0;
  }

  static TNpcRecord Npc(uint16_t id, uint8_t kind) {
    TNpcRecord npc;
    npc.Id = id;
    npc.Name = "npc" + std::to_string(id);
    npc.Kind = kind;
    return npc;
  }

  // Writes the archive of these members and makes the manager.
  void MakeManager(const std::vector<eventwriters::TEveMember>& members,
                   const std::vector<TEveExtra>& extras = {}) {
    WriteData("Eve.Emg", eventwriters::MakeEveArchive(members, extras));
    manage_ = std::make_unique<TEventManage>();
    EventManage = manage_.get();
  }

  static eventwriters::TEveMember Member(uint16_t number, const TRE_Scene& scene) {
    eventwriters::TEveMember member;
    member.Number = number;
    member.Bytes = eventwriters::MakeSceneFile(scene);
    return member;
  }

  // The scene as the events of scene 10001 (and 12003, empty), then the player in it.
  void LoadScene(const TRE_Scene& scene) {
    MakeManager({Member(10001, scene), Member(TEventManage::kFallbackFile, NewScene())});
    MapPlayer.SetScene(10001);
    manage_->LoadSceneEvents();
  }

  void PlacePlayer(int32_t x, int32_t y) {
    g_Player->PosX = x;
    g_Player->PosY = y;
  }

  // Lets the trigger check's pause pass and runs it.
  void Check() {
    clock_.Advance(201);
    manage_->CheckTriggers();
  }

  void PointAt(int npcIndex) { g_HumManage->SetPointedObject(1500 + npcIndex); }

  platform::FakeClock clock_;
  platform::ScopedClock scopedClock_;
  TFNpc npcs_;
  std::unique_ptr<TMap> map_;
  TCY_Door doors_;
  std::unique_ptr<TPlayer> player_;
  TDupMisManage dupMis_;
  TFConnect connect_;
  std::vector<std::string> sent;
  std::unique_ptr<TEventManage> manage_;
};

}  // namespace testing_support
