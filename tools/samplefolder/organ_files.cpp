#include "ensignwriters/ensign_writers.h"
#include "samplefolder/sample_folder.h"
#include "uipics/army_pictures.h"

namespace samplefolder {

// The organisation main window's pictures under the sample skins, three labelled emblem
// templates and the forced sample emblem 1 under user\.
bool WriteOrganFiles(const TSampleContext& context, std::string* error) {
  if (!WriteSkinnedPictures(context, uipics::ArmyPictures(), error)) return false;
  for (const ensignwriters::TLabelledEnsign& e : ensignwriters::LabelledEnsigns())
    if (!WriteSampleFile(context, "user/" + e.Name + ".ens", e.Bytes, error)) return false;
  return WriteSampleFile(context, "user/sample01.ens", ensignwriters::SampleEnsign(), error);
}

}  // namespace samplefolder
