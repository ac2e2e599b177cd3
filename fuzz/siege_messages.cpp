// The siege (70), battle-royale (77) and castle warehouse (23/46) messages as the program
// installs them, over the player, a scene figure, the two managers and the warehouse
// window. Input: repeated [selector][length][bytes]: the selector picks a message and the
// bytes follow its sub-code. Labels stay within their size, the win count and owner follow
// whole messages only, and the managers' answers stay defined whatever comes.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "code_table.h"
#include "dispatch_rig.h"
#include "guild/CY_WareMenu.h"
#include "guild/CastleManage.h"
#include "items/DZ_ThingManage.h"

namespace {

constexpr TFuzzCode kCodes[] = {{70, 1}, {70, 2}, {70, 3}, {70, 4},  {70, 5},  {70, 6},
                                {70, 7}, {70, 8}, {70, 9}, {70, 10}, {70, 11}, {70, 12},
                                {77, 1}, {77, 2}, {77, 3}, {23, 46}, {70, 0},  {77, 9}};
const TCodeTableClaim kClaim(__FILE__, kCodes,
                             {FUZZ_FAMILY(InstallSiegeMessages),
                              FUZZ_FAMILY(InstallCastleWareMessages)});

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  TPlayer player;
  player.Id = 1;
  player.SceneId = 10065;
  g_Player = &player;
  CreateHumManage();
  auto figure = std::make_unique<TPlayers>(1);
  figure->Id = 2;
  figure->SiegeFlag = 1;
  figure->TeamLeaderId = 3;
  g_Humans[1] = std::move(figure);
  g_HumManage->UpdateTop();
  TCastleManage castle;
  CastleManage = &castle;
  TBrManage royale;
  BrManage = &royale;
  TPlayerStores stores;
  PlayerStores = &stores;
  auto ware = std::make_unique<TCY_WareMenu>();
  CY_WareMenu = ware.get();
  rig.ctrl.InGame = 1;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    const TFuzzCode code = kCodes[selector % std::size(kCodes)];
    rig.connect.RevMessage(code.major,
                           std::string(1, static_cast<char>(code.sub)) + std::string(bytes));
    for (const auto& labels : {castle.DefenceLabels, castle.Structure2Labels})
      for (const auto& perCastle : labels)
        for (const std::string& label : perCastle)
          if (label.size() > kCastleLabelBytes) __builtin_trap();
    for (const std::string& label : castle.Structure3Label)
      if (label.size() > kCastleLabelBytes) __builtin_trap();
    if (castle.Running > 1 || royale.Running > 1) __builtin_trap();
    for (int n = 0; n <= 5; ++n)
      for (uint8_t kind = 0; kind <= 4; ++kind)
        if (castle.StructureLabel(player.SceneId, kind, n).size() > kCastleLabelBytes)
          __builtin_trap();
    (void)castle.IsSiegeOpponent(2);
    (void)royale.IsOtherTeamMember(2);
    player.SceneId = static_cast<uint16_t>(player.SceneId == 10065 ? 10072 : 10065);
    ware->PutInClick();
    ware->TakeOutClick();
  });

  CY_WareMenu = nullptr;
  ware.reset();
  PlayerStores = nullptr;
  BrManage = nullptr;
  CastleManage = nullptr;
  for (auto& slot : g_Humans) slot.reset();
  FreeHumManage();
  g_Player = nullptr;
  return 0;
}
