#include "app/PlayerStateLinks.h"

#include <string>
#include <utility>

#include "characters/FigureNeighbours.h"
#include "characters/MountSpeed.h"
#include "characters/PlayerStateMessages.h"
#include "characters/PlayerStateNeighbours.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "shell/DZ_Game.h"

void InstallPlayerStateLinks() {
  TPlayerStateNeighbours& n = PlayerStateNeighbours;
  n.ItemName = [](uint16_t itemId) { return FItem ? FItem->GetName(itemId) : std::string(); };
  n.ShowSecondNotice = [](const std::string& text, uint32_t ms) {
    if (Re_TalkMsgFormPlus_2)
      Re_TalkMsgFormPlus_2->ShowMessage(text, static_cast<int32_t>(ms), false, false);
  };
  n.AskTimed = [](const std::string& text, uint32_t seconds, std::function<void()> ok) {
    if (!Se_TalkMsgFormPlus) return;
    Se_TalkMsgFormPlus->ShowTimedQuestion(text, static_cast<int32_t>(seconds * 1000), false, false,
                                          std::move(ok), {}, {});
  };
  FigureNeighbours.MountSpeedBonus = [](const THuman& figure) { return MountSpeedBonus(figure); };
  FigureNeighbours.RiddenPetInterval = [](uint16_t look, uint8_t npcKind) {
    return MountFrameMs(look, npcKind);
  };
}

void SetUpPlayerStates(TForm1& form) {
  AddPlayerStatePhases(form.Frame);
}
