/*
 * Runs the window in which a bag item is put in and the server is asked, for the price of one
 * query item, what it is made of. DropItem fills ItemSlot, ItemId and ItemImage, QueryClick picks
 * PayItemSlot and puts the question, and the yes sends a message whose builder reads those fields
 * from the global window. The answer comes back through the handler to RevQueryResult, and Draw
 * shows it. Value1 doubles as the state: -1 means no answer yet, which lets a query go out and
 * lets Draw drop an item that has left its slot.
 */
#include "services/ReferToMaterial.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/CY_EquipImage.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "services/RepairForm.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TReferToMaterial* ReferToMaterial = nullptr;

namespace {

constexpr uint8_t kQuerySub = 103;
constexpr uint8_t kQueryResultSub = 166;
constexpr int32_t kQueryFormWidth = 221;
constexpr int32_t kQueryFormHeight = 372;
// The flag bits of an item whose making is not told.
constexpr uint16_t kUntoldFlags = 0x04 | 0x08;

// Bag slots count from 1, so 0 can stand for "no slot" in ItemSlot and PayItemSlot.
bool QuerySlotInBag(int slot) {
  return slot >= 1 && slot <= kBagSlots;
}

std::string QueryItemName() {
  return FItem != nullptr ? FItem->GetName(kQueryItem) : std::string();
}

// 23/166: the result, then for result 1 the two numbers and up to five material codes.
struct TQueryResult {
  uint8_t Result = 0;
  // A view does not own its bytes, so the handler copies it into a string before passing it to the
  // window.
  std::string_view Rest;
  void Read(TMessageView& m) {
    Result = m.ReadByte();
    Rest = m.ReadRest();
  }
};

}  // namespace

const TMaterialEntry* MaterialOfCode(int code) {
  // The place in the table is the code: entry n answers code n + 1, so an entry inserted or moved
  // changes the meaning of the codes after it. Pictures may repeat, as "1340" does for codes 3, 49
  // and 53. The table is static, so the returned pointers stay valid after the call.
  static const TMaterialEntry kMaterials[kMaterialCount] = {
      {"肉"_b5, "1637"},          // 1
      {"不可飲用水"_b5, "1404"},  // 2
      {"黃色黏土"_b5, "1340"},    // 3
      {"銀"_b5, "1618"},          // 4
      {"赤鐵"_b5, "1557"},        // 5
      {"可飲用的水"_b5, "1407"},  // 6
      {"海鮮"_b5, "1813"},        // 7
      {"奶"_b5, "1032"},          // 8
      {"蛋"_b5, "1295"},          // 9
      {"黑色黏土"_b5, "1338"},    // 10
      {"燃料油"_b5, "2040"},      // 11
      {"種籽"_b5, "2758"},        // 12
      {"矽"_b5, "1578"},          // 13
      {"硫"_b5, "1486"},          // 14
      {"葉類纖維"_b5, "1254"},    // 15
      {"銅"_b5, "1592"},          // 16
      {"鐵"_b5, "1586"},          // 17
      {"木材"_b5, "1582"},        // 18
      {"米"_b5, "1290"},          // 19
      {"硝"_b5, "1480"},          // 20
      {"汞"_b5, "1473"},          // 21
      {"鈦"_b5, "1527"},          // 22
      {"普通黏土"_b5, "1342"},    // 23
      {"紅色黏土"_b5, "1341"},    // 24
      {"膠質"_b5, "1474"},        // 25
      {"煤"_b5, "1285"},          // 26
      {"功能生體"_b5, "1902"},    // 27
      {"磁石"_b5, "1576"},        // 28
      {"結晶體"_b5, "1329"},      // 29
      {"鋼"_b5, "1619"},          // 30
      {"白色黏土"_b5, "1337"},    // 31
      {"藥材"_b5, "1465"},        // 32
      {"金"_b5, "1556"},          // 33
      {"麥"_b5, "1596"},          // 34
      {"蔬菜"_b5, "1665"},        // 35
      {"水果"_b5, "1648"},        // 36
      {"花類纖維"_b5, "1283"},    // 37
      {"狼肉"_b5, "1445"},        // 38
      {"錫"_b5, "1585"},          // 39
      {"鉛"_b5, "1345"},          // 40
      {"原油"_b5, "1471"},        // 41
      {"提煉油"_b5, "1472"},      // 42
      {"鋁"_b5, "1346"},          // 43
      {"草類纖維"_b5, "1185"},    // 44
      {"豆"_b5, "1511"},          // 45
      {"獸毛"_b5, "1551"},        // 46
      {"獸骨"_b5, "2091"},        // 47
      {"白銀"_b5, "1571"},        // 48
      {"乾掉黏土"_b5, "1340"},    // 49
      {"石頭"_b5, "1188"},        // 50
      {"巢"_b5, "1465"},          // 51
      {"內臟"_b5, "1902"},        // 52
      {"排泄物"_b5, "1340"},      // 53
      {"魔性物質"_b5, "1938"},    // 54
      {"毒液"_b5, "1609"},        // 55
      {"酒精"_b5, "1060"},        // 56
      {"分泌物"_b5, "1608"},      // 57
      {"灰色黏土"_b5, "1339"},    // 58
      {"化學物質"_b5, "1428"},    // 59
      {"水銀"_b5, "1473"},        // 60
      {"尼龍"_b5, "1429"},        // 61
      {"鑽石"_b5, "2036"},        // 62
      {"獸皮"_b5, "1537"},        // 63
      {"羽毛"_b5, "1457"},        // 64
      {"甲殼"_b5, "1452"},        // 65
      {"玉"_b5, "1941"},          // 66
      {"寶石"_b5, "1331"},        // 67
      {"水晶"_b5, "1588"},        // 68
  };
  // Codes come straight from server bytes, so both ends are checked before indexing: 0 and 69 give
  // null, 68 gives the last entry at index 67.
  if (code < 1 || code > kMaterialCount) return nullptr;
  return &kMaterials[code - 1];
}

// DropItem asks this before it looks the item up, so a listed id is refused with a notice whether
// or not the bag holds it.
bool IsQueryBlocked(uint16_t itemId) {
  static constexpr uint16_t kBlocked[] = {21349, 21352, 22580, 22582, 24244, 24246, 25661};
  return std::find(std::begin(kBlocked), std::end(kBlocked), itemId) != std::end(kBlocked);
}

TReferToMaterial::TReferToMaterial() {
  Name = "TReferToMaterial";
  SetVisible(false);
  // Centred on an 800 by 600 screen: (800 - 221) / 2 = 289 and (600 - 372) / 2 = 114. Show then
  // moves it beside the character window when there is one.
  SetPicture("Form_Alchemist", (800 - kQueryFormWidth) / 2, (600 - kQueryFormHeight) / 2,
             kQueryFormWidth, kQueryFormHeight, false, 0, 0, 0, 0);
  Width = kQueryFormWidth;
  Height = kQueryFormHeight;
  MakePictureButton(*this, "Btn_Query", 82, 313, 56, 20, [this] { QueryClick(); });
  MakePictureButton(*this, "Btn_Cancel_1", 82, 337, 56, 20, [this] { CloseForm(); });
  MakePictureButton(*this, "Btn_Close_S_1", 174, 25, 18, 18, [this] { CloseForm(); });
  ItemImage = TSe_GrBasic::Create<TCY_EquipImage>(*this);
  ItemImage->Name = "SelectUitem";
  ItemImage->SetPosition(20, 46);
  ItemImage->Width = 32;
  ItemImage->Height = 32;
  ItemImage->TextColor = 0x0841;
  ItemImage->CanDrag = false;
  ItemImage->ItemId = 0;
  ItemImage->OnRightMouseDown = [this] { ClearItem(true); };
}

void TReferToMaterial::ClearMaterials() {
  for (TMaterial& m : Materials) m = TMaterial{};
}

// Brings the window back to "no item, no answer"; Value1 at -1 is what allows the next query. With
// slotToo false the slot number stays, which is how Draw calls it when the item has gone from the
// bag.
void TReferToMaterial::ClearItem(bool slotToo) {
  ClearMaterials();
  ItemId = 0;
  ItemName.clear();
  Value1 = -1;
  Value2 = -1;
  ItemImage->ItemId = 0;
  ItemImage->Count = 0;
  ItemImage->PicIndex = -1;
  ItemImage->Hint.clear();
  if (slotToo) ItemSlot = 0;
}

// Takes the item only after the checks pass, so a refused drop leaves the earlier item and its
// answer in place. Refusals the player can act on give a notice; an item that is not in the bag,
// is unknown or does not match its slot is dropped silently.
void TReferToMaterial::DropItem(int bagSlot, uint16_t itemId) {
  if (IsFightingOrWatching(g_Player)) return SystemNotice("戰鬥中不可修復裝備"_b5, 1000);
  if (IsQueryBlocked(itemId)) return SystemNotice("此物品不可被查詢"_b5, 2000);
  bool inBag = false;
  // Looks for the id in the whole bag, not just in bagSlot; the slot itself is compared further
  // down. Id 0 never counts as found, since it would match empty slots.
  for (int s = 1; s <= kBagSlots && !inBag; ++s) inBag = itemId != 0 && BagItemIdAt(s) == itemId;
  if (!inBag || FItem == nullptr || FItem->IndexOfId(itemId) == 0) return;
  const TItemRecord record = FItem->Record(FItem->IndexOfId(itemId));
  // Either flag bit is enough to refuse: the mask is 0x0C, so flags 0x04, 0x08 and 0x0C all fail.
  if (record.SubIndex == 0 || record.Level == 0 || (record.Flags & kUntoldFlags) != 0)
    return SystemNotice("此物品不可被查詢"_b5, 2000);
  // Size refuses only when both sides reach 2: a 2 by 2 item is turned away, a 1 by 3 item passes.
  if (!QuerySlotInBag(bagSlot) || FItem->IsVehicleItem(itemId) ||
      (record.Width >= 2 && record.Height >= 2))
    return SystemNotice("此物無法放置"_b5, 1000);
  // The item must be the one the slot holds.
  if (BagItemIdAt(bagSlot) != itemId) return;
  if (QuerySlotInBag(ItemSlot)) ClearItem(true);
  ItemSlot = static_cast<uint8_t>(bagSlot);
  // The dereference relies on the checks above: the slot is in range and holds this non-zero id.
  const TThing& thing = *BagThingAt(bagSlot);
  ItemImage->ItemId = thing.ItemId;
  ItemImage->Count = thing.Count;
  ItemImage->Condition = thing.Condition;
  ItemImage->ForgeLevel = thing.ForgeLevel;
  ItemImage->Hint = thing.GetName();
  // An icon of -1 on the thing means it has none of its own, so the item table's icon is used.
  ItemImage->PicIndex = thing.IconIndex != -1 ? thing.IconIndex : FItem->GetIconIndex(itemId);
  ItemId = itemId;
  ItemName = thing.GetName();
}

// Does nothing once an answer is shown: Value1 is then no longer -1, so the same item cannot be
// paid for twice without being put in again.
void TReferToMaterial::QueryClick() {
  if (!Visible || FCtrl == nullptr || FCtrl->InGame == 0 || Value1 != -1 ||
      ItemImage->ItemId == 0 || ItemId == 0)
    return;
  // Zero is both the start value and the loop's "not found" mark, so the search ends at the first
  // usable slot. With query items in slots 7 and 12 and slot 7 locked, 12 pays.
  PayItemSlot = 0;
  for (int s = 1; s <= kBagSlots && PayItemSlot == 0; ++s) {
    if (BagItemIdAt(s) == kQueryItem && ThingManage != nullptr && ThingManage->IsSlotFree(s) &&
        ThingManage->CheckSlotLocked(s, false, 0) == 0)
      PayItemSlot = static_cast<uint8_t>(s);
  }
  if (PayItemSlot == 0) return SystemNotice(QueryItemName() + "不足，無法查詢"_b5, 1000);
  if (ServiceTalkMsgForm == nullptr) return;
  // Nothing is sent until the yes. The callback carries no data; the message builder reads the
  // window's fields at that moment and checks them again, because the item may have left while the
  // question was open.
  ServiceTalkMsgForm->ShowQuestion("確定使用"_b5 + QueryItemName() + "查詢材料嗎?"_b5, true, false,
                                   [] {
                                     if (FConnect != nullptr)
                                       FConnect->SedMessage(kItemMajor, kQuerySub, 0);
                                   },
                                   {});
}

void TReferToMaterial::RevQueryResult(uint8_t result, const std::string& rest) {
  // Hiding has already cleared the item, so an answer that arrives later has nothing to belong to.
  if (!Visible) return;
  if (result == 2) return SystemNotice("此物品不可被查詢"_b5, 2000);
  if (result != 1) return;
  ClearMaterials();
  // Position 3 on: the two numbers, then the codes (as many as came).
  if (!rest.empty()) Value1 = static_cast<uint8_t>(rest[0]);
  if (rest.size() >= 2) Value2 = static_cast<uint8_t>(rest[1]);
  // Material i sits at rest[i + 1], behind the two numbers. For the bytes 12, 7, 4, 30 the numbers
  // are 12 and 7, code 4 fills Materials[1] with picture "1618" and code 30 fills Materials[2]
  // with "1619"; i = 3 would need a fifth byte, so the loop ends.
  for (int i = 1; i <= kShownMaterials && static_cast<size_t>(i) + 1 < rest.size(); ++i) {
    const TMaterialEntry* entry =
        MaterialOfCode(static_cast<uint8_t>(rest[static_cast<size_t>(i) + 1]));
    if (entry == nullptr) continue;
    TMaterial& m = Materials[static_cast<size_t>(i)];
    m.Name = std::string(entry->Name);
    m.PicIndex = CachePicDB != nullptr ? CachePicDB->GetPicIndex(entry->Picture) : -1;
  }
  SystemNotice("查詢成功"_b5, 2000);
}

void TReferToMaterial::CloseForm() {
  Hide();
}

void TReferToMaterial::Show() {
  // Using a query item while the window is open must not throw away the item and answer it shows.
  if (Visible) return;
  ItemSlot = 0;
  ClearItem(true);
  PlaceBesideCharacterWindow(*this);
  TSe_Form::Show();
}

void TReferToMaterial::Hide() {
  // Clearing here means that the close buttons, which come through CloseForm, leave no item or
  // answer behind.
  ClearItem(true);
  TSe_Form::Hide();
}

// Draws a number from a picture of digits, left aligned at x. Negative values draw nothing, which
// keeps the places empty while Value1 and Value2 are -1.
void TReferToMaterial::DrawNumber(int32_t value, int32_t x, int32_t y) {
  if (value < 0 || CachePicDB == nullptr) return;
  const int digits = CachePicDB->GetPicIndex("Num_White3_1");
  if (digits < 0) return;
  const int32_t w = CachePicDB->GetPicWidth(digits);
  // The ten digits are stacked in one picture with 0 on top, so a tenth of its height is one
  // digit.
  const int32_t h = CachePicDB->GetPicHeight(digits) / 10;
  const std::string text = std::to_string(value);
  for (size_t k = 0; k < text.size(); ++k) {
    // For 42, the 4 is cut from height 4 * h and drawn at x, the 2 from 2 * h and drawn at x + w.
    const int32_t glyph = text[k] - '0';
    CachePicDB->DrawPicRect(digits, x + static_cast<int32_t>(k) * w, y, TRect{0, glyph * h, w, h},
                            true);
  }
}

void TReferToMaterial::Draw() {
  // The item left its slot: it leaves the window too.
  if (ItemImage->ItemId != 0 && Value1 == -1 && BagItemIdAt(ItemSlot) != ItemId) ClearItem(false);
  TSe_Form::Draw();
  if (!Visible) return;
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = 0x0841;
  DrawText(*surface, at.X + 69, at.Y + 60, ItemName, style);
  DrawNumber(Value1, at.X + 126, at.Y + 86);
  DrawNumber(Value2, at.X + 126, at.Y + 110);
  for (int i = 1; i <= kShownMaterials; ++i) {
    const TMaterial& m = Materials[static_cast<size_t>(i)];
    // The list is filled from index 1, and an empty name marks its end.
    if (m.Name.empty()) break;
    if (m.PicIndex >= 0 && CachePicDB != nullptr)
      CachePicDB->DrawPic(m.PicIndex, at.X + 71, at.Y + 103 + 34 * i, true);
    DrawText(*surface, at.X + 115, at.Y + 113 + 33 * i, m.Name, style);
  }
}

void InstallReferToMaterial() {
  SetWindowMaker("TReferToMaterial", ReferToMaterial);
  ItemRuleNeighbours.IsMaterialQueryTarget = [](const TSe_GrBasic* target) {
    // The picture cell is a direct child of the window, so a drop on it counts as well as one on
    // the window itself.
    return ReferToMaterial != nullptr && target != nullptr &&
           (target == ReferToMaterial || target->Parent == ReferToMaterial);
  };
  ItemRuleNeighbours.MaterialQueryTake = [](uint8_t slot, uint16_t itemId) {
    if (ReferToMaterial != nullptr) ReferToMaterial->DropItem(slot, itemId);
  };
  // Using the query item opens the window. Its slot is ignored here, because QueryClick looks for
  // the paying slot when the query is made.
  RegisterItemWindow(
      kQueryItem,
      [](uint8_t, uint16_t) {
        if (ReferToMaterial != nullptr) ReferToMaterial->Show();
      },
      "services");
}

void InstallReferToMaterialMessages(TFConnect& connect) {
  // The order and widths of these writes are the message's layout. Without an item or with either
  // slot out of range it returns false before writing anything.
  connect.RegisterBuilder(kItemMajor, kQuerySub, [](TMessageWriter& m, uint8_t, int32_t) {
    const TReferToMaterial* f = ReferToMaterial;
    if (f == nullptr || f->ItemId == 0 || !QuerySlotInBag(f->ItemSlot) ||
        !QuerySlotInBag(f->PayItemSlot))
      return false;
    m.Byte(f->PayMode);
    m.Word(f->ItemId);
    m.Byte(f->ItemSlot);
    m.Byte(f->PayItemSlot);
    return true;
  });
  connect.RegisterHandler(
      kItemMajor, kQueryResultSub,
      Decoded<TQueryResult>([](const TMessageContext& context, const TQueryResult& f) {
        if (Need(context, ReferToMaterial, "material reference window"))
          ReferToMaterial->RevQueryResult(f.Result, std::string(f.Rest));
      }));
}
