/*
 * Reads title, artist, album and playing time from an MP3 file or from bytes in memory. Both
 * entries go through ReadSource, which sees the data only through a callback that reads at an
 * offset. It takes the ID3v2 tag at the front, lets the ID3v1 tag at the end fill the fields still
 * empty, and passes the range between the tags to ReadDuration. That looks for the first credible
 * MPEG frame and works out the time from a stored frame count or, failing that, from the bitrate.
 */
#include "platform/mp3_info.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>

namespace platform {
namespace {

constexpr size_t kId3v1Bytes = 128;
constexpr size_t kId3v2HeaderBytes = 10;

// The caller checks that `at + count` lies within the bytes. With four bytes, 00 00 02 01 gives
// 513.
uint32_t BigEndian(std::string_view bytes, size_t at, size_t count) {
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// Four bytes of seven bits each; false when a byte has its high bit set.
bool SyncSafe(std::string_view bytes, size_t at, uint32_t& value) {
  value = 0;
  for (size_t i = 0; i < 4; ++i) {
    const auto b = static_cast<uint8_t>(bytes[at + i]);
    if (b & 0x80) return false;
    // Seven bits per byte: 00 00 02 01 gives 2 * 128 + 1 = 257, where plain big-endian reading
    // would give 513.
    value = value << 7 | b;
  }
  return true;
}

// Undoes the unsynchronisation scheme: every 0x00 written after a 0xFF is dropped.
std::string Resynchronise(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    out.push_back(bytes[i]);
    // Just one zero is skipped after each 0xFF, so FF 00 00 becomes FF 00.
    if (static_cast<uint8_t>(bytes[i]) == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == 0) ++i;
  }
  return out;
}

// The lead byte holds the top bits and each following byte six more: 0x4E2D becomes E4 B8 AD.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | code >> 6));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | code >> 12));
    out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | code >> 18));
    out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// UTF-16 up to its first 0 unit; a lone surrogate is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  uint32_t high = 0;
  // An odd last byte is left out, since it makes no unit.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<uint8_t>(bytes[i]);
    const auto b = static_cast<uint8_t>(bytes[i + 1]);
    const uint32_t unit = bigEndian ? (a << 8 | b) : (b << 8 | a);
    if (unit == 0) break;
    if (unit >= 0xD800 && unit < 0xDC00) {
      high = unit;
      continue;
    }
    if (unit >= 0xDC00 && unit < 0xE000) {
      // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A low half without a
      // high one before it adds nothing.
      if (high) AppendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
      high = 0;
      continue;
    }
    // An ordinary unit breaks the pair, so a high half seen earlier must not join a later low
    // half.
    high = 0;
    AppendUtf8(out, unit);
  }
  return out;
}

std::string_view UpToNul(std::string_view text) {
  // Without a zero, find returns npos, the largest size_t, and the minimum is the whole text.
  return text.substr(0, std::min(text.find('\0'), text.size()));
}

// A title is one line: control characters become spaces; trailing spaces go.
std::string OneLine(std::string text) {
  for (char& c : text) {
    // The cast matters where char is signed: bytes from 0x80 on would be negative and turn into
    // spaces, destroying multi-byte characters.
    if (static_cast<uint8_t>(c) < 0x20) c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

// Splits the 32 bits into fields and derives the frame's length, which ReadDuration uses to find
// the next header. 0xFFFB9064, for example, is version 1, layer 3, 128000 bit/s, 44100 Hz, stereo,
// without padding: 144 * 128000 / 44100 = 417 bytes.
bool ParseMpegFrameHeader(uint32_t header, TMpegFrame& frame) {
  if ((header & 0xFFE00000u) != 0xFFE00000u) return false;
  const uint32_t versionBits = header >> 19 & 3;
  const uint32_t layerBits = header >> 17 & 3;
  const uint32_t bitrateIndex = header >> 12 & 15;
  const uint32_t rateIndex = header >> 10 & 3;
  const uint32_t padding = header >> 9 & 1;
  // Reserved values are refused, and so is bitrate index 0, which names no bitrate to compute a
  // length from. Index 15 would also lie past the end of the table's rows.
  if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
      rateIndex == 3)
    return false;
  static constexpr std::array<std::array<uint16_t, 15>, 5> kBitrates{{
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // V1 L1
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // V1 L2
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // V1 L3
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // V2 L1
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // V2 L2, L3
  }};
  static constexpr std::array<uint32_t, 3> kRates{44100, 48000, 32000};
  // The value 25 stands for MPEG version 2.5.
  frame.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
  frame.layer = static_cast<int>(4 - layerBits);
  // Version 1 has a row for each layer; the later versions share one row between layers 2 and 3.
  const size_t table =
      frame.version == 1 ? static_cast<size_t>(frame.layer - 1) : (frame.layer == 1 ? 3 : 4);
  frame.bitrate = uint32_t{kBitrates[table][bitrateIndex]} * 1000;
  // Version 2 halves the rate and version 2.5 quarters it: 44100, 22050, 11025.
  frame.sampleRate = kRates[rateIndex] >> (frame.version == 1 ? 0 : frame.version == 2 ? 1 : 2);
  frame.mono = (header >> 6 & 3) == 3;
  if (frame.layer == 1) {
    frame.samples = 384;
    // Layer 1 counts in slots of four bytes, so the padding is one slot here and one byte in the
    // other layers.
    frame.bytes = (12 * frame.bitrate / frame.sampleRate + padding) * 4;
  } else {
    frame.samples = frame.layer == 3 && frame.version != 1 ? 576 : 1152;
    frame.bytes = frame.samples / 8 * frame.bitrate / frame.sampleRate + padding;
  }
  return frame.bytes >= 4;
}

TMp3Info::TMp3Info(TextToBig5 toBig5) : toBig5_(std::move(toBig5)) {}

void TMp3Info::Reset() {
  fileName_.clear();
  hasTag_ = false;
  title_.clear();
  artist_.clear();
  album_.clear();
  durationMs_ = 0;
}

std::string TMp3Info::Title() const {
  // The placeholder is not stored: title_ stays empty, which is how the readers know that a later
  // source may still fill it.
  return title_.empty() ? std::string(kUnknownTitle) : title_;
}

void TMp3Info::SetFileName(const std::filesystem::path& file) {
  Reset();
  fileName_ = file;
  std::ifstream in(file, std::ios::binary);
  if (!in) return;
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return;
  ReadSource(size, [&in](uint64_t offset, size_t count) {
    std::string bytes(count, '\0');
    // A read that met the end of the file leaves the stream's failure bits set, and later reads
    // would fail without this.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    // A short read returns just the bytes that came, so ReadSource can tell by the size that a
    // block is incomplete.
    bytes.resize(in ? count : static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
  });
  fileName_ = file;
}

void TMp3Info::ReadBytes(std::string_view bytes) {
  ReadSource(bytes.size(), [bytes](uint64_t offset, size_t count) {
    // substr throws when the offset lies past the end, so that case answers with no bytes.
    if (offset >= bytes.size()) return std::string();
    return std::string(bytes.substr(static_cast<size_t>(offset), count));
  });
}

void TMp3Info::ReadSource(uint64_t size, const ReadBytesAt& read) {
  // Copied first because Reset clears the file name along with the fields.
  const std::filesystem::path name = fileName_;
  Reset();
  fileName_ = name;
  uint64_t audioStart = 0;
  uint64_t audioEnd = size;

  const std::string head = read(0, kId3v2HeaderBytes);
  uint32_t tagSize = 0;
  if (head.size() == kId3v2HeaderBytes && head.compare(0, 3, "ID3") == 0 && head[3] >= 2 &&
      head[3] <= 4 && SyncSafe(head, 6, tagSize)) {
    const int version = head[3];
    const auto flags = static_cast<uint8_t>(head[5]);
    const bool footer = version == 4 && (flags & 0x10);
    // The size excludes the 10-byte header and footer: 257 gives an audio start of 267. A size
    // beyond the file is cut to its end, which leaves no audio to search.
    audioStart =
        std::min<uint64_t>(size, kId3v2HeaderBytes + uint64_t{tagSize} + (footer ? 10 : 0));
    // Only the part read into memory is capped; audioStart still skips the whole tag.
    const std::string tag = read(kId3v2HeaderBytes, std::min<size_t>(tagSize, kMaxTagBytes));
    hasTag_ = true;
    ReadId3v2(tag, version, flags);
  }

  // The 128 bytes must fit behind the ID3v2 tag, so its contents are not mistaken for an ID3v1
  // tag.
  if (size >= audioStart + kId3v1Bytes) {
    const std::string tail = read(size - kId3v1Bytes, kId3v1Bytes);
    if (tail.size() == kId3v1Bytes && tail.compare(0, 3, "TAG") == 0) {
      hasTag_ = true;
      audioEnd = size - kId3v1Bytes;
      const auto field = [&tail](size_t at) {
        return OneLine(std::string(UpToNul(std::string_view(tail).substr(at, 30))));
      };
      // Only empty fields are filled: ID3v2 text goes first, as ID3v1 has room for just 30 bytes a
      // field.
      if (title_.empty()) title_ = field(3);
      if (artist_.empty()) artist_ = field(33);
      if (album_.empty()) album_ = field(63);
    }
  }
  ReadDuration(audioStart, audioEnd, read);
}

void TMp3Info::ReadId3v2(const std::string& rawTag, int version, uint8_t flags) {
  // Version 2 had compression as its flag 0x40 and no way to read a compressed tag.
  if (version == 2 && (flags & 0x40)) return;
  // Versions 2 and 3 apply the scheme to the tag as a whole, so it is undone before any size is
  // read; version 4 is handled frame by frame below.
  const std::string tag = version < 4 && (flags & 0x80) ? Resynchronise(rawTag) : rawTag;
  const std::string_view bytes = tag;
  size_t pos = 0;
  if (version > 2 && (flags & 0x40)) {
    if (bytes.size() < 4) return;
    uint32_t extended = 0;
    if (version == 3) {
      // Version 3 leaves these four size bytes out of the count, while version 4 includes them.
      extended = BigEndian(bytes, 0, 4) + 4;
    } else if (!SyncSafe(bytes, 0, extended)) {
      return;
    }
    pos = extended;
  }
  // A version 2 frame head is a 3-byte name and a 3-byte size; later ones have 4 bytes each and 2
  // bytes of flags.
  const size_t idBytes = version == 2 ? 3 : 4;
  const size_t headBytes = version == 2 ? 6 : 10;
  // The first test guards the unsigned subtraction, since an extended header may claim to reach
  // past the tag.
  while (pos <= bytes.size() && bytes.size() - pos >= headBytes) {
    const std::string_view id = bytes.substr(pos, idBytes);
    if (!std::all_of(id.begin(), id.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }))
      break;  // padding, or the end of what can be read
    uint32_t frameSize = 0;
    uint16_t frameFlags = 0;
    if (version == 2) {
      frameSize = BigEndian(bytes, pos + 3, 3);
    } else {
      if (version == 3) {
        frameSize = BigEndian(bytes, pos + 4, 4);
      } else if (!SyncSafe(bytes, pos + 4, frameSize)) {
        break;
      }
      frameFlags = static_cast<uint16_t>(BigEndian(bytes, pos + 8, 2));
    }
    pos += headBytes;
    // Compared with the bytes left, not by adding to `pos`, and a frame cut off by the end of the
    // tag ends the walk.
    if (frameSize > bytes.size() - pos) break;
    std::string_view body = bytes.substr(pos, frameSize);
    pos += frameSize;

    std::string resynchronised;
    if (version == 3) {
      if (frameFlags & 0x00C0) continue;  // compressed or encrypted
      // A grouping byte precedes the text and would otherwise be taken for its encoding.
      if (frameFlags & 0x0020) body.remove_prefix(std::min<size_t>(1, body.size()));
    } else if (version == 4) {
      if (frameFlags & 0x000C) continue;
      if (frameFlags & 0x0040) body.remove_prefix(std::min<size_t>(1, body.size()));
      // The data length indicator takes four bytes, after the grouping byte if both are there.
      if (frameFlags & 0x0001) body.remove_prefix(std::min<size_t>(4, body.size()));
      if (frameFlags & 0x0002) {
        resynchronised = Resynchronise(body);
        // The view now points into `resynchronised`, which is declared outside these branches so
        // that it lives until TakeTextFrame has run.
        body = resynchronised;
      }
    }
    TakeTextFrame(id, body);
  }
}

void TMp3Info::TakeTextFrame(std::string_view id, std::string_view body) {
  std::string* field = nullptr;
  if (id == "TIT2" || id == "TT2") field = &title_;
  if (id == "TPE1" || id == "TP1") field = &artist_;
  if (id == "TALB" || id == "TAL") field = &album_;
  // The first frame that gives a text wins; one that decoded to nothing leaves the field open to a
  // later one.
  if (!field || !field->empty()) return;
  *field = DecodeText(body);
}

std::string TMp3Info::DecodeText(std::string_view body) const {
  if (body.empty()) return {};
  const auto encoding = static_cast<uint8_t>(body[0]);
  std::string_view text = body.substr(1, kMaxTextBytes);
  // Without a converter the text stays UTF-8.
  const auto big5 = [this](std::string utf8) { return toBig5_ ? toBig5_(utf8) : utf8; };
  switch (encoding) {
    case 0:  // Latin-1 in the tag's own words; the game's players wrote Big5 there
      return OneLine(std::string(UpToNul(text)));
    case 1: {
      // Without a byte order mark the text is read as little-endian.
      bool bigEndian = false;
      if (text.size() >= 2 && static_cast<uint8_t>(text[0]) == 0xFE &&
          static_cast<uint8_t>(text[1]) == 0xFF) {
        bigEndian = true;
        text.remove_prefix(2);
      } else if (text.size() >= 2 && static_cast<uint8_t>(text[0]) == 0xFF &&
                 static_cast<uint8_t>(text[1]) == 0xFE) {
        text.remove_prefix(2);
      }
      return OneLine(big5(Utf16ToUtf8(text, bigEndian)));
    }
    case 2:
      if (text.size() >= 2 && static_cast<uint8_t>(text[0]) == 0xFE &&
          static_cast<uint8_t>(text[1]) == 0xFF)
        text.remove_prefix(2);
      return OneLine(big5(Utf16ToUtf8(text, true)));
    case 3:
      return OneLine(big5(std::string(UpToNul(text))));
    default:
      // An unknown encoding gives no text, so a later frame or the ID3v1 tag can still supply the
      // field.
      return {};
  }
}

// Tries each 0xFF byte in the search window until a header is accepted, and that frame alone
// decides the time. If none is, the duration keeps the 0 that Reset gave it.
void TMp3Info::ReadDuration(uint64_t audioStart, uint64_t audioEnd, const ReadBytesAt& read) {
  if (audioStart >= audioEnd) return;
  const std::string search =
      read(audioStart,
           static_cast<size_t>(std::min<uint64_t>(kFrameSearchBytes, audioEnd - audioStart)));
  const std::string_view bytes = search;
  for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
    if (static_cast<uint8_t>(bytes[at]) != 0xFF) continue;
    TMpegFrame frame;
    if (!ParseMpegFrameHeader(BigEndian(bytes, at, 4), frame)) continue;
    // A second header right after the first makes a chance pattern in other data unlikely;
    // a frame that ends the search window or the audio stands alone.
    const size_t next = at + frame.bytes;
    if (next + 4 <= bytes.size()) {
      TMpegFrame second;
      if (!ParseMpegFrameHeader(BigEndian(bytes, next, 4), second) ||
          second.version != frame.version || second.layer != frame.layer ||
          second.sampleRate != frame.sampleRate)
        continue;
    }
    uint64_t frames = 0;
    // The Xing or Info mark follows the side information, whose length depends on version and
    // channels; VBRI lies at a fixed 32 bytes after the header.
    const size_t sideInfo = frame.version == 1 ? (frame.mono ? 17 : 32) : (frame.mono ? 9 : 17);
    const size_t xing = at + 4 + sideInfo;
    const size_t vbri = at + 4 + 32;
    if (xing + 12 <= bytes.size() &&
        (bytes.compare(xing, 4, "Xing") == 0 || bytes.compare(xing, 4, "Info") == 0)) {
      // The lowest flag bit says that a frame count follows; without it `frames` stays 0 and the
      // bitrate decides.
      if (BigEndian(bytes, xing + 4, 4) & 1) frames = BigEndian(bytes, xing + 8, 4);
    } else if (vbri + 18 <= bytes.size() && bytes.compare(vbri, 4, "VBRI") == 0) {
      frames = BigEndian(bytes, vbri + 14, 4);
    }
    uint64_t ms = 0;
    if (frames > 0) {
      // Each frame holds the same number of samples, so this suits varying bitrates: 10000 frames
      // of 1152 samples at 44100 Hz last 261224 ms.
      ms = frames * frame.samples * 1000 / frame.sampleRate;
    } else {
      const uint64_t audioBytes = audioEnd - (audioStart + at);
      // Assumes that the first frame's bitrate holds throughout: 4000000 bytes at 128000 bit/s
      // give 250000 ms. Bytes before that frame are not counted.
      ms = audioBytes * 8000 / frame.bitrate;
    }
    durationMs_ =
        static_cast<uint32_t>(std::min<uint64_t>(ms, std::numeric_limits<uint32_t>::max()));
    return;
  }
}

}  // namespace platform
