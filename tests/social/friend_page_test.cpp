// The friends-and-emote window's friend page: record 0 alone without a check box, paging
// five to a page, statuses with and without the server's flag, the mail icons' blink, a mail
// to one friend, group mail and group delete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "items/LookPreviews.h"
#include "mail_fixture.h"
#include "shell/DZ_Ctrl.h"

namespace friends_test {
namespace {

class FriendPage : public MailScene {
 public:
  FriendPage() { emotion.ShowFriendPage(); }
  // The window and the composer on the screen; without their skins here they are hit by their
  // rectangles.
  void ShowWindow() {
    emotion.PixelHit = false;
    composer.PixelHit = false;
    emotion.Show();
    h.Frame();
  }
  // The page arrows, the mail and delete buttons under the list, and row k's mail icon and check
  // box.
  TPoint PrevPage() const { return PointIn(emotion, 134 + 5, 392 + 5); }
  TPoint NextPage() const { return PointIn(emotion, 197 + 5, 392 + 5); }
  TPoint MailChecked() const { return PointIn(emotion, 111 + 5, 420 + 5); }
  TPoint DeleteChecked() const { return PointIn(emotion, 179 + 5, 420 + 5); }
  TPoint MailIcon(int k) const { return PointIn(emotion, 305 + 5, 66 * k + 7 + 5); }
  TPoint CheckBox(int k) const { return PointIn(emotion, 305 + 5, 65 * k + 42 + 5); }
  // The composer's send and close buttons.
  // The send button's lower part: the text box reaches over its top.
  TPoint Send() const { return PointIn(composer, 167 + 10, 282 + 15); }
  TPoint CloseComposer() const { return PointIn(composer, 104 + 5, 315 + 5); }
  // The speaker box's question, its wrapped lines joined.
  std::string Asked() const {
    std::string text;
    for (const std::string& line : speaker.Lines) text += line;
    return text;
  }
  TFCtrl ctrl;
  ScopedGlobal<TFCtrl*> k1{FCtrl, &ctrl};
};

// Record 0, the service contact, stands his fixed picture of the NPC set at row 1's figure
// point; a friend's row is drawn from his own body.
TEST_F(FriendPage, TheServiceContactRowDrawsHisFixedPicture) {
  CreateRoleShows(0, 0);
  std::vector<std::string> drawn;
  LookDrawer = [&drawn](Trole_show& set, int32_t picture, uint8_t, uint8_t, uint8_t,
                        THuman& figure) {
    drawn.push_back(set.Name() + " " + std::to_string(picture) + " " +
                    std::to_string(figure.ScreenX) + "," + std::to_string(figure.ScreenY));
    return true;
  };
  Friends(1);
  window.Friends.FriendList[1].BodyType = 3;
  emotion.Show();
  h.Frame();
  const TPoint at = emotion.GetScreenPos();
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_EQ(drawn[0], "008 84 " + std::to_string(at.X + 56) + "," + std::to_string(at.Y + 97));
  EXPECT_EQ(drawn[1].rfind("004f ", 0), 0u) << drawn[1] << ": a friend keeps his body's set";
  LookDrawer = DrawWithRoleShow;
  FreeRoleShows();
}

TEST_F(FriendPage, NoFriendsShowRecord0AloneAndFiveMakeTwoPages) {
  emotion.FriendPagePass();
  EXPECT_EQ(emotion.PageCount, 1);
  EXPECT_EQ(emotion.RecordOfRow(1), 0);
  EXPECT_TRUE(emotion.MailIconShown(1));
  EXPECT_FALSE(emotion.CheckBoxShown(1));
  EXPECT_FALSE(emotion.MailIconShown(2));

  Friends(5);
  ShowWindow();
  EXPECT_EQ(emotion.PageCount, 2);
  EXPECT_EQ(emotion.RecordOfRow(5), 4);
  h.ClickAt(PrevPage());
  EXPECT_EQ(emotion.PageNo, 1);
  h.ClickAt(NextPage());
  EXPECT_EQ(emotion.PageNo, 2);
  EXPECT_EQ(emotion.RecordOfRow(1), 5);
  EXPECT_EQ(emotion.RecordOfRow(2), -1);
  EXPECT_TRUE(emotion.CheckBoxShown(1));
  h.ClickAt(NextPage());
  EXPECT_EQ(emotion.PageNo, 2);
}

TEST_F(FriendPage, StatusesWithAndWithoutTheServersFlag) {
  Friends(2);
  Listed(700001, "F1").StatusByte = 1;
  emotion.FriendPagePass();
  EXPECT_EQ(emotion.RowStatus[2], 1) << "the world list's state";
  EXPECT_EQ(emotion.RowStatus[3], kFriendOffline) << "not in the world list";
  ctrl.ServerFlag = 1;
  emotion.FriendPagePass();
  EXPECT_EQ(emotion.RowStatus[2], kFriendOffline) << "no status arrived";
  Receive("0E 09 62 AE 0A 00 02");  // 700002 on line elsewhere
  emotion.FriendPagePass();
  EXPECT_EQ(emotion.RowStatus[3], 2);
}

TEST_F(FriendPage, TheMailIconBlinksEveryFiveFrames) {
  Friends(1);
  window.Friends.FriendList[1].NewMail = 1;
  // The passes at which the phase flips: five apart.
  std::vector<int> flips;
  int phase = emotion.MailBlinkPhase;
  for (int k = 0; k < 16; ++k) {
    emotion.FriendPagePass();
    if (emotion.MailBlinkPhase != phase) flips.push_back(k);
    phase = emotion.MailBlinkPhase;
  }
  ASSERT_EQ(flips.size(), 3u);
  EXPECT_EQ(flips[1] - flips[0], 5);
  EXPECT_EQ(flips[2] - flips[1], 5);
}

TEST_F(FriendPage, MailToOneAndToTheChecked) {
  Friends(4);
  ShowWindow();
  h.ClickAt(MailChecked());
  EXPECT_EQ(LastNotice().Text, std::string("請先勾選好友，才可以寄信"_b5));
  EXPECT_EQ(LastNotice().Ms, 1200);
  EXPECT_FALSE(composer.Visible);

  h.ClickAt(MailIcon(2));
  EXPECT_TRUE(composer.Visible);
  EXPECT_EQ(composer.Mode, TSe_SendMailForm::kToFriend);
  EXPECT_EQ(composer.RecipientId, 700001);
  h.ClickAt(CloseComposer());
  EXPECT_FALSE(composer.Visible);

  h.ClickAt(CheckBox(2));
  h.ClickAt(CheckBox(4));
  EXPECT_EQ(emotion.CheckedCount, 2);
  h.ClickAt(MailChecked());
  EXPECT_EQ(composer.Mode, TSe_SendMailForm::kToCheckedFriends);
  composer.SetText("hi");
  h.ClickAt(Send());
  EXPECT_EQ(sent, std::vector<std::string>{"0E 01 02 61 AE 0A 00 63 AE 0A 00 68 69"});
  EXPECT_EQ(emotion.CheckedCount, 0);
}

TEST_F(FriendPage, AMailIconPressedWithTheMouseWritesToItsFriend) {
  Friends(2);
  emotion.PixelHit = false;  // no skin here: the window is hit by its rectangle
  emotion.Show();
  h.Frame();
  // Row 2 (the first friend after the service contact): its icon at (305, 66 x 2 + 7).
  h.ClickAt(emotion.Left + 305 + 5, emotion.Top + 66 * 2 + 7 + 5);
  ASSERT_TRUE(composer.Visible);
  EXPECT_EQ(composer.Mode, TSe_SendMailForm::kToFriend);
  EXPECT_EQ(composer.RecipientId, 700001);
}

TEST_F(FriendPage, DeletingAsksOnceAndSendsEach) {
  Friends(4);
  ShowWindow();
  h.ClickAt(DeleteChecked());
  EXPECT_EQ(LastNotice().Text, std::string("請先勾選好友，才可以刪除"_b5));
  h.ClickAt(CheckBox(3));
  h.ClickAt(DeleteChecked());
  ASSERT_TRUE(speaker.Visible);
  EXPECT_NE(Asked().find(std::string("你確定要刪除此好友?"_b5) + "F2"), std::string::npos);
  EXPECT_EQ(emotion.CheckedCount, 0);
  TextOut(speaker);
  h.ClickOn(*speaker.OkButton);
  EXPECT_EQ(sent, std::vector<std::string>{"0E 04 62 AE 0A 00"});

  sent.clear();
  // The box shrinks away over a few frames in dialogue mode, and the window under it takes no
  // press until it is gone.
  for (int i = 0; i < 50 && speaker.Visible; ++i) h.Frame();
  ASSERT_FALSE(speaker.Visible);
  for (int k : {2, 3, 4}) h.ClickAt(CheckBox(k));
  EXPECT_EQ(emotion.CheckedCount, 3);
  h.ClickAt(DeleteChecked());
  ASSERT_TRUE(speaker.Visible);
  EXPECT_NE(Asked().find(std::string("您確定要刪除這些好友嗎？"_b5)), std::string::npos);
  TextOut(speaker);
  h.ClickOn(*speaker.OkButton);
  EXPECT_EQ(sent, (std::vector<std::string>{"0E 04 61 AE 0A 00", "0E 04 62 AE 0A 00",
                                            "0E 04 63 AE 0A 00"}));
  EXPECT_EQ(emotion.CheckedCount, 0);
}

TEST_F(FriendPage, TheCoupleTabShowsWhileMarried) {
  emotion.Show();
  h.Frame();
  EXPECT_FALSE(emotion.CoupleTabShown());
  player.SpouseId = kDan;
  h.Frame();
  EXPECT_TRUE(emotion.CoupleTabShown());
}

TEST_F(FriendPage, ARowShowsItsFriendsFigureCareerElementAndVipBadge) {
  constexpr uint32_t kBadge = 0xC00000;
  h.AddSolidPicture("icon_svip_3", 20, 16, kBadge);
  // The strip's ten cells, each 7 x 8 of its own blue.
  std::vector<uint32_t> strip(70 * 8);
  for (size_t i = 0; i < strip.size(); ++i)
    strip[i] = static_cast<uint32_t>(0x10 * (i % 70 / 7 + 1));
  h.AddPicture("Num_SVip_3", 70, 8, strip);
  Friends(1);
  TFriendRecord& f = window.Friends.FriendList[1];
  f.Career = 2;
  f.Element = 3;
  f.BodyType = 1;
  f.Level = 30;
  f.Look1 = 123456789;
  f.VipLevel = 45;
  emotion.Show();
  h.Frame();
  EXPECT_EQ(emotion.CareerIconHint(2), std::string("武士"_b5));
  EXPECT_EQ(emotion.CareerIconHint(1), "") << "the service contact has no career";
  EXPECT_EQ(emotion.ElementIconPicture(2), "Icon_Element_3_1");
  EXPECT_EQ(emotion.ElementIconPicture(3), "") << "an empty row";
  const THuman* figure = emotion.RowFigure(2);
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->Id, 700001);
  EXPECT_EQ(figure->Name, "F1");
  EXPECT_EQ(figure->LookPattern[0], 1);
  EXPECT_EQ(figure->LookPattern[8], 9);
  EXPECT_EQ(figure->LookPattern[20], 4) << "the groups the looks leave keep the digit 4";
  // Row 2's figure stands at (56, 97 + 65); the badge 30 left of it, its bottom 32 below.
  const TPoint at = emotion.GetScreenPos();
  const int32_t x = at.X + 56 - 30;
  const int32_t bottom = at.Y + 97 + 65 + 32;
  EXPECT_EQ(h.CountPixels({x, bottom - 16, x + 20, bottom}, UIHarness::PixelOf(kBadge)), 20 * 16);
  // "45": the 4 from cell 3, the 5 from cell 4.
  EXPECT_EQ(h.Pixel(x + 20 + 3, bottom - 16 + 3 + 4), UIHarness::PixelOf(0x40));
  EXPECT_EQ(h.Pixel(x + 27 + 3, bottom - 16 + 3 + 4), UIHarness::PixelOf(0x50));
}

TEST_F(FriendPage, ADoubleClickOnAPortraitWhispersToAFriendOnLineOnly) {
  Friends(3);
  window.Friends.FriendList[3].Id = 120;  // a game master's id
  Listed(700001, "F1");
  Listed(120, "GM");
  emotion.FriendPagePass();
  // Rows 2..4 hold records 1..3; row r's portrait square is (30, 65 + 65 (r - 1)), 60 x 60.
  emotion.DblClickAt(40, 65 + 65 * 2 + 10);
  EXPECT_EQ(bar.WhisperTarget, 0) << "F2 is off line";
  emotion.DblClickAt(40, 65 + 65 * 3 + 10);
  EXPECT_EQ(bar.WhisperTarget, 0) << "a game master";
  emotion.DblClickAt(100, 65 + 65 * 1 + 10);
  EXPECT_EQ(bar.WhisperTarget, 0) << "beside the portrait";
  emotion.DblClickAt(40, 65 + 65 * 1 + 10);
  EXPECT_EQ(bar.WhisperTarget, 700001);
}

}  // namespace
}  // namespace friends_test
