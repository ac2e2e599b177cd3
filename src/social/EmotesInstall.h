#pragma once
// The emote window's emotion and set-up pages and the chat line's copy pop-up: their window
// maker, seams and scene-entry steps (InstallEmotes), and the form's Alt+1..8 keys and the
// heart indicator's frame step (SetUpEmotes).
class TForm1;

void InstallEmotes();
void SetUpEmotes(TForm1& form);
