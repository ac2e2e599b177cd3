// The catch-doll machine's two backgrounds, JPEG pictures in a picture archive the loader
// lists (the machine behind the dolls, and its front panel drawn over their lower part), and
// the music that plays while a paid play runs.
#include "picwriters/pic_writers.h"
#include "picwriters/placeholder_art.h"
#include "samplefolder/sample_folder.h"
#include "soundwriters/sound_writers.h"

namespace samplefolder {

namespace {

constexpr int kMachineWidth = 588;
constexpr int kBackHeight = 560;
constexpr int kFrontHeight = 190;

std::string MachineBack() {
  picwriters::PlaceholderArt back(kMachineWidth, kBackHeight, 0x30407A);
  // The glass box over the dolls, the chute on the left and the machine's name plate.
  back.Fill(40, 80, 508, 300, 0x8AB0D8);
  back.Fill(48, 250, 90, 130, 0x20284A);
  back.Label(200, 24, "CD_BACKGROUND", 0xFFFFFF, 2);
  return back.Jpeg();
}

std::string MachineFront() {
  picwriters::PlaceholderArt front(kMachineWidth, kFrontHeight, 0xB04050);
  front.Fill(0, 0, kMachineWidth, 12, 0x802030);
  front.Label(180, 150, "BACKGROUNDMASK", 0xFFFFFF, 2);
  return front.Jpeg();
}

}  // namespace

bool WriteMiniGameFiles(const TSampleContext& context, std::string* error) {
  const std::vector<picwriters::Member> backgrounds = {
      {"CD_BackGround.jpg", MachineBack()},
      {"BackGroundMask.jpg", MachineFront()},
  };
  const std::vector<double> play{659.3, 784.0, 880.0, 784.0, 659.3, 0, 523.3, 0};
  return WriteSampleFile(context, "pic/jpeg_01.Jmg", picwriters::MakeArchive(backgrounds), error) &&
         WriteSampleFile(context, "sound/BGM0019.wav",
                         soundwriters::MakePcmWave(2, kSampleMusicRate, 16, Tune(play, 3000, 2)),
                         error);
}

}  // namespace samplefolder
