/*
 * Shows a frame picture with up to two role figures behind it, one on the left and one on the
 * right. `UsePortraitFrame` stores the utensil number, `Open` fills the side that fits the home
 * owner's body kind, and a request goes to the server. The window becomes visible only when the
 * answer reaches `RevPortraitMessage`, which picks the frame picture and may fill a side from the
 * message. Both steps leave their result in the figures, the drawn flags, the positions and
 * `Frame`, and `Draw` reads nothing else of the exchange.
 */
#include "housing/PortraitForm.h"

#include <memory>
#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShows.h"
#include "characters/DZ_WHumManage.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_MrgData.h"
#include "housing/UtensilManage.h"
#include "items/LookPreviews.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Loader.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

TPortraitForm* PortraitForm = nullptr;

namespace {

constexpr uint8_t kPortraitAskPortraitSub = 66;
constexpr int32_t kPortraitEmptyLook = 444444444;
constexpr int32_t kPortraitFigureBase = 9055;
constexpr size_t kPortraitNameBytes = 17;

// Body kinds 1 and 3 stand on the left, 2 and 4 on the right. Other kinds, 0 among them, have no
// side, and callers then leave both figures alone.
bool PortraitLeftKind(uint8_t body) {
  return body == 1 || body == 3;
}

bool PortraitRightKind(uint8_t body) {
  return body == 2 || body == 4;
}

// Asks the cache first and loads from the archive only on a miss. The answer is -1 without a cache
// or when the name is still not found after the load, and `Draw` skips such a picture.
int32_t PortraitLoadArchivePicture(const std::string& name) {
  if (!CachePicDB) return -1;
  int index = CachePicDB->GetPicIndex(name);
  if (index == -1) {
    CachePicDB->LoadFromMrg(name, kMrgBmp, true, 0);
    index = CachePicDB->GetPicIndex(name);
  }
  return index;
}

// The pattern is zeroed before `SeparatePatt` writes the empty look into groups 1 and 5; the other
// way round the fill would wipe both groups. Id 0 also keeps `Draw` from showing the figure.
void PortraitClearFigure(THuman& figure) {
  figure.Id = 0;
  figure.Name.clear();
  figure.BodyType = 0;
  figure.HeadLook = 0;
  figure.LookPattern.fill(0);
  THumManage::SeparatePatt(figure.LookPattern, kPortraitEmptyLook, 255, 1);
  THumManage::SeparatePatt(figure.LookPattern, kPortraitEmptyLook, 255, 5);
}

// The picture offset of a body kind in the frame's figure set; 0 for none.
int32_t PortraitBodyPicture(uint8_t body) {
  switch (body) {
    case 1:
      return 1;
    case 3:
      return 4;
    case 2:
      return 2;
    case 4:
      return 8;
    default:
      return 0;
  }
}

}  // namespace

// For an operation other than 1 the remaining bytes stay unread and the fields keep their values.
void TPortraitFields::Read(TMessageView& m) {
  Operation = m.ReadByte();
  if (Operation != 1) return;
  BodyKind = m.ReadByte();
  LookIndex = m.ReadByte();
  GroupOne = m.ReadLong();
  GroupFive = m.ReadLong();
}

TPortraitForm::TPortraitForm() {
  Name = "TPortraitForm";
  // The window is centred on an 800 x 600 screen: (800 - 227) / 2 = 286 and (600 - 170) / 2 = 215.
  SetPicture("Portrait3a", (800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight, true, 0, 0,
             kWidth, kHeight);
  Width = kWidth;
  Height = kHeight;
  SetVisible(false);
  MakePictureButton(
      *this, "Btn_Minimize_1", 207, 1, 19, 18, [this] { Hide(); }, "關閉"_b5);
  LeftFigure.PosX = LeftFigure.PosY = -1;
  RightFigure.PosX = RightFigure.PosY = -1;
  // Entry 0 stays -1. Entries 1 to 4 hold the frame pictures `Draw` uses, entries 5 to 8 their "a"
  // variants.
  FramePictures.fill(-1);
  for (int frame = 1; frame <= 4; ++frame) {
    FramePictures[static_cast<size_t>(frame)] =
        PortraitLoadArchivePicture("Portrait" + std::to_string(frame));
    FramePictures[static_cast<size_t>(frame + 4)] =
        PortraitLoadArchivePicture("Portrait" + std::to_string(frame) + "a");
  }
  ResetFigures();
}

TPortraitForm::~TPortraitForm() {
  // The global is cleared only when it still points here, so destroying an older window does not
  // unhook a newer one.
  if (PortraitForm == this) PortraitForm = nullptr;
}

void TPortraitForm::ResetFigures() {
  PortraitClearFigure(LeftFigure);
  PortraitClearFigure(RightFigure);
  LeftDrawn = RightDrawn = false;
}

uint16_t TPortraitForm::UtensilItem() const {
  const uint16_t slot = UtensilManage.FindByNumber(UtensilNumber);
  return slot == 0 ? 0 : static_cast<uint16_t>(UtensilManage.Utensils[slot].ItemId);
}

// Prepares the window without showing it. When the item is neither frame, the owner is not found
// or the body kind has no side, it returns early with both figures already cleared.
void TPortraitForm::Open() {
  ResetFigures();
  // Both sides share the middle place, since just one figure is filled here. `RevPortraitMessage`
  // moves them apart for operation 1.
  LeftPos = RightPos = {113, 104};
  const uint16_t item = UtensilItem();
  if (item == kFirstFrameItem) {
    Frame = 3;
  } else if (item == kSecondFrameItem) {
    Frame = 4;
  } else {
    return;
  }
  const int32_t owner = UtensilManage.OwnerId;
  int32_t id = 0;
  std::string name;
  uint8_t body = 0;
  uint8_t look = 0;
  std::array<uint8_t, kPatternDigits> pattern{};
  // The player's own look comes from `g_Player`; another owner must be found in the world list.
  if (g_Player && owner == g_Player->Id) {
    id = g_Player->Id;
    name = g_Player->Name;
    body = g_Player->BodyType;
    look = g_Player->HeadLook;
    pattern = g_Player->LookPattern;
  } else {
    const TWorldPlayer* entry = WHumManage ? WHumManage->FindById(owner) : nullptr;
    if (!entry) return;
    id = entry->Id;
    name = entry->Name;
    body = entry->BodyType;
    look = entry->Look2;
    pattern = entry->LookPattern;
  }
  THuman* figure = PortraitLeftKind(body)    ? &LeftFigure
                   : PortraitRightKind(body) ? &RightFigure
                                             : nullptr;
  if (!figure) return;
  figure->Id = id;
  figure->Name = std::string(CutBig5(name, kPortraitNameBytes));
  figure->BodyType = body;
  figure->HeadLook = look;
  figure->LookPattern = pattern;
  figure->Kind = 2;
  figure->ObjectNo = -2;
  (PortraitLeftKind(body) ? LeftDrawn : RightDrawn) = true;
}

int32_t TPortraitForm::LeftModelOffset(int model) {
  switch (model) {
    case 1:
      return -6;
    case 4:
      return -2;
    case 14:
      return 2;
    default:
      return 0;
  }
}

int32_t TPortraitForm::RightModelOffset(int model) {
  if (model == 3 || model == 7 || model == 8) return 2;
  if (model >= 10 && model <= 13) return 4;
  if (model == 15) return 8;
  return 0;
}

// Operation 0 shows the frame with the figure `Open` left, operation 1 adds the named figure
// first. Frames 3 and 4 serve the first case, 1 and 2 the second, and `Frame` stays as it was when
// the utensil is gone.
void TPortraitForm::RevPortraitMessage(const TPortraitFields& f) {
  const uint16_t item = UtensilItem();
  if (f.Operation == 0) {
    Frame = item == kFirstFrameItem ? 3 : item == kSecondFrameItem ? 4 : Frame;
    Show();
    return;
  }
  if (f.Operation != 1) return;
  Frame = item == kFirstFrameItem ? 1 : item == kSecondFrameItem ? 2 : Frame;
  THuman* figure = PortraitLeftKind(f.BodyKind)    ? &LeftFigure
                   : PortraitRightKind(f.BodyKind) ? &RightFigure
                                                   : nullptr;
  if (!figure) return;
  // The message carries no id. A value other than 0 is needed because `Draw` skips figures whose
  // Id is 0.
  figure->Id = 1;
  figure->BodyType = f.BodyKind;
  figure->HeadLook = f.LookIndex;
  figure->Kind = 2;
  figure->ObjectNo = -2;
  THumManage::SeparatePatt(figure->LookPattern, f.GroupOne, 255, 1);
  THumManage::SeparatePatt(figure->LookPattern, f.GroupFive, 255, 5);
  (PortraitLeftKind(f.BodyKind) ? LeftDrawn : RightDrawn) = true;
  // Both places are worked out again, whichever side was filled. Left model 1 gives x = 83 - 6 =
  // 77, right model 15 gives 143 + 8 = 151.
  LeftPos = {83 + LeftModelOffset(RoleModelIndex(LeftFigure.BodyType, LeftFigure.HeadLook)), 104};
  RightPos = {143 + RightModelOffset(RoleModelIndex(RightFigure.BodyType, RightFigure.HeadLook)),
              104};
  Show();
}

void TPortraitForm::Draw() {
  TSe_Form::Draw();
  Trole_show* set = RoleShow("009_c01");
  const auto draw = [&](THuman& figure, bool drawn, TPoint at) {
    if (figure.Id == 0 || !drawn || !set) return;
    const int32_t k = PortraitBodyPicture(figure.BodyType);
    if (k == 0) return;
    figure.ScreenX = Left + at.X;
    figure.ScreenY = Top + at.Y;
    // With body kind 3 and head look 2 this is 9055 + 2 + 4 = 9061.
    const int32_t picture = kPortraitFigureBase + figure.HeadLook + k;
    if (LookDrawer) {
      LookDrawer(*set, picture, 0, 255, 0, figure);
    } else {
      DrawWithRoleShow(*set, picture, 0, 255, 0, figure);
    }
  };
  // The order sets the overlap: right figure, then left, then the frame picture over both.
  draw(RightFigure, RightDrawn, RightPos);
  draw(LeftFigure, LeftDrawn, LeftPos);
  if (Frame >= 1 && Frame <= 4 && CachePicDB && FramePictures[Frame] >= 0)
    CachePicDB->DrawPic(FramePictures[Frame], Left, Top, true);
}

void UsePortraitFrame(uint16_t number, uint16_t item) {
  TPortraitForm* form = PortraitForm;
  if (!form) return;
  // An open window is not reset: with another item only the utensil number changes, and the frame
  // follows when the server answers. `UtensilItem` is compared before the number is replaced,
  // because it looks the item up by that number.
  if (form->Visible) {
    if (form->UtensilItem() == item) return;
    form->UtensilNumber = number;
  } else {
    form->UtensilNumber = number;
    form->Open();
  }
  if (FConnect) FConnect->SedMessage(kHomeMajor, kPortraitAskPortraitSub, 0);
}

void InstallPortraitForm() {
  // The loader receives ownership of the window, while the global is a plain pointer that the
  // second function clears.
  SetLoaderMaker("TPortraitForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                 auto window = std::make_unique<TPortraitForm>();
                                                 PortraitForm = window.get();
                                                 return window;
                                               },
                                               [] { PortraitForm = nullptr; }});
}
