/*
 * Chooses a role sprite set and picture number for a figure from its body type, then passes both
 * to LookDrawer with a facing code, a frame and a surface mode. Body 0 takes its picture from the
 * NPC record, bodies 1 to 4 compute it from the head look, and body 250 maps an item's look code
 * to it. LookDrawer starts as DrawWithRoleShow, which resolves the surface mode to a real target
 * and lets the set draw. A missing set, an empty LookDrawer or an unhandled body gives false
 * instead of a drawing.
 */
#include "items/LookPreviews.h"

#include <string_view>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "items/AC_Item.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FormServices.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/PlayerLogin.h"
#include "support/AccountKinds.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"

TLookDrawer LookDrawer = DrawWithRoleShow;

namespace {

constexpr uint8_t kItemFigure = 250;
constexpr int32_t kStaffLook = 8084;
constexpr int32_t kPlainItemLook = 9011;
constexpr int32_t kFirstCostumeLook = 9088;
constexpr uint8_t kDisplaySurface = 0;
constexpr uint8_t kWorldBuffer = 1;
constexpr uint8_t kAnimated = 255;

// Indexed by body type minus 1, so body 1 draws from "002f" and body 4 from "005f".
constexpr std::string_view kPortraitSets[] = {"002f", "003f", "004f", "005f"};

bool Draw(std::string_view setName, int32_t picture, uint8_t code, uint8_t fixedFrame,
          uint8_t surfaceMode, THuman& figure) {
  Trole_show* set = RoleShow(setName);
  return set != nullptr && LookDrawer &&
         LookDrawer(*set, picture, code, fixedFrame, surfaceMode, figure);
}

// The NPC record's look picture (its portrait number).
int32_t NpcLookPicture(uint16_t npcId) {
  return FNpc ? DecodeNpcRecord(FNpc->GetRecord(npcId)).PortraitNumber : 0;
}

// The portrait may lie in a part of "008" rather than in the set itself, so the part is looked up
// first and the shift it reports is added to the picture number.
bool DrawNpcPortrait(THuman& figure, int32_t id) {
  const int32_t look = NpcLookPicture(static_cast<uint16_t>(id));
  int32_t frameShift = 0;
  Trole_show* set = FindRoleShowPart(look, RoleShow("008"), &frameShift);
  if (set == nullptr || !LookDrawer) return false;
  return LookDrawer(*set, look + frameShift, figure.GetFacing(0), figure.FrameIndex,
                    kDisplaySurface, figure);
}

// While nobody is logged in, a staff account in the log-in record turns each body 0 figure into
// the staff look, whatever its own id.
bool StaffLook(int32_t id) {
  if (IsGameMasterKind(AccountKindOfId(id))) return true;
  // Before the log-in ends the account being logged in decides.
  return (FCtrl == nullptr || FCtrl->LoggedIn == 0) &&
         IsGameMasterKind(AccountKindOfId(PlayerLogin().LoginRecordId));
}

// Body kinds 1..4 with a picture base (601 or 621 above the body's thousand).
bool DrawBodyPortrait(THuman& figure, int32_t base, uint8_t surfaceMode) {
  // The body must be 1 to 4, because it indexes kPortraitSets unchecked; the callers test it. Body
  // 2 with base 601 and head look 3 gives 3000 + 601 + 3 = 3604, drawn from "003f".
  const uint8_t body = figure.BodyType;
  const int32_t picture = 1000 * (body + 1) + base + figure.HeadLook;
  return Draw(kPortraitSets[body - 1], picture, figure.GetFacing(0), figure.FrameIndex, surfaceMode,
              figure);
}

// Unlike DrawHumanLook, this takes the NPC from Id alone, ignoring TransformNpcId, and has no
// staff look. Bodies 1 to 4 use base 621 instead of 601.
bool DrawPortraitLook(THuman& figure, uint8_t surfaceMode) {
  if (figure.BodyType == 0) {
    const int32_t look = NpcLookPicture(static_cast<uint16_t>(figure.Id));
    return Draw("008", look, figure.GetFacing(0), figure.FrameIndex, surfaceMode, figure);
  }
  if (figure.BodyType <= 4) return DrawBodyPortrait(figure, 621, surfaceMode);
  return false;
}

}  // namespace

// The display surface can be unavailable, in which case nothing is drawn and the answer is false.
// Any mode other than 0 draws into the frame target.
bool DrawWithRoleShow(Trole_show& set, int32_t picture, uint8_t code, uint8_t fixedFrame,
                      uint8_t surfaceMode, THuman& figure) {
  TDrawTarget target{};
  if (surfaceMode == kDisplaySurface) {
    Twb_MemSur* back = DrawableBackSurface();
    if (back == nullptr) return false;
    target = *back;
  } else {
    target = FrameTarget();
  }
  return set.DrawHuman(target, picture, code, figure.FrameCount, figure.FrameIndex, figure,
                       surfaceMode, fixedFrame, 1, 255, 0, 0);
}

// The numbers also steer the set choice in DrawHumanLook: codes 26 to 32 give 9088 or more, which
// selects the costume set, while an unlisted code gets the plain picture.
int32_t ItemFigurePicture(int lookCode) {
  switch (lookCode) {
    case 3:
      return 9054;
    case 4:
      return 9053;
    case 5:
      return 9055;
    case 26:
      return 9088;
    case 27:
      return 9089;
    case 28:
      return 9095;
    case 29:
      return 9098;
    case 30:
      return 9099;
    case 31:
      return 9101;
    case 32:
      return 9094;
    default:
      return kPlainItemLook;
  }
}

bool DrawPlayerPreview(THuman& figure, const TPlayerPreviewLook& look, TPoint at, bool closedEyes) {
  figure.Id = look.Id;
  figure.Name = look.Name;
  figure.Kind = 2;
  figure.BodyType = look.BodyType;
  figure.Look2 = look.LookByte;
  // The fill has to come before the two SeparatePatt calls, or it would wipe the groups they
  // write.
  figure.LookPattern.fill(4);
  THumManage::SeparatePatt(figure.LookPattern, look.Look1, 255, 1);
  THumManage::SeparatePatt(figure.LookPattern, look.Look5, 255, 5);
  figure.PosX = figure.ScreenX = at.X;
  figure.PosY = figure.ScreenY = at.Y;
  figure.Frame = closedEyes ? 1 : 0;
  figure.FrameIndex = 0;
  return DrawHumanLook(figure);
}

// A transformed figure is looked up by TransformNpcId instead of its own id. That matters for
// bodies 0 and 250; the portraits of bodies 1 to 4 don't use the id.
bool DrawHumanLook(THuman& figure) {
  const int32_t id = figure.TransformNpcId != 0 ? figure.TransformNpcId : figure.Id;
  const uint8_t body = figure.BodyType;
  if (body == 0) {
    if (StaffLook(id)) return Draw("008", kStaffLook, 0, 0, kDisplaySurface, figure);
    return DrawNpcPortrait(figure, id);
  }
  if (body >= 1 && body <= 4) return DrawBodyPortrait(figure, 601, kDisplaySurface);
  if (body == kItemFigure) {
    const int32_t picture = ItemFigurePicture(TFItem::GetMaidLookCode(static_cast<uint16_t>(id)));
    // Look code 3 gives 9054, which comes from "009_b01" at expansion level 2 or 4 but from "009"
    // at level 3. The plain picture stays in "009" at every level.
    std::string_view set = "009";
    if (picture >= kFirstCostumeLook) {
      set = "009_c01";
    } else if (picture != kPlainItemLook && (ExpansionLevel < 3 || ExpansionLevel == 4)) {
      set = "009_b01";
    }
    return Draw(set, picture, 0, figure.FrameIndex, kDisplaySurface, figure);
  }
  return false;
}

bool DrawBodyLook(THuman& figure, int32_t look) {
  if (figure.BodyType < 1 || figure.BodyType > 4) return false;
  return DrawBodyPortrait(figure, look, kDisplaySurface);
}

// Changes the figure as well as drawing it: HeldFrame is reset to kNoFrame.
bool DrawNpcLook(THuman& figure) {
  figure.HeldFrame = kNoFrame;
  const int32_t picture =
      FNpc ? DecodeNpcRecord(FNpc->GetRecord(static_cast<uint16_t>(figure.Id))).PictureNumber : 0;
  // The part is searched with the unshifted picture number, and 1000 is added only for the
  // drawing. When no part holds the number, the whole "001" set is used instead.
  Trole_show* set = FindRoleShowPart(picture, RoleShow("001"));
  if (set == nullptr) set = RoleShow("001");
  if (set == nullptr || !LookDrawer) return false;
  const uint8_t code = figure.GetFacing(PoseGroup(figure.Frame));
  return LookDrawer(*set, picture + 1000, code, kAnimated, kDisplaySurface, figure);
}

// Takes the picture number as given, without the 1000 that DrawNpcLook adds, and has no fallback
// to the whole set.
bool DrawPetSetLook(THuman& figure, int32_t picture) {
  Trole_show* set = FindRoleShowPart(picture, RoleShow("001"));
  if (set == nullptr || !LookDrawer) return false;
  const uint8_t code = figure.GetFacing(PoseGroup(figure.Frame));
  return LookDrawer(*set, picture, code, kAnimated, kDisplaySurface, figure);
}

bool DrawNpcSetLook(THuman& figure, int32_t picture) {
  return Draw("008", picture, figure.GetFacing(0), figure.FrameIndex, kDisplaySurface, figure);
}

bool DrawLookPortrait(THuman& figure) {
  return DrawPortraitLook(figure, kDisplaySurface);
}

bool DrawLookPortraitScaled(THuman& figure) {
  return DrawPortraitLook(figure, kWorldBuffer);
}
