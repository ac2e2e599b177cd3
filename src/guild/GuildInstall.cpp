/*
 * Connects the organisation, siege and battle-royale managers to the rest of the program. Other
 * folders ask their questions through function slots, which are filled here with lambdas that read
 * the global managers. Each lambda looks at its pointer when it is called, not when it is
 * installed, so the slots can be filled before the managers exist. InstallOrganisations registers
 * the managers, windows, reset step and slots, while SetUpOrganisations adds what needs the main
 * form.
 */
#include "guild/GuildInstall.h"

#include <utility>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "characters/WalkNeighbours.h"
#include "characters/WorldPlayerNeighbours.h"
#include "fight/CommandNeighbours.h"
#include "fight/FightNeighbours.h"
#include "graphics/draw_target.h"
#include "guild/CY_Organ.h"
#include "guild/CY_WareMenu.h"
#include "guild/CastleManage.h"
#include "guild/FT_OfficerView.h"
#include "guild/Se_donate.h"
#include "guild/se_ArmyGroup.h"
#include "guild/se_ArmyWindows.h"
#include "guild/se_ArmyWork.h"
#include "hud/ChatNeighbours.h"
#include "hud/HudNeighbours.h"
#include "hud/Se_StatusInfoForm.h"
#include "items/ItemRuleNeighbours.h"
#include "shell/CreationTable.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Reset.h"
#include "support/seam_calls.h"
#include "world/GameFunctions.h"

namespace {

constexpr int kOrganCreationEntry = 18;
constexpr int kSiegeCreationEntry = 19;

// Scene 0 stands for no player, so the scene rules below can be asked at any time.
uint16_t SiegePlayerScene() {
  return g_Player ? g_Player->SceneId : 0;
}

// The siege and battle-royale rules the figures, the fight, the walk and the items ask.
void InstallSiegeRules() {
  // A missing manager answers no, so without one no figure counts as an opponent or as another
  // team's member.
  FigureNeighbours.IsSiegeOpponent = [](const THuman& figure) {
    return CastleManage && CastleManage->IsSiegeOpponent(figure.Id);
  };
  FigureNeighbours.IsOtherTeamMember = [](const THuman& figure) {
    return BrManage && BrManage->IsOtherTeamMember(figure.Id);
  };
  // StructureKind is called on the class, so this answer does not depend on a manager being there;
  // the cell and item rules further down work the same way.
  FigureNeighbours.SiegeStructureKind = [](int32_t npcId) {
    return TCastleManage::StructureKind(npcId);
  };
  FigureNeighbours.SiegeLabel = [](uint16_t sceneId, uint8_t kind, int number) {
    return CastleManage ? CastleManage->StructureLabel(sceneId, kind, number) : std::string();
  };
  // Both conditions are needed: a siege must be running and the player must stand in a siege
  // scene. A siege fought while he is elsewhere does not count.
  FightNeighbours.SiegeInCastle = [] {
    return CastleManage && CastleManage->Running == 1 && IsSiegeScene(SiegePlayerScene());
  };
  FightNeighbours.BattleRoyaleMap = [] { return BrManage && BrManage->InRunningEventScene(); };
  FightCommandNeighbours.DefenderSupportClosed = [](uint8_t row, uint8_t column) {
    return TCastleManage::IsFighterCastleTarget(row, column);
  };
  FightCommandNeighbours.CastleCellHolds = [](uint8_t row, uint8_t column) {
    return TCastleManage::CastleCellHolds(row, column);
  };
  FightCommandNeighbours.SiegeItemRefusal = [](uint16_t itemId, uint8_t row, uint8_t column,
                                               uint8_t side) {
    return TCastleManage::SiegeItemRefusal(itemId, row, column, side);
  };
  // This slot hands on the Running byte itself, not a yes or no, and gives 0 without a manager.
  WalkNeighbours.BattleRoyaleRunning = [] { return BrManage ? BrManage->Running : uint8_t{0}; };
  PoseNeighbours.BattleRoyaleMode = [] { return BrManage && BrManage->InRunningEvent(); };
  PoseNeighbours.AskRoyaleFight = [](int32_t playerId) {
    if (BrManage) BrManage->AskFight(playerId);
  };
  // The medals ask whether the player is a siege opponent; the predicate never counts the
  // player himself as one, so this answers no, and the medals' onlooker refusal never shows.
  ItemRuleNeighbours.SiegeOnlooker = [] {
    return CastleManage && g_Player && CastleManage->IsSiegeOpponent(g_Player->Id);
  };
  // The siege test here is IsSiegeArea, not the IsSiegeScene used for the fight rule above, so the
  // two answers must not be taken as interchangeable.
  ItemRuleNeighbours.RestrictedScene = [] {
    const uint16_t scene = SiegePlayerScene();
    return IsSiegeArea(scene) || IsBattleRoyaleScene(scene);
  };
}

}  // namespace

void InstallOrganisations() {
  RegisterCreationInstance<TCY_OrganManage>(kOrganCreationEntry, "CY_OrganManage", CY_OrganManage);
  // The siege and battle-royale managers share one creation entry; the organisation manager has
  // its own.
  RegisterCreationInstance<TCastleManage>(kSiegeCreationEntry, "CastleManage", CastleManage);
  RegisterCreationInstance<TBrManage>(kSiegeCreationEntry, "BrManage", BrManage);
  InstallArmyForm();
  InstallArmyWindows();
  InstallDonateWindows();
  InstallArmyWorkWindows();
  InstallCastleWareWindow();
  InstallOfficerView();
  StatusWindowNeighbours.ToggleDutyWindow = [] {
    if (ArmyDuty) ArmyDuty->ToggleFromStatus();
  };
  ResetSteps.Add(TResetStep::kOrganisations, [] {
    if (!CY_OrganManage) return;
    // The emblem cache must be saved before ClearEnsigns empties the emblems, or there would be
    // nothing left to save.
    CY_OrganManage->SaveEnsignCache();
    CY_OrganManage->ClearEnsigns();
    CY_OrganManage->ClearOrgan();
  });

  FigureNeighbours.DrawOrganEmblem = [](int32_t index, int32_t x, int32_t y,
                                        const TDrawTarget& target) {
    if (CY_OrganManage) CY_OrganManage->DrawOrganEmblem(index, x, y, target);
  };
  // The answer is an index, where 0 may be a real position, so -1 stands for none. Organisation
  // number 0 is turned away before the lookup.
  FigureMessageNeighbours.OrganIndexOf = [](int32_t organNumber) {
    return CY_OrganManage && organNumber != 0 ? CY_OrganManage->IndexOfEnsign(organNumber) : -1;
  };
  // Membership is read from the leader's id: a player whose OrganLeaderId is 0 has no
  // organisation.
  ChatNeighbours.HasOrganisation = [] { return g_Player && g_Player->OrganLeaderId != 0; };
  ChatNeighbours.HasAlliance = [] { return CY_OrganManage && CY_OrganManage->OwnAlly.AllyId != 0; };
  WorldPlayerNeighbours.OrganMemberLeft = [](int32_t id) {
    RefreshArmyListIfShown();
    // The alliance list is refreshed only when the member who left leads an allied organisation
    // and the window is open; the army list makes its own check.
    if (CY_OrganManage && CY_OrganManage->IsAllyLeader(id) && AllyListForm && AllyListForm->Visible)
      AllyListForm->Refresh();
  };
  InstallSiegeRules();
  RegisterClickTool(
      TClickTool::kOrganInvite,
      [](THuman& figure) {
        if (CY_OrganManage) CY_OrganManage->InviteSelectedHuman(figure);
      },
      "organisation manager");
}

void SetUpOrganisations(TForm1& form) {
  // The holder's name is fetched anew at each question, so a change of owner shows without another
  // set-up; without a manager it is empty.
  form.ToolkitNeighbours().CastleHolder = [] {
    return CastleManage ? CastleManage->OwnerName : std::string();
  };
  // The owner's emblem is drawn in the world phase, onto the target current in that frame, while
  // the organisation manager's Tick runs in the effects phase.
  form.Frame.Add(TFramePhase::kWorldDraw, [] {
    if (CastleManage) CastleManage->DrawOwnerEmblem(FrameTarget());
  });
  form.Frame.Add(TFramePhase::kEffects, [] {
    if (CY_OrganManage) CY_OrganManage->Tick();
  });
}
