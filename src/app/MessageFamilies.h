#pragma once
// The message families this program is built with. The list sits here, above every feature
// folder, and is called by name where the connection object is made: a family that is not
// on it is not in the program (the linker would drop a family that registered itself).
class TFConnect;

// Installs every family of the list. A family's feature adds its one line to the list.
void InstallMessageFamilies(TFConnect& connect);
