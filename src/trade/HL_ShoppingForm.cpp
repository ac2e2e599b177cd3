/*
 * Runs the item mall window: goods pages, a try-on figure, a corner that starts mini-games and a
 * corner that forges bag items. Tab, page and side (points or bonus) pick a list entry through
 * RowGoods, and drawing, clicks and buying take their goods from there. Drawing also feeds input:
 * DrawRows records the hovered row and box that ClickGoodsArea acts on. A forge runs from
 * ForgeCellClick through ForgeConfirm to ForgeSend, and ForgePending then guards the chosen slot
 * until RevForgeResult brings the server's answer. InstallMallFormMessages ties the window to the
 * network messages.
 */
#include "trade/HL_ShoppingForm.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/MainStatusDraw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/ChatText.h"
#include "hud/MainChecks.h"
#include "hud/Se_PopInfoForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "hud/TradeLockForms.h"
#include "items/AC_Item.h"
#include "items/CY_EquipImage.h"
#include "items/DZ_ThingManage.h"
#include "items/LookPreviews.h"
#include "items/RE_ItemGrid.h"
#include "items/ReadLuckyBag.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "platform/display.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/HandlerNeeds.h"
#include "shell/MiniGameNeighbours.h"
#include "sound/SoundManage.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "trade/HL_ShoppingCarForm.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_ImgListBox.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

THL_ShoppingForm* ShoppingForm = nullptr;

namespace {

// Stretches a whole picture into a box.
void MallStretch(int index, const TRect& box) {
  // A negative index means there is no picture; it is dropped here so that goods without an icon
  // simply leave their cell empty.
  if (CachePicDB == nullptr || index < 0) return;
  CachePicDB->StretchDrawPic(
      index, box, 0, true,
      TRect{0, 0, CachePicDB->GetPicWidth(index), CachePicDB->GetPicHeight(index)});
}

// The major code shared by the window's messages in both directions: 3 (forge) and 4 (game) go
// out, 6 (forge result) and 7 (game corner switch) come in.
constexpr uint8_t kMallFormMajor = 75;
constexpr int32_t kMallBriefMs = 1000;
constexpr int32_t kMallShortMs = 1500;
constexpr int32_t kMallPlainMs = 2000;
constexpr int32_t kMallLongMs = 3000;
// The width of one line of a goods name in bytes, so six two-byte characters; MallGoodsName pads
// against it.
constexpr size_t kMallRowNameBytes = 12;
// Bytes a plain description may take in a row, any level warning in front of it included.
constexpr size_t kMallTextCut = 54;
constexpr uint8_t kMallForgeLimit = 200;
constexpr int32_t kMallForgeCost = 3;
// The forge corner's copy of the bag: five columns of 32-pixel cells, 34 apart.
constexpr int32_t kForgeCellsLeft = 274;
constexpr int32_t kForgeCellsTop = 50;
// The pitch is two pixels more than the cell size, and ForgeCellAt treats that gap as no cell.
constexpr int32_t kForgeCellPitch = 34;
constexpr int32_t kForgeCellSize = 32;
constexpr int kForgeColumns = 5;
// The item whose shape ForgeConfirm uses to test the bag for room before an enhancement, whichever
// item is being enhanced.
constexpr uint16_t kMallEnhanceProbe = 11101;
// The bag cell of the item chosen for forging carries the forge state; once the server says
// the forge is under way (result 3) the cell also shows the drawn busy mark.
constexpr uint8_t kMallForgeState = 8;
// The index of the forge's entry in a bag lock's Busy array and, below, the value it writes there.
// Clearing compares the value first, so a different one in the same entry stays.
constexpr size_t kMallBusyMark = 3;
constexpr uint8_t kMallBusyValue = 4;
// The try-on figure stands in the try-on room with its feet here.
constexpr TPoint kMallFigureFeet = {107, 280};
// The long-description box: the rows' text area and the box's text.
constexpr int32_t kMallTextAreaX = 148;
// The area is 236 wide: 224 of wrapped text with a margin of 6 on both sides. The 28 bytes of a
// line take 8 pixels each, 28 * 8 = 224, so MallLongLines and the drawn wrapping have to be
// changed together.
constexpr int32_t kMallTextAreaW = 236;
// Equal to the distance between rows, so the text areas of neighbouring rows touch without a gap.
constexpr int32_t kMallTextAreaH = 40;
constexpr size_t kMallLongLineBytes = 28;
constexpr int32_t kMallLongWrap = 224;
constexpr int32_t kMallLongLineHeight = 15;
constexpr uint32_t kMallLongFrame = 0x800000;  // dark blue, 0x00BBGGRR
constexpr uint16_t kMallRaise = 0xF800;
constexpr uint16_t kMallLower = 0x001F;
// The game codes of the corner's ten entries and the picture each is drawn with.
constexpr std::array<uint8_t, 11> kMallGameCodes = {0, 21, 7, 8, 16, 19, 22, 10, 14, 9, 6};
// Both tables are indexed by the corner's entry number, with index 0 unused, and must stay in
// step: entry 1 sends code 21 and is drawn with Icon_Game777_9.
constexpr std::array<uint8_t, 11> kMallGamePictures = {0, 9, 2, 3, 4, 5, 10, 7, 8, 1, 6};
// The mini-games the mall may open over (0: none runs).
constexpr std::array<int, 13> kMallOpenGames = {0, 6, 7, 8, 9, 10, 11, 12, 14, 16, 19, 21, 22};
// The two outfits: their pieces for slots 1..6 and the figure kinds they fit.
struct TMallOutfit {
  uint16_t ItemId;
  // Indexed directly by equipment slot, so index 0 is a filler. A 0 in slots 1 to 6 means the
  // outfit leaves that slot alone; 35131 fills slots 1, 2 and 5.
  std::array<uint16_t, 7> Pieces;
  std::array<int, 2> Kinds;
};
constexpr std::array<TMallOutfit, 2> kMallOutfits = {{
    {35131, {0, 22529, 21315, 0, 0, 24222, 0}, {1, 3}},
    {35132, {0, 22530, 21316, 0, 0, 24223, 0}, {2, 4}},
}};

// The enhance table: a family key and the items of levels 0..10 (0: the family ends).
struct TMallEnhanceRow {
  // Compared with the ValueWord of the item's record. A key may head more than one row, as 19891
  // and 19561 do, so a matching key alone does not settle the row.
  uint16_t Key;
  // The index is the enhance level. Zeros may stand only after the last level, because
  // ForgeConfirm takes a 0 in the next place as the end of the family.
  std::array<uint16_t, 11> Levels;
};
constexpr TMallEnhanceRow kMallEnhanceRows[] = {
    {19681, {11101, 11103, 11105, 11107, 11110, 11048, 11117, 11130, 11133, 11138, 11146}},
    {19682, {11102, 11104, 11106, 11108, 11111, 11050, 11118, 11131, 11134, 11139, 11147}},
    {20301, {12072, 12074, 12076, 12078, 12080, 12082, 12504, 12093, 12096, 12099, 12116}},
    {20302, {12073, 12075, 12077, 12079, 12081, 12083, 12505, 12094, 12097, 12100, 12117}},
    {19891, {14076, 14079, 14081, 14083, 14085, 14120, 14122, 14131, 14136, 14144, 14161}},
    {19891, {14078, 14080, 14082, 14084, 14086, 14121, 14123, 14132, 14137, 14145, 14162}},
    {19651, {18063, 18066, 18067, 18068, 18069, 0, 0, 0, 0, 0, 0}},
    {20807, {13061, 13062, 13063, 13060, 13068, 13059, 13069, 0, 0, 0, 0}},
    {19601, {22135, 22163, 22171, 22175, 22210, 22216, 22223, 22240, 22246, 22250, 22507}},
    {13822, {22157, 22160, 22168, 22172, 22207, 22213, 22220, 0, 0, 0, 0}},
    {13901, {22158, 22161, 22169, 22173, 22208, 22214, 22221, 22238, 22244, 22248, 22505}},
    {13831, {22159, 22162, 22170, 22174, 22209, 22215, 22222, 22239, 22245, 22249, 22506}},
    {19571, {25191, 25204, 25212, 25222, 25589, 25592, 25605, 25611, 25614, 25621, 25633}},
    {19561, {25192, 25205, 25213, 25223, 25590, 25593, 25606, 25612, 25615, 25622, 25634}},
    {19561, {25215, 25216, 25217, 25224, 25591, 25595, 25607, 0, 0, 0, 0}},
    {28841, {15050, 15053, 15054, 15055, 15056, 15057, 15058, 15060, 15061, 15063, 15066}},
    {21871, {21174, 21175, 21209, 21210, 21211, 21212, 21223, 21283, 0, 0, 0}},
    {29101, {21213, 21214, 21215, 21216, 21217, 21218, 21224, 21284, 0, 0, 0}},
    {20321, {25207, 25599, 25600, 25601, 25602, 25603, 25608, 25613, 25616, 25623, 25635}},
    {20808, {12101, 12102, 12103, 12104, 12105, 12106, 12107, 12108, 12109, 12110, 12115}},
    {38021, {25658, 25662, 25663, 25664, 25665, 25666, 25667, 25668, 25669, 25670, 25671}},
    {38031, {25659, 25672, 25673, 25674, 25675, 25676, 25677, 25678, 25679, 25680, 25681}},
    {38001, {25660, 25682, 25683, 25684, 25685, 25686, 25687, 25688, 25689, 25690, 25691}},
    {39711, {25799, 25800, 25801, 25802, 25803, 25804, 25805, 25806, 25807, 25808, 25809}},
    {39721, {25810, 25811, 25812, 25813, 25814, 25815, 25816, 25817, 25818, 25819, 25820}},
    {39701, {25821, 25822, 25823, 25824, 25825, 25826, 25827, 25828, 25829, 25830, 25831}},
    {53471, {22710, 22728, 22729, 22730, 22731, 22732, 22733, 0, 0, 0, 0}},
    {50701, {12127, 12145, 12146, 12147, 12148, 12149, 12150, 12151, 12152, 12153, 12154}},
    {50711, {12128, 12155, 12156, 12157, 12158, 12159, 12160, 12161, 12162, 12163, 12164}},
};

// Looks an item up and returns a copy of its record. Index 0 counts as unknown and gives a blank
// record, so callers can read fields without a null check.
TItemRecord MallRecordOf(uint16_t itemId) {
  if (FItem == nullptr || FItem->IndexOfId(itemId) == 0) return {};
  return FItem->Record(FItem->IndexOfId(itemId));
}

std::string MallItemName(uint16_t itemId) {
  return FItem ? FItem->GetName(itemId) : std::string();
}

bool MallInFight() {
  return IsFighting(g_Player);
}

// Maps an item's effect code to an index into the stat arrays of the try-on panel. Codes that
// touch none of the seven stats give -1, which must be tested before the result is cast to an
// array index.
int MallEffectStat(uint16_t code) {
  switch (code) {
    case 207:
      return THL_ShoppingForm::kMaxHp;
    case 208:
      return THL_ShoppingForm::kMaxSp;
    case 210:
      return THL_ShoppingForm::kAtk;
    case 211:
      return THL_ShoppingForm::kDef;
    case 214:
      return THL_ShoppingForm::kSpd;
    case 215:
      return THL_ShoppingForm::kMatk;
    case 216:
      return THL_ShoppingForm::kMdef;
    default:
      return -1;
  }
}

// Code 250 is left out along with 0, so an item with nothing else counts as having no effect;
// MallGoodsDescription reads 250 separately for kind 145.
bool MallHasEffect(uint16_t code) {
  return code != 0 && code != 250;
}

// Effect values are stored with 100 added: 130 reads "+30", 80 reads "-20" and 100 leaves the
// label alone.
std::string MallEffectText(const TItemRecord& r, uint16_t code, uint32_t biased) {
  // Widened to a signed type before the subtraction; in 32 unsigned bits 80 - 100 would wrap to a
  // huge positive number.
  const int64_t value = int64_t{biased} - 100;
  std::string text = std::string(ItemEffectLabel(code));
  if (value > 0) text += "+" + std::to_string(value);
  // No sign is added here because to_string already writes the minus.
  if (value < 0) text += std::to_string(value);
  if ((code == 36 && r.Kind == 113) || (code == 100 && r.Kind == 119)) text += "%";
  return text;
}

void MallJoinComma(std::string& text, const std::string& more) {
  if (!text.empty()) text += ", ";
  text += more;
}

// The lines of 28 bytes a text takes, cut on character boundaries.
int32_t MallLongLines(std::string_view rest) {
  int32_t lines = 0;
  while (!rest.empty()) {
    const std::string_view line = CutBig5(rest, kMallLongLineBytes);
    // A lone lead byte at the end fits no line: it ends the text.
    if (line.empty()) break;
    // The loop ends because each pass takes at least one byte off; with an empty line nothing
    // would be removed and it would run forever, hence the break above.
    rest.remove_prefix(line.size());
    ++lines;
  }
  return lines;
}

// Code 0, no game running, is in the list too, so the ordinary case passes the same test.
bool MallGameAllowed(int code) {
  return std::find(kMallOpenGames.begin(), kMallOpenGames.end(), code) != kMallOpenGames.end();
}

// Decides whether Show must refuse. A fight refuses in any case; the other conditions are reached
// through Form1 and count as met when it does not exist.
bool MallWindowRefused() {
  if (MallInFight()) return true;
  if (Form1 == nullptr) return false;
  const TFormInputHooks& h = Form1->InputHooks;
  return Ask(h.StarSky, false) || !MallGameAllowed(RunningMiniGame()) || Ask(h.QuizVisible, false);
}

// Bag slots count from 1, so 0 serves as "no slot": ForgeSlot and markedSlot_ can be passed in
// unset and give null. The result points into the player's bag itself, so writes through it change
// the item.
TThing* MallBagSlot(uint8_t slot) {
  if (PlayerStores == nullptr || slot < 1 || slot > kBagSlots) return nullptr;
  return &PlayerStores->Bag[slot];
}

}  // namespace

namespace {

// Builds the bracketed amount behind a goods name: the quantity for category 4, or the number of
// uses. The use count replaces the quantity when both would apply.
std::string MallNameSuffix(const TMallGoods& goods) {
  std::string suffix;
  if (goods.Category == 4) suffix = "(" + std::to_string(goods.Quantity) + "個"_b5 + ")";
  if (FItem && FItem->HasUseCount(goods.ItemId)) {
    const uint16_t packed = FItem->GetPackedItemId(goods.ItemId);
    // For a packed item the uses are those of the item inside the pack, as the pack's own id is
    // not the one being used up.
    const uint16_t uses = FItem->GetUses(packed != 0 ? packed : goods.ItemId);
    suffix = "(" + std::to_string(uses) + "次"_b5 + ")";
  }
  return suffix;
}

}  // namespace

std::string MallGoodsName(const TMallGoods& goods, size_t lineBytes) {
  std::string name = MallItemName(goods.ItemId);
  const std::string suffix = MallNameSuffix(goods);
  // Pads the name when the suffix would run over the end of a line, so that the bracket starts the
  // next line whole. With 12-byte lines, a 10-byte name and a 4-byte suffix need 14, so two spaces
  // are added. A name of exactly 12 bytes has remainder 0 and needs none. The line length must not
  // be 0, as it is a divisor.
  if (!suffix.empty() && name.size() % lineBytes + suffix.size() > lineBytes)
    name.append(lineBytes - name.size() % lineBytes, ' ');
  return name + suffix;
}

std::string MallCartName(const TMallGoods& goods) {
  constexpr size_t kStep = 8;
  std::string name = MallItemName(goods.ItemId);
  const std::string suffix = MallNameSuffix(goods);
  // Moves the suffix to the next multiple of 8 bytes once the name has used 3 or more bytes of the
  // current step. A 12-byte name (remainder 4) is padded to 16; a 10-byte name (remainder 2) takes
  // its suffix directly.
  if (!suffix.empty() && name.size() % kStep >= 3) name.append(kStep - name.size() % kStep, ' ');
  return name + suffix;
}

// Builds the text of a goods row: a level warning if the player is too low, then either the item's
// own description or a list made from its effects. Only the first of these two forms is cut to the
// row's length.
std::string MallGoodsDescription(uint16_t itemId, int playerLevel) {
  const TItemRecord r = MallRecordOf(itemId);
  std::string text;
  if (playerLevel < r.Level) text = "需求等級"_b5 + std::to_string(r.Level) + ", ";
  const bool effects = MallHasEffect(r.Effect1) || MallHasEffect(r.Effect2);
  const bool bottle = FItem && FItem->GetRefillBottleKind(itemId) != 0;
  // Refill bottles keep their written description even when their record carries effects.
  if (!effects || bottle) {
    text += r.Description;
    // The cut counts the level warning too, so a warned player sees less of the description;
    // CutBig5 keeps the last character whole.
    return std::string(CutBig5(text, kMallTextCut));
  }
  std::string list;
  // An effect whose code has no label is skipped here; it would otherwise show as a bare number.
  if (MallHasEffect(r.Effect1) && !ItemEffectLabel(r.Effect1).empty())
    MallJoinComma(list, MallEffectText(r, r.Effect1, r.Effect1Value));
  if (MallHasEffect(r.Effect2) && !ItemEffectLabel(r.Effect2).empty())
    MallJoinComma(list, MallEffectText(r, r.Effect2, r.Effect2Value));
  // This kind derives a percentage from its SubIndex: 5 gives 2 * 5 + 10 = 20%. A SubIndex of 0
  // adds nothing.
  if (r.Kind == 137 && r.SubIndex != 0) {
    if (!list.empty()) list += ",";
    list += std::string(" ") + "具"_b5 + std::to_string(2 * r.SubIndex + 10) + "%" + "爆擊可能"_b5;
  }
  if (r.Kind == 145) {
    // The value comes from the first effect when its code is 250, otherwise from the second.
    const uint32_t value = r.Effect1 == 250 ? r.Effect1Value : r.Effect2Value;
    // Tested before the subtraction, which keeps the unsigned value from wrapping; 115 is shown as
    // 15%, and 100 or less adds nothing.
    if (value > 100) {
      if (!list.empty()) list += ", ";
      list += std::string(" ") + "具"_b5 + std::to_string(value - 100) + "%" + "抗封印效果"_b5;
    }
  }
  // Three items get fixed remarks by id, appended behind their effects.
  if (itemId == 33052) MallJoinComma(list, std::string(" ") + "不可轉讓，不可對玩家使用"_b5);
  if (itemId == 33055) MallJoinComma(list, "攻擊敵方全體，不可轉讓，不可對玩家使用"_b5);
  if (itemId == 33053)
    MallJoinComma(list, "丟向敵人使其生命值減少一半，不可轉讓，不可對玩家使用"_b5);
  return text + list;
}

// Returns the text for the box that opens over a row, or an empty string when no box is needed.
// Equipment with effects never has one, since its row lists the effects in place of the
// description.
std::string MallLongDescription(uint16_t itemId) {
  const TItemRecord r = MallRecordOf(itemId);
  const bool equipment = r.EquipSlot >= 1 && r.EquipSlot <= 6;
  if (equipment && (MallHasEffect(r.Effect1) || MallHasEffect(r.Effect2))) return {};
  // Two lines of 28 bytes count as fitting: 56 bytes give no box, while 60 bytes of two-byte
  // characters break into 28, 28 and 4 and so return the whole description.
  return MallLongLines(r.Description) > 2 ? r.Description : std::string();
}

// Builds the window hidden, with its buttons wired to the methods below. Arrays are filled from
// index 1 to match row and tab numbers.
THL_ShoppingForm::THL_ShoppingForm() : Figure(std::make_unique<THuman>(-2)) {
  Name = "THL_ShoppingForm";
  SetVisible(false);
  SetPicture("Form_Shopping_1", (platform::kFrameWidth - kWidth) / 2,
             (platform::kFrameHeight - kHeight) / 2, kWidth, kHeight, false, 0, 0, 0, 0);
  // A row's cart and buy buttons are centred on the same spot, so SetWidgetsByTab must never show
  // both: the points side gets the cart button and the bonus side the buy button.
  for (int i = 1; i <= kRows; ++i) {
    CartButtons[static_cast<size_t>(i)] = MakePictureButton(*this, "Btn_InCar", 690, 40 * i + 7, 71,
                                                            20, [this, i] { AddRowToCart(i); });
    BuyButtons[static_cast<size_t>(i)] = MakePictureButton(*this, "Btn_Buy_1", 697, 40 * i + 7, 56,
                                                           20, [this, i] { BuyRowWithBonus(i); });
  }
  // Tabs are 74 wide and 74 apart, so they touch: tab 1 starts at 233 and tab 2 at 307.
  for (int n = 1; n <= kTabs; ++n)
    TabButtons[static_cast<size_t>(n)] =
        MakePictureButton(*this, "ShopTab_" + std::to_string(n), 74 * n + 159, 12, 74, 22,
                          [this, n] { TabClick(n); });
  PointsButton = MakePictureButton(*this, "Btn_ShopPoint_1", 16, 38, 106, 21, [this] {
    if (!MallInFight()) SetSide(THL_ShoppingManager::kPointsSide);
  });
  BonusButton = MakePictureButton(*this, "Btn_Bonus_1", 101, 38, 106, 21, [this] {
    if (!MallInFight()) SetSide(THL_ShoppingManager::kBonusSide);
  });
  // The two arrows serve the game corner and the two page buttons below serve the goods tabs. Both
  // pairs call the same methods, which choose the page counter by CurrentTab.
  PrevArrow = MakePictureButton(
      *this, "Btn_ArrowL_8", 415, 486, 0, 0, [this] { PrevPage(); }, "上一頁"_b5);
  NextArrow = MakePictureButton(
      *this, "Btn_ArrowR_8", 549, 486, 0, 0, [this] { NextPage(); }, "下一頁"_b5);
  PrevPageButton =
      MakePictureButton(*this, "Btn_PrePage_1", 225, 523, 0, 0, [this] { PrevPage(); });
  NextPageButton =
      MakePictureButton(*this, "Btn_NextPage_1", 359, 523, 0, 0, [this] { NextPage(); });
  // Shared by the view and pay buttons: both merely open or close the cart window, and nothing is
  // paid here. It reads the globals at click time because the cart form may not exist when this
  // window is built.
  const auto cart = [] {
    if (MallInFight() || HL_ShoppingManager == nullptr) return;
    if (HL_ShoppingManager->Side != THL_ShoppingManager::kPointsSide || ShoppingCarForm == nullptr)
      return;
    ShoppingCarForm->RefreshCounts();
    ShoppingCarForm->Toggle();
  };
  ViewCartButton = MakePictureButton(*this, "Btn_ViewCar", 501, 523, 0, 0, cart);
  PayButton = MakePictureButton(*this, "Btn_PayOff", 591, 523, 0, 0, cart);
  MakePictureButton(*this, "Btn_Exit", 681, 523, 0, 0, [this] { Hide(); });
  MakePictureButton(*this, "Btn_ExchangeLockSet", 423, 523, 0, 0, [] {
    if (!MallInFight() && ExchangeLockForm) ExchangeLockForm->Show();
  });
  MakePictureButton(*this, "Btn_ArrowL_8", 32, 294, 0, 0, [this] { TurnFigure(-1); });
  MakePictureButton(*this, "Btn_ArrowR_8", 170, 294, 0, 0, [this] { TurnFigure(1); });
  MakePictureButton(*this, "Btn_Reset", 83, 481, 0, 0, [this] {
    if (!MallInFight()) ResetFigure();
  });
  ElementIcon = TSe_GrBasic::Create<TRe_ElementIconPanel>(*this);
  ElementIcon->SetPosition(176, 296);
  ElementIcon->SetSize(25, 25);
  ElementIcon->Visible = false;
  ForgeConfirmButton = MakePictureButton(*this, "Btn_confirm_1", 564, 352, 0, 0, [this] {
    if (!MallInFight()) ForgeConfirm();
  });
  // Cancelling is ignored while an answer is outstanding, because RevForgeResult still needs the
  // chosen slot.
  ForgeCancelButton = MakePictureButton(*this, "Btn_Cancel_1", 637, 352, 0, 0, [this] {
    if (!MallInFight() && !ForgePending) ClearForgeSelection();
  });
  // Has to come last: it sets the visibility of the buttons created above without testing their
  // pointers.
  SetWidgetsByTab();
}

THL_ShoppingForm::~THL_ShoppingForm() {
  // The message handlers find the window through this global, so it must not outlive the object it
  // names.
  if (ShoppingForm == this) ShoppingForm = nullptr;
}

bool THL_ShoppingForm::Refused() const {
  return MallInFight();
}

void THL_ShoppingForm::Toggle() {
  if (Visible)
    Hide();
  else
    Show();
}

// Opens the window on the points side, on the tab last used. A refused opening goes through Hide,
// so a window already open ends up closed as well.
void THL_ShoppingForm::Show() {
  if (CrossServerMode()) {
    SystemNotice("遠境伺服器無法使用該功能"_b5, kMallLongMs);
    return Hide();
  }
  if (MallWindowRefused()) return Hide();
  // With a forge outstanding the selection has to survive reopening, because the server's answer
  // is applied to it.
  if (!ForgePending) ClearForgeSelection();
  SetSide(THL_ShoppingManager::kPointsSide);
  TSe_FixedForm::Show();
  HoveredRow = 0;
  LastTriedRow = 0;
  if (ShoppingCarForm && ShoppingCarForm->Visible) ShoppingCarForm->Hide();
  // Goes through TabClick rather than SelectTab, so the game corner's conditions are checked again
  // and the figure takes the tab's pose.
  TabClick(CurrentTab >= 1 ? CurrentTab : 1);
  UpdatePageButtons();
  GamePending = false;
  // A reopened window asks again before its first forge, and may warn again about used-up tokens.
  RepeatMode = false;
  TokenMode = false;
  TokensGoneAsked = false;
}

// Also closes what belongs to the window: the box contents and the item pop-up. A forge still
// outstanding keeps its selection, which RevForgeResult frees once the answer finds the mall
// closed.
void THL_ShoppingForm::Hide() {
  TSe_FixedForm::Hide();
  if (PrevArrow) PrevArrow->StopAnimation();
  if (NextArrow) NextArrow->StopAnimation();
  if (!ForgePending) ClearForgeSelection();
  if (ArticleInfoForm && ArticleInfoForm->Visible) ArticleInfoForm->Hide();
  // The pop-up is shared with other objects, so it is closed only while it shows this window's
  // item.
  if (Se_PopInfoForm && Se_PopInfoForm->ShownObject() == this) Se_PopInfoForm->Hide();
  popupRow_ = 0;
}

int THL_ShoppingForm::PageCount() const {
  // Ten entries at eight to a page make two pages.
  if (CurrentTab == kGameTab) return 2;
  if (HL_ShoppingManager == nullptr || CurrentTab < 1 || CurrentTab > THL_ShoppingManager::kLists)
    return 1;
  // Tabs count from 1 and the manager's lists from 0.
  return HL_ShoppingManager->PageCount(CurrentTab - 1);
}

// Switches between paying with points and with bonus. Any value other than the bonus side selects
// points. The side is stored first because the widget update at the end reads it.
void THL_ShoppingForm::SetSide(uint8_t side) {
  if (HL_ShoppingManager == nullptr) return;
  THL_ShoppingManager& m = *HL_ShoppingManager;
  m.Side = side == THL_ShoppingManager::kBonusSide ? side : THL_ShoppingManager::kPointsSide;
  const bool points = m.Side == THL_ShoppingManager::kPointsSide;
  PointsButton->Down = points;
  BonusButton->Down = !points;
  ViewCartButton->Visible = points;
  PayButton->Visible = points;
  // The game and forge tabs exist on the points side alone, so the window must leave them before
  // their buttons are hidden.
  if (!points && (CurrentTab == kGameTab || CurrentTab == kForgeTab)) SelectTab(1);
  TabButtons[kGameTab]->Visible = points;
  TabButtons[kForgeTab]->Visible = points;
  const int pages = PageCount();
  // The other side's list may be shorter: from page 5 a switch to a list of 2 pages lands on page
  // 1, not on page 2.
  if (m.CurrentPage > pages || pages == 0) m.CurrentPage = 1;
  SetWidgetsByTab();
  UpdatePageButtons();
}

// Changes the tab without the checks and poses of TabClick. Choosing the current tab again keeps
// its page; a different tab starts at page 1.
void THL_ShoppingForm::SelectTab(int tab) {
  if (tab < 1 || tab > kTabs || HL_ShoppingManager == nullptr) return;
  TabButtons[static_cast<size_t>(CurrentTab)]->Down = false;
  if (tab != CurrentTab) {
    HL_ShoppingManager->CurrentPage = 1;
    GamePage = 1;
  }
  CurrentTab = tab;
  const int pages = PageCount();
  // Needed even for an unchanged tab, as its list may have become shorter since it was last shown.
  if (HL_ShoppingManager->CurrentPage > pages || pages == 0) HL_ShoppingManager->CurrentPage = 1;
  TabButtons[static_cast<size_t>(tab)]->Down = true;
  SetWidgetsByTab();
  UpdatePageButtons();
}

// The user's way to a tab: checks the conditions, selects it and poses the figure to suit.
void THL_ShoppingForm::TabClick(int tab) {
  if (MallInFight()) return;
  if (tab == kGameTab) {
    if (!GameCornerEnabled) {
      SystemNotice("暫不開放"_b5, kMallBriefMs);
      // The corner may have been switched off while it was the open tab, so staying put would
      // leave it showing.
      if (CurrentTab == kGameTab) SelectTab(1);
      return;
    }
    if (g_Player && g_Player->SceneId == kBattleRoyaleScene) {
      SystemNotice("本場景無法使用此功能"_b5, kMallBriefMs);
      return;
    }
  }
  // A game or forge tab asked for on the bonus side becomes tab 1; this comes before SelectTab, so
  // the pose below follows the tab really shown.
  if ((tab == kGameTab || tab == kForgeTab) && HL_ShoppingManager &&
      HL_ShoppingManager->Side == THL_ShoppingManager::kBonusSide)
    tab = 1;
  SelectTab(tab);
  if (tab == 3)
    SetPose(1);
  else if (tab == 4 || tab == 5 || tab == 7)
    SetPose(2);
  else
    SetPose(0);
}

// The one place that derives button visibility from tab and side; call it after either has
// changed. Without a manager the points side is assumed.
void THL_ShoppingForm::SetWidgetsByTab() {
  const bool points =
      HL_ShoppingManager == nullptr || HL_ShoppingManager->Side == THL_ShoppingManager::kPointsSide;
  const bool goods = CurrentTab >= 1 && CurrentTab <= 5;
  for (int i = 1; i <= kRows; ++i) {
    CartButtons[static_cast<size_t>(i)]->Visible = goods && points;
    BuyButtons[static_cast<size_t>(i)]->Visible = goods && !points;
  }
  PrevArrow->Visible = CurrentTab == kGameTab;
  NextArrow->Visible = CurrentTab == kGameTab;
  PrevPageButton->Visible = goods;
  NextPageButton->Visible = goods;
  ForgeConfirmButton->Visible = CurrentTab == kForgeTab;
  ForgeCancelButton->Visible = CurrentTab == kForgeTab;
}

// Stops at the last page instead of wrapping to the first. The game corner counts its own pages in
// GamePage, apart from the manager's CurrentPage.
void THL_ShoppingForm::NextPage() {
  if (MallInFight() || HL_ShoppingManager == nullptr) return;
  if (CurrentTab == kGameTab)
    GamePage = std::min(2, GamePage + 1);
  else
    HL_ShoppingManager->CurrentPage = std::min(PageCount(), HL_ShoppingManager->CurrentPage + 1);
  UpdatePageButtons();
}

void THL_ShoppingForm::PrevPage() {
  if (MallInFight() || HL_ShoppingManager == nullptr) return;
  if (CurrentTab == kGameTab)
    GamePage = std::max(1, GamePage - 1);
  else
    HL_ShoppingManager->CurrentPage = std::max(1, HL_ShoppingManager->CurrentPage - 1);
  UpdatePageButtons();
}

// Animates a button while there is a page in its direction. On page 1 of 3 the next buttons run
// and the previous ones stand still; with a single page all four stop. The hidden pair is updated
// as well, so it is right when its tab appears.
void THL_ShoppingForm::UpdatePageButtons() {
  const int page = CurrentTab == kGameTab ? GamePage
                   : HL_ShoppingManager   ? HL_ShoppingManager->CurrentPage
                                          : 1;
  const int pages = PageCount();
  for (TSe_FixedButton* next : {NextArrow, NextPageButton}) {
    if (page < pages) {
      next->SetAnimation(next == NextArrow ? "Btn_ArrowR_8" : "Btn_NextPage_1", 0, 0, next->Width,
                         next->Height, 300, 0, 0);
      next->StartAnimation();
    } else {
      next->StopAnimation();
    }
  }
  for (TSe_FixedButton* prev : {PrevArrow, PrevPageButton}) {
    if (page >= 2) {
      prev->SetAnimation(prev == PrevArrow ? "Btn_ArrowL_8" : "Btn_PrePage_1", 0, 0, prev->Width,
                         prev->Height, 300, 0, 0);
      prev->StartAnimation();
    } else {
      prev->StopAnimation();
    }
  }
}

// New lists may not hold the page or side on show, so an open window returns to the points side
// and its first tab. A hidden one needs nothing, since Show sets the side itself.
void THL_ShoppingForm::ListsUpdated() {
  if (!Visible) return;
  SetSide(THL_ShoppingManager::kPointsSide);
  SelectTab(1);
}

// Finds the goods in a row of the current side, tab and page, or null for a row out of range, past
// the end of the list, unlisted or without an item. The pointer leads into the manager's list, so
// it must not be kept across a change of that list.
const TMallGoods* THL_ShoppingForm::RowGoods(int row) const {
  if (HL_ShoppingManager == nullptr || row < 1 || row > kRows || CurrentTab < 1 ||
      CurrentTab > THL_ShoppingManager::kLists)
    return nullptr;
  const THL_ShoppingManager& m = *HL_ShoppingManager;
  const auto& list = m.SideLists()[static_cast<size_t>(CurrentTab - 1)];
  // Entries count from 1: row 3 of page 2 is entry kRows + 3, found at index kRows + 2.
  const int entry = (std::max(1, m.CurrentPage) - 1) * kRows + row;
  if (entry > static_cast<int>(list.size())) return nullptr;
  const TMallGoods& g = list[static_cast<size_t>(entry - 1)];
  return g.Listed != 0 && g.ItemId != 0 ? &g : nullptr;
}

// Only the flags are cleared; the old strings stay until RowText overwrites them.
void THL_ShoppingForm::ForgetRowTexts() {
  rowTextsKept_.fill(false);
}

// Keeps each row's name and description so they are not rebuilt every frame. A change of page,
// tab, side or list version drops the kept texts. The description also depends on the player's
// level, which is not compared, so after a level change ForgetRowTexts has to be called for the
// warning to follow.
const TMallRowText& THL_ShoppingForm::RowText(int row) {
  // Static, because the method returns a reference and an empty row needs something that outlives
  // the call.
  static const TMallRowText kNone;
  const TMallGoods* g = RowGoods(row);
  if (g == nullptr) return kNone;
  const THL_ShoppingManager& m = *HL_ShoppingManager;
  const int stamp = static_cast<int>(m.ListsVersion);
  if (keptPage_ != m.CurrentPage || keptTab_ != CurrentTab || keptSide_ != m.Side ||
      keptVersion_ != stamp) {
    ForgetRowTexts();
    keptPage_ = m.CurrentPage;
    keptTab_ = CurrentTab;
    keptSide_ = m.Side;
    keptVersion_ = stamp;
  }
  TMallRowText& text = rowTexts_[static_cast<size_t>(row)];
  if (!rowTextsKept_[static_cast<size_t>(row)]) {
    text.Name = MallGoodsName(*g, kMallRowNameBytes);
    text.Description = MallGoodsDescription(g->ItemId, g_Player ? g_Player->Level : 0);
    rowTextsKept_[static_cast<size_t>(row)] = true;
  }
  return text;
}

// Puts a row's goods into the cart and opens the cart window. The trade lock is asked before
// anything else, so a locked player does not learn whether the cart is full.
void THL_ShoppingForm::AddRowToCart(int row) {
  if (HL_ShoppingManager == nullptr) return;
  THL_ShoppingManager& m = *HL_ShoppingManager;
  if (CheckMallTradeLock(true) || MallInFight()) return;
  if (m.CartLength >= THL_ShoppingManager::kCartRoom) {
    SystemNotice("購物車已滿"_b5, kMallShortMs);
    return;
  }
  const TMallGoods* g = RowGoods(row);
  if (g == nullptr || !m.IsGoodsListed(g->ItemId, g->Category, g->Quantity)) return;
  // A copy, because g points into the manager's list while the notice below still needs the item
  // after the manager has been changed.
  const TMallGoods goods = *g;
  m.AddToCart(goods);
  if (ShoppingCarForm) ShoppingCarForm->RefreshCounts();
  SystemNotice("已將 ["_b5 + MallItemName(goods.ItemId) + "] 加入購物車"_b5, kMallShortMs);
  if (ShoppingCarForm) ShoppingCarForm->Show();
}

// Starts a bonus purchase: checks the lock, the listing and the balance, then asks. The purchase
// itself happens in the question's yes callback.
void THL_ShoppingForm::BuyRowWithBonus(int row) {
  if (HL_ShoppingManager == nullptr) return;
  THL_ShoppingManager& m = *HL_ShoppingManager;
  if (CheckMallTradeLock(true) || MallInFight()) return;
  const TMallGoods* g = RowGoods(row);
  if (g == nullptr || !m.IsGoodsListed(g->ItemId, g->Category, g->Quantity)) return;
  // Compared with the discounted price, the same figure DrawRows shows on its sale line.
  if (m.BonusBalance < ChargedPrice(*g)) {
    SystemNotice("擁有紅利點數不足，無法交易"_b5, kMallShortMs);
    return;
  }
  // Stored in the manager because the answer comes later, when the row may show other goods;
  // BuyWithBonus takes no argument.
  m.BonusSelection = *g;
  if (ServiceTalkMsgForm == nullptr) return;
  ServiceTalkMsgForm->ShowQuestion(
      "購買 ["_b5 + MallItemName(g->ItemId) + "]\r" + "確定嗎? "_b5, true, false,
      [] {
        if (HL_ShoppingManager) HL_ShoppingManager->BuyWithBonus();
      },
      nullptr);
}

// Steps the figure's frame within the range of its pose and wraps at both ends: in pose 0, a step
// up from 15 gives 8 and a step down from 8 gives 15. The sum is an int, so it cannot wrap around
// as a byte.
void THL_ShoppingForm::TurnFigure(int step) {
  if (MallInFight()) return;
  static constexpr std::array<std::array<uint8_t, 2>, 3> kRange = {{{8, 15}, {16, 17}, {46, 53}}};
  const auto& range = kRange[std::min<size_t>(PoseMode, 2)];
  int frame = FigureFrame + step;
  if (frame > range[1]) frame = range[0];
  if (frame < range[0]) frame = range[1];
  FigureFrame = static_cast<uint8_t>(frame);
}

void THL_ShoppingForm::SetPose(uint8_t pose) {
  // Each start frame lies inside the matching range of TurnFigure (13 in 8 to 15, 17 in 16 to 17,
  // 51 in 46 to 53); one outside it would make the first turn jump to an end.
  static constexpr std::array<uint8_t, 3> kStart = {13, 17, 51};
  PoseMode = std::min<uint8_t>(pose, 2);
  FigureFrame = kStart[PoseMode];
}

// Takes all tried pieces off and copies the player afresh. The panel's numbers are a snapshot:
// later changes to the player's stats appear after the next reset.
void THL_ShoppingForm::ResetFigure() {
  TriedItems.fill(0);
  TryBonus.fill(0);
  Panel = TPanelCopy{};
  if (g_Player != nullptr) {
    // A body change is the player's own matter: the figure wears the player's body and look.
    Figure->CopyLookFromPlayer();
    Figure->Level = g_Player->Level;
    Figure->Rebirth = g_Player->Rebirth;
    Figure->Exp = g_Player->Exp;
    // The base DressFigure starts from, so it has to be taken here, before any tried piece has
    // been written into the pattern.
    ownPattern_ = Figure->LookPattern;
    ElementIcon->SetElement(Figure->Element, -1, -1, -1, -1, "", -1, false);
    ElementIcon->Visible = true;
    const TPlayer& p = *g_Player;
    Panel.Hp = p.HP;
    Panel.MaxHp = p.MaxHP;
    Panel.Sp = p.SP;
    Panel.MaxSp = p.MaxSP;
    Panel.Current = {p.MaxHP,
                     p.MaxSP,
                     p.ServerAttack,
                     p.ServerDefense,
                     p.ServerDexterity,
                     p.ServerMagicAttack,
                     p.ServerMagicDefense};
    // Starts from the full stats and takes off what the worn pieces give. With MaxHP 500 and one
    // piece whose effect 207 has value 150, the entry becomes 500 - 50 = 450.
    Panel.WithoutOwn = Panel.Current;
    for (uint8_t slot = 1; slot <= 6; ++slot) {
      const TItemRecord r = MallRecordOf(p.Equip[slot].ItemId);
      for (const auto& [code, value] :
           {std::pair{r.Effect1, r.Effect1Value}, std::pair{r.Effect2, r.Effect2Value}}) {
        const int stat = MallEffectStat(code);
        if (stat >= 0)
          Panel.WithoutOwn[static_cast<size_t>(stat)] -= static_cast<int32_t>(value) - 100;
      }
    }
  }
  // Marks the figure as wearing its own things; TryOnStats then colours no line.
  if (HL_ShoppingManager) HL_ShoppingManager->TryOnFlag = 1;
  // Tabs not named in these lines keep the pose they have.
  if (CurrentTab == 1 || CurrentTab == 2) SetPose(0);
  if (CurrentTab == 3) SetPose(1);
  if (CurrentTab == 4) SetPose(2);
}

// Puts one piece on the figure or takes it off, keeping TryBonus equal to the sum over TriedItems.
// Only this figure changes, never the player's equipment.
void THL_ShoppingForm::TryPiece(uint16_t itemId, uint8_t slot, bool takeOff) {
  if (slot < 1 || slot > 6) return;
  const uint16_t old = TriedItems[slot];
  // Adds an item's two effects to the totals, or removes them with sign -1. Each is handled by
  // itself, so two effects on the same stat both count.
  const auto apply = [this](uint16_t id, int sign) {
    const TItemRecord r = MallRecordOf(id);
    const int a = MallEffectStat(r.Effect1);
    const int b = MallEffectStat(r.Effect2);
    if (a >= 0)
      TryBonus[static_cast<size_t>(a)] += sign * (static_cast<int32_t>(r.Effect1Value) - 100);
    if (b >= 0)
      TryBonus[static_cast<size_t>(b)] += sign * (static_cast<int32_t>(r.Effect2Value) - 100);
  };
  // The old piece's share goes first, so a swap does not add up: from a piece worth 30 to one
  // worth 50 the total goes 30, 0, 50.
  if (old != 0) apply(old, -1);
  if (takeOff) {
    TriedItems[slot] = 0;
    SystemNotice("已將試穿的 ["_b5 + MallItemName(itemId) + "] 卸下了"_b5, kMallShortMs);
  } else {
    apply(itemId, 1);
    TriedItems[slot] = itemId;
    SystemNotice("試穿 ["_b5 + MallItemName(itemId) + "]", kMallShortMs);
  }
  // Must follow the change to TriedItems, which it reads to rebuild the whole look.
  DressFigure();
  // Also cleared when the last piece comes off; the lines still stay white, because their bonuses
  // are 0 by then.
  if (HL_ShoppingManager) HL_ShoppingManager->TryOnFlag = 0;
}

void THL_ShoppingForm::DressFigure() {
  // Rebuilt from the player's own pattern: a piece taken off gives its part back the
  // player's look, whichever slot wrote it.
  Figure->LookPattern = ownPattern_;
  for (uint8_t slot = 1; slot <= 6; ++slot) {
    if (TriedItems[slot] != 0)
      WriteItemLooks(Figure->LookPattern, TriedItems[slot], Figure->BodyType, slot);
  }
}

// Prepares the seven stat lines. Value shows the player's present stats; Change, left empty when
// the tried pieces add nothing, shows the stats without the worn equipment plus the tried bonus.
std::array<TTryOnStatLine, 7> THL_ShoppingForm::TryOnStats() const {
  const bool own = HL_ShoppingManager == nullptr || HL_ShoppingManager->TryOnFlag != 0;
  const auto colour = [own](int32_t bonus) -> uint16_t {
    if (own || bonus == 0) return 0xFFFF;
    return bonus > 0 ? kMallRaise : kMallLower;
  };
  std::array<TTryOnStatLine, 7> lines;
  const auto gauge = [&](TTryOnStatLine& line, const char* label, int32_t current, int32_t max,
                         int stat) {
    const int32_t bonus = TryBonus[static_cast<size_t>(stat)];
    line.Label = label;
    line.Value = std::to_string(current) + "/" + std::to_string(max);
    // The change keeps the current points and replaces the maximum: 400 of 500 HP, 450 without
    // equipment and a bonus of 80 read "400/530".
    if (bonus != 0)
      line.Change = std::to_string(current) + "/" +
                    std::to_string(Panel.WithoutOwn[static_cast<size_t>(stat)] + bonus);
    line.Colour = colour(bonus);
  };
  gauge(lines[0], "HP", Panel.Hp, Panel.MaxHp, kMaxHp);
  gauge(lines[1], "SP", Panel.Sp, Panel.MaxSp, kMaxSp);
  static const char* const kNames[] = {"ATK", "DEF", "MATK", "MDEF", "SPD"};
  // The display order differs from the stat numbering, so this list must match kNames entry by
  // entry.
  static const int kOrder[] = {kAtk, kDef, kMatk, kMdef, kSpd};
  for (size_t i = 0; i < 5; ++i) {
    const auto stat = static_cast<size_t>(kOrder[i]);
    const int32_t bonus = TryBonus[stat];
    TTryOnStatLine& line = lines[i + 2];
    line.Label = kNames[i];
    line.Value = std::to_string(Panel.Current[stat]);
    // Written as a sum, not as a result: 120 with a bonus of 15 reads "120+15". A negative bonus
    // brings its own minus, giving "120-5".
    if (bonus != 0)
      line.Change =
          std::to_string(Panel.WithoutOwn[stat]) + (bonus > 0 ? "+" : "") + std::to_string(bonus);
    line.Colour = colour(bonus);
  }
  return lines;
}

// Handles a click on a goods icon: a box opens its contents, wearable goods go onto the figure. It
// relies on BoxItemId as DrawRows last set it.
void THL_ShoppingForm::TryOnRow(int row) {
  if (MallInFight()) return;
  if (BoxItemId != 0) {
    if (ArticleInfoForm) {
      ArticleInfoForm->ShowBox(BoxItemId);
      ArticleInfoForm->SetPosition(GetScreenPos().X + Width + 15, ArticleInfoForm->Top);
    }
    // Used up by the click; DrawRows sets it again while the mouse stays on the box.
    BoxItemId = 0;
    return;
  }
  if (CurrentTab < 1 || CurrentTab > 3) return;
  const TMallGoods* g = RowGoods(row);
  if (g == nullptr || (g->Category != 1 && g->Category != 2) || FItem == nullptr) return;
  // TryOnHint leaves the hint off this row from now on.
  LastTriedRow = static_cast<uint8_t>(row);
  // An outfit is one article that stands for several pieces, so it is tried on slot by slot, and
  // only by the two body types it is made for.
  for (const TMallOutfit& outfit : kMallOutfits) {
    if (g->ItemId != outfit.ItemId) continue;
    const int kind = g_Player ? g_Player->BodyType : 0;
    if (kind != outfit.Kinds[0] && kind != outfit.Kinds[1]) {
      SystemNotice("不適用此裝備"_b5, kMallPlainMs);
      return;
    }
    for (uint8_t slot = 1; slot <= 6; ++slot) {
      const uint16_t piece = outfit.Pieces[slot];
      // Pieces already on are skipped, so a second click leaves the outfit on, unlike a single
      // piece, which it takes off.
      if (piece != 0 && TriedItems[slot] != piece) TryPiece(piece, slot, false);
    }
    return;
  }
  // A pack has no place on the body; the figure wears what is inside it.
  const uint16_t packed = FItem->GetPackedItemId(g->ItemId);
  const uint16_t item = packed != 0 ? packed : g->ItemId;
  const uint8_t slot = FItem->GetEquipSlot(item);
  if (slot < 1 || slot > 6 || MallRecordOf(item).Owner != 0) return;
  // Clicking the piece the figure already wears in that slot takes it off again.
  TryPiece(item, slot, TriedItems[slot] == item);
}

// Asks the server for a game. The entry number is turned into its game code, entry 2 into 7 for
// example, and travels as the message's variant.
void THL_ShoppingForm::GameClick(int entry) {
  if (entry < 1 || entry > kGames || MallInFight() || CheckMallTradeLock(true)) return;
  GamePending = true;
  if (FConnect) FConnect->SedMessage(kMallFormMajor, 4, kMallGameCodes[static_cast<size_t>(entry)]);
}

void THL_ShoppingForm::RevGameCorner(uint8_t enabled) {
  GameCornerEnabled = enabled == 1;
}

// Finds the goods icon under the mouse with the offsets DrawRows uses. Icons are 32 high and 40
// apart, so the 8 pixels between them belong to no row: row 1 covers 62 to 93, row 2 starts at
// 102.
int THL_ShoppingForm::RowAt(int32_t x, int32_t y) const {
  const TPoint at = GetScreenPos();
  for (int r = 1; r <= kRows; ++r) {
    const int32_t left = at.X + 239;
    const int32_t top = at.Y + 40 * r + 22;
    if (x >= left && x < left + 32 && y >= top && y < top + 32) return r;
  }
  return 0;
}

// Finds the game entry under the mouse. A page holds two columns of four, odd places on the left;
// the geometry must stay equal to that of DrawGameCorner.
int THL_ShoppingForm::GameAt(int32_t x, int32_t y) const {
  const TPoint at = GetScreenPos();
  for (int e = (GamePage - 1) * 8 + 1; e <= std::min(kGames, GamePage * 8); ++e) {
    // Turns the entry into its place from 1 to 8 on the page: entry 8 stays 8 instead of becoming
    // 0, and entry 10 becomes place 2, top right.
    const int p = e % 8 == 0 ? 8 : e % 8;
    const int32_t left = at.X + (p % 2 == 1 ? 236 : 502);
    const int32_t right = at.X + (p % 2 == 1 ? 483 : 749);
    const int32_t top = at.Y + 50 + 104 * ((p - 1) / 2);
    if (x >= left && x < right && y >= top && y < top + 72) return e;
  }
  return 0;
}

void THL_ShoppingForm::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  mouseX_ = X;
  mouseY_ = Y;
  TSe_FixedForm::MouseMove(Shift, X, Y);
}

void THL_ShoppingForm::ClickGoodsArea() {
  if (!Visible || MallInFight()) return;
  if (CurrentTab == kGameTab) {
    const int entry = GameAt(mouseX_, mouseY_);
    if (entry != 0) GameClick(entry);
    return;
  }
  // HoveredRow dates from the last drawing, so the click acts on the row the player saw
  // highlighted with its hint.
  if (HoveredRow != 0) TryOnRow(HoveredRow);
}

// The forge corner.

bool THL_ShoppingForm::EnhanceLevel(uint16_t itemId, int& row, int& level) {
  // The family key narrows the search, then the item's place in the row gives its level: 11105
  // with key 19681 is row 0, level 2. The outputs are written only when the result is true.
  const uint16_t key = MallRecordOf(itemId).ValueWord;
  for (size_t r = 0; r < std::size(kMallEnhanceRows); ++r) {
    if (kMallEnhanceRows[r].Key != key) continue;
    for (size_t l = 0; l < kMallEnhanceRows[r].Levels.size(); ++l) {
      // Item 0 is excluded because it would match the zeros that fill up short families.
      if (itemId != 0 && kMallEnhanceRows[r].Levels[l] == itemId) {
        row = static_cast<int>(r);
        level = static_cast<int>(l);
        return true;
      }
    }
  }
  return false;
}

// Sorts a bag item: 0 cannot be worked on, 1 is forged, 2 is enhanced with scrolls. With show set,
// a refused item also tells the player why; an empty slot stays silent.
int THL_ShoppingForm::ForgeKindOf(uint8_t slot, bool show) const {
  const TThing* thing = MallBagSlot(slot);
  if (thing == nullptr || thing->ItemId == 0 || thing->Count == 0 || FItem == nullptr) return 0;
  const uint16_t id = thing->ItemId;
  const auto refuse = [show](const std::string& text, int32_t ms) {
    if (show) SystemNotice(text, ms);
    return 0;
  };
  if (id == 18071 || id == 18089) return refuse(MallItemName(id) + "不可鍛造"_b5, kMallLongMs);
  // Decided before the record is examined, so the forge limit and the other tests below do not
  // apply to items that are enhanced.
  if (FItem->IsShopEquipment(id)) return 2;
  const TItemRecord r = MallRecordOf(id);
  // Slot 6 can be tried on but not forged, hence the narrower range here.
  if (r.EquipSlot < 1 || r.EquipSlot > 5) return refuse("此物品不可鍛造"_b5, kMallBriefMs);
  if (r.Owner != 0) return refuse("專屬裝備不可鍛造"_b5, kMallBriefMs);
  if ((r.Flags & kItemShopFlag) != 0 || (!MallHasEffect(r.Effect1) && !MallHasEffect(r.Effect2)))
    return refuse("此物品不可鍛造"_b5, kMallBriefMs);
  if (thing->ForgeLevel >= kMallForgeLimit) return refuse("已達鍛造上限"_b5, kMallBriefMs);
  return 1;
}

// Checks that a slot may be used for forging; despite the name it changes nothing. Marking follows
// in MarkForgeSlot once the selection is made.
bool THL_ShoppingForm::ForgeTake(uint8_t slot) {
  const TThing* thing = MallBagSlot(slot);
  if (thing == nullptr) return false;
  if (FItem && FItem->GetTimeLimit(thing->ItemId) != 0) {
    SystemNotice("時效性物品無法鍛造"_b5, kMallBriefMs);
    return false;
  }
  if (ThingManage) {
    if (ThingManage->CheckSlotLocked(slot, true, 0) != 0) return false;
    if (!ThingManage->IsSlotFree(slot)) {
      SystemNotice("物品鎖定中,無法執行操作"_b5, kMallBriefMs);
      return false;
    }
  }
  return true;
}

// Moves the forge mark to a slot, freeing the one marked before. Slot 0 only frees. Marking the
// slot already marked does nothing, so a caller that wants to refresh it must unmark first.
void THL_ShoppingForm::MarkForgeSlot(uint8_t slot) {
  if (slot == markedSlot_) return;
  UnmarkForgeSlot();
  if (PlayerStores == nullptr || MallBagSlot(slot) == nullptr) return;
  // Another window's selection of the slot is left alone.
  if (PlayerStores->BagLocks[slot].LockCode == 0) SetBagMark(slot, kMallForgeState);
  markedSlot_ = slot;
}

void THL_ShoppingForm::UnmarkForgeSlot() {
  if (PlayerStores != nullptr && MallBagSlot(markedSlot_) != nullptr) {
    ClearBagMark(markedSlot_, kMallForgeState);
    uint8_t& busy = PlayerStores->BagLocks[markedSlot_].Busy[kMallBusyMark];
    // Clears only the value result 3 writes; anything else in this entry was not set by the forge.
    if (busy == kMallBusyValue) busy = 0;
  }
  markedSlot_ = 0;
}

// Returns the corner to having nothing chosen. ForgePending is left as it is, so callers make sure
// no answer is outstanding before they clear.
void THL_ShoppingForm::ClearForgeSelection() {
  UnmarkForgeSlot();
  ForgeSlot = 0;
  ForgeCost = 0;
  EnhanceMode = false;
  EnhanceLevelText.clear();
}

// Gives the bag slot under the mouse, or 0. With the window at 0,0 the point 345,90 is 71 across
// and 40 down: column 2, row 1, slot 1 * 5 + 2 + 1 = 8.
int THL_ShoppingForm::ForgeCellAt(int32_t x, int32_t y) const {
  const TPoint at = GetScreenPos();
  const int64_t across = int64_t{x} - at.X - kForgeCellsLeft;
  const int64_t down = int64_t{y} - at.Y - kForgeCellsTop;
  // Negative distances must go first: division rounds toward zero, so a point just left of the
  // grid would otherwise count as column 0.
  if (across < 0 || down < 0 || across % kForgeCellPitch >= kForgeCellSize ||
      down % kForgeCellPitch >= kForgeCellSize)
    return 0;
  const int64_t column = across / kForgeCellPitch;
  const int64_t row = down / kForgeCellPitch;
  if (column >= kForgeColumns || row >= kForgeCells / kForgeColumns) return 0;
  return static_cast<int>(row * kForgeColumns + column + 1);
}

void THL_ShoppingForm::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  // The cell click runs before the base class sees the event; the reference tells afterwards
  // whether the window still exists.
  const TSe_WidgetRef<> self(this);
  if (CurrentTab == kForgeTab && !MallInFight()) {
    if (const int cell = ForgeCellAt(X, Y); cell != 0) ForgeCellClick(cell);
  }
  if (self != nullptr) TSe_FixedForm::MouseUp(Shift, X, Y);
}

// Chooses a bag item for the corner. The slot is taken only after all checks have passed, then
// marked in the bag.
void THL_ShoppingForm::ForgeCellClick(int cell) {
  // Comes before the checks, so even a click that changes nothing makes the next confirm ask
  // again.
  RepeatMode = false;
  if (cell < 1 || cell > kForgeCells || ForgePending || CheckMallTradeLock(true)) return;
  const auto slot = static_cast<uint8_t>(cell);
  if (slot == ForgeSlot) {
    SystemNotice("已鎖定"_b5, kMallBriefMs);
    return;
  }
  // The old choice goes before the new item is examined, so a refused item leaves nothing chosen.
  ClearForgeSelection();
  const TThing* thing = MallBagSlot(slot);
  if (thing == nullptr || thing->ItemId == 0 || thing->Count == 0 || thing->Condition != 0) return;
  const int kind = ForgeKindOf(slot, true);
  if (kind == 0 || !ForgeTake(slot)) return;
  ForgeSlot = slot;
  MarkForgeSlot(slot);
  EnhanceMode = kind == 2;
  // Enhancing is paid with scrolls, so its cost in points shows as 0.
  ForgeCost = EnhanceMode ? 0 : kMallForgeCost;
  int row = 0;
  int level = 0;
  if (EnhanceMode && EnhanceLevel(thing->ItemId, row, level))
    EnhanceLevelText = "+" + std::to_string(level);
}

// Adds up the stacks: a stack of 20 and one of 3 make 23.
int THL_ShoppingForm::TokenCount() const {
  if (PlayerStores == nullptr) return 0;
  int n = 0;
  for (int s = 1; s <= kBagSlots; ++s)
    if (PlayerStores->Bag[s].ItemId == kForgeToken) n += PlayerStores->Bag[s].Count;
  return n;
}

// Leads the chosen item to ForgeSend, normally through a question. Enhancing asks each time;
// forging asks at first and then repeats without asking while RepeatMode is set.
void THL_ShoppingForm::ForgeConfirm() {
  const TThing* thing = MallBagSlot(ForgeSlot);
  if (thing == nullptr || thing->ItemId == 0 || ServiceTalkMsgForm == nullptr) return;
  const std::string name = MallItemName(thing->ItemId);
  const auto ask = [this](const std::string& text) {
    ServiceTalkMsgForm->ShowQuestion(
        text, true, false, [this] { ForgeSend(); },
        [this] {
          RepeatMode = false;
          TokenMode = false;
        });
  };
  if (EnhanceMode) {
    int row = 0;
    int level = 0;
    if (!EnhanceLevel(thing->ItemId, row, level)) return;
    // Level 10 is tested first, which keeps level + 1 inside the eleven entries; a 0 in the next
    // place ends a shorter family.
    if (level >= 10 ||
        kMallEnhanceRows[static_cast<size_t>(row)].Levels[static_cast<size_t>(level + 1)] == 0) {
      SystemNotice("已達強化上限"_b5, kMallBriefMs);
      return;
    }
    if (ItemGrid && ItemGrid->FindFreeSlot(kMallEnhanceProbe) == 0) {
      SystemNotice("物品欄已滿"_b5, kMallBriefMs);
      return;
    }
    // The scrolls needed equal the level to be reached: an item at +3 asks for 4.
    return ask("[ " + name + " ] " + "強化"_b5 + "\r" + "需要使用強化卷"_b5 + " #R " +
               std::to_string(level + 1) + " /#R " + "張"_b5 + "\r" + "是否確定?"_b5);
  }
  const int tokens = TokenCount();
  if (RepeatMode) {
    // Repeating stops once when the tokens run out, since the next forge would be paid with
    // points. TokensGoneAsked keeps this from being asked again until the window is reopened.
    if (TokenMode && tokens == 0 && !TokensGoneAsked) {
      TokensGoneAsked = true;
      TokenMode = false;
      return ask("鍛造代幣已用盡\r繼續鍛造將#R消耗遊戲點數/#R\r是否確定?"_b5);
    }
    return ForgeSend();
  }
  if (tokens > 0) {
    TokenMode = true;
    // The warning that the item can no longer be traded directly is left out for an item that is
    // bound already.
    const std::string bound = thing->Attr11 != 0 ? std::string() : "將變成不可直接交易狀態\r"_b5;
    return ask("身上有#R鍛造代幣"_b5 + std::to_string(tokens) +
               "枚/#R\r鍛造1次需要#R1枚/#R鍛造代幣\r\r"_b5 + bound + "是否確定?"_b5);
  }
  TokenMode = false;
  const int32_t balance = HL_ShoppingManager ? HL_ShoppingManager->PointsBalance : 0;
  ask("剩餘點數:"_b5 + std::to_string(balance) + "\r" + "鍛造1次需要點數"_b5 +
      std::to_string(ForgeCost) + "點"_b5 + "\r" + "是否確定?"_b5);
}

// Sends the request after checking everything once more, because the bag, the tokens and the
// points may have changed while the question was open.
void THL_ShoppingForm::ForgeSend() {
  if (ForgePending || ForgeSlot == 0) return;
  const int kind = ForgeKindOf(ForgeSlot, true);
  if (kind == 0) return;
  // Points matter only to a forge without tokens; for an enhancement the server answers with
  // result 5 when scrolls are lacking.
  if (kind == 1 && TokenCount() == 0 && HL_ShoppingManager &&
      HL_ShoppingManager->PointsBalance < ForgeCost) {
    SystemNotice("擁有點數不足"_b5, kMallBriefMs);
    return;
  }
  if (ThingManage && !ThingManage->IsSlotFree(ForgeSlot)) {
    SystemNotice("物品鎖定中,無法執行操作"_b5, kMallBriefMs);
    return;
  }
  // Set before sending and cleared by the server's answer. Until then a second send, another cell
  // or a cancel is refused, so the answer still meets the slot it was asked for.
  ForgePending = true;
  // The slot is not an argument: the builder reads ForgeSlot from the window as it writes the
  // message.
  if (FConnect) FConnect->SedMessage(kMallFormMajor, 3, 0);
}

// Applies the server's answer. Results 1 and 2 end a forge, 3 reports it under way, 4 and 5 report
// too few points or scrolls, 6 to 8 end an enhancement. All of these but 3 release ForgePending.
void THL_ShoppingForm::RevForgeResult(uint8_t kind, uint8_t slot, uint8_t level, uint8_t bound) {
  // The answer ends the busy mark; the chosen slot stays marked for forging while the mall
  // shows. A mall closed meanwhile has no corner to show the choice: the slot is freed.
  const auto reselect = [this] {
    const uint8_t chosen = ForgeSlot;
    // The slot has to be unmarked first, since MarkForgeSlot ignores a slot it already holds and
    // the busy mark would stay.
    UnmarkForgeSlot();
    if (!Visible) return ClearForgeSelection();
    MarkForgeSlot(chosen);
  };
  const auto forgeLine = [](uint16_t itemId, uint8_t oldLevel, const std::string& what) {
    std::string text = "[ " + MallItemName(itemId);
    if (oldLevel != 0) text += "+" + std::to_string(oldLevel);
    return text + " ] " + what;
  };
  switch (kind) {
    case 1: {
      // A slot outside the bag names nothing and changes nothing.
      TThing* thing = MallBagSlot(slot);
      if (thing == nullptr) return;
      // Comes before the new level is stored, because the line names the item with its old level.
      SystemNotice(forgeLine(thing->ItemId, thing->ForgeLevel, "鍛造成功"_b5), kMallLongMs);
      thing->ForgeLevel = level;
      thing->Attr11 = bound;
      PlaySoundFile("sound\\SEB0300.wav");
      ForgePending = false;
      UnmarkForgeSlot();
      // The server's slot becomes the choice, even if it differs from the local one; that is why
      // the old mark is removed just before.
      ForgeSlot = slot;
      reselect();
      // With the mall still open the next confirm forges again without a question; a closed mall
      // starts over.
      RepeatMode = Visible;
      return;
    }
    case 2: {
      const TThing* thing = MallBagSlot(ForgeSlot);
      if (thing != nullptr)
        SystemNotice(forgeLine(thing->ItemId, thing->ForgeLevel, "鍛造失敗"_b5), kMallLongMs);
      ForgePending = false;
      reselect();
      RepeatMode = Visible;
      return;
    }
    case 3:
      // The forge is under way: the chosen slot's cell shows the busy mark.
      if (PlayerStores != nullptr && ForgeSlot != 0 && markedSlot_ == ForgeSlot &&
          PlayerStores->BagLocks[ForgeSlot].LockCode == kMallForgeState) {
        uint8_t& busy = PlayerStores->BagLocks[ForgeSlot].Busy[kMallBusyMark];
        // Written only into a free entry, so a mark already there is not replaced.
        if (busy == 0) busy = kMallBusyValue;
      }
      return;
    case 4:
    case 5:
      SystemNotice(kind == 4 ? std::string("擁有點數不足,鍛造失敗"_b5)
                             : std::string("擁有強化卷不足,無法進行強化"_b5),
                   kMallLongMs);
      ForgePending = false;
      reselect();
      return;
    case 6:
      SystemNotice("強化成功"_b5, kMallShortMs);
      PlaySoundFile("sound\\SEB0300.wav");
      ForgePending = false;
      // The selection is dropped rather than renewed: each enhance level is an item of its own, so
      // the kept level text would no longer fit.
      ClearForgeSelection();
      return;
    case 7:
    case 8:
      SystemNotice("強化失敗"_b5, kMallShortMs);
      ForgePending = false;
      ClearForgeSelection();
      return;
    default:
      return;
  }
}

// Drawing.

void THL_ShoppingForm::Draw() {
  // The window closes itself from here when the game is left or a fight begins, so it disappears
  // with the next frame.
  if (FCtrl == nullptr || FCtrl->InGame == 0 || MallInFight()) {
    Hide();
    return;
  }
  TSe_FixedForm::Draw();
  // DrawRows and the corners use the manager, the picture cache and the back surface without
  // testing them, so these returns are their guard.
  if (HL_ShoppingManager == nullptr || CachePicDB == nullptr) return;
  Twb_MemSur* back = DrawableBackSurface();
  if (back == nullptr) return;
  const TPoint at = GetScreenPos();
  const THL_ShoppingManager& m = *HL_ShoppingManager;
  CachePicDB->DrawPic(CachePicDB->GetPicIndex("Form_TryClotheRoom_1"), at.X + 16, at.Y + 62, true,
                      0);
  TTextStyle style;
  const std::string points = std::to_string(m.PointsBalance);
  const std::string bonus = std::to_string(m.BonusBalance);
  // Numbers are right-aligned by subtracting their width from a fixed edge, here 200 pixels into
  // the window.
  DrawText(*back, at.X + 200 - TextWidth(points, style), at.Y + 520, points, style);
  DrawText(*back, at.X + 200 - TextWidth(bonus, style), at.Y + 537, bonus, style);
  CachePicDB->DrawPic(
      CachePicDB->GetPicIndex(m.Side == THL_ShoppingManager::kPointsSide ? "Icon_PointMark"
                                                                         : "Icon_BonusMark"),
      at.X + 20, at.Y + 520, true, 0);
  if (CurrentTab == kForgeTab) {
    DrawForgeCorner(at);
  } else if (CurrentTab == kGameTab) {
    DrawGameCorner(at);
  } else {
    CachePicDB->DrawPic(CachePicDB->GetPicIndex("Form_Shopping_2"), at.X + 230, at.Y + 40, true, 0);
    const std::string page =
        std::to_string(std::max(1, m.CurrentPage)) + " / " + std::to_string(PageCount());
    DrawText(*back, at.X + 300, at.Y + 525, page, style);
    DrawRows(at);
  }
  DrawTryOnPanel(at);
}

// Draws the window and then the long description over it, so the box covers the rows beneath.
void THL_ShoppingForm::Render(TSe_HInputDevice& Input) {
  // The rows, the corner's entries and the clicks read the mouse of this frame: moves reach
  // a window only while it holds the mouse.
  mouseX_ = Input.MouseX;
  mouseY_ = Input.MouseY;
  TSe_FixedForm::Render(Input);
  // Tested after the base call, as the window can hide itself while it is drawn.
  if (!Visible || CurrentTab < 1 || CurrentTab > THL_ShoppingManager::kLists) return;
  const int row = DescriptionRowAt(mouseX_, mouseY_);
  const std::string text = LongDescriptionAt(mouseX_, mouseY_);
  Twb_MemSur* back = DrawableBackSurface();
  if (row == 0 || text.empty() || back == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.WrapWidth = kMallLongWrap;
  style.LineHeight = kMallLongLineHeight;
  const int32_t left = at.X + 239 + kMallTextAreaX;
  const int32_t top = at.Y + 40 * row + 22 - 5;
  // Five pixels of margin above and below: three lines give 3 * 15 + 10 = 55.
  const int32_t height = MallLongLines(text) * kMallLongLineHeight + 10;
  const TRect box = Bounds(left, top, kMallTextAreaW, height);
  CanvasRectangle(*back, UIDisplay.Pixel555, box, kMallLongFrame, 1, 0x000000);
  DrawText(*back, left + 6, top + 5, text, style);
}

// Finds the row whose text the mouse is on. The areas adjoin, row 1 from 57 to 96 and row 2 from
// 97, so within the column there is no gap as there is between the icons.
int THL_ShoppingForm::DescriptionRowAt(int32_t x, int32_t y) const {
  const TPoint at = GetScreenPos();
  for (int r = 1; r <= kRows; ++r) {
    const int32_t left = at.X + 239 + kMallTextAreaX;
    const int32_t top = at.Y + 40 * r + 22 - 5;
    if (x >= left && x < left + kMallTextAreaW && y >= top && y < top + kMallTextAreaH) return r;
  }
  return 0;
}

std::string THL_ShoppingForm::LongDescriptionAt(int32_t x, int32_t y) const {
  // Outside the rows the number is 0, for which RowGoods returns null, so the text comes back
  // empty.
  const TMallGoods* g = RowGoods(DescriptionRowAt(x, y));
  return g != nullptr ? MallLongDescription(g->ItemId) : std::string();
}

// Draws the goods of the page and, on the way, works out what the mouse is over: HoveredRow and
// BoxItemId are set here for the next click.
void THL_ShoppingForm::DrawRows(TPoint at) {
  Twb_MemSur* back = DrawableBackSurface();
  const THL_ShoppingManager& m = *HL_ShoppingManager;
  HoveredRow = static_cast<uint8_t>(RowAt(mouseX_, mouseY_));
  // Cleared for each drawing, so a box the mouse has left cannot be opened by a later click.
  BoxItemId = 0;
  if ((HoveredRow == 0 || RowGoods(HoveredRow) == nullptr) && popupRow_ != 0) {
    if (Se_PopInfoForm && Se_PopInfoForm->ShownObject() == this) Se_PopInfoForm->Hide();
    popupRow_ = 0;
  }
  TTextStyle style;
  for (int r = 1; r <= kRows; ++r) {
    const TMallGoods* g = RowGoods(r);
    if (g == nullptr) continue;
    const int32_t top = at.Y + 40 * r + 22;
    const int32_t left = at.X + 239;
    const TItemRecord rec = MallRecordOf(g->ItemId);
    // A size of 0 counts as 1, which keeps an item without a recorded size from shrinking to
    // nothing.
    const int w = std::max<int>(1, rec.Width);
    const int h = std::max<int>(1, rec.Height);
    TRect box{left, top, left + 32, top + 32};
    if (w > h) {
      // Scales the shorter side to the item's proportions and rounds to the nearest pixel by
      // computing in halves: 3 wide and 1 high gives 64 / 3 = 21, then 22 / 2 = 11, centred 10
      // pixels down.
      const int height = (64 * h / w + 1) / 2;
      box = TRect{left, top + (32 - height) / 2, left + 32, top + (32 - height) / 2 + height};
    } else if (h > w) {
      const int width = (64 * w / h + 1) / 2;
      box = TRect{left + (32 - width) / 2, top, left + (32 - width) / 2 + width, top + 32};
    }
    MallStretch(g->Icon, box);
    const TMallRowText& text = RowText(r);
    TTextStyle name = style;
    name.LineHeight = 15;
    DrawText(*back, left + 40, top - 4, text.Name, name);
    DrawText(*back, left + 148, top - 4, text.Description, style);
    const bool points = m.Side == THL_ShoppingManager::kPointsSide;
    CachePicDB->DrawPic(CachePicDB->GetPicIndex(points ? "Icon_Price_1" : "Icon_BonusSell_1"),
                        at.X + 600, top - 4, true, 0);
    const std::string price = std::to_string(g->Price);
    DrawText(*back, at.X + 680 - TextWidth(price, style), top - 4, price, style);
    // Discount is the percentage still to be paid, so below 100 the goods are on sale and the
    // charged price goes on a second line.
    if (g->Discount < 100) {
      CachePicDB->DrawPic(CachePicDB->GetPicIndex("Icon_NotThis"), at.X + 630, top - 4, true, 0);
      CachePicDB->DrawPic(CachePicDB->GetPicIndex("Icon_OnSale"), at.X + 600, top + 12, true, 0);
      const std::string sale = std::to_string(ChargedPrice(*g));
      DrawText(*back, at.X + 680 - TextWidth(sale, style), top + 12, sale, style);
      // The sale badge shares its corner with the marks below, so it appears only on goods without
      // a mark of their own.
      if (g->Mark == 0) {
        // Full tens have their own pictures: 80 uses Icon_Abate_8, while 85 falls back to the
        // general sale mark.
        const bool tens = g->Discount % 10 == 0 && g->Discount >= 10 && g->Discount <= 90;
        CachePicDB->DrawPic(
            CachePicDB->GetPicIndex(tens ? "Icon_Abate_" + std::to_string(g->Discount / 10)
                                         : std::string("Icon_OnSaleMark")),
            left - 20, top - 10, true, 0);
      }
    }
    static const char* const kMarks[] = {"", "Icon_New", "Icon_Hot", "Icon_Time", "Icon_SpecItem"};
    if (g->Mark >= 1 && g->Mark <= 4)
      CachePicDB->DrawPic(CachePicDB->GetPicIndex(kMarks[g->Mark]), left - 20, top - 10, true, 0);
    // What follows concerns the row under the mouse: pop-up, box contents and hint.
    if (r != HoveredRow) continue;
    ShowRowPopup(r, *g, Bounds(left, top, at.X + 760 - left, 32));
    // A lucky bag the cache lacks, or holds unconfirmed, is asked for (paced by the cache);
    // its hint comes once the server's contents are in.
    if (ReadLuckyBag) ReadLuckyBag->EnsureContents(g->ItemId);
    if (ArticleBoxKnown(g->ItemId)) {
      // Tells TryOnRow to open the contents; a box therefore never offers the try-on hint as well.
      BoxItemId = g->ItemId;
      DrawText(*back, left, top - 16, "點擊後可觀看物品內容"_b5, style);
    } else if (TryOnHint(*g, r)) {
      DrawText(*back, left, top - 16, "擊點後可試穿"_b5, style);
    }
  }
}

void THL_ShoppingForm::ShowRowPopup(int row, const TMallGoods& goods, const TRect& rowBox) {
  if (Se_PopInfoForm == nullptr || FItem == nullptr) return;
  // The pop-up keeps the text of the object that showed it: another row, or other goods come
  // into the row with a new list, build it anew, as does a pop-up a window sweep hid.
  if (popupRow_ == row && popupItem_ == goods.ItemId && Se_PopInfoForm->Visible &&
      Se_PopInfoForm->ShownObject() == this)
    return;
  if (Se_PopInfoForm->ShownObject() == this) Se_PopInfoForm->Hide();
  const uint16_t packed = FItem->GetPackedItemId(goods.ItemId);
  TPopIcon icon;
  icon.ItemId = packed != 0 ? packed : goods.ItemId;
  icon.Name = "ShoppingItem";
  icon.Screen = rowBox;
  Se_PopInfoForm->ShowIconInfo(this, icon);
  // The pop-up may not have taken the item. The kept row is then left unchanged, and the next
  // frame tries again.
  if (Se_PopInfoForm->ShownObject() != this) return;
  popupRow_ = row;
  popupItem_ = goods.ItemId;
  // The lower half of the page raises the pop-up by its height, off the rows below.
  if (row > kRows / 2)
    Se_PopInfoForm->SetPosition(Se_PopInfoForm->Left,
                                std::max(0, rowBox.Top - Se_PopInfoForm->Height));
}

// Decides whether to show the try-on hint; TryOnRow makes its own checks on the click. An outfit
// depends on the player's body type alone, and tab 1 is stricter than tabs 2 and 3.
bool THL_ShoppingForm::TryOnHint(const TMallGoods& goods, int row) const {
  if (CurrentTab < 1 || CurrentTab > 3 || row == LastTriedRow || FItem == nullptr) return false;
  const int kind = g_Player ? g_Player->BodyType : 0;
  for (const TMallOutfit& outfit : kMallOutfits)
    if (goods.ItemId == outfit.ItemId) return kind == outfit.Kinds[0] || kind == outfit.Kinds[1];
  const TItemRecord r = MallRecordOf(goods.ItemId);
  const bool wearable = r.EquipSlot >= 1 && r.EquipSlot <= 6;
  if (wearable && r.Owner != 0) return false;
  if (CurrentTab != 1) return true;
  const uint8_t b = r.UseTarget;
  return wearable && b != 8 && b != 9 && b != 11 && b != 13;
}

// Draws one page of game entries with the same places as GameAt; entry 9 opens page 2 at the top
// left, entry 10 at the top right.
void THL_ShoppingForm::DrawGameCorner(TPoint at) {
  Twb_MemSur* back = DrawableBackSurface();
  GameHovered = static_cast<uint8_t>(GameAt(mouseX_, mouseY_));
  for (int e = (GamePage - 1) * 8 + 1; e <= std::min(kGames, GamePage * 8); ++e) {
    const int p = e % 8 == 0 ? 8 : e % 8;
    const int32_t x = at.X + (p % 2 == 1 ? 236 : 502);
    const int32_t y = at.Y + 50 + 104 * ((p - 1) / 2);
    CachePicDB->DrawPic(
        CachePicDB->GetPicIndex("Icon_Game777_" +
                                std::to_string(kMallGamePictures[static_cast<size_t>(e)])),
        x, y, true, 0);
    if (e == GameHovered)
      CachePicDB->DrawPic(CachePicDB->GetPicIndex("Icon_Game777_0"), x, y, true, 0);
  }
  CachePicDB->DrawPic(CachePicDB->GetPicIndex("Icon_Attention_1"), at.X + 236, at.Y + 460, true, 0);
  TTextStyle style;
  DrawText(*back, at.X + 470, at.Y + 488, std::to_string(GamePage) + " / 2", style);
}

void THL_ShoppingForm::DrawForgeCorner(TPoint at) {
  Twb_MemSur* back = DrawableBackSurface();
  CachePicDB->DrawPic(CachePicDB->GetPicIndex("Form_ BeatScaffold_1"), at.X + 230, at.Y + 40, true,
                      0);
  if (PlayerStores && FItem) {
    // Cell i shows bag slot i, the reverse of ForgeCellAt: slot 8 lands in column 2, row 1.
    for (int i = 1; i <= kForgeCells; ++i) {
      const TThing& t = PlayerStores->Bag[i];
      if (t.ItemId == 0 || t.Count == 0) continue;
      const int32_t x = at.X + kForgeCellsLeft + kForgeCellPitch * ((i - 1) % kForgeColumns);
      const int32_t y = at.Y + kForgeCellsTop + kForgeCellPitch * ((i - 1) / kForgeColumns);
      // The cells copy the bag's: a slot chosen for forging or marked by a window is framed.
      const TBagCellLock& lock = PlayerStores->BagLocks[static_cast<size_t>(i)];
      if (lock.AnyBusy() || (i == ForgeSlot && lock.LockCode == kMallForgeState)) {
        // The frame is chosen by the item's size in cells, since an item may cover more than one;
        // -1 means there is no frame of that size.
        const TRE_ItemGrid::Size size = TRE_ItemGrid(FItem, 50, 50).GetItemSize(t.ItemId);
        const int32_t frame = GridFramePic(2, size.Width, size.Height);
        if (frame != -1) CachePicDB->DrawPic(frame, x, y, true, 0);
      }
      CachePicDB->DrawPic(FItem->GetIconIndex(t.ItemId), x, y, true, 0);
    }
    if (const TThing* t = MallBagSlot(ForgeSlot))
      CachePicDB->DrawPic(FItem->GetIconIndex(t->ItemId), at.X + 610, at.Y + 212, true, 0);
  }
  TTextStyle style;
  const std::string cost = std::to_string(ForgeCost);
  DrawText(*back, at.X + 700 - TextWidth(cost, style), at.Y + 290, cost, style);
  // Shows the enhance level when one is set, else the chosen item's forge level, and a plain 0
  // with nothing chosen.
  std::string level = "0";
  if (!EnhanceLevelText.empty())
    level = EnhanceLevelText;
  else if (const TThing* t = MallBagSlot(ForgeSlot))
    level = "+" + std::to_string(t->ForgeLevel);
  DrawText(*back, at.X + 700 - TextWidth(level, style), at.Y + 250, level, style);
}

// Draws the figure, its stats and the player's own numbers; it is shown on all tabs, beside the
// goods or the corner.
void THL_ShoppingForm::DrawTryOnPanel(TPoint at) {
  if (g_Player == nullptr) return;
  Twb_MemSur* back = DrawableBackSurface();
  if (Figure->BodyType != 0) {
    Figure->ObjectNo = -2;
    // TurnFigure and SetPose change only FigureFrame; it reaches the figure here.
    Figure->Frame = FigureFrame;
    Figure->PosX = Figure->ScreenX = at.X + kMallFigureFeet.X;
    Figure->PosY = Figure->ScreenY = at.Y + kMallFigureFeet.Y;
    DrawHumanLook(*Figure);
  }
  TTextStyle plain;
  DrawText(*back, at.X + 30, at.Y + 300, Figure->Name.empty() ? g_Player->Name : Figure->Name,
           plain);
  main_status::DrawLevelNumber(Figure->Level, {at.X + 110, at.Y + 300}, true);
  const std::array<TTryOnStatLine, 7> lines = TryOnStats();
  // Lines are 18 apart with 14 more after HP and after SP for their bars, so the first four start
  // at 318, 350, 382 and 400.
  for (size_t i = 0; i < lines.size(); ++i) {
    const TTryOnStatLine& line = lines[i];
    // HP and SP each keep a line for their gauge below them.
    const int32_t y =
        at.Y + 318 + 18 * static_cast<int32_t>(i) + (i >= 1 ? 14 : 0) + (i >= 2 ? 14 : 0);
    DrawText(*back, at.X + 30, y, line.Label, plain);
    DrawText(*back, at.X + 76, y, line.Value, plain);
    if (i == 0) main_status::DrawHpBar(Panel.MaxHp, Panel.Hp, {at.X + 30, y + 15});
    if (i == 1) main_status::DrawSpBar(Panel.MaxSp, Panel.Sp, {at.X + 30, y + 15});
    if (line.Change.empty()) continue;
    TTextStyle changed;
    changed.Foreground = line.Colour;
    DrawText(*back, at.X + 140, y, line.Change, changed);
  }
  main_status::DrawExpPercentFor(Figure->Level, Figure->Exp, Figure->Rebirth,
                                 {at.X + 30, at.Y + 462}, true);
  main_status::DrawNumber(g_Player->Money, {at.X + 110, at.Y + 462}, true);
  const std::string points = std::to_string(g_Player->FreePoints);
  DrawText(*back, at.X + 200 - TextWidth(points, plain), at.Y + 300, points, plain);
}

namespace {

// The forge answer as read from the message, in the order the bytes arrive.
struct TMallForgeResultFields {
  uint8_t Kind = 0;
  uint8_t Slot = 0;
  uint8_t Level = 0;
  uint8_t Bound = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    // Only a successful forge carries slot, level and bound flag; for other results nothing more
    // is read and the three stay 0.
    if (Kind != 1) return;
    Slot = m.ReadByte();
    Level = m.ReadByte();
    Bound = m.ReadByte();
  }
};

}  // namespace

// Registers what the window sends and receives. The lambdas look ShoppingForm up when a message
// comes or goes, so this may run before the window exists.
void InstallMallFormMessages(TFConnect& connect) {
  connect.RegisterBuilder(kMallFormMajor, 3, [](TMessageWriter& m, uint8_t, int32_t) {
    // Without a window or a chosen slot there is nothing to forge, and the builder reports that it
    // wrote no message.
    if (ShoppingForm == nullptr || ShoppingForm->ForgeSlot == 0) return false;
    m.Byte(ShoppingForm->ForgeSlot);
    return true;
  });
  // The game code goes as the variant.
  connect.RegisterBuilder(kMallFormMajor, 4, [](TMessageWriter& m, uint8_t, int32_t variant) {
    // The code travels as a single byte, so only 1 to 255 is accepted; 0, the unused first table
    // entry, would name no game.
    if (variant <= 0 || variant > 255) return false;
    m.Byte(static_cast<uint8_t>(variant));
    return true;
  });
  connect.RegisterHandler(kMallFormMajor, 6,
                          Decoded<TMallForgeResultFields>(
                              [](const TMessageContext& context, const TMallForgeResultFields& f) {
                                if (Need(context, ShoppingForm, "shopping window"))
                                  ShoppingForm->RevForgeResult(f.Kind, f.Slot, f.Level, f.Bound);
                              }));
  connect.RegisterHandler(
      kMallFormMajor, 7,
      Decoded<TByteField>([](const TMessageContext& context, const TByteField& f) {
        if (Need(context, ShoppingForm, "shopping window")) ShoppingForm->RevGameCorner(f.Value);
      }));
}
