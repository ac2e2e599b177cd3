#pragma once
// Joins the GM and debug tools to the program: the reply manager and the two ordinary forms
// made with the main form, the question windows in the loader's list, and the seams they
// fill.
class TForm1;

void InstallGmTools();
void SetUpGmTools(TForm1& form);
