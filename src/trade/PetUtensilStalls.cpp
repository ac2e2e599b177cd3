/*
 * Passes each start-up stage on to the stall modules in a fixed order; the form stage involves
 * only the vender menus and utensil stall.
 */
#include "trade/PetUtensilStalls.h"

#include "trade/CY_VenderMenu.h"
#include "trade/TH_PetStallForm.h"
#include "trade/TH_UtensilStallForm.h"

void InstallPetUtensilStallMessages(TFConnect& connect) {
  InstallPetStallMessages(connect);
  InstallUtensilStallMessages(connect);
}

void InstallPetUtensilStalls() {
  InstallPetStall();
  InstallUtensilStall();
  InstallVenderMenus();
}

void SetUpPetUtensilStalls(TForm1& form) {
  SetUpVenderMenus(form);
  SetUpUtensilStall(form);
}
