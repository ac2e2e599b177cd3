#pragma once
// The characters' entries of the main form's creation table: the formula coefficients
// (entry 6), the calculator (14), the controlled player (27), the scene list's spare figure
// (28) and the scratch figure (30).
void InstallCharacters();

class TForm1;
// The resource loader's step of the sprite sets (made with the form's memory mode and the
// content level it found, the loading screen moving meanwhile) and their freeing when the
// form goes.
void InstallRoleShows(TForm1& form);

// The resource loader's step of the scene figure manager, freed with the sprite sets when
// the form goes, and the figures' calls in the frame: their movement, the scene drawn by
// depth over the ground and the names over it; the toolkit's scene-ready flag, which the
// cursor waits for in the game.
void InstallFigureManagers(TForm1& form);
