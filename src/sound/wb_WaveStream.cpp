/*
 * Serves a wave file as PCM bytes, passing stored samples through or decoding ADPCM blocks on the
 * way. Open walks the chunks once and, for ADPCM, sets up the decoder; Read depends on what that
 * leaves behind. For ADPCM, Read first hands out decoded bytes left from the last call, then has
 * Convert fetch and decode the next stretch of source, with SourceOffset, TakenOffset and
 * LeftoverLength carrying the progress between calls. The file classes at the end tie a stream's
 * lifetime to the open file it reads.
 */
#include "sound/wb_WaveStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "support/assertion.h"

namespace {

constexpr uint16_t kTagAdpcm = 2;

uint32_t FourCc(const char (&id)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(id[0])) |
         static_cast<uint32_t>(static_cast<uint8_t>(id[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(id[2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(id[3])) << 24;
}

uint32_t Long(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

// tellg gives -1 on a failed stream; the wave is then taken to start at offset 0.
Twb_WaveStream::Twb_WaveStream(std::istream& Source) : Source(Source) {
  const std::istream::pos_type at = Source.tellg();
  StartOffset = at < 0 ? 0 : static_cast<int64_t>(at);
}

// Cuts the request to sourceEnd_, which ParseHeader sets, so before that every read gives 0. A
// result below the count asked for is no error here; callers compare the two.
int64_t Twb_WaveStream::ReadSource(int64_t at, void* buffer, int64_t count) {
  if (count <= 0 || at < 0 || at >= sourceEnd_) return 0;
  count = std::min(count, sourceEnd_ - at);
  // seekg does nothing while the fail bit is set, and a read that ran short sets it.
  Source.clear();
  Source.seekg(at);
  Source.read(static_cast<char*>(buffer), count);
  const int64_t got = Source.gcount();
  Source.clear();
  return got;
}

// A field beyond the stored chunk reads as 0, so the callers' checks for zero also catch a format
// chunk that is too short.
uint16_t Twb_WaveStream::FormatWord(size_t at) const {
  return at + 2 <= Format.size() ? static_cast<uint16_t>(Format[at] | Format[at + 1] << 8) : 0;
}

uint32_t Twb_WaveStream::FormatLong(size_t at) const {
  return at + 4 <= Format.size() ? Long(Format.data() + at) : 0;
}

void Twb_WaveStream::SetFormatSize(int32_t n) {
  Format.assign(static_cast<size_t>(std::max(n, 0)), 0);
}

void Twb_WaveStream::ParseHeader() {
  if (Opened) throw EWaveStreamError("Stream has already been opened");
  // Set before the checks, so a stream whose header was rejected cannot be parsed again either.
  Opened = 1;
  Source.clear();
  Source.seekg(0, std::ios::end);
  const std::istream::pos_type end = Source.tellg();
  sourceEnd_ = end < 0 ? 0 : static_cast<int64_t>(end);

  uint8_t riff[12] = {};
  if (ReadSource(StartOffset, riff, 12) != 12 || Long(riff) != FourCc("RIFF") ||
      Long(riff + 8) != FourCc("WAVE")) {
    throw EWaveStreamError("Wave is invalid");
  }
  bool formatRead = false;
  // Chunk sizes are taken as they stand: no pad byte is skipped after an odd size. Every
  // size is measured against the file, so nothing is read or kept beyond its end.
  int64_t at = StartOffset + 12;
  for (;;) {
    uint8_t header[8] = {};
    // At the end of the file nothing is read, the header stays zero and the id of 0 ends the walk.
    // With a wave at offset 0, a 16-byte chunk has its header at 12 and its body at 20, and the
    // next header is looked for at 36.
    ReadSource(at, header, 8);
    const uint32_t id = Long(header);
    if (id == 0) break;
    const int64_t size = Long(header + 4);
    at = std::min(at + 8, sourceEnd_);
    const int64_t inFile = sourceEnd_ - at;
    if (id == FourCc("fmt ")) {
      if (size > inFile) throw EWaveStreamError("Wave is invalid");
      SetFormatSize(static_cast<int32_t>(size));
      ReadSource(at, Format.data(), size);
      formatRead = true;
    } else if (id == FourCc("data")) {
      // Unlike the format chunk, data announced beyond the end of the file is cut, not refused.
      Size = std::min(size, inFile);
      DataStart = at;
    } else if (id == FourCc("fact") && formatRead && FormatWord(0) == kTagAdpcm && size == 4) {
      // Counts only after an ADPCM format chunk, so chunk order matters. Without it SampleCount
      // stays 0, and so does the Size that Open works out from it.
      uint8_t count[4] = {};
      ReadSource(at, count, 4);
      SampleCount = Long(count);
    }
    if (size >= inFile) break;
    at += size;
  }
  if (!formatRead) throw EWaveStreamError("Wave is invalid");
}

void Twb_WaveStream::Open() {
  ParseHeader();
  if (FormatWord(0) == kTagAdpcm) {
    Compressed = 1;
    PrepareAcm();
    // A "fact" count beyond what the data holds is cut to it.
    const int64_t blocks = CompressedSize / adpcm_.BlockAlign;
    // With one channel and blocks of 256 bytes holding 500 frames, 600 bytes are two whole blocks
    // and 88 bytes over: 1000 + (88 - 7) * 2 + 2 = 1164 frames.
    const int64_t frames = blocks * adpcm_.SamplesPerBlock +
                           MsAdpcmBlockFrames(adpcm_, CompressedSize % adpcm_.BlockAlign);
    SampleCount = std::min(SampleCount, frames);
    // From here Size counts decoded bytes; PrepareAcm has kept the stored length in
    // CompressedSize.
    Size = int64_t{PcmFormat.blockAlign} * SampleCount;
    return;
  }
  const uint16_t blockAlign = FormatWord(12);
  if (blockAlign == 0 || FormatLong(4) == 0) throw EWaveStreamError("Wave is invalid");
  SampleCount = Size / blockAlign;
}

void Twb_WaveStream::PrepareAcm() {
  CompressedSize = Size;
  const uint16_t channels = FormatWord(2);
  const uint32_t rate = FormatLong(4);
  const uint32_t avgBytesPerSec = FormatLong(8);
  const uint16_t blockAlign = FormatWord(12);
  PcmFormat = platform::WaveFormat{
      1, channels, rate, rate * 2u * channels, static_cast<uint16_t>(2 * channels), 16};
  if (channels == 0 || channels > 2 || rate == 0 || blockAlign == 0 || FormatWord(14) != 4) {
    throw EWaveStreamError("Suggest format failed !");
  }
  const std::string_view block(reinterpret_cast<const char*>(Format.data()), Format.size());
  if (!ParseMsAdpcmFormat(block, adpcm_) || avgBytesPerSec < blockAlign) {
    throw EWaveStreamError("Open stream failed !");
  }
  // Rounded down to whole blocks, since decoding can only start at a block header: 11155 bytes per
  // second with blocks of 256 gives 11008. The check above keeps this from becoming 0.
  SourceBlockSize = static_cast<int32_t>(
      std::min<uint32_t>(avgBytesPerSec - avgBytesPerSec % blockAlign, INT32_MAX));
  // A block decodes to at most four bytes per source byte, so this limit keeps a conversion within
  // kDecodeArea.
  Assert(SourceBlockSize <= kMaxSourceBlock);
  sourceArea_ = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(SourceBlockSize));
  Leftover = std::make_unique_for_overwrite<int16_t[]>(kDecodeArea / sizeof(int16_t));
  RewindAcm();
}

void Twb_WaveStream::RewindAcm() {
  SourceOffset = 0;
  TakenOffset = 0;
  LeftoverLength = 0;
}

platform::WaveFormat Twb_WaveStream::GetFormat() const {
  if (Compressed) return PcmFormat;
  return platform::WaveFormat{FormatWord(0), FormatWord(2),  FormatLong(4),
                              FormatLong(8), FormatWord(12), FormatWord(14)};
}

// Moves SourceOffset on by what was read and returns bytes, not samples. A failed or short read
// sets SourceOffset to CompressedSize, which ends the loop in Read.
int32_t Twb_WaveStream::Convert(int16_t* out) {
  const int64_t count = std::min<int64_t>(SourceBlockSize, CompressedSize - SourceOffset);
  const int64_t got = ReadSource(DataStart + SourceOffset, sourceArea_.get(), count);
  if (got <= 0) {
    SourceOffset = CompressedSize;
    return 0;
  }
  SourceOffset += got;
  const bool last = SourceOffset >= CompressedSize || got < count;
  int64_t produced = 0;
  for (int64_t done = 0; done < got; done += adpcm_.BlockAlign) {
    const int64_t bytes = std::min<int64_t>(adpcm_.BlockAlign, got - done);
    // Only the data's last block may be cut short.
    if (bytes < adpcm_.BlockAlign && !last) break;
    const int32_t frames =
        DecodeMsAdpcmBlock(adpcm_, sourceArea_.get() + done, static_cast<size_t>(bytes),
                           out + produced / sizeof(int16_t));
    if (frames < 0) throw EWaveStreamError("Convert data failed !");
    produced += int64_t{frames} * PcmFormat.blockAlign;
  }
  if (got < count) SourceOffset = CompressedSize;
  return static_cast<int32_t>(produced);
}

int32_t Twb_WaveStream::Read(void* Buffer, int32_t Count) {
  if (!Opened) throw EWaveStreamError("Stream not opend");
  if (Count <= 0) return 0;
  auto* out = static_cast<uint8_t*>(Buffer);
  if (!Compressed) {
    // At or past the end this is zero or negative, which ReadSource answers with 0.
    const int64_t count = std::min<int64_t>(Count, Size - position_);
    const auto got = static_cast<int32_t>(ReadSource(DataStart + position_, out, count));
    position_ += got;
    return got;
  }
  if (position_ == 0) RewindAcm();
  int32_t copied = 0;
  const auto* decoded = reinterpret_cast<const uint8_t*>(Leftover.get());
  if (TakenOffset < LeftoverLength) {
    const int32_t n = std::min(Count, LeftoverLength - TakenOffset);
    std::memcpy(out, decoded + TakenOffset, static_cast<size_t>(n));
    TakenOffset += n;
    copied += n;
  }
  // Either the leftover is used up here or Count is met and the loop does not run, so Convert may
  // overwrite Leftover.
  while (copied < Count && SourceOffset < CompressedSize) {
    // A caller with room for a whole decoded second gets it without a copy; that second is
    // then handed out completely, so nothing is left over.
    const bool direct = Count - copied >= kDecodeArea &&
                        reinterpret_cast<uintptr_t>(out + copied) % alignof(int16_t) == 0;
    const int32_t produced =
        Convert(direct ? reinterpret_cast<int16_t*>(out + copied) : Leftover.get());
    if (produced == 0) break;
    const int32_t n = std::min(Count - copied, produced);
    if (!direct) std::memcpy(out + copied, decoded, static_cast<size_t>(n));
    // If 10000 bytes are wanted and 44000 produced, the next read finds 34000 waiting from offset
    // 10000.
    LeftoverLength = direct ? 0 : produced;
    TakenOffset = direct ? 0 : n;
    copied += n;
  }
  position_ += copied;
  return copied;
}

bool GameFileExists(const std::string& FileName) {
  const platform::ResolvedPath resolved = platform::ResolvePath(FileName);
  std::error_code ignored;
  return resolved.found() && std::filesystem::is_regular_file(resolved.path, ignored);
}

Twb_WaveFileStream::FileHolder::FileHolder(const std::string& name) {
  // Only a plain file: opening a pipe or a device of that name could wait for ever.
  if (GameFileExists(name)) file.open(platform::ResolvePath(name).path, std::ios::binary);
  // Covers both a name that is no plain file and an open that failed.
  if (!file.is_open()) throw EWaveStreamError("Cannot open file \"" + name + "\"");
}

Twb_WaveFileStream::Twb_WaveFileStream(const std::string& FileName)
    : Twb_WaveFileStream(std::make_unique<FileHolder>(FileName)) {}

// The base is built first and keeps a reference to the holder's file. Moving the pointer
// afterwards leaves the holder itself in place, so the reference stays valid.
Twb_WaveFileStream::Twb_WaveFileStream(std::unique_ptr<FileHolder> holder)
    : Twb_WaveStream(holder->file), FileStream(std::move(holder)) {}

std::unique_ptr<platform::WaveStream> OpenWaveFile(const std::string& FileName) {
  auto stream = std::make_unique<Twb_WaveFileStream>(FileName);
  stream->Open();
  return stream;
}

Twb_AudioFileStream::~Twb_AudioFileStream() {
  // The audio stream lets go of the wave stream before the file goes.
  SetWaveStream(nullptr);
}

void Twb_AudioFileStream::SetFileName(const std::string& Name) {
  if (Name == fileName_) return;
  fileName_ = Name;
  if (WaveFileStream) {
    // Detached before the reset, so the audio stream never points at a destroyed wave stream.
    SetWaveStream(nullptr);
    WaveFileStream.reset();
  }
  if (Name.empty()) return;
  try {
    auto wave = std::make_unique<Twb_WaveFileStream>(Name);
    wave->Open();
    SetWaveStream(wave.get());
    WaveFileStream = std::move(wave);
  } catch (...) {
    SetWaveStream(nullptr);
    // Forgetting the name lets a later call with the same one try again instead of returning
    // early.
    fileName_.clear();
    throw;
  }
}
