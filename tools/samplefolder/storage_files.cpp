#include "samplefolder/sample_folder.h"
#include "uipics/storage_pictures.h"

namespace samplefolder {

// The paid storage services' pictures under the sample skins.
bool WriteStorageFiles(const TSampleContext& context, std::string* error) {
  return WriteSkinnedPictures(context, uipics::StoragePictures(), error);
}

}  // namespace samplefolder
