// The catch-doll machine's two backgrounds and the boxing machine's ring, JPEG pictures in a
// picture archive the loader lists (the machine behind the dolls, and its front panel drawn
// over their lower part), the music that plays while a paid play runs, the event music a
// special scene plays again when a game ends, the boxing machine's three punch sounds, and the
// picture spinners' frame, start button (a loose picture in "pic\") and spin and stop sounds,
// the card-flip game's table with its card and pair sounds, the dig-hole game's board and
// the sound of a prize rising, and the capsule and slot machines' cabinets with the sounds of
// the handle, the drop, the reels and the turn wheel's light.
#include <cstdint>
#include <string>
#include <vector>

#include "picwriters/pic_writers.h"
#include "picwriters/placeholder_art.h"
#include "samplefolder/sample_folder.h"
#include "soundwriters/sound_writers.h"

namespace samplefolder {

namespace {

constexpr int kMachineWidth = 588;
constexpr int kBackHeight = 560;
constexpr int kFrontHeight = 190;
constexpr int kRingHeight = 560;
constexpr int kSpinnerHeight = 560;

std::string MachineBack() {
  picwriters::PlaceholderArt back(kMachineWidth, kBackHeight, 0x30407A);
  // The glass box over the dolls, the chute on the left and the machine's name plate.
  back.Fill(40, 80, 508, 300, 0x8AB0D8);
  back.Fill(48, 250, 90, 130, 0x20284A);
  back.Label(200, 24, "CD_BACKGROUND", 0xFFFFFF, 2);
  return back.Jpeg();
}

std::string MachineFront() {
  picwriters::PlaceholderArt front(kMachineWidth, kFrontHeight, 0xB04050);
  front.Fill(0, 0, kMachineWidth, 12, 0x802030);
  front.Label(180, 150, "BACKGROUNDMASK", 0xFFFFFF, 2);
  return front.Jpeg();
}

std::string BoxingRing() {
  picwriters::PlaceholderArt ring(kMachineWidth, kRingHeight, 0x402820);
  // The ropes around the ring and the floor the fighters stand on.
  ring.Fill(30, 120, 528, 6, 0xE0E0E0);
  ring.Fill(30, 200, 528, 6, 0xE0E0E0);
  ring.Fill(30, 330, 528, 150, 0x6A5030);
  ring.Label(190, 20, "BOXINGBACKGROUND", 0xFFFFFF, 2);
  return ring.Jpeg();
}

// A short fading thud, lower and longer for a stronger punch.
std::string PunchSound(double hz, uint32_t length) {
  std::vector<int16_t> samples =
      soundwriters::Sine(1, kSampleMusicRate, static_cast<int32_t>(length), hz);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(samples[i] * (1.0 - double(i) / samples.size()));
  return soundwriters::MakePcmWave(1, kSampleMusicRate, 16, samples);
}

std::string SpinnerFrame() {
  picwriters::PlaceholderArt frame(kMachineWidth, kSpinnerHeight, 0x283C64);
  // The window the three strips turn in, and the prize list under it.
  frame.Fill(70, 66, 430, 220, 0x101010);
  frame.Fill(60, 330, 470, 220, 0x3C5078);
  frame.Label(200, 20, "MARIOGROUND", 0xFFFFFF, 2);
  return frame.Jpeg();
}

// The start button's three states under each other.
std::string SpinnerStartButton() {
  picwriters::PlaceholderArt button(84, 252, 0xC08020);
  button.Fill(0, 84, 84, 84, 0xE0A040);
  button.Fill(0, 168, 84, 84, 0x906010);
  button.Label(6, 36, "START", 0xFFFFFF);
  return button.Bmp();
}

// The card-flip game's table.
std::string PokeTable() {
  picwriters::PlaceholderArt table(800, 600, 0x1E5A32);
  table.Fill(40, 20, 720, 500, 0x14462A);
  table.Label(300, 540, "POKEGAMEBG", 0xFFFFFF, 2);
  return table.Jpeg();
}

// The dig-hole game's board: 6 rows of 7 paper-covered holes 83 pixels apart.
std::string DigBoard() {
  picwriters::PlaceholderArt board(700, 600, 0x6E4A28);
  for (int row = 0; row < 6; ++row)
    for (int column = 0; column < 7; ++column)
      board.Fill(90 + 83 * column, 29 + 83 * row, 76, 76, 0xE8E0C8);
  board.Label(200, 540, "DIGHOLE", 0xFFFFFF, 2);
  return board.Jpeg();
}

// A machine's JPEG background: the cabinet, a window and the name plate.
std::string MachineCabinet(int width, int height, uint32_t colour, const char* label) {
  picwriters::PlaceholderArt cabinet(width, height, colour);
  cabinet.Fill(40, 60, width - 80, height / 2, 0x101828);
  cabinet.Label(width / 3, 16, label, 0xFFFFFF, 2);
  return cabinet.Jpeg();
}

// The machines' cabinets after the other backgrounds of the archive.
std::vector<picwriters::Member> WithMachineCabinets(std::vector<picwriters::Member> members) {
  members.push_back({"TrunEggBG.jpg", MachineCabinet(600, 560, 0x7A3050, "TRUNEGGBG")});
  members.push_back({"TrunEggBG2.jpg", MachineCabinet(600, 560, 0x305A7A, "TRUNEGGBG2")});
  members.push_back({"SlotmachBG.jpg", MachineCabinet(660, 560, 0x6A5A20, "SLOTMACHBG")});
  return members;
}

}  // namespace

bool WriteMiniGameFiles(const TSampleContext& context, std::string* error) {
  const std::vector<picwriters::Member> backgrounds = {
      {"CD_BackGround.jpg", MachineBack()},   {"BackGroundMask.jpg", MachineFront()},
      {"BoxingBackground.jpg", BoxingRing()}, {"MarioGround.jpg", SpinnerFrame()},
      {"PokeGameBG.jpg", PokeTable()},        {"DigHole.jpg", DigBoard()},
  };
  const std::vector<double> play{659.3, 784.0, 880.0, 784.0, 659.3, 0, 523.3, 0};
  const std::vector<double> event{392.0, 523.3, 659.3, 523.3, 392.0, 440.0, 493.9, 0};
  return WriteSampleFile(context, "pic/jpeg_01.Jmg",
                         picwriters::MakeArchive(WithMachineCabinets(backgrounds)), error) &&
         WriteSampleFile(context, "sound/BGM0019.wav",
                         soundwriters::MakePcmWave(2, kSampleMusicRate, 16, Tune(play, 3000, 2)),
                         error) &&
         WriteSampleFile(context, "sound/BGM0028.wav",
                         soundwriters::MakePcmWave(2, kSampleMusicRate, 16, Tune(event, 3000, 2)),
                         error) &&
         WriteSampleFile(context, "sound/SEB0024.wav", PunchSound(220.0, 2500), error) &&
         WriteSampleFile(context, "sound/SEB0026.wav", PunchSound(160.0, 4000), error) &&
         WriteSampleFile(context, "sound/SEB0052.wav", PunchSound(110.0, 6000), error) &&
         WriteSampleFile(context, "sound/9912.wav", PunchSound(880.0, 3000), error) &&
         WriteSampleFile(context, "sound/9911.wav", PunchSound(440.0, 2500), error) &&
         WriteSampleFile(context, "pic/Mario_Start.bmp", SpinnerStartButton(), error) &&
         WriteSampleFile(context, "sound/wav0154.wav", PunchSound(660.0, 1500), error) &&
         WriteSampleFile(context, "sound/Wav1610.wav", PunchSound(990.0, 4000), error) &&
         WriteSampleFile(context, "sound/Wav1609.wav", PunchSound(200.0, 4000), error) &&
         WriteSampleFile(context, "sound/Wav1611.wav", PunchSound(1320.0, 3000), error) &&
         // The capsule and slot machines and the turn wheel.
         WriteSampleFile(context, "sound/wav9911.wav", PunchSound(520.0, 2500), error) &&
         WriteSampleFile(context, "sound/wav9913.wav", PunchSound(300.0, 2500), error) &&
         WriteSampleFile(context, "sound/wav9914.wav", PunchSound(740.0, 2000), error) &&
         WriteSampleFile(context, "sound/wav9915.wav", PunchSound(600.0, 6000), error) &&
         WriteSampleFile(context, "sound/wav9916.wav", PunchSound(820.0, 2000), error) &&
         WriteSampleFile(context, "sound/wav1603.wav", PunchSound(1100.0, 800), error) &&
         WriteSampleFile(context, "sound/wav0150.wav", PunchSound(1480.0, 5000), error) &&
         WriteSampleFile(context, "sound/SEB0051.wav", PunchSound(980.0, 3000), error);
}

}  // namespace samplefolder
