// The online lottery's server message 104/1 as the program installs it, over the draw window
// and the prize view. Input: repeated [selector][length][bytes]: the bytes follow the
// sub-code; the selector also lets the spin run on. After each message the prize count is
// at most 20 and the draws left follow the server's count.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dispatch_rig.h"
#include "platform/clock.h"
#include "quests/La_LotteryOL.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::FakeClock clock;
  platform::ScopedClock scoped{clock};
  TDispatchRig rig(AllFamilies());
  TLa_LotteryOLForm form;
  TLa_LotteryOLViewForm view;
  LotteryOLForm = &form;
  LotteryOLViewForm = &view;
  rig.ctrl.InGame = 1;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    rig.connect.RevMessage(104, std::string(1, '\x01') + std::string(bytes));
    if (selector % 2 == 1) {
      form.Spinning = true;
      clock.Advance(selector * 12u);
      form.Spin();
    }
    if (form.PrizeCount > TLa_LotteryOLViewForm::kSlots) __builtin_trap();
    if (form.Remaining() != TLa_LotteryOLForm::kDrawsPerDay - form.Used) __builtin_trap();
  });

  LotteryOLForm = nullptr;
  LotteryOLViewForm = nullptr;
  return 0;
}
