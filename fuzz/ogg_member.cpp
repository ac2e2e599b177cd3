// A voice pack member through our memory callbacks into libvorbisfile.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <vector>

#include "sound/QvOggPlayer.h"
#include "sound/wb_WaveStream.h"

// Copies the input into a memory stream, opens it, and checks its size and up to sixteen reads
// before seeking to the middle and back to the start.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TOggMemStream stream;
  // Sizes Data before the copy below, which takes DataSize bytes: a 3 MiB input is cut to its
  // first 1,048,576.
  stream.SetDataSize(static_cast<int32_t>(std::min<size_t>(size, 1 << 20)));
  std::copy(data, data + stream.DataSize, stream.Data.begin());
  try {
    stream.OpenOgg();
  } catch (const EWaveStreamError&) {
    return 0;  // not an Ogg Vorbis stream
  }
  if (stream.GetSize() < 0) __builtin_trap();
  std::vector<uint8_t> buffer(8192);
  for (int i = 0; i < 16; ++i) {
    const int32_t got = stream.Read(buffer.data(), static_cast<int32_t>(buffer.size()));
    if (got < 0 || got > static_cast<int32_t>(buffer.size())) __builtin_trap();
    if (got == 0) break;
  }
  stream.Seek(stream.GetSize() / 2);
  stream.Read(buffer.data(), 1000);
  stream.Seek(0);
  stream.Read(buffer.data(), 1000);
  return 0;
}
