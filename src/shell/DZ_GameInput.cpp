/*
 * Routes mouse, wheel and keyboard events from the display to the windows, a running mini game or
 * the world. The adapter methods at the end hand an event to Form1 only once it is ready; the
 * form's handlers then run chains of early returns, so the order of the tests decides who gets the
 * event. Much of the game is reached through InputHooks, and the player's condition is read as one
 * snapshot where a handler needs it. KeyConsumed ties a key press to the character that follows
 * it, and PressTime and HeldWalk tie a world press to held walking.
 */
#include "shell/DZ_GameInput.h"

#include "net/DZ_Connect.h"
#include "platform/keyboard.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FormServices.h"
#include "shell/DZ_Game.h"
#include "shell/FightState.h"
#include "shell/MiniGameNeighbours.h"
#include "support/big5_literal.h"
#include "support/elapsed_time.h"
#include "support/guarded.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/jo_Cursor.h"
#include "ui/se_Editor.h"
#include "ui/se_Memo.h"
#include "ui/se_UI.h"

// Set by HeldMouseWalk after a long enough hold and cleared by the next press that gets to the end
// of DXDraw1MouseDown.
uint8_t HeldWalk = 0;

namespace {

// Windows virtual-key codes. Letters and digits have the codes of their upper-case ASCII
// characters, so the handlers compare Key with 'Q' or '1' directly, whatever the Shift state.
constexpr uint16_t VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
                   VK_DOWN = 0x28, VK_DELETE = 0x2E, VK_F1 = 0x70, VK_F8 = 0x77, VK_F9 = 0x78,
                   VK_F10 = 0x79;

constexpr std::string_view kTextNoVehicleLeave = "此地無法取消交通工具"_b5;
constexpr std::string_view kTextNoTaskRecord = "你沒有任務事件記錄，無法執行這個動作"_b5;

constexpr uint32_t kNoticeMs = 2000;
constexpr uint32_t kTaskNoticeMs = 1200;
// Shared by KeyboardWalk and HeldMouseWalk as the shortest time between two steps of a held key or
// button.
constexpr uint32_t kWalkStepMs = 400;
constexpr uint32_t kFollowMouseMs = 1000;
constexpr int32_t kKeyStep = 80;
constexpr int32_t kNearRadius = 200;

// The modifiers of a shift set, without the mouse buttons.
constexpr TShiftState kModifiers = ssShift | ssAlt | ssCtrl;

// Compares the whole modifier set, not just one bit: Ctrl+Shift+1 does not pass as Ctrl+1, while a
// mouse button held during the key press makes no difference.
bool Exactly(TShiftState Shift, TShiftState Modifiers) {
  return (Shift & kModifiers) == Modifiers;
}

bool InGame() {
  return FCtrl != nullptr && FCtrl->InGame == 1;
}

// The game's shortcuts: in the game, and not once the closing prompt stands over it (the
// connection is gone; a window opened then would cover the way back).
bool ShortcutsOpen() {
  return InGame() && FCtrl->ClosingShown != 1;
}

// Modes 1, 3 and 4 lock the player's input; any other mode, or no FCtrl yet, leaves it open.
bool CutSceneLock() {
  if (FCtrl == nullptr) return false;
  const uint8_t mode = FCtrl->MovieMode;
  return mode == 1 || mode == 3 || mode == 4;
}

// Whether the focused widget keeps typed characters.
bool FocusIsTextEntry() {
  // With no router or no focus the pointer is null, and a dynamic_cast of null is null, so the
  // answer is false.
  const TSe_GrBasic* focus = InputDevice ? InputDevice->FFocusedObject.get() : nullptr;
  return dynamic_cast<const TSe_Editor*>(focus) != nullptr ||
         dynamic_cast<const TSe_Memo*>(focus) != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The main form's handlers

namespace {

// Built once at the start of a handler. The player state and mini game number are copies, so later
// tests in the same handler agree with each other even after a hook has changed the game; code
// that needs the new state must ask PlayerState again, as HeldMouseWalk does. StarSky and Quiz are
// asked afresh at each call.
struct TRouting {
  const TFormInputHooks& hooks;
  TPlayerInputState player;
  int miniGame;

  explicit TRouting(const TFormInputHooks& h)
      : hooks(h),
        player(h.PlayerState ? h.PlayerState() : TPlayerInputState{}),
        miniGame(RunningMiniGame()) {}

  bool StarSky() const { return Ask(hooks.StarSky, false); }
  bool Quiz() const { return Ask(hooks.QuizVisible, false); }
};

}  // namespace

void TForm1::FormMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  FormMouseWheel(true, Shift, MousePos);
}

void TForm1::FormMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  FormMouseWheel(false, Shift, MousePos);
}

void TForm1::FormMouseWheel(bool Up, TShiftState Shift, TPoint MousePos) {
  if (FormReady != 1 || PendingSwitch != 0 || !InputDevice) return;
  const TRouting r(InputHooks);
  // These two screens drop the wheel altogether, the zoom below included.
  if (InGame() && (r.StarSky() || r.Quiz())) return;
  bool handled = false;
  if (Up) {
    InputDevice->WheelUp(Shift, MousePos, handled);
  } else {
    InputDevice->WheelDown(Shift, MousePos, handled);
  }
  // Ctrl with the wheel zooms the world view.
  if (!(Shift & ssCtrl)) return;
  if (Up) {
    GrowView();
  } else {
    ShrinkView();
  }
}

void TForm1::DXDraw1MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (FormReady != 1 || PendingSwitch != 0 || !InputDevice) return;
  MouseObjectsMoved(X, Y);
  // Outside the game this is 1 while the pointer is over the browser button and 0 elsewhere; a
  // press on it in DXDraw1MouseDown makes it 2.
  if (!InGame()) WebButtonRow = CheckBrowser(X, Y) ? 1 : 0;
  InputDevice->MouseMove(Shift, X, Y);
  if (InGame()) Call(InputHooks.CommandMenuMove, X, Y);
  Call(InputHooks.MiniGameMouseMove, -1, Shift, X, Y);
  InputHooks.HomeMouseMove(X, Y);
}

// Offers a press to its possible takers in a fixed order: covering screens, the chat, the locks,
// the vehicle, the windows, then the world. Each return means the press is used up, so a new case
// must be placed by what it should win against. Nearly everything after the plain window test
// further down is a press on the world.
void TForm1::DXDraw1MouseDown(int Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (PendingSwitch != 0 || !InputDevice) return;
  const TFormInputHooks& h = InputHooks;
  const TRouting r(h);
  const bool inGame = InGame();
  const auto uiOnly = [&] { InputDevice->MouseDown(Button, Shift, X, Y, false); };
  const auto endSkillTarget = [&] { Call(h.EndSkillTarget); };
  if (inGame && r.StarSky()) return uiOnly();
  // While one of these windows is open the press can reach only the windows, but the modifier
  // state is still recorded for fMouse.
  if (inGame && (h.MallOrMaidOpen.Any() || Ask(h.BlockingWindowOpen, false))) {
    if (fMouse) fMouse->LastShift = Shift;
    return uiOnly();
  }
  if (h.ChatNameClick && h.ChatNameClick(X, Y)) return;
  if (inGame && Button == kMouseLeft) Call(h.EmotePickerClick, X, Y);
  if (inGame && r.Quiz()) return uiOnly();
  if (MouseInfo) MouseInfo->HeldAt(X, Y, Shift);
  // With dispatch held, a press only ends skill targeting; even the windows do not see it.
  if (FCtrl && FCtrl->HoldDispatch != 0) return endSkillTarget();
  if (FormReady != 1) return;
  // A cut scene in a locking mode still lets the windows have the press, but nothing in the world
  // reacts.
  if (CutSceneLock()) {
    endSkillTarget();
    return uiOnly();
  }

  const TPlayerInputState& p = r.player;
  const bool right = Button == kMouseRight;
  if (right && p.Riding && !IsFighting(p.FightState)) {
    // The press reaches the windows either way; only one on the world dismounts.
    if (!InputDevice->MouseDown(Button, Shift, X, Y, false) && FConnect)
      FConnect->SedMessage(15, 5, 0);
    return;
  }
  // The window call stands last so that it runs only for a right press by a driver outside a
  // fight. The body is entered when no window took that press.
  if (right && p.InVehicle && !p.Passenger && !IsFighting(p.FightState) &&
      !InputDevice->MouseDown(Button, Shift, X, Y, true)) {
    // The vehicle can be left only on a cell with attribute 0 or 8. On attribute 3, for example,
    // the player stays in, sees the notice for 2000 ms and the press ends here.
    if (p.WalkCellAttr != 0 && p.WalkCellAttr != 8) {
      SystemNotice(std::string(kTextNoVehicleLeave), kNoticeMs);
      if (!IsFighting(p.FightState)) endSkillTarget();
      return;
    }
    endSkillTarget();
    Call(h.LeaveVehicle);
    return;
  }
  if (right && h.TentRightPress && h.TentRightPress(X, Y)) return;

  if (fMouse) fMouse->PressedAt(X, Y, Shift);
  // The dividing line between windows and world: a press taken here must not also walk, attack or
  // click a figure.
  if (InputDevice->MouseDown(Button, Shift, X, Y, false)) return endSkillTarget();

  // The world's press.
  const auto resetCursor = [&] {
    SetupMouse(0);
    if (MouseInfo && !MouseInfo->HoverOverride) MouseInfo->SetCursorState(0);
  };
  if (right && !IsFighting(p.FightState) && h.UtensilRightPress && h.UtensilRightPress(X, Y)) {
    resetCursor();
    return endSkillTarget();
  }
  if (r.miniGame == 0) Call(h.WaymarkClick, X, Y);
  // The scene entry always gives the utensil manager its owner, so in the game it has one.
  if (inGame && !IsFighting(p.FightState)) {
    const uint8_t kind = MouseMode;
    // A passenger may still click with these cursor modes; in any other mode the selection and
    // vehicle clicks are left to players who are not passengers.
    const bool passengerMay = kind == 5 || kind == 9 || kind == 10 || kind == 15 || kind == 19;
    if (!p.Passenger || passengerMay) {
      if (Button == kMouseLeft) {
        Call(h.ClickSelected);
      } else if (right) {
        Call(h.RightClickVehicle, X, Y);
      }
    }
  }
  if (Button == kMouseLeft && !IsFighting(p.FightState) && MouseMode == kTargetMouseMode)
    Call(h.UseItemOfPendingKind, X, Y);
  if (Ask(h.PlayerInfoVisible, false)) return;
  if (!inGame && CheckBrowser(X, Y)) WebButtonRow = 2;
  if ((FCtrl && FCtrl->ClosingShown == 1) || TransitionKind != 0) return;
  // In a fight the press belongs to the battlefield, and the return keeps it from the walking and
  // zone clicks below.
  if (IsFighting(p.FightState)) {
    if (Button == kMouseLeft) {
      Call(h.FieldLeftClick, X, Y);
    } else if (right) {
      Call(h.FieldRightClick);
    }
    return;
  }
  // A running mini game takes what the windows left, so events, walking and zones never see the
  // press.
  if (r.miniGame != 0) return Call(h.MiniGameMouseDown, Button, Shift, X, Y);
  if (Ask(h.EventRuns, false)) return Call(h.ClickEventNpc, X, Y);
  if (Ask(h.EventDialogueOrTeamMenu, false)) return;
  if (h.PillarPlaceClick && h.PillarPlaceClick(X, Y)) return;
  // Free to walk: a right press walks too while a pick is held.
  const bool freeToWalk = inGame && !p.Passenger && !IsFighting(p.FightState) && !p.EventBusy &&
                          !Ask(h.BuyVenderVisible, false) && MouseMode == 0 && !p.WalkBlocked &&
                          !Ask(h.RefillVisible, false) && !p.ActionLocked && r.miniGame == 0;
  // Asked only when the press could really lead to a walk; a true answer ends the press before any
  // step is taken.
  if (freeToWalk && Ask(h.MakingPauseQuestion, false)) return;
  // The left button walks by itself, the right one only with PickHeld. There is no return after
  // the walk, so the same press can go on to ClickZone, which is skipped while a pick is held.
  if (freeToWalk && (Button == kMouseLeft || (right && p.PickHeld)) && !p.WalkLock1 &&
      !p.WalkLock2) {
    Call(h.WalkToMouse, X, Y);
    endSkillTarget();
  }
  if (!p.Passenger && !p.PickHeld && !Ask(h.RefillVisible, false)) Call(h.ClickZone, X, Y);
  if (fMouse) fMouse->HeldAt(X, Y, Shift);
  // Starts a new hold: HeldMouseWalk measures its 1000 ms from PressTime, so both values must be
  // reset together or following the mouse would carry over from an earlier press.
  HeldWalk = 0;
  PressTime = platform::GetClock().Now();
  resetCursor();
}

void TForm1::DXDraw1MouseUp(int Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (FormReady != 1 || PendingSwitch != 0 || !InputDevice) return;
  const TFormInputHooks& h = InputHooks;
  const bool inGame = InGame();
  if (!inGame && CheckBrowser(X, Y)) Call(h.ShowBrowserForm);
  if (inGame) {
    Call(h.MallEndDrag);
    if (Ask(h.QuizVisible, false)) Call(h.QuizMouseUp, X, Y);
  }
  // A true answer keeps this release from the windows only; the mouse objects and the hooks below
  // still get it.
  if (!Ask(h.TakeSwallowRelease, false)) InputDevice->MouseUp(Button, Shift, X, Y);
  MouseObjectsReleased(Shift);
  if (Button == kMouseRight) {
    Call(h.PicnicRightRelease);
    if (Ask(h.SkillTargetRightRelease, false)) return;
  }
  if (inGame && h.StarSkyRelease && h.StarSkyRelease(Button)) return;
  Call(h.MiniGameMouseUp, Button, Shift, X, Y);
  Call(h.FriendsShortcutDrop);
  Call(h.TradeRebuild);
}

void TForm1::DXDraw1Click() {
  if (FormReady != 1 || PendingSwitch != 0 || !InputDevice) return;
  if (InGame() && Ask(InputHooks.StarSky, false)) return;
  InputDevice->Click();
  Call(InputHooks.MiniGameClick);
}

void TForm1::DXDraw1DblClick() {
  if (FormReady != 1 || PendingSwitch != 0 || !InputDevice) return;
  const TRouting r(InputHooks);
  if (InGame() && r.StarSky()) return;
  // The scene gets the double click before the windows do, and only while the router's FStopObject
  // is clear.
  if (!InputDevice->FStopObject) {
    const TPoint at = InputDevice->GetMousePos();
    if (IsFighting(r.player.FightState)) {
      Call(InputHooks.FieldDblClick, at.X, at.Y);
    } else {
      Call(InputHooks.DblClickScene, at.X, at.Y);
    }
  }
  if (!Ask(InputHooks.TakeSwallowRelease, false)) InputDevice->DblClick();
  Call(InputHooks.MiniGameDblClick);
}

// Takes a key through the mini game, Esc, the shortcuts and the locks, and last to the focused
// widget. Several steps do not return, so one press can have more than one effect: Esc may close
// the top window and still travel on.
void TForm1::FormKeyDown(uint16_t& Key, TShiftState Shift) {
  if (FormReady != 1 || PendingSwitch != 0 || !InputDevice) return;
  const TFormInputHooks& h = InputHooks;
  const TRouting r(h);
  const bool inGame = InGame();
  // A running game hears its keys (the brawl is played with them) before every other key is
  // ignored on the play screen.
  const bool arrow = Key >= VK_LEFT && Key <= VK_DOWN;
  if (r.miniGame != 0 && (arrow || Key == 'Q' || Key == VK_SPACE)) Call(h.MiniGameKey, Key, Shift);
  // Games 18 and 21 let keys through to the code below; the other mini games and the star sky end
  // here, so no shortcut works during them.
  if (inGame && (r.StarSky() || (r.miniGame != 0 && r.miniGame != 18 && r.miniGame != 21))) return;
  // An open message dialog takes Esc itself.
  if (Key == VK_ESCAPE && EscLock == 0 && ModalInput == nullptr &&
      !IsFighting(r.player.FightState) && !r.Quiz() && !Ask(h.AreaAnswerVisible, false) &&
      r.miniGame == 0 && UIHandler) {
    UIHandler->CloseTopWindow();
  }
  if (ShortcutsOpen()) {
    if (Key == VK_F8 && Exactly(Shift, ssCtrl)) Call(h.DeveloperCutScene);
    // The digit itself is the argument: Ctrl+3 gives '3' - '0' = 3. Ctrl stops at 5, while Alt on
    // the next line runs to 8.
    if (Key >= '1' && Key <= '5' && Exactly(Shift, ssCtrl)) Call(h.QuickPhrase, Key - '0');
    if (Key >= '1' && Key <= '8' && Exactly(Shift, ssAlt)) Call(h.ActionShortcut, Key - '0');
  }
  // In a text field Delete has to edit the text, so only there does it go on to the widget.
  if (Key == VK_DELETE && !FocusIsTextEntry()) return Call(h.ClearChatLines);
  // WMChar reads this flag to drop the character that belongs to a shortcut; otherwise the letter
  // could also be typed into the focused field.
  KeyConsumed = WindowShortcuts(Key, Shift) ? 1 : 0;
  if (KeyConsumed) return;
  if ((Shift & ssAlt) && Key == 'P') Call(h.Screenshot);
  // Placed after the shortcuts and the screenshot, which therefore still work in a locked cut
  // scene; the widgets get no keys.
  if (CutSceneLock()) return;
  if (Key == VK_ESCAPE && Ask(h.QuitQuestionShown, false)) return;
  // The piano's failures are its own.
  if (inGame && Ask(h.PianoVisible, false))
    Guarded("PianoKeyDown", [&] { Call(h.PianoKeyDown, Key); });
  InputDevice->KeyDown(Key, Shift);
}

// Returns true when the key is used up, which stops FormKeyDown and makes WMChar drop one
// character. False lets the key go on, even if a hot key was fired on the way.
bool TForm1::WindowShortcuts(uint16_t Key, TShiftState Shift) {
  if (!ShortcutsOpen()) return false;
  const TFormInputHooks& h = InputHooks;
  if (!FocusIsTextEntry() && h.FriendsKey && h.FriendsKey(Key, Shift)) return true;
  // Slots count from 1: F3 is 0x72, and 0x72 - 0x70 + 1 = 3. Alt leaves the function keys alone.
  if (Key >= VK_F1 && Key <= VK_F8 && !(Shift & ssAlt)) Call(h.UseHotKey, Key - VK_F1 + 1);
  const TRouting r(h);
  if (IsFighting(r.player.FightState) && r.player.FightState != TInFight::kNoFightKeys &&
      (Shift & ssAlt)) {
    switch (Key) {
      case 'A':
      case 'C':
      case 'D':
      case 'H':
      case 'R':
      case 'S':
        // Nothing is done with these Alt keys here; true only keeps them from the focused widget
        // during a fight.
        return true;
      default:
        break;
    }
  }
  if (!(Shift & ssCtrl)) return false;
  // Points at the chosen hook instead of calling it in the switch, so the mini game and task
  // record tests below can still hold it back.
  const decltype(h.ToggleFriends)* action = nullptr;
  switch (Key) {
    case 'A':
    case 'F':
      return true;
    case 'E':
      action = &h.ToggleFriends;
      break;
    case 'G':
      action = &h.ToggleMoneyMenu;
      break;
    case 'I':
      action = &h.ToggleCharacter;
      break;
    case 'M':
      action = &h.ToggleTaskWindow;
      break;
    case 'S':
      action = &h.ToggleSkill;
      break;
    case 'T':
      action = &h.ToggleTeam;
      break;
    default:
      return false;
  }
  // While the number game runs such keys are only swallowed.
  if (r.miniGame == 18) return true;
  if (Key == 'M' && !Ask(h.HasTaskRecord, false)) {
    SystemNotice(std::string(kTextNoTaskRecord), kTaskNoticeMs);
  } else {
    Call(*action);
  }
  return true;
}

void TForm1::FormKeyUp(uint16_t& Key, TShiftState Shift) {
  if (PendingSwitch != 0 || !InputDevice) return;
  const TRouting r(InputHooks);
  const bool inGame = InGame();
  if (inGame && (r.StarSky() || r.miniGame != 0 || r.Quiz())) return;
  InputDevice->KeyUp(Key, Shift);
  if (inGame && Ask(InputHooks.PianoVisible, false)) {
    Guarded("PianoKeyUp", [&] { Call(InputHooks.PianoKeyUp, Key); });
  }
}

void TForm1::WMChar(uint8_t Ch) {
  if (!InputDevice) return;
  // Drops one character per consumed key, then clears the flag so that the next one gets through.
  if (KeyConsumed != 0) {
    KeyConsumed = 0;
    return;
  }
  // Must come before CharInput, which sends the character on: a hook that moves the focus can then
  // have this first character land in the new field.
  if (!FocusIsTextEntry() && InGame()) Call(InputHooks.FocusForTyping);
  if (InGame() && Ask(InputHooks.PianoVisible, false)) Call(InputHooks.PianoFocus);
  InputDevice->CharInput(Ch);
}

// Reads which arrow keys are down at this moment instead of reacting to key events, so walking
// goes on only while it is called repeatedly.
void TForm1::KeyboardWalk() {
  const bool left = platform::KeyHeld(VK_LEFT);
  const bool right = platform::KeyHeld(VK_RIGHT);
  const bool up = platform::KeyHeld(VK_UP);
  const bool down = platform::KeyHeld(VK_DOWN);
  if (!(left || right || up || down) || FCtrl == nullptr || !InGame()) return;
  const TFormInputHooks& h = InputHooks;
  const TRouting r(h);
  const TPlayerInputState& p = r.player;
  if (!p.Present || p.WalkLock1 || p.Passenger || IsFighting(p.FightState) || p.PickHeld ||
      p.EventBusy || Ask(h.BuyVenderVisible, false) || MouseMode != 0 || p.WalkBlocked ||
      p.UtensilAction || p.ActionLocked || r.miniGame != 0 || r.StarSky() ||
      h.MallOrMaidOpen.Any() || r.Quiz() || FocusIsTextEntry()) {
    return;
  }
  const uint32_t now = platform::GetClock().GetTickCount();
  if (platform::TickElapsed(now, FCtrl->WalkTick) < kWalkStepMs) return;
  // Stored before the remaining tests, so a step refused by the scene or by the question also uses
  // up its 400 ms. After a step at tick 10000 the next try comes at 10400.
  FCtrl->WalkTick = now;
  const uint8_t sceneKind = h.SceneKind ? h.SceneKind() : 0;
  // In these two scene kinds the arrow keys work only from a vehicle.
  if ((sceneKind == 8 || sceneKind == 14) && !p.InVehicle) return;
  int32_t x = p.PosX;
  int32_t y = p.PosY;
  // Opposite keys cancel out and two neighbours give a diagonal: Left and Up from (1000, 600) aim
  // at (920, 520).
  if (left) x -= kKeyStep;
  if (right) x += kKeyStep;
  if (up) y -= kKeyStep;
  if (down) y += kKeyStep;
  if (Ask(h.KeyboardMakingQuestion, false)) return;
  Call(h.KeyboardWalk, x, y);
}

// Repeats the walk towards the pointer while fMouse reports a repeat as due, at most one step per
// 400 ms.
void TForm1::HeldMouseWalk() {
  if (!fMouse || !fMouse->RepeatDue(kWalkStepMs)) return;
  const TFormInputHooks& h = InputHooks;
  const TRouting r(h);
  const TPlayerInputState& p = r.player;
  if (p.EventHold || (InputDevice && InputDevice->FStopObject) || p.Passenger || p.DialogueBusy ||
      p.KeepsStall || r.miniGame != 0) {
    return;
  }
  if (Ask(h.HomeMaking, false)) return;
  Call(h.WalkToMouse, fMouse->MouseX, fMouse->MouseY);
  if (h.PlayerState) {
    // Read again because r.player was copied before WalkToMouse; the arrow has to mark the new
    // target, not the previous one.
    const TPlayerInputState moved = h.PlayerState();
    ArrowActive = 1;
    ArrowFrame = 1;
    ArrowX = moved.TargetX;
    ArrowY = moved.TargetY;
  }
  // The HeldWalk test makes the switch and its cursor change happen once per hold.
  if (HeldWalk == 0 && IsTimeElapsed(kFollowMouseMs, kElapsedMilliseconds, PressTime)) {
    HeldWalk = 1;
    if (joCursor) joCursor->ChangeCursor(0);
  }
}

// Marks every figure found within the radius with 1, then raises the first to 2 as the current
// choice. With three figures the marks end as 2, 1, 1; with none the selection is switched off
// again and NearIndex keeps its old value.
void TForm1::SelectNearHumans() {
  NearSelectActive = 1;
  NearHumans =
      InputHooks.NearFigures ? InputHooks.NearFigures(kNearRadius) : std::vector<THuman*>{};
  for (THuman* figure : NearHumans) Call(InputHooks.MarkFigure, figure, uint8_t{1});
  if (NearHumans.empty()) {
    NearSelectActive = 0;
    return;
  }
  NearIndex = 0;
  Call(InputHooks.MarkFigure, NearHumans.front(), uint8_t{2});
}

// ---------------------------------------------------------------------------------------------
// The display's input adapter

namespace {

// Until the loader has finished, what the player does goes nowhere.
TForm1* ReadyForm() {
  return Form1 != nullptr && Form1->FormReady == 1 ? Form1 : nullptr;
}

}  // namespace

void TFormInput::MouseDown(int Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (TForm1* form = ReadyForm()) form->DXDraw1MouseDown(Button, Shift, X, Y);
}

void TFormInput::MouseUp(int Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (TForm1* form = ReadyForm()) form->DXDraw1MouseUp(Button, Shift, X, Y);
}

void TFormInput::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (TForm1* form = ReadyForm()) form->DXDraw1MouseMove(Shift, X, Y);
}

void TFormInput::Click() {
  if (TForm1* form = ReadyForm()) form->DXDraw1Click();
}

void TFormInput::DblClick() {
  if (TForm1* form = ReadyForm()) form->DXDraw1DblClick();
}

void TFormInput::MouseWheel(bool Up, TShiftState Shift, TPoint MousePos) {
  // Fetched once for both directions; a null form means the wheel event is dropped.
  TForm1* form = ReadyForm();
  if (form == nullptr) return;
  if (Up) {
    form->FormMouseWheelUp(Shift, MousePos);
  } else {
    form->FormMouseWheelDown(Shift, MousePos);
  }
}

void TFormInput::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (TForm1* form = ReadyForm()) form->FormKeyDown(Key, Shift);
}

void TFormInput::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (TForm1* form = ReadyForm()) form->FormKeyUp(Key, Shift);
}

void TFormInput::CharInput(uint8_t Ch) {
  if (TForm1* form = ReadyForm()) form->WMChar(Ch);
}
