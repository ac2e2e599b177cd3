/*
 * Decodes an MP3 through libmpg123 into 16-bit PCM that the caller pulls by byte count. The
 * constructor works in a fixed order: open, learn the format, pin it, scan for the length, return
 * to the start. Read and Seek then share position_ and size_, both in PCM bytes, while the library
 * counts samples per channel; format_.blockAlign converts between the two.
 */
#include "platform/mp3_stream.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace platform {

// Owns the library handle. When the constructor throws, ~Mp3WaveStream does not run but this
// destructor does, so a half-opened file is closed too; mh is null if mpg123_new itself failed.
struct Mp3WaveStream::Handle {
  mpg123_handle* mh = nullptr;
  ~Handle() {
    if (mh) {
      mpg123_close(mh);
      mpg123_delete(mh);
    }
  }
};

namespace {

void Fail(const std::filesystem::path& file, const char* what) {
  throw std::runtime_error(std::string("cannot play ") + file.string() + ": " + what);
}

}  // namespace

bool IsMp3FileName(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".mp3";
}

Mp3WaveStream::Mp3WaveStream(const std::filesystem::path& file)
    : handle_(std::make_unique<Handle>()) {
  int error = MPG123_OK;
  handle_->mh = mpg123_new(nullptr, &error);
  if (!handle_->mh) Fail(file, mpg123_plain_strerror(error));
  mpg123_handle* mh = handle_->mh;
  // Quiet: a damaged frame is not the terminal's business.
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // Every rate and channel count the file has, always as signed 16-bit samples.
  mpg123_format_none(mh);
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i)
    mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open(mh, file.c_str()) != MPG123_OK) Fail(file, mpg123_strerror(mh));
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels < 1 ||
      channels > 2)
    Fail(file, "no MPEG audio");
  // Narrows the accepted formats to the one just found, so a change of rate or channels later in
  // the file cannot break what format_ promises.
  mpg123_format_none(mh);
  mpg123_format(mh, rate, channels, MPG123_ENC_SIGNED_16);
  format_.tag = 1;
  format_.channels = static_cast<uint16_t>(channels);
  format_.rate = static_cast<uint32_t>(rate);
  format_.bitsPerSample = 16;
  format_.blockAlign = static_cast<uint16_t>(channels * 2);
  format_.avgBytesPerSec = format_.rate * format_.blockAlign;
  if (mpg123_scan(mh) != MPG123_OK) Fail(file, mpg123_strerror(mh));
  const off_t samples = mpg123_length(mh);
  // The length is per channel: 44100 samples in stereo make 44100 * 4 = 176400 bytes. A negative
  // (unknown) length gives size 0, and Read then returns 0.
  size_ = samples > 0 ? int64_t{samples} * format_.blockAlign : 0;
  if (mpg123_seek(mh, 0, SEEK_SET) < 0) Fail(file, mpg123_strerror(mh));
}

// Defaulted here because unique_ptr needs the complete Handle to delete it, and the header only
// declares that type.
Mp3WaveStream::~Mp3WaveStream() = default;

int32_t Mp3WaveStream::Read(void* buffer, int32_t count) {
  if (count <= 0 || ended_ || position_ >= size_) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  int32_t total = 0;
  while (total < count) {
    size_t done = 0;
    const int result =
        mpg123_read(handle_->mh, out + total, static_cast<size_t>(count - total), &done);
    total += static_cast<int32_t>(done);
    if (result == MPG123_NEW_FORMAT) continue;  // the first format stays; mpg123 converts
    if (result != MPG123_OK || done == 0) {
      // The end, or a frame that cannot be decoded: the sound ends here, and its size is
      // what it came to.
      ended_ = true;
      // position_ is advanced only after the loop, so the bytes of this call are added here.
      size_ = position_ + total;
      break;
    }
  }
  position_ += total;
  return total;
}

// Rounds down to a whole frame: with 4-byte frames, position 10 becomes frame 2 and 8 is returned.
// Success clears ended_, so a sound cut short can be replayed up to its reduced size; failure
// makes the current position the end.
int64_t Mp3WaveStream::Seek(int64_t position) {
  const int64_t frameBytes = std::max<int64_t>(format_.blockAlign, 1);
  const int64_t frame = std::clamp<int64_t>(position, 0, size_) / frameBytes;
  const off_t reached = mpg123_seek(handle_->mh, static_cast<off_t>(frame), SEEK_SET);
  if (reached < 0) {
    ended_ = true;
    size_ = position_;
    return position_;
  }
  ended_ = false;
  position_ = int64_t{reached} * frameBytes;
  return position_;
}

}  // namespace platform
