#pragma once
// Our stand-in for the main form's media player components: one file played on one audio
// stream, with the few controls the game uses. Positions and lengths are milliseconds.
// Which files it can open is up to the opener it is given (the sound manager's wave files).
#include <cstdint>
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

  // Opens FileName (closing what was open); throws std::runtime_error when unbound or when
  // the file cannot be opened.
  void Open();
  void Close();
  bool IsOpen() const { return stream_ != nullptr; }
  // Plays from the position; throws when nothing is open.
  void Play();
  // Stops and keeps the position; nothing when nothing is open.
  void Stop();
  bool Playing() const;
  // Where the first sound lies (always 0 for a wave file).
  uint32_t Start() const { return 0; }
  uint32_t Position() const;
  // Seeks; a playing file goes on from there.
  void SetPosition(uint32_t ms);
  uint32_t Length() const;

 private:
  uint32_t BytesToMs(int64_t bytes) const;

  AudioDevice* device_ = nullptr;
  WaveOpener opener_;
  std::unique_ptr<WaveStream> wave_;
  std::unique_ptr<AudioStream> stream_;
};

}  // namespace platform
