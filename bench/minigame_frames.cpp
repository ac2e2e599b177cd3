// The arcade games' busiest frames on the sample folder, headless, each against a memcpy of
// the 800 x 600 frame timed in the same iterations:
//   BM_ThrowGameFrame   the throw game's draw with its eight figures (the player, three
//                       companions, four wolves) and all 50 projectile records in flight;
//   BM_LuckyCatchFrame  the lucky catch's draw with all 51 objects falling.
// Counters: frame_us (the game's draw), memcpy_us (the frame copied once), frame_vs_memcpy
// (their ratio), share_of_30ms_frame (the draw's share of the 30 ms frame: it should stay far
// under one). The fake clock stands still, so every iteration draws the same moment.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShows.h"
#include "characters/FigureNeighbours.h"
#include "datwriters/sample_tables.h"
#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_DrawNumber.h"
#include "graphics/wb_texmgr.h"
#include "minigames/LuckyCatch.h"
#include "minigames/ThrowGame.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "samplefolder/sample_folder.h"
#include "shell/DZ_GameGlobals.h"
#include "spritewriters/sprite_writers.h"
#include "ui/jo_Cursor.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"

namespace {

constexpr uint16_t kWolf = 12001;
constexpr uint8_t kMeadow = 1;  // ground scene 59001
constexpr uint16_t kLuckyNumber = 10000;

// The sample folder's pictures, figures and tables, made once for the run.
struct Arcade {
  platform::FakeClock clock;
  std::unique_ptr<platform::ScopedClock> scoped;
  std::filesystem::path folder;
  TSe_CachePicDB cache;
  Twb_PlainPic back;
  TPicDisplay display;
  TFSceneData scenes;
  TFNpc npcs;
  TPlayer player;
  TfMouse mouse;
  TMouseInfo mouseInfo;
  std::vector<uint16_t> frame = std::vector<uint16_t>(size_t{800} * 600);
  std::vector<uint16_t> copy = std::vector<uint16_t>(size_t{800} * 600);

  Arcade() {
    kx_Init(0);
    scoped = std::make_unique<platform::ScopedClock>(clock);
    folder = std::filesystem::temp_directory_path() / "client_bench_minigame_frames";
    std::filesystem::create_directories(folder);
    platform::SetProgramFolder(folder);
    if (!spritewriters::WriteSampleSets(folder) || !datwriters::WriteSampleTables(folder))
      throw std::runtime_error("the sample figures and tables were not written");
    const samplefolder::TSampleContext context{folder, {}, {}};
    std::string error;
    if (!samplefolder::WriteMiniGameFiles(context, &error) ||
        !samplefolder::WriteRoleGameFiles(context, &error) ||
        !samplefolder::WriteArcadeFiles(context, &error) ||
        !samplefolder::WriteBattleFiles(context, &error) ||
        !samplefolder::WritePetFiles(context, &error) ||
        !samplefolder::WriteEffectFiles(context, &error) ||
        !samplefolder::WriteRoleScreenFiles(context, &error)) {
      throw std::runtime_error(error);
    }
    back.SetSize(800, 600);
    display.BackSurface = &back;
    cache.SetDXDraw(&display);
    CachePicDB = &cache;
    for (const char* archive : {"pic\\jpeg_01.Jmg", "pic\\jpeg_b01.Jmg", "pic\\images_b01.Bmg",
                                "pic\\images_3.Bmg", "pic\\images_a01.Bmg", "pic\\images_2.Bmg"})
      cache.LoadArchive(archive);
    cache.LoadNames(samplefolder::EffectPictureNames(), 0, true, 0);
    cache.LoadBmpFolder("menu\\skins\\default\\", 0, false);
    LoadNumberStrips();
    LoadWordStrips();
    UIDisplay = {&back, true, false};
    ScreenWidth = 800;
    ScreenHeight = 600;
    FrameBuffer = frame.data();
    scenes.Templates = nullptr;
    scenes.ReadFile();
    FSceneData = &scenes;
    npcs.ReadFile();
    FNpc = &npcs;
    player.Id = 600001;
    player.BodyType = 0;
    player.BodyLook = 1;
    g_Player = &player;
    mouse.MouseX = mouse.MouseY = -1000;
    fMouse = &mouse;
    mouseInfo.MouseX = 400;
    MouseInfo = &mouseInfo;
    FigureNeighbours = DefaultFigureNeighbours();
    CreateHumManage();
    CreateRoleShows(0, 0);
  }

  void Memcpy() {
    std::memcpy(copy.data(), frame.data(), sizeof(uint16_t) * frame.size());
    benchmark::ClobberMemory();
  }
};

Arcade& TheArcade() {
  static Arcade* arcade = new Arcade();
  return *arcade;
}

// Times `draw` and the frame's memcpy alternately in every iteration.
template <typename Draw>
void AgainstMemcpy(benchmark::State& state, Arcade& a, Draw draw) {
  using Clock = std::chrono::steady_clock;
  Clock::duration drawTime{}, copyTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    draw();
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    a.Memcpy();
    const auto t2 = Clock::now();
    drawTime += t1 - t0;
    copyTime += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  const double d = std::chrono::duration<double, std::micro>(drawTime).count() / n;
  const double c = std::chrono::duration<double, std::micro>(copyTime).count() / n;
  state.counters["frame_us"] = d;
  state.counters["memcpy_us"] = c;
  state.counters["frame_vs_memcpy"] = c > 0 ? d / c : 0;
  state.counters["share_of_30ms_frame"] = d / 30000.0;
}

void BM_ThrowGameFrame(benchmark::State& state) {
  Arcade& a = TheArcade();
  CH_TThrowGame game;
  game.SetUp(kWolf, 0, kMeadow);
  game.Step();
  // Every record in flight, spread over the field and out of every figure's reach.
  const uint32_t now = a.clock.GetTickCount();
  for (int n = 1; n <= CH_TThrowGame::kShots; ++n) {
    CH_TThrowGame::TShot& shot = game.Shot(n);
    shot = CH_TThrowGame::TShot{};
    shot.X = 40 + 15 * n;
    shot.Y = 120 + 3 * n;
    shot.TargetX = shot.X - 400;
    shot.TargetY = shot.Y;
    shot.DX = 400;
    shot.Distance = 400;
    shot.Height = 80;
    shot.Side = n % 2 == 0 ? CH_TThrowGame::kOwnSide : CH_TThrowGame::kOpponentSide;
    shot.State = CH_TThrowGame::kFlying;
    shot.TimeX = shot.TimeY = now;
  }
  game.Player().State = CH_TThrowGame::kCharging;
  game.Power = 9;
  AgainstMemcpy(state, a, [&] { game.Draw(); });
  int flying = 0;
  for (int n = 1; n <= CH_TThrowGame::kShots; ++n)
    flying += game.Shot(n).State == CH_TThrowGame::kFlying ? 1 : 0;
  state.counters["projectiles"] = flying;
  if (flying != CH_TThrowGame::kShots) state.SkipWithError("records left the air");
}
BENCHMARK(BM_ThrowGameFrame)->Unit(benchmark::kMicrosecond);

void BM_LuckyCatchFrame(benchmark::State& state) {
  Arcade& a = TheArcade();
  TLuckey game(kLuckyNumber);
  game.State = TLuckey::kPlaying;
  const int prize = a.cache.GetPicIndex("2302");
  const int bomb = a.cache.GetPicIndex("S10816L");
  for (int n = 0; n < luckey::TobjManage::kSlots; ++n) {
    const bool isBomb = n % 3 == 0;
    game.Objects.Drop(30 + 14 * n, 160 + 6 * n, 10, isBomb ? 2 : 1, isBomb ? bomb : prize,
                      isBomb ? luckey::TobjManage::kBomb : luckey::TobjManage::kPrize);
  }
  AgainstMemcpy(state, a, [&] { game.Draw(); });
  state.counters["objects"] = game.Objects.ActiveCount();
  if (game.Objects.ActiveCount() != luckey::TobjManage::kSlots)
    state.SkipWithError("objects left the screen");
}
BENCHMARK(BM_LuckyCatchFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
