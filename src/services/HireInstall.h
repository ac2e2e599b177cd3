#pragma once
// Levelling for hire, the blessing balloon and express delivery: their windows' makers, the
// item uses that open them and the entries of the folders below that they fill.
class TForm1;

void InstallHire();
// The main form's close steps.
void SetUpHire(TForm1& form);
