// The emblem editor's sample files: the input is cut into up to six files of the template
// folder (repeated [name byte][length][bytes]) with "sample255" among the names; they are
// read as samples, then the editor's own sample is saved and read back. Every sample is a
// whole emblem, at most 25 are taken, and the saved one reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "guild/EmblemSamples.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path folder = platform::ProgramFolder() / "user";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  static const char* const kNames[] = {"a.ens",     "B.ENS",        "sample255.ens",
                                       "x.ens.ens", "MySample.ens", "note.txt"};
  std::string_view input(reinterpret_cast<const char*>(data), size);
  int files = 0;
  while (input.size() >= 2 && files < 6) {
    const char* name = kNames[static_cast<uint8_t>(input[0]) % 6];
    const size_t length = static_cast<uint8_t>(input[1]) * 2u;
    input.remove_prefix(2);
    const std::string_view bytes = input.substr(0, length);
    input.remove_prefix(bytes.size());
    platform::ReplaceFileAtomically(folder / name, bytes);
    ++files;
  }
  TEnsign own = BlankEnsign();
  const auto samples = LoadEmblemSamples(folder, files % 2 == 0 ? &own : nullptr);
  if (samples.size() > kMostEmblemSamples) __builtin_trap();
  TEnsign painted = BlankEnsign();
  for (size_t k = 0; k < painted.size() && k < size; ++k) painted[k] = data[k];
  if (SaveEmblemSample(folder, painted)) {
    bool found = false;
    for (const TEmblemSample& s : LoadEmblemSamples(folder, nullptr))
      if (s.Name == "MySample") found = s.Ensign == painted;
    if (!found) __builtin_trap();
  }
  std::filesystem::remove_all(folder, ec);
  return 0;
}
