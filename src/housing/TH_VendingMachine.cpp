/*
 * Shows what one vending machine sells as five rows and turns a click on a row into a purchase or
 * a request to stop selling. Each Draw rebuilds the rows through PlaceGoods, which goes from
 * UtensilNumber to a sprite slot, to that slot's link for the place, and on to the shared
 * VendingGoods table, so UtensilNumber must be set first. A visitor's click leads to the buy
 * window, the owner's to a timed question whose answer runs StopSelling. That leaves the goods
 * index in UtensilManage.PendingText and sends the message without changing a table itself. The
 * description helpers build the customer text from the item record and the goods' byte block.
 */
#include "housing/TH_VendingMachine.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "housing/HomeState.h"
#include "housing/HomeStores.h"
#include "housing/TH_StallItemInFurForm.h"
#include "housing/UtensilManage.h"
#include "hud/Se_PopInfoForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "platform/clock.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "trade/StallParts.h"
#include "trade/TH_UtensilStallForm.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

TTH_VendingmachineForm* TH_VendingmachineForm = nullptr;

namespace {

constexpr uint8_t kStopSellingSub = 25;
constexpr int32_t kStopQuestionMs = 5000;
// An effect slot with this code is left out of the text and does not count as raised for the inlay
// bonus.
constexpr uint16_t kNoEffect = 250;
constexpr uint16_t kShotResistance = 100;
constexpr uint8_t kInlayCategory = 52;
constexpr uint8_t kSealKind = 145;
constexpr size_t kDescriptionBytes = 66;
constexpr int32_t kVendingWidth = 408;
constexpr int32_t kVendingHeight = 425;

bool VendingWearable(const TItemRecord& r) {
  return r.EquipSlot >= 1 && r.EquipSlot <= 5;
}

// The sign is written by hand and the negative value negated, so -5 gives ":-5" and 0 gives ":+0".
std::string SignedChange(int64_t d) {
  return d >= 0 ? ":+" + std::to_string(d) : ":-" + std::to_string(-d);
}

// The effects of `record` as the goods carry them: the adjustment nibbles, the refine bonus
// (wearables with a refine level) and the inlay bonus (wearables whose inlay is of the inlay
// category).
std::string EffectsText(const TFItem& items, const TItemRecord& record, const TStallGoods& g) {
  const std::array<uint16_t, 2> codes{record.Effect1, record.Effect2};
  const std::array<int64_t, 2> values{static_cast<int32_t>(record.Effect1Value),
                                      static_cast<int32_t>(record.Effect2Value)};
  // One byte carries both adjustments: the upper four bits belong to the first effect, the lower
  // four to the second. For 0x2B the first changes by +2 and the second by -3.
  const uint8_t adjust = GoodsByte(g, kGoodsAdjustByte);
  const std::array<int32_t, 2> nibbles{DecodeAdjustNibble(adjust >> 4),
                                       DecodeAdjustNibble(adjust & 0x0F)};
  // A single raised effect takes double the refine level, while two share it at the plain level:
  // level 3 shows +6 on one effect or +3 on both. A value counts as raised above 100, the neutral
  // point.
  int64_t refine = 0;
  if (const uint8_t level = GoodsByte(g, kGoodsRefineByte); VendingWearable(record) && level > 0) {
    int raised = 0;
    for (size_t k = 0; k < 2; ++k)
      if (IsRefineEffect(codes[k]) && values[k] > 100) ++raised;
    refine = raised == 1 ? 2 * level : raised == 2 ? level : 0;
  }
  // The inlay bonus is split the same way from the inlay item's SubIndex, but here an effect
  // counts whatever its code, as long as it is neither 0 nor kNoEffect.
  int64_t inlay = 0;
  const uint16_t inlayItem = GoodsWord(g, kGoodsInlayByte);
  if (VendingWearable(record) && inlayItem != 0 && items.IndexOfId(inlayItem) != 0 &&
      items.GetCategory(inlayItem) == kInlayCategory) {
    const uint8_t sub = items.Record(items.IndexOfId(inlayItem)).SubIndex;
    int raised = 0;
    for (size_t k = 0; k < 2; ++k)
      if (codes[k] != 0 && codes[k] != kNoEffect && values[k] > 100) ++raised;
    inlay = raised == 1 ? 2 * sub : raised == 2 ? sub : 0;
  }
  std::string text;
  for (size_t k = 0; k < 2; ++k) {
    const int64_t v = values[k];
    if (v == 0 || v == 100 || codes[k] == kNoEffect) continue;
    // Only the growing effects and the shooting resistance are named.
    const std::string_view label = IsRefineEffect(codes[k]) || codes[k] == kShotResistance
                                       ? ItemEffectLabel(codes[k])
                                       : std::string_view{};
    if (!label.empty() && !text.empty()) text += ", ";
    text += label;
    // Values are stored around 100, so 110 with an adjustment of +2 reads ":+12". The inlay and
    // refine bonuses follow as separate numbers and are not added into this one.
    text += SignedChange(v + nibbles[k] - 100);
    if (codes[k] == kShotResistance) text += "%";
    if (v > 100) {
      if (inlay > 0) text += "+" + std::to_string(inlay);
      if (refine > 0) text += "+" + std::to_string(refine);
    }
  }
  return text;
}

// Wear counts upwards and each bound belongs to the worse band: 149 is still the first, 150 the
// second. From 250 on the item is in the last band.
std::string ConditionBand(uint8_t wear) {
  if (wear < 150) return "完好"_b5;
  if (wear < 200) return "堪用"_b5;
  if (wear < 250) return "耗損"_b5;
  return "毀壞"_b5;
}

// The limit is in hours, the two times in days. With limit 48, start 10.0 and now 10.5, 36 hours
// are left, shown as one day and twelve hours.
std::string TimeText(double limit, double start, double now) {
  const double h = limit + (start - now) * 24;
  // A start later than now would give more than the full limit, so the result is capped there.
  const auto whole = static_cast<int64_t>(std::floor(h > limit ? limit : h));
  const int64_t days = whole / 24;
  const int64_t hours = whole % 24;
  std::string text = "(時效:"_b5;
  // Division and remainder round towards zero, so an expired time gives days and hours that are
  // both zero or below. The unrounded h then tells less than an hour left from none.
  if (days <= 0 && hours <= 0)
    return text + (h > 0 ? std::string("1小時內"_b5) : std::string("已損壞"_b5)) + ")";
  if (days > 0) text += std::to_string(days) + "天"_b5;
  if (hours > 0) text += std::to_string(hours) + "小時"_b5;
  return text + ")";
}

}  // namespace

// The shift moves the four bits into the upper half of the byte, where DecodeSignedNibble takes
// them, and the cast drops whatever lay above them.
int32_t DecodeAdjustNibble(uint8_t nibble) {
  return DecodeSignedNibble(static_cast<uint8_t>(nibble << 4));
}

std::string VendingDescription(const TStallGoods& g, double now) {
  if (FItem == nullptr || g.GoodsItem == 0 || FItem->IndexOfId(g.GoodsItem) == 0) return {};
  const TFItem& items = *FItem;
  const uint16_t id = g.GoodsItem;
  const TItemRecord record = items.Record(items.IndexOfId(id));
  const uint8_t wear = GoodsByte(g, kGoodsWearByte);
  const bool useCounted = items.HasUseCount(id);
  const uint16_t limit = items.GetTimeLimit(id);
  const uint16_t contents = GoodsContents(g);
  std::string joined;
  const auto add = [&joined](const std::string& part) {
    if (part.empty()) return;
    joined += joined.empty() ? part : " " + part;
  };
  // Puts a part before the text gathered so far. The time left is added after the uses left, so it
  // ends up first when an item has both.
  const auto front = [&joined](const std::string& part) {
    joined = joined.empty() ? part : part + " " + joined;
  };
  // 1: the effects.
  if (const int bottle = items.GetRefillBottleKind(id); bottle == 1 || bottle == 2) {
    const int64_t v = static_cast<int32_t>(record.Effect1Value);
    const int64_t used = GoodsLong(g, kGoodsUsedAmount);
    add((bottle == 1 ? "Hp: " : "Sp: ") + std::to_string(v - used - 100) + "/" +
        std::to_string(v - 100));
  } else {
    add(EffectsText(items, record, g));
  }
  // 3: the level needed.
  if (record.Level != 0) add("限等"_b5 + std::to_string(record.Level));
  // 4: uses left, in front.
  if (useCounted && record.UseCount != 0) {
    // Full wear is 250, so each use costs 250 / UseCount. With 10 uses and a wear of 60, 190 / 25
    // = 7.6 is rounded up to 8 uses left. The zero check above keeps this division valid.
    const double per = 250.0 / record.UseCount;
    front("(次數:"_b5 + std::to_string(static_cast<int64_t>(std::ceil((250 - wear) / per))) +
          "次"_b5 + ")");
  }
  // 5 with 9: the condition, after the contents of a container; 6: the inlay.
  if ((VendingWearable(record) && !useCounted) || contents != 0) {
    std::string condition = "狀況:"_b5 + ConditionBand(wear);
    if (contents != 0 && items.IndexOfId(contents) != 0) {
      std::string shown = "內容:"_b5 + items.GetName(contents);
      if (const uint8_t refine = GoodsByte(g, kGoodsRefineByte); refine > 0)
        shown += "+" + std::to_string(refine);
      // The effects come from the contents' own record, but the refine, adjustment and inlay bytes
      // are still those of the container's goods block.
      const std::string effects = EffectsText(items, items.Record(items.IndexOfId(contents)), g);
      if (!effects.empty()) shown += " " + effects;
      condition = shown + " " + condition;
    }
    add(condition);
    if (VendingWearable(record) && !useCounted) {
      const uint16_t inlay = GoodsWord(g, kGoodsInlayByte);
      if (inlay != 0 && items.IndexOfId(inlay) != 0 && items.IsInlayItem(inlay))
        add("鑲入"_b5 + ":" + items.GetName(inlay));
    }
  }
  // 7: the time left, in front.
  if (limit != 0) {
    // Positions count from 1, so the eight bytes of the double start at offset 27 and the block
    // must hold at least 35. The copy avoids reading a double from an unaligned address; a shorter
    // block leaves the start at 0.
    double start = 0;
    if (g.Block.size() >= static_cast<size_t>(kGoodsStartTime + 7))
      std::memcpy(&start, g.Block.data() + kGoodsStartTime - 1, sizeof start);
    front(TimeText(limit, start, now));
  }
  // 8: the seal resistance.
  if (record.Kind == kSealKind)
    add("(抗封印效果:"_b5 + std::to_string(static_cast<int32_t>(record.Effect1Value) - 100) + "%)");
  // 10: the description of kind-138 equipment and of used-up or timed items.
  const std::string description(CutBig5(record.Description, kDescriptionBytes));
  if (items.IsKind138Equipment(id) != 0 || useCounted || limit != 0) add(description);
  const uint8_t category = record.Category;
  // These categories show the plain description even when other parts were gathered, and so does
  // an item for which nothing was gathered.
  if (joined.empty() || (category >= 20 && category <= 22) || category == 37 || category == 38)
    return description;
  return joined;
}

// --- the window ----------------------------------------------------------------------------

TTH_VendingmachineForm::TTH_VendingmachineForm() {
  Name = "TTH_VendingmachineForm";
  SetVisible(false);
  SetPicture("Form_Vendingmachine_1", (800 - kVendingWidth) / 2, (600 - kVendingHeight) / 2,
             kVendingWidth, kVendingHeight, true, 0, 0, kVendingWidth, kVendingHeight);
  Width = kVendingWidth;
  Height = kVendingHeight;
  // Cells are indexed by place from 1, leaving entry 0 null. They stay hidden because Draw paints
  // the icons itself; their tops run 80, 140, 200, 260, 320.
  for (int place = 1; place <= kPlaces; ++place) {
    auto* cell = MakeItemCell<TStallUtensil>(*this, "VendingGoods", 20,
                                             kRowTop + kRowPitch * (place - 1), place);
    cell->SetVisible(false);
    Cells[static_cast<size_t>(place)] = cell;
  }
  MakePictureButton(*this, "Btn_Close_S_1", 378, 8, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_1", 176, 392, 56, 20, [this] { Hide(); });
}

// Looks the goods up afresh on each call, so a removed machine, a number now held by other
// furniture or an emptied place gives null. The pointer leads into the shared table, so use it at
// once and don't keep it.
TStallGoods* TTH_VendingmachineForm::PlaceGoods(int place) const {
  if (place < 1 || place > kPlaces) return nullptr;
  TUtensilManage& m = UtensilManage;
  const uint16_t slot = m.FindByNumber(UtensilNumber);
  if (slot == 0 || m.Items == nullptr ||
      !m.Items->IsVendingMachineUtensil(static_cast<uint16_t>(m.Utensils[slot].ItemId)))
    return nullptr;
  const uint8_t link = m.Utensils[slot].Links[static_cast<size_t>(place)];
  if (link < 1 || link >= m.VendingGoods.size() || m.VendingGoods[link].GoodsItem == 0)
    return nullptr;
  return &m.VendingGoods[link];
}

// A number that leads to no vending machine also gives false, since its first place has no goods.
bool TTH_VendingmachineForm::AllPlacesTaken() const {
  for (int place = 1; place <= kPlaces; ++place)
    if (PlaceGoods(place) == nullptr) return false;
  return true;
}

void TTH_VendingmachineForm::RebuildRows() {
  // Starting from blank rows keeps the text of sold goods from staying behind. Rows count from 0,
  // places and cells from 1.
  Rows.assign(kPlaces, TTH_VendingItem{});
  const double now = UtensilManage.Clock != nullptr ? UtensilManage.Clock->Now() : 0;
  for (int place = 1; place <= kPlaces; ++place) {
    TTH_VendingItem& row = Rows[static_cast<size_t>(place - 1)];
    TStallUtensil& cell = *Cells[static_cast<size_t>(place)];
    const TStallGoods* g = PlaceGoods(place);
    if (g == nullptr) {
      cell.ItemId = 0;
      cell.PicIndex = -1;
      continue;
    }
    cell.ItemId = g->GoodsItem;
    row.ItemId = g->GoodsItem;
    row.Count = g->GoodsCount;
    row.Icon = FItem != nullptr ? FItem->GetIconIndex(g->GoodsItem) : -1;
    row.Title = GoodsTitle(*g);
    row.Description = VendingDescription(*g, now);
    row.Price = g->Price;
    row.PriceColour = PriceColour(g->Price);
  }
}

void TTH_VendingmachineForm::Draw() {
  if (g_Player == nullptr || !IsHomeScene(g_Player->SceneId) || !OnHouseFloor()) return Hide();
  // The rows are rebuilt before the base class draws, and their text goes on afterwards so that it
  // lies over the window picture.
  RebuildRows();
  TSe_FixedForm::Draw();
  if (UIDisplay.BackSurface == nullptr) return;
  for (size_t r = 0; r < Rows.size(); ++r) {
    const TTH_VendingItem& row = Rows[r];
    if (row.ItemId == 0) continue;
    const int32_t x = Left + 20;
    const int32_t y = Top + kRowTop + kRowPitch * static_cast<int32_t>(r);
    if (row.Icon >= 0 && CachePicDB != nullptr) CachePicDB->DrawPic(row.Icon, x, y, true);
    TTextStyle style;
    style.Foreground = 0x0841;
    style.WrapWidth = 72;
    DrawText(*UIDisplay.BackSurface, x + 35, y, row.Title, style);
    style.WrapWidth = 179;
    DrawText(*UIDisplay.BackSurface, x + 110, y + 3, row.Description, style);
    style.WrapWidth = 61;
    style.Foreground = row.PriceColour;
    DrawText(*UIDisplay.BackSurface, x + 292, y, std::to_string(row.Price), style);
  }
}

void TTH_VendingmachineForm::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedForm::MouseUp(Shift, X, Y);
  // Y is relative to the window. Y = 205 gives 125, which is row 2; Y = 198 gives 118, which is 58
  // into row 1 and falls in the gap below its 56 pixels. Negative values must go first, as -10 /
  // 60 would round to row 0.
  const int32_t y = Y - kRowTop;
  if (y < 0 || y % kRowPitch >= kRowHeight) return;
  const int row = y / kRowPitch;
  if (row >= kPlaces) return;
  if (UtensilManage.InOwnHome()) {
    AskStopSelling(row);
  } else {
    BuyRow(row);
  }
}

void TTH_VendingmachineForm::BuyRow(int row) {
  if (UtensilManage.InOwnHome() || TH_BuyitemFOrm == nullptr) return;
  const TStallGoods* g = PlaceGoods(row + 1);
  if (g == nullptr) return;
  TH_BuyitemFOrm->OpenFor(*g, TTH_BuyitemFOrm::kVendingMode);
  // Written after OpenFor, so this machine's number is the one that stands.
  TH_BuyitemFOrm->UtensilNumber = UtensilNumber;
}

void TTH_VendingmachineForm::AskStopSelling(int row) {
  if (!UtensilManage.InOwnHome() || PlaceGoods(row + 1) == nullptr) return;
  // The answer comes later and carries no row, so the place is remembered before the question
  // opens.
  SelectedPlace = static_cast<uint8_t>(row + 1);
  if (UtensilTalkMsgForm == nullptr) return;
  UtensilTalkMsgForm->ShowTimedQuestion(
      "是否要停止販售這項物品？"_b5, kStopQuestionMs, false, false, [this] { StopSelling(); },
      [this] { NoAction(); }, {});
}

void TTH_VendingmachineForm::StopSelling() {
  // The place is looked up again because it may have been emptied while the question was open;
  // then nothing is sent.
  const TStallGoods* g = PlaceGoods(SelectedPlace);
  if (g == nullptr) return;
  TMessageWriter w;
  w.Word(static_cast<uint16_t>(g->GoodsIndex));
  // The payload has to be in PendingText before SedMessage, whose arguments carry only the message
  // codes.
  UtensilManage.PendingText = w.Take();
  if (FConnect != nullptr) FConnect->SedMessage(kHomeMajor, kStopSellingSub, 0);
}
