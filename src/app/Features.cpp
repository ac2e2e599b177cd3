#include "Features.h"

#include <initializer_list>
#include <optional>

#include "app/FigureMessageLinks.h"
#include "app/MapViewLinks.h"
#include "app/PetLinks.h"
#include "app/PlayerStateLinks.h"
#include "app/WorldPlayerLinks.h"
#include "characters/Characters.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/MainStatusDraw.h"
#include "characters/PlayerInput.h"
#include "characters/PoseMessages.h"
#include "characters/PoseNeighbours.h"
#include "characters/SceneEffectLinks.h"
#include "fight/CommandNeighbours.h"
#include "fight/DZ_Command.h"
#include "fight/DZ_Fight.h"
#include "fight/DZ_FightForm1.h"
#include "fight/FightNeighbours.h"
#include "fight/SkillFormNeighbours.h"
#include "gm/DZ_TestPanel.h"
#include "gm/GmNeighbours.h"
#include "gm/GmTools.h"
#include "guild/Guild.h"
#include "housing/HousingInstall.h"
#include "hud/AutoPotions.h"
#include "hud/CH_TrafficManage.h"
#include "hud/CY_FNpcTeamMenu.h"
#include "hud/ChatNeighbours.h"
#include "hud/DZ_WillCloseForm1.h"
#include "hud/FightChecks.h"
#include "hud/GpsForms.h"
#include "hud/HudNeighbours.h"
#include "hud/MainScreen.h"
#include "hud/Screenshot.h"
#include "hud/Se_HotKeyForm.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_MainStatus.h"
#include "hud/Se_StatusInfoForm.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "hud/SleepingPlayer.h"
#include "hud/TH_SkinForms.h"
#include "hud/TradeLockForms.h"
#include "items/AC_Item.h"
#include "items/CapsuleForms.h"
#include "items/DZ_EquipManage.h"
#include "items/DZ_ThingMenu.h"
#include "items/EquipNeighbours.h"
#include "items/ForageForm.h"
#include "items/GdThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemUseNeighbours.h"
#include "items/ItemWindows.h"
#include "items/Items.h"
#include "items/MK_plierForm.h"
#include "items/RE_CompoundForm.h"
#include "items/RE_GarageForm.h"
#include "items/RE_LiveSkillForm.h"
#include "items/RE_MakeThingForm.h"
#include "items/RightClickForm.h"
#include "items/ServiceForms.h"
#include "items/VehicleForms.h"
#include "items/jo_MixItem.h"
#include "minigames/MiniGames.h"
#include "net/DZ_Connect.h"
#include "quests/AC_Talk.h"
#include "quests/ActionListForm.h"
#include "quests/BK_EventManage.h"
#include "quests/BK_EventNeighbours.h"
#include "quests/CH_MiniMapForm.h"
#include "quests/CH_StarSystem.h"
#include "quests/DupMisForm.h"
#include "quests/EventInput.h"
#include "quests/La_LotteryOL.h"
#include "quests/MZ_DupMis.h"
#include "quests/MovieStage.h"
#include "quests/NPCUpgradeForm.h"
#include "quests/PetCareerForm.h"
#include "quests/RE_RebornForm.h"
#include "quests/SceneLinks.h"
#include "quests/TaskMessages.h"
#include "quests/TimeEffectStatusForm.h"
#include "quests/WaymarkForm.h"
#include "quests/jo_TaskView.h"
#include "roles/RoleMessages.h"
#include "roles/RoleScreens.h"
#include "roles/SE_SelectCharacter.h"
#include "services/BankItemForm.h"
#include "services/ExpressForm.h"
#include "services/Services.h"
#include "shell/DZ_Loader.h"
#include "shell/LoginMessages.h"
#include "shell/LoginNeighbours.h"
#include "social/Mail.h"
#include "social/MailBox.h"
#include "social/MailRecord.h"
#include "social/NoticeBoards.h"
#include "social/Se_TeamForm.h"
#include "social/Social.h"
#include "sound/CY_OptionForm.h"
#include "sound/JK_sound_vol.h"
#include "sound/MusicCenter.h"
#include "sound/Se_Mp3PlayerForm.h"
#include "sound/SoundManage.h"
#include "support/numeric_helpers.h"
#include "support/seam_calls.h"
#include "trade/CY_Trade.h"
#include "trade/Trade.h"
#include "world/GameFunctions.h"
#include "world/HL_Fireworks.h"
#include "world/MapNeighbours.h"
#include "world/WS_Compute.h"
#include "world/WorldTables.h"
#include "world/se_CloudFloat.h"

namespace {

constexpr int32_t kCaptureWarningMs = 2000;

// The login windows speak through the boxes (their notices through the shared notice entry):
// the time-out in the speaker box, the card-number question as a list and the password change as a
// yes/no.
void JoinLoginToBoxes() {
  LoginNeighbours.ShowSpeakerMessage = [](const std::string& text, uint32_t ms) {
    if (Se_TalkMsgFormPlus)
      Se_TalkMsgFormPlus->ShowMessage(text, static_cast<int32_t>(ms), false, false);
  };
  LoginNeighbours.AskChoice = [](const std::string& text, const std::string& choices,
                                 std::function<void(int choice)> chosen) {
    if (!Se_TalkMsgFormPlus) return;
    Se_TalkMsgFormPlus->ShowSelectList(
        text, choices, false, false,
        [chosen = std::move(chosen)](int32_t row) {
          if (chosen) chosen(row + 1);
        },
        nullptr);
  };
  LoginNeighbours.AskYesNo = [](const std::string& text, std::function<void()> yes,
                                std::function<void()> no) {
    if (AskTalkMsgForm)
      AskTalkMsgForm->ShowQuestion(text, false, false, std::move(yes), std::move(no));
  };
}

// The role list goes to the selection; the selection's back button and the creation's
// answer reach the account window and its login wait.
void JoinLoginToRoles() {
  LoginNeighbours.RevRoleList = [](TMessageView& message) {
    if (Se_SelectCharacter) Se_SelectCharacter->RevRoleList(message);
  };
  LoginNeighbours.SelectionWindowsVisible = RoleWindowsVisible;
  LoginNeighbours.HideSelectionWindows = HideRoleWindows;
  // While the options window's server switch runs, the selection stays hidden.
  RoleNeighbours.ServerSwitchRunning = [] {
    return Se_SystemForm && Se_SystemForm->SwitchState == 2;
  };
}

// The fight's speaker lines go to the speaker box; its battle music and event fights come
// from the scene's event fights.
void JoinFightToBoxesAndEvents() {
  FightNeighbours.ShowSpeakerLine = [](uint16_t npcId, const std::string& text, int32_t ms) {
    TSe_TalkMsgFormPlus* box = Se_TalkMsgFormPlus;
    if (!box) return;
    THuman speaker(-2);
    speaker.LoadNpcLook(npcId);
    speaker.Kind = kKindMapNpc;
    box->SetSpeaker(speaker.Id != 0 ? &speaker : nullptr, 0, 0);
    box->ShowMessage(text, ms, false, false);
  };
  FightNeighbours.EventFightSlot = [](uint8_t number) {
    if (!EventManage) return 0;
    for (int slot = 1; slot <= EventManage->FightCount && slot <= TEventManage::kMaxFights;
         ++slot) {
      const TFight* fight = EventManage->Fight(slot);
      if (fight && fight->Id == number) return slot;
    }
    return 0;
  };
  // The player left an event fight: the event drops it, and its next step waits a moment.
  FightNeighbours.DropEventFight = [] {
    if (EventManage) EventManage->CurrentEventFight = 0;
    if (g_Player) g_Player->AfterFightDelay = 1;
  };
  FightNeighbours.EventFightMusic = [](int slot) -> uint8_t {
    const TFight* fight = EventManage ? EventManage->Fight(slot) : nullptr;
    return fight ? fight->MusicCode : 0;
  };
}

// The bag's questions go to the question boxes.
void JoinItemsToBoxes() {
  ItemUseNeighbours.AskQuestion = [](const std::string& text, std::function<void()> yes,
                                     std::function<void()> no) {
    if (AskTalkMsgForm)
      AskTalkMsgForm->ShowQuestion(text, false, false, std::move(yes), std::move(no));
  };
  ItemNeighbours.AskYesNo = [](const std::string& text, std::function<void()> yes) {
    if (Se_TalkMsgFormPlus)
      Se_TalkMsgFormPlus->ShowQuestion(text, false, false, std::move(yes), {});
  };
  ItemNeighbours.AskTimed = [](const std::string& text, int32_t ms, std::function<void()> yes) {
    if (Se_TalkMsgFormPlus)
      Se_TalkMsgFormPlus->ShowTimedQuestion(text, ms, false, false, std::move(yes), {}, {});
  };
}

// The pose menu's buttons start the player's action with its facing kept; the capture
// warnings go to the speaker box.
void JoinPoseMenu() {
  PetNeighbours.ShowSpeakerLine = [](const std::string& text) {
    if (!Se_TalkMsgFormPlus) return;
    Se_TalkMsgFormPlus->SetSpeaker(static_cast<const THuman*>(nullptr), 0, 0);
    Se_TalkMsgFormPlus->ShowMessage(text, kCaptureWarningMs, false, false);
  };
}

// The music centre reads and records the home's track on the player and asks whether he
// stands inside his home; the scene music reads the centre's choice and home flag.
void JoinMusicCentre() {
  MusicCenterNeighbours.HouseTrack = [] { return g_Player ? g_Player->HouseTrack : 0; };
  MusicCenterNeighbours.SetHouseTrack = [](int32_t track) {
    if (g_Player) g_Player->HouseTrack = track;
  };
  MusicCenterNeighbours.InsideHome = [] {
    return g_Player && IsHomeScene(g_Player->SceneId) && IsHomeIndoorFloor(g_Player->HomeFloor);
  };
}

// The chat's rising words go to the player's figure.
void JoinFigureEffects() {
  ChatNeighbours.ShowRisingWord = [](const std::string& word) {
    if (g_Player) g_Player->ShowRisingWord(word, 0);
  };
  // A treasure's item flies from the player as the event manager's treasure light; a
  // joining pet's light is the human manager's one point light.
  ItemNeighbours.AddTreasureLight = [](int32_t x, int32_t y, uint8_t kind, uint16_t itemId) {
    if (EventManage) EventManage->AddTreasureLight(x, y, kind, itemId);
  };
  PetNeighbours.StartJoinLight = [](int32_t x, int32_t y) {
    if (g_HumManage) g_HumManage->StartPointLight(x, y);
  };
}

// The item rules ask after the experience doubling the status icon row shows (running or
// paused).
void JoinEffectsToItemRules() {
  ItemRuleNeighbours.ExpDoubling = []() -> uint8_t {
    constexpr int kExpDoublingIcon = 2;
    if (!TimeEffectStatusForm || !TimeEffectStatusForm->Shown[kExpDoublingIcon]) return 0;
    return g_Player && g_Player->Effects.ExpPaused ? 2 : 1;
  };
}

// A fighter chosen by a double click becomes the chat bar's whisper target.
void JoinFightCommandsToChat() {
  FightCommandNeighbours.SetWhisperTarget = [](int32_t playerId) {
    if (Se_InputBar) Se_InputBar->SetWhisperTarget(playerId);
  };
  // The bar's fight counters are the fight model's, and no fight message ever gives the player
  // a counter or its kind: they stay none, so the bar draws no counter pictures.
  ChatNeighbours.FightCounters = [] { return std::optional<TFightCounters>{}; };
}

// A fighting player's equipment light reaches its fighter on the field.
void JoinFighterLights() {
  FigureNeighbours.LightFighter = [](int32_t playerId, uint8_t level) {
    if (!g_FightField) return;
    for (const uint8_t kind : {kKindPlayer, kKindOtherPlayer}) {
      if (const int slot = g_FightField->FindFighter(playerId, kind); slot != 0) {
        if (TFightHum* fighter = g_FightField->Fighter(slot)) fighter->SetEquipLight(level);
        return;
      }
    }
  };
}

// The main screen's entry signs reach the event manager's object lists.
void JoinMainScreenToEvents() {
  HudNeighbours.SetObjectSign = [](uint8_t kind, uint16_t index, uint8_t sign) {
    if (!EventManage) return;
    TZone* zone = nullptr;
    if (kind == 2) zone = EventManage->Door(index);
    if (kind == 3) zone = EventManage->Mine(index);
    if (zone) zone->SignNumber = sign;
  };
}

// A click on a figure tells the fight of its requests (in the cursor kinds of the function
// button bar); the options window's PK switch reaches the challenge.
void JoinFightRequestsToFigureClicks() {
  for (const TClickTool tool : {TClickTool::kFightRequest1, TClickTool::kFightRequest2,
                                TClickTool::kFightRequest3, TClickTool::kFightManager}) {
    RegisterClickTool(
        tool, [tool](THuman& figure) { FightClickTool(tool, figure); }, "fight");
  }
  FightNeighbours.PkSwitchOff = [] { return Se_SystemForm && Se_SystemForm->Switch(1) == 2; };
}

// The skill and status windows hand a dragged skill and a held hot-key entry to the hot-key
// bar; opening the status window clears the status bar's mark for it.
void JoinSkillAndStatusWindowsToHotKeys() {
  SkillFormNeighbours.DropOnHotKey = [](TSe_GrBasic* target, uint16_t skillId) {
    if (!Se_HotKeyForm) return false;
    const int slot = Se_HotKeyForm->SlotOf(target);
    if (slot == 0) return false;
    Se_HotKeyForm->PutSkill(slot, skillId, TSe_HotKeyForm::kCurrentPage, true);
    return true;
  };
  StatusWindowNeighbours.UseHeldOnSelf = [] {
    if (Se_HotKeyForm) Se_HotKeyForm->UseHeldOnSelf();
  };
  StatusWindowNeighbours.UseHeldOnPet = [] {
    if (Se_HotKeyForm && g_HumManage)
      Se_HotKeyForm->UseHeldOnPet(static_cast<uint8_t>(g_HumManage->Selected.Index));
  };
  EquipNeighbours.UseHeldOnSelf = [] {
    if (Se_HotKeyForm) Se_HotKeyForm->UseHeldOnSelf();
  };
  EquipNeighbours.UseHeldOnPet = [] {
    if (Se_HotKeyForm && g_HumManage)
      Se_HotKeyForm->UseHeldOnPet(static_cast<uint8_t>(g_HumManage->Selected.Index));
  };
  StatusWindowNeighbours.ClearAttention = [] {
    if (Se_MainStatus) Se_MainStatus->Attention[0] = 0;
  };
}

// The command bar's member pet panels are the status bar's small pet panels: their frame
// points give the bar's pet gauge tips.
void JoinMemberPetFramesToCommandBar() {
  FightNeighbours.MemberPetFramePos = [](bool sp) { return MemberPetFramePos(sp); };
}

// The team manager puts the item bank window away when the team moves on inside the home.
void JoinTeamToItemBank() {
  TeamPanelNeighbours.HideItemBankWindow = [] {
    if (TH_BankItemForm != nullptr) TH_BankItemForm->Hide();
  };
}

// The character window draws the level digits, the career icon and a pet's rebirth mark with
// the status bar's services.
void JoinStatusBarDrawingToCharacterWindow() {
  EquipNeighbours.DrawLevelDigits = [](int32_t level, TPoint at) {
    main_status::DrawLevelNumber(level, at);
  };
  EquipNeighbours.DrawCareerIcon = [](int32_t career, TPoint at) {
    main_status::DrawCareerIcon(career, at);
  };
  EquipNeighbours.DrawRebirthMark = [](uint8_t flag, TPoint at) {
    main_status::DrawOkMark(flag, at);
  };
}

// A pet out on an express delivery or making an item can neither be traded nor go into a
// stall's cage: the trades ask the courier's window and the pet's own making mark.
void JoinBusyPetsToTrade() {
  TradeNeighbours.PetOnExpress = [](int32_t petId) {
    return TH_ExpressForm != nullptr && petId != 0 && TH_ExpressForm->DeliveringPetId() == petId;
  };
  TradeNeighbours.PetMakingItem = [](int32_t petId) {
    if (g_Player == nullptr || petId == 0) return false;
    for (int slot = 1; slot <= kPetSlots; ++slot) {
      const TFollowNpc* pet = g_Player->Pet(slot);
      if (pet != nullptr && pet->Id == petId && pet->MakingFlag != 0) return true;
    }
    return false;
  };
}

}  // namespace

void InstallFeatures() {
  InstallShellWindows();
  InstallCharacters();
  InstallDupMisManage();
  InstallItemTable();
  InstallItems();
  InstallWorldTables();
  InstallMap();
  InstallSceneEffects();
  InstallClouds();
  InstallFireworks();
  InstallSystemFormSession();
  InstallTalkBoxes();
  InstallClosingPrompt();
  InstallSkinForms();
  InstallSoundFlowSteps();
  InstallOptionForm();
  InstallVolumeWindow();
  InstallTalkTable();
  InstallEventManage();
  InstallEventWindows();
  InstallLoginWindows();
  InstallSystemFormLogin();
  InstallSystemForm();
  InstallChat();
  InstallWorldPlayerLinks();
  JoinLoginToBoxes();
  JoinLoginToRoles();
  InstallRoleScreens();
  InstallSceneLinks();
  InstallFight();
  JoinFightToBoxesAndEvents();
  JoinItemsToBoxes();
  InstallMovie();
  InstallEquipment();
  InstallItemWindows();
  InstallGroundItems();
  InstallGarageWindows();
  InstallMusicCenter();
  JoinMusicCentre();
  InstallMp3Player();
  JoinFighterLights();
  JoinFigureEffects();
  JoinEffectsToItemRules();
  InstallMainScreen();
  JoinMainScreenToEvents();
  InstallTasks();
  InstallActivities();
  InstallLottery();
  InstallDupMisForm();
  InstallPets();
  InstallCalculator();
  InstallRebornForm();
  InstallPlayerStateLinks();
  InstallTradeLock();
  InstallPlierWindow();
  InstallRefillMenu();
  InstallCapsuleWindows();
  InstallFightCommands();
  InstallFightChecks();
  JoinFightCommandsToChat();
  InstallTrafficManage();
  InstallFigureMessageLinks();
  InstallForageWindow();
  InstallLiveSkillWindow();
  InstallMixItemWindow();
  InstallDeveloperItemWindows();
  InstallCompoundWindow();
  InstallMakeThingWindows();
  InstallServiceWindows();
  InstallNPCUpgradeForm();
  InstallPetCareerForm();
  InstallMainStatus();
  InstallHotKeyForm();
  InstallGmTools();
  JoinSkillAndStatusWindowsToHotKeys();
  JoinMemberPetFramesToCommandBar();
  JoinStatusBarDrawingToCharacterWindow();
  InstallStarSystem();
  InstallStarSystemSeams();
  InstallMapViews();
  InstallVehicleWindows();
  InstallGpsWindows();
  InstallFNpcTeamMenu();
  InstallGuildFolder();
  InstallSocialFolder();
  JoinTeamToItemBank();
  // The game masters' mute and unmute reach the mail composer's muted flag.
  GmNeighbours.SetMailMuted = [](bool muted) { SetMailMuted(muted); };
  GmNeighbours.AddTestMail = [](uint8_t kind, int32_t sender, const std::string& text,
                                double time) {
    if (!MailBox) return;
    TMailRecord mail;
    mail.Kind = kind;
    mail.Id = sender;
    mail.Text = text;
    mail.Time = time;
    MailBox->AddReceivedMail(mail, false);
  };
  // The GM tool's public board button.
  GmNeighbours.ShowNoticeBoard = [] {
    if (!NoticeBoardForm) return;
    NoticeBoardForm->BoardKind = kPublicBoard;
    NoticeBoardForm->Show();
  };
  InstallTradeFolder();
  JoinBusyPetsToTrade();
  InstallHousingFolder();
  InstallServices();
  InstallMiniGames();
}

void SetUpForm(TForm1& form) {
  InstallSound(form);
  InstallRoleShows(form);
  InstallFigureManagers(form);
  SetUpMap(form);
  SetUpItems(form);
  SetUpEquipment(form);
  SetUpItemWindows(form);
  SetUpGroundItems(form);
  SetUpSkinForms(form);
  SetUpSystemForm(form);
  InstallLoginFrames(form);
  SetUpRoleScreens(form);
  InstallPlayerInput(form);
  InstallPosesAndPets(form);
  JoinPoseMenu();
  InstallEventInput(form);
  JoinFightRequestsToFigureClicks();
  SetUpMiniGames(form);
  SetUpFightFrames(form);
  SetUpMainScreen(form);
  SetUpMovie(form);
  SetUpChat(form);
  SetUpTaskWindows(form);
  SetUpDupMisForm(form);
  SetUpPlayerStates(form);
  SetUpTradeFolder(form);
  SetUpAutoPotions(form);
  SetUpScreenshots(form);
  SetUpRestOverlay(form);
  SetUpFightCommands(form);
  SetUpVehicleInput(form);
  SetUpFigureMessages(form);
  SetUpCompoundWindow(form);
  SetUpHotKeyInput(form);
  SetUpGmTools(form);
  SetUpStarSystem(form);
  SetUpWaymark(form);
  SetUpMiniMaps(form);
  SetUpGuildFolder(form);
  SetUpHousingFolder(form);
  SetUpServices(form);
  SetUpSocialFolder(form);
}
