#pragma once
// The skill tree windows: the player's four element trees and a fifth page, and a partner
// NPC's three skills. Levels are raised locally as pending levels paid with the window's copy
// of the skill points; cancelling gives them back. Nothing opens these windows and their
// confirm only hides them: no request carries the pending levels.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/se_UI.h"

class THuman;

class TSe_TreeNodeBtn : public TSe_FixedButton {
 public:
  TSe_TreeNodeBtn();

  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;

  int Total() const { return Level + Pending; }

  uint8_t Level = 0;
  uint8_t Pending = 0;
  uint8_t Spent = 0;
  uint32_t SkillId = 0;
  TSe_TreeNodeBtn* Parent = nullptr;
  TSe_TreeNodeBtn* SecondParent = nullptr;
  TSe_TreeNodeBtn* Child1 = nullptr;
  TSe_TreeNodeBtn* Child2 = nullptr;
  std::string HintText;
  int32_t IconPicture = -1;
  bool Locked = true;
  bool Disabled = false;
  uint8_t StateRow = 0;
};

class TSe_SkillTreeForm : public TSe_FixedForm {
 public:
  static constexpr int kPages = 5;
  static constexpr int kMaxLevel = 10;
  static constexpr std::array<int, kPages> kNodeCounts = {16, 16, 16, 15, 62};

  TSe_SkillTreeForm();
  ~TSe_SkillTreeForm() override;

  void Show() override;
  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;

  void Prepare();
  void Reset();
  // Page 0..4.
  void SelectTab(int page);
  void SetupNode(int tag);
  void NodeClick(int tag);
  void Confirm();
  void Cancel();

  TSe_TreeNodeBtn* Node(int page, int node) const;
  // The page (0..3) the element may not open; -1 none.
  static int BannedPage(uint8_t element);

  std::array<std::vector<TSe_TreeNodeBtn*>, kPages> Nodes;
  std::array<TSe_FixedButton*, kPages> PageButtons{};
  int32_t SkillPoints = 0;
  int CurrentPage = 0;
  std::string HintShown;
  // The level-up mark's frame (0..4) and when it last stepped.
  uint8_t LevelUpFrame = 0;
  double LevelUpStamp = 0;

 private:
  int FirstCost(const TSe_TreeNodeBtn& node, int page) const;
  uint8_t PlayerElement() const;
};

class TSe_NPCSkillTreeForm : public TSe_FixedForm {
 public:
  static constexpr int kSlots = 3;

  TSe_NPCSkillTreeForm();
  ~TSe_NPCSkillTreeForm() override;

  void Show() override;
  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;

  void LoadPartner(THuman* partner);
  // The last partner loaded again.
  void Refresh();
  void NodeClick(int node);
  void Confirm();
  void Cancel();

  std::array<TSe_TreeNodeBtn*, kSlots + 1> Nodes{};
  THuman* Partner = nullptr;
  int32_t SkillPoints = 0;
  std::string HintShown;
  // The last confirm's pending levels: skill id (two bytes) and new level, per node.
  std::string PendingText;
};

extern TSe_SkillTreeForm* Se_SkillTreeForm;
extern TSe_NPCSkillTreeForm* Se_NPCSkillTreeForm;

// The hint of a tree node from its skill record; `cost` is the first-learning cost.
std::string SkillNodeHint(uint16_t skillId, int cost);
// The whole-character cut of a name to at most `limit` bytes.
std::string CutName(const std::string& name, size_t limit);

void InstallSkillTreeForms();
