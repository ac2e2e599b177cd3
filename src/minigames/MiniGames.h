#pragma once
// The mini-games joined to the program: the manager made by its creation entry, its frame
// calls, the input and the seams of the folders below that ask after the running game.
class TFConnect;
class TForm1;
struct TFormInputHooks;

// The manager's creation entry, the windows' loader entries, the seams and the reset.
void InstallMiniGames();
// The frame calls and the main form's input hooks.
void SetUpMiniGames(TForm1& form);
// The main form's mouse, click and key hooks that reach the running game (part of the above).
void InstallMiniGameInput(TFormInputHooks& hooks);
// The families 57 (start, end, refusals; the leave report), the catch-doll machine's 71/7 and
// the table games' majors 58 to 61.
void InstallMiniGameFamilies(TFConnect& connect);
// The balance reply's step for a running prize machine: it takes the points silently.
bool MiniGameTakesPoints(int points);
