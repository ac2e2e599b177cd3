#pragma once
// The list of retained pieces: pieces that belong to the house but stand on no cell. The
// owner drags a row back onto the floor and the utensil drop places it. The main bar's
// retained button opens and closes the list; the layout messages rebuild it and show the
// button while a retained piece is left.
#include <array>
#include <cstdint>

#include "housing/UtensilManage.h"
#include "support/geometry.h"
#include "ui/se_UI.h"

class TRe_ImgListItem;
class TSe_ScrollButton;

class TRe_RetainFurForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 288;
  static constexpr int32_t kHeight = 449;
  static constexpr int32_t kIconCell = 34;

  TRe_RetainFurForm();
  ~TRe_RetainFurForm() override;

  // The base draw, then the title icon.
  void Draw() override;
  // Shown, then rebuilt.
  void Show() override;

  // `RetainedSlots` from the home's records (not in another player's home: the list keeps
  // what it had), then the rows.
  void Refresh();
  // While shown: one row per retained piece whose item the item table knows.
  void RebuildRows();
  // The row under the mouse lifted into the drag item at the press, held until the release
  // lays it down; outside the own home the window closes instead.
  void RowPressed();

  // The drawn size of an icon of w x h in the 34-pixel cell: a larger one shrinks by the
  // side nearer to 34 (never grows), halves rounded to even; a smaller one stays.
  static TPoint ScaledIconSize(int32_t w, int32_t h);

  // Record numbers of the retained pieces from element 1 on, ended by the first 0.
  std::array<uint8_t, TUtensilManage::kSlots + 1> RetainedSlots{};
  TRe_ImgListItem* List = nullptr;
  TSe_ScrollButton* ScrollBar = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* SmallClose = nullptr;
  TSe_FixedButton* ArrowUp = nullptr;
  TSe_FixedButton* ArrowDown = nullptr;
  int32_t TitleIcon = -1;
  // Stands for the dragged row; never placed.
  TGdUtensil SpareUtensil{0};
};

extern TRe_RetainFurForm* Re_RetainFurForm;

// The loader's maker of the window and the layout messages' retained-button refresh.
void InstallRetainFurForm();
