#pragma once
// The auto-play window: the player sets auto-play up here (options, potion thresholds, death
// and time limits, the bag slots searched for potions, items to discard) and starts it with
// OK; Stop, a right click on the remote control or the server's 23/79 end it. The settings
// reach the player through OK or a load of the character's settings file; OK also writes
// the file and tells the server (23/78).
#include <array>
#include <cstdint>
#include <string>

#include "fight/Se_NPCSkillForm.h"
#include "services/AutoPlayFile.h"
#include "ui/se_Editor.h"
#include "ui/se_ScrollButton.h"
#include "ui/se_UI.h"

class TFConnect;
class TPlayer;

inline constexpr uint8_t kAutoPlayApplySub = 78;
inline constexpr uint8_t kAutoPlayStopSub = 79;
// The remote control's bag cell while auto-play runs.
inline constexpr uint8_t kRemoteCellLock = 10;
inline constexpr uint8_t kDiscardSlotRole = 18;
inline constexpr int kDiscardSlots = 5;

// An item slot of the window (the discard slots): an icon button with a cell role.
class THL_ItemUnit : public Tse_SkillButton {
 public:
  THL_ItemUnit();
  void SetRole(uint8_t role) { Role = role; }
  // The item id the slot shows (0 empty).
  uint16_t HeldId = 0;
};

// The apply text of 23/78 for these settings: the option mask (u16), value 1 x 100,000 +
// value 3 and value 2 x 100,000 + value 4 (i32 each), values 5, 6, 7 (u16 each, 65,535 when
// above), the potion slot range (u8 each).
std::string AutoPlayApplyText(const TPlayer& player);

class TTH_AutoPlayForm : public TSe_FixedForm {
 public:
  TTH_AutoPlayForm();

  void Show() override;
  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;

  // OK: the window's settings into the player, 23/78, the file written, hidden.
  void ApplyAutoPlay();
  // Stop: auto-play ends and 23/79 tells the server; the settings stay.
  void StopAutoPlay();
  // The server ended it (23/79): the same without telling it.
  void StopAutoPlayLocal();
  // A house entered: no more wandering.
  void StopWandering();
  void ResetAutoPlay();
  // The character's file into the window; with apply also into the player.
  void LoadSettings(uint8_t apply);
  void SaveSettings();
  // The deleted character's file (group 1 the account's first, 2 its second character).
  void DeleteSettingsFile(int32_t baseId, int32_t group);
  void ToggleOption(int option);
  void TogglePlanWindow();
  // An item for discard slot `slot` (1..5); the checks refuse with a notice.
  void SetThrowItem(int slot, uint16_t itemId);
  void ClearItemSlot(int slot);
  // The hint of a bar under the mouse: "<amount>(<percent>%)".
  std::string SliderHint(int bar) const;
  // The settings the window's controls hold now, as the file stores them.
  TAutoPlayFileSettings WindowSettings() const;

  int32_t SettingsVersion = kAutoPlayFileVersion;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* StopButton = nullptr;
  TSe_FixedButton* OkButton = nullptr;
  std::array<uint8_t, kAutoPlayOptions + 1> WindowOptions{};
  std::array<TSe_FixedButton*, kAutoPlayOptions + 1> OptionBoxes{};
  std::array<TSe_Editor*, kAutoPlayValues + 1> ValueFields{};
  std::array<TSe_ScrollButton*, 5> Sliders{};
  std::array<int32_t, kDiscardSlots + 1> WindowThrowIds{};
  std::array<THL_ItemUnit*, kDiscardSlots + 1> ThrowSlots{};
  std::string ApplyText;
  std::array<TSe_Editor*, 2> SlotFields{};
  TSe_FixedButton* PlanButton = nullptr;
  uint8_t VersionUpdated = 0;
  uint8_t ReloadPending = 0;

 private:
  void ShowOption(int option);
  void SetValueText(int k, int32_t value);
  int64_t FieldNumber(const TSe_Editor* field) const;
  void FillFrom(const TAutoPlayFileSettings& settings);
  void CopyIntoPlayer();
  void EndAutoPlay();
};

extern TTH_AutoPlayForm* TH_AutoPlayForm;

// The loader entry and the scene-entry reload.
void InstallAutoPlayForm();
// Both windows and every entry auto-play fills (AutoPlayInstall.cpp).
void InstallAutoPlay();
// 23/78 and 23/79 both ways.
void InstallAutoPlayFormMessages(TFConnect& connect);
