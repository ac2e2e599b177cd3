#pragma once
// The marriage feature's installation: the loader's makers of the marriage windows and of
// the love flower's two windows, the seams it fills for the folders below (the spouse the
// chat reads, whether the player is married), the flower's item window and the entry step
// that clears the player's marriage state.
void InstallMarriage();
