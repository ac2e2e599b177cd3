#pragma once
// The four gambling tables (the chess table, the big-small dice, the lotto and the three-dice
// table): their state objects for the program's life and their messages, majors 58 to 61.
class TFConnect;

// Makes the tables' state objects (once) and sets their globals.
void InstallTableGames();
// 58/1, 59/1-3, 60/1-4, 61/1-5 and 61/7-9 with the requests 59/1, 60/1, 60/2 and 61/1.
void InstallTableGameMessages(TFConnect& connect);
