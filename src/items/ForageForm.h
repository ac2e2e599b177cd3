#pragma once
// The forage window: a dog bone from the bag sends one of the player's pets out to find up
// to three kinds of stackable items, one after the other. The cells' items are remembered
// per character (User\<id>Forage). While a pet is out the bone's bag cell carries the
// window's lock mark, other windows ask `PetForaging`, and the status icon row reopens or
// cancels the search.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "items/ForageFile.h"
#include "ui/se_UI.h"

class TComImage;
class TFConnect;
class THuman;

inline constexpr uint8_t kForageMark = 12;
inline constexpr uint16_t kDogBone = 34017;

class TForageForm : public TSe_Form {
 public:
  static constexpr int kCells = 3;
  static constexpr int32_t kWidth = 188;
  static constexpr int32_t kHeight = 213;

  TForageForm();
  ~TForageForm() override;

  // The bone of bag slot `boneSlot` used: refused while a pet is out or the window is open;
  // else the bone's cell marked, the window beside the character window, a pet chosen and
  // the remembered items in the cells.
  void StartForage(int boneSlot);
  // The first pet by pet key that is out, not ridden, not out foraging and not set to fight.
  bool FindPet();
  // A bag item dropped on the window at window point `at` (relative to its corner).
  void DropItem(int bagSlot, uint16_t itemId, TPoint at);
  // The cell at window point `at` emptied (not while a pet is out).
  void ClearCellAt(TPoint at);
  void OkClick();
  void CancelClick();
  void CloseClick();
  // Sends the pet for the next cell's item (23/88), or resets when nothing is left.
  void SendNext();
  void Reset();
  void RevFound(uint16_t itemId, uint8_t count);
  void RevEnd(uint8_t petSlot, uint8_t result);
  void RevBoneMark(uint8_t bagSlot);
  // The window, the chosen pet's figure (out foraging: frame code 3, else 11) and its name.
  void Draw() override;
  void RightMouseDown(TShiftState Shift, int32_t X, int32_t Y) override;

  // The cell 1..3 of a window point, 0 between and around the cells.
  static int CellAt(TPoint at);
  // Whether the pet of slot 1..4 is out foraging.
  bool PetForaging(int petSlot) const;

  std::array<TComImage*, kCells + 1> Cells{};  // [1..3]
  std::array<uint16_t, kCells + 1> CellItems{};
  TForageItems SavedItems{};
  int32_t PetId = 0;  // the chosen pet's figure id; 0 none
  std::string PetName;
  uint8_t DropSlot = 0;
  uint16_t CurrentItem = 0;
  uint8_t PetSlot = 0;
  uint8_t BoneSlot = 0;
  uint8_t CurrentCell = 0;
  uint8_t ItemCount = 0;
  uint8_t Rounds = 0;
  uint8_t ForageRunning = 0;
  uint8_t ForageOpen = 0;
  uint8_t ForagingSlot = 0;  // the pet slot out foraging; 0 none
  // The second mark of bag cells (23/152).
  std::array<uint8_t, 51> BoneMarks{};
  // The chosen pet as the window shows it, with its NPC look (object number -2).
  std::unique_ptr<THuman> PetFigure;

 private:
  void EmptyCell(int cell);
  void ShowItemInCell(int cell, uint16_t itemId, uint8_t count);
  void ClearBoneMarks();
  // The pet of slot 1..4 as `FindPet` takes it, without the foraging test when asked.
  bool PetEligible(int slot, bool skipForaging) const;
};

extern TForageForm* ForageForm;

// The window's maker, the bag's bone use, the drop rules' forage target and the reset on
// every scene entry.
void InstallForageWindow();
// Requests 23/88 and 23/91; server 23/146, 23/147 and 23/152.
void InstallForageMessages(TFConnect& connect);
