// The login road's server messages through the dispatcher as the program installs them:
// the refusals 1/5-1/7, the lock notices 1/8 and 1/10, the role list 63/1, the custom
// name's answer 63/2, the password change's answer 35/1 and the disconnect notice, with the
// account window and the custom name window made and every neighbour recording.
// Input: repeated [selector][length][bytes]; the selector picks the head (0: major 1 with
// the first byte as sub-code, 1: 63/1, 2: 63/2, 3: 35/1, 4: major 0, 5: major 1 again) and
// the bytes are the rest; its top bit is the in-game flag.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dispatch_rig.h"
#include "platform/files.h"
#include "shell/LoginNeighbours.h"
#include "shell/PlayerLogin.h"
#include "shell/Se_AccountForms.h"
#include "shell/Se_IDPassored.h"
#include "ui/Notices.h"

namespace {

uint64_t sink = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  TTransportHooks& hooks = rig.transport.Hooks;
  hooks.ShowClosingPrompt = [](const std::string& text, bool) { sink += text.size(); };
  hooks.SetClosingButtons = [](const TClosingButtons& b) { sink += static_cast<uint64_t>(b.Back); };
  TLoginNeighbours& n = LoginNeighbours;
  NoticeNeighbours.System = [](const std::string& text, int32_t ms) {
    sink += text.size() + static_cast<uint32_t>(ms);
  };
  n.RevRoleList = [](TMessageView& m) { sink += m.ReadString().size(); };
  n.OpenUrl = [](const std::string& address) { sink += address.size(); };
  n.OpenUrlWithText = [](const std::string& text, const std::string& address) {
    sink += text.size() + address.size();
  };
  FCtrl = &rig.ctrl;
  auto account = std::make_unique<TSe_IDPassored>();
  auto names = std::make_unique<TSetAccountForm>();
  Se_IDPassored = account.get();
  SetAccountForm = names.get();

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    rig.ctrl.InGame = (selector & 0x80) != 0 ? 1 : 0;
    account->LoginWait = TLoginWait{true, 0};
    uint8_t major = 1;
    std::string rest;
    switch (selector % 6) {
      case 1:
        major = 63;
        rest = "\x01";
        break;
      case 2:
        major = 63;
        rest = "\x02";
        break;
      case 3:
        major = 35;
        rest = "\x01";
        break;
      case 4:
        major = 0;
        break;
      default:
        break;
    }
    rest += bytes;
    rig.connect.RevMessage(major, rest);
    sink += PlayerLogin().LoginPassword.size();
  });
  account.reset();
  names.reset();
  FCtrl = nullptr;
  LoginNeighbours = TLoginNeighbours{};
  PlayerLogin() = TPlayerLogin{};
  ClearLoginWait();
  return 0;
}
