#pragma once
// The MP3 player: the player's own MP3 files (the mp3s folder and the play-list file
// mp3s\Winamp.bm) played one at a time through the main form's first media player, beside
// the game music, which it switches off when it opens. Rows show title, artist and duration
// from the tag reader; the playing title scrolls; the bar shows and seeks the time.
//
// The sorts read the tags of every row on a worker, into the worker's own copy, while the
// list is hidden; the rows are reordered in one step of the main thread once the worker is
// done, so no frame ever sees the lists half changed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/media_player.h"
#include "platform/mp3_info.h"
#include "support/seam.h"
#include "ui/se_UI.h"

class TSe_SelectText;
class TSe_ScrollButton;

// What the player asks of windows above it.
struct TMp3PlayerNeighbours {
  // The source mark of the item the mouse drags (default 0: no drag).
  TSeam<int32_t()> DragItemMark;
};
extern TMp3PlayerNeighbours Mp3PlayerNeighbours;

// One row's tags as a read gives them.
struct TMp3RowTags {
  std::string Title;
  std::string Artist;
  std::string RowText;
};

class TSe_Mp3PlayerForm : public TSe_Form {
 public:
  static constexpr uint16_t kNormalColor = 0xFC00;
  static constexpr uint16_t kPlayingColor = 0xF800;
  static constexpr uint16_t kSelectedColor = 2016;
  static constexpr int32_t kExpandedHeight = 322;
  static constexpr int32_t kCollapsedHeight = 88;
  static constexpr int32_t kSizeStep = 60;
  static constexpr int32_t kVolumeStep = 50;
  static constexpr int32_t kDragMark = 46012;
  // How the sort's worker is started: the default runs it on a thread of its own.
  using TWorkerStart = std::function<void(std::function<void()> work)>;

  explicit TSe_Mp3PlayerForm(platform::TMediaPlayer* player = nullptr);
  ~TSe_Mp3PlayerForm() override;

  void Show() override;
  void Render(TSe_HInputDevice& Input) override;

  void Play();
  void Pause();
  void Stop();
  void Next();
  void Previous();
  void ToggleRepeat();
  void VolumeDown();
  void VolumeUp();
  void ToggleSize();
  void SortByTitle();
  void SortByArtist();
  void SelectRow(int32_t Row);
  void PlayIndex(int32_t Index);
  void PlayFile(const std::string& Path);
  // Reads the tags of a row whose title is empty; true when its title was empty.
  bool ReadTags(int32_t Index);
  // The progress bar let go after a drag.
  void Seek(int32_t Ms);
  void StopPlay();
  void ClearList();
  // The title line as it shows now (the marquee's window of TitleText).
  std::string TitleLine() const;
  int32_t RowCount() const { return static_cast<int32_t>(Paths.size()); }

  TSe_Button* PlayButton = nullptr;
  TSe_Button* PauseButton = nullptr;
  TSe_Button* StopButton = nullptr;
  TSe_Button* NextButton = nullptr;
  TSe_Button* PrevButton = nullptr;
  TSe_Button* RepeatButton = nullptr;
  TSe_Button* VolDownButton = nullptr;
  TSe_Button* VolUpButton = nullptr;
  TSe_Button* SizeButton = nullptr;
  TSe_Button* ByArtistButton = nullptr;
  TSe_Button* ByTitleButton = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_ScrollButton* ListScroll = nullptr;
  TSe_ProcessBar* Progress = nullptr;
  TSe_ProcessBar* SortProgress = nullptr;
  TSe_panel* ListPanel = nullptr;
  TSe_panel* SidePanel = nullptr;
  TSe_panel* SortPanel = nullptr;
  TSe_SelectText* TrackList = nullptr;
  std::vector<std::string> Titles;
  std::vector<std::string> Artists;
  std::vector<std::string> Paths;
  uint8_t RepeatOn = 0;
  platform::TMp3Info Reader;
  int32_t CurrentIndex = -1;
  int32_t SelectedIndex = -1;
  std::string TitleText;
  uint32_t MarqueeTime = 0;
  uint32_t MarqueeInterval = 300;
  int32_t MarqueeOffset = 0;
  int32_t MarqueeMax = 0;
  uint8_t Playing = 0;
  uint8_t Paused = 0;
  // The compact size (the form's own `Collapsed` is its docking).
  uint8_t Compact = 0;
  uint8_t Busy = 0;
  uint8_t Resizing = 0;
  int32_t Volume = 1000;
  uint8_t TextStyle = 0;
  platform::TMediaPlayer* Player = nullptr;
  TWorkerStart StartWorker;

 private:
  struct TSortJob;
  void StartSort(bool byArtist);
  // The worker's results applied and the rows reordered, once it has finished.
  void FinishSort();
  void SizeStep();
  void Prefetch();
  void FollowPlayer();
  void ColourRows();
  void ScrollToRow(int32_t Row);
  void AppendRow(const std::string& Path, const std::string& RowText);
  void RemoveRow(int32_t Row);
  bool SoundOn() const;
  void DrawLines();

  std::shared_ptr<TSortJob> sortJob_;
  std::thread worker_;
};

extern TSe_Mp3PlayerForm* Se_Mp3PlayerForm;

// A row's text from its tags: the title (cut to 24 characters from 25 on), the artist from
// column 26, the whole cut to 40, two spaces and the duration as "n:ss".
std::string Mp3RowText(const std::string& Title, const std::string& Artist, uint32_t DurationMs);
// "n:ss" of milliseconds.
std::string MinutesSeconds(uint32_t Ms);
// The character (from 1) the marquee's 46 shown characters start at.
int32_t MarqueeStart(int32_t Offset, int32_t Max);
// The tags of one file as the player lists them (the file name for a file without a title).
TMp3RowTags ReadRowTags(platform::TMp3Info& Reader, const std::string& Path);

// The loader's maker of the window and its client-reset steps.
void InstallMp3Player();
