#pragma once
// The services folder joined to the program, named once in each of the program's install
// lists: the career windows, the points shop, the skill tree windows, the attribute-raise
// items, the item boxes, the home services, the automatic play and the hired couriers, and
// the entries of the folders below that they fill.
class TFConnect;
class TForm1;

void InstallServices();
// Their frame calls and input hooks on the main form.
void SetUpServices(TForm1& form);
// Every message family of the folder.
void InstallServiceFamilies(TFConnect& connect);
// The family of major 79, 80 and 184 requests and messages.
void InstallCharacterServiceMessages(TFConnect& connect);
