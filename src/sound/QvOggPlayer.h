#pragma once
// Spoken voice clips: Ogg Vorbis members of the voice packs Data\odd.dat and
// Data\odd_d01.dat, read whole into memory and decoded by libvorbisfile through our memory
// callbacks, on nine audio streams of their own.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

struct OggVorbis_File;
class TCY_WmgData;

// A wave stream over a vorbisfile decoder: 16-bit PCM of the clip's rate and channels.
class TOggStream : public platform::WaveStream {
 public:
  TOggStream();
  ~TOggStream() override;
  TOggStream(const TOggStream&) = delete;
  TOggStream& operator=(const TOggStream&) = delete;

  // Opens the decoder on this stream's own bytes (the memory callbacks); throws
  // EWaveStreamError "Stream has already been opened" or "Open ogg file failed !".
  void OpenOgg();
  void CloseOgg();
  platform::WaveFormat GetFormat() const override { return format_; }
  int64_t GetSize() const override { return Size; }
  // Throws "Stream not opend" before OpenOgg; a decoder error ends the read early.
  int32_t Read(void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset) override;

  // Bytes of PCM the clip produces: channels x 2 x samples per channel.
  int64_t Size = 0;
  uint8_t Opened = 0;

 protected:
  // The decoder's byte source.
  virtual size_t ReadBytes(void* Ptr, size_t ItemSize, size_t Items) = 0;
  virtual int SeekBytes(int64_t Offset, int Origin) = 0;
  virtual int CloseBytes() = 0;
  virtual long TellBytes() = 0;

 private:
  friend struct TOggCallbacks;
  std::unique_ptr<OggVorbis_File> decoder_;
  platform::WaveFormat format_;
};

// A TOggStream fed from one buffer holding a whole clip.
class TOggMemStream : public TOggStream {
 public:
  ~TOggMemStream() override;
  // Sizes the buffer for a clip of n bytes (its bytes then go into Data).
  void SetDataSize(int32_t n);

  std::vector<uint8_t> Data;
  int32_t DataSize = 0;
  int32_t ReadPos = 0;

 protected:
  size_t ReadBytes(void* Ptr, size_t ItemSize, size_t Items) override;
  int SeekBytes(int64_t Offset, int Origin) override;
  int CloseBytes() override;
  long TellBytes() override { return ReadPos; }
};

// An audio stream that plays one member of a voice pack.
class TAudioOggMemStream : public platform::AudioStream {
 public:
  explicit TAudioOggMemStream(platform::AudioDevice& Device);
  ~TAudioOggMemStream() override;

  // Loads a member of Data\odd.dat or Data\odd_d01.dat by the file-name part of Name; the
  // same name again keeps the loaded clip. Errors are passed on, leaving no voice.
  void LoadFromOdd(const std::string& Name);
  void LoadFromOddD01(const std::string& Name);

  std::unique_ptr<TOggMemStream> MemStream;
  std::string VoiceName;
  uint8_t Loading = 0;

 private:
  void LoadFromPack(const std::string& Name, const TCY_WmgData* Pack, const char* PackFile);
};

class TQvOggPlayer {
 public:
  static constexpr int kVoices = 9;
  // Nine voice streams when there is a device; none without.
  explicit TQvOggPlayer(platform::AudioDevice* Device);
  ~TQvOggPlayer();

  // Plays a member of the voice packs on the first idle voice; silence when it cannot.
  void PlayVoice(const std::string& Name);
  void StopVoice(const std::string& Name);
  void StopAll();

  std::array<std::unique_ptr<TAudioOggMemStream>, kVoices> Voices;
};
