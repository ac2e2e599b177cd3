#include "datwriters/title_writer.h"
#include "samplefolder/sample_folder.h"
#include "uipics/ranking_pictures.h"

namespace samplefolder {

// The title window's and the contest ranking window's pictures under the sample skins, and
// the sample titles in data\PlayerTitleData.txt.
bool WriteRankingFiles(const TSampleContext& context, std::string* error) {
  if (!WriteSkinnedPictures(context, uipics::RankingPictures(), error)) return false;
  return WriteSampleFile(context, "data/PlayerTitleData.txt",
                         datwriters::MakeTitleFile(datwriters::SampleTitles()), error);
}

}  // namespace samplefolder
