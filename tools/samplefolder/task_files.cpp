#include "datwriters/mark_writer.h"
#include "samplefolder/sample_folder.h"
#include "support/big5_literal.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {

// The task table, the tips window's two text files (Big5, CR LF), the task windows'
// pictures under the sample skins and the status icon row's pause mark (a picture of the
// default folder).
bool WriteTaskFiles(const TSampleContext& context, std::string* error) {
  const std::string topics = "001 如何走路\r\n003 任務視窗\r\n"_b5;
  const std::string texts =
      "001 在地圖上按一下滑鼠左鍵,\r\n002 人物就會走過去。\r\n"
      "003 按Ctrl+M打開任務視窗,\r\n004 可以看到任務的進度。\r\n"_b5;
  const std::vector<uipics::TNamedPicture> pictures = {
      {"form_taskview_1", 440, 340, uipics::TCut::Plain, 1, 0},
      {"icon_pass_1", 16, 16, uipics::TCut::Plain, 1, 0},
      {"icon_nopass_1", 16, 16, uipics::TCut::Plain, 1, 0},
      {"Form_onLineInfo_1", 469, 300, uipics::TCut::Plain, 1, 0},
      {"Form_DupEnterMsg", 265, 170, uipics::TCut::Plain, 1, 0},
  };
  return WriteSampleFile(context, "Data/Mark.Dat",
                         datwriters::MakeMarkDat(datwriters::SampleMarks()), error) &&
         WriteSampleFile(context, "txt/hotkeyt.txt", topics, error) &&
         WriteSampleFile(context, "txt/hotkeye.txt", texts, error) &&
         WriteSkinnedPictures(context, pictures, error) &&
         WriteSampleFile(context, "default/StopExp.bmp",
                         uipics::MakePlaceholderBmp({"StopExp", 31, 31, uipics::TCut::Plain, 1, 0}),
                         error);
}

}  // namespace samplefolder
