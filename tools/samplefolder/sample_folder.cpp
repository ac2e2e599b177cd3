#include "samplefolder/sample_folder.h"

#include <fstream>
#include <system_error>

#include "datwriters/sample_tables.h"
#include "picwriters/pic_writers.h"

namespace samplefolder {
namespace {

// Every part of the folder, in the order written. The toolkit's named pictures
// (menu\skins\default\) and its cursor files (cursor\) are written by writers of their own
// here; so are the map pack and the figures' files.
constexpr TSampleWriter kWriters[] = {
    WriteStartupFiles,
    WriteTableFiles,
};

}  // namespace

bool WriteSampleFile(const TSampleContext& context, std::string_view relative,
                     std::string_view bytes, std::string* error) {
  const std::filesystem::path file = context.folder / std::filesystem::path(relative);
  std::error_code made;
  std::filesystem::create_directories(file.parent_path(), made);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (out.good()) return true;
  if (error) *error = "cannot write " + file.string();
  return false;
}

bool WriteSampleFolder(const TSampleContext& context, std::string* error) {
  for (const TSampleWriter writer : kWriters) {
    if (!writer(context, error)) return false;
  }
  return true;
}

bool WriteTableFiles(const TSampleContext& context, std::string* error) {
  if (!datwriters::WriteSampleTables(context.folder)) {
    if (error) *error = "cannot write the data tables";
    return false;
  }
  const std::vector<picwriters::Member> icons = datwriters::SampleItemIcons();
  std::vector<std::string> names;
  for (const picwriters::Member& icon : icons)
    names.push_back(icon.name.substr(0, icon.name.rfind('.')));
  return WriteSampleFile(context, "pic/item.Bmg", picwriters::MakeArchive(icons), error) &&
         WriteSampleFile(context, "pic/item2.bls", picwriters::MakeListFile(names), error);
}

}  // namespace samplefolder
