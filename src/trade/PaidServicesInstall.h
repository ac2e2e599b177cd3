#pragma once
// The paid services' creation entry, windows, seams, reset steps and frame step.
class TForm1;

void InstallPaidServices();
// The windows' makers and the seams they fill (part of InstallPaidServices).
void InstallPaidServiceWindows();
void SetUpPaidServices(TForm1& form);
// The state's shown flags and wiped texts onto the windows (each frame, and after a message
// in the tests).
void SyncPaidWindows();
