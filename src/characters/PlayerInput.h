#pragma once
// What the main form's input routing and the client reset reach of the player and the
// scene figures.
#include <memory>

class TForm1;
class TPlayer;

// The form's input hooks that the player and the figure manager answer: the player's
// state (and the form's ones for the player's scene and account kind), the click on the object
// under the mouse and the nearby figures; and the close question's and the destruction's clearing
// of fishing and automatic gathering.
void InstallPlayerInput(TForm1& form);

// The reset's steps of the characters: a new player (in `owner`, which the creation table
// frees) keeping its account name; the scene figures freed; the walk block and both picked
// objects cleared.
void InstallCharacterReset(std::shared_ptr<std::unique_ptr<TPlayer>> owner);
