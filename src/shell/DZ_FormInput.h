#pragma once
// What the main form's input routing reads of the world and hands to it. The windows get
// every event first (through the input router); the world acts only on what no window took.
// Almost everything the world does belongs to subsystems built above the shell: each entry
// here is filled in by its owner, and an empty entry answers "not there" (false, 0, none)
// or does nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/FightState.h"
#include "support/registry.h"
#include "support/seam.h"
#include "ui/se_UI.h"

class THuman;

// The local player as the routing reads it; all clear while there is no player.
struct TPlayerInputState {
  bool Present = false;
  int32_t PosX = 0;  // map pixels
  int32_t PosY = 0;
  int32_t TargetX = 0;  // where it walks to
  int32_t TargetY = 0;
  uint8_t FightState = 0;  // TInFight's values
  bool Riding = false;
  bool InVehicle = false;  // vehicle state 2
  bool Passenger = false;  // vehicle seat 2
  uint8_t WalkCellAttr = 0;
  bool EventBusy = false;
  bool EventHold = false;     // the event hold flag: no walking after the mouse
  bool DialogueBusy = false;  // the dialogue-busy flag
  bool KeepsStall = false;    // an item, pet or utensil stall
  bool ActionLocked = false;  // one of the three action-lock flags
  bool WalkLock1 = false;
  bool WalkLock2 = false;
  bool UtensilAction = false;  // one of the three utensil-action flags
  // The human manager: a pick is held, and its object kind.
  bool PickHeld = false;
  uint8_t PickKind = 0;
  // The human manager's walk block: walking is allowed while it is clear.
  bool WalkBlocked = false;
};

struct TFormInputHooks {
  using Flag = TSeam<bool()>;
  using Point = TSeam<void(int32_t X, int32_t Y)>;
  using PointTaken = TSeam<bool(int32_t X, int32_t Y)>;
  using Mouse = TSeam<void(int Button, TShiftState Shift, int32_t X, int32_t Y)>;

  TSeam<TPlayerInputState()> PlayerState;

  // Guards of every handler.
  Flag StarSky;      // the star-sky view is active
  Flag QuizVisible;  // the quiz event window exists and is shown
  // The item mall, the mall cart or the robot-maid menu is open: each listens, any yes holds
  // the world still.
  TListeners<bool()> MallOrMaidOpen;
  Flag BlockingWindowOpen;

  // Mouse move: the command menu's move (in the game); the home's furniture pick and the
  // way-mark sign (in a home on an indoor floor) each listen, the pick first: a drop names
  // the cell the mouse was let go over.
  Point CommandMenuMove;
  TListeners<void(int32_t X, int32_t Y)> HomeMouseMove;
  Mouse MiniGameMouseMove;

  // Mouse press, in the order it asks them.
  // Clears the chat window's name-click flag and, in the game, sets it when a speaker is
  // under the mouse (making it the whisper target); true when it is set.
  PointTaken ChatNameClick;
  Point EmotePickerClick;  // a left press in the game
  // Ends a pending skill target (no battle field, the skill window waits for a target).
  TSeam<void()> EndSkillTarget;
  TSeam<void()> LeaveVehicle;
  // A right press on the player's own tent: true when it took the press.
  PointTaken TentRightPress;
  // A right press while a utensil or making station holds the player: true when it was one
  // of the turning cases (the player may have turned to the point).
  PointTaken UtensilRightPress;
  Point WaymarkClick;  // in a home on an indoor floor
  // The object under the mouse is selected and reacts (THumManage.ClickSelected).
  TSeam<void()> ClickSelected;
  Point RightClickVehicle;
  Point UseItemOfPendingKind;  // cursor kind 20
  Flag PlayerInfoVisible;
  Point FieldLeftClick;  // the battle field
  // A right press in a fight: cancels the command and shows the command buttons when a
  // battle field exists.
  TSeam<void()> FieldRightClick;
  Mouse MiniGameMouseDown;
  Flag EventRuns;
  Point ClickEventNpc;
  Flag EventDialogueOrTeamMenu;
  // In a home on an indoor floor with a pillar pending: true when it placed (took) it.
  PointTaken PillarPlaceClick;
  // A making slot of the player is active while it is not making: asks whether to pause
  // (unless the utensil manager has pending entries); true when the press stops here.
  Flag MakingPauseQuestion;
  Point WalkToMouse;  // TPlayer.WalkToMouse
  Flag BuyVenderVisible;
  Flag RefillVisible;
  Point ClickZone;  // event zones under the point

  // Mouse release.
  TSeam<void()> MallEndDrag;  // the item mall's drag ends (when shown and dragging)
  Point QuizMouseUp;
  // The event manager's swallow-release flag: true (and cleared) when it was set.
  Flag TakeSwallowRelease;
  // A right release: the picnic box's pending source slot (cleared); true when the skill
  // window waited for a target (its pending values cleared; the release ends there).
  TSeam<void()> PicnicRightRelease;
  Flag SkillTargetRightRelease;
  // Under star-sky in its viewing mode: true when it took the release.
  TSeam<bool(int Button)> StarSkyRelease;
  Mouse MiniGameMouseUp;
  TSeam<void()> FriendsShortcutDrop;
  TSeam<void()> TradeRebuild;
  // The login screens' web link released: shows the web browser form.
  TSeam<void()> ShowBrowserForm;

  // Clicks.
  TSeam<void()> MiniGameClick;
  TSeam<void()> MiniGameDblClick;
  Point DblClickScene;
  Point FieldDblClick;

  // Keys.
  TSeam<void()> ClearChatLines;
  TSeam<void(uint16_t Key, TShiftState Shift)> MiniGameKey;
  TSeam<void()> DeveloperCutScene;           // Ctrl+F8
  TSeam<void(int Phrase)> QuickPhrase;       // Ctrl+1..5
  TSeam<void(int Shortcut)> ActionShortcut;  // Alt+1..8
  TSeam<void()> Screenshot;                  // Alt+P, with its side file
  Flag AreaAnswerVisible;
  Flag QuitQuestionShown;  // the quit question pending and its box shown
  Flag PianoVisible;
  TSeam<void(uint16_t Key)> PianoKeyDown;
  TSeam<void(uint16_t Key)> PianoKeyUp;
  TSeam<void()> PianoFocus;
  // Window shortcuts: the friends window's key handler (true when it took the key); the
  // hot-key bar's cell 1..8.
  TSeam<bool(uint16_t Key, TShiftState Shift)> FriendsKey;
  TSeam<void(int Cell)> UseHotKey;
  TSeam<void()> ToggleFriends;     // Ctrl+E
  TSeam<void()> ToggleMoneyMenu;   // Ctrl+G
  TSeam<void()> ToggleCharacter;   // Ctrl+I
  Flag HasTaskRecord;              // a bag item of the task-record kind
  TSeam<void()> ToggleTaskWindow;  // Ctrl+M
  TSeam<void()> ToggleSkill;       // Ctrl+S
  TSeam<void()> ToggleTeam;        // Ctrl+T
  // A typed character with no edit box focused: the mail, chat or notice window takes the
  // focus.
  TSeam<void()> FocusForTyping;

  // Keyboard walking: the player's scene kind, the making question (true: the player stays
  // where it is) and the step (TPlayer.KeyboardWalk towards the map point).
  TSeam<uint8_t()> SceneKind;
  Flag KeyboardMakingQuestion;
  Point KeyboardWalk;

  // Held-mouse walking: a household item is being made in a home scene.
  Flag HomeMaking;

  // The nearby figures: every scene and event figure within `Radius` map pixels of the
  // player, and a figure's mark (picture "Diamond", mark 1 or 2).
  TSeam<std::vector<THuman*>(int32_t Radius)> NearFigures;
  TSeam<void(THuman* Figure, uint8_t Mark)> MarkFigure;
};

// What the close question and the destruction reach of other subsystems.
struct TFormCloseHooks {
  // The closing prompt window exists (the loader made it): only then is the close asked.
  TSeam<bool()> ClosingPromptExists;
  // Leaving the game, in the order the close question runs them around the leave request.
  TSeam<void()> ClearFishing;  // the fishing flag and its two values
  TSeam<void()> HideQuitBox;
  TSeam<void()> AbortExpress;
  TSeam<void()> ClearAutoGather;
  TSeam<void()> ClearServerSwitch;  // the options window's pending server switch
  // The destruction: the chat window's settings saved (in the game); the player's fishing
  // and auto-gathering state cleared.
  TSeam<void()> SaveChatSettings;
  TSeam<void()> ClearPlayerActivities;
  // Each named step of the destruction as it runs (tests).
  TSeam<void(std::string_view Step)> DestroyTrace;
};
