#include "samplefolder/sample_folder.h"
#include "uipics/money_pictures.h"

namespace samplefolder {

// The money services' pictures under the sample skins, and the cash machine's fee strip that
// the game reads from default\ directly.
bool WriteMoneyFiles(const TSampleContext& context, std::string* error) {
  if (!WriteSkinnedPictures(context, uipics::MoneyPictures(), error)) return false;
  return WriteSampleFile(context, "default/Form_headling.bmp",
                         uipics::MakePlaceholderBmp(uipics::FeeStripPicture()), error);
}

}  // namespace samplefolder
