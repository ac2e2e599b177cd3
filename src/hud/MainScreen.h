#pragma once
// The main screen's shared parts joined to the program: the server's entry signs (22/12),
// the frame's picture-cache trim, and the seams the main screen fills.
#include <cstdint>

class TFConnect;
class TForm1;

// 22/12: list kind 1 the scene's map NPCs, 2 and 3 the event manager's two object lists
// (through `HudNeighbours.SetObjectSign`); the entry index is checked against its list, and
// an empty entry or another kind changes nothing.
struct TEntrySign {
  uint8_t Kind = 0;
  uint16_t Index = 0;
  uint8_t Sign = 0;
};
void SetEntrySign(const TEntrySign& sign);

// Kind 1 shows the main screen's bars that exist (the chat input bar, both button bars, the
// chat window) and the arena window when the arena asks for it again; kind 2 hides every
// registered window.
void ShowMainUI(uint8_t kind);

// The dragged item dropped, then the service windows hidden.
void CloseServiceWindows();

void InstallMainScreenMessages(TFConnect& connect);
// The scene entry's steps of the bars: the function bar laid out again, the furniture
// button hidden.
void InstallMainScreenSceneSteps();
// The seams the shared checks and the window-group manager fill.
void InstallMainScreen();
// The window-group manager, the input's blocking windows and the frame's trim of the
// picture cache.
void SetUpMainScreen(TForm1& form);
