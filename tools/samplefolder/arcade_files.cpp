// The arcade games' placeholders: the power bar, the lights of a hit and a landing, the
// hit-mouse game's hole, animals, struck animals and bombs (strips of five frames; the
// rabbit's as loose pictures in "pic\", where the game looks for them last), the strike and
// burst lights, the pumpkin game's backgrounds, bomb and ghost, the lucky catch's prize, bomb
// (two frames), flash and overlays among the skin pictures or in "pic\" as the games load
// them, and the games' music and sounds. The hit-mouse board and the lucky catch's background
// are JPEG pictures of the mini-games' archive (minigame_files.cpp); the hearts, the status
// row's labels and the pumpkin's stand-in "GdMoney2" are other features' pictures.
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

using uipics::TCut;

// A loose picture of stacked frames: an ellipse on the transparent black in each, labelled.
std::string ArcadeLooseStrip(int width, int frameHeight, int frames, uint32_t rgb,
                             const char* label) {
  picwriters::PlaceholderArt art(width, frameHeight * frames, 0x000000);
  for (int i = 0; i < frames; ++i) {
    art.Ellipse(0, i * frameHeight, width, frameHeight, rgb + 0x0C0C0C * static_cast<uint32_t>(i));
    art.Label(2, i * frameHeight + frameHeight / 2 - 3, label, 0xFFFFFF);
  }
  return art.Bmp();
}

std::string ArcadeSound(double hz, uint32_t length) {
  std::vector<int16_t> samples =
      soundwriters::Sine(1, kSampleMusicRate, static_cast<int32_t>(length), hz);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(samples[i] * (1.0 - double(i) / samples.size()));
  return soundwriters::MakePcmWave(1, kSampleMusicRate, 16, samples);
}

}  // namespace

const std::vector<uipics::TNamedPicture>& ArcadeSkinPictures() {
  static const std::vector<uipics::TNamedPicture> pictures = {
      // The throw game: the power bar and the lights of a hit and a landing.
      {"Str_Bar", 12, 30, TCut::Plain, 1, 0},
      {"S10203", 60, 300, TCut::Frames, 5, 0},
      {"S10004", 80, 400, TCut::Frames, 5, 0},
      // The hit-mouse game: the hole, the mouse's and the turtle's strips, the lights.
      {"Hole", 100, 100, TCut::Plain, 1, 0},
      {"Mouse_1", 70, 450, TCut::Frames, 5, 0},
      {"Mouse_2", 70, 450, TCut::Frames, 5, 0},
      {"Bomb_1", 40, 300, TCut::Frames, 5, 0},
      {"HiTurtle_1", 72, 450, TCut::Frames, 5, 0},
      {"HiTurtle_2", 72, 450, TCut::Frames, 5, 0},
      {"TurtleBomb", 40, 300, TCut::Frames, 5, 0},
      {"Bomb_2", 100, 500, TCut::Frames, 5, 0},
      {"S10416", 80, 400, TCut::Frames, 5, 0},
      // The pumpkin game's two backgrounds, drawn at (-500, -45) and (-337, 259): as large as the
      // screen they cover.
      {"59028", 1300, 645, TCut::Plain, 1, 0},
      {"59027", 1137, 341, TCut::Plain, 1, 0},
      // The lucky catch: the bomb of two frames, the prize, the flash, the two overlays.
      {"S10816L", 40, 80, TCut::Frames, 2, 0},
      {"2302", 40, 40, TCut::Plain, 1, 0},
      {"S10152", 80, 400, TCut::Frames, 5, 0},
      {"59016", 800, 100, TCut::Plain, 1, 0},
      {"59083", 800, 180, TCut::Plain, 1, 0},
  };
  return pictures;
}

bool WriteArcadeFiles(const TSampleContext& context, std::string* error) {
  return WriteSkinnedPictures(context, ArcadeSkinPictures(), error) &&
         WriteSampleFile(context, "pic/Rabit_1.bmp",
                         ArcadeLooseStrip(70, 90, 5, 0xC0C0C0, "RABIT_1"), error) &&
         WriteSampleFile(context, "pic/Rabit_2.bmp",
                         ArcadeLooseStrip(70, 90, 5, 0xA0A0C0, "RABIT_2"), error) &&
         WriteSampleFile(context, "pic/RabitBomb.bmp",
                         ArcadeLooseStrip(40, 60, 5, 0x404040, "RABITBOMB"), error) &&
         WriteSampleFile(context, "pic/1268.bmp", ArcadeLooseStrip(40, 40, 1, 0x303030, "1268"),
                         error) &&
         WriteSampleFile(context, "pic/icon_LD_GhostG.bmp",
                         ArcadeLooseStrip(30, 90, 1, 0x8080C0, "GHOST"), error) &&
         WriteSampleFile(context, "sound/BGM0018.wav",
                         soundwriters::MakePcmWave(
                             2, kSampleMusicRate, 16,
                             Tune({392.0, 493.9, 587.3, 493.9, 392.0, 0, 440.0, 0}, 3000, 2)),
                         error) &&
         WriteSampleFile(context, "sound/Wav1608.wav", ArcadeSound(700.0, 1500), error) &&
         WriteSampleFile(context, "sound/SEB0036.wav", ArcadeSound(240.0, 3000), error) &&
         WriteSampleFile(context, "sound/Wav1605.wav", ArcadeSound(1000.0, 1500), error) &&
         WriteSampleFile(context, "sound/SEB0008.wav", ArcadeSound(120.0, 4000), error);
}

}  // namespace samplefolder
