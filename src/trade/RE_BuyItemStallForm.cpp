/*
 * Turns the server's 23/33 message into stall rows with ready-made texts, lets the buyer move
 * units from rows into five cells, and builds the purchase sent back under the same number. A unit
 * counts either in its row's Count or in its cell's Count, so selecting and returning must change
 * both. Rows and RowTexts run in parallel, and each cell names its row by index, so all three are
 * reset together when the window is shown. Buy fills Request before it asks the connection to
 * send, because the registered builder reads the body from there.
 */
#include "trade/RE_BuyItemStallForm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/FigureMessageNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_PopInfoForm.h"
#include "items/AC_Item.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "items/DZ_ThingManage.h"
#include "items/RE_ItemGrid.h"
#include "items/RE_ItemGridForm.h"
#include "net/DZ_Connect.h"
#include "platform/display.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "shell/HandlerNeeds.h"
#include "support/ByteStream.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "trade/CY_Trade.h"
#include "trade/StallParts.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_RowRecord.h"
#include "ui/se_ScrollButton.h"
#include "ui/ui_display.h"

// Null while no window exists. The builder, the handler and the hooks below look it up on each
// call, so the window may come and go after they are installed.
TRe_BuyItemStallForm* Re_BuyItemStallForm = nullptr;

namespace {

constexpr uint8_t kBuyMajor = 23;
constexpr uint8_t kBuySub = 33;
constexpr int32_t kOneUnitPrice = 99999998;  // above it a good is bought one unit at a time
constexpr uint8_t kCountCursorA = 12;
constexpr uint8_t kCountCursorB = 20;
constexpr int32_t kRowHeight = 56;
// The goods list's box and its columns' widths in bytes of 12-pixel text.
constexpr int32_t kListLeft = 26;
constexpr int32_t kListTop = 82;
constexpr int32_t kListWidth = 353;
// 292 pixels hold five whole 56-pixel rows (280) and leave a strip of 12 that belongs to no row.
constexpr int32_t kListHeight = 292;
constexpr int32_t kLineHeight = 14;
constexpr uint32_t kRowHighlight = 16105353;
constexpr uint8_t kHoverAlpha = 100;
constexpr uint8_t kSelectedAlpha = 200;
// At 6 pixels a byte, 12 bytes take 72 pixels: a name starting at x + 35 ends at 107, before the
// description at 110. The description's 29 bytes take 174 and end at 284, before the price at 292.
constexpr size_t kNameBytesPerLine = 12;
constexpr size_t kDescriptionBytesPerLine = 29;
// The goods list's scroll bar beside the list.
constexpr int32_t kBarWidth = 17;

}  // namespace

// The reads follow the wire order and add up to the 39 bytes of kStallGoodBytes. Moving, adding or
// dropping one shifts every later field, and the constant has to change with the size.
TStallGood ReadStallGood(TMessageView& m) {
  TStallGood g;
  TItemAttributes& a = g.Attributes;
  g.SlotKey = m.ReadByte();
  g.ItemId = m.ReadWord();
  g.Count = m.ReadByte();
  a.Condition = m.ReadByte();
  g.Price = m.ReadLong();
  a.Attr2 = m.ReadByte();
  a.Attr3 = m.ReadByte();
  a.Attr8 = m.ReadWord();
  a.StartTime = m.ReadDouble();
  a.ForgeLevel = m.ReadByte();
  a.Attr11 = m.ReadByte();
  a.LookItemId = m.ReadWord();
  a.SaddleLevel = m.ReadByte();
  a.Attr14 = m.ReadByte();
  g.Check = m.ReadLong();
  a.Attr15 = m.ReadWord();
  a.Attr6 = static_cast<uint32_t>(m.ReadLong());
  a.Attr7 = m.ReadWord();
  return g;
}

namespace {

constexpr uint16_t kNoEffect = 250;
constexpr uint16_t kShotResistance = 100;
constexpr uint8_t kInlayCategory = 52;
constexpr uint8_t kSealKind = 145;
constexpr size_t kDescriptionBytes = 66;

// The refine bonus A and the inlay bonus J the effects of a good carry.
struct TStallBonuses {
  int64_t Refine = 0;
  int64_t Inlay = 0;
};

std::array<uint16_t, 2> EffectCodes(const TItemRecord& r) {
  return {r.Effect1, r.Effect2};
}

// The stored values are read as signed 32-bit numbers and widened, so later sums with nibbles
// cannot overflow. A value of 100 is neutral: StatLine shows the distance from it.
std::array<int64_t, 2> EffectValues(const TItemRecord& r) {
  return {static_cast<int32_t>(r.Effect1Value), static_cast<int32_t>(r.Effect2Value)};
}

// Index 0 stands for an item the table does not hold, so neither id 0 nor an unknown id passes.
bool Known(const TFItem& items, uint16_t id) {
  return id != 0 && items.IndexOfId(id) != 0;
}

// Works out the two extra numbers that StatLine writes behind each shown value above 100. Refill
// bottles get none. The caller must have checked that the good's id is known.
TStallBonuses BonusesOf(const TFItem& items, const TStallGood& good) {
  TStallBonuses b;
  const uint16_t id = good.ItemId;
  if (items.GetRefillBottleKind(id) != 0) return b;
  const TItemRecord record = items.Record(items.IndexOfId(id));
  const auto codes = EffectCodes(record);
  const auto values = EffectValues(record);
  const uint8_t slot = items.GetEquipSlot(id);
  const uint8_t refine = good.Attributes.ForgeLevel;
  // A refine level counts double when a single refine effect is raised and once when both are:
  // level 3 gives 6 for one effect, or 3 for each of two. With none raised it gives nothing.
  if (slot >= 1 && slot <= 5 && refine > 0) {
    int raised = 0;
    for (size_t k = 0; k < 2; ++k) raised += IsRefineEffect(codes[k]) && values[k] > 100 ? 1 : 0;
    b.Refine = raised == 1 ? 2 * refine : raised == 2 ? refine : 0;
  }
  const uint16_t inlay = good.Attributes.Attr8;
  // Attr8 holds the id of the inlaid item. It must be known, be an inlay item and belong to the
  // one category that carries a bonus; other inlays are still named in the description but add no
  // number here.
  if (items.IsEquipment(id) && Known(items, inlay) && items.IsInlayItem(inlay) &&
      items.GetCategory(inlay) == kInlayCategory) {
    int raised = 0;
    // Unlike the refine count above, this one accepts other effect codes too, leaving out just 0
    // and the no-effect code.
    for (size_t k = 0; k < 2; ++k)
      raised += codes[k] != 0 && codes[k] != kNoEffect && values[k] > 100 ? 1 : 0;
    const int64_t worth = items.Record(items.IndexOfId(inlay)).SubIndex;
    b.Inlay = raised == 1 ? 2 * worth : raised == 2 ? worth : 0;
  }
  return b;
}

// Codes outside this set give an empty name. StatLine still writes their value, but puts no comma
// before it.
std::string_view StatName(uint16_t code) {
  return IsRefineEffect(code) || code == 64 || code == kShotResistance ? ItemEffectLabel(code)
                                                                       : std::string_view{};
}

// The stat line of `record` with the good's modifier nibbles and bonuses.
std::string StatLine(const TItemRecord& record, uint8_t modifier, const TStallBonuses& b) {
  const auto codes = EffectCodes(record);
  const auto values = EffectValues(record);
  // The high nibble belongs to the first effect and the low one to the second. The low nibble is
  // shifted up so that it sits where the decoder finds the first: 0x31 is passed as 0x31 and then
  // as 0x10.
  const std::array<int32_t, 2> nibbles{DecodeSignedNibble(modifier),
                                       DecodeSignedNibble(static_cast<uint8_t>(modifier << 4))};
  std::string line;
  for (size_t k = 0; k < 2; ++k) {
    // A neutral or zero base value is left out even if its nibble is not zero.
    if (codes[k] == kNoEffect || values[k] == 0 || values[k] == 100) continue;
    const std::string_view name = StatName(codes[k]);
    if (k == 1 && !line.empty() && !name.empty()) line += ", ";
    line += name;
    // A value of 115 with a nibble of 2 gives ":+17", and 90 with a nibble of 0 gives ":-10". The
    // sign is written by hand so that the colon and the sign stay together.
    const int64_t change = values[k] + nibbles[k] - 100;
    line += change >= 0 ? ":+" + std::to_string(change) : ":-" + std::to_string(-change);
    if (codes[k] == kShotResistance) line += "%";
    // Bonuses are appended as numbers of their own and not summed: 115 with inlay 4 and refine 6
    // reads ":+15+4+6". Lowered values get none.
    if (values[k] >= 101) {
      if (b.Inlay != 0) line += "+" + std::to_string(b.Inlay);
      if (b.Refine > 0) line += "+" + std::to_string(b.Refine);
    }
  }
  return line;
}

// The byte is judged as a signed number, so wear starts in its upper half: 150 to 199 is the first
// stage, 200 to 249 the second and 250 to 255 the last. Zero is intact. What remains, 1 to 127 and
// 128 to 149, falls through to the used-state test.
std::string ConditionText(uint16_t id, uint8_t conditionByte) {
  const auto condition = static_cast<int8_t>(conditionByte);
  const bool usedA = ThingManage != nullptr && ThingManage->IsUsedStateA(id);
  const bool usedB = ThingManage != nullptr && ThingManage->IsUsedStateB(id);
  std::string text = "狀況:"_b5;
  if (condition == 0) return text + "完好"_b5;
  if (condition >= -106 && condition <= -57) return text + "堪用"_b5;
  if (condition >= -56 && condition <= -7) return text + "耗損"_b5;
  if (condition >= -6 && condition <= -1) return text + "毀壞"_b5;
  // Exactly 100 counts as used in either state, other remaining values just in state B.
  const bool used = condition == 100 ? usedA || usedB : usedB;
  return text + (used ? std::string(" 己使用"_b5) : std::string("完好"_b5));
}

// `limit` is in hours while `start` and `now` are in days, hence the factor 24. A limit of 72
// begun one and a half days ago leaves 72 - 36 = 36 hours, shown as 1 day and 12 hours.
std::string TimeLeftText(uint16_t limit, double start, double now) {
  // The start comes from the seller's bytes: a date-time that is no number counts as run out,
  // and a far one is held within what the day count can hold.
  double hours = limit + (start - now) * 24;
  if (!std::isfinite(hours)) hours = 0;
  // The clamp has to come before the cast below, since converting a double outside the integer's
  // range is undefined.
  hours = std::clamp(hours, -1e12, 1e12);
  // Rounding goes down, so half an hour left becomes 0 and half an hour overdue becomes -1. The
  // unrounded `hours` later tells "under an hour" from "run out".
  const auto whole = static_cast<int64_t>(std::floor(hours));
  int64_t days = whole / 24;
  int64_t rest = whole % 24;
  // A start still in the future would show more than the whole limit. With a limit of 72 and a
  // start one day ahead the sum is 96 hours, and the text is held at 3 days.
  if (days > 0 && start > now) {
    days = limit / 24;
    rest = limit % 24;
  }
  std::string text = "(時效:"_b5;
  // Integer division truncates toward zero, so an overdue count makes neither part positive and
  // ends here.
  if (days <= 0 && rest <= 0)
    return text + (hours > 0 ? std::string("1小時內"_b5) : std::string("已損壞"_b5)) + ")";
  if (days > 0) text += std::to_string(days) + "天"_b5;
  if (rest > 0) text += std::to_string(rest) + "小時"_b5;
  return text + ")";
}

}  // namespace

std::string StallGoodName(const TFItem& items, const TStallGood& good) {
  const uint16_t id = good.ItemId;
  if (!Known(items, id)) return {};
  std::string name = items.GetName(id);
  // Bottles keep their plain name, whatever level bytes the good carries.
  if (items.GetRefillBottleKind(id) != 0) return name;
  const uint8_t slot = items.GetEquipSlot(id);
  // The equip slot decides which level is the mark: ForgeLevel for slots 1 to 5, SaddleLevel for a
  // saddle in slot 6. The other level byte is ignored.
  if (slot >= 1 && slot <= 5 && good.Attributes.ForgeLevel > 0)
    return name + "+" + std::to_string(good.Attributes.ForgeLevel);
  if (slot == 6 && TFItem::GetSaddleKind(id) != 0 && good.Attributes.SaddleLevel > 0)
    return name + "+" + std::to_string(good.Attributes.SaddleLevel);
  return name;
}

// Builds the parts in a fixed order, some appended and some put in front, so moving a step changes
// the text. The joined result is not cut here; RevStallGoods cuts it for the row.
std::string StallGoodDescription(const TFItem& items, const TStallGood& good, double now) {
  const uint16_t id = good.ItemId;
  if (!Known(items, id)) return {};
  const TItemAttributes& a = good.Attributes;
  const TItemRecord record = items.Record(items.IndexOfId(id));
  const TStallBonuses bonuses = BonusesOf(items, good);
  const bool useCounted = items.HasUseCount(id);
  const uint16_t limit = items.GetTimeLimit(id);
  const bool equipment = items.IsEquipment(id);
  const int slot9 = items.GetSlot9ItemKind(id);
  // Attr15 is taken as the id of a contained item just for these two kinds. Elsewhere it stays 0,
  // which Known rejects, so no content is shown.
  const uint16_t content = (slot9 == 2 || slot9 == 3) ? a.Attr15 : 0;
  std::string joined;
  // Empty parts are dropped here, so callers may pass them and no double spaces appear.
  const auto add = [&joined](const std::string& part) {
    if (!part.empty()) joined = joined.empty() ? part : joined + " " + part;
  };
  // The latest part put in front stands first: the time left, added after the uses left, comes
  // before it.
  const auto front = [&joined](const std::string& part) {
    if (!part.empty()) joined = joined.empty() ? part : part + " " + joined;
  };
  // 1 (2 is always empty): the stats, or what a refill bottle still holds.
  if (const int bottle = items.GetRefillBottleKind(id); bottle == 1 || bottle == 2) {
    // The capacity is the effect value less the neutral 100, and Attr6 is the amount already
    // drawn. A value of 1100 with 300 drawn reads 700/1000. The 64-bit type keeps the subtraction
    // from wrapping.
    const int64_t capacity = static_cast<int32_t>(record.Effect1Value) - 100;
    add((bottle == 1 ? "Hp: " : "Sp: ") + std::to_string(capacity - a.Attr6) + "/" +
        std::to_string(capacity));
  } else {
    add(StatLine(record, a.Attr11, bonuses));
  }
  // 3: the level limit.
  if (record.Level != 0) add("限等"_b5 + std::to_string(record.Level));
  // 4: the uses left, in front (an item without a use count has none to count).
  if (useCounted && record.UseCount != 0) {
    // Condition climbs toward 250 as uses are spent, each use being worth 250 / UseCount. With 10
    // uses one is worth 25, so a condition of 60 leaves 190 / 25 = 7.6, rounded up to 8. The test
    // for a zero UseCount guards this division.
    const double per = 250.0 / record.UseCount;
    front("(次數: "_b5 +
          std::to_string(static_cast<int64_t>(std::ceil((250 - a.Condition) / per))) + "次"_b5 +
          ")");
  }
  // 5 with 9: the condition, a container's content in front of it.
  if ((equipment && !useCounted) || content != 0) {
    std::string condition = ConditionText(id, a.Condition);
    if (Known(items, content)) {
      std::string shown = "內容:"_b5 + items.GetName(content);
      // For a container the good's level and modifier bytes are shown as those of the content. Its
      // stats are written without refine or inlay bonuses.
      if (a.ForgeLevel != 0) shown += "+" + std::to_string(a.ForgeLevel);
      const std::string stats =
          StatLine(items.Record(items.IndexOfId(content)), a.Attr11, TStallBonuses{});
      if (!stats.empty()) shown += " " + stats;
      condition = shown + " " + condition;
    }
    add(condition);
  }
  // 6: the inlay.
  if (equipment && Known(items, a.Attr8) && items.IsInlayItem(a.Attr8))
    add("鑲入"_b5 + ":" + items.GetName(a.Attr8));
  // 7: the time left, in front.
  if (limit != 0) front(TimeLeftText(limit, a.StartTime, now));
  // 8: the seal resistance.
  if (record.Kind == kSealKind)
    add("(抗封印效果:"_b5 + std::to_string(static_cast<int32_t>(record.Effect1Value) - 100) + "%)");
  // 10: the item's own text.
  const std::string own(CutBig5(record.Description, kDescriptionBytes));
  // The item's own text is added behind the computed parts just for these items; other items with
  // computed parts go without it.
  if (items.IsKind138Equipment(id) != 0 || useCounted || limit != 0) add(own);
  const uint8_t category = record.Category;
  // These categories show their own text alone and discard what was joined. The same text fills in
  // when no part was produced.
  if (joined.empty() || (category >= 20 && category <= 22) || category == 37 || category == 38)
    return own;
  return joined;
}

namespace {

// The goods list: the toolkit's row list, whose slots the window draws with its own rows. A
// press in it arms the row click.
class TStallGoodsList : public TRe_ImgListItem {
 public:
  explicit TStallGoodsList(TRe_BuyItemStallForm& form) : form_(form) {}
  void Draw() override {
    const TPoint pos = GetScreenPos();
    // Slots count from the scrolled top row. Rows are contiguous, so the first slot past their end
    // finishes the loop.
    for (int32_t slot = 0; slot < VisibleRows; ++slot) {
      const int64_t row = int64_t{TopIndex} + slot;
      if (row < 0 || row >= static_cast<int64_t>(form_.Rows.size())) break;
      form_.DrawRow(static_cast<size_t>(row), pos.X, pos.Y + slot * RowHeight);
    }
    // Names TSe_GrBasic directly, passing over TRe_ImgListItem's drawing, because the list's own
    // rows are blank placeholders and the form has just drawn the real ones.
    TSe_GrBasic::Draw();
  }
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override {
    // A press below the last row does not arm the click. Once set, the flag stays until ListClick
    // takes a row or Show resets the window.
    if (form_.RowAt(X, Y) >= 0) form_.ListPressed = true;
    TRe_ImgListItem::MouseDown(Shift, X, Y);
  }
  void Click() override {
    // While a modal window blocks this one, the click is dropped.
    if (!IsBlockedByModal()) form_.ListClick();
  }

 private:
  TRe_BuyItemStallForm& form_;
};

}  // namespace

TRe_BuyItemStallForm::TRe_BuyItemStallForm() {
  Name = "TRe_BuyItemStallForm";
  SetVisible(false);
  SetPicture("Form_BuyItemStall_1", (platform::kFrameWidth - kWidth) / 2,
             (platform::kFrameHeight - kHeight) / 2, kWidth, kHeight, false, 0, 0, 0, 0);
  // Cells are numbered from 1 and index 0 of both arrays stays unused. ChosenCells[0] is null, so
  // loops over the cells must start at 1. They stand 34 pixels apart, from x 119 to 255.
  for (int n = 1; n <= kChosen; ++n) {
    auto* cell = TSe_GrBasic::Create<TRe_SelectImage>(*this);
    cell->Name = "ItemStallSelectedItem";
    cell->SetPosition(85 + 34 * n, 402);
    cell->Width = 32;
    cell->Height = 32;
    cell->Tag = n;
    cell->CanDrag = false;
    // A right click gives the cell's units back to their row.
    cell->OnRightMouseUp = [this, n] { ReturnUnits(n); };
    ChosenCells[static_cast<size_t>(n)] = cell;
  }
  // The first argument is the parent and the second reaches the list's constructor, which keeps a
  // reference to the form for drawing and clicks.
  auto* list = TSe_GrBasic::Create<TStallGoodsList>(*this, *this);
  list->Name = "GoodsList";
  list->SetRowHeight(kRowHeight);
  list->SetBounds(kListLeft, kListTop, kListWidth, kListHeight);
  GoodsList = list;
  GoodsBar = TSe_GrBasic::Create<TSe_ScrollButton>(*this);
  GoodsBar->SetPicture("Rail_H5", kListLeft + kListWidth + 2, kListTop, kBarWidth, kListHeight,
                       false, 0, 0, 0, 0);
  // The thumb picture holds its three states side by side.
  const int32_t thumb = CachePicIndex("bar_H4");
  if (thumb >= 0 && CachePicDB != nullptr)
    GoodsBar->SetThumbPicture("bar_H4", 0, 0, CachePicDB->GetPicWidth(thumb) / 3,
                              CachePicDB->GetPicHeight(thumb));
  GoodsList->SetScrollBar(GoodsBar);
  MakePictureButton(*this, "Btn_Buy_1", 90, 490, 56, 20, [this] { Buy(); });
  MakePictureButton(*this, "Btn_Close_1", 260, 490, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_s_1", 384, 8, 17, 17, [this] { Hide(); });
}

TRe_BuyItemStallForm::~TRe_BuyItemStallForm() {
  // Clears the global just when it points here, so destroying another instance does not unhook the
  // current window.
  if (Re_BuyItemStallForm == this) Re_BuyItemStallForm = nullptr;
}

void TRe_BuyItemStallForm::Show() {
  OwnerId = 0;
  OwnerName.clear();
  Rows.clear();
  RowTexts.clear();
  for (int n = 1; n <= kChosen; ++n) {
    // Units in the cells are dropped and not returned, since their rows have just been cleared. A
    // Row index left behind would point into the next stall's goods.
    Chosen[static_cast<size_t>(n)] = TChosen{};
    EmptyImage(*ChosenCells[static_cast<size_t>(n)]);
  }
  CountRow = -1;
  SelectedRow = -1;
  ListPressed = false;
  Request.clear();
  if (GoodsList != nullptr) GoodsList->Clear();
  TSe_FixedForm::Show();
}

void TRe_BuyItemStallForm::RevStallGoods(int32_t ownerId, int32_t cardDays, int32_t cardPoints,
                                         int32_t cardPrice, uint8_t cardKind,
                                         const std::vector<TStallGood>& goods) {
  // Must come first: Show clears the owner, rows and texts that the lines below fill in.
  Show();
  OwnerId = ownerId;
  // A seller who is not in the scene leaves the name empty, and Draw then omits the title.
  if (const TPlayers* owner = SceneFigureOfId(ownerId)) OwnerName = owner->Name;
  // A price of zero means that the owner offers no card.
  if (cardPrice != 0) {
    TStallGood card;
    card.SlotKey = TRe_ItemStallForm::kCardKey;
    // Any id but 0 marks the row as filled. Later code recognises the card by its SlotKey and does
    // not look this id up in the item table.
    card.ItemId = 0xFFFF;
    card.Count = 1;
    card.Price = cardPrice;
    // The card's name stands where an item's name would.
    card.Attributes.Attr7 = static_cast<uint16_t>(cardDays);
    card.Attributes.Attr15 = static_cast<uint16_t>(cardPoints);
    card.Attributes.Attr2 = cardKind;
    Rows.push_back(card);
  }
  for (const TStallGood& good : goods) {
    // The card counts toward the limit, so with a card at most five goods follow.
    if (static_cast<int>(Rows.size()) >= kRecords) break;
    // A good the item table does not know leaves one empty row and ends the list.
    if (FItem == nullptr || FItem->IndexOfId(good.ItemId) == 0) {
      // The blank row has ItemId 0, which RowClick, SelectUnits and DrawRow all pass over.
      Rows.push_back(TStallGood{});
      break;
    }
    Rows.push_back(good);
  }
  // Read once, so that the time left in each row is measured from the same moment.
  const double now = platform::GetClock().Now();
  for (const TStallGood& row : Rows) {
    // The list holds a slot per record; the window draws what the slot shows.
    if (GoodsList != nullptr) GoodsList->AddRow(" ", "", "");
    // Added before the checks below so that even a blank row gets an entry and RowTexts keeps the
    // same indices as Rows.
    TRowText& text = RowTexts.emplace_back();
    if (row.ItemId == 0) continue;
    if (row.SlotKey == TRe_ItemStallForm::kCardKey) {
      text.Icon = CachePicIndex("Icon_Card");
      text.Name = StallCardName(row.Attributes.Attr2, row.Attributes.Attr7, row.Attributes.Attr15);
      text.Description = text.Name;
      continue;
    }
    // An appearance item replaces the icon if the table knows it; otherwise the good's own icon is
    // used. FItem is not null here, because the loop above stores ordinary goods just when it
    // exists.
    const uint16_t look = row.Attributes.LookItemId;
    text.Icon = FItem->GetIconIndex(look != 0 && FItem->IndexOfId(look) != 0 ? look : row.ItemId);
    text.Name = StallGoodName(*FItem, row);
    text.Description = std::string(CutBig5(StallGoodDescription(*FItem, row, now), 66));
  }
}

// The right and bottom edges are outside the list. With TopIndex 1, a point 60 pixels below the
// top lies in slot 1 and gives row 2. The row found may be a blank one, so callers test ItemId
// themselves.
int TRe_BuyItemStallForm::RowAt(int32_t x, int32_t y) const {
  if (GoodsList == nullptr) return -1;
  const TPoint at = GoodsList->GetScreenPos();
  const TRect list = Bounds(at.X, at.Y, kListWidth, kListHeight);
  if (x < list.Left || x >= list.Right || y < list.Top || y >= list.Bottom) return -1;
  // Only whole slots: the strip below the last one shows no row.
  const int slot = (y - list.Top) / kRowHeight;
  // With five visible rows, a point 285 pixels down gives slot 5 and is refused.
  if (slot >= GoodsList->VisibleRows) return -1;
  const int64_t row = int64_t{GoodsList->TopIndex} + slot;
  return row >= 0 && row < static_cast<int64_t>(Rows.size()) ? static_cast<int>(row) : -1;
}

void TRe_BuyItemStallForm::ListClick() {
  if (!ListPressed || Handler == nullptr) return;
  const TSe_HInputDevice& input = Handler->InputDevice;
  // The row is taken where the mouse is at the click, not where the press went down.
  const int row = RowAt(input.MouseX, input.MouseY);
  if (row < 0) return;
  // Used up here, so one press selects once. A click that hits no row returned earlier and leaves
  // the press armed.
  ListPressed = false;
  SelectedRow = row;
  RowClick(row);
}

void TRe_BuyItemStallForm::RowClick(int row) {
  if (row < 0 || row >= static_cast<int>(Rows.size()) || Rows[static_cast<size_t>(row)].ItemId == 0)
    return;
  const uint8_t cursor = Form1 != nullptr ? Form1->MouseMode : 0;
  if ((cursor == kCountCursorA || cursor == kCountCursorB) && CY_ThrowThingNumMenu != nullptr) {
    // Stored before the count box opens: the box's limit and its answer both come back through
    // hooks that read CountRow.
    CountRow = row;
    CY_ThrowThingNumMenu->OpenStallPurchase();
    return;
  }
  SelectUnits(row, 1);
}

// Moves units from a row into a cell. It refuses a count larger than what is on offer, but the
// cell's limit may still make it take fewer than asked.
void TRe_BuyItemStallForm::SelectUnits(int row, int count) {
  if (row < 0 || row >= static_cast<int>(Rows.size()) || count < 1) return;
  TStallGood& good = Rows[static_cast<size_t>(row)];
  if (good.ItemId == 0 || good.Count < count) return;
  // Expensive goods can still be gathered by repeated single clicks; just a larger count is
  // refused.
  if (good.Price > kOneUnitPrice && count > 1) return;
  int cell = 0;
  // A cell that already holds this row comes before a free one, so a row never fills two cells and
  // at most 50 of its units go into one purchase. With no cell found nothing changes.
  for (int n = 1; n <= kChosen && cell == 0; ++n)
    if (Chosen[static_cast<size_t>(n)].Row == row) cell = n;
  for (int n = 1; n <= kChosen && cell == 0; ++n)
    if (Chosen[static_cast<size_t>(n)].Row < 0) cell = n;
  if (cell == 0) return;
  TChosen& chosen = Chosen[static_cast<size_t>(cell)];
  // A cell holding 48 that is asked for 5 takes 2, and the row loses the same 2, which keeps the
  // sum of both counts unchanged.
  const int taken = std::min(kCellLimit - chosen.Count, count);
  if (taken <= 0) return;
  chosen.Row = row;
  chosen.Count += taken;
  good.Count = static_cast<uint8_t>(good.Count - taken);
  TRe_SelectImage& image = *ChosenCells[static_cast<size_t>(cell)];
  // The card has no item record to draw from, so its picture and count are set directly.
  if (good.SlotKey == TRe_ItemStallForm::kCardKey) {
    image.ItemId = good.ItemId;
    image.PicIndex = CachePicIndex("icon_Card");
    image.Count = chosen.Count;
  } else {
    ShowItem(image, good.ItemId, chosen.Count, good.Attributes);
    image.Width = 32;
    image.Height = 32;
  }
  image.SlotKey = good.SlotKey;
}

void TRe_BuyItemStallForm::ReturnUnits(int cell) {
  if (cell < 1 || cell > kChosen) return;
  TChosen& chosen = Chosen[static_cast<size_t>(cell)];
  // An empty cell has Row -1 and skips this step, so a right click on it just clears it again.
  if (chosen.Row >= 0 && chosen.Row < static_cast<int>(Rows.size())) {
    TStallGood& good = Rows[static_cast<size_t>(chosen.Row)];
    // The sum is held at 255 because Count is a single byte and would wrap.
    good.Count = static_cast<uint8_t>(std::min(255, good.Count + chosen.Count));
  }
  chosen = TChosen{};
  EmptyImage(*ChosenCells[static_cast<size_t>(cell)]);
  ChosenCells[static_cast<size_t>(cell)]->SlotKey = 0;
}

int64_t TRe_BuyItemStallForm::Total() const {
  int64_t total = 0;
  for (int n = 1; n <= kChosen; ++n) {
    const TChosen& chosen = Chosen[static_cast<size_t>(n)];
    // Passes over empty cells, and guards the lookup below against an index outside Rows.
    if (chosen.Row < 0 || chosen.Row >= static_cast<int>(Rows.size())) continue;
    total += int64_t{chosen.Count} * Rows[static_cast<size_t>(chosen.Row)].Price;
  }
  return total;
}

void TRe_BuyItemStallForm::Buy() {
  // Cleared before the checks, so a refused purchase leaves nothing for the builder to send.
  Request.clear();
  if (g_Player == nullptr) return;
  if (g_Player->GetAttr(kAttrTotalLevel) < 25) return SystemNotice("玩家等級未滿25級！"_b5, 2000);
  if (TradeMiniGameRuns()) return SystemNotice("目前禁止此功能"_b5, 1200);
  // A trial copy: goods are placed in it one cell after another, so that they compete for the same
  // room while the real bag stays untouched.
  TRE_ItemGrid bag(FItem, 50, 50);
  if (BagWindow != nullptr) BagWindow->Grid.CopyTo(&bag);
  std::string body;
  for (int n = 1; n <= kChosen; ++n) {
    const TChosen& chosen = Chosen[static_cast<size_t>(n)];
    if (chosen.Row < 0 || chosen.Row >= static_cast<int>(Rows.size())) continue;
    const TStallGood& good = Rows[static_cast<size_t>(chosen.Row)];
    const bool card = good.SlotKey == TRe_ItemStallForm::kCardKey;
    // A card takes no bag room and skips the trial.
    if (!card) {
      int slot = 0;
      // Goods that do not fit the bag stop the purchase without a word.
      if (bag.PlaceItem(good.ItemId, chosen.Count, slot) < chosen.Count) return;
    }
    // Each chosen cell adds 8 bytes: the key, the count, the id with its low byte first, and the
    // 32-bit check value. Id 0x1234 is written as 34 12. The count fits its byte because a cell
    // holds at most 50.
    body += static_cast<char>(good.SlotKey);
    body += static_cast<char>(chosen.Count);
    body += static_cast<char>(good.ItemId & 0xFF);
    body += static_cast<char>(good.ItemId >> 8);
    TByteWriter(body).PutI32(card ? 0 : good.Check);
  }
  if (g_Player->Money < Total()) return SystemNotice("身上金錢不足夠"_b5, 1200);
  // Two head bytes and the owner's id go before the entries. The builder cuts the head off again,
  // so its length here and there must match.
  Request = std::string{static_cast<char>(kBuyMajor), static_cast<char>(kBuySub)};
  TByteWriter(Request).PutI32(OwnerId);
  Request += body;
  // Request has to be complete by now, as the builder registered for this number takes the body
  // from it.
  if (FConnect != nullptr) FConnect->SedMessage(kBuyMajor, kBuySub, 0);
  Hide();
}

namespace {

// Text cut into lines of at most `bytesPerLine` bytes on whole characters, as many lines as
// `height` holds.
void DrawLines(Twb_MemSur& back, int32_t x, int32_t y, std::string_view text, size_t bytesPerLine,
               int32_t height, const TTextStyle& style) {
  // A line is drawn just if its full 14 pixels fit: a height of 53 holds three lines, since a
  // fourth would need 56.
  for (int32_t line = 0; !text.empty() && (line + 1) * kLineHeight <= height; ++line) {
    std::string_view piece = CutBig5(text, bytesPerLine);
    // If not even one character fits the width, one is taken anyway. Otherwise nothing would be
    // consumed and the remaining lines would stay blank.
    if (piece.empty()) piece = text.substr(0, Big5CharLength(text, 0));
    DrawText(back, x, y + line * kLineHeight, std::string(piece), style);
    text.remove_prefix(piece.size());
  }
}

}  // namespace

void TRe_BuyItemStallForm::DrawRow(size_t r, int32_t x, int32_t y) const {
  Twb_MemSur* back = DrawableBackSurface();
  // Both lengths are checked, as the row and its text are read by the same index.
  if (back == nullptr || r >= Rows.size() || r >= RowTexts.size()) return;
  const TStallGood& good = Rows[r];
  if (good.ItemId == 0) return;
  const TRowText& text = RowTexts[r];
  // Without input the value is -1, which matches no row. A selected row keeps its stronger
  // highlight under the mouse.
  const int hovered =
      Handler != nullptr ? RowAt(Handler->InputDevice.MouseX, Handler->InputDevice.MouseY) : -1;
  const TRect strip = Bounds(x, y, kListWidth, kRowHeight);
  if (static_cast<int>(r) == SelectedRow)
    AlphaFillRect(*back, strip, kRowHighlight, kSelectedAlpha);
  else if (static_cast<int>(r) == hovered)
    AlphaFillRect(*back, strip, kRowHighlight, kHoverAlpha);
  TTextStyle style;
  // The icon in its 32 x 56 column, the units still on offer in its corner.
  DrawCachePicture(text.Icon, x, y + (kRowHeight - 32) / 2);
  const std::string units = std::to_string(good.Count);
  // Right-aligned at the icon's edge with 6 pixels a digit: two digits start at x + 20.
  DrawText(*back, x + 32 - 6 * static_cast<int32_t>(units.size()), y + (kRowHeight - 32) / 2 + 20,
           units, style);
  DrawLines(*back, x + 35, y + 3, text.Name, kNameBytesPerLine, kRowHeight - 3, style);
  // Three lines of 28 or 29 bytes fit into 53 pixels, enough for the 66 bytes a description is cut
  // to.
  DrawLines(*back, x + 110, y + 3, text.Description, kDescriptionBytesPerLine, 53, style);
  TTextStyle price;
  price.Foreground = MoneyDigitsColor(int64_t{good.Price});
  DrawText(*back, x + 292, y + 20, std::to_string(good.Price), price);
}

void TRe_BuyItemStallForm::Draw() {
  TSe_FixedForm::Draw();
  Twb_MemSur* back = DrawableBackSurface();
  if (back == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  if (!OwnerName.empty()) {
    TTextStyle title;
    title.Foreground = 31;
    DrawText(*back, at.X + 50, at.Y + 31, "[" + OwnerName + "] " + "的個人商店"_b5, title);
  }
  // Summed anew on each draw, so choosing or returning units needs no extra update.
  const std::string total = std::to_string(Total());
  // Right-aligned at 275 with 8 pixels a digit: a four-digit sum starts at 243. The money below
  // lines up the same way.
  DrawText(*back, at.X + 275 - 8 * static_cast<int32_t>(total.size()), at.Y + 445, total, style);
  const std::string money = std::to_string(g_Player != nullptr ? g_Player->Money : 0);
  DrawText(*back, at.X + 275 - 8 * static_cast<int32_t>(money.size()), at.Y + 467, money, style);
}

namespace {

// 23/33: the owner, the card offer (days and points in the low halves of their fields), then
// whole 39-byte goods; a cut last good is none.
struct TStallGoodsFields {
  int32_t Owner = 0;
  int32_t Days = 0;
  int32_t Points = 0;
  int32_t Price = 0;
  uint8_t Kind = 0;
  std::vector<TStallGood> Goods;
  void Read(TMessageView& m) {
    Owner = m.ReadLong();
    Days = m.ReadLong() & 0xFFFF;
    Points = m.ReadLong() & 0xFFFF;
    Price = m.ReadLong();
    Kind = m.ReadByte();
    // A head that is cut short yields no goods.
    if (m.IsShort()) return;
    const std::string_view rest = m.ReadRest();
    // Steps by whole entries: 100 bytes give two goods and the last 22 are ignored.
    for (size_t at = 0; at + kStallGoodBytes <= rest.size(); at += kStallGoodBytes) {
      // Each good is read through a view of its own 39 bytes, so its reads cannot run into the
      // next entry.
      TMessageView record(rest.substr(at, kStallGoodBytes));
      Goods.push_back(ReadStallGood(record));
    }
  }
};

}  // namespace

void InstallBuyItemStallMessages(TFConnect& connect) {
  // The window prepares the whole purchase; the builder passes its body on.
  connect.RegisterBuilder(kBuyMajor, kBuySub, [](TMessageWriter& m, uint8_t, int32_t) {
    // Fewer than two bytes means that no purchase is prepared, and the builder declines.
    if (Re_BuyItemStallForm == nullptr || Re_BuyItemStallForm->Request.size() < 2) return false;
    // The first two bytes are the major and sub numbers, which Buy also hands to SedMessage; the
    // rest is the body.
    m.Bytes(std::string_view(Re_BuyItemStallForm->Request).substr(2));
    return true;
  });
  connect.RegisterHandler(
      kBuyMajor, kBuySub,
      Decoded<TStallGoodsFields>([](const TMessageContext& context, const TStallGoodsFields& f) {
        if (Need(context, Re_BuyItemStallForm, "buying stall window"))
          Re_BuyItemStallForm->RevStallGoods(f.Owner, f.Days, f.Points, f.Price, f.Kind, f.Goods);
      }));
}

void InstallBuyItemStall() {
  SetWindowMaker("TRe_BuyItemStallForm", Re_BuyItemStallForm);
  // Tests Visible as well, because the window can be hidden while OwnerId still holds the last
  // seller; 0 means none.
  FigureMessageNeighbours.ItemBuyWindowSeller = []() -> int32_t {
    return Re_BuyItemStallForm != nullptr && Re_BuyItemStallForm->Visible
               ? Re_BuyItemStallForm->OwnerId
               : 0;
  };
  FigureMessageNeighbours.CloseItemBuyWindow = [] {
    if (Re_BuyItemStallForm != nullptr) Re_BuyItemStallForm->Hide();
  };
  ThrowThingNeighbours.StallShown = [] {
    return Re_BuyItemStallForm != nullptr && Re_BuyItemStallForm->Visible;
  };
  // Gives the units still on offer, without those already in a cell. With no row picked for
  // counting, or one outside the list, the answer is 0.
  ThrowThingNeighbours.StallSelectedCount = []() -> int {
    const TRe_BuyItemStallForm* w = Re_BuyItemStallForm;
    if (w == nullptr || w->CountRow < 0 || w->CountRow >= static_cast<int>(w->Rows.size()))
      return 0;
    return w->Rows[static_cast<size_t>(w->CountRow)].Count;
  };
  // The count goes to the row stored when the box was opened. SelectUnits checks row and count
  // again, so a window reset in between, with CountRow back at -1, ignores the answer.
  ThrowThingNeighbours.StallPurchase = [](int count) {
    if (Re_BuyItemStallForm != nullptr)
      Re_BuyItemStallForm->SelectUnits(Re_BuyItemStallForm->CountRow, count);
  };
}
