#include "samplefolder/sample_folder.h"
#include "uipics/map_view_pictures.h"

namespace samplefolder {

// The map views' pictures under the three sample skins.
bool WriteMapViewFiles(const TSampleContext& context, std::string* error) {
  return WriteSkinnedPictures(context, uipics::MapViewPictures(), error);
}

}  // namespace samplefolder
