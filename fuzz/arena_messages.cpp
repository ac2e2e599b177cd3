// The PK arena's messages (183), the cooperative battles' (186) and the world PK list's
// fight record (11/13) as the program installs them, over the player, both managers and
// their windows. Input: repeated [selector][length][bytes]: the selector picks the major
// (and for 11 the sub-code 13); the bytes follow the major. The managers' tables and counts
// stay within their bounds whatever comes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "dispatch_rig.h"
#include "guild/CooperateFightForms.h"
#include "guild/CooperateFightManager.h"
#include "guild/NJ_PKManager.h"
#include "guild/NJ_PkForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  TPlayer player;
  player.Id = 1;
  g_Player = &player;
  TNJ_PKManager pk;
  NJ_PKManager = &pk;
  TCooperateFightManager coop;
  CooperateFightManager = &coop;
  TNJ_PkForm pkForm;
  NJ_PkForm = &pkForm;
  pk.Changed.Add([&pkForm](TPkWindowAsk ask) { pkForm.FollowManager(ask); }, "NJ_PkForm");
  TIN_CooperateFightForm list;
  IN_CooperateFightForm = &list;
  TIN_CooperateTeamForm team;
  IN_CooperateTeamForm = &team;
  rig.ctrl.InGame = 1;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    switch (selector % 3) {
      case 0:
        rig.connect.RevMessage(183, bytes);
        break;
      case 1:
        rig.connect.RevMessage(186, bytes);
        break;
      default:
        rig.connect.RevMessage(11, std::string(1, '\x0D') + std::string(bytes));
        break;
    }
    pk.UpdateFrame(pk.LastTick + 1000);
    if (coop.EventCount > TCooperateFightManager::kEvents) __builtin_trap();
    if (coop.ShownTeamSize > TCooperateFightManager::kMembers) __builtin_trap();
    if (pk.ChestSlot > 3) __builtin_trap();
  });

  IN_CooperateTeamForm = nullptr;
  IN_CooperateFightForm = nullptr;
  NJ_PkForm = nullptr;
  CooperateFightManager = nullptr;
  NJ_PKManager = nullptr;
  g_Player = nullptr;
  return 0;
}
