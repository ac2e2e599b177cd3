// The program on the sample game folder, headless: the forms answered, the loader done,
// the login screen shows the background and the logo, and the login music plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Features.h"
#include "app/MessageFamilies.h"
#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "common/scoped_global.h"
#include "common/shared_sample_folder.h"
#include "common/temp_folder.h"
#include "datwriters/motion_writer.h"
#include "datwriters/sample_tables.h"
#include "fight/DZ_Fight.h"
#include "fight/RE_Skill.h"
#include "graphics/CY_WMG.h"
#include "graphics/se_BmpDecode.h"
#include "graphics/se_DrawNumber.h"
#include "graphics/se_MrgData.h"
#include "graphics/wb_jil.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/sdl/sdl_forms.h"
#include "road_program.h"
#include "samplefolder/sample_folder.h"
#include "shell/ClientMain.h"
#include "shell/CreationTable.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "world/AC_Npc.h"
#include "world/HL_Fireworks.h"
#include "world/se_CloudFloat.h"

namespace sample_game_test {

namespace {

// Runs the client headless through `RunClient` on a temporary folder and judges it by its exit
// code, its saved frame, its error log and the globals left behind. The options built here answer
// the forms and bound the run by a frame count. State that dies with the main form is sampled by a
// hook that the `setup` callback adds to the login-present phase, and is asserted after the run.
// The reference picture is composed separately from the folder's own files. The last two tests
// start no client: they check that the sample data's sound names lead to files.
TRunOptions Headless(const std::filesystem::path& frame, int frames, std::string answer = "") {
  TRunOptions options;
  options.headless = true;
  options.formsAnswered = true;
  options.runFrames = frames;
  options.saveFrame = frame;
  options.formAnswer = std::move(answer);
  return options;
}

// The login screen as it should look: the background picture, the logo keyed over its top
// right corner.
std::vector<uint16_t> ExpectedLoginScreen() {
  // Row by row in 16-bit pixels, so (x, y) is at y * 800 + x. It starts black, and whatever the
  // background does not cover stays 0.
  std::vector<uint16_t> screen(800 * 600, 0);
  TIJL_JpgToBmp background;
  EXPECT_TRUE(background.OpenFile("pic\\LogPic1.jpg"));
  // A picture larger than the screen is cropped to its top left part; the row copy below relies on
  // w and h staying within 800 by 600.
  const int w = std::min(background.Width(), 800);
  const int h = std::min(background.Height(), 600);
  const std::unique_ptr<uint16_t[]> pixels = background.DecodeBanded(TRect{0, 0, w, h}, 0);
  for (int y = 0; y < h; ++y) std::copy_n(&pixels[y * w], w, &screen[y * 800]);

  const auto archive = TSe_MrgData::Create("pic\\images.Bmg");
  std::string logo;
  EXPECT_TRUE(archive && archive->FindMember("Icon_LoginLogo_1", logo));
  TBmpInfo info;
  EXPECT_TRUE(ReadBmpInfo(logo, info));
  // The width is widened before the multiplication, so the product is computed in size_t.
  std::vector<uint16_t> logoPixels(static_cast<size_t>(info.width) * info.height);
  EXPECT_TRUE(DecodeBmp565(logo, 0, logoPixels.data(), info.width, info.height));
  for (int y = 0; y < info.height; ++y) {
    for (int x = 0; x < info.width; ++x) {
      const uint16_t p = logoPixels[static_cast<size_t>(y) * info.width + x];
      // Pixel value 0 is the transparent key and leaves the background showing. The logo ends at
      // the right edge: one 200 wide would fill columns 600 to 799, from row 0 down. It must fit
      // the screen, as nothing here clips it.
      if (p != 0) screen[y * 800 + 800 - info.width + x] = p;
    }
  }
  return screen;
}

// The values below are written by the hook during the run and read after it. The flags are
// overwritten each time the phase runs, so the last run of it counts, while `peak` keeps the
// loudest sample of them all.
TEST(SampleGame, TheLoginScreenShowsItsBackgroundAndLogoAndPlaysTheMusic) {
  testing_support::TempFolder folder(true);
  std::string error;
  ASSERT_TRUE(testing_support::WriteSharedSampleFolder(
      samplefolder::TSampleContext{folder.path(), {}, platform::kDefaultFormFont}, &error))
      << error;
  // Must stand before `RunClient`, which needs the features installed; its destructor empties the
  // lists even when an ASSERT leaves the test early.
  road_test::TProgramLists lists;
  bool ready = false;
  bool playing = false;
  bool spriteSets = false;
  bool strips = false;
  bool effects = false;
  int peak = 0;
  const TFormSetup setup = [&](TForm1& form) {
    // The hook is added on top of the program's normal setup, which a custom `setup` has to call
    // for itself.
    SetUpForm(form);
    form.Frame.Add(TFramePhase::kLoginPresent, [&] {
      ready = form.FormReady == 1;
      const Trole_show* npcs = RoleShow("001");
      // All parts must hold: the first set exists with its directory and counts, and the second
      // set is found too. The null check comes first because the set is missing if loading failed.
      spriteSets = npcs && npcs->HasDirectory() && npcs->HasCounts() && RoleShow("009_c01");
      // The folder's number and letter strips with their cells, the clouds and the fireworks.
      strips = NumberStrip(13).CellWidth == 26 && NumberStrip(13).CellHeight == 35 &&
               NumberStrip(2).CellHeight == 10 && WordStrip(1).CellHeight == 64 &&
               WordStrip(6).CellHeight == 55;
      effects = CloudManage != nullptr && FireworksManage != nullptr;
      playing = form.MediaPlayer1.Playing();
      // Room for 2048 frames of two samples each.
      std::vector<int16_t> out(2 * 2048);
      form.DXSound1->Mix(out.data(), 2048);
      // Widened to int, so that even -32768 has a positive magnitude, 32768.
      for (const int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
    });
  };
  const std::filesystem::path frame = folder.path() / "frame.bmp";
  // By the time this returns the form is destroyed, so the checks that follow can also see that
  // its globals were cleared.
  ASSERT_EQ(RunClient({"2", "0", "0"}, Headless(frame, 5), InstallMessageFamilies, setup), 0);
  EXPECT_TRUE(ready);
  EXPECT_TRUE(playing);
  EXPECT_TRUE(spriteSets) << "the loader made the sprite sets from the folder's jma\\";
  EXPECT_EQ(RoleShow("001"), nullptr) << "the form's destruction freed them";
  EXPECT_TRUE(strips);
  EXPECT_TRUE(effects);
  EXPECT_EQ(CloudManage, nullptr);
  EXPECT_EQ(FireworksManage, nullptr);
  // The threshold is well above silence on a 16-bit scale of 32767; a player that merely reports
  // itself as playing would not pass.
  EXPECT_GT(peak, 1000);
  // The server selection lies over the login background: its background picture and its
  // widgets keep inside its place; the rest is the background with its logo.
  const std::vector<uint16_t> expected = ExpectedLoginScreen();
  std::vector<uint16_t> shown(800 * 600);
  ASSERT_TRUE(DecodeBmp565(folder.Read("frame.bmp"), 0, shown.data(), 800, 600));
  // Left, top, right, bottom: a place 308 wide and 340 high, from (246, 130) to (554, 470).
  const TRect servers{246, 130, 246 + 308, 130 + 340};
  int differing = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      // The selection's own pixels are left out, since the reference picture holds only what lies
      // beneath it.
      if (PointInRectInclusive(TPoint{x, y}, servers)) continue;
      if (shown[y * 800 + x] != expected[y * 800 + x]) ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "the frame outside the server selection is not the login background";
  TIJL_JpgToBmp list;
  ASSERT_TRUE(list.OpenFile("menu\\skins\\white\\Form_ServerList_1.jpg"));
  const std::unique_ptr<uint16_t[]> listPixels = list.DecodeBanded(TRect{0, 0, 308, 340}, 0);
  // Screen point (248, 132) is (2, 2) inside the place at (246, 130), hence index 2 * 308 + 2 in a
  // picture 308 wide.
  EXPECT_EQ(shown[132 * 800 + 248], listPixels[2 * 308 + 2]) << "the server list's background";
  // Every data table of the folder loaded: no table's message box reached the error log
  // (the test gives no font files and no notice host, which are logged).
  std::string logged;
  // A run that logged nothing may leave no such folder, and iterating a missing one would throw.
  if (std::filesystem::exists(folder.path() / "ErrorLog")) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "ErrorLog")) {
      logged += folder.Read("ErrorLog/" + entry.path().filename().string());
    }
  }
  // The names are looked for in two forms, with the dot before the extension and with a space
  // after it. The search is case-sensitive.
  EXPECT_EQ(logged.find(".Dat"), std::string::npos) << logged;
  EXPECT_EQ(logged.find("Dat "), std::string::npos) << logged;
  EXPECT_EQ(logged.find(".jma"), std::string::npos) << logged;
}

// No sample folder is written here, so every data file is missing. `setup` adds only its hook and
// does not call `SetUpForm`.
TEST(SampleGame, WithoutDataTheClientStillStartsAndLogsWhatIsMissing) {
  testing_support::TempFolder folder(true);
  road_test::TProgramLists lists;
  bool ready = false;
  const TFormSetup setup = [&](TForm1& form) {
    form.Frame.Add(TFramePhase::kLoginPresent, [&] { ready = form.FormReady == 1; });
  };
  EXPECT_EQ(RunClient({"2", "0", "0"}, Headless({}, 2), InstallMessageFamilies, setup), 0);
  EXPECT_TRUE(ready);
  std::string logged;
  // No check that the folder exists: with the data missing there must be a log, and its absence
  // throws and fails the test.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "ErrorLog")) {
    logged += folder.Read("ErrorLog/" + entry.path().filename().string());
  }
  // The background: one line, and nothing drawn.
  const std::string background = "pic\\LogPic1.jpg";
  const size_t first = logged.find(background);
  EXPECT_NE(first, std::string::npos) << logged;
  // The search resumes one character past the first hit, so a second line naming the picture
  // fails. If there was no first hit, npos + 1 wraps to 0 and this search finds nothing either,
  // leaving just the check above to fail.
  EXPECT_EQ(logged.find(background, first + 1), std::string::npos) << logged;
  // The data tables' message boxes are in the log too.
  EXPECT_NE(logged.find("Item.Dat" + std::string("檔不存在"_b5)), std::string::npos) << logged;
}

// The answer "no" is given to the form shown at the start. `setup` receives the main form, so its
// flag staying false shows that the run never got that far; refusing still counts as a normal end
// with code 0.
TEST(SampleGame, NotAgreeingEndsTheProgramBeforeTheMainForm) {
  testing_support::TempFolder folder(true);
  bool created = false;
  const TFormSetup setup = [&](TForm1&) { created = true; };
  EXPECT_EQ(RunClient({"2", "0", "0"}, Headless({}, 2, "no"), InstallMessageFamilies, setup), 0);
  EXPECT_FALSE(created);
}

TEST(SampleGame, EverySoundTheSampleMotionsNameIsThere) {
  testing_support::TempFolder folder(true);
  std::string error;
  ASSERT_TRUE(testing_support::WriteSharedSampleFolder(
      samplefolder::TSampleContext{folder.path(), {}, platform::kDefaultFormFont}, &error))
      << error;
  // Gathered from the cues, the hit sounds and the cry sounds alike. Duplicates stay in and merely
  // repeat a check.
  std::vector<int> named;
  for (const CH_TMotionInfo_RunTime& r : datwriters::SampleMotions()) {
    for (const TMotionSoundCue& cue : r.SoundCues) named.push_back(cue.Sound);
    for (const auto& row : r.HitSounds) named.insert(named.end(), row.begin(), row.end());
    for (const auto& row : r.CrySounds) named.insert(named.end(), row.begin(), row.end());
  }
  // Without this an empty motion table would pass the loop below unchecked.
  ASSERT_FALSE(named.empty());
  for (const int number : named) {
    // Multiples of 10000, 0 among them, are not looked up: 20000 is skipped, 20013 is checked.
    if (number % 10000 == 0) continue;
    EXPECT_FALSE(SebSoundFile(number).empty()) << number;
  }
}

}  // namespace

TEST(SampleGame, TheCriesOfTheSampleFightersAreInTheVoicePackAndFolder) {
  testing_support::TempFolder folder(true);
  std::string error;
  ASSERT_TRUE(samplefolder::WriteCryFiles(
      samplefolder::TSampleContext{folder.path(), {}, platform::kDefaultFormFont}, &error))
      << error;
  const std::filesystem::path file = folder.path() / "Data" / "odd.dat";
  // Opened before the pack is made and so destroyed after it; the stream outlives its reader.
  std::ifstream in(file, std::ios::binary);
  const std::unique_ptr<TCY_WmgData> pack =
      TCY_WmgData::FromStream(in, std::filesystem::file_size(file), "odd.dat", &error);
  ASSERT_TRUE(pack) << error;
  TFNpc npcs;
  npcs.Load(datwriters::MakeNpcDat(datwriters::SampleNpcs()));
  // Declared after `npcs`, so the global stops pointing at the local table before that table is
  // destroyed.
  testing_support::ScopedGlobal<TFNpc*> npcTable(FNpc, &npcs);
  // The sample bodies in both looks, and the wolf by its voice number.
  std::vector<std::unique_ptr<TFightHum>> speakers;
  // Body 1 comes in look 0 alone, bodies 2 to 4 in looks 0 and 1: seven speakers, eight with the
  // wolf.
  for (const auto& [body, look] :
       {std::pair{1, 0}, std::pair{2, 0}, std::pair{2, 1}, std::pair{3, 0}, std::pair{3, 1},
        std::pair{4, 0}, std::pair{4, 1}}) {
    // The reference stays valid as the vector grows, because the figure lives on the heap and only
    // its pointer moves.
    TFightHum& player = *speakers.emplace_back(std::make_unique<TFightHum>(1));
    player.Kind = 1;
    player.BodyType = static_cast<uint8_t>(body);
    player.BodyLook = static_cast<uint16_t>(look);
  }
  TFightHum& wolf = *speakers.emplace_back(std::make_unique<TFightHum>(9));
  wolf.Kind = 6;
  wolf.Id = 12001;
  for (const std::unique_ptr<TFightHum>& each : speakers) {
    const TFightHum& speaker = *each;
    // These seven cries must be in the pack, the two further down as loose files in the voice
    // folder. An empty name stops the test, while a missing file is reported and the loop goes on,
    // so one run lists every gap.
    for (const char* suffix : {"_bt11", "_bt13", "_bt21", "_bt33", "_bt41", "_bt63", "_bt82"}) {
      const std::string name = CryName(speaker, suffix, true);
      ASSERT_FALSE(name.empty()) << int(speaker.BodyType);
      EXPECT_TRUE(pack->HasFile(name + ".ogg")) << name;
    }
    for (const char* suffix : {"_bt01", "_bt52"}) {
      const std::string name = CryName(speaker, suffix, true);
      EXPECT_TRUE(std::filesystem::exists(folder.path() / "voice" / (name + ".ogg"))) << name;
    }
  }
}

}  // namespace sample_game_test
