/*
 * Shows the goods lying on stall and showcase pieces, the exhibit of the display platform and the
 * moving bars of the training machine, and turns the mouse on goods into windows, drags or a
 * request. Each goods index has one static item object that looks its data up in UtensilManage on
 * every use and stores none of it. TrackUtensilGoods does the hit test and sets Hovered;
 * DrawUtensilGoods and DrawGoodsLabels then draw by that flag, so tracking has to come first. A
 * single exhibit object serves every platform and training machine, so its kind and place are set
 * again before each use.
 */
#include "housing/GoodsItems.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "housing/HL_StallCaseForm.h"
#include "housing/HomeDrag.h"
#include "housing/HomeStores.h"
#include "housing/TH_StallItemInFurForm.h"
#include "housing/UtensilManage.h"
#include "hud/Se_PopInfoForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "platform/clock.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"
#include "ui/ui_display.h"

namespace {

constexpr uint8_t kStopSellingRequest = 22;
constexpr int32_t kStopSellingAskMs = 5000;
constexpr uint16_t kGoodsLabelColour = 0x07E0;
constexpr size_t kRefineByte = 35;  // the block's 36th byte
constexpr uint16_t kTrainingMachine = 39100;
constexpr uint32_t kBarStepMs = 5;

// Pixels added to the centred place of an exhibit whose picture would otherwise sit off the
// platform's middle.
struct TOffset {
  uint16_t Item;
  int8_t Dx, Dy;
};
constexpr std::array<TOffset, 21> kExhibitOffsets = {{
    {48001, 14, 5},  {48002, 9, 0},  {48003, 6, 1},  {48004, 7, 0},  {48005, 0, 15},
    {48006, -1, 13}, {48007, 7, 0},  {48008, 1, 5},  {48009, 0, 15}, {48010, -3, 20},
    {48011, 2, 10},  {48012, 7, 0},  {48013, 7, 0},  {48014, -3, 2}, {48015, 7, 0},
    {48017, 20, 20}, {48018, -2, 5}, {48035, 14, 5}, {48037, 9, 0},  {48039, 9, 0},
    {48041, 9, 0},
}};

// One shared blank, wiped at every call, so anything written through an earlier reference does not
// last. Do not keep the reference.
TStallGoods& EmptyGoods() {
  static TStallGoods none;
  none = TStallGoods{};
  return none;
}

// Gives -1 for no item or no item table; callers test for a negative picture before drawing.
int32_t PictureOf(uint16_t itemId) {
  if (FItem == nullptr || itemId == 0) return -1;
  return FItem->GetIconIndex(itemId);
}

// Whether the drag item holds the utensil sprite of `number`: what lies on it is drawn as a
// ghost while the piece is carried.
bool CarriedPiece(uint16_t number) {
  if (DragItem == nullptr || number == 0) return false;
  const auto* piece = dynamic_cast<const TGdUtensil*>(DragItem->Source.get());
  return piece != nullptr && piece->Number == number;
}

// Positions in the goods block of the fields the pop-up reads besides those of the windows.
constexpr int kGoodsLookWord = 38;
constexpr int kGoodsBoundByte = 41;
constexpr int kGoodsLightLevel = 15;
constexpr int kGoodsGhostLevel = 20;

}  // namespace

// Looked up anew at each call, so a change in the manager's tables shows at once. Index 0 is never
// used, and an index outside the table yields the blank goods instead of failing.
TStallGoods& TStallInFurItem::Goods() const {
  TUtensilManage& m = UtensilManage;
  if (Showcase) {
    return GoodsIndex >= 1 && GoodsIndex < static_cast<int>(m.ShowcaseGoods.size())
               ? m.ShowcaseGoods[static_cast<size_t>(GoodsIndex)]
               : EmptyGoods();
  }
  return GoodsIndex >= 1 && GoodsIndex < static_cast<int>(m.StallGoods.size())
             ? m.StallGoods[static_cast<size_t>(GoodsIndex)]
             : EmptyGoods();
}

// The objects are static because the drag item and the input device keep pointers to them. Slot 0
// carries GoodsIndex -1 and stands in for any index out of range: index 51 returns it, and its
// Goods() is then the blank.
TStallInFurItem& StallGoodsItem(int index) {
  static std::array<TStallInFurItem, 51> items;
  static const bool numbered = [] {
    for (int i = 0; i <= 50; ++i) items[static_cast<size_t>(i)].GoodsIndex = i == 0 ? -1 : i;
    return true;
  }();
  (void)numbered;
  return items[static_cast<size_t>(index >= 1 && index <= 50 ? index : 0)];
}

// Works like StallGoodsItem for indexes 1 to 4. Showcase is set on slot 0 too, so each of these
// objects reads the showcase table and not the stall's.
TStallInFurItem& ShowcaseGoodsItem(int index) {
  static std::array<TStallInFurItem, 5> items;
  static const bool numbered = [] {
    for (int i = 0; i <= 4; ++i) {
      items[static_cast<size_t>(i)].GoodsIndex = i == 0 ? -1 : i;
      items[static_cast<size_t>(i)].Showcase = true;
    }
    return true;
  }();
  (void)numbered;
  return items[static_cast<size_t>(index >= 1 && index <= 4 ? index : 0)];
}

void TStallInFurItem::Render(TSe_HInputDevice& Input) {
  // However the drag of the goods ended (a drop, a cancelled drag), they are shown again.
  if (GoodsShown == 0 && !BeingDragged()) {
    GoodsShown = 1;
    SetVisible(true);
  }
  // While the goods are being dragged they take no mouse and keep their last place.
  if (GoodsShown == 0) {
    Hovered = false;
    return;
  }
  const TStallGoods& g = Goods();
  const int32_t picture = PictureOf(g.GoodsItem);
  PicIndex = picture;
  if (picture >= 0 && CachePicDB != nullptr) {
    Width = CachePicDB->GetPicWidth(picture);
    Height = CachePicDB->GetPicHeight(picture);
  } else if (Width == 0) {
    // With no picture, a size from an earlier draw is kept; an object that never had one gets 32
    // by 32 so that it can still be hit.
    Width = Height = 32;
  }
  const TPoint view = PieceViewOrigin();
  GoodsX = g.GoodsMapX - view.X;
  GoodsY = g.GoodsMapY - view.Y;
  // Centred on the goods' point and moved 15 down: a 40 by 30 picture at (100, 100) gets Left 80
  // and Top 100. DrawInScene repeats this sum, so change both together or the hit area leaves the
  // picture.
  Left = GoodsX - Width / 2;
  Top = GoodsY - Height / 2 + 15;
  // The left and top edges belong to the picture, the right and bottom ones do not, so touching
  // pictures never both claim a pixel.
  Hovered = g.GoodsItem != 0 && Input.MouseX >= Left && Input.MouseX < Left + Width &&
            Input.MouseY >= Top && Input.MouseY < Top + Height;
  if (Hovered) Input.FStopObject = this;
  Focused = Input.FFocusedObject == this;
}

void TStallInFurItem::Click() {
  const TStallGoods& g = Goods();
  if (g.GoodsItem == 0) return;
  TSe_itemObject::Click();
  TUtensilManage& m = UtensilManage;
  // The kind belongs to the piece the goods lie on, not to the goods. A piece that is no longer
  // found gives item 0.
  const uint16_t slot = m.FindByNumber(g.UtensilNumber);
  const auto item = slot != 0 ? static_cast<uint16_t>(m.Utensils[slot].ItemId) : 0;
  const int kind = TFItem::GetSellingUtensilKind(EffectiveFurnitureId(m.Items, item));
  // The owner's showcase goods open the stall case; an owner's kind-1 goods open nothing.
  if (m.InOwnHome()) {
    if (kind != 3 || HL_StallCaseForm == nullptr) return;
    HL_StallCaseForm->UtensilNumber = static_cast<uint8_t>(g.UtensilNumber);
    HL_StallCaseForm->Index = static_cast<uint8_t>(GoodsIndex);
    HL_StallCaseForm->ItemId = g.GoodsItem;
    HL_StallCaseForm->Price = g.Price;
    HL_StallCaseForm->Show();
    return;
  }
  if (TH_BuyitemFOrm == nullptr) return;
  // For a visitor the kind of the piece and the table of the goods must agree; if they differ, no
  // window opens.
  if (kind == 1 && !Showcase) TH_BuyitemFOrm->OpenFor(g, TTH_BuyitemFOrm::kStallMode);
  if (kind == 3 && Showcase) TH_BuyitemFOrm->OpenFor(g, TTH_BuyitemFOrm::kShowcaseMode);
}

void TStallInFurItem::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (Goods().GoodsItem != 0) TSe_itemObject::MouseMove(Shift, X, Y);
}

// Compares object addresses, which works because each goods index has one lasting object.
bool TStallInFurItem::BeingDragged() const {
  return DragItem != nullptr && DragItem->Source.get() == this;
}

void TStallInFurItem::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_GrBasic::MouseDown(Shift, X, Y);
  const TStallGoods& g = Goods();
  // Nothing is picked up from an empty place or while these goods are already in a drag.
  if (g.GoodsItem == 0 || GoodsShown == 0 || DragItem == nullptr) return;
  TSe_DragItem& d = *DragItem;
  d.PickUp(this);
  d.PicIndex = PicIndex;
  d.WallPicture = -1;
  d.ItemId = g.GoodsItem;
  d.Hint = Hint;
  // The drag carries the number of the piece the goods came from, not the goods index.
  d.Tag = g.UtensilNumber;
  d.SetPosition(Left, Top);
  d.SetSize(Width, Height);
  d.SrcX = 0;
  d.SrcY = 0;
  d.SrcW = Width;
  d.SrcH = Height;
  // Held by the point pressed, so the ghost does not jump under the mouse.
  GrabX = X - Left;
  GrabY = Y - Top;
  d.GrabX = GrabX;
  d.GrabY = GrabY;
  // The drag item is shared by all drags, so the cell and wall fields are set to neutral values to
  // keep nothing of an earlier piece.
  d.HomeCell = {};
  d.WallSide = 0;
  d.WallPiece = false;
  d.OverlayMode = 0;
  HoldHomePiece(d);
  // Hides the goods at their place while the drag item shows them. Render sets the flag back once
  // the drag item no longer points here.
  GoodsShown = 0;
  Hovered = false;
}

void TStallInFurItem::RightMouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  const TStallGoods& g = Goods();
  if (g.GoodsItem == 0) return;
  TSe_GrBasic::RightMouseUp(Shift, X, Y);
  TUtensilManage& m = UtensilManage;
  // Only the owner is asked, and only for stall goods; showcase goods are handled by the left
  // click.
  if (!m.InOwnHome() || Showcase) return;
  const uint16_t slot = m.FindByNumber(g.UtensilNumber);
  const auto item = slot != 0 ? static_cast<uint16_t>(m.Utensils[slot].ItemId) : 0;
  if (TFItem::GetSellingUtensilKind(EffectiveFurnitureId(m.Items, item)) == 3) return;
  if (UtensilTalkMsgForm == nullptr) return;
  // The index is copied, and the callback fetches the object again, because the question outlives
  // this call and the reference `g` with it.
  const int index = GoodsIndex;
  UtensilTalkMsgForm->ShowTimedQuestion("是否要停止販售這項物品？"_b5, kStopSellingAskMs, false,
                                        false, [index] { StallGoodsItem(index).StopSelling(); }, {},
                                        {});
}

void TStallInFurItem::StopSelling() {
  TUtensilManage& m = UtensilManage;
  if (Showcase) return;
  const TStallGoods& g = Goods();
  const uint16_t slot = m.FindByNumber(g.UtensilNumber);
  const auto item = slot != 0 ? static_cast<uint16_t>(m.Utensils[slot].ItemId) : 0;
  // Checked again although RightMouseUp has looked already, since the piece may have changed while
  // the question stood open.
  if (TFItem::GetSellingUtensilKind(EffectiveFurnitureId(m.Items, item)) != 1) return;
  // The goods index as two bytes, low byte first: index 50 becomes 0x32, 0x00. It must be in
  // PendingText before SedMessage runs. The goods stay in the table here.
  m.PendingText = {static_cast<char>(GoodsIndex & 0xFF), static_cast<char>(GoodsIndex >> 8)};
  if (FConnect != nullptr) FConnect->SedMessage(kHomeMajor, kStopSellingRequest, 0);
}

void TStallInFurItem::DrawInScene(int32_t viewX, int32_t viewY, const TDrawTarget& target) {
  const TStallGoods& g = Goods();
  if (g.GoodsItem == 0 || GoodsShown == 0 || CachePicDB == nullptr) return;
  const int32_t picture = PictureOf(g.GoodsItem);
  if (picture < 0) return;
  const int32_t w = CachePicDB->GetPicWidth(picture);
  const int32_t h = CachePicDB->GetPicHeight(picture);
  // Worked out from the caller's view and not from Left and Top, so drawing does not depend on
  // Render having placed the object. The sum has to match the one there.
  const int32_t x = g.GoodsMapX - viewX - w / 2;
  const int32_t y = g.GoodsMapY - viewY - h / 2 + 15;
  const TRect source{0, 0, w, h};
  // Goods on a carried piece are drawn as a ghost alone, without the light of the mouse.
  if (CarriedPiece(g.UtensilNumber)) {
    CachePicDB->DrawPicRectAlpha(picture, x, y, source, kGoodsGhostLevel, target);
    return;
  }
  CachePicDB->DrawPicRectToBuf(picture, x, y, source, target);
  // The light is a second, see-through copy over the normal picture.
  if (Hovered) CachePicDB->DrawPicRectAlpha(picture, x, y, source, kGoodsLightLevel, target);
}

TPopIcon TStallInFurItem::PopFields() const {
  const TStallGoods& g = Goods();
  TPopIcon f;
  f.ItemId = g.GoodsItem;
  f.Name = "StallGoods";
  f.Slot = GoodsIndex;
  f.Refine = GoodsByte(g, kGoodsRefineByte);
  f.Bonus = GoodsByte(g, kGoodsAdjustByte);
  f.Saddle = GoodsByte(g, kGoodsSaddleByte);
  f.Look = GoodsWord(g, kGoodsLookWord);
  f.Inlay = GoodsWord(g, kGoodsInlayByte);
  f.Content = GoodsWord(g, kGoodsContentsByte);
  f.Condition = GoodsByte(g, kGoodsWearByte);
  f.Bound = GoodsByte(g, kGoodsBoundByte);
  f.Used = GoodsLong(g, kGoodsUsedAmount);
  // Positions in the block count from 1, hence the minus one. The length test makes sure that all
  // bytes of the double are there, and memcpy reads them at any alignment; a short block leaves 0.
  double start = 0;
  if (g.Block.size() >= static_cast<size_t>(kGoodsStartTime - 1) + sizeof start)
    std::memcpy(&start, g.Block.data() + kGoodsStartTime - 1, sizeof start);
  // A date-time that is no date counts as none.
  f.Acquired = std::isfinite(start) ? start : 0;
  // Uses the bounds of the last Render, so call this for goods that have been tracked.
  f.Screen = Bounds(Left, Top, Width, Height);
  return f;
}

std::string TStallInFurItem::LabelLine() const {
  const TStallGoods& g = Goods();
  if (FItem == nullptr) return {};
  std::string line = FItem->GetName(g.GoodsItem);
  const uint8_t slot = FItem->GetEquipSlot(g.GoodsItem);
  // A block too short to hold the byte counts as not refined.
  const uint8_t refine =
      g.Block.size() > kRefineByte ? static_cast<uint8_t>(g.Block[kRefineByte]) : 0;
  // The refinement is shown for equip slots 1 to 5 alone and left out at 0. Two pieces refined to
  // 3 read as the name followed by "+3 x 2".
  if (slot >= 1 && slot <= 5 && refine > 0) line += "+" + std::to_string(refine);
  return line + " x " + std::to_string(g.GoodsCount);
}

void TStallInFurItem::DrawGoodsLabel(int32_t viewX, int32_t viewY, const TDrawTarget& target) {
  const TStallGoods& g = Goods();
  if (!Hovered || g.GoodsItem == 0 || FItem == nullptr) return;
  const std::string line = LabelLine();
  const std::string_view record = FItem->RecordBytes(FItem->IndexOfId(g.GoodsItem));
  // A record without this byte gives 0, and the label then stands at the goods' own height. Each
  // unit lifts it by 30 pixels.
  const int32_t depth = record.size() > 401 ? static_cast<uint8_t>(record[401]) : 0;
  // Centres the line by counting 8 pixels for each byte: a line of 20 bytes is taken as 160 wide
  // and starts 80 to the left.
  const int32_t x = g.GoodsMapX - static_cast<int32_t>(line.size() * 8) / 2 - viewX;
  const int32_t y = g.GoodsMapY - depth * 30 - viewY;
  TTextStyle style;
  style.Foreground = kGoodsLabelColour;
  DrawText(target, x, y - 20, line, style);
  DrawText(target, x, y, "售價"_b5, style);
  style.Foreground = PriceColour(g.Price);
  // The price starts 32 pixels on, after the four Big5 bytes of the word before it at 8 pixels
  // each.
  DrawText(target, x + 32, y, std::to_string(g.Price), style);
  if (Se_PopInfoForm != nullptr) Se_PopInfoForm->ShowPlacedItemInfo(PopFields(), this);
}

// --- the exhibit ---

TExhibitFurItem& ExhibitItem() {
  static TExhibitFurItem item;
  return item;
}

// Items missing from the table get no shift.
TPoint ExhibitOffset(uint16_t itemId) {
  for (const TOffset& o : kExhibitOffsets)
    if (o.Item == itemId) return {o.Dx, o.Dy};
  return {0, 0};
}

// The term with 105 keeps the lower edge in place for pictures of any height. With y 100 and no
// shift, a height of 105 gives top 63 and a height of 125 gives top 43, and both end at 168. The
// item's own shift is added last.
TPoint ExhibitPlace(uint16_t itemId, int32_t x, int32_t y, int32_t w, int32_t h) {
  const TPoint d = ExhibitOffset(itemId);
  return {x - w / 2 + d.X, y - h / 2 + 15 - (h - 105) / 2 + d.Y};
}

namespace {

// The picture the display platform shows its exhibit with: the item's icon, or for a vehicle
// capsule the icon of the vehicle in it; -1 for none.
int32_t ExhibitPicture(uint16_t item) {
  if (item == 0 || FItem == nullptr) return -1;
  if (TFItem::IsVehicleCapsule(item)) item = FItem->GetPackedItemId(item);
  return FItem->GetIconIndex(item);
}

// The owner of the home in use of a utensil: the player in the own home, else the owner's
// figure of the scene (0 while the owner is not there).
uint16_t OwnerUtensilInUse(bool own) {
  if (own) return g_Player != nullptr ? g_Player->UseUtensil : 0;
  const int32_t owner = UtensilManage.OwnerId;
  if (g_HumManage == nullptr || owner == 0) return 0;
  const TPlayers* figure = SceneHuman(g_HumManage->IndexOfId(owner));
  return figure != nullptr ? figure->UseUtensil : 0;
}

}  // namespace

// The exhibit is hit where it is drawn, so its light follows the picture under the mouse.
void TExhibitFurItem::Render(TSe_HInputDevice& Input) {
  // Cleared first, so every early return below leaves the exhibit unlit.
  Hovered = false;
  const TUtensilManage& m = UtensilManage;
  if (!Visible || ExhibitKind != 1 || m.ExhibitItem == 0 || m.ExhibitShown == 0 ||
      CachePicDB == nullptr)
    return;
  const int32_t picture = ExhibitPicture(m.ExhibitItem);
  if (picture < 0) return;
  Width = CachePicDB->GetPicWidth(picture);
  Height = CachePicDB->GetPicHeight(picture);
  // DrawOn takes its place from the same function, which keeps the hit area on the picture.
  const TPoint at = ExhibitPlace(m.ExhibitItem, ExhibitX, ExhibitY, Width, Height);
  Left = at.X;
  Top = at.Y;
  Hovered = Input.MouseX >= Left && Input.MouseX < Left + Width && Input.MouseY >= Top &&
            Input.MouseY < Top + Height;
  if (Hovered) Input.FStopObject = this;
}

void TExhibitFurItem::StepBars(uint32_t now) {
  // The unsigned difference stays right when the tick count wraps round. However much time has
  // passed, one call moves the bars by one step at most.
  if (now - LastStepTime < kBarStepMs) return;
  LastStepTime = now;
  BarOffset += BarFalling == 0 ? 1 : -1;
  // From 0 the offset climbs to 19, turns, and falls back to 0, where it turns again.
  if (BarOffset > 18) BarFalling = 1;
  if (BarOffset <= 0) BarFalling = 0;
}

void TExhibitFurItem::DrawOn(uint16_t utensilNumber, const TDrawTarget& target) {
  TUtensilManage& m = UtensilManage;
  if (ExhibitKind == 1) {
    if (m.ExhibitItem == 0 || m.ExhibitShown == 0 || FItem == nullptr || CachePicDB == nullptr)
      return;
    const int32_t picture = ExhibitPicture(m.ExhibitItem);
    if (picture < 0) return;
    const int32_t w = CachePicDB->GetPicWidth(picture);
    const int32_t h = CachePicDB->GetPicHeight(picture);
    const TPoint at = ExhibitPlace(m.ExhibitItem, ExhibitX, ExhibitY, w, h);
    // As with goods on a stall, a carried platform shows its exhibit as a ghost without the light.
    if (CarriedPiece(utensilNumber)) {
      CachePicDB->DrawPicAlpha(picture, at.X, at.Y, kGoodsGhostLevel, target);
      return;
    }
    CachePicDB->DrawPicToBuf(picture, at.X, at.Y, target);
    if (Hovered) CachePicDB->DrawPicAlpha(picture, at.X, at.Y, kGoodsLightLevel, target);
    return;
  }
  // The training machine: its bars move while the house owner trains on it, seen by the owner
  // and by visitors alike; the owner also sees how far the training has come.
  const bool own = m.InOwnHome();
  const uint16_t inUse = OwnerUtensilInUse(own);
  // Number 0 means that no utensil is in use, so it must not match a piece.
  const bool used = inUse != 0 && inUse == utensilNumber;
  if (used && m.Grid != nullptr && m.Grid->Record(utensilNumber).ItemId == kTrainingMachine) {
    if (own && g_Player != nullptr)
      DrawProgress(ExhibitX, ExhibitY + 40, g_Player->TrainCount, target);
    // The bars advance while drawing, so they stand still when the machine is not drawn.
    StepBars(platform::GetClock().GetTickCount());
  } else if (used) {
    BarOffset = 0;
  }
  const uint16_t slot = m.FindByNumber(utensilNumber);
  if (slot == 0 || CachePicDB == nullptr) return;
  const std::string name = CachePicDB->GetPicName(m.Utensils[slot].PicIndex);
  // The last digit of the sprite's picture name tells which way the machine faces: an even digit,
  // or no name, takes the first pair of pictures with the bar on the left, an odd one the second
  // pair with it on the right.
  const bool even = name.empty() || (name.back() - '0') % 2 == 0;
  const int32_t bar = CachePicIndex(even ? "Sport_bar_1" : "Sport_bar_2");
  const int32_t weight = CachePicIndex(even ? "Sport_poise_1" : "Sport_poise_2");
  const auto size = [](int32_t p) {
    return TPoint{CachePicDB->GetPicWidth(p), CachePicDB->GetPicHeight(p)};
  };
  if (bar >= 0) {
    const TPoint s = size(bar);
    const int32_t x = ExhibitX - s.X / 2 + (even ? -24 : 24);
    // The bar's source starts at 20 at rest and moves up to 1 at offset 19, while the weight's
    // below goes from 0 to 19, so the two run in opposite directions. A machine not in use ignores
    // the shared offset.
    const TRect source{0, 20 - (used ? BarOffset : 0), s.X, s.Y};
    CachePicDB->DrawPicRectToBuf(bar, x, ExhibitY - s.Y / 2 - 53, source, target);
  }
  if (weight >= 0) {
    const TPoint s = size(weight);
    const int32_t x = ExhibitX - s.X / 2 + (even ? 15 : -16);
    const TRect source{0, used ? BarOffset : 0, s.X, s.Y};
    CachePicDB->DrawPicRectToBuf(weight, x, ExhibitY - s.Y / 2 - 4, source, target);
  }
}

void TExhibitFurItem::DrawProgress(int32_t x, int32_t y, int32_t percent,
                                   const TDrawTarget& target) {
  if (CachePicDB == nullptr) return;
  const int32_t frame = CachePicIndex("Panel_makeThingTimeForm_1");
  const int32_t fill = CachePicIndex("Panel_makeThingTime_1");
  if (frame >= 0) {
    CachePicDB->DrawPicToBuf(frame, x - CachePicDB->GetPicWidth(frame) / 2,
                             y - CachePicDB->GetPicHeight(frame) / 2, target);
  }
  if (fill >= 0) {
    const int32_t w = CachePicDB->GetPicWidth(fill);
    const int32_t h = CachePicDB->GetPicHeight(fill);
    // Rounded up, so that any progress shows: 1 percent of a 50 pixel bar is (50 + 99) / 100 = 1
    // pixel, 0 percent stays 0 and 100 percent gives the full 50. Values outside 0 to 100 are
    // clamped.
    const int32_t cut = (std::clamp(percent, 0, 100) * w + 99) / 100;
    CachePicDB->DrawPicRectToBuf(fill, x - w / 2, y - 1 - h / 2, TRect{0, 0, cut, h}, target);
  }
}

// --- the utensils' goods ---

namespace {

// The kind of selling utensil (1 stall, 3 showcase) a sprite is, 0 for any other.
int SellingKind(const TGdUtensil& u) {
  const auto item = static_cast<uint16_t>(u.ItemId);
  const uint16_t id = EffectiveFurnitureId(UtensilManage.Items, item);
  // Capsule and vending machines are ruled out first, so their links are not taken for stall or
  // showcase goods.
  if (TFItem::IsCapsuleMachineUtensil(id) ||
      (UtensilManage.Items != nullptr && UtensilManage.Items->IsVendingMachineUtensil(id)))
    return 0;
  return TFItem::GetSellingUtensilKind(id);
}

// Visits the goods linked to a piece: five places of a stall into the 50 stall goods, two of a
// showcase into the 4 showcase goods. A link of 0 or beyond the table is an empty place and is
// skipped, so `each` never gets the blank slot 0.
template <typename Each>
void ForEachGoods(const TGdUtensil& u, Each each) {
  const int kind = SellingKind(u);
  if (kind == 1) {
    for (size_t p = 1; p <= 5; ++p)
      if (const uint8_t link = u.Links[p]; link >= 1 && link <= 50) each(StallGoodsItem(link));
  } else if (kind == 3) {
    for (size_t p = 1; p <= 2; ++p)
      if (const uint8_t link = u.Links[p]; link >= 1 && link <= 4) each(ShowcaseGoodsItem(link));
  }
}

}  // namespace

// `taken` says that the mouse already belongs to something else. The first goods hit set it for
// those after them, so one object at most ends up hovered, and the result is passed back for the
// caller's next piece.
bool TrackUtensilGoods(const TGdUtensil& utensil, TSe_HInputDevice& input, bool taken) {
  ForEachGoods(utensil, [&](TStallInFurItem& goods) {
    if (taken) {
      // Without this a flag from an earlier round would remain, and DrawGoodsLabels would show a
      // second label.
      goods.Hovered = false;
      return;
    }
    goods.Render(input);
    taken = goods.Hovered;
  });
  // The exhibit lies on the display platform: it takes the mouse before the platform.
  const TUtensilManage& m = UtensilManage;
  if (!TFItem::IsApronUtensil(static_cast<uint16_t>(utensil.ItemId)) ||
      m.ExhibitNumber != utensil.Number)
    return taken;
  TExhibitFurItem& exhibit = ExhibitItem();
  if (taken) {
    exhibit.Hovered = false;
    return true;
  }
  exhibit.ExhibitKind = 1;
  // World minus screen position of the piece is the view's origin. With WorldX 500 and ScreenX 120
  // the origin is 380, so an exhibit at map 510 stands at 130 on the screen.
  exhibit.ExhibitX = m.ExhibitMapX - (utensil.WorldX - utensil.ScreenX);
  exhibit.ExhibitY = m.ExhibitMapY - (utensil.WorldY - utensil.ScreenY);
  exhibit.Render(input);
  return exhibit.Hovered;
}

// Only the platform that the manager names in ExhibitNumber gets the exhibit, while each training
// machine gets its bars.
void DrawUtensilGoods(const TGdUtensil& utensil, int32_t viewX, int32_t viewY,
                      const TDrawTarget& target) {
  ForEachGoods(utensil, [&](TStallInFurItem& goods) { goods.DrawInScene(viewX, viewY, target); });
  const auto item = static_cast<uint16_t>(utensil.ItemId);
  TExhibitFurItem& exhibit = ExhibitItem();
  if (TFItem::IsApronUtensil(item) && UtensilManage.ExhibitNumber == utensil.Number) {
    exhibit.ExhibitKind = 1;
    exhibit.ExhibitX = UtensilManage.ExhibitMapX - viewX;
    exhibit.ExhibitY = UtensilManage.ExhibitMapY - viewY;
    exhibit.DrawOn(utensil.Number, target);
  } else if (item == kTrainingMachine) {
    // Kind 2 makes DrawOn take the branch of the bars, placed by the sprite's own screen position.
    // The tracking sets kind 1 again before it tests the exhibit.
    exhibit.ExhibitKind = 2;
    exhibit.ExhibitX = utensil.ScreenX;
    exhibit.ExhibitY = utensil.ScreenY;
    exhibit.DrawOn(utensil.Number, target);
  }
}

// Goes through the item objects rather than the pieces, leaving out the blank slot 0.
// DrawGoodsLabel returns at once for goods not hovered, and as a separate pass the labels can be
// drawn after every piece.
void DrawGoodsLabels(int32_t viewX, int32_t viewY, const TDrawTarget& target) {
  for (int i = 1; i <= 50; ++i) StallGoodsItem(i).DrawGoodsLabel(viewX, viewY, target);
  for (int i = 1; i <= 4; ++i) ShowcaseGoodsItem(i).DrawGoodsLabel(viewX, viewY, target);
}
