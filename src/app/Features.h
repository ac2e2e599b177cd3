#pragma once
// The program's install list: what each feature adds to the shell before the main form is
// made (its entries of the creation table and its windows' makers for the resource loader).
void InstallFeatures();
