/*
 * Turns title records into CRLF text lines in the order given, copying each title's text in
 * unescaped, and supplies three samples, the last of which carries a trailing "//" remark inside
 * its text.
 */
#include "datwriters/title_writer.h"

#include "support/big5_literal.h"

namespace datwriters {

std::string MakeTitleFile(const std::vector<TTitleLine>& titles) {
  std::string file = "// PlayerTitleData: number, pic or text, the title\r\n";
  for (const TTitleLine& t : titles)
    file += std::to_string(t.Number) + ", " + (t.Picture ? "pic" : "text") + ", " + t.Text + "\r\n";
  return file;
}

std::vector<TTitleLine> SampleTitles() {
  return {{1, false, "勇者"_b5},
          {2, false, "晨星會長"_b5},
          {kSamplePictureTitle, true, "Title_12 // a placeholder picture"}};
}

}  // namespace datwriters
