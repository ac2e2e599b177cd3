/*
 * Shows what a blueprint makes and from which materials. Using such an item stores its id and
 * toggles the window; each Draw then finds the recipe, computes a fresh TBlueprintLayout and moves
 * the existing panels to it. The layout is pure calculation with no drawing, so positions are
 * changed in LayOutBlueprint and Draw only applies them. Panels must be placed before the base
 * Draw and the texts written after it.
 */
#include "services/BlueprintForm.h"

#include <string>

#include "graphics/wb_tpu_chin.h"
#include "items/AC_Item.h"
#include "items/ItemRuleNeighbours.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TTH_blueprintForm* TH_blueprintForm = nullptr;

namespace {

constexpr uint8_t kBlueprintKind = 103;
// A box is five cells of 34 pixels wide and high; icons of any item size are centred in it.
constexpr int32_t kBox = 170;
constexpr int32_t kCell = 34;
constexpr uint16_t kBlueprintTextColor = 0xAAA0;
constexpr uint16_t kBannerBase = 48000;

struct TCells {
  int32_t W = 1;
  int32_t H = 1;
};

// An unknown item (index 0) or one with a zero side counts as 1 x 1, so its icon keeps a visible
// area.
TCells CellsOf(const TFItem& items, uint16_t id) {
  const int index = items.IndexOfId(id);
  if (index == 0) return {};
  const TItemRecord r = items.Record(index);
  if (r.Width == 0 || r.Height == 0) return {};
  return {r.Width, r.Height};
}

// The icon of an item of `cells`, centred in the box at (x, y).
TRect IconInBox(TCells cells, int32_t x, int32_t y) {
  // 17 is half a cell. A 2 x 3 item in the box at (230, 15) starts at 230 + 85 - 34 = 281 and 15 +
  // 85 - 51 = 49, and is 68 x 102 in size.
  return Bounds(x + kBox / 2 - 17 * cells.W, y + kBox / 2 - 17 * cells.H, cells.W * kCell,
                cells.H * kCell);
}

TBlueprintText Centred(const std::string& text, int32_t centreX, int32_t y) {
  // Reckons 9 pixels for each byte and steps back by half the text: 10 bytes start 45 pixels left
  // of the centre, and so do 11, as the odd byte is dropped by the division.
  return {text, centreX - static_cast<int32_t>(text.size() / 2) * 9, y};
}

}  // namespace

int FindBlueprintRecipe(const TFCompound2& recipes, uint16_t blueprint) {
  int found = 0;
  // There is no early exit, so a later record with the same blueprint replaces an earlier one.
  for (int index = 1; index <= recipes.Count(); ++index)
    if (recipes.Record(index).RequiredItem == blueprint) found = index;
  return found;
}

TBlueprintLayout LayOutBlueprint(const TFItem& items, const TCompoundRecord& recipe) {
  TBlueprintLayout l;
  for (const TCompoundMaterial& m : recipe.Materials)
    if (m.ItemId != 0) ++l.MaterialCount;
  const int n = l.MaterialCount;
  struct TPlace {
    TPoint Box;
    TPoint Text;
  };
  // Indexed from 1 by the material's position in the recipe; entry 0 is not used.
  std::array<TPlace, 6> places{};
  TPoint productBox;
  // Three to five materials share one picture, with materials 1 to 3 in the lower row. With four,
  // product and fourth material split the upper row; otherwise the product stands in the middle,
  // with 4 and 5 to its right and left.
  if (n == 3 || n == 4 || n == 5) {
    l.Picture = "Form_blueprint_1";
    l.Width = 619;
    l.Height = 405;
    l.Close = {295, 365};
    l.CloseSmall = {585, 15};
    places[1] = {{230, 195}, {315, 335}};
    places[2] = {{60, 195}, {145, 335}};
    places[3] = {{400, 195}, {485, 335}};
    if (n == 4) {
      productBox = {160, 15};
      places[4] = {{365, 15}, {450, 180}};
    } else {
      productBox = {230, 15};
      places[4] = {{400, 15}, {485, 180}};
      places[5] = {{60, 15}, {145, 180}};
    }
  } else if (n == 1 || n == 2) {
    l.Picture = n == 1 ? "Form_blueprint_3" : "Form_blueprint_2";
    l.Width = n == 1 ? 316 : 471;
    l.Height = 378;
    const int32_t w = l.Width;
    const int32_t h = l.Height;
    // Dividing first is part of the layout: 378 / 8 * 7 gives 47 * 7 = 329, while multiplying
    // first would give 330.
    l.Close = {w / 2 - 17, h / 8 * 7};
    l.CloseSmall = {w - 35, 15};
    productBox = {w / 4, h / 16};
    if (n == 1) {
      places[1] = {{w / 4, h / 16 * 6}, {w / 2, h / 8 * 6 - 30}};
    } else {
      places[1] = {{w / 6, h / 16 * 6}, {w / 3, h / 8 * 6 - 30}};
      places[2] = {{w / 2, h / 16 * 6}, {w / 3 * 2, h / 8 * 6 - 30}};
    }
  } else {
    // Without materials only the count of 0 matters; Draw tests it before using any other field.
    return l;
  }
  const TCells productCells = CellsOf(items, recipe.Id);
  l.Product = IconInBox(productCells, productBox.X, productBox.Y);
  for (int i = 1; i <= 5; ++i) {
    const TCompoundMaterial& m = recipe.Materials[static_cast<size_t>(i - 1)];
    l.Shown[static_cast<size_t>(i)] = m.ItemId > 0;
    if (m.ItemId == 0) continue;
    const TPlace& p = places[static_cast<size_t>(i)];
    l.Materials[static_cast<size_t>(i)] = IconInBox(CellsOf(items, m.ItemId), p.Box.X, p.Box.Y);
    // A material with a count of 0 keeps its icon but gets no text.
    if (m.Count > 0)
      l.Texts.push_back(
          Centred(items.GetName(m.ItemId) + " x " + std::to_string(m.Count), p.Text.X, p.Text.Y));
  }
  // The title leans on the product's and first material's rectangles, so it can only be placed
  // after both are known.
  TPoint title;
  if (n == 4) {
    title = {l.Product.Left, 180};
  } else if (n == 3 || n == 5) {
    title = {l.Width / 2 - 27, 180};
  } else if (n == 1) {
    title = {l.Width / 2 - 27, l.Product.Bottom + 10};
  } else {
    title = {l.Materials[1].Left + 54, l.Materials[1].Top - 17 * productCells.H + 10};
  }
  l.Texts.push_back({"完成圖"_b5, title.X, title.Y});
  return l;
}

TTH_blueprintForm::TTH_blueprintForm() {
  Name = "TTH_blueprintForm";
  SetVisible(false);
  SetPicture("Form_blueprint_1", 150, 100, 619, 405, true, 0, 0, 619, 405);
  Width = 619;
  Height = 405;
  BannerPanel = TSe_GrBasic::Create<TSe_panel>(*this);
  BannerPanel->SetPosition(1, 11);
  BannerPanel->Width = 121;
  BannerPanel->Height = 22;
  // The panels are made once and hidden; Draw fills and shows as many as the recipe needs.
  for (int i = 1; i <= 5; ++i) {
    auto* panel = TSe_GrBasic::Create<TSe_panel>(*this);
    panel->Visible = false;
    MaterialPanels[static_cast<size_t>(i)] = panel;
  }
  ProductPanel = TSe_GrBasic::Create<TSe_panel>(*this);
  CloseButton = MakePictureButton(*this, "Btn_Close_3", 295, 365, 34, 18, [this] { Hide(); });
  CloseSmallButton = MakePictureButton(*this, "Btn_Close_s_2", 585, 15, 13, 13, [this] { Hide(); });
}

void TTH_blueprintForm::Toggle() {
  if (Visible)
    Hide();
  else
    Show();
}

namespace {

void PlaceIcon(TSe_panel& panel, const TFItem& items, uint16_t id, const TRect& at) {
  panel.SetPosition(at.Left, at.Top);
  panel.Width = at.Right - at.Left;
  panel.Height = at.Bottom - at.Top;
  const int index = items.IndexOfId(id);
  // The size comes from the rectangle; an unknown item gets an empty icon name.
  panel.SetIcon(index != 0 ? std::to_string(items.Record(index).Icon) : std::string(), 0, 0,
                panel.Width, panel.Height);
}

}  // namespace

void TTH_blueprintForm::Draw() {
  const int record = FCompound2 != nullptr ? FindBlueprintRecipe(*FCompound2, BlueprintItemId) : 0;
  // Record 0 is never read; a default recipe stands in and leads to the banner-only branch below.
  const TCompoundRecord recipe = record != 0 ? FCompound2->Record(record) : TCompoundRecord{};
  // The picture's number is the recipe's id above 48000: id 48012 asks for "icon_blueprint12_1".
  BannerPanel->SetIcon("icon_blueprint" + std::to_string(int{recipe.Id} - kBannerBase) + "_1", 0, 0,
                       121, 22);
  Layout = FItem != nullptr ? LayOutBlueprint(*FItem, recipe) : TBlueprintLayout{};
  if (Layout.MaterialCount == 0) {
    // Panels may still be showing the previous recipe, so they are hidden here too.
    for (int i = 1; i <= 5; ++i) MaterialPanels[static_cast<size_t>(i)]->Visible = false;
    ProductPanel->Visible = false;
    TSe_FixedForm::Draw();
    return;
  }
  // The picture and size depend on the material count, so they are set on every draw; Left and Top
  // are passed back in to keep the window where it is.
  SetPicture(Layout.Picture, Left, Top, Layout.Width, Layout.Height, true, 0, 0, Layout.Width,
             Layout.Height);
  Width = Layout.Width;
  Height = Layout.Height;
  CloseButton->SetPosition(Layout.Close.X, Layout.Close.Y);
  CloseSmallButton->SetPosition(Layout.CloseSmall.X, Layout.CloseSmall.Y);
  ProductPanel->Visible = true;
  PlaceIcon(*ProductPanel, *FItem, recipe.Id, Layout.Product);
  for (int i = 1; i <= 5; ++i) {
    TSe_panel& panel = *MaterialPanels[static_cast<size_t>(i)];
    panel.Visible = Layout.Shown[static_cast<size_t>(i)];
    if (panel.Visible)
      PlaceIcon(panel, *FItem, recipe.Materials[static_cast<size_t>(i - 1)].ItemId,
                Layout.Materials[static_cast<size_t>(i)]);
  }
  TSe_FixedForm::Draw();
  // Written after the base Draw, so the texts lie over the picture and the panels.
  Twb_MemSur* surface = DrawableBackSurface();
  if (surface == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = kBlueprintTextColor;
  style.WrapWidth = 200;
  style.LineHeight = 16;
  for (const TBlueprintText& t : Layout.Texts)
    DrawText(*surface, at.X + t.X, at.Y + t.Y, t.Text, style);
}

void InstallBlueprintForm() {
  SetWindowMaker("TTH_blueprintForm", TH_blueprintForm);
  RegisterItemKindWindow(
      kBlueprintKind,
      [](uint8_t, uint16_t itemId) {
        if (TH_blueprintForm == nullptr) return;
        // Stored before Toggle, because Draw looks the recipe up by this id. With the view open,
        // the next use closes it, whichever blueprint it was.
        TH_blueprintForm->BlueprintItemId = itemId;
        TH_blueprintForm->Toggle();
      },
      "services");
}
