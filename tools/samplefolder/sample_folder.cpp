/*
 * Fills a sample folder by running a fixed table of writer functions one after another until one
 * fails. Each writer gets the same context, whose folder is the root of all paths, and reports
 * failure by returning false with a message in error. The writers here either build bytes in
 * memory and pass them to WriteSampleFile, or hand the folder to a library that writes its own
 * files. In the second case a plain false from the library is turned into a message here, except
 * for the toolkit, which fills in error itself.
 */
#include "samplefolder/sample_folder.h"

#include <fstream>
#include <system_error>

#include "datwriters/formula_writer.h"
#include "datwriters/sample_tables.h"
#include "effectwriters/effect_pictures.h"
#include "eventwriters/event_writers.h"
#include "mapwriters/sample_maps.h"
#include "picwriters/pic_writers.h"
#include "soundwriters/sound_writers.h"
#include "spritewriters/sprite_writers.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {
namespace {

// Every part of the folder, in the order written. The toolkit's named pictures
// (menu\skins\default\) and its cursor files (cursor\) are written by writers of their own
// here; so are the map pack and the figures' files.
constexpr TSampleWriter kWriters[] = {
    WriteStartupFiles,     WriteTableFiles,      WriteFigureFiles,      WriteMapFiles,
    WriteSoundTableFile,   WriteToolkitFiles,    WriteEventFiles,       WriteSpriteFiles,
    WriteBoxFiles,         WriteLoginFiles,      WriteRoleScreenFiles,  WriteEffectFiles,
    WriteSceneEffectFiles, WriteTownSoundFiles,  WriteFightFiles,       WriteEventLightFiles,
    WriteFilmFiles,        WriteBattleFiles,     WriteMusicFiles,       WriteItemWindowFiles,
    WriteCountBoxFiles,    WriteChatFiles,       WriteRideFiles,        WriteButtonBarFiles,
    WriteTaskFiles,        WriteMissionFiles,    WritePetFiles,         WriteGroundFiles,
    WriteTradeLockFiles,   WriteCommandBarFiles, WriteCompoundFiles,    WriteCryFiles,
    WriteStatusBarFiles,   WriteStarFiles,       WriteSkillWindowFiles, WriteMapViewFiles,
    WriteGpsFiles,         WriteVehicleFiles,    WriteOrganFiles,       WriteTradeFiles,
    WriteServiceFiles,     WriteMiniGameFiles,   WriteFriendFiles,      WriteRankingFiles,
    WriteMoneyFiles,       WriteRoleGameFiles,   WriteMallFiles,        WriteHomeStoreFiles,
    WriteTeamPanelFiles,   WriteMarriageFiles,   WriteSiegeFiles,       WriteEmoteFiles,
    WriteHomeStallFiles,   WriteGobangFiles,     WriteOrgPageFiles,     WriteTableGameFiles,
    WriteArenaFiles,       WriteStorageFiles,    WriteHouseholdFiles,   WritePaidFiles,
    WriteHomeCoverFiles,   WriteArcadeFiles,
};

}  // namespace

// Takes a path relative to the context's folder, creates the directories it needs and replaces any
// file already there. The bytes go out with their length, so zero bytes inside them are kept. A
// null error is allowed and only loses the message.
bool WriteSampleFile(const TSampleContext& context, std::string_view relative,
                     std::string_view bytes, std::string* error) {
  // The error code keeps create_directories from throwing. It is not looked at, because a
  // directory that could not be made shows itself when the file below fails to open.
  std::error_code made;
  std::filesystem::create_directories(
      (context.folder / std::filesystem::path(relative)).parent_path(), made);
  // The stream opens the path CaseFoldedFile returns, which is also the one named in the error
  // message.
  const std::filesystem::path file =
      uipics::CaseFoldedFile(context.folder / std::filesystem::path(relative));
  // Binary mode keeps line ends and picture data unchanged on Windows; trunc drops the old
  // contents, so a shorter file leaves no old tail.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open already puts the stream in a failed state and makes the write do nothing, so
  // this one check covers both.
  if (out.good()) return true;
  if (error) *error = "cannot write " + file.string();
  return false;
}

// Stops at the first writer that fails, so error still holds that writer's message. Nothing is
// undone, and a later writer that names an earlier one's path replaces that file.
bool WriteSampleFolder(const TSampleContext& context, std::string* error) {
  for (const TSampleWriter writer : kWriters) {
    if (!writer(context, error)) return false;
  }
  return true;
}

// The data tables come first; the item icons are then written twice over, as an archive and as a
// list of their names in the same order.
bool WriteTableFiles(const TSampleContext& context, std::string* error) {
  if (!datwriters::WriteSampleTables(context.folder)) {
    if (error) *error = "cannot write the data tables";
    return false;
  }
  const std::vector<picwriters::Member> icons = datwriters::SampleItemIcons();
  std::vector<std::string> names;
  // The list holds names without their extension: "a.b.bmp" becomes "a.b". A name with no dot is
  // kept whole, since rfind then gives npos and substr takes everything.
  for (const picwriters::Member& icon : icons)
    names.push_back(icon.name.substr(0, icon.name.rfind('.')));
  return WriteSampleFile(context, "pic/item.Bmg", picwriters::MakeArchive(icons), error) &&
         WriteSampleFile(context, "pic/item2.bls", picwriters::MakeListFile(names), error);
}

bool WriteEventFiles(const TSampleContext& context, std::string* error) {
  if (eventwriters::WriteSampleEvents(context.folder)) return true;
  if (error) *error = "cannot write Data/Eve.Emg and Data/Talk.Dat";
  return false;
}

}  // namespace samplefolder

namespace samplefolder {

// Writes the formula file, then draws one labelled picture per entry and packs them all into a
// single archive, so no picture is written on its own.
bool WriteFigureFiles(const TSampleContext& context, std::string* error) {
  if (!datwriters::WriteSampleFormula(context.folder)) {
    if (error) *error = "cannot write Data/Formula.Dat";
    return false;
  }
  std::vector<picwriters::Member> pictures;
  for (const datwriters::TPlaceholderPicture& picture : datwriters::SampleFigurePictures()) {
    const TRgbPicture labelled =
        LabelledPicture(context, picture.Name, picture.Width, picture.Height, 0x506070);
    // The entry's name has no extension, so it is added for the archive member, while the label
    // shows the bare name.
    pictures.push_back({picture.Name + ".bmp",
                        picwriters::MakeBmp24(labelled.width, labelled.height, labelled.pixels)});
  }
  return WriteSampleFile(context, "pic/images_1.Bmg", picwriters::MakeArchive(pictures), error);
}

}  // namespace samplefolder

namespace samplefolder {

bool WriteMapFiles(const TSampleContext& context, std::string* error) {
  if (mapwriters::WriteSampleMaps(context.folder)) return true;
  if (error) *error = "cannot write the sample maps";
  return false;
}

}  // namespace samplefolder

namespace samplefolder {

bool WriteSoundTableFile(const TSampleContext& context, std::string* error) {
  if (soundwriters::WriteSampleSoundTable(context.folder)) return true;
  if (error) *error = "cannot write sound/soundtabel.txt";
  return false;
}

}  // namespace samplefolder

namespace samplefolder {

// Cursors are written only once the pictures have succeeded; both calls get error directly, so no
// message is made here.
bool WriteToolkitFiles(const TSampleContext& context, std::string* error) {
  return uipics::WriteSampleToolkitPictures(context.folder, error) &&
         uipics::WriteSampleCursors(context.folder, error);
}

}  // namespace samplefolder

namespace samplefolder {

bool WriteSpriteFiles(const TSampleContext& context, std::string* error) {
  if (spritewriters::WriteSampleSets(context.folder)) return true;
  if (error) *error = "cannot write the sprite sets";
  return false;
}

}  // namespace samplefolder

namespace samplefolder {

// The archive's path comes from effectwriters and is taken relative to the folder, like any other
// path given to WriteSampleFile.
bool WriteSceneEffectFiles(const TSampleContext& context, std::string* error) {
  return WriteSampleFile(context, effectwriters::kEffectArchive,
                         picwriters::MakeArchive(effectwriters::SampleEffectPictures()), error);
}

}  // namespace samplefolder
