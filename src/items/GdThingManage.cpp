/*
 * Keeps the items and money lying on the ground in a table indexed by slot, filled and emptied by
 * server messages. A placed thing may first fly in as a light and stay hidden until the light
 * ends, when ShowThing reveals it. Rendering places a thing, tests it against the mouse and draws
 * it; a click stores its index and sends a pick-up request, and the thing goes when the server
 * answers. The second part draws the signs over players' stalls and asks for a stall's goods.
 * Other modules reach all this through the hooks set at the end.
 */
#include "items/GdThingManage.h"

#include <algorithm>
#include <bitset>
#include <memory>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/SceneMessages.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/EquipNeighbours.h"
#include "items/ItemNeighbours.h"
#include "items/ItemPicRect.h"
#include "items/ItemUseNeighbours.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "shell/CreationTable.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Reset.h"
#include "support/AccountKinds.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/se_TipBox.h"
#include "ui/ui_display.h"
#include "world/CY_Map.h"
#include "world/FT_SceneEffect.h"
#include "world/MapNeighbours.h"

TGdThingManage* GdThingManage = nullptr;
TGroundNeighbours GroundNeighbours;

namespace {

constexpr int kCell = 32;
// The sparkle strip has 11 pictures, shown at counts 0..10. The count runs on to 101 before it
// returns to 0, so a thing sparkles for 11 of every 102 draws.
constexpr int kSparkleFrames = 11;
constexpr int kSparkleCycle = 100;
constexpr uint8_t kHoverLight = 15;
constexpr double kFlightSpeed = 0.24;
constexpr int32_t kFlightFrameMs = 100;
constexpr uint8_t kLastSparkleCategory = 14;

// Gives -1 without a picture cache. Otherwise an unknown name falls back to picture "1000", whose
// own lookup result is returned as it is.
int32_t PictureOrFallback(const std::string& name) {
  if (CachePicDB == nullptr) return -1;
  const int index = CachePicDB->GetPicIndex(name);
  return index >= 0 ? index : CachePicDB->GetPicIndex("1000");
}

// The way back from index to name, as flights are set up by picture name.
std::string PictureName(int32_t picIndex) {
  return CachePicDB != nullptr && picIndex >= 0 ? CachePicDB->GetPicName(picIndex) : "1000";
}

// Without a map the origin is (0, 0), so map and screen points are the same.
TPoint ViewOrigin() {
  return Map != nullptr ? TPoint{Map->ViewX, Map->ViewY} : TPoint{0, 0};
}

// The player's screen point raised by a part of its height.
std::optional<TPoint> PlayerPoint(int divisor) {
  // With a height of 100 and ScreenY 300, divisor 5 gives y 280 and divisor 2 gives y 250. Without
  // a player there is no point, and callers must handle that.
  if (g_Player == nullptr) return std::nullopt;
  return TPoint{g_Player->ScreenX, g_Player->ScreenY - g_Player->FigureHeight / divisor};
}

}  // namespace

std::string GroundMoneyPicture(int32_t amount) {
  // The steps follow the number of digits: 99 gives the first picture, 100 the second. Amounts
  // from 100000 take the last one, and so do 0 and negative amounts.
  if (amount >= 1 && amount <= 99) return "GdMoney1";
  if (amount >= 100 && amount <= 999) return "GdMoney2";
  if (amount >= 1000 && amount <= 9999) return "GdMoney3";
  if (amount >= 10000 && amount <= 99999) return "GdMoney4";
  return "GdMoney5";
}

// --- a ground thing ---

TGdThing::TGdThing(uint8_t groundIndex) : GroundIndex(groundIndex) {
  Name = "TGdThing";
  SparklePic = CachePicIndex("GdBlink");
  Blink = BlinkPhase;
}

void TGdThing::SetupItem(uint16_t itemId, int32_t x, int32_t y, int32_t extra) {
  // An unknown id leaves the thing as it was constructed.
  if (FItem == nullptr || FItem->IndexOfId(itemId) == 0) return;
  const TItemRecord item = FItem->Record(FItem->IndexOfId(itemId));
  ThingKind = kItem;
  ItemId = itemId;
  MapX = x;
  MapY = y;
  Extra = extra;
  Reposition();
  PicIndex = PictureOrFallback(std::to_string(item.Icon));
  SrcX = SrcY = 0;
  Width = Height = kCell;
  // An item larger than one grid cell takes its own piece of the picture when GetItemPicRect knows
  // it; otherwise it keeps the 32 by 32 piece set above.
  Large = item.Width > 1 || item.Height > 1 ? 1 : 0;
  if (Large != 0) {
    TRect rect{};
    int32_t pic = PicIndex;
    if (GetItemPicRect(itemId, rect, pic)) {
      SrcX = rect.Left;
      SrcY = rect.Top;
      // The upper bound of 510 makes the half at most 255, the largest value that fits the uint8_t
      // fields below. The lower bound keeps an empty or reversed rectangle at one pixel.
      Width = std::clamp(rect.Right - rect.Left, 1, 255 * 2);
      Height = std::clamp(rect.Bottom - rect.Top, 1, 255 * 2);
    }
  }
  SrcW = Width;
  SrcH = Height;
  UseSrcRect = true;
  HalfWidth = static_cast<uint8_t>(Width / 2);
  HalfHeight = static_cast<uint8_t>(Height / 2);
}

void TGdThing::SetupMoney(int32_t amount, int32_t x, int32_t y) {
  ThingKind = kMoney;
  Amount = amount;
  MapX = x;
  MapY = y;
  Reposition();
  PicIndex = PictureOrFallback(GroundMoneyPicture(amount));
  SrcX = SrcY = 0;
  Width = Height = SrcW = SrcH = kCell;
  UseSrcRect = true;
  HalfWidth = HalfHeight = kCell / 2;
}

// ScreenX and ScreenY are the thing's centre: map x 500 with the view at 300 gives 200. The
// difference is taken in 64 bits so that it cannot overflow, then limited to 32.
void TGdThing::Reposition() {
  const TPoint view = ViewOrigin();
  ScreenX = static_cast<int32_t>(std::clamp<int64_t>(int64_t{MapX} - view.X, INT32_MIN, INT32_MAX));
  ScreenY = static_cast<int32_t>(std::clamp<int64_t>(int64_t{MapY} - view.Y, INT32_MIN, INT32_MAX));
}

void TGdThing::Draw() {
  if (!Visible || ThingKind == 0) return;
  const TPoint pos = GetScreenPos();
  DrawPicPiece(PicIndex, GetSrcRect(), pos.X, pos.Y);
  // Under the mouse the same piece is drawn a second time over itself, blended with kHoverLight.
  if (Highlighted && PicIndex != -1 && CachePicDB != nullptr) {
    if (Twb_MemSur* surface = DrawableBackSurface())
      CachePicDB->DrawPicRectAlpha(PicIndex, pos.X, pos.Y, GetSrcRect(), kHoverLight, *surface);
  }
  const bool sparkles =
      ThingKind == kMoney || (FItem != nullptr && FItem->GetCategory(ItemId) >= 1 &&
                              FItem->GetCategory(ItemId) <= kLastSparkleCategory);
  if (sparkles && Blink < kSparkleFrames)
    DrawPicPiece(SparklePic, Bounds(kCell * Blink, 0, kCell, kCell), pos.X, pos.Y);
  // Counted per draw, so the sparkle follows the frame rate and rests while the thing is hidden.
  Blink = Blink > kSparkleCycle ? 0 : static_cast<uint8_t>(Blink + 1);
}

void TGdThing::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  // From centre to top left corner, before the hit test and the drawing: centre 200 with half
  // width 16 gives 184.
  Left = ScreenX - HalfWidth;
  Top = ScreenY - HalfHeight;
  Highlighted = HitTest(Input.MouseX, Input.MouseY);
  // When things overlap, the one rendered last under the mouse replaces the earlier ones as the
  // click target.
  if (Highlighted) Input.FStopObject = this;
  Focused = Input.FFocusedObject == this;
  Draw();
}

bool TGdThing::PickUpAllowed() const {
  if (g_Player == nullptr) return false;
  // Game master accounts pick nothing up, and get no notice about it.
  if (IsGameMasterKind(AccountKindOfId(g_Player->Id))) return false;
  // The reach is tested on each axis by itself, so it is a square around the player. The 64-bit
  // difference cannot overflow.
  if (std::llabs(int64_t{MapX} - g_Player->PosX) > kGroundReach ||
      std::llabs(int64_t{MapY} - g_Player->PosY) > kGroundReach) {
    SystemNotice("距離太遠"_b5, 1500);
    return false;
  }
  // Money takes no room in the bag, so the search for a slot below is skipped.
  if (ThingKind == kMoney) return true;
  bool fits = false;
  if (ThingManage != nullptr) {
    // A stackable item may join a stack already in the bag; if there is none, or the item does not
    // stack, it needs free room in the grid.
    if (FItem != nullptr && FItem->IsStackable(ItemId))
      fits = ThingManage->FindItemSlot(ItemId, true) != 0;
    if (!fits) fits = ThingManage->FindFreeGridSlot(ItemId) != 0;
  }
  if (!fits) SystemNotice("身上物己滿,無法放置"_b5, 1200);
  return fits;
}

void TGdThing::Click() {
  if (!PickUpAllowed() || GdThingManage == nullptr || FConnect == nullptr) return;
  // Set before sending, as the request's builder reads PickIndex. The thing stays on the ground
  // until the server's pick-up message removes it.
  GdThingManage->PickIndex = GroundIndex;
  FConnect->SedMessage(23, 2, 0);
}

std::string TGdThing::HintText() const {
  if (ThingKind == kMoney) return std::to_string(Amount) + " 金"_b5;
  return FItem != nullptr ? FItem->GetName(ItemId) : std::string{};
}

// --- the table ---

TGdThingManage::TGdThingManage() {
  // Slot 0 holds a spare, so real things start at 1 and FreeIndex can return 0 for a full table.
  things_[0] = std::make_unique<TGdThing>(0);
}

TGdThingManage::~TGdThingManage() = default;

// Null both for an index outside the table and for an empty slot.
TGdThing* TGdThingManage::Thing(int32_t index) const {
  if (index < 0 || index >= kGroundSlots) return nullptr;
  return things_[static_cast<size_t>(index)].get();
}

int TGdThingManage::FreeIndex() const {
  for (int index = 1; index < kGroundSlots; ++index) {
    if (!things_[static_cast<size_t>(index)]) return index;
  }
  return 0;
}

// The index is not checked here: callers pass one from FreeIndex or one tested by PlaceListed. The
// count goes up even when a thing is replaced, which the list handler corrects by setting it at
// the end.
TGdThing& TGdThingManage::MakeThing(int32_t index) {
  auto& entry = things_[static_cast<size_t>(index)];
  // A thing the server lists again at an index in use takes its place; the count is the
  // server's (the list set it to 0 first).
  if (entry) {
    entry.reset();
    if (InputDevice != nullptr) InputDevice->ClearStopObject();
  }
  entry = std::make_unique<TGdThing>(static_cast<uint8_t>(index));
  ++GroundCount;
  return *entry;
}

void TGdThingManage::AddItem(uint16_t itemId, int32_t x, int32_t y, uint8_t flightKind,
                             int32_t extra) {
  // The message brings no index, so the lowest free slot is taken. Pick-up messages name things by
  // index, so this numbering has to agree with the server's. With a full table the thing is left
  // out.
  const int index = FreeIndex();
  if (index == 0) return;
  TGdThing& thing = MakeThing(index);
  thing.SetupItem(itemId, x, y, extra);
  // Comes after the setup, since the flight uses the thing's picture and screen point.
  StartDropFlight(thing, flightKind);
}

void TGdThingManage::AddMoney(int32_t amount, int32_t x, int32_t y, bool flying) {
  const int index = FreeIndex();
  if (index == 0) return;
  TGdThing& thing = MakeThing(index);
  thing.SetupMoney(amount, x, y);
  StartDropFlight(thing, flying ? 1 : 0);
}

void TGdThingManage::StartDropFlight(TGdThing& thing, uint8_t flightKind) {
  const std::string picture = PictureName(thing.PicIndex);
  switch (flightKind) {
    case 1:
      // Hidden before the light is added, because AddDropLight shows the thing again at once when
      // there is no player to fly from. The other order would leave it hidden.
      thing.Visible = false;
      AddDropLight(thing.GroundIndex, picture, thing.ScreenX, thing.ScreenY);
      break;
    case 2:
      thing.Visible = false;
      AddEventDropLight(thing.GroundIndex, picture, thing.ScreenX, thing.ScreenY);
      break;
    case 3:
      // The pouch falls onto the thing and shows it when it lands.
      if (EffectManage == nullptr) break;
      EffectManage->SetCandyOfItem(thing.ItemId);
      {
        // The change of CandyCount tells whether AddBribe found room; only then is there a pouch
        // to reveal the thing later.
        const auto before = EffectManage->CandyCount;
        EffectManage->AddBribe(thing.GroundIndex, thing.MapX, thing.MapY);
        // Every pouch slot taken: no pouch will ever land on it.
        if (EffectManage->CandyCount != before) thing.Visible = false;
      }
      break;
    default:
      break;
  }
}

bool TGdThingManage::PlaceListed(uint8_t kind, int32_t index, int32_t value, int32_t x, int32_t y,
                                 int32_t extra) {
  // Refuses the spare slot, indexes past the table and unknown kinds. The list handler relies on a
  // true result to mean that the index is within the table.
  if (index < 1 || index >= kGroundSlots || kind < 1 || kind > 4) return false;
  TGdThing& thing = MakeThing(index);
  if (kind == TGdThing::kMoney) {
    thing.SetupMoney(value, x, y);
  } else {
    thing.SetupItem(static_cast<uint16_t>(value), x, y, extra);
  }
  return true;
}

void TGdThingManage::RemoveThing(int32_t index, bool fly) {
  if (index < 0 || index >= kGroundSlots || !things_[static_cast<size_t>(index)]) return;
  auto& entry = things_[static_cast<size_t>(index)];
  // The light needs the picture and place of the thing, so it is made before the thing is freed.
  if (fly) AddPickupLight(PictureName(entry->PicIndex), entry->ScreenX, entry->ScreenY);
  // Freeing the widget lets go of it as the object under the mouse.
  entry.reset();
  if (InputDevice != nullptr) InputDevice->ClearStopObject();
  if (GroundCount > 0) --GroundCount;
}

// Leaves the spare in slot 0 and does not touch GroundCount, which ClearScene sets to 0.
void TGdThingManage::ClearAll() {
  for (int index = 1; index < kGroundSlots; ++index) things_[static_cast<size_t>(index)].reset();
}

void TGdThingManage::ClearScene() {
  ClearAll();
  GroundCount = 0;
}

// Recomputes the screen points from the unchanged map points after the view has moved.
void TGdThingManage::Reposition() {
  for (int index = 1; index < kGroundSlots; ++index) {
    if (auto& thing = things_[static_cast<size_t>(index)]) thing->Reposition();
  }
}

void TGdThingManage::ShowThing(int32_t index) {
  if (index < 1) return;
  // The thing may have been removed while its light was flying; the empty slot is then skipped.
  if (TGdThing* thing = Thing(index)) thing->Visible = true;
}

void TGdThingManage::AddFlight(std::vector<TGroundFlight>& list, int32_t index,
                               const std::string& picture, TPoint from, TPoint to) {
  TLightSetup setup;
  // The name is checked again here, so a picture missing from the cache flies as "1000".
  setup.Name = CachePicDB != nullptr && CachePicDB->GetPicIndex(picture) >= 0 ? picture : "1000";
  setup.FrameInterval = kFlightFrameMs;
  setup.Speed = kFlightSpeed;
  setup.X = from.X;
  setup.Y = from.Y;
  setup.TargetX = to.X;
  setup.TargetY = to.Y;
  setup.Loop = 1;
  setup.Alpha = 255;
  setup.Motion = kLightJump;
  setup.FramesInStrip = 1;
  setup.LastFrame = 1;
  setup.FirstFrame = 1;
  auto light = std::make_unique<TLight>();
  light->InitLight(setup);
  // The list owns the light from here on. The index names the thing to reveal at the end, 0 for a
  // pick-up, where nothing is left to show.
  list.push_back({std::move(light), index});
}

void TGdThingManage::AddPickupLight(const std::string& picture, int32_t x, int32_t y) {
  // Without a player there is nowhere to fly to, and the thing vanishes without a light.
  if (const auto to = PlayerPoint(5)) AddFlight(PickupLights, 0, picture, {x, y}, *to);
}

void TGdThingManage::AddDropLight(int32_t index, const std::string& picture, int32_t x, int32_t y) {
  const auto from = PlayerPoint(2);
  // No player to fly from: the thing lies there at once.
  if (!from) return ShowThing(index);
  AddFlight(DropLights, index, picture, *from, {x, y});
}

void TGdThingManage::AddEventDropLight(int32_t index, const std::string& picture, int32_t x,
                                       int32_t y) {
  // The start point comes from a neighbour. If none is given, the thing is shown at once instead
  // of waiting hidden for a light.
  const auto from = Ask(GroundNeighbours.EventFigurePoint, std::optional<TPoint>{});
  if (!from) return ShowThing(index);
  AddFlight(DropLights, index, picture, *from, {x, y});
}

void TGdThingManage::UpdateLights(const TDrawTarget& target) {
  const auto step = [&target](TGroundFlight& flight) {
    const int running = flight.Light->UpdateAndDraw(target, true);
    // A flight is over when its light reports nothing running or its number has become 0.
    return running == 0 || flight.Light->Number == 0;
  };
  // Walks backwards, so erasing an entry does not shift those still to be visited.
  for (size_t i = PickupLights.size(); i-- > 0;) {
    if (step(PickupLights[i])) PickupLights.erase(PickupLights.begin() + static_cast<long>(i));
  }
  for (size_t i = DropLights.size(); i-- > 0;) {
    if (!step(DropLights[i])) continue;
    // The index is copied before the erase destroys the entry, and the thing appears once its
    // light is gone.
    const int32_t index = DropLights[i].GroundIndex;
    DropLights.erase(DropLights.begin() + static_cast<long>(i));
    ShowThing(index);
  }
}

void ShowGroundItemHint(TSe_HInputDevice& input) {
  // The object under the mouse may be any widget or none; the cast gives null for everything but a
  // ground thing.
  const auto* thing = dynamic_cast<const TGdThing*>(input.FStopObject.get());
  if (thing == nullptr || Ask(FigureNeighbours.StarSkyShown, false)) return;
  DrawTipBox(input.MouseX, input.MouseY, thing->HintText(), 0x00FFFFFF, 0x00000000, 0x00FFFFFF);
}

// --- the stall sign ---

TVenderItem::TVenderItem() : TSe_itemObject(TNoBlink{}) {
  Name = "TVenderItem";
  PicIndex = -1;
}

TVenderItem::~TVenderItem() {
  // The input device must not keep a focus pointer to a sign that is being destroyed.
  if (InputDevice != nullptr && InputDevice->FFocusedObject.get() == this)
    InputDevice->FFocusedObject = nullptr;
}

void TVenderItem::Setup(int32_t ownerId) {
  PicIndex = CachePicIndex("panel_VenderName_1");
  // Without the picture the sign keeps the size it was constructed with.
  if (PicIndex != -1 && CachePicDB != nullptr) {
    Width = SrcW = CachePicDB->GetPicWidth(PicIndex);
    Height = SrcH = CachePicDB->GetPicHeight(PicIndex);
  }
  SrcX = SrcY = 0;
  UseSrcRect = true;
  CentreX = Width / 2;
  CentreY = Height / 2;
  OwnerId = ownerId;
}

// Here the screen point is the top left corner, unlike a ground thing, whose screen point is its
// centre.
void TVenderItem::SetPosition(int32_t x, int32_t y) {
  ScreenX = x;
  ScreenY = y;
  Left = x;
  Top = y;
}

void TVenderItem::Draw() {
  if (Ask(GroundNeighbours.StallSignsHidden, false)) return;
  DrawPicPiece(PicIndex, GetSrcRect(), ScreenX, ScreenY);
}

// Draws into a given buffer instead of the back surface, and tests for a missing picture itself.
void TVenderItem::DrawTo(const TDrawTarget& target) const {
  if (PicIndex == -1 || CachePicDB == nullptr || Ask(GroundNeighbours.StallSignsHidden, false))
    return;
  CachePicDB->DrawPicRectToBuf(PicIndex, ScreenX, ScreenY, GetSrcRect(), target);
}

void TVenderItem::Track(int32_t X, int32_t Y) {
  if (Ask(GroundNeighbours.StallSignsHidden, false)) return;
  Highlighted = HitTest(X, Y);
  // Takes the mouse when hit but does not let go of it when missed; it just drops the highlight.
  if (Highlighted && InputDevice != nullptr) InputDevice->FStopObject = this;
}

void TVenderItem::MouseMove(TShiftState, int32_t X, int32_t Y) {
  if (Ask(GroundNeighbours.StallSignsHidden, false)) return;
  Track(X, Y);
  Draw();
}

void DrawVenderSign(TBasePlayer& keeper, int32_t x, int32_t y, const TDrawTarget& target) {
  auto* sign = dynamic_cast<TVenderItem*>(keeper.StallSign.get());
  // The sign is made at the first draw and then kept by its keeper, so later draws reuse it and it
  // goes away with the player.
  if (sign == nullptr) {
    auto made = std::make_unique<TVenderItem>();
    made->Setup(keeper.Id);
    sign = made.get();
    keeper.StallSign = std::move(made);
  }
  // Position first, so that Track tests the mouse against this frame's place.
  sign->SetPosition(x, y);
  if (InputDevice != nullptr) sign->Track(InputDevice->MouseX, InputDevice->MouseY);
  sign->DrawTo(target);
}

void TVenderItem::Click() {
  ClickStallSign(OwnerId);
}

void ClickStallSign(int32_t ownerId) {
  if (g_Player != nullptr && ownerId == g_Player->Id) {
    // A player with several stalls open gets the first in the order item, pet, utensil. This
    // branch comes before the trade lock, which therefore does not block a look at one's own
    // stall.
    const uint8_t kind = g_Player->ItemStall != 0      ? 1
                         : g_Player->PetStall != 0     ? 2
                         : g_Player->UtensilStall != 0 ? 3
                                                       : 0;
    if (kind != 0) Call(GroundNeighbours.ShowOwnStall, kind);
    return;
  }
  if (Ask(GroundNeighbours.TradeLocked, false)) return;
  const TBasePlayer* owner =
      g_HumManage != nullptr ? SceneHuman(g_HumManage->IndexOfId(ownerId)) : nullptr;
  if (owner == nullptr || GdThingManage == nullptr || FConnect == nullptr) return;
  // The builders of all three requests read this owner, so it is set before the first one is sent.
  GdThingManage->ViewedStallOwner = ownerId;
  // These are separate tests, not a choice: a request goes out for each kind of stall the owner
  // has open.
  if (owner->ItemStall != 0) FConnect->SedMessage(23, 32, 0);
  if (owner->PetStall != 0) FConnect->SedMessage(23, 62, 0);
  if (owner->UtensilStall != 0) FConnect->SedMessage(23, 67, 0);
}

// --- the messages ---

namespace {

constexpr uint8_t kPickUp = 2;
constexpr uint8_t kPlaced = 3;
constexpr uint8_t kList = 4;
constexpr uint8_t kMoneyPlaced = 18;
constexpr uint8_t kNotYet = 25;
constexpr uint8_t kItemStallGoods = 32;
constexpr uint8_t kPetStallGoods = 62;
constexpr uint8_t kUtensilStallGoods = 67;
// Sizes count the sub-code byte. Pick-up is 1 + 2 = 3, placed is 1 + 2 + 2 + 2 + 4 = 11, and money
// is 1 + 4 + 2 + 2 = 9.
constexpr size_t kShortPickUp = 3;   // the sub-code and the index: no flight
constexpr size_t kShortPlaced = 11;  // no flight byte
constexpr size_t kShortMoney = 9;    // no flight
// Kind 1, index 2, value 4, x and y 2 each, extra 4: 15 bytes.
constexpr size_t kListRecord = 15;
constexpr int kGroundEntry = 39;

struct TPickedUp {
  uint16_t Index = 0;
  bool Fly = false;
  void Read(TMessageView& m) {
    Index = m.ReadWord();
    // The mere presence of a further byte asks for the flight; its value is not read.
    Fly = m.size() > kShortPickUp;
  }
};

struct TPlaced {
  uint16_t ItemId = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  int32_t Extra = 0;
  uint8_t Flight = 0;
  void Read(TMessageView& m) {
    ItemId = m.ReadWord();
    X = m.ReadWord();
    Y = m.ReadWord();
    Extra = m.ReadLong();
    m.MissingFieldsReadAsZero();
    // A message that ends after Extra has no flight byte and places the thing without a flight.
    Flight = m.size() > kShortPlaced ? m.ReadByte() : 0;
  }
};

struct TListed {
  uint8_t Kind = 0;
  uint16_t Index = 0;
  int32_t Value = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  int32_t Extra = 0;
};

// Whole records only: a cut last record is left out.
struct TList {
  std::vector<TListed> Records;
  void Read(TMessageView& m) {
    // Integer division drops the remainder: 40 bytes give 2 records, and the last 10 bytes are not
    // read.
    const size_t count = m.Rest(2).size() / kListRecord;
    Records.resize(count);
    for (TListed& r : Records) {
      r.Kind = m.ReadByte();
      r.Index = m.ReadWord();
      r.Value = m.ReadLong();
      r.X = m.ReadWord();
      r.Y = m.ReadWord();
      r.Extra = m.ReadLong();
    }
  }
};

struct TMoneyPlaced {
  int32_t Amount = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  bool Flying = false;
  void Read(TMessageView& m) {
    Amount = m.ReadLong();
    X = m.ReadWord();
    Y = m.ReadWord();
    // As with the pick-up, the length alone decides; a message longer than 9 bytes lets the money
    // fly in.
    Flying = m.size() > kShortMoney;
  }
};

}  // namespace

void InstallGroundMessages(TFConnect& connect) {
  // The requests carry no arguments of their own: what was stored in the manager before SedMessage
  // is what goes out.
  connect.RegisterBuilder(kItemMajor, kPickUp, [](TMessageWriter& m, uint8_t, int32_t) {
    if (GdThingManage == nullptr) return false;
    m.Word(GdThingManage->PickIndex);
    return true;
  });
  for (const uint8_t sub : {kItemStallGoods, kPetStallGoods, kUtensilStallGoods}) {
    connect.RegisterBuilder(kItemMajor, sub, [](TMessageWriter& m, uint8_t, int32_t) {
      if (GdThingManage == nullptr) return false;
      m.Long(GdThingManage->ViewedStallOwner);
      return true;
    });
  }
  connect.RegisterHandler(kItemMajor, kPickUp,
                          Decoded<TPickedUp>([](const TMessageContext&, const TPickedUp& p) {
                            // The spare at 0 is never a ground thing.
                            if (GdThingManage == nullptr || p.Index == 0) return;
                            GdThingManage->RemoveThing(p.Index, p.Fly);
                          }));
  connect.RegisterHandler(kItemMajor, kPlaced,
                          Decoded<TPlaced>([](const TMessageContext&, const TPlaced& p) {
                            if (GdThingManage == nullptr) return;
                            GdThingManage->AddItem(p.ItemId, p.X, p.Y, p.Flight, p.Extra);
                          }));
  connect.RegisterHandler(
      kItemMajor, kList, Decoded<TList>([](const TMessageContext&, const TList& list) {
        if (GdThingManage == nullptr) return;
        // The count is the list's, an index named twice being one thing: a hostile list
        // repeating one index must not count past the table's slots.
        std::bitset<kGroundSlots> listed;
        for (const TListed& r : list.Records) {
          // A refused record is not counted. It also must not reach the bitset, whose set throws
          // on an index outside its range.
          if (GdThingManage->PlaceListed(r.Kind, r.Index, r.Value, r.X, r.Y, r.Extra))
            listed.set(r.Index);
        }
        // Replaces the count that MakeThing raised record by record, so an index listed twice
        // counts once.
        GdThingManage->GroundCount = static_cast<int32_t>(listed.count());
      }));
  connect.RegisterHandler(kItemMajor, kMoneyPlaced,
                          Decoded<TMoneyPlaced>([](const TMessageContext&, const TMoneyPlaced& p) {
                            if (GdThingManage == nullptr) return;
                            GdThingManage->AddMoney(p.Amount, p.X, p.Y, p.Flying);
                          }));
  connect.RegisterHandler(kItemMajor, kNotYet,
                          Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
                            SystemNotice("該物品暫時無法撿取"_b5, 1500);
                          }));
}

void InstallGroundItems() {
  RegisterCreationInstance<TGdThingManage>(kGroundEntry, "GdThingManage", GdThingManage);
  // One function serves both the scene's own clearing and the reset step; it may run before the
  // manager exists.
  const auto clear = [] {
    if (GdThingManage != nullptr) GdThingManage->ClearScene();
  };
  SceneNeighbours.ClearGroundItems = clear;
  ResetSteps.Add(TResetStep::kSceneContent, clear);
  // Called with the thing's index when a falling pouch lands, which ends the hiding begun in
  // StartDropFlight.
  MapNeighbours.SetLanded = [](int32_t index) {
    if (GdThingManage != nullptr) GdThingManage->ShowThing(index);
  };
  ItemUseNeighbours.GroundCount = [] {
    return GdThingManage != nullptr ? GdThingManage->GroundCount : 0;
  };
  // Takes the function assigned just above, so the two lines must keep this order.
  EquipNeighbours.GroundItemCount = ItemUseNeighbours.GroundCount;
}

void SetUpGroundItems(TForm1& form) {
  JoinGroundSeams();
  form.ToolkitNeighbours().IsGroundItem = [](const TSe_GrBasic* widget) {
    return dynamic_cast<const TGdThing*>(widget) != nullptr;
  };
  // The hint is drawn in the overlay phase, from the object that rendering has left under the
  // mouse.
  form.Frame.Add(TFramePhase::kOverlays, [] {
    if (InputDevice != nullptr) ShowGroundItemHint(*InputDevice);
  });
}

void JoinGroundSeams() {
  // Passes on hidden things as well, since Render skips them itself. The spare at 0 is left out.
  FigureNeighbours.EachGroundItem = [](const std::function<void(int32_t, int32_t)>& each) {
    if (GdThingManage == nullptr) return;
    for (int index = 1; index < kGroundSlots; ++index) {
      if (const TGdThing* thing = GdThingManage->Thing(index)) each(index, thing->MapY);
    }
  };
  FigureNeighbours.RenderGroundItem = [](int32_t slot) {
    TGdThing* thing = GdThingManage != nullptr && slot >= 1 ? GdThingManage->Thing(slot) : nullptr;
    if (thing == nullptr || InputDevice == nullptr) return;
    // The map view may have moved since the thing was placed.
    thing->Reposition();
    thing->Render(*InputDevice);
  };
  FigureNeighbours.UpdateGroundLights = [](const TDrawTarget& target) {
    if (GdThingManage != nullptr) GdThingManage->UpdateLights(target);
  };
}
