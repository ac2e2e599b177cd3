#pragma once
// The event manager: the client side of a scene's scripted events. It keeps the event
// archive Data\Eve.Emg open, loads the scene event file of every scene the player enters and
// turns it into runtime objects (event NPCs standing in the scene, walk-on zones, areas,
// interaction menus, event fights and events), watches for the ways an event starts (a
// click on an event NPC or a zone, walking up to an NPC or onto a zone) and tells the server
// with a major 20 request. The server then drives the event; the client evaluates none of
// its conditions.
#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/DZ_Light.h"
#include "graphics/draw_target.h"
#include "platform/clock.h"
#include "quests/BK_EventObject.h"
#include "quests/EventSteps.h"
#include "world/EventRecords.h"

class TFConnect;
class TFrameLoop;
class TMapNpc;
class TRE_Scene;

// A directory entry of the archive.
struct TEveIndexEntry {
  std::string Name;  // the member number in decimal
  uint32_t Offset = 0;
  uint32_t Length = 0;
};

// A record of the archive's secondary table.
struct TEveExtra {
  uint16_t Key = 0;
  uint8_t SubKey = 0;
  std::string Name;  // at most 20 bytes
};

// What started the running event: the NPC (trigger kinds 1 click, 2 proximity, 3 area) or
// the zone (4 click, 8 walk-in), with the number of the event file it belongs to.
struct TEventTrigger {
  uint16_t Index = 0;
  uint16_t SceneValue = 0;
  uint8_t Kind = 0;
};

struct TNpcSlot {
  uint16_t Npc = 0;  // event NPC index, 0 empty
  uint8_t Pose = 0;
};

// An event NPC that a step sent walking (or jumping) to a parameter node of its role.
struct TMovingNpc {
  uint16_t Npc = 0;
  uint8_t Speed = 0;  // the role's speed byte, eighths of the default speed
  int32_t Node = 0;
  uint8_t Option = 0;  // 1 walks, 2 jumps, 3 walks and is hidden for good on arrival
  uint8_t Active = 0;
  uint8_t Step = 1;  // the node's point the NPC heads for
};

// A treasure light over the scene: a mark at a map point (kind 0) or an item's picture that
// flies to the player (kind 1).
struct TEveTreasureLight {
  TLight Light;
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t Kind = 0;
  bool Running() const { return Light.Number != 0; }
};

class TEventManage {
 public:
  static constexpr int kMaxRoles = 100;
  static constexpr int kMaxDoors = 300;
  static constexpr int kMaxMines = 30;
  static constexpr int kMaxSurfaces = 50;
  static constexpr int kMaxFights = 100;
  static constexpr int kMaxEvents = 100;
  static constexpr int kNpcSlots = 10;
  static constexpr uint16_t kFallbackFile = 12003;
  static constexpr int kMovingNpcs = 10;
  static constexpr int kTreasureLights = 6;

  // Reads the archive's directory and its secondary table.
  TEventManage();
  ~TEventManage();
  TEventManage(const TEventManage&) = delete;
  TEventManage& operator=(const TEventManage&) = delete;

  // The archive.
  void LoadEveIndex();
  // Reads the secondary table at a file position; records that lie past the end of the file
  // are left out.
  void LoadEveExtraTable(std::istream& stream, uint64_t position);
  // The record of a key and sub-key; zero and empty when there is none.
  TEveExtra FindEveExtra(uint16_t key, uint8_t subKey) const;
  // The table of records behind the archive's last member: records 1..M, record 0 empty.
  const std::vector<TEveExtra>& EveExtraTable() const { return eveExtra_; }
  // The directory entry 1..N of a member name (the first of equal names); 0 when none.
  int FindMember(std::string_view name) const;
  const std::vector<std::string>& MemberNames() const { return memberNames_; }
  const TEveIndexEntry& IndexEntry(int n) const { return index_.at(static_cast<size_t>(n)); }

  // A scene change: the player at the arrival scene and point, its map and events.
  void EnterScene();
  void LoadSceneEvents();
  void FreeSceneEvents();
  // The running event and its triggers end: nothing waits for the old scene's server.
  void EndRunningEvent();
  // Reads and converts member `number` (12003 when it is missing).
  void LoadEventFile(uint16_t number);

  // Once a frame in play.
  void CheckTriggers();
  void CheckZones();
  void CheckNpcProximity();
  void MoveChaser();
  // The player clicked the pointed object (an event NPC), or a talk line is continued.
  void ClickEventNpc();
  // A click on the map at a mouse position; true when it started a zone event.
  bool ClickZone(int32_t mouseX, int32_t mouseY);
  // A window that an event opened lets the event go on.
  void RequestEventCheck() { CheckRequested = 1; }

  // The steps of a running event. Inter_RunResults runs the kept step; a step that names
  // what the scene does not hold throws TStepRefused before it changes anything.
  void Inter_RunResults();
  // The player (and its pets) turn to the face point; the speaking NPC turns to the player
  // when `faceNpc` is set.
  void FaceTalkPosition(bool faceNpc);
  // Once a frame: the delayed request, the timed event, arrivals of moving NPCs and the
  // request for the next step (20/6).
  void Tick();
  // Answers to a question or menu (20/9).
  void AnswerOk();
  void AnswerCancel();
  void AnswerClose();
  void AnswerChoice(int line);
  // The voice variant (0 none) of a talk line of a speaker (65535 the player) in an event
  // file at a state and talk step.
  static uint8_t GetTalkVoiceVariant(uint16_t fileNumber, uint16_t speaker, int32_t state,
                                     uint8_t talkStep);
  bool AddMovingNpc(uint16_t npc, uint8_t speed, uint8_t option, int32_t node);
  // The scripted walk of a moving NPC: standing on its target, it heads for its node's next
  // point until the node's last. False when no step sent the NPC moving.
  bool ScriptedWalk(TMapNpc& npc);
  // The screen point of the event NPC that started the running event, raised by half its
  // height (where a dropped thing flies from); none without one.
  std::optional<TPoint> EventFigurePoint() const;
  // The fight a kind 3 step started; null when none.
  TFight* CurrentFight() const { return Fight(CurrentEventFight); }

  // The timed event (20/46): the NPC hops and leaves a treasure light.
  void StartTimedEvent(uint8_t value, uint16_t npc);
  void TimedEventStep();
  // Treasure lights.
  int FindFreeLightSlot();
  void StopFirstLight();
  void AddTreasureLight(int32_t x, int32_t y, uint8_t kind, int32_t itemId);
  void DrawTreasureLights(const TDrawTarget& target);
  // The results of sign-ups and of level and experience gains (20/42).
  void ShowSignUpResult(uint8_t kind, int32_t value);
  // Announces the scene (its region banner or a home's name) when the server reports it
  // ready.
  void SetHouseName(uint16_t sceneId);

  // NPC slots: NPCs that turned to face the player during a step.
  int TakeNpcSlot(int npc) const;
  bool RemoveSceneNpc(int npc);
  void RestoreNpcPoses();
  void ClearSlots();

  // The developer test view: zone and area outlines and the NPCs' click areas.
  void DrawEventAreas(const TDrawTarget& target, bool is555) const;

  // The player's home floor state, which the scene change sets.
  uint8_t PlayerFloorState() const;
  // The event file number of the player's scene: 10000 in a home on its indoor floor, the
  // special floor's scene, a copy scene's template, otherwise the scene itself.
  uint16_t SceneFileNumber() const;

  // The runtime objects of the scene, 1..count (slot 0 a default object).
  TRole* Role(int i) const;
  TDoor* Door(int i) const;
  TMine* Mine(int i) const;
  TSurface* Surface(int i) const;
  TFight* Fight(int i) const;
  TEvent* Event(int i) const;
  // The loaded event of an event id, or null.
  TEvent* EventById(int eventId) const;

  // State.
  uint8_t ArrivalPending = 0;
  uint16_t ArrivalScene = 0;
  int32_t ArrivalX = 0;
  int32_t ArrivalY = 0;
  std::string ArrivalName;
  uint16_t FileNumber = 0;
  int32_t RoleCount = 0;
  // The developer switch that shows every event NPC whatever its flags.
  bool ShowAllEventNpcs = false;
  uint16_t DoorCount = 0;
  uint16_t MineCount = 0;
  uint16_t SurfaceCount = 0;
  uint16_t FightCount = 0;
  uint16_t EventCount = 0;
  std::array<uint8_t, kMaxEvents + 1> EventIndex{};  // event id -> slot in the events

  // Flags of the running event.
  uint8_t EventBusy = 0;       // an event runs
  uint8_t CheckRequested = 0;  // the step is done: the next tick asks for the next one
  uint8_t AwaitingReply = 0;
  uint8_t QuestionOpen = 0;
  uint8_t InEvent = 0;         // the server started the event
  uint8_t StartedByClick = 0;  // a zone event was started by a click
  // A press that went to the events: its release (or double click) is dropped once.
  uint8_t SwallowRelease = 0;
  TEventTrigger NpcTrigger;
  TEventTrigger ZoneTrigger;
  TEventTrigger AreaTrigger;
  int32_t CurrentEventNpc = 0;
  // The role or zone that started the event.
  const void* CurrentObject = nullptr;
  uint16_t LastZone = 0;
  uint16_t LastTriggerNpc = 0;
  std::string TalkText;
  std::string PlayerTalkText;
  // The step the server sent last, and the event NPC that speaks its line (0 none).
  TEventStep Step;
  uint16_t SpeakingNpc = 0;
  int32_t StepState = 0;
  TPoint FacePoint{};
  uint8_t FaceNpc = 0;
  int32_t CurrentMenu = 0;                               // the menu of the open kind 6 step
  int32_t CurrentEventFight = 0;                         // the fight of the last kind 3 step
  std::array<TMovingNpc, kMovingNpcs + 1> MovingNpcs{};  // 1..count
  uint8_t MovingCount = 0;
  uint8_t MovingActive = 0;
  uint8_t AnswerCode = 0;
  // A request for the next step that waits (after a fight), and since when.
  uint32_t DelayedRequestMs = 0;
  platform::TDateTime DelayedRequestStart = 0;
  std::array<TNpcSlot, kNpcSlots + 1> NpcSlots{};  // 1..10

  // The music a step chose ("BGM" and four digits), empty for the scene's own.
  std::string EventMusic;
  uint8_t TimedActive = 0;
  uint8_t TimedTicks = 0;
  uint16_t TimedNpc = 0;
  std::array<TEveTreasureLight, kTreasureLights + 1> TreasureLights{};  // 1..6

  uint8_t ChaseActive = 0;
  int32_t Chaser = 0;
  uint8_t Caught = 0;

  platform::TDateTime CheckTime = 0;
  int32_t CheckX = 0;
  int32_t CheckY = 0;

  // Per-scene flags the controller clears on every scene entry, and its current-event text.
  std::array<uint8_t, 5> SceneFlags{};
  std::string CurrentEventText;
  int32_t CurrentEventCounter = 0;
  // The house size kind of floors 0..4, which the house size message sets; the home map's
  // pieces follow the one of the player's floor.
  std::array<uint8_t, 5> FloorStates{};

 private:
  void ConvertScene(TRE_Scene& scene);
  void SetUpNpcFigure(int i);
  void PlaceZones();
  // Whether the zone has a linked event that is loaded and lets a click start it.
  bool ClickStarts(const TZone& zone) const;
  bool HasOpenEvent(const TRole& role) const;
  void SendRequest(uint8_t sub);
  // The kinds of steps.
  void RunInstant(const TEventStep& step);
  void RunNpcSwitch(const TEventStep& step);
  void RunTalk(const TEventStep& step);
  void RunMove(const TEventStep& step);
  void RunFilm(const TEventStep& step);
  void RunQuestion(const TEventStep& step);
  // An NPC that turns to the player during a step takes a free slot with its pose.
  void SlotFacingNpc(uint16_t index, TMapNpc& npc);

  std::ifstream archive_;
  uint64_t archiveSize_ = 0;
  std::vector<std::string> memberNames_;
  std::vector<TEveIndexEntry> index_;  // 1..N, entry 0 empty
  std::vector<TEveExtra> eveExtra_ = std::vector<TEveExtra>(1);
  // The first record of each key 1..65,535 of the secondary table, 0 none.
  std::vector<uint16_t> extraIndex_ = std::vector<uint16_t>(65536, 0);

  std::array<std::unique_ptr<TRole>, kMaxRoles + 1> roles_;
  std::array<std::unique_ptr<TDoor>, kMaxDoors + 1> doors_;
  std::array<std::unique_ptr<TMine>, kMaxMines + 1> mines_;
  std::array<std::unique_ptr<TSurface>, kMaxSurfaces + 1> surfaces_;
  std::array<std::unique_ptr<TFight>, kMaxFights + 1> fights_;
  std::array<std::unique_ptr<TEvent>, kMaxEvents + 1> events_;
};

extern TEventManage* EventManage;

// A step that names a talk line, menu, fight, role, node or figure the scene does not hold.
struct TStepRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The trigger check in the frame's late steps, unless the player rides as a passenger or
// the point top-up window is shown.
void AddEventFramePhases(TFrameLoop& frame);
// The scene music: the egg event's music in a special scene, else the event's music, else in
// a home the music centre's track, else the scene table's music of the player's scene
// ("Sound\<name>.wav", resumed where it stopped when the scene's record asks for it); an
// unknown scene plays nothing.
void PlaySceneMusic();
// What PlaySceneMusic plays: the file and whether it starts afresh; none for nothing. The
// music centre's home flag follows the choice.
struct TSceneMusicChoice {
  std::string File;
  bool Fresh = false;
};
std::optional<TSceneMusicChoice> ChooseSceneMusic();
// The scene music started again: the pending step of the game screen's fade-in and of the
// arrival's transition.
void RestartSceneMusic();
// Registers entry 36 of the main form's creation table (the manager), the controller's
// scene-entry steps, the trigger check of the frame, the developer view, the map's floor
// states and the controller's scene-music step.
void InstallEventManage();
