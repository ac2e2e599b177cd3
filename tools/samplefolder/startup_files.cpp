/*
 * Makes the agreement texts, the login and loading pictures, the picture lists, two tunes and the
 * fonts that the sample folder needs for start-up. Small builders return plain values (text lines,
 * RGB pictures, samples), encoders turn these into file bytes, and WriteStartupFiles passes the
 * bytes to WriteSampleFile under fixed relative paths. The builders keep no shared state: what
 * varies comes in through the context, such as the label font. Tune and MakeAgreementFile stand
 * outside the unnamed namespace because the shared header declares them.
 */
#include <cmath>
#include <filesystem>
#include <system_error>

#include "effectwriters/effect_pictures.h"
#include "picwriters/pic_writers.h"
#include "samplefolder/sample_folder.h"
#include "shell/DZ_Agree.h"
#include "soundwriters/sound_writers.h"
#include "support/big5_literal.h"
#include "support/gbk_literal.h"

namespace samplefolder {
namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// The literal suffix fixes the bytes as Big5, so the lines are counted and scrambled as Big5
// bytes, not as characters. The empty second entry becomes a blank line in the file.
std::vector<std::string> Big5Agreement() {
  return {
      std::string("星砂秘域 遊戲使用合約書（範例）"_b5),
      std::string(),
      std::string("一、本範例資料夾僅供測試用戶端之用。"_b5),
      std::string("二、請勿以本範例之帳號從事任何交易。"_b5),
      std::string("三、按下「同意」後即可進入遊戲。"_b5),
  };
}

std::vector<std::string> GbkAgreement() {
  return {
      std::string("新星砂秘域 游戏使用合约书（范例）"_gbk),
      std::string(),
      std::string("一、本范例资料夹仅供测试用户端之用。"_gbk),
      std::string("二、按下「同意」后即可进入游戏。"_gbk),
  };
}

// A vertical blend of two colours.
TRgbPicture Gradient(int width, int height, uint32_t top, uint32_t bottom) {
  // The pixel vector must hold width * height entries from the start, as At only indexes and never
  // grows it.
  TRgbPicture picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    uint32_t colour = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const int a = static_cast<int>(top >> shift & 0xFF);
      const int b = static_cast<int>(bottom >> shift & 0xFF);
      // Each channel is blended on its own in signed arithmetic, since b - a may be negative. With
      // a = 240, b = 110 and height 600, row 0 gives 240, row 300 gives 240 - 65 = 175 and row 599
      // gives exactly 110. The max keeps a picture one row high from dividing by zero.
      colour |= static_cast<uint32_t>(a + (b - a) * y / std::max(1, height - 1)) << shift;
    }
    for (int x = 0; x < width; ++x) picture.At(x, y) = colour;
  }
  return picture;
}

std::string Bmp(const TRgbPicture& picture) {
  return picwriters::MakeBmp24(picture.width, picture.height, picture.pixels);
}

// The login background: sky over sea, with the game's name.
TRgbPicture LoginBackground(const TSampleContext& context) {
  TRgbPicture picture = Gradient(kScreenWidth, kScreenHeight, 0x9FD8F0, 0x0B3D6E);
  for (int y = 380; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // The second sine depends on the row alone, so crests appear only in bands of rows where it
      // is near 1 or -1, about every 9 rows. The inner sine shifts the crests sideways from row to
      // row.
      const double wave = std::sin(x / 17.0 + std::sin(y / 5.0) * 2.0) * std::sin(y / 3.0);
      if (wave > 0.9) picture.At(x, y) = 0xC8E8F8;
    }
  }
  DrawLabel(context, picture, "星砂秘域", 56, 60, 140, 0xFFF4C0);
  DrawLabel(context, picture, "碧海浮城記", 32, 70, 210, 0xFFFFFF);
  DrawLabel(context, picture, "sample game folder", 16, 72, 252, 0xE0F0FF);
  return picture;
}

// The logo drawn at the top right: gold letters, the rest left out.
TRgbPicture LoginLogo(const TSampleContext& context) {
  // Every pixel starts as the left-out colour, and the labels are drawn crisp: a blended edge
  // pixel would no longer equal that colour and would show as a greenish fringe.
  TRgbPicture picture{220, 70, std::vector<uint32_t>(220 * 70, kTransparent)};
  DrawLabel(context, picture, "星砂秘域", 40, 20, 6, 0xF0C040, true);
  DrawLabel(context, picture, "Icon_LoginLogo_1", 12, 60, 52, 0xFFFFFF, true);
  return picture;
}

// The loading animation: four rows, a dot going round.
TRgbPicture LoadingStrip() {
  constexpr int kSize = 32;
  TRgbPicture picture{kSize, kSize * 4, std::vector<uint32_t>(kSize * kSize * 4, kTransparent)};
  for (int row = 0; row < 4; ++row) {
    const double angle = row * M_PI / 2;
    // The dot's centre lies 9 pixels from the cell's middle and its radius is 4, so it reaches 13
    // of the 16 pixels available and never spills into the next row's cell. Row 1 (a quarter turn)
    // has its centre at x 16, y 32 + 16 + 9 = 57.
    const int cx = kSize / 2 + static_cast<int>(std::lround(9 * std::cos(angle)));
    const int cy = row * kSize + kSize / 2 + static_cast<int>(std::lround(9 * std::sin(angle)));
    for (int y = -4; y <= 4; ++y) {
      for (int x = -4; x <= 4; ++x) {
        if (x * x + y * y <= 16) picture.At(cx + x, cy + y) = 0xF0D060;
      }
    }
  }
  return picture;
}

bool CopyFontFiles(const TSampleContext& context, std::string* error) {
  // No font folder counts as success, so the sample folder can be made without fonts.
  if (context.fontFiles.empty()) return true;
  for (const char* name : {"tatpc1.twn", "tatpc2.twn", "tatpc1.jpc", "tatpc2.jpc"}) {
    std::error_code failed;
    std::filesystem::create_directories(context.folder / "font", failed);
    // The copy sets the error code anew, so a folder that could not be made shows up here as a
    // failed copy. Overwriting lets the tool run again on an existing folder.
    std::filesystem::copy_file(context.fontFiles / name, context.folder / "font" / name,
                               std::filesystem::copy_options::overwrite_existing, failed);
    if (failed) {
      if (error)
        *error = "cannot copy the font file " + std::string(name) + ": " + failed.message();
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<int16_t> Tune(const std::vector<double>& notes, int beat, uint16_t channels) {
  std::vector<int16_t> samples;
  for (const double hz : notes) {
    for (int i = 0; i < beat; ++i) {
      // Volume rises over the first 600 frames of a note and falls over the last 600, so that
      // notes starting again at phase zero join without clicks. At a beat of 5000, frames 600 to
      // 4400 are at full volume; a beat under 1200 never reaches it.
      const double envelope = std::min(1.0, std::min(i, beat - i) / 600.0);
      for (uint16_t c = 0; c < channels; ++c) {
        // A rest still pushes zero samples, which keeps its length. Channels after the first are
        // tuned 0.3% higher (523.3 Hz becomes about 524.9), which widens the stereo sound.
        const double tone =
            hz == 0 ? 0 : std::sin(2 * M_PI * hz * (c == 0 ? 1.0 : 1.003) * i / kSampleMusicRate);
        samples.push_back(static_cast<int16_t>(9000 * envelope * tone));
      }
    }
  }
  return samples;
}

// Each line is stored as one plain length byte followed by its bytes XORed with the key; an empty
// line is a single zero byte. The length must fit that byte, so longer lines are cut at 255 bytes,
// which may split a two-byte character.
std::string MakeAgreementFile(const std::vector<std::string>& lines, uint8_t key) {
  std::string bytes;
  for (const std::string& line : lines) {
    const size_t length = std::min<size_t>(line.size(), 255);
    bytes += static_cast<char>(length);
    for (size_t i = 0; i < length; ++i) bytes += static_cast<char>(line[i] ^ key);
  }
  return bytes;
}

bool WriteStartupFiles(const TSampleContext& context, std::string* error) {
  std::vector<std::string> inGame = Big5Agreement();
  const TRgbPicture background = LoginBackground(context);
  TRgbPicture loading = Gradient(kScreenWidth, kScreenHeight, 0x203050, 0x5070A0);
  DrawLabel(context, loading, "Anim_load0", 24, 40, 40, 0xFFFFFF);
  TRgbPicture switching = Gradient(kScreenWidth, kScreenHeight, 0x302040, 0x806090);
  DrawLabel(context, switching, "Anim_load1", 24, 40, 40, 0xFFFFFF);
  // The full memory mode knows only the pictures its list preloads; the door lights, the
  // scene effects, the number and letter strips and the clouds are looked up by name only, so
  // every mode preloads them.
  std::vector<std::string> listed = {"Icon_LoginLogo_1", "DoorLight", "SmallDoorLight"};
  const std::vector<std::string> effects = effectwriters::SampleEffectPictureNames();
  listed.insert(listed.end(), effects.begin(), effects.end());
  for (std::string& name : EffectPictureNames()) listed.push_back(std::move(name));
  for (std::string& name : BattlePictureNames()) listed.push_back(std::move(name));
  const std::vector<picwriters::Member> images = {
      {"Icon_LoginLogo_1.bmp", Bmp(LoginLogo(context))},
  };
  // The channel count must match the one given to the wave writer below, because the samples are
  // interleaved. Twelve notes of 5000 frames make 60000 frames, about 2.7 seconds.
  const std::vector<int16_t> music = Tune(
      {523.3, 659.3, 784.0, 659.3, 587.3, 698.5, 880.0, 0, 523.3, 587.3, 659.3, 784.0}, 5000, 2);
  const std::vector<int16_t> sceneMusic = Tune({392.0, 440.0, 493.9, 0}, 6000, 1);
  // The chain stops at the first write that fails, leaving its reason in error; files written
  // before it stay in the folder.
  return WriteSampleFile(context, "txt/Agree.dat", MakeAgreementFile(inGame, AgreeKey()), error) &&
         WriteSampleFile(context, "txt/Agrees.dat", MakeAgreementFile(GbkAgreement(), AgreeKey()),
                         error) &&
         WriteSampleFile(context, "txt/Agree1.dat", MakeAgreementFile(inGame, AgreeKey()), error) &&
         WriteSampleFile(
             context, "pic/LogPic1.jpg",
             picwriters::MakeJpeg(background.width, background.height, background.pixels), error) &&
         WriteSampleFile(context, "pic/startup.bmp",
                         Bmp(LabelledPicture(context, "startup", 800, 600, 0x304060)), error) &&
         WriteSampleFile(context, "pic/Anim_load0.bmp", Bmp(loading), error) &&
         WriteSampleFile(context, "pic/Anim_load1.bmp", Bmp(switching), error) &&
         WriteSampleFile(context, "pic/LoadingPic.bmp", Bmp(LoadingStrip()), error) &&
         WriteSampleFile(context, "pic/LoadingBarB.bmp", Bmp(PlainPicture(270, 10, 0x404858)),
                         error) &&
         WriteSampleFile(context, "pic/LoadingBarF.bmp", Bmp(PlainPicture(270, 10, 0x60C0F0)),
                         error) &&
         WriteSampleFile(context, "menu/skins/default/Icon_Mark_1.bmp",
                         Bmp(LabelledPicture(context, "Icon_Mark_1", 40, 40, 0x806020)), error) &&
         WriteSampleFile(context, "pic/images.Bmg", picwriters::MakeArchive(images), error) &&
         WriteSampleFile(context, "pic/1.bls", picwriters::MakeListFile(listed), error) &&
         WriteSampleFile(context, "pic/2.bls", picwriters::MakeListFile(listed), error) &&
         WriteSampleFile(context, "sound/BGM0013.wav",
                         soundwriters::MakeAdpcmWave(2, kSampleMusicRate, music), error) &&
         WriteSampleFile(context, "sound/BGM0010.wav",
                         soundwriters::MakePcmWave(1, kSampleMusicRate, 16, sceneMusic), error) &&
         CopyFontFiles(context, error);
}

}  // namespace samplefolder
