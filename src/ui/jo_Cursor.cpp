/*
 * Mouse events and the registry's draw pass write into the mouse objects, and Tjo_Cursor reads one
 * of them once a frame to choose a cursor number. The step made by InstallCursorStep and the
 * cursor must share the same TMouseInfo, or the widgets' kinds never reach the screen. Update
 * shows the current number before it chooses the next, so a new kind appears one frame later.
 * LoadCursors has to run first for the numbers to have pictures.
 */
#include "ui/jo_Cursor.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>

#include "graphics/ani_cursor.h"
#include "platform/files.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/seam_calls.h"

TfMouse* fMouse = nullptr;
TMouseInfo* MouseInfo = nullptr;
Tjo_Cursor* joCursor = nullptr;

namespace {

constexpr int32_t kNormalKind = 0;
constexpr int32_t kNormalCursor = 12;
constexpr int32_t kWalkingCursor = 9;
constexpr int32_t kPreviewKind = 7;
// No cursor file is near this; a larger one is refused before it is read.
constexpr uintmax_t kMaxCursorFileBytes = 8u << 20;

// The screen cursor of a cursor kind, or -1 when the number is no kind.
int32_t CursorOfKind(int32_t Kind, bool HeldWalk) {
  // Kind 0 is the one kind whose number differs from it: 12, or 9 during a held walk. Numbers 9
  // and 12 are therefore no kinds themselves and fall through to -1.
  if (Kind == kNormalKind) return HeldWalk ? kWalkingCursor : kNormalCursor;
  if ((Kind >= 1 && Kind <= 8) || Kind == 10 || Kind == 11 || (Kind >= 13 && Kind <= 18) ||
      Kind == 99) {
    return Kind;
  }
  return -1;
}

// Reads and decodes one cursor file; false with the reason when it is missing or refused.
bool LoadCursorFile(const char* File, platform::CursorAnimation& Animation, std::string& Error) {
  // With an error code passed in, the file test answers false instead of throwing, so a folder or
  // an unreachable path counts as missing too.
  const platform::ResolvedPath resolved = platform::ResolvePath(File);
  std::error_code ec;
  if (!resolved.found() || !std::filesystem::is_regular_file(resolved.path, ec)) {
    Error = "missing";
    return false;
  }
  const uintmax_t size = std::filesystem::file_size(resolved.path, ec);
  // A size that cannot be read is refused here as well, before any memory is taken for the file.
  if (ec || size > kMaxCursorFileBytes) {
    Error = "too large";
    return false;
  }
  std::string bytes;
  if (!platform::ReadWholeFile(resolved.path, bytes, &Error)) return false;
  return ReadAniCursor(bytes, Animation, &Error);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TfMouse, TMouseInfo

bool TfMouse::RepeatDue(uint32_t IntervalMs) {
  const bool heldWalk = Neighbours != nullptr && Ask(Neighbours->HeldWalk, false);
  if (!ButtonDown && !heldWalk) return false;
  const platform::TDateTime now = platform::GetClock().Now();
  // Dates count in days, hence the scaling. With an interval of 100, a gap of 100.4 ms rounds to
  // 100 and is not due, while 100.6 ms rounds to 101 and is.
  if (std::nearbyint((now - LastRepeat) * platform::kMsPerDay) <= IntervalMs) return false;
  // Counting from now and not from the missed due time keeps a late call from being followed by a
  // burst of repeats.
  LastRepeat = now;
  return true;
}

void TfMouse::Moved(int32_t X, int32_t Y) {
  MouseX = X;
  MouseY = Y;
}

void TfMouse::PressedAt(int32_t X, int32_t Y, TShiftState Shift) {
  Moved(X, Y);
  LastShift = Shift;
}

void TfMouse::HeldAt(int32_t X, int32_t Y, TShiftState Shift) {
  PressedAt(X, Y, Shift);
  ButtonDown = true;
  // The press itself starts the interval, so the first repeat comes a full interval after it.
  LastRepeat = platform::GetClock().Now();
}

void TfMouse::Released(TShiftState Shift) {
  // The timer is left alone, since a held walk goes on repeating without a button.
  ButtonDown = false;
  LastShift = Shift;
}

void MouseObjectsMoved(int32_t X, int32_t Y) {
  // Each object is tested on its own, so events that arrive while one or both do not exist are
  // harmless.
  if (MouseInfo != nullptr) MouseInfo->Moved(X, Y);
  if (fMouse != nullptr) fMouse->Moved(X, Y);
}

void MouseObjectsPressed(int32_t X, int32_t Y, TShiftState Shift) {
  if (MouseInfo != nullptr) MouseInfo->HeldAt(X, Y, Shift);
  if (fMouse != nullptr) fMouse->PressedAt(X, Y, Shift);
}

void MouseObjectsReleased(TShiftState Shift) {
  if (fMouse != nullptr) fMouse->Released(Shift);
  if (MouseInfo != nullptr) MouseInfo->Released(Shift);
}

void TMouseInfo::SetCursorState(int32_t Kind) {
  if (Kind != -1) GameKind = Kind;
  HoverOverride = false;
}

void TMouseInfo::SetHoverCursor(int32_t Kind) {
  if (Kind != -1) HoverKind = Kind;
  HoverOverride = true;
}

// ---------------------------------------------------------------------------------------------
// Tjo_Cursor

// In the order they are loaded: 12 and 1 to 11, then (after 12 is selected) 13 to 18 and 99.
const Tjo_Cursor::TCursorFile Tjo_Cursor::kCursorFiles[19] = {
    {12, "cursor\\cursor1.ani"},  {1, "cursor\\cursor3.ani"},   {2, "cursor\\cursor4.ani"},
    {3, "cursor\\cursor5.ani"},   {4, "cursor\\cursor11.ani"},  {5, "cursor\\cursor4.ani"},
    {6, "cursor\\cursor3.ani"},   {7, "cursor\\cursor6.ani"},   {8, "cursor\\cursor8.ani"},
    {9, "cursor\\cursor2.ani"},   {10, "cursor\\cursor9.ani"},  {11, "cursor\\cursor10.ani"},
    {13, "cursor\\cursor12.ani"}, {14, "cursor\\cursor13.ani"}, {15, "cursor\\cursor14.ani"},
    {16, "cursor\\cursor15.ani"}, {17, "cursor\\cursor17.ani"}, {18, "cursor\\cursor18.ani"},
    {99, "cursor\\cursor99.ani"},
};

// Only references are kept: the table, the mouse and the neighbours must outlive the cursor, whose
// destructor still uses the table.
Tjo_Cursor::Tjo_Cursor(platform::ScreenCursorTable& ATable, TMouseInfo& AMouse,
                       const TSe_UINeighbours& ANeighbours)
    : table_(ATable), mouse_(AMouse), neighbours_(ANeighbours) {}

Tjo_Cursor::~Tjo_Cursor() {
  table_.ShowArrow();
}

void Tjo_Cursor::LoadCursors() {
  // Files that serve two numbers are read (and their failure logged) once.
  std::map<std::string, std::optional<platform::CursorAnimation>> read;
  for (const TCursorFile& entry : kCursorFiles) {
    // Numbers 2 and 5 share cursor4.ani: at 5 the entry exists, so the animation read for 2 is
    // registered again. A failed read stays as an empty entry, which stops a second try.
    auto [it, fresh] = read.try_emplace(entry.File);
    if (fresh) {
      platform::CursorAnimation animation;
      std::string error;
      if (LoadCursorFile(entry.File, animation, error)) {
        it->second = std::move(animation);
      } else {
        WriteErrorLog(std::string(entry.File) + ": " + error);
      }
    }
    if (it->second) table_.Register(entry.Number, *it->second);
    // Tied to the row numbered 11, so moving or removing that row moves or loses the selection. It
    // runs even when the file of 11 itself failed.
    if (entry.Number == 11) table_.Select(kNormalCursor, FrameStamp);
  }
}

void Tjo_Cursor::ChangeCursor(int32_t Kind) {
  // CurrentKind holds a screen number, not a kind. Once a number has been chosen, kind 0 never
  // equals it and is mapped again on each call, which lets the cursor change between 12 and 9 as a
  // held walk starts and ends.
  if (Kind == CurrentKind) return;
  const int32_t number = CursorOfKind(Kind, Ask(neighbours_.HeldWalk, false));
  if (number != -1) CurrentKind = number;
}

bool Tjo_Cursor::IsPreviewDragged() const {
  return Ask(neighbours_.PreviewTurning, false);
}

void Tjo_Cursor::Update() {
  table_.Show(CurrentKind, FrameStamp);
  // While the button is held the choice is frozen, so dragging across other widgets does not
  // change the cursor.
  if (mouse_.ButtonDown) return;
  if (Ask(neighbours_.InGame, false) && !Ask(neighbours_.SceneReady, false)) {
    return;
  }
  // Without an override the game's kind counts, with one the widget's. The exception is a preview
  // being turned: if the game asked for kind 7, it stays although the mouse has slipped over
  // another widget.
  if (!mouse_.HoverOverride) {
    ChangeCursor(mouse_.GameKind);
  } else if (IsPreviewDragged() && mouse_.GameKind == kPreviewKind) {
    ChangeCursor(kPreviewKind);
  } else {
    ChangeCursor(mouse_.HoverKind);
  }
}

// ---------------------------------------------------------------------------------------------
// The registry's cursor step

namespace {

// The cursor kind of a widget: a component's own, else that of the nearest component it
// lies on (a plain picture shows its window's cursor).
int32_t CursorKindOf(const TSe_GrBasic* Widget) {
  // The walk starts at the widget itself and takes the first component's kind, even 0; a chain
  // without a component ends in the normal kind.
  for (const TSe_GrBasic* w = Widget; w != nullptr; w = w->Parent) {
    if (const TSe_Component* c = w->AsComponent()) return c->CursorKind;
  }
  return kNormalKind;
}

}  // namespace

void InstallCursorStep(TSe_UIHandler& Registry, TMouseInfo& Mouse) {
  const TSe_UINeighbours& n = Registry.Neighbours;
  // Holds references to the registry's neighbours and to Mouse, so both must outlive the step. The
  // other entries are read at each call and may be filled in later.
  Registry.Neighbours.UpdateCursor = [&n, &Mouse](TSe_GrBasic* UnderMouse) {
    if (UnderMouse == nullptr) {
      // Here -1 only ends the override, and the kind that the game last asked for counts again.
      Mouse.SetCursorState(-1);
    } else if (Ask(n.PlayerOccupiesUtensil, false, UnderMouse)) {
      // The furniture the player sits on keeps the cursor as it is.
    } else if (Ask(n.HomeOwnerOccupiesUtensil, false, UnderMouse)) {
      // Furniture in use by the home's owner is treated like the open world: its own cursor kind
      // is not shown.
      Mouse.SetCursorState(-1);
    } else {
      Mouse.SetHoverCursor(CursorKindOf(UnderMouse));
    }
  };
}
