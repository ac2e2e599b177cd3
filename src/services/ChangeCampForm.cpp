/*
 * Lets the player page through the tent styles of a style book and asks the server for the one
 * chosen. OpenForItem stores the book's slot and family and sends 23/94; nothing is shown until
 * 23/159 comes back, whose handler stores slot and family again and calls RevOpen. The arrows go
 * through StepStyle, which keeps TentStyle, TentPicture and the preview's Id in step for Draw. The
 * message builders take their bytes from the same window fields, so these must be right before
 * SedMessage is called. Hide resets the style and, for families 1 to 3, releases the book's bag
 * cell.
 */
#include "services/ChangeCampForm.h"

#include <memory>
#include <string>
#include <string_view>

#include "characters/DZ_Human.h"
#include "characters/DZ_RoleShows.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/CY_EquipImage.h"
#include "items/ItemUseNeighbours.h"
#include "items/LookPreviews.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "services/RepairForm.h"
#include "shell/DZ_FormServices.h"
#include "shell/DZ_Loader.h"
#include "shell/HandlerNeeds.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "world/TentStyles.h"

TChangeCampForm* ChangeCampForm = nullptr;

namespace {

constexpr uint8_t kOpenSub = 94;
constexpr uint8_t kRefusalSub = 158;
constexpr uint8_t kOpenAnswerSub = 159;
constexpr uint8_t kTentMajor = 65;
constexpr uint8_t kStyleSub = 12;
constexpr int32_t kCampFormWidth = 243;
constexpr int32_t kCampFormHeight = 343;
constexpr int32_t kCampPreviewObject = -2;
constexpr int32_t kRefusalMs = 1000;

bool CampSlotInBag(int slot) {
  return slot >= 1 && slot <= kBagSlots;
}

// The style a family may send; family 4 carries the fixed item's style as it stands.
bool StyleSendable(int32_t style, uint8_t family) {
  if (family == kFixedStyleFamily) return style >= 1 && style <= kSingleTentStyle;
  // The range test comes before the cast: without it style 257 would be looked up as style 1. A
  // picture of 0 means that the family has no such style.
  return style >= 0 && style <= 255 && StylePicture(static_cast<uint8_t>(style), family) != 0;
}

// 23/159: the style book's slot and family.
struct TCampOpen {
  uint8_t Slot = 0;
  uint8_t Family = 0;
  void Read(TMessageView& m) {
    Slot = m.ReadByte();
    Family = m.ReadByte();
  }
};

}  // namespace

// The rules are tried in order, with style 1 settled before the level counts. Picture 9100 shows
// how the level matters: at level 2 it lies past 9097 and gives "009_a01", at level 4 it is within
// 9104 and gives "009_c01", and at level 3 it falls through to "009".
std::string_view TentSpriteSet(int32_t style, uint8_t family, int32_t picture,
                               uint8_t archiveLevel) {
  if (style == 1) return family == 3 ? "009_c01" : "009";
  if (archiveLevel <= 2) return picture >= 9071 && picture <= 9097 ? "009_c01" : "009_a01";
  if (archiveLevel == 4 || archiveLevel == 5)
    return picture >= 9071 && picture <= 9104 ? "009_c01" : "009";
  return "009";
}

TChangeCampForm::TChangeCampForm() : Preview(std::make_unique<THuman>(kCampPreviewObject)) {
  Name = "TChangeCampForm";
  SetVisible(false);
  SetPicture("ChangCamp_Form", 278, 128, kCampFormWidth, kCampFormHeight, true, 0, 0,
             kCampFormWidth, kCampFormHeight);
  Width = kCampFormWidth;
  Height = kCampFormHeight;
  MakePictureButton(*this, "Btn_Close_S_1", 193, 26, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_ok_1", 54, 301, 56, 20, [this] { ConfirmClick(); });
  MakePictureButton(*this, "Btn_Close_1", 130, 301, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Arrow_L3", 28, 176, 21, 21, [this] { PrevStyle(); });
  MakePictureButton(*this, "Arrow_R3", 191, 176, 21, 21, [this] { NextStyle(); });
  CampKind = TSe_GrBasic::Create<TCY_EquipImage>(*this);
  CampKind->Name = "CampKind";
  CampKind->SetPosition(50, 50);
  CampKind->Width = 167;
  CampKind->Height = 167;
  CampKind->CanDrag = false;
  Preview->Id = TentPicture;
  if (CachePicDB != nullptr) {
    CachePicDB->LoadBmpFile("default\\", "Form_Pattern", true, 0);
    // The load is tried a second time only when the first left no picture under that name; Draw
    // leaves the label out if both fail.
    if (CachePicDB->FindPicIndex("Form_Pattern") < 0)
      CachePicDB->LoadBmpFile("default\\", "Form_Pattern", true, 0);
  }
}

// Defaulted here rather than in the header, because destroying the unique_ptr needs the full
// THuman, which the header only declares.
TChangeCampForm::~TChangeCampForm() = default;

void TChangeCampForm::GiveMarkBack() {
  ClearBagMark(TentSlot, kTentStyleMark);
}

void TChangeCampForm::OpenForItem(uint8_t bagSlot, uint8_t family) {
  // The previous book's cell is released only where it still carries this window's mark.
  if (CampSlotInBag(TentSlot)) GiveMarkBack();
  TentSlot = bagSlot;
  TentFamily = family;
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kOpenSub, 0);
}

void TChangeCampForm::UseFixedStyle(uint8_t bagSlot, uint8_t style) {
  TentSlot = bagSlot;
  TentStyle = style;
  TentFamily = kFixedStyleFamily;
}

// Needs TentSlot and TentFamily already set, as the 23/159 handler does. A cell locked by
// something else keeps its lock, and the window opens all the same, without the mark.
void TChangeCampForm::RevOpen() {
  if (!CampSlotInBag(TentSlot)) return;
  // The mark goes only on a cell no other window holds.
  if (PlayerStores != nullptr &&
      PlayerStores->BagLocks[static_cast<size_t>(TentSlot)].LockCode == 0)
    SetBagMark(TentSlot, kTentStyleMark);
  PlaceBesideCharacterWindowOnScreen(*this);
  if (TentFamily == 1 || TentFamily == 2) {
    TentStyle = 1;
    TentPicture = kPlainTentPicture;
  } else if (TentFamily == 3) {
    TentStyle = kSingleTentStyle;
    TentPicture = TentStylesExtended[kSingleTentStyle];
  } else {
    TentStyle = 1;
  }
  Preview->Id = TentPicture;
  Show();
}

// Styles run from 1 to count and wrap: a step of -1 from style 1 gives 0, which becomes count, and
// a step of 1 from count comes back to 1. Family 3 has one style, so both arrows land on it again,
// and a family without a count returns before the picture is touched.
void TChangeCampForm::StepStyle(int delta) {
  int32_t count = 0;
  if (TentFamily == 1) count = kBasicTentStyles;
  if (TentFamily == 2) count = kExtendedTentStyles;
  if (TentFamily == 3) {
    TentStyle = kSingleTentStyle;
  } else if (count != 0) {
    // A style outside the family (never set by the window) restarts at its ends.
    int32_t next = TentStyle + delta;
    if (next < 1) next = count;
    if (next > count) next = 1;
    TentStyle = next;
  } else {
    return;
  }
  TentPicture = StylePicture(static_cast<uint8_t>(TentStyle), TentFamily);
  Preview->Id = TentPicture;
}

void TChangeCampForm::PrevStyle() {
  StepStyle(-1);
}

void TChangeCampForm::NextStyle() {
  StepStyle(1);
}

// The style number goes back to 1 whatever the family, while the picture becomes that of the
// family's opening style, for family 3 the single one; RevOpen sets both anew at the next opening.
// The mark is released here, so that Hide frees the cell whichever button called it.
void TChangeCampForm::ResetStyle() {
  TentStyle = 1;
  if (TentFamily >= 1 && TentFamily <= 3) {
    TentPicture = TentFamily == 1   ? TentStylesBasic[1]
                  : TentFamily == 2 ? TentStylesExtended[1]
                                    : TentStylesExtended[kSingleTentStyle];
    GiveMarkBack();
  }
  Preview->Id = TentPicture;
}

void TChangeCampForm::ConfirmClick() {
  if (!CampSlotInBag(TentSlot)) return;
  if (TentFamily >= 1 && TentFamily <= 3) {
    if (!StyleSendable(TentStyle, TentFamily)) return;
    // The 65/12 builder reads the style from TentStyle, so the request goes out before the reset
    // to 1; the other way round it would carry style 1.
    if (FConnect != nullptr) FConnect->SedMessage(kTentMajor, kStyleSub, 0);
    GiveMarkBack();
    TentStyle = 1;
  }
  Hide();
}

void TChangeCampForm::Hide() {
  ResetStyle();
  TSe_FixedForm::Hide();
}

void TChangeCampForm::Draw() {
  TSe_FixedForm::Draw();
  if (!Visible) return;
  const TPoint at = GetScreenPos();
  const std::string_view setName =
      TentSpriteSet(TentStyle, TentFamily, TentPicture, ExpansionLevel);
  if (Trole_show* set = RoleShow(setName)) {
    Preview->PosX = Preview->ScreenX = at.X + 125;
    Preview->PosY = Preview->ScreenY = at.Y + 220;
    if (LookDrawer) LookDrawer(*set, TentPicture, 0, 255, 0, *Preview);
  }
  if (TentFamily != 2 || CachePicDB == nullptr) return;
  const int label = CachePicDB->FindPicIndex("Form_Pattern");
  if (label >= 0) CachePicDB->DrawPicRect(label, at.X + 80, at.Y + 28, TRect{0, 0, 77, 22}, true);
}

void InstallChangeCampForm() {
  SetWindowMaker("TChangeCampForm", ChangeCampForm);
  ItemUseNeighbours.UseChangeCamp = [](uint8_t slot, uint8_t family) {
    if (ChangeCampForm != nullptr) ChangeCampForm->OpenForItem(slot, family);
  };
  ItemUseNeighbours.UseIndexedCampChange = [](uint8_t slot, uint8_t style) {
    if (ChangeCampForm != nullptr) ChangeCampForm->UseFixedStyle(slot, style);
  };
}

void InstallChangeCampMessages(TFConnect& connect) {
  connect.RegisterBuilder(kItemMajor, kOpenSub, [](TMessageWriter& m, uint8_t, int32_t) {
    const TChangeCampForm* f = ChangeCampForm;
    if (f == nullptr || !CampSlotInBag(f->TentSlot)) return false;
    m.Byte(f->TentSlot);
    m.Byte(f->TentFamily);
    return true;
  });
  connect.RegisterBuilder(kTentMajor, kStyleSub, [](TMessageWriter& m, uint8_t, int32_t) {
    const TChangeCampForm* f = ChangeCampForm;
    if (f == nullptr || !CampSlotInBag(f->TentSlot) || f->TentFamily < 1 ||
        f->TentFamily > kFixedStyleFamily || !StyleSendable(f->TentStyle, f->TentFamily))
      return false;
    m.Byte(static_cast<uint8_t>(f->TentStyle));
    m.Byte(f->TentSlot);
    m.Byte(f->TentFamily);
    return true;
  });
  connect.RegisterHandler(
      kItemMajor, kOpenAnswerSub,
      Decoded<TCampOpen>([](const TMessageContext& context, const TCampOpen& f) {
        // Only a bag slot and a family the window knows open it.
        if (!Need(context, ChangeCampForm, "camp change window") || !CampSlotInBag(f.Slot) ||
            f.Family < 1 || f.Family > 3)
          return;
        // An answer for another book releases the one the window held.
        if (ChangeCampForm->TentSlot != f.Slot)
          ClearBagMark(ChangeCampForm->TentSlot, kTentStyleMark);
        // The old cell's mark has to be dealt with before this line: once TentSlot is overwritten,
        // nothing here remembers which cell was held.
        ChangeCampForm->TentSlot = f.Slot;
        ChangeCampForm->TentFamily = f.Family;
        ChangeCampForm->RevOpen();
      }));
  connect.RegisterHandler(
      kItemMajor, kRefusalSub, Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
        static const std::string_view kTexts[] = {"已是此造型"_b5, "只能使用於普通帳蓬"_b5,
                                                  "身上無帳篷，無法使用"_b5};
        // Values 0 to 2 pick a text; a higher one shows no notice but still closes an open window,
        // which by way of Hide also frees the book's cell.
        if (f.Value < 3) SystemNotice(std::string(kTexts[f.Value]), kRefusalMs);
        if (ChangeCampForm != nullptr && ChangeCampForm->Visible) ChangeCampForm->Hide();
      }));
}
