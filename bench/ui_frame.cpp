// The toolkit's frame step over a full set of game windows: 330 registered skinned windows,
// 30 of them shown, each with a title icon, four captioned skinned buttons, eight fixed
// buttons (one animating) and a progress bar; each shown window also has a list of 10 Big5
// rows with its scroll bar and the text entry: a captioned editor with text (the top
// window's with its caret) and a memo of 20 lines with emoticons. An open message panel lies
// over them, showing a 255-byte marked-up text with emoticons (see AddMessagePanel), and the
// message boxes: a notice box holding five timed lines and a question box with its OK and
// Cancel buttons (see AddBoxes). One
// iteration is what the frame loop runs for the toolkit: the object under the mouse cleared,
// every window's step, the draw pass and the cursor's update, into the 800 x 600 back
// surface. The reference, timed in the same
// iterations, replays the keyed blits that one such frame made (the picture pieces and the
// glyph cells, recorded once through the linker's --wrap of the keyed blit, see
// bench/CMakeLists.txt) straight through kx_Clipper_ColorKey_Blt:
//   frame_vs_blits   the toolkit's frame time / the replayed blits (target <= 1.5)
// BM_ListScrollsAndDraws times one window whose list scrolls a row and is drawn each frame,
// with 10 rows (the reference) and with 1,000: a list costs what it shows, not what it holds
// (target: the 1,000-row frame within 10 % of the 10-row one).
#include <chrono>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "keyed_blit_replay.h"

#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "picwriters/pic_writers.h"
#include "platform/cursors.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"
#include "ui/jo_Cursor.h"
#include "ui/se_Editor.h"
#include "ui/se_Memo.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_SelectText.h"
#include "ui/se_ShortMsgPanel.h"
#include "ui/se_UI.h"
#include "ui/se_procedures.h"
#include "ui/ui_display.h"

namespace {

constexpr int kWindows = 330;
constexpr int kShown = 30;

// A picture of the test pattern with every seventh pixel transparent, as skins have holes.
void AddPicture(TSe_CachePicDB& cache, const std::string& name, int w, int h) {
  std::vector<uint32_t> rgb = picwriters::TestPattern(w, h);
  for (size_t i = 0; i < rgb.size(); i += 7) rgb[i] = 0x00FF00;
  cache.RegisterBmpStream(picwriters::MakeBmp24(w, h, rgb), name, true, 0);
}

// Glyph bitmaps of random bits: the drawing cost does not depend on their shapes.
TFontFiles RandomFont() {
  std::mt19937 random(7);
  TFontFiles f{std::string(font_format::kNormalFileSize, '\0'),
               std::string(font_format::kLargeFileSize, '\0')};
  for (std::string* file : {&f.Normal, &f.Large}) {
    for (char& b : *file) b = static_cast<char>(random() & random());
  }
  return f;
}

// A list of Rows Big5 rows (five in view) with its scroll bar attached, on Form.
TSe_SelectText* AddListWithBar(TSe_Form& Form, int Rows) {
  static const std::string kRowTexts[] = {"長劍"_b5, "皮甲"_b5, "回復藥水"_b5, "銅錢袋"_b5,
                                          "木盾"_b5};
  auto* list = TSe_GrBasic::Create<TSe_SelectText>(Form);
  list->SetBounds(20, 64, 250, 100);
  for (int r = 0; r < Rows; ++r) list->AddItem(kRowTexts[r % 5], "", std::to_string(r));
  auto* bar = TSe_GrBasic::Create<TSe_ScrollButton>(Form);
  bar->SetPicture("Rail_H5", 274, 64, 17, 100, true, 0, 0, 17, 62);
  bar->SetThumbPicture("bar_H4", 0, 0, 9, 21);
  bar->SetEdgeSizes(7, 16);
  bar->ThumbInset = 3;
  list->SetScrollBar(bar);
  return list;
}

// The text entry of one window: a captioned editor with text, and a memo of 20 lines with
// emoticon codes (five rows in view). The caret shows while the editor has the keyboard focus
// (the frame time stands still, so it stays on).
TSe_Editor* AddTextEntry(TSe_Form& Form) {
  auto* editor = TSe_GrBasic::Create<TSe_Editor>(Form);
  editor->Caption = "帳號"_b5;
  editor->SetPicture("btn_skin", 20, 150, 200, 22, true, 0, 0, 40, 20);
  editor->SetText("player一二三四"_b5);
  editor->CaretOn = true;
  editor->CaretTime = FrameStamp;
  auto* memo = TSe_GrBasic::Create<TSe_Memo>(Form);
  memo->SetBounds(20, 40, 280, 100);
  for (int line = 0; line < 20; ++line) {
    memo->AddLine("第"_b5 + std::to_string(line) + "行:)今天天氣很好:D"_b5);
  }
  return editor;
}

struct Toolkit;
void AddMessagePanel(Toolkit& toolkit);
void AddBoxes(Toolkit& toolkit);

struct Toolkit {
  Twb_PlainPic back;
  TPicDisplay display;
  TSe_CachePicDB pictures;
  // The engine reads the files it was given for as long as it lives.
  TFontFiles fontFiles = RandomFont();
  std::unique_ptr<Twb_Chinese> font;
  TSe_HInputDevice input;
  TSe_UIHandler ui{input};
  platform::ScreenCursorTable cursors;
  TMouseInfo mouse{&ui.Neighbours};
  Tjo_Cursor cursor{cursors, mouse, ui.Neighbours};

  explicit Toolkit(int windows = kWindows, int shown = kShown, int listRows = 10) {
    kx_Init(0);
    back.SetSize(800, 600);
    display.BackSurface = &back;
    pictures.SetDXDraw(&display);
    CachePicDB = &pictures;
    font = std::make_unique<Twb_Chinese>(fontFiles, 2, false, kFontTraditional);
    ChineseFont = font.get();
    UIDisplay = {&back, true, false};
    InstallCursorStep(ui, mouse);
    AddPicture(pictures, "form_skin", 64, 64);
    AddPicture(pictures, "title_icon", 16, 16);
    AddPicture(pictures, "btn_skin", 40, 60);
    AddPicture(pictures, "btn_strip", 20, 60);
    AddPicture(pictures, "btn_film", 20, 120);
    AddPicture(pictures, "rail", 30, 12);
    AddPicture(pictures, "bar", 16, 24);
    AddPicture(pictures, "Rail_H5", 17, 62);
    AddPicture(pictures, "bar_H4", 27, 21);
    AddPicture(pictures, "inputCursor", 7, 24);
    const std::string captions[4] = {"確定"_b5, "取消"_b5, "交易"_b5, "關閉"_b5};
    for (int i = 0; i < windows; ++i) {
      auto form = std::make_unique<TSe_Form>();
      form->SetPicture("form_skin", 40 + (i % shown) * 12, 30 + (i % shown) * 10, 320, 220, true, 0,
                       0, 64, 64);
      form->SetBorders(8, 8, 8, 8);
      form->TitleIconIndex = pictures.GetPicIndex("title_icon");
      TSe_Form* f = form.get();
      ui.AddForm(std::move(form));
      for (int b = 0; b < 4; ++b) {
        auto* button = TSe_GrBasic::Create<TSe_Button>(*f);
        button->SetPicture("btn_skin", 20 + b * 70, 180, 60, 22, true, 0, 0, 40, 20);
        button->SetCaption(captions[b]);
      }
      for (int b = 0; b < 8; ++b) {
        auto* fixed = TSe_GrBasic::Create<TSe_FixedButton>(*f);
        fixed->SetPicture("btn_strip", 20 + b * 30, 40, 20, 20, true, 0, 0, 20, 20);
        if (b == 0) {
          fixed->SetAnimation("btn_film", 0, 0, 20, 20, 0, 0, 0);
          fixed->StartAnimation();
        }
      }
      auto* bar = TSe_GrBasic::Create<TSe_ProcessBar>(*f);
      bar->SetPicture("rail", 20, 120, 200, 12, true, 0, 0, 30, 12);
      bar->SetBarPicture("bar", 0, 0, 16, 8);
      bar->SetEdgeSizes(3, 4);
      bar->SetVertical(false);
      bar->SetMax(100);
      bar->SetPosition(50);
      if (i >= windows - shown) {
        lists.push_back(AddListWithBar(*f, listRows));
        TSe_Editor* editor = AddTextEntry(*f);
        f->Show();
        if (i == windows - 1) input.SetFocusObject(editor);
      }
    }
    // The mouse rests over a button of the top window.
    input.SetMousePos(40 + (shown - 1) * 12 + 50, 30 + (shown - 1) * 10 + 190);
    AddMessagePanel(*this);
    AddBoxes(*this);
    Step();
  }
  ~Toolkit() {
    ui.FreeAll();
    UIDisplay = {};
    ChineseFont = nullptr;
    CachePicDB = nullptr;
  }

  std::vector<TSe_SelectText*> lists;

  void Step() {
    input.ClearStopObject();
    ui.ProcessAll();
    ui.DrawAll();
    cursor.Update();
  }
};

// The message panel over the windows, fully open: its skin, eight lines of a 255-byte text
// with colour, bold and white spans, emoticons and double-byte characters.
void AddMessagePanel(Toolkit& toolkit) {
  AddPicture(toolkit.pictures, "panel22", 332, 168);
  for (size_t n = 1; n <= kEmoticonCodes.size(); ++n) {
    AddPicture(toolkit.pictures, "icon_expre_" + std::to_string(n), 16, 32);
  }
  std::string text = "#R注意:)/#R這是一則#B很重要/#B的訊息 :D 請在#W時間內/#W回覆 XD "_b5;
  while (text.size() < 240) text += "好的:P知道了 TT "_b5;
  text = std::string(CutBig5(text, 240));
  text += "#R" + std::string(250 - text.size(), 'x') + "/#R";
  if (text.size() != 255) throw std::logic_error("the panel's text is not 255 bytes");
  auto panel = std::make_unique<TSe_ShortMsgPanel>();
  TSe_ShortMsgPanel* p = panel.get();
  toolkit.ui.AddForm(std::move(panel));
  p->SetPicture("panel22", 0, 150, 0, 0, true, 0, 0, 332, 168);
  p->SetBorders(50, 31, 50, 31);
  p->ShowMessage(text, 0, false, true);
  // The opening animation runs on the frame stamp.
  for (int i = 0; i < 6 && !p->TextShown; ++i) {
    FrameStamp += 30;
    toolkit.Step();
  }
  if (!p->TextShown) throw std::logic_error("the message panel did not open");
}

// The notice box with five lines that outlast the run, and a question box beside it; both
// fully open. Neither turns the dialogue mode on, which would hide the other windows.
void AddBoxes(Toolkit& toolkit) {
  for (const char* name : {"btn_ok_1", "btn_cancel_1", "Btn_Close_1"}) {
    AddPicture(toolkit.pictures, name, 56, 60);
  }
  auto notices = std::make_unique<TRe_TalkMsgFormPlus_1>();
  auto question = std::make_unique<TSe_TalkMsgFormPlus>();
  TRe_TalkMsgFormPlus_1* n = notices.get();
  TSe_TalkMsgFormPlus* q = question.get();
  n->SetModal(false);
  q->SetModal(false);
  toolkit.ui.AddForm(std::move(notices));
  toolkit.ui.AddForm(std::move(question));
  for (int i = 1; i <= 5; ++i) {
    n->ShowMessage("第"_b5 + std::to_string(i) + "則通知：SP不足無法使用"_b5, 3600000, false,
                   false);
  }
  q->ShowQuestion(
      "確定要離開遊戲嗎？"_b5, false, false, [] {}, [] {});
  q->FixedPosition = true;
  q->FullTop = 400;
  for (int i = 0; i < 6 && !(n->TextShown && q->TextShown); ++i) {
    FrameStamp += 30;
    toolkit.Step();
  }
  if (n->Lines.size() != 5 || !q->OkButton->Visible) {
    throw std::logic_error("the boxes did not open");
  }
}

void BM_UiFrameVsItsBlits(benchmark::State& state) {
  Toolkit toolkit;
  std::vector<Blit> blits;
  recording = &blits;
  toolkit.Step();
  recording = nullptr;
  const auto replay = [&blits] { Replay(blits); };

  using Clock = std::chrono::steady_clock;
  Clock::duration frameTime{}, blitTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    toolkit.Step();
    const auto t1 = Clock::now();
    replay();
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
BENCHMARK(BM_UiFrameVsItsBlits)->Unit(benchmark::kMicrosecond);

void BM_ListScrollsAndDraws(benchmark::State& state) {
  Toolkit toolkit(1, 1, static_cast<int>(state.range(0)));
  TSe_SelectText* list = toolkit.lists.front();
  TSe_ScrollButton* bar = list->ScrollBar;
  // The mouse over the list's third row: the focus frame and the hover fill are drawn too.
  const TPoint at = list->GetScreenPos();
  toolkit.input.SetMousePos(at.X + 40, at.Y + 50);
  for (auto _ : state) {
    if (bar->Position + bar->PageSize >= bar->Total) {
      bar->SetPosition(0);
    } else {
      bar->LineDown();
    }
    toolkit.Step();
    benchmark::ClobberMemory();
  }
  state.counters["rows"] = static_cast<double>(list->GetCount());
}
BENCHMARK(BM_ListScrollsAndDraws)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
