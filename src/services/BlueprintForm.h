#pragma once
// The blueprint view: a blueprint used from the bag shows the item its recipe makes, a
// banner of the blueprint and up to five materials with their names and counts, laid out by
// how many materials there are. The layout is worked out again on every draw.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "items/AC_Compound2.h"
#include "ui/se_UI.h"

class TFItem;

// One text of the view: its bytes and where it starts.
struct TBlueprintText {
  std::string Text;
  int32_t X = 0;
  int32_t Y = 0;
};

// Where everything of a recipe stands, relative to the window.
struct TBlueprintLayout {
  std::string Picture;  // the window's picture
  int32_t Width = 0;
  int32_t Height = 0;
  int MaterialCount = 0;
  TRect Product;
  std::array<TRect, 6> Materials{};  // 1..5; empty where the material is hidden
  std::array<bool, 6> Shown{};
  TPoint Close;
  TPoint CloseSmall;
  std::vector<TBlueprintText> Texts;  // the materials' names and counts, then "完成圖"
};

// The record number of the last recipe whose blueprint word is `blueprint`; 0 when none.
int FindBlueprintRecipe(const TFCompound2& recipes, uint16_t blueprint);
// The layout of `recipe` (none: only the banner).
TBlueprintLayout LayOutBlueprint(const TFItem& items, const TCompoundRecord& recipe);

class TTH_blueprintForm : public TSe_FixedForm {
 public:
  TTH_blueprintForm();

  void Toggle();
  void Draw() override;

  uint16_t BlueprintItemId = 0;
  TSe_panel* BannerPanel = nullptr;
  std::array<TSe_panel*, 6> MaterialPanels{};
  TSe_panel* ProductPanel = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* CloseSmallButton = nullptr;
  TBlueprintLayout Layout;
};

extern TTH_blueprintForm* TH_blueprintForm;

// The loader's entry and the blueprints' window (item kind 103).
void InstallBlueprintForm();
