// The role games' placeholders: the three JPEG backgrounds in a picture archive the loader
// lists, the scenery, the sleeping child, the eight animals of two frames, the hammer of
// three, the hit flash of five 100 x 100 frames, the memory game's board, circle and marks,
// the status row's labels and digits among the skin pictures, the heart and the charge
// picture as loose pictures in "pic\", and the games' music and sounds.
#include <cstdint>
#include <string>
#include <vector>

#include "picwriters/pic_writers.h"
#include "picwriters/placeholder_art.h"
#include "samplefolder/sample_folder.h"
#include "soundwriters/sound_writers.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {

namespace {

// Paints a 900 x 800 picture in the sky colour and covers the lower part with ground, from y 500
// down to the bottom edge (500 + 300 = 800). The name is drawn into the sky so that each
// background can be told apart on screen.
std::string RoleBackground(const char* name, uint32_t sky, uint32_t ground) {
  picwriters::PlaceholderArt art(900, 800, sky);
  art.Fill(0, 500, 900, 300, ground);
  art.Label(330, 60, name, 0xFFFFFF, 3);
  return art.Jpeg();
}

// The ellipse touches all four edges, so only the corners keep the black the picture starts with.
// The label sits just above the middle: a height of 120 puts it at y 57, and a height of 25 puts
// it at y 9, since the division drops the half.
std::string RoleLoosePicture(int width, int height, uint32_t rgb, const char* label) {
  picwriters::PlaceholderArt art(width, height, 0x000000);
  art.Ellipse(0, 0, width, height, rgb);
  art.Label(2, height / 2 - 3, label, 0xFFFFFF);
  return art.Bmp();
}

// A short tone that fades.
std::string RoleSound(double hz, uint32_t length) {
  // One channel here has to match the one channel given to MakePcmWave below.
  std::vector<int16_t> samples =
      soundwriters::Sine(1, kSampleMusicRate, static_cast<int32_t>(length), hz);
  // The gain falls in a straight line from 1 towards 0: with 2000 samples, index 1000 is halved
  // and the last one keeps 1/2000 of its value. The factor never exceeds 1, so the result still
  // fits 16 bits, and an empty vector skips the loop and with it the division.
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(samples[i] * (1.0 - double(i) / samples.size()));
  return soundwriters::MakePcmWave(1, kSampleMusicRate, 16, samples);
}

}  // namespace

// Prepares the backgrounds and the skin list in memory, then writes everything in one && chain:
// archive, skin pictures, loose pictures, music, sounds. The first failure returns false, and what
// was written before it stays.
bool WriteRoleGameFiles(const TSampleContext& context, std::string* error) {
  // Each label repeats its member name without the extension, so a renamed member needs both
  // strings changed.
  const std::vector<picwriters::Member> backgrounds = {
      {"59102.jpg", RoleBackground("59102", 0x28306A, 0x3A7A3A)},
      {"59082.jpg", RoleBackground("59082", 0x5A3A28, 0x6A5A3A)},
      {"59092.jpg", RoleBackground("59092", 0x3A6A9A, 0x4A8A3A)},
  };
  // Frames are stacked, so the height is the frame height times the count: 450 / 3 gives the
  // hammer 150 a frame, and 160 / 2 gives Sleepbabo 80. The list is not const because the loop
  // below still adds to it.
  std::vector<uipics::TNamedPicture> skin = {
      {"59087", 900, 420, uipics::TCut::Plain, 1, 0},
      {"59090", 900, 200, uipics::TCut::Plain, 1, 0},
      {"59091", 900, 300, uipics::TCut::Plain, 1, 0},
      {"59093", 900, 370, uipics::TCut::Plain, 1, 0},
      {"SheepGameBG_2", 400, 300, uipics::TCut::Plain, 1, 0},
      {"Sleepbabo", 120, 160, uipics::TCut::Frames, 2, 0},
      {"Hammer_1", 150, 450, uipics::TCut::Frames, 3, 0},
      {"S10151", 100, 500, uipics::TCut::Frames, 5, 0},
      {"sheepDreamLife", 66, 62, uipics::TCut::Plain, 1, 0},
      {"sheepDreamLife_2", 66, 62, uipics::TCut::Plain, 1, 0},
      {"CJ_BG1", 400, 300, uipics::TCut::Plain, 1, 0},
      {"little_circle", 38, 37, uipics::TCut::Plain, 1, 0},
      {"MiniGame_Score_1", 100, 30, uipics::TCut::Plain, 1, 0},
      {"MiniGame_Time_1", 100, 30, uipics::TCut::Plain, 1, 0},
      {"MiniGame_Life_1", 60, 30, uipics::TCut::Plain, 1, 0},
      {"icon_heart", 30, 25, uipics::TCut::Plain, 1, 0},
      {"Icon_O_1", 100, 100, uipics::TCut::Plain, 1, 0},
      {"Icon_X_1", 100, 100, uipics::TCut::Plain, 1, 0},
      {"sight", 28, 28, uipics::TCut::Plain, 1, 0},
  };
  // The numbers run from 2 to 9, both included, giving SheepDream_2 to SheepDream_9; each height
  // of 200 holds two frames of 100.
  for (int i = 2; i <= 9; ++i)
    skin.push_back({"SheepDream_" + std::to_string(i), 140, 200, uipics::TCut::Frames, 2, 0});
  // Evaluated left to right, so no later file is tried once one has failed.
  return WriteSampleFile(context, "pic/jpeg.Jmg", picwriters::MakeArchive(backgrounds), error) &&
         WriteSkinnedPictures(context, skin, error) &&
         WriteSampleFile(context, "pic/icon_heart.bmp", RoleLoosePicture(30, 25, 0xE02040, ""),
                         error) &&
         WriteSampleFile(context, "pic/animAtt.bmp",
                         RoleLoosePicture(200, 120, 0xC02020, "ANIMATT"), error) &&
         WriteSampleFile(context, "sound/BGM0015.wav",
                         soundwriters::MakePcmWave(
                             2, kSampleMusicRate, 16,
                             Tune({523.3, 659.3, 784.0, 659.3, 523.3, 0, 392.0, 0}, 3000, 2)),
                         error) &&
         WriteSampleFile(context, "sound/SEB0027.wav", RoleSound(330.0, 2500), error) &&
         WriteSampleFile(context, "sound/SEB0057.wav", RoleSound(180.0, 2000), error) &&
         WriteSampleFile(context, "sound/SEB0156.wav", RoleSound(150.0, 3000), error) &&
         WriteSampleFile(context, "sound/SEB0173.wav", RoleSound(260.0, 3000), error) &&
         WriteSampleFile(context, "sound/wav0145.wav", RoleSound(880.0, 1500), error) &&
         WriteSampleFile(context, "sound/wav1607.wav", RoleSound(140.0, 4000), error);
}

}  // namespace samplefolder
