#include <string>

#include "guild/FT_OfficerView.h"
#include "samplefolder/sample_folder.h"
#include "support/big5_literal.h"
#include "uipics/siege_pictures.h"

namespace samplefolder {

// The castle warehouse's and the officer view's pictures under the sample skins, and a
// small officer data file in txt\Officer.dat (scrambled with the officer key).
bool WriteSiegeFiles(const TSampleContext& context, std::string* error) {
  if (!WriteSkinnedPictures(context, uipics::SiegePictures(), error)) return false;
  std::string text =
      "12083."_b5 + std::string("聖像"_b5) + "\r\n" + std::string("守護城堡的聖像"_b5) + "\r\n" +
      "20160." + std::string("守城器具"_b5) + "\r\n" + std::string("城門前的防禦器具"_b5) + "\r\n";
  for (char& ch : text) ch = static_cast<char>(static_cast<uint8_t>(ch) ^ kOfficerFileKey);
  return WriteSampleFile(context, "txt/Officer.dat", text, error);
}

}  // namespace samplefolder
