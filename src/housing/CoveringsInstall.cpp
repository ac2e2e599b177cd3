/*
 * Connects the tents, the house coverings, the special floor's item and the furniture painter to
 * the rest of the program. Installing fills callback slots, scene entry steps, reset steps, a
 * frame phase and message handlers; the lambdas placed there run later and look up the managers,
 * the map and the input device at that moment. Drawing therefore uses the view position of the
 * current frame, and objects not made yet are tested for null on each call. What the server sends
 * about coverings goes through the message handlers into UtensilManage, which the drawing callback
 * then asks to draw.
 */
#include "housing/CoveringsInstall.h"

#include <cstdint>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "graphics/wb_texmgr.h"
#include "housing/CampManage.h"
#include "housing/DrawFurniture.h"
#include "housing/HomeState.h"
#include "housing/PillarManage.h"
#include "housing/SpecFloorItems.h"
#include "housing/UtensilManage.h"
#include "items/AC_Item.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemUseNeighbours.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "quests/BK_EventNeighbours.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Reset.h"
#include "ui/Se_HInput.h"
#include "ui/ui_display.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"

namespace {

constexpr uint8_t kFloorCoveringSub = 14;
constexpr uint8_t kWallCoveringSub = 15;

struct TCoveringItem {
  uint16_t Item = 0;
  void Read(TMessageView& m) { Item = m.ReadWord(); }
};

// Without a map the view counts as 0, so callbacks may ask for it before the first map is loaded.
int32_t ViewX() {
  return Map ? Map->ViewX : 0;
}
int32_t ViewY() {
  return Map ? Map->ViewY : 0;
}

void FillTentSeams() {
  FigureNeighbours.Tent = [](int index) -> THuman* { return Re_CampManage().Camp(index); };
  FigureNeighbours.DrawTent = DrawTent;
  FigureNeighbours.DrawTentName = DrawTentName;
  // Tents carry object numbers starting at kFirstObjectNo, so subtracting it gives the camp index;
  // a number with no camp behind it does nothing.
  PoseNeighbours.DblClickCamp = [](int32_t objectNo) {
    if (TRe_Camp* camp = Re_CampManage().Camp(objectNo - TRe_CampManage::kFirstObjectNo))
      camp->DblClick();
  };
  EventNeighbours.ClearCamps = [] { Re_CampManage().Clear(); };
  ItemUseNeighbours.OpenTentItemId = [] { return Re_CampManage().OwnTentItem; };
  ItemRuleNeighbours.TakeTentBack = TakeTentBack;
  RegisterClickTool(
      TClickTool::kEnterTent, [](THuman& figure) { Re_CampManage().EnterByClick(figure.OwnerId); },
      "housing");
}

void FillCoveringSeams() {
  // Coverings are drawn on a house floor only; in other scenes the callback leaves the target
  // untouched.
  FigureNeighbours.DrawHomeCoverings = [](const TDrawTarget& target) {
    if (OnHouseFloor()) UtensilManage.DrawCoverings(ViewX(), ViewY(), target);
  };
  EventNeighbours.ReloadHouseUtensils = [] {
    UtensilManage.PreloadFloorPictures();
    UtensilManage.PreloadCornerPictures();
    UtensilManage.PreloadWallPictures();
  };
  FigureNeighbours.DrawFloorItems = [](const TDrawTarget& target) {
    TGdThingInSpecFloor* item = MadeSpecFloorItem();
    if (item && InputDevice) item->TrackAndDraw(*InputDevice, ViewX(), ViewY(), target);
  };
}

}  // namespace

void InstallCoverings() {
  FillTentSeams();
  FillCoveringSeams();
  // The painter follows the player's grid, made anew by the step before.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kHomeGrid,
                           [] { PointPainterAtGrid(&PlayerHomeGrid(), FItem); });
  // Tents and floor items belong to the scene being left, so both are emptied on entry; the floor
  // item may not exist yet.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kPlayerSceneFields, [] {
    Re_CampManage().Clear();
    if (TGdThingInSpecFloor* item = MadeSpecFloorItem()) item->ClearItems();
  });
  // The own tent belongs to the player, who is made anew when the session ends: the next
  // one's has no tent up until the server reports one.
  ResetSteps.Add(TResetStep::kPlayer, [] {
    Re_CampManage().OwnTentScene = 0;
    Re_CampManage().OwnTentItem = 0;
  });
}

void SetUpCoverings(TForm1& form) {
  form.InputHooks.TentRightPress = TentRightPress;
  // The painter only takes over the view position here. The floor item's label needs the item, a
  // drawable surface and the input device together, because it is placed by the mouse.
  form.Frame.Add(TFramePhase::kOverlays, [] {
    if (TRE_DrawFurniture* painter = FurniturePainter(); painter && OnHouseFloor())
      painter->Show(ViewX(), ViewY());
    Twb_MemSur* surface = DrawableBackSurface();
    if (TGdThingInSpecFloor* item = MadeSpecFloorItem(); item && surface && InputDevice)
      item->DrawNameLabel(InputDevice->MouseX, InputDevice->MouseY, *surface);
  });
}

void InstallCoveringMessages(TFConnect& connect) {
  connect.RegisterHandler(
      kHomeMajor, kFloorCoveringSub,
      Decoded<TCoveringItem>([](const TMessageContext&, const TCoveringItem& f) {
        UtensilManage.SetFloorCovering(f.Item);
      }));
  connect.RegisterHandler(
      kHomeMajor, kWallCoveringSub,
      Decoded<TCoveringItem>([](const TMessageContext&, const TCoveringItem& f) {
        // The covering is set before the corners are refreshed, so the refresh runs with the new
        // wall already in place.
        UtensilManage.SetWallCovering(f.Item);
        PillarManage().RefreshCorners();
      }));
  InstallTentMessages(connect);
  InstallSpecFloorMessages(connect);
}
