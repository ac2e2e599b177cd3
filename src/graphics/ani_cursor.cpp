/*
 * Turns the bytes of an animated cursor into decoded frames plus a list of timed steps. Read
 * splits the file into chunk views, checks the header against them, passes each frame through
 * DecodeResource to DecodeBitmap, then builds the steps that point at those frames. Nothing is
 * shared between calls. A failed check throws Refused from any depth, and ReadAniCursor turns it
 * into false and a reason. The header must be checked before the step tables and frames are read,
 * because its counts bound both.
 */
#include "graphics/ani_cursor.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "support/ByteStream.h"

namespace {

constexpr uint32_t kAniIconFrames = 1;  // frames are cursor or icon resources
constexpr uint32_t kAniSequence = 2;    // a "seq " chunk orders the steps
// Nine 32-bit fields: Read takes five of them and skips 16 bytes.
constexpr size_t kAniHeaderSize = 36;
// The shortest bitmap header accepted; a longer one is stepped over by seeking to its own stated
// size.
constexpr size_t kBitmapHeaderSize = 40;

// Thrown inside the reader; turned into the refusal.
struct Refused {
  std::string reason;
};

[[noreturn]] void Refuse(std::string reason) {
  throw Refused{std::move(reason)};
}

// Both views point into the caller's file bytes, so a chunk must not outlive them.
struct Chunk {
  std::string_view id;
  std::string_view data;
};

// The chunks of a RIFF body; each must lie wholly within it (an odd size is padded).
std::vector<Chunk> Chunks(std::string_view body) {
  std::vector<Chunk> chunks;
  TByteReader in(body);
  while (in.Remaining() > 0) {
    if (in.Remaining() < 8) Refuse("truncated chunk header");
    Chunk chunk;
    chunk.id = in.Bytes(4);
    const uint32_t size = in.U32();
    // Comparing with what remains, rather than adding size to a position, leaves no sum that could
    // wrap.
    if (size > in.Remaining()) Refuse("chunk '" + std::string(chunk.id) + "' runs past the end");
    chunk.data = in.Bytes(size);
    // A last chunk of odd size is accepted even when its padding byte is absent.
    if (size % 2 == 1 && in.Remaining() > 0) in.Skip(1);
    chunks.push_back(chunk);
  }
  return chunks;
}

// Demands an exact fit: 3 steps need 12 bytes, no more and no fewer. Read has already bounded
// count by kAniMaxSteps, which keeps the allocation small.
std::vector<uint32_t> Dwords(std::string_view data, uint32_t count, const char* what) {
  if (data.size() != size_t{count} * 4)
    Refuse(std::string(what) + " does not hold one entry a step");
  TByteReader in(data);
  std::vector<uint32_t> values(count);
  for (uint32_t& v : values) v = in.U32();
  return values;
}

// One bitmap picture of a cursor or icon resource: colours, then the mask (a set bit is
// transparent), both stored bottom row first.
platform::CursorFrame DecodeBitmap(std::string_view image, int32_t entryWidth,
                                   int32_t entryHeight) {
  if (image.size() >= 4 && image.substr(0, 4) == "\x89PNG") Refuse("PNG frames are not read");
  TByteReader in(image);
  const uint32_t headerSize = in.U32();
  const int32_t width = in.I32();
  const int32_t doubleHeight = in.I32();
  const uint16_t planes = in.U16();
  const uint16_t bitCount = in.U16();
  const uint32_t compression = in.U32();
  in.Skip(12);
  const uint32_t colorsUsed = in.U32();
  if (in.Short() || headerSize < kBitmapHeaderSize || headerSize > image.size()) {
    Refuse("truncated bitmap header");
  }
  if (planes != 1 || compression != 0) Refuse("unsupported bitmap encoding");
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) {
    Refuse("unsupported bit count");
  }
  // The stored height covers the colour rows and the mask rows together, so a picture 32 high says
  // 64 and an odd value cannot be halved.
  if (width < 1 || width > kAniMaxSide || doubleHeight < 2 || doubleHeight % 2 != 0 ||
      doubleHeight / 2 > kAniMaxSide) {
    Refuse("frame size out of range");
  }
  const int32_t height = doubleHeight / 2;
  if (width != entryWidth || height != entryHeight) Refuse("frame size disagrees with its entry");

  std::vector<uint32_t> palette;
  if (bitCount <= 8) {
    const uint32_t full = 1u << bitCount;
    const uint32_t count = colorsUsed == 0 ? full : colorsUsed;
    if (count > full) Refuse("palette larger than the bit count allows");
    in.Seek(headerSize);
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t bgra = in.U32();
      // The fourth byte of a palette entry is dropped and the colour made opaque; transparency
      // comes from the mask later.
      palette.push_back(0xFF000000u | (bgra & 0xFFFFFFu));
    }
    // Fills the unused entries with opaque black so that every index the pixels can form is valid:
    // 10 colours at 4 bits still give 16 entries.
    palette.resize(full, 0xFF000000u);
  } else {
    in.Seek(headerSize);
  }
  // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which take 16 bytes.
  const size_t colorStride = (static_cast<size_t>(width) * bitCount + 31) / 32 * 4;
  const size_t maskStride = (static_cast<size_t>(width) + 31) / 32 * 4;
  const std::string_view colors = in.Bytes(colorStride * height);
  const std::string_view mask = in.Bytes(maskStride * height);
  // Must come before the loops, which index both views directly.
  if (in.Short()) Refuse("truncated bitmap");

  platform::CursorFrame frame;
  frame.Width = width;
  frame.Height = height;
  frame.Argb.resize(static_cast<size_t>(width) * height);
  bool anyAlpha = false;
  for (int32_t y = 0; y < height; ++y) {
    const auto* row =
        reinterpret_cast<const uint8_t*>(colors.data()) + (height - 1 - y) * colorStride;
    for (int32_t x = 0; x < width; ++x) {
      uint32_t argb = 0;
      switch (bitCount) {
        case 32:
          argb = uint32_t{row[x * 4]} | uint32_t{row[x * 4 + 1]} << 8 |
                 uint32_t{row[x * 4 + 2]} << 16 | uint32_t{row[x * 4 + 3]} << 24;
          anyAlpha = anyAlpha || (argb >> 24) != 0;
          break;
        case 24:
          argb = 0xFF000000u | uint32_t{row[x * 3]} | uint32_t{row[x * 3 + 1]} << 8 |
                 uint32_t{row[x * 3 + 2]} << 16;
          break;
        default: {
          const size_t bit = static_cast<size_t>(x) * bitCount;
          // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and takes
          // the upper half of the byte, x = 1 shifts by 0 and takes the lower.
          const uint32_t index =
              (row[bit / 8] >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
          argb = palette[index];
          break;
        }
      }
      frame.Argb[static_cast<size_t>(y) * width + x] = argb;
    }
  }
  // The mask decides where the colours carry no alpha of their own.
  if (!anyAlpha) {
    for (int32_t y = 0; y < height; ++y) {
      const auto* row =
          reinterpret_cast<const uint8_t*>(mask.data()) + (height - 1 - y) * maskStride;
      for (int32_t x = 0; x < width; ++x) {
        uint32_t& pixel = frame.Argb[static_cast<size_t>(y) * width + x];
        const bool clear = (row[x / 8] >> (7 - x % 8)) & 1;
        // Alpha is forced on here because a 32-bit picture reaching this point has zero alpha in
        // all its pixels and would otherwise vanish.
        pixel = clear ? 0 : (pixel | 0xFF000000u);
      }
    }
  }
  return frame;
}

// A cursor (type 2) or icon (type 1) resource: its first picture, with the hot spot of a
// cursor or the centre of an icon.
platform::CursorFrame DecodeResource(std::string_view resource) {
  TByteReader in(resource);
  const uint16_t reserved = in.U16();
  const uint16_t type = in.U16();
  const uint16_t count = in.U16();
  const int32_t entryWidth = in.U8();
  const int32_t entryHeight = in.U8();
  in.Skip(2);
  const uint16_t hotX = in.U16();
  const uint16_t hotY = in.U16();
  const uint32_t bytes = in.U32();
  const uint32_t offset = in.U32();
  if (in.Short()) Refuse("truncated frame directory");
  if (reserved != 0 || (type != 1 && type != 2) || count == 0) Refuse("frame is no cursor");
  // Testing offset first keeps the subtraction from wrapping below zero.
  if (offset > resource.size() || bytes > resource.size() - offset) {
    Refuse("frame picture runs past its chunk");
  }
  // A side of 256 does not fit the entry's single byte and is written as 0.
  platform::CursorFrame frame =
      DecodeBitmap(resource.substr(offset, bytes), entryWidth == 0 ? 256 : entryWidth,
                   entryHeight == 0 ? 256 : entryHeight);
  if (type == 2) {
    if (hotX >= frame.Width || hotY >= frame.Height) Refuse("hot spot outside the frame");
    frame.HotX = hotX;
    frame.HotY = hotY;
  } else {
    frame.HotX = frame.Width / 2;
    frame.HotY = frame.Height / 2;
  }
  return frame;
}

// Rounds to the nearest millisecond: 10 gives 10030 / 60 = 167, and 0 counts as 1 and gives 17.
// The product needs 64 bits, and results too large for 32 are capped.
uint32_t JiffiesToMs(uint32_t jiffies) {
  // A step of no time would spin; it lasts one sixtieth.
  const uint64_t ms = (std::max<uint64_t>(jiffies, 1) * 1000 + 30) / 60;
  return static_cast<uint32_t>(std::min<uint64_t>(ms, UINT32_MAX));
}

// Works on a local animation and assigns out only at the end, so a refused file leaves the
// caller's value untouched.
void Read(std::string_view file, platform::CursorAnimation& out) {
  TByteReader in(file);
  const std::string_view riff = in.Bytes(4);
  const uint32_t size = in.U32();
  const std::string_view form = in.Bytes(4);
  if (in.Short() || riff != "RIFF" || form != "ACON") Refuse("not an animated cursor");
  // The RIFF size includes the four bytes of the form name, hence the subtraction and its lower
  // bound. Bytes after that size are ignored.
  if (size < 4 || size - 4 > in.Remaining()) Refuse("truncated file");

  std::optional<std::string_view> header, rates, sequence, frames;
  for (const Chunk& chunk : Chunks(file.substr(12, size - 4))) {
    std::optional<std::string_view>* slot = nullptr;
    if (chunk.id == "anih") {
      slot = &header;
    } else if (chunk.id == "rate") {
      slot = &rates;
    } else if (chunk.id == "seq ") {
      slot = &sequence;
    } else if (chunk.id == "LIST" && chunk.data.substr(0, 4) == "fram") {
      // The match proves that the data holds at least four bytes, so cutting off the list name
      // below cannot throw.
      slot = &frames;
    } else {
      continue;  // names, authors and whatever else a file carries
    }
    if (*slot) Refuse("chunk '" + std::string(chunk.id) + "' twice");
    *slot = chunk.id == "LIST" ? chunk.data.substr(4) : chunk.data;
  }
  if (!header) Refuse("no header chunk");
  if (!frames) Refuse("no frame list");

  TByteReader h(*header);
  const uint32_t headerSize = h.U32();
  const uint32_t frameCount = h.U32();
  const uint32_t stepCount = h.U32();
  h.Skip(16);
  const uint32_t displayRate = h.U32();
  const uint32_t flags = h.U32();
  if (h.Short() || headerSize != kAniHeaderSize) Refuse("bad header chunk");
  if ((flags & kAniIconFrames) == 0) Refuse("raw frames are not read");
  if (frameCount == 0 || frameCount > kAniMaxFrames) Refuse("frame count out of range");
  if (stepCount == 0 || stepCount > kAniMaxSteps) Refuse("step count out of range");
  const bool sequenced = (flags & kAniSequence) != 0;
  // Refuses both a flag without its chunk and a chunk without its flag, so sequence can be
  // dereferenced below whenever sequenced is true.
  if (sequenced != sequence.has_value()) Refuse("sequence flag disagrees with the file");
  if (!sequenced && stepCount != frameCount) Refuse("steps without a sequence must be the frames");

  const std::vector<uint32_t> order =
      sequenced ? Dwords(*sequence, stepCount, "sequence") : std::vector<uint32_t>();
  const std::vector<uint32_t> times =
      rates ? Dwords(*rates, stepCount, "rate chunk") : std::vector<uint32_t>();

  platform::CursorAnimation animation;
  int64_t pixels = 0;
  for (const Chunk& chunk : Chunks(*frames)) {
    if (chunk.id != "icon") Refuse("frame list holds something else");
    // Checked before decoding, so surplus frames cost no work.
    if (animation.Frames.size() == frameCount) Refuse("more frames than the header says");
    animation.Frames.push_back(DecodeResource(chunk.data));
    pixels += int64_t{animation.Frames.back().Width} * animation.Frames.back().Height;
    // The running total stops a file of many large frames early: 16 frames of 256 x 256 reach the
    // limit exactly, and one more pixel is refused.
    if (pixels > kAniMaxPixels) Refuse("frames too large");
  }
  if (animation.Frames.size() != frameCount) Refuse("fewer frames than the header says");
  for (uint32_t i = 0; i < stepCount; ++i) {
    // Steps may repeat frames: an order of 0, 1, 0 gives three steps over two pictures. Without a
    // sequence, step i shows frame i, which the equal counts checked above allow.
    const uint32_t frame = sequenced ? order[i] : i;
    if (frame >= frameCount) Refuse("sequence names a frame that is not there");
    animation.Steps.push_back({frame, JiffiesToMs(rates ? times[i] : displayRate)});
  }
  out = std::move(animation);
}

}  // namespace

// On success error is left as it was, so callers should look at it only after false.
bool ReadAniCursor(std::string_view file, platform::CursorAnimation& out, std::string* error) {
  try {
    Read(file, out);
    return true;
  } catch (const Refused& refused) {
    if (error != nullptr) *error = refused.reason;
    return false;
  }
}
