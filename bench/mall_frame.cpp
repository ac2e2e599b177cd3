// The item mall's frame: the mall window on a full page of twelve goods rows (names with
// their suffixes, effects and descriptions, prices, sale badges and marks) and the try-on
// panel with a tried piece changing two stats. One iteration is what the frame loop runs for
// the window: its step and its draw pass, which draws the skin, the balances, the rows (their
// texts kept from the first frame: no page, tab, side or list changes) and the panel into the
// 800 x 600 back surface. The reference, timed in the same iterations, is the bitmap font's
// DrawText of the same lines (twelve names, twelve descriptions, seven panel lines), the floor
// of any row drawing:
//   frame_us, lines_us   the window's frame and the lines' DrawText, in microseconds
//   frame_vs_lines       the ratio of the two
// The frame budget is 30 ms (share_of_30ms_frame): the window should take far under it.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "font_files.h"

#include "characters/DZ_Player.h"
#include "datwriters/dat_writers.h"
#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "items/AC_Item.h"
#include "picwriters/pic_writers.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "trade/HL_ShoppingForm.h"
#include "trade/HL_ShoppingManager.h"
#include "ui/Se_HInput.h"
#include "ui/ui_display.h"

namespace {

constexpr int kRows = THL_ShoppingForm::kRows;
constexpr uint16_t kFirstItem = 30001;
constexpr uint16_t kHat = 20003;

void AddPicture(TSe_CachePicDB& cache, const std::string& name, int w, int h) {
  std::vector<uint32_t> rgb = picwriters::TestPattern(w, h);
  for (size_t i = 0; i < rgb.size(); i += 7) rgb[i] = 0x00FF00;
  cache.RegisterBmpStream(picwriters::MakeBmp24(w, h, rgb), name, true, 0);
}

// A points list of twelve category-2 offers and the hat of category 1, as 75/1 carries it.
std::string GoodsList() {
  std::string bytes(1, '\x01');
  const auto word = [&bytes](int v) {
    bytes += static_cast<char>(v & 0xFF);
    bytes += static_cast<char>((v >> 8) & 0xFF);
  };
  word(kRows + 1);
  for (int i = 0; i <= kRows; ++i) {
    const bool hat = i == kRows;
    word(hat ? kHat : kFirstItem + i);
    bytes += static_cast<char>(hat ? 1 : 1 + i);  // quantity
    word(100 + 10 * i);                           // price
    bytes += static_cast<char>(i % 3 == 0 ? 70 : 100);
    bytes += static_cast<char>(i % 4 == 1 ? 2 : 0);  // mark
    bytes += static_cast<char>(hat ? 1 : 2);         // category
    word(1 + i);
  }
  return bytes;
}

struct MallScreen {
  Twb_PlainPic back;
  TPicDisplay display;
  TSe_CachePicDB pictures;
  Twb_Chinese font{bench_support::RandomFontFiles(), 2, false, kFontTraditional};
  TSe_HInputDevice input;
  TSe_UIHandler ui{input};
  TFItem table;
  TPlayer player;
  TFCtrl ctrl;
  THL_ShoppingManager mall;
  THL_ShoppingForm* window = nullptr;
  std::vector<std::string> lines;

  MallScreen() {
    kx_Init(0);
    back.SetSize(800, 600);
    display.BackSurface = &back;
    pictures.SetDXDraw(&display);
    CachePicDB = &pictures;
    ChineseFont = &font;
    UIDisplay = {&back, true, false};
    AddPicture(pictures, "Form_Shopping_1", THL_ShoppingForm::kWidth, THL_ShoppingForm::kHeight);
    AddPicture(pictures, "Form_Shopping_2", 530, 480);
    AddPicture(pictures, "Form_TryClotheRoom_1", 200, 450);
    for (const char* name : {"Icon_Price_1", "Icon_NotThis", "Icon_OnSale", "Icon_Hot",
                             "Icon_Abate_3", "Icon_PointMark", "7001"})
      AddPicture(pictures, name, 24, 16);

    std::vector<TItemRecord> items;
    for (int i = 0; i < kRows; ++i) {
      TItemRecord r;
      r.Id = static_cast<uint16_t>(kFirstItem + i);
      r.Name = "Potion " + std::to_string(i);
      r.Width = 1;
      r.Height = static_cast<uint8_t>(1 + i % 2);
      r.Icon = 7001;
      if (i % 2 == 0) {
        r.Effect1 = 25;
        r.Effect1Value = 150;
        r.Effect2 = 26;
        r.Effect2Value = 130;
      }
      r.Description = "A drink that heals the body and clears the mind of its drinker.";
      items.push_back(r);
    }
    TItemRecord hat;
    hat.Id = kHat;
    hat.Name = "Hat";
    hat.EquipSlot = 1;
    hat.Effect1 = 211;
    hat.Effect1Value = 108;
    hat.Effect2 = 210;
    hat.Effect2Value = 97;
    items.push_back(hat);
    table.Load(datwriters::MakeItemDat(items));
    FItem = &table;

    player.Name = "Me";
    player.Level = 30;
    player.ServerAttack = 60;
    player.ServerDefense = 40;
    g_Player = &player;
    ctrl.InGame = 1;
    FCtrl = &ctrl;
    HL_ShoppingManager = &mall;
    mall.LoadPointGoods(GoodsList());

    auto form = std::make_unique<THL_ShoppingForm>();
    window = form.get();
    ShoppingForm = window;
    ui.AddForm(std::move(form));
    window->Show();
    window->ResetFigure();
    window->TabClick(3);
    window->TryOnRow(1);
    window->TabClick(2);
    input.SetMousePos(5, 5);
    Step();
    for (int r = 1; r <= kRows; ++r) {
      lines.push_back(window->RowText(r).Name);
      lines.push_back(window->RowText(r).Description);
    }
    for (const TTryOnStatLine& line : window->TryOnStats())
      lines.push_back(line.Label + " " + line.Value + " " + line.Change);
  }
  ~MallScreen() {
    ShoppingForm = nullptr;
    HL_ShoppingManager = nullptr;
    FCtrl = nullptr;
    g_Player = nullptr;
    FItem = nullptr;
    ChineseFont = nullptr;
    CachePicDB = nullptr;
    UIDisplay = TSe_UIDisplay{};
  }
  MallScreen(const MallScreen&) = delete;
  MallScreen& operator=(const MallScreen&) = delete;

  void Step() {
    input.ClearStopObject();
    ui.ProcessAll();
    ui.DrawAll();
  }
};

void BM_MallFrameVsLines(benchmark::State& state) {
  MallScreen screen;
  TTextStyle style;
  using Clock = std::chrono::steady_clock;
  Clock::duration frameTime{}, linesTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    screen.Step();
    const auto t1 = Clock::now();
    for (size_t i = 0; i < screen.lines.size(); ++i)
      DrawText(screen.back, 250, 10 + 15 * static_cast<int32_t>(i % 38), screen.lines[i], style);
    const auto t2 = Clock::now();
    frameTime += t1 - t0;
    linesTime += t2 - t1;
    benchmark::ClobberMemory();
  }
  const double n = static_cast<double>(state.iterations());
  const double f = std::chrono::duration<double, std::micro>(frameTime).count() / n;
  const double r = std::chrono::duration<double, std::micro>(linesTime).count() / n;
  state.counters["frame_us"] = f;
  state.counters["lines_us"] = r;
  state.counters["frame_vs_lines"] = f / r;
  state.counters["share_of_30ms_frame"] = f / 30000.0;
  state.counters["lines"] = static_cast<double>(screen.lines.size());
  // What the frame drew: a full page and a tried piece, or the figures mean nothing.
  int rows = 0;
  for (int r = 1; r <= kRows; ++r) rows += screen.window->RowGoods(r) != nullptr ? 1 : 0;
  state.counters["rows"] = rows;
  if (rows != kRows || screen.window->TriedItems[1] != kHat)
    state.SkipWithError("the mall page is not full or nothing is tried on");
}
BENCHMARK(BM_MallFrameVsLines)->Unit(benchmark::kMicrosecond);

}  // namespace
