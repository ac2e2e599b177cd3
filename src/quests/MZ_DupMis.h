#pragma once
// The instance-mission manager: its template list, which the scene table fills while it
// loads, and the copy scenes it numbers from it: template n owns the ten scene ids
// 61501 + 10 (n - 1) .. 61510 + 10 (n - 1). Beside them each template's open state (whether
// a mission of it may be created now, which the server changes) and the server's list of
// hidden missions, which the create list leaves out. Nothing here is reset at log-out or on a
// scene change.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "world/AC_SceneData.h"

class TFConnect;

class TDupMisManage : public TDupMisTemplates {
 public:
  static constexpr int kHiddenIds = 20;
  static constexpr uint8_t kOpen = 1;

  TDupMisManage();

  // Whether the id is one of the copy scene ids in use (none while no template is known).
  bool IsDupScene(uint16_t sceneId) const;
  // The template scene of a copy scene; 0 for any other id.
  uint16_t GetTemplateScene(uint16_t sceneId) const;
  // Template n's open state (kOpen as registered); 0 outside 1..count.
  uint8_t EntryState(int n) const;
  // Sets the open state of the first registered template of that scene whose state differs;
  // true when one changed.
  bool SetEntryState(uint16_t sceneId, uint8_t state);
  // Whether the id is in the hidden-mission list; never for 0.
  bool IsListedMission(uint16_t sceneId) const;
  // The server's hidden-mission list: its first kHiddenIds ids replace the list's first
  // entries, the entries past them keep what they held.
  void RevMissionList(std::span<const uint16_t> ids);
  // The templates a mission may be created of, as the create list shows them: every open
  // template not hidden, ascending by level limit (`levelOf` of the template's record index),
  // the one registered later first among equal limits. Template numbers, 1-based.
  std::vector<int> CreatableTemplates(const std::function<uint16_t(uint16_t)>& levelOf) const;

  // [1..kHiddenIds]; 0 is an empty slot.
  std::array<uint16_t, kHiddenIds + 1> HiddenIds{};

 private:
  std::array<uint8_t, kMaxTemplates + 1> states_{};
};

extern TDupMisManage* DupMisManage;

// Registers entry 1 of the main form's creation table: the manager, which the scene table
// (entry 9) then registers its templates with.
void InstallDupMisManage();

// The server's template messages of major 85: the open states (85/14) and the hidden-mission
// list (85/20).
void InstallDupMisMessages(TFConnect& connect);
