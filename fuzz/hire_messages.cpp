// Levelling for hire's, the balloon's and the express courier's server messages (23/104,
// 23/215, 25/21) as the program installs them, over the contract, memory-card, balloon and
// express windows, a bag with a memory card and a world list with one player. Input: repeated
// [selector][length][bytes]: the selector picks the message (its low bit also recomputes the
// contract bar) and the bytes follow the sub-code. After each message
// the contract state is one of its three, the bars stay within their 108 pixels, the stored
// experience within a known capacity, and no bag cell carries a mark it did not have free.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "dispatch_rig.h"
#include "items/DZ_ThingManage.h"
#include "items/WindowMarks.h"
#include "services/BlessBalloonForm.h"
#include "services/ExpressForm.h"
#include "services/InsteadEcisForm.h"
#include "services/MemCardForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  TPlayer player;
  player.Id = 7;
  g_Player = &player;
  auto stores = std::make_unique<TPlayerStores>();
  PlayerStores = stores.get();
  stores->Bag[3].SetItem(kMemoryCardItem, 1, TItemAttributes{});
  stores->BagLocks[4].LockCode = 11;
  auto world = std::make_unique<TWHumManage>();
  WHumManage = world.get();
  TJoinRecord record{};
  record.Id = 9;
  record.Name = "Lev";
  world->AddFromRecord(record);
  TInsteadEcisForm hire;
  InsteadEcisForm = &hire;
  TMemCardForm1 cards;
  MemCardForm = &cards;
  TBlessBalloonForm balloon;
  BlessBalloonForm = &balloon;
  TTH_ExpressForm express;
  TH_ExpressForm = &express;
  rig.ctrl.InGame = 1;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    static constexpr uint8_t kMajors[] = {23, 23, 23, 25};
    static constexpr uint8_t kSubs[] = {kHireSub, kHireSub, kBalloonResultSub, 21};
    const int which = selector % 4;
    rig.connect.RevMessage(kMajors[which],
                           std::string(1, static_cast<char>(kSubs[which])) + std::string(bytes));
    if (selector & 1) hire.RecomputeBar();
    if (hire.ContractState > 2 || hire.BarFill > kCardBarPixels) __builtin_trap();
    if (hire.Capacity > 0 && hire.StoredExp > static_cast<uint32_t>(hire.Capacity) &&
        (selector & 1))
      __builtin_trap();
    for (int r = 1; r <= kCardRows; ++r)
      if (cards.Rows[static_cast<size_t>(r)].Fill > kCardBarPixels) __builtin_trap();
    if (stores->BagLocks[4].LockCode != 11) __builtin_trap();
  });

  TH_ExpressForm = nullptr;
  BlessBalloonForm = nullptr;
  MemCardForm = nullptr;
  InsteadEcisForm = nullptr;
  WHumManage = nullptr;
  PlayerStores = nullptr;
  g_Player = nullptr;
  return 0;
}
