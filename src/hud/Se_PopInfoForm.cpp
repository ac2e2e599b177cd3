/*
 * Turns an item's table record and the state its icon carries into text lines, and shows them in a
 * window beside the hovered object. Hover picks the path by widget kind; an icon is first
 * flattened by IconFields into a TPopIcon, and BuildItemText or BuildRecipeText then returns a
 * TPopText without touching the window. That result must be stored in text_ before the window is
 * placed, because the height is measured from it, and Draw paints its lines from there. The widget
 * references and shownLine_ remember what is on show so the text is not rebuilt on every pass, and
 * Hide has to clear them with the text.
 */
#include "hud/Se_PopInfoForm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "characters/DZ_Player.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/HudNeighbours.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemTips.h"
#include "items/Se_EquipForm2.h"
#include "items/se_ItemObject.h"
#include "shell/DZ_Loader.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/se_TreeList.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

TSe_PopInfoForm* Se_PopInfoForm = nullptr;

namespace {

constexpr int32_t kPopInfoFormScreenWidth = 800;
constexpr int32_t kPopInfoFormScreenHeight = 600;
constexpr int32_t kLineHeight = 20;
constexpr uint16_t kYellow = 0xFFE0;
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kNoItemIcon = 65535;
constexpr int32_t kRefillStoreLimit = 2000000;

// Zero still gets a sign ("+0"), because the nibbles can cancel a value and the attribute line
// should keep its form.
std::string Signed(int64_t n) {
  return n > 0 ? "+" + std::to_string(n) : n < 0 ? std::to_string(n) : std::string("+0");
}

// Icons with these role names get the compounding lines in place of the description.
bool IsCompoundIcon(const std::string& name) {
  return name == "TRe_CompoundForm" || name == "CompoundItem_Main" || name == "CompoundItem_Sub";
}

std::array<uint16_t, 2> Codes(const TItemRecord& r) {
  return {r.Effect1, r.Effect2};
}
// The cast to a signed 32-bit number comes before the widening, so a stored pattern with the top
// bit set reads as negative, and the later v - 100 has room in 64 bits.
std::array<int64_t, 2> Values(const TItemRecord& r) {
  return {static_cast<int32_t>(r.Effect1Value), static_cast<int32_t>(r.Effect2Value)};
}

// Index 0 means the table has no such id. The range test must come before the 16-bit cast: 65537
// would otherwise wrap to id 1. It also turns away kNoPopItem (99999) and negative ids, which
// arrive here as large unsigned numbers.
bool Known(const TFItem& items, uint32_t id) {
  return id != 0 && id <= 0xFFFF && items.IndexOfId(static_cast<uint16_t>(id)) != 0;
}

// Callers test Known first; an unknown id would read the record at index 0.
TItemRecord RecordOf(const TFItem& items, uint16_t id) {
  return items.Record(items.IndexOfId(id));
}

// What the attribute lines add: the refine and inlay bonuses and the percent rules.
struct TAttributeRules {
  int64_t RefineBonus = 0;
  int64_t InlayBonus = 0;
  uint8_t Kind = 0;                     // the kind the percent rules test
  std::array<uint16_t, 2> ExpCodes{};   // the codes the experience rule tests
  std::array<uint16_t, 2> ShotCodes{};  // the codes the shooting-resistance rule tests
  // False leaves the icon's bonus byte out of the sum, as for a recipe's product, which has no
  // icon state.
  bool Nibbles = true;
  int32_t TotalLevel = 0;
};

// Adds the two attribute lines of `codes`/`values`; the experience cap text goes to `cap`.
void AddAttributeLines(std::vector<std::string>& lines, const std::array<uint16_t, 2>& codes,
                       const std::array<int64_t, 2>& values, uint8_t bonus,
                       const TAttributeRules& rules, std::string& cap) {
  // The high nibble belongs to the first line and the low one to the second, shifted up to where
  // the decoder reads. For 0x2B the high nibble gives +2; the shift leaves 0xB0, which gives -3.
  const std::array<int32_t, 2> nibbles{DecodeSignedNibble(bonus),
                                       DecodeSignedNibble(static_cast<uint8_t>(bonus << 4))};
  for (size_t k = 0; k < 2; ++k) {
    const int64_t v = values[k];
    // Values are stored with an offset of 100, so 100 means no change and is skipped like an empty
    // 0. A value of 115 with a nibble of +2 prints "+17".
    if (v == 0 || v == 100 || codes[k] == 250) continue;
    const std::string_view label = ItemEffectLabel(codes[k]);
    std::string line(label);
    if (!label.empty()) line += ": ";
    line += Signed(v - 100 + (rules.Nibbles ? nibbles[k] : 0));
    if (rules.Kind == 113 && rules.ExpCodes[k] == 36) {
      line += "%";
      // The cap is handed back, not printed here, so the caller can append it to the description.
      // For a value of 120 it reads 20 * 20 = 400萬. A later line that meets the same rule
      // overwrites it.
      if (rules.TotalLevel >= 262)
        cap = "，最大增加上限為"_b5 + std::to_string((v - 100) * 20) + "萬"_b5;
    }
    if (rules.Kind == 119 && rules.ShotCodes[k] == 100) line += "%";
    line += " ";
    // Inlay and refine amounts are written after the number and not summed into it, for example
    // "+15 +4+2". Lines that lower an attribute or leave it unchanged (v below 101) get neither.
    if (rules.InlayBonus > 0 && v >= 101) line += "+" + std::to_string(rules.InlayBonus);
    if (rules.RefineBonus > 0 && v >= 101) line += "+" + std::to_string(rules.RefineBonus);
    lines.push_back(std::move(line));
  }
}

// The refine bonus of an equipment piece of slot 1..5 whose codes are `item`'s.
int64_t RefineBonus(const TItemRecord& item, uint8_t refine) {
  // The result is the amount for one line. The refine level is worth twice itself in total: at
  // level 3 a single qualifying effect gets 6, two get 3 each. Lowering effects do not count, and
  // with none qualifying the bonus is 0.
  if (item.EquipSlot < 1 || item.EquipSlot > 5 || refine == 0) return 0;
  const auto codes = Codes(item);
  const auto values = Values(item);
  int e = 0;
  for (size_t k = 0; k < 2; ++k)
    if (IsRefineEffect(codes[k]) && values[k] > 100) ++e;
  return e == 1 ? 2 * refine : e == 2 ? refine : 0;
}

// The inlaid piece's SubIndex is shared out like the refine level: a piece of 4 gives 8 to a
// single raising line or 4 to each of two. Codes 0 and 250 are not counted, as they hold no line
// that could carry the bonus. An inlay of another category than 52 gives nothing.
int64_t InlayBonus(const TFItem& items, const TItemRecord& item, uint16_t inlay, bool equipment,
                   int32_t wornSet, int32_t career) {
  if (!equipment || !Known(items, inlay) || !items.IsInlayItem(inlay)) return 0;
  const TItemRecord piece = RecordOf(items, inlay);
  if (piece.Category != 52) return 0;
  const auto codes = Codes(item);
  const auto values = Values(item);
  int n = 0;
  for (size_t k = 0; k < 2; ++k)
    if (codes[k] != 0 && codes[k] != 250 && values[k] > 100) ++n;
  int64_t bonus = n == 1 ? 2 * piece.SubIndex : n == 2 ? piece.SubIndex : 0;
  // A worn set doubles the bonus, so the 8 above becomes 16. It applies to an item that has a set
  // code itself, or to a slot 6 item of kind 142 when the set belongs to the player's career.
  if (wornSet != 0) {
    const bool ownSet = item.TooltipByte != 0;
    const bool careerPiece =
        item.Kind == 142 && item.EquipSlot == 6 && IsSetOfCareer(wornSet, career);
    if (ownSet || careerPiece) bonus *= 2;
  }
  return bonus;
}

// A part that is zero is left out: 1 day and 3 hours read "1天3小時", 3 hours alone "3小時". Below one
// hour the text is "1小時內", and only the placed variant tells a negative total apart as "已損壞".
std::string TimeLimitText(uint16_t limitHours, double acquired, double now, bool placed) {
  const TTimeLeft left = TimeLeftOf(limitHours, acquired, now);
  std::string line = "時效: "_b5;
  if (left.Days < 1 && left.Hours < 1) {
    if (placed && left.Total < 0) return line + "已損壞"_b5;
    return line + "1小時內"_b5;
  }
  if (left.Days > 0) line += std::to_string(left.Days) + "天"_b5;
  if (left.Hours > 0) line += std::to_string(left.Hours) + "小時"_b5;
  return line;
}

// The condition byte counts upwards with wear: up to 149 is "完好", 150 to 199 "堪用", 200 to 249
// "耗損", and from 250 "毀壞". The flag `worn` is set from 200 on and makes the caller choose red.
std::string_view ConditionWord(uint8_t c, bool& worn) {
  worn = false;
  // Neither used-state test of the bag says yes for any item, so 100 and the other values
  // read "完好".
  if (c == 0 || c == 100) return "完好"_b5;
  if (c >= 150 && c <= 199) return "堪用"_b5;
  worn = c >= 200;
  if (c >= 200 && c <= 249) return "耗損"_b5;
  if (c >= 250) return "毀壞"_b5;
  return "完好"_b5;
}

void AddCompoundLines(std::vector<std::string>& lines, const TFItem& items, uint16_t id,
                      const TItemRecord& r) {
  lines.push_back("合成特性: "_b5);
  const bool material = items.CompoundRefusal(id) == 0;
  lines.emplace_back(material ? std::string("  可作為合成材料"_b5)
                              : std::string("  不可作為合成材料"_b5));
  lines.emplace_back((r.Flags & 0x08) != 0 ? std::string("  不可被合成產出"_b5)
                                           : std::string("  可被合成產出"_b5));
  const std::string main = MaterialName(r.CompoundValue & 0xFF);
  // Secondary materials are listed only under a main one, so an item that is no material, or whose
  // low byte yields no name, ends here.
  if (!material || main.empty()) return;
  lines.push_back("合成材質: "_b5);
  lines.push_back("  (主)"_b5 + main);
  std::string pending;
  if (r.SecondaryMaterials[0] != 0) pending = MaterialName(r.SecondaryMaterials[0] & 0xFF);
  for (size_t k = 1; k < r.SecondaryMaterials.size(); ++k) {
    if (r.SecondaryMaterials[k] == 0) continue;
    const std::string name = MaterialName(r.SecondaryMaterials[k] & 0xFF);
    if (name.empty()) continue;
    lines.push_back("  (副)"_b5 + pending);
    pending = name;
  }
  if (!pending.empty()) lines.push_back("  (副)"_b5 + pending);
}

// The limit of 16 includes the opening "[ ", which leaves 14 for the name. The refine text is
// added after the cut, so a long name cannot push it out.
std::string TitleLine(std::string_view name, std::string_view refineText) {
  return std::string(CutBig5("[ " + std::string(name), 16)) + std::string(refineText) + " ]";
}

// The description is one entry of Lines, so its first row is already counted there; this adds the
// rows it wraps onto, at 8 pixels a byte. With 8 lines, a 60-byte description and a wrap width of
// 130, 480 / 130 gives 3 more rows: 60 + 160 + 20 = 240 pixels. The division must come before the
// multiplication by the row height to yield whole rows.
int32_t TextHeight(const TPopText& text, int32_t wrapWidth) {
  const int32_t description =
      text.DescriptionLength >= 0 ? text.DescriptionLength * 8 / wrapWidth * kLineHeight : 0;
  return description + static_cast<int32_t>(text.Lines.size()) * kLineHeight + kLineHeight;
}

}  // namespace

// Only the upper four bits are read, so a caller wanting the low nibble shifts it up first. 0x80
// decodes to plain 0.
int32_t DecodeSignedNibble(uint8_t value) {
  const int32_t magnitude = (value >> 4) & 0x07;
  return (value & 0x80) != 0 ? -magnitude : magnitude;
}

// One refusal is enough: flag 0x02 in the table, a crystal inlay, an applied look, a saddle level,
// or a bound mark. kBoundExemptItem is excused from the bound mark only, not from the other tests.
// An id the table lacks counts as not transferable.
bool CanTransfer(const TFItem& items, const TPopIcon& icon) {
  if (!Known(items, static_cast<uint32_t>(icon.ItemId))) return false;
  const auto id = static_cast<uint16_t>(icon.ItemId);
  if ((items.GetFlags(id) & 0x02) != 0) return false;
  if (TFItem::CrystalIndex(icon.Inlay) != 0) return false;
  if (icon.Look != 0 || icon.Saddle != 0) return false;
  return !(icon.ItemId != kBoundExemptItem && icon.Bound == 1);
}

// The search stops at the first piece with a set code and tries no other. With codes 7, 9, 9, 9,
// 9, 9 it settles on 7, finds one carrier and answers 0, although five pieces share code 9. Empty
// cells are skipped and do not end the search.
int32_t WornCareerSet(const TFItem& items, const std::array<uint16_t, 6>& worn) {
  int32_t set = 0;
  for (uint16_t id : worn) {
    if (!Known(items, id)) continue;
    set = RecordOf(items, id).TooltipByte;
    if (set != 0) break;
  }
  if (set == 0 || !IsCareerSetCode(set)) return 0;
  int carriers = 0;
  for (uint16_t id : worn)
    if (Known(items, id) && RecordOf(items, id).TooltipByte == set) ++carriers;
  return carriers > 4 ? set : 0;
}

TPopText BuildItemText(const TFItem& items, const TPopIcon& icon, int32_t wornSet,
                       const TPopContext& context) {
  TPopText text;
  // Empty Lines is the signal for "unknown item"; the callers test it before they replace the text
  // on show.
  if (!Known(items, static_cast<uint32_t>(icon.ItemId))) return text;
  const bool placed = context.PlacedItem;
  // A placed item is not judged by what the viewer wears, so the doubling of the inlay bonus is
  // switched off for it.
  if (placed) wornSet = 0;
  const auto id = static_cast<uint16_t>(icon.ItemId);
  const TItemRecord r = RecordOf(items, id);
  const int refill = items.GetRefillBottleKind(id);
  const bool equipment = r.EquipSlot >= 1 && r.EquipSlot <= 6;
  const bool useCount = items.HasUseCount(id);
  const int slot9 = r.EquipSlot == 9 ? items.GetSlot9ItemKind(id) : 0;
  // Only slot 9 items of kinds 2 and 3 can hold a packed item; a nonzero Content on other items is
  // ignored.
  const bool hasContent = (slot9 == 2 || slot9 == 3) && icon.Content != 0;
  const bool compoundIcon = !placed && IsCompoundIcon(icon.Name);

  std::string refineText;
  if (r.EquipSlot >= 1 && r.EquipSlot <= 5 && icon.Refine > 0) {
    refineText = "+" + std::to_string(icon.Refine);
  } else if (r.EquipSlot == 6 && TFItem::GetSaddleKind(id) != 0 && icon.Saddle > 0) {
    refineText = "+" + std::to_string(icon.Saddle);
  }
  TAttributeRules rules;
  rules.RefineBonus = RefineBonus(r, icon.Refine);
  rules.InlayBonus = InlayBonus(items, r, icon.Inlay, equipment, wornSet, context.Career);
  rules.Kind = r.Kind;
  rules.ExpCodes = Codes(r);
  rules.ShotCodes = Codes(r);
  rules.TotalLevel = context.TotalLevel;
  std::string cap;

  // Lines are pushed in the order they appear on screen. The description has to stay last: Draw
  // gives an entry one 20-pixel row, so text that wraps in the middle would run over the entries
  // below it.
  auto& lines = text.Lines;
  lines.push_back(TitleLine(r.Name, refineText));
  // The two notes exclude each other: a quest item (category 21) gets only its own, whether or not
  // it could be transferred.
  if (!placed) {
    if (r.Category == 21)
      lines.push_back("< 任務道具 >"_b5);
    else if (!CanTransfer(items, icon))
      lines.push_back("< 不可轉讓 >"_b5);
  }
  // Bottles of kinds 1 and 2 keep their capacity in Effect1Value, which would print here as a huge
  // bonus, so refill items skip these lines unless placed.
  if (placed || refill == 0) AddAttributeLines(lines, Codes(r), Values(r), icon.Bonus, rules, cap);
  if (const std::string kind = EquipKindName(r.Category); !kind.empty())
    lines.push_back("種類: "_b5 + kind);
  if (compoundIcon) AddCompoundLines(lines, items, id, r);
  lines.push_back("物等: "_b5 + std::to_string(r.SubIndex));
  if (id == 34649)
    lines.push_back("次數: "_b5 + std::to_string(context.Counter34649) + "/" + "250");
  if (r.Level > 0) {
    // For kind 114 the level is an upper limit, inclusive, and is shown as at most 199.
    if (r.Kind == 114 && !placed)
      lines.push_back("等級限制: "_b5 + std::to_string(std::min<int>(r.Level, 199)) +
                      "(含)以下"_b5);
    else
      lines.push_back("等級限制: "_b5 + std::to_string(r.Level));
  }
  // Kinds 3 and 4 show a store kept outside the item, at index 0 and 1 of RefillStores. Kinds 1
  // and 2 work out their own rest: a value of 5100 with 1200 used reads "3800/5000", the offset of
  // 100 taken off both sides.
  if ((refill == 3 || refill == 4) && !placed) {
    lines.push_back(std::to_string(context.RefillStores[static_cast<size_t>(refill - 3)]) + "/" +
                    std::to_string(kRefillStoreLimit));
  } else if (refill == 1 || refill == 2) {
    const int64_t full = static_cast<int32_t>(r.Effect1Value);
    lines.push_back(std::to_string(full - icon.Used - 100) + "/" + std::to_string(full - 100));
  }
  if (const uint16_t limit = items.GetTimeLimit(id); limit > 0)
    lines.push_back(TimeLimitText(limit, icon.Acquired, context.Now, placed));
  if (useCount) {
    // 250 points of wear are split evenly over the uses. With 5 uses one costs 50, so at condition
    // 120 the remaining 130 / 50 = 2.6 rounds up to 3; a use already begun still counts. The floor
    // of 1 prevents a division by zero.
    const double per = 250.0 / std::max<int>(r.UseCount, 1);
    lines.push_back("次數: "_b5 +
                    std::to_string(static_cast<int64_t>(std::ceil((250 - icon.Condition) / per))) +
                    "次"_b5);
  }
  if (hasContent && Known(items, icon.Content)) {
    const TItemRecord content = RecordOf(items, icon.Content);
    std::string line = "內容: "_b5 + content.Name;
    if (icon.Refine > 0) line += "+" + std::to_string(icon.Refine);
    lines.push_back(std::move(line));
    // The packed item's lines take their bonuses and shooting-resistance codes from the content,
    // while the kind and the experience codes stay those of the container. They share `cap` with
    // the container's lines, so a cap set here replaces the earlier one.
    TAttributeRules inner = rules;
    inner.RefineBonus = RefineBonus(content, icon.Refine);
    inner.InlayBonus =
        InlayBonus(items, content, icon.Inlay, content.EquipSlot >= 1 && content.EquipSlot <= 6,
                   wornSet, context.Career);
    inner.ExpCodes = Codes(r);
    inner.ShotCodes = Codes(content);
    AddAttributeLines(lines, Codes(content), Values(content), icon.Bonus, inner, cap);
  }
  if ((equipment && !useCount) || hasContent) {
    bool worn = false;
    const std::string_view word = ConditionWord(icon.Condition, worn);
    if (placed) {
      lines.push_back("狀況: "_b5 + std::string(word));
    } else {
      // The index is taken before the push, so it names the entry about to be added. Only the word
      // is stored, because Draw paints the label itself and the word in its own colour. The placed
      // variant writes both as one plain line and leaves ConditionLine at -1.
      text.ConditionLine = static_cast<int32_t>(lines.size());
      text.ConditionColour = worn ? kRed : kYellow;
      lines.emplace_back(word);
    }
  }
  if (equipment && Known(items, icon.Inlay) && items.IsInlayItem(icon.Inlay))
    lines.push_back("鑲入: "_b5 + items.GetName(icon.Inlay));
  if (icon.Look != 0 && Known(items, icon.Look))
    lines.push_back("造型: "_b5 + items.GetName(icon.Look));
  // A compounding icon keeps DescriptionLength at -1, which the height calculation reads as no
  // extra rows.
  if (!compoundIcon) {
    std::string description = r.Description + cap;
    // The length must be read before the move below empties the string.
    text.DescriptionLength = static_cast<int32_t>(description.size());
    lines.push_back(std::move(description));
  }
  return text;
}

TPopText BuildRecipeText(const TFItem& items, uint16_t productId, const TPopContext& context) {
  TPopText text;
  if (!Known(items, productId)) return text;
  const TItemRecord r = RecordOf(items, productId);
  auto& lines = text.Lines;
  // The name is cut at 16 and the closing " ]" needs 2 more, so the second limit of 18 leaves the
  // bracket whole.
  lines.push_back(std::string(CutBig5(std::string(CutBig5("[ " + r.Name, 16)) + " ]", 18)));
  switch (r.Category) {
    case 28:
      lines.push_back("< 零件類 >"_b5);
      break;
    case 29:
      lines.push_back("< 器具類 >"_b5);
      break;
    case 30:
      lines.push_back("< 傢俱類 >"_b5);
      break;
    case 39:
      lines.push_back("< 交通工具類 >"_b5);
      break;
    default:
      break;
  }
  if (r.Width > 1 || r.Height > 1)
    lines.push_back("物品欄寬高: "_b5 + std::to_string(r.Width) + "x" + std::to_string(r.Height));
  TAttributeRules rules;
  rules.Kind = r.Kind;
  rules.ExpCodes = Codes(r);
  rules.ShotCodes = Codes(r);
  // The product is read straight from the table, so the bonus byte passed below is 0, and the
  // refine and inlay bonuses keep their default of 0.
  rules.Nibbles = false;
  rules.TotalLevel = context.TotalLevel;
  std::string cap;
  AddAttributeLines(lines, Codes(r), Values(r), 0, rules, cap);
  if (const std::string kind = EquipKindName(r.Category); !kind.empty())
    lines.push_back("種類: "_b5 + kind);
  if (r.Level > 0) lines.push_back("等級限制: "_b5 + std::to_string(r.Level));
  lines.push_back("物等: "_b5 + std::to_string(r.SubIndex));
  if (productId == 34649)
    lines.push_back("次數: "_b5 + std::to_string(context.Counter34649) + "/" + "250");
  std::string description = r.Description + cap;
  text.DescriptionLength = static_cast<int32_t>(description.size());
  lines.push_back(std::move(description));
  return text;
}

// ---------------------------------------------------------------------------------------------

TSe_PopInfoForm::TSe_PopInfoForm() {
  Name = "TSe_PopInfoForm";
  // The height of 100 is provisional: Place sets the real one each time a text is shown.
  SetPicture("panel4", 0, 0, kWidth, 100, true, 0, 0, 45, 45);
  SetBorders(15, 15, 15, 15);
  SetHint("物品訊息"_b5);
  SetVisible(false);
}

TPopIcon TSe_PopInfoForm::IconFields(const TSe_ItemImage& icon) {
  TPopIcon f;
  // Widgets mark an empty cell with 65535, the pop-up with 99999; the code past this point tests
  // only for the latter.
  f.ItemId = icon.ItemId == kNoItemIcon ? kNoPopItem : icon.ItemId;
  f.Name = icon.Name;
  f.Slot = icon.Tag;
  f.SourceKind = icon.Role;
  f.Refine = icon.ForgeLevel;
  f.Bonus = icon.Attr11;
  f.Look = icon.LookItemId;
  f.Saddle = icon.SaddleLevel;
  f.Bound = icon.Attr14;
  f.CompareSwitch = icon.CompareSwitch;
  f.Condition = icon.Condition;
  f.Acquired = icon.StartTime;
  const TPoint at = icon.GetScreenPos();
  f.Screen = Bounds(at.X, at.Y, icon.Width, icon.Height);
  if (Se_EquipForm2 != nullptr) {
    for (size_t k = 1; k < Se_EquipForm2->EquipCells.size(); ++k)
      if (Se_EquipForm2->EquipCells[k] == &icon) f.EquipCell = true;
  }
  // The inlay, the packed content and the used amount are kept by the slot record: a
  // window named in the used-amount table answers for its own, any other icon is a bag cell.
  const TThing* thing = nullptr;
  if (PlayerStores != nullptr && f.Slot >= 1 && f.Slot <= kBagSlots)
    thing = &PlayerStores->Bag.Slots[static_cast<size_t>(f.Slot)];
  // Tags of icons in other windows can fall into the bag's range too, so the cell's item id has to
  // match before its inlay, content and used amount are taken.
  if (thing != nullptr && thing->ItemId == icon.ItemId) {
    f.Inlay = thing->Attr8;
    f.Content = thing->Attr15;
    f.Used = thing->Attr6;
  }
  // Asked after the bag lookup, so that a window's own record wins over a bag cell that happened
  // to match.
  if (HudNeighbours.WindowSlotRecord) {
    if (const auto record = HudNeighbours.WindowSlotRecord(f.Name, f.SourceKind, f.Slot)) {
      f.Inlay = record->Inlay;
      f.Content = record->Content;
      f.Used = record->Used;
    }
  }
  return f;
}

TPopContext TSe_PopInfoForm::Context(bool placed) const {
  TPopContext c;
  c.PlacedItem = placed;
  c.Now = TipServerTime();
  // Without a player, career and total level stay 0, and the experience cap is then never shown.
  if (g_Player != nullptr) {
    c.Career = g_Player->Career;
    c.TotalLevel = TotalLevel(g_Player->Level, g_Player->Rebirth);
  }
  c.Counter34649 = Ask(HudNeighbours.Item34649Count, int32_t{0});
  // Stores 1 and 2 land at index 0 and 1, where BuildItemText looks them up for refill kinds 3 and
  // 4.
  c.RefillStores = {Ask(HudNeighbours.RefillStore, int64_t{0}, 1),
                    Ask(HudNeighbours.RefillStore, int64_t{0}, 2)};
  return c;
}

// The casts yield null for no object, so an empty spot falls through to the last branch. Widget
// kinds are tested before the remembered references, since icons and lists have their own checks
// for "same as before".
void TSe_PopInfoForm::Hover(TSe_GrBasic* underMouse) {
  if (auto* icon = dynamic_cast<TSe_ItemImage*>(underMouse)) {
    ShowItemInfo(*icon);
  } else if (auto* list = dynamic_cast<TRe_TreeList*>(underMouse)) {
    ShowRecipeInfo(*list);
  } else if (underMouse != nullptr && underMouse == placed_.get()) {
    // A placed item's sprite fills the pop-up from its own drawing.
  } else if (Visible && (underMouse == nullptr || underMouse != shown_.get())) {
    // A window that draws its items itself showed the pop-up for one of them: it keeps the
    // pop-up while the mouse stays on it and hides it when its item is left.
    Hide();
    Call(HudNeighbours.HideItemCompare);
  }
}

void TSe_PopInfoForm::ShowItemInfo(TSe_ItemImage& icon) {
  // The same icon keeps its text: nothing is read before this test.
  if (&icon == shown_.get()) return;
  if (icon.ItemId == kNoItemIcon) return;
  if (Ask(HudNeighbours.IsStallPreviewIcon, false, static_cast<const TSe_GrBasic*>(&icon))) return;
  ShowIconInfo(&icon, IconFields(icon));
}

void TSe_PopInfoForm::ShowIconInfo(TSe_GrBasic* source, const TPopIcon& icon) {
  if (icon.ItemId == kNoPopItem || (source != nullptr && source == shown_.get())) return;
  if (icon.ItemId == 0) {
    Hide();
    Call(HudNeighbours.HideItemCompare);
    return;
  }
  // Remembered before the text is built, so an item that yields no lines is not looked up again on
  // each pass.
  shown_ = source;
  if (FItem == nullptr) return;
  int32_t wornSet = 0;
  if (icon.EquipCell && Se_EquipForm2 != nullptr && Se_EquipForm2->Shown() != nullptr) {
    // Unfilled places stay 0, which WornCareerSet skips. Only the cells of the character window
    // get this far; elsewhere an item is described as if no set were worn.
    std::array<uint16_t, 6> worn{};
    const THuman* figure = Se_EquipForm2->Shown();
    for (size_t k = 0; k < worn.size() && k < figure->Equip.size(); ++k)
      worn[k] = figure->Equip[k].ItemId;
    wornSet = WornCareerSet(*FItem, worn);
  }
  TPopText text = BuildItemText(*FItem, icon, wornSet, Context(false));
  if (text.Lines.empty()) return;
  text_ = std::move(text);
  // PlaceBeside measures text_, so the new text has to be stored first. The edge it answers lets
  // the comparison window take its place next to the pop-up.
  const int32_t left = PlaceBeside(icon.Screen, 2, kWidth);
  Call(HudNeighbours.ShowItemCompare, icon.ItemId, icon.SourceKind, icon.CompareSwitch, left,
       icon.Screen.Left);
}

void TSe_PopInfoForm::ShowRecipeInfo(TRe_TreeList& list) {
  const TRe_TreeLine* line = list.SelectedNode();
  if (line == nullptr) {
    if (Visible) Hide();
    shownLine_.clear();
    return;
  }
  // The line's item text is its record's undrawn entry 0.
  const std::string item = line->NodeRecord.Texts[0].EntryText.str();
  if (item.empty()) {
    Hide();
    shownLine_.clear();
    return;
  }
  // Both the list and the text must match, since two lists can offer the same recipe number.
  if (&list == shownList_.get() && item == shownLine_) return;
  shownList_ = &list;
  shownLine_ = item;
  if (FItem == nullptr) return;
  char* end = nullptr;
  const long recipe = std::strtol(item.c_str(), &end, 10);
  // The whole text must be a number from 1 to 65535; "12a" stops at the letter and is refused.
  if (end == item.c_str() || *end != '\0' || recipe <= 0 || recipe > 0xFFFF) return;
  TPopText text = BuildRecipeText(*FItem, static_cast<uint16_t>(recipe), Context(false));
  if (text.Lines.empty()) return;
  text_ = std::move(text);
  // Measured with the 176 pixels Draw wraps at, where PlaceBeside assumes a narrower 130 and so
  // reserves at least as much height.
  const int32_t height = static_cast<int32_t>(text_.Lines.size()) * kLineHeight +
                         std::max(text_.DescriptionLength, 0) * 8 / 176 * kLineHeight + kLineHeight;
  const TPoint origin = list.GetScreenPos();
  const int32_t lineX = origin.X + line->IndentX;
  int32_t left = lineX + 2;
  if (left + kWidth > kPopInfoFormScreenWidth) left = lineX - kWidth - 2;
  // HoveredLine counts from 1, and anything lower is treated as the first row. Row 3 with a pitch
  // of 18 starts 36 pixels below the list's top.
  const int64_t number = std::max<int64_t>(list.HoveredLine, 1);
  int32_t top = origin.Y + static_cast<int32_t>((number - 1) * list.Pitch());
  if (top + height > kPopInfoFormScreenHeight) top = kPopInfoFormScreenHeight - height;
  Place(left, top, kWidth, height);
}

void TSe_PopInfoForm::ShowPlacedItemInfo(const TPopIcon& item, TSe_GrBasic* source) {
  if (item.ItemId == 0) {
    Hide();
    Call(HudNeighbours.HideItemCompare);
    return;
  }
  if (FItem == nullptr) return;
  TPopText text = BuildItemText(*FItem, item, 0, Context(true));
  if (text.Lines.empty()) return;
  text_ = std::move(text);
  // Cleared so that moving back to the icon shown before builds its text anew and is not taken for
  // unchanged.
  shown_ = nullptr;
  const int32_t left = PlaceBeside(item.Screen, 37, kPlacedWidth);
  placed_ = source;
  Call(HudNeighbours.ShowItemCompare, item.ItemId, uint8_t{1}, uint8_t{1}, left, item.Screen.Left);
}

int32_t TSe_PopInfoForm::PlaceBeside(const TRect& object, int32_t gap, int32_t width) {
  const int32_t height = TextHeight(text_, 130);
  int32_t left = object.Right + gap;
  // With an object from 668 to 700, a gap of 2 and a width of 196, the right side would end at
  // 898, so the window goes to 668 - 198 = 470. The flipped side uses a fixed gap of 2, whatever
  // `gap` says.
  if (left + width > kPopInfoFormScreenWidth) left = object.Left - width - 2;
  int32_t top = object.Top;
  if (top + height > kPopInfoFormScreenHeight) top = kPopInfoFormScreenHeight - height;
  Place(left, top, width, height);
  return left;
}

void TSe_PopInfoForm::Place(int32_t left, int32_t top, int32_t width, int32_t height) {
  SetPosition(left, top);
  SetSize(width, height);
  Show();
}

void TSe_PopInfoForm::Hide() {
  TSe_Form::Hide();
  text_ = TPopText{};
  // If the references survived, returning to the same object would count as unchanged and the
  // window would stay hidden. shownList_ may stay, because the emptied shownLine_ already fails
  // the comparison.
  shown_ = nullptr;
  placed_ = nullptr;
  shownLine_.clear();
}

void TSe_PopInfoForm::Draw() {
  TSe_Form::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = kYellow;
  style.Background = TextColor;
  style.Effect = kFontShadowed;
  style.WrapWidth = 176;
  style.LineHeight = kLineHeight;
  for (size_t i = 0; i < text_.Lines.size(); ++i) {
    const int32_t y = at.Y + 10 + kLineHeight * static_cast<int32_t>(i);
    // ConditionLine is -1 when there is no such entry, which no index equals.
    if (static_cast<int32_t>(i) == text_.ConditionLine) {
      DrawText(*surface, at.X + 10, y, "狀況:"_b5, style);
      TTextStyle colour = style;
      colour.Foreground = text_.ConditionColour;
      // The six spaces move the word past the label, which takes five byte columns.
      DrawText(*surface, at.X + 10, y, "      " + text_.Lines[i], colour);
    } else {
      DrawText(*surface, at.X + 10, y, text_.Lines[i], style);
    }
  }
}

void InstallPopInfoForm() {
  SetWindowMaker("TSe_PopInfoForm", Se_PopInfoForm);
}
