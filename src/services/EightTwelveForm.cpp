/*
 * Runs a shop that sells goods for points, and the questions that spend points on a player or pet
 * level. A goods list from the server opens the window, row clicks fill numbered cart cells, and a
 * confirmed purchase is packed into PurchaseText, which the message builder copies out. Count and
 * cost are recomputed from the cells after each change to the cart. The level questions work
 * without the window; their replies set QuietPointsNotice, so that the next points total is told
 * in chat. Closing the window or answering a level question also lets a waiting npc event go on.
 */
#include "services/EightTwelveForm.h"

#include <algorithm>
#include <utility>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/PlayerStateNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "quests/BK_EventManage.h"
#include "quests/BK_EventNeighbours.h"
#include "shell/DZ_Loader.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/picture_button.h"
#include "ui/se_RowRecord.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

TEightTwelveForm* EightTwelveForm = nullptr;

namespace {

constexpr uint8_t kShopMajor = 80;
constexpr uint8_t kPointsMajor = 34;
constexpr uint8_t kPointsRequest = 1;
constexpr int32_t kWidth = 409;
constexpr int32_t kHeight = 525;
constexpr int32_t kShortNoticeMs = 1500;
constexpr uint8_t kChatReminder = 0;
constexpr uint8_t kChatPlain = 10;
constexpr uint8_t kRefusalShown = 1;
const char* const kDoneSound = "sound\\wav0152.wav";
constexpr char kShopLineBreak = '\r';

// The attribute codes the goods rows name, and their labels.
struct TAttributeLabel {
  uint16_t Code;
  std::string_view Label;
};
constexpr uint16_t kPercentCode = 100;

std::string_view LabelOf(uint16_t code) {
  static const TAttributeLabel kLabels[] = {
      {25, "Hp"},     {26, "Sp"},     {kPercentCode, "抗射擊力"_b5},
      {207, "MaxHp"}, {208, "MaxSp"}, {210, "ATK"},
      {211, "DEF"},   {214, "SPD"},   {215, "MATK"},
      {216, "MDEF"},
  };
  // A code missing from the table gives an empty label, which makes AttributePart drop that
  // effect.
  for (const TAttributeLabel& l : kLabels)
    if (l.Code == code) return l.Label;
  return {};
}

// "label: +n" or "label: -n" for a stored value of 100 + the change; empty for no change.
std::string AttributePart(uint16_t code, uint32_t stored) {
  const std::string_view label = LabelOf(code);
  if (label.empty() || stored == 100) return {};
  // Widened to a signed type so that a value below 100 becomes negative instead of wrapping: 85
  // gives -15, shown as "-15".
  const int64_t change = int64_t{stored} - 100;
  std::string part = std::string(label) + ": " + (change > 0 ? "+" : "-") +
                     std::to_string(change > 0 ? change : -change);
  // For this code a stored 110 reads "+10%".
  if (code == kPercentCode) part += "%";
  return part;
}

// Index 0 counts as not found. A true result also proves that FItem exists, which RecordOf and
// AddToCart rely on.
bool KnownItem(uint16_t itemId) {
  return FItem != nullptr && itemId != 0 && FItem->IndexOfId(itemId) != 0;
}

// Call only after KnownItem has accepted the id, since FItem is used unchecked.
TItemRecord RecordOf(uint16_t itemId) {
  return FItem->Record(FItem->IndexOfId(itemId));
}

void ChatLine(int32_t speaker, const std::string& text, uint8_t kind) {
  if (TalkMsgForm != nullptr) TalkMsgForm->AddTalkMsg(speaker, text, kind, 255);
}

int32_t PlayerId() {
  return g_Player != nullptr ? g_Player->Id : 0;
}

// The goods list: a click counts only after a press on the list, which also keeps the
// press's keys for the count box.
class TGoodsList : public TRe_ImgListItem {
 public:
  explicit TGoodsList(TEightTwelveForm& shop) : shop_(shop) {}
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override {
    // Flag and keys are stored before the base handler runs, so a click raised from inside it
    // would already find them.
    shop_.GoodsPressedFlag = 1;
    shop_.PressShift = Shift;
    TRe_ImgListItem::MouseDown(Shift, X, Y);
  }

 private:
  TEightTwelveForm& shop_;
};

// A cart cell: a right click gives its goods back.
class TCartImage : public TSe_Component {
 public:
  TCartImage(TEightTwelveForm& shop, int cell) : shop_(shop), cell_(cell) {}
  void RightMouseUp(TShiftState, int32_t, int32_t) override { shop_.RemoveCartCell(cell_); }

 private:
  TEightTwelveForm& shop_;
  int cell_;
};

}  // namespace

TEightTwelveForm::TEightTwelveForm() {
  Name = "TEightTwelveForm";
  SetVisible(false);
  // Centred across an 800 pixel wide screen: (800 - 409) / 2 gives 195.
  SetPicture("Form_EightTwelve", (800 - kWidth) / 2, 37, kWidth, kHeight, true, 0, 0, kWidth,
             kHeight);
  Width = kWidth;
  Height = kHeight;
  MakePictureButton(*this, "Btn_Buy_1", 136, 489, 56, 20, [this] { BuyClick(); });
  MakePictureButton(*this, "Btn_Close_1", 214, 489, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_S_1", 358, 25, 18, 18, [this] { Hide(); });
  auto* list = TSe_GrBasic::Create<TGoodsList>(*this, *this);
  list->SetPosition(26, 82);
  list->SetBounds(26, 82, 353, 292);
  list->SetRowHeight(56);
  list->SetAllColors(0x0841);
  // The list reports only the row, so the keys come from the press that TGoodsList stored.
  list->OnClick = [this](int32_t row) { GoodsRowClick(row, PressShift); };
  GoodsList = list;
  // These images only catch the mouse, and Draw paints the icons. Both use 34 * cell and 402, so a
  // change to one position needs the other.
  for (int cell = 1; cell <= kCartCells; ++cell) {
    auto* image = TSe_GrBasic::Create<TCartImage>(*this, *this, cell);
    image->Name = "NpcStoreSelectedItem";
    image->SetPosition(34 * cell, 402);
    image->Width = 32;
    image->Height = 32;
    image->Tag = cell;
  }
  Speaker = std::make_unique<THuman>(0);
}

TEightTwelveForm::~TEightTwelveForm() {
  // The global is cleared only when it points to this object, so destroying another instance
  // leaves the live one registered.
  if (EightTwelveForm == this) EightTwelveForm = nullptr;
}

void TEightTwelveForm::Show() {
  // An open window keeps its goods and cart, so a further goods list is appended to the rows
  // already there.
  if (Visible) return;
  TSe_FixedForm::Show();
  ClearCart();
  // Zero also stands for a total not yet received: TakePoints fills it in only while it is 0.
  OwnedPoints = 0;
  Goods.clear();
  if (GoodsList != nullptr) GoodsList->Clear();
  GoodsPressedFlag = 0;
  // Asks for the player's points, which come back through TakePoints.
  if (FConnect != nullptr) FConnect->SedMessage(kPointsMajor, kPointsRequest, 0);
}

void TEightTwelveForm::Hide() {
  // The count box adds to this cart, so it must not outlive the window.
  if (CY_ThrowThingNumMenu != nullptr && CY_ThrowThingNumMenu->Visible)
    CY_ThrowThingNumMenu->Hide();
  // Npc events can be waiting on this window; ContinueNpcEvent does nothing when none is running.
  ContinueEvent();
  TSe_FixedForm::Hide();
}

void TEightTwelveForm::Draw() {
  TSe_FixedForm::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = TextColor;
  style.Effect = kFontShadowed;
  style.WrapWidth = 200;
  style.LineHeight = 20;
  DrawText(*surface, at.X + 240, at.Y + 445, std::to_string(CartTotal), style);
  DrawText(*surface, at.X + 240, at.Y + 466, std::to_string(OwnedPoints), style);
  for (int cell = 1; cell <= kCartCells; ++cell) {
    const TCartCell& c = Cart[static_cast<size_t>(cell)];
    // Removed cells leave gaps in the cart, so the loop looks at every cell instead of stopping at
    // the first empty one.
    if (c.Quantity == 0) continue;
    // Without a picture the quantity is still drawn.
    if (c.PicIndex >= 0 && CachePicDB != nullptr)
      CachePicDB->DrawPic(c.PicIndex, at.X + 34 * cell, at.Y + 402, true);
    DrawText(*surface, at.X + 34 * cell + 18, at.Y + 420, std::to_string(c.Quantity), style);
  }
}

void TEightTwelveForm::RevGoodsList(const std::vector<TGoodsEntry>& entries) {
  // Must come before the rows are added, because opening clears Goods.
  Show();
  for (const TGoodsEntry& e : entries) AddGoodsRow(e.ItemId, e.Price, e.PackSize);
}

std::string TEightTwelveForm::AttributeLine(uint16_t itemId) {
  if (!KnownItem(itemId)) return {};
  const TItemRecord r = RecordOf(itemId);
  std::vector<std::string> parts;
  // Both effects go through the same formatting, and an unlabelled or unchanged one adds nothing.
  // Code 210 stored as 105 and code 211 stored as 98 give "ATK: +5, DEF: -2".
  for (const auto& [code, value] :
       {std::pair{r.Effect1, r.Effect1Value}, {r.Effect2, r.Effect2Value}}) {
    std::string part = AttributePart(code, value);
    if (!part.empty()) parts.push_back(std::move(part));
  }
  // The level requirement is listed only for items in equipment slots 1 to 6.
  if (r.EquipSlot >= 1 && r.EquipSlot <= 6)
    parts.push_back("限制等級: "_b5 + std::to_string(r.Level));
  // The item's description stands in only when there is neither an effect nor a level to show.
  if (parts.empty()) return r.Description;
  std::string line;
  for (const std::string& part : parts) line += (line.empty() ? "" : ", ") + part;
  return line;
}

void TEightTwelveForm::AddGoodsRow(uint16_t itemId, int32_t price, uint8_t packSize) {
  if (!KnownItem(itemId)) return;
  const TItemRecord r = RecordOf(itemId);
  // Goods and the list grow together, one entry per row, because GoodsRowClick uses the list's row
  // as an index into Goods.
  Goods.push_back(TGoodsRow{itemId, price, packSize, r.Name, AttributeLine(itemId)});
  if (GoodsList == nullptr) return;
  // The row's own text stays blank: its record draws the icon and the three texts.
  GoodsList->AddRow(" ", "", std::to_string(itemId));
  GoodsList->SetRowRecord(GoodsRowRecord(Goods.back()), GoodsList->GetCount() - 1);
}

// Lays out one row as an icon and three text cells. The name covers x 35 to 107, the attributes
// 113 to 292 and the price 292 to 353, which is the list's full width.
TRe_RowRecord TEightTwelveForm::GoodsRowRecord(const TGoodsRow& goods) {
  TRe_RowRecord record;
  ClearRowRecord(record);
  TRe_IconEntry& icon = record.Icons[1];
  icon.IconPicture = FItem != nullptr ? FItem->GetIconIndex(goods.ItemId) : -1;
  icon.IconCellWidth = 32;
  icon.IconCellHeight = 32;
  const auto place = [&record](size_t k, const std::string& text, int32_t x, int32_t y, int32_t w,
                               int32_t h) {
    TRe_TextEntry& t = record.Texts[k];
    t.EntryText = text;
    t.TextX = x;
    t.TextY = y;
    t.TextCellWidth = w;
    t.TextCellHeight = h;
  };
  place(kRowName, goods.Name, 35, 0, 72, 56);
  place(kRowAttributes, goods.Attributes, 113, 3, 179, 17);
  place(kRowPrice, std::to_string(goods.Price), 292, 0, 61, 56);
  return record;
}

void TEightTwelveForm::GoodsRowClick(int row, TShiftState shift) {
  if (GoodsPressedFlag == 0) return;
  // Used up at once, so one press yields at most one click, even when the row turns out to be
  // invalid.
  GoodsPressedFlag = 0;
  if (row < 0 || static_cast<size_t>(row) >= Goods.size()) return;
  const TGoodsRow goods = Goods[static_cast<size_t>(row)];
  // Rows count from 1 here, so list row 0 is stored as 1 and 0 means none chosen. AddToCart reads
  // this field, also later when the count box is confirmed.
  SelectedRow = row + 1;
  // An open box belongs to the row clicked earlier. SelectedRow has just moved on, so confirming
  // that box would file its goods under the new row.
  if (CY_ThrowThingNumMenu != nullptr && CY_ThrowThingNumMenu->Visible)
    CY_ThrowThingNumMenu->Hide();
  // Compared for equality, so Ctrl together with a further key counts as a plain click.
  const bool ctrl = shift == (ssCtrl | ssLeft) || shift == (ssCtrl | ssRight);
  // Only single pieces of a stackable item can be bought by count; a pack always goes in whole.
  if (FItem != nullptr && FItem->IsStackable(goods.ItemId) && goods.PackSize <= 1 && ctrl) {
    if (CY_ThrowThingNumMenu != nullptr) {
      CY_ThrowThingNumMenu->OpenPointsShopPurchase(goods.ItemId, goods.Price);
      CY_ThrowThingNumMenu->Show();
    }
    return;
  }
  // A row without a pack size sells one piece.
  const int quantity = goods.PackSize == 0 ? 1 : goods.PackSize;
  // Above one piece the price is for the whole pack, which the pack flag tells CellCost.
  AddToCart(goods.ItemId, quantity, goods.PackSize > 1, goods.Price);
}

int TEightTwelveForm::CartCellForStack(int32_t row, int quantity) const {
  // More than one stack can hold is refused outright and not split over several cells.
  if (quantity > kStackLimit) return 0;
  // A cell holds one goods row: the same item listed again at another price is another row
  // and takes a cell of its own, so the purchase names what the total counted.
  for (int cell = 1; cell <= kCartCells; ++cell) {
    const TCartCell& c = Cart[static_cast<size_t>(cell)];
    // The goods join a cell only if the sum stays within the limit. Otherwise that cell is left as
    // it is and they start a new one. Packs are never joined, as their price does not grow with
    // the quantity.
    if (c.Quantity != 0 && c.Row == row && c.Pack == 0 && c.Quantity + quantity <= kStackLimit)
      return cell;
  }
  return FirstFreeCartCell();
}

// Cells count from 1, so 0 is free to mean a full cart.
int TEightTwelveForm::FirstFreeCartCell() const {
  if (CartCount >= kCartCells) return 0;
  for (int cell = 1; cell <= kCartCells; ++cell)
    if (Cart[static_cast<size_t>(cell)].Quantity == 0) return cell;
  return 0;
}

// Puts goods of the selected row into one cell and returns false, with the cart unchanged, when
// they cannot be placed. Both a row click and the count box end here, so SelectedRow must still
// name the row the goods came from.
bool TEightTwelveForm::AddToCart(uint16_t itemId, int quantity, bool pack, int32_t price) {
  if (quantity <= 0) return false;
  // The purchase names a row in one byte: a row past that cannot be bought.
  if (SelectedRow < 1 || SelectedRow > kLastNamedRow) return false;
  const bool stack = !pack && FItem != nullptr && FItem->IsStackable(itemId);
  // Packs and items that do not stack take a fresh cell each time, even for a row already in the
  // cart.
  const int cell = stack ? CartCellForStack(SelectedRow, quantity) : FirstFreeCartCell();
  if (cell == 0 || !KnownItem(itemId)) return false;
  TCartCell& c = Cart[static_cast<size_t>(cell)];
  // Only a fresh cell takes on row, item and price. A stack already has them and just grows.
  if (c.Quantity == 0) {
    c.Row = SelectedRow;
    c.ItemId = itemId;
    c.Price = price;
    c.Pack = pack ? 1 : 0;
    c.PicIndex = FItem->GetIconIndex(itemId);
  }
  c.Quantity += quantity;
  Recount();
  return true;
}

// Empties the whole cell, whatever its quantity. The other cells keep their places, and
// FirstFreeCartCell fills the gap later.
void TEightTwelveForm::RemoveCartCell(int cell) {
  if (cell < 1 || cell > kCartCells || CartCount == 0) return;
  TCartCell& c = Cart[static_cast<size_t>(cell)];
  if (c.Row == 0 || !KnownItem(c.ItemId)) return;
  c = TCartCell{};
  Recount();
}

// A pack of 5 priced 30 costs 30, while 5 single pieces at 30 cost 150. The product is 64 bits
// wide, so it cannot overflow.
int64_t TEightTwelveForm::CellCost(const TCartCell& cell) {
  return cell.Pack != 0 ? int64_t{cell.Price} : int64_t{cell.Price} * cell.Quantity;
}

void TEightTwelveForm::Recount() {
  // Count and total are read off the cells, never kept beside them, so the question's cost
  // is always what the purchase buys and an emptied cart costs nothing.
  CartCount = 0;
  CartTotal = 0;
  for (int cell = 1; cell <= kCartCells; ++cell) {
    const TCartCell& c = Cart[static_cast<size_t>(cell)];
    // Row 0 marks an empty cell, since chosen rows start at 1.
    if (c.Row == 0) continue;
    ++CartCount;
    CartTotal += CellCost(c);
  }
}

void TEightTwelveForm::ClearCart() {
  for (TCartCell& c : Cart) c = TCartCell{};
  CartCount = 0;
  CartTotal = 0;
  // With no row chosen AddToCart refuses everything until the next click on the list.
  SelectedRow = 0;
  PurchaseText.clear();
}

bool TEightTwelveForm::PointsShort() const {
  // Owning exactly the total is enough. The comparison is made in 64 bits because the total may
  // exceed the range of the points.
  return int64_t{OwnedPoints} < CartTotal;
}

void TEightTwelveForm::BuyClick() {
  if (PointsShort()) return ShowSystemNotice("擁有點數不足，無法交易"_b5, kShortNoticeMs);
  if (CartCount == 0) return;
  if (ServiceTalkMsgForm == nullptr) return;
  // Nothing is sent yet: the yes answer runs SendPurchase, and no leaves the cart as it is.
  ServiceTalkMsgForm->ShowQuestion("將消耗點數:"_b5 + std::to_string(CartTotal) + "點"_b5 +
                                       kShopLineBreak + "確定購買嗎"_b5 + "? ",
                                   true, false, [this] { SendPurchase(); }, {});
}

void TEightTwelveForm::SendPurchase() {
  // Checked again because points or cart may have changed while the question was open.
  if (PointsShort()) return ShowSystemNotice("擁有點數不足，無法交易"_b5, kShortNoticeMs);
  if (CartCount == 0) return;
  // The body is the number of cells, then a row byte and a quantity byte for each. Row 3 with 5
  // pieces and row 7 with 1 give 2, 3, 5, 7, 1.
  PurchaseText.assign(1, static_cast<char>(CartCount));
  int named = 0;
  for (int cell = 1; cell <= kCartCells && named < CartCount; ++cell) {
    const TCartCell& c = Cart[static_cast<size_t>(cell)];
    if (c.Row == 0) continue;
    PurchaseText += static_cast<char>(c.Row);
    PurchaseText += static_cast<char>(c.Quantity % 256);
    ++named;
  }
  // Must come before ClearCart, which empties the PurchaseText that the builder reads.
  SendRequest(1);
  ClearCart();
}

void TEightTwelveForm::SendRequest(uint8_t sub) {
  if (FConnect != nullptr) FConnect->SedMessage(kShopMajor, sub, 0);
}

void TEightTwelveForm::RevPurchaseDone(uint16_t itemId, int32_t points, uint8_t count) {
  Call(FigureNeighbours.PlaySound, std::string(kDoneSound));
  const std::string name = FItem != nullptr ? FItem->GetName(itemId) : std::string();
  // A count of 0 leaves the number of pieces out of the line.
  ChatLine(PlayerId(),
           "購買 "_b5 + name + (count != 0 ? std::to_string(count) + "個"_b5 : std::string()) +
               " 成功，扣除點數:"_b5 + std::to_string(points),
           kChatReminder);
  // Subtracted in 64 bits and clamped, so extreme values cannot overflow. With 500 owned, a
  // purchase of 120 leaves 380, which the next line reports.
  OwnedPoints = static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{OwnedPoints} - points, INT32_MIN, INT32_MAX));
  ChatLine(0, "剩餘點數:"_b5 + std::to_string(OwnedPoints), kChatPlain);
}

void TEightTwelveForm::RevLevelResult(uint16_t itemId, int32_t points, uint8_t count) {
  // Only stored here: RevLevelDone, run by the message after this one in number, tells the player
  // and takes the points from this record.
  LastResult = {itemId, points, count};
  QuietPointsNotice = 1;
}

void TEightTwelveForm::RevLevelDone() {
  Call(FigureNeighbours.PlaySound, std::string(kDoneSound));
  ChatLine(PlayerId(), "成功扣除點數:"_b5 + std::to_string(LastResult.Points), kChatReminder);
}

void TEightTwelveForm::RevPointsTaken(int32_t points) {
  // Set so that the points total that follows is shown in chat even though the window is closed.
  QuietPointsNotice = 1;
  ChatLine(PlayerId(), "成功扣除點數:"_b5 + std::to_string(points), kChatReminder);
}

void TEightTwelveForm::RevRefused(std::string_view text) {
  // Nothing was spent, so a total arriving later is not announced.
  QuietPointsNotice = 0;
  ShowSystemNotice(std::string(text), kShortNoticeMs);
}

// The next level is also the price: from total level 10 the question names 11 points and LV 11.
std::string TEightTwelveForm::PlayerLevelQuestion(int totalLevel) {
  const std::string next = std::to_string(totalLevel + 1);
  return "確定要花#R遊戲點數"_b5 + next + "點"_b5 + "/#R" + "升級至LV"_b5 + next + "嗎?"_b5;
}

// A pet level costs twice the next level: from total level 10 that is 2 * 10 + 2 = 22 points for
// LV 11.
std::string TEightTwelveForm::PetLevelQuestion(int totalLevel) {
  return "確定要花#R遊戲點數"_b5 + std::to_string(2 * totalLevel + 2) + "點"_b5 + "/#R" +
         "升級至LV"_b5 + std::to_string(totalLevel + 1) + "嗎?"_b5;
}

// Modal state and speaker are set before the question is shown. Yes sends the request and no only
// lets the event go on.
void TEightTwelveForm::AskPlayerLevelUp() {
  if (g_Player == nullptr || GameTalkMsgForm == nullptr) return;
  GameTalkMsgForm->SetModal(true);
  GameTalkMsgForm->SetSpeaker(static_cast<const THuman*>(g_Player), 0, 0);
  GameTalkMsgForm->ShowQuestion(
      PlayerLevelQuestion(TotalLevel(g_Player->Level, g_Player->Rebirth)), true, false,
      [this] { ConfirmPlayerLevelUp(); }, [this] { LevelUpCancelled(); });
}

void TEightTwelveForm::AskPetLevelUp() {
  // Without a current pet no question appears.
  const TFollowNpc* pet = g_Player != nullptr ? g_Player->CurrentPet() : nullptr;
  if (pet == nullptr || GameTalkMsgForm == nullptr) return;
  GameTalkMsgForm->SetModal(true);
  GameTalkMsgForm->SetSpeaker(static_cast<const THuman*>(pet), 0, 0);
  GameTalkMsgForm->ShowQuestion(
      PetLevelQuestion(TotalLevel(pet->Level, pet->Rebirth)), true, false,
      [this] { ConfirmPetLevelUp(); }, [this] { LevelUpCancelled(); });
}

// During a fight the answer is dropped: no request goes out and the event is not continued.
// Otherwise the flag is raised before the request, so the points total that follows is announced.
void TEightTwelveForm::ConfirmPlayerLevelUp() {
  if (IsFighting(g_Player)) return;
  QuietPointsNotice = 1;
  SendRequest(2);
  ContinueEvent();
}

void TEightTwelveForm::ConfirmPetLevelUp() {
  if (IsFighting(g_Player)) return;
  QuietPointsNotice = 1;
  SendRequest(3);
  ContinueEvent();
}

void TEightTwelveForm::LevelUpCancelled() {
  if (IsFighting(g_Player)) return;
  ContinueEvent();
}

void TEightTwelveForm::RevLevelUpRefused(uint8_t refusal) {
  if (refusal != kRefusalShown) return;
  // Outside a fight ConfirmPetLevelUp has already continued the event, so it is done here only
  // during one.
  if (IsFighting(g_Player)) ContinueEvent();
  if (Se_TalkMsgFormPlus == nullptr) return;
  Speaker->LoadNpcLook(kSpeakerNpc);
  Speaker->Kind = kKindMapNpc;
  Se_TalkMsgFormPlus->SetModal(true);
  // If the figure's id is 0 after loading, the message is shown without a speaker.
  Se_TalkMsgFormPlus->SetSpeaker(Speaker->Id != 0 ? Speaker.get() : nullptr, 0, 0);
  Se_TalkMsgFormPlus->ShowMessage("無法為該寵物升級，玩家等級需大於寵物等級"_b5, 0, true, false);
}

// Returns true when the shop has used the total, and false to leave it to the caller.
bool TEightTwelveForm::TakePoints(int32_t points, bool takenElsewhere) {
  if (Visible) {
    // Only the first total is taken. After that RevPurchaseDone keeps the balance itself, so a
    // later total does not replace a nonzero one.
    if (OwnedPoints == 0) OwnedPoints = points;
    return true;
  }
  if (takenElsewhere || QuietPointsNotice == 0) return false;
  // The notice works once: each announced total needs a new reply to raise the flag.
  QuietPointsNotice = 0;
  ChatLine(0, "剩餘點數:"_b5 + std::to_string(points), kChatPlain);
  return true;
}

void TEightTwelveForm::ContinueEvent() {
  ContinueNpcEvent();
}

void ContinueNpcEvent() {
  // Without a running event there is no step to ask for.
  if (EventManage == nullptr || EventManage->EventBusy == 0) return;
  EventManage->RequestEventCheck();
  EventManage->AwaitingReply = 0;
}

void InstallEightTwelveForm() {
  SetWindowMaker("TEightTwelveForm", EightTwelveForm);
  // The count box reaches the shop through these hooks, and each copes with the form not existing
  // yet.
  ThrowThingNeighbours.PointsShopShown = [] {
    return EightTwelveForm != nullptr && EightTwelveForm->Visible;
  };
  ThrowThingNeighbours.PointsShopPurchase = [](uint16_t itemId, int32_t price, int count) {
    if (EightTwelveForm == nullptr) return;
    // The box opens only for rows sold by the piece, hence no pack. The count is capped before it
    // reaches the cart.
    EightTwelveForm->AddToCart(itemId, std::min(count, TEightTwelveForm::kBoxLimit), false, price);
  };
  EventNeighbours.AskPlayerLevelUp = [] {
    if (EightTwelveForm != nullptr) EightTwelveForm->AskPlayerLevelUp();
  };
  EventNeighbours.AskPetLevelUp = [] {
    if (EightTwelveForm != nullptr) EightTwelveForm->AskPetLevelUp();
  };
  // The whole message: its sub, the action, then the refusal byte.
  EventNeighbours.ShowPetLevelRefusal = [](std::string_view message) {
    constexpr size_t kRefusalAt = 2;
    // The refusal is the third byte, so a message of two bytes or fewer is ignored.
    if (EightTwelveForm == nullptr || message.size() <= kRefusalAt) return;
    EightTwelveForm->RevLevelUpRefused(static_cast<uint8_t>(message[kRefusalAt]));
  };
  PlayerStateNeighbours.PointsShopTakesPoints = [](int32_t points, bool takenElsewhere) {
    return EightTwelveForm != nullptr && EightTwelveForm->TakePoints(points, takenElsewhere);
  };
}

namespace {

struct TGoodsListFields {
  std::vector<TEightTwelveForm::TGoodsEntry> Entries;
  void Read(TMessageView& m) {
    const uint8_t count = m.ReadByte();
    Entries.reserve(count);
    // The loop also ends once the message has run short, so a count larger than the data does not
    // go on adding entries.
    for (int i = 0; i < count && !m.IsShort(); ++i) {
      TEightTwelveForm::TGoodsEntry e;
      e.ItemId = m.ReadWord();
      e.Price = m.ReadLong();
      e.PackSize = m.ReadByte();
      Entries.push_back(e);
    }
  }
};

// Shared by replies 3 and 4, which carry the same three fields in this order.
struct TResultFields {
  uint16_t ItemId = 0;
  int32_t Points = 0;
  uint8_t Count = 0;
  void Read(TMessageView& m) {
    ItemId = m.ReadWord();
    Points = m.ReadLong();
    Count = m.ReadByte();
  }
};

// 80/6's points read as 0 when they are missing.
struct TPointsFields {
  int32_t Points = 0;
  void Read(TMessageView& m) {
    // Has to be set before the read it applies to.
    m.MissingFieldsReadAsZero();
    Points = m.ReadLong();
  }
};

// Registers a reply that is decoded into Fields and then applied to the window. Need skips the
// call when the window does not exist, so the handlers below can take it by reference.
template <typename Fields, typename Apply>
void OnShop(TFConnect& connect, uint8_t sub, Apply apply) {
  connect.RegisterHandler(kShopMajor, sub,
                          Decoded<Fields>([apply](const TMessageContext& context, const Fields& f) {
                            if (Need(context, EightTwelveForm, "eight-twelve window"))
                              apply(*EightTwelveForm, f);
                          }));
}

}  // namespace

void InstallEightTwelveMessages(TFConnect& connect) {
  connect.RegisterBuilder(kShopMajor, 1, [](TMessageWriter& m, uint8_t, int32_t) {
    // An empty text means no purchase is pending, so nothing is written. SendPurchase fills it
    // just before sending.
    if (EightTwelveForm == nullptr || EightTwelveForm->PurchaseText.empty()) return false;
    m.Bytes(EightTwelveForm->PurchaseText);
    return true;
  });
  // The level requests for player (2) and pet (3) have no body. Incoming messages with the same
  // numbers are unrelated: 2 is a refusal and 3 a finished purchase.
  for (const uint8_t sub : {uint8_t{2}, uint8_t{3}})
    connect.RegisterBuilder(kShopMajor, sub,
                            [](TMessageWriter&, uint8_t, int32_t) { return true; });
  OnShop<TGoodsListFields>(connect, 1, [](TEightTwelveForm& shop, const TGoodsListFields& f) {
    shop.RevGoodsList(f.Entries);
  });
  OnShop<TNoFields>(connect, 2, [](TEightTwelveForm& shop, const TNoFields&) {
    shop.RevRefused("擁有點數不足，無法交易"_b5);
  });
  OnShop<TResultFields>(connect, 3, [](TEightTwelveForm& shop, const TResultFields& f) {
    shop.RevPurchaseDone(f.ItemId, f.Points, f.Count);
  });
  // Has to arrive before reply 5, which carries no fields and reports the points kept from this
  // one.
  OnShop<TResultFields>(connect, 4, [](TEightTwelveForm& shop, const TResultFields& f) {
    shop.RevLevelResult(f.ItemId, f.Points, f.Count);
  });
  OnShop<TNoFields>(connect, 5,
                    [](TEightTwelveForm& shop, const TNoFields&) { shop.RevLevelDone(); });
  OnShop<TPointsFields>(connect, 6, [](TEightTwelveForm& shop, const TPointsFields& f) {
    shop.RevPointsTaken(f.Points);
  });
  // Replies 2, 7 and 8 all end in RevRefused and differ only in the text shown.
  OnShop<TNoFields>(connect, 7, [](TEightTwelveForm& shop, const TNoFields&) {
    shop.RevRefused("擁有點數不足"_b5);
  });
  OnShop<TNoFields>(connect, 8, [](TEightTwelveForm& shop, const TNoFields&) {
    shop.RevRefused("伺服器忙碌中"_b5);
  });
}
