#pragma once
// The sample game folder: a small but complete program folder made by the tools/ writers,
// for the demo and the end-to-end tests. Each part of the client that reads files adds its
// writer to the list in sample_folder.cpp (one line).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "picwriters/pic_writers.h"

namespace uipics {
struct TNamedPicture;
}

namespace samplefolder {

struct TSampleContext {
  std::filesystem::path folder;     // the program folder being made
  std::filesystem::path fontFiles;  // the rendered bitmap font files; empty: none copied
  std::filesystem::path labelFont;  // the TrueType font the pictures' labels are drawn with
};

// Writes one file of the folder (relative path with '/'), making its folders; false with a
// reason when it cannot.
bool WriteSampleFile(const TSampleContext& context, std::string_view relative,
                     std::string_view bytes, std::string* error);

// A writer of some of the folder's files.
using TSampleWriter = bool (*)(const TSampleContext& context, std::string* error);

// Runs every writer of the list; false with the first failure's reason.
bool WriteSampleFolder(const TSampleContext& context, std::string* error);

// Pictures as 0xRRGGBB rows, top to bottom.
struct TRgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A picture of one colour with a darker frame.
TRgbPicture PlainPicture(int width, int height, uint32_t colour);
// The colour the game's pictures leave out when drawn (pure green).
inline constexpr uint32_t kTransparent = 0x00FF00;

// Draws UTF-8 `text` with the label font at `pixels` height, its top-left at (x, y);
// without the font nothing is drawn. The width the text took. `crisp` draws every pixel
// whole or not at all, as on a picture whose background is left out.
int DrawLabel(const TSampleContext& context, TRgbPicture& picture, std::string_view text,
              int pixels, int x, int y, uint32_t colour, bool crisp = false);
// A placeholder: the picture's name in its middle, on a plain picture.
TRgbPicture LabelledPicture(const TSampleContext& context, std::string_view name, int width,
                            int height, uint32_t colour);

// The writers of the start-up's files: agreement texts, the login background, the
// loading-screen pictures and the login logo, the font files, the login music.
bool WriteStartupFiles(const TSampleContext& context, std::string* error);
// SERVER.INI, the click sound, the login windows' backgrounds and pictures.
bool WriteLoginFiles(const TSampleContext& context, std::string* error);
// The sample data tables and their item icons.
bool WriteTableFiles(const TSampleContext& context, std::string* error);
// The stat formula table and the placeholders of the figures' pictures.
bool WriteFigureFiles(const TSampleContext& context, std::string* error);
// The map pack, the ground objects and their pictures.
bool WriteMapFiles(const TSampleContext& context, std::string* error);
// The cut-scene sound table.
bool WriteSoundTableFile(const TSampleContext& context, std::string* error);
// The toolkit's named pictures (menu\skins\default\) and the cursor files (cursor\).
bool WriteToolkitFiles(const TSampleContext& context, std::string* error);
// The event archive and the talk table.
bool WriteEventFiles(const TSampleContext& context, std::string* error);
// The role sprite sets under jma\ and the figures' shadows.
bool WriteSpriteFiles(const TSampleContext& context, std::string* error);
// The message boxes', prompt's, menus' and skin windows' pictures and the sample skins.
bool WriteBoxFiles(const TSampleContext& context, std::string* error);
// Placeholder pictures under the default skin and tinted under the white and blue ones.
bool WriteSkinnedPictures(const TSampleContext& context,
                          const std::vector<uipics::TNamedPicture>& pictures, std::string* error);
// The count box's pictures under the sample skins.
bool WriteCountBoxFiles(const TSampleContext& context, std::string* error);
// The map views' pictures under the sample skins.
bool WriteMapViewFiles(const TSampleContext& context, std::string* error);
bool WriteVehicleFiles(const TSampleContext& context, std::string* error);
bool WriteHomeStoreFiles(const TSampleContext& context, std::string* error);
// The home's selling windows' pictures under the sample skins.
bool WriteHomeStallFiles(const TSampleContext& context, std::string* error);
// The household windows' pictures under the sample skins.
bool WriteHouseholdFiles(const TSampleContext& context, std::string* error);
// The furniture painter's grid picture (Pic\Grid.bmp).
bool WriteHomeCoverFiles(const TSampleContext& context, std::string* error);
// The trade safety lock windows' pictures under the sample skins.
bool WriteTradeLockFiles(const TSampleContext& context, std::string* error);
// The character service windows' pictures under the sample skins.
bool WriteServiceFiles(const TSampleContext& context, std::string* error);
// The organisation main window's pictures, the labelled emblem templates and sample 1.
bool WriteOrganFiles(const TSampleContext& context, std::string* error);
// The title and contest ranking windows' pictures and the sample titles.
bool WriteRankingFiles(const TSampleContext& context, std::string* error);
// The castle warehouse's and the officer view's pictures and the officer data file.
bool WriteSiegeFiles(const TSampleContext& context, std::string* error);
// The PK arena's and the cooperative battles' window pictures.
bool WriteArenaFiles(const TSampleContext& context, std::string* error);
// The player trade windows' pictures under the sample skins.
bool WriteTradeFiles(const TSampleContext& context, std::string* error);
// The money services' pictures under the sample skins and the cash machine's fee strip.
bool WriteMoneyFiles(const TSampleContext& context, std::string* error);
// The paid storage services' pictures under the sample skins.
bool WriteStorageFiles(const TSampleContext& context, std::string* error);
// The paid services' pictures under the sample skins and the gift card cache Data\Gec.Dat.
bool WritePaidFiles(const TSampleContext& context, std::string* error);
// The item mall's windows.
bool WriteMallFiles(const TSampleContext& context, std::string* error);
// The friends, block list, blacklist and charm magnet windows' pictures and the blacklist's
// chime.
bool WriteFriendFiles(const TSampleContext& context, std::string* error);
// The marriage windows' and the love flower's pictures and the two wedding tunes.
bool WriteMarriageFiles(const TSampleContext& context, std::string* error);
// The emote window's action strips, bar and phrase buttons, star signs and heart, and the
// chat line's copy pop-up.
bool WriteEmoteFiles(const TSampleContext& context, std::string* error);
// The organisation pages', the notice boards' and the rights windows' pictures.
bool WriteOrgPageFiles(const TSampleContext& context, std::string* error);
// The task table, the tip files and the task windows' pictures.
bool WriteTaskFiles(const TSampleContext& context, std::string* error);
// The activity schedule's and the lottery's pictures.
bool WriteMissionFiles(const TSampleContext& context, std::string* error);
// The team panel's skin, buttons and row pictures.
bool WriteTeamPanelFiles(const TSampleContext& context, std::string* error);
// The pet inn, pet cage and pet status windows' pictures under the sample skins.
bool WritePetFiles(const TSampleContext& context, std::string* error);
// The ground money, the sparkle, the stall sign and the warehouse windows.
bool WriteGroundFiles(const TSampleContext& context, std::string* error);
// The compound, making and equipment service windows' pictures and the cauldron strip.
bool WriteCompoundFiles(const TSampleContext& context, std::string* error);

// The number and letter strips, the clouds, the light and burst strips (one picture
// archive) and the burst sounds.
bool WriteEffectFiles(const TSampleContext& context, std::string* error);
// The pictures of that archive that the client looks up by name, for the list files.
std::vector<std::string> EffectPictureNames();

// The character screens' pictures, portrait sprite sets and role voices.
bool WriteRoleScreenFiles(const TSampleContext& context, std::string* error);
// The scene effects' picture strips (their names are in the list files).
bool WriteSceneEffectFiles(const TSampleContext& context, std::string* error);

// The fight's battle musics; its two pictures go into the effect archive.
bool WriteFightFiles(const TSampleContext& context, std::string* error);
std::vector<picwriters::Member> FightPictures();
std::vector<std::string> FightPictureNames();
// The figures' emotion, bubble, light and waiting placeholders, for the same archive.
std::vector<picwriters::Member> FigureEffectPictures();
std::vector<std::string> FigureEffectPictureNames();

// The treasure light "S10061" of the timed event, in SkillLight\.
bool WriteEventLightFiles(const TSampleContext& context, std::string* error);
// The battle: the skill motion table, the battle grounds and the target panel's pictures.
bool WriteBattleFiles(const TSampleContext& context, std::string* error);
// The battle pictures looked up by name (the class icons and "Okey3"), which the lists name.
std::vector<std::string> BattlePictureNames();

// The music and sounds of the sample town: its tune and the brook heard at the entry.
bool WriteTownSoundFiles(const TSampleContext& context, std::string* error);
// The storyteller's film and its picture strip.
bool WriteFilmFiles(const TSampleContext& context, std::string* error);

// The music centre's tracks, the MP3 player's files and play list, the two windows' pictures.
bool WriteMusicFiles(const TSampleContext& context, std::string* error);
// The character window's and the item cells' pictures.
bool WriteItemWindowFiles(const TSampleContext& context, std::string* error);
bool WriteCommandBarFiles(const TSampleContext& context, std::string* error);
bool WriteStatusBarFiles(const TSampleContext& context, std::string* error);
// The chat window's and the input bar's pictures.
bool WriteChatFiles(const TSampleContext& context, std::string* error);
// Data\AdjustRidePetPos.txt with the sample pet's mount.
bool WriteRideFiles(const TSampleContext& context, std::string* error);
// The main screen's button bars' pictures.
bool WriteButtonBarFiles(const TSampleContext& context, std::string* error);
// The fighters' cries: Data\odd.dat and the kill and death cries under voice\.
bool WriteCryFiles(const TSampleContext& context, std::string* error);
// The star sky's constellations, sky, rising light and role pictures; the note book's skin.
bool WriteStarFiles(const TSampleContext& context, std::string* error);
// The skill window's, the status window's and the camp window's pictures.
bool WriteSkillWindowFiles(const TSampleContext& context, std::string* error);
// The GPS window's and the vehicle teleporter's pictures.
bool WriteGpsFiles(const TSampleContext& context, std::string* error);
// The catch-doll machine's backgrounds and the prize machines' play music.
bool WriteMiniGameFiles(const TSampleContext& context, std::string* error);
// The arcade games' (throw, hit-mouse, pumpkin, lucky catch) pictures, music and sounds.
const std::vector<uipics::TNamedPicture>& ArcadeSkinPictures();
bool WriteArcadeFiles(const TSampleContext& context, std::string* error);
// The role games' backgrounds, strips, loose pictures, music and sounds.
bool WriteRoleGameFiles(const TSampleContext& context, std::string* error);
// Five in a row's hall and board, its pieces and the quiz events' pictures.
bool WriteGobangFiles(const TSampleContext& context, std::string* error);
// The gambling tables' pictures.
bool WriteTableGameFiles(const TSampleContext& context, std::string* error);

// The rate of the sample folder's music.
inline constexpr uint32_t kSampleMusicRate = 22050;
// A tune of `notes` (Hz, 0 a rest), each `beat` frames at the music rate, with soft edges.
std::vector<int16_t> Tune(const std::vector<double>& notes, int beat, uint16_t channels);

// The agreement data file of `lines` with `key` (the format the client reads).
std::string MakeAgreementFile(const std::vector<std::string>& lines, uint8_t key);

}  // namespace samplefolder
