/*
 * Keeps the track list as parallel vectors of paths, titles and artists beside the visible list
 * rows, and drives one media player from them. Buttons and list clicks change the playback state
 * at once, while Render carries the slow work frame by frame: resizing, collecting a finished
 * sort, reading missing tags and moving on at a track's end. A row number means the same track in
 * Paths, Titles, Artists and TrackList, so rows must be added, removed and reordered in all four
 * together. An empty title marks a row whose tags are still unread. Tag reading for a sort runs on
 * a worker that shares only a job object with the window.
 */
#include "sound/Se_Mp3PlayerForm.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "graphics/pic_support.h"
#include "graphics/wb_tpu_chin.h"
#include "platform/files.h"
#include "platform/mp3_stream.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "sound/CY_OptionForm.h"
#include "sound/Mp3PlayList.h"
#include "sound/SoundManage.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/guarded.h"
#include "support/seam_calls.h"
#include "support/utf8_bridge.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_SelectText.h"
#include "ui/ui_display.h"
#include "ui/ui_frame.h"

TMp3PlayerNeighbours Mp3PlayerNeighbours;
// Does not own the window: the maker in InstallMp3Player sets it and the paired cleanup sets it
// back to null, so users must test it first.
TSe_Mp3PlayerForm* Se_Mp3PlayerForm = nullptr;

namespace {

using pic::AsciiLowerCopy;

// Widths here are compared with size(), so they count bytes, and a two-byte Big5 character takes
// two. A title of at most 24 bytes padded to 25 leaves at least one space before the artist.
constexpr size_t kRowTitleChars = 24;
constexpr size_t kArtistColumn = 25;  // characters before the artist
constexpr size_t kRowChars = 40;
constexpr size_t kListNameChars = 46;
// The literals 47 and 35 in PlayFile and 10 in MarqueeStart are tuned to this width; change them
// together, or the last window no longer ends at the text's end.
constexpr size_t kMarqueeChars = 46;
constexpr uint16_t kTimeColor = 65028;
constexpr const char* kPlayList = "mp3s\\Winamp.bm";

std::string Cut(std::string_view text, size_t chars) {
  return std::string(CutBig5(text, chars));
}

// The file name of a path written with either separator.
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Cuts at the first dot, not at the extension: "a.b.mp3" gives "a". Without a dot, find returns
// npos and the whole name stays.
std::string UpToFirstDot(const std::string& name) {
  return name.substr(0, name.find('.'));
}

// Where a listed path lies: an absolute path as given, else below the program folder.
std::filesystem::path FileOf(const std::string& path) {
  const std::filesystem::path given(path);
  if (given.is_absolute()) return given;
  return platform::ResolvePath(path).path;
}

// The error_code overloads turn a file system failure into false instead of an exception, so an
// unreadable path counts as absent.
bool FileExists(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file(path);
  if (file.is_absolute()) return std::filesystem::is_regular_file(file, error);
  const platform::ResolvedPath resolved = platform::ResolvePath(path);
  return resolved.found() && std::filesystem::is_regular_file(resolved.path, error);
}

// The callback turns the reader's UTF-8 text into Big5, the encoding in which rows and title are
// cut. The window and the sort worker each make their own reader, so none is shared between
// threads.
platform::TMp3Info MakeReader() {
  return platform::TMp3Info([](std::string_view utf8) { return codepage::Utf8ToBig5(utf8); });
}

TSe_Button* Mp3PlayerFormMakeButton(TSe_GrBasic& owner, const std::string& icon, int32_t left,
                                    TNotifyEvent onClick) {
  auto* button = TSe_GrBasic::Create<TSe_Button>(owner);
  button->SetPicture("btn_module_1", left, 37, 40, 20, false, 0, 0, 0, 0);
  button->SetIconEx(icon, 0, 0, 16, 16, false);
  button->OnMouseUp = std::move(onClick);
  return button;
}

}  // namespace

// Drops the part second and pads only the seconds: 185000 ms is 185 s, giving "3:05". Minutes do
// not roll over into hours, so 3600000 ms gives "60:00".
std::string MinutesSeconds(uint32_t Ms) {
  const uint32_t seconds = Ms / 1000;
  const uint32_t s = seconds % 60;
  return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

// The title "Song" gets 21 spaces to reach 25 bytes before the artist is added. The cut to 40 then
// leaves the artist at most 15 bytes, and the duration is added after it so that it is never cut
// off.
std::string Mp3RowText(const std::string& Title, const std::string& Artist, uint32_t DurationMs) {
  std::string text = Title.size() > kRowTitleChars ? Cut(Title, kRowTitleChars) : Title;
  if (text.size() < kArtistColumn) text.append(kArtistColumn - text.size(), ' ');
  text += Artist;
  return Cut(text, kRowChars) + "  " + MinutesSeconds(DurationMs);
}

// Holds the start still at both ends of the scroll. With Max 25, offsets 0 to 6 give 1, offset 19
// gives 14, and offsets from 20 on stay at 15. The unsigned comparison sends a negative Offset to
// the last branch.
int32_t MarqueeStart(int32_t Offset, int32_t Max) {
  const auto offset = static_cast<uint32_t>(Offset);
  if (offset <= 5) return 1;
  if (offset < static_cast<uint32_t>(Max - 5)) return Offset - 5;
  return Max - 10;
}

// Copies what it needs out of Reader before Reset drops the file. The file name stands in for an
// unknown title, so that the row no longer counts as unread. An empty RowText tells the caller to
// leave the row's text alone.
TMp3RowTags ReadRowTags(platform::TMp3Info& Reader, const std::string& Path) {
  TMp3RowTags tags;
  Reader.SetFileName(FileOf(Path));
  const std::string title = Reader.Title();
  tags.Title = title == platform::TMp3Info::kUnknownTitle ? FileNameOf(Path) : title;
  tags.Artist = Reader.Artist();
  // A file that could not be read keeps the text its row has.
  if (Reader.HasTag() || Reader.Duration() > 0)
    tags.RowText = Mp3RowText(tags.Title, tags.Artist, Reader.Duration());
  Reader.Reset();
  return tags;
}

// Shared by the main thread and the worker. The main thread fills paths and wanted and sizes tags
// before the start; the worker then writes tags, and the main thread may read them only after
// finished is true. Only done and finished are atomic, so nothing else may be touched from both
// sides while the worker runs.
struct TSe_Mp3PlayerForm::TSortJob {
  bool byArtist = false;
  std::vector<std::string> paths;
  std::vector<uint8_t> wanted;  // rows whose tags were not read yet
  std::vector<TMp3RowTags> tags;
  std::atomic<int32_t> done{0};
  std::atomic<bool> finished{false};
};

TSe_Mp3PlayerForm::TSe_Mp3PlayerForm(platform::TMediaPlayer* player)
    : Reader(MakeReader()), Player(player) {
  Name = "TSe_Mp3PlayerForm";
  // Starts hidden; Show fills the list before the window appears.
  SetVisible(false);
  SetPicture("form_module", 100, 30, 433, kExpandedHeight, false, 0, 0, 0, 0);
  PlayButton = Mp3PlayerFormMakeButton(*this, "play3", 31, [this] { Play(); });
  PauseButton = Mp3PlayerFormMakeButton(*this, "Pause3", 71, [this] { Pause(); });
  StopButton = Mp3PlayerFormMakeButton(*this, "Stop3", 111, [this] { Stop(); });
  NextButton = Mp3PlayerFormMakeButton(*this, "PlayNext3", 151, [this] { Next(); });
  PrevButton = Mp3PlayerFormMakeButton(*this, "PlayPrev3", 191, [this] { Previous(); });
  RepeatButton = Mp3PlayerFormMakeButton(*this, "repeat3", 231, [this] { ToggleRepeat(); });
  VolDownButton = Mp3PlayerFormMakeButton(*this, "VolDn", 271, [this] { VolumeDown(); });
  VolUpButton = Mp3PlayerFormMakeButton(*this, "VolUp", 311, [this] { VolumeUp(); });
  SizeButton = Mp3PlayerFormMakeButton(*this, "SizeDn", 351, [this] { ToggleSize(); });

  Progress = Create<TSe_ProcessBar>(*this);
  Progress->SetVertical(false);
  Progress->SetPicture("rail_W3", 51, 60, 320, 15, false, 0, 0, 0, 0);
  Progress->SetBarPicture("bar_W3", 0, 0, 320, 15);
  Progress->OnChange = [this](int32_t value) { Seek(value); };

  ListPanel = Create<TSe_panel>(*this);
  ListPanel->SetPicture("panel10", 14, 76, 390, 230, false, 0, 0, 0, 0);
  ByTitleButton = Create<TSe_Button>(*ListPanel);
  ByTitleButton->SetPicture("btn_module_1", 2, 2, 205, 20, false, 0, 0, 0, 0);
  ByTitleButton->SetCaption("歌名"_b5);
  ByTitleButton->CentreCaption();
  ByTitleButton->OnMouseUp = [this] { SortByTitle(); };
  ByArtistButton = Create<TSe_Button>(*ListPanel);
  ByArtistButton->SetPicture("btn_module_1", 207, 2, 180, 20, false, 0, 0, 0, 0);
  ByArtistButton->SetCaption("歌手名"_b5);
  ByArtistButton->CentreCaption();
  ByArtistButton->OnMouseUp = [this] { SortByArtist(); };
  TrackList = Create<TSe_SelectText>(*ListPanel);
  TrackList->SetBounds(5, 26, 380, 200);
  TrackList->OnSelect = [this](int32_t row) { SelectRow(row); };
  TrackList->OnDblClick = [this](int32_t row) { PlayIndex(row); };
  SortPanel = Create<TSe_panel>(*ListPanel);
  SortPanel->SetPicture("panel10", 100, 85, 200, 50, false, 0, 0, 0, 0);
  SortPanel->SetVisible(false);
  SortProgress = Create<TSe_ProcessBar>(*SortPanel);
  SortProgress->SetVertical(false);
  SortProgress->SetPicture("rail_W3", 10, 20, 180, 25, false, 0, 0, 0, 0);
  SortProgress->SetBarPicture("bar_W3", 0, 0, 180, 25);

  SidePanel = Create<TSe_panel>(*this);
  SidePanel->SetVisible(false);

  ListScroll = Create<TSe_ScrollButton>(*this);
  ListScroll->SetPicture("rail_H3", 406, 76, 15, 230, false, 0, 0, 0, 0);
  ListScroll->SetThumbPicture("bar_H3", 0, 0, 15, 30);
  // The scroll bar belongs to the form and not to ListPanel, so ToggleSize and SizeStep have to
  // hide and show it separately.
  TrackList->SetScrollBar(ListScroll);

  CloseButton = MakePictureButton(*this, "Btn_Close_s_1", Width - 23, 5, 17, 17);
  CloseButton->OnMouseUp = [this] { Hide(); };

  TextStyle = TextColor == 0xFFFF ? 2 : 0;
  StartWorker = [this](std::function<void()> work) {
    // Assigning to a std::thread that is still joinable ends the program, so the previous worker
    // is joined first.
    if (worker_.joinable()) worker_.join();
    worker_ = std::thread(std::move(work));
  };
}

TSe_Mp3PlayerForm::~TSe_Mp3PlayerForm() {
  // Destroying a joinable std::thread would end the program too. The join waits until the worker
  // has gone through its remaining files.
  if (worker_.joinable()) worker_.join();
  if (Player) Guarded("TSe_Mp3PlayerForm.Destroy", [this] { Player->Close(); });
}

// Commands that pass this test may use Player without a null check of their own.
bool TSe_Mp3PlayerForm::SoundOn() const {
  return SoundReady == 1 && Player != nullptr;
}

// Adds an empty title and artist to keep the vectors aligned; the empty title is what later makes
// ReadTags or a sort read the file.
void TSe_Mp3PlayerForm::AppendRow(const std::string& Path, const std::string& RowText) {
  Paths.push_back(Path);
  Titles.emplace_back();
  Artists.emplace_back();
  TrackList->InsertItem(RowText, TrackList->GetCount(), "", "");
}

// Row must be a valid index. Removing row 2 turns an index of 5 into 4 and an index of 2 into -1,
// meaning none.
void TSe_Mp3PlayerForm::RemoveRow(int32_t Row) {
  const auto at = static_cast<size_t>(Row);
  Paths.erase(Paths.begin() + static_cast<std::ptrdiff_t>(at));
  Titles.erase(Titles.begin() + static_cast<std::ptrdiff_t>(at));
  Artists.erase(Artists.begin() + static_cast<std::ptrdiff_t>(at));
  TrackList->DeleteItem(Row);
  // The playing and the selected row keep pointing at their files.
  for (int32_t* index : {&CurrentIndex, &SelectedIndex}) {
    if (*index == Row) {
      *index = -1;
    } else if (*index > Row) {
      --*index;
    }
  }
}

void TSe_Mp3PlayerForm::Show() {
  // Runs from the last row to the first, so that a removal does not shift rows still to be
  // checked.
  for (int32_t row = RowCount() - 1; row >= 0; --row) {
    if (!FileExists(Paths[static_cast<size_t>(row)])) RemoveRow(row);
  }
  // The paths listed, in lower case: a long play list is not searched row by row.
  std::set<std::string> listed;
  for (const std::string& path : Paths) listed.insert(AsciiLowerCopy(path));
  // insert reports whether the lower-case path is new, so a path already listed, or met twice,
  // adds no second row.
  const auto append = [this, &listed](const std::string& path, const std::string& rowText) {
    if (listed.insert(AsciiLowerCopy(path)).second) AppendRow(path, rowText);
  };
  const platform::ResolvedPath folder = platform::ResolvePath("mp3s");
  if (folder.found()) {
    // Directory iteration has no defined order; the set gives the new rows a sorted one.
    std::set<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder.path, error), end; !error && it != end;
         it.increment(error)) {
      std::error_code kind;
      if (it->is_regular_file(kind) && platform::IsMp3FileName(it->path()))
        names.insert(it->path().filename().string());
    }
    for (const std::string& name : names) {
      const std::string path = "mp3s\\" + name;
      // Each file's own short name: two names with one start must not swap their texts.
      append(path, UpToFirstDot(name));
    }
  }
  // Comes after the folder, so a file found in both keeps the folder's row and its short name.
  const platform::ResolvedPath list = platform::ResolvePath(kPlayList);
  std::string text;
  if (list.found() && platform::ReadWholeFile(list.path, text)) {
    for (const TPlayListEntry& entry : ParsePlayList(text)) {
      if (FileExists(entry.Path)) append(entry.Path, Cut(entry.Name, kListNameChars));
    }
  }
  if (Player) Volume = Player->Volume();
  if (CY_OptionForm && CY_OptionForm->MusicSwitch == 1) {
    CY_OptionForm->ToggleSoundSwitch(0);
    CY_OptionForm->SaveSettings();
  }
  TSe_Form::Show();
}

void TSe_Mp3PlayerForm::ColourRows() {
  TrackList->SetAllColors(kNormalColor);
  if (CurrentIndex >= 0 && CurrentIndex < RowCount())
    TrackList->RowColors[static_cast<size_t>(CurrentIndex)] = kPlayingColor;
}

// Near the end the last full page is shown: with 50 rows and 10 visible, row 45 scrolls to 40,
// while row 20 scrolls to 20 itself.
void TSe_Mp3PlayerForm::ScrollToRow(int32_t Row) {
  const int32_t visible = std::max(TrackList->VisibleRows, 1);
  const int32_t top = TrackList->TopIndex;
  if (Row >= top && Row <= top + visible) return;
  if (RowCount() - Row < visible) {
    TrackList->ScrollTo(RowCount() - visible);
  } else {
    TrackList->ScrollTo(Row);
  }
}

void TSe_Mp3PlayerForm::PlayIndex(int32_t Index) {
  if (Index < 0 || Index >= RowCount()) return;
  // Set before PlayFile, which colours and scrolls to CurrentIndex.
  CurrentIndex = Index;
  PlayFile(Paths[static_cast<size_t>(Index)]);
  SelectedIndex = -1;
}

// Leaves the state flags, buttons and title alone unless the file exists and the guarded open and
// start succeed.
void TSe_Mp3PlayerForm::PlayFile(const std::string& Path) {
  if (!SoundOn() || !FileExists(Path)) return;
  const bool opened = Guarded("TSe_Mp3PlayerForm.PlayFile", [this, &Path] {
    Player->Close();
    Player->FileName = Path;
    Player->Open();
    Player->SetVolume(Volume);
    Player->Play();
  });
  if (!opened) return;
  PlayButton->StayDown = true;
  PauseButton->StayDown = false;
  Playing = 1;
  Paused = 0;
  ColourRows();
  SelectedIndex = -1;

  Reader.SetFileName(FileOf(Path));
  if (Reader.HasTag()) {
    // Each cut limits the text so far: "[ " and title to 32 bytes, with the closing bracket to 35,
    // with the artist to 65. The album follows uncut, so the line can grow longer.
    std::string text = Cut("[ " + Reader.Title(), 32);
    text = Cut(text + " ] ", 35);
    text = Cut(text + Reader.Artist(), 65);
    if (!Reader.Album().empty()) text += " ( " + Reader.Album() + " )";
    TitleText = text;
  } else {
    TitleText = UpToFirstDot(FileNameOf(Path));
  }
  Reader.Reset();
  MarqueeTime = FrameStamp;
  MarqueeOffset = 0;
  // A 60-byte title gives 25. MarqueeStart then ends at character 15, and 46 bytes from there
  // reach exactly the end of the text. Up to 46 bytes fit without scrolling.
  MarqueeMax = TitleText.size() < 47 ? 0 : static_cast<int32_t>(TitleText.size()) - 35;
  if (CurrentIndex >= 0) ScrollToRow(CurrentIndex);
  // The length is only asked for after Open. It is unsigned while the bar takes a signed value,
  // hence the clamp.
  Progress->SetMax(static_cast<int32_t>(std::min<uint32_t>(Player->Length(), INT32_MAX)));
  Progress->Draggable = true;
}

void TSe_Mp3PlayerForm::Play() {
  if (!SoundOn() || Paths.empty()) return;
  // Resuming takes precedence over a newly selected row, and the same Player->Pause call that
  // paused the track resumes it.
  if (Paused) {
    Playing = 1;
    Paused = 0;
    Guarded("TSe_Mp3PlayerForm.Play", [this] { Player->Pause(); });
    PlayButton->SetTextColor(kNormalColor);
    PauseButton->SetTextColor(TextColor);
    PlayButton->StayDown = true;
    PauseButton->StayDown = false;
    return;
  }
  // Takes the selected row, else the current one, else the first. Pressing Play during playback
  // with nothing selected therefore starts the current track again.
  PlayIndex(SelectedIndex >= 0 ? SelectedIndex : CurrentIndex >= 0 ? CurrentIndex : 0);
}

// Playing stays 1 while paused, so Stop and Seek still act on a paused track.
void TSe_Mp3PlayerForm::Pause() {
  if (!SoundOn() || Paths.empty() || !Playing) return;
  Guarded("TSe_Mp3PlayerForm.Pause", [this] { Player->Pause(); });
  Paused = Paused ? 0 : 1;
  PlayButton->StayDown = Paused == 0;
  PauseButton->StayDown = Paused != 0;
}

void TSe_Mp3PlayerForm::Stop() {
  if (!SoundOn() || Paths.empty() || !Playing) return;
  Playing = 0;
  Paused = 0;
  Guarded("TSe_Mp3PlayerForm.Stop", [this] {
    Player->Stop();
    Player->SetPosition(0);
  });
  PlayButton->StayDown = false;
  PauseButton->StayDown = false;
  // Forgets the track, so the next Play starts the selected row or the first, and Next starts at
  // row 0.
  CurrentIndex = -1;
  Progress->Draggable = false;
  Progress->SetPosition(0);
  TrackList->SetAllColors(TrackList->TextColor);
}

// Serves both the button and the end of a track. After the last row it wraps to row 0 with repeat
// on, and otherwise stops.
void TSe_Mp3PlayerForm::Next() {
  if (!SoundOn() || Paths.empty()) return;
  if (CurrentIndex + 1 < RowCount()) {
    PlayIndex(CurrentIndex + 1);
  } else if (RepeatOn) {
    PlayIndex(0);
  } else {
    Paused = 0;
    Stop();
  }
}

// On the first row, or with no current row, it goes to the last row if repeat is on and otherwise
// does nothing.
void TSe_Mp3PlayerForm::Previous() {
  if (!SoundOn() || Paths.empty()) return;
  if (CurrentIndex - 1 >= 0) {
    PlayIndex(CurrentIndex - 1);
  } else if (RepeatOn) {
    PlayIndex(RowCount() - 1);
  }
}

void TSe_Mp3PlayerForm::ToggleRepeat() {
  if (!SoundOn() || Paths.empty()) return;
  RepeatOn = RepeatOn ? 0 : 1;
  RepeatButton->StayDown = RepeatOn != 0;
}

void TSe_Mp3PlayerForm::VolumeDown() {
  if (!SoundOn() || Paths.empty()) return;
  // Volume stays between 0 and 1000, so 20 steps of 50 lead from full to silent. PlayFile applies
  // the kept value to each newly opened file.
  Volume = std::max(Volume - kVolumeStep, 0);
  Player->SetVolume(Volume);
}

void TSe_Mp3PlayerForm::VolumeUp() {
  if (!SoundOn() || Paths.empty()) return;
  Volume = std::min(Volume + kVolumeStep, 1000);
  Player->SetVolume(Volume);
}

// Only sets the direction; SizeStep does the resizing over the next frames. Shrinking hides the
// list parts at once, while growing shows them when the full height is reached. A second press on
// the way reverses the movement.
void TSe_Mp3PlayerForm::ToggleSize() {
  if (!SoundOn() || Paths.empty()) return;
  Compact = Compact ? 0 : 1;
  Resizing = 1;
  if (Compact) {
    TrackList->SetVisible(false);
    ByTitleButton->SetVisible(false);
    ByArtistButton->SetVisible(false);
    ListScroll->SetVisible(false);
  }
}

void TSe_Mp3PlayerForm::SizeStep() {
  if (!Resizing) return;
  if (Compact) {
    // The clamps make the height land exactly on its limit, which the tests for the end rely on:
    // 322, 262, 202, 142, 88 going down and 88, 148, 208, 268, 322 going up.
    SetSize(Width, std::max(Height - kSizeStep, kCollapsedHeight));
    const int32_t panel = ListPanel->Height - kSizeStep;
    if (panel <= 20) {
      ListPanel->SetVisible(false);
    } else {
      ListPanel->SetSize(ListPanel->Width, panel);
    }
    if (Height == kCollapsedHeight) {
      SizeButton->SetIconEx("SizeUp", 0, 0, 16, 16, false);
      Resizing = 0;
    }
    return;
  }
  SetSize(Width, std::min(Height + kSizeStep, kExpandedHeight));
  if (Height >= 100) {
    ListPanel->SetVisible(true);
    ListPanel->SetSize(ListPanel->Width, Height - 93);
  }
  if (Height == kExpandedHeight) {
    // During a sort the list stays hidden; FinishSort shows it when the worker is done.
    if (!Busy) TrackList->SetVisible(true);
    ByTitleButton->SetVisible(true);
    ByArtistButton->SetVisible(true);
    ListScroll->SetVisible(true);
    SizeButton->SetIconEx("SizeDn", 0, 0, 16, 16, false);
    Resizing = 0;
  }
}

// Only marks the row for the next Play. The playing row keeps its own colour even when it is the
// one selected.
void TSe_Mp3PlayerForm::SelectRow(int32_t Row) {
  if (!SoundOn() || Row < 0 || Row >= RowCount()) return;
  for (int32_t i = 0; i < RowCount(); ++i) {
    if (i != CurrentIndex) TrackList->RowColors[static_cast<size_t>(i)] = kNormalColor;
  }
  if (Row != CurrentIndex) TrackList->RowColors[static_cast<size_t>(Row)] = kSelectedColor;
  SelectedIndex = Row;
}

void TSe_Mp3PlayerForm::Seek(int32_t Ms) {
  if (!SoundOn() || !Playing) return;
  Guarded("TSe_Mp3PlayerForm.Seek", [this, Ms] {
    Player->Stop();
    // A negative value would wrap to a huge position in the unsigned cast, so it becomes 0.
    Player->SetPosition(static_cast<uint32_t>(std::max(Ms, 0)));
    Player->Play();
  });
  // The player was just started again, so seeking also ends a pause.
  Paused = 0;
}

bool TSe_Mp3PlayerForm::ReadTags(int32_t Index) {
  if (Index < 0 || Index >= RowCount() || Index == CurrentIndex) return false;
  const auto row = static_cast<size_t>(Index);
  // A filled title means the row has been read, which limits each row to one read.
  if (!Titles[row].empty()) return false;
  const std::string& path = Paths[row];
  if (platform::IsMp3FileName(path)) {
    TMp3RowTags tags = ReadRowTags(Reader, path);
    Titles[row] = std::move(tags.Title);
    Artists[row] = std::move(tags.Artist);
    if (!tags.RowText.empty()) TrackList->SetItem(Index, tags.RowText);
  } else {
    // A file that is no MP3 has no tags to wait for.
    Titles[row] = FileNameOf(path);
  }
  return true;
}

// Stops after the first row it reads, so a frame opens at most one file. Looks at up to 11 rows
// from the top one; three unread rows among them take three frames.
void TSe_Mp3PlayerForm::Prefetch() {
  if (Busy) return;
  const int32_t top = std::max(TrackList->TopIndex, 0);
  for (int32_t row = top; row < RowCount() && row <= top + 10; ++row) {
    if (ReadTags(row)) return;
  }
}

// Reaching the end is noticed by comparing position with length. While the slider is dragged the
// bar is left alone, or it would jump back under the mouse.
void TSe_Mp3PlayerForm::FollowPlayer() {
  if (!Playing || !Player) return;
  if (Player->Position() == Player->Length()) {
    Next();
  } else if (!Progress->SliderDragging) {
    Progress->SetPosition(static_cast<int32_t>(std::min<uint32_t>(Player->Position(), INT32_MAX)));
  }
}

void TSe_Mp3PlayerForm::SortByTitle() {
  StartSort(false);
}

void TSe_Mp3PlayerForm::SortByArtist() {
  StartSort(true);
}

void TSe_Mp3PlayerForm::StartSort(bool byArtist) {
  if (!SoundOn() || Paths.empty() || Busy) return;
  auto job = std::make_shared<TSortJob>();
  job->byArtist = byArtist;
  // A snapshot: FinishSort compares it with Paths to learn whether the rows changed during the
  // read.
  job->paths = Paths;
  for (size_t i = 0; i < Paths.size(); ++i)
    job->wanted.push_back(Titles[i].empty() && static_cast<int32_t>(i) != CurrentIndex);
  // Gives each row its slot beforehand, so the worker fills slots without resizing the vector.
  job->tags.resize(Paths.size());
  Busy = 1;
  TrackList->SetVisible(false);
  SortPanel->SetVisible(true);
  SortProgress->SetMax(RowCount());
  SortProgress->SetPosition(0);
  sortJob_ = job;
  // Capturing the shared pointer by value keeps the job alive for as long as the worker needs it,
  // independent of the window.
  StartWorker([job] {
    // The worker touches nothing but its job: the lists stay the main thread's.
    platform::TMp3Info reader = MakeReader();
    for (size_t i = 0; i < job->paths.size(); ++i) {
      if (job->wanted[i]) {
        // An exception leaving a thread function would end the program. Caught per file, it costs
        // just that row its tags, and the loop goes on.
        try {
          if (platform::IsMp3FileName(job->paths[i])) {
            job->tags[i] = ReadRowTags(reader, job->paths[i]);
          } else {
            job->tags[i].Title = FileNameOf(job->paths[i]);
          }
        } catch (...) {
          LogCaughtException("TSe_Mp3PlayerForm sort");
        }
      }
      // Counts skipped rows as well, so the progress bar reaches its maximum.
      job->done.store(static_cast<int32_t>(i + 1));
    }
    // Must come last: once this is true the main thread reads the tags.
    job->finished.store(true);
  });
}

// Called each frame; until the worker has finished it only moves the progress bar.
void TSe_Mp3PlayerForm::FinishSort() {
  if (!sortJob_) return;
  SortProgress->SetPosition(sortJob_->done.load());
  if (!sortJob_->finished.load()) return;
  if (worker_.joinable()) worker_.join();
  const std::shared_ptr<TSortJob> job = std::move(sortJob_);
  sortJob_.reset();
  SortPanel->SetVisible(false);
  if (!Compact) TrackList->SetVisible(true);
  Busy = 0;
  // Rows that came or went while the worker read belong to no snapshot: no reorder.
  if (job->paths != Paths) return;
  for (size_t i = 0; i < Paths.size(); ++i) {
    // Skips rows that were not requested, that got a title in the meantime, or whose read failed.
    if (!job->wanted[i] || !Titles[i].empty() || job->tags[i].Title.empty()) continue;
    Titles[i] = job->tags[i].Title;
    Artists[i] = job->tags[i].Artist;
    if (!job->tags[i].RowText.empty())
      TrackList->SetItem(static_cast<int32_t>(i), job->tags[i].RowText);
  }
  const std::vector<std::string>& keys = job->byArtist ? Artists : Titles;
  std::vector<size_t> order(Paths.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Equal keys keep their order.
  std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) {
    return AsciiLowerCopy(keys[a]) < AsciiLowerCopy(keys[b]);
  });
  // Remembers the playing track by path, because its row number changes with the reorder.
  const std::string playing = CurrentIndex >= 0 ? Paths[static_cast<size_t>(CurrentIndex)] : "";
  std::vector<std::string> paths, titles, artists, rows;
  // The row texts must be fetched in the new order before Clear. For titles "b", "A", "c" the
  // order is 1, 0, 2, so a track playing in row 0 ends up in row 1.
  for (size_t i : order) {
    paths.push_back(Paths[i]);
    titles.push_back(Titles[i]);
    artists.push_back(Artists[i]);
    rows.push_back(TrackList->GetItem(static_cast<int32_t>(i)));
  }
  Paths = std::move(paths);
  Titles = std::move(titles);
  Artists = std::move(artists);
  TrackList->Clear();
  for (const std::string& row : rows) TrackList->InsertItem(row, TrackList->GetCount(), "", "");
  // The old number would now point at another track.
  SelectedIndex = -1;
  ColourRows();
  if (!playing.empty()) {
    CurrentIndex =
        static_cast<int32_t>(std::find(Paths.begin(), Paths.end(), playing) - Paths.begin());
    ColourRows();
    ScrollToRow(CurrentIndex);
  }
}

std::string TSe_Mp3PlayerForm::TitleLine() const {
  if (TitleText.size() < kMarqueeChars) return TitleText;
  const size_t start =
      static_cast<size_t>(std::max(MarqueeStart(MarqueeOffset, MarqueeMax), 1)) - 1;
  if (start >= TitleText.size()) return {};
  // The byte offset may fall on the second byte of a Big5 character; the window has to begin at a
  // character's start to be readable.
  const size_t from = Big5CharStart(TitleText, start);
  return Cut(std::string_view(TitleText).substr(from), kMarqueeChars);
}

void TSe_Mp3PlayerForm::DrawLines() {
  // Moves one byte per interval and returns to 0 after MarqueeMax. This runs before the surface
  // check, so the scroll goes on even when there is nothing to draw on.
  if (TitleText.size() >= kMarqueeChars &&
      platform::TickElapsed(FrameStamp, MarqueeTime) >= MarqueeInterval) {
    ++MarqueeOffset;
    MarqueeTime = FrameStamp;
    if (MarqueeOffset > MarqueeMax) MarqueeOffset = 0;
  }
  Twb_MemSur* surface = UIDisplay.BackSurface;
  if (surface == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle title;
  title.Foreground = TextStyle == 2 ? 0xFFFF : TextColor;
  title.WrapWidth = Width - 20;
  DrawText(*surface, at.X + 10, at.Y + 6, TitleLine(), title);
  TTextStyle time;
  time.Foreground = kTimeColor;
  DrawText(*surface, at.X + 375, at.Y + 57,
           MinutesSeconds(static_cast<uint32_t>(std::max(Progress->Value, 0))), time);
}

// The resize and the sort result come before the base Render, so the frame shows them; the text
// lines come after it, to lie on top. While the window is hidden none of this runs, including the
// step to the next track. An item drag with the mark kDragMark holds back just the tag reading and
// the player follow-up.
void TSe_Mp3PlayerForm::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  SizeStep();
  FinishSort();
  TSe_Form::Render(Input);
  DrawLines();
  if (Paths.empty() || Ask(Mp3PlayerNeighbours.DragItemMark, int32_t{0}) == kDragMark) return;
  Prefetch();
  FollowPlayer();
}

// Stop returns early when nothing is playing, so in that case the player is stopped directly.
void TSe_Mp3PlayerForm::StopPlay() {
  if (Playing) {
    Stop();
  } else if (Player) {
    Guarded("TSe_Mp3PlayerForm.StopPlay", [this] { Player->Stop(); });
  }
}

// May run during a sort: FinishSort then finds different paths and drops the reorder.
void TSe_Mp3PlayerForm::ClearList() {
  Paths.clear();
  Titles.clear();
  Artists.clear();
  TrackList->Clear();
  CurrentIndex = -1;
  SelectedIndex = -1;
}

// Without Form1 the window is built with no player, and SoundOn then turns its playback commands
// into no-ops.
void InstallMp3Player() {
  SetLoaderMaker("TSe_Mp3PlayerForm",
                 TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                auto window = std::make_unique<TSe_Mp3PlayerForm>(
                                    Form1 ? &Form1->MediaPlayer1 : nullptr);
                                Se_Mp3PlayerForm = window.get();
                                return window;
                              },
                              [] { Se_Mp3PlayerForm = nullptr; }});
  ResetSteps.Add(TResetStep::kWindowResets, [] {
    if (!Se_Mp3PlayerForm) return;
    // Has to precede ClearList, because Stop does nothing once Paths is empty.
    Se_Mp3PlayerForm->StopPlay();
    Se_Mp3PlayerForm->ClearList();
  });
}
