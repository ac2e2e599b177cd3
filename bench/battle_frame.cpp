// One busy battle frame on the sample folder, headless: sixteen fighters of the sample sets
// on the meadow (the player and seven bodies against eight wolves), held at the moment the
// player's fireball strikes all eight wolves: the cast at its hit phase, the eight wolves
// reeling with their hit numbers and a floating number over each, ten hit lights in flight,
// auras on four of the player's side, the three ground layers shaking and a fade; over it the
// command bar with the player's panel, the ring of command buttons opening around the player
// and the target panel of a wolf. One iteration is the frame's battle work in the order the
// game's frame loop does it: `AttackTick`, the ground with the fade laid on as it draws (the
// still-picture step), then `Update` (the fighters, over the fade, not darkened by it), the
// overlays (`Draw`), the target panel and the command bar's drawing, into an 800 x 600 frame
// (counter us_per_frame, and share_of_30ms_frame: its share of the 30 ms frame; target at most
// a fifth).
//
// The fake clock stands still between the timed frames: every iteration draws the same
// moment, and nothing of it can come back once gone (lights, numbers and hit motions only
// end as time passes). The counters fighters, struck, lights, numbers, ring and target_panel
// are read after the timed frames, so they tell what every timed frame held; the run fails
// when they are fewer than at the start. The reference, timed in the same iterations,
// replays the keyed blits that one such frame made (recorded once through the linker's --wrap
// of the keyed blit, see bench/CMakeLists.txt) straight through kx_Clipper_ColorKey_Blt; the
// ground's layers, which the frame draws with the fade laid on, are replayed as the plain
// keyed blits of the same rectangles, so the reference stays the frame's keyed copying. A
// ground that stands still is kept composed and copied whole, so its layers are recorded from
// a ground with nothing kept, drawn of the same state into the frame just before it:
//   blits_us         the replayed blits' time
//   frame_vs_blits   the battle frame's time / the replayed blits
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "font_files.h"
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
#include "fight/DZ_Attack.h"
#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "fight/RE_BattleMainForm.h"
#include "fight/RE_Skill.h"
#include "graphics/CY_WMG.h"
#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_DrawNumber.h"
#include "graphics/wb_texmgr.h"
#include "graphics/wb_tpu_chin.h"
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
#include "ui/Se_HInput.h"
#include "ui/se_UI.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/AC_SceneData.h"
#include "world/AC_Skill.h"

// The keyed blit that fades as it draws, under the linker's --wrap like the keyed blit: the
// ground's layers are recorded into the reference as plain keyed blits.
void RealKeyedFillBlt(const TDrawTarget& dst, const TDrawSource& src, int x, int y, const TRect& srcRect, uint32_t colour, uint16_t key) asm(
    "__real__Z28kx_Clipper_ColorKey_Fill_BltRK11TDrawTargetRK11TDrawSourceiiRK5TRectjt");
void WrappedKeyedFillBlt(const TDrawTarget& dst, const TDrawSource& src, int x, int y, const TRect& srcRect, uint32_t colour, uint16_t key) asm(
    "__wrap__Z28kx_Clipper_ColorKey_Fill_BltRK11TDrawTargetRK11TDrawSourceiiRK5TRectjt");
void WrappedKeyedFillBlt(const TDrawTarget& dst, const TDrawSource& src, int x, int y,
                         const TRect& srcRect, uint32_t colour, uint16_t key) {
  if (recording != nullptr) recording->push_back({dst, src, x, y, srcRect, key});
  RealKeyedFillBlt(dst, src, x, y, srcRect, colour, key);
}

namespace {

constexpr int32_t kOwnId = 600001;
constexpr int32_t kOtherId = 600002;
constexpr uint16_t kWolf = 12001;
constexpr uint8_t kMeadow = 1;  // ground scene 59001
// The sample fireball's cast (its motion is in the sample motions; 12051 is a skill without one,
// whose cast ends at once and strikes nobody).
constexpr uint16_t kFireball = 12052;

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
  TPicDisplay display;
  std::unique_ptr<Twb_Chinese> font;
  // The command bar is drawn by the toolkit's draw pass, as the frame loop draws it.
  TSe_HInputDevice input;
  TSe_UIHandler ui{input};
  TRE_BattleMainForm* bar = nullptr;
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
        !samplefolder::WriteEffectFiles(context, &error) ||
        !samplefolder::WriteTableFiles(context, &error) ||
        !samplefolder::WriteCommandBarFiles(context, &error)) {
      throw std::runtime_error(error);
    }
    back.SetSize(800, 600);
    display.BackSurface = &back;
    cache.SetDXDraw(&display);
    CachePicDB = &cache;
    for (const char* archive :
         {"pic\\map.Jmg", "pic\\images_a01.Bmg", "pic\\images_2.Bmg", "pic\\images_b01.Bmg",
          "pic\\jpeg_b01.Jmg", "pic\\images_3.Bmg", "pic\\item.Bmg"})
      cache.LoadArchive(archive);
    cache.LoadNames(samplefolder::EffectPictureNames(), 0, true, 0);
    cache.LoadList("pic\\item2.bls", 0, false);
    cache.LoadBmpFolder("menu\\skins\\default\\", 0, false);
    font =
        std::make_unique<Twb_Chinese>(bench_support::RandomFontFiles(), 2, false, kFontTraditional);
    ChineseFont = font.get();
    ground = TCY_WmgData::Create("Data\\Ground.MMG");
    GroundWmg = ground.get();
    LoadNumberStrips();
    LoadWordStrips();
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
    items.LoadFromFile();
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
    for (const uint16_t id : {uint16_t{10001}, kFireball}) {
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

    auto made = std::make_unique<TRE_BattleMainForm>();
    bar = made.get();
    ui.AddForm(std::move(made));
    RE_BattleMainForm = bar;
    Start();
  }
  ~Battle() {
    RE_BattleMainForm = nullptr;
    ui.FreeAll();
    ChineseFont = nullptr;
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

  // What a frame shows of the busy moment.
  struct TBusy {
    int Fighters = 0;
    int Struck = 0;
    int Numbers = 0;
    int Lights = 0;
    bool Ring = false;
    bool TargetPanel = false;
    bool HeldBy(const TBusy& now) const {
      return now.Fighters >= Fighters && now.Struck >= Struck && now.Numbers >= Numbers &&
             now.Lights >= Lights && (now.Ring || !Ring) && (now.TargetPanel || !TargetPanel);
    }
  };
  TBusy Busy() const {
    TBusy busy;
    if (!g_FightField) return busy;
    for (int slot = 1; slot <= kFightSlots; ++slot) {
      const TFightHum* f = g_FightField->Fighter(slot);
      if (!f || f->Present == 0) continue;
      ++busy.Fighters;
      busy.Struck += f->Struck != 0 ? 1 : 0;
      busy.Numbers += static_cast<int>(f->Numbers.size());
    }
    busy.Lights = static_cast<int>(g_FightField->Lights.size());
    busy.Ring = bar->Visible && bar->ShownSlot > 0 && bar->CommandButtons[1]->Visible;
    busy.TargetPanel = manage.HasTarget != 0 && g_FightField->CommandSecondsLeft != 255;
    return busy;
  }
  TBusy atStart;
  // Why the busy moment could not be set up; empty when it stands.
  std::string unmet;

  // Sixteen fighters walked in; the fireball of the player on all eight wolves played to its
  // hit phase, ten hit lights in flight, a floating number over each struck wolf, the ground
  // shaking, auras on four of the player's side; the command bar in, its ring opening around
  // the player, and a wolf's target panel.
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
    // Everyone walks in.
    for (int step = 0; step < 200; ++step) Step(16);
    for (const auto& [row, column] :
         {std::pair{3, 1}, std::pair{3, 3}, std::pair{4, 2}, std::pair{4, 4}})
      g_FightField->FighterAt(row, column)->States[1] = {101, 15001, 0};

    // The fireball strikes both wolf rows (area rule 7: the target's side whole).
    Receive(std::string{50, 6, 3, 2, 7});
    peer::TActionSpec cast;
    cast.Row = 3;
    cast.Column = 2;
    cast.Action = kFireball;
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
    const auto struck = [] {
      int n = 0;
      for (int row = 1; row <= 2; ++row)
        for (int column = 1; column <= 4; ++column)
          n += g_FightField->FighterAt(row, column)->Struck != 0 ? 1 : 0;
      return n;
    };
    const auto hitPhase = [own = g_FightField->FindFighter(kOwnId, kKindPlayer)] {
      const TAttack* player = g_FightField->ActionPlayer(own);
      return player && player->Cast ? int{player->Cast->HitPhase} : 0;
    };
    // The wolves are marked struck when the cast begins; the moment wanted is its hit phase,
    // with all eight still reeling.
    if (struck() < 8) {
      unmet = "the fireball struck " + std::to_string(struck()) + " of the 8 wolves as it began";
      return;
    }
    for (int step = 0; step < 400 && hitPhase() < 2 && struck() == 8; ++step) Step(16);
    if (hitPhase() < 2 || struck() < 8) {
      unmet = "the fireball's hit phase was not reached with the 8 wolves struck (hit phase " +
              std::to_string(hitPhase()) + ", " + std::to_string(struck()) + " struck)";
      return;
    }
    for (int n = 0; n < 10; ++n)
      g_FightField->AddHitLight(3, 2, 1 + n % 2, 1 + n % 4, datwriters::kSampleHpPotion);
    for (uint8_t row = 1; row <= 2; ++row) {
      for (uint8_t column = 1; column <= 4; ++column) {
        TFightHum& wolf = *g_FightField->FighterAt(row, column);
        TFightField::AddNumber(wolf, "30", 1, wolf.ScreenX, wolf.ScreenY - 60, wolf.ScreenX,
                               wolf.ScreenY - 140, 0.12, 1);
      }
    }
    g_FightField->Shaking = 1;
    g_FightField->ShakeX = 3;
    g_FightField->ShakeY = 2;
    g_FightField->FadeOn = 1;
    g_FightField->FadeLevel = 200;

    // The command bar in place with the ring half open around the player, and the panel of
    // the wolf under the mouse, as while a command may be given.
    const int own = g_FightField->FindFighter(kOwnId, kKindPlayer);
    bar->Show();
    bar->SlideState = 3;
    bar->SlideY = 0;
    if (bar->MemberCount == 0 && own != 0) bar->AddMember(static_cast<uint8_t>(own));
    bar->ShownSlot = static_cast<int8_t>(own);
    bar->SetButtonsVisible(true);
    bar->SetRing(1);
    bar->RingStart -= TRE_BattleMainForm::kRingMs / 2;
    // The player's command is still to choose: the bar shows the ring while the round's
    // clock runs and the acting fighter has no action.
    g_FightField->ActingSlot = static_cast<int8_t>(own);
    g_FightField->Fighter(own)->ActionId = 0;
    g_FightField->RoundSecondsLeft = 30;
    g_FightField->RoundTick = clock.GetTickCount();
    g_FightField->CommandSecondsLeft = 20;
    g_FightField->CommandTick = clock.GetTickCount();
    manage.HasTarget = 1;
    manage.TargetSlot = g_FightField->SlotAt(2, 1);
    Frame();
    atStart = Busy();
    const TBusy wanted{16, 8, 8, 10, true, true};
    if (!wanted.HeldBy(atStart)) {
      unmet = "the busy moment was not set up: " + Describe(atStart) + " where at least " +
              Describe(wanted) + " were wanted";
    }
  }
  static std::string Describe(const TBusy& b) {
    return std::to_string(b.Fighters) + " fighters, " + std::to_string(b.Struck) + " struck, " +
           std::to_string(b.Numbers) + " numbers, " + std::to_string(b.Lights) + " lights, " +
           (b.Ring ? "the ring" : "no ring") + ", " +
           (b.TargetPanel ? "the target panel" : "no target panel");
  }

  // One battle frame: the step, the ground and its fade, the fighters and the overlays, the
  // target panel and the command bar. The clock stands still between the timed frames, so
  // every iteration draws the same moment.
  void Step(uint32_t advanceMs) {
    clock.Advance(advanceMs);
    Frame();
  }
  // The ground of the present state drawn by a ground with nothing kept: layer by layer.
  void DrawGroundAfresh() {
    CH_TBattleGround fresh = *g_BattleGround;
    fresh.ForgetKept();
    fresh.Draw(PackedTarget(frame.data(), 800, 600), g_FightField->FadeColour());
  }
  void Frame() {
    const TDrawTarget target = PackedTarget(frame.data(), 800, 600);
    g_FightField->AttackTick();
    g_BattleGround->Draw(target, g_FightField->FadeColour());
    g_FightField->Update(target);
    g_FightField->Draw(back, 0);
    manage.DrawTargetInfoOfTarget(back);
    ui.DrawAll();
  }
};

Battle& TheBattle() {
  static Battle battle;
  return battle;
}

void BM_BusyBattleFrame(benchmark::State& state) {
  Battle& battle = TheBattle();
  if (!battle.unmet.empty()) {
    state.SkipWithError(battle.unmet.c_str());
    return;
  }
  // The reference, side by side in the same iterations: the keyed blits of one such frame,
  // replayed.
  // Two frames first, so that the ground is kept composed and the frame recorded copies it
  // whole: its layers are recorded once, from the ground drawn afresh.
  battle.Frame();
  battle.Frame();
  std::vector<Blit> blits;
  recording = &blits;
  battle.DrawGroundAfresh();
  battle.Frame();
  recording = nullptr;
  using Clock = std::chrono::steady_clock;
  Clock::duration frameTime{}, blitTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    battle.Frame();
    benchmark::DoNotOptimize(battle.frame.data());
    const auto t1 = Clock::now();
    Replay(blits);
    const auto t2 = Clock::now();
    frameTime += t1 - t0;
    blitTime += t2 - t1;
    benchmark::ClobberMemory();
  }
  // Nothing of the busy moment can come back once gone: what stands after the timed frames
  // stood in every one of them.
  const Battle::TBusy held = battle.Busy();
  if (!battle.atStart.HeldBy(held)) {
    state.SkipWithError("the busy moment did not hold through the timed frames");
    return;
  }
  const double n = static_cast<double>(state.iterations());
  const double frameUs = std::chrono::duration<double, std::micro>(frameTime).count() / n;
  const double blitsUs = std::chrono::duration<double, std::micro>(blitTime).count() / n;
  state.counters["us_per_frame"] = frameUs;
  state.counters["share_of_30ms_frame"] = frameUs / 30000.0;
  state.counters["blits_us"] = blitsUs;
  state.counters["keyed_blits"] = static_cast<double>(blits.size());
  state.counters["fighters"] = held.Fighters;
  state.counters["struck"] = held.Struck;
  state.counters["numbers"] = held.Numbers;
  state.counters["lights"] = held.Lights;
  state.counters["ring"] = held.Ring ? 1 : 0;
  state.counters["target_panel"] = held.TargetPanel ? 1 : 0;
  state.counters["frame_vs_blits"] = blitsUs > 0 ? frameUs / blitsUs : 0.0;
}
BENCHMARK(BM_BusyBattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
