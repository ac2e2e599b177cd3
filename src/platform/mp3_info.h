#pragma once
// The MP3 header and tag reader: title, artist and album from an ID3v2 tag (versions 2, 3
// and 4) or an ID3v1 tag, and the duration from the first frame's Xing/Info or VBRI header,
// else from the frame's bit rate and the size of the audio. A file is never decoded and
// never read whole: the reader takes the tag at the start (at most kMaxTagBytes of it),
// kFrameSearchBytes after it and the last 128 bytes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Turns UTF-8 text into the game's Big5; the reader converts UTF-16 frames to UTF-8
// first. Latin-1 frames and ID3v1 bytes are taken as Big5 bytes as they stand.
using TextToBig5 = std::function<std::string(std::string_view utf8)>;

// Reads bytes of one source: `count` bytes from `offset`, fewer at its end.
using ReadBytesAt = std::function<std::string(uint64_t offset, size_t count)>;

class TMp3Info {
 public:
  static constexpr size_t kMaxTagBytes = 1 << 20;
  static constexpr size_t kFrameSearchBytes = 64 << 10;
  // A text frame is cut to this many bytes.
  static constexpr size_t kMaxTextBytes = 1024;

  explicit TMp3Info(TextToBig5 toBig5 = {});

  // Reads the file (its name kept even when it cannot be read; then everything is empty).
  void SetFileName(const std::filesystem::path& file);
  // Reads the bytes of a source `size` bytes long (what SetFileName does with the file).
  void ReadSource(uint64_t size, const ReadBytesAt& read);
  // The same over bytes in memory.
  void ReadBytes(std::string_view bytes);

  const std::filesystem::path& FileName() const { return fileName_; }
  // An ID3v1 or ID3v2 tag was found.
  bool HasTag() const { return hasTag_; }
  // "Unknown Title" when the tags give none.
  std::string Title() const;
  const std::string& Artist() const { return artist_; }
  const std::string& Album() const { return album_; }
  // Milliseconds; 0 when no frame was found.
  uint32_t Duration() const { return durationMs_; }
  // Forgets the file and what was read of it.
  void Reset();

  static constexpr std::string_view kUnknownTitle = "Unknown Title";

 private:
  void ReadId3v2(const std::string& tag, int version, uint8_t flags);
  void TakeTextFrame(std::string_view id, std::string_view body);
  std::string DecodeText(std::string_view body) const;
  void ReadDuration(uint64_t audioStart, uint64_t audioEnd, const ReadBytesAt& read);

  TextToBig5 toBig5_;
  std::filesystem::path fileName_;
  bool hasTag_ = false;
  std::string title_;
  std::string artist_;
  std::string album_;
  uint32_t durationMs_ = 0;
};

// The MPEG audio frame header at `header` (4 bytes, big-endian as in the file).
struct TMpegFrame {
  int version = 0;       // 1, 2 or 25 (MPEG 2.5)
  int layer = 0;         // 1..3
  uint32_t bitrate = 0;  // bits per second
  uint32_t sampleRate = 0;
  uint32_t samples = 0;  // per frame
  uint32_t bytes = 0;    // of the whole frame
  bool mono = false;
};
// False for anything that is no valid header (free bit rate included).
bool ParseMpegFrameHeader(uint32_t header, TMpegFrame& frame);

}  // namespace platform
