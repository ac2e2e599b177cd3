#pragma once
// The characters' entries of the main form's creation table: the formula coefficients
// (entry 6), the calculator (14), the controlled player (27), the scene list's spare figure
// (28) and the scratch figure (30).
void InstallCharacters();
