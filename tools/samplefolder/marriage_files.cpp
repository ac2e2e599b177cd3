// The marriage's files: the application, divorce and couple card windows' pictures, the love
// flower's and the message box's, the two pictures the windows load from default\ themselves,
// and the two wedding tunes (the start's and the end's).
#include <string>
#include <vector>

#include "picwriters/pic_writers.h"
#include "samplefolder/sample_folder.h"
#include "soundwriters/sound_writers.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {
namespace {

using uipics::TCut;

// Built once on the first call and handed out by reference, which stays valid until the program
// ends. A StateRows height covers three states: btn_Marry_1 is 60 tall for rows of 20, the height
// of the Plain btn_Marry_2.
const std::vector<uipics::TNamedPicture>& MarriagePictures() {
  static const std::vector<uipics::TNamedPicture> pictures = {
      {"btn_Marry_1", 61, 60, TCut::StateRows, 3, 0},  {"btn_Marry_2", 61, 20, TCut::Plain, 1, 0},
      {"Btn_Divorice", 61, 60, TCut::StateRows, 3, 0}, {"Btn_Divorice1", 61, 20, TCut::Plain, 1, 0},
      {"Btn_Marry", 66, 63, TCut::StateRows, 3, 0},    {"Icon_online_1", 32, 16, TCut::Plain, 1, 0},
      {"Icon_Busy_1", 32, 16, TCut::Plain, 1, 0},      {"Icon_inline_1", 32, 16, TCut::Plain, 1, 0},
      {"icon_offline_1", 32, 16, TCut::Plain, 1, 0},
  };
  return pictures;
}

// A labelled window skin under the default skin folder.
bool WriteLabelledSkin(const TSampleContext& context, const std::string& name, int width,
                       int height, std::string* error) {
  // The name serves both as the label and as the file name, so the picture shows which file it
  // came from.
  const TRgbPicture picture = LabelledPicture(context, name, width, height, 0xF0D8E0);
  return WriteSampleFile(context, "menu/skins/default/" + name + ".bmp",
                         picwriters::MakeBmp24(picture.width, picture.height, picture.pixels),
                         error);
}

// The counterpart of WriteLabelledSkin for pictures outside the skin folders, in a different pink.
// The small sizes used here shrink the label: Flower, 34 high, gets 34 / 3 = 11 pixels, and
// Form_Divorce, 22 high, gets the minimum of 8.
bool WriteLabelledDefault(const TSampleContext& context, const std::string& name, int width,
                          int height, std::string* error) {
  const TRgbPicture picture = LabelledPicture(context, name, width, height, 0xF8C8D8);
  return WriteSampleFile(context, "default/" + name + ".bmp",
                         picwriters::MakeBmp24(picture.width, picture.height, picture.pixels),
                         error);
}

}  // namespace

bool WriteMarriageFiles(const TSampleContext& context, std::string* error) {
  // Pitches in hertz: the start climbs from C5 (523.3) to C6 (1046.5), while the end falls from G5
  // (784.0) as low as G4 (392.0) and returns to C5.
  const std::vector<double> start{523.3, 659.3, 784.0, 0, 784.0, 659.3, 784.0, 1046.5};
  const std::vector<double> end{784.0, 659.3, 523.3, 0, 523.3, 392.0, 523.3, 0};
  // The chain runs in order and stops at the first failure, so error comes from the step that
  // failed and nothing after it is written. The tunes come last and are computed only once all the
  // pictures are written.
  return WriteSkinnedPictures(context, MarriagePictures(), error) &&
         WriteLabelledSkin(context, "Form_Marry", 293, 209, error) &&
         WriteLabelledSkin(context, "Form_setup_2", 352, 493, error) &&
         WriteLabelledDefault(context, "Form_Divorce", 98, 22, error) &&
         WriteLabelledDefault(context, "Flower", 76, 34, error) &&
         WriteSampleFile(context, "sound/BGM0041.wav",
                         soundwriters::MakePcmWave(2, kSampleMusicRate, 16, Tune(start, 4000, 2)),
                         error) &&
         WriteSampleFile(context, "sound/BGM0037.wav",
                         soundwriters::MakePcmWave(2, kSampleMusicRate, 16, Tune(end, 4000, 2)),
                         error);
}

}  // namespace samplefolder
