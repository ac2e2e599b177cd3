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
#include <string>
#include <string_view>
#include <vector>

#include "graphics/draw_target.h"
#include "platform/clock.h"
#include "quests/BK_EventObject.h"
#include "quests/EventSteps.h"
#include "world/EventRecords.h"

class TFConnect;
class TFrameLoop;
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

// The table of records behind the archive's last member, read once; shared by the program.
extern std::vector<TEveExtra> EveExtraTable;  // records 1..M, record 0 empty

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
  static TEveExtra FindEveExtra(uint16_t key, uint8_t subKey);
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

  // NPC slots: NPCs that turned to face the player during a step.
  int TakeNpcSlot(int npc) const;
  bool RemoveSceneNpc(int npc);
  void RestoreNpcPoses();
  void ClearSlots();

  // The developer test view: zone and area outlines and the NPCs' click areas.
  void DrawEventAreas(const TDrawTarget& target, bool is555) const;

  // The player's home floor state (the floor-state byte of the player's floor).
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
  std::array<TNpcSlot, kNpcSlots + 1> NpcSlots{};  // 1..10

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
  // The floor-state bytes of floors 0..4, which a server message sets.
  std::array<uint8_t, 5> FloorStates{};

 private:
  void ConvertScene(TRE_Scene& scene);
  void SetUpNpcFigure(int i);
  void PlaceZones();
  // Whether the zone has a linked event that is loaded and lets a click start it.
  bool ClickStarts(const TZone& zone) const;
  bool HasOpenEvent(const TRole& role) const;
  bool Fighting() const;
  void SendRequest(uint8_t sub);

  std::ifstream archive_;
  uint64_t archiveSize_ = 0;
  std::vector<std::string> memberNames_;
  std::vector<TEveIndexEntry> index_;  // 1..N, entry 0 empty

  std::array<std::unique_ptr<TRole>, kMaxRoles + 1> roles_;
  std::array<std::unique_ptr<TDoor>, kMaxDoors + 1> doors_;
  std::array<std::unique_ptr<TMine>, kMaxMines + 1> mines_;
  std::array<std::unique_ptr<TSurface>, kMaxSurfaces + 1> surfaces_;
  std::array<std::unique_ptr<TFight>, kMaxFights + 1> fights_;
  std::array<std::unique_ptr<TEvent>, kMaxEvents + 1> events_;
};

extern TEventManage* EventManage;

// Registers requests 20/1, 20/2 and 20/4: after the major the stored trigger kind and the
// NPC or zone index; a game master sends no NPC trigger.
void InstallEventRequests(TFConnect& connect);
// The trigger check in the frame's late steps, unless the player rides as a passenger or
// the point top-up window is shown.
void AddEventFramePhases(TFrameLoop& frame);
// The scene music: the scene table's music of the player's scene ("Sound\<name>.wav"),
// resumed where it stopped when the scene's record asks for it; an unknown scene plays
// nothing. The event music, the egg event and the home's tracks are not there yet.
void PlaySceneMusic();
// The scene music started again: the pending step of the game screen's fade-in and of the
// arrival's transition.
void RestartSceneMusic();
// Registers entry 36 of the main form's creation table (the manager), the controller's
// scene-entry steps, the trigger check of the frame, the developer view, the map's floor
// states and the controller's scene-music step.
void InstallEventManage();
