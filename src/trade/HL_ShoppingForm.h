#pragma once
// The item mall window (`THL_ShoppingForm`, 778 x 554): the goods of the shopping manager in
// pages of twelve rows under seven tabs for one currency at a time, adding points goods to the
// cart and buying bonus goods one at a time, trying wearable goods on (the stat changes beside
// the player's own), the game corner (tab 6) that starts paid mini-games and the forge corner
// (tab 7) that forges or enhances equipment from the bag.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "trade/HL_ShoppingManager.h"
#include "ui/se_UI.h"

class TFConnect;
class THuman;
class TRe_ElementIconPanel;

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
// The item's description text when the row's long-description box shows it: the text needs
// more than two lines of 28 bytes and the item is not equipment with effects; else empty.
std::string MallLongDescription(uint16_t itemId);

// A line of the try-on panel: the player's value and, when the tried pieces change it, the
// value without the player's own equipment with the change, in red when it raises the value
// and blue when it lowers it (the normal colour while the figure wears the player's clothes).
struct TTryOnStatLine {
  std::string Label;
  std::string Value;
  std::string Change;
  uint16_t Colour = 0xFFFF;
};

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
  // The base, then the hovered row's long-description box.
  void Render(TSe_HInputDevice& Input) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  // In the forge corner a release over one of the bag's cells chooses it.
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;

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
  // The try-on panel's HP and SP (current "/" maximum) and its five stats ATK, DEF, MATK,
  // MDEF, SPD, from the copy taken at the last reset.
  std::array<TTryOnStatLine, 7> TryOnStats() const;
  // The row whose text area holds the point, 0 none; the text its long-description box shows.
  int DescriptionRowAt(int32_t x, int32_t y) const;
  std::string LongDescriptionAt(int32_t x, int32_t y) const;

  // The forge corner.
  // The forge corner's cell (bag slot 1..50) under the screen point, 0 none.
  int ForgeCellAt(int32_t x, int32_t y) const;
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
  // The figure the pieces are tried on (a window figure of its own) and the player's values
  // the panel shows, taken at the last reset: the stats without the player's own equipment.
  std::unique_ptr<THuman> Figure;
  struct TPanelCopy {
    int32_t Hp = 0;
    int32_t MaxHp = 0;
    int32_t Sp = 0;
    int32_t MaxSp = 0;
    std::array<int32_t, kStats> Current{};
    std::array<int32_t, kStats> WithoutOwn{};
  } Panel;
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
  // The player's element in the try-on panel, set at each reset.
  TRe_ElementIconPanel* ElementIcon = nullptr;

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
  // The figure's pattern: the player's own, then every tried piece in slot order.
  void DressFigure();
  // The item pop-up of the hovered row (hidden again when no row is hovered).
  void ShowRowPopup(int row, const TMallGoods& goods, const TRect& rowBox);
  // The forge corner's marks on the selected bag slot's cell.
  void MarkForgeSlot(uint8_t slot);
  void UnmarkForgeSlot();

  std::array<TMallRowText, kRows + 1> rowTexts_{};
  std::array<bool, kRows + 1> rowTextsKept_{};
  int keptPage_ = -1;
  int keptTab_ = -1;
  uint8_t keptSide_ = 255;
  int keptVersion_ = -1;
  int32_t mouseX_ = -1;
  int32_t mouseY_ = -1;
  std::array<uint8_t, 45> ownPattern_{};
  int popupRow_ = 0;
  uint16_t popupItem_ = 0;
  uint8_t markedSlot_ = 0;
};

extern THL_ShoppingForm* ShoppingForm;

// Requests 75/3 and 75/4, server 75/6 and 75/7.
void InstallMallFormMessages(TFConnect& connect);
