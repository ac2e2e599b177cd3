// The sample town's music, named by its scene record, and the brook that its sound point at
// the entry plays.
#include <cstdint>
#include <string>
#include <vector>

#include "datwriters/sample_tables.h"
#include "mapwriters/sample_maps.h"
#include "samplefolder/sample_folder.h"
#include "soundwriters/sound_writers.h"

namespace samplefolder {
namespace {

// Running water: noise smoothed twice, swelling and ebbing over the pass, whose ends meet
// quietly so that the loop does not click.
std::vector<int16_t> Brook(int frames) {
  std::vector<int16_t> samples;
  uint32_t seed = 0x2545F491;
  double low = 0, lower = 0;
  for (int i = 0; i < frames; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double noise = static_cast<double>(seed >> 8) / (1u << 24) * 2.0 - 1.0;
    low += (noise - low) * 0.35;
    lower += (low - lower) * 0.5;
    const double edge = std::min(1.0, std::min(i, frames - i) / 800.0);
    const double swell = 0.7 + 0.3 * static_cast<double>((i * 3) % frames) / frames;
    samples.push_back(static_cast<int16_t>(12000 * edge * swell * lower));
  }
  return samples;
}

}  // namespace

bool WriteTownSoundFiles(const TSampleContext& context, std::string* error) {
  const std::vector<int16_t> music =
      Tune({392.0, 440.0, 523.3, 587.3, 659.3, 587.3, 523.3, 440.0, 392.0, 0, 329.6, 392.0, 440.0,
            392.0, 329.6, 293.7, 261.6, 0},
           4000, 2);
  const std::string musicFile = std::string("sound/") + datwriters::kSampleTownMusic + ".wav";
  std::string brookFile = std::to_string(mapwriters::kSampleTownBrook);
  brookFile = "sound/wav" + std::string(4 - brookFile.size(), '0') + brookFile + ".wav";
  return WriteSampleFile(context, musicFile,
                         soundwriters::MakePcmWave(2, kSampleMusicRate, 16, music), error) &&
         WriteSampleFile(
             context, brookFile,
             soundwriters::MakePcmWave(1, kSampleMusicRate, 16,
                                       Brook(static_cast<int>(kSampleMusicRate) * 3 / 2)),
             error);
}

}  // namespace samplefolder
