/*
 * Lists the music files of the sound folder in pages of ten and turns a chosen row or button press
 * into a request for the home's track. CurrentTrack is the local selection, while HouseTrack is
 * the track recorded for the home, and Request carries the first into the second. Play, Stop,
 * Next, Previous and a double click must pass TakePress before they reach Request, which sets
 * Waiting until the flag is cleared from outside the window's own methods. Track numbers start at
 * 1 with the default music, 0 means no music, and pages count from 0.
 */
#include "sound/MusicCenter.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "graphics/pic_support.h"
#include "graphics/wb_tpu_chin.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "shell/PlayerLogin.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TMusicCenterNeighbours MusicCenterNeighbours;
TMusicCenter* MusicCenter = nullptr;

namespace {

using pic::AsciiLowerCopy;

constexpr uint8_t kHouseMajor = 62;
constexpr uint8_t kHouseMusicSub = 61;
constexpr uint16_t kButtonTextColor = 2113;
constexpr uint16_t kCurrentRowColor = 1344;
// Cyan (0x00BBGGRR) at alpha 80 over the hovered row.
constexpr uint32_t kHoverFill = 0x00FFFF00;
constexpr uint8_t kHoverAlpha = 80;
constexpr int32_t kListLeft = 41;
constexpr int32_t kListWidth = 157;
constexpr size_t kMaxNameChars = 19;
constexpr const char* kDefaultTrack = "BGM0011";

bool EndsWithWav(const std::string& name) {
  return name.size() >= 4 && AsciiLowerCopy(name.substr(name.size() - 4)) == ".wav";
}

// The effect and ambient sounds, the default music and the login music are no tracks.
bool IsMusicName(const std::string& name) {
  const std::string lower = AsciiLowerCopy(name);
  // A name shorter than three characters cannot match here, as compare then takes just the
  // characters there are.
  if (lower.compare(0, 3, "seb") == 0 || lower.compare(0, 3, "wav") == 0) return false;
  // The default music is left out because ScanFolder puts it in front as track 1 itself; listing
  // the file too would show it twice.
  return lower != "bgm0011.wav" && lower != "9911.wav";
}

uint32_t Now() {
  return platform::GetClock().GetTickCount();
}

}  // namespace

std::vector<std::string> ScanMusicFolder() {
  std::vector<std::string> names;
  const platform::ResolvedPath folder = platform::ResolvePath("sound");
  if (!folder.found()) return names;
  std::error_code error;
  // A directory error ends the loop, and the names found up to then are still used.
  for (std::filesystem::directory_iterator it(folder.path, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!EndsWithWav(name) || !IsMusicName(name)) continue;
    // The name must also be found under the path form that ChosenTrackFile later builds from it.
    if (!platform::ResolvePath("Sound\\" + name).found()) continue;
    names.push_back(name);
  }
  // The file system's own order differs from system to system; the list is by name.
  std::sort(names.begin(), names.end());
  // The track count is a 16-bit number.
  if (names.size() > UINT16_MAX - 1) names.resize(UINT16_MAX - 1);
  return names;
}

TMusicCenter::TMusicCenter() {
  Name = "TMusicCenter";
  SetVisible(false);
  SetPicture("form_MusicCenter", 230, 260, 242, 379, false, 0, 0, 0, 0);
  CloseButton =
      MakePictureButton(*this, "Btn_Close_s_1", Width - 50, 25, 17, 17, [this] { Hide(); });
  CloseTextButton = MakePictureButton(
      *this, "btn_Close_1", 93, 344, 56, 20, [this] { Hide(); }, "關閉"_b5);
  // Lies on the same rectangle as the play button and has no click handler; it is shown or hidden
  // to mark that a track is chosen.
  PlayingIcon = MakePictureButton(*this, "icon_m_Play", 60, 306, 25, 25, nullptr, "播放"_b5);
  PlayButton = MakePictureButton(
      *this, "btn_m_Play", 60, 306, 25, 25, [this] { Play(); }, "播放"_b5);
  StopButton = MakePictureButton(
      *this, "btn_m_Stop", 90, 306, 25, 25, [this] { Stop(); }, "暫停"_b5);
  PrevButton = MakePictureButton(
      *this, "btn_m_Prev", 120, 306, 25, 25, [this] { Previous(); }, "上一首"_b5);
  NextButton = MakePictureButton(
      *this, "btn_m_Next", 150, 306, 25, 25, [this] { Next(); }, "下一首"_b5);
  PageUpButton = MakePictureButton(
      *this, "Btn_ArrowUP_1", 112, 51, 17, 17, [this] { PageUp(); }, "上一頁"_b5);
  PageDownButton = MakePictureButton(
      *this, "Btn_ArrowDn_1", 112, 273, 17, 17, [this] { PageDown(); }, "下一頁"_b5);
  for (TSe_FixedButton* button : {PlayButton, StopButton, PrevButton, NextButton, PlayingIcon})
    button->SetTextColor(kButtonTextColor);
  ScanFolder();
}

void TMusicCenter::ScanFolder() {
  FileList = ScanMusicFolder();
  // The scan returns at most 65534 names, so with the default track the count reaches 65535 and
  // still fits 16 bits.
  TrackCount = static_cast<uint16_t>(FileList.size() + 1);
  // The empty entry at index 0 lets the track number serve directly as the index.
  TrackNames.assign(1, std::string());
  TrackNames.push_back(kDefaultTrack);
  // Each scanned name ends in ".wav" in some letter case, so cutting four characters removes
  // exactly that.
  for (const std::string& file : FileList) TrackNames.push_back(file.substr(0, file.size() - 4));
  LastScan = Now();
}

std::string TMusicCenter::TrackName(int32_t Track) const {
  if (Track < 1 || Track > TrackCount || static_cast<size_t>(Track) >= TrackNames.size()) return {};
  return TrackNames[static_cast<size_t>(Track)];
}

// Returns the first match, so of two names that differ only in case the one earlier in the list
// wins.
int32_t TMusicCenter::IndexOfTrack(const std::string& TrackNameText) const {
  const std::string wanted = AsciiLowerCopy(TrackNameText);
  for (int32_t track = 1; track <= TrackCount; ++track) {
    if (AsciiLowerCopy(TrackName(track)) == wanted) return track;
  }
  return 0;
}

// Opens on the page that holds the current track: track 10 is on page 0, track 11 on page 1. With
// no valid track the default one is selected, but nothing is requested by that.
void TMusicCenter::Show() {
  if (CurrentTrack > 0 && CurrentTrack <= TrackCount) {
    Page = (CurrentTrack - 1) / kRows;
  } else {
    CurrentTrack = 1;
    Page = 0;
  }
  PlayingIcon->SetVisible(true);
  TSe_Form::Show();
}

// Works in window coordinates. Row 1 covers y 75 to 93 and row 10 covers 246 to 264, with x from
// 41 to 197. The row is reported even if no track is shown there.
int32_t TMusicCenter::RowAt(int32_t X, int32_t Y) const {
  const TPoint at = GetScreenPos();
  const int32_t x = X - at.X;
  const int32_t y = Y - at.Y;
  if (x < kListLeft || x >= kListLeft + kListWidth) return 0;
  for (int32_t row = 1; row <= kRows; ++row) {
    const int32_t top = 56 + kRowHeight * row;
    if (y >= top && y < top + kRowHeight) return row;
  }
  return 0;
}

void TMusicCenter::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  // The row under the mouse, while the mouse is on the window itself.
  HoverRow = static_cast<uint8_t>(
      HitTest(Input.MouseX, Input.MouseY) ? RowAt(Input.MouseX, Input.MouseY) : 0);
  // HoverRow is settled before the base class renders, and Draw and MouseUp rely on that value.
  TSe_Form::Render(Input);
}

void TMusicCenter::Draw() {
  TSe_Form::Draw();
  // Drawing can hide the icon but never shows it again; Show and Play do that.
  if (PlayButton->ButtonState == 1 || CurrentTrack == 0) PlayingIcon->SetVisible(false);
  Twb_MemSur* surface = UIDisplay.BackSurface;
  if (surface == nullptr) return;
  const TPoint at = GetScreenPos();
  for (int32_t row = 1; row <= kRows; ++row) {
    // On page 2, row 3 is track 23.
    const int32_t track = Page * kRows + row;
    if (track > TrackCount) break;
    std::string text = track == 1 ? std::string("預設音樂"_b5) : TrackName(track);
    // Centres the text at 8 pixels a byte. Seven bytes give 43 + (157 - 56) / 2 = 93. Twenty bytes
    // give 42, left of the column, so the text is cut and starts at 43.
    int32_t left = 43 + (kListWidth - 8 * static_cast<int32_t>(text.size())) / 2;
    if (left < 43) {
      text = std::string(CutBig5(text, kMaxNameChars));
      left = 43;
    }
    TTextStyle style;
    style.Foreground = track == CurrentTrack ? kCurrentRowColor : kButtonTextColor;
    DrawText(*surface, at.X + left, at.Y + 78 + kRowHeight * (row - 1), text, style);
  }
  if (HoverRow >= 1 && HoverRow <= kRows) {
    // Uses the same row tops as RowAt, so the highlight lies on the row that a click selects. It
    // is drawn after the names and tints them too.
    const int32_t top = at.Y + 56 + kRowHeight * HoverRow;
    AlphaFillRect(*surface, TRect{at.X + kListLeft, top, at.X + kListLeft + kListWidth, top + 21},
                  kHoverFill, kHoverAlpha);
  }
}

void TMusicCenter::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  // This only selects. The result can exceed TrackCount when an empty row of the last page is
  // clicked; Request refuses such a number and Draw marks no row for it.
  if (HoverRow != 0) CurrentTrack = Page * kRows + HoverRow;
  TSe_Form::MouseUp(Shift, X, Y);
}

void TMusicCenter::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_Form::MouseMove(Shift, X, Y);
  // Files added or removed while the window is open are picked up here. The gap keeps a moving
  // mouse from reading the folder on each event.
  if (platform::TickElapsed(Now(), LastScan) >= kRescanGapMs) ScanFolder();
}

void TMusicCenter::DblClick() {
  TSe_Form::DblClick();
  if (TakePress()) Request();
}

// A refused press leaves LastPress alone, so repeated clicking does not prolong the gap. An
// accepted press starts a new gap even if the command then has nothing to do, such as Next on the
// last track.
bool TMusicCenter::TakePress() {
  const uint32_t now = Now();
  if (Waiting == 1) return false;
  if (LastPress && platform::TickElapsed(now, *LastPress) < kPressGapMs) return false;
  LastPress = now;
  return true;
}

void TMusicCenter::Play() {
  if (!TakePress()) return;
  PlayingIcon->SetVisible(true);
  Request();
}

void TMusicCenter::Stop() {
  if (!TakePress()) return;
  // Track 0 goes through the same request as any other choice, so stopping is also recorded and
  // sent.
  CurrentTrack = 0;
  PlayingIcon->SetVisible(false);
  Request();
}

void TMusicCenter::Next() {
  if (!TakePress()) return;
  if (CurrentTrack >= TrackCount) return;
  // The old track number equals the new track's index from 0, so the page is taken before the
  // increment: from track 10 the page becomes 1 and the track 11.
  Page = CurrentTrack / kRows;
  ++CurrentTrack;
  Request();
}

void TMusicCenter::Previous() {
  if (!TakePress()) return;
  if (CurrentTrack < 2) return;
  --CurrentTrack;
  // Here the track is lowered first, so its own index gives the page: from 11 to 10 the page
  // becomes 0.
  Page = (CurrentTrack - 1) / kRows;
  Request();
}

void TMusicCenter::PageUp() {
  if (Page > 0) --Page;
}

void TMusicCenter::PageDown() {
  // TrackCount is at least 1, so the last page is never negative: 20 tracks end on page 1, 21 on
  // page 2.
  if (Page < (TrackCount - 1) / kRows) ++Page;
}

void TMusicCenter::Request() {
  // A choice that is already the home's track is dropped here, before Waiting could be set for it.
  if (Ask(MusicCenterNeighbours.HouseTrack, int32_t{0}) == CurrentTrack) return;
  if (!Ask(MusicCenterNeighbours.InsideHome, false) || CurrentTrack > TrackCount) return;
  Waiting = 1;
  // The track must be recorded before the message is sent, because the builder of 62/61 reads
  // HouseTrack and not CurrentTrack.
  Call(MusicCenterNeighbours.SetHouseTrack, CurrentTrack);
  if (FConnect) FConnect->SedMessage(kHouseMajor, kHouseMusicSub, 0);
  WriteTrackFile();
}

void TMusicCenter::WriteTrackFile() const {
  // The file only remembers the choice; a failed write changes nothing else.
  const platform::ResolvedPath file =
      platform::ResolvePath("User\\" + std::to_string(PlayerLogin().CharacterId) + "MC.Txt",
                            platform::PathAccess::kWrite);
  if (file.status == platform::PathStatus::kRefused) return;
  platform::ReplaceFileAtomically(file.path, std::to_string(CurrentTrack) + "\r\n");
}

std::optional<std::string> ChosenTrackFile() {
  if (!MusicCenter) return std::nullopt;
  // Asks for the home's recorded track, so a row that is merely selected in the window has no
  // effect here. Track 0 has an empty name and so gives no file.
  const std::string name =
      MusicCenter->TrackName(Ask(MusicCenterNeighbours.HouseTrack, int32_t{0}));
  if (name.empty()) return std::nullopt;
  return "Sound\\" + name + ".wav";
}

void InstallMusicCenter() {
  SetLoaderMaker("TMusicCenter", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                auto window = std::make_unique<TMusicCenter>();
                                                MusicCenter = window.get();
                                                return window;
                                              },
                                              [] { MusicCenter = nullptr; }});
  // The answer to a choice is lost with the old connection: waiting for it would refuse
  // every later press.
  ResetSteps.Add(TResetStep::kWindowResets, [] {
    if (MusicCenter) MusicCenter->Waiting = 0;
  });
}

void InstallMusicCenterMessages(TFConnect& connect) {
  connect.RegisterBuilder(kHouseMajor, kHouseMusicSub, [](TMessageWriter& m, uint8_t, int32_t) {
    if (!MusicCenter) return false;
    const int32_t track = Ask(MusicCenterNeighbours.HouseTrack, int32_t{0});
    m.Long(track);
    m.Bytes(MusicCenter->TrackName(track));
    return true;
  });
}
