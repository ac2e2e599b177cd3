#pragma once
// Server messages about other players of the world list: one leaves the world (1/1), takes
// an item off or puts one on (5/1, 5/2: the world list entry's look, the fighter's in a
// fight, then the scene figure's), and its status byte (5/8). Each ignores the player's own
// id where the player has its own messages, and ids nobody listed.
class TFConnect;

// Registers 1/1, 5/1, 5/2 and 5/8.
void InstallOtherPlayerMessages(TFConnect& connect);
