#include <cstdint>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "net/DZ_Connect.h"
#include "quests/DupMisForm.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "social/Se_TeamForm.h"
#include "social/TeamMessages.h"

namespace {

void FillPetSeams() {
  PetMessageNeighbours.TeamPanelExists = [] { return Se_TeamForm != nullptr; };
  PetMessageNeighbours.TeamPanelPlace = []() -> TPoint {
    return Se_TeamForm ? TPoint{Se_TeamForm->Left, Se_TeamForm->Top} : TPoint{};
  };
  // The pet status window stores the asked state in the row, then the panel carries it out.
  PetMessageNeighbours.AssignTeamPetState = [](uint8_t row, uint8_t state) {
    if (!Se_TeamForm || row < 1 || row > TSe_TeamForm::kPetRows) return;
    Se_TeamForm->PetRowState[row] = state;
    Se_TeamForm->ChangePetState(row);
  };
  PetNeighbours.ClearTeamPetEntry = [](uint8_t slot) {
    if (Se_TeamForm && slot >= 1 && slot <= kPetSlots) Se_TeamForm->PetRideFlags[slot] = 0;
  };
  // A ride starts: the ridden slot is marked and the row of the ridden pet's key shows it.
  FigureNeighbours.MarkTeamPetRide = [](uint8_t slot) {
    if (!Se_TeamForm || slot < 1 || slot > kPetSlots) return;
    Se_TeamForm->PetRideFlags[slot] = 1;
    const TFollowNpc* pet = g_Player ? g_Player->Pet(slot) : nullptr;
    if (pet && pet->PetKey >= 1 && pet->PetKey <= TSe_TeamForm::kPetRows)
      Se_TeamForm->PetRowState[pet->PetKey] = 2;
  };
  // The character window's pet page is the pet's key, the row the panel keeps its state in.
  ItemRuleNeighbours.PetRideByte = [](uint8_t page) -> uint8_t {
    if (!Se_TeamForm || page < 1 || page > TSe_TeamForm::kPetRows) return 1;
    return Se_TeamForm->PetRowState[page];
  };
  FigureNeighbours.ClearTeamPetMarks = [] {
    if (Se_TeamForm) Se_TeamForm->PetRideFlags = {};
  };
  DupMisNeighbours.ShowTeamPage = [](int32_t left, int32_t top) {
    if (!Se_TeamForm) return;
    Se_TeamForm->SetPosition(left, top);
    Se_TeamForm->ShowTeamPage();
    Se_TeamForm->Show();
  };
}

void AddSteps() {
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kTeamWindow, [] {
    if (Se_TeamForm) Se_TeamForm->ShowTeamPage();
  });
  // The player's own data at game entry: no row states and no ride marks carry over.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kHumanManager, [] {
    if (!Se_TeamForm) return;
    Se_TeamForm->PetRowState = {};
    Se_TeamForm->PetRideFlags = {};
  });
  ResetSteps.Add(TResetStep::kClosingFlag, [] {
    if (Se_TeamForm) Se_TeamForm->PetRideFlags = {};
  });
}

}  // namespace

void InstallTeamPanel() {
  SetWindowMaker("TSe_TeamForm", Se_TeamForm);
  FillPetSeams();
  AddSteps();
}

void SetUpTeamPanel(TForm1& form) {
  form.InputHooks.ToggleTeam = [] {
    if (Se_TeamForm) Se_TeamForm->ToggleShow();
  };
}

void InstallTeamPanelMessages(TFConnect& connect) {
  // Release (15/2) and rename (15/6) the pet the panel chose; the new name ends the message
  // without a length byte.
  connect.RegisterBuilder(kPetMajor, 2, [](TMessageWriter& m, uint8_t, int32_t) {
    const uint8_t slot = Se_TeamForm ? Se_TeamForm->PetPanelChoice.ChosenPetSlot : uint8_t{0};
    if (slot < 1 || slot > kPetSlots) return false;
    m.Byte(slot);
    return true;
  });
  connect.RegisterBuilder(kPetMajor, 6, [](TMessageWriter& m, uint8_t, int32_t) {
    const uint8_t slot = Se_TeamForm ? Se_TeamForm->PetPanelChoice.ChosenPetSlot : uint8_t{0};
    if (slot < 1 || slot > kPetSlots || !Se_TeamForm || Se_TeamForm->RenameText.empty())
      return false;
    m.Byte(slot).Bytes(Se_TeamForm->RenameText);
    return true;
  });
}
