#include "app/SeamCensus.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "characters/DZ_WHumManage.h"
#include "characters/FigureDataNeighbours.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PlayerMoney.h"
#include "characters/PlayerStateNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "characters/SceneMessages.h"
#include "characters/WalkNeighbours.h"
#include "characters/WorldPlayerNeighbours.h"
#include "characters/WornEquip.h"
#include "fight/CommandNeighbours.h"
#include "fight/FightNeighbours.h"
#include "fight/SkillFormNeighbours.h"
#include "graphics/DZ_Light.h"
#include "hud/CY_FNpcTeamMenu.h"
#include "hud/ChatNeighbours.h"
#include "hud/DZ_WillCloseForm1.h"
#include "hud/HudNeighbours.h"
#include "hud/Re_MiniPetInfo.h"
#include "hud/Se_HotKeyForm.h"
#include "hud/Se_StatusInfoForm.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "hud/TH_SkinForms.h"
#include "hud/TradeLockForms.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "items/EquipNeighbours.h"
#include "items/GdThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemUseNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "items/MakeThingNeighbours.h"
#include "quests/ActionListForm.h"
#include "quests/BK_EventNeighbours.h"
#include "quests/CH_StarSystem.h"
#include "quests/DupMisForm.h"
#include "quests/TimeEffectStatusForm.h"
#include "roles/RoleMessages.h"
#include "roles/SE_SelectCharacter.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FormInput.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameStatus.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Transport.h"
#include "shell/LoginNeighbours.h"
#include "sound/MusicCenter.h"
#include "sound/Se_Mp3PlayerForm.h"
#include "sound/SoundManage.h"
#include "ui/CJ_NewDialog.h"
#include "ui/se_UI.h"
#include "world/MapNeighbours.h"

namespace {

// Answers any field type; only ever named in unevaluated braces.
struct AnyField {
  template <typename T>
  operator T() const;
};

// The number of fields of an aggregate: the most initialisers its braces take.
template <typename S, typename... Given>
constexpr size_t FieldCount() {
  if constexpr (requires { S{Given{}..., AnyField{}}; }) {
    return FieldCount<S, Given..., AnyField>();
  } else {
    return sizeof...(Given);
  }
}

// One struct's entries and plain fields, each with its place in the struct; its coverage is
// counted when it goes.
template <typename S>
class TStructCensus {
 public:
  TStructCensus(TSeamCensus& census, const char* name, const S& instance)
      : census_(census), name_(name), instance_(instance) {}
  TStructCensus(const TStructCensus&) = delete;
  TStructCensus& operator=(const TStructCensus&) = delete;
  ~TStructCensus() {
    const std::set<ptrdiff_t> distinct(places_.begin(), places_.end());
    census_.Coverage.push_back(
        TSeamCoverage{name_, FieldCount<S>(), places_.size(), distinct.size() == places_.size()});
  }

  template <typename F>
  void Entry(const char* entry, const char* owner, const F& field) {
    census_.Entries.push_back(TSeamEntry{name_, entry, owner, static_cast<bool>(field)});
    Place(field);
  }
  // A field that is no entry: a value, or a struct of entries taken on its own.
  template <typename F>
  void Plain(const F& field) {
    Place(field);
  }

 private:
  template <typename F>
  void Place(const F& field) {
    places_.push_back(reinterpret_cast<const char*>(&field) -
                      reinterpret_cast<const char*>(&instance_));
  }

  TSeamCensus& census_;
  const char* name_;
  const S& instance_;
  std::vector<ptrdiff_t> places_;
};

// An entry named once: the census's text is the field's name.
#define SEAM_ENTRY(field, owner) taken.Entry(#field, owner, s.field)
#define SEAM_PLAIN(field) taken.Plain(s.field)

}  // namespace

std::span<const TSeamOwner> SeamOwners() {
  static constexpr TSeamOwner kOwners[] = {
      {"shell", true},          // start-up, frame loop, transport, login road
      {"ui", true},             // the widget toolkit, registry, router, cursor
      {"sound", true},          // the sound manager
      {"world", true},          // the map, doors and data tables
      {"characters", true},     // figures, the player and the scene figure manager
      {"items", true},          // the item table, the bag, the stores and the recipes
      {"roles", true},          // the character selection and creation
      {"hud", true},            // talk boxes, closing prompt, menus, skin forms, options state
      {"quests", true},         // the event manager, the talk table, the instance copies' scenes
      {"actions", true},        // the player's poses and actions
      {"double click", true},   // the scene's double click
      {"event scripts", true},  // the event-script objects (scripted walks)
      {"event windows", true},  // event dialogues, area answer, dialogue-busy state
      {"expansion warnings", true},  // the warnings of missing expansion data
      {"figure previews", true},     // the preview figures of the windows
      {"gathering", true},           // gathering from NPCs
      {"near marks", true},          // the marks of the near figures
      {"screenshots", true},         // screenshots with their side file
      {"seat items", true},          // the item table's seat test
      {"web page form", false},      // showing the web-page form
      {"chat", true},                // the chat window and its input bar
      {"cut-scenes", true},          // the cut-scene player
      {"fight", true},               // battles, fighters and the skill windows
      {"gm", true},                  // GM and developer tools
      {"housing", false},            // homes, furniture, utensils, tents
      {"instance missions", true},   // the mission list window
      {"item windows", true},        // the bag, character and item windows, ground items
      {"main screen", true},         // status and button bars, hot keys, emotions
      {"mini-games", false},         // mini-games, the quiz, the star-sky view
      {"mini-maps", true},           // the tile and world mini-maps
      {"pets and mounts", true},     // pets, ridden pets, rider positions
      {"number sprites", true},      // the number and letter sprite strips
      {"options", true},             // the options window's own steps
      {"organisation", false},       // armies, castles, sieges, the PK arena, titles
      {"scene effects", true},       // effects, lights, clouds and wind
      {"figure effects", true},      // the player's extra lights and objects, the centre effect
      {"services", false},           // item services, careers, auto-play
      {"social", false},             // team, friends, mail, the player window
      {"tasks", true},               // the task window and task marks
      {"trade", false},              // trade, stalls, shops, the mall
      {"vehicles", true},            // vehicles, garage, teleports, GPS
      {"volume window", true},       // the volume window
      {"music centre", true},        // the music centre and its tracks
      {"way mark", true},            // the way-mark sign
      {"window groups", true},       // the manager that hides groups of windows
      {"shared checks", true},       // the checks many windows share (the trade safety lock)
      {"tests", false},              // what tests listen to; the program leaves it empty
      // Entries whose source nothing names (the detail option's switch, the state in which a
      // joining pet shows its light): they answer their default, as the README says.
      {"left out", false},
      {"preview turning", false},   // the character and status windows' figures turned by the mouse
      {"player state", true},       // timed effects, buffs and state notices
      {"trade safety lock", true},  // the lock windows and their answers
      {"skill checks", true},       // whether a skill is usable now and learned
      {"status bar", true},         // the main status bar and its pet panel
      {"hot keys", true},           // the hot-key bar and the use of its entries
      {"star sky", true},           // the star-sky view and the note book
      {"GPS and teleporter", true},  // the GPS and teleporter windows and their effects
      {"follower offer", true},      // the follower-pet team menu and the event's offer
  };
  return kOwners;
}

TSeamCensus TakeSeamCensus(TForm1& form) {
  TSeamCensus census;
  {
    const TSe_UINeighbours& s = form.ToolkitNeighbours();
    TStructCensus taken(census, "TSe_UINeighbours", s);
    SEAM_ENTRY(PopupInfo, "hud");
    SEAM_ENTRY(MissionListHover, "instance missions");
    SEAM_ENTRY(LostPropertyInfo, "trade");
    SEAM_ENTRY(UpdateCursor, "ui");
    SEAM_ENTRY(MemoryMode, "shell");
    SEAM_ENTRY(PlaySoundFile, "sound");
    SEAM_ENTRY(PlayerScene, "characters");
    SEAM_ENTRY(SystemNotice, "hud");
    SEAM_ENTRY(IsStallHeldItem, "housing");
    SEAM_ENTRY(PickUpDragItem, "item windows");
    SEAM_ENTRY(HeldWalk, "shell");
    SEAM_ENTRY(InGame, "shell");
    SEAM_ENTRY(SceneReady, "characters");
    SEAM_ENTRY(PreviewTurning, "preview turning");
    SEAM_ENTRY(PlayerOccupiesUtensil, "housing");
    SEAM_ENTRY(HomeOwnerOccupiesUtensil, "housing");
    SEAM_ENTRY(PlayerName, "characters");
    SEAM_ENTRY(CastleHolder, "organisation");
    SEAM_ENTRY(InFight, "characters");
    SEAM_ENTRY(CutSceneMode, "shell");
    SEAM_ENTRY(ClearRoleplayGround, "cut-scenes");
    SEAM_ENTRY(IsGroundItem, "item windows");
  }
  {
    const TNewDialogShell& s = CurrentNewDialogShell();
    TStructCensus taken(census, "TNewDialogShell", s);
    SEAM_ENTRY(CanDraw, "shell");
    SEAM_ENTRY(Step, "shell");
  }
  {
    const TLightHooks& s = LightHooks;
    TStructCensus taken(census, "TLightHooks", s);
    SEAM_ENTRY(FightFieldOrigin, "fight");
  }
  {
    const TFormHooks& s = form.Hooks;
    TStructCensus taken(census, "TFormHooks", s);
    SEAM_ENTRY(LeaveGame, "options");
    SEAM_ENTRY(QuitGame, "options");
    SEAM_ENTRY(EnterRole, "roles");
    SEAM_ENTRY(PlayerScene, "characters");
    SEAM_ENTRY(InitSound, "sound");
    SEAM_ENTRY(FreeSound, "sound");
    SEAM_ENTRY(StartLoginMusic, "sound");
    SEAM_ENTRY(CheckStartMusic, "sound");
    SEAM_ENTRY(MapView, "world");
    SEAM_PLAIN(TestDrawing);
  }
  {
    const TTestDrawingHooks& s = form.Hooks.TestDrawing;
    TStructCensus taken(census, "TTestDrawingHooks", s);
    SEAM_ENTRY(MapTestView, "world");
    SEAM_ENTRY(PlayerAccountKind, "characters");
    SEAM_ENTRY(DrawMapTestViews, "world");
    SEAM_ENTRY(HideEventAreas, "shell");
    SEAM_ENTRY(DrawEventAreas, "quests");
  }
  {
    const TFormInputHooks& s = form.InputHooks;
    TStructCensus taken(census, "TFormInputHooks", s);
    SEAM_ENTRY(PlayerState, "characters");
    SEAM_ENTRY(StarSky, "star sky");
    SEAM_ENTRY(QuizVisible, "mini-games");
    SEAM_ENTRY(MiniGame, "mini-games");
    SEAM_ENTRY(MallOrMaidOpen, "trade");
    SEAM_ENTRY(BlockingWindowOpen, "window groups");
    SEAM_ENTRY(CommandMenuMove, "hud");
    SEAM_ENTRY(HomeMouseMove, "way mark");
    SEAM_ENTRY(MiniGameMouseMove, "mini-games");
    SEAM_ENTRY(ChatNameClick, "chat");
    SEAM_ENTRY(EmotePickerClick, "main screen");
    SEAM_ENTRY(EndSkillTarget, "fight");
    SEAM_ENTRY(SystemNotice, "hud");
    SEAM_ENTRY(LeaveVehicle, "vehicles");
    SEAM_ENTRY(TentRightPress, "housing");
    SEAM_ENTRY(UtensilRightPress, "housing");
    SEAM_ENTRY(WaymarkClick, "way mark");
    SEAM_ENTRY(ClickSelected, "characters");
    SEAM_ENTRY(RightClickVehicle, "vehicles");
    SEAM_ENTRY(UseItemOfPendingKind, "characters");
    SEAM_ENTRY(PlayerInfoVisible, "social");
    SEAM_ENTRY(FieldLeftClick, "fight");
    SEAM_ENTRY(FieldRightClick, "fight");
    SEAM_ENTRY(MiniGameMouseDown, "mini-games");
    SEAM_ENTRY(EventRuns, "quests");
    SEAM_ENTRY(ClickEventNpc, "quests");
    SEAM_ENTRY(EventDialogueOrTeamMenu, "event windows");
    SEAM_ENTRY(PillarPlaceClick, "housing");
    SEAM_ENTRY(MakingPauseQuestion, "housing");
    SEAM_ENTRY(WalkToMouse, "characters");
    SEAM_ENTRY(BuyVenderVisible, "trade");
    SEAM_ENTRY(RefillVisible, "trade");
    SEAM_ENTRY(ClickZone, "quests");
    SEAM_ENTRY(MallEndDrag, "trade");
    SEAM_ENTRY(QuizMouseUp, "mini-games");
    SEAM_ENTRY(TakeSwallowRelease, "event windows");
    SEAM_ENTRY(PicnicRightRelease, "services");
    SEAM_ENTRY(SkillTargetRightRelease, "fight");
    SEAM_ENTRY(StarSkyRelease, "star sky");
    SEAM_ENTRY(MiniGameMouseUp, "mini-games");
    SEAM_ENTRY(FriendsShortcutDrop, "social");
    SEAM_ENTRY(TradeRebuild, "trade");
    SEAM_ENTRY(ShowBrowserForm, "web page form");
    SEAM_ENTRY(MiniGameClick, "mini-games");
    SEAM_ENTRY(MiniGameDblClick, "mini-games");
    SEAM_ENTRY(DblClickScene, "double click");
    SEAM_ENTRY(FieldDblClick, "fight");
    SEAM_ENTRY(ClearChatLines, "chat");
    SEAM_ENTRY(MiniGameKey, "mini-games");
    SEAM_ENTRY(DeveloperCutScene, "gm");
    SEAM_ENTRY(QuickPhrase, "chat");
    SEAM_ENTRY(ActionShortcut, "social");
    SEAM_ENTRY(Screenshot, "screenshots");
    SEAM_ENTRY(AreaAnswerVisible, "mini-games");
    SEAM_ENTRY(QuitQuestionShown, "gm");
    SEAM_ENTRY(PianoVisible, "housing");
    SEAM_ENTRY(PianoKeyDown, "housing");
    SEAM_ENTRY(PianoKeyUp, "housing");
    SEAM_ENTRY(PianoFocus, "housing");
    SEAM_ENTRY(FriendsKey, "social");
    SEAM_ENTRY(UseHotKey, "hot keys");
    SEAM_ENTRY(ToggleFriends, "social");
    SEAM_ENTRY(ToggleMoneyMenu, "trade");
    SEAM_ENTRY(ToggleCharacter, "item windows");
    SEAM_ENTRY(HasTaskRecord, "tasks");
    SEAM_ENTRY(ToggleTaskWindow, "tasks");
    SEAM_ENTRY(ToggleSkill, "fight");
    SEAM_ENTRY(ToggleTeam, "social");
    SEAM_ENTRY(FocusForTyping, "chat");
    SEAM_ENTRY(SceneKind, "world");
    SEAM_ENTRY(KeyboardMakingQuestion, "housing");
    SEAM_ENTRY(KeyboardWalk, "characters");
    SEAM_ENTRY(HomeMaking, "housing");
    SEAM_ENTRY(NearFigures, "characters");
    SEAM_ENTRY(MarkFigure, "near marks");
  }
  {
    const TFormCloseHooks& s = form.Closing;
    TStructCensus taken(census, "TFormCloseHooks", s);
    SEAM_ENTRY(ClosingPromptExists, "hud");
    SEAM_ENTRY(ClearFishing, "characters");
    SEAM_ENTRY(HideQuitBox, "hud");
    SEAM_ENTRY(AbortExpress, "housing");
    SEAM_ENTRY(ClearAutoGather, "characters");
    SEAM_ENTRY(ClearServerSwitch, "hud");
    SEAM_ENTRY(SaveChatSettings, "chat");
    SEAM_ENTRY(ClearPlayerActivities, "characters");
    SEAM_ENTRY(DestroyTrace, "tests");
  }
  {
    const TLoaderHooks& s = form.Loader;
    TStructCensus taken(census, "TLoaderHooks", s);
    SEAM_PLAIN(SkinChooser);
    SEAM_ENTRY(FigureManagers, "characters");
    SEAM_ENTRY(CreateRoleShows, "characters");
    SEAM_ENTRY(FreeRoleShows, "characters");
    SEAM_ENTRY(PreviewObjects, "figure previews");
    SEAM_ENTRY(CreateItemGrid, "items");
    SEAM_ENTRY(ShowServerSelection, "shell");
    SEAM_ENTRY(WriteLog, "tests");
  }
  {
    const TSkinChooserSeam& s = form.Loader.SkinChooser;
    TStructCensus taken(census, "TSkinChooserSeam", s);
    SEAM_ENTRY(LoadSkinList, "hud");
    SEAM_ENTRY(SelectSkin, "hud");
    SEAM_ENTRY(Layout, "hud");
  }
  {
    const TTransportHooks& s = form.Transport()->Hooks;
    TStructCensus taken(census, "TTransportHooks", s);
    SEAM_ENTRY(LoginWindowsVisible, "shell");
    SEAM_ENTRY(HideLoginWindows, "shell");
    SEAM_ENTRY(ClosingPromptVisible, "hud");
    SEAM_ENTRY(ShowClosingPrompt, "hud");
    SEAM_ENTRY(SetClosingButtons, "hud");
    SEAM_ENTRY(ServerSelectionVisible, "shell");
    SEAM_ENTRY(StartTransition, "shell");
  }
  {
    const TServerListHooks& s = ServerListHooks;
    TStructCensus taken(census, "TServerListHooks", s);
    SEAM_ENTRY(ShownGroup, "shell");
    SEAM_ENTRY(GroupRowCount, "shell");
    SEAM_ENTRY(SetRowStatus, "shell");
    SEAM_ENTRY(HideServerSelection, "shell");
    SEAM_ENTRY(ShowAccountWindow, "shell");
    SEAM_ENTRY(AdvanceBackgroundPicture, "shell");
  }
  {
    const TFlowNeighbours& s = FlowNeighbours;
    TStructCensus taken(census, "TFlowNeighbours", s);
    SEAM_ENTRY(AddTalkMsg, "chat");
    SEAM_ENTRY(RestartSceneMusic, "sound");
    SEAM_ENTRY(ClearPendingRequest, "hud");
    SEAM_ENTRY(SetSystemVolume, "shell");
  }
  {
    const TLoginNeighbours& s = LoginNeighbours;
    TStructCensus taken(census, "TLoginNeighbours", s);
    SEAM_ENTRY(RevRoleList, "roles");
    SEAM_ENTRY(SelectionWindowsVisible, "roles");
    SEAM_ENTRY(HideSelectionWindows, "roles");
    SEAM_ENTRY(ShowMessage, "hud");
    SEAM_ENTRY(ShowSpeakerMessage, "hud");
    SEAM_ENTRY(AskChoice, "hud");
    SEAM_ENTRY(AskYesNo, "hud");
    SEAM_ENTRY(SwitchState, "hud");
    SEAM_ENTRY(SetSwitchTargetName, "hud");
    SEAM_ENTRY(SetSwitchTargetAddress, "hud");
    SEAM_ENTRY(SavedAccount, "hud");
    SEAM_ENTRY(SavedPassword, "hud");
    SEAM_ENTRY(SwitchedToGroup95, "hud");
    SEAM_ENTRY(IsPendingDue, "hud");
    SEAM_ENTRY(SwitchAddress, "hud");
    SEAM_ENTRY(SwitchStarted, "hud");
    SEAM_ENTRY(ReloginAfterRoleList, "options");
    SEAM_ENTRY(OpenUrlWithText, "hud");
    SEAM_ENTRY(OpenUrl, "hud");
    SEAM_ENTRY(ResetUtensilMarks, "housing");
  }
  {
    const TSystemFormNeighbours& s = SystemFormNeighbours;
    TStructCensus taken(census, "TSystemFormNeighbours", s);
    SEAM_ENTRY(HideMallForms, "window groups");
    SEAM_ENTRY(RestoreTalkPanel, "window groups");
    SEAM_ENTRY(ToggleTradeLock, "trade safety lock");
    SEAM_ENTRY(ToggleTitleWindow, "organisation");
    SEAM_ENTRY(ToggleBlackList, "social");
    SEAM_ENTRY(ToggleOnlineTips, "tasks");
    SEAM_ENTRY(ShowTopUp, "trade");
    SEAM_ENTRY(ToggleExchangeCode, "trade");
    SEAM_ENTRY(ToggleVip, "trade");
    SEAM_ENTRY(ShowPaymentChoice, "trade");
    SEAM_ENTRY(SetTitleValue, "organisation");
    SEAM_ENTRY(InHomeScene, "housing");
    SEAM_ENTRY(EventRunning, "event windows");
    SEAM_ENTRY(VehicleInUse, "vehicles");
    SEAM_ENTRY(AutoGathering, "gathering");
    SEAM_ENTRY(TradeWindowsOpen, "trade");
    SEAM_ENTRY(IsPkArenaScene, "organisation");
    SEAM_ENTRY(RecordPointSaved, "services");
    SEAM_ENTRY(IdleMode, "services");
    SEAM_ENTRY(CompoundChoice, "item windows");
  }
  {
    const TSoundNeighbours& s = SoundNeighbours;
    TStructCensus taken(census, "TSoundNeighbours", s);
    SEAM_ENTRY(SystemMusicSwitch, "options");
    SEAM_ENTRY(SystemSoundSwitch, "options");
    SEAM_ENTRY(ApplySoundSettings, "options");
    SEAM_ENTRY(MapExists, "world");
    SEAM_ENTRY(SceneMusicResume, "world");
    SEAM_ENTRY(BattleBackdrop, "fight");
    SEAM_ENTRY(MiniGameOp, "mini-games");
    SEAM_ENTRY(PlayerMusic, "characters");
    SEAM_ENTRY(ClearVolumeFormFlag, "volume window");
    SEAM_ENTRY(SoundPointAt, "world");
  }
  {
    const TMapNeighbours& s = MapNeighbours;
    TStructCensus taken(census, "TMapNeighbours", s);
    SEAM_ENTRY(FloorState, "quests");
    SEAM_ENTRY(MiniGameCode, "mini-games");
    SEAM_ENTRY(PuzzleActive, "mini-games");
    SEAM_ENTRY(SetTileMap, "mini-maps");
    SEAM_ENTRY(HideTileMap, "mini-maps");
    SEAM_ENTRY(ShowWorldScene, "mini-maps");
    SEAM_ENTRY(HideWorldMap, "mini-maps");
    SEAM_ENTRY(HideHouseForms, "window groups");
    SEAM_ENTRY(ResetFightCount, "fight");
    SEAM_ENTRY(ShowNotice, "hud");
    SEAM_PLAIN(TestRed);
    SEAM_PLAIN(TestGreen);
    SEAM_PLAIN(TestBlue);
    SEAM_ENTRY(HasSnowUtensil, "housing");
    SEAM_ENTRY(SetLanded, "item windows");
    SEAM_ENTRY(FilmCamera, "cut-scenes");
    SEAM_ENTRY(FilmWash, "cut-scenes");
  }
  {
    const TStatusIconHooks& s = StatusIconHooks;
    TStructCensus taken(census, "TStatusIconHooks", s);
    SEAM_ENTRY(AutoPlayOn, "services");
    SEAM_ENTRY(ShowAutoPlay, "services");
    SEAM_ENTRY(StopAutoPlay, "services");
    SEAM_ENTRY(Foraging, "pets and mounts");
    SEAM_ENTRY(ShowForage, "pets and mounts");
    SEAM_ENTRY(CancelForage, "pets and mounts");
    SEAM_ENTRY(MercenaryOn, "services");
    SEAM_ENTRY(WatchingSiege, "organisation");
    SEAM_ENTRY(ClearWatchingSiege, "organisation");
    SEAM_ENTRY(MemoryCardState, "services");
    SEAM_ENTRY(OpenMemoryCard, "services");
    SEAM_ENTRY(TransformState, "services");
    SEAM_ENTRY(EndTransform, "services");
    SEAM_ENTRY(ExpAutoUseOn, "services");
    SEAM_ENTRY(ToggleExpBox, "services");
    SEAM_ENTRY(ToggleExpAutoUse, "services");
    SEAM_ENTRY(DupState, "instance missions");
    SEAM_ENTRY(IsDupScene, "instance missions");
    SEAM_ENTRY(EnterDup, "instance missions");
    SEAM_ENTRY(LeaveDup, "instance missions");
    SEAM_ENTRY(CraftingItem, "housing");
    SEAM_ENTRY(OnHomeFloor, "housing");
    SEAM_ENTRY(OverlaysHidden, "mini-games");
    SEAM_ENTRY(TeamMemberOnly, "social");
  }
  {
    const TFigureNeighbours& s = FigureNeighbours;
    TStructCensus taken(census, "TFigureNeighbours", s);
    SEAM_ENTRY(ShowNotice, "hud");
    SEAM_ENTRY(PlaySound, "sound");
    SEAM_ENTRY(PlayVoice, "sound");
    SEAM_ENTRY(SoundOptionOn, "sound");
    SEAM_ENTRY(ShowSixthButton, "chat");
    SEAM_ENTRY(RefreshAttrRegress, "services");
    SEAM_ENTRY(MarkLevelUp, "status bar");
    SEAM_ENTRY(ClearEquipFormBlock, "item windows");
    SEAM_ENTRY(StartMainButtonNotice, "main screen");
    SEAM_ENTRY(RefreshSkillWindow, "fight");
    SEAM_ENTRY(FollowFighter, "fight");
    SEAM_ENTRY(PlacedVehicle, "vehicles");
    SEAM_ENTRY(DrawPlacedVehicle, "vehicles");
    SEAM_ENTRY(RideVehicle, "vehicles");
    SEAM_ENTRY(DrawVehicleBreakdowns, "vehicles");
    SEAM_ENTRY(DrawEventNpcs, "vehicles");
    SEAM_ENTRY(UpdateVehicleLights, "vehicles");
    SEAM_ENTRY(SetVehicleIndex, "vehicles");
    SEAM_ENTRY(Tent, "housing");
    SEAM_ENTRY(MiniGame, "mini-games");
    SEAM_ENTRY(InBattle, "fight");
    SEAM_ENTRY(SetFightTarget, "fight");
    SEAM_ENTRY(MiniGameState, "mini-games");
    SEAM_ENTRY(QuizShown, "mini-games");
    SEAM_ENTRY(RidePetKind, "pets and mounts");
    SEAM_ENTRY(RidePetKeepsStill, "pets and mounts");
    SEAM_ENTRY(RiderOffset, "pets and mounts");
    SEAM_ENTRY(SecondRiderOffset, "pets and mounts");
    SEAM_ENTRY(VehicleSeat, "vehicles");
    SEAM_ENTRY(VehicleKind, "vehicles");
    SEAM_ENTRY(VehicleShadowKind, "vehicles");
    SEAM_ENTRY(VehicleAdjust, "vehicles");
    SEAM_ENTRY(MountSpeedBonus, "player state");
    SEAM_ENTRY(VehicleSpeedBonus, "vehicles");
    SEAM_ENTRY(ApplyVehiclePose, "vehicles");
    SEAM_ENTRY(ApplyRidePetPose, "pets and mounts");
    SEAM_ENTRY(RiddenPetInterval, "player state");
    SEAM_ENTRY(ItemOf, "items");
    SEAM_ENTRY(IsSiegeOpponent, "organisation");
    SEAM_ENTRY(IsOtherTeamMember, "organisation");
    SEAM_ENTRY(HumInfoShown, "social");
    SEAM_ENTRY(IsSpeaker, "hud");
    SEAM_ENTRY(ShowVipLight, "characters");
    SEAM_ENTRY(ShowEquipLight, "characters");
    SEAM_ENTRY(LightFighter, "fight");
    SEAM_ENTRY(DrawExtraMarks, "organisation");
    SEAM_ENTRY(DrawInVehicle, "vehicles");
    SEAM_ENTRY(UtensilItem, "housing");
    SEAM_ENTRY(IsSeatItem, "seat items");
    SEAM_ENTRY(TargetItemPending, "items");
    SEAM_ENTRY(DetailOption, "left out");
    SEAM_ENTRY(VehicleWayKind, "vehicles");
    SEAM_ENTRY(Resting, "services");
    SEAM_ENTRY(StarSkyShown, "star sky");
    SEAM_ENTRY(HomeIndoorFloor, "housing");
    SEAM_ENTRY(IsSiegeScene, "organisation");
    SEAM_ENTRY(IsPkArenaScene, "organisation");
    SEAM_ENTRY(DrawMakeThingTimer, "player state");
    SEAM_ENTRY(ClickTool, "quests");
    SEAM_ENTRY(PlayerBusy, "event windows");
    SEAM_ENTRY(Stalling, "trade");
    SEAM_ENTRY(RemoteControlling, "services");
    SEAM_ENTRY(MayRide, "pets and mounts");
    SEAM_ENTRY(IsFightingPet, "pets and mounts");
    SEAM_ENTRY(IsContestScene, "mini-games");
    SEAM_ENTRY(InOwnHouse, "housing");
    SEAM_ENTRY(CanGather, "gathering");
    SEAM_ENTRY(HasShop, "trade");
    SEAM_ENTRY(TeamMayUseVehicle, "social");
    SEAM_ENTRY(PkMatching, "organisation");
    SEAM_ENTRY(CoopMatching, "organisation");
    SEAM_ENTRY(MarkRecordId, "tasks");
    SEAM_ENTRY(ShowSpeakerNotice, "tasks");
    SEAM_ENTRY(CareerTitle, "services");
    SEAM_ENTRY(StallSignPicture, "trade");
    SEAM_ENTRY(DrawVenderSign, "trade");
    SEAM_ENTRY(TransmitterFlag, "GPS and teleporter");
    SEAM_ENTRY(SetGpsValues, "GPS and teleporter");
    SEAM_ENTRY(GpsEffectPhase, "GPS and teleporter");
    SEAM_ENTRY(GpsEffectKind, "GPS and teleporter");
    SEAM_ENTRY(SetTransmitterFlag, "GPS and teleporter");
    SEAM_ENTRY(TransmitDestination, "GPS and teleporter");
    SEAM_ENTRY(HomeGrid, "housing");
    SEAM_ENTRY(HomeCellAt, "housing");
    SEAM_ENTRY(DrawHomePiece, "housing");
    SEAM_ENTRY(DrawHomePillar, "housing");
    SEAM_ENTRY(DrawSeatFront, "housing");
    SEAM_ENTRY(PlayerNameMode, "options");
    SEAM_ENTRY(PetNameMode, "options");
    SEAM_ENTRY(SiegeStructureKind, "organisation");
    SEAM_ENTRY(SiegeLabel, "organisation");
    SEAM_ENTRY(DrawOrganEmblem, "organisation");
    SEAM_ENTRY(EachGroundItem, "item windows");
    SEAM_ENTRY(RenderGroundItem, "item windows");
    SEAM_ENTRY(UpdateGroundLights, "item windows");
    SEAM_ENTRY(FighterEmotion, "fight");
    SEAM_ENTRY(ShowsFigureInfo, "options");
    SEAM_ENTRY(NpcShopName, "trade");
    SEAM_ENTRY(DoubleClickPlayer, "fight");
    SEAM_ENTRY(MarkTeamPetRide, "social");
    SEAM_ENTRY(ClearTeamPetMarks, "social");
    SEAM_ENTRY(NewVehicleObject, "vehicles");
  }
  {
    const TFightNeighbours& s = FightNeighbours;
    TStructCensus taken(census, "TFightNeighbours", s);
    SEAM_ENTRY(ShowSystemNotice, "hud");
    SEAM_ENTRY(ShowMidNotice, "hud");
    SEAM_ENTRY(ShowSpeakerLine, "hud");
    SEAM_ENTRY(HideSystemNotice, "hud");
    SEAM_ENTRY(AddTalkMsg, "chat");
    SEAM_ENTRY(SetFightButtons, "chat");
    SEAM_ENTRY(ClearFightLock, "chat");
    SEAM_ENTRY(SetFightMode, "status bar");
    SEAM_ENTRY(DrawMemberPetPanel, "status bar");
    SEAM_ENTRY(MemberPetFramePos, "status bar");
    SEAM_ENTRY(HideSideForms, "window groups");
    SEAM_ENTRY(ShowEmotion, "main screen");
    SEAM_ENTRY(StoreArenaPlayer, "organisation");
    SEAM_ENTRY(HideFightSideWindows, "organisation");
    SEAM_ENTRY(ReopenPkForm, "organisation");
    SEAM_ENTRY(SetReopenPkForm, "organisation");
    SEAM_ENTRY(ShowPkForm, "organisation");
    SEAM_ENTRY(EventFightSlot, "quests");
    SEAM_ENTRY(EventFightMusic, "quests");
    SEAM_ENTRY(DropEventFight, "quests");
    SEAM_ENTRY(EndMiniGame, "mini-games");
    SEAM_ENTRY(CloseStarSky, "star sky");
    SEAM_ENTRY(ExpBoxAutoOff, "services");
    SEAM_ENTRY(HideDeveloperPanels, "gm");
    SEAM_ENTRY(CrossServerMode, "options");
    SEAM_ENTRY(DrawFighterEmotion, "main screen");
    SEAM_ENTRY(DrawMissionStatus, "instance missions");
    SEAM_ENTRY(SpecSoundOn, "options");
    SEAM_ENTRY(DrawFightHpBar, "characters");
    SEAM_ENTRY(CopyArenaPlayer, "organisation");
    SEAM_ENTRY(SiegeInCastle, "organisation");
    SEAM_ENTRY(Bathing, "services");
    SEAM_ENTRY(FigureBusy, "services");
    SEAM_ENTRY(InTrainingScene, "services");
    SEAM_ENTRY(PkSwitchOff, "hud");
    SEAM_ENTRY(BattleRoyaleMap, "organisation");
  }
  {
    const TFightCommandNeighbours& s = FightCommandNeighbours;
    TStructCensus taken(census, "TFightCommandNeighbours", s);
    SEAM_ENTRY(CheckSkillUsable, "skill checks");
    SEAM_ENTRY(HasLearnedSkill, "skill checks");
    SEAM_ENTRY(DefenderSupportClosed, "organisation");
    SEAM_ENTRY(CastleCellHolds, "organisation");
    SEAM_ENTRY(SiegeItemRefusal, "organisation");
    SEAM_ENTRY(SetWhisperTarget, "chat");
    SEAM_ENTRY(ShowStatusPet, "main screen");
    SEAM_ENTRY(HideStatusWindow, "main screen");
    SEAM_ENTRY(HideWorkWindows, "item windows");
    SEAM_ENTRY(SoundPlayed, "tests");
  }
  {
    const TSceneNeighbours& s = SceneNeighbours;
    TStructCensus taken(census, "TSceneNeighbours", s);
    SEAM_ENTRY(DoAction, "actions");
    SEAM_ENTRY(ClearLights, "figure effects");
    SEAM_ENTRY(TeleportEffect, "GPS and teleporter");
    SEAM_ENTRY(StartGpsEffect, "GPS and teleporter");
    SEAM_ENTRY(RefreshSocialLists, "social");
    SEAM_ENTRY(SetEmotionTitle, "social");
    SEAM_ENTRY(RefreshEmotionSettings, "social");
    SEAM_ENTRY(EventHold, "quests");
    SEAM_ENTRY(SetEventHold, "quests");
    SEAM_ENTRY(SetEventDestination, "quests");
    SEAM_ENTRY(EventEnterScene, "quests");
    SEAM_ENTRY(EndRunningEvent, "quests");
    SEAM_ENTRY(SetSceneFlags, "quests");
    SEAM_ENTRY(SetHouseName, "quests");
    SEAM_ENTRY(ClearGroundItems, "item windows");
    SEAM_ENTRY(ResetVehicles, "vehicles");
    SEAM_ENTRY(ClearEffects, "scene effects");
    SEAM_ENTRY(CutSceneRequested, "cut-scenes");
    SEAM_ENTRY(ClearCutSceneRequest, "cut-scenes");
    SEAM_ENTRY(SetMapFrame, "vehicles");
    SEAM_ENTRY(ClearExtraList, "scene effects");
    SEAM_ENTRY(HideSceneWindows, "window groups");
    SEAM_ENTRY(UtensilOwnerId, "housing");
    SEAM_ENTRY(HideFurnitureButton, "housing");
    SEAM_ENTRY(HideRetainedFurniture, "housing");
    SEAM_ENTRY(SetWayMarkVisible, "way mark");
    SEAM_ENTRY(CheckHomeFloor, "housing");
    SEAM_ENTRY(CancelItemTarget, "items");
    SEAM_ENTRY(HomeArrival, "housing");
    SEAM_ENTRY(ClearWayMarkPending, "way mark");
  }
  {
    const TWalkNeighbours& s = WalkNeighbours;
    TStructCensus taken(census, "TWalkNeighbours", s);
    SEAM_ENTRY(ScriptedWalk, "event scripts");
    SEAM_ENTRY(ShowAllEventNpcs, "quests");
    SEAM_ENTRY(BattleRoyaleRunning, "organisation");
    SEAM_ENTRY(EndOrganStates, "organisation");
    SEAM_ENTRY(CancelPendingItemUses, "items");
    SEAM_ENTRY(HomeIndoor, "housing");
    SEAM_ENTRY(HomeFindPath, "housing");
    SEAM_ENTRY(LeaveUtensils, "housing");
    SEAM_ENTRY(WaterEdgeVehicle, "vehicles");
    SEAM_ENTRY(StarSystemRunning, "star sky");
  }
  {
    const TWorldItemFacts& s = WorldItemFacts;
    TStructCensus taken(census, "TWorldItemFacts", s);
    SEAM_ENTRY(EquipSlot, "items");
    SEAM_ENTRY(IconIndex, "items");
    SEAM_ENTRY(Looks, "items");
    SEAM_ENTRY(CostumeKind, "items");
    SEAM_ENTRY(ColumnPicture, "items");
  }
  {
    const TWorldPlayerNeighbours& s = WorldPlayerNeighbours;
    TStructCensus taken(census, "TWorldPlayerNeighbours", s);
    SEAM_ENTRY(AddTalkMsg, "chat");
    SEAM_ENTRY(WhisperPlayerLeft, "chat");
    SEAM_ENTRY(FriendLeft, "social");
    SEAM_ENTRY(OrganMemberLeft, "organisation");
    SEAM_ENTRY(TeamMemberLeft, "social");
    SEAM_ENTRY(SetFriendStatus, "social");
    SEAM_ENTRY(SetRankLevel, "organisation");
    SEAM_ENTRY(EquipFighter, "fight");
    SEAM_ENTRY(EquipPetFighter, "fight");
    SEAM_ENTRY(PlaySceneMusic, "quests");
    SEAM_ENTRY(ChooseRankingList, "organisation");
    SEAM_ENTRY(MiniGameOp, "mini-games");
    SEAM_ENTRY(ServerDate, "items");
  }
  {
    const TRoleNeighbours& s = RoleNeighbours;
    TStructCensus taken(census, "TRoleNeighbours", s);
    SEAM_ENTRY(ShowMessage, "hud");
    SEAM_ENTRY(ClearLoginWait, "shell");
    SEAM_ENTRY(ShowAccountWindow, "shell");
    SEAM_ENTRY(ClearMailStores, "social");
    SEAM_ENTRY(DeleteAutoPlaySettings, "services");
    SEAM_ENTRY(ClearPetStalls, "characters");
    SEAM_ENTRY(ShowFriendPage, "social");
    SEAM_ENTRY(SelectChatChannel, "chat");
    SEAM_ENTRY(StopSoundEffects, "sound");
    SEAM_ENTRY(ServerSwitchRunning, "hud");
  }
  {
    const TRoleRequestSources& s = RoleRequestSources;
    TStructCensus taken(census, "TRoleRequestSources", s);
    SEAM_ENTRY(CreateRequest, "roles");
    SEAM_ENTRY(TypedName, "roles");
    SEAM_ENTRY(DeletePasswords, "roles");
  }
  {
    const TClosingPromptNeighbours& s = ClosingPromptNeighbours;
    TStructCensus taken(census, "TClosingPromptNeighbours", s);
    SEAM_ENTRY(ResetSession, "shell");
    SEAM_ENTRY(CloseMainForm, "shell");
  }
  {
    const TPoseNeighbours& s = PoseNeighbours;
    TStructCensus taken(census, "TPoseNeighbours", s);
    SEAM_ENTRY(HomeCellOf, "housing");
    SEAM_ENTRY(FurnitureAt, "housing");
    SEAM_ENTRY(BattleRoyaleMode, "organisation");
    SEAM_ENTRY(AskRoyaleFight, "organisation");
    SEAM_ENTRY(SetWhisperTarget, "chat");
    SEAM_ENTRY(DblClickCamp, "housing");
    SEAM_ENTRY(StartNpcLight, "figure effects");
    SEAM_ENTRY(RemoveSceneNpc, "quests");
  }
  {
    const TPetNeighbours& s = PetNeighbours;
    TStructCensus taken(census, "TPetNeighbours", s);
    SEAM_ENTRY(RefreshPetViews, "pets and mounts");
    SEAM_ENTRY(RefreshPetMenu, "social");
    SEAM_ENTRY(ShowStatusPet, "main screen");
    SEAM_ENTRY(ForgetPetInWindows, "item windows");
    SEAM_ENTRY(ClearTeamPetEntry, "social");
    SEAM_ENTRY(RefreshSkillWindow, "fight");
    SEAM_ENTRY(ClearSkillHotKeys, "hot keys");
    SEAM_ENTRY(JoinLightState, "left out");
    SEAM_ENTRY(StartJoinLight, "figure effects");
    SEAM_ENTRY(CaptureItemChosen, "fight");
    SEAM_ENTRY(FighterNpc, "fight");
    SEAM_ENTRY(ActingFighterIsPet, "fight");
    SEAM_ENTRY(EndCommandInput, "fight");
    SEAM_ENTRY(ShowSpeakerLine, "hud");
    SEAM_ENTRY(PkListOwner, "organisation");
  }
  {
    const TCommandMenuNeighbours& s = CommandMenuNeighbours;
    TStructCensus taken(census, "TCommandMenuNeighbours", s);
    SEAM_ENTRY(TeamRole, "social");
    SEAM_ENTRY(DoPose, "actions");
    SEAM_ENTRY(ToggleVolumeWindow, "volume window");
    SEAM_ENTRY(ClearTeam, "social");
    SEAM_ENTRY(LeaderId, "social");
  }
  {
    const TTalkBoxNeighbours& s = TalkBoxNeighbours;
    TStructCensus taken(census, "TTalkBoxNeighbours", s);
    SEAM_ENTRY(NpcRecordByte, "world");
    SEAM_ENTRY(NpcPortraitWord, "world");
    SEAM_ENTRY(RoleModelIndex, "world");
    SEAM_ENTRY(NpcVoiceNumber, "world");
    SEAM_ENTRY(NpcVoiceSet, "world");
    SEAM_ENTRY(VoicePackHas, "shell");
    SEAM_ENTRY(PlayVoice, "sound");
    SEAM_ENTRY(StopVoices, "sound");
    SEAM_ENTRY(DrawFigure, "characters");
    SEAM_ENTRY(RoleplayGround, "cut-scenes");
    SEAM_ENTRY(CutSceneActors, "cut-scenes");
    SEAM_ENTRY(MessageSkinFile, "shell");
  }
  {
    const TPictureViewerNeighbours& s = PictureViewerNeighbours;
    TStructCensus taken(census, "TPictureViewerNeighbours", s);
    SEAM_ENTRY(HideMainScreenBars, "window groups");
    SEAM_ENTRY(ViewerClosed, "star sky");
  }
  {
    const TEventNeighbours& s = EventNeighbours;
    TStructCensus taken(census, "TEventNeighbours", s);
    SEAM_ENTRY(TaskMark, "tasks");
    SEAM_ENTRY(SendTaskCheck, "tasks");
    SEAM_ENTRY(ClearCamps, "housing");
    SEAM_ENTRY(HideAskTalk, "hud");
    SEAM_ENTRY(ReloadHouseUtensils, "housing");
    SEAM_ENTRY(StopCenterEffect, "item windows");
    SEAM_ENTRY(StopAmbientSounds, "sound");
    SEAM_ENTRY(StopSoundEffects, "sound");
    SEAM_ENTRY(StopMusic, "sound");
    SEAM_ENTRY(PlaceWayMark, "way mark");
    SEAM_ENTRY(HideWayMark, "way mark");
    SEAM_ENTRY(WarpPlayer, "pets and mounts");
    SEAM_ENTRY(HideMallForms, "trade");
    SEAM_ENTRY(ShowNotice, "hud");
    SEAM_ENTRY(ClickEventNpcBlocked, "window groups");
    SEAM_ENTRY(TopUpShown, "trade");
    SEAM_ENTRY(AddChatLine, "chat");
    SEAM_ENTRY(DoAction, "actions");
    SEAM_ENTRY(ShowRisingWord, "figure effects");
    SEAM_ENTRY(SetWaitMark, "figure effects");
    SEAM_ENTRY(PlayFilm, "cut-scenes");
    SEAM_ENTRY(EndFilm, "cut-scenes");
    SEAM_ENTRY(HideInterForm, "trade");
    SEAM_ENTRY(SetShopMode, "trade");
    SEAM_ENTRY(AddShopItem, "trade");
    SEAM_ENTRY(ShowShopWindow, "trade");
    SEAM_ENTRY(ItemPrice, "trade");
    SEAM_ENTRY(OfferFollowerNpc, "follower offer");
    SEAM_ENTRY(SetMapNpcState, "social");
    SEAM_ENTRY(AskPlayerLevelUp, "services");
    SEAM_ENTRY(AskPetLevelUp, "services");
    SEAM_ENTRY(ShowPetLevelRefusal, "services");
    SEAM_ENTRY(MusicCentreHomeFlag, "music centre");
    SEAM_ENTRY(SetMusicCentreHomeFlag, "music centre");
    SEAM_ENTRY(ChosenTrackFile, "music centre");
    SEAM_ENTRY(ShowCenterEffect, "item windows");
    SEAM_ENTRY(StarMapBusy, "star sky");
    SEAM_ENTRY(HomeOwnerId, "housing");
    SEAM_ENTRY(RestoreTalkPanel, "window groups");
  }
  {
    const TItemNeighbours& s = ItemNeighbours;
    TStructCensus taken(census, "TItemNeighbours", s);
    SEAM_ENTRY(ShowNotice, "hud");
    SEAM_ENTRY(ShowNotice2, "hud");
    SEAM_ENTRY(AddChatLine, "chat");
    SEAM_ENTRY(PlaySound, "items");
    SEAM_ENTRY(AddTreasureLight, "figure effects");
    SEAM_ENTRY(MiniGameOp, "mini-games");
    SEAM_ENTRY(RefreshStallBuyer, "trade");
    SEAM_ENTRY(RefreshRepairWindow, "services");
    SEAM_ENTRY(RefreshPlierWindow, "item windows");
    SEAM_ENTRY(HotKeyBagChanged, "hot keys");
    SEAM_ENTRY(AskYesNo, "hud");
    SEAM_ENTRY(AskTimed, "hud");
    SEAM_ENTRY(ReleaseBankWithdrawal, "services");
    SEAM_ENTRY(ReleaseBankStoring, "services");
    SEAM_ENTRY(ShowItemBankWindow, "services");
    SEAM_ENTRY(AddSpeakerChatLine, "chat");
    SEAM_ENTRY(PetInTrade, "trade");
    SEAM_ENTRY(PetForaging, "pets and mounts");
    SEAM_ENTRY(ShowExpressWindow, "services");
    SEAM_ENTRY(ExpressStopAsked, "services");
    SEAM_ENTRY(ExpressStarted, "services");
    SEAM_ENTRY(ExpressEnded, "services");
  }
  {
    const TItemUseNeighbours& s = ItemUseNeighbours;
    TStructCensus taken(census, "TItemUseNeighbours", s);
    SEAM_ENTRY(OpenGpsForItem, "GPS and teleporter");
    SEAM_ENTRY(UseGpsItem, "GPS and teleporter");
    SEAM_ENTRY(UseChangeBody, "services");
    SEAM_ENTRY(UseRepair, "services");
    SEAM_ENTRY(UseChangeCamp, "services");
    SEAM_ENTRY(UseIndexedCampChange, "services");
    SEAM_ENTRY(UseMagicMap, "vehicles");
    SEAM_ENTRY(UseBodyOff, "services");
    SEAM_ENTRY(UseDye, "services");
    SEAM_ENTRY(StartForage, "pets and mounts");
    SEAM_ENTRY(UseCareerCloak, "items");
    SEAM_ENTRY(OpenCapsule, "item windows");
    SEAM_ENTRY(OpenFurnitureCapsule, "item windows");
    SEAM_ENTRY(OpenPlier, "item windows");
    SEAM_ENTRY(UsePetCareer, "pets and mounts");
    SEAM_ENTRY(HotSpringPackActive, "figure effects");
    SEAM_ENTRY(FireworksRunning, "figure effects");
    SEAM_ENTRY(OpenTentItemId, "housing");
    SEAM_ENTRY(ExperienceAtLimit, "services");
    SEAM_ENTRY(CheckTradeSafetyLock, "shared checks");
    SEAM_ENTRY(GroundCount, "item windows");
    SEAM_ENTRY(ReleaseExpressSlot, "trade");
    SEAM_ENTRY(SetBankMoving, "services");
    SEAM_ENTRY(AskQuestion, "hud");
  }
  {
    const TItemRuleNeighbours& s = ItemRuleNeighbours;
    TStructCensus taken(census, "TItemRuleNeighbours", s);
    SEAM_ENTRY(ClearBankPending, "services");
    SEAM_ENTRY(CapsuleMachineFreeCell, "housing");
    SEAM_ENTRY(CapsuleMachineSelling, "housing");
    SEAM_ENTRY(CapsuleMachinePut, "housing");
    SEAM_ENTRY(BookCaseStore, "housing");
    SEAM_ENTRY(BookDeskStore, "housing");
    SEAM_ENTRY(CupboardFull, "housing");
    SEAM_ENTRY(CupboardStore, "housing");
    SEAM_ENTRY(CarCaseFreeSlot, "vehicles");
    SEAM_ENTRY(CarCasePut, "vehicles");
    SEAM_ENTRY(ItemCapsuleTake, "item windows");
    SEAM_ENTRY(FurnitureCapsuleTake, "item windows");
    SEAM_ENTRY(CarParkFull, "vehicles");
    SEAM_ENTRY(CarParkPark, "vehicles");
    SEAM_ENTRY(VehicleRepairTake, "vehicles");
    SEAM_ENTRY(StallCaseTake, "housing");
    SEAM_ENTRY(PackingTake, "item windows");
    SEAM_ENTRY(MagicBoxTake, "item windows");
    SEAM_ENTRY(ReinforceTake, "item windows");
    SEAM_ENTRY(HighMagicBoxTake, "item windows");
    SEAM_ENTRY(IceBoxStore, "housing");
    SEAM_ENTRY(PledgeBoxStore, "housing");
    SEAM_ENTRY(StoreTankStore, "vehicles");
    SEAM_ENTRY(SewingKitStore, "item windows");
    SEAM_ENTRY(WarehouseOutOfRoom, "housing");
    SEAM_ENTRY(ExtraBagTakeOutOnly, "trade");
    SEAM_ENTRY(PicnicStore, "housing");
    SEAM_ENTRY(ExpBoxStore, "housing");
    SEAM_ENTRY(HotKeySlotOf, "hot keys");
    SEAM_ENTRY(HotKeyPutItem, "hot keys");
    SEAM_ENTRY(AutoPlayKeyOf, "services");
    SEAM_ENTRY(AutoPlaySetItem, "services");
    SEAM_ENTRY(AutoPlayUnitOf, "services");
    SEAM_ENTRY(AutoPlaySetUseItem, "services");
    SEAM_ENTRY(IsRepairTarget, "services");
    SEAM_ENTRY(RepairTake, "services");
    SEAM_ENTRY(IsMaterialQueryTarget, "services");
    SEAM_ENTRY(MaterialQueryTake, "services");
    SEAM_ENTRY(IsStoreTankWindow, "services");
    SEAM_ENTRY(IsStoneTarget, "services");
    SEAM_ENTRY(StoneTake, "services");
    SEAM_ENTRY(IsStoneCrystalTarget, "services");
    SEAM_ENTRY(StoneSetCrystal, "services");
    SEAM_ENTRY(IsPlierTarget, "item windows");
    SEAM_ENTRY(PlierTake, "item windows");
    SEAM_ENTRY(IsForageTarget, "pets and mounts");
    SEAM_ENTRY(ForageTake, "pets and mounts");
    SEAM_ENTRY(VendingWindowTop, "housing");
    SEAM_ENTRY(VendingRowsFull, "housing");
    SEAM_ENTRY(OpenHouseStallEntry, "housing");
    SEAM_ENTRY(HomeFloorDrop, "housing");
    SEAM_ENTRY(ClearHomeHighlights, "housing");
    SEAM_ENTRY(InHomeScene, "housing");
    SEAM_ENTRY(InOwnHome, "housing");
    SEAM_ENTRY(Riding, "vehicles");
    SEAM_ENTRY(RiddenItemId, "vehicles");
    SEAM_ENTRY(InTeam, "social");
    SEAM_ENTRY(Fishing, "gathering");
    SEAM_ENTRY(Stalling, "trade");
    SEAM_ENTRY(AutoGathering, "gathering");
    SEAM_ENTRY(EventRunning, "event windows");
    SEAM_ENTRY(RestrictedScene, "organisation");
    SEAM_ENTRY(FightKind, "fight");
    SEAM_ENTRY(AutoFightControlled, "fight");
    SEAM_ENTRY(SiegeOnlooker, "organisation");
    SEAM_ENTRY(PlayerFighterInState2, "fight");
    SEAM_ENTRY(LeaderFallen, "fight");
    SEAM_ENTRY(ActingFighterCommanded, "fight");
    SEAM_ENTRY(FinishFighterInput, "fight");
    SEAM_ENTRY(AskVictoryMedal, "fight");
    SEAM_ENTRY(Married, "social");
    SEAM_ENTRY(ExpDoubling, "figure effects");
    SEAM_ENTRY(SubstitutionBusy, "services");
    SEAM_ENTRY(PetRideByte, "social");
    SEAM_ENTRY(TakeTentBack, "housing");
    SEAM_ENTRY(OpenRefill, "item windows");
    SEAM_ENTRY(UseVehicleItem, "vehicles");
    SEAM_ENTRY(CellAttribute, "item windows");
    SEAM_ENTRY(MakingItem, "housing");
    SEAM_ENTRY(WaterWithin, "vehicles");
    SEAM_ENTRY(VehiclesInScene, "vehicles");
    SEAM_ENTRY(VehiclePlaced, "vehicles");
    SEAM_ENTRY(VehicleForbiddenHere, "vehicles");
    SEAM_ENTRY(FurniturePlaceFree, "housing");
    SEAM_ENTRY(PlaceVehicle, "vehicles");
    SEAM_ENTRY(StartFishing, "gathering");
    SEAM_ENTRY(StartAutoPlay, "services");
    SEAM_ENTRY(OpenItemWindow, "item windows");
    SEAM_ENTRY(AskChoice, "item windows");
    SEAM_ENTRY(SkillsLostAtStats, "fight");
  }
  {
    const TItemWindowNeighbours& s = ItemWindowNeighbours;
    TStructCensus taken(census, "TItemWindowNeighbours", s);
    SEAM_ENTRY(FightUseItem, "fight");
    SEAM_ENTRY(HotKeyHoldItem, "hot keys");
    SEAM_ENTRY(StopFishingWith, "gathering");
    SEAM_ENTRY(StopAutoPlayWith, "services");
    SEAM_ENTRY(StopMagnet, "social");
    SEAM_ENTRY(CrossServerLine, "options");
    SEAM_ENTRY(LoadCompoundSettings, "hud");
    SEAM_ENTRY(SaveCompoundSettings, "hud");
  }
  {
    const TMakeThingNeighbours& s = MakeThingNeighbours;
    TStructCensus taken(census, "TMakeThingNeighbours", s);
    SEAM_ENTRY(HomePiece, "housing");
    SEAM_ENTRY(HomePieceCount, "housing");
    SEAM_ENTRY(StorageFilled, "housing");
    SEAM_ENTRY(FirstStorageSlotsFilled, "housing");
    SEAM_ENTRY(HasBlockingTop, "housing");
    SEAM_ENTRY(ItemNear, "housing");
    SEAM_ENTRY(UtensilInUse, "housing");
    SEAM_ENTRY(UtensilFurnitureSlot, "housing");
    SEAM_ENTRY(MakingSlot, "housing");
    SEAM_ENTRY(FreeMakingSlot, "housing");
    SEAM_ENTRY(AskContinueMaking, "housing");
    SEAM_ENTRY(AbandonQuestionOpen, "housing");
    SEAM_ENTRY(MaterialStore, "housing");
    SEAM_ENTRY(TimedEffectBits, "housing");
    SEAM_ENTRY(Bathing, "housing");
    SEAM_ENTRY(MakingBusy, "housing");
    SEAM_ENTRY(MakerId, "housing");
    SEAM_ENTRY(SetPartnerRecipe, "housing");
    SEAM_ENTRY(ShowPartnerMaking, "housing");
  }
  {
    const TThrowThingNeighbours& s = ThrowThingNeighbours;
    TStructCensus taken(census, "TThrowThingNeighbours", s);
    SEAM_ENTRY(CharacterPage, "item windows");
    SEAM_ENTRY(WarehouseSlot, "item windows");
    SEAM_ENTRY(ExtraBagSlot, "trade");
    SEAM_ENTRY(WarehouseTakeOut, "item windows");
    SEAM_ENTRY(WarehouseStore, "item windows");
    SEAM_ENTRY(WarehouseMove, "item windows");
    SEAM_ENTRY(ExtraBagTakeOut, "trade");
    SEAM_ENTRY(ExtraBagStore, "trade");
    SEAM_ENTRY(ExtraBagMove, "trade");
    SEAM_ENTRY(StoreShown, "trade");
    SEAM_ENTRY(StorePurchase, "trade");
    SEAM_ENTRY(StallShown, "trade");
    SEAM_ENTRY(StallSelectedCount, "trade");
    SEAM_ENTRY(StallPurchase, "trade");
    SEAM_ENTRY(PointsShopShown, "trade");
    SEAM_ENTRY(PointsShopPurchase, "trade");
    SEAM_ENTRY(RecycleSource, "housing");
    SEAM_ENTRY(RememberRecycleCount, "housing");
    SEAM_ENTRY(ConfirmRecycle, "housing");
    SEAM_ENTRY(CancelRecycle, "housing");
  }
  {
    const TMoneyNeighbours& s = MoneyNeighbours;
    TStructCensus taken(census, "TMoneyNeighbours", s);
    SEAM_ENTRY(MoneyAccountShown, "trade");
    SEAM_ENTRY(InterFormShown, "trade");
    SEAM_ENTRY(RefreshMoneyAccount, "trade");
  }
  {
    const TWornEquipNeighbours& s = WornEquipNeighbours;
    TStructCensus taken(census, "TWornEquipNeighbours", s);
    SEAM_ENTRY(EquipItem, "items");
    SEAM_ENTRY(BlankEquipCell, "item windows");
    SEAM_ENTRY(RefreshEquipCell, "item windows");
    SEAM_ENTRY(EquipWindowShown, "item windows");
    SEAM_ENTRY(MirrorToFighter, "fight");
    SEAM_ENTRY(EmotionEquipChanged, "social");
    SEAM_ENTRY(ClearSkillHotKeys, "hot keys");
  }
  {
    const TEquipNeighbours& s = EquipNeighbours;
    TStructCensus taken(census, "TEquipNeighbours", s);
    SEAM_ENTRY(BrowsedPage, "item windows");
    SEAM_ENTRY(ControlledPage, "item windows");
    SEAM_ENTRY(ShownPetState, "item windows");
    SEAM_ENTRY(TakeFighterCommand, "fight");
    SEAM_ENTRY(NoteBrokenEquipment, "fight");
    SEAM_ENTRY(SetShownPet, "main screen");
    SEAM_ENTRY(RefreshPartnerSkillTree, "services");
    SEAM_ENTRY(DropWindowCheckRefuses, "main screen");
    SEAM_ENTRY(GroundItemCount, "item windows");
    SEAM_ENTRY(InHomeScene, "housing");
    SEAM_ENTRY(PetOnSale, "trade");
    SEAM_ENTRY(OnlineTimeDone, "services");
    SEAM_ENTRY(SelectChatChannel, "chat");
    SEAM_ENTRY(DrawLevelDigits, "status bar");
    SEAM_ENTRY(DrawCareerIcon, "status bar");
    SEAM_ENTRY(DrawRebirthMark, "status bar");
    SEAM_ENTRY(UseHeldOnSelf, "hot keys");
    SEAM_ENTRY(UseHeldOnPet, "hot keys");
  }
  {
    const TMusicCenterNeighbours& s = MusicCenterNeighbours;
    TStructCensus taken(census, "TMusicCenterNeighbours", s);
    SEAM_ENTRY(HouseTrack, "music centre");
    SEAM_ENTRY(SetHouseTrack, "music centre");
    SEAM_ENTRY(InsideHome, "music centre");
  }
  {
    const TMp3PlayerNeighbours& s = Mp3PlayerNeighbours;
    TStructCensus taken(census, "TMp3PlayerNeighbours", s);
    SEAM_ENTRY(DragItemMark, "item windows");
  }
  {
    const TChatNeighbours& s = ChatNeighbours;
    TStructCensus taken(census, "TChatNeighbours", s);
    SEAM_ENTRY(IsBlockedPlayer, "social");
    SEAM_ENTRY(IsBlacklisted, "social");
    SEAM_ENTRY(FriendsLoaded, "social");
    SEAM_ENTRY(FriendById, "social");
    SEAM_ENTRY(FriendByName, "social");
    SEAM_ENTRY(OrgMemberById, "social");
    SEAM_ENTRY(OrgMemberByName, "social");
    SEAM_ENTRY(Spouse, "social");
    SEAM_ENTRY(ShowCopyPopup, "social");
    SEAM_ENTRY(HideCopyPopup, "social");
    SEAM_ENTRY(CopyPopupShown, "social");
    SEAM_ENTRY(ShowMailBox, "social");
    SEAM_ENTRY(TypeIntoMailMemo, "social");
    SEAM_ENTRY(MailMemoFocused, "social");
    SEAM_ENTRY(SetBlackListName, "social");
    SEAM_ENTRY(ContractWindowOpen, "services");
    SEAM_ENTRY(SetContractName, "services");
    SEAM_ENTRY(ShowAutoPlay, "services");
    SEAM_ENTRY(AutoPlaySecond, "services");
    SEAM_ENTRY(HasOrganisation, "organisation");
    SEAM_ENTRY(HasAlliance, "organisation");
    SEAM_ENTRY(HomeTransceiver, "housing");
    SEAM_ENTRY(GmEarphone, "gm");
    SEAM_ENTRY(ShowRisingWord, "figure effects");
    SEAM_ENTRY(FightCounters, "organisation");
    SEAM_ENTRY(Muted, "social");
    SEAM_ENTRY(QuickPhrase, "social");
  }
  {
    const THudNeighbours& s = HudNeighbours;
    TStructCensus taken(census, "THudNeighbours", s);
    SEAM_ENTRY(TradeLockLoaded, "trade safety lock");
    SEAM_ENTRY(BattleRoyaleScene, "organisation");
    SEAM_ENTRY(SiegeArea, "organisation");
    SEAM_ENTRY(BlockingWindowShown, "services");
    SEAM_ENTRY(SetObjectSign, "quests");
    SEAM_ENTRY(FriendCount, "social");
    SEAM_ENTRY(MallListReceived, "trade");
    SEAM_ENTRY(ToggleMall, "trade");
    SEAM_ENTRY(RequestMallList, "trade");
    SEAM_ENTRY(OnHomeSpecialFloor, "housing");
    SEAM_ENTRY(LotteryWindowShown, "instance missions");
    SEAM_ENTRY(LotteryCount, "instance missions");
    SEAM_ENTRY(ToggleActivityList, "instance missions");
    SEAM_ENTRY(ShowLottery, "instance missions");
    SEAM_ENTRY(WindowSlotRecord, "trade");
    SEAM_ENTRY(IsStallPreviewIcon, "housing");
    SEAM_ENTRY(ShowItemCompare, "services");
    SEAM_ENTRY(HideItemCompare, "services");
    SEAM_ENTRY(Item34649Count, "services");
    SEAM_ENTRY(RefillStore, "services");
  }
  {
    const TPetMessageNeighbours& s = PetMessageNeighbours;
    TStructCensus taken(census, "TPetMessageNeighbours", s);
    SEAM_ENTRY(ShowNotice, "hud");
    SEAM_ENTRY(ShowMidNotice, "hud");
    SEAM_ENTRY(AddChatLine, "chat");
    SEAM_ENTRY(RefreshBedWindow, "housing");
    SEAM_ENTRY(RefreshPotentialWindows, "services");
    SEAM_ENTRY(ClearKeeperMark, "trade");
    SEAM_ENTRY(MaidFlag, "trade");
    SEAM_ENTRY(EndNpcEvent, "event windows");
    SEAM_ENTRY(PetInStall, "trade");
    SEAM_ENTRY(PetMakingItems, "housing");
    SEAM_ENTRY(PetFighterEquipLight, "fight");
    SEAM_ENTRY(TeamPanelExists, "social");
    SEAM_ENTRY(TeamPanelPlace, "social");
    SEAM_ENTRY(AssignTeamPetState, "social");
    SEAM_ENTRY(TrainingAtHome, "housing");
    SEAM_ENTRY(ItemInUseSlot, "items");
    SEAM_ENTRY(ItemUntradeable, "items");
    SEAM_ENTRY(MakePetPanel, "pets and mounts");
  }
  {
    const TGroundNeighbours& s = GroundNeighbours;
    TStructCensus taken(census, "TGroundNeighbours", s);
    SEAM_ENTRY(EventFigurePoint, "event scripts");
    SEAM_ENTRY(TradeLocked, "trade");
    SEAM_ENTRY(ShowOwnStall, "trade");
    SEAM_ENTRY(StallSignsHidden, "social");
  }
  {
    const TPlayerStateNeighbours& s = PlayerStateNeighbours;
    TStructCensus taken(census, "TPlayerStateNeighbours", s);
    SEAM_ENTRY(ItemName, "player state");
    SEAM_ENTRY(ShowSecondNotice, "player state");
    SEAM_ENTRY(AskTimed, "player state");
  }
  {
    const TTradeLockNeighbours& s = TradeLockNeighbours;
    TStructCensus taken(census, "TTradeLockNeighbours", s);
    SEAM_ENTRY(RefreshMallPages, "trade");
  }
  {
    const TActivityNeighbours& s = ActivityNeighbours;
    TStructCensus taken(census, "TActivityNeighbours", s);
    SEAM_ENTRY(CooperateRewardPending, "organisation");
    SEAM_ENTRY(ShowCooperateChest, "organisation");
    SEAM_ENTRY(ShowCooperateFight, "organisation");
  }
  {
    const TFigureDataNeighbours& s = FigureDataNeighbours;
    TStructCensus taken(census, "TFigureDataNeighbours", s);
    SEAM_ENTRY(PlayCutScene, "cut-scenes");
    SEAM_ENTRY(StarShowRunning, "star sky");
    SEAM_ENTRY(FightSideAttr, "fight");
    SEAM_ENTRY(PlayerLevelChanged, "social");
    SEAM_ENTRY(IsBookItem, "items");
    SEAM_ENTRY(BooksChanged, "housing");
    SEAM_ENTRY(SetUtensilStallPrice, "items");
    SEAM_ENTRY(ClearUtensilStallMarks, "items");
    SEAM_ENTRY(UtensilStallOpened, "trade");
    SEAM_ENTRY(UtensilStallEmptied, "trade");
    SEAM_ENTRY(UtensilBuyWindowSeller, "trade");
    SEAM_ENTRY(CloseUtensilBuyWindow, "trade");
    SEAM_ENTRY(SetRecipeProduct, "items");
    SEAM_ENTRY(HomeFurnitureItem, "housing");
    SEAM_ENTRY(InOwnHome, "housing");
    SEAM_ENTRY(ToolKind, "items");
    SEAM_ENTRY(WorkbenchBit, "items");
    SEAM_ENTRY(MaidLookCode, "items");
    SEAM_ENTRY(OwnLookChanged, "item windows");
    SEAM_ENTRY(AutoPlaySettings, "services");
    SEAM_ENTRY(ChannelName, "options");
    SEAM_ENTRY(MakingRecord, "housing");
    SEAM_ENTRY(RecipeMinutes, "player state");
  }
  {
    const TFigureMessageNeighbours& s = FigureMessageNeighbours;
    TStructCensus taken(census, "TFigureMessageNeighbours", s);
    SEAM_ENTRY(SetItemStallPrice, "items");
    SEAM_ENTRY(ClearItemStallMarks, "items");
    SEAM_ENTRY(ItemStallOpened, "trade");
    SEAM_ENTRY(ItemStallPricesUnlocked, "trade");
    SEAM_ENTRY(PetStallOpened, "trade");
    SEAM_ENTRY(RefreshPetStallWindow, "trade");
    SEAM_ENTRY(ItemBuyWindowSeller, "trade");
    SEAM_ENTRY(CloseItemBuyWindow, "trade");
    SEAM_ENTRY(PetBuyWindowSeller, "trade");
    SEAM_ENTRY(ClosePetBuyWindow, "trade");
    SEAM_ENTRY(CareerChanged, "social");
    SEAM_ENTRY(LookNumberChanged, "social");
    SEAM_ENTRY(ArmyDutyExp, "organisation");
    SEAM_ENTRY(ShowCareerWindow, "services");
    SEAM_ENTRY(ShowBeforeCareerWindow, "services");
    SEAM_ENTRY(DropItemTarget, "items");
    SEAM_ENTRY(OrganIndexOf, "organisation");
    SEAM_ENTRY(ShowStatusLevel, "item windows");
    SEAM_ENTRY(FoldStoredItemIds, "items");
    SEAM_ENTRY(SendRiddenPetBack, "pets and mounts");
  }
  {
    const TDupMisNeighbours& s = DupMisNeighbours;
    TStructCensus taken(census, "TDupMisNeighbours", s);
    SEAM_ENTRY(ShowTeamPage, "social");
    SEAM_ENTRY(ShowOrgPage, "social");
  }
  {
    const THotKeyNeighbours& s = HotKeyNeighbours;
    TStructCensus taken(census, "THotKeyNeighbours", s);
    SEAM_ENTRY(MiniGameHoldsKeys, "mini-games");
    SEAM_ENTRY(OpenFoodBox, "services");
  }
  {
    const TMiniPetNeighbours& s = MiniPetNeighbours;
    TStructCensus taken(census, "TMiniPetNeighbours", s);
    SEAM_ENTRY(StoredPet, "pets and mounts");
  }
  {
    const TSkillFormNeighbours& s = SkillFormNeighbours;
    TStructCensus taken(census, "TSkillFormNeighbours", s);
    SEAM_ENTRY(DropOnHotKey, "hot keys");
    SEAM_ENTRY(DropOnAutoPlayKey, "services");
  }
  {
    const TStatusWindowNeighbours& s = StatusWindowNeighbours;
    TStructCensus taken(census, "TStatusWindowNeighbours", s);
    SEAM_ENTRY(UseHeldOnSelf, "hot keys");
    SEAM_ENTRY(UseHeldOnPet, "hot keys");
    SEAM_ENTRY(ToggleDutyWindow, "organisation");
    SEAM_ENTRY(HasPartner, "social");
    SEAM_ENTRY(TogglePartnerWindow, "social");
    SEAM_ENTRY(HidePartnerWindow, "social");
    SEAM_ENTRY(ClearAttention, "status bar");
  }
  {
    const TStarSystemNeighbours& s = StarSystemNeighbours;
    TStructCensus taken(census, "TStarSystemNeighbours", s);
    SEAM_ENTRY(MaidBusy, "housing");
    SEAM_ENTRY(ToggleMonsterBook, "services");
  }
  {
    const TFNpcTeamMenuNeighbours& s = FNpcTeamMenuNeighbours;
    TStructCensus taken(census, "TFNpcTeamMenuNeighbours", s);
    SEAM_ENTRY(CheckNotSignedUp, "organisation");
  }
  return census;
}

#undef SEAM_ENTRY
#undef SEAM_PLAIN
