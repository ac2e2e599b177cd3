/*
 * Connects the marriage windows to the rest of the client through three hooks: window makers, the
 * chat and item seams, and a scene-entry step. The seam lambdas and the entry step read the global
 * pointers each time they run, so they follow the current player and card and cope with either
 * being null.
 */
#include <optional>
#include <string>

#include "characters/DZ_Player.h"
#include "hud/ChatNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "social/LoveFlower.h"
#include "social/Marriage.h"
#include "social/Marriages.h"

namespace {

void InstallMarriageMakers() {
  SetWindowMaker("TMarrySubForm", MarrySubForm);
  SetWindowMaker("TMarryApplication", MarryApplication);
  SetWindowMaker("TMarryDivorce", MarryDivorce);
  SetWindowMaker("TMarryCard", MarryCard);
  SetWindowMaker("TLoveFlowerForm", LoveFlowerForm);
  SetWindowMaker("TEnterMsgForm", EnterMsgForm);
}

void FillMarriageSeams() {
  ChatNeighbours.Spouse = []() -> std::optional<TChatContact> {
    // SpouseId can be set while the card still holds no figure; without the second id test chat
    // would get a contact with id 0.
    if (!MarryCard || !g_Player || g_Player->SpouseId == 0 || MarryCard->Spouse.Id == 0)
      return std::nullopt;
    const THuman& spouse = MarryCard->Spouse;
    TChatContact contact;
    contact.Id = spouse.Id;
    contact.Name = spouse.Name;
    contact.State = static_cast<uint8_t>(MarryCard->Status);
    contact.BodyType = spouse.BodyType;
    contact.Look = spouse.HeadLook;
    return contact;
  };
  ItemRuleNeighbours.Married = [] { return g_Player && g_Player->SpouseId != 0; };
  RegisterItemWindow(
      kLoveFlowerItem,
      [](uint8_t slot, uint16_t) {
        if (LoveFlowerForm) LoveFlowerForm->UseItem(slot);
      },
      "marriage");
}

void AddMarriageSteps() {
  // Flags and card are cleared together, so Married answers false from here until SpouseId is set
  // again.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kPlayerFlags, [] {
    if (g_Player) {
      g_Player->SpouseId = 0;
      g_Player->WalkReportOff = 0;
      g_Player->WeddingOn = 0;
      g_Player->FlowerPending = 0;
    }
    if (MarryCard) MarryCard->Reset();
  });
}

}  // namespace

void InstallMarriage() {
  InstallMarriageMakers();
  FillMarriageSeams();
  AddMarriageSteps();
}
