// The item windows' frame: the character window over a full bag (ten 2 x 2 pieces with their
// frames fill columns 1 to 4, stacks with counts the last column, five cells marked) and two grid
// windows that mirror it, as the frame loop runs them: the object under the mouse cleared,
// every window's step and the draw pass into the 800 x 600 back surface. The reference,
// timed in the same iterations, replays the keyed blits one such frame made (recorded once
// through the linker's --wrap of the keyed blit, see bench/CMakeLists.txt) straight through
// kx_Clipper_ColorKey_Blt:
//   frame_vs_blits   the item windows' frame time / the replayed blits
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "keyed_blit_replay.h"

#include "datwriters/dat_writers.h"
#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/Se_EquipForm2.h"
#include "picwriters/pic_writers.h"
#include "shell/DZ_Loader.h"
#include "ui/Se_HInput.h"
#include "ui/ui_display.h"

namespace {

constexpr uint16_t kPotion = 100;
constexpr uint16_t kBlock = 200;

void AddPicture(TSe_CachePicDB& cache, const std::string& name, int w, int h) {
  std::vector<uint32_t> rgb = picwriters::TestPattern(w, h);
  for (size_t i = 0; i < rgb.size(); i += 7) rgb[i] = 0x00FF00;
  cache.RegisterBmpStream(picwriters::MakeBmp24(w, h, rgb), name, true, 0);
}

TFontFiles RandomFont() {
  std::mt19937 random(7);
  TFontFiles f{std::string(font_format::kNormalFileSize, '\0'),
               std::string(font_format::kLargeFileSize, '\0')};
  for (std::string* file : {&f.Normal, &f.Large}) {
    for (char& b : *file) b = static_cast<char>(random() & random());
  }
  return f;
}

TItemRecord Item(uint16_t id, uint16_t icon, uint8_t width, uint8_t height) {
  TItemRecord r;
  r.Id = id;
  r.Name = "I" + std::to_string(id);
  r.Category = 7;
  r.Kind = 25;
  r.Icon = icon;
  r.Width = width;
  r.Height = height;
  return r;
}

struct ItemScreen {
  Twb_PlainPic back;
  TPicDisplay display;
  TSe_CachePicDB pictures;
  TFontFiles fontFiles = RandomFont();
  std::unique_ptr<Twb_Chinese> font;
  TSe_HInputDevice input;
  TSe_UIHandler ui{input};
  TFItem table;
  TPlayerStores stores;
  TSe_EquipForm2* character = nullptr;

  ItemScreen() {
    kx_Init(0);
    back.SetSize(800, 600);
    display.BackSurface = &back;
    pictures.SetDXDraw(&display);
    CachePicDB = &pictures;
    font = std::make_unique<Twb_Chinese>(fontFiles, 2, false, kFontTraditional);
    ChineseFont = font.get();
    UIDisplay = {&back, true, false};
    AddPicture(pictures, "Form_RoleStatus_1", 386, 461);
    AddPicture(pictures, "grid_form", 190, 360);
    AddPicture(pictures, "1000", 32, 32);
    AddPicture(pictures, "1001", 66, 66);
    AddPicture(pictures, "2x2Grid", 66, 66);
    AddPicture(pictures, "1x1Grid_2", 32, 32);
    FillGridPicIndex();
    table.Load(datwriters::MakeItemDat({Item(kPotion, 1000, 1, 1), Item(kBlock, 1001, 2, 2)}));
    FItem = &table;
    PlayerStores = &stores;
    // Ten 2 x 2 pieces at slots 1, 3, 11, 13, 21, 23, ...; stacks in the last column.
    for (int slot = 1; slot <= 50; ++slot) {
      const int row = (slot - 1) / 5;
      const int column = (slot - 1) % 5 + 1;
      if (row % 2 == 0 && (column == 1 || column == 3)) {
        stores.Bag[slot].SetItem(kBlock, 1, TItemAttributes{});
      }
    }
    for (int slot = 1; slot <= 50; ++slot) {
      if ((slot - 1) % 5 + 1 != 5) continue;
      stores.Bag[slot].SetItem(kPotion, slot, TItemAttributes{});
    }
    for (int slot = 5; slot <= 25; slot += 5)
      stores.BagLocks[static_cast<size_t>(slot)].Busy[0] = 1;
    auto window = std::make_unique<TSe_EquipForm2>();
    character = window.get();
    Se_EquipForm2 = character;
    BagWindow = character;
    ui.AddForm(std::move(window));
    character->Show();
    for (int i = 0; i < 2; ++i) {
      auto mirror = std::make_unique<TRe_ItemGridForm>();
      mirror->SetPicture("grid_form", 20 + 400 * i, 120, 190, 360, false, 0, 0, 190, 360);
      mirror->LayoutCells(10, 10);
      TRe_ItemGridForm* m = mirror.get();
      ui.AddForm(std::move(mirror));
      m->Show();
    }
    input.SetMousePos(700, 580);
    Step();
  }
  ~ItemScreen() {
    Se_EquipForm2 = nullptr;
    BagWindow = nullptr;
    FItem = nullptr;
    PlayerStores = nullptr;
  }

  void Step() {
    input.ClearStopObject();
    ui.ProcessAll();
    ui.DrawAll();
  }
};

void BM_ItemWindowsVsTheirBlits(benchmark::State& state) {
  ItemScreen screen;
  std::vector<Blit> blits;
  recording = &blits;
  screen.Step();
  recording = nullptr;
  using Clock = std::chrono::steady_clock;
  Clock::duration frameTime{}, blitTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    screen.Step();
    const auto t1 = Clock::now();
    Replay(blits);
    const auto t2 = Clock::now();
    frameTime += t1 - t0;
    blitTime += t2 - t1;
    benchmark::ClobberMemory();
  }
  const double f = std::chrono::duration<double, std::micro>(frameTime).count();
  const double b = std::chrono::duration<double, std::micro>(blitTime).count();
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_us"] = f / n;
  state.counters["blits_us"] = b / n;
  state.counters["blits"] = static_cast<double>(blits.size());
  state.counters["frame_vs_blits"] = f / b;
}
BENCHMARK(BM_ItemWindowsVsTheirBlits)->Unit(benchmark::kMicrosecond);

}  // namespace
