// The battle's files: the skill motion table of the sample casts, the two battle grounds'
// layers (a keyed front strip and middle band in a picture archive, the 1664 x 832
// backdrop as a JPEG picture in a JPEG archive), the target panel's class icons, and the
// "SEB" sound of every cue, hit sound and cry the sample motions name.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "datwriters/motion_writer.h"
#include "datwriters/sample_tables.h"
#include "picwriters/pic_writers.h"
#include "picwriters/placeholder_art.h"
#include "samplefolder/sample_folder.h"
#include "soundwriters/sound_writers.h"

namespace samplefolder {
namespace {

constexpr uint32_t kKey = 0x00FF00;  // pure green: the pictures' transparent colour

// A ground's three layers, named by the numbers of its scene record.
void AddGround(std::vector<picwriters::Member>& layers, std::vector<picwriters::Member>& backdrops,
               int first, uint32_t sky, uint32_t land, uint32_t hills, uint32_t grass) {
  picwriters::PlaceholderArt front(datwriters::kBattleGroundWidth, datwriters::kBattleFrontHeight,
                                   kKey);
  front.Fill(0, 36, front.Width(), front.Height() - 36, grass);
  for (int x = 0; x < front.Width(); x += 64) front.Ellipse(x, 20, 48, 32, grass);
  front.Label(8, 50, std::to_string(first), 0xFFFFFF, 2);
  picwriters::PlaceholderArt middle(datwriters::kBattleGroundWidth, datwriters::kBattleMiddleHeight,
                                    kKey);
  for (int x = -100; x < middle.Width(); x += 260) middle.Ellipse(x, 40, 420, 400, hills);
  middle.Label(8, 200, std::to_string(first + 1), 0xFFFFFF, 2);
  picwriters::PlaceholderArt back(datwriters::kBattleGroundWidth, datwriters::kBattleGroundHeight,
                                  sky);
  back.Fill(0, 400, back.Width(), back.Height() - 400, land);
  // Rows of lighter grass show how the ground lies under the cells.
  for (int y = 480; y < back.Height(); y += 63) back.Fill(0, y, back.Width(), 3, grass);
  back.Label(440, 250, std::to_string(first + 2), 0xFFFFFF, 3);
  layers.push_back({std::to_string(first) + ".bmp", front.Bmp()});
  layers.push_back({std::to_string(first + 1) + ".bmp", middle.Bmp()});
  backdrops.push_back({std::to_string(first + 2) + ".jpg", back.Jpeg()});
}

// The sound numbers the sample motions name (taken modulo 10,000; 0 is none), except those
// another writer gives a sound of its own.
std::set<int> CueNumbers() {
  std::set<int> numbers;
  const auto add = [&](int n) {
    if (n % 10000 != 0) numbers.insert(n % 10000);
  };
  for (const CH_TMotionInfo_RunTime& r : datwriters::SampleMotions()) {
    for (const TMotionSoundCue& cue : r.SoundCues) add(cue.Sound);
    for (const auto& row : r.HitSounds)
      for (const uint16_t n : row) add(n);
    for (const auto& row : r.CrySounds)
      for (const uint16_t n : row) add(n);
  }
  for (const int taken : {17, 31, 153}) numbers.erase(taken);
  return numbers;
}

// A short tone whose pitch tells the cues apart by ear.
std::string CueSound(int number) {
  constexpr uint32_t kRate = 22050;
  std::vector<int16_t> samples =
      soundwriters::Sine(1, kRate, kRate / 8, 300.0 + 25.0 * (number % 32));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = int16_t(samples[i] * (1.0 - double(i) / samples.size()));
  return soundwriters::MakePcmWave(1, kRate, 16, samples);
}

}  // namespace

std::vector<std::string> BattlePictureNames() {
  return {"Icon_Asn_2",       "Icon_Samurai_2", "Icon_Knight_2", "Icon_Sage_2",
          "Icon_Clergyman_2", "Icon_Prophet_2", "Okey3"};
}

bool WriteBattleFiles(const TSampleContext& context, std::string* error) {
  if (!datwriters::WriteSampleMotions(context.folder)) {
    if (error) *error = "cannot write Data/SkillData.MBTM";
    return false;
  }
  std::vector<picwriters::Member> pictures;
  std::vector<picwriters::Member> backdrops;
  AddGround(pictures, backdrops, 59101, 0x88B8E8, 0x6A8A3A, 0x4A7A5A, 0x3C7A2A);
  AddGround(pictures, backdrops, 59181, 0xB89870, 0x8A6A3A, 0x6A5A4A, 0x7A6A2A);
  const uint32_t iconColours[] = {0x803030, 0x806030, 0x305080, 0x603080,
                                  0x308060, 0x707070, 0xC0A020};
  const std::vector<std::string> icons = BattlePictureNames();
  for (size_t n = 0; n < icons.size(); ++n) {
    picwriters::PlaceholderArt icon(24, 24, iconColours[n]);
    icon.Label(3, 8, icons[n] == "Okey3" ? "OK" : icons[n].substr(5, 2), 0xFFFFFF);
    pictures.push_back({icons[n] + ".bmp", icon.Bmp()});
  }
  for (const int number : CueNumbers()) {
    char name[32];
    std::snprintf(name, sizeof name, "sound/SEB%04d.wav", number);
    if (!WriteSampleFile(context, name, CueSound(number), error)) return false;
  }
  return WriteSampleFile(context, "pic/images_b01.Bmg", picwriters::MakeArchive(pictures), error) &&
         WriteSampleFile(context, "pic/jpeg_b01.Jmg", picwriters::MakeArchive(backdrops), error);
}

}  // namespace samplefolder
