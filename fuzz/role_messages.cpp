// The character screens' server messages: role lists (63/1, handed to the selection as the
// account side does) and the messages 1/3, 9/3 and 35/2 through the program's own family
// list, with the selection, the creation and the password window in their globals.
// Input: repeated [selector][length][bytes]; the selector picks the head (0: a role list,
// 1: 1/3, 2: 9/3, 3: 35/2) and bit 7 makes the player a game master; the bytes are the
// rest after the sub-code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dispatch_rig.h"
#include "roles/RE_CreateCharacter.h"
#include "roles/SE_SelectCharacter.h"
#include "shell/PlayerLogin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  SessionOpen = true;
  FConnect = &rig.connect;
  TSe_SelectCharacter selection;
  TRE_CreateCharacter creation;
  TRe_InputPwAndDarkPw passwords;
  Se_SelectCharacter = &selection;
  Re_CreateCharacter = &creation;
  Re_InputPwAndDarkPw = &passwords;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    PlayerLogin().LoginRecordId = (selector & 0x80) != 0 ? 120 : 5000;
    static constexpr char kHeads[][2] = {{63, 1}, {1, 3}, {9, 3}, {35, 2}};
    const char* head = kHeads[selector % 4];
    const std::string rest = std::string(1, head[1]) + std::string(bytes);
    if (selector % 4 == 0) {
      TMessageView view(rest);
      view.Seek(2);
      selection.RevRoleList(view);
      for (int s = 1; s <= 2; ++s) {
        selection.TurnFigure(2 * s);
        selection.ButtonClick(2 * s);
      }
    } else {
      rig.connect.RevMessage(static_cast<uint8_t>(head[0]), rest);
    }
    creation.NextClick();
  });
  Se_SelectCharacter = nullptr;
  Re_CreateCharacter = nullptr;
  Re_InputPwAndDarkPw = nullptr;
  FConnect = nullptr;
  SessionOpen = false;
  PlayerLogin() = TPlayerLogin{};
  return 0;
}
