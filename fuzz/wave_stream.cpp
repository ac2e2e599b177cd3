// Wave files: the RIFF walk, PCM and ADPCM reads, and an audio stream playing the result.
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/sdl/sdl_audio.h"
#include "sound/wb_WaveStream.h"

// The same wave object serves two stages: it is first read directly, then handed to a stream mixed
// on a null device. A refusal by exception ends the run normally, while a size, read count or
// position out of bounds traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  Twb_WaveStream wave(in);
  try {
    wave.Open();
  } catch (const std::exception&) {
    return 0;  // refused with its error text
  }
  if (wave.GetSize() < 0) __builtin_trap();
  std::vector<uint8_t> buffer(4096);
  try {
    // At most 64 reads of 4096 bytes, 262,144 in all, so a large declared size cannot stall a run.
    for (int i = 0; i < 64; ++i) {
      const int32_t got = wave.Read(buffer.data(), static_cast<int32_t>(buffer.size()));
      if (got < 0 || got > static_cast<int32_t>(buffer.size())) __builtin_trap();
      if (got == 0) break;
    }
    wave.Seek(0);
    wave.Read(buffer.data(), 1000);
  } catch (const EWaveStreamError&) {
  }

  auto device = platform::MakeNullAudioDevice();
  platform::AudioStream stream(*device);
  try {
    stream.SetWaveStream(&wave);
  } catch (const std::exception&) {
    return 0;  // a format that cannot be played is silence
  }
  stream.SetLooped(true);
  stream.Play();
  // Two samples for each of the 4096 frames asked of Mix.
  std::vector<int16_t> out(2 * 4096);
  for (int i = 0; i < 4; ++i) {
    device->Update();
    device->Mix(out.data(), 4096);
  }
  // From the middle with looping off, the mix can reach the end, where the position must still not
  // exceed the size.
  stream.SetPosition(stream.Size() / 2);
  stream.SetLooped(false);
  device->Update();
  device->Mix(out.data(), 4096);
  if (stream.Position() < 0 || stream.Position() > stream.Size()) __builtin_trap();
  stream.SetWaveStream(nullptr);
  return 0;
}
