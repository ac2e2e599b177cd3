// The paid services' server messages as the program installs them: the point-refill account
// (21), the top-up and code answers (35/3, 35/6, 35/11, 35/14, 35/20), the internet-cafe
// number (55), the mobile shop (88), the top-up page (104/2), the gift cards (23/108) and the
// adventure table (1/14), with a small item table and a gift card in the bag. Input: repeated
// [selector][length][bytes]: the selector picks a message and the bytes follow its sub-code.
// Whatever comes, no page but an http(s) one of the setting's host opens, at most 21 products
// are kept and the gift card window's state stays inside its lists.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "characters/PlayerStateMessages.h"
#include "code_table.h"
#include "dispatch_rig.h"
#include "game_rig.h"
#include "items/AC_Item.h"
#include "platform/web_page.h"
#include "trade/PaidServices.h"

namespace {

using fuzz_game::RigItem;

const TFItem& Items() {
  static const TFItem table = [] {
    TItemRecord card = RigItem(30500, kGiftCardCategory);
    TItemRecord herb = RigItem(30001);
    return fuzz_game::LoadItems({card, herb, RigItem(kAdventureItem)});
  }();
  return table;
}

constexpr TFuzzCode kCodes[] = {
    {21, 1}, {21, 2}, {21, 3}, {35, 3},  {35, 6},   {35, 11}, {35, 14}, {35, 20},
    {55, 1}, {55, 2}, {88, 1}, {88, 2},  {88, 3},   {88, 4},  {88, 5},  {88, 6},
    {88, 7}, {88, 8}, {88, 9}, {104, 2}, {23, 108}, {1, 14},
};
const TCodeTableClaim kClaim(__FILE__, kCodes, {FUZZ_FAMILY(InstallPaidServiceMessages)});

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FItem = const_cast<TFItem*>(&Items());
  fuzz_game::TOwnPlayer own(600001);
  TPaidServices paid;
  PaidServices = &paid;
  own.stores.Bag[30].SetItem(30500, 3, TItemAttributes{});
  platform::WebPageOpener before = platform::SetWebPageOpener([](const std::string& url) {
    if (!platform::IsOpenableWebAddress(url)) __builtin_trap();
  });

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    const TFuzzCode code = kCodes[selector % (sizeof kCodes / sizeof kCodes[0])];
    rig.connect.RevMessage(code.major,
                           std::string(1, static_cast<char>(code.sub)) + std::string(bytes));
    // What a player would do next.
    if (selector & 0x80) paid.UseCard(30, false);
    if (selector & 0x40) paid.NextPage();
    if (selector & 0x20) paid.SelectEntry(selector % 4 + 1);
    paid.CardStep();
    if (paid.MobileGoods.size() > kMobileMostGoods) __builtin_trap();
    if (paid.MobileShown || paid.MobileSubShown) __builtin_trap();
    if (paid.CardSelection > paid.Card.Entries.size()) __builtin_trap();
    for (const int row : paid.MobilePageRows())
      if (row < 0 || static_cast<size_t>(row) >= paid.MobileGoods.size()) __builtin_trap();
  });
  platform::SetWebPageOpener(std::move(before));
  PaidServices = nullptr;
  return 0;
}
