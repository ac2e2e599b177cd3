#pragma once
// The figure classes of the scene: map NPCs (TBaseNpc, TMapNpc), follower pets and partners
// (TFollowNpc), the player base (TBasePlayer), the other players (TPlayers) and the controlled
// player (TPlayer, one instance `g_Player`). Each holds what the figure code uses so far;
// walking, stalls, teams and the rest come with their own parts.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "characters/AutoPlayState.h"
#include "characters/DZ_Human.h"
#include "characters/InnRecord.h"
#include "characters/PathSearch.h"
#include "characters/PlayerEffects.h"
#include "characters/PlayerTasks.h"
#include "characters/PlayerWork.h"
#include "characters/UtensilSeats.h"
#include "graphics/draw_target.h"
#include "shell/PlayerLogin.h"
#include "sound/SoundManage.h"
#include "ui/se_UI.h"

class TBaseNpc : public THuman {
 public:
  using THuman::THuman;

  // Marks the walk-grid cells the NPC stands on as taken (bit value 4), or clears them:
  // its cell and the one above (NPC 15166 a larger block); nothing for NPC kinds 9 and 10
  // or an NPC with an event click area.
  void BlockCell();
  void UnblockCell();

  // Timed visibility: hidden or shown for `ms` milliseconds, 65535000 for good.
  void HideForTime(uint32_t ms);
  void ShowForTime(uint32_t ms);
  // End a timed state.
  void Show();
  void Hide();
  // The frame's step of the timed state and the scene's rules; answers whether the NPC is
  // drawn this frame.
  bool UpdateVisibility();
  // Moves the NPC, its taken cells with it.
  void PlaceAt(int32_t x, int32_t y);
  // No label on a cell that takes no riding pose.
  void DrawOverlay(const TDrawTarget& target) override;

  double VisStart = 0;  // date-time the timed state began
  uint32_t VisDuration = 0;

 protected:
  virtual bool HasEventArea() const { return false; }
  // The walk mode of a map NPC (0 for others).
  virtual uint8_t Mode() const { return 0; }
  // A standing NPC that is shown and has no event area frees its cells whatever its kind.
  void FreeStandingCells();

 private:
  // State `forGood` for 65535000 ms, else `forTime` from now for `ms`.
  void StartVisState(uint32_t ms, uint8_t forGood, uint8_t forTime);
  void MarkCells(bool taken, bool kindTest = true);
};

// A map NPC of the scene's events (kind 3).
class TMapNpc : public TBaseNpc {
 public:
  explicit TMapNpc(int32_t objectNo);

  // Standing, wandering or patrolling, then the movement.
  void Update() override;

  // Path points 2..30 at random inside the wander area, point 1 its corner.
  void NewWanderPoints();
  void StopWalk() { WalkStopped = 1; }
  void ResumeWalk() { WalkStopped = 0; }
  // Points 1..count of a patrol in the opposite order, their pauses with them.
  void ReversePath();
  // The server sends the NPC to (x, y); a non-zero speed byte sets its speed in eighths.
  void WalkToByServer(int32_t x, int32_t y, uint8_t speed);

  uint8_t WalkMode = 0;  // 1 stands, 3 wanders in an area, 4 patrols points, 5 and 6 stand
  uint8_t SubMode = 0;   // patrols: 2 back and forth, 3 in a loop
  uint16_t WaitMs = 0;   // the pause at each point, but for patrols
  int32_t AreaX = 0;     // the wander area
  int32_t AreaY = 0;
  int32_t AreaW = 0;
  int32_t AreaH = 0;
  // The event click area's half sizes; with both set the NPC never pauses.
  uint16_t NoWaitA = 0;
  uint16_t NoWaitB = 0;
  uint8_t WalkStopped = 0;
  uint8_t EventMark = 0;
  uint8_t ChestOpen = 0;   // a treasure chest (NPC ids 20000..20999) stands open
  double ArrivalTime = 0;  // date-time it reached its point; 0 not yet

 protected:
  bool HasEventArea() const override { return NoWaitA != 0 || NoWaitB != 0; }
  uint8_t Mode() const override { return WalkMode; }
};

// A pet or partner following its owner (kind 4).
class TFollowNpc : public TBaseNpc {
 public:
  TFollowNpc(int32_t objectNo, int32_t ownerNo);

  // Walks its path (the owner's trail), then the movement.
  void Update() override;
  // No label while its owner's state or the scene hides it, the options hide it, or it
  // stands in water, on a cell without riding pose or under its rider.
  void DrawOverlay(const TDrawTarget& target) override;

  int32_t OwnerNo = 0;  // object number of the owner (0 the local player)
  uint8_t PetByteA = 0;
  uint8_t Friendliness = 0;
  uint8_t PetFlag = 0;                        // 1 a pet, otherwise a partner
  std::array<TSkillEntry, 4> SkillEntries{};  // slots 1..3: the NPC's own skills
  uint8_t PetByteB = 0;
  uint8_t Ridden = 0;
  uint8_t PetKey = 0;    // 1..4, the order in which the pets came out
  uint8_t HomeStop = 0;  // sent to stand: hidden on arrival
  int32_t RiderId = 0;
  uint8_t Marked = 0;
  int32_t MarkValue = 0;
  uint8_t DrawBlocked = 0;  // its rider draws it
  uint8_t RebirthByte = 0;  // the server's byte after the rebirth count, kept as sent
  int32_t StallPrice = 0;   // its price in the owner's pet stall (0: not offered)
  uint8_t NoTrade = 0;      // not 0: the pet may not be traded
  uint8_t StatusByte = 0;   // the server's status byte of the pet (23/66)
  int32_t ValueA = 0;       // the two values its owner forwards to it, kept as given
  int32_t ValueB = 0;
  // Set while the pet makes an item for its owner at home; `MakingIdle` once that stopped.
  uint8_t MakingFlag = 0;
  uint8_t MakingIdle = 0;

  // Draws the pet in the scene unless its owner's state hides it.
  void DrawInScene(const TDrawTarget& target);

  // 1..3 when the skill is one of the three own skills of the pet's NPC record, else 0.
  int InnateSkillIndex(int32_t skillId) const;
  // The skill the pet's equipment slot gave (`EquipSkills`) is withdrawn; the skill window
  // and the hot keys holding it follow through the pet's own seams.
  void RemoveSkill(int slot);
  void SetMark(int32_t value) {
    Marked = 1;
    MarkValue = value;
  }
  void ClearMark() {
    Marked = 0;
    MarkValue = 0;
  }
  // Stands the pet on its owner's trail point of its slot (the owner by object number: the
  // local player, a scene figure, else the world PK list), facing the owner.
  void PlaceAtOwnerTrail(int trailSlot);
};

inline constexpr int kPetSlots = 4;  // slots 1..4; slot 0 is a spare figure
inline constexpr int kTeamMembers = 5;
inline constexpr int kTrailSteps = 5;  // trail 0..4, 0 the last recorded position

struct TTeamMember {
  int32_t Id = 0;
  int32_t Index = 0;  // scene slot
};

// The lights a light show's kind drops at the figure: the third (frames 0: as many square
// frames as its strip holds), the fourth (126 ms, 6 frames) and their height over the feet.
struct TLightShowKind {
  std::string Third;
  int32_t Interval = 0;
  uint8_t ThirdFrames = 0;
  std::string Fourth;
  int32_t Height = 0;
};
TLightShowKind LightShowKindOf(uint8_t kind, uint8_t variant);

class TBasePlayer : public THuman {
 public:
  explicit TBasePlayer(int32_t objectNo);

  // The operations a player adds after those of every figure, in slot order: the step of the
  // pet that follows it, and leaving a furniture, item or pet stall.
  virtual void UpdateFollowPet();
  virtual void LeaveUtensilStall();
  virtual void LeaveItemStall();
  virtual void LeavePetStall();

  // Path walking, the trail, the pet and the team members that follow, then the movement.
  void Update() override;
  // No label for a team member in a fight or a team passenger, nor for the staff figures
  // another player may be.
  void DrawOverlay(const TDrawTarget& target) override;

  // Stands the figure at (x, y) with its trail scattered around it and its pets there.
  void WarpTo(int32_t x, int32_t y);
  // Whether a path from the position ends in the 20-pixel cell of (x, y); nothing moves.
  bool CanWalkTo(int32_t x, int32_t y);

  // The path search (the local player's walk, and walks the server asks for).
  void PlanWalk();
  void PlanServerWalk();
  void ClearDistanceWindow(int32_t cx, int32_t cy, bool screenOnly);
  void TraceBackPath(int lastDir, int32_t wx, int32_t wy, int32_t offX, int32_t offY);
  void TraceBackPathOrdered(int lastDir, int32_t wx, int32_t wy, int32_t offX, int32_t offY);
  void AddPathPoint(int32_t wx, int32_t wy, int32_t offX, int32_t offY);
  bool SmoothPath(int32_t gx, int32_t gy);
  // Each path point's number over it and lines between them (a developer view).
  void DrawPathDebug(const TDrawTarget& target) const;
  // The search's view of the map and of what blocks this figure.
  TWalkArea WalkArea() const;
  // The cell of a map pixel point: (p - grid origin) div 20.
  static TPoint CellOf(int32_t x, int32_t y);
  bool RunsStall() const { return ItemStall != 0 || PetStall != 0 || UtensilStall != 0; }

  // Draws the player in the scene with what it carries.
  void DrawInScene(const TDrawTarget& target);
  // What the overlay pass draws over the player: its name (when asked), its stall sign, its
  // emblem (when asked: the home floors draw it here), its bubble, VIP number and title.
  void DrawAttachmentOverlays(const TDrawTarget& target, bool withName, bool withEmblem = false);

  // The slot 1..4 whose pet is out and carries the pet key `key`; 0 when none.
  int PetSlotByKey(int key) const;
  // The slot 1..4 whose pet is out and is the NPC `npcId`; 0 when none.
  int PetSlotById(int32_t npcId) const;
  // The pet of slot 1..4; null outside or when the slot holds no figure.
  TFollowNpc* Pet(int slot) const;
  // Two values the server forwards to the pet of slot 1..4 (nothing without one).
  void SetPetValueA(int slot, int32_t value);
  void SetPetValueB(int slot, int32_t value);

  // The pets of the player. Another player's pets join and leave only through slot 1.
  // The first slot 1..4 without a pet out; 0 when full.
  int FreePetSlot() const;
  // A pet comes out (from the server or a fight): the slot used, 0 when refused.
  int PetJoins(int32_t npcId);
  // A pet of the server's pet list into its slot; false when refused.
  bool AddPet(int slot, int32_t npcId);
  // The pet of the slot leaves: dismounted, dropped as current pet and ridden figure, the
  // keys of the later pets closed up, and the slot given a new empty figure.
  void PetLeaves(int slot);
  // The pet's name: at most 16 bytes, cut on a character boundary.
  void SetPetName(int slot, const std::string& text);
  // The pet that follows the player (0 none); the former one is sent home.
  void SetCurrentPet(int32_t npcId);
  // Shows a pet that is out at its owner's place (a making at a utensil finished).
  void ShowPetAtOwner(int32_t npcId);
  // Only the current pet is shown, outside fights and teams.
  void UpdateFollowFlags();
  void RidePet(int32_t npcId);
  void Dismount();
  // The first slot 1..4 whose pet is out and ridden; 0 when none.
  int FindRiddenPet() const;
  // The capture warnings while the acting fighter chose a capture item: mode 1 aims at the
  // fighter `target`, other modes at the field.
  void WarnCapture(int mode, int32_t target);
  // Whether the slot is one this player's pets may use (another player: slot 1 only).
  bool IsUsablePetSlot(int slot) const;

  std::array<std::unique_ptr<TFollowNpc>, kPetSlots + 1> Pets;
  uint16_t CurPetId = 0;  // the pet that follows the player
  uint8_t CurPetSlot = 0;

  // Walking: the last search's distance window and cells, the frame code a walk ends in,
  // the target of the last walk report and the way kind of the vehicle it rides.
  TPathWindow PathWindow{};
  // The flood of this figure's searches; replaceable, so that the search can be held
  // against a plain reference.
  TFloodFunction PathFlood = FloodBreadthFirst;
  int32_t StartCellX = 0;
  int32_t StartCellY = 0;
  int32_t GoalCellX = 0;
  int32_t GoalCellY = 0;
  uint8_t PrevFrame = 0;
  int32_t LastSentX = 0;
  int32_t LastSentY = 0;
  uint8_t WayKind = 0;
  // The GPS item's location points 1..3 as the server keeps them (74/1); a scene id of 0
  // is a point not recorded.
  struct TGpsPoint {
    uint16_t SceneId = 0;
    uint16_t X = 0;
    uint16_t Y = 0;
  };
  std::array<TGpsPoint, 4> GpsPoints{};

  // Team: 1 leads, 2 follows its leader; members 1..TeamCount (never more than 3).
  uint8_t TeamRole = 0;
  int32_t TeamLeaderId = 0;
  // A player id the server marks in the team (set and cleared by its messages only).
  int32_t TeamMarkId = 0;
  uint8_t TeamCount = 0;
  std::array<TTeamMember, kTeamMembers + 1> TeamMembers{};
  uint8_t TeamPassenger = 0;  // rides in its team's vehicle
  // Refusals the team requests honour: the figure is busy with something that takes no
  // company, garrisoned, or soaks in a bath utensil.
  uint8_t Busy = 0;
  uint8_t Garrisoned = 0;
  uint8_t Soaking = 0;
  uint8_t BannerFrame = 0;  // 0..5
  uint32_t BannerTick = 0;
  uint8_t BannerShown = 0;
  uint8_t Waiting = 0;
  // Held in a couple's pose by the server (45/14) until it lets go (45/15) or, for the
  // player, a click-to-move walk ends it.
  uint8_t CoupleState = 0;
  uint8_t RestFlag = 0;  // resting: no hand-held light

  // Opening a stall: the title (at most 14 bytes, never half a character), the sign picture
  // of the stall window's sign table and the sign kind; item and pet stalls take entry and
  // kind `index`, utensil stalls entry and kind 2 x index - 1.
  void StartItemStall(const std::string& title, uint8_t index);
  void StartPetStall(const std::string& title, uint8_t index);
  void StartUtensilStall(const std::string& title, uint8_t index);
  // The sign object and the title over the head, while the information window is closed.
  void DrawStallSign(const TDrawTarget& target);
  // The y of the banner and the leader flag: high over the head while the local player's
  // display flag is set (10 more on a mount outside fights), else at half height.
  int32_t BannerY() const;
  void ShowBanner() { BannerShown = 1; }
  void HideTeamBanner() { BannerShown = 0; }
  // The waiting icon "Waiteven" (frames 1..3, 500 ms each) while not fighting.
  void StartWaiting();
  void StopWaiting();
  void DrawWaiting(const TDrawTarget& target);
  uint8_t WaitingFrame = 1;
  double WaitingTime = 0;
  // The light sequence of positions 1..3: a start is taken only while its step is 0 or 5;
  // the step then runs 1..4 and ends at 5 with the kind's frame.
  void StartLightSequenceStep(uint8_t position, uint8_t kind);
  void ResetLightSequence();
  void DrawLightSequence(const TDrawTarget& target);
  std::array<uint8_t, 4> SequenceSteps{};
  std::array<uint8_t, 4> SequenceKinds{};
  std::array<std::unique_ptr<TLight>, 4> SequenceLights;

  // The hand-held light, then the ridden pet's.
  void DrawHandLight(const TDrawTarget& target) override;

  // What stands over the head (PlayerHeadMarks.cpp). The team banner and, for a leader, its
  // flag (six frames, 200 ms each) at the banner's height; the head title: its picture
  // 16 pixels below the name line, else its text 40 above it (20 more over a second name
  // line); the VIP grade picture over the name with the number's digits beside it; the
  // organisation emblem over the name, as the name modes allow.
  void DrawBanner(const TDrawTarget& target);
  void DrawLeaderFlag(const TDrawTarget& target);
  void DrawTitle(const TDrawTarget& target);
  void DrawVipNumber(const TDrawTarget& target);
  void DrawEmblem(const TDrawTarget& target);
  // The castle countdown at (400, 50) while it counts in a siege scene; at 0 it ends.
  void DrawCastleCountdown(const TDrawTarget& target);
  std::string TitleText;    // a title without a picture
  int32_t OrganIndex = -1;  // the organisation manager's index; -1 none
  uint8_t VipGrade = 0;     // 1 VIP, 2 SVIP, 3 VVIP
  int32_t VipNumber = 0;    // 0 none
  uint8_t CastleCounting = 0;
  int32_t CastleCounter = 0;
  uint32_t CastleCountTick = 0;  // when the count last dropped

  // Lights the player shows for a while (PlayerLightShows.cpp). The ten-second light of the
  // love flower; the server's light show: two trail lights that climb from 50 pixels over
  // the feet, a step every 200 ms with its sound, the third light (and the fourth of kind 4)
  // dropped at the kind's height after the seventh step, all gone after 2,800 ms or when
  // the lights end; the rising light behind the figure, climbing for 6,000 ms.
  void StartTenSecondLight();
  void DrawTenSecondLight(const TDrawTarget& target);
  std::unique_ptr<TLight> TenSecondLight;
  uint32_t TenSecondStart = 0;
  void StartLightShow(uint8_t kind, uint8_t variant);
  void DrawLightShow(const TDrawTarget& target);
  std::array<std::unique_ptr<TLight>, 4> ShowLights;  // 0, 1 the trail; 2, 3 the kind's
  TLightShowKind ShowKind;
  TPoint ShowStart;
  uint32_t ShowStartTick = 0;
  uint8_t ShowSteps = 0;
  void StartRisingLight();
  // The blessing balloon's light: the rising light's picture, place and climb, without its
  // sounds.
  void StartBalloonEffect();
  void DrawRisingLight(const TDrawTarget& target);
  std::unique_ptr<TLight> RisingLight;
  uint32_t RisingLightStart = 0;

  // Stalls.
  uint8_t ItemStall = 0;
  uint8_t PetStall = 0;
  uint8_t UtensilStall = 0;
  std::string StallTitle;  // at most 14 bytes
  int32_t StallSignPic = -1;
  uint8_t StallSignKind = 0;
  // The sign board over the keeper, the press target of the stall (made by its first drawing,
  // freed when a stall ends or the figure goes).
  TSe_Owned<> StallSign;

 protected:
  // The cells of the position and of the target become the walk's start and goal cells.
  void TakeWalkCells();
  // The start cell blocks while a walk runs: the target goes back to the point being walked
  // to. Answers whether that happened.
  bool HeldByRunningWalk();

 private:
  void TraceBack(bool random, int lastDir, int32_t wx, int32_t wy, int32_t offX, int32_t offY);
  void ClearStall(uint8_t& flag);
  // Ends the walk: no path and the target on the position.
  void NoWalk();
  // Points 1..count from cells to map pixels.
  void CellsToPixels();
  // While the leader walks, its members follow its trail (or the leader itself in a vehicle).
  void LeadTeam();
};

// Another player of the scene (kind 2); it shows at most one pet, in its slot 1.
class TPlayers : public TBasePlayer {
 public:
  explicit TPlayers(int32_t objectNo);

  // A fight request in the battle-royale mode, else this player becomes the whisper target.
  void DblClick() override;

  // A figure whose target lies a screen away is placed there at once (its following local
  // player with it); else it walks like every player.
  void Update() override;
};

inline constexpr int kSkillKeys = 500;

// The controlled player (kind 1, object number 0).
class TPlayer : public TBasePlayer {
 public:
  TPlayer();
  ~TPlayer() override;
  TPlayer(const TPlayer&) = delete;
  TPlayer& operator=(const TPlayer&) = delete;

  // The leader's id of the player's organisation; 0 while the player is in none.
  int32_t OrganLeaderId = 0;

  // Clears what belongs to one scene; on every scene entry.
  void ResetForScene();
  // Ends the action as every figure does, and frees the action's two lights.
  void EndAction() override;
  // The bag's stall marks go and the stall window's price boxes open again before the
  // stall itself closes.
  void LeaveItemStall() override;
  // Whether a furniture of item 39126 stands on one of the two home-grid cells above the
  // player facing down, or on one of the two cells to its left facing right.
  bool IsNextToPoseFurniture() const;

  uint8_t FurniturePose = 0;  // the player's group-46 action is taken at a furniture
  // The server's gain light over the player: it runs 60,000 ms, and each further start while
  // it runs adds 60,000 ms more.
  void StartTimedLight();
  // Keeps the light at the player and frees it once its time has passed.
  void DrawTimedLight(const TDrawTarget& target);
  std::unique_ptr<TLight> TimedLight;
  uint32_t TimedLightStart = 0;
  uint32_t TimedLightMs = 0;
  // The GPS light (the GPS window takes the two values: its phase and kind) and the
  // teleport light over the player: 1,500 ms while the request waits to go, 6,000 ms once it
  // went out (GPS phase 1, the transmitter window's flag set). Each sets its effect flag.
  void StartGpsEffect(int32_t a, int32_t b);
  void StartTeleportEffect();
  void DrawEffectLight(const TDrawTarget& target);
  // Every frame: a GPS or transmitter effect whose first 1,500 ms have run sends its request
  // (74/2, or 70/7 for the siege kind; 69 with the window's destination) and restarts in its
  // second phase; the second phase ends the effect after 6,000 ms.
  void TravelEffectStep();
  std::unique_ptr<TLight> EffectLight;
  uint32_t EffectLightStart = 0;
  uint32_t EffectLightMs = 1500;
  uint32_t GpsEffectStart = 0;
  uint32_t TeleportEffectStart = 0;
  uint8_t BannerHigh = 0;  // the display flag that lifts every banner over the heads
  // The countdown the server starts (value 1..9 drawn at (400, 250) outside fights and
  // mini-games) and, after a pet's level-up, the sound and the rising word over the pet.
  void DrawCountdown(const TDrawTarget& target);
  void ShowPetLevelUp();
  uint8_t PetLevelUpPending = 0;
  // The action's two lights (light 10091 and "Badoyow"), drawn at the player while its effect
  // value is not 0 and its frame code is 46..49 with no item stall kept; the end of the
  // action frees them.
  std::array<std::unique_ptr<TLight>, 2> ActionLights;
  int32_t EffectValue = 0;
  void DrawActionLights(const TDrawTarget& target);
  // The second countdown: while its start tick is set (not 0) the seconds are drawn at the
  // top right while the mark flag is set, else at the screen's centre. Each whole second
  // takes one off; below 0 it stops and the start tick is cleared.
  void DrawCountdown2(const TDrawTarget& target);
  int32_t Countdown2Seconds = 0;
  uint32_t Countdown2Start = 0;
  // The player's mark flag: while it is set the manager draws its mark picture (outside a
  // fight) and the second countdown stands aside at the top right.
  uint8_t MarkFlag = 0;
  // The fighting pet: its slot (0 none) and id; per slot, the pet fell in the castle siege.
  uint8_t FightPetSlot = 0;
  int32_t FightPetId = 0;
  std::array<uint8_t, kPetSlots + 1> SiegeFallenPet{};
  // One of the player's pets is out on an express delivery.
  bool Expressing = false;
  // The item stall's card: 0 none, 2 a stored-value card the server accepted for the stall.
  uint8_t StallCardState = 0;
  // The item stall's name and sign picture (0 none) the next opening of the own stall starts
  // from, kept from the last opening or closing. A new player (every return to the login)
  // starts without them.
  std::string LastItemStallName;
  uint8_t LastItemStallPicture = 0;
  // The same for the pet and the utensil stalls' names.
  std::string LastPetStallName;
  std::string LastUtensilStallName;
  // The server names the fighting pet (0 none): the former one follows again.
  void SetFightPet(int32_t petId);
  // The server recalls the fighting pet.
  void RecallFightPet();

 private:
  // In a fight the follow flags are renewed; else the former fighting pet follows again.
  void FormerFightPetFollows();

 public:
  // Click-to-move towards the input device's mouse point.
  void WalkToMouse();
  // Starts a walk to the map point (x, y): false when no path leads there. A point in the
  // player's own cell needs no walk and counts as reached.
  bool WalkTo(int32_t x, int32_t y);
  // Ends the player's hold of a couple's pose and tells the server (45/8).
  void EndWaiting();
  // Walks towards TargetX/TargetY as the keyboard step set it.
  void KeyboardWalk();
  // The server's stop (6/2): the walk lock byte; a walking player stops and reports it.
  void RevStop(uint8_t walkLock);

  uint8_t WalkLock = 0;       // while set, clicks do not walk
  uint8_t WalkReportOff = 0;  // while set, no walk is reported
  double ActionFlagTime = 0;  // date-time the action flag was last reset
  uint8_t SceneShown = 0;     // set on every scene entry
  // Set by the missing-pack warning shown, cleared by every scene entry.
  uint8_t PackWarningShown = 0;
  // The utensils of the home the player is in, as the home messages last gave them.
  TUtensilSeatTable UtensilSeatTable;

  // The login fields; PlayerLogin() reads these while this player lives.
  TPlayerLogin Login;

  // Learned level and experience by skill key 1..500.
  std::array<TSkillEntry, kSkillKeys + 1> SkillLevels{};
  // An automatic potion was used and its effect is awaited.
  uint8_t PotionInFlight = 0;
  // The auto-play settings and the automatic step's state.
  TAutoPlayState AutoPlay;
  // Work skills, makings, the wander walk, the confirmations and the sale counter
  // (PlayerWork.cpp).
  TPlayerWork Work;
  // The base overlay, then the work, making and feather displays and the life-skill line.
  void DrawOverlay(const TDrawTarget& target) override;
  void DrawWorkDisplays(const TDrawTarget& target);
  // While a bag item waits for its target: the first gathering skill the player has learnt,
  // its level and how far it is to the next, over the head.
  void DrawLifeSkillLine(const TDrawTarget& target);
  // A current work skill (making) ends here and the server hears of it (39/50, 39/51).
  void StopWorkSkill();
  void StopMaking();
  // A walk ends both organisation states, each with its request.
  void EndOrganStates() {
    StopWorkSkill();
    StopMaking();
  }
  // The wander walk of the auto-play: it starts from where the player stands (a running item
  // stall closes first) and each arrival walks on to the next point of its circle.
  void StartAutoWalk();
  void StopAutoWalk() { AutoPlay.StopAutoWalk(); }
  void AutoWalkStep();
  // The career window (side 1 or 2) or the before-career window by attributes 27 and 28.
  void OpenClassChange(uint8_t mode);
  // The three retired ids of one item become its kept id wherever the player holds it: the
  // bag and bank (through the item stores), the worn pieces of the player and its pets, and
  // the pets left at the inn.
  void FoldOldItemIds();
  // The organisation production's ten worker figures: NPC `npcId` (the worker its window
  // chose) at fixed map points, and how many of them the work done before this start shows
  // (0..10). An NPC the table does not know makes none.
  static constexpr int kWorkFigures = 10;
  void MakeWorkFigures(uint16_t npcId);
  void FreeWorkFigures();
  std::array<std::unique_ptr<TBaseNpc>, kWorkFigures> WorkFigures;
  uint8_t WorkFiguresShown = 0;
  // The player's partner (0 none) and the utensil the player itself sits on (0 none).
  int32_t PartnerId = 0;
  // The player's spouse (0 none): the friends window's couple tab shows while it is set,
  // and mail from the spouse is a spouse mail.
  int32_t SpouseId = 0;
  uint16_t OwnSeatUtensil = 0;

  // Server-wide event switches: mall mini-games pay double; the event music plays in the
  // scenes; the slot machine's lucky-seven count (out of 7) shows while it runs; one
  // further event flag.
  bool MallRewardDouble = false;
  bool EventMusic = false;
  bool Lucky7Active = false;
  uint8_t Lucky7Count = 0;
  bool ExtraEventFlag = false;

  // What the scene events read and set of the player.
  uint8_t Fishing = 0;
  // While set the manager's light follows the player (23/41).
  uint8_t BusyLightOn = 0;
  int32_t GatherTarget = 0;    // object number of what automatic gathering works on
  uint8_t PendingActions = 0;  // actions asked for and not yet answered
  uint8_t NpcRuleFlag = 0;     // the server's switch of the event NPC 38010
  uint16_t ZoneSceneId = 0;    // the server's zone words, cleared on walking into a zone
  uint16_t ZoneSceneValue = 0;
  uint16_t WorkingPetId = 0;  // the pet that works at a home utensil
  uint8_t DropEventOn = 0;    // the egg event runs (the event announcements switch it)
  // The instance mission (written by its panel only): 0 none, 1 joined, 2 started; the copy
  // scene of the mission (0 none).
  uint8_t DupState = 0;
  uint16_t DupSceneId = 0;
  // Held still by an event: setting it while walking stops the walk and reports it (6/2).
  void SetHoldStill(uint8_t on);
  uint8_t HoldStill = 0;
  uint8_t AfterFightDelay = 0;  // an event fight ended: the next step waits a moment
  uint16_t MapFightCount = 0;   // fights started since the map was loaded
  uint8_t PointsShopBusy = 0;   // while set, clicks go to the windows only
  // The New Year countdown the server starts: from its start time, once a second.
  uint8_t CountdownRunning = 0;
  uint8_t CountdownValue = 0;
  double CountdownStart = 0;
  bool CountdownTicking = false;  // the tick has taken the running countdown up
  uint32_t CountdownTick = 0;     // when the count last dropped
  // The event's counters of the task marks, one byte per mark id.
  std::vector<uint8_t> MarkCounters = std::vector<uint8_t>(65536, 0);
  // The task counters and marks the server keeps (major 24).
  TPlayerTasks Tasks;
  // The timed effects, buffs and notices' states the server keeps (majors 5, 23, 35, 66, 74).
  TPlayerEffects Effects;
  uint8_t WeddingOn = 0;  // the player's wedding runs (the marriage messages)
  // A love flower was sent and its answer has not come (one at a time).
  uint8_t FlowerPending = 0;
  // The music centre's track chosen for the player's home; 0 none.
  int32_t HouseTrack = 0;

  // What the own-player message and the scene change keep of the player.
  uint16_t SceneId = 0;
  uint16_t PrevSceneId = 0;
  std::array<uint8_t, 4> Emotions{};
  uint16_t VipPoints = 0;
  // The point balance the paid services are checked against.
  int32_t PointBalance = 0;
  // The fuel tank's rows 1..4: a fuel item and its count (at most 250).
  struct TTankRow {
    uint16_t FuelId = 0;
    uint8_t Count = 0;
  };
  std::array<TTankRow, 5> TankRows{};
  uint8_t ByteF = 0;  // passed with the level to the experience check of item use
  uint8_t ArenaVitality = 0;
  uint8_t TeleportEffectOn = 0;
  uint8_t GpsEffectOn = 0;
  uint8_t PendingPose = 0;
  uint8_t TransportMode = 0;  // 0 walking, 2 sea travel
  uint8_t SceneStateByte = 0;
  uint8_t DigState = 0;
  uint32_t SceneEntryTick = 0;
  uint8_t DisplaySwitch10 = 0;  // the options' tenth display switch, sent as request 92

  // What the server keeps of the player for other features (FigureDataMessages.cpp): the PK
  // arena values the PK manager reads (rank 1..300), the bookcase's and the book desk's
  // books (slots 1..10), the 51-byte table of the training messages and the player's
  // training bytes by index.
  static constexpr int kBookSlots = 10;
  static constexpr size_t kTable51 = 51;
  // The pet of the current pet slot; null when none.
  TFollowNpc* CurrentPet() const { return Pet(CurPetSlot); }
  int32_t PkRank = 0;
  uint16_t PkCount = 0;
  int32_t PkScore = 0;
  std::array<int32_t, 2> PkPair{};
  std::array<uint16_t, kBookSlots + 1> Bookcase{};
  std::array<uint16_t, kBookSlots + 1> BookDesk{};
  // The home's item stores: the ice box and its three related chests (stores 1..4, places
  // 1..10) and the pledge box (places 1..25). Only the server's store updates fill them.
  struct TStoredItem {
    uint16_t ItemId = 0;  // 0: empty
    uint8_t Count = 0;
  };
  static constexpr int kStorePlaces = 10;
  static constexpr int kPledgePlaces = 25;
  std::array<std::array<TStoredItem, kStorePlaces + 1>, 5> HomeStores{};
  std::array<TStoredItem, kPledgePlaces + 1> PledgeStore{};
  // What the player sells from showcases: records 1..4 (item id 0: free), kept across scenes
  // and changed only by the server's showcase message.
  struct TShowcaseRecord {
    uint8_t UtensilNumber = 0;
    uint8_t Place = 0;
    uint16_t ItemId = 0;
    uint8_t Count = 0;
    int32_t Price = 0;
  };
  static constexpr int kShowcaseRecords = 4;
  std::array<TShowcaseRecord, kShowcaseRecords + 1> ShowcaseRecords{};
  std::array<uint8_t, kTable51> Table51{};
  uint8_t Table51Kind = 0;  // the kind byte the table came after
  std::array<uint8_t, 256> TrainBytes{};
  // The home's utensils as the chat bar and the making timer ask (FigureDataMessages.cpp):
  // a tool utensil in the own home, the hand item's tool kind, the workbench bits of the home
  // added once per home load, and a maid's utensil.
  bool HasToolUtensil() const;
  int HandToolKind() const;
  void CollectHomeUtensilFlags();
  bool HasHomeUtensilOfKind() const;
  int32_t WorkbenchBits = 0;
  bool WorkbenchBitsDone = false;
  // The home's work flags from the server (bit 0x20: an hourglass effect still pending).
  uint8_t WorkFlags = 0;
  bool HasWorkFlags = false;
  std::string DoorplateText;  // at most 14 bytes
  // The making job the home runs for the player: its making slot 1..5 (0 none), the tick its
  // current run started, and the seconds the timer under the working pet last worked out.
  int32_t MakingSlot = 0;
  uint32_t MakingStart = 0;
  int32_t MakingTimeTotal = 0;
  int32_t MakingTimeLeft = 0;
  // Who makes the running job (a partner's slot 1..4 and figure id; 0 the player), the
  // partner's work spot (floor 250: none), the making queue of the home computer (state 0
  // idle, 1 choosing a maker, 2 running; the queue order of each making record 1..5), a
  // start request not yet answered, and the two gas tanks' amounts.
  int32_t MakerPetSlot = 0;
  int32_t MakerPartnerId = 0;
  uint8_t MakingFloor = 250;
  int32_t MakingSpotX = 0;
  int32_t MakingSpotY = 0;
  uint8_t QueueState = 0;
  std::array<uint8_t, 6> QueueOrder{};
  uint8_t MakingRequestPending = 0;
  uint16_t GasAmount = 0;
  uint16_t SmallGasAmount = 0;
  // Seated at a piano: its window's keys sound (set and cleared by the piano utensil).
  uint8_t PlayingPiano = 0;
  // The house: open to visitors (0) or closed (1), and whether the online time allows the
  // television games.
  uint8_t HouseOpenState = 0;
  uint8_t PlayTimeEnough = 0;
  // The making timer over the figure that makes the home's job (MakingTimer.cpp).
  void DrawMakingTimer(const THuman& pet, const TDrawTarget& target);

  // What the fight keeps of the player. Auto-fight charges and the kind of the pill that
  // gave them, the automatic HP-pill count, the event manager's delay flag (its next check
  // waits 2,000 ms once), the cooperative battle's byte, the joining flag, the castle
  // siege's round counter, the last fight value the server sent, and the collection book's
  // flags by NPC key 1..5,500.
  static constexpr int kCollectionKeys = 5500;
  uint8_t AutoFightCharges = 0;
  uint8_t AutoFightPillKind = 0;
  uint8_t AutoFightSkip = 0;  // set: the next fight's end uses no charge
  uint8_t AutoPotionCount = 0;
  uint8_t EventDelay = 0;
  uint8_t CoopBattle = 0;
  uint8_t Joining = 0;
  uint8_t SiegeRounds = 0;
  uint16_t BattleRoyaleWins = 0;  // the battle royale's win count, as the server sends it
  // Set while the player watches a siege; the timed-effect row clears it when it ends.
  uint8_t WatchingSiege = 0;
  uint16_t FightValue = 0;
  std::array<uint8_t, kCollectionKeys + 1> CollectionFlags{};
  // The transformation as the server last told it: 0 none, 1 transformed, 2 held (time
  // left, the own look worn).
  uint8_t TransformState = 0;
  // Adds pill charges, at most 255.
  void AddAutoFightCharges(uint8_t kind, uint8_t count);
  // One charge used by a fight that ran in automatic mode.
  void UseAutoFightCharge();
  // The skill's group (its key in the skill table) when the player has learned that group,
  // else 0.
  uint16_t LearnedSkillGroup(uint16_t skillId) const;
  // Where the scene music stood when the player left a scene, so that coming back resumes
  // it; only the music start writes it.
  TMusicMemory Music;

  // What the chat keeps of the player: the server's bans by channel (all-server, local,
  // whisper, team, organisation, alliance, GM; one spare), the restriction byte (cleared on
  // scene arrival), the
  // server's local-chat silence and the date-time the home transceiver was last used.
  std::array<uint8_t, 8> ChatBans{};
  uint8_t ChatRestriction = 0;
  uint8_t LocalChatSilence = 0;
  double TransceiverUsed = 0;
  // Money carried (at most 99,999,999) and money in the bank account (at most 9,999,999).
  // The money messages keep them; an amount is checked in 64 bits, so that no amount the
  // server sends can wrap them, and a negative one is refused.
  static constexpr int32_t kMoneyCap = 99'999'999;
  static constexpr int32_t kBankMoneyCap = 9'999'999;
  int32_t Money = 0;
  int32_t BankMoney = 0;
  // The home bank machine's balance, unsigned; 26/8..26/10 and the cash machine keep it.
  uint32_t AtmBalance = 0;
  bool AddMoney(int64_t n);
  bool SubMoney(int64_t n);
  bool AddBankMoney(int64_t n);
  bool SubBankMoney(int64_t n);
  void SetMoney(int32_t amount);
  void SetBankMoney(int32_t amount);
  // Neither the money-account window nor the shop dialog is shown.
  bool MoneyNoticeAllowed() const;
  // What the refill bottles hold (full above 1,999,999) and whether a refill is awaited.
  int32_t HpStore = 0;
  int32_t SpStore = 0;
  bool RefillBusy = false;
  // Whether the player has been online long enough to trade and open stalls: false at
  // creation and on every scene entry until the server says so (25/44).
  bool OnlineTimeEnough = false;
  // The trade safety lock: the account has a trade password, the lock was opened during this
  // login, and per action 1..7 (buy, trade, stall, express, drop, compound, store) whether
  // the lock holds it.
  uint8_t TradeLockSet = 0;
  uint8_t TradeLockOpen = 0;
  std::array<uint8_t, 8> TradeLockActions{};
  // The server's question during a fight is pending (1, or 199 when giving up stays silent).
  uint8_t QuestionState = 0;
  // The pets left at the pet inn, places 1..10.
  TInnTable InnRecords{};
  uint8_t MercenaryTime = 0;  // a hired mercenary's time runs
  // Refuses every function button but watching a fight; scene arrival clears it.
  uint8_t FunctionLock = 0;

 private:
  // What every walk of the player starts with: pending item uses cancelled, utensils left.
  void WalkPreamble();
  void TakeLastPoint();
  // A walk under way ends where the player stands, and the server hears of it.
  void StopAndReport();
  // The facing of the leg into the target kept for the walk's end, the walk reported, the
  // figure turned to its target.
  void ReportWalk();
};

extern TPlayer* g_Player;

// The skill of the player's own role model (0 without a player, or for a body and look that
// make no role model): the one a skill chosen under `kRoleModelSkillStandIn` is cast as.
uint16_t PlayerRoleModelSkill();

// Whether the overlay pass shows another player's name in the options' player-name mode:
// 1 and 2 always, 3 only while pointed at, 4 also in the player's team, 5 also a leader.
bool ShowsPlayerName(uint8_t mode, const TBasePlayer& figure);

// The warnings about missing expansion packs, which walking and a look of an NPC the table
// does not hold show: tried pack by pack in order, the warning of the first pack that the
// installed expansion level lacks (each pack comes with the ones before it), while no such
// warning was shown since the scene was entered. It names its pack and stays 3,000 ms (the
// fifth pack's 5,000 ms) in the system notice box. The player keeps the shown flag; without
// one the warning is shown and not remembered.
void WarnMissingPacks();

// The scene's event NPC figures, entries 0..100 (entry i has object number 1500 + i), with
// how many the scene has; the event manager fills them on every scene entry. The count
// lives with the figures it counts: the figures' passes below the event manager read both.
inline constexpr int kMapNpcs = 100;
struct TMapNpcList {
  std::array<std::unique_ptr<TMapNpc>, kMapNpcs + 1> Figures;
  // Entries 1..Count are the scene's.
  int32_t Count = 0;
  // Indices of the event NPCs whose NPC table kind is 10, which the scene draws in a pass of
  // their own: entries 1..99, a zero ends the list.
  std::array<uint8_t, kMapNpcs + 1> KindTen{};

  std::unique_ptr<TMapNpc>& operator[](size_t index) { return Figures[index]; }
  const std::unique_ptr<TMapNpc>& operator[](size_t index) const { return Figures[index]; }
  static constexpr size_t size() { return kMapNpcs + 1; }
  auto begin() { return Figures.begin(); }
  auto end() { return Figures.end(); }
  auto begin() const { return Figures.begin(); }
  auto end() const { return Figures.end(); }
};
extern TMapNpcList g_MapNpcs;
// The map NPC of index 1..count; null outside or when the entry is empty.
TMapNpc* MapNpc(int index);
