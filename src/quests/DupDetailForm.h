#pragma once
// The open instance missions others created: the panel's list of them (five rows a page, the
// server sends the pages), each row's creator in a pop-up, and the details window of one
// mission with its members and the join button.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "quests/DupMisForm.h"
#include "ui/se_UI.h"

class TFConnect;

struct TDupOrderRow {
  uint16_t SceneId = 0;
  std::string Name;
  std::string LevelText;
  std::string CreatorText;  // the organisation's name for an organisation mission
  std::string MemberText;   // count "/" limit
  std::string Message;
  std::string OrgRule;  // "有" or "無"
};

// The open-mission list of the panel's third page.
class TDupOrderList : public TSe_panel {
 public:
  static constexpr int32_t kRowStep = 70;
  static constexpr int kShownRows = 5;

  TDupOrderList();

  // Appended when the scene is a copy and, for an organisation mission, of the player's own
  // organisation.
  void AddRow(uint16_t sceneId, const std::string& creator, uint8_t memberCount,
              const std::string& orgName, const std::string& message);
  void Clear();
  bool Has(uint16_t sceneId) const;
  // A press on a row asks for its mission's details (85/4).
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void DrawHint() override;

  std::vector<TDupOrderRow> Rows;
  uint8_t Hovered = 0;
};

// The pop-up's lines for a creator: "創造組織:" or "創造者:" with the name, or the creator gone.
std::vector<std::string> CreatorPopupLines(const std::string& name, bool organisation);

class TDupDetailForm : public TSe_Form {
 public:
  TDupDetailForm();
  ~TDupDetailForm() override;

  // 85/4: the mission's copy scene and its members (name, player id).
  void RevDetail(uint16_t sceneId, const std::vector<std::pair<std::string, int32_t>>& members);
  // 85/3: the join request's result.
  void RevJoinResult(uint8_t code);
  void SetMission(uint16_t sceneId, uint8_t count);
  void JoinClick();
  void MemberJoined(int32_t playerId, uint8_t count, uint16_t sceneId);
  void MemberLeft(int32_t playerId, uint8_t count, uint16_t sceneId);
  void Draw() override;

  TDupDetail Detail;
  std::vector<std::pair<std::string, int32_t>> Members;
};

extern TDupDetailForm* DupDetailForm;

// The mission texts of a copy scene as both the panel and the details window fill them.
void FillMissionTexts(uint16_t sceneId, TDupDetail& detail);

// The panel's open-list operations: a row's member count and creator (85/7, 85/12), a row's
// join button k (1..5), a page arrow (-1 back, +1 on) and the rows drawn on the third page.
void DupUpdateOrderRow(uint16_t sceneId, uint8_t count, uint8_t creatorLeft);
void DupRowJoinClick(int k);
void DupOrderPageStep(int step);
void DupDrawOrderList(TDupMisForm& form);

// The loader's maker of the details window.
void InstallDupDetailForm();
// Server 85/1, 85/3, 85/4, 85/8, 85/11.
void InstallDupOrderMessages(TFConnect& connect);
