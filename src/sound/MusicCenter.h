#pragma once
// The music centre: the window of a home's music utensil. It lists the music files of the
// sound folder and lets the owner, inside the home, choose the track the home plays: the
// choice goes to the server (62/61) and into User\<player id>MC.Txt; the server's answer
// (the utensil manager's) plays it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/seam.h"
#include "ui/se_UI.h"

class TFConnect;

// What the centre asks of the player and the home (filled from the program's joins).
struct TMusicCenterNeighbours {
  // The track recorded for the player's home (default 0, none) and its change.
  TSeam<int32_t()> HouseTrack;
  TSeam<void(int32_t track)> SetHouseTrack;
  // The player stands inside his home proper (default no: nothing is sent).
  TSeam<bool()> InsideHome;
};
extern TMusicCenterNeighbours MusicCenterNeighbours;

class TMusicCenter : public TSe_Form {
 public:
  static constexpr int32_t kRows = 10;
  static constexpr int32_t kRowHeight = 19;
  static constexpr uint32_t kPressGapMs = 1500;
  static constexpr uint32_t kRescanGapMs = 2000;

  TMusicCenter();

  void Show() override;
  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void DblClick() override;

  void Play();
  void Stop();
  void Next();
  void Previous();
  void PageUp();
  void PageDown();
  // The track (1..TrackCount) of that name in any case; 0 when none.
  int32_t IndexOfTrack(const std::string& Name) const;
  // The name of a track; empty outside 1..TrackCount.
  std::string TrackName(int32_t Track) const;
  // Rebuilds the track list from the sound folder.
  void ScanFolder();
  // The list row (1..10) under a point of the screen; 0 for none.
  int32_t RowAt(int32_t X, int32_t Y) const;

  uint8_t HoverRow = 0;
  int32_t Page = 0;
  int32_t CurrentTrack = 0;
  uint8_t Waiting = 0;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* CloseTextButton = nullptr;
  TSe_FixedButton* PageUpButton = nullptr;
  TSe_FixedButton* PageDownButton = nullptr;
  TSe_FixedButton* PlayingIcon = nullptr;
  TSe_FixedButton* PlayButton = nullptr;
  TSe_FixedButton* StopButton = nullptr;
  TSe_FixedButton* NextButton = nullptr;
  TSe_FixedButton* PrevButton = nullptr;
  // Tick count of the last accepted press; none before the first.
  std::optional<uint32_t> LastPress;
  std::vector<std::string> FileList;
  uint16_t TrackCount = 1;
  // From index 1: "BGM0011", then the files found without ".wav".
  std::vector<std::string> TrackNames;
  uint8_t HouseMusicOn = 0;
  uint32_t LastScan = 0;

 private:
  // False while waiting for the server or within the gap after the last accepted press.
  bool TakePress();
  void Request();
  void WriteTrackFile() const;
};

extern TMusicCenter* MusicCenter;

// The sound folder's music: the names of program folder + "sound\*.wav" that the centre
// lists, sorted by name.
std::vector<std::string> ScanMusicFolder();

// The music file of the home's chosen track ("Sound\<name>.wav"); none when no track of the
// list is chosen.
std::optional<std::string> ChosenTrackFile();

// The loader's maker of the window.
void InstallMusicCenter();
// The request 62/61: the home's track and its name.
void InstallMusicCenterMessages(TFConnect& connect);
