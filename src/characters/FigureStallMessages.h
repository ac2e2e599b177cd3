#pragma once
// Server messages that change single figures and the stalls they keep: a level-up (5/10),
// the level display byte (5/18), a career (5/23); the player's own item and pet stalls
// opened (23/30, 23/110), the stalls of others (23/31, 23/111) and stalls closed (23/32,
// 23/112). A stall record with a bag slot outside 1..50 or a pet slot outside 1..4 is
// skipped; a cut list changes nothing.
class TFConnect;

// Registers 5/10, 5/18, 5/23, 23/30..23/32 and 23/110..23/112.
void InstallFigureStallMessages(TFConnect& connect);
