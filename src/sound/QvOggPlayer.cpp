/*
 * Plays Ogg Vorbis voices that are stored as members of two pack files. PlayVoice finds the pack
 * that holds the voice, takes an idle player from Voices, and has it copy the whole member into a
 * TOggMemStream, which decodes to 16-bit PCM as the audio stream reads. The decoder fetches its
 * bytes through callbacks that lead back into the same memory stream. A wave stream must be
 * detached from its audio stream before it is freed. Load errors travel as exceptions up to
 * PlayVoice, which logs them and stays silent.
 */
#include "sound/QvOggPlayer.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>

#include "graphics/CY_WMG.h"
#include "platform/files.h"
#include "shell/DZ_GameGlobals.h"
#include "sound/SoundManage.h"
#include "sound/wb_WaveStream.h"
#include "support/guarded.h"

namespace {

constexpr const char* kOddPack = "Data\\odd.dat";
constexpr const char* kOddD01Pack = "Data\\odd_d01.dat";
constexpr uint32_t kVoiceBufferMs = 1000;

// The member of a voice pack a voice name stands for: its file-name part.
std::string MemberName(const std::string& name) {
  // Both kinds of slash count, so "voice\a\hello.ogg" gives "hello.ogg" and a name without a
  // folder is returned unchanged.
  const size_t slash = name.find_last_of("\\/");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

// The decoder's byte source: the stream itself.
struct TOggCallbacks {
  // The decoder library takes plain function pointers, so these static functions cast the source
  // back to the stream that OpenOgg passed as its data source.
  static size_t Read(void* ptr, size_t size, size_t items, void* source) {
    return static_cast<TOggStream*>(source)->ReadBytes(ptr, size, items);
  }
  static int Seek(void* source, ogg_int64_t offset, int origin) {
    return static_cast<TOggStream*>(source)->SeekBytes(offset, origin);
  }
  static int Close(void* source) { return static_cast<TOggStream*>(source)->CloseBytes(); }
  static long Tell(void* source) { return static_cast<TOggStream*>(source)->TellBytes(); }
};

TOggStream::TOggStream() : decoder_(std::make_unique<OggVorbis_File>()) {}

TOggStream::~TOggStream() {
  // Closing here would call back into a derived part that is already gone; the derived
  // destructor closes first.
}

void TOggStream::OpenOgg() {
  if (Opened) throw EWaveStreamError("Stream has already been opened");
  const ov_callbacks callbacks{&TOggCallbacks::Read, &TOggCallbacks::Seek, &TOggCallbacks::Close,
                               &TOggCallbacks::Tell};
  if (ov_open_callbacks(this, decoder_.get(), nullptr, 0, callbacks) != 0) {
    throw EWaveStreamError("Open ogg file failed !");
  }
  const vorbis_info* info = ov_info(decoder_.get(), -1);
  const int channels = info ? info->channels : 0;
  const long rate = info ? info->rate : 0;
  // Describes 16-bit PCM whatever the file holds, since Read asks the decoder for two-byte
  // samples. Stereo at 44100 Hz gives 4 bytes a block and 176400 bytes a second.
  format_ = platform::WaveFormat{1,
                                 static_cast<uint16_t>(std::clamp(channels, 0, 0xFFFF)),
                                 static_cast<uint32_t>(std::max(rate, 0L)),
                                 static_cast<uint32_t>(std::max(rate, 0L)) * 2u *
                                     static_cast<uint32_t>(std::clamp(channels, 0, 0xFFFF)),
                                 static_cast<uint16_t>(2 * std::clamp(channels, 0, 0x7FFF)),
                                 16};
  const ogg_int64_t total = ov_pcm_total(decoder_.get(), -1);
  // The total counts samples per channel, so the block size turns it into bytes: 1000 stereo
  // samples are 4000 bytes. A negative total is an error code and gives size 0.
  Size = total > 0 ? int64_t{format_.blockAlign} * total : 0;
  Opened = 1;
  position_ = 0;
}

void TOggStream::CloseOgg() {
  if (!Opened) return;
  // This calls the close callback, which for a memory stream drops the data, so reopening needs
  // the bytes loaded again.
  ov_clear(decoder_.get());
  Opened = 0;
  Size = 0;
}

int32_t TOggStream::Read(void* Buffer, int32_t Count) {
  if (!Opened) throw EWaveStreamError("Stream not opend");
  // Floating-point exceptions are masked on this platform already; nothing to switch.
  int32_t copied = 0;
  auto* out = static_cast<char*>(Buffer);
  // One ov_read call may return far less than asked, so the loop goes on until the buffer is full
  // or nothing more comes. The arguments ask for little-endian, two-byte, signed samples.
  while (copied < Count) {
    int section = 0;
    const long got = ov_read(decoder_.get(), out + copied, Count - copied, 0, 2, 1, &section);
    if (got <= 0) break;  // the end, or a decoder error: the read ends with what it has
    copied += static_cast<int32_t>(got);
  }
  position_ += copied;
  return copied;
}

// Offset is an absolute byte position in the decoded sound. The decoder counts whole sample
// frames, so with 4-byte blocks offset 10 seeks to frame 2.
int64_t TOggStream::Seek(int64_t Offset) {
  position_ = std::max<int64_t>(Offset, 0);
  if (Opened && format_.blockAlign > 0) {
    ov_pcm_seek(decoder_.get(), position_ / format_.blockAlign);
  }
  return position_;
}

TOggMemStream::~TOggMemStream() {
  CloseOgg();
}

// Makes a zeroed buffer and rewinds; the caller fills Data before opening the stream.
void TOggMemStream::SetDataSize(int32_t n) {
  DataSize = std::max(n, 0);
  Data.assign(static_cast<size_t>(DataSize), 0);
  ReadPos = 0;
}

size_t TOggMemStream::ReadBytes(void* Ptr, size_t ItemSize, size_t Items) {
  if (ItemSize == 0 || Items == 0) return 0;
  const size_t left = static_cast<size_t>(DataSize - ReadPos);
  // If the product would overflow, the request is larger than anything left, so all that remains
  // is taken.
  const size_t wanted =
      Items > std::numeric_limits<size_t>::max() / ItemSize ? left : ItemSize * Items;
  const size_t bytes = std::min(wanted, left);
  if (bytes > 0) {
    std::memcpy(Ptr, Data.data() + ReadPos, bytes);
    ReadPos += static_cast<int32_t>(bytes);
  }
  // Counts whole items, as fread does: with 10 bytes left, three items of 4 copy 10 bytes and
  // return 2.
  return bytes / ItemSize;
}

int TOggMemStream::SeekBytes(int64_t Offset, int Origin) {
  // Only the low 32 bits of the offset count.
  const int64_t offset = static_cast<int32_t>(static_cast<uint32_t>(Offset));
  int64_t to = 0;
  switch (Origin) {
    case SEEK_SET:
      to = offset;
      break;
    case SEEK_CUR:
      to = int64_t{ReadPos} + offset;
      break;
    case SEEK_END:
      to = int64_t{DataSize} + offset;
      break;
    default:
      return -1;
  }
  // A target outside the data is moved to the nearest end and still reported as success. With 100
  // bytes, -20 from the end gives 80 and +20 gives 100.
  ReadPos = static_cast<int32_t>(std::clamp<int64_t>(to, 0, DataSize));
  return 0;
}

int TOggMemStream::CloseBytes() {
  Data.clear();
  Data.shrink_to_fit();
  DataSize = 0;
  ReadPos = 0;
  return 0;
}

TAudioOggMemStream::TAudioOggMemStream(platform::AudioDevice& Device)
    : platform::AudioStream(Device) {
  AutoUpdate = true;
  SetLooped(false);
  SetBufferLength(kVoiceBufferMs);
}

TAudioOggMemStream::~TAudioOggMemStream() {
  // MemStream is destroyed before the base class, so the base must let go of it here.
  SetWaveStream(nullptr);
}

void TAudioOggMemStream::LoadFromOdd(const std::string& Name) {
  LoadFromPack(Name, OddWmg, kOddPack);
}

void TAudioOggMemStream::LoadFromOddD01(const std::string& Name) {
  LoadFromPack(Name, OddD01Wmg, kOddD01Pack);
}

void TAudioOggMemStream::LoadFromPack(const std::string& Name, const TCY_WmgData* Pack,
                                      const char* PackFile) {
  // A voice that is already loaded is reused without touching the disk. The Loading test keeps a
  // second load from starting inside a running one.
  if (Name == VoiceName || Loading == 1) return;
  VoiceName = Name;
  Loading = 1;
  if (MemStream) {
    SetWaveStream(nullptr);
    MemStream.reset();
  }
  if (!Pack) {
    Loading = 0;
    return;
  }
  try {
    const std::string member = MemberName(Name);
    const platform::ResolvedPath resolved = platform::ResolvePath(PackFile);
    std::ifstream pack;
    if (resolved.found()) pack.open(resolved.path, std::ios::binary);
    if (!pack.is_open())
      throw EWaveStreamError("Cannot open file \"" + std::string(PackFile) + "\"");
    const uint32_t size = Pack->GetSize(member);
    // SetDataSize takes a signed 32-bit count, so a larger member must be refused before the cast.
    if (size > static_cast<uint32_t>(INT32_MAX)) throw EWaveStreamError("Open ogg file failed !");
    pack.seekg(Pack->GetOffset(member));
    MemStream = std::make_unique<TOggMemStream>();
    MemStream->SetDataSize(static_cast<int32_t>(size));
    pack.read(reinterpret_cast<char*>(MemStream->Data.data()), size);
    if (static_cast<uint32_t>(pack.gcount()) != size) {
      throw EWaveStreamError("Stream read error");
    }
    MemStream->OpenOgg();
    SetWaveStream(MemStream.get());
    Loading = 0;
  } catch (...) {
    // Without this reset every later load on this player would return at once. Clearing the name
    // below lets the same voice be tried again.
    Loading = 0;
    SetWaveStream(nullptr);
    MemStream.reset();
    VoiceName.clear();
    throw;
  }
}

TQvOggPlayer::TQvOggPlayer(platform::AudioDevice* Device) {
  // Without sound the slots stay null, which is why every loop over Voices tests the pointer.
  if (SoundReady != 1 || !Device) return;
  try {
    for (auto& voice : Voices) voice = std::make_unique<TAudioOggMemStream>(*Device);
  } catch (...) {
    // The voices made so far serve.
    LogCaughtException("TQvOggPlayer.Create");
  }
}

TQvOggPlayer::~TQvOggPlayer() {
  for (auto& voice : Voices) {
    if (voice) voice->Stop();
    voice.reset();
  }
}

void TQvOggPlayer::PlayVoice(const std::string& Name) {
  if (SoundReady != 1 || !Sound || Sound->EffectsOff == 1) return;
  if (!GameFileExists(kOddPack) && !GameFileExists(kOddD01Pack)) return;
  try {
    const std::string member = MemberName(Name);
    // Size 0 is taken as not being in the pack. When both packs hold the member, the first one is
    // used.
    const bool inOdd = OddWmg && OddWmg->GetSize(member) > 0;
    if (!inOdd && !(OddD01Wmg && OddD01Wmg->GetSize(member) > 0)) return;
    TAudioOggMemStream* idle = nullptr;
    for (auto& voice : Voices) {
      if (voice && !voice->Playing()) {
        idle = voice.get();
        break;
      }
    }
    // When every player is busy the new voice is dropped; none that is playing is cut off.
    if (!idle) return;
    if (inOdd) {
      idle->LoadFromOdd(Name);
    } else {
      idle->LoadFromOddD01(Name);
    }
    // A reused voice is not loaded again and may stand at its end, so it is rewound each time.
    idle->SetPosition(0);
    // Set at each start, so a volume changed since the last use takes effect.
    idle->SetVolume(Sound->EffectVolume);
    if (SystemSoundOn() && !idle->VoiceName.empty()) idle->Play();
  } catch (...) {
    // A voice that cannot be played is silence.
    LogCaughtException("TQvOggPlayer.PlayVoice " + Name);
  }
}

void TQvOggPlayer::StopVoice(const std::string& Name) {
  // The old device needed 50 ms around each stop; the order is kept, the pauses are not.
  for (auto& voice : Voices) {
    // Compares the full name given to PlayVoice, folder part included, and stops each player that
    // is sounding it.
    if (voice && voice->VoiceName == Name && voice->Playing()) voice->Stop();
  }
}

void TQvOggPlayer::StopAll() {
  for (auto& voice : Voices) {
    if (voice && voice->Playing()) voice->Stop();
  }
}
