/*
 * Builds the cut-scene sound list as text and puts it in place with an atomic file replacement.
 */
#include <system_error>

#include "platform/files.h"
#include "soundwriters/sound_writers.h"

namespace soundwriters {

std::string MakeSoundTable(const std::vector<std::string>& files) {
  std::string text = "CutSceneSounds\r\n";
  for (const std::string& file : files) text += file + "\r\n";
  return text;
}

bool WriteSampleSoundTable(const std::filesystem::path& folder) {
  // The error code keeps create_directories from throwing; the returned result comes from the file
  // write alone.
  std::error_code ignored;
  std::filesystem::create_directories(folder / "sound", ignored);
  return platform::ReplaceFileAtomically(
      folder / "sound" / "soundtabel.txt",
      MakeSoundTable({"Sound\\BGM0010.wav", "Sound\\BGM0013.wav"}));
}

}  // namespace soundwriters
