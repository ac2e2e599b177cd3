#include "sound/wb_MsAdpcm.h"

#include <algorithm>

#include "support/ByteStream.h"

namespace {

constexpr int32_t kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                     768, 614, 512, 409, 307, 230, 230, 230};
// Hostile codes can triple the step on every sample; real streams never come near this,
// and the bound keeps every product inside 64 bits.
constexpr int64_t kMaxStep = int64_t{1} << 30;

struct Channel {
  int64_t step = 0;
  int32_t coef1 = 0;
  int32_t coef2 = 0;
  int32_t newer = 0;  // the sample before the one being made
  int32_t older = 0;  // and the one before that
};

int16_t Clamp16(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767));
}

int16_t Next(Channel& c, uint8_t code) {
  const int64_t signedCode = code & 8 ? int64_t{code} - 16 : code;
  const int64_t predicted = (int64_t{c.newer} * c.coef1 + int64_t{c.older} * c.coef2) >> 8;
  const int16_t sample = Clamp16(predicted + signedCode * c.step);
  c.step = std::min((kAdaptation[code] * c.step) >> 8, kMaxStep);
  if (c.step < 16) c.step = 16;
  c.older = c.newer;
  c.newer = sample;
  return sample;
}

}  // namespace

bool ParseMsAdpcmFormat(std::string_view formatBlock, TMsAdpcmFormat& out) {
  TByteReader r(formatBlock);
  r.Skip(2);
  out.Channels = r.U16();
  r.Skip(8);
  out.BlockAlign = r.U16();
  r.Skip(4);  // bits per sample, extra size
  out.SamplesPerBlock = r.U16();
  const uint16_t count = r.U16();
  if (r.Short() || count == 0 || out.Channels == 0 || out.Channels > 2) return false;
  out.Coefficients.clear();
  for (uint16_t i = 0; i < count; ++i) {
    const int16_t c1 = r.I16();
    const int16_t c2 = r.I16();
    out.Coefficients.emplace_back(c1, c2);
  }
  if (r.Short()) return false;
  const int32_t header = kMsAdpcmHeaderBytes * out.Channels;
  if (out.BlockAlign < header) return false;
  const int32_t expected = (out.BlockAlign - header) * 2 / out.Channels + 2;
  return out.SamplesPerBlock == expected;
}

int32_t MsAdpcmBlockFrames(const TMsAdpcmFormat& format, size_t bytes) {
  const size_t header = static_cast<size_t>(kMsAdpcmHeaderBytes) * format.Channels;
  if (format.Channels == 0 || format.Channels > 2 || bytes < header) return 0;
  bytes = std::min<size_t>(bytes, format.BlockAlign);
  const size_t frames = (bytes - header) * 2 / format.Channels + 2;
  return static_cast<int32_t>(std::min<size_t>(frames, format.SamplesPerBlock));
}

int32_t DecodeMsAdpcmBlock(const TMsAdpcmFormat& format, const uint8_t* block, size_t bytes,
                           int16_t* out) {
  const int32_t frames = MsAdpcmBlockFrames(format, bytes);
  if (frames == 0) return 0;
  const int ch = format.Channels;
  Channel c[2];
  const auto word = [block](size_t at) {
    return static_cast<int16_t>(block[at] | block[at + 1] << 8);
  };
  // Header: predictor numbers, then steps, then the newer and the older first samples, each
  // for all channels in turn.
  for (int i = 0; i < ch; ++i) {
    const uint8_t predictor = block[i];
    if (predictor >= format.Coefficients.size()) return -1;
    c[i].coef1 = format.Coefficients[predictor].first;
    c[i].coef2 = format.Coefficients[predictor].second;
    c[i].step = word(static_cast<size_t>(ch + 2 * i));
    c[i].newer = word(static_cast<size_t>(3 * ch + 2 * i));
    c[i].older = word(static_cast<size_t>(5 * ch + 2 * i));
    // The older sample is heard first.
    out[i] = static_cast<int16_t>(c[i].older);
    out[ch + i] = static_cast<int16_t>(c[i].newer);
  }
  // Codes: high nibble first, channels interleaved sample by sample, so a stereo byte holds
  // one code of each channel and a mono byte two codes in turn. The channels are worked on
  // in locals so that their state stays in registers.
  const size_t bytesOfCodes = static_cast<size_t>(frames - 2) * ch / 2;
  const uint8_t* data = block + kMsAdpcmHeaderBytes * ch;
  int16_t* dst = out + 2 * ch;
  Channel first = c[0];
  if (ch == 1) {
    for (size_t i = 0; i < bytesOfCodes; ++i) {
      dst[2 * i] = Next(first, data[i] >> 4);
      dst[2 * i + 1] = Next(first, data[i] & 0x0F);
    }
  } else {
    Channel second = c[1];
    for (size_t i = 0; i < bytesOfCodes; ++i) {
      dst[2 * i] = Next(first, data[i] >> 4);
      dst[2 * i + 1] = Next(second, data[i] & 0x0F);
    }
  }
  return frames;
}
