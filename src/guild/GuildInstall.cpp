#include "guild/GuildInstall.h"

#include <utility>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/WorldPlayerNeighbours.h"
#include "graphics/draw_target.h"
#include "guild/CY_Organ.h"
#include "guild/CastleManage.h"
#include "guild/Se_donate.h"
#include "guild/se_ArmyGroup.h"
#include "guild/se_ArmyWindows.h"
#include "guild/se_ArmyWork.h"
#include "hud/ChatNeighbours.h"
#include "hud/HudNeighbours.h"
#include "hud/Se_StatusInfoForm.h"
#include "shell/CreationTable.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Reset.h"
#include "support/seam_calls.h"

namespace {

constexpr int kOrganCreationEntry = 18;
constexpr int kSiegeCreationEntry = 19;

}  // namespace

void InstallOrganisations() {
  RegisterCreationInstance<TCY_OrganManage>(kOrganCreationEntry, "CY_OrganManage", CY_OrganManage);
  RegisterCreationInstance<TCastleManage>(kSiegeCreationEntry, "CastleManage", CastleManage);
  RegisterCreationInstance<TBrManage>(kSiegeCreationEntry, "BrManage", BrManage);
  InstallArmyForm();
  InstallArmyWindows();
  InstallDonateWindows();
  InstallArmyWorkWindows();
  StatusWindowNeighbours.ToggleDutyWindow = [] {
    if (ArmyDuty) ArmyDuty->ToggleFromStatus();
  };
  ResetSteps.Add(TResetStep::kOrganisations, [] {
    if (!CY_OrganManage) return;
    CY_OrganManage->SaveEnsignCache();
    CY_OrganManage->ClearEnsigns();
    CY_OrganManage->ClearOrgan();
  });

  FigureNeighbours.DrawOrganEmblem = [](int32_t index, int32_t x, int32_t y,
                                        const TDrawTarget& target) {
    if (CY_OrganManage) CY_OrganManage->DrawOrganEmblem(index, x, y, target);
  };
  FigureNeighbours.IsSiegeScene = [](uint16_t sceneId) {
    return TCastleManage::IsSiegeScene(sceneId);
  };
  FigureMessageNeighbours.OrganIndexOf = [](int32_t organNumber) {
    return CY_OrganManage && organNumber != 0 ? CY_OrganManage->IndexOfEnsign(organNumber) : -1;
  };
  ChatNeighbours.HasOrganisation = [] { return g_Player && g_Player->OrganLeaderId != 0; };
  ChatNeighbours.HasAlliance = [] { return CY_OrganManage && CY_OrganManage->OwnAlly.AllyId != 0; };
  WorldPlayerNeighbours.OrganMemberLeft = [](int32_t id) {
    RefreshArmyListIfShown();
    if (CY_OrganManage && CY_OrganManage->IsAllyLeader(id) && AllyListForm && AllyListForm->Visible)
      AllyListForm->Refresh();
  };
  HudNeighbours.SiegeArea = [](uint16_t sceneId) { return TCastleManage::IsSiegeArea(sceneId); };
  HudNeighbours.BattleRoyaleScene = [](uint16_t sceneId) {
    return TBrManage::IsBattleRoyaleScene(sceneId);
  };
  RegisterClickTool(
      TClickTool::kOrganInvite,
      [](THuman& figure) {
        if (CY_OrganManage) CY_OrganManage->InviteSelectedHuman(figure);
      },
      "organisation manager");
}

void SetUpOrganisations(TForm1& form) {
  form.Frame.Add(TFramePhase::kEffects, [] {
    if (CY_OrganManage) CY_OrganManage->Tick();
  });
}
