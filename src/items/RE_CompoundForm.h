#pragma once
// The compound (alchemy) window: the bag's 50 cells on the left, five compound slots on the
// right. Clicking a bag cell puts its item into the next free slot; the compound button
// checks the combination, picks the request's sub-code from the player's alchemy skills and
// the window's options and sends the bag slots of the materials. The server's answer names
// the result's bag slot, and the result's icon flies from the cauldron into its cell.
//
// The same unit keeps the centre-screen effect the event steps start on entering a house.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/DZ_Light.h"
#include "items/RE_ItemGridForm.h"

class TComImage;
class TSe_Editor;
class TFConnect;
class TForm1;

class TRe_CompoundForm : public TRe_ItemGridForm {
 public:
  static constexpr int kSlots = 5;
  static constexpr uint16_t kMiddleSkill = 15998;
  static constexpr uint16_t kHighSkill = 15999;
  // The frame of the cauldron's play at which the result starts flying.
  static constexpr int kFlyFrame = 14;

  TRe_CompoundForm();

  void Show() override;
  void Hide() override;
  void Draw() override;
  void CellClick(int32_t Slot) override;
  void CellPress(int32_t Slot) override;
  void CellRightClick(int32_t Slot) override;
  // A press and release on the same bag cell is a click: the item goes into a slot.
  void DropOnGrid(TSe_DragItem& Drag, TSe_GrBasic* Target) override;

  void ToggleVisible();
  void CompoundClick();
  // Empties compound slot 1..5 and clears its bag cell's compound mark.
  void ClearSlot(int slot);
  void ClearSlots();
  // Forgets the waiting result (its hidden cell shown again) and empties the slots.
  void ResetResult();
  // 23/13's last record: the result item and its bag slot, which flies in.
  void RevCompoundResult(uint16_t item, uint8_t bagSlot);
  // 23/77: the crystal now sits in the bag slot's piece.
  void RevInlayResult(uint8_t bagSlot, uint16_t crystal);
  // The per-frame copies of the bag things into the slots.
  void RefreshSlots();
  // The level selector or the middle-alchemy check box, by the learned skills.
  void UpdateOptions();
  void ChooseLevel(uint8_t level);
  void ToggleMiddle();

  // What a compound slot holds (bag slot 0: empty).
  struct TSlot {
    uint8_t BagSlot = 0;
    uint16_t ItemId = 0;
  };
  std::array<TSlot, kSlots + 1> Slots{};
  std::array<TComImage*, kSlots + 1> SlotCells{};

  // The choices were read once the window was first shown; before that the settings file
  // holds them.
  bool SettingsKnown = false;
  bool MiddleSkill = false;
  bool UseMiddle = false;
  bool HighSkill = false;
  uint8_t HighLevel = 0;
  bool LevelPopupOpen = false;
  TSe_FixedButton* LevelButton = nullptr;
  std::array<TSe_FixedButton*, 4> LevelButtons{};
  TSe_FixedButton* MiddleCheckBox = nullptr;
  TSe_Editor* MiddleCaption = nullptr;
  TSe_FixedButton* CompoundButton = nullptr;
  std::string CompoundRequest;
  uint8_t PressedCell = 0;
  TLight CompoundLight;
  TLight ResultLight;
  bool Compounding = false;  // the cauldron plays once after a request
  uint16_t ResultItem = 0;
  uint8_t ResultCell = 0;
  bool ResultShown = false;
  int32_t FramePic = -1;
  int32_t SkillIconPic = -1;

 private:
  void LoadSettings();
  void SaveSettings();
  void ReadSkills();
  void PutIn(int32_t slot);
  void StartIdleLight();
  void StartPlayLight();
  void StartFlight();
  // The character window's cell of a bag slot shown or hidden.
  static void ShowBagCell(uint8_t slot, bool shown);
  void ForgetResult();
  void SendRequest();
};

extern TRe_CompoundForm* RE_CompoundForm;

// The centre-screen effect of the event steps: a 7-frame strip centred on the screen. A
// picture that cannot be found switches it off.
void ShowCenterEffect(const std::string& name, uint8_t alpha);
void DrawCenterEffect();
void StopCenterEffect();
bool CenterEffectOn();
// The centre effect's light while it is on; null when it is off.
const TLight* CenterEffectLight();

// The window's maker and its scene-entry reset.
void InstallCompoundWindow();
// The centre effect's frame step.
void SetUpCompoundWindow(TForm1& form);
// Request 23/14 (with the sub-codes 87, 101, 115); server 23/13 and 23/77.
void InstallCompoundMessages(TFConnect& connect);
