#pragma once
// The developers' fight test panels: poses, movement modes, skills and battle sounds tried
// on the fighters of a running fight, and the two small in-fight command popups. They act
// only while a fight runs; the fight code hides them when it ends.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "gm/GmToolWindow.h"
#include "ui/se_Editor.h"

struct TPoseButton {
  std::string_view Caption;  // Big5
  int32_t X, Y, Width;
  uint8_t Pose;
};
struct TSkillButton {
  std::string_view Caption;
  uint16_t SkillId;  // 0: "地震" and "換"
};
struct TSoundButton {
  std::string_view Caption;
  std::string_view File;  // under "sound\"
};
std::span<const TSkillButton> SkillButtons();

class TCY_PoseListMenu : public TGmToolWindow {
 public:
  TCY_PoseListMenu();
};

class TCY_ActionListMenu : public TGmToolWindow {
 public:
  TCY_ActionListMenu();
  TSe_Editor* IndexEdit = nullptr;
  // The edit box's Enter: its number becomes the controlled fighter.
  void EnterIndex();
};

class TCY_SkillListMenu : public TGmToolWindow {
 public:
  TCY_SkillListMenu();
  // Fires the skill of a button's tag (its place in SkillButtons) from the acting fighter.
  void FireSkill(int32_t tag);
  int32_t LastTag = 0;
  int32_t LastSkill = 0;
};

class TCY_SoundListMenu : public TGmToolWindow {
 public:
  TCY_SoundListMenu();
  // Where the sounds go; the sound manager's effect player unless a test listens.
  std::function<void(const std::string& file)> Play;
};

class TCY_FightPlayerMenu : public TGmToolWindow {
 public:
  TCY_FightPlayerMenu();
  // Follows the mouse: its first button centred on the pointer.
  void Process() override;
};

class TCY_FightEnemyMenu : public TGmToolWindow {
 public:
  TCY_FightEnemyMenu();
};

extern TCY_PoseListMenu* CY_PoseListMenu;
extern TCY_ActionListMenu* CY_ActionListMenu;
extern TCY_SkillListMenu* CY_SkillListMenu;
extern TCY_SoundListMenu* CY_SoundListMenu;
extern TCY_FightPlayerMenu* CY_FightPlayerMenu;
extern TCY_FightEnemyMenu* CY_FightEnemyMenu;

// The loader's makers of the six windows and the fight's hiding of them.
void InstallFightTestMenus();
