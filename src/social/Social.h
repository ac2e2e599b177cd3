#pragma once
// The social folder joined to the program: teams and the team panel, friends, emotes, mail,
// the organisations' pages, marriage, the notice boards and the profiles. The program's
// install lists name this folder once each.
class TFConnect;
class TForm1;

// The features' creation entries, window makers, steps and the seams they fill.
void InstallSocialFolder();
// Their frame calls and input hooks on the main form.
void SetUpSocialFolder(TForm1& form);
// Their message families: teams, the team panel, friends, mail, marriage, the notice boards
// and the profiles.
void InstallSocialFamilies(TFConnect& connect);
