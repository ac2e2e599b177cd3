// The fighters' cries: the voice pack Data\odd.dat with the casting, hurt, dodge and battle
// cries of the sample bodies' role models and of the wolf's voice number, and the kill and
// death cries, which are read as files of the voice folder.
#include <string>
#include <vector>

#include "datwriters/sample_tables.h"
#include "picwriters/pic_writers.h"
#include "samplefolder/sample_folder.h"
#include "soundwriters/sound_writers.h"

namespace samplefolder {
namespace {

constexpr uint32_t kCryRate = 11025;

// A short falling tone: one clip a kind of cry, the same bytes under every speaker's name.
std::string CryClip(double hz) {
  std::vector<int16_t> samples = soundwriters::Sine(1, kCryRate, kCryRate / 5, hz);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = int16_t(samples[i] * (1.0 - double(i) / samples.size()));
  return soundwriters::MakeOggClip(1, kCryRate, samples);
}

// The speakers: "10" and the role model's index of the sample bodies (bodies 1..4 in looks 0
// and 1), and "20" and the wolf's voice number.
std::vector<std::string> Speakers() {
  std::vector<std::string> speakers;
  for (const char* model : {"01", "02", "03", "04", "05", "07", "08"})
    speakers.push_back(std::string("10") + model);
  speakers.push_back("20" + std::string(datwriters::kSampleWolfVoice < 10 ? "0" : "") +
                     std::to_string(datwriters::kSampleWolfVoice));
  return speakers;
}

}  // namespace

bool WriteCryFiles(const TSampleContext& context, std::string* error) {
  // Hurt, dodge, battle cry, plain attack, skill, strong skill and support, three each.
  struct TCryKind {
    int First;
    double Hz;
  };
  constexpr TCryKind kPackKinds[] = {{11, 220.0}, {21, 330.0}, {31, 440.0}, {41, 550.0},
                                     {61, 660.0}, {71, 770.0}, {81, 880.0}};
  std::vector<picwriters::Member> pack;
  for (const TCryKind& kind : kPackKinds) {
    const std::string clip = CryClip(kind.Hz);
    for (const std::string& speaker : Speakers()) {
      for (int n = kind.First; n < kind.First + 3; ++n)
        pack.push_back({speaker + "_bt" + std::to_string(n) + ".ogg", clip});
    }
  }
  if (!WriteSampleFile(context, "Data/odd.dat", picwriters::MakePack(pack), error)) return false;
  // The death cry "_bt01" and the kill cries "_bt51".."_bt53".
  const std::string death = CryClip(180.0);
  const std::string kill = CryClip(990.0);
  for (const std::string& speaker : Speakers()) {
    if (!WriteSampleFile(context, "voice/" + speaker + "_bt01.ogg", death, error)) return false;
    for (int n = 51; n <= 53; ++n) {
      if (!WriteSampleFile(context, "voice/" + speaker + "_bt" + std::to_string(n) + ".ogg", kill,
                           error))
        return false;
    }
  }
  return true;
}

}  // namespace samplefolder
