#pragma once
// The program's install list: what each feature adds to the shell before the main form is
// made (its entries of the creation table, its windows' makers for the resource loader, its
// steps of the game-flow controller).
void InstallFeatures();

class TForm1;
// What the program adds to the main form before its creation: the hooks of the subsystems
// built above the shell.
void SetUpForm(TForm1& form);
