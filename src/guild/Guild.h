#pragma once
// The guild folder joined to the program: the organisations, the PK arena and the cooperative
// battles, the player titles, the galaxy ranks and the top-100 list, the sieges and the
// castle's warehouse and officers. The program's install lists name this folder once each.
class TFConnect;
class TForm1;

// The features' creation entries, window makers, steps and the seams they fill.
void InstallGuildFolder();
// Their frame calls on the main form.
void SetUpGuildFolder(TForm1& form);
// Their message families: the organisations and alliances, titles, galaxy ranks, the top
// 100, the sieges, the arena and cooperative battles, the castle's warehouse and officers.
void InstallGuildFamilies(TFConnect& connect);
