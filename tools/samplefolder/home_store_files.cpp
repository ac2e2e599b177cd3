#include "samplefolder/sample_folder.h"
#include "uipics/home_store_pictures.h"

namespace samplefolder {

// The home's storage and bed windows' pictures under the three sample skins.
bool WriteHomeStoreFiles(const TSampleContext& context, std::string* error) {
  return WriteSkinnedPictures(context, uipics::HomeStorePictures(), error);
}

}  // namespace samplefolder
