#pragma once
// The item mall window (`THL_ShoppingForm`, 778 x 554): the goods of the shopping manager in
// pages of twelve rows under seven tabs for one currency at a time, adding points goods to the
// cart and buying bonus goods one at a time, trying wearable goods on (the stat changes beside
// the player's own), the game corner (tab 6) that starts paid mini-games and the forge corner
// (tab 7) that forges or enhances equipment from the bag.
#include <array>
#include <cstdint>
#include <string>

#include "trade/HL_ShoppingManager.h"
#include "ui/se_UI.h"

class TFConnect;

// The text of a goods row: the name with its suffix, and the description line.
struct TMallRowText {
  std::string Name;
  std::string Description;
};
// The name as a mall row shows it: category-4 goods "(n個)", items with uses "(n次)"; a name
// that would break the suffix over its 12-byte line is padded to the line's end first.
std::string MallGoodsName(const TMallGoods& goods, size_t lineBytes);
// The same for a cart line: a name with fewer than six bytes left on its 8-byte step is padded.
std::string MallCartName(const TMallGoods& goods);
// The row's description: the level the player lacks, then the item's effects or its text.
std::string MallGoodsDescription(uint16_t itemId, int playerLevel);

class THL_ShoppingForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 778;
  static constexpr int32_t kHeight = 554;
  static constexpr int kRows = 12;
  static constexpr int kTabs = 7;
  static constexpr int kGameTab = 6;
  static constexpr int kForgeTab = 7;
  static constexpr int kGames = 10;
  static constexpr int kForgeCells = 50;
  static constexpr uint16_t kForgeToken = 34536;
  // Try-on: the stats a tried piece changes, in this order.
  enum : int { kMaxHp, kMaxSp, kAtk, kDef, kSpd, kMatk, kMdef, kStats };

  THL_ShoppingForm();
  ~THL_ShoppingForm() override;

  void Show() override;
  void Hide() override;
  void Draw() override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;

  void Toggle();
  void SetSide(uint8_t side);
  void SelectTab(int tab);
  // A tab button: SelectTab with the corner's refusals, then the figure's pose.
  void TabClick(int tab);
  void NextPage();
  void PrevPage();
  void UpdatePageButtons();
  int PageCount() const;
  // The main form's mouse release over the window: the game corner or the try-on.
  void ClickGoodsArea();
  void RevGameCorner(uint8_t enabled);
  // The points list was replaced by the server's update: points side, first tab.
  void ListsUpdated();

  // Goods rows 1..12 of the current page.
  const TMallGoods* RowGoods(int row) const;
  void AddRowToCart(int row);
  void BuyRowWithBonus(int row);
  void TryOnRow(int row);
  void GameClick(int entry);
  // The reset button: the figure back in the player's own clothes.
  void ResetFigure();
  // The figure arrows: a frame forward or back within the pose's frames, wrapping.
  void TurnFigure(int step);
  void SetPose(uint8_t pose);
  // The row texts, kept until the page, the tab, the side or the lists change.
  const TMallRowText& RowText(int row);

  // The forge corner.
  void ForgeCellClick(int cell);
  void ForgeConfirm();
  void ForgeSend();
  void RevForgeResult(uint8_t kind, uint8_t slot, uint8_t level, uint8_t bound);
  void ClearForgeSelection();
  // The level of an item in the enhance table: its row and position; false when no row holds it.
  static bool EnhanceLevel(uint16_t itemId, int& row, int& level);

  int CurrentTab = 1;
  uint8_t HoveredRow = 0;
  uint8_t LastTriedRow = 0;
  uint16_t BoxItemId = 0;
  // Try-on: the piece tried per equipment slot 1..6 and the bonuses of the tried pieces.
  std::array<uint16_t, 7> TriedItems{};
  std::array<int32_t, kStats> TryBonus{};
  uint8_t PoseMode = 0;
  uint8_t FigureFrame = 13;
  // Game corner.
  bool GameCornerEnabled = false;
  uint8_t GameHovered = 0;
  bool GamePending = false;
  int GamePage = 1;
  // Forge corner.
  uint8_t ForgeSlot = 0;
  int32_t ForgeCost = 0;
  bool EnhanceMode = false;
  std::string EnhanceLevelText;
  bool ForgePending = false;
  bool RepeatMode = false;
  bool TokenMode = false;
  bool TokensGoneAsked = false;

  std::array<TSe_FixedButton*, kRows + 1> CartButtons{};
  std::array<TSe_FixedButton*, kRows + 1> BuyButtons{};
  std::array<TSe_FixedButton*, kTabs + 1> TabButtons{};
  TSe_FixedButton* PointsButton = nullptr;
  TSe_FixedButton* BonusButton = nullptr;
  TSe_FixedButton* PrevArrow = nullptr;
  TSe_FixedButton* NextArrow = nullptr;
  TSe_FixedButton* PrevPageButton = nullptr;
  TSe_FixedButton* NextPageButton = nullptr;
  TSe_FixedButton* ViewCartButton = nullptr;
  TSe_FixedButton* PayButton = nullptr;
  TSe_FixedButton* ForgeConfirmButton = nullptr;
  TSe_FixedButton* ForgeCancelButton = nullptr;

 private:
  void SetWidgetsByTab();
  void ForgetRowTexts();
  int RowAt(int32_t x, int32_t y) const;
  int GameAt(int32_t x, int32_t y) const;
  void DrawRows(TPoint at);
  void DrawGameCorner(TPoint at);
  void DrawForgeCorner(TPoint at);
  void DrawTryOnPanel(TPoint at);
  // Whether a hovered row offers the try-on hint.
  bool TryOnHint(const TMallGoods& goods, int row) const;
  bool Refused() const;
  // Forge: the item of a bag slot checked as a click would check it; 0 refused, 1 forge,
  // 2 enhance (with `show`, the refusal is told).
  int ForgeKindOf(uint8_t slot, bool show) const;
  bool ForgeTake(uint8_t slot);
  int TokenCount() const;
  void TryPiece(uint16_t itemId, uint8_t slot, bool takeOff);

  std::array<TMallRowText, kRows + 1> rowTexts_{};
  std::array<bool, kRows + 1> rowTextsKept_{};
  int keptPage_ = -1;
  int keptTab_ = -1;
  uint8_t keptSide_ = 255;
  int keptVersion_ = -1;
  int32_t mouseX_ = -1;
  int32_t mouseY_ = -1;
};

extern THL_ShoppingForm* ShoppingForm;

// Requests 75/3 and 75/4, server 75/6 and 75/7.
void InstallMallFormMessages(TFConnect& connect);
