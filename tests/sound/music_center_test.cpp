// The music centre: the track list from the sound folder, the list's drawing, the presses
// and their throttle, and the request 62/61 with the per-player file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Reset.h"
#include "shell/PlayerLogin.h"
#include "sound/MusicCenter.h"
#include "support/big5_literal.h"

namespace music_center_test {

namespace {

using testing_support::HexBytes;
using testing_support::Painting;
using testing_support::ScopedGlobal;
using testing_support::TempFolder;
using testing_support::ToHex;
using testing_support::UIHarness;

class MusicCenterTest : public ::testing::Test {
 protected:
  MusicCenterTest() {
    connect.SetSendSink([this](std::string m) { sent.push_back(ToHex(m)); });
    InstallMusicCenterMessages(connect);
    MusicCenterNeighbours.HouseTrack = [this] { return houseTrack; };
    MusicCenterNeighbours.SetHouseTrack = [this](int32_t track) { houseTrack = track; };
    MusicCenterNeighbours.InsideHome = [this] { return insideHome; };
    login.CharacterId = 500001;
    SetPlayerLogin(&login);
  }
  ~MusicCenterTest() override {
    MusicCenterNeighbours = {};
    SetPlayerLogin(nullptr);
  }

  void WriteTracks(const std::vector<std::string>& names) {
    for (const std::string& name : names) folder.Write("sound/" + name, "RIFF");
  }
  TMusicCenter& Open() {
    TMusicCenter& centre = ui.AddWindow<TMusicCenter>();
    centre.PixelHit = false;
    centre.Show();
    MusicCenter = &centre;
    return centre;
  }
  // A press after the throttle's gap.
  void Later(uint32_t ms = 1500) { ui.clock.Advance(ms); }

  TempFolder folder{true};
  UIHarness ui;
  TFConnect connect;
  ScopedGlobal<TFConnect*> g1{FConnect, &connect};
  ScopedGlobal<bool> g2{SessionOpen, true};
  ScopedGlobal<TMusicCenter*> g3{MusicCenter};
  TPlayerLogin login;
  std::vector<std::string> sent;
  int32_t houseTrack = 0;
  bool insideHome = true;
};

TEST_F(MusicCenterTest, ListsTheSoundFoldersMusicByNameWithoutTheEffectsAndTheDefaults) {
  {
    TMusicCenter& empty = Open();
    EXPECT_EQ(empty.TrackCount, 1);
    EXPECT_EQ(empty.TrackName(1), "BGM0011");
  }
  WriteTracks({"zeta.wav", "Alpha.WAV", "wav0151.wav", "SEB001.wav", "seb2.wav", "BGM0011.wav",
               "bgm0011.WAV", "9911.wav", "note.txt", "mid.wav"});
  folder.Write("sound/folder.wav/x", "");  // a folder is no track, but its name passes
  TMusicCenter& centre = Open();
  EXPECT_EQ(centre.FileList,
            (std::vector<std::string>{"Alpha.WAV", "folder.wav", "mid.wav", "zeta.wav"}));
  EXPECT_EQ(centre.TrackCount, 5);
  EXPECT_EQ(centre.TrackName(2), "Alpha");
  EXPECT_EQ(centre.TrackName(5), "zeta");
  EXPECT_EQ(centre.TrackName(6), "");
  EXPECT_EQ(centre.IndexOfTrack("ALPHA"), 2);
  EXPECT_EQ(centre.IndexOfTrack("bgm0011"), 1);
  EXPECT_EQ(centre.IndexOfTrack("nothing"), 0);
}

TEST_F(MusicCenterTest, SendsTheChosenTrackOnceAndWritesItForThePlayer) {
  WriteTracks({"a.wav", "b.wav"});
  folder.Write("User/.keep", "");  // made at start-up
  TMusicCenter& centre = Open();
  EXPECT_EQ(centre.CurrentTrack, 1);
  centre.Next();
  EXPECT_EQ(centre.CurrentTrack, 2);
  EXPECT_EQ(houseTrack, 2);
  EXPECT_EQ(centre.Waiting, 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], ToHex(HexBytes("3E 3D 02 00 00 00") + "a"));
  EXPECT_EQ(folder.Read("User/500001MC.Txt"), "2\r\n");

  // Waiting for the answer: every press is refused.
  Later();
  centre.Next();
  EXPECT_EQ(centre.CurrentTrack, 2);
  // The answer came: presses within 1.5 s of the last accepted one are still refused.
  centre.Waiting = 0;
  centre.Next();
  centre.Waiting = 0;
  EXPECT_EQ(centre.CurrentTrack, 3);
  centre.Previous();
  EXPECT_EQ(centre.CurrentTrack, 3);
  Later(1499);
  centre.Previous();
  EXPECT_EQ(centre.CurrentTrack, 3);
  Later(1);
  centre.Previous();
  EXPECT_EQ(centre.CurrentTrack, 2);
  EXPECT_EQ(sent.size(), 3u);
  centre.Waiting = 0;

  // The track the home already has sends nothing.
  Later();
  centre.Play();
  EXPECT_EQ(sent.size(), 3u);
  // Stop sends track 0 with no name.
  Later();
  centre.Stop();
  EXPECT_EQ(sent.back(), "3E 3D 00 00 00 00");
  EXPECT_EQ(folder.Read("User/500001MC.Txt"), "0\r\n");
}

TEST_F(MusicCenterTest, EdgesOfTheListAndOutsideTheHomeSendNothing) {
  WriteTracks({"a.wav"});
  TMusicCenter& centre = Open();
  centre.Previous();  // track 1 has none before it
  EXPECT_EQ(centre.CurrentTrack, 1);
  centre.CurrentTrack = 2;
  Later();
  centre.Next();  // the last track has none after it
  EXPECT_EQ(centre.CurrentTrack, 2);
  EXPECT_TRUE(sent.empty());

  // A click on an empty row of the page selects a track past the list: Play sends nothing.
  centre.Waiting = 0;
  ui.Frame();  // kept on the screen
  const TPoint at = centre.GetScreenPos();
  ui.Move(at.X + 60, at.Y + 56 + 19 * 5 + 3);
  ui.Frame();
  EXPECT_EQ(centre.HoverRow, 5);
  ui.LeftClick(at.X + 60, at.Y + 56 + 19 * 5 + 3);
  EXPECT_EQ(centre.CurrentTrack, 5);
  Later();
  centre.Play();
  EXPECT_TRUE(sent.empty());

  insideHome = false;
  centre.CurrentTrack = 1;
  Later();
  centre.Play();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(centre.Waiting, 0);
  EXPECT_EQ(folder.Read("User/500001MC.Txt"), "");
}

// A client reset while a choice waits for its answer: the answer is lost with the old
// connection, so the centre must not go on refusing every press.
TEST_F(MusicCenterTest, AClientResetWhileWaitingLetsTheNextPressThrough) {
  ScopedGlobal<TFlowSteps<TResetStep>> steps(ResetSteps);
  ResetSteps.Clear();
  InstallMusicCenter();
  WriteTracks({"a.wav", "b.wav"});
  TMusicCenter& centre = Open();
  centre.Next();
  ASSERT_EQ(centre.Waiting, 1);
  ResetSteps.Run([](TResetStep) {}, [](TResetStep) { return true; });
  EXPECT_EQ(centre.Waiting, 0);
  Later();
  centre.Next();
  EXPECT_EQ(centre.CurrentTrack, 3);
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(MusicCenterTest, RescansOnMouseMovesTwoSecondsApartAndShowsTheCurrentPage) {
  WriteTracks({"a.wav"});
  TMusicCenter& centre = Open();
  EXPECT_EQ(centre.TrackCount, 2);
  for (int i = 1; i <= 12; ++i) WriteTracks({"t" + std::to_string(i + 10) + ".wav"});
  ui.Frame();  // kept on the screen
  const TPoint at = centre.GetScreenPos();
  ui.Move(at.X + 10, at.Y + 10);
  ui.Frame();
  Later(1999 - 2 * UIHarness::kFrameMs);
  ui.Move(at.X + 11, at.Y + 10);
  EXPECT_EQ(centre.TrackCount, 2);
  Later(1);
  ui.Move(at.X + 12, at.Y + 10);
  EXPECT_EQ(centre.TrackCount, 14);

  centre.PageDown();
  EXPECT_EQ(centre.Page, 1);
  centre.PageDown();  // (14 - 1) div 10 is the last page
  EXPECT_EQ(centre.Page, 1);
  centre.PageUp();
  centre.PageUp();
  EXPECT_EQ(centre.Page, 0);
  centre.CurrentTrack = 12;
  centre.Hide();
  centre.Show();
  EXPECT_EQ(centre.Page, 1);
  centre.CurrentTrack = 20;
  centre.Hide();
  centre.Show();
  EXPECT_EQ(centre.CurrentTrack, 1);
  EXPECT_EQ(centre.Page, 0);
}

TEST_F(MusicCenterTest, LaysOutItsWidgetsAsTheWindowsOwn) {
  TMusicCenter& centre = Open();
  EXPECT_EQ(testing_support::RectText(Bounds(centre.Left, centre.Top, centre.Width, centre.Height)),
            "230,260,472,639");
  const struct {
    TSe_FixedButton* button;
    const char* rect;
    std::string hint;
  } cases[] = {
      {centre.CloseButton, "192,25,209,42", ""},
      {centre.CloseTextButton, "93,344,149,364", "關閉"_b5},
      {centre.PlayingIcon, "60,306,85,331", "播放"_b5},
      {centre.PlayButton, "60,306,85,331", "播放"_b5},
      {centre.StopButton, "90,306,115,331", "暫停"_b5},
      {centre.PrevButton, "120,306,145,331", "上一首"_b5},
      {centre.NextButton, "150,306,175,331", "下一首"_b5},
      {centre.PageUpButton, "112,51,129,68", "上一頁"_b5},
      {centre.PageDownButton, "112,273,129,290", "下一頁"_b5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rect);
    EXPECT_EQ(testing_support::RectText(
                  Bounds(c.button->Left, c.button->Top, c.button->Width, c.button->Height)),
              c.rect);
    EXPECT_EQ(c.button->Hint, c.hint);
  }
  EXPECT_EQ(centre.PlayButton->TextColor, 2113);
}

TEST_F(MusicCenterTest, DrawsTheRowsCentredCutAndColouredWithTheHoverFill) {
  const std::string longName(25, 'z');
  WriteTracks({"ab.wav", longName + ".wav"});
  TMusicCenter& centre = Open();
  centre.CurrentTrack = 2;
  ui.Frame();  // kept on the screen: 379 pixels from 260 down would leave it
  const TPoint at = centre.GetScreenPos();
  EXPECT_LT(at.Y, 260);
  ui.Move(at.X + 300, at.Y + 10);  // off the list
  ui.ClearScreen(0);
  ui.Frame();
  const TRect list{at.X + 41, at.Y + 75, at.X + 198, at.Y + 75 + 19 * 10};
  Painting expected(list, 0);
  // Row 1: "預設音樂", 8 bytes, centred; row 2 the current track "ab"; row 3 cut to 19.
  expected.Fill(
      {at.X + 43 + (157 - 64) / 2, at.Y + 78, at.X + 43 + (157 - 64) / 2 + 64, at.Y + 78 + 15},
      2113);
  expected.Fill(
      {at.X + 43 + (157 - 16) / 2, at.Y + 97, at.X + 43 + (157 - 16) / 2 + 16, at.Y + 97 + 15},
      1344);
  expected.Fill({at.X + 43, at.Y + 116, at.X + 43 + 19 * 8, at.Y + 116 + 15}, 2113);
  EXPECT_EQ(ui.Differences(expected), "");

  ui.Move(at.X + 50, at.Y + 56 + 19 * 4);
  ui.ClearScreen(0);
  ui.Frame();
  EXPECT_EQ(centre.HoverRow, 4);
  const TRect hover{at.X + 41, at.Y + 56 + 19 * 4, at.X + 198, at.Y + 56 + 19 * 4 + 21};
  const uint16_t fill = ui.Pixel(hover.Left, hover.Top);
  EXPECT_NE(fill, 0);
  EXPECT_EQ(ui.CountPixels(hover, fill), 157 * 21);
  EXPECT_EQ(ui.CountPixels({at.X + 41, at.Y + 75, at.X + 198, at.Y + 56 + 19 * 4}, fill), 0);
}

TEST_F(MusicCenterTest, TheChosenTrackFileIsTheHomesTrack) {
  WriteTracks({"sea.wav"});
  Open();
  EXPECT_EQ(ChosenTrackFile(), std::nullopt);
  houseTrack = 2;
  EXPECT_EQ(ChosenTrackFile(), "Sound\\sea.wav");
  houseTrack = 3;
  EXPECT_EQ(ChosenTrackFile(), std::nullopt);
}

}  // namespace

}  // namespace music_center_test
