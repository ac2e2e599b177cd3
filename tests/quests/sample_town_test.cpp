// The sample town's event NPCs as the demo shows them: the sample folder's tables, sets,
// maps and events, the scene loaded by the event manager and drawn by depth from the
// player's entry point.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShows.h"
#include "common/golden_frame.h"
#include "common/sample_world.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "event_fixture.h"
#include "eventwriters/movie_writer.h"
#include "graphics/CY_WMG.h"
#include "graphics/draw_target.h"
#include "mapwriters/sample_maps.h"
#include "quests/CH_MiniMapForm.h"
#include "quests/HL_WorldMapForm.h"
#include "quests/MovieStage.h"
#include "samplefolder/sample_folder.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameGlobals.h"

namespace sample_town_test {
namespace {

using testing_support::EventTest;
using testing_support::ExpectGoldenFrame;
using testing_support::SampleWorldFiles;

constexpr uint16_t kElder = 10001;
constexpr uint16_t kGuard = 10002;
constexpr uint16_t kWolf = 12001;
constexpr uint16_t kFox = 14230;

class SampleTownTest : public EventTest {
 protected:
  SampleTownTest() : sample_(folder_.path()), frame_(size_t{800} * 600, 0) {
    ScreenWidth = 800;
    ScreenHeight = 600;
    HalfScreenWidth = 400;
    HalfScreenHeight = 300;
    EXPECT_TRUE(eventwriters::WriteSampleEvents(folder_.path()));
    wem_ = TCY_WmgData::Create("Data\\Wem.MMG");
    WemWmg = wem_.get();
    npcs_.ReadFile();
    // The manager again, now that its shadow pictures can be found.
    FreeHumManage();
    CreateHumManage();
    g_HumManage->SceneReady = 1;
    CreateRoleShows(0, 0);
    // Only the event NPCs are drawn, in a scene that draws figures at their full size.
    g_Player->Shown = 0;
    g_Player->AreaKind = 1;
  }
  ~SampleTownTest() override {
    manage_.reset();
    EventManage = nullptr;
    FreeRoleShows();
    WemWmg = nullptr;
  }

  // The town's events loaded with the view on the entry point, as the demo arrives.
  void EnterTown() {
    MapPlayer.SetScene(mapwriters::kSampleTownMap);
    MapPlayer.SetMapPosition(mapwriters::kSampleTownEntryX, mapwriters::kSampleTownEntryY);
    Map->LoadMap("Data\\" + std::to_string(mapwriters::kSampleTownMap) + ".Map");
    Map->CenterView(mapwriters::kSampleTownEntryX, mapwriters::kSampleTownEntryY);
    manage_ = std::make_unique<TEventManage>();
    EventManage = manage_.get();
    manage_->LoadSceneEvents();
  }

  void DrawWorld() { testing_support::DrawWorld(frame_); }

  // The event NPC of an NPC table id.
  TMapNpc* EventNpc(uint16_t npcId) {
    for (int i = 1; i <= g_MapNpcs.Count; ++i) {
      if (TMapNpc* npc = MapNpc(i); npc && npc->Id == npcId) return npc;
    }
    return nullptr;
  }

  // Pixels the NPC changes in the frame well above its foot point, where its shadow (the
  // large one reaches 18 pixels up) never lies: only its body draws there.
  int BodyPixels(TMapNpc& npc) {
    DrawWorld();
    const std::vector<uint16_t> with = frame_;
    const uint8_t shown = npc.VisState;
    npc.VisState = 2;
    DrawWorld();
    npc.VisState = shown;
    int changed = 0;
    const int32_t bottom = std::min(npc.ScreenY - 24, 600);
    for (int32_t y = 0; y < bottom; ++y) {
      for (int32_t x = 0; x < 800; ++x) {
        const size_t at = static_cast<size_t>(y) * 800 + static_cast<size_t>(x);
        if (with[at] != frame_[at]) ++changed;
      }
    }
    return changed;
  }

  SampleWorldFiles sample_;
  std::unique_ptr<TCY_WmgData> wem_;
  std::vector<uint16_t> frame_;
};

TEST_F(SampleTownTest, EventNpcsTakeTheirLookFromTheNpcTable) {
  EnterTown();
  struct Case {
    uint16_t npc;
    uint16_t bodyLook;  // the picture's row in the NPC-look set
  } cases[] = {{kElder, 1}, {kGuard, 2}, {10003, 3}, {kWolf, 6}, {kFox, 4}};
  for (const Case& c : cases) {
    const TMapNpc* npc = EventNpc(c.npc);
    ASSERT_NE(npc, nullptr) << c.npc;
    EXPECT_EQ(npc->BodyLook, c.bodyLook) << c.npc;
    EXPECT_GT(npc->FigureHeight, 0) << c.npc << ": measured from its picture";
    EXPECT_EQ(npc->Name, FNpc->Record(FNpc->IndexOfId(c.npc)).Name) << c.npc;
  }
  // A standing NPC starts its idle animation below its pose's frame count.
  const TMapNpc& elder = *EventNpc(kElder);
  EXPECT_EQ(elder.GetPictureFrameCount(), 2);
  EXPECT_LT(elder.FrameIndex, 2);
}

TEST_F(SampleTownTest, TheShownEventNpcsAreDrawnWithTheirBodies) {
  EnterTown();
  for (const uint16_t id : {kElder, kGuard, kWolf, kFox}) {
    TMapNpc* npc = EventNpc(id);
    ASSERT_NE(npc, nullptr) << id;
    ASSERT_EQ(npc->VisState, 1) << id;
    // The smallest, the wolf and the fox, cover some 300 pixels; the elder stands half
    // past the frame's left edge.
    EXPECT_GT(BodyPixels(*npc), 200) << id << " at " << npc->ScreenX << "," << npc->ScreenY;
  }
  DrawWorld();
  ExpectGoldenFrame(frame_, "sample_town_events", 0xf4326c925e64d549);
}

// The sample town's prepared world mini-map with the signs of its lit door and event NPCs and
// the player's figure at the entry point.
TEST_F(SampleTownTest, TheTownsWorldMiniMapShowsTheSignsAndThePlayer) {
  const samplefolder::TSampleContext context{folder_.path(), {}, {}};
  std::string error;
  ASSERT_TRUE(samplefolder::WriteMapViewFiles(context, &error)) << error;
  ASSERT_TRUE(samplefolder::WriteRoleScreenFiles(context, &error)) << error;
  EnterTown();
  testing_support::UIHarness ui;
  ui.pictures.LoadArchive("pic\\images_a02.Bmg");
  ui.pictures.LoadBmpFolder("menu\\skins\\default\\", 0, false);
  CreateRoleShows(0, 0);
  THuman spare(-1);
  testing_support::ScopedGlobal<THuman*> figure{CompassFigure, &spare};
  g_Player->BodyType = 3;
  g_Player->HeadLook = 2;
  g_Player->PosX = mapwriters::kSampleTownEntryX;
  g_Player->PosY = mapwriters::kSampleTownEntryY;
  CH_TMiniMapForm_World& world = ui.AddWindow<CH_TMiniMapForm_World>();
  world.ShowScene(mapwriters::kSampleTownMap);
  ASSERT_EQ(world.Usable, 1);
  EXPECT_EQ(world.Scale, 20);
  ui.ClearScreen();
  ui.Frame();
  ExpectGoldenFrame(std::vector<uint16_t>(ui.back.Pixels, ui.back.Pixels + 800 * 600),
                    "town_world_mini_map", 0xa9a6b7f77976002a);
}

// The small map's tile layer laid out in the tile mini-map, with the player's figure.
TEST_F(SampleTownTest, TheSmallMapsTileMiniMapShowsItsLayerAndThePlayer) {
  const samplefolder::TSampleContext context{folder_.path(), {}, {}};
  std::string error;
  ASSERT_TRUE(samplefolder::WriteMapViewFiles(context, &error)) << error;
  ASSERT_TRUE(samplefolder::WriteRoleScreenFiles(context, &error)) << error;
  testing_support::UIHarness ui;
  for (const char* archive : {"pic\\map.Jmg", "pic\\images_a01.Bmg", "pic\\images_2.Bmg"})
    ui.pictures.LoadArchive(archive);
  ui.pictures.LoadBmpFolder("menu\\skins\\default\\", 0, false);
  CreateRoleShows(0, 0);
  MapPlayer.SetScene(mapwriters::kSampleTileMap);
  Map->LoadMap("Data\\" + std::to_string(mapwriters::kSampleTileMap) + ".Map");
  ASSERT_EQ(Map->TileMode, 1);
  CH_TMiniMapForm& form = ui.AddWindow<CH_TMiniMapForm>();
  form.SetTileMap(static_cast<uint8_t>(Map->TileColumns), static_cast<uint8_t>(Map->TileRows), 0);
  ASSERT_EQ(form.State, 3);
  g_Player->BodyType = 3;
  g_Player->HeadLook = 2;
  g_Player->PosX = 550;
  g_Player->PosY = 300;
  ui.ClearScreen();
  ui.Frame();
  ExpectGoldenFrame(std::vector<uint16_t>(ui.back.Pixels, ui.back.Pixels + 800 * 600),
                    "small_map_tile_mini_map", 0x5cb0723a5fd7f836);
}

// A film on the town's map while the player stands in another scene: the film loads the
// map for itself and leaves the game's own alone. Its actor 99913 is the player's current
// pet (the fox, which the table gives the small shadow), drawn with its shadow; with no
// current pet the actor stays hidden.
TEST_F(SampleTownTest, AFilmOnAnotherScenesMapCastsTheCurrentPetWithItsShadow) {
  TFCtrl ctrl;
  testing_support::ScopedGlobal<TFCtrl*> useCtrl{FCtrl, &ctrl};
  ctrl.MovieMode = kMovieClient;
  g_Player->SceneId = 10999;
  g_Player->Pets[2]->Id = kFox;
  const int32_t viewX = Map->ViewX;
  const int32_t pieces = Map->PieceCount;
  const auto film = [] {
    const TMovieRoleStep stand{.Facing = 5, .X = 820, .Y = 560, .SpeedKind = 4, .Pose = 8};
    TMovieFile f;
    f.LastSegment = 1;
    f.Durations = {0, 600000};
    f.Effects.resize(2);
    TMovieGroundBlock ground;
    ground.Name = "Map" + std::to_string(mapwriters::kSampleTownMap);
    ground.LastStep = 1;
    ground.Records = {{800, 560, 0, 4}, {800, 560, 0, 4}};
    f.Ground = ground;
    TMovieRoleBlock pet;
    pet.Id = 99913;
    pet.LastStep = 1;
    pet.Steps = {stand, stand};
    f.Roles = {pet};
    return eventwriters::MakeStyFile(f);
  };
  for (const uint8_t current : {0, 2}) {
    g_Player->CurPetSlot = current;
    TProgramMovieStage stage;
    TMovie movie(stage);
    movie.LoadMovie(film());
    movie.Playing = true;
    movie.StartMovie();
    ASSERT_TRUE(movie.MapGround);
    for (int i = 0; i < 10; ++i) {
      movie.StepMovie();
      std::fill(frame_.begin(), frame_.end(), 0);
      movie.DrawMovie(PackedTarget(frame_.data(), 800, 600));
      clock_.Advance(30);
    }
    EXPECT_EQ(movie.CurrentSegment, 1);
    EXPECT_EQ(Map->ViewX, viewX) << "the game's map keeps its view";
    EXPECT_EQ(Map->PieceCount, pieces);
    if (current == 0) {
      EXPECT_EQ(movie.Roles[1].Id, 0) << "no current pet, no actor";
      continue;
    }
    EXPECT_EQ(movie.Roles[1].Id, 99913);
    ExpectGoldenFrame(frame_, "film_current_pet", 0xcfab859669c660e6);
  }
}

}  // namespace

}  // namespace sample_town_test
