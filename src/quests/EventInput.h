#pragma once
// What the event manager takes of the player's input: the world press's event-NPC click
// while an event runs and its zone test, the figure click's talk to an NPC, and walking's
// questions (the player held by a scene arrival, the show-all switch); and what the windows
// ask of a running event: its refusals, its dialogue holding the world press, a window that
// closes letting it go on.
class TForm1;

void InstallEventInput(TForm1& form);
void InstallEventWindows();
