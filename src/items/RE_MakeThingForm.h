#pragma once
// The two windows of making items at the workbenches of the player's home: the recipe tree
// (one line per workbench, under it the recipes it makes) and the recipe window (the
// product, its materials with what the player has of each, the number of batches). OK
// gathers the materials from the bag, the home's pieces and the two linked stores and asks
// the server to make the product (64/1). Both work only on a home's indoor floor.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/se_UI.h"

class TRe_TreeList;
class TRe_TreeLine;
class TRe_ImgListItem;
class TSe_Editor;
class TSe_ScrollButton;
struct TCompoundRecord;
class TFConnect;
class TForm1;

// The making time of `minutes` after the home's hastening: a hastened product or the
// timed effect 6 take a tenth; otherwise the workbench bits take off 15 (bit 0), 2 (bit 1),
// 3 (bit 2) and 3 (bit 3) per cent. Rounded up.
int MakingMinutes(int64_t minutes, bool hastened, uint8_t featureBits);

class TRe_MakeThingForm : public TSe_Form {
 public:
  static constexpr int kMaxRecipeLines = 199;

  TRe_MakeThingForm();

  void Show() override;
  void Hide() override;
  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;

  // Fills the tree with the workbenches of ids[1..] (element 0 is not used).
  void ShowRecipeList(const std::vector<uint16_t>& ids);
  void ClearRecipes();
  void RecipeClick(TRe_TreeLine& line);
  static bool IsProductHastened(uint16_t itemId);

  TRe_TreeList* RecipeTree = nullptr;
  TSe_ScrollButton* ScrollBar = nullptr;
  int32_t MinuteIcon = -1;
  uint8_t NeedFoundIn = 0;
  uint8_t NeedFoundSlot = 0;
  uint8_t UtensilIndex = 0;
};

class TRe_MakeThingInfoForm : public TSe_FixedForm {
 public:
  static constexpr int kFurnitureIds = 130;

  TRe_MakeThingInfoForm();

  void Show() override;
  void Hide() override;
  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;

  void SetRecipe(uint16_t recipeNo);
  bool RefreshRecipe(bool announce, bool markEnough);
  void MakeClick();
  // The new making once the maker is known: the checks, then 64/1; false when refused.
  bool StartNewMaking();
  static int ExtraOutput(uint16_t itemId, bool isWorkbench);
  void QuantityUp();
  void QuantityDown();
  void CountHomeFurniture();
  static bool IsProductHastened(uint16_t itemId) {
    return TRe_MakeThingForm::IsProductHastened(itemId);
  }
  // The quantity as typed (an empty editor counts as 0).
  int Quantity() const;
  void SetQuantity(int quantity);

  struct TFurnitureCount {
    uint16_t ItemId = 0;
    uint16_t Count = 0;
  };

  TRe_ImgListItem* MaterialList = nullptr;
  uint16_t SelectedRecipe = 0;
  std::string MakePayload;
  std::array<TFurnitureCount, kFurnitureIds + 1> FurnitureCounts{};
  std::array<uint16_t, 6> HaveCounts{};
  TSe_Editor* QuantityEditor = nullptr;
  TSe_FixedButton* ArrowLeft = nullptr;
  TSe_FixedButton* ArrowRight = nullptr;
  uint8_t UtensilIndex = 0;
  uint8_t BatchUtensilSlot = 0;
  int32_t EnoughIcon = -1;
  int32_t LackIcon = -1;

 private:
  // Whether the batch-making utensil stands in the home (its slot cached).
  bool HasBatchUtensil();
  // The product's per-batch count with the extra output.
  int BatchOutput() const;
  // "Making", the product with its count, "parts needed" and the order's making time.
  void DrawHeading(const TCompoundRecord& recipe);
};

extern TRe_MakeThingForm* RE_MakeThingForm;
extern TRe_MakeThingInfoForm* RE_MakeThingInfoForm;

// The windows' makers.
void InstallMakeThingWindows();
// Request 64/1.
void InstallMakeThingMessages(TFConnect& connect);
