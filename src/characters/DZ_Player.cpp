/*
 * Runs the map NPCs' visibility, walk-grid marks and paths, and the players' pets, stalls and
 * auto-fight charges. The timed calls store a state, a start and a duration, which
 * UpdateVisibility checks each frame and ends through Show or Hide. Marks on the walk grid go
 * through MarkCells, which works from the current position, so cells have to be freed before a
 * figure moves. Players build their pet figures, spare slot 0 included, in their constructors; Pet
 * and the slot lookups reach them afterwards, and the player's trail gives the pets their places.
 */
#include "characters/DZ_Player.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "characters/FigureNeighbours.h"
#include "characters/WalkNeighbours.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "support/elapsed_time.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"

TPlayer* g_Player = nullptr;

uint16_t PlayerRoleModelSkill() {
  return g_Player ? static_cast<uint16_t>(RoleModelSkillId(g_Player->BodyType, g_Player->HeadLook))
                  : 0;
}
TWalkNeighbours WalkNeighbours;
TMapNpcList g_MapNpcs;

namespace {

// The local player's pets are numbered 3499..3503 (slot 0 spare); other players' pets -1.
constexpr int32_t kFirstOwnPetNumber = 3499;
constexpr int32_t kOtherPetNumber = -1;
// The NPC that stands on a block of cells.
constexpr int32_t kWideNpc = 15166;
constexpr int kWanderPoints = 30;
// Timed visibility: hidden or shown for good, and for a time.
constexpr uint32_t kForGood = 65535000;
// The four values of VisState. The two states for a time are ended by UpdateVisibility; the other
// two last until something sets a new state.
constexpr uint8_t kShown = 1;
constexpr uint8_t kPlayerHidden = 2;
constexpr uint8_t kShownForTime = 3;
constexpr uint8_t kPlayerHiddenForTime = 4;
// A value of Mode(), not of VisState, although it equals kShown.
constexpr uint8_t kPlayerStands = 1;
// Figures that stand with a random facing when shown, and those facings.
constexpr uint8_t kPlayerFacingModeA = 5;
constexpr uint8_t kPlayerFacingModeB = 6;
constexpr uint8_t kFacingA = 13;
constexpr uint8_t kFacingB = 11;
// NPCs the scenes hide.
constexpr int32_t kNeverShownNpc = 14273;
constexpr int32_t kRoyaleNpc = 14229;
constexpr int32_t kTownNpcA = 14157;
constexpr int32_t kTownNpcB = 14286;
constexpr uint16_t kTownScene = 12000;
constexpr uint16_t kTownServerGroup = 11;
constexpr int32_t kEditionNpc = 12105;
constexpr int32_t kTrailScatter = 30;
constexpr uint8_t kPlayerStandGroup = 8;

// Owner number 0 stands for the local player, which is how PlaceAtOwnerTrail tells its pets from
// others. Local slot 2 gets object number 3501.
void MakePets(TBasePlayer& owner, bool local) {
  for (int slot = 0; slot <= kPetSlots; ++slot) {
    auto pet = std::make_unique<TFollowNpc>(local ? kFirstOwnPetNumber + slot : kOtherPetNumber,
                                            local ? 0 : owner.ObjectNo);
    pet->Shown = 0;
    owner.Pets[static_cast<size_t>(slot)] = std::move(pet);
  }
}

}  // namespace

void TBaseNpc::BlockCell() {
  MarkCells(true);
}

void TBaseNpc::UnblockCell() {
  MarkCells(false);
}

// A hidden NPC is left out because its grid bit may by now belong to another figure: the bit is
// shared and not counted.
void TBaseNpc::FreeStandingCells() {
  if (Mode() == kPlayerStands && VisState != kPlayerHidden && VisState != kPlayerHiddenForTime)
    MarkCells(false, false);
}

// For 5000 ms the state is the timed one, with the present time and 5000 stored. For 65535000 both
// are stored as 0, and UpdateVisibility does not time that state.
void TBaseNpc::StartVisState(uint32_t ms, uint8_t forGood, uint8_t forTime) {
  const bool always = ms == kForGood;
  VisState = always ? forGood : forTime;
  VisStart = always ? 0 : platform::GetClock().Now();
  VisDuration = always ? 0 : ms;
}

// Frees the cells whatever the walk mode, but through UnblockCell, so NPC kinds 9 and 10 are
// passed over. Hide does the opposite: standing NPCs only, whatever their kind.
void TBaseNpc::HideForTime(uint32_t ms) {
  StartVisState(ms, kPlayerHidden, kPlayerHiddenForTime);
  UnblockCell();
}

void TBaseNpc::ShowForTime(uint32_t ms) {
  StartVisState(ms, kShown, kShownForTime);
  BlockCell();
}

// Also the end of a timed hiding, called from UpdateVisibility. Only a standing NPC takes its
// cells again.
void TBaseNpc::Show() {
  VisState = kShown;
  if (Mode() == kPlayerFacingModeA || Mode() == kPlayerFacingModeB)
    Frame = platform::GetClock().Random(2) == 0 ? kFacingA : kFacingB;
  if (Mode() == kPlayerStands) BlockCell();
}

void TBaseNpc::Hide() {
  VisState = kPlayerHidden;
  if (Mode() == kPlayerStands) MarkCells(false, false);
}

// Later steps override earlier ones: first the timed state, then the scene's hiding rules, then
// the royale NPC, and last the switch that shows all event NPCs.
bool TBaseNpc::UpdateVisibility() {
  const bool elapsed = IsMsElapsed(VisDuration, VisStart);
  if (VisState == kPlayerHiddenForTime) {
    // A timed hiding still running answers at once, so not even the switch that shows all event
    // NPCs can bring the NPC back early.
    if (!elapsed) return false;
    Show();
  } else if (VisState == kShownForTime && elapsed) {
    Hide();
  }
  const uint16_t scene = MapPlayer.SceneId();
  const uint8_t royale = Ask<uint8_t>(WalkNeighbours.BattleRoyaleRunning, 0);
  // Server number 1105 divided by 100 gives group 11. Without FCtrl the number is 0, which belongs
  // to another group, so the second town NPC is hidden in the town scene.
  const uint16_t serverNumber = FCtrl ? FCtrl->ServerNumber : 0;
  const bool hiddenHere =
      Id == kNeverShownNpc || (Id == kRoyaleNpc && scene == kBattleRoyaleScene && royale == 1) ||
      (Id == kTownNpcA && scene == kTownScene) ||
      (Id == kTownNpcB && scene == kTownScene && serverNumber / 100 != kTownServerGroup) ||
      (Id == kEditionNpc && scene == kPlaygroundScene && GetClientEdition() == 1);
  if (hiddenHere) VisState = kPlayerHidden;
  if (Id == kRoyaleNpc && scene == kBattleRoyaleScene && royale == 0) VisState = kShown;
  // Only the state changes here; start and duration keep their old values. When the switch goes
  // off, the next frame judges the state by that old time.
  if (Ask(WalkNeighbours.ShowAllEventNpcs, false) && VisState != kShownForTime)
    VisState = kShownForTime;
  return VisState != kPlayerHidden && VisState != kPlayerHiddenForTime;
}

void TBaseNpc::PlaceAt(int32_t x, int32_t y) {
  const bool standing =
      Mode() == kPlayerStands && VisState != kPlayerHidden && VisState != kPlayerHiddenForTime;
  // The cells are worked out from the position, so they are freed before it changes. Freed
  // afterwards, the old cells would stay blocked with nobody on them.
  if (standing) UnblockCell();
  PosX = TargetX = x;
  PosY = TargetY = y;
  if (standing) BlockCell();
}

// Sets or clears bit 4 on the cells under the present position. The bit holds no count: when two
// NPCs share a cell, the first to leave frees it for both.
void TBaseNpc::MarkCells(bool taken, bool kindTest) {
  if (!Map || HasEventArea()) return;
  const uint8_t kind = FNpc ? FNpc->GetKind(static_cast<uint16_t>(Id)) : 0;
  if (kindTest && (kind == 9 || kind == 10)) return;
  const auto cellOf = [](int32_t at, int32_t origin) {
    // Rounds up to cells counted from 1: 105 pixels from the origin is 5.25 and gives cell 6,
    // while 100 gives cell 5. The subtraction is done in double, so that it cannot overflow.
    return static_cast<int32_t>(std::ceil((static_cast<double>(at) - origin) / 20));
  };
  const int32_t i = cellOf(PosX, Map->ScreenOffsetX);
  const int32_t j = cellOf(PosY, Map->ScreenOffsetY);
  const auto mark = [&](int32_t column, int32_t row) {
    // Cells off the grid are skipped one by one, so an NPC at the border still marks those that
    // lie inside.
    if (column < 1 || row < 1 || column > TMap::kGridCells || row > TMap::kGridCells) return;
    uint8_t& cell = Map->WalkGrid[static_cast<size_t>(column)][static_cast<size_t>(row)];
    // Only bit 4 changes: a cell of 3 becomes 7 when taken and 3 again when freed.
    cell = taken ? static_cast<uint8_t>(cell | 4) : static_cast<uint8_t>(cell & ~4);
  };
  mark(i, j - 1);
  mark(i, j);
  // A block of three by three around the cell and one more below it, ten cells in all. The two
  // marked above lie inside the block, and marking them twice changes nothing.
  if (Id == kWideNpc) {
    for (int32_t column = i - 1; column <= i + 1; ++column)
      for (int32_t row = j - 1; row <= j + 1; ++row) mark(column, row);
    mark(i, j + 2);
  }
}

TMapNpc::TMapNpc(int32_t objectNo) : TBaseNpc(objectNo) {
  Kind = kKindMapNpc;
}

void TMapNpc::NewWanderPoints() {
  platform::Clock& clock = platform::GetClock();
  // A point inside the area, held to 32 bits whatever sizes the event file gave it.
  const auto within = [&](int32_t from, int32_t size) {
    // An area without width or height keeps the corner's coordinate on that axis, and Random is
    // not asked for a number below 0.
    const int64_t offset = size > 0 ? clock.Random(static_cast<uint32_t>(size)) : 0;
    return static_cast<int32_t>(std::min<int64_t>(from + offset, INT32_MAX));
  };
  PathPoints[1] = TPoint{AreaX, AreaY};
  for (int k = 2; k <= kWanderPoints; ++k)
    PathPoints[static_cast<size_t>(k)] = TPoint{within(AreaX, AreaW), within(AreaY, AreaH)};
  PathCount = kWanderPoints;
}

// Entry 0 stays in place, as the points count from 1: points 1, 2, 3 become 3, 2, 1. The clamp
// keeps a bad count from reaching past the arrays, and both use the same range, so that each pause
// stays with its point.
void TMapNpc::ReversePath() {
  std::reverse(PathPoints.begin() + 1,
               PathPoints.begin() + 1 + std::clamp(PathCount, 0, kMaxWalkPoints));
  std::reverse(PointWaits.begin() + 1,
               PointWaits.begin() + 1 + std::clamp(PathCount, 0, kMaxWalkPoints));
}

// Replaces whatever path the NPC had by a single point. Speed byte 8 gives the default speed, 4
// half of it, and 0 keeps the present one.
void TMapNpc::WalkToByServer(int32_t x, int32_t y, uint8_t speed) {
  PathCount = 1;
  PathIndex = 0;
  PathPoints[1] = TPoint{x, y};
  Arrived = 1;
  if (speed != 0) MoveSpeed = speed / 8.0 * kDefaultMoveSpeed;
  // The NPC is about to leave its place, so the cells it stands on are opened at its present
  // position.
  FreeStandingCells();
}

TFollowNpc::TFollowNpc(int32_t objectNo, int32_t ownerNo) : TBaseNpc(objectNo), OwnerNo(ownerNo) {
  Kind = kKindPet;
  asPet_ = this;
}

TBasePlayer::TBasePlayer(int32_t objectNo) : THuman(objectNo) {
  FigureHeight = 90;
  LookPattern.fill(4);
}

void TBasePlayer::UpdateFollowPet() {
  TFollowNpc* pet = Pet(CurPetSlot);
  if (CurPetId == 0 || !pet || pet->Present == 0) return;
  // Here the pet is put on the player's own position and gets no new path.
  if (CellAttr == 2 || pet->Ridden != 0) {
    pet->PosX = PosX;
    pet->PosY = PosY;
    return;
  }
  // Each call starts the path anew, so that the pet heads for the trail point as it is now and not
  // for an older one.
  pet->PathIndex = 0;
  pet->PathCount = 2;
  pet->PathPoints[2] = Trail[2];
}

// The three stall kinds share one title and sign, so ending any of them clears these for all; only
// the flag passed in differs.
void TBasePlayer::ClearStall(uint8_t& flag) {
  flag = 0;
  StallTitle.clear();
  StallSignPic = -1;
  StallSignKind = 0;
  StallSign.reset();
}

void TBasePlayer::LeaveUtensilStall() {
  ClearStall(UtensilStall);
}

void TBasePlayer::LeaveItemStall() {
  ClearStall(ItemStall);
}

void TBasePlayer::LeavePetStall() {
  ClearStall(PetStall);
}

void TBasePlayer::WarpTo(int32_t x, int32_t y) {
  SetPose(kPlayerStandGroup);
  CellAttr = Map ? Map->GetCellAttr(x, y) : 0;
  platform::Clock& clock = platform::GetClock();
  // Each point lies a random distance to the right of and below the given place. The sum is made
  // in 64 bits and held to the largest 32-bit value, since x or y may be close to it.
  for (int k = 0; k < kTrailSteps; ++k) {
    const auto scatter = [&](int32_t at) {
      return static_cast<int32_t>(
          std::min<int64_t>(int64_t{at} + clock.Random(kTrailScatter), INT32_MAX));
    };
    const int32_t trailX = scatter(x);
    Trail[static_cast<size_t>(k)] = TPoint{trailX, scatter(y)};
  }
  // Slot 1 takes trail point 1 and so on up to 4. Position, target and path point 2 are set alike,
  // so that no pet walks back towards the place the player left.
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    TFollowNpc* pet = Pet(slot);
    if (!pet) continue;
    const TPoint& at = Trail[static_cast<size_t>(slot)];
    pet->PosX = pet->TargetX = at.X;
    pet->PosY = pet->TargetY = at.Y;
    pet->PathPoints[2] = at;
    pet->MoveSpeed = MoveSpeed;
    pet->Frame = Frame;
    pet->PathIndex = 0;
  }
}

// Slot 0 answers null although the spare figure exists. Lookups that answer 0 for not found can
// therefore be passed straight in.
TFollowNpc* TBasePlayer::Pet(int slot) const {
  return slot >= 1 && slot <= kPetSlots ? Pets[static_cast<size_t>(slot)].get() : nullptr;
}

void TBasePlayer::SetPetValueA(int slot, int32_t value) {
  if (TFollowNpc* pet = Pet(slot)) pet->ValueA = value;
}

void TBasePlayer::SetPetValueB(int slot, int32_t value) {
  if (TFollowNpc* pet = Pet(slot)) pet->ValueB = value;
}

int TBasePlayer::PetSlotByKey(int key) const {
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    const TFollowNpc* pet = Pet(slot);
    if (pet && pet->Present != 0 && pet->PetKey == key) return slot;
  }
  return 0;
}

// Present is tested as well, because a slot keeps a figure object even while no pet is out.
int TBasePlayer::PetSlotById(int32_t npcId) const {
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    const TFollowNpc* pet = Pet(slot);
    if (pet && pet->Present != 0 && pet->Id == npcId) return slot;
  }
  return 0;
}

TPlayers::TPlayers(int32_t objectNo) : TBasePlayer(objectNo) {
  Kind = kKindOtherPlayer;
  PrevFrame = 12;
  MakePets(*this, false);
}

TPlayer::TPlayer() : TBasePlayer(0) {
  Kind = kKindPlayer;
  MakePets(*this, true);
  ResetForScene();
  // PlayerLogin() now reads this object's field, so the pointer must not outlive the player; the
  // destructor withdraws it.
  SetPlayerLogin(&Login);
}

TPlayer::~TPlayer() {
  // A second player object (a test's, a preview's) leaves the current player's fields alone.
  if (&PlayerLogin() == &Login) SetPlayerLogin(nullptr);
}

// Without the table, or with an id outside 1..65535, the fields come from a default record, so
// nothing of the former mount is left.
void THorse::SetNpc(int32_t npcId) {
  NpcId = npcId;
  const bool known = FNpc && npcId > 0 && npcId <= UINT16_MAX;
  const TNpcRecord npc =
      known ? FNpc->Record(FNpc->IndexOfId(static_cast<uint16_t>(npcId))) : TNpcRecord{};
  PictureSet = npc.PictureNumber;
  MountKind = npc.BodyKind;
}

TMapNpc* MapNpc(int index) {
  // Tested against the array size as well as the count, because Count is a plain field that
  // nothing here holds to 100.
  if (index < 1 || index > kMapNpcs || index > g_MapNpcs.Count) return nullptr;
  return g_MapNpcs[static_cast<size_t>(index)].get();
}

void TPlayer::AddAutoFightCharges(uint8_t kind, uint8_t count) {
  AutoFightPillKind = kind;
  // The sum is made as int before it is capped: 250 and 10 give 255, where a byte would have
  // wrapped to 4. The new kind applies to the charges already held too.
  AutoFightCharges = static_cast<uint8_t>(std::min(255, AutoFightCharges + count));
}

uint16_t TPlayer::LearnedSkillGroup(uint16_t skillId) const {
  if (!FSkill || skillId == 0 || FSkill->IndexOfId(skillId) == 0) return 0;
  const uint16_t group = FSkill->GetKey(skillId);
  // The key indexes SkillLevels, whose entries end at 500, so a larger one from the table must be
  // turned away before the next line.
  if (group == 0 || group > kSkillKeys) return 0;
  return SkillLevels[group].Level != 0 ? group : 0;
}

void TPlayer::UseAutoFightCharge() {
  // The skip mark is good for one fight: it is cleared here, and the next call takes a charge
  // again.
  if (AutoFightSkip != 0) {
    AutoFightSkip = 0;
    return;
  }
  // Without this return the decrement below would turn 0 into 255 charges.
  if (AutoFightCharges == 0) return;
  if (--AutoFightCharges == 0) AutoFightPillKind = 0;
}
