/*
 * Draws a walking figure as a stack of sprite layers, plus a second figure as a portrait when
 * PortraitFlag is set. Draw places the main figure inside the control, picks the sprite sets by
 * body kind, then goes through the worn slots in an order chosen by the slot 2 item, fitting the
 * look layer in once. The figures' fields are read again on each draw, so a caller changes the
 * picture just by changing the figures.
 */
#include "roles/JK_RoleImage.h"

#include <array>
#include <string_view>

#include "characters/DZ_Human.h"
#include "characters/DZ_RoleShows.h"
#include "items/AC_Item.h"
#include "items/LookPreviews.h"
#include "ui/Se_HInput.h"

namespace {

constexpr uint8_t kWalkGroup = 8;
constexpr uint8_t kAnimated = 255;
constexpr int32_t kNoLayer = 1000;
constexpr int32_t kSecondSlot1Set = 233;

// The sets of body kinds 1..4: body, look, slot 1, slot 1 for pictures 233-999, slots 2..5.
struct TBodySets {
  std::string_view Body, Look, Slot1, Slot1High, Slot2, Slot3, Slot4, Slot5;
};
constexpr TBodySets kBodySets[] = {
    {"002", "002h", "002c", "002c_1", "002e", "002w", "002a", "002s"},
    {"003", "003h", "003c", "003c_1", "003e", "003w", "003a", "003s"},
    {"004", "004h", "004c", "004c_1", "004e", "004w", "004a", "004s"},
    {"005", "005h", "005c", "005c_1", "005e", "005w", "005a", "005s"},
};

using TLayerOrder = std::array<uint8_t, 6>;
// Slots run from the back layer to the front one. Slot 6 has no drawing case in Draw, so it adds
// nothing.
constexpr TLayerOrder kOrderA = {6, 5, 4, 2, 1, 3};
constexpr TLayerOrder kOrderB = {6, 5, 2, 4, 1, 3};
constexpr TLayerOrder kOrderC = {6, 4, 2, 5, 1, 3};
constexpr TLayerOrder kOrderD = {6, 2, 5, 4, 1, 3};

// The order follows the kind of the slot 2 item, whose kinds differ by body.
const TLayerOrder& LayerOrder(uint8_t body, uint8_t kind) {
  // Bodies 1 and 3 take orders B, C and D from kinds 5, 6 and 7, bodies 2 and 4 from kinds 9, 10
  // and 11.
  const bool firstPair = body == 1 || body == 3;
  const uint8_t b = firstPair ? 5 : 9;
  if (kind == b || kind == 13) return kOrderB;
  if (kind == b + 1 || kind == 14) return kOrderC;
  if (kind == b + 2 || kind == 15) return kOrderD;
  return kOrderA;
}

// The picture number of an item for a body kind; 1000 (no layer) for an unknown item.
int32_t ItemPicture(uint16_t item, uint8_t body) {
  if (item == 0 || FItem == nullptr || FItem->IndexOfId(item) == 0) return kNoLayer;
  return FItem->Record(FItem->IndexOfId(item)).FigureWords[body - 1];
}

}  // namespace

TJK_RoleImage::TJK_RoleImage()
    : main_(std::make_unique<THuman>(-2)), second_(std::make_unique<THuman>(-2)) {
  Name = "TJK_RoleImage";
  main_->BodyType = 1;
  main_->Frame = 4;
  second_->BodyType = 0;
  second_->Frame = 0;
}

TJK_RoleImage::~TJK_RoleImage() = default;

void TJK_RoleImage::Render(TSe_HInputDevice& Input) {
  TSe_GrBasic::Render(Input);
  MouseOver = Input.FStopObject == this ? 1 : 0;
}

void TJK_RoleImage::Draw() {
  TSe_GrBasic::Draw();
  THuman& figure = *main_;
  const TPoint origin = GetScreenPos();
  figure.ScreenX = origin.X + Width / 2 - 2;
  figure.ScreenY = origin.Y + Height - 8;
  figure.HeldFrame = kNoFrame;
  const uint8_t body = figure.BodyType;
  if (body >= 1 && body <= 4 && LookDrawer) {
    const TBodySets& sets = kBodySets[body - 1];
    // Each body has its own thousand: body 1 starts at 2000, so its head look 3 is picture 2103.
    const int32_t base = 1000 * (body + 1);
    const uint8_t code = figure.GetFacing(kWalkGroup);
    auto draw = [&](std::string_view name, int32_t picture) {
      if (Trole_show* set = RoleShow(name)) LookDrawer(*set, picture, code, kAnimated, 0, figure);
    };
    draw(sets.Body, base + figure.BodyLook);
    bool lookDrawn = false;
    // The look layer belongs under slots 1 and 3, so whichever comes first draws it. The flag
    // keeps later calls from painting it over the equipment.
    auto look = [&] {
      if (lookDrawn) return;
      lookDrawn = true;
      draw(sets.Look, base + 100 + figure.HeadLook);
    };
    const uint8_t kind = FItem != nullptr && figure.Equip[2].ItemId != 0
                             ? FItem->GetKind(figure.Equip[2].ItemId)
                             : 0;
    for (uint8_t slot : LayerOrder(body, kind)) {
      const int32_t p = ItemPicture(figure.Equip[slot].ItemId, body);
      if (p == kNoLayer) continue;
      switch (slot) {
        case 1:
          look();
          // Picture 2240 leaves 240, which is not below 233, so it comes from the second set.
          draw(p % 1000 >= kSecondSlot1Set ? sets.Slot1High : sets.Slot1, p);
          break;
        case 2:
          draw(sets.Slot2, p);
          break;
        case 4:
          draw(sets.Slot4, p);
          break;
        case 5:
          draw(sets.Slot5, p);
          break;
        case 3:
          // Slot 3 draws the picture one below the item's number, 2000 for 2001; a number at or
          // below the base draws nothing.
          if (p > base) {
            look();
            draw(sets.Slot3, p - 1);
          }
          break;
        default:
          break;
      }
    }
    look();
  }
  if (PortraitFlag != 0) DrawHumanLook(*second_);
}
