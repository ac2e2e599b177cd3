// The cut-scene sound table (sound\soundtabel.txt) read from arbitrary bytes: the heading
// line skipped, at most the table's capacity of names kept, none of them holding a line end.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "shell/DZ_Ctrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path folder = platform::ProgramFolder() / "sound";
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / "soundtabel.txt", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  TFCtrl ctrl;
  ctrl.LoadSoundTable();
  const TSoundTable& table = ctrl.CutSceneSounds;
  const int count = table.Count;
  if (count < 1 || count > TSoundTable::kCapacity + 1) __builtin_trap();
  size_t bytes = 0;
  for (int n = 0; n <= count; ++n) {
    const std::string& entry = table.Entry(n);
    if (entry.find_first_of("\r\n") != std::string::npos) __builtin_trap();
    bytes += entry.size();
  }
  if (bytes > size) __builtin_trap();
  return 0;
}
