/*
 * Lets the player put bag goods and a stored-value card up for sale, and keeps the stall window in
 * step with bag and server. A click marks a bag slot and files it in a cell; opening checks scene,
 * player, goods and name, packs the goods into GoodsText and sends 23/30, whose builder reads the
 * window itself. The card takes a detour: its own box sends 23/39, and an accepting 23/58 files it
 * under key 99. Whether a stall runs and whether a card is held is kept on g_Player, so both
 * windows and the hooks read the same state.
 */
#include "trade/RE_ItemStallForm.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CastleManage.h"
#include "hud/ChatText.h"
#include "hud/MainChecks.h"
#include "hud/Se_TalkMsgForm.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/GdThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "net/DZ_Connect.h"
#include "platform/display.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "trade/StallParts.h"
#include "trade/TH_PetStallForm.h"
#include "trade/TH_UtensilStallForm.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/AC_SceneData.h"
#include "world/GameFunctions.h"

// Both pointers may be null, before a window is made and again after its destructor, so code
// outside the windows has to test them before use.
TRe_ItemStallForm* Re_ItemStallForm = nullptr;
TCY_VendeCardMenu* CY_VendeCardMenu = nullptr;

namespace {

constexpr uint8_t kStallMajor = 23;
constexpr uint8_t kStallMark = 4;  // the bag cell's selection for the item stall
// Item id shown in the card's cell, which has no bag slot behind it to take an id from.
constexpr uint16_t kCardItem = 0xFFFF;
// Seven digits end at 9999999, which fits the i32 a price is sent as.
constexpr uint8_t kPriceDigits = 7;
constexpr uint8_t kItemSignTable = 1;
constexpr uint8_t kPetSignTable = 2;

// The result is true in every case, so a check can write "return StallRefuse(...)" to show the
// notice and report the refusal at once. Click handlers that return nothing cast it to void.
bool StallRefuse(const std::string& text, int64_t ms = 2000) {
  SystemNotice(text, ms);
  return true;
}

// Points into the player's bag store rather than at a copy, and is null without a store or for a
// slot outside it. A slot that exists may still be empty, so callers test ItemId and Count as
// well.
TThing* BagThing(int slot) {
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(slot)) return nullptr;
  return &PlayerStores->Bag[slot];
}

TBagCellLock* BagMarks(int slot) {
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(slot)) return nullptr;
  return &PlayerStores->BagLocks[static_cast<size_t>(slot)];
}

// Only the stall's own code is cleared; a lock with another code on the same cell stays. That is
// what lets Cancel run this over the whole bag.
void ClearStallSelection(int slot) {
  if (TBagCellLock* marks = BagMarks(slot); marks != nullptr && marks->LockCode == kStallMark)
    marks->LockCode = 0;
}

// 0 when the item may go to an item stall, 1 when it is not transferable, 255 when the item
// table does not know it.
uint8_t StallSaleClass(uint16_t itemId) {
  if (FItem == nullptr || FItem->IndexOfId(itemId) == 0) return 255;
  constexpr uint32_t kNoTransferFlag = 0x02;
  return (FItem->GetFlags(itemId) & kNoTransferFlag) != 0 ? 1 : 0;
}

// The price typed into a box; nothing for a box that holds no number.
std::optional<int64_t> PriceOf(const TSe_Editor& box) {
  const std::string& text = box.Text;
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) at = 1;
  // An empty box and a lone minus sign both end here as "no number", which is different from a
  // typed 0.
  if (at >= text.size()) return std::nullopt;
  int64_t value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return std::nullopt;
    value = value * 10 + (text[at] - '0');
    // Testing after each digit keeps value at or below INT32_MAX before the next multiplication,
    // so the 64-bit sum cannot overflow however long the text is. "2147483647" passes,
    // "2147483648" gives nothing.
    if (value > INT32_MAX) return std::nullopt;
  }
  return negative ? -value : value;
}

// Guards the stall window's clicks and buttons while the card box is up. AddToStall does not ask
// it, because RevCardCheck adds the card before it hides the box.
bool CardBoxShown() {
  return CY_VendeCardMenu != nullptr && CY_VendeCardMenu->Visible;
}

// The outside brand's name on its cards.
const std::string& OutsideBrandName() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::string name = "合作"_b5;
  return name;
}

bool AnyStall() {
  return g_Player != nullptr && g_Player->RunsStall();
}

// Looks at the item stall alone, while AnyStall asks RunsStall. Editing the cells is blocked by
// this one; resetting the window in Show is blocked by the other.
bool OwnItemStall() {
  return g_Player != nullptr && g_Player->ItemStall != 0;
}

// In this code the state becomes 2 when the server accepts a card and 0 when the card is refused
// or dropped. Without a player it reads as 0.
uint8_t HeldCardState() {
  return g_Player != nullptr ? g_Player->StallCardState : 0;
}

void SetCardState(uint8_t state) {
  if (g_Player != nullptr) g_Player->StallCardState = state;
}

}  // namespace

// Empty on purpose of the override: the base class's handling of a press does not run for a stall
// cell.
void TRe_SelectImage::MouseDown(TShiftState, int32_t, int32_t) {}

std::string ItemStallSignName(uint8_t number) {
  // Signs come in left and right pairs that share a picture number: 1 gives L_1, 2 gives R_1, 13
  // gives L_7 and 14 gives R_7.
  if (number % 2 == 1) return "Icon_ThingStall_L_" + std::to_string((number + 1) / 2);
  return "Icon_ThingStall_R_" + std::to_string(number / 2);
}

TRect ItemStallSignCrop(uint8_t number) {
  // Left, top, width and height of the part of each sign the window's preview shows.
  static constexpr int32_t kCrops[14][4] = {
      {97, 96, 90, 90},    {124, 96, 90, 90},   {107, 98, 55, 60},  {105, 122, 55, 60},
      {40, 60, 140, 140},  {127, 60, 140, 140}, {50, 68, 145, 145}, {114, 68, 145, 145},
      {35, 61, 150, 150},  {126, 61, 150, 150}, {80, 61, 150, 150}, {65, 61, 150, 150},
      {108, 33, 150, 180}, {42, 33, 150, 180}};
  // The empty rectangle has Right equal to Left, which DrawSignPreview takes as "nothing to draw".
  if (number < 1 || number > 14) return {};
  const int32_t* c = kCrops[number - 1];
  // The table holds width and height, the result holds edges: sign 1 with 97, 96, 90, 90 becomes
  // left 97, top 96, right 187, bottom 186.
  return {c[0], c[1], c[0] + c[2], c[1] + c[3]};
}

uint8_t TRe_ItemStallForm::PictureCount() {
  const int edition = GetClientEdition();
  return edition == 1 || edition == 3 ? 14 : 12;
}

TRe_ItemStallForm::TRe_ItemStallForm() {
  Name = "TRe_ItemStallForm";
  SetVisible(false);
  SetPicture("Form_ItemStall_1", (platform::kFrameWidth - kWidth) / 2,
             (platform::kFrameHeight - kHeight) / 2, kWidth, kHeight, false, 0, 0, 0, 0);
  LayoutCells(180, 60);
  SwitchCompareOn();
  // Bag slots count from 1, and the slot is captured by value so that each handler keeps its own
  // number after the loop ends.
  for (int slot = 1; slot <= kCells; ++slot) {
    TCY_EquipImage* cell = Cells[static_cast<size_t>(slot)];
    cell->CanDrag = false;
    // The press does nothing; the good is added when the button is let go.
    cell->OnMouseDown = [] {};
    cell->OnMouseUp = [this, slot] { CellClick(slot); };
    // A right click on the bag cell of a good takes the good off the stall again.
    cell->OnRightMouseUp = [this, slot] { CellRightClick(slot); };
  }
  NameBox = TSe_GrBasic::Create<TSe_Editor>(*this);
  NameBox->SetPicture("Panel26", 20, 40, 140, 16, false, 0, 0, 0, 0);
  // The editor's limit is 28, twice the allowed name, so a longer name can be typed; GoodsRefused
  // turns it down with a notice once it exceeds 14 bytes.
  NameBox->SetMaxLength(static_cast<int32_t>(kNameBytes) * 2);
  // Cells and price boxes share the index 1 to 5, and entry 0 of both arrays stays null. Rows are
  // 36 apart, so cell 5 sits at y 214 and its price box at 224.
  for (int n = 1; n <= kGoods; ++n) {
    auto* good = TSe_GrBasic::Create<TRe_SelectImage>(*this);
    good->Name = "VenderItemImage";
    good->SetPosition(20, 70 + (n - 1) * 36);
    good->Width = 32;
    good->Height = 32;
    good->Tag = n;
    good->CanDrag = false;
    // A right click takes the good (or the card) off the stall.
    good->OnRightMouseUp = [this, n] { RemoveFromStall(n); };
    Goods[static_cast<size_t>(n)] = good;
    auto* price = TSe_GrBasic::Create<TSe_Editor>(*this);
    price->SetPosition(60, 80 + (n - 1) * 36);
    price->SetSize(90, 14);
    price->SetCharFilter(TSe_Editor::kDigitsOnly);
    price->SetAlignment(TSe_Editor::kAlignRight);
    price->SetMaxLength(kPriceDigits);
    // Skinless: the box takes the mouse anywhere in its rectangle.
    price->PixelHit = false;
    // Remembers the clicked box so that Tab goes on from there.
    price->OnMouseDown = [this, n] { PriceBox = n; };
    price->OnTab = [this] { NextPriceBox(); };
    Prices[static_cast<size_t>(n)] = price;
  }
  KeepButton =
      MakePictureButton(*this, "Btn_KeepStall_1", 40, 425, 56, 20, [this] { OpenStall(); });
  RevokeButton =
      MakePictureButton(*this, "Btn_RevokeStall_1", 110, 425, 56, 20, [this] { CloseStall(); });
  CancelButton = MakePictureButton(*this, "Btn_Cancel_1", 260, 425, 56, 20, [this] { Cancel(); });
  CloseButton = MakePictureButton(*this, "Btn_Close_s_1", 330, 8, 17, 17, [this] { Cancel(); });
  CardButton =
      MakePictureButton(*this, "Btn_Card_1", 180, 425, 56, 20, [this] { CardButtonClick(); });
  MakePictureButton(*this, "Btn_ArrowL_9", 30, 330, 16, 16, [this] { PrevPicture(); });
  MakePictureButton(*this, "Btn_ArrowR_9", 122, 330, 16, 16, [this] { NextPicture(); });
  // Has to come last, since it writes to the name box, the cells and the price boxes made above.
  ResetWindow();
}

TRe_ItemStallForm::~TRe_ItemStallForm() {
  // The global is cleared only if it names this window, so destroying another instance leaves it
  // alone.
  if (Re_ItemStallForm == this) Re_ItemStallForm = nullptr;
}

// Resets what the window shows but neither the marks in the bag nor the held card; Cancel deals
// with those before it calls this.
void TRe_ItemStallForm::ResetWindow() {
  NameBox->SetText("個人商店"_b5);
  for (int n = 1; n <= kGoods; ++n) ClearCell(n);
  Picture = 1;
  GoodsText.clear();
  Earned = 0;
}

void TRe_ItemStallForm::ClearCell(int n) {
  TRe_SelectImage& good = *Goods[static_cast<size_t>(n)];
  EmptyImage(good);
  // Key 0 is what makes the cell count as free for AddToStall, Tab and the opening checks.
  good.SlotKey = 0;
  TSe_Editor& price = *Prices[static_cast<size_t>(n)];
  price.SetText("0");
  price.ReadOnly = true;
}

void TRe_ItemStallForm::Show() {
  // While a stall of any kind runs, the contents are left as they are, so goods, prices and
  // earnings survive hiding and showing the window.
  if (!AnyStall()) {
    ResetWindow();
    // A player who never opened a stall keeps the window's own name.
    if (g_Player != nullptr && !g_Player->LastItemStallName.empty())
      NameBox->SetText(g_Player->LastItemStallName);
    // Picture numbers start at 1, so 0 means that none has been remembered and sign 1 from the
    // reset stays.
    if (g_Player != nullptr && g_Player->LastItemStallPicture != 0)
      Picture = g_Player->LastItemStallPicture;
  }
  TRe_ItemGridForm::Show();
}

void TRe_ItemStallForm::CellClick(int32_t slot) {
  // A running item stall cannot be changed by clicks; it has to be closed first.
  if (CardBoxShown() || OwnItemStall() || ThingManage == nullptr) return;
  if (ThingManage->CheckSlotLocked(slot, true, kStallMark) != 0) return;
  if (!ThingManage->IsSlotFree(slot)) return void(StallRefuse("物品鎖定中,無法執行操作"_b5));
  const TThing* thing = BagThing(slot);
  if (thing == nullptr || thing->ItemId == 0 || thing->Count == 0) return;
  const uint8_t saleClass = StallSaleClass(thing->ItemId);
  if (saleClass == 1) return void(StallRefuse("此物品不得轉讓"_b5));
  if (saleClass == 255) return void(StallRefuse("物品攤位不得販售此物品"_b5));
  // A transferable item can still be refused for the state of this one piece: a look item, a
  // crystal, a saddle level or Attr14 equal to 1. The exempt item escapes the Attr14 test alone,
  // not the other three.
  if (thing->LookItemId != 0 || TFItem::CrystalIndex(thing->Attr8) != 0 ||
      thing->SaddleLevel != 0 || (thing->Attr14 == 1 && thing->ItemId != kBoundExemptItem))
    return void(StallRefuse("此物品不得轉讓"_b5));
  AddToStall(static_cast<uint8_t>(slot));
}

void TRe_ItemStallForm::CellRightClick(int32_t slot) {
  if (CardBoxShown() || OwnItemStall()) return;
  const TThing* thing = BagThing(slot);
  const TBagCellLock* marks = BagMarks(slot);
  if (thing == nullptr || thing->ItemId == 0 || marks == nullptr || marks->LockCode != kStallMark)
    return;
  // The cell is searched by slot key because the bag cell records only that it is marked, not
  // which stall cell holds it.
  for (int n = 1; n <= kGoods; ++n)
    if (Goods[static_cast<size_t>(n)]->SlotKey == slot) RemoveFromStall(n);
}

void TRe_ItemStallForm::AddToStall(uint8_t slotKey) {
  if (OwnItemStall()) return;
  // The card key is tested before any bag lookup, as 99 is not a bag slot here. thing stays null
  // for the card, and the card branch below returns before it is used.
  const TThing* thing = slotKey == kCardKey ? nullptr : BagThing(slotKey);
  if (slotKey != kCardKey && (thing == nullptr || thing->ItemId == 0)) return;
  // A good is on the stall once.
  for (int n = 1; n <= kGoods; ++n)
    if (Goods[static_cast<size_t>(n)]->SlotKey == slotKey) return;
  // The first free cell from the top is taken. With all five in use the loop runs out and nothing
  // is marked or changed.
  for (int n = 1; n <= kGoods; ++n) {
    TRe_SelectImage& good = *Goods[static_cast<size_t>(n)];
    if (good.SlotKey != 0) continue;
    TSe_Editor& price = *Prices[static_cast<size_t>(n)];
    good.SlotKey = slotKey;
    if (slotKey == kCardKey) {
      good.ItemId = kCardItem;
      good.PicIndex = CachePicIndex("icon_Card");
      good.Count = 1;
      good.Hint = StallCardName(CardKind, CardDays, CardPoints);
      // The card's fields must be filled in before this call, as RevCardCheck does. Its price was
      // fixed in the card box, so the box here is only for reading.
      price.SetText(std::to_string(CardPrice));
      price.ReadOnly = true;
      return;
    }
    ShowItem(good, thing->ItemId, thing->Count, AttributesOf(*thing));
    good.Width = 32;
    good.Height = 32;
    price.SetText("0");
    price.ReadOnly = false;
    // The mark shows the slot as chosen for the stall, and CellRightClick will only take off a
    // slot that carries it.
    if (TBagCellLock* marks = BagMarks(slotKey)) marks->LockCode = kStallMark;
    return;
  }
}

void TRe_ItemStallForm::RemoveFromStall(int cell) {
  if (OwnItemStall() || cell < 1 || cell > kGoods) return;
  TRe_SelectImage& good = *Goods[static_cast<size_t>(cell)];
  if (good.SlotKey == kCardKey) {
    // The card goes back: the server is told (23/31) and the card is forgotten.
    ClearCell(cell);
    DropCard();
    if (FConnect != nullptr) FConnect->SedMessage(kStallMajor, 31, 0);
    return;
  }
  // The mark goes first, because ClearCell sets SlotKey to 0 and the bag slot would then be lost.
  ClearStallSelection(good.SlotKey);
  ClearCell(cell);
}

// True means that the stall must not open. The checks run from scene to player state to name and
// stop at the first hit, so at most one notice of this list appears.
bool TRe_ItemStallForm::OpenRefused() const {
  if (g_Player == nullptr || CardBoxShown()) return true;
  const uint16_t scene = g_Player->SceneId;
  if (FSceneData != nullptr && (FSceneData->GetSceneFlags(scene) & kSceneNoStall) != 0)
    return StallRefuse("此場景不能擺攤"_b5);
  if (scene == kContestHallScene || scene == kTeamFightScene)
    return StallRefuse("團P場，不可擺攤"_b5);
  if (IsPkFieldScene(scene)) return StallRefuse("本場景無法使用此功能"_b5);
  if (TCastleManage::RefuseStallInSiege(scene)) return true;
  if (g_Player->Bathing != 0) return StallRefuse("洗澡中，無法擺攤"_b5);
  if (Ask(FigureNeighbours.RemoteControlling, false))
    return StallRefuse("自動遙控器使用中，無法執行這個動作"_b5);
  if (g_Player->Fishing != 0) return StallRefuse("釣魚中，無法擺攤"_b5);
  if (g_Player->AutoGather != 0) return StallRefuse("自動採集中，無法擺攤"_b5);
  if (g_Player->TeamRole != 0) return StallRefuse("組隊中不能擺攤"_b5);
  if (g_Player->RunsStall()) return StallRefuse("你無法一次擺兩種以上的攤位"_b5);
  if (g_Player->RidingPet != 0) return StallRefuse("騎乘中，取消動作"_b5);
  if (g_Player->VehicleState == 2) return StallRefuse("交通工具請先收起來才可以擺攤！"_b5);
  if (NameBox->Text.empty()) return StallRefuse("請輸入店名"_b5, 1200);
  if (FCtrl != nullptr && !FCtrl->CheckNameWords(NameBox->Text))
    return StallRefuse("請勿使用不合法的字眼"_b5);
  return false;
}

// Looks at the bag again because a good may have gone since it was clicked. A vanished good, a
// price that is no number and a stall without goods are refused without a notice.
bool TRe_ItemStallForm::GoodsRefused() {
  bool any = false;
  for (int n = 1; n <= kGoods; ++n) {
    const TRe_SelectImage& good = *Goods[static_cast<size_t>(n)];
    if (good.SlotKey == 0) continue;
    if (good.SlotKey != kCardKey) {
      const TThing* thing = BagThing(good.SlotKey);
      if (thing == nullptr || thing->ItemId == 0 || thing->Count == 0) return true;
    }
    // The card's cell passes through the price checks too; only the bag lookup is skipped for it.
    const std::optional<int64_t> price = PriceOf(*Prices[static_cast<size_t>(n)]);
    if (!price) return true;
    if (*price == 0) return StallRefuse("物品價格不可以為零"_b5, 1200);
    if (*price < 0) return StallRefuse("物品價格不可以小於零"_b5, 1200);
    any = true;
  }
  if (!any) return true;
  if (NameBox->Text.empty()) return StallRefuse("請輸入店名"_b5, 1200);
  // The size counts bytes, not characters: a Chinese character takes two in Big5, so 14 bytes hold
  // seven of them.
  if (NameBox->Text.size() > kNameBytes) return StallRefuse("店名長度過長"_b5, 1200);
  return false;
}

void TRe_ItemStallForm::OpenStall() {
  if (OpenRefused()) return;
  // Cleared before the checks, so a refused opening leaves no list from an earlier try.
  GoodsText.clear();
  if (GoodsRefused()) return;
  for (int n = 1; n <= kGoods; ++n) {
    const TRe_SelectImage& good = *Goods[static_cast<size_t>(n)];
    // The card is not part of the goods list, so a stall with only a card sends an empty one.
    if (good.SlotKey == 0 || good.SlotKey == kCardKey) continue;
    // GoodsRefused has already made sure that every filled cell has a positive price within
    // INT32_MAX, so the cast loses nothing.
    const int32_t price =
        static_cast<int32_t>(PriceOf(*Prices[static_cast<size_t>(n)]).value_or(0));
    GoodsText += static_cast<char>(good.SlotKey);
    // The lowest byte goes first. Slot 12 at price 1000 (0x3E8) becomes 0C E8 03 00 00, five bytes
    // for each good.
    for (int k = 0; k < 4; ++k) GoodsText += static_cast<char>((price >> (8 * k)) & 0xFF);
    ClearStallSelection(good.SlotKey);
    // Writes the number back in plain form, so a typed "007" shows as "7".
    Prices[static_cast<size_t>(n)]->SetText(std::to_string(price));
  }
  // GoodsText must be complete by now, since the 23/30 builder takes the list, name and picture
  // from the window.
  if (FConnect != nullptr) FConnect->SedMessage(kStallMajor, 30, 0);
  // Draw sets both buttons again from the player's ItemStall, so this swap lasts only until the
  // next drawing.
  KeepButton->Visible = false;
  RevokeButton->Visible = true;
  RememberNameAndPicture();
}

// Asks the server to close and forgets the card. ItemStall is not changed here, so the window
// still counts the stall as open until that field is cleared elsewhere.
void TRe_ItemStallForm::CloseStall() {
  if (CardBoxShown() || !OwnItemStall()) return;
  if (FConnect != nullptr) FConnect->SedMessage(kStallMajor, 31, 0);
  DropCard();
  Hide();
  RememberNameAndPicture();
}

void TRe_ItemStallForm::RememberNameAndPicture() {
  if (g_Player == nullptr) return;
  g_Player->LastItemStallName = NameBox->Text;
  g_Player->LastItemStallPicture = Picture;
}

// With an item stall running this merely hides the window. Otherwise the whole preparation is
// undone: card, bag marks and cells.
void TRe_ItemStallForm::Cancel() {
  if (CardBoxShown()) return;
  // A card the server has accepted but that is not on an open stall has to be given back with
  // 23/31.
  if (!OwnItemStall() && HeldCardState() != 0) {
    DropCard();
    if (FConnect != nullptr) FConnect->SedMessage(kStallMajor, 31, 0);
    for (int n = 1; n <= kGoods; ++n)
      if (Goods[static_cast<size_t>(n)]->SlotKey == kCardKey) ClearCell(n);
  }
  if (!OwnItemStall()) {
    // Sweeps the whole bag rather than the five cells, so no stall mark remains whatever the cells
    // hold.
    for (int slot = 1; slot <= kBagSlots; ++slot) ClearStallSelection(slot);
    ResetWindow();
  }
  Hide();
}

// The state on the player and the card fields here are reset together. CardPrice 0 also tells
// RefreshCells to empty a card cell that is still shown.
void TRe_ItemStallForm::DropCard() {
  SetCardState(0);
  CardPrice = 0;
  CardDays = 0;
  CardPoints = 0;
  CardKind = 0;
}

void TRe_ItemStallForm::CardButtonClick() {
  if (CardBoxShown() || g_Player == nullptr) return;
  if (g_Player->GetAttr(kAttrTotalLevel) < 25)
    return void(StallRefuse("未滿25級,不可擺設販賣"_b5, 1200));
  if (!g_Player->OnlineTimeEnough) return void(StallRefuse("上線時間不足，無法交易"_b5, 1200));
  // One free cell is enough to show the box; with all five taken the button does nothing, as the
  // card would find no place.
  for (int n = 1; n <= kGoods; ++n) {
    if (Goods[static_cast<size_t>(n)]->SlotKey != 0) continue;
    if (CY_VendeCardMenu != nullptr) CY_VendeCardMenu->Show();
    return;
  }
}

void TRe_ItemStallForm::PrevPicture() {
  // Going back from sign 1 wraps to the last one the edition offers.
  Picture = Picture <= 1 ? PictureCount() : static_cast<uint8_t>(Picture - 1);
}

void TRe_ItemStallForm::NextPicture() {
  // The comparison is "at least", so a remembered sign 14 in an edition with 12 goes to 1 instead
  // of counting on.
  Picture = Picture >= PictureCount() ? 1 : static_cast<uint8_t>(Picture + 1);
}

void TRe_ItemStallForm::NextPriceBox() {
  for (int step = 1; step <= kGoods; ++step) {
    // Turns the 1-based box into a 0-based one and wraps: from box 5 step 1 gives (5 - 1 + 1 + 5)
    // % 5 + 1 = 1. Before any click PriceBox is 0 and step 1 also gives 1. The last step returns
    // to the starting box, so a lone good keeps the focus.
    const int n = (PriceBox - 1 + step + kGoods) % kGoods + 1;
    if (Goods[static_cast<size_t>(n)]->SlotKey == 0) continue;
    PriceBox = n;
    if (Handler != nullptr) Handler->InputDevice.SetFocusObject(Prices[static_cast<size_t>(n)]);
    return;
  }
}

void TRe_ItemStallForm::StallOpened() {
  // Prices are frozen while the stall is open; PricesUnlocked is the way back.
  for (int n = 1; n <= kGoods; ++n) Prices[static_cast<size_t>(n)]->ReadOnly = true;
  Hide();
}

// Only cells with a bag good become editable again; empty cells and the card stay locked.
void TRe_ItemStallForm::PricesUnlocked() {
  for (int n = 1; n <= kGoods; ++n)
    Prices[static_cast<size_t>(n)]->ReadOnly = Goods[static_cast<size_t>(n)]->SlotKey == 0 ||
                                               Goods[static_cast<size_t>(n)]->SlotKey == kCardKey;
}

// Reports a sale in the chat, takes a sold-out good or the card off the window and adds the money
// to the earnings. Any other kind is dropped before the chat line and the sum.
void TRe_ItemStallForm::RevGoodsSold(uint8_t kind, uint16_t itemId, uint8_t count, int32_t money,
                                     uint8_t slot) {
  std::string line;
  if (kind == 1) {
    const std::string name = FItem != nullptr ? FItem->GetName(itemId) : std::string();
    line = "賣出 "_b5 + name + std::to_string(count) + "個"_b5;
    // Only a bag slot of the bag names a good; whatever still lies there stays on offer.
    const TThing* thing = BagThing(slot);
    // Relies on the bag count being lowered before this message is handled. If some are left, the
    // cell stays and RefreshCells shows the new count.
    if (thing != nullptr && thing->Count == 0) {
      for (int n = 1; n <= kGoods; ++n) {
        if (Goods[static_cast<size_t>(n)]->SlotKey != slot) continue;
        ClearCell(n);
        ClearStallSelection(slot);
      }
    }
  } else if (kind == 2) {
    line = "賣出 星砂儲值卡"_b5;
    DropCard();
    for (int n = 1; n <= kGoods; ++n)
      if (Goods[static_cast<size_t>(n)]->SlotKey == kCardKey) ClearCell(n);
  } else {
    return;
  }
  if (TalkMsgForm != nullptr && g_Player != nullptr)
    TalkMsgForm->AddTalkMsg(g_Player->Id, line, kChatPlain, kColourByKind);
  // Adds in 64 bits and clamps, so the total stops at the limit instead of wrapping: 2147483000
  // plus 1000 gives 2147483647.
  Earned = static_cast<int32_t>(
      std::min<int64_t>(INT32_MAX, std::max<int64_t>(INT32_MIN, int64_t{Earned} + money)));
}

void TRe_ItemStallForm::RefreshCells() {
  const bool open = OwnItemStall();
  for (int n = 1; n <= kGoods; ++n) {
    TRe_SelectImage& good = *Goods[static_cast<size_t>(n)];
    if (good.SlotKey == 0) continue;
    if (good.SlotKey == kCardKey) {
      // The card has no bag slot to compare with, so its price serves as the sign that it is still
      // held.
      if (CardPrice == 0) ClearCell(n);
      continue;
    }
    const TThing* thing = BagThing(good.SlotKey);
    if (thing != nullptr && thing->ItemId != 0 && thing->Count != 0) {
      good.Count = thing->Count;
      continue;
    }
    // RemoveFromStall returns at once while the stall is open, so a sold-out cell is then cleared
    // directly. Before opening it is the right call, as it also releases the bag mark.
    if (open)
      ClearCell(n);
    else
      RemoveFromStall(n);
  }
}

void TRe_ItemStallForm::Draw() {
  // Runs before the base class draws, so no cell is painted with a good that has left the bag.
  RefreshCells();
  const bool open = OwnItemStall();
  KeepButton->Visible = !open;
  RevokeButton->Visible = open;
  TRe_ItemGridForm::Draw();
  Twb_MemSur* back = DrawableBackSurface();
  if (back == nullptr) return;
  const TPoint at = GetScreenPos();
  // The icon fills the place of the button that was just hidden: Keep's place while the stall is
  // open, Revoke's otherwise.
  DrawCachePicture(CachePicIndex(open ? "Icon_KeepStall_1" : "Icon_RevokeStall_1"),
                   at.X + (open ? KeepButton->Left : RevokeButton->Left),
                   at.Y + (open ? KeepButton->Top : RevokeButton->Top));
  DrawCachePicture(CachePicIndex("Icon_CardWord_1"), at.X + 13, at.Y + 261);
  DrawSignPreview(at);
  // The longest result is "-2147483648", 11 characters and the terminator, which fits in 16.
  char earned[16];
  std::snprintf(earned, sizeof earned, "%10d", Earned);
  DrawText(*back, at.X + 65, at.Y + 394, earned, TTextStyle{});
}

void TRe_ItemStallForm::DrawSignPreview(TPoint at) const {
  const int32_t pic = CachePicIndex(ItemStallSignName(Picture));
  const TRect crop = ItemStallSignCrop(Picture);
  if (pic < 0 || CachePicDB == nullptr || crop.Right <= crop.Left) return;
  // Half the crop's size is taken off the centre point. Sign 1 is 90 by 90, so it starts at 84 -
  // 45 = 39 across and 341 - 45 = 296 down from the window's corner.
  const int32_t x = at.X + kSignCentreX - (crop.Right - crop.Left) / 2;
  const int32_t y = at.Y + kSignCentreY - (crop.Bottom - crop.Top) / 2;
  CachePicDB->DrawPicRect(pic, x, y, crop, true);
}

std::string StallCardName(uint8_t kind, int32_t days, int32_t points) {
  const std::string brand = kind == 1 ? OutsideBrandName() + "儲值卡"_b5 : "星砂儲值卡"_b5;
  // Days win over points when both are set, and a card with neither gets the bare brand name.
  // Kinds other than 1 use the game's own brand.
  if (days != 0) return brand + std::to_string(days) + "天"_b5;
  if (points != 0) return brand + std::to_string(points) + "點"_b5;
  return brand;
}

// ---- the card box ----

TCY_VendeCardMenu::TCY_VendeCardMenu() {
  Name = "TCY_VendeCardMenu";
  SetVisible(false);
  SetPicture("Form_CardStall_1", (platform::kFrameWidth - kWidth) / 2, 120, kWidth, kHeight, false,
             0, 0, 0, 0);
  // The three boxes differ only in height on the form and in length limit, so one helper makes
  // them.
  const auto box = [this](int32_t y, int32_t maxLength) {
    auto* editor = TSe_GrBasic::Create<TSe_Editor>(*this);
    editor->SetPosition(150, y);
    editor->SetSize(160, 16);
    editor->SetMaxLength(maxLength);
    return editor;
  };
  NumberBox = box(70, 16);
  PasswordBox = box(110, 16);
  PasswordBox->Masked = true;
  PriceBox = box(150, kPriceDigits);
  PriceBox->SetCharFilter(TSe_Editor::kDigitsOnly);
  PriceBox->SetAlignment(TSe_Editor::kAlignRight);
  PriceBox->SetText("0");
  MakePictureButton(*this, "btn_ok_1", 100, 200, 56, 20, [this] { Submit(); });
  MakePictureButton(*this, "btn_cancel_1", 240, 200, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_s_1", 375, 8, 17, 17, [this] { Hide(); });
}

TCY_VendeCardMenu::~TCY_VendeCardMenu() {
  if (CY_VendeCardMenu == this) CY_VendeCardMenu = nullptr;
}

// Unlike PriceOf this has no "nothing" result: an empty box, a minus sign or a letter gives 0,
// which Submit refuses as too low. Too large a number is held at INT32_MAX rather than rejected.
int32_t TCY_VendeCardMenu::Price() const {
  int64_t value = 0;
  for (const char c : PriceBox->Text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

void TCY_VendeCardMenu::Submit() {
  if (g_Player == nullptr) return;
  // One card at a time: a held card or an open item stall has to be cleared away first.
  if (HeldCardState() != 0 || OwnItemStall())
    return void(StallRefuse("請先收攤,再擺攤賣儲值卡"_b5, 1200));
  if (PriceBox->Text.empty()) PriceBox->SetText("0");
  // Only the lengths 10, 12 and 16 are accepted, for number and password alike; the content is
  // left to the server's check.
  const auto cardLength = [](size_t n) { return n == 10 || n == 12 || n == 16; };
  if (!cardLength(NumberBox->Text.size())) return void(StallRefuse("請輸入儲值卡卡號"_b5, 1200));
  if (!cardLength(PasswordBox->Text.size())) return void(StallRefuse("請輸入儲值卡密碼"_b5, 1200));
  const int32_t price = Price();
  // The lower bound is included and the upper one is not: 100 is accepted, 99 and 100000000 are
  // refused.
  if (price < kLeastPrice) return void(StallRefuse("販賣價格最少100金"_b5, 1200));
  if (price >= kPriceLimit) return void(StallRefuse("金額超過上限"_b5, 1200));
  if (g_Player->GetAttr(kAttrTotalLevel) < 25)
    return void(StallRefuse("未滿25級,不可擺設販賣"_b5, 1200));
  if (!g_Player->OnlineTimeEnough) return void(StallRefuse("上線時間不足，無法交易"_b5, 1200));
  // The 23/39 builder reads the boxes, so the request must go out before they are overwritten.
  // PriceBox is left alone, because RevCardCheck takes the price from it when the answer comes.
  if (FConnect != nullptr) FConnect->SedMessage(kStallMajor, 39, 0);
  // The number and the password leave the box once they went out.
  NumberBox->SetText("0");
  PasswordBox->SetText("0");
}

void TCY_VendeCardMenu::RevCardCheck(uint8_t result, int32_t days, int32_t points, uint8_t kind) {
  TRe_ItemStallForm* stall = Re_ItemStallForm;
  switch (result) {
    case 1:
      SetCardState(2);
      if (stall != nullptr) {
        stall->CardDays = days;
        stall->CardPoints = points;
        stall->CardKind = kind;
        // The price has to be read before PriceBox goes back to "0" below, and all card fields
        // must be set before AddToStall builds the cell's hint and price from them.
        stall->CardPrice = Price();
      }
      PriceBox->SetText("0");
      if (stall != nullptr) stall->AddToStall(TRe_ItemStallForm::kCardKey);
      Hide();
      return;
    case 2:
    case 3:
    case 4: {
      // A refusal frees the state so that Submit can be tried again; the box stays open for it.
      SetCardState(0);
      const std::string text = result == 2   ? std::string("帳號或密碼錯誤"_b5)
                               : result == 3 ? std::string("卡己用過"_b5)
                                             : std::string("伺服器忙碌中,暫無法交易"_b5);
      SystemNotice(text, 1200);
      return;
    }
    // Unknown results change neither the card state nor the box.
    default:
      return;
  }
}

namespace {

// 23/58: the result, and for an accepted card its days, points and kind.
struct TCardCheckFields {
  uint8_t Result = 0;
  int32_t Days = 0;
  int32_t Points = 0;
  uint8_t Kind = 0;
  void Read(TMessageView& m) {
    Result = m.ReadByte();
    // Only an accepted card carries more fields; for other results they keep their zeros. The
    // reads follow the order on the wire and cannot be swapped.
    if (Result != 1) return;
    Days = m.ReadLong();
    Points = m.ReadLong();
    Kind = m.ReadByte();
  }
};

// 23/34: kind, item, count, money, and the bag slot of a good.
struct TGoodsSoldFields {
  uint8_t Kind = 0;
  uint16_t ItemId = 0;
  uint8_t Count = 0;
  int32_t Money = 0;
  uint8_t Slot = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    ItemId = m.ReadWord();
    Count = m.ReadByte();
    Money = m.ReadLong();
    // The slot byte is read for a bag good only, so a card sale leaves Slot at 0.
    if (Kind == 1) Slot = m.ReadByte();
  }
};

}  // namespace

void InstallItemStallMessages(TFConnect& connect) {
  connect.RegisterBuilder(kStallMajor, 30, [](TMessageWriter& m, uint8_t, int32_t) {
    if (Re_ItemStallForm == nullptr) return false;
    const std::string& name = Re_ItemStallForm->NameBox->Text;
    // GoodsRefused holds the name to 14 bytes, so its length fits the one byte in front of it. The
    // goods come last, five bytes each and without a count.
    m.Byte(static_cast<uint8_t>(name.size())).Bytes(name);
    m.Byte(Re_ItemStallForm->Picture);
    m.Bytes(Re_ItemStallForm->GoodsText);
    return true;
  });
  // The request has no body. The same message closes an open stall and gives back a card that was
  // never put on sale.
  connect.RegisterBuilder(kStallMajor, 31, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  connect.RegisterBuilder(kStallMajor, 39, [](TMessageWriter& m, uint8_t, int32_t) {
    if (CY_VendeCardMenu == nullptr) return false;
    const std::string& number = CY_VendeCardMenu->NumberBox->Text;
    const std::string& password = CY_VendeCardMenu->PasswordBox->Text;
    // Submit lets through at most 16 characters for either text, so both lengths fit one byte.
    m.Byte(static_cast<uint8_t>(number.size())).Bytes(number);
    m.Byte(static_cast<uint8_t>(password.size())).Bytes(password);
    m.Long(CY_VendeCardMenu->Price());
    return true;
  });
  connect.RegisterHandler(
      kStallMajor, 58,
      Decoded<TCardCheckFields>([](const TMessageContext& context, const TCardCheckFields& f) {
        if (Need(context, CY_VendeCardMenu, "stall card window"))
          CY_VendeCardMenu->RevCardCheck(f.Result, f.Days, f.Points, f.Kind);
      }));
  connect.RegisterHandler(
      kStallMajor, 34,
      Decoded<TGoodsSoldFields>([](const TMessageContext& context, const TGoodsSoldFields& f) {
        if (Need(context, Re_ItemStallForm, "item stall window"))
          Re_ItemStallForm->RevGoodsSold(f.Kind, f.ItemId, f.Count, f.Money, f.Slot);
      }));
}

void InstallItemStall() {
  SetWindowMaker("TRe_ItemStallForm", Re_ItemStallForm);
  SetWindowMaker("TCY_VendeCardMenu", CY_VendeCardMenu);
  // The hooks look up the global window pointer on each call, so they stay valid when a window is
  // destroyed or made anew.
  FigureMessageNeighbours.ItemStallOpened = [] {
    if (Re_ItemStallForm != nullptr) Re_ItemStallForm->StallOpened();
  };
  FigureMessageNeighbours.ItemStallPricesUnlocked = [] {
    if (Re_ItemStallForm != nullptr) Re_ItemStallForm->PricesUnlocked();
  };
  FigureNeighbours.Stalling = [] { return AnyStall(); };
  ItemRuleNeighbours.Stalling = [] { return AnyStall(); };
  FigureNeighbours.StallSignPicture = [](uint8_t table, uint8_t entry) -> int32_t {
    // The table number picks the series of signs: entries 1 to 4 for pet stalls, 1 to 14 for item
    // stalls. Any other pair gives -1, so pet entry 5 does not fall through to an item sign.
    if (table == kPetSignTable && entry >= 1 && entry <= 4)
      return CachePicIndex(PetStallSignName(entry));
    // All 14 item signs are accepted here, whatever number PictureCount offers for choosing.
    if (table != kItemSignTable || entry < 1 || entry > 14) return -1;
    return CachePicIndex(ItemStallSignName(entry));
  };
  FigureNeighbours.DrawVenderSign = DrawVenderSign;
  GroundNeighbours.TradeLocked = [] { return CheckTradeSafetyLock(kLockTrade, true, 0); };
  GroundNeighbours.ShowOwnStall = [](uint8_t kind) {
    if (kind == 1 && Re_ItemStallForm != nullptr) Re_ItemStallForm->Show();
    if (kind == 2 && TH_PetStallForm != nullptr) TH_PetStallForm->Show();
    if (kind == 3 && TH_UtensilStallForm != nullptr) TH_UtensilStallForm->Show();
  };
}
