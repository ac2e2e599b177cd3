/*
 * Runs two windows over the player's bag: one gives gold and items to the organisation, the other
 * takes weapon packages out of its store or puts them in. While visible, both copy the fifty bag
 * slots into their own cells at each Render, so the cells follow the bag while the player's
 * choices are kept. Clicks mark cells, and the buttons turn the marks and typed amounts into bytes
 * in Payload, which has to be filled before SedMessage is called and is emptied after it. The
 * stocks on display are read from CY_OrganManage, and count as zero when it is null.
 */
#include "guild/Se_donate.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "graphics/draw_target.h"
#include "graphics/wb_texmgr.h"
#include "graphics/wb_tpu_chin.h"
#include "guild/CY_Organ.h"
#include "hud/AllFormManager.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_Loader.h"
#include "shell/FightState.h"
#include "shell/MiniGameNeighbours.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/se_TipBox.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

// Each is null while its window does not exist; the destructors clear them.
TSe_DonateForm* DonateForm = nullptr;
TSe_ArmyWeaponBank* ArmyWeaponBank = nullptr;

namespace {

constexpr uint8_t kPackageCategory = 53;
constexpr size_t kCategoryByte = 15;
constexpr size_t kDonationClassByte = 44;
constexpr size_t kDonationValueByte = 45;
// A 32-pixel cell and a gap of 4 pixels.
constexpr int32_t kCellStep = 36;
constexpr int kColumns = 5;
constexpr int32_t kDonateCellsX = 223;
constexpr int32_t kDonateCellsY = 60;
constexpr int32_t kBankCellsX = 20;
constexpr int32_t kBankCellsY = 70;
constexpr size_t kMostDigits = 10;

// The bytes of the item record the windows read: category, donation class and value.
struct TDonationBytes {
  uint8_t Category = 0;
  uint8_t Class = 0;
  uint8_t Value = 0;
};

TDonationBytes DonationBytesOf(uint16_t itemId) {
  TDonationBytes d;
  // Without an item table, or for id 0, the bytes stay zero. Class 0 is not listed and category 0
  // is not the package one, so such an item is not offered.
  if (!FItem || itemId == 0) return d;
  const std::string record = FItem->GetRecord(itemId);
  // The value byte has the highest offset of the three, so this one test covers all the reads.
  if (record.size() > kDonationValueByte) {
    d.Category = static_cast<uint8_t>(record[kCategoryByte]);
    d.Class = static_cast<uint8_t>(record[kDonationClassByte]);
    d.Value = static_cast<uint8_t>(record[kDonationValueByte]);
  }
  return d;
}

// These are exactly the classes for which ResourceOfClass answers a resource; 0, 9, 23 and those
// above 36 are left out. A class added to one function belongs in the other too.
bool DonationClassListed(uint8_t c) {
  return (c >= 1 && c <= 8) || (c >= 10 && c <= 22) || (c >= 24 && c <= 36);
}

// A whole decimal number of at most ten digits, read in 64 bits: ten digits pass 32 bits.
bool ParseAmount(std::string_view text, int64_t& value) {
  if (text.empty() || text.size() > kMostDigits) return false;
  int64_t v = 0;
  // Parsing stops at the first character that is no digit, so the end is compared as well: "12a"
  // is refused. A refusal leaves `value` as it was.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 0) return false;
  value = v;
  return true;
}

const TPlayerStores* Stores() {
  return PlayerStores;
}

// The bag slot listed into a cell when `listed` says so; else the cell emptied.
template <typename Listed>
void Refill(std::array<TSe_DonateItem, 51>& cells, Listed listed) {
  const TPlayerStores* stores = Stores();
  // Bag slots count from 1, and a cell has the same index as its slot; element 0 is not used here.
  for (int slot = 1; slot <= 50; ++slot) {
    TSe_DonateItem& cell = cells[static_cast<size_t>(slot)];
    // Null stands for missing stores. It has to be tested before `listed` is called, because that
    // argument reads the locks through the same pointer.
    const TThing* thing = stores ? &stores->Bag.Slots[static_cast<size_t>(slot)] : nullptr;
    if (!thing || thing->IsEmpty() ||
        !listed(*thing, stores->BagLocks[static_cast<size_t>(slot)])) {
      // A fresh cell also drops the mark, so a slot that empties does not stay chosen.
      cell = TSe_DonateItem{};
      continue;
    }
    // This runs at each Render, so the mark must survive while the item is the same. A different
    // item moving into the slot starts unchosen and is not given away by an old click.
    if (cell.ItemId != thing->ItemId) cell.Selected = false;
    cell.ItemId = thing->ItemId;
    cell.Count = thing->Count;
    cell.Attributes = {thing->Condition, thing->Attr2, thing->Attr3};
  }
}

bool SlotLocked(const TBagCellLock& lock) {
  return lock.AnyBusy() || lock.LockCode != 0;
}

void DonatePicture(const std::string& name, int32_t x, int32_t y) {
  // A negative index means there is no such picture, and nothing is drawn.
  const int32_t index = CachePicIndex(name);
  if (index >= 0) DrawCachePicture(index, x, y);
}

constexpr uint32_t kCellTipFill = 0xF98B3D;
constexpr uint32_t kCellTipBorder = 0xFF0000;

// The cells' item pictures, the green of the chosen ones and each cell's count in its corner,
// in the window's text colour (outlined when white), as the bag's cells show theirs.
void DrawCells(const std::array<TSe_DonateItem, 51>& cells, const TDrawTarget& target, TPoint at,
               int32_t left, int32_t top, uint16_t textColour) {
  TTextStyle count;
  count.Foreground = textColour;
  count.Effect = textColour == 0xFFFF ? kFontOutlined : kFontPlain;
  for (int slot = 1; slot <= 50; ++slot) {
    const TSe_DonateItem& cell = cells[static_cast<size_t>(slot)];
    if (cell.ItemId == 0) continue;
    // Slots fill rows of five from the left: slot 7 is column 1, row 1, so 36 pixels right of and
    // below the first cell.
    const int32_t x = at.X + left + kCellStep * ((slot - 1) % kColumns);
    const int32_t y = at.Y + top + kCellStep * ((slot - 1) / kColumns);
    // Laid down before the icon, so that the picture comes out on top of the tint.
    if (cell.Selected) AlphaFillRect(target, TRect{x, y, x + 32, y + 32}, 0x00FF00, 80);
    if (FItem) {
      const int icon = FItem->GetIconIndex(cell.ItemId);
      if (icon >= 0) DrawCachePicture(icon, x, y);
    }
    DrawText(target, x + 2, y + 20, std::to_string(cell.Count), count);
  }
}

// The reverse of the placing in DrawCells, answering the slot or 0 for none. An offset of 40
// across and 75 down is column 1, row 2, so slot 2 * 5 + 1 + 1 = 12.
int CellUnder(int32_t x, int32_t y, int32_t left, int32_t top) {
  const int32_t cx = x - left;
  const int32_t cy = y - top;
  // Negative offsets must go first: integer division rounds towards zero, so a point just left of
  // the grid would otherwise count as column 0.
  if (cx < 0 || cy < 0 || cx >= kCellStep * kColumns || cy >= kCellStep * 10) return 0;
  // The last 4 pixels of each step are the gap between cells and belong to no slot.
  if (cx % kCellStep >= 32 || cy % kCellStep >= 32) return 0;
  return (cy / kCellStep) * kColumns + cx / kCellStep + 1;
}

// The name of the item in the cell under the mouse, over that cell, while the window is what
// the mouse points at (not a button or an editor of it, nor a window above it).
// Answers the name drawn, empty for none.
std::string DrawHoveredName(const std::array<TSe_DonateItem, 51>& cells, const TSe_GrBasic& window,
                            const TSe_HInputDevice& input, int32_t left, int32_t top) {
  if (input.FStopObject.get() != &window || FItem == nullptr) return {};
  // The mouse is in screen coordinates; taking off the window's position gives those CellUnder
  // expects.
  const TPoint at = window.GetScreenPos();
  const int slot = CellUnder(input.MouseX - at.X, input.MouseY - at.Y, left, top);
  if (slot == 0) return {};
  const TSe_DonateItem& cell = cells[static_cast<size_t>(slot)];
  if (cell.ItemId == 0) return {};
  const int32_t x = at.X + left + kCellStep * ((slot - 1) % kColumns);
  const int32_t y = at.Y + top + kCellStep * ((slot - 1) / kColumns);
  std::string name = FItem->GetName(cell.ItemId);
  DrawTipBox(x, y, name, 0xFFFFFF, kCellTipFill, kCellTipBorder);
  return name;
}

}  // namespace

// What one package is worth: gold first, then resources 1 to 4 in the numbering of
// ResourceOfClass. Item 53008 is the fourth row: 400 gold, 1400 of resource 2 and 800 of resource
// 3. Null for ids outside the table; the rows are static, so the pointer stays valid.
const std::array<int32_t, 5>* PackageRow(uint16_t itemId) {
  static const std::array<int32_t, 5> kRows[] = {
      {200, 0, 0, 500, 100},       {300, 0, 0, 1800, 0},      {500, 0, 0, 1300, 1000},
      {400, 0, 1400, 800, 0},      {700, 0, 500, 1000, 1000}, {700, 0, 1400, 1000, 800},
      {1200, 2400, 200, 1000, 400}};
  if (itemId < 53005 || itemId > 53011) return nullptr;
  return &kRows[itemId - 53005];
}

// The answer, 1 to 4, is an index into Added; 0 means the class feeds no resource.
int ResourceOfClass(uint8_t c) {
  if (c == 7 || c == 22 || c == 36) return 1;
  if (c == 1 || c == 2 || c == 8 || (c >= 10 && c <= 19) || (c >= 26 && c <= 35)) return 2;
  if (c == 3 || c == 4 || c == 20 || c == 21) return 3;
  if (c == 5 || c == 6 || c == 24 || c == 25) return 4;
  return 0;
}

// --- the donation window -------------------------------------------------------------------

TSe_DonateForm::TSe_DonateForm() {
  Name = "TSe_DonateForm";
  SetVisible(false);
  SetPicture("form_Donate", 378, 0, kWidth, kHeight, true, 0, 0, kWidth, kHeight);
  Width = kWidth;
  Height = kHeight;
  MakePictureButton(*this, "Btn_Close_s_1", kWidth - 23, 5, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "btn_ok_1", 240, 282, 70, 25, [this] { OkClick(); });
  MakePictureButton(*this, "Btn_cancel", 320, 282, 70, 25, [this] { Hide(); });
  GoldEditor = Create<TSe_Editor>(*this);
  GoldEditor->SetPicture("editorBG", 247, 243, 128, 24, true, 0, 0, 50, 20);
  GoldEditor->InputColor = 0xFFFF;
  GoldEditor->SetCharFilter(TSe_Editor::kDigitsOnly);
  GoldEditor->SetMaxLength(static_cast<int32_t>(kMostDigits));
  GoldEditor->SetText("0");
  // Attached after the first SetText, so that setting up the editor cannot run GoldChanged.
  GoldEditor->OnChange = [this] { GoldChanged(); };
}

TSe_DonateForm::~TSe_DonateForm() {
  if (DonateForm == this) DonateForm = nullptr;
}

// Answers true, after a notice, when donating is not allowed. The first reason that holds is the
// one told: a player both busy and fighting reads the busy text. Both Show and OkClick ask, since
// the state can change while the window is open.
bool TSe_DonateForm::RefuseWhenBusy() {
  const char* refusal = nullptr;
  static const std::string kBusy = "忙碌中無法捐贈"_b5, kFight = "戰鬥中無法捐贈"_b5,
                           kStall = "擺攤中無法捐贈"_b5, kJail = "關監中無法捐贈"_b5,
                           kTrade = "玩家交易中無法捐贈"_b5,
                           kPetTrade = "玩家寵物交易中無法捐贈"_b5;
  if (EventManage && EventManage->EventBusy != 0) {
    refusal = kBusy.c_str();
  } else if (g_Player && IsFighting(g_Player->InFight)) {
    refusal = kFight.c_str();
  } else if (g_Player && g_Player->RunsStall()) {
    refusal = kStall.c_str();
  } else if (g_Player && g_Player->SceneId == kClosedScene) {
    refusal = kJail.c_str();
  } else if (AnyWindowShown({"TCY_TradeMenu"})) {
    refusal = kTrade.c_str();
  } else if (AnyWindowShown({"TCY_TradeFNpcMenu"})) {
    refusal = kPetTrade.c_str();
  }
  if (!refusal) return false;
  SystemNotice(refusal, notice::kPlainMs);
  return true;
}

void TSe_DonateForm::Show() {
  // A refusal leaves the window hidden.
  if (RefuseWhenBusy()) return;
  TSe_FixedForm::Show();
}

void TSe_DonateForm::Hide() {
  TSe_FixedForm::Hide();
  // Choices, typed gold and totals are all wiped, so the next opening starts from nothing.
  Cells.fill(TSe_DonateItem{});
  GoldEditor->SetText("0");
  TypedGold = 0;
  Added.fill(0);
  PackageGold = 0;
  Contribution = 0;
  ItemValue = 0;
}

void TSe_DonateForm::OpenFromArmyForm() {
  if (RunningMiniGame() != 0) {
    SystemNotice("目前禁止此功能"_b5, notice::kQuickMs);
    return;
  }
  // Read here because Show does not set it and Hide puts it back to 0. An index of 0 means the
  // player is not in the member list.
  if (CY_OrganManage && g_Player)
    if (const int index = CY_OrganManage->IndexOfMember(g_Player->Id))
      Contribution = CY_OrganManage->OrgMemberList[static_cast<size_t>(index)].Contribution;
  if (Visible) {
    Hide();
  } else {
    Show();
  }
}

void TSe_DonateForm::RefillCells() {
  Refill(Cells, [](const TThing& thing, const TBagCellLock& lock) {
    const TDonationBytes d = DonationBytesOf(thing.ItemId);
    // Packages are accepted before the lock and class are looked at; the tests below concern other
    // items only.
    if (d.Category == kPackageCategory) return true;
    if (SlotLocked(lock)) return false;
    return DonationClassListed(d.Class) && d.Category != 20 && d.Category != 21 && d.Category != 22;
  });
}

void TSe_DonateForm::Render(TSe_HInputDevice& Input) {
  // The cells are brought up to date before the base renders, and the hovered name is drawn after
  // it, so the name lies over the window.
  if (Visible) RefillCells();
  TSe_FixedForm::Render(Input);
  CellTip = Visible ? DrawHoveredName(Cells, *this, Input, kDonateCellsX, kDonateCellsY) : "";
}

int TSe_DonateForm::CellAt(int32_t x, int32_t y) {
  return CellUnder(x, y, kDonateCellsX, kDonateCellsY);
}

void TSe_DonateForm::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  const TPoint at = GetScreenPos();
  // Worked out before the base sees the press, so nothing it does to the window's position can
  // change which cell was meant.
  const int slot = CellAt(X - at.X, Y - at.Y);
  TSe_FixedForm::MouseDown(Shift, X, Y);
  if (slot != 0) CellClick(slot);
}

void TSe_DonateForm::CellClick(int slot) {
  if (slot < 1 || slot > kCells) return;
  TSe_DonateItem& cell = Cells[static_cast<size_t>(slot)];
  if (cell.ItemId == 0) return;
  // A second click takes the choice back; the totals are then rebuilt.
  cell.Selected = !cell.Selected;
  Recount();
}

void TSe_DonateForm::Recount() {
  // Totals are summed afresh from all chosen cells instead of being adjusted, so they cannot drift
  // as cells are marked and unmarked.
  Added.fill(0);
  PackageGold = 0;
  ItemValue = 0;
  for (int slot = 1; slot <= kCells; ++slot) {
    const TSe_DonateItem& cell = Cells[static_cast<size_t>(slot)];
    if (!cell.Selected || cell.ItemId == 0) continue;
    if (const auto* row = PackageRow(cell.ItemId);
        row && DonationBytesOf(cell.ItemId).Category == kPackageCategory) {
      // Widened to 64 bits before multiplying. Two of item 53005 add 400 gold, 1000 of resource 3
      // and 200 of resource 4.
      PackageGold += int64_t{(*row)[0]} * cell.Count;
      for (int r = 1; r <= 4; ++r)
        Added[static_cast<size_t>(r)] += int64_t{(*row)[static_cast<size_t>(r)]} * cell.Count;
      // Packages add nothing to ItemValue, and so nothing to the contribution shown.
      continue;
    }
    const TDonationBytes d = DonationBytesOf(cell.ItemId);
    // Five items of value 12 make 60, added both to their class's resource and to ItemValue.
    const int64_t value = int64_t{d.Value} * cell.Count;
    if (const int r = ResourceOfClass(d.Class)) Added[static_cast<size_t>(r)] += value;
    ItemValue += value;
  }
}

void TSe_DonateForm::GoldChanged() {
  int64_t amount = 0;
  // An emptied field does not parse and counts as no gold.
  if (!ParseAmount(GoldEditor->Text, amount)) {
    TypedGold = 0;
    return;
  }
  // Without a player nothing is carried, so an amount above 0 is refused.
  const int64_t carried = g_Player ? g_Player->Money : 0;
  // Counter 1 is the organisation's gold, the one Draw shows in its first row.
  const int64_t organGold = CY_OrganManage ? CY_OrganManage->StoreCounters[1] : 0;
  if (amount > carried) {
    SystemNotice("金額超過"_b5, notice::kQuickMs);
    return;
  }
  // Summed in 64 bits, so a ten-digit amount cannot overflow before it is compared.
  if (amount + organGold > kMostOrganGold) {
    SystemNotice("金額超過上限"_b5, notice::kQuickMs);
    return;
  }
  TypedGold = amount;
  const std::string rewritten = std::to_string(amount);
  // Drops leading zeros: "007" becomes "7". The comparison keeps this from going round in circles
  // should SetText call OnChange, as the second pass finds the text already equal.
  if (GoldEditor->Text != rewritten) GoldEditor->SetText(rewritten);
}

void TSe_DonateForm::OkClick() {
  // Asked again, since a fight or a trade may have begun after the window opened.
  if (RefuseWhenBusy()) return;
  int64_t gold = 0;
  // The editor's text is read anew, so what is sent is what stands there, not the last accepted
  // TypedGold.
  if (!ParseAmount(GoldEditor->Text, gold)) gold = 0;
  if (gold > (g_Player ? g_Player->Money : 0)) {
    SystemNotice("金額超過"_b5, notice::kQuickMs);
    return;
  }
  const auto g = static_cast<uint32_t>(gold);
  // Four bytes of gold, lowest first: 1000 is E8 03 00 00.
  Payload.assign({static_cast<char>(g & 0xFF), static_cast<char>((g >> 8) & 0xFF),
                  static_cast<char>((g >> 16) & 0xFF), static_cast<char>((g >> 24) & 0xFF)});
  // After the gold comes one byte for each chosen slot, in rising order: slots 3 and 17 add 03 11.
  // Only slot numbers go out, not item ids or counts.
  for (int slot = 1; slot <= kCells; ++slot)
    if (Cells[static_cast<size_t>(slot)].Selected && Cells[static_cast<size_t>(slot)].ItemId != 0)
      Payload += static_cast<char>(slot);
  if (FConnect) FConnect->SedMessage(kOrganMajor, 15, 0);
  Payload.clear();
  Hide();
}

void TSe_DonateForm::Draw() {
  TSe_FixedForm::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  const TDrawTarget target = *surface;
  const TPoint at = GetScreenPos();
  DonatePicture("icon_Resource", at.X + 15, at.Y + 7);
  DonatePicture("icon_armyWareHouse", at.X + 25, at.Y + 46);
  DonatePicture("icon_ItemGrids", at.X + 219, at.Y + 56);
  TTextStyle style;
  style.Foreground = 0xFFFF;
  const TCY_OrganManage* o = CY_OrganManage;
  for (int row = 0; row < 5; ++row) {
    const int32_t y = at.Y + 80 + 32 * row;
    DonatePicture("icon_Resource" + std::to_string(row + 1), at.X + 25, y);
    DonatePicture("panel16", at.X + 75, y);
    // Row 0 is gold in counter 1; rows 1 to 4 are the resources in counters 2 to 5.
    const int64_t stock = o ? o->StoreCounters[static_cast<size_t>(row + 1)] : 0;
    // Gold comes from two sources: 1000 typed and one chosen 53005 package show "+1200".
    const int64_t added = row == 0 ? TypedGold + PackageGold : Added[static_cast<size_t>(row)];
    DrawText(target, at.X + 77, at.Y + 88 + 32 * row,
             std::to_string(stock) + "+" + std::to_string(added), style);
  }
  DrawText(target, at.X + 25, at.Y + 248,
           "貢獻度:"_b5 + std::to_string(Contribution) + "+" +
               std::to_string((ItemValue + TypedGold) / 10),
           style);
  DrawCells(Cells, target, at, kDonateCellsX, kDonateCellsY, TextColor);
}

// --- the weapon bank -----------------------------------------------------------------------

TSe_ArmyWeaponBank::TSe_ArmyWeaponBank() {
  Name = "TSe_ArmyWeaponBank";
  SetVisible(false);
  SetPicture("form_Donate", 378, 0, kWidth, kHeight, true, 0, 0, kWidth, kHeight);
  Width = kWidth;
  Height = kHeight;
  MakePictureButton(*this, "Btn_Close_s_1", kWidth - 23, 5, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_1", (kWidth - 70) / 2, kHeight - 44, 70, 25, [this] {
    Hide();
  })->SetHint("[ESC]");
  MakePictureButton(*this, "btn_Bank_Gold_L", 200, 108, 27, 22, [this] { DrawClick(); });
  MakePictureButton(*this, "btn_Bank_Gold_R", 200, 182, 27, 22, [this] { PutClick(); });
  // The editors stand 30 pixels apart, in step with the rows Draw paints; index k is kind k + 1 in
  // the message.
  for (int k = 0; k < kKinds; ++k) {
    TSe_Editor* editor = Create<TSe_Editor>(*this);
    editor->SetPicture("editorBG", 320, 56 + 30 * k, 74, 21, true, 0, 0, 50, 20);
    editor->InputColor = 0xFFFF;
    editor->SetCharFilter(TSe_Editor::kDigitsOnly);
    editor->SetMaxLength(static_cast<int32_t>(kMostDigits));
    editor->SetText("0");
    Amounts[static_cast<size_t>(k)] = editor;
  }
}

TSe_ArmyWeaponBank::~TSe_ArmyWeaponBank() {
  if (ArmyWeaponBank == this) ArmyWeaponBank = nullptr;
}

void TSe_ArmyWeaponBank::RefillCells() {
  Refill(Cells, [](const TThing& thing, const TBagCellLock&) {
    // Only packages are listed, and the slot's lock is not asked.
    return DonationBytesOf(thing.ItemId).Category == kPackageCategory;
  });
}

void TSe_ArmyWeaponBank::Render(TSe_HInputDevice& Input) {
  if (Visible) RefillCells();
  TSe_FixedForm::Render(Input);
  CellTip = Visible ? DrawHoveredName(Cells, *this, Input, kBankCellsX, kBankCellsY) : "";
}

int TSe_ArmyWeaponBank::CellAt(int32_t x, int32_t y) {
  return CellUnder(x, y, kBankCellsX, kBankCellsY);
}

void TSe_ArmyWeaponBank::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  const TPoint at = GetScreenPos();
  const int slot = CellAt(X - at.X, Y - at.Y);
  TSe_FixedForm::MouseDown(Shift, X, Y);
  if (slot != 0) CellClick(slot);
}

void TSe_ArmyWeaponBank::CellClick(int slot) {
  if (slot < 1 || slot > kCells) return;
  TSe_DonateItem& cell = Cells[static_cast<size_t>(slot)];
  // This window shows no totals, so nothing has to be counted again.
  if (cell.ItemId != 0) cell.Selected = !cell.Selected;
}

void TSe_ArmyWeaponBank::DrawClick() {
  Payload.clear();
  for (int k = 0; k < kKinds; ++k) {
    TSe_Editor* editor = Amounts[static_cast<size_t>(k)];
    int64_t amount = 0;
    // A field that does not parse, such as an empty one, is left out of the message; a plain 0
    // parses and is included.
    if (ParseAmount(editor->Text, amount)) {
      const auto low = static_cast<uint16_t>(amount & 0xFFFF);
      // Three bytes for each kind: its number from 1, then the amount, low byte first. An amount
      // of 300 for the second kind is 02 2C 01.
      Payload += static_cast<char>(k + 1);
      Payload += static_cast<char>(low & 0xFF);
      Payload += static_cast<char>(low >> 8);
    }
    // Back to zero whether or not the field was used, so that a second press does not ask for the
    // same amounts again.
    editor->SetText("0");
  }
  if (!Payload.empty() && FConnect) FConnect->SedMessage(kOrganMajor, 52, 0);
  Payload.clear();
}

void TSe_ArmyWeaponBank::PutClick() {
  Payload.clear();
  // One byte for each chosen slot up to kPutSlots, as in the donation message but with no gold in
  // front.
  for (int slot = 1; slot <= kPutSlots; ++slot)
    if (Cells[static_cast<size_t>(slot)].Selected && Cells[static_cast<size_t>(slot)].ItemId != 0)
      Payload += static_cast<char>(slot);
  // With nothing chosen no message goes out.
  if (!Payload.empty() && FConnect) FConnect->SedMessage(kOrganMajor, 53, 0);
  Payload.clear();
}

void TSe_ArmyWeaponBank::Draw() {
  TSe_FixedForm::Draw();
  Twb_MemSur* surface = DrawableBackSurface();
  if (!surface) return;
  const TDrawTarget target = *surface;
  const TPoint at = GetScreenPos();
  DonatePicture("icon_weaponry", at.X + 15, at.Y + 7);
  DonatePicture("icon_ItemGrids", at.X + 16, at.Y + 66);
  DonatePicture("icon_withDraw", at.X + 16, at.Y + 40);
  // The order is that of the kinds, so a picture, its counter and its amount field share one row.
  static constexpr int kPictures[kKinds] = {36964, 36967, 36966, 36961, 36960, 36963, 36962};
  TTextStyle style;
  style.Foreground = 0xFFFF;
  const TCY_OrganManage* o = CY_OrganManage;
  for (int row = 0; row < kKinds; ++row) {
    DonatePicture("icon_" + std::to_string(kPictures[row]) + "s", at.X + 230, at.Y + 52 + 30 * row);
    DonatePicture("panel16", at.X + 262, at.Y + 52 + 30 * row);
    // The kinds' counters begin at index 5: the first row reads counter 5, the second counter 6.
    const int32_t count = o ? o->WeaponryCounters[static_cast<size_t>(row + 5)] : 0;
    DrawText(target, at.X + 264, at.Y + 58 + 30 * row, std::to_string(count), style);
  }
  DrawCells(Cells, target, at, kBankCellsX, kBankCellsY, TextColor);
}

// Registers both windows under the same names that their constructors give them.
void InstallDonateWindows() {
  SetWindowMaker("TSe_DonateForm", DonateForm);
  SetWindowMaker("TSe_ArmyWeaponBank", ArmyWeaponBank);
}
