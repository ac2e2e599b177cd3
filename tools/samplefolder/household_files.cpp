#include <string>
#include <vector>

#include "samplefolder/sample_folder.h"
#include "soundwriters/sound_writers.h"
#include "uipics/household_pictures.h"

namespace samplefolder {

namespace {

constexpr uint32_t kMaidVoiceRate = 11025;

// The robot maid's voice lines: a short rising tone each, higher from line to line, so that a
// listener hears which band the random number chose.
std::string MaidVoice(double hz) {
  const std::vector<int16_t> samples =
      soundwriters::Sine(1, kMaidVoiceRate, kMaidVoiceRate / 4, hz);
  return soundwriters::MakeOggClip(1, kMaidVoiceRate, samples);
}

}  // namespace

// The household windows' pictures under the three sample skins, and the robot maid's voice
// lines (read as files of the voice folder).
bool WriteHouseholdFiles(const TSampleContext& context, std::string* error) {
  if (!WriteSkinnedPictures(context, uipics::HouseholdPictures(), error)) return false;
  double hz = 520.0;
  for (const char* line : {"011", "012", "013", "021", "031", "032", "033"}) {
    if (!WriteSampleFile(context, std::string("voice/A_robo_") + line + ".ogg", MaidVoice(hz),
                         error))
      return false;
    hz += 60.0;
  }
  return true;
}

}  // namespace samplefolder
