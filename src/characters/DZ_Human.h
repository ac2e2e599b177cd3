#pragma once
// The one base class of every figure the client draws as a person or creature: the player,
// the other players of the scene, map NPCs, pets and partners, vehicles, fighters, preview
// figures, tents and mini-game figures. It holds the figure's identity, its positions, its
// movement and animation state, its appearance digits, seven equipment slots, its attribute
// block and its lights. Attributes are read and written by code (GetAttr / SetAttr), the way
// the server's messages and the pet and fight code name them.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "graphics/DZ_Light.h"
#include "shell/FightState.h"
#include "support/geometry.h"

struct TDrawTarget;
class THuman;
class TFollowNpc;
class TLayerSink;
struct TEquipFields;
struct TEquipSnapshot;

// One equipment slot of a figure (0..6; 1..6 are worn, 0 exists but is never worn).
class TEquip {
 public:
  explicit TEquip(uint8_t slotNo = 0) : SlotNo(slotNo) {}

  // Empties the slot (its icon none); a worn slot's cell of the character window is blanked
  // with it, whichever figure the slot belongs to.
  void Clear();
  // The worn item's name from the item table; empty for none or an unknown id.
  std::string GetName() const;

  uint16_t ItemId = 0;  // 0 empty
  uint8_t Condition = 0;
  uint8_t Attr2 = 0;
  uint8_t Attr3 = 0;
  uint16_t Attr7 = 0;
  double StartTime = 0;
  uint8_t ForgeLevel = 0;
  uint8_t Attr11 = 0;
  uint16_t LookItemId = 0;  // an item whose icon and look the piece shows instead
  uint8_t SaddleLevel = 0;
  uint8_t Attr14 = 0;
  uint8_t SlotNo = 0;
  int32_t PicIndex = -1;  // picture-cache index of the icon
};

// The link of a ridden mount.
class THorse {
 public:
  // Takes the mount's NPC: its id, picture set and mount kind from the NPC table.
  void SetNpc(int32_t npcId);
  // Draws the ridden pet (the rider's pet of `PetSlot`) under its rider: at the rider's
  // place and frame, facing as the rider does (standing, in the standing group), from the
  // set of the look it wears, else the mount's own.
  void DrawMount(THuman& rider, TLayerSink& sink) const;

  int32_t NpcId = 0;
  uint16_t PictureSet = 0;
  uint8_t MountKind = 0;
  uint8_t PetSlot = 0;  // 1..4
};

// A skill a figure has learned: its level and experience.
struct TSkillEntry {
  uint8_t Level = 0;
  int32_t Exp = 0;
};

// The attribute codes of GetAttr and SetAttr.
enum : uint8_t {
  kAttrElement = 24,
  kAttrHP = 25,
  kAttrSP = 26,
  kAttrInt = 27,
  kAttrStr = 28,
  kAttrCon = 29,
  kAttrAgi = 30,
  kAttrClass = 31,
  kAttrWis = 33,
  kAttrLevel = 35,
  kAttrExp = 36,
  kAttrValue37 = 37,
  kAttrValue38 = 38,
  kAttrRebirth = 39,
  kAttrTotalLevel = 40,
  kAttrAttack = 41,
  kAttrDefense = 42,
  kAttrMagicAttack = 43,
  kAttrMagicDefense = 44,
  kAttrDexterity = 45,
  kAttrHpBonus = 48,
  kAttrSpBonus = 49,
  kAttrRideDefense = 51,
  kAttrRideMagicAttack = 52,
  kAttrRideMagicDefense = 53,
  kAttrRideDexterity = 54,
  kAttrMaxHpBonus2 = 55,
  kAttrRideAttack = 57,
  kAttrValue62 = 62,
  kAttrValue63 = 63,
  kAttrFriendliness = 64,
  kAttrSkillLevel = 110,
  kAttrSkillExp = 111,
  kAttrMaxHP = 205,
  kAttrMaxSP = 206,
  kAttrMaxHpBonus = 207,
  kAttrMaxSpBonus = 208,
  kAttrAttackBonus = 210,
  kAttrDefenseBonus = 211,
  kAttrDexterityBonus = 214,
  kAttrMagicAttackBonus = 215,
  kAttrMagicDefenseBonus = 216,
};

// Elements.
enum : uint8_t {
  kElementNone,
  kElementEarth,
  kElementWater,
  kElementFire,
  kElementWind,
  kElementHeart
};

// Figure kinds.
enum : uint8_t {
  kKindPlayer = 1,
  kKindOtherPlayer = 2,
  kKindMapNpc = 3,
  kKindPet = 4,
  kKindVehicle = 19
};

inline constexpr int kEquipSlots = 7;
inline constexpr int kPatternDigits = 45;
inline constexpr int kLookBytes = 27;
inline constexpr int kPathPoints = 71;  // points 1..70 are used
inline constexpr int kTrailPoints = 6;
inline constexpr uint8_t kNoFrame = 255;
inline constexpr double kDefaultMoveSpeed = 0.16;
// The transformation request 23/114 and its variant that ends a running transformation,
// sent by a transformed player's first swim.
inline constexpr uint8_t kTransformRequest = 114;
inline constexpr int32_t kTransformEnd = 4;

// Frame codes are a pose group's base plus a direction. The base of a code's group (codes in
// no group count as group 0), the direction within it (0 for codes in no group and for 99)
// and the number of directions of a base (8, 2, or 0 for anything else).
uint8_t PoseGroup(uint8_t frame);
uint8_t PoseDirection(uint8_t frame);
uint8_t ActionDirCount(uint8_t base);

// What the scene passes through a figure's drawing to every sprite draw: the world buffer
// (1) or the display surface (0), the buffer's blit mode, a tint (0 none) and the opacity.
struct TFigureDrawOptions {
  uint8_t Pick = 1;
  uint8_t Second = 1;
  uint32_t Number = 0;
  uint8_t Level = 255;
};

// Where a figure's layers go: one picture of a named sprite set, at a fixed frame (255 the
// figure's own animation) and `lower` pixels below the figure's place. True when the mouse
// is over the picture.
class TLayerSink {
 public:
  virtual ~TLayerSink() = default;
  virtual bool DrawLayer(std::string_view set, int32_t picture, THuman& figure, uint8_t fixedFrame,
                         int32_t lower) = 0;
  // The frame buffer the layers go to; none for sinks that only collect them.
  virtual const TDrawTarget* Target() const { return nullptr; }
};

// A costume kind and a value found in an item (GetEquipLook).
struct TEquipLook {
  uint8_t Kind = 0;  // 0 none, 1, 2 or 6
  int32_t Value = 0;
  bool operator==(const TEquipLook&) const = default;
};

class THuman {
 public:
  // Builds the figure with its object number (Part of the scene's numbering; -2 for figures
  // shown in windows, -1 for pets made for other players).
  explicit THuman(int32_t objectNo);
  virtual ~THuman();
  THuman(const THuman&) = delete;
  THuman& operator=(const THuman&) = delete;

  // The virtual operations, in slot order.
  virtual void Assign(const THuman& source);
  virtual void AssignBasic(const THuman& source);
  // The texts over the figure's head, on the back surface.
  virtual void DrawOverlay(const TDrawTarget& target);
  // The contest wins and ranks and the arena's matching texts over a player's name line.
  void DrawContestTexts(const TDrawTarget& target, int32_t y, bool detail);
  // The hand-held light (and, for a player, its ridden pet's) unless something hides it.
  virtual void DrawHandLight(const TDrawTarget& target);
  // The movement step of the frame towards the move target (the figure classes that
  // wander or follow add their own before it).
  virtual void Update();
  virtual void DblClick() {}
  // Ends a running action: back to the walking pose group; the local player reports it.
  virtual void EndAction();

  int32_t GetAttr(uint8_t code) const;
  void SetAttr(uint8_t code, int32_t value, int32_t second);

  // Worn equipment. Puts an item into the slot its item record names (only slots 1..6 are
  // ever worn), sets its icon and rewrites the look; with `before` the equip notice shows
  // the changes against it.
  void SetEquipSlot(uint16_t itemId, const TEquipFields& fields, const TEquipSnapshot* before);
  // The notice of an item put on (mode 1) or taken off (mode 2): its name and every stat
  // that changed against `before`.
  void ShowEquipChangeText(uint16_t itemId, uint8_t mode, const TEquipSnapshot& before) const;
  // Rewrites groups 1..4 of the pattern from the body slot's costume (part 2) after a full
  // costume came off; nothing while slot 2 is empty.
  void RestoreBodyCostumeLook();
  // Withdraws the skill an equipment slot gave (the skill window and the hot keys follow).
  void RemoveSkill(uint8_t slot);
  // The local player's look, identity and worn slots, for previews of the player.
  void CopyLookFromPlayer();

  // The movement step of the frame: Update, then the step applied.
  void UpdateAndStep();
  // Applies the last update's step: the local player's screen position follows the map
  // view's follow mode (the view moves instead near the middle of the screen); other
  // figures move on the screen and the map alike.
  void ApplyStep();
  // The walk cell under the figure and the walk-attribute byte there (0 off the grid).
  uint8_t UpdateCell();
  // Turns the figure towards its move target.
  void FaceMoveTarget();
  // The facing 0..7 (0 up, 2 left, 4 down, 6 right) from one point to another by the
  // slope; the figure's own facing where the rule keeps it.
  uint8_t DirectionTo(TPoint from, TPoint to) const;
  // Back to the ordinary speed of a scene.
  bool ResetMoveSpeed();
  // The pose group a figure rests in: riding, standing or walking.
  uint8_t IdlePoseGroup() const;
  // Lifts a jumping figure on the screen by the arc over its way to the target.
  void ApplyJumpArc();
  // Sets the pose group `code` with the direction carried over from the old pose; returns
  // the new frame code.
  uint8_t SetPose(uint8_t code);
  // Turns the figure towards a map point within its pose group (no folding to two
  // directions); returns the group base.
  uint8_t TurnTowards(int32_t x, int32_t y);
  // True only for the bases of the eight-direction groups (0, 8, 18, 46, 54, 66).
  static bool IsEightDirPose(uint8_t code);
  // Starts an action: the pose `code` (mapped for a transformed local player), from the
  // animation frame `startFrame` (255 none). The local player stops a walk (6/2) and reports
  // the pose (32/2) unless `knownFrame` is the frame it ends in; others stop where they are.
  // A figure riding a pet takes no action.
  void DoAction(uint8_t code, uint8_t startFrame, uint8_t knownFrame);
  // The standing frame the body drawing shows for the player of this figure's id: while it
  // walks this figure's facing, at rest the standing frame of a mount or group-46 frame,
  // else 0 (also when no player has the id).
  uint8_t GetRestFrame() const;
  void SetMoveSpeed(double speed) { MoveSpeed = speed; }
  // The frame a transformed figure shows: an NPC of pose kind 0 has odd directions only in
  // group 46.
  uint8_t FoldTransformFrame(uint8_t frame) const;
  // The figure's reaction to a click, by the kind of the selected object.
  void Click();

  // Draws the figure into the world buffer (the scene passes the default options).
  void Draw(const TDrawTarget& target, const TFigureDrawOptions& options = {});
  // The composed layers of the figure for this frame.
  void DrawLayers(TLayerSink& sink, uint8_t forcedFrame);
  // The riders of the figure's vehicle, between the vehicle and its mask: a driver alone on
  // a seat vehicle or a member draws itself; a leader draws itself and its seated members
  // in the order the vehicle's facing puts them in, the members through `memberSink` (the
  // same place at full strength). Nothing unless the figure is in a vehicle.
  void DrawVehicleSeats(TLayerSink& sink, TLayerSink& memberSink);
  // The equipment slot drawn at position 1..7 (7 lowest) for a body cut; 0 the hair.
  uint8_t GetEquipDrawLayer(uint8_t cut, int position, uint16_t specialItem,
                            int32_t specialLook) const;
  // The same for a costume hung on the back.
  uint8_t GetEquipDrawLayer2(uint8_t cut, int position) const;
  TEquipLook GetEquipLook(uint16_t itemId) const;
  // The two extra layers of the career costume; true when the look is one.
  bool DrawCostumeBaseLayer(TLayerSink& sink, int32_t look);
  bool DrawCareerCostumeLayer(TLayerSink& sink, int32_t look);
  // The size of the figure's current body frame; 1 when no set holds it.
  int32_t GetPictureWidth();
  int32_t GetPictureHeight();
  // The frames of the figure's current pose in its body set; 0 when no set holds it.
  uint8_t GetPictureFrameCount() const;

  // Sets the figure up as the NPC of the table: identity, look numbers and the heights its
  // picture gives. An NPC the table does not hold shows the missing-data warnings instead.
  void LoadNpcLook(uint16_t npcId);
  // Places the figure standing on a map point (the screen position follows the map's view).
  void SetMapPosition(int32_t x, int32_t y);
  static uint8_t OffsetFrame(uint8_t frame, int offset) {
    return static_cast<uint8_t>(frame + offset);
  }
  static uint8_t PoseDirection(uint8_t frame) { return ::PoseDirection(frame); }
  // The frame code to draw: the action's own code while an action runs, else the direction
  // of the pose plus `offset`.
  uint8_t GetFacing(int offset) const;
  void SetFightLabel(int32_t number, std::string text);
  // The animation step of a pose of `count` frames: advances `index` when the frame is due,
  // restarting (or, for group 26 out of a fight, holding the last frame); a forced frame
  // other than 255 wins. Returns the frame to show, which `index` then holds.
  uint8_t NextAnimFrame(uint8_t& index, uint8_t forced, uint8_t count);
  // The frame interval of the pose, ms.
  uint32_t AnimInterval() const;
  // True once `ms` milliseconds have passed since the last frame, which it then restamps.
  bool FrameDue(uint32_t ms);

  // Identity.
  int32_t Id = 0;
  uint8_t BodyType = 0;  // 1..4 player bodies, 0 drawn from an NPC look
  std::string Name;      // at most 16 bytes
  uint16_t Career = 0;
  int32_t PosX = 0;  // map pixels
  int32_t PosY = 0;
  std::string OrgName;
  int32_t OrganId = 0;  // the organisation's id, the key of its emblem; 0 none
  int32_t ObjectNo = 0;
  uint16_t NpcIndex = 0;  // row in the NPC table
  uint8_t NpcKind = 0;    // the NPC record's kind byte; 9 a ridable pet
  int32_t OwnerId = 0;
  std::array<TEquip, kEquipSlots> Equip;
  // The skill each worn slot gives (0 none): kept for the player and its pets.
  std::array<uint16_t, kEquipSlots> EquipSkills{};
  uint8_t Highlighted = 0;  // the figure last clicked
  int32_t TargetX = 0;
  int32_t TargetY = 0;
  int32_t ScreenX = 0;
  int32_t ScreenY = 0;
  int32_t StepX = 0;
  int32_t StepY = 0;
  double AnimStamp = 0;  // date-time of the last animation frame
  uint8_t SetUp = 0;     // set up from an NPC record
  uint8_t Kind = 0;
  uint8_t Present = 0;  // a pet out in its slot, a listed player in the scene
  int16_t Look2 = 0;
  uint8_t HeadLook = 0;
  uint16_t BodyLook = 0;
  std::array<uint8_t, kLookBytes> LookBytes;
  std::array<uint8_t, kPatternDigits> LookPattern{};
  uint16_t FigureHeight = 0;
  uint8_t FrameIndex = 0;
  uint8_t ForcedFrame = kNoFrame;
  uint8_t FrameCount = 0;
  uint8_t Frame = 0;    // pose group base + direction
  uint8_t Arrived = 1;  // 1 standing, 0 walking
  uint8_t HeldFrame = kNoFrame;
  uint8_t CellAttr = 0;  // walk byte under the figure: 8 water, 2 no riding pose
  int32_t CellX = 0;
  int32_t CellY = 0;
  int32_t PathCount = 0;
  uint16_t PathState = 0;
  int32_t PathIndex = 0;
  std::array<TPoint, kPathPoints> PathPoints{};
  std::array<int32_t, kPathPoints> PointWaits{};  // a patrol's pause at each point, ms
  double MoveSpeed = kDefaultMoveSpeed;           // pixels per millisecond
  uint8_t DefaultSpeed = 1;                       // the move speed is the default one
  uint32_t MoveTick = 0;
  uint8_t Shown = 1;
  // Event NPCs: 1 shown, 2 hidden for good, 3 shown for a time, 4 hidden for a time.
  uint8_t VisState = 1;
  uint8_t InEvent = 0;         // turned to face the player during an event step
  double LastTriggerTime = 0;  // when walking up to it last started its event
  uint8_t SignNumber = 0;      // the mini-map's sign over it, 0 none
  uint8_t Shadow = 1;
  uint8_t PetCount = 0;     // pets following a player
  uint8_t VehicleSeat = 0;  // 2 a passenger
  uint8_t OnMount = 0;      // riding a THorse
  uint8_t Jumping = 0;
  uint8_t JumpHold = 0;      // the arc is not applied while set
  uint8_t JumpKeepBase = 0;  // the jump's base y is kept rather than taken anew
  uint8_t SegmentMode = 0;   // 3: the trail's first point follows the jump
  uint16_t JumpLength = 0;
  int32_t JumpHeight = 0;
  int32_t JumpBaseY = 0;
  int32_t JumpedY = 0;
  uint8_t InFight = 0;  // fight state: TInFight's values (shell/FightState.h)
  uint8_t AreaKind = 0;
  std::unique_ptr<THorse> Horse;
  std::array<TPoint, kTrailPoints> Trail{};  // point 0 the newest
  uint8_t TrailCount = 0;
  uint8_t TrailFlags = 0;  // bit 0: fight motion 5 stands on point 2 rather than 1
  // Set while an after-image copy of the figure is drawn.
  bool DrawingTrail = false;

  // The attribute block.
  uint8_t Element = 0;
  int32_t HP = 0;
  uint16_t SP = 0;
  uint16_t Int = 0;
  uint16_t Str = 0;
  uint16_t Con = 0;
  uint16_t Agi = 0;
  uint16_t Wis = 0;
  int16_t HpBonus = 0;
  int16_t SpBonus = 0;
  uint8_t Level = 0;
  uint8_t Rebirth = 0;
  uint8_t FigureByte = 0;
  uint8_t CageState = 0;  // 2 in the cage
  uint8_t Class = 0;
  int32_t Exp = 0;
  uint16_t Value37 = 0;
  uint16_t Value38 = 0;
  int32_t MaxHP = 0;
  uint16_t MaxSP = 0;
  int32_t AttackBonus = 0;
  int32_t AttackBonus2 = 0;
  int32_t DefenseBonus = 0;
  int32_t DefenseBonus2 = 0;
  int32_t DexterityBonus = 0;
  int32_t DexterityBonus2 = 0;
  int32_t MagicAttackBonus = 0;
  int32_t MagicAttackBonus2 = 0;
  int32_t MagicDefenseBonus = 0;
  int32_t MaxHpBonus = 0;
  int32_t MaxSpBonus = 0;
  int32_t RideAttack = 0;
  int32_t RideDefense = 0;
  int32_t RideMagicAttack = 0;
  int32_t RideMagicDefense = 0;
  int32_t RideDexterity = 0;
  int32_t MaxHpBonus2 = 0;
  // The ability points not yet assigned, and the potential level (0..12): the abilities'
  // limit is 602 plus the bonus of its level. The potential windows' messages set it.
  int32_t FreePoints = 0;
  uint8_t PotentialLevel = 0;
  // The player's stat grades, a 4-bit grade per group, and per stat row 1..5 the bonus of the
  // ability upgrades within the derived value.
  uint32_t StatGrades = 0;
  std::array<int32_t, 6> UpgradeBonus{};
  // What the server last said the derived stats are (GetAttr computes its own).
  uint16_t ServerAttack = 0;
  uint16_t ServerDefense = 0;
  uint16_t ServerMagicAttack = 0;
  uint16_t ServerMagicDefense = 0;
  uint16_t ServerDexterity = 0;
  uint8_t Value62 = 0;
  int32_t Value63 = 0;

  std::array<uint32_t, 3> Timers{};
  std::array<uint8_t, 3> TimerFlags{};
  uint16_t TeamScore = 0;
  uint8_t TeamRank = 0;  // 1..3
  uint8_t DuelWins = 0;  // wins + 1
  uint16_t SecondWins = 0;
  int32_t HpBarPic = -1;
  int32_t RailPic = -1;
  std::string Title;
  std::unique_ptr<TLight> Light1;
  std::unique_ptr<TLight> Light2;
  int16_t HeadRaise = 0;
  int32_t RideRaise = 0;
  uint8_t VehicleState = 0;  // 2 in a vehicle
  uint8_t SeatKind = 0;      // 1 driver, 2..4 passenger seats
  uint16_t VehicleItem = 0;
  std::unique_ptr<THuman> Vehicle;  // the figure's vehicle (a CH_TTrafficTool)
  uint8_t InWater = 0;
  uint8_t RidingPet = 0;      // rides one of its pets
  uint8_t RiddenPetSlot = 0;  // 0 none
  uint16_t FightRaise = 0;
  uint8_t FightSlot = 0;
  uint16_t LookNpcId = 0;  // the NPC whose look a pet or a transformed figure wears
  std::array<uint8_t, kPatternDigits> LookPattern2;
  uint8_t Spray = 0;
  uint16_t SprayUtensil = 0;
  uint16_t UseUtensil = 0;
  uint8_t Bathing = 0;  // in a bath utensil: no vehicle is boarded
  uint8_t HideFlag = 0;
  uint8_t DiveFlag = 0;
  uint8_t SprayFrame = 0;
  uint8_t AutoGather = 0;
  double CreateTime = 0;
  uint8_t OnScreen = 0;
  uint8_t HasOrgan = 0;
  uint8_t HasTitle = 0;
  int32_t NameY = 0;
  int32_t OrganY = 0;
  int32_t TitleY = 0;
  int32_t MatchY = 0;
  uint8_t VipLevel = 0;
  uint8_t VipFrame = 1;
  double VipStamp = 0;
  int32_t VipPic = -1;
  uint8_t EquipLightLevel = 0;
  uint8_t EquipLightFrame = 1;
  double EquipLightStamp = 0;
  int32_t EquipLightPic = -1;
  uint8_t HandLightFrame = 1;
  int32_t HandLightPic = -1;
  double HandLightStamp = 0;
  uint8_t LightHidden = 0;  // no hand-held light is drawn
  int32_t BodyLift = 0;     // how far the body is drawn above its place (the lights follow)

  // Lights of the figure (VIP, equipment, hand-held): the level stored and its strip found
  // in the cache, else loaded from the archives. Level 0 keeps the strip and draws nothing.
  void SetVIPLight(uint8_t level);
  void SetEquipLight(uint8_t level);
  // Draw the light of `figure` (normally this one) into the frame buffer; each steps its
  // frame every 200 ms.
  void ShowVIPLight(const TDrawTarget& target, THuman& figure);
  void ShowEquipLight(const TDrawTarget& target, THuman& figure);
  void ShowHandELight(const TDrawTarget& target, THuman& figure);
  // The hand-held light's picture name (empty: none); its strip is resolved with it.
  std::string GetHandLightName();

  // The emotion icon over the head: emotion `number`'s strip plays four times.
  void ShowEmotion(uint8_t number);
  void DrawEmotion(const TDrawTarget& target);
  uint8_t EmotionNo = 0;  // 0 none
  uint8_t EmotionFrame = 0;
  uint8_t EmotionLoop = 0;
  int32_t EmotionPic = -1;
  double EmotionTime = 0;

  // The speech bubble of the last chat line, five seconds from its arrival.
  void DrawBubble(const TDrawTarget& target);
  std::string BubbleText;
  double BubbleTime = 0;  // 0 none
  uint16_t BubbleColor = 0xFFFF;
  int32_t BubbleTick = 0;
  uint8_t BubblePhase = 0;  // the emoticons' animation row
  int32_t BubbleX = 0;
  int32_t BubbleY = 0;
  uint16_t BubbleExtraW = 0;
  uint16_t BubbleExtraH = 0;

  // A word picture (for example "LevelUP") with an optional number (0 none, drawn with the
  // "Word_Pink_55L" digits) that climbs 10 pixels every 100 ms over the head.
  void ShowRisingWord(const std::string& word, int32_t number);
  void DrawRisingWord(const TDrawTarget& target);
  void DrawRisingNumber(const TDrawTarget& target, int32_t wordTop);
  int32_t RisingWordPic = -1;  // -1 none
  int32_t RisingNumber = 0;
  uint32_t RisingStart = 0;  // tick count of the start

  // The two figure states of the server (23/148) and when they came.
  uint8_t FigureStateA = 0;
  uint8_t FigureStateB = 0;
  uint32_t FigureStateTick = 0;

  // What the sprite sets read when they draw the figure; the figure classes set them.
  uint16_t TransformNpcId = 0;  // the NPC the figure is transformed into; 0 none
  // The own look a transform hides: body type, face and the first six look bytes (the kept
  // pattern is LookPattern2).
  uint8_t KeptBodyType = 0;
  uint16_t KeptBodyLook = 0;  // the picture set the transform replaced
  int16_t KeptFace = 0;
  std::array<uint8_t, 6> KeptLookBytes{};
  uint8_t ActionRunning = 0;  // an action's own frame code is shown
  uint8_t ActionCode = 0;
  uint8_t FigureForm = 0;   // 12: a four-frame figure (two directions, two states)
  uint8_t FightMotion = 0;  // 7 and 8 freeze group 26
  uint8_t StartFrameGiven = 0;
  uint8_t FrameLimit = kNoFrame;
  std::array<uint8_t, 10> FireworkHit{};
  // The pose to go back to after launching a firework: 0 none, 1 now, 2 once the animation
  // reaches FrameLimit.
  uint8_t ReturnMode = 0;
  uint8_t ReturnFrame = 0;
  uint8_t ReturnPrevFrame = 0;
  uint8_t ReturnGroup = 0;
  uint8_t StillFrameMode = 0;  // 1 and 3 always show a pose's first frame
  uint8_t HiddenState = 0;     // 4 and 5 hide for a while (HiddenCounter), 6 and 7 always
  uint8_t HiddenCounter = 0;
  uint8_t SeeThrough = 0;  // drawn while hidden, and without its drawing offsets
  uint8_t Ghost = 0;       // its colours are left out, only its light shows
  uint8_t Mirror = 0;
  uint8_t UpsideDown = 0;
  uint8_t SizeMode = 0;      // 2 keeps the full size in open country
  uint8_t SizeClass = 0;     // players: 1 one and a half, 2 half, 3 double size
  uint8_t SpriteMarker = 0;  // 172 on the figure 38021: its horizontal scale applies
  uint8_t ScaleX = 10;       // tenths, where a scene scales figures by their own scale
  uint8_t ScaleY = 10;
  uint8_t ObjectClass = 0;  // 23 a marker that is never drawn, only pointed at
  uint8_t ColourShift = 0;  // 1..8 shift the body's colours
  uint8_t BattleOffsetOn = 0;
  int32_t BattleOffsetX = 0;
  int32_t BattleOffsetY = 0;
  int32_t DrawOffsetX = 0;
  int32_t DrawOffsetY = 0;
  uint8_t Seat009 = 0;     // seated: the "009" pictures move by the seat tables
  uint8_t Pointed = 0;     // the mouse was over the figure when it was drawn last
  int32_t SeatOffset = 0;  // how high a rider sits on this NPC's look
  uint16_t SecondHeight = 0;
  uint16_t WeaponLook = 0;
  int32_t FightLabelNumber = 0;
  std::string FightLabelText;

  // What the layers of the figure read; the features that set them come with their parts.
  uint8_t HideEquip = 0;  // only the body is drawn
  uint8_t DrawMode = 0;   // 1 no weapon, 2 no equipment
  uint8_t NoWeapon = 0;
  uint8_t FishingRod = 0;  // the rod is drawn, behind the figure or, casting, in front
  uint8_t RodLevel = 0;
  uint8_t SpecialFigure = 0;
  uint8_t EventCostume = 0;
  uint8_t ArenaFlag = 0;
  uint8_t SiegeFlag = 0;
  uint8_t TrapState = 0;  // 1 caught, 2 drawn without its look
  uint8_t TrapFrame = 0;
  TPoint TrapPosition;
  uint8_t HeldWeapon = 0;  // a map NPC shows its held weapon look
  uint8_t AlwaysDraw = 0;
  uint8_t AlwaysDraw2 = 0;
  uint8_t SwimReport = 0;  // 1: the first swim is reported, then 2
  // A household utensil: the seat utensil number taken (23/73) and whether the figure sits;
  // the seat 1..2 of the utensil in use (UseUtensil), and whether that seat is marked taken.
  uint16_t SeatUtensil = 0;
  bool Seated = false;
  uint8_t UtensilSeat = 0;
  uint8_t SeatHeld = 0;
  // Training on the home's sports utensils: the trainings done (100 is the limit until the
  // next level), the first sports utensil's flag and the second training utensil's (23/75).
  uint8_t TrainCount = 0;
  uint8_t SportsFlag = 0;
  uint8_t TrainingOn = 0;

  // What a player's figure takes from the world list and the appearance messages.
  std::string Nickname;  // at most 14 bytes
  uint16_t ServerNo = 0;
  uint8_t MarkByte = 0;
  // The near-figure selection's mark: 1 picked, 2 the current one; and its picture.
  uint8_t NearMark = 0;
  std::string NearMarkPicture;
  uint8_t WorldFlag = 0;
  uint8_t Appeared = 0;  // the warp-done flag: it came into view where it stands
  uint8_t DisplayByte = 0;
  uint8_t LevelDisplay = 0;  // the server's level display byte (5/18)
  uint8_t FishingFlag = 0;   // another player fishes (23/123) until 23/122
  uint8_t FishState = 0;
  uint16_t HeadHeight = 0;
  uint8_t HomeFloor = 0;  // home floor state in its scene
  uint16_t TitleNo = 0;
  int32_t TitlePic = -1;

  // What the server keeps of a figure (FigureDataMessages.cpp): the two event flags the
  // overlay and pet drawing read in the event and castle scenes, the arena values of 37/7
  // and 37/8, and the pet training state of 23/162 (its look while training: an NPC id).
  uint8_t EventFlagA = 0;
  uint8_t EventFlagB = 0;
  uint16_t ArenaValueA = 0;
  uint8_t ArenaValueB = 0;
  uint8_t TrainState = 0;
  uint16_t TrainLookNpc = 0;

 protected:
  // The figure as a pet, set once by the pet's own constructor: the pace rules read a pet's
  // fields on every frame of every figure, and its class never changes.
  const TFollowNpc* asPet_ = nullptr;

 private:
  int32_t DerivedStat(uint8_t code) const;
  void RecomputeMaxHP(int32_t level);
  void RecomputeMaxSP(int32_t level);
  // Whether the figure is the local player or one of its pets that is out.
  bool IsOwnPlayerOrPet() const;
  void ChangeFriendliness(int32_t value);
  void ChangeSkillLevel(int32_t level, int32_t skillId);
  void ChangeSkillExp(int32_t exp, int32_t skillId);
  // The figure's skill entry of a skill: the local player's by skill key, a pet's by its
  // NPC record's skill slot; null when the figure keeps none for it.
  TSkillEntry* SkillEntryOf(int32_t skillId);
};

// The fight state of a figure that may be missing (the local player before the game): a
// missing figure is out of any fight.
inline bool IsFighting(const THuman* figure) {
  return figure != nullptr && IsFighting(figure->InFight);
}
inline bool IsWatching(const THuman* figure) {
  return figure != nullptr && IsWatching(figure->InFight);
}
inline bool IsFightingOrWatching(const THuman* figure) {
  return figure != nullptr && IsFightingOrWatching(figure->InFight);
}
