// The home service windows' makers, their ways in from the bag and the home's utensils, and
// the main form's keys for the piano.
#include <cstdint>

#include "housing/HomeMaking.h"
#include "items/ItemUseNeighbours.h"
#include "services/FNPC_MakeForm.h"
#include "services/GasCanForms.h"
#include "services/HomeServices.h"
#include "services/LD_BodyOffForm.h"
#include "services/PianoForm.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "sound/SoundManage.h"
#include "ui/Se_HInput.h"

void InstallHomeServices() {
  SetWindowMaker("TPianoForm", PianoForm);
  SetWindowMaker("TGasCanForm", GasCanForm);
  SetWindowMaker("TSmallGasForm", SmallGasForm);
  SetWindowMaker("TLD_BodyOffForm", LD_BodyOffForm);
  InstallPartnerMaking();
  ItemUseNeighbours.UseBodyOff = [](uint8_t slot) {
    if (LD_BodyOffForm != nullptr) LD_BodyOffForm->OpenFromItem(slot);
  };
  // The server took the gas: the tank's marks come off.
  HomeMakingNeighbours.UnmarkGasWindow = [](uint8_t tank) {
    if (tank == 1 && GasCanForm != nullptr) GasCanForm->UnmarkAll();
    if (tank == 2 && SmallGasForm != nullptr) SmallGasForm->UnmarkAll();
  };
  HomeMakingNeighbours.ShowGasWindow = [](uint8_t tank) {
    if (tank == 1 && GasCanForm != nullptr) GasCanForm->Show();
    if (tank == 2 && SmallGasForm != nullptr) SmallGasForm->Show();
  };
  // The piano's seat: the music stops while the window is up; another utensil leaves it.
  HomePianoNeighbours.ShowPiano = [] {
    if (PianoForm == nullptr) return;
    StopMusic();
    PianoForm->Show();
  };
  HomePianoNeighbours.HidePiano = [] {
    if (PianoForm != nullptr) PianoForm->Hide();
  };
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kPiano, [] {
    if (PianoForm != nullptr) PianoForm->Playing = false;
  });
}

void SetUpHomeServices(TForm1& form) {
  form.InputHooks.PianoVisible = [] { return PianoForm != nullptr && PianoForm->Visible; };
  form.InputHooks.PianoKeyDown = [](uint16_t key) {
    if (PianoForm != nullptr) PianoForm->KeyPress(key);
  };
  // A typed character while the piano is up goes to the piano, not the chat bar.
  form.InputHooks.PianoFocus = [] {
    if (PianoForm != nullptr && InputDevice != nullptr) InputDevice->SetFocusObject(PianoForm);
  };
  form.InputHooks.PianoKeyUp = [](uint16_t) {
    if (PianoForm != nullptr) PianoForm->KeyReleased();
  };
}
