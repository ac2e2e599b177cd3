// The chat input bar: each channel's send rules (refusal texts, whether the text stays,
// what is sent), the slash command, the history, the local pauses and the transceiver on the
// fake clock, the channel button and the whisper names.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "chat_fixture.h"
#include "fight/DZ_FightForm1.h"
#include "shell/DZ_FormInput.h"
#include "shell/DZ_Game.h"

namespace chat_bar_test {
namespace {

using namespace chat_testing;

// Each request is 02, a byte for the channel, then the text, where 68 69 is "hi". That byte is not
// the channel number throughout: channels 4 and 5 send 05 and 06. The cases depend on their order,
// since team and organisation chat add no line and so still find the local echo of channel 2 at
// the end of the list.
TEST_F(ChatTest, EachChannelSendsItsGoldenRequestAndEcho) {
  // The radio, the team role and the organisation hook open channels 1, 4 and 5. Without them the
  // bar refuses or falls back to another channel.
  player.Equip[6].ItemId = 34076;  // a radio worn
  player.TeamRole = 1;
  ChatNeighbours.HasOrganisation = [] { return true; };
  struct Case {
    uint8_t channel;
    std::string request;
    std::string echo;  // the last line afterwards
  } cases[] = {
      {1, "02 01 68 69", "(全)Me:hi"_b5},
      {2, "02 02 68 69", "(輕)Me:hi"_b5},
      {4, "02 05 68 69", "(輕)Me:hi"_b5},  // no echo
      {5, "02 06 68 69", "(輕)Me:hi"_b5},
  };
  for (const Case& c : cases) {
    bar.SetChannel(c.channel);
    sent.clear();
    Say("hi");
    // An assertion rather than an expectation, because the next line indexes sent.
    ASSERT_EQ(sent.size(), 1u) << int(c.channel);
    EXPECT_EQ(sent[0], c.request);
    EXPECT_EQ(LastLine(), c.echo);
    EXPECT_TRUE(bar.Editor->Text.empty());
  }
  // The cross-server radio echoes a cross-server line of colour 1.
  player.Equip[6].ItemId = 34132;
  bar.SetChannel(1);
  Say("hi");
  EXPECT_EQ(LastLine(), "(跨)Me:hi"_b5);
  EXPECT_EQ(LastColour(), 1);
  // A whisper carries its target's id before the text, and waits for the server's echo.
  window.AddTalkMsg(kOtherId, "yo", kChatLocal, kColourByKind);
  window.WhisperLineSpeaker(window.List->GetCount() - 1);
  sent.clear();
  Say("hi");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], "02 03 C1 27 09 00 68 69");
  // Still the line from choosing the target, which shows that the whisper added none of its own.
  EXPECT_EQ(LastLine(), "密語對象<<Bob>>"_b5);
}

// Every pass restores a state in which chat is allowed, selects the channel, and only then lets
// setUp break one thing. Selecting after setUp could change the channel before the refusal is
// reached.
TEST_F(ChatTest, RefusalsShowTheirTextsAndKeepTheTyping) {
  struct Case {
    const char* what;
    uint8_t channel;
    std::function<void()> setUp;
    std::string line;  // the last chat line, or empty for a notice
    std::string notice;
    bool kept;
  } cases[] = {
      {"all-server ban", 1, [&] { player.ChatBans[0] = 1; }, "被禁言中,無法輸入"_b5, "", true},
      {"all-server off", 1, [&] { channels.Switches[5] = 0; }, "關閉全頻無法發話"_b5, "", true},
      {"no radio", 1, [] {}, "(系統提醒您):沒有無線電設備，無法使用全頻功能"_b5, "", true},
      {"low SP", 1,
       [&] {
         // The radio is put on so that SP is the only thing lacking.
         player.Equip[6].ItemId = 34076;
         player.SP = 14;
       },
       "(系統提醒您):SP不足，無法使用小型無線電"_b5, "", true},
      {"local off", 2, [&] { channels.Switches[1] = 0; }, "關閉輕頻無法發話"_b5, "", true},
      {"local ban", 2, [&] { player.ChatBans[1] = 1; }, "被禁言中,無法輸入"_b5, "", true},
      {"restricted", 2, [&] { player.ChatRestriction = 1; }, "", "禁止使用該功能"_b5, true},
      {"whisper off", 3, [&] { channels.Switches[2] = 0; }, "關閉密頻無法發密語"_b5, "", true},
      {"no partner", 3, [] {}, "沒有密語對象"_b5, "", true},
      {"here", 3, [&] { player.SceneId = 10701; }, "", "在此地本功能暫時無法使用"_b5, true},
      {"team off", 4, [&] { channels.Switches[3] = 0; }, "關閉隊頻無法發話"_b5, "", true},
      {"team left", 4, [] {}, "(系統提醒您):您已脫離隊伍，無法使用隊頻"_b5, "", false},
      {"organisation off", 5, [&] { channels.Switches[4] = 0; }, "關閉組頻無法發話"_b5, "", true},
  };
  for (const Case& c : cases) {
    player.ChatBans.fill(0);
    player.ChatRestriction = 0;
    player.Equip[6].ItemId = 0;
    player.SceneId = 100;
    player.SP = 100;
    channels.Switches.fill(1);
    // SetChannel(4) falls back to local chat without a team, so the team cases need a role while
    // the channel is chosen.
    player.TeamRole = c.channel == 4 && std::string(c.what) != "team left" ? 1 : 0;
    ChatNeighbours.HasOrganisation = [] { return true; };
    bar.SetChannel(c.channel);
    // Writes the field directly to get past that fallback: the player has no team but the bar
    // still stands on the team channel, as after leaving a team. This is the one refusal that also
    // empties the editor.
    if (c.channel == 4 && std::string(c.what) == "team left") bar.Channel = 4;
    c.setUp();
    notices.LineCount = 0;
    sent.clear();
    window.List->ClearAll();
    Say("hi");
    EXPECT_TRUE(sent.empty()) << c.what;
    if (!c.line.empty()) EXPECT_EQ(LastLine(), c.line) << c.what;
    if (!c.notice.empty()) {
      // Stops here when no notice came, since back() on an empty list is undefined.
      ASSERT_FALSE(Notices().empty()) << c.what;
      EXPECT_EQ(Notices().back(), c.notice) << c.what;
    }
    EXPECT_EQ(bar.Editor->Text, c.kept ? "hi" : "") << c.what;
  }
}

TEST_F(ChatTest, LocalChatPausesEightSecondsAfterAGmShoutAndAnAnnouncement) {
  bar.SetChannel(2);
  window.AddTalkMsg(kGmId, "listen", kChatAllServer, kColourByKind);
  h.clock.Advance(7000);
  Say("hi");
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Notices().back(), "GM發言,八秒內暫時停止使用輕頻"_b5);
  // Now 9000 ms after the shout, past the pause of 8000.
  h.clock.Advance(2000);
  Say("hi");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], "02 02 68 69");
  // The announcement starts a pause of its own, with its own text. At 7999 ms the line is still
  // refused, and one millisecond later, at exactly 8000, it goes out.
  Dispatch(2, std::string("\x08", 1));
  h.clock.Advance(7999);
  Say("again");
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(Notices().back(), "系統公告,八秒內暫時停止使用輕頻"_b5);
  h.clock.Advance(1);
  Say("again");
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(ChatTest, TheHomeTransceiverNeedsFiveSecondsBetweenUses) {
  ChatNeighbours.HomeTransceiver = [] { return true; };
  bar.SetChannel(1);
  Say("one");
  ASSERT_EQ(sent.size(), 1u);
  // Now() counts in days, so milliseconds are divided by kMsPerDay before being added.
  h.clock.SetNow(h.clock.Now() + 4000 / platform::kMsPerDay);
  Say("two");
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(LastLine(), "(系統提醒您):無線電收發器充電時間需要五秒"_b5);
  // 4000 + 1001 = 5001 ms since the first use. The refused attempt lies only 1001 ms back, so a
  // refusal must not restart the charging time.
  h.clock.SetNow(h.clock.Now() + 1001 / platform::kMsPerDay);
  Say("two");
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(ChatTest, SlashMsgWhispersTheNamedPlayerOnlyWithATypedName) {
  bar.SetChannel(2);
  Say("/msg Bob hello there");
  EXPECT_TRUE(sent.empty());  // the whisper-name editor is empty
  EXPECT_EQ(LastLine(), "沒有密語對象"_b5);
  // The command switches to the whisper channel even though nothing could be sent.
  EXPECT_EQ(bar.Channel, 3);
  bar.NameEditor->SetText("Bob");
  Say("/MSG Bob hello there");
  ASSERT_EQ(sent.size(), 1u);
  // Bob's four id bytes are followed by "hello there" alone; the command and the name are cut off.
  // The command is matched without regard to case.
  EXPECT_EQ(sent[0], "02 03 C1 27 09 00 68 65 6C 6C 6F 20 74 68 65 72 65");
  EXPECT_EQ(bar.Channel, 3);
  EXPECT_TRUE(bar.PendingText.empty());
  // Another command is sent as typed.
  bar.SetChannel(2);
  Say("/addPal x");
  // The slash text goes out whole on the local channel. The second \x02 ends at the slash, which
  // is not a hex digit, so the literal holds the bytes intended.
  EXPECT_EQ(sent.back(), testing_support::ToHex("\x02\x02/addPal x"));
}

TEST_F(ChatTest, TheHistoryKeepsTenAndUpShowsTheNewest) {
  bar.SetChannel(2);
  for (int i = 1; i <= 11; ++i) {
    Say("t" + std::to_string(i));
    h.clock.Advance(10);
  }
  EXPECT_EQ(bar.History.size(), 10u);
  // The eleventh line pushed out the oldest, t1, leaving t2 to t11 at positions 0 to 9.
  EXPECT_EQ(bar.History.front(), "t2");
  // Back shows the entry at the cursor and then steps down: t11 at 9 leaves the cursor at 8, and
  // t10 leaves it at 7. That is why the first step forward shows t10 a second time.
  bar.HistoryBack();
  EXPECT_EQ(bar.Editor->Text, "t11");
  bar.HistoryBack();
  EXPECT_EQ(bar.Editor->Text, "t10");
  // Forward steps the cursor first: it stood one behind the entry shown.
  bar.HistoryForward();
  EXPECT_EQ(bar.Editor->Text, "t10");
  bar.HistoryForward();
  EXPECT_EQ(bar.Editor->Text, "t11");
  // Stepping on from position 9 wraps round to 0, the oldest line.
  bar.HistoryForward();
  EXPECT_EQ(bar.Editor->Text, "t2");
}

// The cycle runs 1, 2, 3, 4 and back to 1, so the button does not reach organisation chat, and
// once the bar is on 5 it stays there. The role and the hook keep channels 4 and 5 from being
// refused for another reason.
TEST_F(ChatTest, TheChannelButtonStepsAndStopsAtOrganisation) {
  player.TeamRole = 1;
  ChatNeighbours.HasOrganisation = [] { return true; };
  struct Case {
    uint8_t from, to;
  } cases[] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 5}};
  for (const Case& c : cases) {
    bar.SetChannel(c.from);
    bar.NextChannel();
    EXPECT_EQ(bar.Channel, c.to) << int(c.from);
  }
  // Without a team the team channel falls back to local, with its line.
  player.TeamRole = 0;
  bar.SetChannel(4);
  EXPECT_EQ(bar.Channel, 2);
  EXPECT_EQ(LastLine(), "(系統提醒您):您尚未組隊，無法使用隊頻"_b5);
  bar.SetChannel(2);
  // The popup offers the channels other than the current one, in rising order.
  const auto rows = bar.PopupChannels();
  EXPECT_EQ(rows, (std::array<uint8_t, 4>{1, 3, 4, 5}));
}

TEST_F(ChatTest, NothingIsSentWithTheWindowClosedOrOutsideTheGame) {
  window.Mode = 2;
  Say("hi");
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Notices().back(), "聊天畫面關閉中，無法輸入"_b5);
  EXPECT_EQ(bar.Editor->Text, "hi");
  // The window is open again, so the second refusal comes from InGame alone. That one gives up the
  // typed text, while the closed window kept it.
  window.Mode = 1;
  ctrl.InGame = 0;
  Say("hi");
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(bar.Editor->Text.empty());
}

TEST_F(ChatTest, WhisperNamesKeepTenAndMoveOnlyWhenAsked) {
  for (int i = 0; i < 12; ++i) bar.AddWhisperName("n" + std::to_string(i), true);
  EXPECT_EQ(bar.NamesList->GetCount(), 10);
  // n0 and n1 were dropped from the front to keep ten names.
  EXPECT_EQ(bar.NamesList->GetItem(0), "n2");
  bar.AddWhisperName("n2", false);
  EXPECT_EQ(bar.NamesList->GetItem(0), "n2");
  // Only with true does a known name move to the end, giving n3 to n11 and then n2.
  bar.AddWhisperName("n2", true);
  EXPECT_EQ(bar.NamesList->GetItem(9), "n2");
  bar.AddWhisperName("new", false);  // before the last one
  // The list was full, so n3 drops out: n4 to n11 fill 0 to 7, the new name gets 8, and n2 keeps
  // the last place.
  EXPECT_EQ(bar.NamesList->GetItem(8), "new");
  EXPECT_EQ(bar.NamesPanel->Height, 20 * 10 + 12);
  // Top is minus the height of 212, so the panel's lower edge stays at 0 and it grows upwards as
  // names are added.
  EXPECT_EQ(bar.NamesPanel->Top, -(20 * 10) - 12);
  bar.RemoveWhisperName("new");
  EXPECT_EQ(bar.NamesList->GetCount(), 9);
  // An unknown typed name is refused and emptied.
  bar.SetChannel(3);
  bar.NameEditor->SetText("Nobody");
  bar.ResolveWhisperName();
  EXPECT_EQ(LastLine(), "<<查無此人，無法對他密語>>"_b5);
  EXPECT_TRUE(bar.NameEditor->Text.empty());
}

TEST_F(ChatTest, TheEmoticonPanelTypesItsCodeIntoTheEditor) {
  bar.EmoticonButton->OnMouseUp();
  ASSERT_TRUE(bar.EmoticonPanel->Visible);
  bar.Editor->SetText("a");
  // EmoticonClick takes screen positions, so the picture's screen rectangle is used.
  const TRect first = bar.Emoticons[0]->GetScreenRect();
  bar.EmoticonClick(first.Left + 3, first.Top + 3);
  EXPECT_EQ(bar.Editor->Text, "a@|");
  const TRect last = bar.Emoticons[30]->GetScreenRect();
  // An offset of 15 still hits the picture and 16 misses it, so the clickable width is 16 pixels.
  bar.EmoticonClick(last.Left + 15, last.Top + 15);
  EXPECT_EQ(bar.Editor->Text, "a@|-P");
  bar.EmoticonClick(last.Left + 16, last.Top + 3);  // beside it: nothing
  EXPECT_EQ(bar.Editor->Text, "a@|-P");
  bar.Editor->SetText(std::string(59, 'x'));  // no room for two more
  bar.EmoticonClick(first.Left + 3, first.Top + 3);
  EXPECT_EQ(bar.Editor->Text.size(), 59u);
}

TEST_F(ChatTest, BattleSlotsSlideAndFightKeysAreKnown) {
  EXPECT_EQ(TSe_InputBar::SlotLeft(0, 1), 800);
  EXPECT_LT(TSe_InputBar::SlotLeft(0, 8), 800);
  bar.SetFightButtons(1);
  EXPECT_EQ(bar.SlideStep, 1);
  // The slide starts at step 1 and advances as the bar is drawn; after eight draws it is finished
  // and SlideStep is back at 0.
  for (int i = 0; i < 8; ++i) bar.Draw();
  EXPECT_EQ(bar.SlideStep, 0);
  EXPECT_TRUE(bar.BattleSlots[0]->Visible);
  EXPECT_TRUE(TSe_InputBar::IsFightShortcut('A', ssAlt));
  EXPECT_FALSE(TSe_InputBar::IsFightShortcut('A', 0));
  EXPECT_FALSE(TSe_InputBar::IsFightShortcut('B', ssAlt));
}

// A phrase replaces what was typed instead of being added to it, and the player still has to send
// it.
TEST_F(ChatTest, AQuickPhraseIsPutIntoTheEditorUnsentAndRefusedWhileMuted) {
  struct Case {
    const char* what;
    bool muted;
    std::string phrase;
    std::string editor;  // the editor afterwards, which held "typed"
    std::string line;    // the last chat line afterwards
  } cases[] = {
      {"a phrase", false, "hello all", "hello all", ""},
      {"an empty slot", false, "", "typed", ""},
      {"muted", true, "hello all", "typed", "被禁言中,無法輸入"_b5},
  };
  for (const Case& c : cases) {
    window.ClearLines();
    // Stays 0 unless the hook runs, so the muted case also proves that the ban is checked before
    // the phrase is looked up.
    int asked = 0;
    ChatNeighbours.Muted = [&] { return c.muted; };
    ChatNeighbours.QuickPhrase = [&](int phrase) {
      asked = phrase;
      return c.phrase;
    };
    bar.Editor->SetText("typed");
    sent.clear();
    bar.UseQuickPhrase(3);
    EXPECT_EQ(bar.Editor->Text, c.editor) << c.what;
    EXPECT_EQ(LastLine(), c.line) << c.what;
    EXPECT_EQ(asked, c.muted ? 0 : 3) << c.what;
    EXPECT_TRUE(sent.empty()) << c.what;
  }
}

// The spectator's "離開觀戰": only while watching, the outcome window's choice becomes the
// escape and 11/1 carries it.
TEST_F(ChatTest, TheSpectatorsExitButtonLeavesTheWatchedFight) {
  TForm1 form{nullptr};
  ScopedGlobal<TForm1*> mainForm(Form1, &form);
  TFightForm1& outcome = h.AddWindow<TFightForm1>();
  ScopedGlobal<TFightForm1*> outcomeGlobal(FightForm1, &outcome);
  // Of these states only 4 counts as watching. State 3 shows that a nonzero InFight is not enough.
  for (const uint8_t state : {uint8_t{0}, uint8_t{3}, uint8_t{4}}) {
    player.InFight = state;
    sent.clear();
    outcome.Choice = 0;
    bar.LeaveSpectating();
    if (state == 4) {
      EXPECT_EQ(outcome.Choice, 3);
      // 0B 01 is the request 11/1, and 03 is the choice just stored in the outcome window.
      EXPECT_EQ(sent, std::vector<std::string>{"0B 01 03"});
    } else {
      EXPECT_EQ(outcome.Choice, 0) << int(state);
      EXPECT_TRUE(sent.empty()) << int(state);
    }
  }
}

}  // namespace
}  // namespace chat_bar_test
