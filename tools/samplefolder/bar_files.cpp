// The main screen's button bars' pictures under the default skin.
#include "samplefolder/sample_folder.h"
#include "uipics/bar_pictures.h"

namespace samplefolder {

bool WriteButtonBarFiles(const TSampleContext& context, std::string* error) {
  for (const uipics::TNamedPicture& p : uipics::ButtonBarPictures()) {
    if (!WriteSampleFile(context, "menu/skins/default/" + p.Name + ".bmp",
                         uipics::MakePlaceholderBmp(p), error))
      return false;
  }
  return true;
}

}  // namespace samplefolder
