// The utensils under the mouse: the per-frame pass that finds the piece the mouse is over
// (front to back, the first one takes it), its name label, the press that takes a piece up
// into the drag item, and the right click's question what to do with it.
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "graphics/draw_target.h"
#include "graphics/wb_tpu_chin.h"
#include "housing/GoodsItems.h"
#include "housing/HomeDrag.h"
#include "housing/HomeState.h"
#include "housing/UtensilManage.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/VehicleForms.h"
#include "items/se_ItemObject.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/FightState.h"
#include "support/AccountKinds.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/se_UI.h"
#include "ui/ui_display.h"

namespace {

// Shared by each refusal notice that the right click raises.
constexpr uint32_t kNoticeMs = 1500;
constexpr uint16_t kLabelColour = 0x07E0;
// Both limits go to CutBig5. The fixed parts of the question take 18 + 8 + 8 = 34 Big5 bytes, so a
// name of up to 14 bytes leaves it whole under 48. A longer name, itself held to 32, costs the
// question its tail.
constexpr size_t kNameField = 32;
constexpr size_t kQuestionLimit = 48;
// Both ends of the range count: accounts of kinds 105 to 110 get no question on a right click.
constexpr uint8_t kFirstSpecialKind = 105;
constexpr uint8_t kLastSpecialKind = 110;

// The player bathes in, or sits on, the utensil `number`.
bool PlayerOccupies(uint16_t number) {
  // Zero is turned away first, because a zero SeatUtensil would otherwise match a piece numbered
  // 0. Bathing needs its flag as well as the number, while for sitting the number alone decides.
  if (!g_Player || number == 0) return false;
  return (g_Player->Bathing != 0 && g_Player->UseUtensil == number) ||
         g_Player->SeatUtensil == number;
}

bool PlayerBathesIn(uint16_t number) {
  return g_Player && number != 0 && g_Player->Bathing != 0 && g_Player->UseUtensil == number;
}

// Another figure of the scene sits on the utensil `number`.
bool SomeoneSitsOn(uint16_t number) {
  if (!g_HumManage || number == 0) return false;
  // Slots count from 1, and the second bound keeps the index within the scene table whatever
  // TopIndex says.
  for (int slot = 1; slot <= g_HumManage->TopIndex && slot <= kSceneHumans; ++slot) {
    const TPlayers* figure = SceneHuman(slot);
    if (figure && figure->Seated && figure->SeatUtensil == number) return true;
  }
  return false;
}

// The piece in the drag item, when it is a utensil sprite.
const TGdUtensil* DraggedUtensil() {
  if (!DragItem || !DragItem->Visible) return nullptr;
  // The cast gives null when the drag item was filled from something other than a utensil, so
  // callers need only one test.
  return dynamic_cast<const TGdUtensil*>(DragItem->Source.get());
}

// A visitor's press is taken by the pieces that serve visitors only.
bool ServesVisitors(const TFItem* items, uint16_t item) {
  return TFItem::IsCapsuleMachineUtensil(item) || (items && items->GetUtensilGrade(item) != 0) ||
         TFItem::IsPairedUtensil(item);
}

// The first goods or storage place of 1..last that holds something.
bool AnyLinked(const TGdUtensil& u, size_t last) {
  // Place 0 is not looked at, and a last of 0 gives false. The size test lets callers ask for more
  // places than Links has.
  for (size_t p = 1; p <= last && p < u.Links.size(); ++p)
    if (u.Links[p] != 0) return true;
  return false;
}

}  // namespace

TGdUtensil::TGdUtensil(int32_t slotIndex) : SlotIndex(slotIndex) {
  Name = "TGdUtensil";
}

// Needs ScreenX and ScreenY set for this frame, which TrackMouse does just before the call. They
// mark the middle of the picture, lowered by 15: at ScreenY 100 and Height 40, Top is 100 - 20 +
// 15 = 95. Nothing is drawn here; the hit test on that box sets Hovered, which TrackMouse reads
// back to learn whether the mouse is taken.
void TGdUtensil::Render(TSe_HInputDevice& Input) {
  if (Shown == 0) return;
  Left = ScreenX - Width / 2;
  Top = ScreenY - Height / 2 + 15;
  Hovered = HitTest(Input.MouseX, Input.MouseY);
  if (Hovered) Input.FStopObject = this;
  Focused = Input.FFocusedObject == this;
}

// Refusals come before the base handler, so a refused press leaves the piece and the drag item
// untouched. In the player's own home a piece in use, by the player or by another seated figure,
// stays where it is.
void TGdUtensil::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TUtensilManage& m = UtensilManage;
  const auto item = static_cast<uint16_t>(ItemId);
  if (!m.Grid || item == 0) return;
  if (!m.InOwnHome()) {
    if (!ServesVisitors(m.Items, item)) return;
  } else if (PlayerOccupies(Number) || SomeoneSitsOn(Number)) {
    return;
  }
  TSe_itemObject::MouseDown(Shift, X, Y);
  const TPoint view = PieceViewOrigin();
  // The press is kept in world coordinates, the reverse of the subtraction in TrackMouse, so it
  // still holds when the view scrolls. GrabX and GrabY are measured from the piece's middle,
  // unlike the drag item's own pair below, which is measured from the top left corner.
  PressX = view.X + X;
  PressY = view.Y + Y;
  GrabX = X - ScreenX;
  GrabY = Y - ScreenY;
  if (!DragItem) return;
  TSe_DragItem& d = *DragItem;
  const FurnitureRecord& r = m.Grid->Record(Number);
  // The facts come from the effective id, but the drag item is given the piece's own ItemId.
  const TFurnitureItem facts = FurnitureItemOf(m.Items, EffectiveFurnitureId(m.Items, item));
  const auto pictureOf = [](uint16_t word) {
    // Pictures are looked up by the number written as decimal text; without a lookup function the
    // index is -1.
    return UtensilManage.PictureIndex ? UtensilManage.PictureIndex(std::to_string(word)) : -1;
  };
  d.PickUp(this);
  d.WallPicture = -1;
  // A hanging piece carries both pictures, since the wall side may change during the drag. Any
  // other piece carries the one for its present turn and leaves WallPicture at -1.
  if (facts.Flags & kHangsOnWall) {
    d.PicIndex = pictureOf(facts.FloorPicture);
    d.WallPicture = pictureOf(facts.TurnedPicture);
  } else {
    d.PicIndex = pictureOf(r.Turned == 1 ? facts.TurnedPicture : facts.FloorPicture);
  }
  d.ItemId = item;
  d.Hint = Hint;
  // The tag holds the slot, not the piece's Number; the two are different keys.
  d.Tag = SlotIndex;
  d.SetPosition(Left, Top);
  d.SetSize(Width, Height);
  d.SrcX = SrcX;
  d.SrcY = SrcY;
  d.SrcW = SrcW;
  d.SrcH = SrcH;
  d.GrabX = X - Left;
  d.GrabY = Y - Top;
  d.HomeCell = {};
  d.WallSide = r.Turned;
  d.WallPiece = (facts.Flags & kHangsOnWall) != 0;
  d.OverlayMode = 0;
  HoldHomePiece(d);
  // Hiding comes last, after position, size and source rectangle have been copied to the drag
  // item.
  Hide();
}

// Looser than the press: in the own home only bathing blocks the release, sitting does not. For
// visitors the paired utensils, accepted on the press, are left out here.
void TGdUtensil::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  const TUtensilManage& m = UtensilManage;
  const auto item = static_cast<uint16_t>(ItemId);
  if (!m.InOwnHome()) {
    if (!TFItem::IsCapsuleMachineUtensil(item) && !(m.Items && m.Items->GetUtensilGrade(item)))
      return;
  } else if (PlayerBathesIn(Number)) {
    return;
  }
  TSe_GrBasic::MouseUp(Shift, X, Y);
}

// Visitors reach the move handler on capsule machines alone, a narrower set than for press or
// release.
void TGdUtensil::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  const TUtensilManage& m = UtensilManage;
  if (!m.InOwnHome()) {
    if (!TFItem::IsCapsuleMachineUtensil(static_cast<uint16_t>(ItemId))) return;
  } else if (PlayerBathesIn(Number)) {
    return;
  }
  TSe_itemObject::MouseMove(Shift, X, Y);
}

void TGdUtensil::RightMouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_GrBasic::RightMouseUp(Shift, X, Y);
  TUtensilManage& m = UtensilManage;
  const TFItem* items = m.Items;
  const auto item = static_cast<uint16_t>(ItemId);
  if (!items || !g_Player || item == 0) return;
  // Contents and wall hanging are judged by the effective id; the visitor's permission, the name
  // and the turned picture go by the piece's own id.
  const uint16_t effective = EffectiveFurnitureId(items, item);
  // The goods and what lies in the piece come out before it can be put away.
  const std::string goodsOut = "請把販售的物品收起來，才可回收器具"_b5;
  const std::string placesOut = "請先把格子清空，方可回收"_b5;
  const int selling = TFItem::GetSellingUtensilKind(effective);
  // Kind 1 has five goods places to check and kind 3 has two. Any other kind passes 0, which
  // AnyLinked answers with false.
  if (selling != 0 && AnyLinked(*this, selling == 1 ? 5 : selling == 3 ? 2 : 0))
    return SystemNotice(goodsOut, kNoticeMs);
  if (items->GetBedCapacity(effective) != 0 && AnyLinked(*this, 4))
    return SystemNotice(placesOut, kNoticeMs);
  if (items->GetStorageUtensilKind(effective) != 0 && AnyLinked(*this, 10))
    return SystemNotice(placesOut, kNoticeMs);
  if (items->IsVendingMachineUtensil(effective) && AnyLinked(*this, 5))
    return SystemNotice(goodsOut, kNoticeMs);
  if (TFItem::IsCapsuleMachineUtensil(effective) && AnyLinked(*this, 10))
    return SystemNotice(goodsOut, kNoticeMs);
  // A display case with a vehicle on show asks to take it off (the case window's cancel form
  // of the take-out) instead of the question.
  if (TFItem::IsApronUtensil(effective) && m.ExhibitPlaced != 0) {
    if (UseApronForm) UseApronForm->SendCancel(m.ExhibitPlaced);
    return;
  }
  const bool own = m.InOwnHome();
  if (!own && !TFItem::IsCapsuleMachineUtensil(item)) return;
  if (own && (PlayerOccupies(Number) || SomeoneSitsOn(Number))) return;
  if (g_Player->HoldStill != 0) return;
  const uint8_t kind = AccountKindOfId(g_Player->Id);
  if (kind >= kFirstSpecialKind && kind <= kLastSpecialKind) return;
  // A piece already in the drag item cannot be asked about at the same time.
  if (const TGdUtensil* dragged = DraggedUtensil(); dragged && dragged->SlotIndex == SlotIndex)
    return;
  if (!PieceInReach(WorldX, WorldY)) return SystemNotice("距離太遠"_b5, kNoticeMs);
  // The button handlers below carry no slot of their own, so the choice is recorded before the
  // question opens.
  m.SelectedSlot = static_cast<uint16_t>(SlotIndex);
  std::string text = "所選取的器具為#R#B"_b5;
  text += CutBig5(items->GetName(item), kNameField);
  text += "/#R/#B, "_b5;
  text += "你想要? "_b5;
  text = std::string(CutBig5(text, kQuestionLimit));
  TSe_TalkMsgFormPlus* box = UtensilTalkMsgForm;
  if (!box) return;
  const auto turn = [] {
    // The link is tested when the button is pressed, not when the question is shown, so it may be
    // set or cleared in between.
    if (HousingLinks.TurnPiece) HousingLinks.TurnPiece();
  };
  const auto putAway = [] {
    if (HousingLinks.PutAwayPiece) HousingLinks.PutAwayPiece();
  };
  const TFurnitureItem facts = FurnitureItemOf(items, item);
  const bool wall = (FurnitureItemOf(items, effective).Flags & kHangsOnWall) != 0;
  // The buttons wear the adjust window's turn and put-away pictures, where the cache has them.
  const auto wear = [](TSe_GrBasic* button, std::string_view name) {
    const int32_t picture = CachePicIndex(name);
    if (button && picture != -1) button->PicIndex = picture;
  };
  const auto nothing = [] {};
  // Turning is offered only for a piece that has a turned picture and does not hang on a wall.
  // Then OK turns and the close button puts away; otherwise OK itself puts away, so the pictures
  // must follow the same split.
  if (facts.TurnedPicture != 0 && !wall) {
    box->ShowQuestionWithClose(text, true, false, turn, nothing, putAway);
    wear(box->OkButton, "btn_Rotate_1");
    wear(box->CloseButton, "btn_Gather_1");
  } else {
    box->ShowQuestion(text, true, false, putAway, nothing);
    wear(box->OkButton, "btn_Gather_1");
  }
}

// Visits the grid's pieces, then the free ones, and lets one at most take the mouse. With
// pillarTaken set, nothing here can take it, but the pass still runs to clear Hovered on the
// pieces it visits.
void TUtensilManage::TrackMouse(TSe_HInputDevice& input, bool pillarTaken) {
  if (!Grid || !g_Player || IsFightingOrWatching(g_Player) || !OnHouseFloor()) return;
  DrawnMarks.fill(0);
  VisitedMarks.fill(0);
  const TPoint view = PieceViewOrigin();
  bool taken = pillarTaken;
  const auto visit = [&](TGdUtensil& u) {
    if (taken) {
      u.Hovered = false;
      // The goods are still told that the mouse is gone, so this call must not be skipped.
      TrackUtensilGoods(u, input, true);
      return;
    }
    u.ScreenX = u.WorldX - view.X;
    u.ScreenY = u.WorldY - view.Y;
    // The goods lying on the piece take the mouse before it.
    if (TrackUtensilGoods(u, input, false)) {
      taken = true;
      u.Hovered = false;
      return;
    }
    u.Render(input);
    taken = u.Hovered;
  };
  const uint8_t floor = g_Player->HomeFloor;
  const TRect rect = Grid->FloorRect[floor];
  int visited = 0;
  // Highest level first, then from the bottom and right edges of the floor, which is front to
  // back. Reversing a loop would let a piece behind win over the one covering it.
  for (int z = TRE_FurnitureMng::kLevels; z >= 1 && Grid->Count > 0; --z) {
    for (int y = rect.Bottom; y >= rect.Top; --y) {
      for (int x = rect.Right; x >= rect.Left; --x) {
        // Leaves only the x loop, but the count stays reached, so the remaining rows end at once.
        if (visited >= Grid->Count) break;
        const uint8_t owner = Grid->GetCellOwner({x, y, z}, floor);
        // A piece owns several cells but is visited once: for one covering 2 by 2, the first cell
        // met marks it and the other three are skipped. The range test also guards the index into
        // VisitedMarks.
        if (owner < 1 || owner > kSlots || VisitedMarks[owner] != 0) continue;
        VisitedMarks[owner] = 1;
        ++visited;
        if (const uint16_t slot = FindByNumber(owner); slot != 0) visit(Utensils[slot]);
      }
    }
  }
  // Free pieces come after the grid, so they get the mouse only when no grid piece took it. The
  // list counts from 1.
  for (int i = 1; i <= GridFreeCount && i <= kSlots; ++i) {
    const uint16_t slot = GridFreeSlots[static_cast<size_t>(i)];
    if (slot < 1 || slot > kSlots) continue;
    TGdUtensil& u = Utensils[slot];
    if (Grid->Record(u.Number).Floor != floor) {
      u.Hovered = false;
      continue;
    }
    visit(u);
  }
}

std::string TUtensilManage::LabelText(uint16_t slot) const {
  if (slot < 1 || slot > kSlots || !Items || !Grid) return {};
  const TGdUtensil& u = Utensils[slot];
  const auto item = static_cast<uint16_t>(u.ItemId);
  std::string text = Items->GetName(item);
  const TFurnitureItem facts = FurnitureItemOf(Items, item);
  if (TFItem::HasFurnitureState(item) && facts.UseCount != 0) {
    // State counts up towards 250 in whole steps per use. With UseCount 10 a use is 25 steps, so
    // State 60 leaves (250 - 60) / 25 = 7 uses, rounded down. The UseCount test above prevents a
    // division by zero.
    const int per = 250 / facts.UseCount;
    const int counter = Grid->Record(u.Number).State;
    // More uses than 250 would leave no counter steps per use: no uses left to tell.
    if (per != 0) text += "(有效次數:"_b5 + std::to_string((250 - counter) / per) + "次)"_b5;
  }
  return text;
}

TPoint TUtensilManage::LabelPlace(uint16_t slot, int32_t viewX, int32_t viewY) const {
  if (slot < 1 || slot > kSlots || !Grid) return {};
  const TGdUtensil& u = Utensils[slot];
  const auto item = static_cast<uint16_t>(u.ItemId);
  const TFurnitureItem facts = FurnitureItemOf(Items, item);
  int a = facts.FootDepth;
  int b = facts.FootWidth;
  // Turning swaps the footprint, which moves the label to the other side.
  if (Grid->Record(u.Number).Turned == 1) std::swap(a, b);
  // Made signed before the arithmetic, as an unsigned length would wrap when the offset goes
  // negative.
  const auto length = static_cast<int32_t>(Items ? Items->GetName(item).size() : 0);
  // Each byte of the name moves the label 4 left. Depth 1, width 3 and a 6-byte name give 15 * 2 -
  // 24 = 6 to the right; turned, it is -30 - 24 = -54. A FootHeight of 2 lifts it by 60 + 16 = 76.
  // The uses text added by LabelText is not counted in the length.
  TPoint at{u.WorldX + 15 * (b - a) - 4 * length - viewX,
            u.WorldY - viewY - facts.FootHeight * 30 - 16};
  if (item == kWideLabelItem) {
    at.X -= 20;
    at.Y += 40;
  }
  return at;
}

void TUtensilManage::DrawNameLabels(int32_t viewX, int32_t viewY, const TDrawTarget& target) {
  if (!OnHouseFloor() || !Grid) return;
  // Goods labels go first, so a piece's name is drawn over them where they overlap.
  DrawGoodsLabels(viewX, viewY, target);
  for (int i = 1; i <= kSlots; ++i) {
    const TGdUtensil& u = Utensils[static_cast<size_t>(i)];
    if (!u.Hovered || u.ItemId == 0 || u.Shown == 0) continue;
    // A piece of the other floor, hovered when the player stood there, is not in this scene.
    if (Grid->Record(u.Number).Floor != g_Player->HomeFloor) continue;
    const auto slot = static_cast<uint16_t>(i);
    const TPoint at = LabelPlace(slot, viewX, viewY);
    TTextStyle style;
    style.Foreground = kLabelColour;
    DrawText(target, at.X, at.Y, LabelText(slot), style);
  }
}
