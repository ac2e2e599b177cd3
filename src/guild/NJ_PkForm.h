#pragma once
// The arena window: the player's rank, score, vitality and reward chests on the main page,
// the top-300 list and the player's neighbours on the rank page, the battle setting on the
// settings page. It keeps nothing of the arena: it draws what the arena manager
// (NJ_PKManager.h) and the player hold, follows the manager's `Changed` for its widgets, and
// every button calls the manager.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/se_UI.h"

class THuman;
enum class TPkWindowAsk : uint8_t;

class TNJ_PkForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 356;
  static constexpr int32_t kHeight = 493;
  static constexpr int32_t kCentre = kWidth / 2;
  static constexpr int kMainPage = 1;
  static constexpr int kRankPage = 2;
  static constexpr int kSettingsPage = 3;

  TNJ_PkForm();
  ~TNJ_PkForm() override;

  void Show() override;
  void Draw() override;

  // The manager changed: the widgets take its state, and the window does what it was asked.
  void FollowManager(TPkWindowAsk ask);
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
  // The rows' preview figures (rows 1..4), made once with the window and dressed from the
  // manager's rows at each change; drawn while the row holds a player.
  std::array<std::unique_ptr<THuman>, 5> RowFigures{};
  uint8_t RequestOnOpen = 1;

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

 private:
  void Sync();
  void SyncChestButton(int slot, uint8_t state, uint16_t kind);
  void DressRowFigure(int row);
  void ShowPageArrows();
};

extern TNJ_PkForm* NJ_PkForm;

void InstallPkForm();
