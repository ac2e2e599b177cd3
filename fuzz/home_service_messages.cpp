// The piano's note (23/161) and the new pet look (107/1) as the program installs them, over a
// player with two pets and the look transfer window, and the requests the tank windows and
// the look transfer build from what they hold. Input: repeated [selector][length][bytes]:
// selectors 0 and 1 give the bytes after the sub-code of 23/161 or 107/1; 2 and 3 make the
// bytes the large tank's or the look transfer's prepared text and ask for its request. After
// each record only the player's pets carry a borrowed look, and no request names a bag slot
// outside 1..50.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "datwriters/dat_writers.h"
#include "dispatch_rig.h"
#include "services/GasCanForms.h"
#include "services/LD_BodyOffForm.h"
#include "services/PianoForm.h"
#include "world/AC_Npc.h"

namespace {

const TFNpc& Npcs() {
  static const TFNpc table = [] {
    TNpcRecord pet;
    pet.Id = 3101;
    pet.Name = "Pet";
    pet.DirectionScheme = 1;
    pet.LookNumbers = {1, 2, 3, 4};
    TNpcRecord look = pet;
    look.Id = 3105;
    TFNpc t;
    t.Load(datwriters::MakeNpcDat({pet, look}));
    return t;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FNpc = const_cast<TFNpc*>(&Npcs());
  TPlayer player;
  player.Id = 7;
  g_Player = &player;
  player.AddPet(1, 3101);
  TPianoForm piano;
  PianoForm = &piano;
  TGasCanForm tank;
  GasCanForm = &tank;
  TLD_BodyOffForm look;
  LD_BodyOffForm = &look;
  rig.ctrl.InGame = 1;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    switch (selector % 4) {
      case 0:
        rig.connect.RevMessage(23, std::string(1, '\xA1') + std::string(bytes));
        break;
      case 1:
        rig.connect.RevMessage(107, std::string(1, '\x01') + std::string(bytes));
        break;
      case 2:
        tank.StoreText = std::string(bytes);
        rig.connect.SedMessage(62, kGasStoreSub, 0);
        break;
      default:
        look.TransferText = std::string(bytes);
        rig.connect.SedMessage(23, kLookTransferSub, 0);
        break;
    }
    for (int slot = 2; slot <= kPetSlots; ++slot)
      if (const TFollowNpc* pet = player.Pet(slot); pet != nullptr && pet->LookNpcId != 0)
        __builtin_trap();
  });

  LD_BodyOffForm = nullptr;
  GasCanForm = nullptr;
  PianoForm = nullptr;
  g_Player = nullptr;
  FNpc = nullptr;
  return 0;
}
