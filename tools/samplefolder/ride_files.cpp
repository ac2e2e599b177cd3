// The rider positions file of the sample folder.
#include "datwriters/ride_adjust_writer.h"
#include "samplefolder/sample_folder.h"

namespace samplefolder {

bool WriteRideFiles(const TSampleContext& context, std::string* error) {
  return WriteSampleFile(context, "Data/AdjustRidePetPos.txt", datwriters::SampleRideAdjustFile(),
                         error);
}

}  // namespace samplefolder
