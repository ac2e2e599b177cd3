#pragma once
// Walking messages: the player's walk report and stop report (requests 6/1, 6/2), and the
// server's walks of other figures (6/1), its stop of the player (6/2) and its position
// correction (6/3).
class TFConnect;

void InstallWalkMessages(TFConnect& connect);
