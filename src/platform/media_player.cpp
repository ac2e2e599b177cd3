/*
 * Plays one file at a time by pairing a wave stream, which supplies the sound, with an audio
 * stream on the bound device. Bind comes first, then Open, then the controls; Open builds both
 * streams anew and Close drops them. The volume lives in the player, so it carries over from file
 * to file.
 */
#include "platform/media_player.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/files.h"
#include "platform/mp3_stream.h"

namespace platform {

TMediaPlayer::~TMediaPlayer() {
  Close();
}

void TMediaPlayer::Bind(AudioDevice* device, WaveOpener opener) {
  Close();
  device_ = device;
  opener_ = device ? std::move(opener) : WaveOpener();
}

void TMediaPlayer::Open() {
  Close();
  if (!device_ || !opener_) throw std::runtime_error("the media player has no sound device");
  std::unique_ptr<WaveStream> wave;
  if (IsMp3FileName(FileName)) {
    wave = std::make_unique<Mp3WaveStream>(Mp3Path(FileName));
  } else {
    wave = opener_(FileName);
  }
  if (!wave) throw std::runtime_error("the media player cannot open " + FileName);
  auto stream = std::make_unique<AudioStream>(*device_);
  // The audio stream gets a bare pointer; the player owns the wave stream and must keep it alive
  // as long.
  stream->SetWaveStream(wave.get());
  stream->SetVolume(LinearVolumeToHundredthsDb(volume_));
  // The members are set only after every step that can throw, so a failed Open leaves the player
  // closed.
  wave_ = std::move(wave);
  stream_ = std::move(stream);
}

void TMediaPlayer::Close() {
  // The stream lets go of the wave stream before it goes.
  stream_.reset();
  wave_.reset();
  paused_ = false;
}

void TMediaPlayer::Play() {
  if (!stream_) throw std::runtime_error("the media player is not open");
  paused_ = false;
  stream_->Play();
}

void TMediaPlayer::Stop() {
  paused_ = false;
  if (stream_) stream_->Stop();
}

void TMediaPlayer::Pause() {
  if (!stream_) return;
  if (stream_->Playing()) {
    stream_->Stop();
    // The mark tells a pause from a Stop, which clears it: after Stop, another Pause starts
    // nothing.
    paused_ = true;
  } else if (paused_) {
    paused_ = false;
    stream_->Play();
  }
}

void TMediaPlayer::SetVolume(int32_t volume) {
  volume_ = std::clamp(volume, 0, 1000);
  if (stream_) stream_->SetVolume(LinearVolumeToHundredthsDb(volume_));
}

std::filesystem::path TMediaPlayer::Mp3Path(const std::string& fileName) {
  const std::filesystem::path given(fileName);
  if (given.is_absolute()) return given;
  const ResolvedPath resolved = ResolvePath(fileName);
  if (!resolved.found()) throw std::runtime_error("no such file: " + fileName);
  return resolved.path;
}

int32_t LinearVolumeToHundredthsDb(int32_t volume) {
  if (volume <= 0) return kSilentVolume;
  if (volume >= 1000) return 0;
  // Half volume, 500, gives 2000 * log10(0.5), rounded to -602, or about -6 dB. Zero is handled
  // above because its logarithm has no finite value.
  const double db = 2000.0 * std::log10(volume / 1000.0);
  return std::max(kSilentVolume, static_cast<int32_t>(std::nearbyint(db)));
}

bool TMediaPlayer::Playing() const {
  return stream_ && stream_->Playing();
}

uint32_t TMediaPlayer::BytesToMs(int64_t bytes) const {
  if (!wave_) return 0;
  const WaveFormat format = wave_->GetFormat();
  // At 44100 Hz with 4-byte blocks this is 176400, so 88200 bytes make 500 ms.
  const int64_t perSecond = int64_t{format.rate} * format.blockAlign;
  if (perSecond <= 0) return 0;
  return static_cast<uint32_t>(std::min<int64_t>(bytes * 1000 / perSecond, UINT32_MAX));
}

uint32_t TMediaPlayer::Position() const {
  return stream_ ? BytesToMs(stream_->Position()) : 0;
}

uint32_t TMediaPlayer::Length() const {
  return stream_ ? BytesToMs(stream_->Size()) : 0;
}

void TMediaPlayer::SetPosition(uint32_t ms) {
  if (!stream_ || !wave_) return;
  const WaveFormat format = wave_->GetFormat();
  // Dividing before multiplying by the block size keeps the offset on a block boundary: 1 ms at
  // 44100 Hz is 44 blocks, 176 bytes when a block has 4.
  stream_->SetPosition(int64_t{ms} * format.rate / 1000 * format.blockAlign);
}

}  // namespace platform
