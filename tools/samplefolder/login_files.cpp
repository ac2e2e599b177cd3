// The login road's files: SERVER.INI (the demo server on a loopback address and a second,
// coloured group), the click sound, the server list's and the account window's backgrounds
// and the placeholders of the pictures of the login windows.
#include <cmath>
#include <string>
#include <vector>

#include "picwriters/pic_writers.h"
#include "sample_folder.h"
#include "soundwriters/sound_writers.h"
#include "support/big5_literal.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {

namespace {

using uipics::TCut;
using uipics::TNamedPicture;

// The demo server's list: group 1 (servers 101 and 102) and the green group 2 (server 201,
// drawn red), all on the demo server's loopback address; in group 2 also server 202, the
// demo's server that accepts and never answers (demo_peer --silent-address 127.0.0.2).
std::string ServerIni() {
  return std::string("01[示範]1\r\n"_b5) + std::string("示範一*127.0.0.1\r\n"_b5) +
         std::string("示範二*127.0.0.1\r\n"_b5) + std::string("02[彩色]<G>2\r\n"_b5) +
         std::string("紅線<R>*127.0.0.1\r\n"_b5) + std::string("無回應*127.0.0.2\r\n"_b5);
}

// A short fading tone: the button click, and (higher and longer) the chime of a gained item.
std::string Tone(double step, uint32_t parts) {
  constexpr uint32_t kRate = 22050;
  std::vector<int16_t> samples(kRate / parts);
  for (size_t i = 0; i < samples.size(); ++i) {
    const double fade = 1.0 - static_cast<double>(i) / static_cast<double>(samples.size());
    samples[i] = static_cast<int16_t>(8000.0 * fade * std::sin(static_cast<double>(i) * step));
  }
  return soundwriters::MakePcmWave(1, kRate, 16, samples);
}

std::string ClickSound() {
  return Tone(0.25, 20);
}

std::string GainSound() {
  return Tone(0.4, 5);
}

const std::vector<TNamedPicture>& LoginPictures() {
  static const std::vector<TNamedPicture> pictures = {
      {"Btn_Next", 56, 60, TCut::StateRows, 3, 0},
      {"btn_Leave_1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_ArrowUp_1", 17, 51, TCut::StateRows, 3, 0},
      {"Btn_ArrowDn_1", 17, 51, TCut::StateRows, 3, 0},
      {"icon_ServerSignal", 18, 72, TCut::Frames, 4, 0},
      {"Panel26", 104, 12, TCut::NineSlice, 1, 1},
      {"btn_UnCheck_1", 16, 48, TCut::StateRows, 3, 0},
      {"btn_Check_1", 16, 48, TCut::StateRows, 3, 0},
      {"Btn_Login_L", 143, 60, TCut::StateRows, 3, 0},
      {"Btn_Prev_L", 143, 60, TCut::StateRows, 3, 0},
      {"Btn_applyID_1", 143, 60, TCut::StateRows, 3, 0},
      {"Btn_About_L", 143, 60, TCut::StateRows, 3, 0},
      {"Form_SetAccount", 400, 300, TCut::Plain, 1, 0},
      {"Form_ChangePassword_1", 440, 307, TCut::Plain, 1, 0},
      {"Btn_Close_S_1", 18, 54, TCut::StateRows, 3, 0},
      {"Btn_Close_s_1", 18, 54, TCut::StateRows, 3, 0},
      {"Btn_OK_1", 56, 60, TCut::StateRows, 3, 0},
      {"btn_ok_1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_Close_1", 56, 60, TCut::StateRows, 3, 0},
      {"btn_cancel_1", 56, 60, TCut::StateRows, 3, 0},
  };
  return pictures;
}

}  // namespace

bool WriteLoginFiles(const TSampleContext& context, std::string* error) {
  if (!WriteSampleFile(context, "SERVER.INI", ServerIni(), error) ||
      !WriteSampleFile(context, "sound/wav0151.wav", ClickSound(), error) ||
      !WriteSampleFile(context, "sound/wav0152.wav", GainSound(), error)) {
    return false;
  }
  const TRgbPicture servers = LabelledPicture(context, "Form_ServerList_1", 308, 340, 0xD8E4F0);
  const TRgbPicture account = LabelledPicture(context, "Form_IdPassword_1", 266, 330, 0xD8E4F0);
  if (!WriteSampleFile(context, "menu/skins/white/Form_ServerList_1.jpg",
                       picwriters::MakeJpeg(servers.width, servers.height, servers.pixels),
                       error) ||
      !WriteSampleFile(context, "menu/skins/white/Form_IdPassword_1.jpg",
                       picwriters::MakeJpeg(account.width, account.height, account.pixels),
                       error)) {
    return false;
  }
  for (const TNamedPicture& picture : LoginPictures()) {
    if (!WriteSampleFile(context, "menu/skins/default/" + picture.Name + ".bmp",
                         uipics::MakePlaceholderBmp(picture), error)) {
      return false;
    }
  }
  TNamedPicture record{"Icon_RecordAccount", 32, 16, TCut::Plain, 1, 0};
  return WriteSampleFile(context, "default/Icon_RecordAccount.bmp",
                         uipics::MakePlaceholderBmp(record), error);
}

}  // namespace samplefolder
