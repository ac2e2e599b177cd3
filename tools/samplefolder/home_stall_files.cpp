#include "samplefolder/sample_folder.h"
#include "uipics/home_stall_pictures.h"

namespace samplefolder {

// The home's selling windows' pictures under the three sample skins.
bool WriteHomeStallFiles(const TSampleContext& context, std::string* error) {
  return WriteSkinnedPictures(context, uipics::HomeStallPictures(), error);
}

}  // namespace samplefolder
