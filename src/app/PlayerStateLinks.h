#pragma once
// Fills the player state's seams that the item table, the second notice box and the speaker
// box's timed question answer and the mounts' speed, and gives the frame the count-down of the
// timed effects.
class TForm1;

void InstallPlayerStateLinks();
void SetUpPlayerStates(TForm1& form);
