#pragma once
// Fills the figure messages' seams that the bag answers: the item-stall price marks of the
// bag slots; and gives the frame the wander walk and the spring water, and the scene entry
// the spring scene.
class TForm1;

void InstallFigureMessageLinks();
void SetUpFigureMessages(TForm1& form);
