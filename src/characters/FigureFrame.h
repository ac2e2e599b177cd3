#pragma once
// The figures' calls in the game frame: every figure's movement step with the world's
// updates, the scene drawn by depth after the ground, and the overlays (names) once the
// frame is on the back surface.
class TFrameLoop;

void AddFigureFramePhases(TFrameLoop& frame);
