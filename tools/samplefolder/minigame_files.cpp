// The boxing board's digit strip and the picture spinners' three strips of symbols (in every
// skin's folder, drawn so that a score and a row of stops read as they should), the
// catch-doll machine's two backgrounds and the boxing machine's ring, JPEG pictures in a
// picture archive the loader lists (the machine behind the dolls, and its front panel drawn
// over their lower part), the music that plays while a paid play runs, the event music a
// special scene plays again when a game ends, the boxing machine's three punch sounds, and the
// picture spinners' frame and start button (loose pictures in "pic\") and spin and stop sounds,
// the card-flip game's table with its card and pair sounds, the dig-hole game's board and
// the sound of a prize rising, the hit-mouse game's board and the lucky catch's background,
// and the capsule and slot machines' cabinets with the sounds of
// the handle, the drop, the reels and the turn wheel's light.
#include <cstddef>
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
// The spinners' frame is a loose JPEG, read whole in 64-pixel tiles.
constexpr int kSpinnerWidth = 640;
constexpr int kSpinnerHeight = 576;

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
  picwriters::PlaceholderArt frame(kSpinnerWidth, kSpinnerHeight, 0x283C64);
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

// The hit-mouse game's meadow with its seven holes' places, and the lucky catch's stage.
std::string ArcadeBoard(int width, int height, uint32_t sky, uint32_t ground, const char* label) {
  picwriters::PlaceholderArt board(width, height, sky);
  board.Fill(0, height / 3, width, height - height / 3, ground);
  board.Label(width / 3, 20, label, 0xFFFFFF, 3);
  return board.Jpeg();
}

// The boxing board's digit strip: 12 frames of 21 x 31 under each other, the digits 0..9 in
// frames 0..9, a blank in 10 and the sign drawn after every number ("P") in 11, on the
// transparent colour.
std::string BoxingDigits() {
  constexpr int kCellWidth = 21, kCellHeight = 31;
  picwriters::PlaceholderArt strip(kCellWidth, kCellHeight * 12, kTransparent);
  for (int frame = 0; frame < 12; ++frame) {
    const std::string text = frame < 10 ? std::to_string(frame) : frame == 11 ? "P" : "";
    strip.Label(3, frame * kCellHeight + 5, text, 0xFFE040, 3);
  }
  return strip.Bmp();
}

// The frames of each spinner strip that the server's stop values 1..8 name: a strip shows
// symbol v on that frame, so that equal values line up as one row of equal symbols.
constexpr int kSpinnerStopFrames[3][9] = {
    {0, 4, 8, 10, 14, 2, 12, 0, 6},
    {0, 0, 14, 12, 8, 10, 6, 4, 2},
    {0, 10, 8, 6, 4, 0, 2, 14, 12},
};

// A spinner strip: 16 frames of 420 x 70 under each other, a symbol on each even frame and
// on each odd one the lower half of the symbol before and the upper half of the one after,
// as the strip turns.
std::string SpinnerStrip(int strip) {
  constexpr int kWidth = 420, kSymbol = 70, kSymbols = 8;
  constexpr uint32_t kColours[kSymbols + 1] = {0,        0xD04040, 0x40A040, 0x4060D0, 0xD0A020,
                                               0xA040C0, 0x40B0B0, 0xE07020, 0xC0C0C0};
  // The turning tape: symbol k (0-based) of the strip's even frames, 70 pixels each.
  picwriters::PlaceholderArt tape(kWidth, kSymbol * kSymbols, 0x000000);
  for (int value = 1; value <= kSymbols; ++value) {
    const int top = kSpinnerStopFrames[strip][value] / 2 * kSymbol;
    tape.Fill(4, top + 4, kWidth - 8, kSymbol - 8, kColours[value]);
    const std::string label = std::to_string(value);
    for (int x : {40, 190, 340}) tape.Label(x, top + 14, label, 0xFFFFFF, 6);
  }
  std::vector<uint32_t> pixels;
  pixels.reserve(size_t{kWidth} * kSymbol * 2 * kSymbols);
  const std::vector<uint32_t>& tapePixels = tape.Pixels();
  for (int frame = 0; frame < 2 * kSymbols; ++frame) {
    for (int row = 0; row < kSymbol; ++row) {
      const int from = (frame * kSymbol / 2 + row) % (kSymbol * kSymbols);
      const auto begin = tapePixels.begin() + static_cast<std::ptrdiff_t>(from) * kWidth;
      pixels.insert(pixels.end(), begin, begin + kWidth);
    }
  }
  return picwriters::MakeBmp24(kWidth, kSymbol * 2 * kSymbols, pixels);
}

// A picture in every skin's folder.
bool WriteInEverySkin(const TSampleContext& context, const std::string& name,
                      const std::string& bmp, std::string* error) {
  for (const char* skin : {"default", "white", "blue"}) {
    if (!WriteSampleFile(context, std::string("menu/skins/") + skin + "/" + name + ".bmp", bmp,
                         error))
      return false;
  }
  return true;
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
      {"CD_BackGround.jpg", MachineBack()},
      {"BackGroundMask.jpg", MachineFront()},
      {"BoxingBackground.jpg", BoxingRing()},
      {"PokeGameBG.jpg", PokeTable()},
      {"DigHole.jpg", DigBoard()},
      {"HitMouse.jpg", ArcadeBoard(800, 600, 0x4A8AC8, 0x3A7A2A, "HITMOUSE")},
      {"59001.jpg", ArcadeBoard(800, 650, 0x2A3A7A, 0x6A4A2A, "59001")},
  };
  const std::vector<double> play{659.3, 784.0, 880.0, 784.0, 659.3, 0, 523.3, 0};
  const std::vector<double> event{392.0, 523.3, 659.3, 523.3, 392.0, 440.0, 493.9, 0};
  return WriteInEverySkin(context, "BoxingNumber", BoxingDigits(), error) &&
         WriteInEverySkin(context, "Mario_Up", SpinnerStrip(0), error) &&
         WriteInEverySkin(context, "Mario_Mid", SpinnerStrip(1), error) &&
         WriteInEverySkin(context, "Mario_Buttom", SpinnerStrip(2), error) &&
         WriteSampleFile(context, "pic/jpeg_01.Jmg",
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
         WriteSampleFile(context, "pic/MarioGround.jpg", SpinnerFrame(), error) &&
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
