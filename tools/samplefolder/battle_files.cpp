// The battle's files: the skill motion table of the sample casts.
#include <string>

#include "datwriters/motion_writer.h"
#include "samplefolder/sample_folder.h"

namespace samplefolder {

bool WriteBattleFiles(const TSampleContext& context, std::string* error) {
  if (!datwriters::WriteSampleMotions(context.folder)) {
    if (error) *error = "cannot write Data/SkillData.MBTM";
    return false;
  }
  return true;
}

}  // namespace samplefolder
