// The set-up page of the friends-and-emote window: the birth date's limits, the star signs,
// the save and its requests, the revert, the state options, the star sign handed to the star
// sky on closing, and the heart indicator's scan and blink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/golden_frame.h"
#include "common/scoped_global.h"
#include "emotes_fixture.h"
#include "platform/clock.h"
#include "shell/MiniGameNeighbours.h"
#include "support/big5_literal.h"

namespace friends_test {
namespace {

// Fixture for the set-up page: the window is opened on that page, and the helpers turn control
// positions into click points. Name and body type are set because the heart number and the partner
// test depend on them.
class ProfilePage : public EmoteScene {
 public:
  ProfilePage() {
    player.Name = "小明"_b5;
    player.BodyType = 1;
    player.PosX = 1000;
    player.PosY = 1000;
    emotion.ShowSetupPage();
    emotion.PixelHit = false;  // no skin here: the window is hit by its rectangle
    emotion.Show();
  }
  // The set-up page's state options, its close and the profile's OK.
  TPoint StateOption(int n) const { return OnWindow(n == 1 ? 144 + 5 : 199 + 5, 107 + 5); }
  TPoint Close() const { return OnWindow(304 + 5, 24 + 5); }
  TPoint ProfileOk() const { return OnWindow(122 + 5, 458 + 5); }
  TPoint ProfileCancel() const { return OnWindow(200 + 5, 458 + 5); }
  // The blood type boxes 1..4.
  TPoint BloodType(int k) const { return OnWindow(35 + 50 * k + 5, 326 + 5); }
  // Fills the three editors in the order year, month, day. Tests that need the date limited or the
  // sign worked out call BirthDateChange or ComputeSunSign themselves afterwards.
  void Date(const std::string& y, const std::string& m, const std::string& d) {
    emotion.DateEditor(1)->SetText(y);
    emotion.DateEditor(2)->SetText(m);
    emotion.DateEditor(3)->SetText(d);
  }
  // Read from the same clock as the window, so the expected year follows whatever time the clock
  // is set to.
  platform::DateTimeParts Today() const {
    return platform::DecodeDateTime(platform::GetClock().Now());
  }
};

TEST(BirthDate, IsKeptWithinAValidDateNotAfterToday) {
  struct Case {
    const char* what;
    TBirthDateTexts in, out;
  };
  // Today is 2024-06-15 for every case. Limits apply from year to day: 2024-9-1 becomes month 6
  // and keeps day 1, since that is before the 15th. A year of fewer than four digits is left alone
  // so that typing is not disturbed, and an empty month leaves day 40 as it is.
  const Case cases[] = {
      {"1850 becomes 1900", {"1850", "5", "5"}, {"1900", "5", "5"}},
      {"a year being typed stays", {"185", "5", "5"}, {"185", "5", "5"}},
      {"2999 becomes this year", {"2999", "1", "1"}, {"2024", "1", "1"}},
      {"month 13", {"2000", "13", "1"}, {"2000", "12", "1"}},
      {"30 February in a leap year", {"2000", "2", "30"}, {"2000", "2", "29"}},
      {"30 February otherwise", {"2001", "2", "30"}, {"2001", "2", "28"}},
      {"31 April", {"2001", "4", "31"}, {"2001", "4", "30"}},
      {"32 May", {"2001", "5", "32"}, {"2001", "5", "31"}},
      {"a later month this year", {"2024", "9", "1"}, {"2024", "6", "1"}},
      {"a later day this month", {"2024", "6", "20"}, {"2024", "6", "15"}},
      {"empty editors are left", {"", "", "40"}, {"", "", "40"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TBirthDateTexts date = c.in;
    ClampBirthDateTexts(date, 2024, 6, 15);
    EXPECT_EQ(date, c.out);
  }
}

TEST(BirthDate, StarSignsAndConstellations) {
  struct Case {
    int month, day;
    uint8_t sign;
  };
  // Sign 1 begins on 21 March and sign 12 ends on 20 March, so most cases sit on a boundary. Sign
  // 10 spans the new year, from 23 December to 20 January. Month 0 gives 0, meaning no sign.
  const Case cases[] = {{3, 20, 12}, {3, 21, 1},  {6, 21, 3},   {6, 22, 4},  {2, 19, 11},
                        {2, 20, 12}, {1, 20, 10}, {12, 23, 10}, {12, 22, 9}, {0, 5, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(SunSignOf(c.month, c.day), c.sign) << c.month << "/" << c.day;
  EXPECT_EQ(StarCodeOfSign(10), 28);
  EXPECT_EQ(StarCodeOfSign(1), 5);
  EXPECT_EQ(StarCodeOfSign(0), 0);
}

TEST_F(ProfilePage, TypingADateKeepsItOnTheFakeClock) {
  const platform::DateTimeParts today = Today();
  Date("2999", "1", "1");
  emotion.BirthDateChange();
  EXPECT_EQ(emotion.DateEditor(1)->Text, std::to_string(today.year));
  EXPECT_EQ(emotion.ProfileDirty, 1);
}

TEST_F(ProfilePage, ASavedProfileSendsTheNicknameTheProfileAndTheSave) {
  // The id goes into the heart number, so it must be fixed for the expected bytes to hold.
  player.Id = kPlayerId;
  emotion.NicknameEditor()->SetText("見習生"_b5);
  Date("1990", "3", "21");
  h.ClickAt(BloodType(2));
  h.Frame();
  EXPECT_TRUE(emotion.ProfileButtonsShown());
  h.ClickAt(ProfileOk());
  EXPECT_TRUE(sent.empty()) << "asked first";
  TextOut(ask);
  h.ClickOn(*ask.OkButton);
  // The nickname goes first, with its length of 6. Then come heart 7, blood type 2, year 90 (5A,
  // counted from 1900), month 3 and day 21 (15), and last the save. The order matters: the save
  // carries no data of its own.
  EXPECT_EQ(sent, (std::vector<std::string>{"0A 01 06 A8 A3 B2 DF A5 CD", "0A 02 07 02 5A 03 15",
                                            "0A 03"}));
  EXPECT_EQ(player.Title, "見習生"_b5);
  EXPECT_EQ(emotion.SunSign, 1);
  EXPECT_EQ(emotion.ProfileDirty, 0);
  h.Frame();
  EXPECT_FALSE(emotion.ProfileButtonsShown());
  // Loaded again, the same profile comes back, and the snapshot with it.
  emotion.LoadProfile();
  EXPECT_EQ(emotion.DateEditor(1)->Text, "1990");
  EXPECT_EQ(emotion.BloodType, 2);
  Date("1991", "4", "4");
  h.ClickAt(ProfileCancel());
  EXPECT_EQ(emotion.DateEditor(1)->Text, "1990");
}

TEST_F(ProfilePage, ARefusedNicknameOrNoBloodTypeStopsTheSave) {
  emotion.NicknameEditor()->SetText("GM");
  Date("1990", "3", "21");
  h.ClickAt(BloodType(1));
  // SaveProfile is called directly, past the question that the OK button asks first. A refused
  // nickname stops everything, so nothing is sent.
  emotion.SaveProfile();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice().Text, "請勿使用不合法的字眼"_b5);

  emotion.NicknameEditor()->SetText("ok");
  h.ClickAt(BloodType(1));  // unchecked again
  emotion.SaveProfile();
  // The blood type is checked only after the nickname has gone out, so a save stopped here has
  // still sent the new nickname.
  EXPECT_EQ(sent, (std::vector<std::string>{"0A 01 02 6F 6B"})) << "the nickname went first";
  EXPECT_EQ(LastNotice().Text, "血型未填選"_b5);
}

TEST_F(ProfilePage, AHideBeforeTheSetUpPageKeepsTheLoadedProfile) {
  // The bytes are blood type, years since 1900, month and day, so 80 comes back as 1980. Hiding
  // the window must not replace them with other values.
  player.Emotions = {3, 80, 7, 9};
  emotion.LoadProfile();
  emotion.Hide();
  EXPECT_EQ(emotion.DateEditor(1)->Text, "1980");
  EXPECT_EQ(emotion.DateEditor(2)->Text, "7");
  EXPECT_EQ(emotion.BloodType, 3);
}

TEST_F(ProfilePage, TheStateOptionsSendTheFriendState) {
  h.ClickAt(StateOption(2));
  // The state sent is the option number less one, so going back to option 1 sends 00 and leaves
  // MyState at 0.
  h.ClickAt(StateOption(1));
  EXPECT_EQ(sent, (std::vector<std::string>{"05 07 01", "05 07 00"}));
  EXPECT_EQ(window.MyState, 0);
}

TEST_F(ProfilePage, ClosingWithASignHandsItToTheStarSky) {
  Date("1990", "12", "25");
  emotion.ComputeSunSign();
  ASSERT_EQ(emotion.SunSign, 10);
  h.ClickAt(Close());
  // 25 December is sign 10, whose star code is 28, or 1C in the message.
  EXPECT_EQ(sent, (std::vector<std::string>{"0F 0F 1C 00"}));
  EXPECT_FALSE(emotion.Visible);
  sent.clear();
  // The star sky now holds the same star already, so closing again has nothing to hand over.
  stars.OwnStar = 28;
  emotion.Show();
  h.ClickAt(Close());
  EXPECT_TRUE(sent.empty());
}

// Adds a possible partner: Ann's figure in slot 3, of the other body type parity and 200 away on
// the same height. Her heart number is left to each test.
class HeartIndicator : public ProfilePage {
 public:
  HeartIndicator() {
    player.Id = kPlayerId;
    player.Emotions = {2, 90, 3, 21};
    emotion.LoadProfile();
    emotion.SetHeartOn(1);
    Listed(kAnn, "Ann", 3);
    Figure(3).BodyType = 2;
    Figure(3).PosX = 1200;
    Figure(3).PosY = 1000;
  }
  // The frames (tick by tick, every 10 ms) in which the heart turned lit, over `ms`.
  std::vector<uint32_t> LitAt(uint32_t ms) {
    std::vector<uint32_t> lit;
    // Starting from the present phase keeps a heart that is already lit from being counted as
    // newly lit.
    int32_t phase = emotion.HeartPhase;
    for (uint32_t t = 0; t < ms; t += 10) {
      h.clock.Advance(10);
      emotion.UpdateHeartIndicator();
      // Only the change from 0 to 1 is noted. The time is that of the tick's start, which does not
      // matter because the tests use differences.
      if (emotion.HeartPhase == 1 && phase == 0) lit.push_back(t);
      phase = emotion.HeartPhase;
    }
    return lit;
  }
};

TEST_F(HeartIndicator, AComplementaryHeartOfTheOtherParityIsSeen) {
  // 1990-03-21, blood 2, id ...1, a 4-byte name: heart 7.
  emotion.UpdateHeartIndicator();
  // 2 answers to a heart of 7, while 7 does not answer to itself. The player's body type is 1, so
  // 2 has the other parity and 3 the same.
  ASSERT_EQ(emotion.Heart, 7);
  Figure(3).DisplayByte = 2;
  emotion.UpdateHeartIndicator();
  EXPECT_TRUE(emotion.HeartDrawn);
  Figure(3).BodyType = 3;  // the same parity
  emotion.UpdateHeartIndicator();
  EXPECT_FALSE(emotion.HeartDrawn);
  Figure(3).BodyType = 2;
  Figure(3).DisplayByte = 7;  // not complementary
  emotion.UpdateHeartIndicator();
  EXPECT_FALSE(emotion.HeartDrawn);
}

TEST_F(HeartIndicator, TheBlinkFollowsTheDistance) {
  Figure(3).DisplayByte = 2;
  const std::vector<uint32_t> near = LitAt(1000);
  ASSERT_GE(near.size(), 3u);
  // The first gap is passed over, since it may still depend on the phase the blink was in before.
  // The gap grows with distance: 140 ms at 200 and 540 ms at 1000.
  EXPECT_EQ(near[2] - near[1], 140u);
  Figure(3).PosX = 2000;
  const std::vector<uint32_t> far = LitAt(2000);
  ASSERT_GE(far.size(), 3u);
  EXPECT_EQ(far[2] - far[1], 540u);
}

TEST_F(HeartIndicator, NoHeartUnderTheMouseInAMiniGameOrWithoutADay) {
  Figure(3).DisplayByte = 2;
  h.Move(720, 560);
  emotion.UpdateHeartIndicator();
  EXPECT_FALSE(emotion.HeartDrawn);
  h.Move(100, 100);
  // Holds the whole set of mini game hooks for this test, so the changes to RunningOp below do not
  // reach later tests.
  testing_support::ScopedGlobal<TMiniGameNeighbours> miniGame(MiniGameNeighbours);
  MiniGameNeighbours.RunningOp = [] { return uint8_t{3}; };
  emotion.UpdateHeartIndicator();
  EXPECT_FALSE(emotion.HeartDrawn);
  // Without a running game the heart is back, which shows that the hook alone had hidden it.
  MiniGameNeighbours.RunningOp = nullptr;
  emotion.UpdateHeartIndicator();
  EXPECT_TRUE(emotion.HeartDrawn);
  // A missing day switches the indicator itself off, unlike the mouse and the mini game, which
  // only keep it from being drawn.
  emotion.DateEditor(3)->Clear();
  emotion.UpdateHeartIndicator();
  EXPECT_EQ(emotion.HeartOn, 0);
  EXPECT_FALSE(emotion.HeartDrawn);
}

TEST_F(ProfilePage, TheSetupPageAsDrawn) {
  h.AddSolidPicture("Form_setup_1", TSe_EmotiomForm::kWidth, TSe_EmotiomForm::kHeight, 0x384828);
  // 21 March gives sign 1, so this is the one sign picture the page needs.
  h.AddSolidPicture("SunSign_1_1", 174, 143, 0x806040);
  h.AddSolidPicture("Btn_off_1", 39, 60, 0x404040);
  emotion.NicknameEditor()->SetText("Nick");
  Date("1990", "3", "21");
  emotion.BloodTypeClick(2);
  emotion.ShowSetupPage();
  h.Frame();
  testing_support::ExpectGoldenFrame({h.back.Pixels, h.back.Pixels + 800 * 600}, "setup_page",
                                     0x88fb2ecb8b89ea3d);
}

}  // namespace
}  // namespace friends_test
