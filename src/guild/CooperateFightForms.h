#pragma once
// The five cooperative-battle windows: the team list, the create window with its choice list,
// the event details, the team window and the reward chest. They keep nothing but what they
// show; the manager (CooperateFightManager.h) holds the cooperative state.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/se_SelectText.h"
#include "ui/se_UI.h"

struct tOneCooperateEventFightData;
class THuman;
class TRe_ElementIconPanel;

// The lines of one choice: title, player count, pets, description, count line.
struct TCooperateChoice {
  std::string Title;
  std::string Players;
  std::string Pets;
  std::string Description;
  std::string CountLine;
};

// The general entry's lines and an event's.
TCooperateChoice GeneralCooperateChoice();
TCooperateChoice EventCooperateChoice(const tOneCooperateEventFightData& event);
// The title of an event number: "協力對戰" for 0, else its second task's name.
std::string CooperateEventTitle(uint8_t eventNumber);

// The choice list with its five lists kept in step with the rows.
class TCreateCooperateFightSelectList : public TSe_SelectText {
 public:
  void AddChoice(const TCooperateChoice& choice);
  void DeleteItem(int32_t Index) override;
  void Clear() override;
  const TCooperateChoice* Choice(int32_t index) const;

  std::vector<std::string> Titles;
  std::vector<std::string> PlayerCounts;
  std::vector<std::string> PetLines;
  std::vector<std::string> Descriptions;
  std::vector<std::string> CountLines;
};

// The refusals checked before a create or a join, each button in its own order (the list's
// join checks the chest before the stall, the create the stall first); true when allowed,
// else the first refusal that applies is shown.
enum class TCoopCheckOrder : uint8_t { kListJoin, kCreate, kTeamJoin };
bool CooperateChecksPass(TCoopCheckOrder order);

class TIN_CooperateFightForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 375;
  static constexpr int32_t kHeight = 463;

  TIN_CooperateFightForm();
  ~TIN_CooperateFightForm() override;

  void Draw() override;
  // Clamps the page to 1..page count and asks for it (186/9).
  void Refresh();
  // 186/9 answered: the page, the page count and the header, then the rows.
  void TakePage(uint16_t page, uint16_t pageCount, uint16_t header);
  void UpdateRows();
  void CreateClick();
  void InfoClick(int row);
  void PlayerClick(int row);
  void JoinClick(int row);
  void QuitClick(int row);
  void PrevClick();
  void NextClick();

  int32_t Page = 1;
  int32_t PageCount = 1;
  std::string HeaderText;
  std::array<std::string, 4> RowTitles;
  std::array<std::string, 4> RowCounts;
  std::array<std::array<TSe_FixedButton*, 4>, 4> RowButtons{};  // info, player, join, quit
};

class TIN_CooperateFightInfoForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 377;
  static constexpr int32_t kHeight = 463;

  TIN_CooperateFightInfoForm();
  ~TIN_CooperateFightInfoForm() override;

  void Show() override;
  void Draw() override;
  void RebuildChoices();
  void CreateClick();
  void CancelClick();

  TCreateCooperateFightSelectList* List = nullptr;
  int32_t SelectedIndex = -1;
};

class TIN_CooperateFightShowOneInfoForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 377;
  static constexpr int32_t kHeight = 463;

  TIN_CooperateFightShowOneInfoForm();
  ~TIN_CooperateFightShowOneInfoForm() override;

  void Draw() override;
  // The event of the number, or the general entry when there is none.
  void ShowEvent(uint8_t eventNumber);

  TCreateCooperateFightSelectList* List = nullptr;
  int32_t ShownIndex = 0;
};

class TIN_CooperateTeamForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 317;
  static constexpr int32_t kHeight = 441;
  static constexpr int kCreateMode = 1;
  static constexpr int kViewMode = 2;

  TIN_CooperateTeamForm();
  ~TIN_CooperateTeamForm() override;

  void Draw() override;
  // Create mode on the choice list's entry (0 the general entry, n event record n).
  void Open(int mode, int entry);
  // View mode on the manager's selected team (186/3 after a Player or Join click).
  void OpenView();
  // The slot-3 box (3) or the slot-4 box (4).
  void SizeBoxClick(int box);
  void CreateClick();
  void JoinClick();
  void QuitClick();
  // Dresses slot 1..4's preview figure as the player `playerId`: the local player as he looks
  // now (transformed while transformed); another member from the world player list, with the
  // appearance of his scene figure while he is in the scene.
  void DressFigure(int slot, int32_t playerId);

  int Mode = kCreateMode;
  int Entry = 0;
  int TeamSize = 2;
  uint8_t Box3 = 0;
  uint8_t Box4 = 0;
  bool Box4Shown = false;
  const tOneCooperateEventFightData* Event = nullptr;
  bool RequestMark = false;
  // The three bytes of 186/1 while the request is built.
  std::string RequestBytes;
  std::string Title;
  TSe_FixedButton* CreateButton = nullptr;
  TSe_FixedButton* JoinButton = nullptr;
  TSe_FixedButton* QuitButton = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* Box3Button = nullptr;
  TSe_FixedButton* Box4Button = nullptr;
  // The member slots' preview figures (slots 1..4), owned by the window.
  std::array<std::unique_ptr<THuman>, 5> Figures{};
  // Slot 1..4's career icon (16 x 16, the career's name as its hint) and element icon
  // (25 x 25); shown for a filled slot only.
  std::array<TSe_panel*, 5> CareerPanels{};
  std::array<TRe_ElementIconPanel*, 5> ElementPanels{};
  // The figures close their eyes for kBlinkMs once the interval (6000 ms and a random 0..1999
  // ms, drawn anew each time) has passed since the blink time. The first interval is drawn
  // when the window opens, never when it is made, so a scene entry draws no random number.
  static constexpr uint32_t kBlinkMs = 50;
  int32_t BlinkInterval = 6000;
  uint32_t BlinkTime = 0;
  bool Blinking = false;
  // Starts the blink's count at tick `now` with a new interval.
  void StartBlink(uint32_t now);
  // Closes or opens the figures' eyes at tick `now`.
  void StepBlink(uint32_t now);

 private:
  // The slot's career and element icons, or hides both when `shown` is false.
  void SetMemberIcons(int slot, bool shown, int32_t career, int32_t element);
  // The icons of the member `playerId` in the slot (hidden for an empty slot).
  void ShowMemberIcons(int slot, int32_t playerId);
  void HideMemberIcons();
};

class TIN_CooperateChestForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 353;
  static constexpr int32_t kHeight = 251;

  TIN_CooperateChestForm();
  ~TIN_CooperateChestForm() override;

  void RewardClick();
};

extern TIN_CooperateFightForm* IN_CooperateFightForm;
extern TIN_CooperateFightInfoForm* IN_CooperateFightInfoForm;
extern TIN_CooperateTeamForm* IN_CooperateTeamForm;
extern TIN_CooperateFightShowOneInfoForm* IN_CooperateFightShowOneInfoForm;
extern TIN_CooperateChestForm* IN_CooperateChestForm;

void InstallCooperateFightForms();
