/*
 * Builds sound files and tags as byte strings in memory, without touching the disk. Plain wave
 * files are laid out by hand through MakeRiff, while ADPCM, MP3 and decoding go through
 * libsndfile, whose file callbacks work on a MemoryFile. Ogg clips drive libvorbis directly and
 * collect finished pages in the output string. Sample vectors are interleaved, and the encoders
 * divide their length by the channel count, so that count must not be 0. An encoder that cannot be
 * set up yields an empty string.
 */
#include "soundwriters/sound_writers.h"

#include <sndfile.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "support/ByteStream.h"

namespace soundwriters {

namespace {

// A file in memory for libsndfile's virtual I/O.
struct MemoryFile {
  std::string bytes;
  // Shared by reading and writing; Seek may leave it beyond the end of `bytes`.
  sf_count_t position = 0;
};

sf_count_t Length(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

// Any `whence` other than SEEK_CUR and SEEK_END counts from the start. A target before the start
// becomes 0, but one past the end is kept.
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t base = whence == SEEK_CUR   ? f->position
                          : whence == SEEK_END ? static_cast<sf_count_t>(f->bytes.size())
                                               : 0;
  f->position = std::max<sf_count_t>(base + offset, 0);
  return f->position;
}

// Returns a short count near the end: at position 90 of 100 bytes, a request for 32 gives 10. At
// or past the end it gives 0.
sf_count_t Read(void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(f->bytes.size());
  const sf_count_t n = std::clamp<sf_count_t>(size - f->position, 0, count);
  std::memcpy(ptr, f->bytes.data() + f->position, static_cast<size_t>(n));
  f->position += n;
  return n;
}

// Overwrites in place and grows the string only when needed, because libsndfile seeks back to fill
// in header sizes. A gap left by seeking past the end becomes zeros.
sf_count_t Write(const void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto end = static_cast<size_t>(f->position + count);
  if (f->bytes.size() < end) f->bytes.resize(end);
  std::memcpy(f->bytes.data() + f->position, ptr, static_cast<size_t>(count));
  f->position += count;
  return count;
}

sf_count_t Tell(void* user) {
  return static_cast<MemoryFile*>(user)->position;
}

SF_VIRTUAL_IO MemoryIo() {
  return SF_VIRTUAL_IO{&Length, &Seek, &Read, &Write, &Tell};
}

// Without `flush`, only pages libogg considers full come out; with it, the remaining packets are
// forced out too. The page points into the stream's own memory, so it is copied before the next
// call.
void AppendPages(ogg_stream_state& stream, std::string& out, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
  }
}

}  // namespace

std::string MakeRiff(const std::vector<RiffChunk>& chunks, std::string_view form) {
  std::string body;
  TByteWriter w(body);
  w.PutBytes(form);
  for (const RiffChunk& chunk : chunks) {
    w.PutBytes(chunk.id.substr(0, 4));
    // A declared size changes this field alone; the chunk's bytes are still written in full.
    w.PutU32(chunk.size.value_or(static_cast<uint32_t>(chunk.bytes.size())));
    w.PutBytes(chunk.bytes);
    // The pad byte is left out of the chunk's size but counted in the RIFF size: a padded 3-byte
    // chunk says 3, and the file's size field says 4 + 8 + 3 + 1 = 16.
    if (chunk.pad && chunk.bytes.size() % 2 == 1) w.PutU8(0);
  }
  std::string file;
  TByteWriter f(file);
  f.PutBytes("RIFF");
  f.PutU32(static_cast<uint32_t>(body.size()));
  f.PutBytes(body);
  return file;
}

std::string PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag) {
  std::string out;
  TByteWriter w(out);
  // Bytes in one frame over all channels: 2 channels of 16 bits give 4, so a rate of 22050 gives
  // 88200 bytes a second.
  const auto block = static_cast<uint16_t>(channels * bits / 8);
  w.PutU16(tag);
  w.PutU16(channels);
  w.PutU32(rate);
  w.PutU32(rate * block);
  w.PutU16(block);
  w.PutU16(bits);
  return out;
}

std::string MakePcmWave(uint16_t channels, uint32_t rate, uint16_t bits,
                        const std::vector<int16_t>& samples) {
  std::string data;
  TByteWriter w(data);
  for (const int16_t s : samples) {
    if (bits == 8) {
      // Maps -32768 to 0, 0 to 128 and 32767 to 255.
      w.PutU8(static_cast<uint8_t>((s >> 8) + 128));
    } else {
      w.PutI16(s);
    }
  }
  return MakeRiff({{"fmt ", PcmFormat(channels, rate, bits)}, {"data", data}});
}

std::string MakeAdpcmWave(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
  MemoryFile file;
  SF_VIRTUAL_IO io = MemoryIo();
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = static_cast<int>(rate);
  info.format = SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM;
  SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
  if (!sf) return std::string();
  sf_writef_short(sf, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
  // Closing finishes the last block and the header, so `bytes` is complete only after this call.
  sf_close(sf);
  return file.bytes;
}

std::string MakeMp3(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
  MemoryFile file;
  SF_VIRTUAL_IO io = MemoryIo();
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = static_cast<int>(rate);
  info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
  if (!sf) return std::string();
  int mode = SF_BITRATE_MODE_CONSTANT;
  // The mode has to be set before the first samples are written.
  sf_command(sf, SFC_SET_BITRATE_MODE, &mode, sizeof(mode));
  sf_writef_short(sf, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
  sf_close(sf);
  return file.bytes;
}

namespace {

std::string Utf8ToUtf16(std::string_view utf8, bool bigEndian) {
  std::string out;
  const auto unit = [&out, bigEndian](uint32_t u) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  };
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<uint8_t>(utf8[i]);
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // The mask keeps the lead byte's payload bits. For E2 82 AC, `extra` is 2 and the mask 0x0F,
    // so the code grows from 0x2 through 0x82 to 0x20AC.
    uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
    // The bounds check ends a sequence cut off by the end of the text; the step below then passes
    // the end and stops the outer loop.
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
      code = code << 6 | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    i += static_cast<size_t>(extra) + 1;
    if (code >= 0x10000) {
      // Codes above 16 bits become a surrogate pair: 0x1F600 leaves 0xF600, which gives D83D and
      // DE00.
      code -= 0x10000;
      unit(0xD800 + (code >> 10));
      unit(0xDC00 + (code & 0x3FF));
    } else {
      unit(code);
    }
  }
  return out;
}

// Keeps the low `count` bytes, highest first: 300 in 3 bytes is 00 01 2C.
std::string BigEndianBytes(uint32_t value, int count) {
  std::string out;
  for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
  return out;
}

// Seven bits a byte with the top bit clear, so 300 becomes 00 00 02 2C. Only values below 2^28
// fit.
std::string SyncSafeBytes(uint32_t value) {
  std::string out;
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>(value >> (7 * i) & 0x7F));
  return out;
}

}  // namespace

std::string MakeId3v2(int version, const std::vector<Id3Frame>& frames, size_t padding) {
  std::string body;
  for (const Id3Frame& frame : frames) {
    std::string text(1, static_cast<char>(frame.encoding));
    if (frame.encoding == 1) {
      text += "\xFF\xFE" + Utf8ToUtf16(frame.text, false);
    } else if (frame.encoding == 2) {
      text += Utf8ToUtf16(frame.text, true);
    } else {
      text += frame.text;
    }
    // Counts the encoding byte and any byte-order mark: "Hi" with encoding 1 is 1 + 2 + 4 = 7
    // bytes.
    const auto size = static_cast<uint32_t>(text.size());
    body += frame.id;
    // Version 2 frames have a 3-byte size and no flags. Versions 3 and 4 both use four bytes, but
    // only version 4 makes them sync-safe.
    if (version == 2) {
      body += BigEndianBytes(size, 3);
    } else {
      body += version == 4 ? SyncSafeBytes(size) : BigEndianBytes(size, 4);
      body += BigEndianBytes(frame.flags, 2);
    }
    body += text;
  }
  body.append(padding, '\0');
  std::string tag = "ID3";
  tag.push_back(static_cast<char>(version));
  tag.push_back('\0');
  tag.push_back('\0');
  // The size covers frames and padding but not this 10-byte header, and is sync-safe in every
  // version.
  tag += SyncSafeBytes(static_cast<uint32_t>(body.size()));
  return tag + body;
}

std::string MakeId3v1(std::string_view title, std::string_view artist, std::string_view album) {
  std::string tag = "TAG";
  for (std::string_view field : {title, artist, album}) {
    std::string bytes(field.substr(0, 30));
    bytes.resize(30, '\0');
    tag += bytes;
  }
  // The three fields end at byte 93; the other 35 bytes, for year, comment and genre, stay zero.
  tag.resize(128, '\0');
  return tag;
}

std::vector<int16_t> SndfileDecode(std::string_view bytes) {
  MemoryFile file{std::string(bytes)};
  SF_VIRTUAL_IO io = MemoryIo();
  SF_INFO info{};
  SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (!sf) return {};
  std::vector<int16_t> out(static_cast<size_t>(info.frames * info.channels));
  const sf_count_t got = sf_readf_short(sf, out.data(), info.frames);
  // The buffer was sized from the frame count in the header; this trims it to what was really
  // decoded, and a negative result counts as none.
  out.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0) * info.channels));
  sf_close(sf);
  return out;
}

std::string MakeOggClip(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples,
                        float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, static_cast<long>(rate), quality) != 0) {
    vorbis_info_clear(&info);
    return std::string();
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::string out;
  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  // Flushing here ends the header pages, since Vorbis requires audio to begin on a fresh page.
  AppendPages(stream, out, true);

  const size_t frames = samples.size() / channels;
  constexpr size_t kStep = 1024;
  // The loop runs once more after the last samples: 2500 frames go in as 1024, 1024, 452 and then
  // 0.
  for (size_t at = 0;;) {
    const size_t n = std::min(kStep, frames - at);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        for (size_t c = 0; c < channels; ++c) {
          // The encoder wants one float array per channel, so the samples are separated and scaled
          // to the range -1 up to just below 1.
          buffer[c][i] = samples[(at + i) * channels + c] / 32768.0f;
        }
      }
    }
    // A count of 0 tells the encoder the clip has ended.
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        AppendPages(stream, out, false);
      }
    }
    // Leaving only after the drain above matters, as the end signal releases the encoder's last
    // packets.
    if (n == 0) break;
    at += n;
  }
  AppendPages(stream, out, true);

  // Torn down in reverse order of setup; `info` goes last because the encoder state refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::vector<int16_t> Sine(uint16_t channels, uint32_t rate, int32_t frames, double hz,
                          double amplitude) {
  std::vector<int16_t> out;
  out.reserve(static_cast<size_t>(frames) * channels);
  for (int32_t i = 0; i < frames; ++i) {
    for (uint16_t c = 0; c < channels; ++c) {
      // Channels beyond the second get the base pitch again. The amplitude must stay within 32767
      // for the cast below to hold the value.
      const double f = c == 1 ? hz * 1.5 : hz;
      out.push_back(static_cast<int16_t>(
          std::lround(amplitude * std::sin(2.0 * std::numbers::pi * f * i / rate))));
    }
  }
  return out;
}

}  // namespace soundwriters
