#pragma once
// The donation window and the weapon bank: a member adds gold and bag items to the
// organisation's store (39/15), draws weaponry out (39/52) or puts resource packages in
// (39/53). Both list the bag's cells anew every frame; a chosen cell stays chosen while its
// slot keeps a listed item.
#include <array>
#include <cstdint>
#include <string>

#include "ui/se_UI.h"

class TSe_Editor;

// One item cell of either window: the bag slot's item and whether the player chose it.
struct TSe_DonateItem {
  uint16_t ItemId = 0;
  uint8_t Count = 0;
  std::array<uint8_t, 3> Attributes{};
  bool Selected = false;
};

// The resource package of an item id (53005..53011) per unit: gold, resources 1..4; null for
// any other id.
const std::array<int32_t, 5>* PackageRow(uint16_t itemId);
// The resource (1..4) a donation class adds to; 0 for a class without one.
int ResourceOfClass(uint8_t donationClass);

class TSe_DonateForm : public TSe_FixedForm {
 public:
  static constexpr int kCells = 50;
  static constexpr int32_t kWidth = 422;
  static constexpr int32_t kHeight = 320;
  static constexpr int64_t kMostOrganGold = 2'000'000'000;

  TSe_DonateForm();
  ~TSe_DonateForm() override;

  void Show() override;
  void Hide() override;
  void Render(TSe_HInputDevice& Input) override;
  void Draw() override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;

  // The busy refusal shown, or false when the player may donate.
  static bool RefuseWhenBusy();
  // The organisation window's button: the mini-game refusal, the contribution, the toggle.
  void OpenFromArmyForm();
  void RefillCells();
  void CellClick(int slot);
  void Recount();
  void GoldChanged();
  void OkClick();
  // The cell (1..50) under a point relative to the window; 0 none.
  static int CellAt(int32_t x, int32_t y);

  std::array<TSe_DonateItem, kCells + 1> Cells{};
  std::string Payload;
  int64_t TypedGold = 0;
  std::array<int64_t, 5> Added{};  // resources 1..4
  int64_t PackageGold = 0;
  int32_t Contribution = 0;
  int64_t ItemValue = 0;
  TSe_Editor* GoldEditor = nullptr;
  // The name shown over the cell under the mouse this frame; empty for none.
  std::string CellTip;
};

class TSe_ArmyWeaponBank : public TSe_FixedForm {
 public:
  static constexpr int kCells = 50;
  static constexpr int kKinds = 7;
  static constexpr int kPutSlots = 25;
  static constexpr int32_t kWidth = 422;
  static constexpr int32_t kHeight = 320;

  TSe_ArmyWeaponBank();
  ~TSe_ArmyWeaponBank() override;

  void Render(TSe_HInputDevice& Input) override;
  void Draw() override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;

  void RefillCells();
  void CellClick(int slot);
  void DrawClick();
  void PutClick();
  static int CellAt(int32_t x, int32_t y);

  std::array<TSe_DonateItem, kCells + 1> Cells{};
  std::string Payload;
  std::array<TSe_Editor*, kKinds> Amounts{};
  // The name shown over the cell under the mouse this frame; empty for none.
  std::string CellTip;
};

extern TSe_DonateForm* DonateForm;
extern TSe_ArmyWeaponBank* ArmyWeaponBank;

void InstallDonateWindows();
