#include "app/PetLinks.h"

#include "characters/FNpcManage.h"
#include "characters/INNManage.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PetWindows.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"

void InstallPets() {
  InstallFNpcManage();
  InstallINNManage();
  InstallPetWindows();
  PetMessageNeighbours.ShowNotice = [](const std::string& text, uint32_t ms) {
    if (Re_TalkMsgFormPlus_1)
      Re_TalkMsgFormPlus_1->ShowMessage(text, static_cast<int32_t>(ms), false, false);
  };
  PetMessageNeighbours.ShowMidNotice = [](const std::string& text, uint32_t ms) {
    if (Re_TalkMsgFormPlus_2)
      Re_TalkMsgFormPlus_2->ShowMessage(text, static_cast<int32_t>(ms), false, false);
  };
  PetMessageNeighbours.AddChatLine = [](const std::string& text) {
    if (TalkMsgForm) TalkMsgForm->AddTalkMsg(0, text, 0, 255);
  };
  PetMessageNeighbours.ItemInUseSlot = [] {
    return ThingManage ? ThingManage->UseSlot : uint8_t{0};
  };
  PetMessageNeighbours.ItemUntradeable = [](uint16_t itemId) {
    return FItem && (FItem->GetFlags(itemId) & kItemStallFlag) != 0;
  };
}
