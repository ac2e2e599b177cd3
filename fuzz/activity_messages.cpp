// The activity schedule's server messages of major 90 as the program installs them, over the
// schedule window in a program folder of its own. Input: repeated [selector][length][bytes]:
// the selector picks a sub-code and the bytes follow it. After each message the list holds
// at most 30 entries and the rows name only listed entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dispatch_rig.h"
#include "quests/ActionListForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  TActionListForm form;
  ActionListForm = &form;
  rig.ctrl.InGame = 1;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    const uint8_t sub = static_cast<uint8_t>(selector % 3);
    rig.connect.RevMessage(90, std::string(1, static_cast<char>(sub)) + std::string(bytes));
    if (form.Count > TActionListForm::kEntries || form.Page < 1 || form.Page > form.Pages)
      __builtin_trap();
    for (const TActivityRow& row : form.Rows) {
      if (row.Entry > form.Count) __builtin_trap();
    }
  });

  ActionListForm = nullptr;
  return 0;
}
