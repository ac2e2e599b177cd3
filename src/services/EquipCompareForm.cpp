/*
 * Describes the piece already worn in the slot a hovered item would go to, in a panel beside the
 * item's pop-up. A hover arrives through the hooks set at the end and reaches BuildItemText, which
 * has CompareWearer pick the player or a shown pet and check that this wearer could put the item
 * on. CompareLines then turns the worn piece's record and its own attributes into text, and the
 * panel is sized from that text and placed. Draw reads the stored Lines, so they are filled before
 * the window is shown, and Hide empties them.
 */
#include "services/EquipCompareForm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <string>
#include <string_view>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/HudNeighbours.h"
#include "hud/Se_PopInfoForm.h"
#include "items/AC_Item.h"
#include "items/DZ_EquipManage.h"
#include "items/ItemTips.h"
#include "items/Se_EquipForm2.h"
#include "items/se_ItemObject.h"
#include "platform/display.h"
#include "shell/DZ_Loader.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/GameFunctions.h"

// Can be null; the hooks set in InstallEquipCompareForm test it before use.
TEquipCompareForm* EquipCompareForm = nullptr;

namespace {

// Shared by the height sum in BuildItemText and the row spacing in Draw, so a change here keeps
// the two in step.
constexpr int32_t kCompareLineHeight = 20;
// The colours are 16-bit RGB 5-6-5: the top five bits alone are red, and red with the six green
// bits is yellow.
constexpr uint16_t kCompareRed = 0xF800;
constexpr uint16_t kCompareYellow = 0xFFE0;
constexpr uint16_t kCompareNoPetsFlag = 0x40;
constexpr uint16_t kCompareFirstSpecialPet = 14230;
constexpr uint16_t kCompareSecondSpecialPet = 31029;
constexpr uint8_t kCompareRebornGearKind = 149;
constexpr uint16_t kCompareCounterItem = 34649;
// The total level of level 162 with one rebirth: from there the experience cap is told.
constexpr int32_t kCompareCapNoteLevel = 262;

// Index 0 means the table has no such item, and id 0 stands for nothing worn. Neither may reach
// CompareRecordOf, which does no check of its own.
bool CompareKnown(const TFItem& items, uint16_t id) {
  return id != 0 && items.IndexOfId(id) != 0;
}

TItemRecord CompareRecordOf(const TFItem& items, uint16_t id) {
  return items.Record(items.IndexOfId(id));
}

// Bit 3 the sign, bits 0..2 the magnitude.
int32_t CompareLowNibble(uint8_t value) {
  // 0x05 gives 5 and 0x0D gives -5; the upper four bits play no part here.
  const int32_t magnitude = value & 0x07;
  return (value & 0x08) != 0 ? -magnitude : magnitude;
}

// Zero keeps a plus sign, so an effect cancelled out by its adjustment reads "+0"; 5 reads "+5"
// and -3 reads "-3".
std::string CompareSigned(int64_t n) {
  return n > 0 ? "+" + std::to_string(n) : n < 0 ? std::to_string(n) : std::string("+0");
}

// The set code of the first worn piece that has one, when at least five worn pieces carry it
// and it is a career set; 0 otherwise.
int32_t CompareWornSet(const TFItem& items, const THuman& wearer) {
  int32_t set = 0;
  // The first nonzero code ends the search and is the one candidate. A piece of another set in
  // slot 1 therefore decides the answer, even when slots 2 to 6 share a code.
  for (int slot = 1; slot <= 6 && set == 0; ++slot) {
    const uint16_t id = wearer.Equip[static_cast<size_t>(slot)].ItemId;
    if (CompareKnown(items, id)) set = CompareRecordOf(items, id).TooltipByte;
  }
  if (set == 0) return 0;
  int carriers = 0;
  for (int slot = 1; slot <= 6; ++slot) {
    const uint16_t id = wearer.Equip[static_cast<size_t>(slot)].ItemId;
    if (CompareKnown(items, id) && CompareRecordOf(items, id).TooltipByte == set) ++carriers;
  }
  return carriers >= 5 && IsCareerSetCode(set) ? set : 0;
}

// Condition grows with wear: 149 still reads as intact, 150 as usable, 200 as worn and 250 or more
// as broken.
std::string CompareConditionLine(uint8_t condition) {
  if (condition < 150) return "狀況: 完好"_b5;
  if (condition < 200) return "狀況: 堪用"_b5;
  if (condition < 250) return "狀況: 耗損"_b5;
  return "狀況: 毀壞"_b5;
}

}  // namespace

// Returns a wearer when the item could be worn and a known piece sits in its slot, otherwise an
// empty result whose null Wearer makes BuildItemText hide the window. The refusals accumulate in
// one flag, so a later test can still refuse what an earlier one let through.
TCompareWearer CompareWearer(const TFItem& items, const TFNpc* npcs, uint16_t itemId,
                             uint8_t cellKind, uint8_t compareSwitch, const THuman& player,
                             const THuman* shownPet) {
  if (compareSwitch == 0 || !CompareKnown(items, itemId) || cellKind == 2) return {};
  const TItemRecord item = CompareRecordOf(items, itemId);
  const uint8_t code = item.UseTarget;
  // While the player is transformed the current body type belongs to the other shape, so the kept
  // one decides what fits.
  TCompareWearer w{&player, player.TransformNpcId != 0 ? player.KeptBodyType : player.BodyType};
  if (shownPet != nullptr) w = {shownPet, 0};
  bool refused = false;
  // Body type 0 marks the pet rules. A player whose body type is 0 would also land there and be
  // refused by the TFollowNpc test below.
  if (w.BodyType != 0) {
    refused = !BodyMayWear(code, w.BodyType, w.Wearer->Element) || item.Owner != 0;
  } else {
    const auto npcId = static_cast<uint16_t>(w.Wearer->Id);
    // The id is range-checked before npcId is used, because the cast to 16 bits would turn 65537
    // into 1 and look up another creature.
    if (npcs == nullptr || w.Wearer->Id <= 0 || w.Wearer->Id > 0xFFFF ||
        npcs->IndexOfId(npcId) == 0)
      return {};
    const TNpcRecord npc = npcs->Record(npcs->IndexOfId(npcId));
    if (item.Owner != 0) {
      // An item with an owner fits that one pet id. Gear of kind 149 also fits a pet whose
      // original id is the owner.
      refused = item.Owner != npcId &&
                !(item.Kind == kCompareRebornGearKind && npcs->GetOriginalId(npcId) == item.Owner);
    } else {
      refused = !PetFormMayWear(code, npc.DirectionScheme, w.Wearer->Element);
      // A saddle fits a pet of the riding form whatever its wearer code says.
      if (TFItem::GetSaddleKind(itemId) != 0 && npc.DirectionScheme != 0) refused = false;
      // Has to follow the saddle exception, which clears the refusal; a mercenary is refused even
      // a saddle.
      if (npc.Mercenary != 0) refused = true;
    }
    // These two pets accept just the listed item ids in slot 3, whatever the owner and form tests
    // decided.
    if (npcId == kCompareFirstSpecialPet && item.EquipSlot == 3 && itemId != 20044 &&
        itemId != 20045)
      refused = true;
    if (npcId == kCompareSecondSpecialPet && item.EquipSlot == 3 && itemId != 20048) refused = true;
    const auto* pet = dynamic_cast<const TFollowNpc*>(w.Wearer);
    if (pet == nullptr || pet->PetFlag != 1) refused = true;
    if ((item.Flags & kCompareNoPetsFlag) != 0) refused = true;
  }
  // The range test also protects the index into Equip on the next line.
  if (refused || item.EquipSlot < 1 || item.EquipSlot > 6) return {};
  const uint16_t worn = w.Wearer->Equip[item.EquipSlot].ItemId;
  if (!CompareKnown(items, worn)) return {};
  return w;
}

// Works on the worn piece, not the hovered one. The first part gathers the bonuses, the second
// writes the lines; optional lines are left out, so a line's position in the result is not fixed,
// apart from the name first and the description last.
std::vector<std::string> CompareLines(const TFItem& items, const THuman& wearer, int slot,
                                      const TCompareContext& context) {
  std::vector<std::string> lines;
  if (slot < 1 || slot > 6) return lines;
  const TEquip& w = wearer.Equip[static_cast<size_t>(slot)];
  if (!CompareKnown(items, w.ItemId)) return lines;
  const TItemRecord r = CompareRecordOf(items, w.ItemId);
  const int32_t set = CompareWornSet(items, wearer);
  const std::array<uint16_t, 2> codes{r.Effect1, r.Effect2};
  const std::array<int64_t, 2> values{static_cast<int32_t>(r.Effect1Value),
                                      static_cast<int32_t>(r.Effect2Value)};

  std::string suffix;
  int64_t refineBonus = 0;
  // Slots 1 to 5 show a forging level and slot 6 a saddle level. Only forging feeds a bonus into
  // the effect lines.
  if (r.EquipSlot >= 1 && r.EquipSlot <= 5 && w.ForgeLevel > 0) {
    suffix = "+" + std::to_string(w.ForgeLevel);
    int n = 0;
    for (size_t k = 0; k < 2; ++k)
      if (IsRefineEffect(codes[k]) && values[k] > 100) ++n;
    // One counting effect gets the doubled level and two get the plain level: forging level 3
    // gives 6 in the first case and 3 in the second.
    refineBonus = n == 1 ? 2 * w.ForgeLevel : n == 2 ? w.ForgeLevel : 0;
  } else if (r.EquipSlot == 6 && TFItem::GetSaddleKind(w.ItemId) != 0 && w.SaddleLevel > 0) {
    suffix = "+" + std::to_string(w.SaddleLevel);
  }
  // Attr11 holds one small adjustment for each of the two effects; the low four bits belong to the
  // second.
  const std::array<int32_t, 2> adjust{DecodeSignedNibble(w.Attr11), CompareLowNibble(w.Attr11)};
  int64_t inlayBonus = 0;
  const uint16_t inlay = w.Attr7;
  if (items.IsEquipment(w.ItemId) && CompareKnown(items, inlay) && items.IsInlayItem(inlay)) {
    const TItemRecord piece = CompareRecordOf(items, inlay);
    if (piece.Category == 52) {
      int m = 0;
      for (size_t k = 0; k < 2; ++k)
        if (codes[k] != 0 && codes[k] != 250 && values[k] > 100) ++m;
      // Same split as for forging, here by the inlaid piece's SubIndex: 4 gives 8 for one effect
      // above 100 and 4 when there are two.
      inlayBonus = m == 1 ? 2 * piece.SubIndex : m == 2 ? piece.SubIndex : 0;
      // A full career set doubles the inlay bonus on pieces that carry a set code, and on a slot 6
      // piece of kind 142 when the set belongs to the player's career.
      if (set != 0) {
        const bool careerPiece = r.Kind == 142 && r.EquipSlot == 6 && context.Career >= 1 &&
                                 context.Career <= 6 && IsSetOfCareer(set, context.Career);
        if (r.TooltipByte != 0 || careerPiece) inlayBonus *= 2;
      }
    }
  }

  // 1: the name, cut at a whole character so that the suffix follows readable text.
  lines.push_back(std::string(CutBig5("[ " + r.Name, 16)) + suffix + " ]");
  // 2
  const bool transferable = (r.Flags & 0x02) == 0 && TFItem::CrystalIndex(inlay) == 0 &&
                            w.LookItemId == 0 && (w.ItemId == kBoundExemptItem || w.Attr14 != 1);
  // A quest item says so in place of the transfer warning, and a transferable ordinary piece gets
  // no line here.
  if (r.Category == 21)
    lines.push_back("< 任務道具 >"_b5);
  else if (!transferable)
    lines.push_back("< 不可轉讓 >"_b5);
  // 3
  std::string cap;
  for (size_t k = 0; k < 2; ++k) {
    const int64_t v = values[k];
    // Effect values are centred on 100, so 100 means no change, and 0 means no effect.
    if (codes[k] == 250 || v == 0 || v == 100) continue;
    const std::string_view label = ItemEffectLabel(codes[k]);
    std::string line(label);
    if (!label.empty()) line += ": ";
    // A value of 115 with an adjustment of -3 reads "+12". The bonuses are appended behind it as
    // separate numbers, not added in.
    line += CompareSigned(v - 100 + adjust[k]);
    if (r.Kind == 113 && codes[k] == 36) {
      line += "%";
      // The cap is held back and joined to the description at the end. A value of 110 gives 10 *
      // 20000000 / 100 / 10000 = 200; the product needs the 64-bit value, since 32 bits overflow
      // from a difference of 108 on.
      if (context.TotalLevel >= kCompareCapNoteLevel)
        cap = "，最大增加上限為"_b5 + std::to_string((v - 100) * 20000000 / 100 / 10000) + "萬"_b5;
    }
    if (r.Kind == 119 && codes[k] == 100) line += "%";
    line += " ";
    if (inlayBonus > 0 && v > 100) line += "+" + std::to_string(inlayBonus);
    if (refineBonus > 0 && v > 100) line += "+" + std::to_string(refineBonus);
    lines.push_back(std::move(line));
  }
  // 4..7
  if (const std::string kind = EquipKindName(r.Category); !kind.empty())
    lines.push_back("種類: "_b5 + kind);
  lines.push_back("物等: "_b5 + std::to_string(r.SubIndex));
  if (w.ItemId == kCompareCounterItem)
    lines.push_back("次數: "_b5 + std::to_string(context.Counter34649) + "/250");
  if (r.Level != 0) lines.push_back("等級限制: "_b5 + std::to_string(r.Level));
  // 8
  if (const uint16_t limit = items.GetTimeLimit(w.ItemId); limit != 0) {
    const TTimeLeft left = TimeLeftOf(limit, w.StartTime, context.Now);
    std::string line = "時效: "_b5;
    // With no full hour left both numbers would be dropped, so a fixed text for less than an hour
    // is shown.
    if (left.Days <= 0 && left.Hours <= 0) {
      line += "1小時內"_b5;
    } else {
      if (left.Days > 0) line += std::to_string(left.Days) + "天"_b5;
      if (left.Hours > 0) line += std::to_string(left.Hours) + "小時"_b5;
    }
    lines.push_back(std::move(line));
  }
  // 9, 10: a record whose uses leave no whole step (none, or more than 250) shows no count.
  if (items.HasUseCount(w.ItemId)) {
    // The upper limit also keeps step from becoming 0 and being divided by below.
    if (r.UseCount != 0 && r.UseCount <= 250) {
      const int step = 250 / r.UseCount;
      // Despite its name this is the condition still left. With 10 uses step is 25; condition 60
      // leaves 190, and rounding up gives (190 + 24) / 25 = 8 uses.
      const int wear = 250 - std::min<int>(w.Condition, 250);
      lines.push_back("次數: "_b5 + std::to_string((wear + step - 1) / step) + "次"_b5);
    }
  } else {
    lines.push_back(CompareConditionLine(w.Condition));
  }
  // 11, 12
  if (inlay != 0 && items.IsInlayItem(inlay)) lines.push_back("鑲入: "_b5 + items.GetName(inlay));
  if (CompareKnown(items, w.LookItemId)) lines.push_back("造型: "_b5 + items.GetName(w.LookItemId));
  // 13
  lines.push_back(r.Description + cap);
  // The description must stay last: BuildItemText measures Lines.back() to find the window's
  // height.
  return lines;
}

TEquipCompareForm::TEquipCompareForm() {
  Name = "TEquipCompareForm";
  // The size given here is provisional; BuildItemText sets the real one for each item.
  SetPicture("panel4", 0, 0, 200, 150, true, 0, 0, 50, 50);
  SetBorders(15, 15, 15, 15);
  SetVisible(false);
}

// Fills Lines first and does the placing afterwards, so a failure or an empty comparison leaves
// through Hide without moving the pop-up.
void TEquipCompareForm::BuildItemText(uint16_t itemId, uint8_t cellKind, int32_t anchorX,
                                      int32_t gap, TSe_PopInfoForm* popup, uint8_t compareSwitch) {
  try {
    if (FItem == nullptr || g_Player == nullptr || popup == nullptr) return Hide();
    const THuman* pet = nullptr;
    if (Se_EquipForm2 != nullptr && Se_EquipForm2->Visible && !Se_EquipForm2->StatusOnly()) {
      const THuman* shown = Se_EquipForm2->Shown();
      // The shown figure counts as a pet only if it is found in one of the player's pet slots.
      // Otherwise pet stays null and the comparison falls back to the player.
      for (int slot = 1; slot <= kPetSlots && shown != g_Player; ++slot)
        if (shown != nullptr && g_Player->Pet(slot) == shown) pet = shown;
    }
    const TCompareWearer w =
        CompareWearer(*FItem, FNpc, itemId, cellKind, compareSwitch, *g_Player, pet);
    if (w.Wearer == nullptr) return Hide();
    TCompareContext context;
    context.Now = TipServerTime();
    context.Career = g_Player->Career;
    context.TotalLevel = TotalLevel(g_Player->Level, g_Player->Rebirth);
    context.Counter34649 = Ask(HudNeighbours.Item34649Count, int32_t{0});
    Lines = CompareLines(*FItem, *w.Wearer, FItem->GetEquipSlot(itemId), context);
    if (Lines.empty()) return Hide();
  } catch (const std::exception& e) {
    LogErrorMessage("TEquipCompareForm.BuildItemText", &e);
    return Hide();
  }
  // The description's length counts modulo 256, as its length byte does.
  const auto description = static_cast<int32_t>(Lines.back().size() % 256);
  // The first term adds rows for the wrapped description at 8 pixels a byte. For 60 bytes 480 /
  // 130 gives 3 rows, or 60 pixels; with 9 lines the height is 60 + 180 + 40 = 280.
  const int32_t height = description * 8 / 130 * kCompareLineHeight +
                         static_cast<int32_t>(Lines.size()) * kCompareLineHeight + 40;
  const int32_t screenWidth = platform::kFrameWidth;
  const int32_t screenHeight = platform::kFrameHeight;
  SetSize(kWidth, height);
  int32_t popupLeft = anchorX + gap;
  int32_t left = popupLeft + popup->Width;
  // When the pair would pass the right edge, both flip to the other side of the anchor. On a
  // screen 800 wide, anchor 700, gap 40 and a pop-up 180 wide would end at 1084, so the pop-up
  // goes to 520 and this window to 356.
  if (popupLeft + popup->Width + kWidth > screenWidth) {
    popupLeft = anchorX - popup->Width;
    left = popupLeft - kWidth;
  } else if (popupLeft + popup->Width + kWidth > screenWidth - 10) {
    popupLeft = screenWidth - kWidth - popup->Width;
  }
  int32_t popupTop = popup->Top;
  if (popupTop + popup->Height > screenHeight - 35) popupTop = screenHeight - 25 - popup->Height;
  int32_t top = popupTop;
  // If this taller window has to move up, the pop-up moves with it, so the two keep a common top
  // edge.
  if (top + height > screenHeight - 35) {
    top = screenHeight - 25 - height;
    popupTop = top;
  }
  popup->SetPosition(popupLeft, popupTop);
  SetPosition(left, top);
  Show();
}

void TEquipCompareForm::Hide() {
  TSe_Form::Hide();
  Lines.clear();
}

void TEquipCompareForm::Draw() {
  TSe_Form::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Background = TextColor;
  style.Effect = kFontShadowed;
  style.WrapWidth = 144;
  style.LineHeight = kCompareLineHeight;
  style.Foreground = kCompareRed;
  DrawText(*surface, at.X + 34, at.Y + 10, "[ 目前裝備 ]"_b5, style);
  style.Foreground = kCompareYellow;
  // Rows are spaced for one line of text each. The description can wrap over several because
  // nothing is drawn below it.
  for (size_t i = 0; i < Lines.size(); ++i)
    DrawText(*surface, at.X + 10, at.Y + 30 + kCompareLineHeight * static_cast<int32_t>(i),
             Lines[i], style);
}

void InstallEquipCompareForm() {
  SetWindowMaker("TEquipCompareForm", EquipCompareForm);
  HudNeighbours.ShowItemCompare = [](int32_t itemId, uint8_t sourceKind, uint8_t compareSwitch,
                                     int32_t popupLeft, int32_t iconX) {
    if (EquipCompareForm == nullptr) return;
    if (itemId < 0 || itemId > 0xFFFF) return EquipCompareForm->Hide();
    // The gap is the distance from icon to pop-up, so anchor plus gap gives the pop-up's own left
    // edge back, while a flip puts its right edge at the icon.
    EquipCompareForm->BuildItemText(static_cast<uint16_t>(itemId), sourceKind, iconX,
                                    popupLeft - iconX, Se_PopInfoForm, compareSwitch);
  };
  HudNeighbours.HideItemCompare = [] {
    if (EquipCompareForm != nullptr) EquipCompareForm->Hide();
  };
  // No rule of the game sets the player's counter of item 34649: it reads 0.
  HudNeighbours.Item34649Count = [] { return int32_t{0}; };
  // Store 1 is the HP store and 2 the SP store; another number, or no player yet, reads as 0.
  HudNeighbours.RefillStore = [](int store) -> int64_t {
    if (g_Player == nullptr) return 0;
    return store == 1 ? g_Player->HpStore : store == 2 ? g_Player->SpStore : 0;
  };
}
