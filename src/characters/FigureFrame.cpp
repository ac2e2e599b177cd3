#include "characters/FigureFrame.h"

#include "characters/DZ_HumManage.h"
#include "shell/DZ_FrameLoop.h"

void AddFigureFramePhases(TFrameLoop& frame) {
  frame.Add(TFramePhase::kWorldUpdate, [] {
    if (g_HumManage) g_HumManage->MoveAll();
  });
}
