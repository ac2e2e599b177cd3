// The chat window: the line each kind builds and its colour, the announcement gathering and
// the ticker, the prize banner, the scroll lock, the modes and the resize handle, and the
// "[Talk]" keys.
#include <gtest/gtest.h>

#include <string>

#include "chat_fixture.h"
#include "items/AC_Item.h"

namespace chat_window_test {
namespace {

using namespace chat_testing;

// Feeds lines into a chat window and its talk bar and reads back what they changed: the line list
// with its colours, the ticker queue, the banner, the whisper names and the bar's channel. The
// window, the bar, the player and the log of sent messages belong to the fixture, which googletest
// builds anew for each test. AddTalkMsg is the way in for most lines. The ticker and the banner
// move when their step method is called with a time, so the tests choose the milliseconds and wait
// for nothing. Resizing and saving go through the same window, with a second form reading the
// settings back.
TEST_F(ChatTest, EveryKindBuildsItsLineAndColourForOrdinaryAndGmSpeakers) {
  struct Case {
    int32_t speaker;
    uint8_t kind;
    // Built from the speaker's name and the text "hi". Kind 8 shows the name alone and kind 10 the
    // text alone, while kind 0 has its prefix for speaker 0 but not for another player.
    std::string line;
    uint8_t colour;
  } cases[] = {
      {0, 0, "(系統提醒您):hi"_b5, 0},   {kOtherId, 0, "hi", 0},
      {kOtherId, 1, "(全)Bob:hi"_b5, 1}, {kGmId, 1, "邱比特123號吶喊:hi"_b5, 4},
      {kOtherId, 2, "(輕)Bob:hi"_b5, 2}, {kGmId, 2, "(輕)邱比特123號細語:hi"_b5, 4},
      {kOtherId, 3, "(密)Bob:hi"_b5, 3}, {kGmId, 3, "(GM)邱比特123號悄悄話:hi"_b5, 4},
      {kOtherId, 4, "(GM)Bob:hi", 4},    {kOtherId, 5, "(隊)Bob:hi"_b5, 5},
      {kOtherId, 6, "(組)Bob:hi"_b5, 6}, {kOtherId, 7, "(盟)Bob:hi"_b5, 7},
      {kOtherId, 10, "hi", 10},          {kOtherId, 12, "(愛情花束):hi"_b5, 12},
      {kOtherId, 8, "Bob", 8},
  };
  for (const Case& c : cases) {
    window.AddTalkMsg(c.speaker, "hi", c.kind, kColourByKind);
    // The kind is a uint8_t, which a stream would print as a character, so it is turned into an
    // int for the failure text.
    EXPECT_EQ(LastLine(), c.line) << int(c.kind) << " from " << c.speaker;
    EXPECT_EQ(LastColour(), c.colour) << int(c.kind) << " from " << c.speaker;
  }
  // A caller's own colour wins over the kind, but not for a GM speaker.
  window.AddTalkMsg(kOtherId, "hi", 10, 1);
  // Kind 10 gave colour 10 in the table above; the 1 passed here replaces it.
  EXPECT_EQ(LastColour(), 1);
  window.AddTalkMsg(kGmId, "hi", 10, 1);
  EXPECT_EQ(LastColour(), 4);
  // Only the ordinary whisperer joins the whisper names.
  ASSERT_EQ(bar.NamesList->GetCount(), 1);
  // The table whispered twice with kind 3, as Bob and as the GM, and one name is held.
  EXPECT_EQ(bar.NamesList->GetItem(0), "Bob");
}

TEST_F(ChatTest, TheRadioItemTurnsTheOwnLocalLineIntoAnAllServerLine) {
  // With this item in slot 6 the line takes the prefix and colour that kind 1 has in the table of
  // the first test.
  player.Equip[6].ItemId = 23100;
  window.AddTalkMsg(kOwnId, "hi", kChatLocal, kColourByKind);
  EXPECT_EQ(LastLine(), "(全)Me:hi"_b5);
  EXPECT_EQ(LastColour(), 1);
  // The slot is looked at for each message, so emptying it brings the local prefix back on the
  // next line.
  player.Equip[6].ItemId = 0;
  window.AddTalkMsg(kOwnId, "hi", kChatLocal, kColourByKind);
  EXPECT_EQ(LastLine(), "(輕)Me:hi"_b5);
}

TEST_F(ChatTest, ABlockedSpeakerLeavesNoTrace) {
  ChatNeighbours.IsBlockedPlayer = [](int32_t id) { return id == kOtherId; };
  // A reminder can reach the ticker and a whisper the names list, so these two kinds together
  // cover the three places checked below.
  window.AddTalkMsg(kOtherId, "hi", kChatReminder, kColourByKind);
  window.AddTalkMsg(kOtherId, "hi", kChatWhisper, kColourByKind);
  EXPECT_TRUE(window.List->Items.empty());
  EXPECT_TRUE(window.TickerQueue.empty());
  EXPECT_EQ(bar.NamesList->GetCount(), 0);
}

TEST_F(ChatTest, AnnouncementPiecesGatherUpToEndAndTheNextOneHasItsPrefixAgain) {
  window.AddTalkMsg(0, "part one ", kChatAnnouncement, kColourByKind);
  // A reminder between the pieces keeps what was gathered.
  window.AddTalkMsg(0, "tip", kChatReminder, kColourByKind);
  // The "#end" mark closes the gathering and is cut from both the list line and the ticker text.
  // This piece continues an open announcement, so its list line has no prefix.
  window.AddTalkMsg(0, "part two#end", kChatAnnouncement, kColourByKind);
  const auto& items = window.List->Items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], "(系統公告):part one "_b5);
  EXPECT_EQ(items[2], "part two");
  EXPECT_EQ(window.List->Lines[0].ColourByte, 11);
  // The reminder is queued at once, the announcement only when its last piece arrives. That is why
  // the tip stands first although the announcement began before it.
  ASSERT_EQ(window.TickerQueue.size(), 2u);
  EXPECT_EQ(window.TickerQueue[0], "(系統提醒您):tip"_b5);
  EXPECT_EQ(window.TickerQueue[1], "(系統公告):part one part two"_b5);
  // A single message can open and close a gathering, so it gets the prefix and goes to the ticker
  // straight away.
  window.AddTalkMsg(0, "again#end", kChatAnnouncement, kColourByKind);
  EXPECT_EQ(LastLine(), "(系統公告):again"_b5);
  EXPECT_EQ(window.TickerQueue.back(), "(系統公告):again"_b5);
  // The reset ends a gathering too.
  window.AddTalkMsg(0, "cut off", kChatAnnouncement, kColourByKind);
  // Without the reset "fresh" would count as the next piece of "cut off" and would be listed
  // without its prefix.
  window.Reset();
  window.AddTalkMsg(0, "fresh", kChatAnnouncement, kColourByKind);
  EXPECT_EQ(LastLine(), "(系統公告):fresh"_b5);
}

TEST_F(ChatTest, ATickerTextCrossesTwiceThenLeavesTheQueue) {
  window.AddTalkMsg(0, "ab", kChatReminder, kColourByKind);
  ASSERT_EQ(window.TickerQueue.size(), 1u);
  uint32_t now = 10'000;
  int starts = 0;
  bool sawSource = false;
  // The limit of 2,000 steps ends the loop should the text stay in the queue; the check after it
  // then fails instead of hanging.
  for (int step = 0; step < 2000 && !window.TickerQueue.empty(); ++step) {
    const bool wasEmpty = window.TickerText.empty();
    window.StepTicker(now);
    // A pass begins when the text was empty before the step and the queue still holds something
    // after it. A step that finds no text and removes the entry is therefore not counted.
    if (wasEmpty && !window.TickerQueue.empty()) ++starts;
    // The bracket comes from the reminder's prefix. Its byte, 0x28, cannot be the second half of a
    // Big5 character, so finding it means that the queued line itself was on show.
    if (window.TickerText.find("(") != std::string::npos) sawSource = true;
    now += 250;
  }
  EXPECT_TRUE(window.TickerQueue.empty());
  EXPECT_EQ(starts, 2);
  EXPECT_TRUE(sawSource);
}

TEST_F(ChatTest, TheTickerStepsWaitTheirIntervalAndKeepBig5Whole) {
  window.TickerQueue.push_back("中a");
  window.StepTicker(10'000);
  ASSERT_EQ(window.TickerText.size(), 59u);
  window.StepTicker(10'050);  // not yet 100 ms
  EXPECT_EQ(window.TickerText.size(), 59u);
  // The text gets shorter as it scrolls: this runs from 59 bytes down to 53 or fewer. Calls 150 ms
  // apart satisfy the 100 ms interval.
  for (uint32_t t = 10'200; window.TickerText.size() > 53; t += 150) window.StepTicker(t);
  uint32_t t = 20'000;
  window.StepTicker(t);
  EXPECT_NE(window.TickerText.find("中"), std::string::npos);
}

TEST_F(ChatTest, APrizeNoticeBuildsItsTextAndSkipsUnknownMachines) {
  // The length 7 is given because the second byte is zero; without it the string would end after
  // one byte.
  EXPECT_EQ(TTalkMsgForm::PrizeText(std::string("\x0f\x00hello", 7)), "hello");
  const std::string type3 = testing_support::HexBytes(
                                "0f03"
                                "0d"
                                "0100"
                                "01") +
                            "Bob";
  EXPECT_EQ(TTalkMsgForm::PrizeText(type3), "");  // game byte 13
  const std::string machine = testing_support::HexBytes(
                                  "0f03"
                                  "06"
                                  "0100"
                                  "02") +
                              "Bob";
  // Game byte 6 has a machine name where 13 above had none. The byte before the player's name, 2,
  // becomes "x2".
  EXPECT_EQ(TTalkMsgForm::PrizeText(machine), "恭喜玩家[Bob]使用遊戲機:轉蛋機 獲得 x2"_b5);
  const std::string type1 = testing_support::HexBytes(
                                "0f01"
                                "0100"
                                "0200"
                                "01") +
                            "Ann";
  // Both two-byte fields leave their places in the sentence blank, and a last byte of 1 adds no
  // "x1".
  EXPECT_EQ(TTalkMsgForm::PrizeText(type1), "恭喜玩家[Ann]使用 獲得 "_b5);
  // Cut fields show nothing.
  EXPECT_EQ(TTalkMsgForm::PrizeText(testing_support::HexBytes("0f01"
                                                              "01")),
            "");
  EXPECT_EQ(TTalkMsgForm::PrizeText(testing_support::HexBytes("0f09")), "");
  // A huge text is cut, so the banner's surface stays small.
  const std::string huge = std::string("\x0f\x00", 2) + std::string(5000, 'x');
  EXPECT_EQ(TTalkMsgForm::PrizeText(huge).size(), TTalkMsgForm::kBannerTextLimit);
}

TEST_F(ChatTest, TheBannerRendersOnceAndCrossesTwicePerText) {
  // The literal is split after \x00 because 'a' and 'b' are hex digits and would be read as part
  // of the escape.
  window.ShowPrizeNotice(
      std::string("\x0f\x00"
                  "ab",
                  4));
  window.ShowPrizeNotice(
      std::string("\x0f\x00"
                  "cd",
                  4));
  window.StepBanner(1000);
  ASSERT_TRUE(window.BannerRendered);
  // Four blanks follow the text, so six characters of 8 pixels make the width of 48.
  EXPECT_EQ(window.BannerText, "ab    ");
  EXPECT_EQ(window.BannerWidth, 48);
  EXPECT_EQ(window.BannerSurface.Width, 48);
  EXPECT_EQ(window.BannerX, 595);
  window.StepBanner(1100);
  // The 100 ms since the last call are worth two steps of 2 pixels: 595 - 4 = 591.
  EXPECT_EQ(window.BannerX, 591);
  // One pass covers 595 - 165 + 48 = 478 pixels, or 239 steps, so two passes take 478 steps of 50
  // ms, 23,900 ms. The tolerance of 300 ms allows for six steps.
  uint32_t now = 1100;
  while (window.BannerQueue.size() == 2 && now < 100'000) window.StepBanner(now += 50);
  // (595 - 165 + 48) / 2 steps a pass, two passes.
  EXPECT_NEAR(now - 1100, 2 * 50 * (595 - 165 + 48) / 2, 300);
  // The second text is already rendered when the first has left the queue.
  EXPECT_EQ(window.BannerText, "cd    ");
  EXPECT_EQ(TTalkMsgForm::BannerArea(false).Top, 36);
  EXPECT_EQ(TTalkMsgForm::BannerArea(true).Top, 156);
}

TEST_F(ChatTest, TheLockKeepsTheViewForOthersAndTheOwnLineUnlocks) {
  // 120 lines fill the list, so that the next one pushes out the oldest and shifts the indices by
  // one.
  for (int i = 0; i < 120; ++i) window.AddTalkMsg(kOtherId, "x" + std::to_string(i), 10, 255);
  window.ToggleLock();
  const int32_t top = window.List->TopIndex;
  window.AddTalkMsg(kOtherId, "y", 10, 255);
  EXPECT_EQ(window.List->TopIndex, top - 1);  // the list dropped its oldest line
  EXPECT_EQ(window.Locked, 1);
  // The player's own line releases the lock and takes the view to the bottom, where it can be
  // seen.
  window.AddTalkMsg(kOwnId, "mine", 10, 255);
  EXPECT_EQ(window.Locked, 0);
  EXPECT_EQ(window.List->TopIndex, static_cast<int32_t>(window.List->LastTopIndex()));
}

TEST_F(ChatTest, ModesCycleAndDecideWhatTakesTheMouse) {
  struct Case {
    uint8_t mode;
    bool listShown;
    bool passThrough;
    bool handleShown;
  } cases[] = {{2, false, true, false}, {0, true, false, true}, {1, true, true, false}};
  for (const Case& c : cases) {
    // The window starts in mode 1, so the modes come in the order 2, 0, 1.
    window.NextMode();
    EXPECT_EQ(window.Mode, c.mode);
    EXPECT_EQ(window.List->Visible, c.listShown);
    EXPECT_EQ(window.LockButton->Visible, c.listShown);
    EXPECT_EQ(window.ScrollBar->Visible, c.listShown);
    EXPECT_EQ(window.List->PassThrough, c.passThrough);
    EXPECT_EQ(window.SizeButton->Visible, c.handleShown);
    EXPECT_EQ(window.PixelHit, c.passThrough);
  }
  // The list takes the mouse only in its speakers' column.
  window.NextMode();
  // From mode 1 two changes are needed, through 2, to reach 0.
  window.NextMode();
  ASSERT_EQ(window.Mode, 0);
  const TPoint pos = window.List->GetScreenPos();
  EXPECT_TRUE(window.List->HitTest(pos.X + 10, pos.Y + 5));
  EXPECT_FALSE(window.List->HitTest(pos.X + 90, pos.Y + 5));
}

TEST_F(ChatTest, ResizingKeepsTheBottomLeftAndTheMinima) {
  window.SetPosition(0, 400);
  window.SetSize(520, 100);
  const int32_t bottom = window.Top + window.Height;
  struct Case {
    // The new width is the handle's Left + 24 and the new height is Height + 2 - Top, before the
    // minima of 224 and 72 apply. In the last case 296 + 24 = 320 and 72 + 2 + 98 = 172.
    int32_t handleLeft, handleTop;
    int32_t width, height;
  } cases[] = {{-400, 2, 224, 100}, {496, 90, 520, 72}, {296, -98, 320, 172}};
  for (const Case& c : cases) {
    window.SizeButton->Left = c.handleLeft;
    window.SizeButton->Top = c.handleTop;
    window.SizeButton->ApplySize();
    EXPECT_EQ(window.Width, c.width) << c.handleLeft;
    EXPECT_EQ(window.Height, c.height) << c.handleTop;
    EXPECT_EQ(window.Left, 0);
    // The height changes while the bottom edge stays at 500, so Top has to move by the difference.
    EXPECT_EQ(window.Top + window.Height, bottom);
    EXPECT_EQ(window.SizeButton->Left, window.Width - 24);
    EXPECT_EQ(window.List->Width, window.Width - 115);
    // At 8 pixels a character the width of 320 gives 205 / 8 = 25 whole characters.
    EXPECT_EQ(window.List->CharsPerLine, (window.Width - 115) / 8);
  }
}

TEST_F(ChatTest, TalkKeysRoundTripAndTheLoadSendsItsRequest) {
  window.Mode = 0;
  window.SetBackground(2);
  window.SetPosition(10, 300);
  window.SizeButton->Left = 296;
  window.SizeButton->Top = -98;
  window.SizeButton->ApplySize();
  bar.Channel = 4;
  // SaveSettings writes for the character the settings belong to, so the owner has to be set
  // before the save.
  window.SettingsOwner = kOwnId;
  window.SaveSettings(kOwnId);
  const TTalkSettings saved = window.CurrentSettings();

  TTalkMsgForm& other = h.AddWindow<TTalkMsgForm>();
  other.LoadSettings(kOwnId);
  const TTalkSettings loaded = other.CurrentSettings();
  EXPECT_EQ(loaded.FormMode, 0);
  EXPECT_EQ(loaded.BackGroundNo, 2);
  EXPECT_EQ(loaded.FormPositionX, saved.FormPositionX);
  EXPECT_EQ(loaded.FormPositionY, saved.FormPositionY);
  EXPECT_EQ(loaded.FormSizeW, saved.FormSizeW);
  EXPECT_EQ(loaded.FormSizeH, saved.FormSizeH);
  // The channel was 4 at the time of the save, yet a load sets the bar to 2.
  EXPECT_EQ(bar.Channel, 2);  // whatever the file held
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), "17 4D");

  // Another character's file is never written with these values.
  other.SaveSettings(kOwnId + 1);
  TTalkMsgForm& fresh = h.AddWindow<TTalkMsgForm>();
  fresh.LoadSettings(kOwnId + 1);
  // Still 520 wide and in mode 1, not the 320 and mode 0 that the other form holds, so its refused
  // save wrote nothing.
  EXPECT_EQ(fresh.CurrentSettings().FormSizeW, 520);
  EXPECT_EQ(fresh.CurrentSettings().FormMode, 1);
}

TEST_F(ChatTest, DoubleClickingALineWhispersToItsSpeakerButNotToOneself) {
  window.AddTalkMsg(kOwnId, "mine", kChatLocal, kColourByKind);
  window.AddTalkMsg(kOtherId, "his", kChatLocal, kColourByKind);
  window.WhisperLineSpeaker(0);
  EXPECT_EQ(bar.WhisperTarget, 0);
  window.WhisperLineSpeaker(1);
  EXPECT_EQ(bar.WhisperTarget, kOtherId);
  EXPECT_EQ(bar.Channel, 3);
  EXPECT_EQ(bar.NameEditor->Text, "Bob");
  // The choice of a target adds a notice to the list behind the two spoken lines.
  EXPECT_EQ(window.List->Items[2], "密語對象<<Bob>>"_b5);
  // Outside the list: nothing.
  window.WhisperLineSpeaker(99);
  window.WhisperLineSpeaker(-1);
  EXPECT_EQ(bar.WhisperTarget, kOtherId);
}

}  // namespace
}  // namespace chat_window_test
