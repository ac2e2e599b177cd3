#include "samplefolder/sample_folder.h"
#include "uipics/vehicle_window_pictures.h"

namespace samplefolder {

// The vehicle service windows' pictures under the three sample skins, as the boxes' are.
bool WriteVehicleFiles(const TSampleContext& context, std::string* error) {
  return WriteSkinnedPictures(context, uipics::VehicleWindowPictures(), error);
}

}  // namespace samplefolder
