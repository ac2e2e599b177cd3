#pragma once
// Writers of the sound files the client reads: RIFF/WAVE files in PCM (8 or 16 bits, any
// rate and channel count, chunks in any order, odd sizes, sizes that lie), Microsoft ADPCM
// wave files (encoded by libsndfile), Ogg Vorbis clips (libvorbisenc) for the voice packs
// (packed with picwriters::MakePack); and libsndfile's own decode of a wave file, the
// reference our decoder is held against. Each returns the file's bytes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace soundwriters {

struct RiffChunk {
  RiffChunk(std::string id, std::string bytes) : id(std::move(id)), bytes(std::move(bytes)) {}
  // A chunk whose size field says `size`.
  RiffChunk(std::string id, std::string bytes, uint32_t size)
      : id(std::move(id)), bytes(std::move(bytes)), size(size) {}

  std::string id;  // four characters
  std::string bytes;
  // What the size field says, when it is not the bytes' length.
  std::optional<uint32_t> size;
  // A pad byte after an odd-sized chunk, as RIFF asks (the client does not skip it).
  bool pad = false;
  RiffChunk Padded() const {
    RiffChunk padded = *this;
    padded.pad = true;
    return padded;
  }
};

// "RIFF", the size of what follows, `form` ("WAVE"), then the chunks in the order given.
std::string MakeRiff(const std::vector<RiffChunk>& chunks, std::string_view form = "WAVE");

// A 16-byte PCM "fmt " chunk's bytes; block size and bytes a second follow from the rest.
std::string PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1);

// A PCM wave file: "fmt " then "data". 16-bit samples are signed; 8-bit samples are given
// as signed 16-bit values too and stored as unsigned bytes (their top 8 bits + 128).
std::string MakePcmWave(uint16_t channels, uint32_t rate, uint16_t bits,
                        const std::vector<int16_t>& samples);

// A Microsoft ADPCM wave file of interleaved 16-bit samples, encoded by libsndfile (mono or
// stereo; its blocks, coefficient table and "fact" chunk).
std::string MakeAdpcmWave(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples);

// libsndfile's decode of a wave file to interleaved 16-bit samples; empty when it refuses
// the file.
std::vector<int16_t> SndfileDecode(std::string_view file);

// An Ogg Vorbis clip of interleaved 16-bit samples (libvorbisenc, variable bit rate).
std::string MakeOggClip(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples,
                        float quality = 0.3f);

// An MP3 stream of interleaved 16-bit samples (libsndfile's MPEG layer III encoder,
// constant bit rate), without tags.
std::string MakeMp3(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples);

// One ID3v2 text frame: its id ("TIT2", or "TT2" for version 2), the encoding byte (0
// Latin-1, 1 UTF-16 with a byte-order mark, 2 UTF-16BE, 3 UTF-8) and the text's bytes as
// they go into the frame (UTF-16 text is given as UTF-8 and converted).
struct Id3Frame {
  std::string id;
  uint8_t encoding = 0;
  std::string text;
  uint16_t flags = 0;
};
// An ID3v2 tag of major version 2, 3 or 4 with the frames in order and `padding` zero bytes.
std::string MakeId3v2(int version, const std::vector<Id3Frame>& frames, size_t padding = 0);
// The 128-byte ID3v1 tag (fields cut to 30 bytes).
std::string MakeId3v1(std::string_view title, std::string_view artist, std::string_view album);

// `frames` frames of a sine of `hz` at `amplitude` in every channel (the right channel a
// fifth higher in stereo, so the two differ).
std::vector<int16_t> Sine(uint16_t channels, uint32_t rate, int32_t frames, double hz,
                          double amplitude = 12000.0);

// The cut-scene sound table's text: a heading line, then one sound file a line (CR LF).
std::string MakeSoundTable(const std::vector<std::string>& files);
// Writes the sample game folder's sound\soundtabel.txt into `folder` (the folder made when
// missing); false when it cannot be written.
bool WriteSampleSoundTable(const std::filesystem::path& folder);

}  // namespace soundwriters
