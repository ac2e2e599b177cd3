#pragma once
// Vehicles put out in the scene: each one a figure of kind 19 in one of fifty slots (object
// numbers 3450..3499), with the manager that places and removes them as the server reports.
// The server decides every change; the scene follows its replies.
#include <array>
#include <cstdint>
#include <memory>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "graphics/DZ_Light.h"

class TFConnect;
class TForm1;
class TMessageView;
struct TDrawTarget;
struct TFigureDrawOptions;

inline constexpr int32_t kVehicleObjectBias = 3449;  // slot s: object number 3449 + s
inline constexpr uint8_t kVehicleFigureKind = 19;
inline constexpr uint8_t kVehicleItemCategory = 39;
inline constexpr int32_t kLastPlayerId = 9000000;

// The wear a vehicle item of wear grade `grade` (item record byte 45) takes before it breaks:
// ceil(grade ^ 1.3) x 1800.
double VehicleWearLimit(uint8_t grade);
// A wear at or above the limit is broken.
bool VehicleBroken(int32_t wear, uint8_t grade);

// A rider's place: the seat offset of its body, frame and seat on its vehicle, which stands
// where its driver, the vehicle's owner, is drawn; false when it rides nothing or the driver
// is not in the scene.
bool VehicleSeatOf(const THuman& figure, int32_t& x, int32_t& y);

class CH_TTrafficTool : public TBasePlayer {
 public:
  explicit CH_TTrafficTool(int32_t objectNo);

  uint8_t GetKind() const { return VehicleKind; }
  void SetKind(uint8_t kind) { VehicleKind = kind; }
  // Fills the object for a vehicle item of `ownerId`: kind, mask, seats, speed, way kind and
  // the look its item record names.
  void SetVehicle(int32_t ownerId, uint16_t itemId);
  // Puts `figure` in this vehicle (its own copy) in the kind's rider pose; a team leader's
  // members take the other seats.
  void MountPlayer(TBasePlayer& figure);
  void SeatTeam(TBasePlayer& leader);
  // Takes `figure` (and, for a leader, its team) off and stands it where it is.
  void Dismount(TBasePlayer& figure);
  void DismountTeam(TBasePlayer& leader);

  // Drawing. The owner is the local player or the scene figure of the owner id; without
  // it the vehicle draws nothing. The facing: the owner's direction, standing (offset 8)
  // or walking; 0 without an owner.
  uint8_t GetVehicleFacing() const;
  // The vehicle under its rider, at the owner's place and in its pose.
  void DrawVehicle(const TDrawTarget& target, const TFigureDrawOptions& options);
  // Whether the mask over the riders is drawn: a mask kind, its owner here and, for kind 1,
  // not one of the frames the riders lean out of it in.
  bool IsMaskDrawn() const;
  void DrawMask(const TDrawTarget& target, const TFigureDrawOptions& options);
  // A vehicle put out, where it stands, unless it is still flying in.
  void DrawPlaced(const TDrawTarget& target);

  uint8_t Slot = 0;
  uint8_t Placed = 0;
  int32_t OwnerId = 0;
  int32_t PassengerId = 0;  // the team member seated last
  int32_t LookNumber = 0;   // the sprite set of the vehicle; its mask is the next one
  uint8_t VehicleKind = 0;
  double SpeedAdd = 0;
  uint8_t Seats = 0;
  uint8_t MaskFlag = 0;
  int32_t MapX = 0;
  int32_t MapY = 0;
  uint8_t OwnerBagSlot = 0;
  uint8_t SmallVehicle = 0;  // 0 kinds 1 and 2, 1 kinds 3..21; read by the tents
  uint8_t WayKind = 0;
  // The item's icon flying from the owner to the vehicle put out; the vehicle shows once
  // it has landed.
  TLight FlyIn;
};

// A breakdown shown where its vehicle's owner stood: a light of three stacked frames, then
// the picture's last third lying there for a minute.
struct TVehicleBreakdown {
  uint8_t Active = 0;
  TLight Light;
  uint32_t StartTick = 0;
  int32_t MapX = 0;
  int32_t MapY = 0;
  int32_t OwnerToReport = 0;  // reported once (15/13) when the picture first lies still
  int PicIndex = -1;
};
inline constexpr int kVehicleBreakdowns = 5;
inline constexpr uint32_t kBreakdownMs = 60000;

class CH_TTrafficManage {
 public:
  CH_TTrafficManage();
  CH_TTrafficManage(const CH_TTrafficManage&) = delete;
  CH_TTrafficManage& operator=(const CH_TTrafficManage&) = delete;

  // Every slot anew and empty; nothing pending, nothing selected (on every scene arrival).
  void Reset();
  // Puts a vehicle out in `slot` (1..50); false when fifty are out already. With `flyIn`
  // the local player's own vehicle comes as its item's icon flying from the player.
  bool PlaceVehicle(int slot, int32_t ownerId, uint16_t itemId, int32_t mapX, int32_t mapY,
                    uint8_t ownerBagSlot, bool flyIn = false);
  void RemoveVehicle(int32_t ownerId, uint16_t itemId);
  // The first slot with neither a vehicle nor an owner; 0 when none.
  int FindFreeSlot() const;
  // The slot of that owner's vehicle item; 0 when none or for an id no player has.
  int FindVehicle(int32_t ownerId, uint16_t itemId) const;
  // The owner has that item, or the vehicle it pairs with, put out.
  bool HasPlacedVehicle(int32_t ownerId, uint16_t itemId) const;
  // The vehicle put out in `slot`; null when the slot is empty or outside 1..50.
  CH_TTrafficTool* PlacedIn(int slot) const;

  // A vehicle put out was clicked: the player's checks in order, each refusal with its
  // notice, then 15/7 boards it.
  void RideRequest(int slot);
  // Boards the player's own vehicle just put out by 15/18 (15/7).
  void BoardRequest(int slot);
  // Leaves the ridden vehicle standing (15/8): the bag slot ridden from, unless the scene is
  // full or the player has that vehicle out already.
  void LeaveVehicle(const TPlayer& player);
  // A right press: the pointed object becomes the selected one and, a vehicle put out, is
  // asked back (15/10). Whose it is the server decides.
  void RightClickVehicle();
  void RecallRequest(CH_TTrafficTool& vehicle);
  // A figure boards: the local player or the scene figure with `playerId`, on its vehicle
  // item; the vehicle leaves the scene's slots while it is ridden.
  void BoardVehicle(int32_t playerId, uint16_t itemId, uint8_t bagSlot);
  // 15/11: the figure leaves its vehicle standing.
  void RevLeft(uint8_t bagSlot, int32_t playerId);
  // 15/12: a vehicle put out into the first free slot; the player's own closes the bag.
  // 15/18 (`board` set): the same, keeping the bag; the player's own then stands on the
  // water cell it asked from and boards.
  void RevPlaced(uint8_t ownerBagSlot, int32_t ownerId, uint16_t itemId, int32_t mapX, int32_t mapY,
                 bool board = false);
  // 15/13: the local player's vehicle of that bag slot is back in the bag.
  void RevRecalled(uint8_t bagSlot);
  // 15/14: the wear of the vehicle the local player rides.
  void RevWear(uint8_t bagSlot, int32_t playerId, int32_t wear, uint16_t second);
  // 23/115: the scene's riders, 6-byte records after the sub-code.
  void RevSceneRiders(TMessageView& message);
  // 23/102: the scene's vehicles, 16-byte records after the sub-code.
  void RevSceneVehicles(TMessageView& message);
  // 15/22: owner id, item id.
  void RevRemoved(int32_t ownerId, uint16_t itemId);
  // 15/16: a figure rides its pet of slot 1..4, the pet wearing the six items and looks
  // given; 15/17: it gets off whatever pet it rides.
  void RevPetMount(uint8_t petSlot, int32_t playerId, int32_t npcId,
                   const std::array<std::array<uint16_t, 2>, 6>& equip);
  void RevPetDismount(int32_t playerId);
  // 15/15: the vehicle of an owner in the scene broke down; dropped when all five
  // breakdowns still show.
  void RevBroken(int32_t ownerId, uint16_t itemId);
  // The first breakdown 1..5 not showing, else the first whose light has played; 0 none.
  int FindEffectSlot() const;
  // Per frame, after the sorted scene: the breakdowns, the event NPCs of NPC kind 10 (from
  // the top of the map down; a failing one ends the pass for the frame), then, at the end,
  // the fly-in lights.
  void DrawDamageEffects(const TDrawTarget& target);
  static void DrawEventNpcs(const TDrawTarget& target);
  void UpdateLights(const TDrawTarget& target);

  std::array<std::unique_ptr<CH_TTrafficTool>, kVehicleSlots + 1> Vehicles;
  uint8_t PlacedCount = 0;
  uint8_t PendingBagSlot = 0;
  uint16_t PendingItemId = 0;
  uint8_t SelectedSlot = 0;
  int32_t ReportedOwnerId = 0;
  std::array<TVehicleBreakdown, kVehicleBreakdowns + 1> Breakdowns;
  // A repeated click at the water's edge: on foot, the first usable water vehicle of the bag
  // is asked out onto the water grid entry found near the player (15/14); on a water
  // vehicle, the player steps onto the dry entry found and the vehicle is put away.
  void WaterEdgeVehicle(TPlayer& player);

  // The water cell the player asked a water vehicle to be put out beside (0, 0 none).
  int32_t WaterCellX = 0;
  int32_t WaterCellY = 0;
  // Set while 15/14 waits for its boarding; cleared when the player boards.
  uint8_t WaterBoardPending = 0;
};

extern CH_TTrafficManage* TrafficManage;

// Creation entry 21, the client reset's new manager, the scene arrival's reset and what the
// figures ask of vehicles put out.
void InstallTrafficManage();
// The main form's right presses that leave the vehicle and recall one put out.
void SetUpVehicleInput(TForm1& form);
// The requests 15/7..15/10, 15/13 and 15/14 as the manager's fields make them, and the
// replies of the scene's vehicles so far handled (15/10..15/14, 15/18, 15/22, 15/23, 23/102,
// 23/115).
void InstallVehicleSceneMessages(TFConnect& connect);
