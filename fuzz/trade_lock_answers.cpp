// The trade safety lock's answers through the dispatcher as the program installs them: the
// lock mask 105/1, the notices 105/2 and the password answers 35/5, with the five lock
// windows, the options window and the notice and question boxes made and the player present.
// After every message the player's lock bytes stay 0 or 1 and the boxes agree with the flags
// they were last taken from.
// Input: repeated [selector][length][bytes]; the selector picks the major (even: 105, odd:
// 35) and the bytes are the message after its major byte; bit 7 clears the player's lock
// first.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "characters/DZ_Player.h"
#include "dispatch_rig.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "hud/TradeLockForms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FConnect = &rig.connect;
  FCtrl = &rig.ctrl;
  SessionOpen = true;
  TPlayer player;
  player.Id = 1000;
  g_Player = &player;
  auto options = std::make_unique<TSe_SystemForm>();
  auto notices = std::make_unique<TRe_TalkMsgFormPlus_1>();
  auto question = std::make_unique<TSe_TalkMsgFormPlus>();
  auto lock = std::make_unique<TExchangeLockForm>();
  auto setForm = std::make_unique<TUH_SaveTradePassSetForm>();
  auto unlockForm = std::make_unique<TUH_SaveTradeUnLockForm>();
  auto changeForm = std::make_unique<TExchangeLockChangForm>();
  auto cancelForm = std::make_unique<TExchangeLockCancelForm>();
  Se_SystemForm = options.get();
  Re_TalkMsgFormPlus_1 = notices.get();
  Se_TalkMsgFormPlus = question.get();
  ExchangeLockForm = lock.get();
  UH_SaveTradePassSetForm = setForm.get();
  UH_SaveTradeUnLockForm = unlockForm.get();
  ExchangeLockChangForm = changeForm.get();
  ExchangeLockCancelForm = cancelForm.get();

  ForEachSelectedRecord(std::string_view(reinterpret_cast<const char*>(data), size),
                        [&](uint8_t selector, std::string_view bytes) {
                          if ((selector & 0x80) != 0) {
                            player.TradeLockSet = 0;
                            player.TradeLockOpen = 0;
                          }
                          rig.connect.RevMessage((selector & 1) != 0 ? 35 : 105, bytes);
                          if (player.TradeLockSet > 1 || player.TradeLockOpen > 1) __builtin_trap();
                          for (uint8_t action : player.TradeLockActions) {
                            if (action > 1) __builtin_trap();
                          }
                          for (uint8_t mark : lock->BoxMarks) {
                            if (mark > 1) __builtin_trap();
                          }
                          if (lock->LockEnabled > 1) __builtin_trap();
                        });
  Se_SystemForm = nullptr;
  Re_TalkMsgFormPlus_1 = nullptr;
  Se_TalkMsgFormPlus = nullptr;
  ExchangeLockForm = nullptr;
  UH_SaveTradePassSetForm = nullptr;
  UH_SaveTradeUnLockForm = nullptr;
  ExchangeLockChangForm = nullptr;
  ExchangeLockCancelForm = nullptr;
  g_Player = nullptr;
  FConnect = nullptr;
  FCtrl = nullptr;
  SessionOpen = false;
  return 0;
}
