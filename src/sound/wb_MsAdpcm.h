#pragma once
// Microsoft ADPCM (format tag 2): 4-bit codes in blocks, each block starting with a header per
// channel (predictor number, step, the two newest samples). Decoded block by block with the
// coefficient pairs the file's own format block lists.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TMsAdpcmFormat {
  uint16_t Channels = 0;
  uint16_t BlockAlign = 0;
  uint16_t SamplesPerBlock = 0;
  std::vector<std::pair<int16_t, int16_t>> Coefficients;
};

// Bytes of block header per channel.
inline constexpr int kMsAdpcmHeaderBytes = 7;

// Reads the coefficient part of a tag-2 format block (channels and block size taken from it
// as well). False when the block is too short for what it announces, has no coefficient
// pair, other than one or two channels, a block too small for its headers, or a
// samples-per-block that does not match the block size.
bool ParseMsAdpcmFormat(std::string_view formatBlock, TMsAdpcmFormat& out);

// Frames (samples per channel) that `bytes` bytes of one block hold: a whole block gives
// SamplesPerBlock, a part block at the end of the data what its codes reach; 0 for less
// than the headers.
int32_t MsAdpcmBlockFrames(const TMsAdpcmFormat& format, size_t bytes);

// Decodes one block (or the part block at the end) into interleaved 16-bit samples; the
// frames written, or -1 when a header names a predictor the table does not have.
int32_t DecodeMsAdpcmBlock(const TMsAdpcmFormat& format, const uint8_t* block, size_t bytes,
                           int16_t* out);
