/*
 * Holds a test's frame to a digest and to a picture on disk, with a small PNG writer and reader on
 * top of zlib. A frame passes only when its digest is the one given and the picture, read back and
 * decoded, equals it pixel for pixel. An update writes the picture first and then goes through the
 * same reading and comparing, so a picture that does not come back whole fails at once. A frame
 * that fails either check is written out and reported at the caller's line.
 */
#include "common/golden_frame.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/display.h"

namespace testing_support {

// The products wrap modulo 2^64, and an empty frame gives the starting value. Width and height are
// not mixed in: the digest knows only the order of the pixels.
uint64_t FrameDigest(const std::vector<uint16_t>& pixels) {
  uint64_t hash = 14695981039346656037ull;
  for (const uint16_t pixel : pixels) {
    hash = (hash ^ (pixel & 0xFF)) * 1099511628211ull;
    hash = (hash ^ (pixel >> 8)) * 1099511628211ull;
  }
  return hash;
}

namespace {

// The array also holds a terminating zero, so its users pass the length 8 themselves.
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

void PutBig32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// Needs four bytes from `at` on. The cast to uint8_t keeps a byte of 0x80 or more from being
// sign-extended over the higher bits.
uint32_t GetBig32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<uint8_t>(bytes[at + k]);
  return v;
}

// The length counts the body alone, but the checksum covers the kind as well, hence the joined
// string.
void PutChunk(std::string& out, const char* kind, const std::string& body) {
  PutBig32(out, static_cast<uint32_t>(body.size()));
  std::string typed(kind, 4);
  typed += body;
  out += typed;
  PutBig32(out, static_cast<uint32_t>(
                    crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size())));
}

// Picks the neighbour nearest to a + b - c, ties going to a, then b. For a = 10, b = 20, c = 15
// the estimate is 15, the distances are 5, 5 and 0, and c is taken.
uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so ExpectGoldenFrame can read the
  // file back straight away.
  std::ofstream(file, std::ios::binary) << bytes;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened gives nothing, while an empty one gives an empty string.
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool UpdateAsked() {
  const char* update = std::getenv(kUpdateGoldenEnv);
  return update != nullptr && std::strcmp(update, "1") == 0;
}

// Where a frame that differs is looked at: where the differing pixels lie.
std::string Difference(const std::vector<uint16_t>& drawn, const std::vector<uint16_t>& committed) {
  // The bounds start inside out, so the first differing pixel sets all four. Both frames must hold
  // 480000 pixels, as the indexing below is unchecked.
  int count = 0, left = 800, top = 600, right = -1, bottom = -1;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const size_t at = static_cast<size_t>(y) * 800 + static_cast<size_t>(x);
      if (drawn[at] == committed[at]) continue;
      ++count;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  std::ostringstream text;
  text << count << " pixels differ";
  if (count > 0)
    text << ", within (" << left << ", " << top << ")-(" << right << ", " << bottom << ")";
  return text.str();
}

}  // namespace

std::string EncodeFramePng(const std::vector<uint16_t>& frame, int width, int height) {
  std::string raw;
  // Each row is one filter byte and three bytes a pixel: 2401 bytes for a width of 800.
  raw.reserve(static_cast<size_t>(height) * (1 + static_cast<size_t>(width) * 3));
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter: the frames are flat enough for the compressor alone
    for (int x = 0; x < width; ++x) {
      const uint32_t p =
          frame[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      const uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
      // Five bits widen to eight: 16 becomes 128 | 4 = 132, and 31 becomes 255. The decoder's
      // shift by 3 turns 132 back into 16.
      raw += static_cast<char>((r << 3) | (r >> 2));
      raw += static_cast<char>((g << 2) | (g >> 4));
      raw += static_cast<char>((b << 3) | (b >> 2));
    }
  }
  // compressBound gives the worst case, so the buffer is large enough; compress2 then sets
  // packedSize to the length used, and the resize cuts off the rest.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
  packed.resize(packedSize);

  std::string header;
  PutBig32(header, static_cast<uint32_t>(width));
  PutBig32(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, not interlaced
  std::string png(kPngSignature, 8);
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", "");
  return png;
}

std::optional<std::vector<uint16_t>> DecodeFramePng(const std::string& bytes, int width,
                                                    int height) {
  if (bytes.size() < 8 || bytes.compare(0, 8, kPngSignature, 8) != 0) return std::nullopt;
  std::string packed;
  bool header = false;
  // A chunk takes at least 12 bytes: length, kind and checksum around an empty body.
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const uint32_t length = GetBig32(bytes, at);
    // The loop condition keeps this subtraction from going below zero, and a length running past
    // the end is refused before substr could shorten the body silently.
    if (length > bytes.size() - at - 12) return std::nullopt;
    const std::string kind = bytes.substr(at + 4, 4);
    const std::string body = bytes.substr(at + 8, length);
    at += 12 + static_cast<size_t>(length);
    if (kind == "IHDR") {
      if (body.size() != 13 || GetBig32(body, 0) != static_cast<uint32_t>(width) ||
          GetBig32(body, 4) != static_cast<uint32_t>(height) ||
          body.compare(8, 5, std::string("\x08\x02\x00\x00\x00", 5)) != 0)
        return std::nullopt;
      header = true;
    } else if (kind == "IDAT") {
      // The compressed data may be split over several chunks that form one stream, so they are
      // joined before unpacking.
      packed += body;
    } else if (kind == "IEND") {
      break;
    }
  }
  if (!header) return std::nullopt;
  const size_t stride = static_cast<size_t>(width) * 3;
  // The size is known from the picture's dimensions; data that unpacks to more or less than this
  // is refused.
  std::string raw(static_cast<size_t>(height) * (stride + 1), '\0');
  uLongf rawSize = static_cast<uLongf>(raw.size());
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                 reinterpret_cast<const Bytef*>(packed.data()),
                 static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size())
    return std::nullopt;

  // The row above the first counts as zeros, as the PNG filters require.
  std::vector<uint8_t> previous(stride, 0), row(stride, 0);
  std::vector<uint16_t> frame(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const size_t base = static_cast<size_t>(y) * (stride + 1);
    const auto filter = static_cast<uint8_t>(raw[base]);
    for (size_t i = 0; i < stride; ++i) {
      const int x = static_cast<uint8_t>(raw[base + 1 + i]);
      // Filters work on bytes, so the left neighbour of the same colour lies three bytes back; it
      // is zero for the first pixel.
      const int a = i >= 3 ? row[i - 3] : 0, b = previous[i], c = i >= 3 ? previous[i - 3] : 0;
      int value = 0;
      switch (filter) {
        case 0:
          value = x;
          break;
        case 1:
          value = x + a;
          break;
        case 2:
          value = x + b;
          break;
        case 3:
          value = x + (a + b) / 2;
          break;
        case 4:
          value = x + Paeth(a, b, c);
          break;
        default:
          return std::nullopt;
      }
      // Sums wrap modulo 256, as the filters expect: x = 200 with a = 100 gives 300, stored as 44.
      row[i] = static_cast<uint8_t>(value & 0xFF);
    }
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(x) * 3;
      frame[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          static_cast<uint16_t>(((row[i] >> 3) << 11) | ((row[i + 1] >> 2) << 5) |
                                (row[i + 2] >> 3));
    }
    // The finished row becomes the one above. What `row` then holds is stale but harmless, as each
    // byte is written before a later one reads it.
    previous.swap(row);
  }
  return frame;
}

std::filesystem::path GoldenPicturePath(const std::filesystem::path& testFile,
                                        const std::string& name) {
  return testFile.parent_path() / "golden" / (name + ".png");
}

void ExpectGoldenFrame(const std::vector<uint16_t>& frame, const std::string& name, uint64_t digest,
                       std::source_location where) {
  const uint64_t hash = FrameDigest(frame);
  // `where` also locates the picture, so a helper that wraps this call must pass on its own
  // caller's location.
  const std::filesystem::path picture = GoldenPicturePath(where.file_name(), name);
  // The digest must match before the picture is replaced, so an update cannot commit a frame the
  // test does not expect; a changed frame needs its new digest in the test first.
  if (hash == digest && UpdateAsked()) {
    std::filesystem::create_directories(picture.parent_path());
    WriteFile(picture, EncodeFramePng(frame));
  }
  const std::optional<std::string> committedBytes = ReadFile(picture);
  const std::optional<std::vector<uint16_t>> committed =
      committedBytes ? DecodeFramePng(*committedBytes) : std::nullopt;
  // An empty `committed` never equals a frame, so a missing or unreadable picture fails even when
  // the digest matches.
  if (hash == digest && committed == frame) {
    // The pictures in the documentation are these frames, kept only when they are the ones
    // the tests hold the program to (scripts/screenshots).
    if (const char* folder = std::getenv(kGoldenFramesFolderEnv)) {
      WriteFile(std::filesystem::path(folder) / (name + ".bmp"),
                platform::EncodeBmp565(frame.data(), 800, 600, 1600));
    }
    return;
  }
  // Lies under the working directory of the test run; made absolute so that the message can be
  // followed from anywhere.
  const std::filesystem::path folder = std::filesystem::absolute("golden_mismatch");
  std::filesystem::create_directories(folder);
  WriteFile(folder / (name + ".actual.png"), EncodeFramePng(frame));
  if (committed) WriteFile(folder / (name + ".expected.png"), EncodeFramePng(*committed));
  std::ostringstream failure;
  failure << name << ": frame digest 0x" << std::hex << hash << ", expected 0x" << digest
          << std::dec << "; ";
  if (!committed) {
    failure << "no committed picture " << picture
            << " (a frame that matches its digest writes it with " << kUpdateGoldenEnv << "=1)";
  } else if (hash == digest) {
    failure << "the committed picture " << picture
            << " is not this frame: " << Difference(frame, *committed) << " (" << kUpdateGoldenEnv
            << "=1 writes it anew)";
  } else {
    failure << Difference(frame, *committed) << " from " << picture;
  }
  failure << "; the frames drawn and committed are in " << folder;
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << failure.str();
}

}  // namespace testing_support
