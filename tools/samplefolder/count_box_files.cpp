#include "samplefolder/sample_folder.h"
#include "uipics/box_pictures.h"
#include "uipics/item_pictures.h"

namespace samplefolder {

// The count box's pictures under the three sample skins, as the boxes' are.
bool WriteCountBoxFiles(const TSampleContext& context, std::string* error) {
  for (const uipics::TNamedPicture& p : uipics::CountBoxPictures()) {
    const std::string file = p.Name + ".bmp";
    if (!WriteSampleFile(context, "menu/skins/default/" + file, uipics::MakePlaceholderBmp(p),
                         error) ||
        !WriteSampleFile(context, "menu/skins/white/" + file,
                         uipics::MakeTintedPlaceholderBmp(p, true), error) ||
        !WriteSampleFile(context, "menu/skins/blue/" + file,
                         uipics::MakeTintedPlaceholderBmp(p, false), error)) {
      return false;
    }
  }
  return true;
}

}  // namespace samplefolder
