// The notice boxes: up to five timed lines, each leaving on its own time, multi-line notices,
// the cut of long texts, the place under an open speaker box, and the shared notice entries.
#include "hud/Se_TalkMsgFormPlus.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "characters/FigureNeighbours.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "graphics/se_DrawNumber.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "world/MapNeighbours.h"

namespace notice_box_test {

namespace {

using testing_support::UIHarness;

// The talk boxes' install for the life of a test: it fills the notices', the figures' and the
// boxes' seams and adds reset and scene-entry steps; all are put back however the test
// ends, so that a later test of the process meets none of them.
struct TalkBoxesInstalled {
  TalkBoxesInstalled() {
    ClearLoaderMakers();
    InstallTalkBoxes();
  }
  ~TalkBoxesInstalled() { ClearLoaderMakers(); }
  testing_support::ScopedGlobal<TFigureNeighbours> figureSeam{FigureNeighbours};
  testing_support::ScopedGlobal<TMapNeighbours> mapSeam{MapNeighbours};
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeSeam{NoticeNeighbours};
  testing_support::ScopedGlobal<TTalkBoxNeighbours> talkSeam{TalkBoxNeighbours};
  testing_support::ScopedGlobal<TFlowSteps<TResetStep>> resetSteps{ResetSteps};
  testing_support::ScopedGlobal<TFlowStepTables> flowSteps{FlowSteps};
};

struct NoticeScreen {
  NoticeScreen() { TalkBoxNeighbours = {}; }
  ~NoticeScreen() {
    Se_TalkMsgFormPlus = nullptr;
    TalkBoxNeighbours = {};
  }
  void FramesFor(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += UIHarness::kFrameMs) h.Frame();
  }
  std::vector<std::string> Held(const TRe_TalkMsgFormPlus_1& box) const {
    return testing_support::NoticeTexts(box);
  }

  UIHarness h;
  TRe_TalkMsgFormPlus_1& box = h.AddWindow<TRe_TalkMsgFormPlus_1>();
};

TEST(NoticeBox, FiveNoticesStackAndASixthDropsTheOldest) {
  NoticeScreen s;
  for (int i = 1; i <= 5; ++i) {
    s.h.Frame([&] { s.box.ShowMessage("line" + std::to_string(i), 2000, false, false); });
    s.FramesFor(100);
  }
  EXPECT_EQ(s.box.Lines, (std::vector<std::string>{"line1", "line2", "line3", "line4", "line5"}));
  s.box.ShowMessage("line6", 2000, false, false);
  EXPECT_EQ(s.box.Lines, (std::vector<std::string>{"line2", "line3", "line4", "line5", "line6"}));
  EXPECT_EQ(s.box.LineCount, 5);
}

TEST(NoticeBox, EachLineLeavesOnItsOwnTimeAndTheLastWithTheBox) {
  NoticeScreen s;
  s.h.Frame([&] { s.box.ShowMessage("short", 1000, false, false); });
  s.h.Frame([&] { s.box.ShowMessage("long", 5000, false, false); });
  EXPECT_EQ(s.box.Lines.size(), 2u);
  const int32_t twoLinesHigh = s.box.FullHeight;
  s.FramesFor(1100);
  EXPECT_EQ(s.box.Lines, (std::vector<std::string>{"long"}));
  EXPECT_EQ(s.box.FullHeight, twoLinesHigh - 15);
  EXPECT_TRUE(s.box.Visible);
  s.FramesFor(3700);
  EXPECT_TRUE(s.box.Visible);
  s.FramesFor(600);
  EXPECT_FALSE(s.box.Visible);
  s.h.Frame();
  EXPECT_EQ(s.box.LineCount, 0);
}

TEST(NoticeBox, AMultiLineNoticeReplacesTheHeldLines) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> held;
  };
  const std::vector<Case> cases = {
      {"three lines", "a\rb\rc", {"a", "b", "c"}},
      {"seven lines show 2 to 6", "1\r2\r3\r4\r5\r6\r7", {"2", "3", "4", "5", "6"}},
      {"six lines show the first five", "1\r2\r3\r4\r5\r6", {"1", "2", "3", "4", "5"}},
      {"a final return is no break", "x\r", {"x\r"}},
  };
  for (const Case& c : cases) {
    NoticeScreen s;
    s.box.ShowMessage("old1", 3000, false, false);
    s.box.ShowMessage("old2", 3000, false, false);
    s.box.ShowMessage(c.text, 3000, false, false);
    if (c.held.size() == 1) {
      // A single line joins the held ones.
      EXPECT_EQ(s.Held(s.box), (std::vector<std::string>{"old1", "old2", c.held[0]})) << c.what;
      EXPECT_EQ(s.box.Lines.size(), 3u) << c.what;
    } else {
      EXPECT_EQ(s.Held(s.box), c.held) << c.what;
      EXPECT_EQ(s.box.Lines, c.held) << c.what;
    }
  }
}

TEST(NoticeBox, ALongNoticeIsCutOnACharacterBoundary) {
  NoticeScreen s;
  // Two bytes, then double-byte characters: byte 255 is the lead byte of one.
  std::string text = "xx";
  while (text.size() < 300) text += "字"_b5;
  s.box.ShowMessage(text, 2000, false, false);
  const std::string& held = s.box.NoticeLines[1].Text;
  EXPECT_EQ(held, text.substr(0, 254));
}

TEST(NoticeBox, AHugeNoticeOfManyLinesKeepsFive) {
  NoticeScreen s;
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "x\r";
  text += "last";
  s.box.ShowMessage(text, 2000, false, false);
  EXPECT_EQ(s.box.LineCount, 5);
  EXPECT_EQ(s.box.Lines.back(), "x");
}

TEST(NoticeBox, AWrappedNoticeIsShownWholeAfterAnOlderOneLeaves) {
  NoticeScreen s;
  const std::string wide(50, 'w');
  s.h.Frame([&] { s.box.ShowMessage("gone soon", 500, false, false); });
  s.h.Frame([&] { s.box.ShowMessage(wide, 4000, false, false); });
  s.h.Frame([&] { s.box.ShowMessage("last", 4000, false, false); });
  ASSERT_EQ(s.box.Lines.size(), 4u);
  s.FramesFor(700);
  EXPECT_EQ(s.box.Lines, (std::vector<std::string>{wide.substr(0, 32), wide.substr(32), "last"}));
}

TEST(NoticeBox, TheSystemBoxSitsUnderAnOpenSpeakerBoxTheMidScreenOneStays) {
  NoticeScreen s;
  auto& mid = s.h.AddWindow<TRe_TalkMsgFormPlus_2>();
  auto& speaker = s.h.AddWindow<TSe_TalkMsgFormPlus>();
  Se_TalkMsgFormPlus = &speaker;
  speaker.ShowMessage("a speaker talks", 0, false, false);
  s.box.ShowMessage("note", 0, false, false);
  mid.ShowMessage("mid", 0, false, false);
  s.FramesFor(300);
  EXPECT_EQ(s.box.Top, speaker.Top + speaker.Height + 10);
  EXPECT_EQ(mid.Top, 250);
}

// Once open, the notice is drawn in yellow over the box's skin, with the real glyphs, and
// stays until the box closes.
TEST(NoticeBox, TheNoticeShowsOverItsSkin) {
  UIHarness h;
  h.UseRenderedFont();
  constexpr uint32_t kSkin = 0x400040;
  h.AddSolidPicture("panel22", 332, 168, kSkin);
  auto& box = h.AddWindow<TRe_TalkMsgFormPlus_1>();
  const auto yellowShown = [&] {
    h.ClearScreen(0);
    h.Frame();
    return h.CountPixels(box.GetScreenRect(), TSe_ShortMsgPanel::kYellow);
  };
  h.Frame([&] { box.ShowMessage("請輸入名字"_b5, 2000, false, false); });
  for (int i = 0; i < 5; ++i) h.Frame();
  ASSERT_TRUE(box.TextShown);
  EXPECT_GT(yellowShown(), 100);
  EXPECT_GT(h.CountPixels(box.GetScreenRect(), UIHarness::PixelOf(kSkin)), 0);
  for (uint32_t t = 0; t < 1800; t += UIHarness::kFrameMs) EXPECT_GT(yellowShown(), 100) << t;
}

TEST(NoticeBox, TheSharedNoticesGoToTheirBoxes) {
  const TalkBoxesInstalled installed;
  UIHarness h;
  testing_support::ScopedGlobal useUi(UIHandler, &h.ui);
  for (const char* name : {"TRe_TalkMsgFormPlus_1", "TRe_TalkMsgFormPlus_2"}) {
    const TLoaderMaker* maker = FindLoaderMaker(name);
    ASSERT_NE(maker, nullptr) << name;
    h.ui.AddForm(maker->Make(TLoaderSlot{}));
  }
  ASSERT_NE(Re_TalkMsgFormPlus_1, nullptr);
  ASSERT_NE(Re_TalkMsgFormPlus_2, nullptr);
  ASSERT_TRUE(NoticeNeighbours.System);
  SystemNotice("禁止使用該功能"_b5, 2000);
  EXPECT_EQ(Re_TalkMsgFormPlus_1->Lines, (std::vector<std::string>{"禁止使用該功能"_b5}));
  // Every folder's refusals take the same way; a duration past the box's range is held at
  // its largest, not turned into an untimed one.
  SystemNotice("距離太遠"_b5, int64_t{1} << 40);
  EXPECT_EQ(Re_TalkMsgFormPlus_1->Lines.back(), "距離太遠"_b5);
  EXPECT_TRUE(Re_TalkMsgFormPlus_1->Visible);
  // The mid-screen notice has a box of its own.
  MidNotice("得到1個"_b5, 1500);
  EXPECT_EQ(Re_TalkMsgFormPlus_2->Lines, (std::vector<std::string>{"得到1個"_b5}));
  EXPECT_EQ(Re_TalkMsgFormPlus_1->Lines.back(), "距離太遠"_b5);
  HideSystemNotice();
  EXPECT_FALSE(Re_TalkMsgFormPlus_1->Visible);
  EXPECT_TRUE(Re_TalkMsgFormPlus_2->Visible);
  useUi.Restore();
  h.ui.FreeAll();
  EXPECT_EQ(Re_TalkMsgFormPlus_1, nullptr);
}

TEST(TalkBoxLoader, TheThirteenGlobalsInTheLoadersOrder) {
  const TalkBoxesInstalled installed;
  UIHarness h;
  std::vector<TSe_TalkMsgFormPlus*> made;
  std::map<std::string_view, int> occurrences;
  for (const TLoaderWindow& entry : LoaderWindows()) {
    const TLoaderMaker* maker = FindLoaderMaker(entry.ClassName);
    const int occurrence = occurrences[entry.ClassName]++;
    if (maker == nullptr) continue;
    for (int i = 0; i < entry.Instances; ++i) {
      TSe_Owned<> window = maker->Make(TLoaderSlot{&entry, i, occurrence});
      made.push_back(static_cast<TSe_TalkMsgFormPlus*>(window.get()));
      h.ui.AddForm(std::move(window));
    }
  }
  const std::vector<TSe_TalkMsgFormPlus*> globals = {
      Re_TalkMsgFormPlus_1, Re_TalkMsgFormPlus_2, UtensilTalkMsgForm, GameTalkMsgForm,
      ServiceTalkMsgForm,   PkTalkMsgForm,        AskTalkMsgForm,     SpareTalkMsgForm,
      QuitTalkMsgForm,      ContractTalkMsgForm,  Se_TalkMsgFormPlus, HL_TalkMsgFormPlus_1,
      HL_TalkMsgFormPlus_2};
  EXPECT_EQ(made, globals);
  for (size_t i = 0; i < globals.size(); ++i) {
    EXPECT_EQ(globals[i]->DialogueModeOnShow, i >= 10) << i;
  }
  h.ui.FreeAll();
  EXPECT_EQ(Se_TalkMsgFormPlus, nullptr);
  EXPECT_EQ(QuitTalkMsgForm, nullptr);
}

TEST(TalkBoxVariants, TheMaidBoxShowsNoCloseAndThePromptItsCountdown) {
  UIHarness h;
  auto& maid = h.AddWindow<THL_TalkMsgFormPlus_1>();
  auto& prompt = h.AddWindow<THL_TalkMsgFormPlus_2>();
  HL_TalkMsgFormPlus_1 = &maid;
  HL_TalkMsgFormPlus_2 = &prompt;
  // The countdown's strip: every digit's cell in a colour of its own, 20 x 27 like the
  // style it is drawn in.
  std::vector<uint32_t> digits;
  for (uint32_t digit = 0; digit < 10; ++digit)
    digits.insert(digits.end(), 20 * 27, 0x102030 + digit * 0x100010);
  h.AddPicture("Num_White5_1", 20, 270, digits);
  LoadNumberStrips();
  maid.ShowSelectList(
      "?", "a\r\nb", false, false, [](int32_t) {}, [] {});
  prompt.ShowSelectList(
      "?", "a\r\nb", false, false, [](int32_t) {}, [] {});
  int chosen = -1;
  prompt.OnSelect = [&](int32_t row) { chosen = row; };
  EXPECT_EQ(prompt.FullTop, 10);
  prompt.Countdown = 9;
  for (int i = 0; i < 6; ++i) h.Frame();
  EXPECT_FALSE(maid.CloseButton->Visible);
  EXPECT_FALSE(prompt.CloseButton->Visible);
  // The 9 centred on the box, 33 pixels above its bottom.
  const TPoint at = prompt.GetScreenPos();
  const TRect nine = Bounds(at.X + prompt.Width / 2 - 10, at.Y + prompt.FullHeight - 33, 20, 27);
  EXPECT_EQ(h.CountPixels(nine, UIHarness::PixelOf(0x102030 + 9 * 0x100010)), 20 * 27);
  // The prompt's list takes no answer.
  prompt.ListClick(1);
  EXPECT_EQ(chosen, -1);
  TalkBoxNeighbours = {};
}

}  // namespace

}  // namespace notice_box_test
