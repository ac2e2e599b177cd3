#pragma once
// The instance-mission manager. So far its template list, which the scene table fills while it
// loads, and the copy scenes it numbers from it: template n owns the ten scene ids
// 61501 + 10 (n - 1) .. 61510 + 10 (n - 1). The missions, their windows and messages come
// with the quests.
#include <cstdint>

#include "world/AC_SceneData.h"

class TDupMisManage : public TDupMisTemplates {
 public:
  // Whether the id is one of the copy scene ids in use (none while no template is known).
  bool IsDupScene(uint16_t sceneId) const;
  // The template scene of a copy scene; 0 for any other id.
  uint16_t GetTemplateScene(uint16_t sceneId) const;
};

extern TDupMisManage* DupMisManage;

// Registers entry 1 of the main form's creation table: the manager, which the scene table
// (entry 9) then registers its templates with.
void InstallDupMisManage();
