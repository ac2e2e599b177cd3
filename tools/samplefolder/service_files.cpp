#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "samplefolder/sample_folder.h"
#include "soundwriters/sound_writers.h"
#include "uipics/service_pictures.h"

namespace samplefolder {

namespace {

// A piano note of the scale do .. ci (1..7): a fading tone of its pitch.
std::string PianoNote(int note) {
  constexpr uint32_t kRate = 22050;
  constexpr double kPi = 3.14159265358979323846;
  static constexpr double kHz[] = {0, 261.6, 293.7, 329.6, 349.2, 392.0, 440.0, 493.9};
  std::vector<int16_t> samples(kRate / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double fade = 1.0 - static_cast<double>(i) / static_cast<double>(samples.size());
    samples[i] = static_cast<int16_t>(8000.0 * fade * std::sin(2.0 * kPi * kHz[note] * t));
  }
  return soundwriters::MakePcmWave(1, kRate, 16, samples);
}

}  // namespace

// The character service windows' pictures under the three sample skins, as the boxes' are,
// the tent style window's label, which sits loose in the program's default\ folder, and the
// piano's seven notes.
bool WriteServiceFiles(const TSampleContext& context, std::string* error) {
  if (!WriteSkinnedPictures(context, uipics::ServicePictures(), error)) return false;
  const uipics::TNamedPicture pattern{"Form_Pattern", 77, 22, uipics::TCut::Plain, 1, 0};
  if (!WriteSampleFile(context, "default/Form_Pattern.bmp", uipics::MakePlaceholderBmp(pattern),
                       error)) {
    return false;
  }
  for (int note = 1; note <= 7; ++note) {
    const std::string file = "sound/WAV" + std::to_string(9903 + note) + ".wav";
    if (!WriteSampleFile(context, file, PianoNote(note), error)) return false;
  }
  return true;
}

}  // namespace samplefolder
