// The message and question box: questions and their handlers, the buttons and the choice
// list, the size rules, the speaker's effect on the size, the dialogue mode, the voice clip
// lookup in the two packs, the talk-box skins and the message-skin file.
#include "hud/Se_TalkMsgFormPlus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "graphics/CY_WMG.h"
#include "picwriters/pic_writers.h"
#include "platform/files.h"
#include "shell/DZ_GameGlobals.h"
#include "support/big5_literal.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_SelectText.h"

namespace talk_box_test {

namespace {

using testing_support::UIHarness;

constexpr uint16_t kEsc = 27;

// A box on the harness, with pictures for its skin and buttons, the shared globals cleared.
struct BoxScreen {
  // Both small skins have the same size, so tests tell them apart by picture index. The wide
  // costume skin is left out here and added by the one test that needs it.
  BoxScreen() {
    h.AddSolidPicture("panel22", 332, 168, 0x404040);
    h.AddSolidPicture("Form_Talk_3", 332, 168, 0x406040);
    for (const char* name : {"btn_ok_1", "btn_cancel_1", "Btn_Close_1"}) {
      h.AddSolidPicture(name, 56, 60, 0x808080);
    }
    TalkBoxNeighbours = {};
  }
  // The callbacks often capture a test's local variables, so they must not outlive the test.
  ~BoxScreen() { TalkBoxNeighbours = {}; }

  template <class T = TSe_TalkMsgFormPlus>
  T& Box() {
    // Each call adds another window to the harness, so a test can have two boxes side by side.
    return h.AddWindow<T>();
  }
  void Open(TSe_TalkMsgFormPlus& box) {
    // Stops as soon as the text is shown. The limit of ten frames keeps a box that never opens
    // from hanging the test; the checks after it then fail.
    for (int i = 0; i < 10 && !box.TextShown; ++i) h.Frame();
  }
  void FramesFor(uint32_t ms) {
    // Runs whole frames until at least the asked time is covered, so the time is rounded up to a
    // full frame.
    for (uint32_t t = 0; t < ms; t += UIHarness::kFrameMs) h.Frame();
  }

  UIHarness h;
};

// The first question is replaced while it is still unanswered. Its two handlers are dropped
// without being called, and the click reaches the second question's Cancel alone.
TEST(TalkBoxQuestion, ANewQuestionDropsTheOldHandlersUnrun) {
  BoxScreen s;
  auto& box = s.Box();
  std::vector<std::string> ran;
  box.ShowQuestion(
      "first?", false, false, [&] { ran.push_back("ok1"); }, [&] { ran.push_back("cancel1"); });
  s.Open(box);
  box.ShowQuestion(
      "second?", false, false, [&] { ran.push_back("ok2"); }, [&] { ran.push_back("cancel2"); });
  s.Open(box);
  EXPECT_TRUE(box.OkButton->Visible);
  s.h.ClickOn(*box.CancelButton);
  EXPECT_EQ(ran, (std::vector<std::string>{"cancel2"}));
}

TEST(TalkBoxQuestion, ATimedOutQuestionRunsOnlyOnHide) {
  BoxScreen s;
  auto& box = s.Box();
  std::vector<std::string> ran;
  box.ShowTimedQuestion(
      "quick?", 1000, false, false, [&] { ran.push_back("ok"); }, [&] { ran.push_back("cancel"); },
      [&] { ran.push_back("hide"); });
  s.Open(box);
  // Covers the 1000 milliseconds of the question and leaves 500 for the box to close. Running out
  // of time counts neither as OK nor as Cancel.
  s.FramesFor(1500);
  EXPECT_FALSE(box.Visible);
  EXPECT_EQ(ran, (std::vector<std::string>{"hide"}));
}

TEST(TalkBoxQuestion, OkRunsOnOkOnceAndNeverOnHide) {
  BoxScreen s;
  auto& box = s.Box();
  int ok = 0, hide = 0;
  box.ShowTimedQuestion(
      "sure?", 5000, false, false, [&] { ++ok; }, [] {}, [&] { ++hide; });
  s.Open(box);
  s.h.ClickOn(*box.OkButton);
  // Gives the box time to close, so that a hide handler called at the end of closing would be
  // counted too.
  s.FramesFor(600);
  EXPECT_FALSE(box.Visible);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(hide, 0);
}

// The OK handler asks the next question on the same box while the first answer is still being
// handled. The box therefore must not clear its handlers or close itself after the handler
// returns, or the second question would be lost.
TEST(TalkBoxQuestion, AHandlerThatAsksAgainKeepsItsNewQuestion) {
  BoxScreen s;
  auto& box = s.Box();
  int second = 0;
  box.ShowQuestion(
      "one?", false, false,
      [&] {
        box.ShowQuestion(
            "two?", false, false, [&] { ++second; }, [] {});
      },
      [] {});
  s.Open(box);
  s.h.ClickOn(*box.OkButton);
  s.Open(box);
  ASSERT_TRUE(box.OkButton->Visible);
  s.h.ClickOn(*box.OkButton);
  EXPECT_EQ(second, 1);
}

// The handler frees the box while the box's own click code is still running, so nothing after the
// handler may count on the box. From here on the test uses box only for its address. Freeing is
// not hiding, so the hide handler stays uncalled.
TEST(TalkBoxQuestion, AHandlerThatFreesItsBoxReturnsThroughLiveMemory) {
  BoxScreen s;
  auto& box = s.Box();
  int hidden = 0;
  box.ShowTimedQuestion(
      "free me", 5000, true, false, [&] { s.h.ui.FreeForm(&box); }, [] {}, [&] { ++hidden; });
  s.Open(box);
  s.h.ClickOn(*box.OkButton);
  s.FramesFor(300);
  EXPECT_FALSE(s.h.ui.IsRegistered(&box));
  EXPECT_EQ(hidden, 0);
}

TEST(TalkBoxQuestion, EscRunsOnCloseOnlyWithACloseButton) {
  BoxScreen s;
  auto& box = s.Box();
  int closed = 0, cancelled = 0;
  box.ShowQuestion(
      "no close", false, false, [] {}, [&] { ++cancelled; });
  s.Open(box);
  uint16_t key = kEsc;
  box.KeyDown(key, 0);
  EXPECT_EQ(closed + cancelled, 0);
  // Lasting shows that the question was not even told to close: it still waits for an answer.
  EXPECT_TRUE(box.Lasting);

  box.ShowQuestionWithClose(
      "with close", false, false, [] {}, [&] { ++cancelled; }, [&] { ++closed; });
  s.Open(box);
  box.KeyDown(key, 0);
  EXPECT_EQ(closed, 1);
  // Esc gives the Close answer, which is separate from Cancel.
  EXPECT_EQ(cancelled, 0);
}

// Esc as the registry gives it to the topmost box: a question stays up and waits for its
// answer unless it has a Close button, whose answer Esc gives; a plain message closes as
// its end closes it, telling whoever waits for that and ending the modal state.
TEST(TalkBoxQuestion, EscOnTheTopBoxAnswersOnlyWithAClosePath) {
  // One way to open a box, with what Esc must do to it: whether the box stays and which handlers
  // run, in order.
  struct Case {
    const char* what;
    std::function<void(TSe_TalkMsgFormPlus&, std::vector<std::string>&)> show;
    bool staysUp;
    std::vector<std::string> ran;
  };
  const auto note = [](std::vector<std::string>& ran, const char* what) {
    // The list is captured by reference, so each handler writes into the list of the case that is
    // running.
    return [&ran, what] { ran.push_back(what); };
  };
  const Case cases[] = {
      {"question",
       [&](TSe_TalkMsgFormPlus& b, std::vector<std::string>& ran) {
         b.ShowQuestion("?", false, false, note(ran, "ok"), note(ran, "cancel"));
       },
       true,
       {}},
      {"timed question",
       [&](TSe_TalkMsgFormPlus& b, std::vector<std::string>& ran) {
         b.ShowTimedQuestion("?", 60000, false, false, note(ran, "ok"), note(ran, "cancel"),
                             note(ran, "hide"));
       },
       true,
       {}},
      {"list without close",
       [&](TSe_TalkMsgFormPlus& b, std::vector<std::string>& ran) {
         b.ShowSelectListNoClose("?", "a\rb", false, false,
                                 [&ran](int) { ran.push_back("select"); });
       },
       true,
       {}},
      {"question with close",
       [&](TSe_TalkMsgFormPlus& b, std::vector<std::string>& ran) {
         b.ShowQuestionWithClose("?", false, false, note(ran, "ok"), note(ran, "cancel"),
                                 note(ran, "close"));
       },
       false,
       {"close"}},
      {"list with close",
       [&](TSe_TalkMsgFormPlus& b, std::vector<std::string>& ran) {
         b.ShowSelectList(
             "?", "a\rb", false, false, [&ran](int) { ran.push_back("select"); },
             note(ran, "close"));
       },
       false,
       {"close"}},
      {"modal message waited for",
       [&](TSe_TalkMsgFormPlus& b, std::vector<std::string>& ran) {
         b.ShowMessageThen("!", 0, note(ran, "closed"), true, false);
       },
       false,
       {"closed"}},
  };
  for (const Case& c : cases) {
    // A fresh screen for each case, because the sounds are counted from zero and the modal state
    // is shared by all windows of a harness.
    BoxScreen s;
    auto& box = s.Box();
    std::vector<std::string> ran;
    c.show(box, ran);
    s.Open(box);
    // Goes through the window registry instead of calling KeyDown on the box, so finding the
    // topmost window is tested as well.
    s.h.ui.CloseTopWindow();
    // Closing takes some frames, and Visible turns false only at its end.
    s.FramesFor(600);
    EXPECT_EQ(box.Visible, c.staysUp) << c.what;
    EXPECT_EQ(box.Lasting, c.staysUp) << c.what;
    EXPECT_EQ(ran, c.ran) << c.what;
    // A box that closes makes one sound; an Esc that changes nothing is silent.
    EXPECT_EQ(s.h.sounds.size(), c.staysUp ? 0u : 1u) << c.what;
    EXPECT_EQ(s.h.ui.ModalPanel, nullptr) << c.what;
  }
}

TEST(TalkBoxQuestion, ButtonsAppearOnlyOnceTheBoxIsFullyOpen) {
  BoxScreen s;
  auto& box = s.Box();
  box.ShowQuestion(
      "wait", false, false, [] {}, [] {});
  // No frame has run since the question was shown, so the box is still opening and its buttons
  // cannot be pressed yet.
  EXPECT_FALSE(box.OkButton->Visible);
  EXPECT_FALSE(box.CancelButton->Visible);
  s.Open(box);
  EXPECT_TRUE(box.OkButton->Visible);
  EXPECT_TRUE(box.CancelButton->Visible);
  // These two belong to other kinds of box and must stay hidden for a plain question, also after
  // it has opened.
  EXPECT_FALSE(box.SecondOkButton->Visible);
  EXPECT_FALSE(box.CloseButton->Visible);
}

// Five rows fit without scrolling. A sixth does not make the panel taller, 110 against 112, but
// brings the scroll bar.
TEST(TalkBoxChoices, FiveRowsHaveNoBarSixHaveOne) {
  struct Case {
    int rows;
    int32_t panelHeight;
    bool bar;
  };
  for (const Case c : {Case{5, 112, false}, Case{6, 110, true}}) {
    BoxScreen s;
    auto& box = s.Box();
    std::string items;
    // The last row ends with a line break as well. It must not count as one more empty row, or
    // five rows would already get the bar.
    for (int i = 0; i < c.rows; ++i) items += "row" + std::to_string(i) + "\r\n";
    int chosen = -1;
    box.ShowSelectList(
        "pick", items, false, false, [&](int32_t row) { chosen = row; }, [] {});
    s.Open(box);
    EXPECT_EQ(box.ListPanel->Height, c.panelHeight) << c.rows;
    EXPECT_EQ(box.ScrollBar->Visible, c.bar) << c.rows;
    EXPECT_TRUE(box.CloseButton->Visible);
    // The handler gets the row that was clicked, and the list is gone at once, without waiting for
    // a frame.
    box.ListClick(2);
    EXPECT_EQ(chosen, 2);
    EXPECT_FALSE(box.ListPanel->Visible);
  }
}

TEST(TalkBoxPress, APressClosesAPlainMessageButNotAQuestion) {
  BoxScreen s;
  auto& box = s.Box();
  box.ShowMessage("plain", 0, false, false);
  s.Open(box);
  box.MouseDown(ssLeft, box.GetCentreX(), box.GetCentreY());
  // The press ends the message at once, though the box itself may still need frames to close.
  EXPECT_FALSE(box.Lasting);

  box.ShowQuestion(
      "asked", false, false, [] {}, [] {});
  s.Open(box);
  box.MouseDown(ssLeft, box.GetCentreX(), box.GetCentreY());
  // For a question the release is tried too, so neither half of a click beside the buttons ends
  // it.
  box.MouseUp(ssLeft, box.GetCentreX(), box.GetCentreY());
  EXPECT_TRUE(box.Lasting);
}

TEST(TalkBoxSize, AOneLineMessageIsEightPixelsACharacterAndWrapsAt32) {
  BoxScreen s;
  auto& box = s.Box();
  box.ShowMessage("0123456789", 0, false, false);
  // Ten characters of 8 pixels, the two side margins of 50 and 10 more make 190. The full size is
  // known as soon as the message is set, before any frame.
  EXPECT_EQ(box.FullWidth, 10 * 8 + 50 + 50 + 10);
  EXPECT_EQ(box.FullHeight, 15 + 31 + 31 + 4 + 5);
  box.ShowMessage(std::string(40, 'x'), 0, false, false);
  ASSERT_EQ(box.Lines.size(), 2u);
  // Of the 40 characters 32 fill the first line and the other 8 go to the second.
  EXPECT_EQ(box.Lines[0].size(), 32u);
}

TEST(TalkBoxSize, APortraitAndAnNpcRecordGrowTheBox) {
  BoxScreen s;
  auto& box = s.Box();
  TalkBoxNeighbours.NpcPortraitWord = [](uint16_t) -> uint16_t { return 7; };
  uint8_t byte87 = 0;
  // byte87 is captured by reference, so changing the variable later changes the record without
  // installing the callback again.
  TalkBoxNeighbours.NpcRecordByte = [&](uint16_t, int offset) -> uint8_t {
    return offset == 87 ? byte87 : 0;
  };
  TTalkFigure npc;
  npc.Id = 5012;
  npc.HumanKind = 3;
  npc.Width = 60;
  npc.Height = 90;
  box.SetSpeaker(&npc, 1, 0);
  box.ShowMessage("hello", 0, false, false);
  // With a portrait the height is 156 + 5 = 161 whatever the short text needs, and the width grows
  // by 120 to 270.
  EXPECT_EQ(box.FullHeight, 156 + 5);
  EXPECT_EQ(box.FullWidth, 5 * 8 + 50 + 50 + 10 + 120);

  byte87 = 1;
  box.SetSpeaker(&npc, 1, 0);
  box.ShowMessage("hello", 0, false, false);
  // The record's byte 87 adds 68 to the height, which makes 229.
  EXPECT_EQ(box.FullHeight, 156 + 68 + 5);

  // A small figure: at least its height + 70, and its width + 30 wider.
  byte87 = 0;
  box.SetSpeaker(&npc, 0, 0);
  box.ShowMessage("hello", 0, false, false);
  EXPECT_EQ(box.FullHeight, 90 + 70 + 5);
  EXPECT_EQ(box.FullWidth, 5 * 8 + 50 + 50 + 10 + 90);
}

// The dialogue mode is one flag shared by all boxes of the harness and is not counted for each
// box. Showing the second, non-modal box leaves it on, but hiding that box turns it off although
// the speaker's box was never hidden.
TEST(TalkBoxDialogueMode, HideOfAnyBoxEndsIt) {
  BoxScreen s;
  auto& speaker = s.Box();
  auto& other = s.Box();
  other.SetModal(false);
  speaker.ShowMessage("talk", 0, false, false);
  EXPECT_TRUE(s.h.ui.ModalMode);
  other.ShowMessage("note", 0, false, false);
  EXPECT_TRUE(s.h.ui.ModalMode);
  other.Hide();
  EXPECT_FALSE(s.h.ui.ModalMode);
}

// Two packs in memory, as the pack writer makes them.
std::unique_ptr<TCY_WmgData> PackOf(const std::vector<std::string>& names) {
  std::vector<picwriters::Member> members;
  for (const std::string& name : names) members.push_back({name, std::string(64, 'x')});
  // The stream ends with this function while the pack is handed out, so the pack must not need it
  // afterwards. An empty name list gives a pack without members, which some cases below use.
  std::istringstream in(picwriters::MakePack(members));
  const auto size = static_cast<uint64_t>(in.str().size());
  return TCY_WmgData::FromStream(in, size, "pack");
}

// The names in each of the two packs and the clip that must be played; an empty name stands for
// silence.
struct VoiceCase {
  const char* what;
  std::vector<std::string> odd;
  std::vector<std::string> odd01;
  std::string played;
};

TEST(TalkBoxVoice, TheSpeakersClipFirstThenThePlainOneThenSilence) {
  // The speaker's own clip has 1004 in its name and the plain one does not. The second case fixes
  // the order of the search: the own clip in the second pack wins over the plain clip in the
  // first, so both packs are searched for one name before the other is tried.
  const std::vector<VoiceCase> cases = {
      {"own clip in odd.dat", {"123b_1004.ogg", "123b.ogg"}, {}, "123b_1004.ogg"},
      {"own clip in odd_d01.dat", {"123b.ogg"}, {"123b_1004.ogg"}, "123b_1004.ogg"},
      {"the plain clip", {"other.ogg"}, {"123b.ogg"}, "123b.ogg"},
      {"nowhere", {"other.ogg"}, {}, ""},
  };
  for (const VoiceCase& c : cases) {
    BoxScreen s;
    auto& box = s.Box();
    // Called before the assignments below, so that the test's own callbacks are the ones left in
    // place.
    InstallTalkBoxNeighbours();
    std::vector<std::string> played;
    TalkBoxNeighbours.PlayVoice = [&](const std::string& clip) { played.push_back(clip); };
    TalkBoxNeighbours.StopVoices = [] {};
    // This model index, 4, leads to the 1004 in the speaker's own clip name.
    TalkBoxNeighbours.RoleModelIndex = [](uint8_t, uint8_t) { return 4; };
    auto odd = PackOf(c.odd);
    auto odd01 = PackOf(c.odd01);
    OddWmg = odd.get();
    OddD01Wmg = odd01.get();
    TTalkFigure player;
    player.Id = 77;
    player.HumanKind = 1;
    player.BodyKind = 2;
    box.SetSpeaker(&player, 0, 0);
    box.PlayTalkVoice(123, 2);
    // The globals are plain pointers to packs that are freed at the end of this round, so they are
    // cleared first.
    OddWmg = nullptr;
    OddD01Wmg = nullptr;
    EXPECT_EQ(box.VoiceClip, c.played) << c.what;
    EXPECT_EQ(played,
              c.played.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.played})
        << c.what;
  }
}

TEST(TalkBoxLayout, TheSpeakerBoxTakesItsSkinFromTheMessageSkin) {
  BoxScreen s;
  auto& box = s.Box();
  // The global decides which box is the speaker's box; only that one follows the message skin.
  Se_TalkMsgFormPlus = &box;
  box.ShowMessage("hello", 0, false, false);
  EXPECT_EQ(box.PicIndex, s.h.pictures.GetPicIndex("panel22"));
  // Centred on the 800 pixel wide screen: a box 150 wide starts at (800 - 150) / 2 = 325.
  EXPECT_EQ(box.FullLeft, (800 - box.FullWidth) / 2);
  EXPECT_EQ(box.FullTop, 25);
  EXPECT_EQ(
      (std::vector<int32_t>{box.MarginLeft, box.MarginTop, box.MarginRight, box.MarginBottom}),
      (std::vector<int32_t>{50, 31, 50, 31}));

  // The new skin takes effect at the next message, so the text is shown again before the picture
  // is checked.
  box.MessageSkin = 2;
  s.h.ClearScreen();
  box.ShowMessage("hello", 0, false, false);
  EXPECT_EQ(box.PicIndex, s.h.pictures.GetPicIndex("Form_Talk_3"));
  s.Open(box);
  s.h.Frame();
  // The text cells are drawn near-black, without a shadow.
  int dark = 0;
  for (int y = box.Top; y < box.GetBottom(); ++y) {
    for (int x = box.Left; x < box.GetRight(); ++x) dark += s.h.Pixel(x, y) == 2113;
  }
  // Five characters, each 8 wide and at least 10 rows high, give the limit of 400 pixels; a few
  // stray dark pixels would not reach it.
  EXPECT_GT(dark, 5 * 8 * 10);
  Se_TalkMsgFormPlus = nullptr;
}

// The wide skin needs a player who wears his role costume and the talk-skin permission, which is
// the last argument of SetSpeaker. The box then takes the picture's own size, 768 by 169, at a
// fixed place, and its size no longer depends on the text.
TEST(TalkBoxLayout, APlayerInHisRoleCostumeGetsTheWideSkinLowerDuringAFilm) {
  BoxScreen s;
  s.h.AddSolidPicture("Form_Talk_1", 768, 169, 0x204020);
  auto& box = s.Box();
  Se_TalkMsgFormPlus = &box;
  uint8_t mode = 0;
  // Reads mode by reference, so setting the variable later switches the film on and off.
  s.h.ui.Neighbours.CutSceneMode = [&] { return mode; };
  TTalkFigure player;
  player.Id = 9;
  player.HumanKind = 1;
  player.BodyKind = 3;
  player.WearsRoleCostume = true;
  box.SetSpeaker(&player, 1, 1);
  box.ShowMessage("in costume", 0, false, false);
  EXPECT_EQ(box.PicIndex, s.h.pictures.GetPicIndex("Form_Talk_1"));
  EXPECT_EQ(box.CostumeTalk, 1);
  EXPECT_EQ((std::vector<int32_t>{box.FullLeft, box.FullTop, box.FullWidth, box.FullHeight}),
            (std::vector<int32_t>{35, 405, 768, 169}));
  EXPECT_EQ(box.MarginLeft, 200);
  EXPECT_EQ(box.LineWidth, 45);

  mode = 1;
  box.SetSpeaker(&player, 1, 1);
  box.ShowMessage("in a film", 0, false, false);
  // During a film the box stands 25 pixels lower than the 405 above.
  EXPECT_EQ(box.FullTop, 430);

  // Without the talk-skin permission the small skin stays.
  mode = 0;
  box.SetSpeaker(&player, 1, 0);
  box.ShowMessage("plain", 0, false, false);
  EXPECT_EQ(box.PicIndex, s.h.pictures.GetPicIndex("panel22"));
  EXPECT_EQ(box.CostumeTalk, 0);
  Se_TalkMsgFormPlus = nullptr;
}

// The counterpart to the speaker box's test: this box asks for skin 2 as well, but the global does
// not point at it, so it keeps the first skin and none of its pixels has the near-black text
// colour.
TEST(TalkBoxLayout, APlainBoxKeepsItsOwnPlaceAndYellowText) {
  BoxScreen s;
  auto& box = s.Box();
  box.MessageSkin = 2;
  box.ShowMessage("hello", 0, false, false);
  EXPECT_EQ(box.PicIndex, s.h.pictures.GetPicIndex("panel22"));
  s.Open(box);
  s.h.Frame();
  int dark = 0;
  for (int y = box.Top; y < box.GetBottom(); ++y) {
    for (int x = box.Left; x < box.GetRight(); ++x) dark += s.h.Pixel(x, y) == 2113;
  }
  EXPECT_EQ(dark, 0);
}

TEST(MessageSkinFile, TheFirstLineIsTheSkinAndANonNumberIsSkinOne) {
  struct Case {
    const char* text;
    uint8_t skin;
  };
  // Spaces around the number are ignored and later lines are not read. The whole first line has to
  // be a number, so "2x" gives 1 and not 2, and a number too large to hold also falls back to 1.
  for (const Case c : {Case{"2", 2}, Case{"1\r\n", 1}, Case{" 2 \r\nmore", 2}, Case{"abc", 1},
                       Case{"", 1}, Case{"2x", 1}, Case{"99999999999999", 1}}) {
    EXPECT_EQ(ParseMessageSkin(c.text), c.skin) << c.text;
  }
}

TEST(MessageSkinFile, AMissingFileIsCreatedWithOneAndABadOneReadsAsOne) {
  testing_support::TempFolder folder(true);
  BoxScreen s;
  auto& box = s.Box();
  TalkBoxNeighbours.MessageSkinFile = [] { return std::string("user\\42MsgSkin.txt"); };
  // Starts from 2, so the 1 found afterwards must come from the load and is not just a default
  // left unchanged.
  box.MessageSkin = 2;
  box.LoadMsgSkin();
  EXPECT_EQ(box.MessageSkin, 1);
  std::string text;
  // The load itself must have made the file, as the test has written none so far.
  ASSERT_TRUE(platform::ReadWholeFile(folder.path() / "user" / "42MsgSkin.txt", text));
  EXPECT_EQ(ParseMessageSkin(text), 1);

  folder.Write("user/42MsgSkin.txt", "skin two\r\n");
  // Set to 2 again, so that a load which skipped the unreadable line and kept the old skin would
  // fail.
  box.MessageSkin = 2;
  box.LoadMsgSkin();
  EXPECT_EQ(box.MessageSkin, 1);
}

}  // namespace

}  // namespace talk_box_test
