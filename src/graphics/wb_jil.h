#pragma once
// One compressed JPEG picture held in memory and decoded a rectangle at a time, on
// libjpeg-turbo: only the rows of the rectangle are run through the inverse transform
// (rows above it are skipped, columns outside it cropped to the nearest block boundary).
// A 4-channel (CMYK) picture is refused; a grey one decodes to three channels.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/kx_draw.h"

// What one decode may take: the library's working memory (a progressive or multi-scan
// picture holds all of its coefficients while it is read, 2 bytes a sample) and the scans
// it reads (the simple progression has 10; a hostile file may have thousands, each a pass
// over the whole picture). A decode over either limit fails.
inline constexpr long kJpgMaxDecodeMemory = 64L << 20;
inline constexpr int kJpgMaxScans = 100;
// The message code of a decode ended by the scan limit.
inline constexpr int kJpgTooManyScans = -2;

inline int RectWidth(const TRect& r) {
  return r.Right - r.Left;
}
inline int RectHeight(const TRect& r) {
  return r.Bottom - r.Top;
}

// How `DecodeBanded` lays out its block: the heights of its bands in order and the block's
// size in bytes. Up to 2,097,152 pixels go in one band; up to 8,388,608 in three (two
// halvings of what is left, then the rest); larger in five.
struct TJpgBandPlan {
  std::vector<int> bands;
  size_t blockBytes = 0;
};
TJpgBandPlan PlanJpgBands(int width, int height);

class TIJL_JpgToBmp {
 public:
  TIJL_JpgToBmp() = default;
  TIJL_JpgToBmp(const TIJL_JpgToBmp&) = delete;
  TIJL_JpgToBmp& operator=(const TIJL_JpgToBmp&) = delete;

  // Reads the whole file at a game path (or takes the bytes) and its header. False, and
  // not ready, when the data is no JPEG picture this decoder handles.
  bool OpenFile(std::string_view path);
  bool OpenStream(std::string_view bytes);

  bool Ready() const { return ready_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Channel count of the picture itself (1 grey, 3 colour); output is always 3 channels.
  int Channels() const { return channels_; }
  size_t GetDataSize() const { return data_.size(); }
  const std::string& FileName() const { return fileName_; }

  // Decodes `rect` as blue-green-red rows, each padded to a multiple of 4 bytes. The part
  // of the rectangle outside the picture is zero. False when not ready, or on a decode error
  // (which is logged and closes the decoder).
  bool DecodeRect(uint8_t* target, const TRect& rect);
  // The same as packed 5-6-5 rows (width x 2 bytes each), with the tint rule: a pixel any
  // of whose channels exceeds 3 gets the tint's bytes added (0 blue, 1 green, 2 red).
  bool DecodeRect16(uint16_t* target, const TRect& rect, uint32_t tint);
  // A new 5-6-5 block of `rect` decoded band by band in place, so that at most a part of
  // the picture is ever held as 24-bit rows; null when not ready or on error. `bandsUsed`
  // receives the number of bands.
  std::unique_ptr<uint16_t[]> DecodeBanded(const TRect& rect, uint32_t tint,
                                           int* bandsUsed = nullptr);

  // The library's text for a message code, then "(", the code and ")".
  static std::string ErrorText(int code);

 private:
  bool Open(std::string data, std::string fileName);
  void Close() { ready_ = false; }
  // Decodes the part of `rect` inside the picture row by row into `sink`, as blue-green-red
  // or, with `packed565`, as the library's untinted 5-6-5 words.
  bool Decode(const TRect& rect, bool packed565, void (*sink)(void*, int, const uint8_t*),
              void* context);

  std::string data_;
  std::string fileName_;
  bool ready_ = false;
  int width_ = 0;
  int height_ = 0;
  int channels_ = 0;
};

// One decoded blue-green-red pixel as a 5-6-5 word with the JPEG tint rule.
uint16_t JpgColorTo565(unsigned b, unsigned g, unsigned r, uint32_t tint);
