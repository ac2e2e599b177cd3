#pragma once
// The items a home shows on its utensils: the goods on selling utensils (hovered, labelled with
// their price, withdrawn by the owner's right click) and the exhibit of the display platform,
// with the training machine's bouncing bars. Their content is the utensil manager's goods
// tables; these objects place, hit-test and draw them.
#include <cstdint>
#include <string>

#include "graphics/draw_target.h"
#include "hud/Se_PopInfoForm.h"
#include "items/se_ItemObject.h"
#include "support/geometry.h"

struct TStallGoods;
class TGdUtensil;

class TStallInFurItem : public TSe_itemObject {
 public:
  TStallInFurItem() = default;
  // `showcase`: one of the four goods of a kind-3 utensil; else the stall goods `index`.
  TStallInFurItem(int index, bool showcase) : GoodsIndex(index), Showcase(showcase) {}

  TStallGoods& Goods() const;
  // Placed over its map point (centred, 15 down) and hit-tested; nothing unless shown.
  void Render(TSe_HInputDevice& Input) override;
  // The owner's click on kind-1 goods does nothing (the stall-case and buy windows come later).
  void Click() override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  // The press lifts the goods into the drag item (the utensil manager's drop handler takes the
  // release); the goods hide until the drag is over.
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  // A scene sprite: the router hands it the press, and its hiding for the drag does not end
  // the drag.
  bool IsGroundPressTarget() const override { return true; }
  // In the own home, for goods not on a kind-3 utensil: the timed stop-selling question.
  void RightMouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  // Only for goods of a kind-1 utensil: 62/22 with the goods index.
  void StopSelling();
  void DrawInScene(int32_t viewX, int32_t viewY, const TDrawTarget& target);
  // The hover label: the name (with its refine level) and count, "售價" and the price in its
  // colour.
  // While hovered the item pop-up describes them too.
  void DrawGoodsLabel(int32_t viewX, int32_t viewY, const TDrawTarget& target);
  std::string LabelLine() const;
  // What the item pop-up shows of the goods: their block's fields, placed at their picture.
  TPopIcon PopFields() const;
  // Whether the drag item holds these goods now.
  bool BeingDragged() const;

  int GoodsIndex = 0;
  bool Showcase = false;
  uint8_t GoodsShown = 1;
  int32_t GoodsX = 0;
  int32_t GoodsY = 0;
};

// The stall goods items 1..50 and the showcase items 1..4 (made once, kept for the program's
// life).
TStallInFurItem& StallGoodsItem(int index);
TStallInFurItem& ShowcaseGoodsItem(int index);

class TExhibitFurItem : public TSe_itemObject {
 public:
  void Render(TSe_HInputDevice& Input) override;
  // The display platform's exhibit, or the training machine's bars (while its owner uses it,
  // the bars step every 5 ms).
  void DrawOn(uint16_t utensilNumber, const TDrawTarget& target);
  // The progress frame centred on (x, y) and its fill cut to `percent`.
  void DrawProgress(int32_t x, int32_t y, int32_t percent, const TDrawTarget& target);
  // One step of the bars when 5 ms have passed since the last.
  void StepBars(uint32_t now);

  uint8_t ExhibitKind = 1;  // 1 display platform, 2 training machine
  int32_t ExhibitX = 0;
  int32_t ExhibitY = 0;
  int32_t BarOffset = 0;
  uint8_t BarFalling = 0;
  uint32_t LastStepTime = 0;
};

TExhibitFurItem& ExhibitItem();

// The goods lying on a utensil take the mouse before it (unless `taken`, which clears their
// hover): answers whether one of them took it.
bool TrackUtensilGoods(const TGdUtensil& utensil, TSe_HInputDevice& input, bool taken);
// The goods and the exhibit of a utensil, drawn after it; the hovered goods' labels.
void DrawUtensilGoods(const TGdUtensil& utensil, int32_t viewX, int32_t viewY,
                      const TDrawTarget& target);
void DrawGoodsLabels(int32_t viewX, int32_t viewY, const TDrawTarget& target);

// The drawing offset of an exhibited item.
TPoint ExhibitOffset(uint16_t itemId);
// Where the exhibit of a picture of w x h is drawn for the utensil's screen point.
TPoint ExhibitPlace(uint16_t itemId, int32_t x, int32_t y, int32_t w, int32_t h);
