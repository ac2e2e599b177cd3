/*
 * Shows two mall windows: the shopping cart, with amounts, deletion and payment, and a read-only
 * list of what a box item contains. The cart's data lives in HL_ShoppingManager, numbered from 1,
 * and the window maps its rows onto it through FirstShownLine, where 0 means that no line is
 * shown. Its Draw first calls Update, which copies typed amounts into CartCounts and brings the
 * total up to date before anything is painted. The box window is filled by ShowBox, which picks a
 * source for the contents and sets ViewMode and the width for its own Draw.
 */
#include "trade/HL_ShoppingCarForm.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "items/AC_Item.h"
#include "items/LookPreviews.h"
#include "items/ReadLuckyBag.h"
#include "platform/display.h"
#include "shell/DZ_Game.h"
#include "shell/MiniGameNeighbours.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "trade/HL_ShoppingForm.h"
#include "trade/HL_ShoppingManager.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"

THL_ShoppingCarForm* ShoppingCarForm = nullptr;
TArticleInfoForm* ArticleInfoForm = nullptr;

namespace {

// Stretches a whole picture into a box.
void CartStretch(int index, const TRect& box) {
  if (CachePicDB == nullptr || index < 0) return;
  CachePicDB->StretchDrawPic(
      index, box, 0, true,
      TRect{0, 0, CachePicDB->GetPicWidth(index), CachePicDB->GetPicHeight(index)});
}

constexpr int32_t kCartNoticeMs = 1500;
constexpr uint8_t kCartDigitsOnly = 1;
constexpr size_t kArticleTitleBytes = 22;
constexpr size_t kArticleCellNameBytes = 15;
constexpr int32_t kArticleTop = 60;

bool CartInFight() {
  return IsFighting(g_Player);
}

bool CartWindowRefused() {
  if (CartInFight()) return true;
  // With no Form1 there are no input hooks to ask, so only a fight can refuse the window. With it,
  // a running mini game or either hook refuses it too.
  if (Form1 == nullptr) return false;
  const TFormInputHooks& h = Form1->InputHooks;
  return RunningMiniGame() != 0 || Ask(h.StarSky, false) || Ask(h.QuizVisible, false);
}

std::string CartItemName(uint16_t itemId) {
  return FItem ? FItem->GetName(itemId) : std::string();
}

// The boxes whose contents the program holds, with their sizes; the first is the one whose
// opening rows are fixed, the rest list sample items.
struct TArticleBoxTable {
  uint16_t BoxId;
  uint16_t Entries;
};
constexpr TArticleBoxTable kArticleBoxTables[] = {
    {34171, 35}, {34174, 19}, {34192, 16}, {34193, 19}, {34199, 25}, {34201, 26},
    {34229, 21}, {34248, 12}, {34296, 18}, {34297, 12}, {34346, 12}, {34349, 13},
    {34365, 12}, {34366, 12}, {34367, 12}, {34381, 13}, {34382, 13}, {34383, 13},
    {34384, 13}, {34385, 13}, {34386, 13}, {34387, 13}, {34388, 13},
};
constexpr uint16_t kArticleFirstBoxOpening[] = {34105, 34137, 34022, 34120,
                                                34167, 30101, 34133, 34121};
constexpr uint16_t kArticlePetBoxOpening[] = {30240, 30241, 30242, 30243,
                                              30193, 30194, 30195, 30196};
constexpr int kArticlePetBoxItems = 26;
constexpr uint16_t kArticleSampleItemBase = 30001;

}  // namespace

// Gives an empty list for a box that is not in the table, which ArticleBoxKnown and ShowBox take
// as the cue to try the lucky bags.
std::vector<TArticleBoxEntry> FixedBoxContents(uint16_t boxItemId) {
  std::vector<TArticleBoxEntry> entries;
  for (const TArticleBoxTable& table : kArticleBoxTables) {
    if (table.BoxId != boxItemId) continue;
    for (uint16_t i = 0; i < table.Entries; ++i) {
      TArticleBoxEntry e;
      e.Count = 1;
      // Only box 34171 has fixed opening rows: its first 8 come from the array with count 1, and
      // the very first also gets Extra 150. Row 8 then falls to the samples: item 30001 + 8 % 8 =
      // 30001, count 1 + 8 % 3 = 3.
      if (table.BoxId == 34171 && i < std::size(kArticleFirstBoxOpening)) {
        e.ItemId = kArticleFirstBoxOpening[i];
        if (i == 0) e.Extra = 150;
      } else {
        e.ItemId = static_cast<uint16_t>(kArticleSampleItemBase + i % 8);
        e.Count = static_cast<uint16_t>(1 + i % 3);
      }
      entries.push_back(e);
    }
  }
  return entries;
}

const std::vector<uint16_t>& PetBoxItems() {
  // Built on the first call and kept, so the returned reference stays valid between calls.
  static const std::vector<uint16_t> items = [] {
    std::vector<uint16_t> v(std::begin(kArticlePetBoxOpening), std::end(kArticlePetBoxOpening));
    // i carries on from the 8 opening items, so the added ids run from 30244 + 8 = 30252 to 30244
    // + 25 = 30269, which makes 26 items.
    for (int i = static_cast<int>(v.size()); i < kArticlePetBoxItems; ++i)
      v.push_back(static_cast<uint16_t>(30244 + i));
    return v;
  }();
  return items;
}

bool ArticleBoxKnown(uint16_t itemId) {
  if (itemId == 0) return false;
  // The sources are tried in the same order as in ShowBox. A lucky bag that is found here can
  // still be turned away there when it is empty or too long.
  if (itemId == kPetBox || !FixedBoxContents(itemId).empty()) return true;
  return ReadLuckyBag != nullptr && ReadLuckyBag->FindBag(itemId) >= 0;
}

THL_ShoppingCarForm::THL_ShoppingCarForm() {
  Name = "THL_ShoppingCarForm";
  SetVisible(false);
  SetPicture("Form_ShoppingCar_1", (platform::kFrameWidth - kWidth) / 2, 21, kWidth, kHeight, false,
             0, 0, 0, 0);
  for (int r = 1; r <= kRows; ++r) {
    // Rows are numbered from 1 and lie 59 pixels apart: row 2 has its delete button at y = 59 * 2
    // - 1 = 117 and its count editor at 119.
    DeleteButtons[static_cast<size_t>(r)] = MakePictureButton(*this, "Btn_DelItem", 445, 59 * r - 1,
                                                              56, 20, [this, r] { DeleteRow(r); });
    auto* editor = TSe_GrBasic::Create<TSe_Editor>(*this);
    editor->Name = "CartCount";
    editor->SetPosition(400, 59 * r + 1);
    editor->SetSize(28, 14);
    editor->SetAlignment(TSe_Editor::kAlignRight);
    editor->SetMaxLength(3);
    editor->SetCharFilter(kCartDigitsOnly);
    editor->Layout();
    CountEditors[static_cast<size_t>(r)] = editor;
  }
  MakePictureButton(*this, "Btn_Return", 80, 494, 0, 0, [this] { Back(); });
  MakePictureButton(*this, "Btn_PayOffOK", 222, 494, 0, 0, [this] { Pay(); });
  MakePictureButton(*this, "Btn_Exit", 368, 494, 0, 0, [this] { Hide(); });
}

THL_ShoppingCarForm::~THL_ShoppingCarForm() {
  if (ShoppingCarForm == this) ShoppingCarForm = nullptr;
}

void THL_ShoppingCarForm::Toggle() {
  if (Visible)
    Hide();
  else
    Show();
}

void THL_ShoppingCarForm::Show() {
  // Hiding on refusal also closes a cart that was already open.
  if (CartWindowRefused()) return Hide();
  TSe_FixedForm::Show();
  // The cart and the mall window take turns: this hides ShoppingForm, and Back shows it again.
  if (ShoppingForm && ShoppingForm->Visible) ShoppingForm->Hide();
  Update();
}

void THL_ShoppingCarForm::Hide() {
  TSe_FixedForm::Hide();
}

// Writes stored counts into the editors, the opposite direction to the loop in Update, which takes
// typed digits back into the cart. Update runs it when CartChanged is set, and DeleteRow after
// blanking the editors.
void THL_ShoppingCarForm::RefreshCounts() {
  if (HL_ShoppingManager == nullptr) return;
  THL_ShoppingManager& m = *HL_ShoppingManager;
  for (int r = 1; r <= kRows; ++r) {
    TSe_Editor& editor = *CountEditors[static_cast<size_t>(r)];
    const int entry = std::max<int>(1, m.FirstShownLine) + r - 1;
    if (entry > m.CartLength) {
      // In a scrolled view a row can lie past the last cart place, hence the bound on this write.
      if (entry <= THL_ShoppingManager::kCartRoom) m.CartCounts[static_cast<size_t>(entry)] = 0;
      editor.SetText("");
      continue;
    }
    // An empty editor on a filled line means no amount has been entered yet, so the count becomes
    // 1, replacing whatever was stored.
    if (editor.Text.empty()) m.CartCounts[static_cast<size_t>(entry)] = 1;
    const uint8_t category = m.Cart[static_cast<size_t>(entry)].Category;
    editor.ReadOnly = category == 1 || category == 2 || category == 4;
    editor.SetText(std::to_string(m.CartCounts[static_cast<size_t>(entry)]));
  }
}

std::string THL_ShoppingCarForm::CountText(int row) const {
  if (HL_ShoppingManager == nullptr || row < 1 || row > kRows) return {};
  const THL_ShoppingManager& m = *HL_ShoppingManager;
  const int entry = m.FirstShownLine + row - 1;
  if (m.FirstShownLine == 0 || entry > m.CartLength) return {};
  const TMallGoods& g = m.Cart[static_cast<size_t>(entry)];
  const bool stacks = FItem && FItem->IsStackable(g.ItemId);
  // This comes before the multiplication, so an article of category 4 that does not stack also
  // reads "1". When it does stack, the text counts pieces: Quantity 10 with a count of 2 gives
  // "20".
  if (g.Category == 1 || g.Category == 2 || !stacks) return "1";
  if (g.Category == 4 || g.Category == 5)
    return std::to_string(int{g.Quantity} * m.CartCounts[static_cast<size_t>(entry)]);
  return std::to_string(m.CartCounts[static_cast<size_t>(entry)]);
}

void THL_ShoppingCarForm::Update() {
  if (HL_ShoppingManager == nullptr) return;
  THL_ShoppingManager& m = *HL_ShoppingManager;
  // Must run before the loop below, which reads editor text into CartCounts: after a change in the
  // cart, old text would otherwise be stored for a different article.
  if (m.CartChanged != 0) {
    RefreshCounts();
    m.CartChanged = 0;
  }
  if (m.CartLength > 0 && m.FirstShownLine == 0) m.FirstShownLine = 1;
  for (int r = 1; r <= kRows; ++r) {
    TSe_Editor& editor = *CountEditors[static_cast<size_t>(r)];
    const int entry = m.FirstShownLine + r - 1;
    // While FirstShownLine is 0, entry is r - 1 and would pass the length test, so the state 0 has
    // to be excluded separately.
    const bool shown = m.FirstShownLine != 0 && entry <= m.CartLength;
    DeleteButtons[static_cast<size_t>(r)]->Visible = shown;
    editor.Visible = shown;
    if (!shown) {
      if (m.FirstShownLine == 0) editor.SetText("");
      continue;
    }
    const TMallGoods& g = m.Cart[static_cast<size_t>(entry)];
    const bool stacks = FItem && FItem->IsStackable(g.ItemId);
    if (g.Category == 3 && stacks) {
      // The one editable count: empty reads 0, above the stack limit reads the limit.
      editor.ReadOnly = false;
      int value = 0;
      // Characters other than digits are skipped, and the cap of 1000 keeps value from growing
      // without bound.
      for (char c : editor.Text)
        if (c >= '0' && c <= '9') value = std::min(1000, value * 10 + (c - '0'));
      if (editor.Text.empty()) editor.SetText("0");
      if (value > THL_ShoppingManager::kCountLimit) {
        value = THL_ShoppingManager::kCountLimit;
        editor.SetText(std::to_string(value));
      }
      // The value must fit a uint8_t here, so kCountLimit may not be raised above 255 without
      // widening CartCounts.
      m.CartCounts[static_cast<size_t>(entry)] = static_cast<uint8_t>(value);
    } else {
      editor.ReadOnly = true;
      editor.SetText(CountText(r));
    }
  }
  // Summed after the loop, so that amounts typed since the last pass are in the total.
  const int32_t total = m.CartSum();
  if (total != m.CartTotal) m.CartTotal = total;
}

void THL_ShoppingCarForm::Draw() {
  // A fight that starts while the cart is open closes it at the next draw.
  if (CartInFight()) {
    Hide();
    return;
  }
  Update();
  TSe_FixedForm::Draw();
  if (HL_ShoppingManager == nullptr || CachePicDB == nullptr) return;
  Twb_MemSur* back = DrawableBackSurface();
  if (back == nullptr) return;
  const THL_ShoppingManager& m = *HL_ShoppingManager;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  CachePicDB->DrawPic(CachePicDB->GetPicIndex("Icon_ShopMark_2"), at.X + 35, at.Y + 463, true, 0);
  const std::string total = std::to_string(m.CartTotal);
  // Subtracting the text width makes the total end at x = 502, whatever its number of digits; the
  // prices below are centred on x = 322 instead.
  DrawText(*back, at.X + 502 - TextWidth(total, style), at.Y + 464, total, style);
  if (m.FirstShownLine == 0) return;
  for (int r = 1; r <= kRows; ++r) {
    const int entry = m.FirstShownLine + r - 1;
    // Entries follow one another without gaps, so the first row past the end finishes the list.
    if (entry > m.CartLength) break;
    const TMallGoods& g = m.Cart[static_cast<size_t>(entry)];
    const int32_t top = at.Y + 75 + 59 * (r - 1);
    CartStretch(g.Icon, TRect{at.X + 147, top, at.X + 179, top + 32});
    if (g.Mark == 4)
      CachePicDB->DrawPic(CachePicDB->GetPicIndex("Icon_SpecItem"), at.X + 147, top, true, 0);
    // The price of the whole line: a charged price of 30 with a count of 4 reads "120". It
    // multiplies by the stored count, not by the pieces that CountText shows.
    const std::string price =
        std::to_string(ChargedPrice(g) * m.CartCounts[static_cast<size_t>(entry)]);
    DrawText(*back, at.X + 322 - TextWidth(price, style) / 2, top + 8, price, style);
    DrawText(*back, at.X + 190, top, MallCartName(g), style);
    // The required level is printed only when the player is still below it.
    if (g_Player && FItem && g_Player->Level < FItem->Record(FItem->IndexOfId(g.ItemId)).Level)
      DrawText(*back, at.X + 190, top + 16,
               "需求等級:"_b5 + std::to_string(FItem->Record(FItem->IndexOfId(g.ItemId)).Level),
               style);
    if (g.Category == 3 && FItem && FItem->IsStackable(g.ItemId))
      CachePicDB->DrawPic(CachePicDB->GetPicIndex("Icon_InputEditor"), at.X + 396,
                          at.Y + 59 * r - 2, true, 0);
  }
}

void THL_ShoppingCarForm::DeleteRow(int row) {
  if (CartInFight() || HL_ShoppingManager == nullptr || row < 1 || row > kRows) return;
  THL_ShoppingManager& m = *HL_ShoppingManager;
  const int entry = std::max<int>(1, m.FirstShownLine) + row - 1;
  if (entry > m.CartLength) return;
  // Taken before the removal, because afterwards this index no longer stands for the deleted
  // article.
  const std::string name = CartItemName(m.Cart[static_cast<size_t>(entry)].ItemId);
  m.RemoveCartEntry(entry);
  SystemNotice("已將 ["_b5 + name + "] 自購物車刪除"_b5, kCartNoticeMs);
  if (m.FirstShownLine > 1 && m.CartLength < m.FirstShownLine + 6) --m.FirstShownLine;
  if (m.CartLength == 0) m.FirstShownLine = 0;
  // Blanking keeps old text from being read into the wrong entry. RefreshCounts then turns a blank
  // on a filled row into a count of 1, so the shown lines start again from 1.
  for (int r = 1; r <= kRows; ++r) CountEditors[static_cast<size_t>(r)]->SetText("");
  RefreshCounts();
  Update();
}

void THL_ShoppingCarForm::Pay() {
  if (CartWindowRefused() || HL_ShoppingManager == nullptr) return;
  // Brings the last typed amounts into the cart and its total before the manager asks for payment.
  Update();
  HL_ShoppingManager->AskToPay();
  Hide();
}

void THL_ShoppingCarForm::Back() {
  if (CartInFight()) return;
  Hide();
  if (ShoppingForm) ShoppingForm->Show();
}

// One figure is made with the window and reused; DrawPet dresses it anew for each pet it draws.
TArticleInfoForm::TArticleInfoForm() : PetFigure(std::make_unique<THuman>(-2)) {
  Name = "TArticleInfoForm";
  SetVisible(false);
  SetPicture("Article", (platform::kFrameWidth - kBaseWidth) / 2, kArticleTop, kBaseWidth, kHeight,
             false, 0, 0, 0, 0);
  CloseButton = MakePictureButton(
      *this, "Btn_Close_S_1", kBaseWidth - 20, 2, 0, 0, [this] { Hide(); }, "關閉"_b5);
  CancelButton = MakePictureButton(*this, "Btn_Cancel_1", (kBaseWidth - 56) / 2, 400, 0, 0,
                                   [this] { Hide(); });
}

TArticleInfoForm::~TArticleInfoForm() {
  if (ArticleInfoForm == this) ArticleInfoForm = nullptr;
}

// Takes the first free cell from 1 upward. When all kCells are taken, the item is dropped without
// notice.
void TArticleInfoForm::AddItem(uint16_t itemId, uint8_t count, uint16_t npcId) {
  for (int p = 1; p <= kCells; ++p) {
    TCell& cell = Cells[static_cast<size_t>(p)];
    if (cell.Visible) continue;
    cell = TCell{itemId, count, npcId, true};
    return;
  }
}

void TArticleInfoForm::ShowBox(uint16_t boxItemId) {
  // AddItem looks for free cells, so the old contents must go first. The early returns below leave
  // the cells blank with ViewMode at kNothing, and do not call Show.
  for (TCell& cell : Cells) cell = TCell{};
  ViewMode = kNothing;
  Title = std::string(CutBig5(CartItemName(boxItemId) + "內容一覽"_b5, kArticleTitleBytes));
  int entries = 0;
  if (boxItemId == kPetBox) {
    for (uint16_t item : PetBoxItems()) {
      // Index 0 stands for an item that the table does not hold. Its NPC is then 0, which makes
      // DrawPet fall back to the item's icon and name.
      const uint16_t npc =
          FItem && FItem->IndexOfId(item) != 0 ? FItem->Record(FItem->IndexOfId(item)).Owner : 0;
      AddItem(item, 1, npc);
      ++entries;
    }
    ViewMode = kPets;
  } else if (const std::vector<TArticleBoxEntry> fixed = FixedBoxContents(boxItemId);
             !fixed.empty()) {
    // A cell keeps its count in a uint8_t, so a larger count is held at 255 instead of wrapping
    // round.
    for (const TArticleBoxEntry& e : fixed)
      AddItem(e.ItemId, static_cast<uint8_t>(std::min<int>(255, e.Count)), 0);
    entries = static_cast<int>(fixed.size());
    ViewMode = kItems;
  } else {
    const int bag = ReadLuckyBag ? ReadLuckyBag->FindBag(boxItemId) : -1;
    if (bag < 0) return;
    const CJ_rLuckyBagData& data = ReadLuckyBag->CopyEntries()[static_cast<size_t>(bag)];
    if (data.Items.empty() || static_cast<int>(data.Items.size()) > kMostBagEntries) return;
    for (const CJ_rLuckyBagItem& item : data.Items) AddItem(item.ItemId, item.Count, 0);
    entries = static_cast<int>(data.Items.size());
    ViewMode = kItems;
  }
  // Ten cells go to a column: 10 entries need no extra column, 11 need one and 26 need two (25 /
  // 10). The buttons and the centred position depend on this width, so they are set after it.
  WindowWidth = kBaseWidth + kColumnWidth * ((std::max(1, entries) - 1) / 10);
  Width = WindowWidth;
  CloseButton->SetPosition(WindowWidth - 20, 2);
  CancelButton->SetPosition((WindowWidth - 56) / 2, 400);
  SetPosition((platform::kFrameWidth - WindowWidth) / 2, kArticleTop);
  Show();
}

// Draw calls this only after it has found a back surface, which the text drawing here needs.
void TArticleInfoForm::DrawPet(const TCell& cell, int32_t x, int32_t y) {
  // A pet the NPC table does not hold keeps its item's icon and name: no look to dress.
  if (FNpc == nullptr || cell.NpcId == 0 || FNpc->IndexOfId(cell.NpcId) == 0) {
    if (FItem) CartStretch(FItem->GetIconIndex(cell.ItemId), TRect{x, y, x + 32, y + 32});
    DrawText(*DrawableBackSurface(), x + 36, y + 8, CartItemName(cell.ItemId), TTextStyle{});
    return;
  }
  // The figure still carries the look of the pet drawn before, so look, position and pose are all
  // set again before it is drawn.
  PetFigure->LoadNpcLook(cell.NpcId);
  PetFigure->PosX = PetFigure->ScreenX = x + kPetFeet.X;
  PetFigure->PosY = PetFigure->ScreenY = y + kPetFeet.Y;
  PetFigure->SetPose(kPetPose);
  DrawNpcLook(*PetFigure);
  DrawText(*DrawableBackSurface(), x + 36, y + 8, FNpc->Record(FNpc->IndexOfId(cell.NpcId)).Name,
           TTextStyle{});
}

void TArticleInfoForm::Draw() {
  TSe_FixedForm::Draw();
  Twb_MemSur* back = DrawableBackSurface();
  if (back == nullptr || CachePicDB == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  DrawText(*back, at.X + (WindowWidth - TextWidth(Title, style)) / 2, at.Y + 6, Title, style);
  for (int p = 1; p <= kCells; ++p) {
    const TCell& cell = Cells[static_cast<size_t>(p)];
    if (!cell.Visible) continue;
    // Cells run down ten rows and then move right: cell 12 is in the second column and second row,
    // at offset x = 12 + 150 = 162, y = 30 + 36 = 66.
    const int32_t x = at.X + 12 + 150 * ((p - 1) / 10);
    const int32_t y = at.Y + 30 + 36 * ((p - 1) % 10);
    if (ViewMode == kPets) {
      DrawPet(cell, x, y);
      continue;
    }
    if (FItem) CartStretch(FItem->GetIconIndex(cell.ItemId), TRect{x, y, x + 32, y + 32});
    std::string text = CartItemName(cell.ItemId);
    // The name with its "X" is cut to 15 bytes before the number is added, so a long name loses
    // its end and the count stays whole. A count of 1 is not shown.
    if (ViewMode == kItems && cell.Count >= 2)
      text = std::string(CutBig5(text + "X", kArticleCellNameBytes)) + std::to_string(cell.Count);
    DrawText(*back, x + 36, y + 8, text, style);
  }
}
