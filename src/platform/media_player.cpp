#include "platform/media_player.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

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
  std::unique_ptr<WaveStream> wave = opener_(FileName);
  if (!wave) throw std::runtime_error("the media player cannot open " + FileName);
  auto stream = std::make_unique<AudioStream>(*device_);
  stream->SetWaveStream(wave.get());
  wave_ = std::move(wave);
  stream_ = std::move(stream);
}

void TMediaPlayer::Close() {
  // The stream lets go of the wave stream before it goes.
  stream_.reset();
  wave_.reset();
}

void TMediaPlayer::Play() {
  if (!stream_) throw std::runtime_error("the media player is not open");
  stream_->Play();
}

void TMediaPlayer::Stop() {
  if (stream_) stream_->Stop();
}

bool TMediaPlayer::Playing() const {
  return stream_ && stream_->Playing();
}

uint32_t TMediaPlayer::BytesToMs(int64_t bytes) const {
  if (!wave_) return 0;
  const WaveFormat format = wave_->GetFormat();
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
  stream_->SetPosition(int64_t{ms} * format.rate / 1000 * format.blockAlign);
}

}  // namespace platform
