#pragma once
// Our stand-in for the main form's media player components: one file played on one audio
// stream, with the few controls the game uses. Positions and lengths are milliseconds.
// Wave files are opened by the opener it is given (the sound manager's); MP3 files (named
// "*.mp3", by an absolute path or one relative to the program folder) it decodes itself.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio.h"

namespace platform {

class TMediaPlayer {
 public:
  // Opens the named file as a wave stream; throws when it cannot.
  using WaveOpener = std::function<std::unique_ptr<WaveStream>(const std::string& fileName)>;

  TMediaPlayer() = default;
  ~TMediaPlayer();
  TMediaPlayer(const TMediaPlayer&) = delete;
  TMediaPlayer& operator=(const TMediaPlayer&) = delete;

  // The device it plays on and how it opens files; null unbinds it (and closes the file).
  void Bind(AudioDevice* device, WaveOpener opener);

  // The component's enabled flag; the game keeps it as its "this player works" mark.
  bool Enabled = false;
  std::string FileName;

  // Opens FileName (closing what was open) at the volume set; throws std::runtime_error when
  // unbound or when the file cannot be opened.
  void Open();
  void Close();
  bool IsOpen() const { return stream_ != nullptr; }
  // Plays from the position; throws when nothing is open.
  void Play();
  // Stops and keeps the position; nothing when nothing is open.
  void Stop();
  // Stops a playing file and plays a file paused this way again; nothing when nothing is
  // open or the file neither plays nor was paused.
  void Pause();
  bool Playing() const;
  // Where the first sound lies (always 0 for a wave file).
  uint32_t Start() const { return 0; }
  uint32_t Position() const;
  // Seeks; a playing file goes on from there.
  void SetPosition(uint32_t ms);
  uint32_t Length() const;
  // The device volume 0..1000 (a linear gain; 1000 full), kept for the files opened later.
  int32_t Volume() const { return volume_; }
  void SetVolume(int32_t volume);

  // The file a path names: an absolute one as given, else below the program folder.
  static std::filesystem::path Mp3Path(const std::string& fileName);

 private:
  uint32_t BytesToMs(int64_t bytes) const;

  AudioDevice* device_ = nullptr;
  WaveOpener opener_;
  std::unique_ptr<WaveStream> wave_;
  std::unique_ptr<AudioStream> stream_;
  int32_t volume_ = 1000;
  bool paused_ = false;
};

// The hundredths of a decibel of a linear volume 0..1000.
int32_t LinearVolumeToHundredthsDb(int32_t volume);

}  // namespace platform
