#pragma once
// Wave files as the sound streams play them: a RIFF/WAVE reader that hands out PCM as it is
// stored, or decodes Microsoft ADPCM (tag 2) one second of source at a time, strictly in
// order; the file stream that opens one by name; and the audio stream that plays the file
// of its FileName.
#include <cstdint>
#include <fstream>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "sound/wb_MsAdpcm.h"

// The errors of the wave streams; the sound routines absorb them.
class EWaveStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Twb_WaveStream : public platform::WaveStream {
 public:
  // Compressed bytes converted at a time are at most this (one second of 44,100 Hz stereo
  // 16-bit data); the decoded second at most four times as much.
  static constexpr int32_t kMaxSourceBlock = 88200;
  static constexpr int32_t kDecodeArea = 352800;

  // Reads the file from `Source`'s current position (not owned; kept open by the caller).
  explicit Twb_WaveStream(std::istream& Source);

  // Walks the RIFF chunks and prepares the decoder for tag 2. Throws EWaveStreamError (or
  // EAssertionFailed for more than a second's worth of source in one second).
  void Open();
  platform::WaveFormat GetFormat() const override;
  void SetFormatSize(int32_t n);
  int64_t GetSize() const override { return Opened ? Size : 0; }
  // PCM: the bytes at the position. ADPCM: a read at position 0 starts decoding at the first
  // block again; any other read goes on where the decoder stands, whatever the position.
  int32_t Read(void* Buffer, int32_t Count) override;

  // The "fmt " chunk as stored.
  std::vector<uint8_t> Format;
  int64_t DataStart = 0;
  uint8_t Opened = 0;
  uint8_t Compressed = 0;
  int64_t StartOffset = 0;
  int64_t Size = 0;
  int64_t SampleCount = 0;
  int32_t SourceBlockSize = 0;
  int64_t SourceOffset = 0;
  int32_t TakenOffset = 0;
  int64_t CompressedSize = 0;
  // The produced format of a compressed file: PCM, 16 bits, its channels and rate.
  platform::WaveFormat PcmFormat;

 private:
  void ParseHeader();
  void PrepareAcm();
  void RewindAcm();
  // Reads the next (up to) one second of compressed data and decodes it into `out` (room for
  // kDecodeArea bytes); the bytes produced.
  int32_t Convert(int16_t* out);
  // Reads up to `count` bytes at `at` of the source; the count read.
  int64_t ReadSource(int64_t at, void* buffer, int64_t count);
  uint16_t FormatWord(size_t at) const;
  uint32_t FormatLong(size_t at) const;

  std::istream& Source;
  int64_t sourceEnd_ = 0;
  TMsAdpcmFormat adpcm_;
  // Made once at Open and overwritten by every conversion, so never cleared.
  std::unique_ptr<uint8_t[]> sourceArea_;
  // The last decoded second; TakenOffset of its LeftoverLength bytes are handed out.
  std::unique_ptr<int16_t[]> Leftover;
  int32_t LeftoverLength = 0;
};

class Twb_WaveFileStream : public Twb_WaveStream {
 public:
  // Opens a file of the program folder (a game path such as "Sound\BGM0010.wav"); throws
  // EWaveStreamError when it cannot be opened.
  explicit Twb_WaveFileStream(const std::string& FileName);

 private:
  // Constructed before the wave stream that reads it.
  struct FileHolder {
    explicit FileHolder(const std::string& name);
    std::ifstream file;
  };
  std::unique_ptr<FileHolder> FileStream;
  Twb_WaveFileStream(std::unique_ptr<FileHolder> holder);
};

// Whether a game path names a plain file of the program folder.
bool GameFileExists(const std::string& FileName);

// Opens and reads a wave file by its game path, as the media players do.
std::unique_ptr<platform::WaveStream> OpenWaveFile(const std::string& FileName);

class Twb_AudioFileStream : public platform::AudioStream {
 public:
  explicit Twb_AudioFileStream(platform::AudioDevice& Device) : platform::AudioStream(Device) {}
  ~Twb_AudioFileStream() override;

  // The same name again keeps the open file and its decoder; another name stops the stream
  // and opens that file; an empty name leaves none. A file that cannot be opened leaves the
  // stream without a file and an empty name, and the error is passed on.
  void SetFileName(const std::string& Name);
  const std::string& FileName() const { return fileName_; }
  bool HasFile() const { return WaveFileStream != nullptr; }

 private:
  std::string fileName_;
  std::unique_ptr<Twb_WaveFileStream> WaveFileStream;
};
