#pragma once
// Server messages about listed players that are not tied to the scene: their arena values
// (37/1 score, 37/2 team contest rank, 37/6 wins; 37/4 carries nothing) and their home
// server numbers (87/3). Each goes to the player when it names the player's own id, else to
// the world list entry and the scene figure of that id; an unknown id changes nothing.
class TFConnect;

void InstallWorldListMessages(TFConnect& connect);
