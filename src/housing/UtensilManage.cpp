/*
 * Keeps the furniture sprites of a home in step with the placement grid and ties goods for sale to
 * the furniture they lie on. A piece is known by its number in Grid and by a slot in Utensils;
 * FindByNumber leads from one to the other, and slot 0 means none. AddUtensil enters a piece in
 * the grid before filling a sprite, RemoveUtensil undoes both, and MoveUtensil is a removal and an
 * addition in the same slot, with the old place as fallback. A slot's Links hold indexes into the
 * goods tables, whose entries carry their own map positions. ComputeStackOffset then shifts pieces
 * that stand on others, starting from the position AddUtensil set.
 */
#include "housing/UtensilManage.h"

#include "housing/HomeState.h"

#include <set>

#include "characters/DZ_Player.h"
#include "characters/HomeFloorWalk.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "platform/clock.h"
#include "support/big5_literal.h"
#include "world/GameFunctions.h"

TUtensilManage UtensilManage;

namespace {

constexpr int32_t kInUseNoticeMs = 2000;
constexpr uint16_t kGasStove = 39085;
constexpr int kNearDistance = 3;
// The snow utensil makes the scene's snow effect (its kind 2) fall in the home.
constexpr uint16_t kSnowUtensil = 39443;
constexpr uint8_t kSnowEffectKind = 2;

// The two-element fields are indexed by view: 0 for a piece as it stands, 1 for a turned one.
struct TAnimatedUtensil {
  uint16_t Item;
  int32_t OffsetX[2];
  int32_t OffsetY;
  uint8_t Frames;
  uint16_t FrameWidth;
  uint16_t FrameHeight;
  uint8_t State;
  const char* Picture[2];
};

constexpr std::array<TAnimatedUtensil, 4> kAnimated = {{
    {39014, {5, -79}, -112, 1, 74, 154, 0, {"Elevator_LB", "Elevator_RB"}},
    {39126, {9, -39}, 2, 4, 30, 25, 2, {"Fire_LB", "Fire_RB"}},
    {39149, {-8, -46}, -43, 8, 54, 82, 3, {"BianPao_LB", "BianPao_RB"}},
    {39152, {-48, -30}, -55, 4, 78, 82, 0, {"GuGuClock_L", "GuGuClock_R"}},
}};

}  // namespace

// ItemId 0 is what marks a slot as free, and Number 0 hides it from FindByNumber. Links and
// pictures keep their old values here; AddUtensil sets them when the slot is used again.
void ResetUtensil(TGdUtensil& sprite) {
  sprite.ItemId = 0;
  sprite.SlotIndex = 0;
  sprite.Shown = 1;
  sprite.ScreenX = sprite.ScreenY = sprite.WorldX = sprite.WorldY = 0;
  sprite.Number = 0;
  sprite.GrabX = sprite.GrabY = 0;
  sprite.SetDrawBias(0);
  sprite.AltOffsetX = sprite.AltOffsetY = 0;
}

TPoint CarrierDrawOffset(uint16_t carrierItem, TPoint piece, TPoint carrier) {
  // This carrier pulls the piece to its own position, 7 further along Y. A piece at (200, 150) on
  // a carrier at (180, 170) gets (-20, 27) and so ends at (180, 177). The other carriers give a
  // fixed shift along Y.
  if (carrierItem == 39120) return {carrier.X - piece.X, carrier.Y - piece.Y + 7};
  switch (carrierItem) {
    case 39015:
    case 39018:
    case 39023:
    case 39089:
    case 39389:
      return {0, 15};
    case 39020:
    case 39085:
      return {0, 20};
    case 39057:
    case 39084:
    case 39551:
    case 39764:
      return {0, 10};
    case 39078:
    case 39150:
      return {0, 25};
    case 39081:
    case 39112:
      return {0, 5};
    case 39157:
      return {0, -10};
    default:
      return {0, 0};
  }
}

TUtensilManage::TUtensilManage() {
  for (int i = 0; i <= kSlots; ++i) Utensils[static_cast<size_t>(i)].SlotIndex = i == 0 ? -1 : i;
  Reset();
  ClearPending();
}

int32_t TUtensilManage::PlayerId() const {
  return g_Player ? g_Player->Id : 0;
}

// False without a player, so code that finds it true may use g_Player without a further check.
bool TUtensilManage::InOwnHome() const {
  return g_Player && OwnerId == g_Player->Id;
}

double TUtensilManage::Now() const {
  return Clock ? Clock->Now() : platform::GetClock().Now();
}

int32_t TUtensilManage::Picture(const std::string& name) const {
  return PictureIndex ? PictureIndex(name) : -1;
}

// The whole picture becomes the source area. With index -1 or no PictureSize the sprite has size
// zero, though it still counts as visible.
void TUtensilManage::ApplyPicture(TGdUtensil& sprite, int32_t picture) {
  sprite.PicIndex = picture;
  const TPoint size = picture >= 0 && PictureSize ? PictureSize(picture) : TPoint{};
  sprite.Width = size.X;
  sprite.Height = size.Y;
  sprite.SrcX = sprite.SrcY = 0;
  sprite.SrcW = size.X;
  sprite.SrcH = size.Y;
  sprite.Visible = true;
}

uint16_t TUtensilManage::FindByNumber(uint16_t number) const {
  // Number 0 must be refused, because free slots carry it and the search would return the first of
  // them.
  if (number < 1 || number > kSlots) return 0;
  for (int i = 1; i <= kSlots; ++i)
    if (Utensils[static_cast<size_t>(i)].Number == number) return static_cast<uint16_t>(i);
  return 0;
}

// Changes what a piece looks like without moving it: the record is written back with a new ItemId
// only. An unknown item is refused before anything changes.
bool TUtensilManage::SetUtensilLook(uint16_t number, uint16_t itemId) {
  const uint16_t slot = FindByNumber(number);
  if (slot == 0 || !Grid) return false;
  // The effective id serves just to find the furniture data; the record and the sprite keep the id
  // that was passed in.
  const TFurnitureItem item = FurnitureItemOf(Items, EffectiveFurnitureId(Items, itemId));
  if (!item.Known) return false;
  FurnitureRecord record = Grid->Record(number);
  record.ItemId = itemId;
  Grid->SetRecord(number, record);
  TGdUtensil& u = Utensils[slot];
  u.ItemId = itemId;
  int32_t picture = -1;
  // A Turned value other than 0 or 1 leaves the picture at -1, which gives an empty sprite.
  if (record.Turned == 0) picture = Picture(std::to_string(item.FloorPicture));
  if (record.Turned == 1) picture = Picture(std::to_string(item.TurnedPicture));
  ApplyPicture(u, picture);
  return true;
}

uint16_t TUtensilManage::FindFreeSlot() const {
  for (int i = 1; i <= kSlots; ++i)
    if (Utensils[static_cast<size_t>(i)].ItemId == 0) return static_cast<uint16_t>(i);
  return 0;
}

bool TUtensilManage::HasCupboardRoom() const {
  int used = 0;
  for (size_t i = 1; i < CupboardRecords.size(); ++i)
    if (CupboardRecords[i].UtensilNumber != 0) ++used;
  return used <= 40;
}

// Returns the sprite slot, or 0 on refusal. A piece that gets no sprite returns the slot it was
// called with, so for such a piece 0 does not mean it was refused.
uint16_t TUtensilManage::AddUtensil(const FurnitureRecord& record, uint16_t number, uint16_t slot) {
  if (number < 1 || number > kSlots || !Grid) return 0;
  // Pieces with a parent or a retained mark go into the grid without a sprite of their own.
  const bool sprite = record.Parent == 0 && record.Retained == 0;
  if (sprite && slot == 0) {
    slot = FindFreeSlot();
    if (slot == 0) return 0;
  }
  if (sprite && slot > kSlots) return 0;
  const uint16_t effective = EffectiveFurnitureId(Items, record.ItemId);
  const TFurnitureItem item = FurnitureItemOf(Items, effective);
  if (!item.Known) return 0;
  // The grid decides first. A nonzero answer is a refusal, and at this point no sprite, counter or
  // link has been touched.
  if (Grid->AddFurniture(number, record, false) != 0) return 0;
  if (sprite) {
    TGdUtensil& u = Utensils[slot];
    const Point3 at = Grid->CellToScreen({record.X, record.Y, record.Z});
    u.WorldX = at.x;
    u.WorldY = at.y;
    u.ItemId = record.ItemId;
    u.SlotIndex = slot;
    u.Number = number;
    // The slot may still hold links of its last piece. MoveUtensil therefore saves them and puts
    // them back after this call.
    u.Links.fill(0);
    int32_t picture = -1;
    if (record.Turned == 0) picture = Picture(std::to_string(item.FloorPicture));
    if (record.Turned == 1) picture = Picture(std::to_string(item.TurnedPicture));
    // The seat has a second picture, named after the one for its view with "_a" added; other
    // furniture gets -1.
    u.AltPicture =
        effective == kHomeSeatItem
            ? Picture(std::to_string(record.Turned == 1 ? item.TurnedPicture : item.FloorPicture) +
                      "_a")
            : -1;
    u.AnimPicture = -1;
    // Furniture outside the table keeps AnimPicture at -1. For a match the frame count starts
    // again from 0 at the current time.
    for (const TAnimatedUtensil& a : kAnimated) {
      if (a.Item != effective) continue;
      const size_t view = record.Turned == 1 ? 1 : 0;
      u.AnimOffsetX = a.OffsetX[view];
      u.AnimOffsetY = a.OffsetY;
      u.AnimFrameCount = a.Frames;
      u.AnimFrameWidth = a.FrameWidth;
      u.AnimFrameHeight = a.FrameHeight;
      u.AnimState = a.State;
      u.AnimPicture = Picture(a.Picture[view]);
      u.AnimFrame = 0;
      u.AnimStamp = Now();
    }
    ApplyPicture(u, picture);
    SlotOfRecord[number] = static_cast<uint8_t>(slot);
    ++PlacedCount;
    // A piece above level 1 gets a draw bias of 200, and the carrier below it gets one more than
    // it had, so a carrier with bias 0 goes to 1.
    if ((item.Flags & kStandsOnCarriers) && record.Z > 1) {
      u.SetDrawBias(200);
      // The grid gives the owner's number, not its slot, hence the second lookup. The cell checked
      // is the piece's first one at level 1.
      const uint8_t owner = Grid->GetCellOwner({record.X, record.Y, 1}, record.Floor);
      if (owner >= 1 && owner <= kSlots) {
        if (const uint16_t carrier = FindByNumber(owner); carrier != 0) {
          TGdUtensil& c = Utensils[carrier];
          c.SetDrawBias(static_cast<uint8_t>(c.DrawBias() + 1));
        }
      }
    }
    // Grid-free furniture is also listed by slot in the first empty entry. When the list is full,
    // neither it nor its count changes.
    if (TFItem::IsGridFreeFurniture(effective)) {
      for (size_t i = 1; i < GridFreeSlots.size(); ++i) {
        if (GridFreeSlots[i] != 0) continue;
        GridFreeSlots[i] = slot;
        ++GridFreeCount;
        break;
      }
    }
    // Comes after the animation table so that the starting state of a switch replaces one set
    // there.
    if (TFItem::IsSwitchUtensilA(effective)) {
      u.AnimState = 3;
      u.AnimFrame = 0;
    } else if (TFItem::IsSwitchUtensilB(effective)) {
      u.AnimState = 0;
      u.AnimFrame = 0;
    }
  }
  // Placing an apron utensil clears the exhibit, so an exhibit item has to be set after this call.
  if (TFItem::IsApronUtensil(effective)) {
    ExhibitItem = 0;
    ExhibitPlaced = 0;
    ExhibitShown = 1;
  }
  return slot;
}

// A bath in use blocks the removal: the player's own at home, with a notice, or the owner's during
// a visit, without one.
bool TUtensilManage::RemoveUtensil(uint16_t number) {
  if (InOwnHome()) {
    if (g_Player->Bathing && g_Player->UseUtensil == number) {
      if (Re_TalkMsgFormPlus_1)
        Re_TalkMsgFormPlus_1->ShowMessage("使用中，取消動作"_b5, kInUseNoticeMs, false, false);
      return false;
    }
  } else if (OwnerBathesIn(OwnerId, number)) {
    // Visiting: the piece stays under the owner bathing in it, as the owner's client keeps it.
    return false;
  }
  if (number < 1 || number > kSlots || !Grid) return false;
  // Read before the grid gives up the record, because the steps at the end still depend on the
  // kind of furniture.
  const uint16_t effective = EffectiveFurnitureId(Items, Grid->Record(number).ItemId);
  Grid->RemoveFurniture(number);
  const uint16_t slot = FindByNumber(number);
  // By now the piece is off the grid. False here means that it had no sprite slot, not that
  // nothing happened.
  if (slot == 0) return false;
  SlotOfRecord[number] = 0;
  ResetUtensil(Utensils[slot]);
  if (PlacedCount > 0) --PlacedCount;
  if (TFItem::IsGridFreeFurniture(effective)) {
    for (size_t i = 1; i < GridFreeSlots.size(); ++i) {
      if (GridFreeSlots[i] != slot) continue;
      GridFreeSlots[i] = 0;
      if (GridFreeCount > 0) --GridFreeCount;
      break;
    }
  }
  if (TFItem::IsApronUtensil(effective)) ExhibitShown = 0;
  return true;
}

// Returns false when the piece is in use, has no sprite, or is refused by the grid at either end.
// On success its goods are moved along with it.
bool TUtensilManage::MoveUtensil(uint16_t number, const FurnitureRecord& record) {
  if (InOwnHome() && g_Player->Bathing && g_Player->UseUtensil == number) {
    if (Re_TalkMsgFormPlus_1)
      Re_TalkMsgFormPlus_1->ShowMessage("使用中，取消動作"_b5, kInUseNoticeMs, false, false);
    return false;
  }
  if (!InOwnHome() && OwnerBathesIn(OwnerId, number)) return false;
  const uint16_t slot = FindByNumber(number);
  if (slot == 0 || Utensils[slot].ItemId == 0) return false;
  const std::array<uint8_t, 11> links = Utensils[slot].Links;
  // CanRemove is asked before anything changes, and the old record is kept so that the piece can
  // be put back.
  if (!Grid || Grid->CanRemove(number) != 0) return false;
  const FurnitureRecord old = Grid->Record(number);
  if (!RemoveUtensil(number)) return false;
  // The same slot is passed to AddUtensil in both cases, so this reference stays right through the
  // removal and the addition.
  TGdUtensil& u = Utensils[slot];
  // A place the grid refuses keeps the piece where it stood.
  if (AddUtensil(record, number, slot) == 0) {
    AddUtensil(old, number, slot);
    u.Links = links;
    return false;
  }
  u.Links = links;
  const TFurnitureItem item = FurnitureItemOf(Items, record.ItemId);
  // The view is told from the picture in use. If both views share one picture, or it is missing,
  // the piece counts as not turned.
  const bool turnedView = u.PicIndex >= 0 &&
                          u.PicIndex == Picture(std::to_string(item.TurnedPicture)) &&
                          u.PicIndex != Picture(std::to_string(item.FloorPicture));
  const int kind = TFItem::GetSellingUtensilKind(record.ItemId);
  // Goods on a stall step 32 along X per place and 15 along Y, downwards or, when turned, upwards.
  // With the stall at (300, 200), place 3 lies at (364, 200), or at (339, 155) when turned.
  for (size_t place = 1; place <= 5 && kind == 1; ++place) {
    const uint8_t i = u.Links[place];
    if (i == 0 || i >= StallGoods.size()) continue;
    TStallGoods& g = StallGoods[i];
    const int p = g.Place - 1;
    g.GoodsMapX = u.WorldX + p * 32 - (turnedView ? 25 : 0);
    g.GoodsMapY = turnedView ? u.WorldY - p * 15 - 15 : u.WorldY + p * 15 - 30;
  }
  // A showcase has two places and its own offsets: from (300, 200), place 2 lies at (314, 191), or
  // at (317, 176) when turned.
  for (size_t place = 1; place <= 2 && kind == 3; ++place) {
    const uint8_t i = u.Links[place];
    if (i == 0 || i >= ShowcaseGoods.size()) continue;
    TStallGoods& g = ShowcaseGoods[i];
    const int p = g.Place - 1;
    g.GoodsMapX = u.WorldX + p * 32 - (turnedView ? 15 : 18);
    g.GoodsMapY = turnedView ? u.WorldY - p * 15 - 9 : u.WorldY + p * 15 - 24;
  }
  FurnitureRecord stored = Grid->Record(number);
  if (stored.Retained != 0) {
    stored.Retained = 0;
    Grid->SetRecord(number, stored);
  }
  // The links depend on what moved. A tank searches for a stove nearby and stores the result in
  // its own link, while a composite utensil searches for both tanks.
  if (InOwnHome()) {
    const uint16_t id = static_cast<uint16_t>(record.ItemId);
    const auto near = [&](uint16_t item) {
      return static_cast<uint16_t>(Grid->FindSameItemNear(number, item, kNearDistance));
    };
    if (id == kGasTankItem) {
      CompositeLinkA = near(kGasStove);
    } else if (id == kSmallGasTankItem) {
      CompositeLinkB = near(kGasStove);
    } else if (TFItem::IsCompositeUtensil(id)) {
      LinkGasTanks(number);
    }
  }
  return true;
}

// Adds the shifts of the carriers below to WorldX and WorldY. It expects the unshifted position
// from AddUtensil, as a second call without a new placement would add the shift again.
void TUtensilManage::ComputeStackOffset(uint16_t slot) {
  if (slot < 1 || slot > kSlots || !Grid) return;
  TGdUtensil& u = Utensils[slot];
  if (u.ItemId == 0 || u.Number == 0) return;
  // Cleared before the early returns, so a piece on the floor or on a wall keeps no shift from an
  // earlier place.
  u.AltOffsetX = u.AltOffsetY = 0;
  const FurnitureRecord& r = Grid->Record(u.Number);
  const TFurnitureItem item = FurnitureItemOf(Items, r.ItemId);
  if (item.Flags & kHangsOnWall) return;
  if (r.Z <= 1) return;
  int columns = item.FootWidth, rows = item.FootDepth;
  // A turned piece covers its footprint with width and depth exchanged: 2 by 1 becomes 1 by 2.
  if (r.Turned == 1) std::swap(columns, rows);
  // A carrier under several cells counts once: a piece with four cells over a 39085 moves by 20,
  // not 80. Different carriers add up, and the levels searched stop below the piece, so it does
  // not find itself there.
  std::set<uint8_t> seen;
  for (int x = r.X; x < r.X + columns; ++x)
    for (int y = r.Y; y < r.Y + rows; ++y)
      for (int z = 1; z < r.Z && z <= TRE_FurnitureMng::kLevels; ++z) {
        const uint8_t owner = Grid->GetCellOwner({x, y, z}, r.Floor);
        if (owner < 1 || owner > kSlots || !seen.insert(owner).second) continue;
        const uint16_t carrierSlot = FindByNumber(owner);
        if (carrierSlot == 0) continue;
        const TGdUtensil& c = Utensils[carrierSlot];
        const TPoint d = CarrierDrawOffset(static_cast<uint16_t>(c.ItemId), {u.WorldX, u.WorldY},
                                           {c.WorldX, c.WorldY});
        u.AltOffsetX += d.X;
        u.AltOffsetY += d.Y;
      }
  u.WorldX += u.AltOffsetX;
  u.WorldY += u.AltOffsetY;
}

void TUtensilManage::RecomputeAllOffsets() {
  if (!OnHouseFloor()) return;
  for (int i = 1; i <= kSlots; ++i)
    if (Utensils[static_cast<size_t>(i)].ItemId != 0) ComputeStackOffset(static_cast<uint16_t>(i));
}

// Fills the goods entry even when the utensil has no sprite; then there is no map position and no
// link. The result tells whether the item is known, and the entry stays written when it is not.
// Count and price are not set here.
bool TUtensilManage::PlaceStallGoods(uint16_t number, uint8_t place, int goods,
                                     uint16_t goodsItem) {
  if (number < 1 || number > kSlots || goods < 1 || goods > 50 || place < 1 || place > 10)
    return false;
  const uint16_t slot = FindByNumber(number);
  TStallGoods& g = StallGoods[static_cast<size_t>(goods)];
  g.GoodsItem = goodsItem;
  g.UtensilNumber = number;
  g.GoodsIndex = goods;
  g.Place = place;
  if (slot != 0) {
    TGdUtensil& u = Utensils[slot];
    const TFurnitureItem item =
        Grid ? FurnitureItemOf(Items, Grid->Record(number).ItemId) : TFurnitureItem{};
    const bool turnedView = u.PicIndex >= 0 &&
                            u.PicIndex == Picture(std::to_string(item.TurnedPicture)) &&
                            u.PicIndex != Picture(std::to_string(item.FloorPicture));
    const int p = place - 1;
    g.GoodsMapX = u.WorldX + p * 32 - (turnedView ? 25 : 0);
    g.GoodsMapY = turnedView ? u.WorldY - p * 15 - 15 : u.WorldY + p * 15 - 30;
    // The link is what lets MoveUtensil find these goods later. Place goes up to 10, the last
    // index of Links.
    u.Links[place] = static_cast<uint8_t>(goods);
  }
  return Items && Items->IndexOfId(goodsItem) != 0;
}

// Unlike the stall's version this also stores count and price. A place outside 1 to 10 is still
// recorded in the entry but gets no position or link.
bool TUtensilManage::PlaceShowcaseGoods(uint8_t index, uint8_t number, uint8_t place,
                                        uint16_t goodsItem, uint8_t count, int32_t price) {
  if (number < 1 || number > kSlots || index < 1 || index >= ShowcaseGoods.size()) return false;
  TStallGoods& g = ShowcaseGoods[index];
  g.GoodsItem = goodsItem;
  g.Price = price;
  g.GoodsCount = count;
  g.UtensilNumber = number;
  g.GoodsIndex = index;
  g.Place = place;
  const uint16_t slot = FindByNumber(number);
  if (slot != 0 && place >= 1 && place <= 10) {
    TGdUtensil& u = Utensils[slot];
    const TFurnitureItem item =
        Grid ? FurnitureItemOf(Items, Grid->Record(number).ItemId) : TFurnitureItem{};
    const bool turnedView = u.PicIndex >= 0 &&
                            u.PicIndex == Picture(std::to_string(item.TurnedPicture)) &&
                            u.PicIndex != Picture(std::to_string(item.FloorPicture));
    const int l = place - 1;
    g.GoodsMapX = u.WorldX + l * 32 - (turnedView ? 15 : 18);
    // Written with place instead of l, but equal to the formula in MoveUtensil: for place 2 both
    // give WorldY - 24.
    g.GoodsMapY = turnedView ? u.WorldY - place * 15 + 6 : u.WorldY + l * 15 - 24;
    u.Links[place] = index;
  }
  return Items && Items->IndexOfId(goodsItem) != 0;
}

// ExhibitItem must be set beforehand, since the result tells whether that item is known. Without a
// sprite the number is stored and the old map position stays.
bool TUtensilManage::PlaceExhibit(uint16_t number) {
  if (number < 1 || number > kSlots) return false;
  ExhibitNumber = number;
  if (const uint16_t slot = FindByNumber(number); slot != 0) {
    ExhibitMapX = Utensils[slot].WorldX + 68;
    ExhibitMapY = Utensils[slot].WorldY + 85;
  }
  return Items != nullptr && Items->IndexOfId(ExhibitItem) != 0;
}

// Gives back the kind itself when its utensil stands in the home, so a nonzero result serves as
// yes.
uint8_t TUtensilManage::HasEffectUtensil(uint8_t kind) const {
  if (kind != kSnowEffectKind) return 0;
  for (int i = 1; i <= kSlots; ++i)
    if (Utensils[static_cast<size_t>(i)].ItemId == kSnowUtensil) return kind;
  return 0;
}

// Both links are overwritten, so a tank no longer within three cells does not keep its old link.
void TUtensilManage::LinkGasTanks(uint16_t number) {
  if (!Grid || number < 1 || number > kSlots) return;
  CompositeLinkA =
      static_cast<uint16_t>(Grid->FindSameItemNear(number, kGasTankItem, kNearDistance));
  CompositeLinkB =
      static_cast<uint16_t>(Grid->FindSameItemNear(number, kSmallGasTankItem, kNearDistance));
}

// The goods tables start at 1 because index 0 stands for no goods in Links. With OwnerId at 0,
// InOwnHome is false for a player with a nonzero id until the owner is set.
void TUtensilManage::Reset() {
  for (size_t i = 1; i < StallGoods.size(); ++i) StallGoods[i] = TStallGoods{};
  for (size_t i = 1; i < ShowcaseGoods.size(); ++i) ShowcaseGoods[i] = TStallGoods{};
  PlacedCount = 0;
  OwnerId = 0;
  ToolToggle = ToolUsed = ToolStep = 0;
  for (int i = 1; i <= kSlots; ++i) ResetUtensil(Utensils[static_cast<size_t>(i)]);
  SlotOfRecord.fill(0);
  FloorCoveringItem = WallCoveringItem = 0;
  CompositeLinkA = CompositeLinkB = 0;
}

void TUtensilManage::ClearPending() {
  PendingRecord = FurnitureRecord{};
  PendingNumber = PendingSecond = PendingCount = 0;
  PendingByte = 0;
}

// Goes further than Reset: the request being prepared, the making records and the list of
// grid-free furniture are dropped as well.
void TUtensilManage::ResetForScene() {
  Reset();
  ClearPending();
  ClearMakingRecords();
  GridFreeSlots.fill(0);
  GridFreeCount = 0;
}

// Places 1 to 5 lose their links on whatever furniture they belong to, so a vending machine's rows
// turn empty too. Stall and showcase entries are marked empty through GoodsItem alone; their other
// fields stay until they are written again.
void TUtensilManage::ClearGoodsLinks() {
  for (int i = 1; i <= kSlots; ++i)
    for (size_t p = 1; p <= 5; ++p) Utensils[static_cast<size_t>(i)].Links[p] = 0;
  for (size_t i = 1; i < StallGoods.size(); ++i) StallGoods[i].GoodsItem = 0;
  for (size_t i = 1; i < ShowcaseGoods.size(); ++i) ShowcaseGoods[i].GoodsItem = 0;
}
