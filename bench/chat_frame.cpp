// One frame of the chat at its caps: the chat line list drawing 99 lines with links,
// emoticon gaps and speakers' faces looked up among 1,500 listed players, and 50 chat
// messages dispatched in one frame into the full list. The reference is the bitmap font's
// DrawText of the same 99 lines, the floor of the list's own drawing. Figures in
// microseconds per frame; the frame budget is 30 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "font_files.h"
#include "frame_share.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/ChatMessages.h"
#include "hud/ChatText.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_TalkMsgForm.h"
#include "net/DZ_Connect.h"
#include "support/big5_literal.h"
#include "ui/ui_display.h"

namespace {

constexpr int kListed = 1500;
constexpr int kLines = 99;

const TFontFiles& Files() {
  return bench_support::RandomFontFilesWithPlainSpaceAndUnderscore();
}

struct Frame : Twb_PlainPic {
  Frame() {
    SetSize(800, 600);
    std::fill_n(Pixels, 800 * 600, uint16_t{0});
  }
};

int32_t ListedId(int n) {
  return 600001 + n;
}

std::string LocalMessage(int n) {
  std::string m(1, '\x02');
  const int32_t id = ListedId(n % kListed);
  for (int i = 0; i < 4; ++i) m.push_back(static_cast<char>((id >> (8 * i)) & 0xFF));
  return m + "see www.example" + std::to_string(n) + ".com :) " + std::string("好的"_b5);
}

// The chat window with its list as tall as its 99 lines, the players listed and the font
// drawing into an 800 x 600 frame.
class ChatScene {
 public:
  ChatScene() : engine_(Files(), 2, false, kFontTraditional) {
    ChineseFont = &engine_;
    UIDisplay.BackSurface = &frame_;
    UIDisplay.CanDraw = true;
    WHumManage = &humans_;
    TalkMsgForm = &window;
    Se_InputBar = &bar_;
    for (int n = 0; n < kListed; ++n) {
      TJoinRecord record{};
      record.Id = ListedId(n);
      record.Name = "player" + std::to_string(n);
      humans_.AddFromRecord(record);
    }
    window.List->SetBounds(50, 14, 600, kLines * TSe_CharMsg::kRowHeight);
    window.List->TopAnchored = true;
    connect.SetSendSink([](std::string) {});
    InstallChatMessages(connect);
    for (int n = 0; n < kLines + 1; ++n) connect.RevMessage(2, LocalMessage(n));
  }
  ~ChatScene() {
    humans_.ClearAll();
    ChineseFont = nullptr;
    UIDisplay = TSe_UIDisplay{};
    WHumManage = nullptr;
    TalkMsgForm = nullptr;
    Se_InputBar = nullptr;
  }
  ChatScene(const ChatScene&) = delete;
  ChatScene& operator=(const ChatScene&) = delete;

  Frame& frame() { return frame_; }
  TTalkMsgForm window;
  TFConnect connect;

 private:
  Twb_Chinese engine_;
  Frame frame_;
  TWHumManage humans_;
  TSe_InputBar bar_;
};

// The reference: the list's lines as plain shadowed text at the list's rows.
void DrawPlainLines(ChatScene& scene) {
  TTextStyle style;
  style.Effect = kFontShadowed;
  style.WrapWidth = 600;
  style.LineHeight = TSe_CharMsg::kRowHeight;
  const auto& items = scene.window.List->Items;
  for (size_t i = 0; i < items.size(); ++i) {
    DrawText(scene.frame(), 50, 14 + static_cast<int>(i) * TSe_CharMsg::kRowHeight, items[i],
             style);
  }
}

// The lines the list shows, as plain shadowed text where the list draws them: the floor of
// what the list puts on the screen.
void DrawShownLines(ChatScene& scene) {
  TTextStyle style;
  style.Effect = kFontShadowed;
  style.WrapWidth = 600;
  style.LineHeight = TSe_CharMsg::kRowHeight;
  const TSe_CharMsg& list = *scene.window.List;
  for (size_t i = 0; i < list.Items.size(); ++i) {
    const int32_t y = list.LineScreenY(static_cast<int32_t>(i));
    if (y >= scene.frame().Height || y + TSe_CharMsg::kRowHeight <= 0) continue;
    DrawText(scene.frame(), list.GetScreenPos().X, y, list.Items[i], style);
  }
}

void BM_ChatListDraw(benchmark::State& state) {
  ChatScene scene;
  bench_support::Measure(state, [&] {
    scene.window.List->Draw();
    benchmark::ClobberMemory();
  });
  state.counters["lines"] = scene.window.List->GetCount();
}

// The list's drawing beside a reference's, alternating in the same iterations, so that the
// machine's load moves both alike:
//   list_us, text_us   the list's Draw and the reference's
//   <ratio>            their ratio
template <typename Reference>
void CompareListWith(benchmark::State& state, ChatScene& scene, Reference reference,
                     const char* ratio) {
  using Clock = std::chrono::steady_clock;
  Clock::duration listTime{}, textTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    scene.window.List->Draw();
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    reference(scene);
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    listTime += t1 - t0;
    textTime += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  const double list = std::chrono::duration<double, std::micro>(listTime).count() / n;
  const double text = std::chrono::duration<double, std::micro>(textTime).count() / n;
  state.counters["list_us"] = list;
  state.counters["text_us"] = text;
  state.counters[ratio] = text > 0 ? list / text : 0.0;
}

// Against the plain text of all its lines at the reference's rows: list_vs_text.
void BM_ChatListDrawVsText(benchmark::State& state) {
  ChatScene scene;
  CompareListWith(state, scene, DrawPlainLines, "list_vs_text");
}
BENCHMARK(BM_ChatListDrawVsText)->Unit(benchmark::kMicrosecond);

// With the window at the top of the frame, so that the list shows 30 of its lines (the rest
// are below the frame), against the plain text of the lines it shows where it shows them:
// shown_vs_text is what the list costs for what it puts on the screen.
void BM_ChatShownListDrawVsText(benchmark::State& state) {
  ChatScene scene;
  scene.window.SetPosition(0, 0);
  CompareListWith(state, scene, DrawShownLines, "shown_vs_text");
}
BENCHMARK(BM_ChatShownListDrawVsText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChatListDraw)->Unit(benchmark::kMicrosecond);

void BM_ChatDispatchFifty(benchmark::State& state) {
  ChatScene scene;
  int n = 0;
  bench_support::Measure(state, [&] {
    for (int i = 0; i < 50; ++i) scene.connect.RevMessage(2, LocalMessage(n++));
    benchmark::ClobberMemory();
  });
  state.counters["lines"] = scene.window.List->GetCount();
}
BENCHMARK(BM_ChatDispatchFifty)->Unit(benchmark::kMicrosecond);

void BM_ReferenceDrawText(benchmark::State& state) {
  ChatScene scene;
  for (auto _ : state) {
    DrawPlainLines(scene);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReferenceDrawText)->Unit(benchmark::kMicrosecond);

}  // namespace
