#pragma once
// The character screens in the program: the resource loader's makers of the selection, the
// creation and the password window, the sources of their requests and the main form's
// delayed role entry.
class TForm1;

void InstallRoleScreens();
void SetUpRoleScreens(TForm1& form);

// The selection, creation or password window is up; hides them.
bool RoleWindowsVisible();
void HideRoleWindows();
