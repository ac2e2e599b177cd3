#pragma once
// The arena window: the player's rank, score, vitality and reward chests on the main page,
// the top-300 list and the player's neighbours on the rank page, the battle setting on the
// settings page. It keeps nothing of the arena but what it draws; every button calls the
// arena manager (NJ_PKManager.h), which writes the values and rows drawn here.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/se_UI.h"

struct rOnePkRankStr;
class THuman;

// One display row of the rank page.
struct rPKRankInfo {
  int32_t Place = 0;
  int32_t PlayerId = 0;
  std::string Name;
  uint8_t Level = 0;
  int32_t Career = 0;
  int32_t Score = 0;
  uint8_t BodyType = 0;
  uint8_t LookSet = 0;
  int32_t FirstLook = 0;
  int32_t FifthLook = 0;
};

class TNJ_PkForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 356;
  static constexpr int32_t kHeight = 493;
  static constexpr int32_t kCentre = kWidth / 2;
  static constexpr int kMainPage = 1;
  static constexpr int kRankPage = 2;
  static constexpr int kSettingsPage = 3;
  static constexpr uint8_t kNearbyView = 1;
  static constexpr uint8_t kPagedView = 2;

  TNJ_PkForm();
  ~TNJ_PkForm() override;

  void Show() override;
  void Draw() override;

  // The manager's calls.
  void SetSearchPicture(bool searching);
  void SetChestButton(int slot, uint8_t state, uint16_t kind);
  void SetRankRow(const rOnePkRankStr& row, int32_t place);
  void ClearRankRow(int row);
  void ResetPager(int32_t page);
  void SetRankView(uint8_t view);
  void ShowRankWidgets();
  void SetVitality(int32_t value) { Vitality = value; }
  void SetNextPointMinutes(uint8_t minutes);
  void ShowServerChoice(int32_t choice);
  void SelectPage(int page);

  // The buttons.
  void MainTabClick() { SelectPage(kMainPage); }
  void RankTabClick();
  void SettingTabClick() { SelectPage(kSettingsPage); }
  void CheckRankClick();
  void StartButtonClick();
  void MyRankClick();
  void PrevPageClick();
  void NextPageClick();
  void FirstPageClick();
  void LastPageClick();
  void SetPendingChoice(int32_t choice);
  void SettingOkClick();
  void SettingCancelClick();

  // The vitality hint's text for the minutes.
  static std::string VitalityHint(uint8_t minutes);
  // The vitality bar's width in pixels.
  static int32_t VitalityBarWidth(int32_t vitality);

  int CurrentPage = kMainPage;
  int32_t CurrentChoice = 1;
  int32_t PendingChoice = 1;
  int32_t RankPageNumber = 1;
  int32_t RankPageCount = 0;
  std::array<rPKRankInfo, 5> Rows{};  // rows 1..4
  // The rows' preview figures (rows 1..4), made once with the window and dressed by each row
  // set; drawn while the row holds a player.
  std::array<std::unique_ptr<THuman>, 5> RowFigures{};
  int32_t ShownRank = 0;
  int32_t ShownScore = 0;
  std::string AutoClearLine;
  int32_t Vitality = 0;
  uint8_t NextPointMinutes = 0;
  uint8_t RankView = kPagedView;
  uint8_t RequestOnOpen = 1;
  bool Searching = false;

  TSe_FixedButton* StartButton = nullptr;
  TSe_FixedButton* CheckRankButton = nullptr;
  std::array<TSe_FixedButton*, 4> ChestButtons{};  // slots 1..3
  std::array<bool, 4> ChestPictured{};             // slots 1..3
  std::array<TSe_FixedButton*, 3> Tabs{};
  TSe_FixedButton* MyRankButton = nullptr;
  TSe_FixedButton* PrevArrow = nullptr;
  TSe_FixedButton* NextArrow = nullptr;
  TSe_FixedButton* FirstArrow = nullptr;
  TSe_FixedButton* LastArrow = nullptr;
  std::array<TSe_FixedButton*, 2> ChoiceBoxes{};
  TSe_FixedButton* OkButton = nullptr;
  TSe_FixedButton* CancelButton = nullptr;
  TSe_GrBasic* VitalityArea = nullptr;
};

extern TNJ_PkForm* NJ_PkForm;

void InstallPkForm();
