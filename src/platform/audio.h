#pragma once
// Sound output, our stand-in for the old component's audio streams: each stream plays a wave
// stream (bytes of PCM from a wave file or a decoder) into one mixer of signed 16-bit stereo
// at 44,100 Hz. Decoding stays on the main thread: Update tops every playing stream's buffer
// up. The output (SDL's audio callback, or a test asking for samples) only mixes what the
// buffers hold, under the device's lock.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

inline constexpr uint32_t kMixRate = 44100;
inline constexpr uint16_t kMixChannels = 2;
// Volumes and pans are hundredths of a decibel: volume 0 full, -10000 silent; pan -10000
// (left only) to 10000 (right only).
inline constexpr int32_t kSilentVolume = -10000;
inline constexpr int32_t kFullPan = 10000;

// A wave format block as wave files keep it (the fields a player needs).
struct WaveFormat {
  uint16_t tag = 1;  // 1 PCM, 2 Microsoft ADPCM
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  bool operator==(const WaveFormat&) const = default;
};

// PCM of 8 or 16 bits, one or two channels, 100 to 200,000 frames a second, and a block size
// that fits its channels and bits: the formats a stream plays.
bool IsPlayableFormat(const WaveFormat& format);

// The gain of a volume or of the far side of a pan, 16.16 fixed point (65536 = 1.0): 10 to
// the power of hundredths-of-dB / 2000; 0 at -10000 and below.
int32_t VolumeGain(int32_t hundredthsOfDb);

// A source of PCM bytes with a read position: what an audio stream plays.
class WaveStream {
 public:
  virtual ~WaveStream() = default;
  // The format of the bytes Read produces.
  virtual WaveFormat GetFormat() const = 0;
  // Bytes the stream produces from position 0 to its end.
  virtual int64_t GetSize() const = 0;
  // Reads up to `count` bytes at Position and moves Position past them; fewer at the end.
  virtual int32_t Read(void* buffer, int32_t count) = 0;
  // Moves the read position; the new position.
  virtual int64_t Seek(int64_t position) {
    position_ = position;
    return position_;
  }
  int64_t Position() const { return position_; }

 protected:
  int64_t position_ = 0;
};

// Turns one source format into the mixer's format (rate and channel conversion).
class AudioConverter {
 public:
  virtual ~AudioConverter() = default;
  // Hands over source bytes; false when they cannot be taken.
  virtual bool Put(const void* bytes, int32_t count) = 0;
  // The source has ended: what is held back for later input comes out too.
  virtual void Flush() = 0;
  // Frames ready, and taking up to `frames` of them into `out` (interleaved stereo).
  virtual int32_t Available() const = 0;
  virtual int32_t Get(int16_t* out, int32_t frames) = 0;
  virtual void Clear() = 0;
};
// Null when the format cannot be converted.
using ConverterFactory = std::function<std::unique_ptr<AudioConverter>(const WaveFormat&)>;

class AudioStream;

class AudioDevice {
 public:
  // `converters` serves the streams whose format is not already the mixer's.
  explicit AudioDevice(ConverterFactory converters);
  virtual ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Tops up the buffer of every playing stream whose AutoUpdate is on. Main thread.
  void Update();
  // Mixes the next `frames` frames of every playing stream into `out` (interleaved stereo,
  // replaced, not added to) and moves the streams on. The output calls it; so do tests.
  void Mix(int16_t* out, int32_t frames);
  // The application's own gain over everything (1.0 full); the desktop's volume is never
  // touched.
  void SetMasterGain(double gain);
  double MasterGain() const;

 private:
  friend class AudioStream;
  void Register(AudioStream* stream);
  void Unregister(AudioStream* stream);

  ConverterFactory converters_;
  mutable std::mutex lock_;
  std::vector<AudioStream*> streams_;
  std::vector<int32_t> mix_;
  int32_t masterGain_ = 65536;
};

class AudioStream {
 public:
  explicit AudioStream(AudioDevice& device);
  virtual ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // The wave stream played (not owned); null detaches it. Attaching or detaching stops the
  // stream and puts it at position 0. A format that cannot be played throws
  // std::runtime_error and leaves the stream without a wave stream.
  void SetWaveStream(WaveStream* wave);
  WaveStream* GetWaveStream() const { return wave_; }

  // Starts playing at Position; throws std::runtime_error without a wave stream.
  void Play();
  // Stops and keeps the position reached.
  void Stop();
  // True from Play until Stop, or until a stream that does not loop has played its end.
  bool Playing() const;
  // Bytes of the wave stream's output: where playing has got to.
  int64_t Position() const;
  // Clamped to the size and moved down to a whole frame; a playing stream goes on from
  // there at once.
  void SetPosition(int64_t position);
  int64_t Size() const;

  int32_t Volume() const { return volume_; }
  void SetVolume(int32_t volume);
  int32_t Pan() const { return pan_; }
  void SetPan(int32_t pan);
  // A looped stream reads from position 0 again when its wave stream ends. Clearing it lets
  // the stream end after the pass it is playing; setting it before a playing stream has run
  // out keeps it going.
  bool Looped() const { return looped_; }
  void SetLooped(bool looped);
  // Milliseconds of sound held ahead of the mixer.
  uint32_t BufferLength() const { return bufferMs_; }
  void SetBufferLength(uint32_t ms);
  bool AutoUpdate = true;

  // Tops the buffer up from the wave stream (Update does this for every playing stream).
  void Update();

 private:
  friend class AudioDevice;
  // Where a run of buffered frames came from: frames from `frame` on were read from the
  // wave stream from byte `source` on, up to `sourceEnd` so far.
  struct Segment {
    int64_t frame = 0;
    int64_t source = 0;
    int64_t sourceEnd = 0;
  };
  // Empties the buffer and the converter; the next read starts at `position`. Main thread,
  // device lock held.
  void ResetBuffer(int64_t position);
  int64_t PlayedPosition() const;  // device lock held
  bool DrainedLocked() const;
  void WriteFrames(const int16_t* frames, int32_t count);
  int32_t FreeFrames() const;
  void StartSegment(int64_t source);
  void UpdateGains();

  AudioDevice* device_;
  WaveStream* wave_ = nullptr;
  WaveFormat format_;
  int32_t frameBytes_ = 0;
  std::unique_ptr<AudioConverter> converter_;
  int32_t volume_ = 0;
  int32_t pan_ = 0;
  bool looped_ = false;
  uint32_t bufferMs_ = 500;

  // Main thread only.
  int64_t position_ = 0;      // while not active
  int64_t readPosition_ = 0;  // of the next read from the wave stream
  int64_t passBytes_ = 0;     // of whole frames, since the last start from position 0
  bool sourceEnded_ = false;  // no more frames will be written
  bool flushed_ = false;
  std::vector<uint8_t> carry_;  // a part frame read, waiting for the rest
  std::vector<uint8_t> readBuffer_;
  std::vector<int16_t> frameBuffer_;

  // Shared with the mixer, under the device's lock.
  bool active_ = false;
  std::vector<int16_t> ring_;
  int64_t ringFrames_ = 0;
  int64_t written_ = 0;
  int64_t consumed_ = 0;
  int32_t gainLeft_ = 65536;
  int32_t gainRight_ = 65536;
  std::deque<Segment> segments_;
};

}  // namespace platform
