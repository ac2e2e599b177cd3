/*
 * Keeps the item mall's client state, from server goods messages to the orders sent back. A goods
 * message is decoded whole, filtered through the item table and sorted into one side's lists.
 * Paying with points is a round trip: AskToPay requests the balance, TakePoints receives it,
 * PayCart checks price and room, and SendOrder fills OrderText, which the registered builder
 * copies into the outgoing message. BuyWithBonus sends its single offer without that request.
 * Server reports then update balances and drop bought cart lines.
 */
#include "trade/HL_ShoppingManager.h"

#include <algorithm>
#include <memory>
#include <string>

#include "characters/DZ_Player.h"
#include "characters/UtensilSeats.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/ChatText.h"
#include "hud/Se_TalkMsgForm.h"
#include "items/AC_Item.h"
#include "items/RE_ItemGrid.h"
#include "items/RE_ItemGridForm.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "shell/DZ_Ctrl.h"
#include "shell/HandlerNeeds.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "trade/HL_ShoppingForm.h"
#include "ui/Notices.h"

THL_ShoppingManager* HL_ShoppingManager = nullptr;

namespace {

constexpr uint8_t kShoppingMajor = 75;
constexpr size_t kShoppingEntrySize = 10;
constexpr size_t kShoppingFirstEntry = 3;  // after the sub-code and the count
constexpr int kShoppingFeaturedRoom = 60;
constexpr int kShoppingRowsPerPage = 12;
constexpr uint16_t kShoppingNoItem = 65535;
constexpr uint16_t kShoppingNoPicture = 1000;
constexpr int32_t kShoppingNoticeMs = 1500;
constexpr uint16_t kShoppingBonusWarnAt = 50000;
constexpr int kShoppingFurnitureSlots = TUtensilSeatTable::kUtensils;

std::string ShoppingItemName(uint16_t itemId) {
  return FItem ? FItem->GetName(itemId) : std::string();
}

bool ShoppingIsFurnishing(uint16_t itemId) {
  return FItem != nullptr && FItem->GetMakeBatchKind(itemId) == 0;
}

void ShoppingNotice(const std::string& text) {
  SystemNotice(text, kShoppingNoticeMs);
}

void ShoppingChat(const std::string& text, int32_t speaker) {
  if (TalkMsgForm) TalkMsgForm->AddTalkMsg(speaker, text, kChatReminder, kColourByKind);
}

int32_t ShoppingPlayerId() {
  return g_Player ? g_Player->Id : 0;
}

// The list an offer of `category` belongs to; -1 for a category no list takes.
int ShoppingListOf(uint8_t category) {
  // Categories 3 and 4 share one list, so a search there must compare the category as well. No
  // category maps to kFeatured, which LoadGoods fills with copies.
  switch (category) {
    case 1:
      return THL_ShoppingManager::kCategory1;
    case 2:
      return THL_ShoppingManager::kCategory2;
    case 3:
    case 4:
      return THL_ShoppingManager::kCategory34;
    case 5:
      return THL_ShoppingManager::kCategory5;
    default:
      return -1;
  }
}

// Items sold in category 5 that the list search finds besides furnishings.
bool ShoppingFurnishingExtra(uint16_t itemId) {
  static constexpr uint16_t kExtra[] = {34157, 34158, 34175, 34176, 34177, 34411,
                                        34412, 34417, 34478, 34479, 34484, 34550};
  return std::find(std::begin(kExtra), std::end(kExtra), itemId) != std::end(kExtra);
}

std::string ShoppingCountText(uint8_t count) {
  return count > 0 ? std::to_string(count) + "個"_b5 : std::string();
}

// The home's furniture records, copied so that the room check never touches the home.
struct TShoppingFurniture {
  std::array<uint16_t, kShoppingFurnitureSlots + 1> Items{};
  TShoppingFurniture() {
    for (int i = 1; i <= kShoppingFurnitureSlots; ++i)
      Items[static_cast<size_t>(i)] = g_Player ? g_Player->UtensilSeatTable.FurnitureItem(i) : 0;
  }
  int GetFreeSlot() const {
    for (int i = 1; i <= kShoppingFurnitureSlots; ++i)
      if (Items[static_cast<size_t>(i)] == 0) return i;
    return 0;
  }
};

// Places all `units` of an item in the bag copy, a stack or a block at a time; false when
// some do not fit.
bool ShoppingPlaceAll(TRE_ItemGrid& grid, uint16_t itemId, int units) {
  // A stackable item goes in by at most StackLimit units a call. With a limit of 50, 120 units are
  // offered as 50, 50 and 20 if each call takes all it is offered.
  const int chunk = grid.IsStackable(itemId) ? std::max<int>(1, grid.StackLimit) : 1;
  while (units > 0) {
    int slot = 0;
    const int placed = grid.PlaceItem(itemId, std::min(units, chunk), slot);
    // Without this exit a full grid would keep the loop running for ever. Units already placed
    // stay in the grid, so callers pass a copy.
    if (placed <= 0) return false;
    units -= placed;
  }
  return true;
}

uint8_t ShoppingPlaceGoods(TRE_ItemGrid& grid, TShoppingFurniture& furniture, uint16_t itemId,
                           int units) {
  if (ShoppingIsFurnishing(itemId)) {
    const int slot = furniture.GetFreeSlot();
    if (slot == 0) return THL_ShoppingManager::kNoFurnitureRoom;
    // Marking the slot in the copy makes the next cart line look for another one, so two
    // furnishings need two free slots.
    furniture.Items[static_cast<size_t>(slot)] = itemId;
    return THL_ShoppingManager::kFits;
  }
  return ShoppingPlaceAll(grid, itemId, units) ? THL_ShoppingManager::kFits
                                               : THL_ShoppingManager::kBagFull;
}

void ShoppingRoomRefusal(uint8_t result) {
  if (result == THL_ShoppingManager::kBagFull) ShoppingNotice("身上欄位空間不足"_b5);
  if (result == THL_ShoppingManager::kNoFurnitureRoom) ShoppingNotice("可存放家具的空間不足"_b5);
}

// Low byte first: the bytes 6D 85 give 34157. The casts keep a char above 0x7F from being
// sign-extended. Callers must make sure that at + 1 lies inside the message.
uint16_t ShoppingLe16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                               (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

}  // namespace

// Works in hundredths to stay with integers: price 55 at 90 percent is 4950, plus 50 is 5000, so
// 50 is charged. The largest product, 65535 x 255, still fits in int32_t.
int32_t ChargedPrice(const TMallGoods& goods) {
  const int32_t hundredths = int32_t{goods.Price} * goods.Discount;
  return (hundredths + 50) / 100;
}

bool DecodeMallGoods(std::string_view message, std::vector<TMallServerEntry>& entries) {
  entries.clear();
  if (message.size() < kShoppingFirstEntry) return false;
  const size_t count = ShoppingLe16(message, 1);
  // Reserving by what the message can hold keeps a large count in a short message from allocating
  // for entries that are not there.
  const size_t held = (message.size() - kShoppingFirstEntry) / kShoppingEntrySize;
  entries.reserve(std::min(count, held));
  for (size_t i = 0; i < count; ++i) {
    const size_t at = kShoppingFirstEntry + i * kShoppingEntrySize;
    // With 23 bytes there is room for two entries; a count of 3 puts the third at offset 23 and
    // fails here. The first two are then already in entries, so callers must go by the return
    // value.
    if (at + kShoppingEntrySize > message.size()) return false;
    TMallServerEntry e;
    e.ItemId = ShoppingLe16(message, at);
    e.Quantity = static_cast<uint8_t>(message[at + 2]);
    e.Price = ShoppingLe16(message, at + 3);
    e.Discount = static_cast<uint8_t>(message[at + 5]);
    e.Mark = static_cast<uint8_t>(message[at + 6]);
    e.Category = static_cast<uint8_t>(message[at + 7]);
    e.GoodsNumber = ShoppingLe16(message, at + 8);
    entries.push_back(e);
  }
  return true;
}

THL_ShoppingManager::THL_ShoppingManager() {
  Clear(kClearBoth);
}

// The page, the pending payment and the order text are shared by both sides, so clearing either
// one resets them. A list that arrives while a payment waits for its balance therefore cancels
// that payment. The cart lines and CartTotal are not touched.
void THL_ShoppingManager::Clear(uint8_t which) {
  if (which == kClearBoth || which == kClearPoints) {
    for (TGoodsList& list : Points) list.clear();
  }
  if (which == kClearBoth || which == kClearBonus) {
    for (TGoodsList& list : Bonus) list.clear();
  }
  if (which == kClearBoth || which == kClearPoints) {
    CartChanged = 0;
    PointsListLoaded = 0;
  }
  CurrentPage = 0;
  PurchasePending = 0;
  OrderText.clear();
}

int THL_ShoppingManager::ListCount(uint8_t side, int list) const {
  if (list < 0 || list >= kLists) return 0;
  return static_cast<int>(Lists(side)[static_cast<size_t>(list)].size());
}

// Integer division truncates toward zero, so an empty list gives -1 / 12 + 1 = 1 page; 12 offers
// give 1 and 13 give 2.
int THL_ShoppingManager::PageCount(int list) const {
  return (ListCount(Side, list) - 1) / kShoppingRowsPerPage + 1;
}

bool THL_ShoppingManager::LoadGoods(std::string_view message, uint8_t side) {
  const bool points = side == kPointsSide;
  Clear(points ? kClearPoints : kClearBonus);
  ++ListsVersion;
  std::vector<TMallServerEntry> entries;
  if (!DecodeMallGoods(message, entries)) {
    UndoSide(side);
    return false;
  }
  TSideLists& lists = points ? Points : Bonus;
  const auto& room = points ? kPointsRoom : kBonusRoom;
  for (const TMallServerEntry& e : entries) {
    if (FItem == nullptr || FItem->IndexOfId(e.ItemId) == 0 || e.GoodsNumber == 0) continue;
    const TItemRecord record = FItem->Record(FItem->IndexOfId(e.ItemId));
    if (record.NoCompound != 0) continue;
    const int list = ShoppingListOf(e.Category);
    if (list < 0) continue;
    TGoodsList& target = lists[static_cast<size_t>(list)];
    // Offers past a list's room are dropped and the load still succeeds. The rooms differ by side:
    // categories 3 and 4 get 132 places for points and 120 for bonus.
    if (static_cast<int>(target.size()) >= room[static_cast<size_t>(list)]) continue;
    TMallGoods g;
    g.GoodsNumber = e.GoodsNumber;
    g.ItemId = e.ItemId;
    g.Category = e.Category;
    g.Quantity = e.Quantity;
    g.Price = e.Price;
    g.Discount = e.Discount;
    g.Mark = e.Mark;
    g.Listed = 1;
    g.Icon = FItem->GetIconIndex(e.ItemId);
    if (CachePicDB) {
      g.IconWidth = CachePicDB->GetPicWidth(g.Icon);
      g.IconHeight = CachePicDB->GetPicHeight(g.Icon);
      if (record.ValueWord != kShoppingNoPicture)
        g.LargePicture = CachePicDB->GetPicIndex(std::to_string(record.ValueWord));
    }
    if (CurrentPage == 0) CurrentPage = 1;
    target.push_back(g);
  }
  TGoodsList& featured = lists[kFeatured];
  // Runs once the category lists are complete, because the featured list holds copies. The order
  // of this loop decides which offers get in when more than 60 qualify. Mark 4 counts only for
  // categories 3 and 4 on the points side.
  for (int list : {kCategory34, kCategory2, kCategory1, kCategory5}) {
    for (const TMallGoods& g : lists[static_cast<size_t>(list)]) {
      const bool marked =
          (g.Mark >= 1 && g.Mark <= 3) || (points && list == kCategory34 && g.Mark == 4);
      if (marked && static_cast<int>(featured.size()) < kShoppingFeaturedRoom)
        featured.push_back(g);
    }
  }
  if (points) PointsListLoaded = 1;
  return true;
}

void THL_ShoppingManager::UndoSide(uint8_t side) {
  if (side == kPointsSide) {
    Clear(kClearPoints);
    EmptyCart();
    PointsBalance = 0;
  } else {
    Clear(kClearBonus);
    BonusSelection = TMallGoods{};
    FirstShownLine = 0;
    CartLength = 0;
  }
  CartTotal = 0;
}

void THL_ShoppingManager::LoadPointGoods(std::string_view message) {
  LoadGoods(message, kPointsSide);
}

void THL_ShoppingManager::LoadBonusGoods(std::string_view message) {
  LoadGoods(message, kBonusSide);
}

void THL_ShoppingManager::EmptyCart() {
  Cart.fill(TMallGoods{});
  CartCounts.fill(0);
  FirstShownLine = 0;
  CartLength = 0;
}

// Slots 1 to CartLength are in use and slot 0 stays blank. Adding an offer that is already there
// makes a second line and does not raise the first one's count.
bool THL_ShoppingManager::AddToCart(const TMallGoods& goods) {
  if (CartLength >= kCartRoom) return false;
  ++CartLength;
  Cart[CartLength] = goods;
  CartCounts[CartLength] = 1;
  if (FirstShownLine == 0) FirstShownLine = 1;
  return true;
}

// Later lines move down to keep the used slots unbroken: removing entry 2 of 4 moves 3 to 2 and 4
// to 3, blanks slot 4 and leaves a length of 3. An entry out of range changes nothing.
void THL_ShoppingManager::RemoveCartEntry(int entry) {
  if (entry < 1 || entry > CartLength) return;
  for (int i = entry; i < CartLength; ++i) {
    Cart[static_cast<size_t>(i)] = Cart[static_cast<size_t>(i + 1)];
    CartCounts[static_cast<size_t>(i)] = CartCounts[static_cast<size_t>(i + 1)];
  }
  Cart[CartLength] = TMallGoods{};
  CartCounts[CartLength] = 0;
  --CartLength;
}

// Each unit price is rounded before it is multiplied: three units at 55 and 90 percent come to 3 x
// 50 = 150, not 149.
int32_t THL_ShoppingManager::CartSum() const {
  int32_t sum = 0;
  for (int i = 1; i <= CartLength; ++i)
    sum += ChargedPrice(Cart[static_cast<size_t>(i)]) * CartCounts[static_cast<size_t>(i)];
  return sum;
}

// Searches the lists of the current Side. The lists for categories 1 and 2 hold a single category
// and need no category test. Whatever is not found falls to the last search, which can succeed
// only for categories 3 and 4, as its list holds no others.
bool THL_ShoppingManager::IsGoodsListed(uint16_t itemId, uint8_t category, uint8_t quantity) const {
  if (PointsListLoaded == 0 || itemId == 0) return false;
  const TSideLists& lists = SideLists();
  const auto holds = [&](int list, bool checkCategory) {
    for (const TMallGoods& g : lists[static_cast<size_t>(list)])
      if (g.ItemId == itemId && g.Quantity == quantity &&
          (!checkCategory || g.Category == category))
        return true;
    return false;
  };
  if (category == 1 && holds(kCategory1, false)) return true;
  if (category == 2 && holds(kCategory2, false)) return true;
  if (category == 5 &&
      (ShoppingIsFurnishing(itemId) || itemId == 34157 || itemId == 34158 ||
       ShoppingFurnishingExtra(itemId)) &&
      holds(kCategory5, true))
    return true;
  return holds(kCategory34, true);
}

uint8_t THL_ShoppingManager::CheckRoom() const {
  if (PointsListLoaded == 0) return kFits;
  // The bag window's grid is what the player sees; the bag's own grid stands in without it.
  const TRE_ItemGrid* bag = BagWindow ? &BagWindow->Grid : ItemGrid;
  // A copy, so trial placements never reach the real bag. All cart lines share it, so each line
  // finds only the room the earlier ones left.
  TRE_ItemGrid grid = bag ? *bag : TRE_ItemGrid(FItem, 50, 50);
  grid.SetItemTable(FItem);
  TShoppingFurniture furniture;
  const auto usable = [](uint16_t id) { return id != 0 && id != kShoppingNoItem; };
  if (Side == kPointsSide) {
    for (int i = 1; i <= CartLength; ++i) {
      const TMallGoods& g = Cart[static_cast<size_t>(i)];
      if (!usable(g.ItemId)) continue;
      // The whole product: a byte would wrap 6 x 50 round to a small number that fits.
      const int units = int{g.Quantity} * CartCounts[static_cast<size_t>(i)];
      // A cart offer with mark 4 is placed twice: 10 units need room for 20.
      for (int pass = 0; pass < (g.Mark == 4 ? 2 : 1); ++pass) {
        const uint8_t result = ShoppingPlaceGoods(grid, furniture, g.ItemId, units);
        if (result != kFits) return result;
      }
    }
    return kFits;
  }
  if (!usable(BonusSelection.ItemId)) return kFits;
  return ShoppingPlaceGoods(grid, furniture, BonusSelection.ItemId, BonusSelection.Quantity);
}

// Setting the flag before sending makes further calls do nothing until the balance, a refusal or a
// new list clears it.
void THL_ShoppingManager::AskToPay() {
  if (Side != kPointsSide || PurchasePending != 0) return;
  PurchasePending = 1;
  if (FConnect) FConnect->SedMessage(34, 1, 1);
}

// With a payment pending the balance leads on to PayCart, which compares against PointsBalance, so
// it must be stored first. Otherwise it is taken only while the mall is shown, and false tells the
// caller it was not used.
bool THL_ShoppingManager::TakePoints(int32_t points, bool mallShown) {
  if (PurchasePending != 0) {
    PointsBalance = points;
    PayCart();
    return true;
  }
  if (!mallShown) return false;
  PointsBalance = points;
  return true;
}

void THL_ShoppingManager::PayCart() {
  PurchasePending = 0;
  // Compares the CartTotal field and does not call CartSum, so the field has to match the cart by
  // the time the balance arrives.
  if (CartTotal > PointsBalance) {
    ShoppingNotice("擁有點數不足，無法交易"_b5);
    return;
  }
  const uint8_t room = CheckRoom();
  if (room != kFits) return ShoppingRoomRefusal(room);
  SendOrder(0);
}

// Each line takes six bytes: item id, category, count and goods number, the two-byte values low
// byte first. Item 34157 starts its line with 6D 85. A check other than 0 runs the same steps
// without sending.
void THL_ShoppingManager::SendOrder(uint8_t check) {
  std::string lines;
  for (int i = 1; i <= CartLength; ++i) {
    const uint8_t count = CartCounts[static_cast<size_t>(i)];
    if (count == 0) continue;
    const TMallGoods& g = Cart[static_cast<size_t>(i)];
    lines += static_cast<char>(g.ItemId & 0xFF);
    lines += static_cast<char>(g.ItemId >> 8);
    lines += static_cast<char>(g.Category);
    lines += static_cast<char>(count);
    lines += static_cast<char>(g.GoodsNumber & 0xFF);
    lines += static_cast<char>(g.GoodsNumber >> 8);
  }
  if (lines.empty()) {
    ShoppingNotice("購物車清單是空的"_b5);
    return;
  }
  OrderText = static_cast<char>(CartLength) + lines;
  // The builder for this message reads OrderText and refuses an empty one, so the text must be set
  // before the call and is emptied after it.
  if (check == 0 && FConnect) FConnect->SedMessage(kShoppingMajor, 1, 0);
  OrderText.clear();
}

// CheckRoom looks at BonusSelection only while Side is kBonusSide, so the side must be set before
// this runs. The order has SendOrder's layout with one line and a count of 1, seven bytes in all.
void THL_ShoppingManager::BuyWithBonus() {
  PurchasePending = 0;
  const uint8_t room = CheckRoom();
  if (room != kFits) return ShoppingRoomRefusal(room);
  const TMallGoods& g = BonusSelection;
  OrderText = std::string(1, '\x01');
  OrderText += static_cast<char>(g.ItemId & 0xFF);
  OrderText += static_cast<char>(g.ItemId >> 8);
  OrderText += static_cast<char>(g.Category);
  OrderText += '\x01';
  OrderText += static_cast<char>(g.GoodsNumber & 0xFF);
  OrderText += static_cast<char>(g.GoodsNumber >> 8);
  if (FConnect) FConnect->SedMessage(kShoppingMajor, 5, 0);
  OrderText.clear();
}

void THL_ShoppingManager::RevPointGoods(std::string_view message) {
  EmptyCart();
  LoadPointGoods(message);
}

void THL_ShoppingManager::RevPointGoodsUpdate(std::string_view message) {
  LoadPointGoods(message);
  if (ShoppingForm) ShoppingForm->ListsUpdated();
  ShoppingNotice("物品清單更新了"_b5);
  std::array<TMallGoods, kCartRoom + 1> cart{};
  std::array<uint8_t, kCartRoom + 1> counts{};
  int kept = 0;
  for (int i = 1; i <= CartLength; ++i) {
    const TMallGoods& old = Cart[static_cast<size_t>(i)];
    const int list = ShoppingListOf(old.Category);
    if (list < 0) continue;
    for (const TMallGoods& g : Points[static_cast<size_t>(list)]) {
      // A line survives if item, category, price and discount are unchanged; the goods number is
      // not compared. The new offer replaces the old copy, so a later order carries the number
      // from the new list.
      if (g.ItemId == old.ItemId && g.Category == old.Category && g.Price == old.Price &&
          g.Discount == old.Discount) {
        ++kept;
        cart[static_cast<size_t>(kept)] = g;
        counts[static_cast<size_t>(kept)] = CartCounts[static_cast<size_t>(i)];
        break;
      }
    }
  }
  if (kept != CartLength) ShoppingNotice("購物車已經重新整理了"_b5);
  Cart = cart;
  CartCounts = counts;
  CartLength = static_cast<uint8_t>(kept);
  if (FirstShownLine > CartLength) FirstShownLine = CartLength > 0 ? 1 : 0;
  CartChanged = 1;
}

void THL_ShoppingManager::BoughtReport(int32_t charged, uint16_t itemId, uint8_t count,
                                       int32_t balance, bool bonus) {
  if (charged == 0) return;
  const std::string bought =
      "購買 "_b5 + ShoppingItemName(itemId) + ShoppingCountText(count) +
      (bonus ? std::string(" 成功，扣除紅利點數:"_b5) : std::string(" 成功，扣除點數:"_b5)) +
      std::to_string(charged);
  const std::string left = (bonus ? std::string("剩餘紅利點數:"_b5) : std::string("剩餘點數:"_b5)) +
                           std::to_string(balance);
  const int32_t speaker = ShoppingPlayerId();
  if (ShoppingIsFurnishing(itemId)) {
    PlaySoundFile("sound\\wav0152.wav");
    ShoppingChat(bought, speaker);
    ShoppingChat("傢俱已存放至帳棚提領區中"_b5, speaker);
    ShoppingChat(left, speaker);
    return;
  }
  ShoppingChat(bought, speaker);
  ShoppingChat(left, speaker);
}

void THL_ShoppingManager::RevPointBuyDone(int32_t balance, int32_t charged, uint16_t itemId,
                                          uint8_t count) {
  PointsBalance = balance;
  BoughtReport(charged, itemId, count, balance, false);
}

void THL_ShoppingManager::RevBonusBuyDone(int32_t balance, int32_t charged, uint16_t itemId,
                                          uint8_t count) {
  BonusBalance = balance;
  BoughtReport(charged, itemId, count, balance, true);
}

void THL_ShoppingManager::RevBuyResult(uint16_t itemId, uint8_t category, uint8_t count,
                                       uint16_t goodsNumber, uint8_t success) {
  if (itemId == 0 || count == 0 || goodsNumber == 0) return;
  if (success == 0) {
    ShoppingNotice("購買 ["_b5 + ShoppingItemName(itemId) + "] 失敗"_b5);
    return;
  }
  // Only the first line that matches in all four values goes, so two equal lines need two reports.
  // A failed purchase has returned above and leaves its line in the cart.
  for (int i = 1; i <= CartLength; ++i) {
    const TMallGoods& g = Cart[static_cast<size_t>(i)];
    if (g.ItemId == itemId && g.Category == category && g.GoodsNumber == goodsNumber &&
        CartCounts[static_cast<size_t>(i)] == count) {
      RemoveCartEntry(i);
      CartChanged = 1;
      return;
    }
  }
}

void THL_ShoppingManager::RevBuyRefused(uint8_t reason) {
  if (reason == 1) ShoppingNotice("伺服器忙碌中"_b5);
  if (reason == 2) ShoppingNotice("跨年限定,目前無法購買"_b5);
  if (reason >= 1 && reason <= 3) PurchasePending = 0;
}

void THL_ShoppingManager::RevBonusBalance(uint16_t balance) {
  // Stored before the in-game test, so a balance that comes earlier is kept without chat lines.
  BonusBalance = balance;
  if (FCtrl == nullptr || FCtrl->InGame == 0) return;
  ShoppingChat("剩餘紅利點數:"_b5 + std::to_string(balance), ShoppingPlayerId());
  if (balance >= kShoppingBonusWarnAt)
    ShoppingChat("請玩家留意消費後的紅利累積，上限為60000"_b5, 0);
}

void THL_ShoppingManager::RevBonusGoods(std::string_view message) {
  BonusSelection = TMallGoods{};
  FirstShownLine = 0;
  CartLength = 0;
  LoadBonusGoods(message);
}

void THL_ShoppingManager::RevBonusGoodsRefresh(std::string_view message) {
  LoadBonusGoods(message);
  ShoppingNotice("物品清單更新了"_b5);
}

namespace {

// A goods list, checked whole before it is handed on: a cut list changes nothing.
struct TShoppingListFields {
  std::string_view Whole;
  void Read(TMessageView& m) {
    Whole = m.bytes();
    std::vector<TMallServerEntry> entries;
    // Read returns nothing, so a cut list is reported by asking for one byte more than the message
    // holds, a read that cannot succeed. This has to happen before LoadGoods, which clears the
    // side before it decodes.
    if (!DecodeMallGoods(Whole, entries)) m.ReadBytes(m.size() + 1);
  }
};

struct TShoppingBoughtFields {
  int32_t Balance = 0;
  int32_t Charged = 0;
  uint16_t ItemId = 0;
  uint8_t Count = 0;
  void Read(TMessageView& m) {
    Balance = m.ReadLong();
    Charged = m.ReadLong();
    ItemId = m.ReadWord();
    Count = m.ReadByte();
  }
};

struct TShoppingResultFields {
  uint16_t ItemId = 0;
  uint8_t Category = 0;
  uint8_t Count = 0;
  uint16_t GoodsNumber = 0;
  uint8_t Success = 0;
  void Read(TMessageView& m) {
    ItemId = m.ReadWord();
    Category = m.ReadByte();
    Count = m.ReadByte();
    GoodsNumber = m.ReadWord();
    Success = m.ReadByte();
  }
};

struct TShoppingWordFields {
  uint16_t Value = 0;
  void Read(TMessageView& m) { Value = m.ReadWord(); }
};

template <typename Fields, typename Apply>
void OnShopping(TFConnect& connect, uint8_t sub, Apply apply) {
  connect.RegisterHandler(kShoppingMajor, sub,
                          Decoded<Fields>([apply](const TMessageContext& context, const Fields& f) {
                            // The manager is looked up when a message arrives, not when the
                            // handler is registered, so it may be created or replaced in between.
                            if (Need(context, HL_ShoppingManager, "shopping manager"))
                              apply(*HL_ShoppingManager, f);
                          }));
}

}  // namespace

void InstallMallMessages(TFConnect& connect) {
  // One builder serves both orders, since SendOrder and BuyWithBonus leave their bytes in the same
  // OrderText. An empty text returns false and adds nothing to the message.
  const auto order = [](TMessageWriter& m, uint8_t, int32_t) {
    if (!HL_ShoppingManager || HL_ShoppingManager->OrderText.empty()) return false;
    m.Bytes(HL_ShoppingManager->OrderText);
    return true;
  };
  // Requests and server messages use their sub-codes separately: 1 goes out as the cart order and
  // comes in as the points list, 5 goes out as the bonus order and comes in as a refusal.
  connect.RegisterBuilder(kShoppingMajor, 1, order);
  connect.RegisterBuilder(kShoppingMajor, 5, order);
  using M = THL_ShoppingManager;
  OnShopping<TShoppingListFields>(
      connect, 1, [](M& s, const TShoppingListFields& f) { s.RevPointGoods(f.Whole); });
  OnShopping<TShoppingListFields>(
      connect, 2, [](M& s, const TShoppingListFields& f) { s.RevPointGoodsUpdate(f.Whole); });
  OnShopping<TShoppingBoughtFields>(connect, 3, [](M& s, const TShoppingBoughtFields& f) {
    s.RevPointBuyDone(f.Balance, f.Charged, f.ItemId, f.Count);
  });
  OnShopping<TShoppingResultFields>(connect, 4, [](M& s, const TShoppingResultFields& f) {
    s.RevBuyResult(f.ItemId, f.Category, f.Count, f.GoodsNumber, f.Success);
  });
  OnShopping<TByteField>(connect, 5, [](M& s, const TByteField& f) { s.RevBuyRefused(f.Value); });
  OnShopping<TShoppingWordFields>(
      connect, 8, [](M& s, const TShoppingWordFields& f) { s.RevBonusBalance(f.Value); });
  OnShopping<TShoppingBoughtFields>(connect, 9, [](M& s, const TShoppingBoughtFields& f) {
    s.RevBonusBuyDone(f.Balance, f.Charged, f.ItemId, f.Count);
  });
  OnShopping<TShoppingListFields>(
      connect, 10, [](M& s, const TShoppingListFields& f) { s.RevBonusGoods(f.Whole); });
  OnShopping<TShoppingListFields>(
      connect, 11, [](M& s, const TShoppingListFields& f) { s.RevBonusGoodsRefresh(f.Whole); });
}
