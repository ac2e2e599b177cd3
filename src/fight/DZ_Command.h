#pragma once
// Command input's joins: its sounds, the requests 50/1 and 50/2 with the round-start
// message 52/1, and what it fills of the seams of the shell, the figures and the pets.
#include <string>

class TFConnect;
class TForm1;
class TMessageWriter;

// Plays a sound of command input (a program-folder file or a voice-pack member).
void PlayCommandSound(const std::string& file);
// The two filler bytes of a command request: A below a random bound of 0..219, or of
// 200..255 when the connection's two recorded addresses are equal; B any byte.
void WriteCommandFillers(TMessageWriter& m);
void InstallCommandMessages(TFConnect& connect);
// The figures' follow of attribute changes into the battle, the pets' check before 19/1 and
// 19/2, and the makers of the command bar and the pet skill list.
void InstallFightCommands();
// The fight's mouse entries of the main form.
void SetUpFightCommands(TForm1& form);
