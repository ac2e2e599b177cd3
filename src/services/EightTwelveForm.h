#pragma once
// The points shop: goods sold for the player's game points. The server opens it with its
// goods list; the player fills a cart of ten cells, sees its cost against the points owned
// and buys the whole cart with one request. The same window asks the level-up questions an
// NPC talk starts (the player's level or the fighting pet's, paid with points).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/se_RowRecord.h"
#include "ui/se_UI.h"

class TFConnect;
class THuman;

class TEightTwelveForm : public TSe_FixedForm {
 public:
  static constexpr int kCartCells = 10;
  // A stack in one cart cell holds at most this many.
  static constexpr int kStackLimit = 50;
  // The count box takes at most this many of an item.
  static constexpr int kBoxLimit = 255;
  // A goods row is named by one byte in the purchase.
  static constexpr int32_t kLastNamedRow = 255;
  static constexpr uint16_t kSpeakerNpc = 14273;

  struct TGoodsRow {
    uint16_t ItemId = 0;
    int32_t Price = 0;
    uint8_t PackSize = 0;
    std::string Name;
    std::string Attributes;
  };
  struct TCartCell {
    uint16_t ItemId = 0;
    int32_t PicIndex = -1;
    int Quantity = 0;
    int32_t Price = 0;  // for a pack, the whole pack
    uint8_t Pack = 0;
    int32_t Row = 0;  // 1-based goods row; 0 empty
  };
  struct TGoodsEntry {
    uint16_t ItemId = 0;
    int32_t Price = 0;
    uint8_t PackSize = 0;
  };

  TEightTwelveForm();
  ~TEightTwelveForm() override;

  // Only from hidden: everything reset and the player's points asked for (34/1).
  void Show() override;
  // The count box closed, the NPC event continued.
  void Hide() override;
  void Draw() override;

  // 80/1: shown, then a row for every entry in order.
  void RevGoodsList(const std::vector<TGoodsEntry>& entries);
  // An item not in the item table adds no row.
  void AddGoodsRow(uint16_t itemId, int32_t price, uint8_t packSize);
  // A click on goods row `row` (0-based) after a press on the list, with the press's shift.
  void GoodsRowClick(int row, TShiftState shift);
  // Into the cart; false when nothing was added (cart full, stack past 50, unknown item, or
  // a row the purchase cannot name).
  bool AddToCart(uint16_t itemId, int quantity, bool pack, int32_t price);
  // The cell a stackable single item of goods row `row` goes to (0 none).
  int CartCellForStack(int32_t row, int quantity) const;
  int FirstFreeCartCell() const;
  void RemoveCartCell(int cell);
  void ClearCart();
  void BuyClick();
  void SendPurchase();

  // 80/3.
  void RevPurchaseDone(uint16_t itemId, int32_t points, uint8_t count);
  // 80/4..80/8.
  void RevLevelResult(uint16_t itemId, int32_t points, uint8_t count);
  void RevLevelDone();
  void RevPointsTaken(int32_t points);
  void RevRefused(std::string_view text);

  // The level-up questions (an NPC talk) and their answers.
  void AskPlayerLevelUp();
  void AskPetLevelUp();
  void ConfirmPlayerLevelUp();
  void ConfirmPetLevelUp();
  void LevelUpCancelled();
  // The refusal byte of the pet level-up; 1 shows the refusal, others nothing.
  void RevLevelUpRefused(uint8_t refusal);

  // The points message's step: while shown the shop takes the points (whoever else took them)
  // and answers true; hidden, its quiet mark says them in the chat alone, unless the mall or a
  // game took them (`takenElsewhere`): the mark then waits.
  bool TakePoints(int32_t points, bool takenElsewhere);

  // The texts the window shows and asks.
  static std::string AttributeLine(uint16_t itemId);
  // A goods row as drawn: the icon at the row's corner, then the name, the attribute line and
  // the price in these text entries.
  static constexpr size_t kRowName = 1;
  static constexpr size_t kRowAttributes = 2;
  static constexpr size_t kRowPrice = 3;
  static TRe_RowRecord GoodsRowRecord(const TGoodsRow& goods);
  static std::string PlayerLevelQuestion(int totalLevel);
  static std::string PetLevelQuestion(int totalLevel);

  std::vector<TGoodsRow> Goods;
  std::array<TCartCell, kCartCells + 1> Cart{};  // cells 1..10
  // Read off the cells after every change (the used cells and what they cost).
  int CartCount = 0;
  int64_t CartTotal = 0;
  int32_t OwnedPoints = 0;
  int32_t SelectedRow = 0;
  std::string PurchaseText;
  uint8_t GoodsPressedFlag = 0;
  uint8_t QuietPointsNotice = 0;
  struct TLastResult {
    uint16_t ItemId = 0;
    int32_t Points = 0;
    uint8_t Count = 0;
  } LastResult;
  std::unique_ptr<THuman> Speaker;
  TRe_ImgListItem* GoodsList = nullptr;
  TShiftState PressShift = 0;

 private:
  bool PointsShort() const;
  static int64_t CellCost(const TCartCell& cell);
  void Recount();
  void SendRequest(uint8_t sub);
  void ContinueEvent();
};

extern TEightTwelveForm* EightTwelveForm;

// Continues the running NPC event: its check asked for, its wait for an answer ended.
void ContinueNpcEvent();

// The loader's maker, the count box's purchase, the NPC talk's questions and the points step.
void InstallEightTwelveForm();
// Requests 80/1..80/3; server 80/1..80/8.
void InstallEightTwelveMessages(TFConnect& connect);
