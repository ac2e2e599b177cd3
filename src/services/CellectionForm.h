#pragma once
// The collection book: the NPCs the player has collected, ten names a page, and for the one
// chosen its name, element icon and eight numbers of its NPC record. The list follows the
// player's collection flags: it is built again when they have changed, not every frame.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "ui/se_Editor.h"
#include "ui/se_UI.h"

class TFNpc;
class THuman;

class TTH_CellectionForm : public TSe_FixedForm {
 public:
  static constexpr int kRows = 10;

  TTH_CellectionForm();
  ~TTH_CellectionForm() override;

  // Shows the book when hidden, hides it when shown (the book item's use).
  void ToggleVisible();
  void NextPage();
  void PrevPage();
  // Row 1..10 of the current page; an entry beyond the list selects nothing.
  void SelectRow(int row);
  // Builds the list again from `flags` (keys 1..5500) when they differ from the last ones.
  void Refresh(const std::array<uint8_t, TPlayer::kCollectionKeys + 1>& flags, const TFNpc& npcs);
  // The names of the current page's rows (empty past the list).
  std::array<std::string, kRows> PageNames(const TFNpc& npcs) const;
  // The element icon of the selected NPC ("Icon_Element_<e>_1" for elements 0..4); empty
  // without a selection or for another element.
  std::string ElementPicture(const TFNpc& npcs) const;
  // The NPC id of the selected entry; 0 without a selection.
  uint16_t SelectedNpcId(const TFNpc& npcs) const;

  void Draw() override;

  std::vector<int32_t> CollectedNpcs;  // NPC record numbers, in rising key order
  int32_t CollectedCount = 0;
  int32_t PageCount = 1;
  int32_t CurrentPage = 1;
  int32_t SelectedEntry = 0;
  std::array<TSe_Editor*, kRows + 1> NameRows{};
  TSe_Editor* NameField = nullptr;
  TSe_panel* ElementPanel = nullptr;
  // The selected NPC's figure: its look at (350, 220) of the window, pose 13.
  std::unique_ptr<THuman> Preview;

 private:
  void EmptyRows();
  void DrawDigits(int32_t value, int32_t x, int32_t y) const;
  std::array<uint8_t, TPlayer::kCollectionKeys + 1> seen_{};
  bool built_ = false;
  bool rowsEmptied_ = false;
};

extern TTH_CellectionForm* TH_CellectionForm;

// The loader's entry, the book item's window (kind 101) and the star system's book button.
void InstallCellectionForm();
