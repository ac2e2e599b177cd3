/*
 * Runs one on-screen action per fight slot: an entry driven by a small state machine, or a skill
 * cast, which also serves for leaving. Start stops the previous action before it builds the next,
 * and Update, the frame step, stops a finished action and then ticks what is left. The fighter is
 * looked up by slot at each use, because the slot may have become empty. Stop completes a leave
 * through LeaveField, while Drop and the destructor just free the objects.
 */
#include "fight/DZ_Attack.h"

#include "characters/DZ_Player.h"
#include "fight/DZ_Fight.h"
#include "shell/FightState.h"
#include "world/AC_Skill.h"

namespace {

constexpr double kEntrySpeed = 0.12;  // pixels per millisecond
constexpr int32_t kEntryDistance = 80;
constexpr uint8_t kGlideForm = 12;
constexpr uint8_t kPlacedForm = 21;
constexpr uint8_t kWalkGroup = 36;
constexpr uint8_t kLyingGroup = 26;

TFightHum* FighterIn(int slot) {
  return g_FightField ? g_FightField->Fighter(slot) : nullptr;
}

bool IsOwnFigure(const TFightHum& fighter) {
  return (fighter.Kind == 1 || fighter.Kind == 2) && g_Player && fighter.Id == g_Player->Id;
}

}  // namespace

TEnterFight::TEnterFight(int slot) : Slot(slot) {
  TFightHum* fighter = FighterIn(slot);
  if (fighter && fighter->HP == 0) fighter->PoseGroupCode = kLyingGroup;
}

TEnterFight::~TEnterFight() {
  if (TFightHum* fighter = FighterIn(Slot)) fighter->ReturnToRest();
}

void TEnterFight::Tick() {
  TFightHum* fighter = FighterIn(Slot);
  if (!fighter) return;
  // State 1 sets the movement up once, state 2 waits for Arrived and state 3 is finished; a
  // missing cell ends the entry at once.
  if (State == 1) {
    const TFightField::TCell* cell = g_FightField->Cell(fighter->Row, fighter->Col);
    if (!cell) {
      State = 3;
      return;
    }
    // Moves the fighter 80 off its cell first, so that the walk or glide below has a way to cover.
    if (const auto start = fighter->CellOffsetPoint(2, kEntryDistance)) {
      fighter->PlaceAt(start->X, start->Y, false);
    }
    fighter->Speed = kEntrySpeed;
    const int32_t x = cell->X;
    const int32_t y = cell->Y;
    const uint32_t id = static_cast<uint32_t>(fighter->Id);
    // The form decides before Kind and id do: a form 12 figure glides even if its Kind would make
    // it walk.
    if (fighter->FigureForm == kGlideForm) {
      fighter->GlideTo(x, y, false);
    } else if (fighter->FigureForm == kPlacedForm) {
      fighter->PlaceAt(x, y, false);
    } else if (fighter->Kind == 0 || fighter->Kind == 2) {
      fighter->PoseGroupCode = kWalkGroup;
      fighter->WalkTo(x, y, true);
    } else if (id == 37001 || (id >= 37007 && id <= 37009)) {
      fighter->PlaceAt(x, y, false);
    } else if (id >= 37002 && id <= 37006) {
      fighter->GlideTo(x, y, false);
    } else {
      fighter->PoseGroupCode = kWalkGroup;
      fighter->WalkTo(x, y, true);
    }
    const uint8_t state = g_Player ? g_Player->InFight : 0;
    // Overrides the motion just started: a watcher or late joiner sees the others already in their
    // cells, and just the own figure still moves in.
    if ((IsWatching(state) || state == TInFight::kJoinedRunning) && !IsOwnFigure(*fighter))
      fighter->PlaceAt(x, y, false);
    State = 2;
    return;
  }
  if (State == 2 && fighter->Arrived != 0) State = 3;
}

TAttack::TAttack(int slot) {
  Slot = static_cast<uint8_t>(slot);
  Kind = 0;
  Ready = 1;
}

TAttack::~TAttack() {
  // The field is going: a leaving fighter goes with it, nothing is left to complete.
  Entry.reset();
  Cast.reset();
}

void TAttack::Start(int kind, int target) {
  Stop();
  Kind = static_cast<uint16_t>(kind);
  if (kind == 0) return;
  if (kind == kEntryAction) {
    Entry = std::make_unique<TEnterFight>(Slot);
    return;
  }
  TFightHum* fighter = FighterIn(Slot);
  const uint16_t skill = kind == kLeaveAction ? kEscapeSkill : fighter ? fighter->ActionId : 0;
  // A leave names no target: the fighter's own slot stands in, or its cast would never tick
  // and never end.
  if (kind == kLeaveAction && target == 0) target = Slot;
  Cast = std::make_unique<TRE_Skill>();
  Cast->Create(Slot, skill, target);
  // Without a leaving motion to play the leave is completed now, not a frame later.
  if (kind == kLeaveAction && Cast->Finished != 0) Stop();
}

void TAttack::Stop() {
  if (Kind == 0) return;
  const uint16_t kind = Kind;
  // Cleared before anything is freed, so a Stop reached again during the clean-up returns at once.
  Kind = 0;
  if (kind == kEntryAction) {
    Entry.reset();
    return;
  }
  Cast.reset();
  if (kind == kLeaveAction && g_FightField) g_FightField->LeaveField(Slot);
}

void TAttack::Drop() {
  Kind = 0;
  Entry.reset();
  Cast.reset();
}

void TAttack::Tick() {
  if (Kind == 0) return;
  if (Kind == kEntryAction) {
    if (Entry) Entry->Tick();
    return;
  }
  if (Cast) Cast->Tick();
}

void TAttack::Update() {
  // Stop sets Kind to 0, so the tick after it does nothing for the action just ended.
  if (IsFinished()) Stop();
  Tick();
}

bool TAttack::IsFinished() const {
  if (Kind == 0) return false;
  // A missing object counts as finished, so Update can return the slot to idle.
  if (Kind == kEntryAction) return !Entry || Entry->IsFinished();
  return !Cast || Cast->Finished != 0;
}
