#pragma once
// The GPS item's location points as the server answers a recorded point (74/1): kept on the
// player for the GPS window.
#include "net/DZ_Connect.h"

// Registers the handler of 74/1.
void InstallGpsMessages(TFConnect& connect);
