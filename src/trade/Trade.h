#pragma once
// The trade folder joined to the program: the player trades, the stalls, the NPC shops and
// boards, the money services, the item mall, the paid and the storage services. The
// program's install lists name this folder once each.
class TFConnect;
class TForm1;

// The features' creation entries, window makers, steps and the seams they fill.
void InstallTradeFolder();
// Their frame calls and input hooks on the main form.
void SetUpTradeFolder(TForm1& form);
// Their message families: the trades and the business menu, the item and buyers' stalls, the
// pet and utensil stalls, the NPC shops and boards, the money services, the item mall, the
// paid and the storage services.
void InstallTradeFamilies(TFConnect& connect);
