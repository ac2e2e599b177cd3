#include "shell/DZ_Ctrl.h"

#include "platform/clock.h"

TFCtrl* FCtrl = nullptr;

TFCtrl::TFCtrl() : LastSendTick(platform::GetClock().GetTickCount()) {}

void TFCtrl::CipherInPlace(std::string& data, uint8_t key) {
  const auto k = static_cast<char>(key == 0 ? kDefaultCipherKey : key);
  for (char& c : data) c = static_cast<char>(c ^ k);
}

std::string TFCtrl::DecodeStream(std::string_view data, uint8_t key) {
  std::string out(data);
  CipherInPlace(out, key);
  return out;
}

std::string TFCtrl::EncodeStream(std::string_view data, uint8_t key) {
  return DecodeStream(data, key);
}
