#pragma once
// The item mall's two small windows: the shopping cart of the points side
// (`THL_ShoppingCarForm`: the manager's cart entries with their counts, deleting, the total and
// the payment) and the box contents window (`TArticleInfoForm`: the items a box sold in the
// mall holds, or for one box the pets it gives).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/se_UI.h"

class THuman;
class TSe_Editor;

class THL_ShoppingCarForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 548;
  static constexpr int32_t kHeight = 534;
  static constexpr int kRows = 7;

  THL_ShoppingCarForm();
  ~THL_ShoppingCarForm() override;

  void Show() override;
  void Hide() override;
  void Draw() override;

  void Toggle();
  void RefreshCounts();
  void DeleteRow(int row);
  void Pay();
  void Back();
  // The count a row's editor shows, as the frame writes it (the editable rows take it).
  std::string CountText(int row) const;
  // One frame's bookkeeping without drawing: the changed cart, the counts, the total.
  void Update();

  std::array<TSe_FixedButton*, kRows + 1> DeleteButtons{};
  std::array<TSe_Editor*, kRows + 1> CountEditors{};
};

extern THL_ShoppingCarForm* ShoppingCarForm;

class TArticleInfoForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kBaseWidth = 207;
  static constexpr int32_t kHeight = 427;
  static constexpr int32_t kColumnWidth = 130;
  static constexpr int kCells = 40;
  static constexpr int kMostBagEntries = 41;
  enum : uint8_t { kNothing = 0, kItems = 1, kPets = 2 };

  struct TCell {
    uint16_t ItemId = 0;
    uint8_t Count = 0;
    uint16_t NpcId = 0;
    bool Visible = false;
  };

  TArticleInfoForm();
  ~TArticleInfoForm() override;

  void Draw() override;
  // Fills the window for a box and shows it; nothing for a box without known contents.
  void ShowBox(uint16_t boxItemId);

  std::array<TCell, kCells + 2> Cells{};  // 1..40
  // The pet view's figure, dressed as each cell's pet in turn as it is drawn.
  std::unique_ptr<THuman> PetFigure;
  std::string Title;
  int32_t WindowWidth = kBaseWidth;
  uint8_t ViewMode = kNothing;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* CancelButton = nullptr;

 private:
  // The feet of a pet's figure in its cell, and the pose it stands in.
  static constexpr TPoint kPetFeet = {16, 32};
  static constexpr uint8_t kPetPose = 13;
  void AddItem(uint16_t itemId, uint8_t count, uint16_t npcId);
  void DrawPet(const TCell& cell, int32_t x, int32_t y);
};

extern TArticleInfoForm* ArticleInfoForm;

// One entry of a box's fixed contents: a leading word, the item, the count and a value the
// window does not use.
struct TArticleBoxEntry {
  uint16_t Lead = 0;
  uint16_t ItemId = 0;
  uint16_t Count = 0;
  uint16_t Extra = 0;
};
// The fixed contents of a box (empty for a box without a table).
std::vector<TArticleBoxEntry> FixedBoxContents(uint16_t boxItemId);
// The items of the box that shows pets.
const std::vector<uint16_t>& PetBoxItems();
inline constexpr uint16_t kPetBox = 34172;
// Whether the mall can show what a box holds (a fixed table, the pet box or a cached bag).
bool ArticleBoxKnown(uint16_t itemId);
