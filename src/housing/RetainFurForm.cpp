/*
 * Collects the home's retained furniture records, lists them as rows and turns a pressed row into
 * the shared drag item. Refresh packs the record numbers into RetainedSlots, RebuildRows makes a
 * row for each known item and stores the record number with it, and RowPressed reads that number
 * back to fill SpareUtensil and DragItem. When the drag ends, UtensilManage.DropItem takes over,
 * so nothing here changes a record. InstallRetainFurForm registers the window's maker and the hook
 * through which a layout change refreshes the list and the main bar's button.
 */
#include "housing/RetainFurForm.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "housing/HomeState.h"
#include "housing/RE_Furniture.h"
#include "hud/RE_BtnForms.h"
#include "items/AC_Item.h"
#include "items/ItemPicRect.h"
#include "items/se_ItemObject.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"
#include "ui/se_RowRecord.h"
#include "ui/se_ScrollButton.h"
#include "world/GameFunctions.h"

TRe_RetainFurForm* Re_RetainFurForm = nullptr;

namespace {

constexpr uint16_t kRowText = 0x0841;
constexpr int32_t kRowHeight = 32;
constexpr int32_t kRowGap = 2;

// The picture lookup is keyed by the number's decimal text. Without the lookup hook the result is
// -1, which PictureSize answers with 0 x 0.
int32_t PictureOf(uint32_t number) {
  return UtensilManage.PictureIndex ? UtensilManage.PictureIndex(std::to_string(number)) : -1;
}

TPoint PictureSize(int32_t picture) {
  return picture >= 0 && UtensilManage.PictureSize ? UtensilManage.PictureSize(picture) : TPoint{};
}

// The main bar's retained button, when the bar is built.
TSe_FixedButton* RetainedButton() {
  return RE_MainBtnForm ? RE_MainBtnForm->FurnitureButton : nullptr;
}

// Acts only on a change, so a list that is already visible does not run its Show, and with it a
// second Refresh, again.
void SetShown(TSe_GrBasic* widget, bool shown) {
  if (!widget || widget->Visible == shown) return;
  if (shown) {
    widget->Show();
  } else {
    widget->Hide();
  }
}

// After a layout change: the list rebuilt, the button shown while a retained piece is left,
// else the button and the list hidden; the visitor-safe form hides both outside the own
// home.
void RefreshRetainedButton(bool visitorSafe) {
  TRe_RetainFurForm* list = Re_RetainFurForm;
  if (!list) return;
  list->Refresh();
  // Retained numbers are packed from element 1, so a 0 there means none is left. This must be read
  // after Refresh, which fills the array.
  const bool any = list->RetainedSlots[1] != 0;
  SetShown(RetainedButton(), any);
  if (!any) SetShown(list, false);
  // Outside the own home Refresh leaves the old numbers in place, so `any` may still be true
  // there; this later step overrules it.
  if (visitorSafe && !InOwnHome()) {
    SetShown(RetainedButton(), false);
    SetShown(list, false);
  }
}

}  // namespace

TRe_RetainFurForm::TRe_RetainFurForm() {
  Name = "TRe_RetainFurForm";
  SetPicture("Form_MakeThing_1", 800 - kWidth, 50, kWidth, kHeight, true, 0, 0, kWidth, kHeight);
  SetVisible(false);
  if (CachePicDB) TitleIcon = CachePicDB->GetPicIndex("Icon_BringUpFurTitle_1");
  CloseButton = MakePictureButton(*this, "Btn_Close_1", 116, 414, 56, 20, [this] { Hide(); });
  SmallClose = MakePictureButton(*this, "Btn_Close_s_1", 238, 24, 18, 18, [this] { Hide(); });
  List = TSe_GrBasic::Create<TRe_ImgListItem>(*this);
  List->Name = "RetainedList";
  List->SetRowHeight(kRowHeight);
  List->RowSpacing = kRowGap;
  List->SetBounds(19, 65, 225, 338);
  List->HighlightColor = 16105353;
  List->HoverAlphaMode = true;
  List->HoverAlpha = 100;
  List->SelectionAlphaMode = true;
  List->SelectionAlpha = 200;
  List->SetHighlightPicture("Icon_BlueNet32x32_1");
  // At the press, not the click: the click comes just before the release, which would lay
  // the piece down again on the list before the player could move it.
  List->OnMouseDown = [this] { RowPressed(); };
  ScrollBar = TSe_GrBasic::Create<TSe_ScrollButton>(*this);
  ScrollBar->SetPicture("Rail_H5", 249, 77, 17, 310, true, 0, 0, 17, 182);
  ScrollBar->SetThumbPicture("bar_H4", 0, 0, 17, 17);
  ScrollBar->SetPosition(249, 77);
  List->SetScrollBar(ScrollBar);
  ArrowUp = MakePictureButton(*this, "Btn_ArrowUp_3", 249, 60, 17, 17, [this] { List->LineUp(); });
  ArrowDown =
      MakePictureButton(*this, "Btn_ArrowDn_3", 249, 387, 17, 17, [this] { List->LineDown(); });
}

TRe_RetainFurForm::~TRe_RetainFurForm() {
  // Cleared only when the global still points at this window, so destroying an older window does
  // not drop a newer one.
  if (Re_RetainFurForm == this) Re_RetainFurForm = nullptr;
}

void TRe_RetainFurForm::Draw() {
  TSe_FixedForm::Draw();
  if (CachePicDB && TitleIcon >= 0) CachePicDB->DrawPic(TitleIcon, Left + 101, Top + 11, true);
}

void TRe_RetainFurForm::Show() {
  // The base call comes first because RebuildRows returns at once while the window is not Visible.
  TSe_FixedForm::Show();
  Refresh();
}

void TRe_RetainFurForm::Refresh() {
  const TRE_FurnitureMng* grid = UtensilManage.Grid;
  // Both tests stand before the fill, so an early return keeps the earlier numbers.
  if (!grid || !InOwnHome()) return;
  RetainedSlots.fill(0);
  // Records 3 and 7 retained give {0, 3, 7, 0, ...}. If every record were retained the array would
  // be full with no closing 0, which is why readers must also check its size.
  size_t next = 1;
  for (int j = 1; j <= TUtensilManage::kSlots; ++j) {
    const FurnitureRecord& r = grid->Record(j);
    if (r.ItemId != 0 && r.Retained == 1) RetainedSlots[next++] = static_cast<uint8_t>(j);
  }
  RebuildRows();
}

TPoint TRe_RetainFurForm::ScaledIconSize(int32_t w, int32_t h) {
  if (w <= kIconCell && h <= kIconCell) return {w, h};
  // The scale comes from the side that differs more from 34, the width on a tie. For 68 x 40 the
  // differences are 34 and 6, so f = 34 / 68 = 0.5 and the result is 34 x 20.
  double f = std::abs(w - kIconCell) < std::abs(h - kIconCell) ? double(kIconCell) / h
                                                               : double(kIconCell) / w;
  // The chosen side can itself be under 34, which would give a factor above 1; the cap stops the
  // icon from being enlarged.
  if (f > 1) f = 1;
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  return {static_cast<int32_t>(std::nearbyint(w * f)), static_cast<int32_t>(std::nearbyint(h * f))};
}

void TRe_RetainFurForm::RebuildRows() {
  if (!Visible || !List) return;
  // Cleared before the table checks, so a missing item table or grid leaves an empty list, not
  // stale rows.
  List->Clear();
  const TFItem* items = UtensilManage.Items;
  const TRE_FurnitureMng* grid = UtensilManage.Grid;
  if (!items || !grid) return;
  for (size_t i = 1; i < RetainedSlots.size() && RetainedSlots[i] != 0; ++i) {
    const uint8_t number = RetainedSlots[i];
    const uint16_t itemId = grid->Record(number).ItemId;
    const int index = items->IndexOfId(itemId);
    // Index 0 means the table does not know the item. Its row is skipped, so a row's position can
    // differ from its position in RetainedSlots.
    if (index == 0) continue;
    const TItemRecord item = items->Record(index);
    // The record number travels with the row as text; RowPressed parses it back from Extras
    // instead of relying on the row's position.
    List->AddRow(" ", "", std::to_string(number));
    TRe_RowRecord record;
    ClearRowRecord(record);
    TRe_TextEntry& name = record.Texts[1];
    name.EntryText = item.Name;
    name.TextX = 75;
    name.TextY = 3;
    name.TextCellWidth = 115;
    name.TextCellHeight = 30;
    name.EntryColor = kRowText;
    TRe_IconEntry& icon = record.Icons[1];
    icon.IconPicture = PictureOf(item.Icon);
    const TPoint whole = PictureSize(icon.IconPicture);
    icon.IconPicWidth = whole.X;
    icon.IconPicHeight = whole.Y;
    icon.IconCellWidth = kIconCell;
    icon.IconCellHeight = kIconCell;
    icon.IconX = 3;
    icon.IconY = 3;
    // The whole picture at its own size is the default; only a large item with a picture rectangle
    // gets another source and a scaled destination.
    TRect source{0, 0, whole.X, whole.Y};
    TPoint drawn = whole;
    int32_t picture = icon.IconPicture;
    if (items->IsLargeItem(itemId) && GetItemPicRect(itemId, source, picture)) {
      drawn = ScaledIconSize(source.Right - source.Left, source.Bottom - source.Top);
    }
    icon.IconSrc = source;
    icon.IconDst = TRect{0, 0, drawn.X, drawn.Y};
    // The row just added is the last one, hence count minus 1.
    List->SetRowRecord(record, List->GetCount() - 1);
  }
}

void TRe_RetainFurForm::RowPressed() {
  if (!g_Player || !IsHomeScene(g_Player->SceneId) || !InOwnHome()) return Hide();
  if (!List || List->GetCount() == 0) return;
  const int32_t row = List->GetHoverIndex();
  if (row < 0 || static_cast<size_t>(row) >= List->Extras.size()) return;
  const TRE_FurnitureMng* grid = UtensilManage.Grid;
  const TFItem* items = UtensilManage.Items;
  if (!grid || !items || !DragItem) return;
  const int number = std::atoi(List->Extras[static_cast<size_t>(row)].c_str());
  // atoi gives 0 for text that is no number, so this range check also catches an unreadable row.
  if (number < 1 || number > TUtensilManage::kSlots) return;
  const FurnitureRecord& r = grid->Record(number);
  // The record may have been emptied since the rows were built.
  if (r.ItemId == 0) return;
  // A member, not a local, so the pointer given to PickUp stays valid after this method returns.
  TGdUtensil& s = SpareUtensil;
  s.ItemId = r.ItemId;
  s.Number = static_cast<uint16_t>(number);
  s.Hint.clear();
  // An item with a batch kind shows its own icon; other furniture shows its floor picture, or the
  // turned one when the record's Turned is 1.
  if (items->GetMakeBatchKind(r.ItemId) != 0) {
    s.PicIndex = PictureOf(items->Record(items->IndexOfId(r.ItemId)).Icon);
  } else {
    const TFurnitureItem facts = FurnitureItemOf(items, EffectiveFurnitureId(items, r.ItemId));
    s.PicIndex =
        PictureOf(static_cast<uint32_t>(r.Turned == 1 ? facts.TurnedPicture : facts.FloorPicture));
  }
  const TPoint size = PictureSize(s.PicIndex);
  s.SetSize(size.X, size.Y);
  s.SrcX = 0;
  s.SrcY = 0;
  s.SrcW = size.X;
  s.SrcH = size.Y;
  s.PixelHit = true;
  TSe_DragItem& d = *DragItem;
  d.PickUp(&s);
  // Set after PickUp, so these values are the ones that stand when the drag begins.
  d.ItemId = r.ItemId;
  d.PicIndex = s.PicIndex;
  d.WallPicture = -1;
  d.Hint = s.Hint;
  d.Tag = s.Tag;
  d.SetSize(size.X, size.Y);
  d.SrcX = 0;
  d.SrcY = 0;
  d.SrcW = size.X;
  d.SrcH = size.Y;
  const TPoint mouse = InputDevice ? InputDevice->GetMousePos() : TPoint{};
  // Centres the picture on the mouse: 60 x 40 at mouse (300, 200) goes to (270, 180), with a grab
  // offset of (30, 20).
  d.SetPosition(mouse.X - size.X / 2, mouse.Y - size.Y / 2);
  d.GrabX = size.X / 2;
  d.GrabY = size.Y / 2;
  d.Visible = true;
  d.HomeCell = {};
  d.WallSide = r.Turned;
  d.OverlayMode = 0;
  // The release hands the drag item and its target to the same drop routine of UtensilManage; it
  // captures nothing, so it does not depend on this window.
  d.OnRelease = [](TSe_DragItem& drag, TSe_GrBasic* target) {
    UtensilManage.DropItem(drag, target);
  };
  d.SetHeld(true);
  if (InputDevice) {
    d.Input = InputDevice;
    InputDevice->DragObject = &d;
  }
}

void InstallRetainFurForm() {
  SetLoaderMaker("TRe_RetainFurForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                     auto window =
                                                         std::make_unique<TRe_RetainFurForm>();
                                                     // The raw pointer is stored before ownership passes
                                                     // to the loader; the second function clears it
                                                     // again.
                                                     Re_RetainFurForm = window.get();
                                                     return window;
                                                   },
                                                   [] { Re_RetainFurForm = nullptr; }});
  HousingLinks.RefreshRetained = RefreshRetainedButton;
}
