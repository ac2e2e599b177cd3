#pragma once
// The mail feature's installation: the loader's makers of the mail box, the composer, the
// readers and the friends-and-emote window; the seams the feature fills for the folders
// below it; its entry and reset steps. `SetUpMail` fills the main form's Ctrl+E.
class TForm1;

void InstallMail();
void SetUpMail(TForm1& form);
// The game masters' mute and unmute reach the composer through this.
void SetMailMuted(bool muted);
