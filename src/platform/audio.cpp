/*
 * Plays PCM sources through a ring buffer per stream into one 16-bit stereo mix.
 * AudioStream::Update reads source bytes, sends them through a converter where the format differs
 * from the mixer's, and writes frames to the ring; AudioDevice::Mix takes them out. Frames are
 * numbered by running counts: written_ minus consumed_ is what waits to be heard, and a count
 * modulo ringFrames_ is its place in the ring. Segments tie frame numbers to source bytes, so a
 * position is where the listener is, not where reading is. SetWaveStream must come before Play,
 * and the device's mutex is not recursive, so methods that lock are called with it free.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace platform {

namespace {

// Source bytes read in one go while topping a buffer up.
constexpr int32_t kReadChunk = 16384;

int32_t FixedGain(double gain) {
  return static_cast<int32_t>(std::lround(std::clamp(gain, 0.0, 1.0) * 65536.0));
}

}  // namespace

bool IsPlayableFormat(const WaveFormat& f) {
  return f.tag == 1 && (f.channels == 1 || f.channels == 2) &&
         (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.rate >= 100 && f.rate <= 200000 &&
         f.blockAlign == f.channels * f.bitsPerSample / 8;
}

// Each -2000 divides the amplitude by ten; -600 gives 10^-0.3 = 0.501, which is 32846 in fixed
// point.
int32_t VolumeGain(int32_t hundredthsOfDb) {
  if (hundredthsOfDb <= kSilentVolume) return 0;
  if (hundredthsOfDb >= 0) return 65536;
  return FixedGain(std::pow(10.0, hundredthsOfDb / 2000.0));
}

AudioDevice::AudioDevice(ConverterFactory converters) : converters_(std::move(converters)) {}

AudioDevice::~AudioDevice() {
  // Streams that outlive their device stay silent instead of reaching into freed memory.
  const std::lock_guard<std::mutex> guard(lock_);
  for (AudioStream* stream : streams_) stream->device_ = nullptr;
}

void AudioDevice::Register(AudioStream* stream) {
  const std::lock_guard<std::mutex> guard(lock_);
  streams_.push_back(stream);
}

// Taking the lock waits for a Mix in progress, so the mixer holds no pointer to the stream once
// its destructor goes on.
void AudioDevice::Unregister(AudioStream* stream) {
  const std::lock_guard<std::mutex> guard(lock_);
  streams_.erase(std::remove(streams_.begin(), streams_.end(), stream), streams_.end());
}

void AudioDevice::Update() {
  // Only the main thread adds or removes streams, so the list needs no lock here.
  for (AudioStream* stream : streams_) {
    if (stream->AutoUpdate) stream->Update();
  }
}

void AudioDevice::Mix(int16_t* out, int32_t frames) {
  if (frames <= 0) return;
  const std::lock_guard<std::mutex> guard(lock_);
  const size_t samples = static_cast<size_t>(frames) * kMixChannels;
  mix_.assign(samples, 0);
  for (AudioStream* s : streams_) {
    if (!s->active_ || s->ringFrames_ == 0) continue;
    // A stream short of frames adds what it has and leaves the rest of the block silent. consumed_
    // moves only by that much, so a late Update delays the sound but skips none of it.
    const int64_t ready = std::min<int64_t>(s->written_ - s->consumed_, frames);
    int64_t done = 0;
    const int32_t gl = s->gainLeft_;
    const int32_t gr = s->gainRight_;
    while (done < ready) {
      const int64_t at = (s->consumed_ + done) % s->ringFrames_;
      // A run stops at the end of the ring: with 22050 frames in the ring, 100 ready and at =
      // 22000, the loop mixes 50 frames, then 50 from index 0.
      const int64_t run = std::min(ready - done, s->ringFrames_ - at);
      // A silent stream skips the sums but is still consumed, so its position moves on as if it
      // were heard.
      if (gl != 0 || gr != 0) {
        const int16_t* src = s->ring_.data() + at * kMixChannels;
        int32_t* dst = mix_.data() + done * kMixChannels;
        for (int64_t i = 0; i < run; ++i) {
          // The gain is at most 65536, so the product fits 32 bits: -32768 * 65536 is exactly the
          // lowest int32_t.
          dst[2 * i] += (src[2 * i] * gl) >> 16;
          dst[2 * i + 1] += (src[2 * i + 1] * gr) >> 16;
        }
      }
      done += run;
    }
    s->consumed_ += ready;
  }
  // The sum of several streams times the gain can pass 32 bits, hence int64_t. Clipping comes
  // last, so a lower master gain can bring a loud sum back into range.
  const int64_t master = masterGain_;
  for (size_t i = 0; i < samples; ++i) {
    const int64_t v = master == 65536 ? mix_[i] : (mix_[i] * master) >> 16;
    out[i] = static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767));
  }
}

void AudioDevice::SetMasterGain(double gain) {
  const std::lock_guard<std::mutex> guard(lock_);
  masterGain_ = FixedGain(gain);
}

double AudioDevice::MasterGain() const {
  const std::lock_guard<std::mutex> guard(lock_);
  return masterGain_ / 65536.0;
}

AudioStream::AudioStream(AudioDevice& device) : device_(&device) {
  device.Register(this);
  SetBufferLength(bufferMs_);
}

AudioStream::~AudioStream() {
  if (device_) device_->Unregister(this);
}

void AudioStream::SetWaveStream(WaveStream* wave) {
  // Stop needs the old converter and format, so it runs before they are cleared. Everything is
  // cleared before the new format is checked, so a throw below leaves the stream detached.
  Stop();
  wave_ = nullptr;
  format_ = WaveFormat{};
  frameBytes_ = 0;
  converter_.reset();
  position_ = 0;
  if (!wave) return;
  const WaveFormat format = wave->GetFormat();
  if (!IsPlayableFormat(format)) throw std::runtime_error("wave format cannot be played");
  // A source already in the mixer's format gets no converter; Update then copies its bytes
  // straight into the ring.
  if (format.rate != kMixRate || format.channels != kMixChannels || format.bitsPerSample != 16) {
    if (device_ && device_->converters_) converter_ = device_->converters_(format);
    if (!converter_) throw std::runtime_error("wave format cannot be converted");
  }
  wave_ = wave;
  format_ = format;
  frameBytes_ = format.blockAlign;
}

int64_t AudioStream::Size() const {
  return wave_ ? std::max<int64_t>(wave_->GetSize(), 0) : 0;
}

void AudioStream::SetLooped(bool looped) {
  looped_ = looped;
  if (!device_) return;
  const std::lock_guard<std::mutex> guard(device_->lock_);
  if (!active_ || DrainedLocked()) return;
  if (looped) {
    // The end was read but has not been heard: the stream goes on into the next pass.
    sourceEnded_ = false;
    flushed_ = false;
    return;
  }
  // Passes read ahead but not yet heard are dropped, so the stream ends with this one.
  for (size_t i = 0; i < segments_.size(); ++i) {
    const Segment& s = segments_[i];
    // A run from byte 0 that has not begun to play is the next pass. The run being heard may also
    // start at byte 0, but its frame is not past consumed_, so it stays.
    if (s.frame <= consumed_ || s.source != 0) continue;
    written_ = std::max(s.frame, consumed_);
    segments_.erase(segments_.begin() + static_cast<std::ptrdiff_t>(i), segments_.end());
    readPosition_ = wave_ ? std::max<int64_t>(wave_->GetSize(), 0) : 0;
    carry_.clear();
    if (converter_) converter_->Clear();
    sourceEnded_ = true;
    return;
  }
}

void AudioStream::SetBufferLength(uint32_t ms) {
  bufferMs_ = std::clamp<uint32_t>(ms, 50, 10000);
  if (!device_) return;
  // Position takes the device's lock itself, so it has to be read before the lock is taken here.
  const int64_t keep = Position();
  const std::lock_guard<std::mutex> guard(device_->lock_);
  ringFrames_ = int64_t{kMixRate} * bufferMs_ / 1000;
  ring_.assign(static_cast<size_t>(ringFrames_) * kMixChannels, 0);
  // A new ring size changes the place of every frame number, so the buffered sound is dropped and
  // read again from the position being heard.
  ResetBuffer(keep);
}

void AudioStream::SetVolume(int32_t volume) {
  volume_ = std::clamp(volume, kSilentVolume, 0);
  UpdateGains();
}

void AudioStream::SetPan(int32_t pan) {
  pan_ = std::clamp(pan, -kFullPan, kFullPan);
  UpdateGains();
}

// Pan only ever lowers one side: at volume 0 and pan 600 the left gain is 32846 and the right
// stays 65536. Both are stored under one lock, so Mix never pairs a new gain with an old one.
void AudioStream::UpdateGains() {
  const int64_t gain = VolumeGain(volume_);
  // The far side of the pan loses |pan| hundredths of a decibel.
  const int64_t far = VolumeGain(-std::abs(pan_));
  const auto left = static_cast<int32_t>(pan_ > 0 ? (gain * far) >> 16 : gain);
  const auto right = static_cast<int32_t>(pan_ < 0 ? (gain * far) >> 16 : gain);
  if (!device_) return;
  const std::lock_guard<std::mutex> guard(device_->lock_);
  gainLeft_ = left;
  gainRight_ = right;
}

void AudioStream::ResetBuffer(int64_t position) {
  written_ = consumed_;
  segments_.clear();
  readPosition_ = position;
  // Zero means that this pass has yet to give a frame, which stops an empty source from looping. A
  // start past byte 0 counts as having given some, so a looped stream started at its end can still
  // go round.
  passBytes_ = position == 0 ? 0 : 1;
  sourceEnded_ = false;
  flushed_ = false;
  carry_.clear();
  // The converter is cleared before StartSegment, which would otherwise count its old frames as
  // still to come.
  if (converter_) converter_->Clear();
  StartSegment(position);
}

void AudioStream::StartSegment(int64_t source) {
  // Frames still in the converter come from earlier bytes and are heard first: with written_ at
  // 5000 and 300 pending, the new run starts at frame 5300.
  const int64_t pending = converter_ ? converter_->Available() : 0;
  segments_.push_back(Segment{written_ + pending, source, source});
}

bool AudioStream::DrainedLocked() const {
  // Both tests are needed: an ended source may still have frames to play, and an empty ring alone
  // may only mean that Update is late.
  return sourceEnded_ && consumed_ >= written_;
}

bool AudioStream::Playing() const {
  if (!device_) return false;
  const std::lock_guard<std::mutex> guard(device_->lock_);
  return active_ && !DrainedLocked();
}

int64_t AudioStream::PlayedPosition() const {
  if (!active_) return position_;
  // The last run that has started playing tells where playing stands.
  const Segment* current = nullptr;
  for (const Segment& s : segments_) {
    if (s.frame > consumed_ && current) break;
    current = &s;
  }
  if (!current) return readPosition_;
  if (DrainedLocked()) return current->sourceEnd;
  const int64_t frames = std::max<int64_t>(consumed_ - current->frame, 0);
  // Mixer frames are scaled back to source frames: 4410 frames of a 22050 Hz, 16-bit mono source
  // are 2205 source frames, or 4410 bytes. The cap below keeps the result within the bytes read.
  const int64_t sourceFrames = frames * format_.rate / kMixRate;
  const int64_t played = current->source + sourceFrames * std::max(frameBytes_, 1);
  return std::min(played, current->sourceEnd);
}

int64_t AudioStream::Position() const {
  if (!device_) return position_;
  const std::lock_guard<std::mutex> guard(device_->lock_);
  return PlayedPosition();
}

void AudioStream::SetPosition(int64_t position) {
  position = std::clamp<int64_t>(position, 0, Size());
  // Reading from inside a frame would mix up its bytes and channels: with 4-byte frames, 1003
  // becomes 1000.
  if (frameBytes_ > 0) position -= position % frameBytes_;
  if (!device_) {
    position_ = position;
    return;
  }
  bool playing = false;
  {
    const std::lock_guard<std::mutex> guard(device_->lock_);
    position_ = position;
    playing = active_ && !DrainedLocked();
    // A stream that has played its end is not started again by a move.
    if (!playing) active_ = false;
    ResetBuffer(position);
  }
  // Refills at once rather than at the next device Update, after the lock is released because
  // Update locks for itself.
  if (playing) Update();
}

void AudioStream::Play() {
  if (!wave_) throw std::runtime_error("the audio stream has no wave stream");
  if (!device_) return;
  {
    const std::lock_guard<std::mutex> guard(device_->lock_);
    if (active_ && !DrainedLocked()) return;
    // A stream that ran to its end starts again from where it stands: its end.
    if (active_) position_ = PlayedPosition();
    active_ = true;
    // From its end a looped stream goes on at byte 0, while any other has no bytes left to read.
    ResetBuffer(position_);
  }
  Update();
}

void AudioStream::Stop() {
  if (!device_) return;
  const std::lock_guard<std::mutex> guard(device_->lock_);
  if (!active_) return;
  // Must come before active_ is cleared, since PlayedPosition returns the old position_ for an
  // inactive stream.
  position_ = PlayedPosition();
  active_ = false;
  ResetBuffer(position_);
}

// Mix can only add room after this returns, so a write of this size still fits later.
int32_t AudioStream::FreeFrames() const {
  const std::lock_guard<std::mutex> guard(device_->lock_);
  return static_cast<int32_t>(ringFrames_ - (written_ - consumed_));
}

// Does not check for room: more than FreeFrames allows would overwrite frames not yet heard.
void AudioStream::WriteFrames(const int16_t* frames, int32_t count) {
  const std::lock_guard<std::mutex> guard(device_->lock_);
  int32_t done = 0;
  while (done < count) {
    const int64_t at = written_ % ringFrames_;
    const auto run = static_cast<int32_t>(std::min<int64_t>(count - done, ringFrames_ - at));
    std::memcpy(ring_.data() + at * kMixChannels, frames + int64_t{done} * kMixChannels,
                static_cast<size_t>(run) * kMixChannels * sizeof(int16_t));
    written_ += run;
    done += run;
  }
}

// Each round first moves converted frames to the ring, then reads more source, until the ring is
// full or the source ends. The lock is held only for short steps, so a slow Read does not hold up
// the mixer.
void AudioStream::Update() {
  if (!device_ || !wave_) return;
  {
    const std::lock_guard<std::mutex> guard(device_->lock_);
    if (!active_ || sourceEnded_) return;
    // Segments that have been played through are no longer needed.
    while (segments_.size() > 1 && segments_[1].frame <= consumed_) segments_.pop_front();
  }
  std::vector<uint8_t>& bytes = readBuffer_;
  std::vector<int16_t>& frames = frameBuffer_;
  const int64_t size = Size();
  for (;;) {
    int32_t free = FreeFrames();
    if (converter_) {
      const int32_t ready = std::min(free, converter_->Available());
      if (ready > 0) {
        frames.resize(static_cast<size_t>(ready) * kMixChannels);
        const int32_t got = converter_->Get(frames.data(), ready);
        if (got > 0) WriteFrames(frames.data(), got);
        free -= std::max(got, 0);
      }
      // After the flush nothing more is read, but the ring may be too full for the converter's
      // last frames. The source counts as ended only when a later call has taken them all.
      if (flushed_) {
        if (converter_->Available() == 0) sourceEnded_ = true;
        return;
      }
    }
    if (free <= 0) return;

    if (readPosition_ >= size) {
      // The end of one pass: a looped stream reads from position 0 again, unless a whole
      // pass gave not one frame (an empty, unreadable or part-frame source would spin for
      // ever).
      if (looped_ && passBytes_ > 0) {
        readPosition_ = 0;
        passBytes_ = 0;
        // A part frame left at the end would shift every sample of the next pass.
        carry_.clear();
        const std::lock_guard<std::mutex> guard(device_->lock_);
        StartSegment(0);
        continue;
      }
      if (converter_) {
        converter_->Flush();
        flushed_ = true;
        continue;
      }
      const std::lock_guard<std::mutex> guard(device_->lock_);
      sourceEnded_ = true;
      return;
    }

    // Without a converter every byte read goes into the buffer, so no more than fits.
    const int64_t room = converter_ ? (int64_t{free} * format_.rate / kMixRate + 1) * frameBytes_
                                    : int64_t{free} * frameBytes_;
    // Room is rounded up by one source frame, so even one free mixer frame asks for input: 441
    // free frames at 22050 Hz mono 16-bit make (220 + 1) * 2 = 442 bytes. Bytes carried over count
    // against it.
    const int64_t want = std::min<int64_t>(
        {room - static_cast<int64_t>(carry_.size()), kReadChunk, size - readPosition_});
    if (want <= 0) return;
    bytes.resize(carry_.size() + static_cast<size_t>(want));
    std::copy(carry_.begin(), carry_.end(), bytes.begin());
    if (wave_->Position() != readPosition_) wave_->Seek(readPosition_);
    int32_t got = 0;
    try {
      got = wave_->Read(bytes.data() + carry_.size(), static_cast<int32_t>(want));
    } catch (const std::exception&) {
      got = 0;  // a broken source ends here
    }
    got = std::clamp<int32_t>(got, 0, static_cast<int32_t>(want));
    if (got == 0) {
      // A short or truncated source ends early.
      readPosition_ = size;
      // The next round takes the end-of-pass branch, which loops, flushes or ends.
      continue;
    }
    readPosition_ += got;
    {
      const std::lock_guard<std::mutex> guard(device_->lock_);
      if (!segments_.empty()) segments_.back().sourceEnd = readPosition_;
    }
    const size_t total = carry_.size() + static_cast<size_t>(got);
    // Only whole frames go on: of 1030 bytes in 4-byte frames, 1028 are used and 2 wait in carry_
    // for the next read.
    const size_t whole = total - total % static_cast<size_t>(frameBytes_);
    carry_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(whole),
                  bytes.begin() + static_cast<std::ptrdiff_t>(total));
    if (whole == 0) continue;
    passBytes_ += static_cast<int64_t>(whole);
    if (converter_) {
      // A converter that refuses input ends the stream, though frames already in the ring still
      // play.
      if (!converter_->Put(bytes.data(), static_cast<int32_t>(whole))) {
        const std::lock_guard<std::mutex> guard(device_->lock_);
        sourceEnded_ = true;
        return;
      }
    } else {
      frames.resize(whole / sizeof(int16_t));
      std::memcpy(frames.data(), bytes.data(), whole);
      WriteFrames(frames.data(), static_cast<int32_t>(whole / frameBytes_));
    }
  }
}

}  // namespace platform
