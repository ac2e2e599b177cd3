/*
 * Hands the program's connection object to the installers of the message families, one call after
 * the other, so that whoever makes the connection needs a single call to join them all. The
 * function keeps no state, tests nothing between the calls and passes each installer the
 * connection and nothing else. Wide areas such as guild, housing, trade and mini-games have one
 * installer for the area, standing in the same list as installers for a single window.
 */
#include "app/MessageFamilies.h"

#include "characters/AttributeMessages.h"
#include "characters/ExchangeNotices.h"
#include "characters/FNpcManage.h"
#include "characters/FigureDataMessages.h"
#include "characters/FigureEmotions.h"
#include "characters/FigureFireworks.h"
#include "characters/FigureLights.h"
#include "characters/FigureStallMessages.h"
#include "characters/GpsMessages.h"
#include "characters/INNManage.h"
#include "characters/OtherPlayerMessages.h"
#include "characters/PetEquipMessages.h"
#include "characters/PetWindows.h"
#include "characters/PlayerMoney.h"
#include "characters/PlayerStateMessages.h"
#include "characters/PlayerWorkMessages.h"
#include "characters/PoseMessages.h"
#include "characters/SceneMessages.h"
#include "characters/UtensilSeats.h"
#include "characters/WalkMessages.h"
#include "characters/WorldListMessages.h"
#include "characters/WorldNotices.h"
#include "fight/DZ_Command.h"
#include "fight/FightEndMessages.h"
#include "fight/FightMessages.h"
#include "gm/DZ_DebugMenu.h"
#include "gm/GmManage.h"
#include "guild/Guild.h"
#include "housing/HousingInstall.h"
#include "hud/AutoPotions.h"
#include "hud/CH_TrafficManage.h"
#include "hud/ChatMessages.h"
#include "hud/GpsForms.h"
#include "hud/MainScreen.h"
#include "hud/Se_HotKeyForm.h"
#include "hud/Se_SystemForm.h"
#include "hud/TradeLockForms.h"
#include "items/BagOperations.h"
#include "items/CapsuleForms.h"
#include "items/DZ_BankThing.h"
#include "items/DZ_EquipManage.h"
#include "items/DZ_ThingMenu.h"
#include "items/ForageForm.h"
#include "items/GdThingManage.h"
#include "items/ItemMessages.h"
#include "items/MK_plierForm.h"
#include "items/PlayerGathering.h"
#include "items/RE_CompoundForm.h"
#include "items/RE_GarageForm.h"
#include "items/RE_ItemGridForm.h"
#include "items/RE_MakeThingForm.h"
#include "items/RightClickForm.h"
#include "items/Se_EquipForm2.h"
#include "items/ServiceForms.h"
#include "items/UtensilUse.h"
#include "items/VehicleForms.h"
#include "minigames/MiniGames.h"
#include "net/DZ_Connect.h"
#include "quests/ActionListForm.h"
#include "quests/CH_StarSystem.h"
#include "quests/DupMisForm.h"
#include "quests/EventSteps.h"
#include "quests/HL_WorldMapForm.h"
#include "quests/La_LotteryOL.h"
#include "quests/MZ_DupMis.h"
#include "quests/NPCUpgradeForm.h"
#include "quests/PetCareerForm.h"
#include "quests/RE_RebornForm.h"
#include "quests/TaskMessages.h"
#include "quests/TimeEffectStatusForm.h"
#include "roles/RoleMessages.h"
#include "services/Services.h"
#include "shell/DZ_SessionMessages.h"
#include "shell/LoginMessages.h"
#include "social/Social.h"
#include "sound/MusicCenter.h"
#include "trade/Trade.h"

// The calls run straight through with no condition, so an installer that threw would leave the
// ones after it uncalled. A second call with the same connection would run every installer on it
// again; the list keeps no record of what it has already installed.
void InstallMessageFamilies(TFConnect& connect) {
  // One line per family.
  InstallAttributeMessages(connect);
  InstallSessionMessages(connect);
  InstallEventMessages(connect);
  InstallLoginMessages(connect);
  InstallWalkMessages(connect);
  InstallRoleMessages(connect);
  InstallSceneMessages(connect);
  InstallFightMessages(connect);
  InstallCommandMessages(connect);
  InstallOptionMessages(connect);
  InstallItemMessages(connect);
  InstallEquipMessages(connect);
  // Not a repeat of InstallEquipMessages just before: the two are separate functions, and removing
  // either takes its family out of the program.
  InstallEquipFormMessages(connect);
  InstallPoseMessages(connect);
  InstallMusicCenterMessages(connect);
  InstallChatMessages(connect);
  InstallMoneyMessages(connect);
  InstallBankMessages(connect);
  InstallBagOperationMessages(connect);
  InstallWorldListMessages(connect);
  InstallFigureLightMessages(connect);
  InstallFigureEffectMessages(connect);
  InstallMainScreenMessages(connect);
  InstallItemUseRuleMessages(connect);
  InstallGroundMessages(connect);
  InstallGarageMessages(connect);
  InstallOtherPlayerMessages(connect);
  InstallPetEquipMessages(connect);
  InstallWorldNotices(connect);
  InstallTaskMessages(connect);
  InstallDupMisMessages(connect);
  // Again a pair of separate installers, told apart only by "Form" in the name; both lines are
  // needed.
  InstallDupMisFormMessages(connect);
  InstallActivityMessages(connect);
  InstallLotteryMessages(connect);
  InstallFollowerPetMessages(connect);
  InstallPetInnMessages(connect);
  InstallPetItemNotices(connect);
  // The pets take several lines here: the follower pets, the inn, the item notices and the window
  // requests are each installed on their own, as are the pet equipment above and the pet career
  // below.
  InstallPetWindowRequests(connect);
  InstallExchangeNotices(connect);
  InstallRebornMessages(connect);
  InstallPlayerStateMessages(connect);
  InstallTradeLockMessages(connect);
  InstallAutoPlayMessages(connect);
  InstallPlierMessages(connect);
  InstallRefillMessages(connect);
  InstallCapsuleMessages(connect);
  InstallFigureDataMessages(connect);
  InstallVehicleSceneMessages(connect);
  InstallFigureStallMessages(connect);
  InstallPlayerWorkMessages(connect);
  // A "Families" installer stands for a whole area. A new family of such an area may belong inside
  // that area's own installer; listing it here as well would install it twice.
  InstallGuildFamilies(connect);
  InstallFigureFireworks(connect);
  InstallPlayerGathering(connect);
  InstallUtensilSeats(connect);
  InstallFightEndMessages(connect);
  InstallForageMessages(connect);
  InstallExpressMessages(connect);
  InstallDeveloperItemMessages(connect);
  InstallCompoundMessages(connect);
  InstallMakeThingMessages(connect);
  InstallServiceMessages(connect);
  InstallNPCUpgradeMessages(connect);
  InstallPetCareerMessages(connect);
  InstallHotKeyMessages(connect);
  InstallGmMessages(connect);
  InstallDebugMessages(connect);
  InstallStarSystemMessages(connect);
  InstallGpsMessages(connect);
  // The counterpart of InstallVehicleSceneMessages further up; the scene and the window parts of
  // the vehicles are installed by separate calls.
  InstallVehicleWindowMessages(connect);
  InstallUtensilUse(connect);
  InstallHousingFamilies(connect);
  InstallWorldMapMessages(connect);
  InstallGpsWindowMessages(connect);
  InstallStatusIconMessages(connect);
  // Distinct from InstallServiceMessages above, despite the near-identical name: both calls are
  // needed.
  InstallServiceFamilies(connect);
  InstallTradeFamilies(connect);
  InstallSocialFamilies(connect);
  InstallMiniGameFamilies(connect);
}
