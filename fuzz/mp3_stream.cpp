// An MP3 file decoded as a wave stream from arbitrary bytes: opened or refused with an
// error, every read within the buffer asked for, and a seek back to the start.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/files.h"
#include "platform/mp3_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = platform::ProgramFolder() / "fuzz.mp3";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::unique_ptr<platform::Mp3WaveStream> stream;
  try {
    stream = std::make_unique<platform::Mp3WaveStream>(file);
  } catch (const std::exception&) {
    return 0;  // refused with its error text
  }
  if (stream->GetSize() < 0) __builtin_trap();
  std::vector<uint8_t> buffer(4096);
  for (int i = 0; i < 32; ++i) {
    const int32_t got = stream->Read(buffer.data(), static_cast<int32_t>(buffer.size()));
    if (got < 0 || got > static_cast<int32_t>(buffer.size())) __builtin_trap();
    if (got == 0) break;
  }
  if (stream->Seek(0) < 0) __builtin_trap();
  const int32_t again = stream->Read(buffer.data(), 1000);
  if (again < 0 || again > 1000) __builtin_trap();
  return 0;
}
