#pragma once
// An MP3 file as a wave stream: libmpg123 decodes it to signed 16-bit PCM on the thread
// that reads it (the main thread's top-up, like the wave files). The size is found by
// walking the frame headers once when the file is opened (nothing is decoded for it); a
// damaged frame ends the sound there, and the size then becomes what was decoded.
#include <filesystem>
#include <memory>

#include "platform/audio.h"

namespace platform {

class Mp3WaveStream : public WaveStream {
 public:
  // Throws std::runtime_error when the file cannot be opened or holds no MPEG audio.
  explicit Mp3WaveStream(const std::filesystem::path& file);
  ~Mp3WaveStream() override;
  Mp3WaveStream(const Mp3WaveStream&) = delete;
  Mp3WaveStream& operator=(const Mp3WaveStream&) = delete;

  WaveFormat GetFormat() const override { return format_; }
  int64_t GetSize() const override { return size_; }
  int32_t Read(void* buffer, int32_t count) override;
  int64_t Seek(int64_t position) override;

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
  WaveFormat format_;
  int64_t size_ = 0;
  bool ended_ = false;
};

// True when the name ends in ".mp3" in any case.
bool IsMp3FileName(const std::filesystem::path& file);

}  // namespace platform
