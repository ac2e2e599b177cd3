#pragma once
// Items and money lying on the ground of the current scene. The server names every ground
// thing by a ground index 1..255 (0 is a spare sprite that is never handed out); the table
// draws them with the scene, shows the name or amount under the mouse, asks the server to
// pick one up when the player clicks it within reach, and plays the short flights between a
// figure and the ground when a thing is dropped or picked up. A thing that flies to the
// ground stays hidden until its flight ends.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/DZ_Light.h"
#include "items/se_ItemObject.h"
#include "support/seam.h"

class TBasePlayer;
class TFConnect;
class TForm1;
struct TDrawTarget;

inline constexpr int kGroundSlots = 256;

// What the ground things ask of the parts built above the items; an empty entry answers the
// default noted.
struct TGroundNeighbours {
  // The screen point of the figure the event manager is running (none: no event figure).
  TSeam<std::optional<TPoint>()> EventFigurePoint;
  // The trade safety lock covers trading: its notice is shown and the answer is true
  // (default: false).
  TSeam<bool()> TradeLocked;
  // Shows the player's own open stall window again: 1 items, 2 pets, 3 utensils (nothing).
  TSeam<void(uint8_t kind)> ShowOwnStall;
  // The player-information window's switch that hides stall signs (default: shown).
  TSeam<bool()> StallSignsHidden;
};
extern TGroundNeighbours GroundNeighbours;
inline constexpr int kGroundReach = 170;

// The picture of a money heap of `amount`.
std::string GroundMoneyPicture(int32_t amount);

class TGdThing : public TSe_itemObject {
 public:
  enum : uint8_t { kItem = 1, kMoney = 2 };

  explicit TGdThing(uint8_t groundIndex);

  // Nothing for an unknown item; else the item's icon, a large item at its picture's size
  // inside its cells (32 x 32 when missing), a one-cell item 32 x 32.
  void SetupItem(uint16_t itemId, int32_t x, int32_t y, int32_t extra);
  void SetupMoney(int32_t amount, int32_t x, int32_t y);
  // The screen point from the map point and the map view.
  void Reposition();

  // The picture, again lit while hovered, and the sparkle for 11 of every 101 frames of money
  // and of items of categories 1..14.
  void Draw() override;
  // When shown: moves to the screen point less the half sizes, becomes the object under the
  // mouse when hit, then draws.
  void Render(TSe_HInputDevice& Input) override;
  // The pick-up.
  void Click() override;

  // Whether the player may pick it up, with the refusal shown when not.
  bool PickUpAllowed() const;
  // The hint under the mouse: the item's name, or the amount and " 金".
  std::string HintText() const;

  uint8_t GroundIndex = 0;
  uint8_t ThingKind = 0;
  uint16_t ItemId = 0;
  int32_t Amount = 0;
  int32_t MapX = 0;
  int32_t MapY = 0;
  int32_t ScreenX = 0;
  int32_t ScreenY = 0;
  int32_t Extra = 0;
  uint8_t Large = 0;
  uint8_t HalfWidth = 0;
  uint8_t HalfHeight = 0;
  uint8_t Blink = 0;
  int32_t SparklePic = -1;
};

// A flight light and the ground index whose thing shows when it ends (0: none).
struct TGroundFlight {
  std::unique_ptr<TLight> Light;
  int32_t GroundIndex = 0;
};

class TGdThingManage {
 public:
  TGdThingManage();
  ~TGdThingManage();
  TGdThingManage(const TGdThingManage&) = delete;
  TGdThingManage& operator=(const TGdThingManage&) = delete;

  // The first free index 1..255, 0 when the table is full.
  int FreeIndex() const;
  // A new item at the first free index: flight kind 1 flies it from the player, 2 from the
  // running event figure, 3 drops it as a pouch of the scene effects; others show it at once.
  void AddItem(uint16_t itemId, int32_t x, int32_t y, uint8_t flightKind, int32_t extra);
  void AddMoney(int32_t amount, int32_t x, int32_t y, bool flying);
  // A thing of the server's list at its own index; an index outside 1..255 or a kind other
  // than 1..4 makes nothing (false), and a thing already there is freed first.
  bool PlaceListed(uint8_t kind, int32_t index, int32_t value, int32_t x, int32_t y, int32_t extra);
  // Frees the thing at `index` (0..255), first flying it to the player when `fly` is set.
  void RemoveThing(int32_t index, bool fly);
  void ClearAll();
  void ClearScene();
  void Reposition();
  // Steps and draws the flights, freeing the ended ones; a drop flight that ends shows its
  // thing.
  void UpdateLights(const TDrawTarget& target);
  // Shows the thing at `index` (a pouch that has landed on it).
  void ShowThing(int32_t index);

  // The thing at `index` 0..255 (0 is the spare); none outside or when empty.
  TGdThing* Thing(int32_t index) const;

  // Flights from the ground to the player, and from the player (or the event figure) to the
  // ground.
  void AddPickupLight(const std::string& picture, int32_t x, int32_t y);
  void AddDropLight(int32_t index, const std::string& picture, int32_t x, int32_t y);
  void AddEventDropLight(int32_t index, const std::string& picture, int32_t x, int32_t y);

  int32_t GroundCount = 0;
  uint8_t PickIndex = 0;
  // The stall keeper whose goods were last asked for, until the stall manager keeps it.
  int32_t ViewedStallOwner = 0;
  std::vector<TGroundFlight> PickupLights;
  std::vector<TGroundFlight> DropLights;

 private:
  // A new thing at `index` in place of whatever was there.
  TGdThing& MakeThing(int32_t index);
  // Starts the flight of a thing just added; a flight that cannot start shows it at once.
  void StartDropFlight(TGdThing& thing, uint8_t flightKind);
  void AddFlight(std::vector<TGroundFlight>& list, int32_t index, const std::string& picture,
                 TPoint from, TPoint to);

  std::array<TSe_Owned<TGdThing>, kGroundSlots> things_;
};

extern TGdThingManage* GdThingManage;

// The board over a player who runs a stall: a click shows one's own stall window again, or
// asks for another keeper's goods.
class TVenderItem : public TSe_itemObject {
 public:
  TVenderItem();
  ~TVenderItem() override;

  void Setup(int32_t ownerId);
  void SetPosition(int32_t x, int32_t y);
  // The board into a target (nothing while the signs are hidden).
  void DrawTo(const TDrawTarget& target) const;
  // The mouse at (X, Y): the board becomes the object under the mouse when hit.
  void Track(int32_t X, int32_t Y);

  void Draw() override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void Click() override;
  bool IsGroundPressTarget() const override { return true; }

  int32_t OwnerId = 0;
  int32_t ScreenX = 0;
  int32_t ScreenY = 0;
  int32_t CentreX = 0;
  int32_t CentreY = 0;
};

// The stall sign's click for the keeper `ownerId`: the player's own stall window again, or
// (unless the trade safety lock refuses) 23/32, 23/62 and 23/67 by the keeper's stalls.
void ClickStallSign(int32_t ownerId);

// The scene's overlay pass over a stall keeper: its sign board (made on the first drawing and
// kept on the keeper until its stall ends) placed at (x, y), taken as the object under the
// mouse when the mouse is over it, and drawn.
void DrawVenderSign(TBasePlayer& keeper, int32_t x, int32_t y, const TDrawTarget& target);

// The hint of the thing under the mouse (nothing while the star-sky view is active).
void ShowGroundItemHint(TSe_HInputDevice& input);

// Registers the ground messages: requests 23/2, 32, 62, 67; server 23/2, 3, 4, 18, 25.
void InstallGroundMessages(TFConnect& connect);
// The manager in the creation table, its scene steps and seams.
void InstallGroundItems();
// The draw list's and the toolkit's entries, and the hint in the frame's overlays.
void SetUpGroundItems(TForm1& form);
// The draw list's entries alone.
void JoinGroundSeams();
