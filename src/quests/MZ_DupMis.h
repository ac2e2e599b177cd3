#pragma once
// The instance-mission manager. So far its template list, which the scene table fills while it
// loads; the missions, their windows and messages come with the quests.
#include "world/AC_SceneData.h"

class TDupMisManage : public TDupMisTemplates {};

extern TDupMisManage* DupMisManage;

// Registers entry 1 of the main form's creation table: the manager, which the scene table
// (entry 9) then registers its templates with.
void InstallDupMisManage();
