#pragma once
// The writer of the title file data\PlayerTitleData.txt and the sample folder's titles.
#include <cstdint>
#include <string>
#include <vector>

namespace datwriters {

struct TTitleLine {
  uint8_t Number = 0;
  bool Picture = false;  // drawn as the picture "Title_<n>"
  std::string Text;      // Big5
};

// One line a title ("12, pic, Title_12"), after a comment line naming the file.
std::string MakeTitleFile(const std::vector<TTitleLine>& titles);

// The sample titles: 1 "勇者", 2 "晨星會長" and the picture title 12.
inline constexpr uint8_t kSamplePictureTitle = 12;
std::vector<TTitleLine> SampleTitles();

}  // namespace datwriters
