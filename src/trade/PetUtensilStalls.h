#pragma once
// The pet and utensil stalls: the sellers' and buyers' windows, their requests and server
// messages (major 23), the seams they fill, and the older stall windows that are made but
// never shown.
class TFConnect;
class TForm1;

void InstallPetUtensilStallMessages(TFConnect& connect);
void InstallPetUtensilStalls();
void SetUpPetUtensilStalls(TForm1& form);
