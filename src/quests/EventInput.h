#pragma once
// What the event manager takes of the player's input: the world press's event-NPC click
// while an event runs and its zone test, the figure click's talk to an NPC, and walking's
// questions (the player held by a scene arrival, the show-all switch).
class TForm1;

void InstallEventInput(TForm1& form);
