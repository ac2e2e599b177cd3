#pragma once
// The scene messages through the dispatcher and the transport on a fake clock: a program
// folder with two maps (10001, 10002) and the scene table, the map, the player and the
// figure manager, the controller with the program's map step of the scene entry, and a
// connection whose requests are kept. The scene neighbours record their calls.
#include <gtest/gtest.h>
#include <atomic>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/SceneMessages.h"
#include "common/data_table_fixture.h"
#include "common/transport_run.h"
#include "datwriters/dat_writers.h"
#include "graphics/CY_WMG.h"
#include "mapwriters/map_writers.h"
#include "net/DZ_Connect.h"
#include "peer/DemoScript.h"
#include "peer/SceneMessageWriters.h"
#include "peer/ScriptedPeer.h"
#include "picwriters/pic_writers.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_SessionMessages.h"
#include "shell/DZ_Transport.h"
#include "shell/PlayerLogin.h"
#include "world/AC_SceneData.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"

namespace testing_support {

inline constexpr uint16_t kTown = 10001;
inline constexpr uint16_t kField = 10002;
inline constexpr int32_t kOwnId = 5000;
// Ids of special accounts: a game master and an ordinary player.
inline constexpr int32_t kMasterId = 120;
inline constexpr int32_t kOtherId = 7001;

inline mapwriters::MapEntrySpec SceneMap(int32_t width, int32_t height, std::string name) {
  mapwriters::MapEntrySpec spec;
  spec.Width = width;
  spec.Height = height;
  spec.Walk = {"....", "...."};
  spec.Name = std::move(name);
  return spec;
}

inline peer::TPlayerSpec PlayerSpec(int32_t id, uint16_t scene, uint16_t x, uint16_t y) {
  peer::TPlayerSpec spec;
  spec.Id = id;
  spec.Scene = scene;
  spec.X = x;
  spec.Y = y;
  spec.BodyType = 2;
  spec.Look1 = 3;
  spec.Look2 = 4;
  spec.FigurePic = 5;
  spec.BodyLookNo = 123456789;
  spec.SecondLookNo = 987654321;
  spec.Name = "P" + std::to_string(id);
  spec.Nickname = "N" + std::to_string(id);
  spec.DisplayByte = 9;
  return spec;
}

class SceneTest : public DataTableTest {
 protected:
  SceneTest() : scoped_(clock) {
    ScreenWidth = 800;
    ScreenHeight = 600;
    HalfScreenWidth = 400;
    HalfScreenHeight = 300;
    folder_.Write("Data/Ground.MMG",
                  picwriters::MakePack(
                      {{"10001.Map", mapwriters::MakeMapEntry(SceneMap(1600, 1200, "town"))},
                       {"10002.Map", mapwriters::MakeMapEntry(SceneMap(2000, 1000, "field"))}}));
    groundPack_ = TCY_WmgData::Create("Data\\Ground.MMG");
    GroundWmg = groundPack_.get();
    std::vector<TSceneRecord> records(3);
    records[0].Id = kHouseTemplateScene;
    records[1].Id = kTown;
    records[1].Name = "Town";
    records[2].Id = kField;
    records[2].Name = "Field";
    scenes_ = std::make_unique<TFSceneData>();
    scenes_->Templates = nullptr;
    EXPECT_TRUE(scenes_->Load(datwriters::MakeSceneDat(records)));
    FSceneData = scenes_.get();
    map_ = std::make_unique<TMap>();
    Map = map_.get();
    player_ = std::make_unique<TPlayer>();
    g_Player = player_.get();
    CreateHumManage();
    PlayerLogin().LoginRecordId = 0;

    memo.SetEcho(false);
    connect.SetContext(
        TMessageContext().SetCtrl(&ctrl).SetTransport(&transport).SetMemo(&memo).SetClock(&clock));
    connect.SetSendSink([this](std::string message) { sent.push_back(std::move(message)); });
    SessionOpen = true;
    FConnect = &connect;
    FCtrl = &ctrl;
    // The program's map step of the scene entry (the event manager adds it).
    FlowSteps.EnterScene.Add(TEnterSceneStep::kLoadMap, [] {
      Map->LoadMap("data\\" + std::to_string(MapPlayer.SceneId()) + ".Map");
      Map->SetViewOrigin(0, 0);
    });
    RecordNeighbours();
    InstallSceneMessages(connect);
  }

  ~SceneTest() override {
    SceneNeighbours = TSceneNeighbours{};
    WorldItemFacts = TWorldItemFacts{};
    FlowSteps.Clear();
    WHumManage->ClearAll();
    WHumManage->Spare().reset();
    FreeHumManage();
    g_Player = nullptr;
    Map = nullptr;
    FSceneData = nullptr;
    GroundWmg = nullptr;
    MapPlayer = TMapPlayerView{};
    SessionOpen = false;
    FConnect = nullptr;
    FCtrl = nullptr;
    PlayerLogin().LoginRecordId = 0;
  }

  void RecordNeighbours() {
    TSceneNeighbours& n = SceneNeighbours;
    n.EventEnterScene = [this] { calls.push_back("event enter"); };
    n.SetSceneFlags = [this](const std::array<uint8_t, 5>& flags) {
      std::string text = "flags";
      for (uint8_t f : flags) text += " " + std::to_string(f);
      calls.push_back(text);
    };
    n.SetEventDestination = [this](uint16_t scene, int32_t x, int32_t y, int32_t event,
                                   const std::string& name) {
      calls.push_back("destination " + std::to_string(scene) + " " + std::to_string(x) + "," +
                      std::to_string(y) + " " + std::to_string(event) + " " + name);
    };
  }

  // One server message (major byte first) straight to the dispatcher.
  TDispatch Receive(const std::string& message) {
    return connect.RevMessage(static_cast<uint8_t>(message[0]),
                              std::string_view(message).substr(1));
  }

  // Enters the game as the own player in the town at (400, 300).
  void EnterAsOwnPlayer(uint16_t scene = kTown) {
    ASSERT_EQ(Receive(peer::OwnPlayerMessage(PlayerSpec(kOwnId, scene, 400, 300))),
              TDispatch::kHandled);
    // The receive pause that the message started has passed.
    clock.Advance(ctrl.kReceivePauseMs);
    sent.clear();
    calls.clear();
  }

  platform::FakeClock clock;
  platform::ScopedClock scoped_;
  std::unique_ptr<TCY_WmgData> groundPack_;
  std::unique_ptr<TFSceneData> scenes_;
  std::unique_ptr<TMap> map_;
  std::unique_ptr<TPlayer> player_;
  TFCtrl ctrl;
  TFConnect connect;
  TDebugMemo memo;
  TTransport transport{ctrl, connect, memo};
  std::vector<std::string> sent;
  std::vector<std::string> calls;
};

// The demo server on loopback, its messages through the transport as the frames take them.
class SceneDemoTest : public SceneTest {
 protected:
  SceneDemoTest() {
    InstallSessionMessages(connect);
    connect.SetSendSink([this](std::string message) { transport.CY_AddSedQueue(message); });
    // The scene's timed sends run on the test's time only.
    peer.SetClock([this] { return peerNow.load(); });
  }

  bool RunUntil(const std::function<bool()>& done) {
    return testing_support::RunTransportUntil(
        transport, [this] { clock.Advance(30); }, done);
  }

  // Connects to the demo server and enters the role of slot 1 (the selection screen's
  // request), until the game screen comes.
  void EnterDemoWorld() {
    peer.Serve(peer::MakeDemoScript().Game);
    std::string error;
    ASSERT_TRUE(peer.Listen(&error)) << error;
    peer.Start();
    ASSERT_TRUE(transport.Open(peer.address(), peer.port(), &error)) << error;
    transport.CY_AddSedQueue(std::string("\x3F\x02\x01", 3));
    ASSERT_TRUE(RunUntil([this] { return ctrl.InGame == 1; }));
  }

  std::atomic<int64_t> peerNow{0};  // the peer's clock; outlives its thread
  peer::ScriptedPeer peer;
};

}  // namespace testing_support
