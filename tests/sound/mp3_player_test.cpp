// The MP3 player window: its list from the folder and the play-list file, the controls,
// playback to the end and on to the next row, the marquee, the sorts on their worker, the
// size animation and its layout.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "platform/sdl/sdl_audio.h"
#include "sound/CY_OptionForm.h"
#include "sound/Se_Mp3PlayerForm.h"
#include "sound/SoundManage.h"
#include "soundwriters/sound_writers.h"
#include "ui/Se_HInput.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_SelectText.h"

namespace mp3_player_test {

namespace {

using soundwriters::MakeId3v2;
using testing_support::ScopedGlobal;
using testing_support::TempFolder;
using testing_support::UIHarness;

// Writes generated MP3 files into a temporary folder, opens the player window on them and steers
// it through its methods, the mouse and single frames. Time moves only when a test asks for it: a
// frame steps the window and then pulls 30 ms from a null audio device, which is what carries
// playback forward. Sort jobs are caught instead of started, so a test decides between which
// frames they run. Files have to be written before the window opens, because showing it builds the
// list.
std::string Mp3(uint32_t ms) {
  // 300 ms give 44100 * 300 / 1000 = 13230 frames. The product is formed in 32 unsigned bits, so
  // ms has to stay at or below 97391.
  const auto frames = static_cast<int32_t>(44100 * ms / 1000);
  return soundwriters::MakeMp3(1, 44100, soundwriters::Sine(1, 44100, frames, 440));
}

// The tag goes in front of the sound data, where ID3v2 is looked for. TIT2 carries the title and
// TPE1 the artist; the default length is under a second, so such rows show 0:00.
std::string Tagged(const std::string& title, const std::string& artist, uint32_t ms = 300) {
  return MakeId3v2(3, {{"TIT2", 0, title}, {"TPE1", 0, artist}}) + Mp3(ms);
}

// The order of the members matters: the player is declared after the device it is bound to and so
// is destroyed before it. The constructor body runs once both exist.
class Mp3PlayerTest : public ::testing::Test {
 protected:
  Mp3PlayerTest() {
    // This opener gives back no stream, so what the tests play does not come through it.
    player.Bind(device.get(), [](const std::string&) -> std::unique_ptr<platform::WaveStream> {
      return nullptr;
    });
  }
  // The hooks are global; a drag hook set by one test would otherwise still be active in the next.
  ~Mp3PlayerTest() override { Mp3PlayerNeighbours = {}; }

  TSe_Mp3PlayerForm& Open() {
    TSe_Mp3PlayerForm& window = ui.AddWindow<TSe_Mp3PlayerForm>(&player);
    window.PixelHit = false;
    window.Show();
    return window;
  }
  // One frame with its sound: the window's step, then 30 ms of output.
  void Frame() {
    // The window steps first, so a track it starts in this frame is already heard in the mix
    // below.
    ui.Frame();
    device->Update();
    // 1323 sample frames at 44100 a second are 30 ms, and each holds a left and a right sample.
    std::vector<int16_t> out(1323 * 2);
    device->Mix(out.data(), 1323);
  }
  std::vector<std::string> Rows(TSe_Mp3PlayerForm& window) { return window.TrackList->Items; }

  TempFolder folder{true};
  UIHarness ui;
  std::unique_ptr<platform::AudioDevice> device = platform::MakeNullAudioDevice();
  platform::TMediaPlayer player;
  ScopedGlobal<uint8_t> ready{SoundReady, 1};
  // The previous pointer comes back with the fixture's end, so a test may point the global at a
  // form on its own stack.
  ScopedGlobal<TCY_OptionForm*> options{CY_OptionForm, nullptr};
};

TEST_F(Mp3PlayerTest, RowTextsAndTheMarqueesStart) {
  // The title is padded or cut to 24 characters, then come a space, the artist cut to 15 but not
  // padded, and the time: 61000 ms become 1:01.
  EXPECT_EQ(Mp3RowText("Song", "Ann", 61'000), "Song                     Ann  1:01");
  EXPECT_EQ(Mp3RowText(std::string(25, 'T'), std::string(30, 'A'), 5'000),
            std::string(24, 'T') + " " + std::string(15, 'A') + "  0:05");
  EXPECT_EQ(MinutesSeconds(600'000), "10:00");
  // A title of 47 characters: MarqueeMax 12.
  std::vector<int32_t> starts;
  // Starts count from 1. Offsets 0 to 6 show the title from its first character and 7 to 12 from
  // its second.
  for (int32_t offset = 0; offset <= 12; ++offset) starts.push_back(MarqueeStart(offset, 12));
  EXPECT_EQ(starts, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
}

TEST_F(Mp3PlayerTest, ListsTheFolderAndThePlayListOnceAndDropsVanishedFiles) {
  folder.Write("mp3s/b.song.mp3", Mp3(100));
  folder.Write("mp3s/a.MP3", Mp3(100));
  folder.Write("mp3s/notes.txt", "x");
  const auto outside = folder.Write("music/far.mp3", Mp3(100));
  // The play list holds pairs of lines, a path and then its name. The first pair repeats a.MP3 in
  // other case and is dropped in favour of the folder's entry, the second lies outside the folder
  // and is added, and the third names a file that does not exist.
  folder.Write("mp3s/Winamp.bm", "mp3s\\A.mp3\r\nTwice\r\n" + outside.string() +
                                     "\r\nFar away\r\nmp3s\\gone.mp3\r\nGone\r\n");
  TSe_Mp3PlayerForm& window = Open();
  EXPECT_EQ(window.Paths,
            (std::vector<std::string>{"mp3s\\a.MP3", "mp3s\\b.song.mp3", outside.string()}));
  // Names from the folder end at the first dot, so b.song.mp3 becomes b; the outside file takes
  // its name from the play list.
  EXPECT_EQ(Rows(window), (std::vector<std::string>{"a", "b", "Far away"}));
  EXPECT_EQ(window.Titles, (std::vector<std::string>{"", "", ""}));

  std::filesystem::remove(folder.path() / "mp3s" / "b.song.mp3");
  window.Hide();
  window.Show();
  EXPECT_EQ(Rows(window), (std::vector<std::string>{"a", "Far away"}));
}

TEST_F(Mp3PlayerTest, ReadsOneRowsTagsAFrameAndKeepsTheNameOfAFileItCannotRead) {
  folder.Write("mp3s/1.mp3", Tagged("Moon", "Ann"));
  folder.Write("mp3s/2.mp3", Mp3(300));
  folder.Write("mp3s/3.mp3", "not sound");
  TSe_Mp3PlayerForm& window = Open();
  Frame();
  // One frame fills one row, here only the first; the other two titles stay empty until their
  // turn.
  EXPECT_EQ(window.Titles, (std::vector<std::string>{"Moon", "", ""}));
  EXPECT_EQ(Rows(window)[0], "Moon                     Ann  0:00");
  Frame();
  Frame();
  // Without tags the file name becomes the title. The unreadable file gets one too, which marks it
  // as done, but its row keeps the short text 3.
  EXPECT_EQ(window.Titles, (std::vector<std::string>{"Moon", "2.mp3", "3.mp3"}));
  EXPECT_EQ(Rows(window)[1], "2.mp3                      0:00");
  EXPECT_EQ(Rows(window)[2], "3");

  // Nothing is read while an item of mark 46012 is dragged.
  window.ClearList();
  window.Hide();
  window.Show();
  Mp3PlayerNeighbours.DragItemMark = [] { return TSe_Mp3PlayerForm::kDragMark; };
  Frame();
  EXPECT_EQ(window.Titles[0], "");
}

TEST_F(Mp3PlayerTest, PlaysToTheEndAndGoesOnWithTheNextRowWrappingOnlyWithRepeat) {
  folder.Write("mp3s/a.mp3", Mp3(200));
  folder.Write("mp3s/b.mp3", Mp3(200));
  TSe_Mp3PlayerForm& window = Open();
  window.Play();  // nothing selected, nothing played: row 0
  EXPECT_EQ(window.CurrentIndex, 0);
  EXPECT_EQ(window.Playing, 1);
  EXPECT_EQ(window.TrackList->RowColors, (std::vector<uint16_t>{TSe_Mp3PlayerForm::kPlayingColor,
                                                                TSe_Mp3PlayerForm::kNormalColor}));
  // 200 ms are 8820 samples, nearly seven frames at 1323 each. The limit of 12 leaves room and
  // keeps a player that never ends from hanging the test.
  for (int i = 0; i < 12 && window.CurrentIndex == 0; ++i) Frame();
  EXPECT_EQ(window.CurrentIndex, 1);
  EXPECT_EQ(player.FileName, "mp3s\\b.mp3");
  for (int i = 0; i < 12 && window.Playing; ++i) Frame();
  EXPECT_EQ(window.Playing, 0);  // the last row ends without repeat
  EXPECT_EQ(window.CurrentIndex, -1);

  window.Previous();  // nothing played: row -1 has none before it
  EXPECT_EQ(window.Playing, 0);
  // With repeat on, both directions wrap over the two rows: Next goes from 1 to 0 and Previous
  // from 0 to 1. After it is switched off again, Previous on row 0 stays there.
  window.ToggleRepeat();
  window.Previous();  // with repeat: the last row
  EXPECT_EQ(window.CurrentIndex, 1);
  window.Next();
  EXPECT_EQ(window.CurrentIndex, 0);
  window.Previous();
  EXPECT_EQ(window.CurrentIndex, 1);
  window.ToggleRepeat();
  window.PlayIndex(0);
  window.Previous();
  EXPECT_EQ(window.CurrentIndex, 0);

  window.SelectRow(1);
  EXPECT_EQ(window.TrackList->RowColors[1], TSe_Mp3PlayerForm::kSelectedColor);
  // Stop forgets the playing row but not the selected one, which is why the next Play starts row
  // 1.
  window.Stop();
  EXPECT_EQ(window.CurrentIndex, -1);
  EXPECT_FALSE(player.Playing());
  window.Play();  // the selected row
  EXPECT_EQ(window.CurrentIndex, 1);
}

TEST_F(Mp3PlayerTest, PausesResumesStepsTheVolumeAndSeeksByTheBar) {
  folder.Write("mp3s/a.mp3", Mp3(1000));
  player.SetVolume(980);
  TSe_Mp3PlayerForm& window = Open();
  // The window takes over the player's volume when it opens. One step up from 980 ends at the
  // limit of 1000.
  EXPECT_EQ(window.Volume, 980);
  window.VolumeUp();
  EXPECT_EQ(window.Volume, 1000);
  window.Play();
  EXPECT_EQ(player.Volume(), 1000);
  // Going from 1000 to 0 within 25 steps needs at least 40 a step; further steps stay at 0.
  for (int i = 0; i < 25; ++i) window.VolumeDown();
  EXPECT_EQ(window.Volume, 0);
  EXPECT_EQ(player.Volume(), 0);

  window.Pause();
  EXPECT_EQ(window.Paused, 1);
  EXPECT_TRUE(window.PauseButton->StayDown);
  EXPECT_FALSE(player.Playing());
  window.Play();
  EXPECT_EQ(window.Paused, 0);
  EXPECT_TRUE(player.Playing());

  // A drag on the bar seeks there.
  Frame();
  const TRect bar = window.Progress->GetScreenRect();
  const int32_t y = (bar.Top + bar.Bottom) / 2;
  // The pointer rests on the bar for a frame before the press, so the press finds the bar under
  // it.
  ui.Move(bar.Left + 2, y);
  Frame();
  ui.Press(kMouseLeft, bar.Left + 2, y);
  ui.Move(bar.Left + 240, y);
  ui.Frame();
  ui.Release(kMouseLeft, bar.Left + 240, y);
  // The bar is 320 wide, so 240 is three quarters, about 750 of the 1000 ms. The check asks for
  // more than 600 to leave room for the thumb and rounding.
  EXPECT_GT(player.Position(), 600u);
  EXPECT_TRUE(player.Playing());
}

TEST_F(Mp3PlayerTest, ScrollsALongTitleSevenStepsOpenSixClosingThenStartsOver) {
  // "[ " + 30 characters + " ] " + 12 characters: 47.
  folder.Write("mp3s/a.mp3", Tagged(std::string(30, 'T'), "ABCDEFGHIJKL"));
  TSe_Mp3PlayerForm& window = Open();
  window.Play();
  ASSERT_EQ(window.TitleText.size(), 47u);
  EXPECT_EQ(window.MarqueeMax, 12);
  std::vector<std::string> shown;
  for (int step = 0; step < 14; ++step) {
    shown.push_back(window.TitleLine());
    // Only the window is stepped, without sound: the track lasts 300 ms and would end during the
    // 4.2 seconds of this loop if it were mixed.
    for (int i = 0; i < 10; ++i) ui.Frame();  // 300 ms
  }
  const std::string opening = window.TitleText.substr(0, 46);
  const std::string closing = window.TitleText.substr(1, 46);
  // Seven steps show offsets 0 to 6 and six show 7 to 12; the fourteenth is back at offset 0.
  std::vector<std::string> expected(7, opening);
  expected.insert(expected.end(), 6, closing);
  expected.push_back(opening);
  EXPECT_EQ(shown, expected);
}

TEST_F(Mp3PlayerTest, SortsOnAWorkerWhileFramesDrawTheHiddenListAndReordersInOneStep) {
  folder.Write("mp3s/1.mp3", Tagged("Same", "Zed"));
  folder.Write("mp3s/2.mp3", Tagged("Apple", "Yan"));
  folder.Write("mp3s/3.mp3", Tagged("same", "Xu"));
  folder.Write("mp3s/4.mp3", Tagged("Berry", "Wu"));
  TSe_Mp3PlayerForm& window = Open();
  std::function<void()> work;
  // The job is kept instead of run, which holds the window in its busy state for as long as the
  // test wants.
  window.StartWorker = [&work](std::function<void()> job) { work = std::move(job); };
  window.PlayIndex(3);
  window.SortByTitle();
  ASSERT_TRUE(work);
  EXPECT_EQ(window.Busy, 1);
  const std::vector<std::string> before = window.Paths;
  // While the job is pending, frames must leave the rows alone. Even the usual reading of one
  // row's tags per frame stops, so the worker and the window do not both fill the titles.
  for (int i = 0; i < 3; ++i) {
    Frame();
    EXPECT_FALSE(window.TrackList->Visible);
    EXPECT_TRUE(window.SortPanel->Visible);
    EXPECT_EQ(window.Paths, before);
    EXPECT_EQ(window.Titles, (std::vector<std::string>{"", "", "", ""}));  // no prefetch
  }
  // The job itself only prepares the result; the window takes it over in the frame that follows.
  work();
  Frame();
  EXPECT_EQ(window.Busy, 0);
  EXPECT_TRUE(window.TrackList->Visible);
  EXPECT_FALSE(window.SortPanel->Visible);
  // The playing file's tags are not read: its empty title comes first. "Same" and "same"
  // keep their order.
  EXPECT_EQ(window.Paths,
            (std::vector<std::string>{"mp3s\\4.mp3", "mp3s\\2.mp3", "mp3s\\1.mp3", "mp3s\\3.mp3"}));
  EXPECT_EQ(window.Titles, (std::vector<std::string>{"", "Apple", "Same", "same"}));
  // The playing mark follows its file, which moved from row 3 to row 0.
  EXPECT_EQ(window.CurrentIndex, 0);
  EXPECT_EQ(window.TrackList->RowColors[0], TSe_Mp3PlayerForm::kPlayingColor);

  window.SortByArtist();
  work();
  Frame();
  EXPECT_EQ(window.Artists, (std::vector<std::string>{"", "Xu", "Yan", "Zed"}));

  // A list emptied by the client reset while the worker reads gets nothing back.
  window.Stop();
  window.SortByTitle();
  // Clearing while the job is pending must win: the finished result is dropped, yet Busy still
  // returns to 0 so the window can be used again.
  window.ClearList();
  work();
  Frame();
  EXPECT_EQ(window.RowCount(), 0);
  EXPECT_EQ(window.Busy, 0);
}

TEST_F(Mp3PlayerTest, CollapsesAndExpandsSixtyPixelsAFrame) {
  folder.Write("mp3s/a.mp3", Mp3(100));
  TSe_Mp3PlayerForm& window = Open();
  window.ToggleSize();
  EXPECT_FALSE(window.TrackList->Visible);
  std::vector<int32_t> heights;
  for (int i = 0; i < 5; ++i) {
    Frame();
    heights.push_back(window.Height);
  }
  // From 322 each frame takes 60 away; the fourth would reach 82 and stops at 88, and the fifth
  // changes nothing.
  EXPECT_EQ(heights, (std::vector<int32_t>{262, 202, 142, 88, 88}));
  EXPECT_FALSE(window.ListPanel->Visible);
  EXPECT_EQ(window.Resizing, 0);
  window.ToggleSize();
  heights.clear();
  std::vector<int32_t> panels;
  for (int i = 0; i < 5; ++i) {
    Frame();
    heights.push_back(window.Height);
    panels.push_back(window.ListPanel->Visible ? window.ListPanel->Height : 0);
  }
  EXPECT_EQ(heights, (std::vector<int32_t>{148, 208, 268, 322, 322}));
  // On the way up the panel is 93 lower than the window, as in 148 - 93 = 55, and the last step is
  // cut from 328 to 322.
  EXPECT_EQ(panels, (std::vector<int32_t>{55, 115, 175, 229, 229}));
  EXPECT_TRUE(window.TrackList->Visible);
  EXPECT_TRUE(window.ListScroll->Visible);
}

TEST_F(Mp3PlayerTest, ASecondShowLeavesTheGameMusicOff) {
  TCY_OptionForm optionForm;
  CY_OptionForm = &optionForm;
  TSe_Mp3PlayerForm& window = Open();
  EXPECT_EQ(optionForm.MusicSwitch, 0);
  // If showing the window flipped the switch instead of clearing it, this second show would turn
  // the music back on.
  window.Hide();
  window.Show();
  EXPECT_EQ(optionForm.MusicSwitch, 0);
}

TEST_F(Mp3PlayerTest, LaysOutItsWidgets) {
  TSe_Mp3PlayerForm& window = ui.AddWindow<TSe_Mp3PlayerForm>(&player);
  // Uses the widget's own Left and Top rather than its screen position, and gives left, top, right
  // and bottom as text.
  const auto rect = [](const TSe_GrBasic* w) {
    return testing_support::RectText(Bounds(w->Left, w->Top, w->Width, w->Height));
  };
  EXPECT_EQ(rect(&window), "100,30,533,352");
  const std::vector<TSe_Button*> buttons = {
      window.PlayButton,    window.PauseButton, window.StopButton,
      window.NextButton,    window.PrevButton,  window.RepeatButton,
      window.VolDownButton, window.VolUpButton, window.SizeButton};
  // The vector is in order from left to right, since the index sets the expected place: the third
  // button starts at 31 + 40 * 2 = 111.
  for (size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(rect(buttons[i]),
              testing_support::RectText(Bounds(static_cast<int32_t>(31 + 40 * i), 37, 40, 20)));
  }
  EXPECT_EQ(rect(window.Progress), "51,60,371,75");
  EXPECT_EQ(rect(window.ListPanel), "14,76,404,306");
  EXPECT_EQ(rect(window.ByTitleButton), "2,2,207,22");
  EXPECT_EQ(rect(window.ByArtistButton), "207,2,387,22");
  EXPECT_EQ(rect(window.TrackList), "5,26,385,226");
  EXPECT_EQ(rect(window.SortPanel), "100,85,300,135");
  EXPECT_EQ(rect(window.ListScroll), "406,76,421,306");
  EXPECT_EQ(rect(window.CloseButton), "410,5,427,22");
}

}  // namespace

}  // namespace mp3_player_test
