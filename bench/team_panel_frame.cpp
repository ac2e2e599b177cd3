// The team panel's frame: the team page of a player leading three members, with four pets,
// while 1,500 players are listed in the world list (the members at its end, so that every
// look-up walks it). One iteration is what the frame loop runs for the panel: its step and
// its draw pass, which rebuilds the member rows and figures from the team record and the
// world list and draws rows, gauges, icons and pet rows into the 800 x 600 back surface.
// The reference, timed in the same iterations, is the bitmap font's DrawText of the same
// seven names (three members, four pets), the floor of any row drawing:
//   frame_us, names_us   the panel's frame and the names' DrawText, in microseconds
//   frame_vs_names       the ratio of the two
// The frame budget is 30 ms (share_of_30ms_frame): the panel should take far under it.
// A second reference, timed in the same iterations, replays the keyed blits that one such
// frame made (recorded once through the linker's --wrap of the keyed blit, see
// bench/CMakeLists.txt): the panel's own picture alone is 356 x 539 pixels, far more than
// the names' glyphs, so this one tells what the frame costs beyond its drawing:
//   blits_us, keyed_blits   the replayed blits' time and count
//   frame_vs_blits          the panel's frame / the replayed blits
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "font_files.h"
#include "keyed_blit_replay.h"

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "picwriters/pic_writers.h"
#include "shell/DZ_GameGlobals.h"
#include "social/CY_Team.h"
#include "social/Se_TeamForm.h"
#include "ui/Se_HInput.h"
#include "ui/ui_display.h"

namespace {

constexpr int kListed = 1500;
constexpr int kMembers = 3;
constexpr int kPets = 4;
constexpr int32_t kPlayerId = 500001;

int32_t ListedId(int n) {
  return 600001 + n;
}

void AddPicture(TSe_CachePicDB& cache, const std::string& name, int w, int h) {
  std::vector<uint32_t> rgb = picwriters::TestPattern(w, h);
  for (size_t i = 0; i < rgb.size(); i += 7) rgb[i] = 0x00FF00;
  cache.RegisterBmpStream(picwriters::MakeBmp24(w, h, rgb), name, true, 0);
}

struct TeamScreen {
  Twb_PlainPic back;
  TPicDisplay display;
  TSe_CachePicDB pictures;
  Twb_Chinese font{bench_support::RandomFontFiles(), 2, false, kFontTraditional};
  TSe_HInputDevice input;
  TSe_UIHandler ui{input};
  TPlayer player;
  THumManage scene;
  TWHumManage worldList;
  TSe_TeamForm* panel = nullptr;
  std::vector<std::string> names;

  TeamScreen() {
    kx_Init(0);
    back.SetSize(800, 600);
    display.BackSurface = &back;
    pictures.SetDXDraw(&display);
    CachePicDB = &pictures;
    ChineseFont = &font;
    UIDisplay = {&back, true, false};
    AddPicture(pictures, "Form_Team_2", TSe_TeamForm::kWidth, TSe_TeamForm::kHeight);
    for (int e = 0; e <= 4; ++e)
      AddPicture(pictures, "Icon_Element_" + std::to_string(e) + "_1", 25, 25);
    for (const char* name : {"Icon_Samurai", "Icon_Sage", "Icon_Knight", "Icon_Career"})
      AddPicture(pictures, name, 16, 16);
    AddPicture(pictures, "Word_Hp_2", 20, 10);
    AddPicture(pictures, "Word_Sp_2", 20, 10);
    AddPicture(pictures, "Num_White3_1", 6, 80);
    AddPicture(pictures, "btn_DismissTeam_1", 71, 60);
    for (const char* name : {"Btn_AssignLeave_2", "Btn_AssignLeader_1"})
      AddPicture(pictures, name, 71, 60);
    for (const char* name : {"btn_AssignRest_1", "btn_AssignFight_1"})
      AddPicture(pictures, name, 43, 60);
    // The pet rows' small panels: their words, gauges and level digits (a strip of ten 5 x 6
    // digits), as the game's picture files hold them.
    for (const char* name : {"Word_Lv_1", "Word_Hp_1", "Word_Sp_1"})
      AddPicture(pictures, name, 12, 7);
    for (const char* name : {"Pet_Frame_Hp", "Pet_Frame_Sp", "Pet_Frame_Exp"})
      AddPicture(pictures, name, 52, 6);
    for (const char* name : {"Pet_Bmp_Hp", "Pet_Bmp_Sp", "Pet_Bmp_Exp"})
      AddPicture(pictures, name, 50, 4);
    AddPicture(pictures, "Pet_Num_Lv_White_1", 5, 60);
    AddPicture(pictures, "Pet_Percent_Exp", 6, 6);
    AddPicture(pictures, "Okey3", 12, 12);
    AddPicture(pictures, "Icon_PetInCage", 16, 16);

    g_Player = &player;
    g_HumManage = &scene;
    WHumManage = &worldList;
    player.Id = kPlayerId;
    player.Name = "Me";
    player.Kind = kKindPlayer;
    // The members stand last in the world list and in scene slots 1..3.
    for (int n = 0; n < kListed; ++n) {
      TJoinRecord record{};
      record.Id = ListedId(n);
      record.Name = "player" + std::to_string(n);
      worldList.AddFromRecord(record);
    }
    player.TeamRole = 1;
    player.TeamLeaderId = player.Id;
    player.TeamCount = kMembers;
    for (int k = 1; k <= kMembers; ++k) {
      const int32_t id = ListedId(kListed - k);
      g_Humans[static_cast<size_t>(k)] = std::make_unique<TPlayers>(k);
      TPlayers& member = *g_Humans[static_cast<size_t>(k)];
      member.Id = id;
      member.Name = "player" + std::to_string(kListed - k);
      member.TeamRole = 2;
      member.TeamLeaderId = player.Id;
      scene.TopIndex = k;
      player.TeamMembers[static_cast<size_t>(k)] = {id, TeamSceneIndexOf(member)};
      TWorldPlayer& listed = *worldList.FindById(id);
      listed.Career = static_cast<uint8_t>(k + 1);
      listed.Element = static_cast<uint8_t>(k);
      listed.Level = static_cast<uint8_t>(20 * k);
      listed.Hp = 40;
      listed.Sp = 10;
      names.push_back(member.Name);
    }
    for (int k = 1; k <= kPets; ++k) {
      const int slot = player.PetJoins(14000 + k);
      if (slot == 0) continue;
      TFollowNpc& pet = *player.Pet(slot);
      pet.Id = 14000 + k;
      pet.Present = 1;
      pet.Name = "pet" + std::to_string(k);
      pet.PetFlag = 1;
      names.push_back(pet.Name);
    }
    auto form = std::make_unique<TSe_TeamForm>();
    panel = form.get();
    Se_TeamForm = panel;
    ui.AddForm(std::move(form));
    panel->ShowTeamPage();
    panel->Show();
    input.SetMousePos(10, 580);
    Step();
  }
  ~TeamScreen() {
    Se_TeamForm = nullptr;
    for (auto& figure : g_Humans) figure.reset();
    worldList.ClearAll();
    g_Player = nullptr;
    g_HumManage = nullptr;
    WHumManage = nullptr;
    ChineseFont = nullptr;
    CachePicDB = nullptr;
    UIDisplay = TSe_UIDisplay{};
  }
  TeamScreen(const TeamScreen&) = delete;
  TeamScreen& operator=(const TeamScreen&) = delete;

  void Step() {
    input.ClearStopObject();
    ui.ProcessAll();
    ui.DrawAll();
  }
};

void BM_TeamPanelFrameVsNames(benchmark::State& state) {
  TeamScreen screen;
  TTextStyle style;
  std::vector<Blit> blits;
  recording = &blits;
  screen.Step();
  recording = nullptr;
  using Clock = std::chrono::steady_clock;
  Clock::duration frameTime{}, namesTime{}, blitTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    screen.Step();
    const auto t1 = Clock::now();
    for (size_t i = 0; i < screen.names.size(); ++i)
      DrawText(screen.back, 450, 20 + 20 * static_cast<int32_t>(i), screen.names[i], style);
    const auto t2 = Clock::now();
    Replay(blits);
    const auto t3 = Clock::now();
    frameTime += t1 - t0;
    namesTime += t2 - t1;
    blitTime += t3 - t2;
    benchmark::ClobberMemory();
  }
  const double n = static_cast<double>(state.iterations());
  const double f = std::chrono::duration<double, std::micro>(frameTime).count() / n;
  const double r = std::chrono::duration<double, std::micro>(namesTime).count() / n;
  const double b = std::chrono::duration<double, std::micro>(blitTime).count() / n;
  state.counters["frame_us"] = f;
  state.counters["names_us"] = r;
  state.counters["frame_vs_names"] = f / r;
  state.counters["blits_us"] = b;
  state.counters["keyed_blits"] = static_cast<double>(blits.size());
  state.counters["frame_vs_blits"] = b > 0 ? f / b : 0.0;
  state.counters["share_of_30ms_frame"] = f / 30000.0;
  state.counters["names"] = static_cast<double>(screen.names.size());
  // What the frame drew: three member rows and four pet rows, or the figures mean nothing.
  int members = 0, pets = 0;
  for (const int32_t id : screen.panel->TeamRowIds) members += id != 0 ? 1 : 0;
  for (int row = 1; row <= TSe_TeamForm::kPetRows; ++row) pets += screen.panel->PetRowShown(row);
  state.counters["member_rows"] = members;
  state.counters["pet_rows"] = pets;
  if (members != kMembers || pets != kPets) state.SkipWithError("the team page is not full");
}
BENCHMARK(BM_TeamPanelFrameVsNames)->Unit(benchmark::kMicrosecond);

}  // namespace
