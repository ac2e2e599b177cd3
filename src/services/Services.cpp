/*
 * Joins the service windows to the rest of the program in separate stages: installation, setup on
 * the main form, and registration of message families. InstallServices runs the installer of each
 * window and then the Join helpers, which fill callback entries of the hud, characters and items
 * folders, so those folders can ask about services without calling them by name. A new window
 * needs its call in InstallServices and, if it receives messages, one in
 * InstallCharacterServiceMessages.
 */
#include "services/Services.h"

#include <string>
#include <utility>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "hud/AllFormManager.h"
#include "hud/HudNeighbours.h"
#include "items/ItemUseNeighbours.h"
#include "items/ReadLuckyBag.h"
#include "services/AbilityUpgradeManage.h"
#include "services/BankItemForm.h"
#include "services/BlueprintForm.h"
#include "services/CareerForms.h"
#include "services/CellectionForm.h"
#include "services/ChangeBody.h"
#include "services/ChangeCampForm.h"
#include "services/ConfuseStoneForm.h"
#include "services/DyeForm.h"
#include "services/EightTwelveForm.h"
#include "services/EquipCompareForm.h"
#include "services/HireInstall.h"
#include "services/HomeServices.h"
#include "services/InsteadEcisForm.h"
#include "services/ItemBoxForms.h"
#include "services/PotentialForms.h"
#include "services/ReferToMaterial.h"
#include "services/RenameForm.h"
#include "services/RepairForm.h"
#include "services/ShowModel.h"
#include "services/SkillTreeForms.h"
#include "services/TH_AutoPlayForm.h"
#include "world/GameFunctions.h"

namespace {

// A career above this gets an empty title before CareerName is asked: 7 is looked up, 8 is not.
constexpr uint16_t kLastCareerName = 7;

// The windows of the services that take every press while they are up, beside the others.
void JoinBlockingWindows() {
  // The windows are asked for by name when the check runs, so a renamed window has to be renamed
  // in this list too.
  HudNeighbours.BlockingWindowShown.Add(
      [] {
        return AnyWindowShown({"TCareerForm", "TBeforeCareerForm", "TEightTwelveForm"});
      },
      "services");
}

void JoinCareerTitles() {
  FigureNeighbours.CareerTitle = [](uint16_t career) {
    return career <= kLastCareerName ? CareerName(career) : std::string();
  };
}

// The experience items stop at the limit of the target's rebirth count.
void JoinExperienceLimit() {
  // Target slot 0 means the player and any other slot one of the player's pets. With no player or
  // no such pet the answer is false, so no limit is reported.
  ItemUseNeighbours.ExperienceAtLimit = [](int targetSlot) {
    if (g_Player == nullptr) return false;
    // The cast gives both branches of the conditional the common type THuman.
    const THuman* target =
        targetSlot == 0 ? static_cast<const THuman*>(g_Player) : g_Player->Pet(targetSlot);
    return target != nullptr && target->Exp >= MaxExperienceFor(target->Rebirth);
  };
}

}  // namespace

void InstallServices() {
  InstallCareerForms();
  InstallEightTwelveForm();
  InstallAbilityUpgradeManage();
  InstallSkillTreeForms();
  InstallRepairForm();
  InstallRenameForm();
  InstallDyeForm();
  InstallChangeCampForm();
  InstallConfuseStoneForm();
  InstallReferToMaterial();
  InstallReadLuckyBag();
  InstallItemBoxForms();
  InstallPotentialForms();
  InstallBankItemForm();
  InstallChangeBody();
  InstallEquipCompareForm();
  InstallCellectionForm();
  InstallBlueprintForm();
  InstallAutoPlay();
  InstallHomeServices();
  JoinBlockingWindows();
  JoinCareerTitles();
  JoinExperienceLimit();
  InstallHire();
}

void SetUpServices(TForm1& form) {
  SetUpHire(form);
  SetUpItemBoxes(form);
  SetUpHomeServices(form);
}

// Already includes InstallCharacterServiceMessages; a caller that runs both registers those
// families twice.
void InstallServiceFamilies(TFConnect& connect) {
  InstallCharacterServiceMessages(connect);
  InstallAutoPlayFormMessages(connect);
  InstallHireMessages(connect);
}

void InstallCharacterServiceMessages(TFConnect& connect) {
  InstallCareerMessages(connect);
  InstallEightTwelveMessages(connect);
  InstallAbilityUpgradeMessages(connect);
  InstallRepairMessages(connect);
  InstallRenameMessages(connect);
  InstallDyeMessages(connect);
  InstallChangeCampMessages(connect);
  InstallConfuseStoneMessages(connect);
  InstallReferToMaterialMessages(connect);
  InstallLuckyBagMessages(connect);
  InstallItemBoxMessages(connect);
  InstallPotentialMessages(connect);
  InstallChangeBodyMessages(connect);
  InstallHomeServiceMessages(connect);
}
