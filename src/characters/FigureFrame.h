#pragma once
// The figures' calls in the game frame: every figure's movement step with the world's
// updates, the scene drawn by depth after the ground, the clouds over it while the player
// is out in the open, and the overlays (names) once the frame is on the back surface.
class TFrameLoop;

void AddFigureFramePhases(TFrameLoop& frame);
// The player's flags that the world's drawing reads (the egg event, the wedding) into the
// map's view of the player; in every frame's world update, so that whatever sets them is
// seen before the world is drawn.
void ShowPlayerFlagsToMap();
