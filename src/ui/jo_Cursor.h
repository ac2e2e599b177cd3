#pragma once
// The mouse state that the frame loop and the cursor read, and the cursor itself.
//
// `TfMouse` keeps the last mouse position, whether a button is held and a repeat timer for
// what repeats while it is held (walking). `TMouseInfo` adds the cursor kind that game code
// asks for and the kind of the widget under the mouse. `Tjo_Cursor` enters the program's
// animated cursor files in the display's screen cursor table under fixed numbers and, once a
// frame, shows the number of the current cursor kind: the cursor is the window's own, chosen
// by number, not a picture drawn into the frame.
//
// One instance of each: the start-up sequence makes them after the window registry and
// installs the registry's cursor step (`InstallCursorStep`).
#include <cstdint>

#include "platform/clock.h"
#include "platform/cursors.h"
#include "ui/se_UI.h"

class TfMouse {
 public:
  // Neighbours: the registry's, whose held-walk flag the repeat timer reads.
  explicit TfMouse(const TSe_UINeighbours* ANeighbours = nullptr) : Neighbours(ANeighbours) {}

  // False unless a button is held or the player follows the mouse (held walk); then true
  // when strictly more than IntervalMs (the time passed rounded to whole milliseconds) has
  // passed since the last press or repeat, which is then now.
  bool RepeatDue(uint32_t IntervalMs);

  // What the main form writes on its mouse events.
  void Moved(int32_t X, int32_t Y);
  // A press: the point and the shift state.
  void PressedAt(int32_t X, int32_t Y, TShiftState Shift);
  // A press that holds the button from now on (and starts the repeat timer).
  void HeldAt(int32_t X, int32_t Y, TShiftState Shift);
  void Released(TShiftState Shift);

  int32_t MouseX = 0;
  int32_t MouseY = 0;
  bool ButtonDown = false;
  platform::TDateTime LastRepeat = 0;
  uint8_t LastShift = 0;

 protected:
  const TSe_UINeighbours* Neighbours;
};

class TMouseInfo : public TfMouse {
 public:
  using TfMouse::TfMouse;

  // Game code asks for a cursor kind; -1 keeps the kind. Either way the widget's kind no
  // longer overrides it.
  void SetCursorState(int32_t Kind);
  // The kind of the widget under the mouse (-1 keeps it), which now overrides the game's.
  void SetHoverCursor(int32_t Kind);

  int32_t GameKind = 0;
  int32_t HoverKind = 0;
  bool HoverOverride = false;
};

// The mouse objects, while the start-up sequence keeps them: the one that paces walking and
// the one that the cursor reads.
extern TfMouse* fMouse;
extern TMouseInfo* MouseInfo;

// What the main form tells both mouse objects of its mouse events (a move and a press before
// the router hears of them, a release after): the point, and the cursor's mouse holds the
// button from the press to the release, so that the cursor stays as it is meanwhile. The
// walking mouse holds it only for a press that starts a walk, which the world decides.
void MouseObjectsMoved(int32_t X, int32_t Y);
void MouseObjectsPressed(int32_t X, int32_t Y, TShiftState Shift);
void MouseObjectsReleased(TShiftState Shift);

class Tjo_Cursor {
 public:
  // The cursor files and the screen cursor number each is entered under.
  struct TCursorFile {
    int32_t Number;
    const char* File;
  };
  static const TCursorFile kCursorFiles[19];

  Tjo_Cursor(platform::ScreenCursorTable& ATable, TMouseInfo& AMouse,
             const TSe_UINeighbours& ANeighbours);
  // Gives the window the system's arrow again.
  ~Tjo_Cursor();
  Tjo_Cursor(const Tjo_Cursor&) = delete;
  Tjo_Cursor& operator=(const Tjo_Cursor&) = delete;

  // Reads the cursor files below the program folder into the table (each file once). A
  // missing or refused file leaves its numbers empty, which show the system's arrow, and
  // writes one line to the error log.
  void LoadCursors();
  // Switches to the screen cursor of a cursor kind; kinds 9 and 12 and numbers that are no
  // kind change nothing, nor does a kind whose number is already the current one.
  void ChangeCursor(int32_t Kind);
  // Shows the system's arrow at once; the kind chosen stays, and the next Update shows its
  // cursor again.
  void ShowArrow() { table_.ShowArrow(); }
  // Once a frame, after the windows are drawn: shows the current number, then (unless a
  // button is held, or the game's scene is not ready yet) takes the kind of the widget under
  // the mouse or, over the world, the game's kind.
  void Update();
  bool IsPreviewDragged() const;

  // The screen cursor number chosen last.
  int32_t CurrentKind = 0;

 private:
  platform::ScreenCursorTable& table_;
  TMouseInfo& mouse_;
  const TSe_UINeighbours& neighbours_;
};

extern Tjo_Cursor* joCursor;

// Puts the registry's cursor step (the last step of its draw pass) into its neighbours:
// over a widget its cursor kind overrides the game's, over the world the game's kind comes
// back; the home's furniture rules may keep the cursor as it is.
void InstallCursorStep(TSe_UIHandler& Registry, TMouseInfo& Mouse);
