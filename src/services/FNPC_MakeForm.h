#pragma once
// The partner crafting window: in a home with a partner-crafting utensil, who makes the item,
// the player (row 0) or one of the player's partners (pets that are not beasts). Choosing a
// row checks the maker, then hands it to the making computer's queue, continues an unfinished
// making (64/2) or starts a new one (64/1).
#include <array>
#include <cstdint>
#include <memory>

#include "ui/se_UI.h"

class TFollowNpc;
class THuman;
class TRe_MiniPetInfo;

// A portrait copied from a transformed player takes back his own body type and his own hair
// and skin digits; an untransformed player's portrait is left as copied.
void TakeOwnBody(THuman& portrait, const THuman& player);

class TFNPC_MakeForm : public TSe_FixedForm {
 public:
  static constexpr int kRows = 5;
  static constexpr int32_t kListLeft = 20;
  static constexpr int32_t kListTop = 62;
  static constexpr int32_t kListWidth = 203;
  static constexpr int32_t kRowHeight = 33;

  TFNPC_MakeForm();
  ~TFNPC_MakeForm() override;

  void Show() override;
  void Hide() override;
  void Draw() override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;

  // Row 0 for the player, then a row for each partner by its pet key; with no partner the
  // window goes at once and the player makes the item.
  void FillMakers();
  void ChooseMaker(int row);

  int RowCount = 0;
  // The pet id and slot of each row's maker (row 0: the player, 0 and 0). Each row keeps the
  // pet it was made for, whatever gaps the pet keys have.
  std::array<int32_t, kRows> MakerPetIds{};
  std::array<int32_t, kRows> MakerSlots{};
  uint16_t MakeRecipe = 0;
  // Panel i at (21, 37 i + 63): row i's partner's HP, SP and level; hidden without one.
  std::array<TRe_MiniPetInfo*, kRows> Panels{};

 private:
  // The player's portrait over the first panel.
  void DrawPlayerPortrait(TPoint at);
  std::unique_ptr<THuman> PlayerFigure;

  bool PartnerRefused(int slot, const TFollowNpc& pet) const;
  void ContinueMaking(int slot, int32_t id);
};

extern TFNPC_MakeForm* FNPC_MakeForm;

// The window's maker, its ways in from the recipe window, the utensil and the computer.
void InstallPartnerMaking();
