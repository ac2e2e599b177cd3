#pragma once
// The turn-based fight: the controller `TFightManage` (one for the whole run), the running
// fight `TFightField` with its 25 cells (16 used: rows and columns 1..4) and 17 fighter
// slots (slot 0 a spare that is never placed), and a fighter `TFightHum`. The fight screen
// opens with 11/250, fighters join with 11/5 and leave with 11/0 and 11/1; when the local
// player's fight state falls back to 0 a fade runs `TFightManage::LeaveFight`, which frees
// the field and gives the map back.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/AutoPlayState.h"
#include "characters/DZ_Human.h"
#include "fight/CH_BattleMotion.h"
#include "fight/CH_BattleSound.h"
#include "fight/CH_Light.h"
#include "fight/DZ_FightNumber.h"
#include "fight/FightEffects.h"
#include "graphics/DZ_Light.h"

class TMessageView;
class TDebugMemo;
class TAttack;
class TPlayer;

inline constexpr int kFightSlots = 16;
inline constexpr int kFightCells = 25;
inline constexpr uint8_t kUnplaced = 255;  // a record's row or column of no place

// Whether a row or column names one of the grid's places.
constexpr bool IsFightPlace(int rowOrColumn) {
  return rowOrColumn >= 1 && rowOrColumn <= 4;
}
constexpr int CellIndex(int row, int column) {
  return row * 5 + column;
}

// The fighter's numbers that a fight-start or support record carries.
struct TFighterStats {
  int32_t MaxHP = 0;
  uint16_t MaxSP = 0;
  int32_t HP = 0;
  uint16_t SP = 0;
  uint8_t Level = 0;
  uint8_t Element = 0;
  uint8_t Rebirth = 0;
  uint8_t Class = 0;
  uint16_t LookNpcId = 0;
};

// One combatant record of 11/250 (32 bytes) or 11/5 (31 bytes, the state from the head).
struct TFighterRecord {
  uint8_t State = 0;
  uint8_t Kind = 0;
  int32_t Id = 0;
  uint16_t SceneIndex = 0;
  int32_t Owner = 0;
  uint8_t Row = 0;
  uint8_t Column = 0;
  TFighterStats Stats;
  // Reads the fields from `kind` on (the support record has no state byte).
  void ReadFromKind(TMessageView& message);
};

// 11/250: the ground id, the event-fight number and (length - 3) div 32 records.
struct TFightStartFields {
  uint8_t Ground = 0;
  uint8_t EventFight = 0;
  std::vector<TFighterRecord> Records;
  void Read(TMessageView& message);
};

// 11/5: the state of every record, then (length - 2) div 31 records.
struct TSupportFields {
  std::vector<TFighterRecord> Records;
  void Read(TMessageView& message);
};

inline constexpr int kFighterLights = 10;

// What a fighter plays while it acts (set A) or while it is struck (set B): its movement,
// its sound cues and its effect sprites 1..10, all owned by its slot.
struct TFightMotionSet {
  explicit TFightMotionSet(uint8_t slot);
  CH_TBattleMotion Motion;
  CH_TBattleSound Sound;
  std::array<CH_TLight, kFighterLights + 1> Lights;
};

class TFightHum : public THuman {
 public:
  explicit TFightHum(int slot);

  // Rows 1 and 2 stand on the left (side 2), rows 3 and 4 on the right (side 1).
  static uint8_t SideOfRow(int row);
  // Puts the fighter on its cell as `source` (see TFightField::PlaceHuman); `state` may be
  // changed (100 becomes 5).
  void SetupFighter(const THuman& source, int row, int column, int32_t owner, bool withEntry,
                    const TFighterStats& stats, uint8_t& state);

  // `FightMotion` is the fighter's motion kind: 7 falling, 8 fled.
  uint8_t Waiting = 0;  // joined during a round: no click, no overlay until the next one
  uint8_t CommandSent = 0;
  uint8_t CommandReady = 0;
  uint8_t Row = 0;
  uint8_t Col = 0;
  uint8_t Side = 0;
  uint8_t Pose = 0;
  uint8_t PoseGroupCode = 16;
  double Speed = 0.36;
  uint16_t ActionId = 10001;
  uint16_t ItemId = 0;
  uint8_t ItemSlot = 0;
  uint8_t Slot = 0;
  uint8_t CrystalSlot = 0;
  uint8_t PicnicUse = 0;
  int32_t PlannedHP = -1;
  int32_t PlannedSP = -1;
  uint8_t Animated = 1;
  // The resting state kept twice: pose group, speed, pose, motion kind.
  struct TRest {
    uint8_t PoseGroup = 0;
    double Speed = 0;
    uint8_t Pose = 0;
    uint8_t Motion = 0;
  };
  std::array<TRest, 2> Rest{};
  int32_t NameOffset = 0;  // how high a pet's overlay is drawn

  // The frame step's movement along the waypoints (1..8) towards the move target, at Speed
  // pixels per millisecond; the map position follows the screen point.
  void Update() override;
  // Only a fighter on the field shows its texts.
  void DrawOverlay(const TDrawTarget& target) override;
  // The small motions (FightMotion): 0 none, 1 turning, 2 recoil and back, 3 after-image
  // trail, 4 forward drift, 5 dash toward a cell, 6 jump back and return; 7 and 8 belong to
  // the effects. Setting a kind runs its start step.
  void SetMotion(uint8_t kind);
  void StartDash(uint8_t row, uint8_t column);
  void MotionStep();
  // Facing right or left by the frame: an eight-direction pose faces right for directions
  // above 3, any other pose for directions other than 0.
  bool FacesRight() const;
  // A point beside the fighter by its facing: 1 forward, 2 backward, 3 and 4 the diagonals;
  // none for other types. CellOffsetPoint takes the grid cell's point and the row's facing.
  std::optional<TPoint> OffsetPoint(int type, int32_t distance) const;
  std::optional<TPoint> CellOffsetPoint(int type, int32_t distance) const;
  void GlideTo(int32_t x, int32_t y, bool turn);
  void PlaceAt(int32_t x, int32_t y, bool turn);
  void WalkTo(int32_t x, int32_t y, bool turn);
  // The developer pose panel: true while `waitMs` have not passed since the last pose set;
  // otherwise sets the pose and keeps the value.
  bool TrySetPose(uint8_t pose, int32_t value, uint32_t waitMs);
  // The stance or lying pose by the fighter's state, then the figure at its point (the
  // recoil's drawn point in motion 2) into the frame buffer.
  void DrawBody(const TDrawTarget& target);
  // The panel of the fighter under the mouse on the back surface.
  void DrawTargetInfo(const TDrawTarget& target);
  // Steps the floating numbers, newest first, and frees those that arrived.
  void UpdateNumbers();
  void DrawNumbers(const TDrawTarget& target);

  std::array<TPoint, 9> Waypoints{};  // points 1..8
  uint8_t WaypointIndex = 0;
  uint8_t WaypointCount = 0;
  uint8_t MoveMode = 0;  // 1 glide, 2 walk with a lift, 3 placed
  uint8_t Lifted = 0;
  int32_t LiftDistance = 0;
  uint8_t FrameLock = kNoFrame;
  double MotionTime = 0;  // tick of the motion's last step
  uint8_t MotionCounter = 0;
  uint8_t MotionPhase = 0;
  int32_t DrawX = 0;  // the drawn point of motion 2
  int32_t DrawY = 0;
  uint8_t DashRow = 0;
  uint8_t DashCol = 0;
  uint8_t Acting = 0;
  uint8_t Struck = 0;  // plays a hit motion
  uint8_t Fled = 0;
  uint8_t Leads = 0;  // its action leads the round result: its sprites may steer the camera
  // State slots 1..5 (slot 2 groups 1..50, slot 1 groups 101..170, slot 3 groups 171..240,
  // slots 4 and 5 by their own kinds) and the eight value states.
  struct TFightState {
    uint8_t Group = 0;
    uint16_t SkillId = 0;
    uint8_t Started = 0;
  };
  struct TValueState {
    int32_t Value = 0;
    uint8_t Group = 0;
    uint16_t SkillId = 0;
    uint8_t Started = 0;
  };
  std::array<TFightState, 6> States{};
  std::array<TValueState, 9> StatStates{};
  // The icons drawn over the fighter: five states and two specials; the mark byte of the
  // first state that has one, and the figure bytes some states set.
  std::array<uint16_t, 6> StateIcons{};
  std::array<uint16_t, 3> SpecialIcons{};
  uint8_t StateIconCount = 0;
  uint8_t IconChanged = 0;
  uint8_t StateMark = 0;
  uint16_t StateMarkSkill = 0;
  uint8_t StateFlag = 0;
  uint8_t MarkState = 0;
  // Slot 0 the five state icons (no repeat, at most five), 1 and 2 the special icons;
  // nothing for skill 0 or the spare slot. Removing passes the mark on to the next state
  // that has one.
  void AddStateIcon(uint16_t skillId, int slot);
  void RemoveStateIcon(uint16_t skillId, int slot);
  // Only a fighter of the first slot's side with a slot and no owner.
  void ClearStateIcons();
  // A dispel of a state group: the state slot of its range, a value state by its table, or
  // for group 80 every slot whose skill is not of type 1.
  void Dispel(uint8_t group);
  uint8_t Drawn = 1;  // cleared on a spectator's slot 0
  double PoseTime = 0;
  int32_t PoseValue = 0;
  std::vector<std::unique_ptr<TNumber>> Numbers;
  TFightMotionSet MotionA;      // acting
  TFightMotionSet MotionB;      // struck
  int32_t PlannedHPChange = 0;  // the HP all hits planned on it this round take
  uint8_t Guarding = 0;
  uint8_t StruckBy = 0;  // the slot whose cast strikes it
  // The clone layer the field draws in place of a cast sprite named "S60000".
  uint8_t CloneLayer = 0;
  uint8_t CloneCounter = 0;
  uint8_t CloneStep = 0;
  double CloneStart = 0;

  // The round's effects. AddEffect queues the records of this actor's action (false and the
  // memo line on a cut record); ApplyEffectsAt uses up the newest entry of a cell on the
  // fighter standing there; ApplyEffect is that application on `target`.
  bool AddEffect(int32_t actionId, int count, std::string_view data, TDebugMemo& memo);
  void ApplyEffectsAt(int row, int column);
  void ApplyEffect(TFightHum& target, TFightEffect& entry);
  // Spreads the entry's HP and SP over the hit cues of the leading actor's motion.
  void SplitOverCues(const TFightEffect& entry);
  // Attribute 25 HP or 26 SP lowered (signs 1 and 2) or raised by `amount`.
  void ChangeAttr(uint8_t code, uint8_t sign, int32_t amount);
  // Lying (pose group 26) or, when getting up, the queued hit lights played.
  void SetDeadPose(bool dead);
  // Motion 7: the flight of a fighter knocked off the field, 300 px up at 0.24 px/ms, then
  // off the field (`start` begins it, else one frame).
  void FlyAway(bool start);
  double FlyStart = 0;
  int32_t FlyRise = 0;
  // Back to rest after an action: on the cell point, lying at HP 0 or below, else the kept
  // resting state.
  void ReturnToRest();
  // Lights waiting to fly from this fighter's cell to another when it gets up: queued
  // newest last, flushed newest first.
  struct THitLightRequest {
    uint8_t Row = 0;
    uint8_t Col = 0;
    uint16_t ItemId = 0;
  };
  std::vector<THitLightRequest> HitLightQueue;
  void QueueHitLight(uint8_t row, uint8_t column, uint16_t itemId);
  void FlushHitLights();
  // Whether the field draws the fight HP bar over this fighter.
  uint8_t HpBarShown = 1;
  // The auras of held states: set 1 for state slot 1, 2 for slot 2, 3 for slots 3 and 4, 4
  // for slot 5; each loops the motion of its state's skill while the fighter rests. A set is
  // made when its aura is first shown (null until then).
  static constexpr int kAuraSets = 4;
  std::array<std::unique_ptr<TFightMotionSet>, kAuraSets + 1> Auras;
  // The held state of a slot 1..5 that shows an aura: its skill's motion index, 0 when none.
  int AuraMotionOf(int stateSlot) const;
  // Per attack tick: sets up a new aura, else moves it on (a finished loop starts again).
  void StepStateAuras();
  // The clone streak and the caster's figure running across the screen, drawn in place of
  // the cast sprite named "S60000".
  void DrawCloneLayer(const CH_TLight& layer, const TDrawTarget& frame);
  // The ghosts the fighter's own cast left, each at its level, fading by its step.
  void DrawAfterImages(const TDrawTarget& frame);

  std::vector<TFightEffect> Effects;
  uint8_t Dead = 0;
  uint8_t HasHitMotion = 0;
  uint32_t HitMotionId = 0;
  std::array<uint8_t, kFightSlots + 1> DodgedBy{};
  uint8_t ResultCount = 0;
  std::array<int32_t, kEffectValues + 1> ResultValues{};
  std::array<uint8_t, kEffectValues + 1> ResultKinds{};
  std::array<uint8_t, kEffectValues + 1> ResultSigns{};
  std::array<int32_t, 11> HitHP{};  // per hit cue 1..10
  std::array<int32_t, 11> HitSP{};
  int32_t PlannedSPChange = 0;
  int32_t HPBefore = 0;
  int32_t SPBefore = 0;
  int32_t HPAtCast = 0;
  int32_t SPAtCast = 0;
  uint8_t ForceResults = 0;
  uint8_t AreaRule = 0;
  uint8_t LastHitMotion = 0;
  uint8_t SwitchMotionA = 0;
  uint8_t SwitchMotionB = 0;
  uint8_t SwitchPending = 0;  // 50/4: 1 arms SwitchMotionA, 2 SwitchMotionB at the reset
  uint8_t SpecialMotion = 0;
  int32_t SacrificeHp = 0;
  struct TSelfResult {
    uint8_t Kind = 0;
    uint16_t Value = 0;
    uint8_t Sign = 0;
    uint8_t Pending = 0;
  };
  TSelfResult SelfResult;
  // Per hit 1..10 of the leading cast: marked for display (2 once its numbers ended), its
  // values applied, where and over which camera scroll its HP and SP were shown, and their
  // styles (0 hop, 1 rise, 2 emphasised hop).
  std::array<uint8_t, 11> HitMarked{};
  std::array<uint8_t, 11> HitShown{};
  std::array<TPoint, 11> HpShownAt{};
  std::array<TPoint, 11> SpShownAt{};
  std::array<int32_t, 11> HpShownScroll{};
  std::array<int32_t, 11> SpShownScroll{};
  std::array<uint8_t, 11> HpStyle{};
  std::array<uint8_t, 11> SpStyle{};
  // The hit numbers' progress, lift and drawn height, and the emphasised number's growth.
  std::array<int32_t, 11> HpProgress{};
  std::array<int32_t, 11> HpLift{};
  std::array<int32_t, 11> HpDrawY{};
  std::array<int32_t, 11> SpProgress{};
  std::array<int32_t, 11> SpLift{};
  std::array<int32_t, 11> SpDrawY{};
  std::array<uint8_t, 11> HpGrowth{};
  // Equipment changes of slots 1..6 held back while the fighter fights.
  std::array<uint8_t, 7> EquipPending{};
  std::array<uint16_t, 7> EquipPendingItem{};
  // Forgets every hit's display.
  void ClearHitDisplay();
  void ClearHit(size_t hit);
  // One frame of a hit's HP and SP numbers: a hop, a rise, or an emphasised hop that grows.
  void StepHpNumber(size_t hit);
  void StepSpNumber(size_t hit);
  // The hop's height at progress 0..100 (a parabola peaking near 83 px at 50).
  static int32_t HopHeight(int32_t progress);
  // 53/4's pairs, kept as they came.
  std::vector<std::pair<uint16_t, uint16_t>> StatusPairs;

  // Command input. The last command given, entry 1 for the player's own fighter and 2 for
  // his pet (entry 0 unused): kind 1..3 skills of effect kind 10..12, 4 an item, 6 an
  // untyped action, 7 a typed skill.
  struct TLastCommand {
    uint8_t Kind = 0;
    uint8_t TargetSlot = 0;
    uint16_t Id = 0;
    uint16_t Extra = 0;
  };
  std::array<TLastCommand, 3> LastCommand{};
  // Keep the fighter out of command input: 1..100, and 173 or 174.
  uint8_t ActBlock = 0;
  uint8_t ShapeCode = 0;
  // The mount a riding player brings into the fight.
  uint16_t MountId = 0;
  uint8_t MountKind = 0;
  std::array<uint8_t, kLookBytes> MountLook{};
  // Takes the mount of a riding player, then the figure, then forgets the last commands.
  void Assign(const THuman& source) override;
  void ClearLastCommands();
  // The acting fighter's command aimed at this fighter: checked, sent, input moved on.
  void TargetClick(TFightHum& target);

 private:
  void StepTurning();
  void StepRecoil();
  void StepTrail();
  void StepDrift();
  void StepDash();
  void StepJumpBack();
  TPoint ScreenPoint() const { return TPoint{ScreenX, ScreenY}; }
};

class TFightField {
 public:
  struct TCell {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t OccupantId = 0;
    uint8_t Slot = 0;
    uint8_t Shared = 0;
  };

  // Builds the field: timers, cursor, battle music, transition 1 towards the fight screen
  // (`BattleModeReady` at its end), the cells and the 17 fighters.
  explicit TFightField(uint8_t eventFightNumber);
  // The report's place, the scene music back, the map mode, the charge of an automatic
  // fight used.
  ~TFightField();
  TFightField(const TFightField&) = delete;
  TFightField& operator=(const TFightField&) = delete;

  void LayoutCells();

  // Command input of a round (52/1 opens it): who acts, its choice, the countdowns, and the
  // lookups of fighters by player and pet ids (all 0 or null out of a fight).
  void BeginCommandInput();
  void TickCommandTimer();
  void SetActingSlot(int slot);
  TFightHum* GetActingFighter(TFightHum* fallback = nullptr) const;
  int FindNextOwnFighter(int after) const;
  void NextCommandSlot();
  void EndCommandInput();
  void ResetActingCommand();
  void ChooseSkill(uint16_t actionId, uint8_t mode = 1);
  void UseItem(uint16_t itemId, int bagSlot);
  // An item that acts by its own request (the fight medal and the like) is the acting
  // fighter's command: it is marked given, the command buttons hide, the cursor and the
  // choice reset and input moves on.
  void FinishItemCommand();
  // The acting fighter has no command to take: none acts, or its command was given.
  bool ActingFighterCommanded() const;
  // The medals' checks: a player fighter that stands in the scene list in fight state 2,
  // and the fallen leader of `player`'s team (himself when he leads).
  bool PlayerFighterInState2() const;
  bool LeaderFallen(const TPlayer& player) const;
  // True when the skill needs a crystal the bag lacks (refused, the bar back).
  bool TakeElementCrystal(uint16_t actionId);
  // 254 for no action, 255 for an empty actor, 0 when the check failed, else its answer.
  uint8_t FitSkillToActor(uint16_t& actionId, uint8_t mode);
  void RememberLastCommand(int actorSlot, int targetSlot, uint16_t skillId, uint16_t itemId);
  // 1 the player's own fighter (kind 1), 2 a pet (kind 4), else 0.
  int CommandOwnerKind(int slot) const;
  int SlotOfPlayer(int32_t id) const;
  int SlotOfPet(int32_t id, int32_t ownerId) const;
  int SlotOfOwnersPet(int32_t ownerId) const;
  TFightHum* FighterById(int32_t id, int32_t ownerId) const;
  // The n-th occupied cell of a side with a fighter whose HP is not 0, side 1 scanned rows 4
  // then 3, side 2 rows 1 then 2, columns 1..4 each; the last one found when fewer than n;
  // 0 for another side or none.
  int FindNthLiving(uint8_t side, int n) const;

  // Auto-fight: type 1 the plain attack, 3 the best recent skill, 5 the auto-play settings of
  // the acting fighter's owner; nothing out of a fight or while watching.
  void AutoCommand(int type);
  // The settings rules in order (revive, conditional, heal, SP, rotation, fixed skills,
  // attack); true when a command was clicked.
  bool AutoBySettings(const TAutoFightSettings& settings);
  // The first bag slot holding the item with a count, known and free of every lock, becomes
  // the acting fighter's item.
  bool UseAutoItem(uint16_t itemId);
  bool CheckAutoSkill(uint16_t skillId, int actorSlot, int targetSlot) const;
  // The scan of FindNthLiving by mode: 0 the count-th living, 1 the count-th lowest HP below
  // its maximum, 2 the same by SP, 3 the count-th fallen; 0 for another mode or side.
  int FindTargetBy(uint8_t side, int count, int mode, uint16_t skillId, bool noStateCheck) const;
  void ClearAutoFight() { AutoFight = 0; }

  // The three-minute fight-end countdown: 81/3 starts it, 51/2 hides it; the field update
  // steps and draws it.
  void StartEndCountdown();
  void ResetEndCountdown();
  void InitEndCountdown();
  void TickEndCountdown(const TDrawTarget& frame);
  void DrawEndCountdown(const TDrawTarget& frame) const;
  void OfferWhisper(const TFightHum& fighter);
  // The cell of a row and column 1..4; null outside the grid.
  TCell* Cell(int row, int column);
  // The slot standing on a cell, 0 when empty or outside.
  int SlotAt(int row, int column) const;
  // The fighter standing on a cell, null when none.
  TFightHum* FighterAt(int row, int column) const;
  // Inline: the frame's steps ask for fighters by slot many times over.
  TFightHum* Fighter(int slot) const {
    if (slot < 1 || slot > kFightSlots) return nullptr;
    return Fighters[static_cast<size_t>(slot)].get();
  }
  int FindFreeSlot() const;
  int FindSlotForNewFighter(int32_t id, uint8_t kind);
  // The first present slot with that id and kind; 0 when none or the player is out of a
  // fight.
  int FindFighter(int32_t id, uint8_t kind) const;
  void PutInCell(TFightHum& fighter, int row, int column);
  // Places a figure (the player, a scene figure, a map NPC); the slot or 0.
  int PlaceHuman(const THuman& source, int row, int column, int32_t owner, bool withEntry,
                 const TFighterStats& stats, uint8_t& state);
  // Places a creature of the NPC table; the slot or 0.
  int PlaceMonster(uint16_t npcId, int row, int column, uint8_t kind, int32_t owner, bool withEntry,
                   const TFighterStats& stats, uint8_t& state);
  // The fighter leaves for good: its cell cleared (unless shared), a fresh fighter in its
  // slot.
  void ReplaceFighter(int slot);
  // A fighter leaves the field at once: for the local player the fight ends, any other is
  // replaced.
  void LeaveField(int slot);
  // Starts an action of a slot's action player (38 the entry, 39 the leaving cast, any
  // other the fighter's chosen action on the slot `target`); stops it.
  void StartAction(int slot, int action, int target = 0);
  void StopAction(int slot);
  // Whether the slot still plays its unfinished leaving cast.
  bool IsLeaving(int slot) const;
  TAttack* ActionPlayer(int slot) const;
  // One action player per slot (slot 0's never started), made and freed with the field.
  std::array<std::unique_ptr<TAttack>, kFightSlots + 1> Attacks;
  // Applies the look NPC's four look numbers to a fighter.
  void ApplyLook(int slot);

  // The frame step: the attack frame every 250 ms, then each present fighter's movement,
  // motion and numbers (the replaced slot's numbers wait a frame).
  void AttackTick();
  // The battle scene into the frame buffer: the fighters by depth, then their numbers.
  void Update(const TDrawTarget& frame);
  void DrawFighters(const TDrawTarget& frame);
  // The casts' sprites behind (before the layer split) and in front of the figures, those of
  // the struck fighters' hit motions, and their due sound cues (a struck fighter's wait
  // until its hits have started).
  void DrawBackLayers(const TDrawTarget& frame);
  void DrawFrontLayers(const TDrawTarget& frame);
  void DrawStruckBackLayers(const TDrawTarget& frame);
  void DrawStruckFrontLayers(const TDrawTarget& frame);
  void PlayCasterSounds();
  void PlayStruckSounds();
  // The numbers of each hit shown on the fighter, by the hit mode of the motion that struck
  // it last.
  void DrawHitNumbers(TFightHum& fighter, const TDrawTarget& frame);
  // The black fill of the cast's fade, after the ground and before the figures.
  void DrawFade(const TDrawTarget& frame) const;
  // The fade's colour for kx_Clipper_Alpha_Fill; alpha 0 while no fade is on.
  uint32_t FadeColour() const;
  void DrawCommandCountdown(const TDrawTarget& frame) const;
  // Frame `AttackFrame` of "E119" over every fighter that may still choose its command.
  void DrawWaitMarks(const TDrawTarget& frame) const;
  void DrawAllNumbers(const TDrawTarget& frame);
  // The overlays on the back surface: the fighters' texts, the idle-mode caption of the
  // short memory mode, the mission status.
  void Draw(const TDrawTarget& back, uint8_t memoryMode);
  // A floating number on a fighter; one that starts where the last still stands waits 200 ms
  // more than it.
  static void AddNumber(TFightHum& fighter, std::string text, uint8_t kind, int32_t startX,
                        int32_t startY, int32_t targetX, int32_t targetY, double speed,
                        uint8_t colour);

  uint8_t FightType = 0;
  uint8_t ShowWaitMarks = 0;
  uint8_t FirstRound = 0;
  std::array<TCell, kFightCells> Cells{};
  std::array<std::unique_ptr<TFightHum>, kFightSlots + 1> Fighters;
  uint8_t PlacedCount = 0;
  uint8_t CommandTime = 20;
  uint8_t CommandSecondsLeft = 255;
  uint32_t CommandTick = 0;
  uint8_t RoundSecondsLeft = 255;
  uint32_t RoundTick = 0;
  int8_t ActingSlot = 0;
  int8_t ClickedSlot = 0;
  int32_t WaitMarkPic = -1;
  int32_t WaitMarkHeight = 0;
  double AttackTickTime = 0;
  uint8_t AttackFrame = 0;
  std::vector<TFightHum*> FighterList;
  uint8_t AutoFight = 0;
  uint8_t ReplacedSlot = 0;
  uint8_t CommandPhase = 0;
  int32_t ColonPic = -1;
  uint8_t EndCountdownOn = 0;
  uint16_t EndCountdownSeconds = 180;
  uint32_t EndCountdownTick = 0;
  std::string Music;  // the battle music chosen, empty without sound
  // The screen shake the ground's drawing reads.
  uint8_t Shaking = 0;
  int32_t ShakeX = 0;
  int32_t ShakeY = 0;
  // The fade pair of the cast's screen effects.
  uint8_t FadeOn = 0;
  uint8_t FadeLevel = 255;
  uint8_t HasLeader = 0;
  // The HP and SP last shown for each slot, zeroed with every round result.
  std::array<int32_t, kFightSlots + 1> LastShownHp{};
  std::array<uint16_t, kFightSlots + 1> LastShownSp{};

  // Hit lights: a sprite of an item's picture flying from one cell to another, stepped by the
  // attack tick and drawn after the wait marks.
  std::vector<std::unique_ptr<TLight>> Lights;
  void AddHitLight(int fromRow, int fromColumn, int toRow, int toColumn, uint16_t itemId);
  void UpdateLights();
  void DrawLights(const TDrawTarget& frame);
  // The fight HP bar over every fighter that shows one (not waiting, not walking in).
  void DrawHpBars(const TDrawTarget& frame);
  // The aura sprites of every resting fighter.
  void DrawStateAuras(const TDrawTarget& frame);
  // An emotion over the player fighter of that id: 32/1 only for emotions 1..124, 32/3
  // unchecked.
  void ShowEmotionOf(int32_t id, uint8_t number);
  void ShowEmotionOf2(int32_t id, uint8_t number);
  // A player who is not in the scene, placed from the world list or the arena's; the slot or
  // 0 when the list does not know the id or no slot is free.
  int AddSupportFromWorld(const TFighterRecord& record, int row, uint8_t& state,
                          const TFighterStats& stats, bool withEntry, int32_t owner, int column);
  int AddSupportFromPkWorld(const TFighterRecord& record, int row, uint8_t& state,
                            const TFighterStats& stats, bool withEntry, int32_t owner, int column);

  // For the command bar's fighter buttons: the state icons of the player's fighter at a
  // button, a pet's at its widget, and the class icon with its name while under the mouse.
  void DrawBarStateIcons(const TFightHum& fighter, TPoint button, const TDrawTarget& target);
  void DrawBarPetStateIcons(const TFightHum& fighter, TPoint widget, const TDrawTarget& target);
  void DrawBarClassIcon(const TFightHum& fighter, TPoint button, TPoint mouse,
                        const TDrawTarget& target);

  // The per-round reset when a round result arrives: the view, the shake and fade, every
  // fighter back to rest with its planned HP and SP forced (a running leave cast spared).
  void ResetRound();
  // The fighter that leads the current round result; null when none.
  TFightHum* Leader() const;

 private:
  void DrawStruckLayers(const TDrawTarget& frame, bool front);
};

// The battle music of a fight: the event fight's music byte (1 the first, 2 and 3 the
// second), else the first but in scene 10991.
std::string BattleMusicName(uint8_t eventMusic, uint16_t scene);
// How high a pet's overlay is drawn from the NPC record's bytes 56 and 87 and the height of
// its sprite's first frame (0 without one).
int32_t NameHeightOffset(uint8_t byteA, uint8_t byteB, int32_t frameHeight);
// The NPC id a fight-start record's monster is drawn as.
uint16_t MapFightNpcId(uint16_t npcId);

class TFightManage {
 public:
  TFightManage() = default;
  // A fight still running when the program ends goes with its controller.
  ~TFightManage();
  TFightManage(const TFightManage&) = delete;
  TFightManage& operator=(const TFightManage&) = delete;

  // 11/250 with its ground, its event-fight number and its records; 11/5 with its records (their
  // state taken from the head), whose error line without a field goes to `memo`.
  void StartFight(uint8_t ground, uint8_t eventFight, std::vector<TFighterRecord> records);
  void SupportRoleInfo(std::vector<TFighterRecord> records, TDebugMemo& memo);
  // 11/0: a fighter leaves; for the local player the fight is wound down.
  void EndFightCleanup(int32_t id, uint16_t value);
  // The end of the fade after the player's state fell to 0: the field freed, the map back.
  void LeaveFight();
  // The end of the fade into the fight screen.
  void BattleModeReady();
  // The frame loop's part: the in-battle flag cleared once the still picture stands; a
  // field whose player is out of it left through the fade.
  void BattleBookkeeping();
  // The field and the flags given up without fades (the client reset).
  void Reset();
  // The spare slot 0's action player plays its fighter's chosen action when a fighter
  // stands there (the fight test panel's skill fire).
  void StartSlotAttack();

  // A left click and a double click on the battle view: the fighter under the mouse is the
  // acting fighter's target; without one the command bar takes the click.
  void ClickFighter();
  void DoubleClickFighter();
  void SetTarget(int slot);
  // The panel of the target fighter while a command may be given (or while watching).
  void DrawTargetInfoOfTarget(const TDrawTarget& back);
  void SetLastTarget(int slot);
  int EventFightSlot(uint8_t number) const;
  uint8_t GetOutcome() const { return Outcome; }
  void SetOutcome(uint8_t outcome) { Outcome = outcome; }

  uint8_t HasTarget = 0;
  int32_t TargetSlot = 0;
  uint8_t TargetKind = 0;
  uint8_t HasLastTarget = 0;
  int32_t LastTargetSlot = 0;
  uint8_t LastTargetKind = 0;
  int32_t RequestTargetId = 0;
  uint16_t RequestSceneIndex = 0;
  uint8_t RequestKind = 0;
  uint8_t Spectating = 0;
  // The kind of the last command of the player's fighter (1) and of his pet (2), which
  // auto-fight repeats.
  std::array<uint8_t, 3> LastCommandKind{};
  // The skills used last, newest first: entries 1..3 the player's, 5..7 his pet's (0 empty);
  // auto-fight's best skill comes from them. They last across fights until log-out.
  std::array<uint16_t, 8> RecentSkills{};
  // A skill of the player's fighter or his pet moves to the front of its owner's entries.
  void RememberRecentSkill(uint16_t skillId, int actorSlot);
  // 5/11: the player's three recent skills from the server, everything else forgotten.
  void LoadRecentSkills(uint16_t first, uint16_t second, uint16_t third);
  void ClearRecentSkills();

  // The end-of-fight report: experience (player index 0, pets 1..4, -1 for an empty pet
  // place) and pet friendliness kept when the field is made, compared when it goes.
  std::array<int32_t, 5> ExpBefore{};
  std::array<int32_t, 5> PetFriendBefore{};
  void SnapshotBeforeFight();
  // The lines of gains, losses, levels and friendliness drops joined by "\r", shown in the
  // system notice box for 6 s; the level sound when the player rose. The text (empty when
  // nothing changed).
  std::string FightReport();
  // 11/12: a winning fighter's cheer, heard only by a fighting player among the winners.
  void PlayVictoryVoice(uint8_t winningSide);
  // 50/5: each listed slot 1..16 cheers its new level.
  void CheerLevelUps(const std::vector<uint8_t>& slots);
  uint8_t Outcome = 0;

  // Fights asked for from the map, each with its refusals in the system notice box: a
  // player challenged with the challenge cursor or by a double click (kind 2, or 5 to watch
  // one already fighting), a map NPC challenged (kind 3), a player's fight joined (kind 4)
  // or watched (kind 5) by 11/2, an NPC's fight watched by 11/3.
  void ChallengePlayer(THuman& target);
  void ChallengeByDoubleClick(THuman& target);
  void ChallengeNpc(THuman& npc);
  void JoinFight(THuman& target);
  void WatchPlayerFight(THuman& target);
  void WatchNpcFight(THuman& npc);
  // Set when the local player's fighter left the field; the fade back to the map clears it.
  uint8_t LeaveFlag = 0;

  // The pictures the fight loaded from the archives: the battle ground's (its three layers
  // first) and the effect sprites'. They outlive the ground, which goes first when the fight
  // is left, and are released then or when the cache trims itself.
  std::vector<std::string> BattlePicNames;
  std::vector<std::string> EffectPicNames;
  // Release them from the cache, last first, and empty the list: the battle pictures with
  // entry 2, the backdrop, as a JPEG picture and "0" naming no picture.
  void ReleaseBattlePictures();
  void ReleaseEffectPictures();

 private:
  // Places one record; `support` for 11/5's rules.
  void PlaceRecord(TFighterRecord& record, bool support);
  void PlacePlayerRecord(TFighterRecord& record, bool support);
  void Challenge(THuman& target, bool byDoubleClick);
};

extern TFightManage* g_FightManage;
extern std::unique_ptr<TFightField> g_FightField;
// Zeroes the running field's last shown HP and SP.
void ZeroLastShown();

// The creation entry of the fight manager and the reset's part.
void InstallFight();
// The reset's part alone: a field is given up without fades.
void InstallFightReset();
// What the figures ask of the fight: whether the player is in a battle, and the command
// target a pointed figure becomes.
void InstallFightFigureLinks();
// The item windows', equipment's and figure messages' questions to the running fight.
void InstallFightItemLinks();
// The lights' drawing origin: the open field's shake.
void InstallFightLights();
// The frame loop's part: the target cleared while fighting, the battle ground as the still
// picture, the battle's frame step and drawing, its overlays and the target panel.
class TForm1;
void SetUpFightFrames(TForm1& form);
