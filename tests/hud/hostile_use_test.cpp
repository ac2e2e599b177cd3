// The boxes, the closing prompt, the menus and the skin forms under hostile use: handlers that
// hide or ask again from inside a button, a question that times out into a new one, notice
// storms with broken double-byte text, speakers of nonsense sizes, skin lists that point out
// of the game folder, empty choosers and viewers.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "hud/DZ_WillCloseForm1.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "hud/TH_SkinForms.h"
#include "shell/DZ_Ctrl.h"
#include "ui/se_Editor.h"
#include "ui/se_SelectText.h"

namespace hostile_use_test {

namespace {

using testing_support::TempFolder;
using testing_support::UIHarness;

// The talk box hooks and the notice pointer are globals that outlive a test, and the hooks often
// capture a test's locals. The destructor body empties them before h is destroyed, so they are
// cleared while the windows still exist.
struct Screen {
  Screen() {
    h.AddSolidPicture("panel22", 332, 168, 0x404040);
    for (const char* name : {"btn_ok_1", "btn_cancel_1", "Btn_Close_1"}) {
      h.AddSolidPicture(name, 56, 60, 0x808080);
    }
    TalkBoxNeighbours = {};
  }
  ~Screen() {
    TalkBoxNeighbours = {};
    Re_TalkMsgFormPlus_1 = nullptr;
  }
  // Gives up after ten frames, so a box that never shows its text cannot hang the test.
  void Open(TSe_TalkMsgFormPlus& box) {
    for (int i = 0; i < 10 && !box.TextShown; ++i) h.Frame();
  }
  // Rounds up to whole frames: the loop runs while t is below ms, so the simulated time is ms or
  // up to one frame more.
  void FramesFor(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += UIHarness::kFrameMs) h.Frame();
  }

  UIHarness h;
};

// The box is hidden while its own OK click is still being handled. The third handler counts in
// hidden and must stay silent, both then and later.
TEST(HostileBox, HideFromInsideOkClosesTheBoxWithoutOnHide) {
  Screen s;
  auto& box = s.h.AddWindow<TSe_TalkMsgFormPlus>();
  int hidden = 0, ok = 0;
  box.ShowTimedQuestion(
      "q", 5000, true, false,
      [&] {
        ++ok;
        box.Hide();
      },
      [] {}, [&] { ++hidden; });
  s.Open(box);
  s.h.ClickOn(*box.OkButton);
  // Outlasts the 5000 ms of the question, so a time-out still armed after the hide would show up
  // in hidden.
  s.FramesFor(6000);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(hidden, 0);
  EXPECT_FALSE(box.Visible);
  EXPECT_FALSE(s.h.ui.ModalMode);
}

// The time-out handler asks the next question and hands itself on, so the box takes a new question
// while still finishing the old one. That finishing must not hide the new question or drop its
// handlers.
TEST(HostileBox, ATimeOutWhoseHandlerAsksAgainKeepsTheNewQuestion) {
  Screen s;
  auto& box = s.h.AddWindow<TSe_TalkMsgFormPlus>();
  int timeouts = 0, ok = 0;
  // Declared before it is assigned because the lambda names it. The capture is by reference, so
  // ask must outlive the frames that can call it.
  std::function<void()> ask;
  ask = [&] {
    ++timeouts;
    // Bounds the chain: the first two time-outs ask again, a third would not.
    if (timeouts < 3) {
      box.ShowTimedQuestion(
          "again", 500, false, false, [&] { ++ok; }, [] {}, ask);
    }
  };
  box.ShowTimedQuestion(
      "first", 500, false, false, [&] { ++ok; }, [] {}, ask);
  // 900 ms lies past the first time-out at 500 but before the second question could run out at
  // about 1000, so exactly one time-out is due.
  s.FramesFor(900);
  EXPECT_EQ(timeouts, 1);
  s.Open(box);
  ASSERT_TRUE(box.Visible);
  ASSERT_TRUE(box.OkButton->Visible);
  s.h.ClickOn(*box.OkButton);
  EXPECT_EQ(ok, 1);
  // Four times the length of the answered question, to show that the click also stopped its clock.
  s.FramesFor(2000);
  EXPECT_EQ(timeouts, 1);
}

// The handler frees the very box that is calling it. From then on box refers to a freed form, so
// the test reads only the global pointer.
TEST(HostileBox, AHandlerThatFreesTheBoxOnTimeOutLeavesNoGlobalBehind) {
  Screen s;
  auto& box = s.h.AddWindow<TSe_TalkMsgFormPlus>();
  Se_TalkMsgFormPlus = &box;
  box.ShowTimedQuestion(
      "bye", 300, true, false, [] {}, [] {}, [&] { s.h.ui.FreeForm(&box); });
  s.FramesFor(1500);
  EXPECT_EQ(Se_TalkMsgFormPlus, nullptr);
}

// Fifteen combinations of size and mode go through the same box, so what one speaker leaves behind
// also meets the next.
TEST(HostileBox, ASpeakerOfNonsenseSizeWithAChoiceListStaysDrawable) {
  Screen s;
  auto& box = s.h.AddWindow<TSe_TalkMsgFormPlus>();
  int drawn = 0;
  // Counts the calls so that the last expectation can tell that figures were really drawn and not
  // skipped for their sizes.
  TalkBoxNeighbours.DrawFigure = [&](const TTalkFigure&, TTalkFigureLook) { ++drawn; };
  TalkBoxNeighbours.NpcRecordByte = [](uint16_t, int) -> uint8_t { return 1; };
  for (const int32_t size : {INT32_MIN, -5000, 0, 1, INT32_MAX}) {
    for (const uint8_t mode : {uint8_t{0}, uint8_t{1}, uint8_t{255}}) {
      TTalkFigure figure;
      figure.Id = INT32_MAX;
      figure.HumanKind = 3;
      figure.Width = size;
      figure.Height = size;
      figure.Name = std::string(300, '\xA4');
      box.SetSpeaker(&figure, mode, 0);
      box.ShowSelectList(
          "who?", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng", false, false, [](int32_t) {}, [] {});
      s.FramesFor(200);
      EXPECT_GE(box.ChoiceList->Width, 0) << size;
      EXPECT_GE(box.ListPanel->Width, 0) << size;
    }
  }
  EXPECT_GT(drawn, 0);
}

TEST(HostileBox, PlayTalkVoiceWithNonsenseNumbersOnlyAsksThePacks) {
  Screen s;
  auto& box = s.h.AddWindow<TSe_TalkMsgFormPlus>();
  std::vector<std::string> asked;
  // Notes the clip name and answers no, so no pack ever offers a clip and VoiceClip has to end
  // empty.
  TalkBoxNeighbours.VoicePackHas = [&](int, const std::string& clip) {
    asked.push_back(clip);
    return false;
  };
  TalkBoxNeighbours.PlayVoice = [](const std::string&) {};
  TalkBoxNeighbours.RoleModelIndex = [](uint8_t, uint8_t) { return INT32_MIN; };
  TalkBoxNeighbours.NpcVoiceNumber = [](uint16_t) { return -7; };
  TTalkFigure figure;
  figure.Id = -3;
  figure.HumanKind = 1;
  box.SetSpeaker(&figure, 0, 0);
  box.PlayTalkVoice(INT32_MIN, 255);
  figure.HumanKind = 3;
  box.SetSpeaker(&figure, 0, 0);
  box.PlayTalkVoice(-1, 0);
  for (const std::string& clip : asked) {
    // A clip name is built from numbers such as -7 and INT32_MIN; a slash or backslash in it could
    // lead to another folder.
    EXPECT_EQ(clip.find_first_of("/\\"), std::string::npos) << clip;
  }
  EXPECT_TRUE(box.VoiceClip.empty());
}

TEST(HostileNotice, AStormOfBrokenDoubleByteNoticesKeepsFiveWholeLines) {
  Screen s;
  auto& box = s.h.AddWindow<TRe_TalkMsgFormPlus_1>();
  Re_TalkMsgFormPlus_1 = &box;
  // The whole storm falls inside one frame, so no line can expire between two notices and the
  // limit alone must hold the count down.
  s.h.Frame([&] {
    for (int i = 0; i < 5000; ++i) {
      // Lengths run from 0 to 299 bytes before the lone lead byte, so some texts are empty but for
      // that byte.
      std::string text(static_cast<size_t>(i % 300), 'a');
      text += '\xA4';  // a lead byte with nothing after it
      if (i % 7 == 0) text += "\r\xF9\r";
      ShowSystemNotice(text, i % 3 == 0 ? -1 : 1 + i % 400);
    }
  });
  EXPECT_LE(box.LineCount, TRe_TalkMsgFormPlus_1::kMaxLines);
  // Lines are numbered from 1, so the loop includes LineCount itself.
  for (int i = 1; i <= box.LineCount; ++i) {
    EXPECT_LE(box.NoticeLines[static_cast<size_t>(i)].Text.size(),
              TRe_TalkMsgFormPlus_1::kMaxTextBytes);
  }
  // Notices given -1 must go away as well, not only those with a positive number.
  s.FramesFor(3000);
  EXPECT_EQ(box.LineCount, 0);
  EXPECT_FALSE(box.Visible);
}

// The hooks are called in awkward orders: twice while shown, again between leaving and the end of
// the close, and once the form is freed.
TEST(HostilePrompt, ShownTwiceDuringItsCloseAndAfterItIsGone) {
  Screen s;
  s.h.AddSolidPicture("btn_module_1", 30, 30, 0x808080);
  TFCtrl ctrl;
  FCtrl = &ctrl;
  auto& prompt = s.h.AddWindow<TDZ_WillCloseForm1>();
  DZ_WillCloseForm1 = &prompt;
  TTransportHooks hooks;
  ConnectClosingPrompt(hooks);
  int closes = 0;
  ClosingPromptNeighbours.CloseMainForm = [&] { ++closes; };
  std::string broken(100000, 'x');
  broken += '\xA4';
  hooks.ShowClosingPrompt(broken, true);
  hooks.ShowClosingPrompt("again", true);
  EXPECT_TRUE(hooks.ClosingPromptVisible());
  prompt.LeaveClick();
  prompt.LeaveClick();
  // Asked for after LeaveClick but before EndClick. The close already under way must still reach
  // CloseMainForm exactly once.
  hooks.ShowClosingPrompt("during the close", false);
  prompt.EndClick();
  s.FramesFor(500);
  EXPECT_EQ(closes, 1);
  // The global is reset by hand after the form is freed; the hooks then have to cope with a null
  // prompt.
  s.h.ui.FreeForm(&prompt);
  DZ_WillCloseForm1 = nullptr;
  s.h.Frame();
  EXPECT_FALSE(hooks.ClosingPromptVisible());
  hooks.ShowClosingPrompt("nobody there", true);
  hooks.SetClosingButtons({});
  // The hook captures closes and FCtrl points at ctrl, both locals, so they are reset before the
  // test returns.
  ClosingPromptNeighbours = {};
  FCtrl = nullptr;
}

TEST(HostileMenus, OpenedAndClosedInTheSameFrame) {
  Screen s;
  auto& column = s.h.AddWindow<TBK_GamePlatform>();
  for (int i = 0; i < 50; ++i) {
    // The mouse enters and leaves within one frame, and every third round it enters again, so the
    // slide is turned round before it has moved.
    s.h.Frame([&] {
      column.TrackMouse(790, 300);
      column.TrackMouse(10, 10);
      if (i % 3 == 0) column.TrackMouse(790, 300);
    });
    for (TSe_Button* b : column.Buttons) {
      EXPECT_GE(b->Left, TBK_GamePlatform::kShownLeft);
      EXPECT_LE(b->Left, TBK_GamePlatform::kHiddenLeft);
    }
  }
}

// A record is three lines: name, colour and folder. The last two share the one allowed folder, yet
// a single row with colour 0xFFFF, which is -1 in sixteen bits, is expected.
TEST(HostileSkins, FoldersOutsideTheGameFolderGiveNoRow) {
  TempFolder folder{true};
  folder.Write("menu/skins/ok/a.bmp", "x");
  folder.Write("menu/skins/Skins.Flst",
               "up\r\n1\r\n..\\\r\n"
               "upper\r\n1\r\nmenu\\..\\..\\..\\\r\n"
               "abs\r\n1\r\n/etc\r\n"
               "drive\r\n1\r\nC:\\Windows\\\r\n"
               "unc\r\n1\r\n\\\\server\\share\\\r\n"
               "neg\r\n-1\r\nmenu\\skins\\ok\\\r\n"
               "big\r\n$FFFFFFFFFFFFFFFFFFFF\r\nmenu\\skins\\ok\\\r\n");
  UIHarness h;
  auto& chooser = h.AddWindow<TSe_SkinSelectForm>();
  ASSERT_TRUE(chooser.LoadSkinList("menu\\skins\\Skins.Flst"));
  EXPECT_EQ(chooser.SkinFolders, std::vector<std::string>{"menu\\skins\\ok\\"});
  EXPECT_EQ(chooser.SkinColours, std::vector<uint16_t>{0xFFFF});
}

// No skin list is loaded, so no row number is valid, 0 and 1 included, and CurrentSkin must stay
// 0.
TEST(HostileSkins, AnEmptyChooserAndAViewerOfNonsenseLooksDoNothingHarmful) {
  UIHarness h;
  auto& chooser = h.AddWindow<TSe_SkinSelectForm>();
  chooser.Arrange();
  chooser.Show();
  for (const int32_t row : {INT32_MIN, -1, 0, 1, INT32_MAX}) {
    chooser.SelectSkin(row);
    chooser.SelectSkinRow(row);
  }
  h.Frame();
  h.LeftClick(chooser.Left + 70, chooser.Top + 70);
  h.Frame();
  EXPECT_EQ(chooser.CurrentSkin, 0);

  auto& viewer = h.AddWindow<TTH_SHowHumInfoForm>();
  TPlayer player;
  player.BodyType = 200;
  player.HeadLook = 255;
  // The viewer reads a player with looks far out of range. The pointer goes to a local, so it is
  // set back to null at the end.
  g_Player = &player;
  viewer.Show();
  // More steps than needed in both directions, so paging meets the first and the last group
  // whether it stops there or wraps.
  for (int i = 0; i < 30; ++i) viewer.PrevPage();
  for (int i = 0; i < 60; ++i) viewer.NextPage();
  EXPECT_GE(viewer.Group, 1);
  EXPECT_LE(viewer.Group, 4);
  EXPECT_LT(viewer.Page, TTH_SHowHumInfoForm::PageCount(viewer.Group));
  h.Frame();
  viewer.Hide();
  g_Player = nullptr;
}

}  // namespace

}  // namespace hostile_use_test
