#pragma once
// What the figures and the scene figure manager use of the windows, the fight, the vehicles,
// the tents and the mini-games, which are built above them. Each owner fills in its entries
// when it lands; until then an empty entry does nothing or answers the default noted. The
// sound entries call the sound core unless replaced (tests record them).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "support/geometry.h"
#include "support/registry.h"
#include "support/seam.h"
#include "support/seam_calls.h"

class TBasePlayer;
class THomeGrid;
class THuman;
struct TDrawTarget;
struct TFigureDrawOptions;

// What the figures draw of an item record: its category, its look number for body types
// 1..4, its layer flags (and, for a body item, its cut) and its costume kind.
struct TFigureItem {
  bool Known = false;
  uint8_t Category = 0;
  std::array<uint16_t, 4> Looks{};
  uint8_t LayerFlags = 0;
  uint8_t CostumeKind = 0;
};

// What the figure-information window lets the scene show of figures, by the number of its
// box; its boxes start ticked.
enum class TFigureInfo : uint8_t {
  kOwnPet = 1,   // the player's own pet
  kOtherPets,    // the other players' pets
  kOtherNames,   // the other players' names
  kOwnOrgan,     // the player's organisation name
  kOtherOrgans,  // the other players' organisation names
  kOwnTitle,     // the player's title
  kOtherTitles,  // the other players' titles
  kOwnVip,       // the player's own VIP number
};

// The features a click on a figure tells, in the order a click reaches them. Each acts only
// in its own mouse mode and with its own refusals, which are the feature's. Each tool has one
// handler, registered by its feature with RegisterClickTool.
enum class TClickTool : uint8_t {
  kSkillTarget,  // a skill waiting for a target is used on the figure
  kTransmit,     // the transmit window of the player's vehicle
  kHotKey,       // a hot key waiting for a target
  kPicnic,       // the picnic window (1 the player, 4 a pet with its owner's id)
  kTrade,
  kPetTrade,
  kUtensilTrade,
  kAddFriend,
  kGmTool1,
  kGmTool2,
  kGmTool3,
  kOrganInvite,
  kPlayerHotKey,  // a hot key waiting for a player, outside fights
  kTeamInvite,
  kTeamRequest,
  kFightRequest1,
  kFightRequest2,
  kFightRequest3,
  kEndSkillTarget,  // the skill form's target mode ends
  kFightManager,    // the fight manager is told of a reached NPC
  kTalk,            // the event manager talks to the NPC
  kGather,          // gathering starts from the NPC
  kShop,            // the NPC store window opens
  kRideMenu,        // the riding menu remembers the pet and asks
  kEnterTent,
};
inline constexpr int kClickToolCount = static_cast<int>(TClickTool::kEnterTent) + 1;

// The handlers of the click tools, one owner each.
using TClickTools = TRegistry<TClickTool, void(THuman& figure)>;

struct TFigureNeighbours {
  // Plays a sound file (a game path below the program folder).
  TSeam<void(const std::string& file)> PlaySound;
  // Plays a voice clip (a name without ".ogg") once for each voice pack that holds it.
  TSeam<void(const std::string& name)> PlayVoice;
  // The options' sound switch (default: the sound core's).
  TSeam<bool()> SoundOptionOn;

  // Window steps: the chat input bar's sixth button; the attribute-regress window's refresh
  // while it is shown; the status bar's level-up mark unless the status window is shown; the
  // character window's twelve-byte block cleared; the main button bar's notice; the skill
  // window's refresh while it is shown.
  TSeam<void(uint8_t visible)> ShowSixthButton;
  TSeam<void()> RefreshAttrRegress;
  TSeam<void()> MarkLevelUp;
  TSeam<void()> ClearEquipFormBlock;
  TSeam<void()> StartMainButtonNotice;
  TSeam<void()> RefreshSkillWindow;

  // In a fight, an attribute message's change follows into the battle tables and the
  // fighter of the player (pet slot 0) or of one of its pets (1..4).
  TSeam<void(uint8_t petSlot, uint8_t code, int32_t value)> FollowFighter;

  // The vehicle manager: a placed vehicle of slot 1..50 (null when none is placed there)
  // and its current index.
  TSeam<THuman*(int slot)> PlacedVehicle;
  // Draws the vehicle put out in slot 1..50 where it stands (nothing).
  TSeam<void(int slot, const TDrawTarget& target)> DrawPlacedVehicle;
  // After the sorted scene: the vehicles' breakdowns, and at the end the icons flying to
  // vehicles just put out (nothing both).
  TSeam<void(const TDrawTarget& target)> DrawVehicleBreakdowns;
  // The event NPCs listed apart (NPC kind 10), after the breakdowns (nothing).
  TSeam<void(const TDrawTarget& target)> DrawEventNpcs;
  TSeam<void(const TDrawTarget& target)> UpdateVehicleLights;
  TSeam<void(uint8_t index)> SetVehicleIndex;
  // The tent manager's tents 1..300 (null when none).
  TSeam<THuman*(int index)> Tent;
  // Draws the tent of index 1..300 in the scene and, after the scene, its name label
  // (nothing both).
  TSeam<void(int index, const TDrawTarget& target)> DrawTent;
  TSeam<void(int index, const TDrawTarget& target)> DrawTentName;
  // A house floor's floor and wall coverings, before its figures (nothing).
  TSeam<void(const TDrawTarget& target)> DrawHomeCoverings;
  // The item lying on a home's special floor, over the ground objects under the figures
  // (nothing).
  TSeam<void(const TDrawTarget& target)> DrawFloorItems;

  // What the sprite sets ask while they draw a figure.
  // The local player is in a battle (default no), and the battle's command target, which
  // a pointed figure becomes there.
  TSeam<bool()> InBattle;
  TSeam<void(int32_t objectNo)> SetFightTarget;
  // Whether the quiz event window is shown (no).
  TSeam<bool()> QuizShown;
  // Mount rider positions: the ride-pet kind of an NPC (0), whether a kind's mount keeps
  // its first frame (no), and the rider's offsets on it by body kind and frame code, the
  // second one for mount frame codes below 8 ((0, 0) both).
  TSeam<uint16_t(uint16_t npcId)> RidePetKind;
  TSeam<bool(uint16_t kind)> RidePetKeepsStill;
  TSeam<TPoint(uint8_t body, uint8_t code, uint16_t kind)> RiderOffset;
  TSeam<TPoint(uint8_t body, uint8_t code, uint16_t kind)> SecondRiderOffset;
  // Vehicles: where a figure seated in its vehicle is drawn (false: no seat, it stays where
  // it is) and the kind of the vehicle a figure rides (0 none).
  TSeam<bool(const THuman& figure, int32_t& x, int32_t& y)> VehicleSeat;
  TSeam<uint8_t(const THuman& figure)> VehicleKind;
  // Movement: the speed bonus of a figure's mount (or its owner's, for a following pet) and
  // of its vehicle (or its driver's, for a passenger), pixels per ms (0 both).
  TSeam<double(const THuman& figure)> MountSpeedBonus;
  TSeam<double(const THuman& figure)> VehicleSpeedBonus;
  // Poses set from tables of other parts: a figure in its vehicle, and the rider pose of
  // the pet a figure rides (nothing both).
  TSeam<void(THuman& figure)> ApplyVehiclePose;
  TSeam<void(THuman& figure)> ApplyRidePetPose;
  // A ridden pet's frame interval by its look number and NPC kind (0: the ordinary one).
  TSeam<uint32_t(uint16_t look, uint8_t npcKind)> RiddenPetInterval;
  // The item table's record of an item (unknown: nothing drawn for it).
  TSeam<TFigureItem(uint16_t itemId)> ItemOf;
  // The castle manager counts the figure as a siege opponent; a battle-royale event hides
  // it as a member of another team (no both).
  TSeam<bool(const THuman& figure)> IsSiegeOpponent;
  TSeam<bool(const THuman& figure)> IsOtherTeamMember;
  // The human-information window is shown (no); the figure speaks in the message box (no).
  TSeam<bool()> HumInfoShown;
  TSeam<bool(const THuman& figure)> IsSpeaker;
  // Lights drawn with a figure (nothing): its VIP light, its equipment light; a figure
  // seated in its vehicle.
  TSeam<void(THuman& figure, const TDrawTarget& target)> ShowVipLight;
  TSeam<void(THuman& figure, const TDrawTarget& target)> ShowEquipLight;
  // A fighting player's fighter in the running fight takes the equipment light level too
  // (nothing).
  TSeam<void(int32_t playerId, uint8_t level)> LightFighter;
  TSeam<void(THuman& figure, const TDrawTarget& target, const TFigureDrawOptions& options)>
      DrawInVehicle;
  // The utensil a figure uses: its item id and whether it faces right (none: 0).
  TSeam<uint16_t(const THuman& figure, bool& facesRight)> UtensilItem;
  // The item table's seat test (no).
  TSeam<bool(uint16_t itemId)> IsSeatItem;
  // A bag item waits for its target (a rod held out, a tool in hand) (no).
  TSeam<bool()> TargetItemPending;
  // The options window's detail option: career numbers and career titles over the heads
  // (no).
  TSeam<bool()> DetailOption;
  // The scene: the way kind of the vehicle a figure rides (0 none; 3 drawn over the scene
  // at depth 600); the player rests, the star-sky view is open, the player is on a home's
  // indoor floor (no all); ground
  // items, home utensils and the other scene steps come with their parts.
  TSeam<uint8_t(const THuman& figure)> VehicleWayKind;
  TSeam<bool()> Resting;
  TSeam<bool()> StarSkyShown;
  TSeam<bool()> HomeIndoorFloor;
  // The making timer over the player's working pet (nothing).
  TSeam<void(THuman& pet, const TDrawTarget& target)> DrawMakeThingTimer;
  // Clicks: the features' handlers of the click tools (RegisterClickTool; a tool no one
  // registered does nothing); the player is busy in a
  // dialogue, stalls, remote-controls a vehicle, may ride a pet, has it as its fighting pet,
  // the player is in his own house, the NPC offers gathering the
  // player's tool fits, the NPC has a shop, the team leader's members may use a vehicle (the
  // default answers no, but for the members: yes). The main form's mouse mode, the held
  // mouse and the running event are the shell's, read where it keeps them.
  TClickTools ClickTools{"click tool"};
  TSeam<bool()> PlayerBusy;
  TSeam<bool()> Stalling;
  TSeam<bool()> RemoteControlling;
  TSeam<bool(const THuman& pet)> MayRide;
  TSeam<bool(const THuman& pet)> IsFightingPet;
  TSeam<bool()> InOwnHouse;
  TSeam<bool(const THuman& npc)> CanGather;
  TSeam<bool(const THuman& npc)> HasShop;
  TSeam<bool()> TeamMayUseVehicle;
  // A vehicle put out was clicked and the click's own checks passed: the vehicle manager's
  // ride request for it (nothing).
  TSeam<void(THuman& vehicle)> RideVehicle;
  // The PK arena matches the player for a duel, or for a cooperative battle (no both).
  TSeam<bool()> PkMatching;
  TSeam<bool()> CoopMatching;
  // The task table: the id of the first record carrying a mark number (0 none).
  TSeam<uint16_t(int markNo)> MarkRecordId;
  // The speaker message box: a text shown for `ms` milliseconds (0: until replaced).
  TSeam<void(const std::string& text, uint32_t ms)> ShowSpeakerNotice;
  // The figure-information window's switch of what the scene shows (every switch on).
  TSeam<bool(TFigureInfo info)> ShowsFigureInfo;
  // The name of an NPC's shop, which its label shows instead of its name (none).
  TSeam<std::string(const THuman& npc)> NpcShopName;
  // The career title of a career number 0..99 (none).
  TSeam<std::string(uint16_t career)> CareerTitle;
  // The stall windows' sign tables: the sign picture of entry `entry` of the item-stall
  // (table 1) or pet-stall (table 2) window (-1 none); the keeper's sign board at a point,
  // made on its first drawing and kept in `TBasePlayer::StallSign` (nothing).
  TSeam<int32_t(uint8_t table, uint8_t entry)> StallSignPicture;
  TSeam<void(TBasePlayer& keeper, int32_t x, int32_t y, const TDrawTarget& target)> DrawVenderSign;
  // The transmitter window's flag (no) and the GPS window's two values (nothing).
  TSeam<bool()> TransmitterFlag;
  TSeam<void(int32_t a, int32_t b)> SetGpsValues;
  // The GPS window's effect phase and kind (0 both), the transmitter window's flag set or
  // cleared (nothing) and its chosen destination (0, none).
  TSeam<uint8_t()> GpsEffectPhase;
  TSeam<uint8_t()> GpsEffectKind;
  TSeam<void(bool on)> SetTransmitterFlag;
  TSeam<uint8_t()> TransmitDestination;
  // The home grid of the player's home (none: the sorted list runs on every floor), the
  // cell of a map point on it (none: (0, 0), outside), and its drawing: a furniture piece
  // whole (column and row 0) or its slice, a pillar cell, a seat's front part over its
  // sitter (nothing all).
  TSeam<const THomeGrid*()> HomeGrid;
  TSeam<TPoint(int32_t x, int32_t y)> HomeCellAt;
  TSeam<void(int slot, int column, int row, const TDrawTarget& target)> DrawHomePiece;
  TSeam<void(int x, int y, const TDrawTarget& target)> DrawHomePillar;
  TSeam<void(int slot, const TDrawTarget& target)> DrawSeatFront;
  // A home floor's mouse pass over its pieces before the floor is drawn; after it the piece
  // dragged over the floor, and after the figures' overlays the hovered piece's name
  // (nothing all).
  TSeam<void()> TrackHomeMouse;
  TSeam<void(const TDrawTarget& target)> DrawHomeDrag;
  TSeam<void(const TDrawTarget& target)> DrawHomeLabels;
  // The options window's name modes 1..5 of players and of pets (1 both).
  TSeam<uint8_t()> PlayerNameMode;
  TSeam<uint8_t()> PetNameMode;
  // The castle manager: the siege-structure kind 1..3 of an NPC id (0 none) and the label
  // text of the n-th structure of a kind drawn in a scene (none).
  TSeam<uint8_t(int32_t npcId)> SiegeStructureKind;
  TSeam<std::string(uint16_t sceneId, uint8_t kind, int number)> SiegeLabel;
  // The organisation manager draws the emblem of organisation `index` centred on x with its
  // bottom at y (nothing).
  TSeam<void(int32_t index, int32_t x, int32_t y, const TDrawTarget& target)> DrawOrganEmblem;
  // The items lying on the ground: each occupied slot 1..255 with its map y (none), one of
  // them drawn and hit-tested with the input device (nothing), and their flights stepped
  // and drawn (nothing).
  TSeam<void(const std::function<void(int32_t slot, int32_t mapY)>& each)> EachGroundItem;
  TSeam<void(int32_t slot)> RenderGroundItem;
  TSeam<void(const TDrawTarget& target)> UpdateGroundLights;
  // While the player fights, an emotion of 32/1 or 32/3 goes to the player fighter of that
  // id (nothing).
  TSeam<void(int32_t id, uint8_t number)> FighterEmotion;
  // Another player double-clicked outside the battle-royale mode: the fight's challenge by
  // double click (nothing).
  TSeam<void(THuman& figure)> DoubleClickPlayer;
  // The team window's pet states: the ride state at the team position of the player's pet
  // slot 1..4 and that slot's mark; and all four marks cleared when the ride ends (nothing).
  TSeam<void(uint8_t petSlot)> MarkTeamPetRide;
  TSeam<void()> ClearTeamPetMarks;
  // A new vehicle object for a figure that is made with one (none).
  TSeam<std::unique_ptr<THuman>()> NewVehicleObject;
};

extern TFigureNeighbours FigureNeighbours;

// The defaults, as the program starts with them (tests put them back after replacing some).
TFigureNeighbours DefaultFigureNeighbours();

// Makes `handler` the one handler of a click tool, for `owner` (a census owner). A tool
// already registered keeps its first owner: the second registration is refused, logged as an
// error and answered false.
bool RegisterClickTool(TClickTool tool, std::function<void(THuman& figure)> handler,
                       std::string_view owner);
// A click tells a tool: its handler, if a feature registered one.
void TellClickTool(TClickTool tool, THuman& figure);
