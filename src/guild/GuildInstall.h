#pragma once
// The organisations joined to the program: the managers' creation entries, the main window's
// maker, the session reset's steps and the seams the organisation manager fills; and, with
// the form, its step in the frame.
class TForm1;

void InstallOrganisations();
void SetUpOrganisations(TForm1& form);
