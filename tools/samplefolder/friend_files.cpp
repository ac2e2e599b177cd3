#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "samplefolder/sample_folder.h"
#include "soundwriters/sound_writers.h"
#include "uipics/friend_pictures.h"

namespace samplefolder {

namespace {

// The blacklist's confirmation: a short rising chime.
std::string BlacklistChime() {
  constexpr uint32_t kRate = 22050;
  std::vector<int16_t> samples(kRate / 6);
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(samples.size());
    samples[i] = static_cast<int16_t>(7000.0 * (1.0 - t) *
                                      std::sin(static_cast<double>(i) * (0.2 + 0.2 * t)));
  }
  return soundwriters::MakePcmWave(1, kRate, 16, samples);
}

}  // namespace

// The friends window's, the block list's, the blacklist's and the charm magnet's pictures
// under the three sample skins, and the blacklist's chime.
bool WriteFriendFiles(const TSampleContext& context, std::string* error) {
  return WriteSkinnedPictures(context, uipics::FriendPictures(), error) &&
         WriteSampleFile(context, "sound/wav0155.wav", BlacklistChime(), error);
}

}  // namespace samplefolder
