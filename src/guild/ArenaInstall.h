#pragma once
// The PK arena and the cooperative battles joined to the program: their managers in the
// creation table, their windows in the loader, their steps in the frame, the reset and the
// game entry, and the seams they fill.
class TForm1;

void InstallArena();
void SetUpArena(TForm1& form);
