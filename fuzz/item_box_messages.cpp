// The boxes' and the lucky-bag cache's server messages (23/217, 23/218 and 91/2) as the
// program installs them, over the picnic box, the experience box and the cache. Input:
// repeated [selector][length][bytes]: the selector picks the message and the bytes follow its
// sub-code. After each message every stocked box cell holds what its box takes, and every
// bag the cache holds is found in its own entry.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "datwriters/dat_writers.h"
#include "dispatch_rig.h"
#include "items/AC_Item.h"
#include "items/ReadLuckyBag.h"
#include "services/ItemBoxForms.h"

namespace {

TItemRecord Item(uint16_t id, uint8_t category, uint8_t slot, uint8_t kind, uint16_t effect) {
  TItemRecord r;
  r.Id = id;
  r.Name = "I" + std::to_string(id);
  r.Category = category;
  r.EquipSlot = slot;
  r.Kind = kind;
  r.Effect1 = effect;
  r.Width = r.Height = 1;
  return r;
}

const TFItem& Table() {
  static const TFItem table = [] {
    TFItem t;
    t.Load(datwriters::MakeItemDat({Item(1, 23, 8, 0, 25), Item(2, 32, 8, 0, 26),
                                    Item(3, 7, 8, 127, 0), Item(4, 7, 0, 0, 0),
                                    Item(34376, 7, 0, 0, 0), Item(34377, 7, 0, 0, 0)}));
    return t;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FItem = const_cast<TFItem*>(&Table());
  TPlayer player;
  player.Id = 7;
  g_Player = &player;
  TPicnicForm picnic;
  PicnicForm = &picnic;
  TExpBoxForm expBox;
  ExpBoxForm = &expBox;
  TReadLuckyBag cache;
  ReadLuckyBag = &cache;
  rig.ctrl.InGame = 1;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    static constexpr uint8_t kMajors[] = {23, 23, 91};
    static constexpr uint8_t kSubs[] = {217, 218, 2};
    const int which = selector % 3;
    rig.connect.RevMessage(kMajors[which],
                           std::string(1, static_cast<char>(kSubs[which])) + std::string(bytes));
    for (int cell = 1; cell <= picnic.Cells(); ++cell)
      if (!picnic.Entry(cell).Empty() && !IsPicnicFood(picnic.Entry(cell).ItemId)) __builtin_trap();
    for (int cell = 1; cell <= expBox.Cells(); ++cell)
      if (!expBox.Entry(cell).Empty() && !IsExpDoubler(expBox.Entry(cell).ItemId)) __builtin_trap();
    const CJ_RDynLuckyBagData& bags = cache.CopyEntries();
    for (size_t i = 0; i < bags.size(); ++i)
      if (bags[i].BagId != 0 && cache.FindBag(bags[i].BagId) != static_cast<int>(i))
        __builtin_trap();
    expBox.AutoUseStep(true);
  });

  ReadLuckyBag = nullptr;
  ExpBoxForm = nullptr;
  PicnicForm = nullptr;
  g_Player = nullptr;
  FItem = nullptr;
  return 0;
}
