// The fight's files: the two battle musics, the level sound, the wait mark "E119" (four frames
// stacked), the colon "SC_F_1", and the effect strips of the sample casts (the fireball's two
// faces, the heal's translucent glow, the sparks of a fighter struck by fire, the clone layer's
// streak), which the effect archive carries; the flame of the skill-light folder that burns
// beside such a fighter.
#include <cstdint>
#include <string>
#include <vector>

#include "picwriters/pic_writers.h"
#include "picwriters/placeholder_art.h"
#include "samplefolder/sample_folder.h"
#include "soundwriters/sound_writers.h"

namespace samplefolder {

std::vector<picwriters::Member> FightPictures() {
  constexpr int kMarkSize = 24;
  picwriters::PlaceholderArt mark(kMarkSize, 4 * kMarkSize, 0xFF00FF);
  for (int frame = 0; frame < 4; ++frame) {
    const int top = frame * kMarkSize;
    mark.Ellipse(2 + frame, top + 2 + frame, kMarkSize - 4 - 2 * frame, kMarkSize - 4 - 2 * frame,
                 0xF0E060);
    mark.Label(9, top + 8, std::to_string(frame + 1), 0x303030);
  }
  picwriters::PlaceholderArt colon(8, 20, 0xFF00FF);
  colon.Fill(2, 4, 4, 4, 0xFFFFFF);
  colon.Fill(2, 12, 4, 4, 0xFFFFFF);
  // The fireball: four frames of a growing ball, its tail behind it by the way it faces.
  const auto ball = [](bool right) {
    constexpr int kSize = 32;
    picwriters::PlaceholderArt art(kSize, 4 * kSize, kTransparent);
    for (int frame = 0; frame < 4; ++frame) {
      const int top = frame * kSize;
      const int r = 8 + 2 * frame;
      art.Fill(right ? 2 : kSize - 14, top + 14, 12, 4, 0xF8A020);
      art.Ellipse(kSize / 2 - r, top + kSize / 2 - r, 2 * r, 2 * r, 0xF85010);
      art.Ellipse(kSize / 2 - r / 2, top + kSize / 2 - r / 2, r, r, 0xFFF080);
    }
    return art.Bmp();
  };
  // The heal's glow, drawn translucent: its first pixel is the mark 1.
  constexpr int kGlow = 40;
  picwriters::PlaceholderArt glow(kGlow, 6 * kGlow, kTransparent);
  for (int frame = 0; frame < 6; ++frame) {
    const int top = frame * kGlow;
    const int r = 6 + 2 * frame;
    glow.Ellipse(kGlow / 2 - r, top + kGlow / 2 - r, 2 * r, 2 * r, 0x60F880);
  }
  glow.Fill(0, 0, 1, 1, 0x000008);
  // The sparks of a fighter struck by fire.
  constexpr int kSpark = 24;
  picwriters::PlaceholderArt sparks(kSpark, 4 * kSpark, kTransparent);
  for (int frame = 0; frame < 4; ++frame) {
    const int top = frame * kSpark;
    for (int k = 0; k <= frame; ++k)
      sparks.Fill(4 + 5 * k, top + 18 - 4 * k, 3, 3, k % 2 == 0 ? 0xFFE040 : 0xF86020);
  }
  // The clone layer's streak: speed lines a screen and a half wide, drawn twice across.
  constexpr int kStreakW = 832;
  constexpr int kStreakH = 48;
  picwriters::PlaceholderArt streak(kStreakW, kStreakH, kTransparent);
  for (int line = 0; line < 6; ++line) {
    const int y = 4 + 7 * line;
    const int from = (line * 137) % 200;
    for (int x = from; x + 120 < kStreakW; x += 260)
      streak.Fill(x, y, 120 - 10 * line, 2, line % 2 == 0 ? 0xE0F0FF : 0x90B8F0);
  }
  streak.Label(4, 2, "CloneStreak", 0x406080);
  return {{"E119.bmp", mark.Bmp()},         {"SC_F_1.bmp", colon.Bmp()},
          {"S12051L.bmp", ball(false)},     {"S12051R.bmp", ball(true)},
          {"S10002.bmp", glow.Bmp()},       {"S61054.bmp", sparks.Bmp()},
          {"CloneStreak.bmp", streak.Bmp()}};
}

std::vector<std::string> FightPictureNames() {
  return {"E119", "SC_F_1", "S12051L", "S12051R", "S10002", "S61054", "CloneStreak"};
}

// The flame beside a fighter struck by fire: six frames of a flame growing and falling,
// read from the skill-light folder.
std::string BurningLight() {
  constexpr int kSize = 40;
  picwriters::PlaceholderArt flame(kSize, 6 * kSize, kTransparent);
  for (int frame = 0; frame < 6; ++frame) {
    const int top = frame * kSize;
    const int h = 12 + 4 * (frame < 3 ? frame : 5 - frame);
    flame.Ellipse(kSize / 2 - 8, top + kSize - 4 - h, 16, h, 0xF86010);
    flame.Ellipse(kSize / 2 - 4, top + kSize - 4 - h / 2, 8, h / 2, 0xFFE060);
  }
  return flame.Bmp();
}

bool WriteFightFiles(const TSampleContext& context, std::string* error) {
  const std::vector<int16_t> battle = Tune(
      {329.6, 329.6, 392.0, 329.6, 293.7, 261.6, 293.7, 0, 329.6, 392.0, 440.0, 392.0}, 3000, 2);
  const std::vector<int16_t> second =
      Tune({220.0, 261.6, 329.6, 261.6, 246.9, 293.7, 349.2, 0}, 3500, 2);
  return WriteSampleFile(context, "SkillLight/S61055.bmp", BurningLight(), error) &&
         WriteSampleFile(context, "sound/BGM0014.wav",
                         soundwriters::MakePcmWave(2, kSampleMusicRate, 16, battle), error) &&
         WriteSampleFile(context, "sound/BGM0003.wav",
                         soundwriters::MakePcmWave(2, kSampleMusicRate, 16, second), error) &&
         // The level sound of the fight report and the level-up cheers: a rising arpeggio.
         WriteSampleFile(context, "sound/wav0153.wav",
                         soundwriters::MakePcmWave(1, kSampleMusicRate, 16,
                                                   Tune({523.3, 659.3, 784.0, 1046.5}, 2000, 1)),
                         error);
}

}  // namespace samplefolder
