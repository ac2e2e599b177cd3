#pragma once
// How the item windows join the program: the drag item of the creation table, the windows'
// makers, the drag item drawn last of the windows, Ctrl+I and the toolkit's list-row drag.
class TForm1;

void InstallItemWindows();
// The held item let go of at a scene entry and at a client reset.
void AddHeldItemSteps();
void SetUpItemWindows(TForm1& form);
