#pragma once
// The item mall's data side (`THL_ShoppingManager`): the goods lists the server sends for the
// two currencies (points and bonus points), the points side's cart of at most seven entries,
// the one bonus-point purchase being confirmed, the two balances and the mall window's page.
// It checks the bag and the home's furniture room on scratch copies, builds the orders and
// shows the server's purchase reports. The server decides every purchase.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TFConnect;
class TForm1;

// One offer of a goods list, of the cart and of the bonus selection.
struct TMallGoods {
  uint16_t GoodsNumber = 0;  // the server's key of the offer; never 0 in a list
  uint16_t ItemId = 0;
  uint8_t Category = 0;       // 1..5
  int32_t Icon = -1;          // picture-cache index of the item's icon
  int32_t LargePicture = -1;  // the item's shop picture; -1 none
  int32_t Reserved1 = 0;
  int32_t Reserved2 = 0;
  int32_t IconWidth = 0;
  int32_t IconHeight = 0;
  uint8_t Listed = 0;      // 1 for every stored offer
  uint8_t Quantity = 0;    // items one unit delivers
  uint16_t Price = 0;      // one unit before the discount
  uint8_t Discount = 100;  // percent charged
  uint8_t Mark = 0;        // 0 none, 1 new, 2 hot, 3 time-limited, 4 special offer
};

// The charged unit price: price x discount / 100, halves rounded up.
int32_t ChargedPrice(const TMallGoods& goods);

// One entry of a server goods list, as it comes (10 bytes).
struct TMallServerEntry {
  uint16_t ItemId = 0;
  uint8_t Quantity = 0;
  uint16_t Price = 0;
  uint8_t Discount = 0;
  uint8_t Mark = 0;
  uint8_t Category = 0;
  uint16_t GoodsNumber = 0;
};

class THL_ShoppingManager {
 public:
  enum : uint8_t { kPointsSide = 0, kBonusSide = 1 };
  // The lists of a side, in the mall window's tab order (tab n shows list n - 1).
  enum : int { kFeatured = 0, kCategory2 = 1, kCategory1 = 2, kCategory34 = 3, kCategory5 = 4 };
  static constexpr int kLists = 5;
  static constexpr int kCartRoom = 7;
  static constexpr uint8_t kCountLimit = 50;
  static constexpr std::array<int, kLists> kPointsRoom = {60, 48, 48, 132, 24};
  static constexpr std::array<int, kLists> kBonusRoom = {60, 48, 48, 120, 24};
  // Who is asked to clear: both sides, the points side, the bonus side.
  enum : uint8_t { kClearBoth = 0, kClearPoints = 1, kClearBonus = 2 };
  // CheckRoom's answers.
  enum : uint8_t { kFits = 0, kBagFull = 1, kNoFurnitureRoom = 2 };

  using TGoodsList = std::vector<TMallGoods>;
  using TSideLists = std::array<TGoodsList, kLists>;

  THL_ShoppingManager();

  void Clear(uint8_t which);
  // Parses a whole goods message (sub-code first) into a side. A message cut inside its
  // entries undoes: that side, the cart (or the bonus selection) and the cart total are
  // emptied, on the points side the balance too.
  void LoadPointGoods(std::string_view message);
  void LoadBonusGoods(std::string_view message);
  bool IsGoodsListed(uint16_t itemId, uint8_t category, uint8_t quantity) const;
  uint8_t CheckRoom() const;
  void PayCart();
  void SendOrder(uint8_t check);
  void BuyWithBonus();

  // Server messages, decoded whole.
  void RevPointGoods(std::string_view message);        // 75/1
  void RevPointGoodsUpdate(std::string_view message);  // 75/2
  void RevPointBuyDone(int32_t balance, int32_t charged, uint16_t itemId, uint8_t count);
  void RevBuyResult(uint16_t itemId, uint8_t category, uint8_t count, uint16_t goodsNumber,
                    uint8_t success);
  void RevBuyRefused(uint8_t reason);
  void RevBonusBalance(uint16_t balance);
  void RevBonusBuyDone(int32_t balance, int32_t charged, uint16_t itemId, uint8_t count);
  void RevBonusGoods(std::string_view message);         // 75/10
  void RevBonusGoodsRefresh(std::string_view message);  // 75/11
  // 35/4's points: taken while a payment waits (it goes on) or the mall is shown.
  bool TakePoints(int32_t points, bool mallShown);

  // The cart window's pay step: the balance is asked for once until it arrives.
  void AskToPay();
  // Appends an offer with count 1; false when the cart is full.
  bool AddToCart(const TMallGoods& goods);
  void RemoveCartEntry(int entry);
  void EmptyCart();

  const TSideLists& Lists(uint8_t side) const { return side == kBonusSide ? Bonus : Points; }
  const TSideLists& SideLists() const { return Lists(Side); }
  int ListCount(uint8_t side, int list) const;
  // Pages of a list: (count - 1) div 12 + 1, one for an empty list.
  int PageCount(int list) const;
  int32_t CartSum() const;

  uint8_t Side = kPointsSide;
  TSideLists Points;
  TSideLists Bonus;
  std::array<TMallGoods, kCartRoom + 1> Cart{};  // 1..7
  std::array<uint8_t, kCartRoom + 1> CartCounts{};
  TMallGoods BonusSelection;
  std::string OrderText;
  int32_t CartTotal = 0;
  int32_t PointsBalance = 0;
  int32_t BonusBalance = 0;
  uint8_t FirstShownLine = 0;
  uint8_t CartLength = 0;
  int32_t CurrentPage = 0;
  uint8_t TryOnFlag = 0;
  uint8_t CartChanged = 0;
  uint8_t PurchasePending = 0;
  uint8_t PointsListLoaded = 0;
  // Moves on with every list stored, so that the window knows its row texts are stale.
  uint32_t ListsVersion = 0;

 private:
  bool LoadGoods(std::string_view message, uint8_t side);
  void UndoSide(uint8_t side);
  void BoughtReport(int32_t charged, uint16_t itemId, uint8_t count, int32_t balance, bool bonus);
};

extern THL_ShoppingManager* HL_ShoppingManager;

// The goods entries of a list message (sub-code first); false when the message is cut inside
// them. The count is taken as far as the message holds entries.
bool DecodeMallGoods(std::string_view message, std::vector<TMallServerEntry>& entries);

// The manager's creation entry, the windows' makers and the seams the mall fills.
void InstallItemMall();
// The main form's mall hooks: the mall or cart holding the mouse, the goods area's release.
void SetUpItemMall(TForm1& form);
// Every request and server message of the mall, its window's included.
void InstallItemMallMessages(TFConnect& connect);
// The builders of 75/1, 75/5 and the handlers of 75/1..75/5, 75/8..75/11.
void InstallMallMessages(TFConnect& connect);
