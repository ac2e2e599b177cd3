#pragma once
// The household utensils of the home the player is in (the own home or another player's):
// the 130 scene sprites of the placed pieces, the map between furniture record numbers (the
// utensil numbers every request and window uses) and sprite slots, the stacking offsets of
// pieces standing on others, the client copies of what lies on and in the utensils, and the
// request parameters the furniture windows fill before a request of major 62 goes out. The
// server's major-62 messages drive it (UtensilMessages.cpp).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/draw_target.h"
#include "housing/Coverings.h"
#include "housing/RE_Furniture.h"
#include "items/se_ItemObject.h"
#include "support/seam.h"

class TFConnect;
class TFItem;
namespace platform {
class Clock;
}

// The scene sprite of one placed utensil: placed and hit-tested by the manager's mouse pass
// each frame, drawn by the scene (whole or in depth slices), pressed into the drag item, and
// asked what to do with on a right click. Its widget position is the hit box of its picture;
// `Shown` decides drawing and hit testing, while the widget's visibility is dropped for the
// time of a drag.
class TGdUtensil : public TSe_itemObject {
 public:
  explicit TGdUtensil(int32_t slotIndex = 0);

  // Places the sprite over its picture and hit-tests it against the mouse (the object under
  // the mouse when hit); draws nothing, drawing is the scene's.
  void Render(TSe_HInputDevice& Input) override;
  // The press: in the own home (or for the few pieces a visitor may work) the piece is taken
  // up into the drag item, whose release handler is the manager's.
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  // A click uses the piece (`TUtensilManage::ClickUtensil`).
  void Click() override;
  // The question what to do with the piece (turn it, put it away), after the refusals.
  void RightMouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  bool IsGroundPressTarget() const override { return true; }
  bool IsHomePiece() const override { return true; }

  int32_t ItemId = 0;
  int32_t SlotIndex = 0;  // 1..130; -1 for the spare sprite
  uint8_t Shown = 1;
  int32_t ScreenX = 0;
  int32_t ScreenY = 0;
  int32_t WorldX = 0;
  int32_t WorldY = 0;
  uint16_t Number = 0;
  std::array<uint8_t, 11> Links{};  // 1..10: what lies on each goods or storage place
  int32_t CapsulePrice = 0;
  uint8_t CapsuleState = 0;
  int32_t PressX = 0;
  int32_t PressY = 0;
  int32_t AltPicture = -1;
  int32_t AltOffsetX = 0;
  int32_t AltOffsetY = 0;
  int32_t AnimPicture = -1;
  uint8_t AnimFrame = 0;
  double AnimStamp = 0;
  uint8_t AnimState = 0;
  int32_t AnimOffsetX = 0;
  int32_t AnimOffsetY = 0;
  uint8_t AnimFrameCount = 0;
  uint16_t AnimFrameWidth = 0;
  uint16_t AnimFrameHeight = 0;

  uint8_t DrawBias() const { return drawBias_; }
  void SetDrawBias(uint8_t value) { drawBias_ = value; }

 private:
  uint8_t drawBias_ = 0;
};

// A goods item on a selling utensil or a vending machine.
struct TStallGoods {
  uint16_t GoodsItem = 0;
  uint16_t UtensilNumber = 0;
  uint8_t Place = 0;
  int32_t GoodsIndex = 0;
  uint16_t GoodsCount = 0;
  int32_t Price = 0;
  uint8_t SellerSlot = 0;
  int32_t GoodsMapX = 0;
  int32_t GoodsMapY = 0;
  // The 50-byte item block the goods message delivered (the refine level in byte 36, the
  // saddle level in byte 40, counting from 1); empty until goods arrive.
  std::string Block;
};

// What lies in a storage utensil, a bed place or a capsule machine place, as far as the
// layout needs it: which utensil and which place.
struct TUtensilHolding {
  uint16_t UtensilNumber = 0;
  uint8_t Place = 0;
  uint16_t ItemId = 0;
  uint8_t Count = 0;  // a capsule machine's pieces left
  // What the server sent for the place: the 50-byte item block of a stored item or vehicle,
  // the 329-byte figure record of a resting pet.
  std::string Record;
};

// One of the five making jobs of the home (15 records' worth of state the server keeps): free
// while `Product` is 0; ordered and paused, running (`Active`), or made and waiting for
// delivery (`Progress` the whole making time).
struct THomeMakingRecord {
  uint8_t Active = 0;
  int32_t MakerKey = 0;  // 0: the player's own job
  uint16_t Product = 0;
  int32_t Progress = 0;  // milliseconds made in earlier runs
  uint8_t Count = 0;
  uint8_t Station = 0;  // the workbench's utensil number, as the making computer chose it
};

class TUtensilManage {
 public:
  static constexpr std::array<int32_t, 46> MakePreloadPictures() {
    std::array<int32_t, 46> pictures{};
    pictures.fill(-1);
    return pictures;
  }
  static constexpr int kMakingRecords = 5;

  static constexpr int kSlots = 130;
  // The token a recycled piece becomes in the bag or the warehouse.
  static constexpr uint16_t kRecycleToken = 11031;
  // The rack that holds up to ten small pieces.
  static constexpr uint16_t kContainer = 38049;

  TUtensilManage();

  int32_t OwnerId = 0;
  std::array<TGdUtensil, kSlots + 1> Utensils;
  std::array<TStallGoods, 51> StallGoods{};
  std::array<TStallGoods, 21> VendingGoods{};
  std::array<TStallGoods, 5> ShowcaseGoods{};
  std::array<TUtensilHolding, 7> BedPlaces{};
  std::array<TUtensilHolding, 51> CupboardRecords{};
  std::array<TUtensilHolding, 5> CarCaseRecords{};
  std::array<TUtensilHolding, 61> CapsuleRecords{};
  uint16_t PlacedCount = 0;
  std::array<uint8_t, kSlots + 1> SlotOfRecord{};
  uint16_t FloorCoveringItem = 0;
  uint16_t WallCoveringItem = 0;
  uint16_t WallCornerItem = 39063;
  // The coverings' pictures (-1 none) and the pictures the scene entry preloads (1..45).
  int32_t FloorCoveringPicture = -1;
  int32_t WallCoveringPicture = -1;
  int32_t WallCoveringTurnedPicture = -1;
  int32_t WallCornerPicture = -1;
  std::array<int32_t, 46> PreloadPictures = MakePreloadPictures();
  uint16_t SelectedSlot = 0;
  uint16_t MakingUtensil = 0;
  uint16_t CompositeLinkA = 0;
  uint16_t CompositeLinkB = 0;
  uint8_t MakingQuestionOpen = 0;
  uint8_t ToolToggle = 0;
  uint8_t ToolUsed = 0;
  uint8_t ToolStep = 0;
  // Exhibit: the display utensil's item and whether it is shown.
  uint16_t ExhibitItem = 0;
  uint16_t ExhibitPlaced = 0;
  uint8_t ExhibitShown = 0;
  uint16_t ExhibitNumber = 0;
  int32_t ExhibitMapX = 0;
  int32_t ExhibitMapY = 0;
  // The grid-free utensils' sprite slots, in the order they were placed.
  std::array<uint16_t, kSlots + 1> GridFreeSlots{};
  uint16_t GridFreeCount = 0;

  // Request parameters.
  FurnitureRecord PendingRecord;
  uint16_t PendingNumber = 0;
  uint16_t PendingSecond = 0;
  uint16_t PendingCount = 0;
  uint16_t RecycleSource = 0;
  uint8_t PendingByte = 0;
  uint8_t HourglassFlag = 0;
  uint8_t ServiceCode = 0;
  std::string PendingText;
  // The warehouse window's list word, carried by the warehouse recycle request.
  uint16_t WarehouseListWord = 0;

  // The making jobs 1..5 (entry 0 unused), and the tick of the last music start.
  std::array<THomeMakingRecord, kMakingRecords + 1> MakingRecords{};
  uint32_t LastMusicTime = 0;
  bool MusicStarted = false;
  // The size kind of each house floor (65/12).
  std::array<uint8_t, 2> HouseSizeKinds{};
  // The apron entry the server sets (23/144): its value, byte and word.
  int32_t ApronValue = 0;
  uint8_t ApronByte = 0;
  uint16_t ApronWord = 0;

  std::array<uint8_t, kSlots + 1> DrawnMarks{};
  std::array<uint8_t, kSlots + 1> VisitedMarks{};

  // The grid the utensils stand on (the player's), the item table, the clock of the
  // animations. The program sets them; a test gives its own.
  TRE_FurnitureMng* Grid = nullptr;
  const TFItem* Items = nullptr;
  platform::Clock* Clock = nullptr;
  // The picture index of a picture name (-1 none); empty: no pictures.
  std::function<int32_t(const std::string& name)> PictureIndex;
  std::function<TPoint(int32_t picture)> PictureSize;

  uint16_t AddUtensil(const FurnitureRecord& record, uint16_t number, uint16_t slot);
  // The utensil `number` takes another look item (the robot maid's outfit): its record's item
  // and its placed picture for the way it stands. False for a number without a placed piece
  // or an item the table does not know as furniture.
  bool SetUtensilLook(uint16_t number, uint16_t itemId);
  bool RemoveUtensil(uint16_t number);
  bool MoveUtensil(uint16_t number, const FurnitureRecord& record);
  void ComputeStackOffset(uint16_t slot);
  void RecomputeAllOffsets();
  bool PlaceStallGoods(uint16_t number, uint8_t place, int goods, uint16_t goodsItem);
  // Showcase goods `index` (1..4) from a showcase record: on utensil `number` at `place`,
  // positioned and linked when the utensil has a sprite; false outside 1..130 or 1..4, or for
  // an item the item table does not know.
  bool PlaceShowcaseGoods(uint8_t index, uint8_t number, uint8_t place, uint16_t goodsItem,
                          uint8_t count, int32_t price);
  // The exhibit goes on the display utensil `number` (its map point from the sprite's);
  // false outside 1..130 or for an item the item table does not know.
  bool PlaceExhibit(uint16_t number);

  uint16_t FindByNumber(uint16_t number) const;
  uint16_t FindFreeSlot() const;
  // True while at most 40 of the cupboard records are taken.
  bool HasCupboardRoom() const;
  // Kind 2 (the snow) when a piece of the snow utensil stands in the home; 0 otherwise.
  uint8_t HasEffectUtensil(uint8_t kind) const;
  // The gas stove `number` takes the gas tanks standing within three cells of it as its
  // links (0 for a tank not found), which the making reads the tanks' gas through.
  void LinkGasTanks(uint16_t number);

  void Reset();
  void ClearPending();
  void ResetForScene();
  void ClearGoodsLinks();

  // The answers of the recycle question (Yes sends 62/5 or 62/12 when the recycle token
  // finds room, No does nothing) and of the regenerate and destroy questions (62/6).
  void ConfirmRecycle();
  void CancelRecycle() {}
  void ConfirmDiscard();

  // The per-frame mouse pass of a home scene on a house floor, before the scene draws: the
  // pieces are visited from the front (highest level, last row, last column) to the back and
  // the first under the mouse takes it, with the goods lying on it tried first; every other
  // piece and goods item is not hovered. A pillar under the mouse (`pillarTaken`) takes it
  // from them all.
  void TrackMouse(TSe_HInputDevice& input, bool pillarTaken);
  // The hovered piece's name label (and its uses left), after the figures.
  void DrawNameLabels(int32_t viewX, int32_t viewY, const TDrawTarget& target);
  // The label's text and its screen point, for the sprite in `slot`.
  std::string LabelText(uint16_t slot) const;
  TPoint LabelPlace(uint16_t slot, int32_t viewX, int32_t viewY) const;
  // Every 300 ms, the three pieces that cycle their picture take the next picture of their
  // cycle (by the view they stand in); a picture outside the cycle stays.
  void CyclePicture(TGdUtensil& sprite, bool turned);
  // The piece in `SelectedSlot` turned in place (62/3) or put back into the bag (62/2), in
  // the own home on a house floor. The turn answers whether its request went out.
  bool TurnSelected();
  void PutAwaySelected();
  // A click on a placed piece: the seats, switches, training and action utensils, also for
  // visitors.
  void ClickUtensil(TGdUtensil& sprite);
  // The piece in `SelectedSlot` pressed and released on the same spot, within reach: its
  // window opens or its request goes out.
  void UseReleased();
  // The release of a dragged piece: over the floor a moved or turned piece is asked to move
  // (62/3) when the grid lets it; released where it was pressed, it is used.
  void DropItem(TSe_DragItem& drag, TSe_GrBasic* target);

  // The front part of the seat in sprite `slot` (its second picture) drawn again over the
  // figure sitting on it; nothing for a piece without one.
  void DrawSeatFront(uint16_t slot, int32_t viewX, int32_t viewY, const TDrawTarget& target);
  // Draws the utensil of sprite `slot` whole (column or row 0) or its depth slice (1-based
  // column and row inside its footprint), then its animation strip.
  void DrawUtensil(uint16_t slot, int column, int row, int32_t viewX, int32_t viewY,
                   const TDrawTarget& target);

  // Making (HomeMaking.cpp). The server's major 64 (`message` starts with the sub byte);
  // the running job of a maker key (0: the player's; 0 none); the first free record (0: all
  // five used); all records cleared on a scene entry.
  void RevMakingMessage(std::string_view message);
  uint8_t FindMaking(int32_t key) const;
  uint8_t GetFreeMakingSlot() const;
  void ClearMakingRecords();
  // The questions' answers: pause the job in `PendingSecond` (64/3), start or resume it at
  // the selected workbench (64/2), ask before abandoning it and abandon it (64/4).
  void PauseMaking();
  void CancelMakingPrompt() {}
  void StartMaking();
  void NoResumeAction() {}
  void AbandonMaking();
  void ConfirmAbandonMaking();
  void CancelAbandonMaking();
  // Asks whether to pause the running job before the player moves (`text`); true when a job
  // runs and the question was asked.
  bool AskPauseMaking(const std::string& text);

  // The house (HomeMaking.cpp): 65/7 and 65/12, the music utensil's 62/59, and the answers
  // of the hourglass, television, bank machine and house door questions.
  void RevHouseOpenState(uint8_t state, uint8_t noticeFlag);
  void RevHouseSize(uint8_t kind, uint8_t floor);
  void LoadMusicList(std::string_view fields);
  void UseHourglass();
  void ChooseTvGame(int32_t row);
  void ConfirmOpenHouse();
  void ConfirmCloseHouse();
  void NoHouseAction() {}

  // The running job's product over the workbench that makes it (own home only).
  void DrawMakingProgress(const TGdUtensil& sprite, const TDrawTarget& target);

  // The coverings (Coverings.cpp): 62/14 and 62/15, drawn after the map on the player's
  // house floor, and the pictures the scene entry loads ahead once.
  void SetFloorCovering(uint16_t item);
  void SetWallCovering(uint16_t item);
  void DrawCoverings(int32_t viewX, int32_t viewY, const TDrawTarget& target);
  // What DrawCoverings draws this frame: nothing while a mini-game runs, off a house floor
  // or without covering items.
  std::vector<TCoveringDraw> CoveringsOfFrame(int32_t viewX, int32_t viewY) const;
  void PreloadFloorPictures();
  void PreloadCornerPictures();
  void PreloadWallPictures();

  // The player's id (0 without a player) and whether the home shown is the player's own.
  int32_t PlayerId() const;
  bool InOwnHome() const;

 private:
  // The animation strip in the slice that carries it, then the picture cycle.
  void DrawAnimation(TGdUtensil& sprite, int column, int row, bool dragged,
                     const TDrawTarget& target);
  void ApplyPicture(TGdUtensil& sprite, int32_t picture);
  int32_t Picture(const std::string& name) const;
  double Now() const;
};

extern TUtensilManage UtensilManage;

// What the layout messages ask of the home windows and the event manager; each is filled by
// the install of the window it names. An empty entry does nothing.
struct THousingLinks {
  // The retained-furniture list rebuilt and its button shown or hidden (`visitorSafe`: both
  // hidden in another player's home).
  TSeam<void(bool visitorSafe)> RefreshRetained;
  // The item-making recipe window's recipe again, when it is shown.
  TSeam<void()> RefreshRecipe;
  // The size kinds of the two house floors, as the house state message gave them.
  TSeam<std::pair<int, int>()> HouseSizeKinds;
  // The furniture adjust window's turn and put-away of the piece in `SelectedSlot`, which
  // the right-click question offers (nothing).
  TSeam<void()> TurnPiece;
  TSeam<void()> PutAwayPiece;
  // The buy window of the selling windows: whether it is shown for a utensil's goods place,
  // and hiding it; a capsule machine's new price for its windows (nothing).
  TSeam<bool(uint16_t number, uint8_t place)> BuyWindowShownFor;
  TSeam<void()> HideBuyWindow;
  TSeam<void(uint16_t number, int32_t price)> CapsulePriceChanged;
};
extern THousingLinks HousingLinks;

void ResetUtensil(TGdUtensil& sprite);

// The part of a utensil's picture drawn for a depth slice: a strip 300 high, 60 wide for the
// first cell and 30 for the others, moved along the picture by the cell's place in the
// footprint; column or row 0 takes the whole picture.
TRect UtensilSliceSource(uint16_t itemId, int32_t width, int32_t height, int column, int row);
// Whether the animation strip is drawn with the slice (column, row): a piece of more than
// one cell draws it once, with its far slice.
bool UtensilOverlayInSlice(uint16_t itemId, const TFurnitureItem& item, bool turned, int column,
                           int row);
// The animation's step before drawing (past the last frame: back to 0, a play-once state
// ends) or after it (every 200 ms the frame moves on, except while off or held).
void AdvanceUtensilAnimation(TGdUtensil& sprite, double now, bool afterDrawing);

// How many product icons a workbench shows for a job of `total` seconds with `left` to go:
// none below a tenth done, one up to 40 per cent, two up to 70, then three.
int MakingProgressIcons(int32_t total, int32_t left);

// The drawing offset of a piece standing on a carrier: by the carrier's item.
TPoint CarrierDrawOffset(uint16_t carrierItem, TPoint piece, TPoint carrier);

// Registers the handler of major 62 (the subs the layout needs) and the requests built from
// the manager's request parameters.
void InstallUtensilMessages(TFConnect& connect);
// Registers the requests of the utensils' uses: 23/71 (a place on a seat or training
// utensil), 23/80 (the game consoles), 23/99 (the piano), 62/51 and 62/55 (the vehicle and
// display cases' windows) and 62/56 (the fish bowl).
void InstallUtensilUseRequests(TFConnect& connect);
