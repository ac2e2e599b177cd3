// One battle frame on the sample folder, headless: sixteen fighters of the sample sets on the
// meadow (the player and seven bodies against eight wolves), set up with the player's fireball
// played to the wolves' hits, ten flying hit lights, numbers rising over the eight wolves,
// auras on four of the player's side, the three ground layers shaking and a fade. One
// iteration is the frame's battle work: `AttackTick`, the ground, `Update`, the fade and the
// overlays (`Draw`), into an 800 x 600 frame (counter share_of_30ms_frame: the frame's share
// of the 30 ms frame; target at most a fifth). The counters fighters, struck and lights tell
// what the timed frame still holds. The reference, timed in the same run, replays the keyed
// blits that one such frame made (recorded once through the linker's --wrap of the keyed
// blit, see bench/CMakeLists.txt) straight through kx_Clipper_ColorKey_Blt:
//   frame_vs_blits   the battle frame's time / the replayed blits
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "frame_share.h"
#include "keyed_blit_replay.h"

#include "app/MessageFamilies.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShows.h"
#include "datwriters/dat_writers.h"
#include "datwriters/motion_writer.h"
#include "datwriters/sample_tables.h"
#include "fight/CH_BattleGround.h"
#include "fight/CH_MotionSkill.h"
#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "graphics/CY_WMG.h"
#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_DrawNumber.h"
#include "graphics/wb_texmgr.h"
#include "items/AC_Item.h"
#include "mapwriters/sample_maps.h"
#include "net/DZ_Connect.h"
#include "peer/FightMessageWriters.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "samplefolder/sample_folder.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Transport.h"
#include "spritewriters/sprite_writers.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"
#include "world/AC_Skill.h"

namespace {

constexpr int32_t kOwnId = 600001;
constexpr int32_t kOtherId = 600002;
constexpr uint16_t kWolf = 12001;
constexpr uint8_t kMeadow = 1;  // ground scene 59001

// The battle with everything it reads, made once for the run.
struct Battle {
  platform::FakeClock clock;
  std::unique_ptr<platform::ScopedClock> scoped;
  std::filesystem::path folder;
  TSe_CachePicDB cache;
  std::unique_ptr<TCY_WmgData> ground;
  TFCtrl ctrl;
  TFConnect connect;
  TDebugMemo memo;
  std::unique_ptr<TTransport> transport;
  TFightManage manage;
  TPlayer player;
  TFNpc npcs;
  TFItem items;
  TFSceneData scenes;
  CH_TMotionSkill motions;
  TFSkill skills;
  Twb_PlainPic back;
  std::vector<uint16_t> frame = std::vector<uint16_t>(size_t{800} * 600);

  Battle() {
    kx_Init(0);
    scoped = std::make_unique<platform::ScopedClock>(clock);
    folder = std::filesystem::temp_directory_path() / "client_bench_battle_frame";
    std::filesystem::create_directories(folder);
    platform::SetProgramFolder(folder);
    FrameStamp = 0;
    if (!mapwriters::WriteSampleMaps(folder) || !spritewriters::WriteSampleSets(folder) ||
        !datwriters::WriteSampleTables(folder)) {
      throw std::runtime_error("the sample world was not written");
    }
    const samplefolder::TSampleContext context{folder, {}, {}};
    std::string error;
    if (!samplefolder::WriteBattleFiles(context, &error) ||
        !samplefolder::WriteEffectFiles(context, &error)) {
      throw std::runtime_error(error);
    }
    CachePicDB = &cache;
    for (const char* archive : {"pic\\map.Jmg", "pic\\images_a01.Bmg", "pic\\images_2.Bmg",
                                "pic\\images_b01.Bmg", "pic\\jpeg_b01.Jmg", "pic\\images_3.Bmg"})
      cache.LoadArchive(archive);
    cache.LoadNames(samplefolder::EffectPictureNames(), 0, true, 0);
    ground = TCY_WmgData::Create("Data\\Ground.MMG");
    GroundWmg = ground.get();
    LoadNumberStrips();
    LoadWordStrips();
    back.SetSize(800, 600);
    UIDisplay = {&back, true, false};
    ScreenWidth = 800;
    ScreenHeight = 600;

    transport = std::make_unique<TTransport>(ctrl, connect, memo);
    memo.SetEcho(false);
    FCtrl = &ctrl;
    FConnect = &connect;
    SessionOpen = true;
    g_FightManage = &manage;
    g_Player = &player;
    FNpc = &npcs;
    FItem = &items;
    FSceneData = &scenes;
    g_MotionSkill = &motions;
    FSkill = &skills;
    connect.SetSendSink([](const std::string&) {});
    connect.SetContext(
        TMessageContext().SetCtrl(&ctrl).SetTransport(transport.get()).SetMemo(&memo));
    InstallMessageFamilies(connect);
    scenes.Templates = nullptr;
    scenes.ReadFile();
    npcs.ReadFile();
    player.Id = kOwnId;
    player.Name = "Me";
    player.HP = 50;
    player.BodyType = 1;
    CreateHumManage();
    CreateRoleShows(0, 0);

    // The sample casts, a held state shown by the heal's glow.
    std::vector<CH_TMotionInfo_RunTime> samples = datwriters::SampleMotions();
    for (const CH_TMotionInfo_RunTime& r : datwriters::SampleMotions()) {
      if (r.MotionId != 10002) continue;
      CH_TMotionInfo_RunTime glow = r;
      glow.MotionId = 61002;
      glow.Lights[1].Delay = 0;
      samples.push_back(glow);
    }
    if (!motions.LoadBytes(datwriters::MakeSkillDataMbtm(samples)))
      throw std::runtime_error("the sample motions were not read");
    std::vector<TSkillRecord> records;
    for (const uint16_t id : {uint16_t{10001}, uint16_t{12051}}) {
      TSkillRecord skill;
      skill.Id = id;
      skill.Type = 1;
      skill.EffectKind = 1;
      skill.MotionFlag = 1;
      skill.MotionId = id;
      records.push_back(skill);
    }
    TSkillRecord blessing;
    blessing.Id = 15001;
    blessing.Type = 2;
    blessing.EffectKind = 3;
    blessing.MotionFlag = 1;
    blessing.MotionId = 61002;
    records.push_back(blessing);
    skills.Load(datwriters::MakeSkillDat(records));

    Start();
  }
  ~Battle() {
    g_BattleGround.reset();
    g_FightField.reset();
    FreeRoleShows();
    for (auto& figure : g_Humans) figure.reset();
    FreeHumManage();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  void Receive(const std::string& message) {
    transport->CY_AddRevQueue(message);
    transport->CY_DelRevQueue();
  }
  static peer::TFighterSpec Fighter(uint8_t kind, int32_t id, uint8_t row, uint8_t column,
                                    uint8_t state = 0) {
    peer::TFighterSpec f;
    f.Kind = kind;
    f.Id = id;
    f.Row = row;
    f.Column = column;
    f.State = state;
    return f;
  }

  // Sixteen fighters; the fireball of the player on all eight wolves at its hit phase, ten
  // hit lights in flight, the ground shaking, auras on four of the player's side.
  void Start() {
    std::vector<peer::TFighterSpec> fighters = {Fighter(2, kOwnId, 3, 2, 3)};
    int32_t id = kOtherId;
    for (uint8_t row = 3; row <= 4; ++row) {
      for (uint8_t column = 1; column <= 4; ++column) {
        if (row == 3 && column == 2) continue;
        TPlayers& figure = g_HumManage->FigureInSlot(g_HumManage->SlotForId(id));
        figure.Id = id;
        figure.Kind = kKindOtherPlayer;
        figure.Name = "P" + std::to_string(id);
        figure.BodyType = column;
        figure.BodyLook = static_cast<uint16_t>(row - 3);
        fighters.push_back(Fighter(2, id, row, column));
        ++id;
      }
    }
    for (uint8_t row = 1; row <= 2; ++row)
      for (uint8_t column = 1; column <= 4; ++column)
        fighters.push_back(Fighter(6, kWolf, row, column));
    Receive(peer::FightStartMessage(kMeadow, 0, fighters));
    if (!g_FightField || !g_BattleGround) throw std::runtime_error("no battle");
    manage.BattleModeReady();
    ctrl.BattleScreen = 0;
    for (const auto& [row, column] :
         {std::pair{3, 1}, std::pair{3, 3}, std::pair{4, 2}, std::pair{4, 4}})
      g_FightField->FighterAt(row, column)->States[1] = {101, 15001, 0};

    peer::TActionSpec cast;
    cast.Row = 3;
    cast.Column = 2;
    cast.Action = 12051;
    for (uint8_t row = 1; row <= 2; ++row) {
      for (uint8_t column = 1; column <= 4; ++column) {
        peer::TEffectSpec hit;
        hit.Row = row;
        hit.Column = column;
        hit.Result = 1;
        hit.Values = {{25, 30, 1}};
        cast.Effects.push_back(hit);
      }
    }
    Receive(peer::RoundResultMessage({cast}));
    // Played on until the hits land.
    TFightHum& wolf = *g_FightField->FighterAt(2, 1);
    for (int step = 0; step < 400 && wolf.Struck == 0; ++step) Step(16);
    for (int n = 0; n < 10; ++n)
      g_FightField->AddHitLight(3, 2, 1 + n % 2, 1 + n % 4, datwriters::kSampleHpPotion);
    for (uint8_t row = 1; row <= 2; ++row) {
      for (uint8_t column = 1; column <= 4; ++column) {
        TFightHum& struck = *g_FightField->FighterAt(row, column);
        TFightField::AddNumber(struck, "30", 1, struck.ScreenX, struck.ScreenY - 60, struck.ScreenX,
                               struck.ScreenY - 140, 0.12, 1);
      }
    }
    g_FightField->Shaking = 1;
    g_FightField->ShakeX = 3;
    g_FightField->ShakeY = 2;
    g_FightField->FadeOn = 1;
    g_FightField->FadeLevel = 200;
  }

  // One battle frame: the step, the ground, the fighters, the fade and the overlays. The
  // clock stands still between frames, so every iteration draws the same moment.
  void Step(uint32_t advanceMs) {
    clock.Advance(advanceMs);
    Frame();
  }
  void Frame() {
    const TDrawTarget target = PackedTarget(frame.data(), 800, 600);
    g_FightField->AttackTick();
    g_BattleGround->Draw(target);
    g_FightField->Update(target);
    g_FightField->DrawFade(target);
    g_FightField->Draw(target, 0);
  }
};

Battle& TheBattle() {
  static Battle battle;
  return battle;
}

void BM_BusyBattleFrame(benchmark::State& state) {
  Battle& battle = TheBattle();
  bench_support::Measure(state, [&] {
    battle.Frame();
    benchmark::DoNotOptimize(battle.frame.data());
  });
  // The reference in the same run: the keyed blits of one such frame, replayed.
  std::vector<Blit> blits;
  recording = &blits;
  battle.Frame();
  recording = nullptr;
  const auto start = std::chrono::steady_clock::now();
  int rounds = 0;
  for (; rounds < 200; ++rounds) {
    for (const Blit& b : blits) RealKeyedBlt(b.dst, b.src, b.x, b.y, b.rect, b.key);
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double> replay = std::chrono::steady_clock::now() - start;
  const double frameSeconds = state.counters["share_of_30ms_frame"] * 0.030;
  state.counters["us_per_frame"] = frameSeconds * 1e6;
  state.counters["keyed_blits"] = static_cast<double>(blits.size());
  int fighters = 0;
  int struck = 0;
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    const TFightHum* f = g_FightField->Fighter(slot);
    fighters += f->Present != 0 ? 1 : 0;
    struck += f->Present != 0 && f->Struck != 0 ? 1 : 0;
  }
  state.counters["fighters"] = fighters;
  state.counters["struck"] = struck;
  state.counters["lights"] = static_cast<double>(g_FightField->Lights.size());
  state.counters["frame_vs_blits"] =
      replay.count() > 0 ? frameSeconds / (replay.count() / rounds) : 0.0;
}
BENCHMARK(BM_BusyBattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
