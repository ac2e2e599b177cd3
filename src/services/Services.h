#pragma once
// The character services' installation: the career windows, the points shop, the skill tree
// windows and the attribute-raise items, and the entries of the folders below that they
// fill.
class TFConnect;

void InstallServices();
// The family of major 79, 80 and 184 requests and messages.
void InstallCharacterServiceMessages(TFConnect& connect);
