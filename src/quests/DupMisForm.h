#pragma once
// The instance-mission panel's own mission: the record of the mission the player belongs to
// (name, limits, kill targets, the boss, the minutes left), the player's mission state and
// copy scene, the per-minute countdown, the status line over the map and in fights, the leave
// and enter questions and the server's messages about the own mission (major 85).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "support/seam.h"
#include "ui/se_UI.h"

class THuman;
class TDupOrderList;
class TFConnect;
class TForm1;
struct TDrawTarget;

struct TDupKill {
  uint16_t NpcId = 0;  // 0: an empty entry
  uint16_t Required = 0;
  uint16_t Killed = 0;
};

// A mission as the panel and the details window show it.
struct TDupDetail {
  static constexpr int kKills = 11;  // entries 1..11 are shown; 0 never
  int32_t CreatorId = 0;             // 0 once the creator has left
  uint16_t SceneId = 0;              // the copy scene
  uint8_t MemberCount = 0;
  std::array<TDupKill, kKills + 1> Kills{};
  std::string Name;
  std::string Description;
  std::string LevelText;
  std::string MaxMembersText;
  std::string TimeText;
  std::string Message;
  uint16_t BossId = 0;
  uint16_t BossKilled = 0;
  int32_t MinutesLeft = 0;
  std::string TimePrefix;  // "還有" while the copy is being cleared
  std::string OrgText;
};

// "2小時30分鐘", "45分鐘", "0分鐘".
std::string FormatMinutes(int32_t minutes);
// The kick question: the part up to the name cut to 27 bytes, the whole to 42, never inside
// a character.
std::string KickQuestion(const std::string& memberName);

// One line of the victory conditions.
struct TVictoryLine {
  std::string Text;
  bool Done = false;
  bool Counted = false;  // a target of more than one kill (its count icon in the list)
};

// What the panel's tab row asks of the team panel, built later: each shows the team panel
// on its team or organisation page at the given place. An empty entry does nothing.
struct TDupMisNeighbours {
  TSeam<void(int32_t left, int32_t top)> ShowTeamPage;
  TSeam<void(int32_t left, int32_t top)> ShowOrgPage;
};
extern TDupMisNeighbours DupMisNeighbours;

// Page numbers from the "Num_MainInfo" strip: page, separator, count; a two-digit page
// starts one cell further left.
void DrawPageNumbers(int32_t x, int32_t y, int32_t page, int32_t count);

class TDupMisForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 371;
  static constexpr int32_t kHeight = 539;
  static constexpr int kMemberSlots = 5;

  TDupMisForm();
  ~TDupMisForm() override;

  // At game entry: the own record, the lists and pages; the player's state stays.
  void Reset();
  // Shown; the first showing after a reset asks for the open missions (85/1).
  void Show() override;
  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;
  // On the member page: whispers to the member under the mouse.
  void DblClick() override;
  // The team panel's instance tab: the panel takes its place and is shown.
  void ShowAt(int32_t left, int32_t top);
  // Pages 1 information, 2 members (asks for the kill counts when newly chosen), 3 open
  // missions; any other page changes nothing.
  void SelectSubPage(int32_t page);
  // The member page's arrows.
  void MemberPageStep(int step);
  // The member id of slot k (1..5) as the page shows it (0: empty).
  int32_t SlotMember(int slot) const;
  // From the frame's timers: a minute counted once more than 60,000 ms passed, in state 2.
  void TickMinute(platform::TDateTime now);
  // The status line: only in state 2 inside a copy scene.
  void DrawMissionStatus(const TDrawTarget& target, int32_t x, int32_t y, bool inFight);
  // The victory conditions: the status line's (done targets left out, "擊敗" before a
  // single kill) or the information page's list. Stored kill counts above their target are
  // lowered to it.
  std::vector<TVictoryLine> VictoryLines(bool statusMode);
  std::string TimeLeftText() const;
  void SetOwnMission(uint16_t sceneId, uint8_t count, int32_t creatorId, const std::string& text);
  void LeaveClick();
  void EnterClick();
  void StartClick();
  // The open-mission page's create button: refused while in a mission, else the create
  // window.
  void CreateDupClick();
  // The kick button of member slot k: the creator asks a member of a mission not started.
  void KickClick(int slot);

  void RevCreateResult(uint8_t code);
  void RevOwnStatus(uint8_t kind, uint8_t state, uint16_t sceneId, uint8_t count,
                    const std::string& text, int32_t creatorId);
  void RevMemberPage(uint8_t pageCount, uint8_t page, uint8_t memberCount,
                     const std::vector<int32_t>& ids);
  void RevMemberJoined(uint8_t pageCount, uint8_t count, int32_t playerId, uint16_t sceneId);
  void RevMemberLeft(uint8_t count, int32_t playerId, uint16_t sceneId, uint8_t creatorLeft);
  void RevTimeLeft(uint8_t kind, int32_t minutes);
  // Kinds 1 (a target's kills and who scored), 2 (the boss beaten), 3 (a target), 4 (the
  // boss); an index past 11 changes nothing.
  void RevKills(uint8_t kind, uint8_t index, uint16_t value, uint16_t npcId,
                const std::string& names);
  void RevStartedCount(uint16_t count) { StartedCount = count; }

  TDupDetail OwnMission;
  int32_t SubPage = 3;
  uint8_t RefreshOnShow = 1;
  uint8_t OrderPage = 0;
  uint8_t OrderPageCount = 0;
  uint8_t MemberPage = 0;
  uint8_t MemberPageCount = 0;
  int32_t KickTargetId = 0;
  int32_t StartedCount = 0;
  platform::TDateTime LastMinuteTick = 0;
  std::vector<int32_t> MemberIds;
  // The fields the requests carry: the mission asked about (85/4), joined (85/5), created
  // (85/3: template scene and message).
  uint16_t RequestScene = 0;
  uint16_t JoinScene = 0;
  uint16_t CreateScene = 0;
  std::string CreateText;
  TDupOrderList* OrderList = nullptr;
  TSe_panel* Popup = nullptr;
  std::vector<std::string> PopupLines;
  std::array<TSe_Button*, kMemberSlots + 1> JoinButtons{};  // [1..5]
  TSe_FixedButton* TeamTab = nullptr;
  TSe_FixedButton* OrgTab = nullptr;
  TSe_FixedButton* DupTab = nullptr;
  TSe_FixedButton* InfoTab = nullptr;
  TSe_FixedButton* MembersTab = nullptr;
  TSe_FixedButton* ChooseTab = nullptr;
  std::array<TSe_panel*, kMemberSlots + 1> ElementIcons{};       // [1..5]
  std::array<TSe_FixedButton*, kMemberSlots + 1> KickButtons{};  // [1..5]
  std::array<int32_t, kMemberSlots + 1> SlotIds{};               // [1..5], by the last draw
  TSe_FixedButton* MemberPrevButton = nullptr;
  TSe_FixedButton* MemberNextButton = nullptr;
  TSe_Button* CloseButton = nullptr;
  TSe_Button* LeaveButton = nullptr;
  TSe_Button* EnterButton = nullptr;
  TSe_Button* StartButton = nullptr;
  // The open-mission page's arrows and create button.
  std::vector<TSe_GrBasic*> OpenListWidgets;

 private:
  void SendSub(uint8_t sub);
  void TabClick(bool organisation);
  void LayOutTabs();
  void RenderInfoPage();
  void RenderMemberPage();
};

extern TDupMisForm* DupMisForm;

// A member's VIP badge: the picture of the level's rank (1..3; empty for another rank), the
// digit strip its level is written with (each rank the strip of its own badge's name), and
// the strip's cell of a digit (0 in cell 9, d in cell d - 1).
std::string VipBadgePicture(uint8_t vipLevel);
std::string VipDigitStrip(uint8_t vipLevel);
int VipDigitCell(int digit);
// A member slot's figure of the player: while transformed it shows the player's own body
// and look, without the transformation.
void OwnPortrait(THuman& figure);

// The player's mission state: 0 none, 1 joined, 2 started.
uint8_t PlayerDupState();

// The loader's maker of the panel, its reset at game entry and the status icon row's entries.
void InstallDupMisForm();
// The countdown in the frame's timers and the status line in its overlays and fights.
void SetUpDupMisForm(TForm1& form);
// Requests 85/1..85/13 and the own mission's server messages.
void InstallDupMisFormMessages(TFConnect& connect);
