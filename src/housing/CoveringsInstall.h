#pragma once
// The coverings, the furniture painter, the special floors' item and the tents joining the
// program.

class TFConnect;
class TForm1;

// Fills the seams they own and adds their scene entry steps.
void InstallCoverings();
// Joins the main form: the right press on the own tent, the painter's view and the floor
// item's label after the scene.
void SetUpCoverings(TForm1& form);
// The handlers of 62/14 and 62/15, the tent messages of major 65 and the floor item's 81.
void InstallCoveringMessages(TFConnect& connect);
