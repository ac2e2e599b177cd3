#pragma once
// The character window: on the left the status page of the player or of one of the
// player's pets (equipment cells, page arrows, ability points), on the right the player's
// 50-cell bag, whose cells every other item window mirrors. Items are equipped, taken off,
// moved in the bag and dropped on the world here by drag and drop.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "items/RE_ItemGridForm.h"

class THuman;
class TRe_ElementIconPanel;

// The ability points a player assigns in the window before sending them.
struct TAbilityPoints {
  // The stat codes of rows 1..5: strength, constitution, intelligence, wisdom, agility.
  static constexpr std::array<uint8_t, 6> kStatCodes = {0, 28, 29, 27, 33, 30};
  // The extra the cap table's entry allows (the entry is indexed by the potential level).
  static constexpr int32_t kCapExtra = 602;

  // Adds a point to row i (1..5) while the stat's base value + pending + 1 stays at or below
  // the cap; the free points drop by one. The first point takes the free points aside.
  // Answers whether the point was added.
  bool Add(int row, int32_t baseValue, uint8_t potentialLevel, int32_t& freePoints);
  // The free points come back; nothing is pending.
  void Cancel(int32_t& freePoints);
  // The request's bytes: 0, the count of rows with points, then per row its stat code and
  // the amount as a 32-bit little-endian value.
  std::string Request() const;
  void Reset();
  bool Assigning() const { return Taken != 0; }

  std::array<uint16_t, 6> Buffer{};
  uint16_t Taken = 0;
};

// The cap of an ability stat for a potential level: the cap table's entry plus 602. The
// entries are not known; every level's entry is 0.
int32_t AbilityCap(uint8_t potentialLevel);

class TSe_EquipForm2 : public TRe_ItemGridForm {
 public:
  static constexpr int kEquipSlots = 6;

  TSe_EquipForm2();
  // Out of line: the preview figure's type is complete only there.
  ~TSe_EquipForm2() override;

  void Show() override;
  void Hide() override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  // A click on the preview while the cursor holds a hot-key item uses it on the shown figure.
  void Click() override;
  void SyncFromBag() override;
  // The double click on a bag cell: the fight's refusals, the special items of this window,
  // equipment put on, then the grid windows' use rules.
  void UseCellItem(int32_t Slot) override;
  // The right click on a bag cell: the grid's own, then a vehicle, a tent or a refill bottle.
  void CellRightClick(int32_t Slot) override;
  // A vehicle item on a vehicle cell, put out: the vehicle manager takes it (15/10).
  void UseVehicleItem(int32_t Slot);
  // The charm magnet's choice: 0 its window, 1 worn (the player's page only).
  void AnswerMagnetChoice(int Chosen);
  uint8_t UsePage() const override;
  const THuman* UseFigure() const override;
  // The grid window's drawing, then (outside the bag-only mode) the equipment cells from the
  // shown figure.
  void Draw() override;
  // The base render, then outside the bag-only mode the hover tip of a slot or stat label
  // and the experience bar's tip.
  void Render(TSe_HInputDevice& Input) override;
  bool StatusOnly() const override { return DisplayMode == 1; }

  // The hover labels 1..16 (six slot labels, five stat and five derived labels) in window
  // coordinates, the first holding a point (0 none), and their tip texts (0..17).
  static TRect TipRect(int tip);
  static int TipAt(TPoint inWindow);
  static std::string TipText(int tip);
  // The label over the preview: the pet's name, or "角色資訊" on the player's page.
  std::string NameLabelText() const;
  // The label's box for a mouse point: 8 x length + 7 by 23, 23 pixels above the mouse, kept
  // within 2..798 and moved 50 down when it would leave the screen's top.
  static TRect NameLabelRect(TPoint mouse, const std::string& text);
  // "Exp: " with the experience into the shown figure's level and what the next one takes.
  std::string ExperienceTip() const;
  // The preview copies the shown figure and takes its pose: 13 for the player of a special
  // account kind (105..110) and for two NPC bodies, else 17.
  void RefreshPreview();

  void ToggleVisible();
  // 0 full window, 1 status only, 2 bag only; the window keeps its right edge when it
  // changes to or from the bag-only mode.
  void SetDisplayMode(uint8_t Mode);
  // The figure of the current page: the player, or the pet of the page's key (found again
  // each time: the pet messages may free a pet); the player when the pet is gone.
  THuman* Shown() const;
  void SelectPage(uint8_t APage);
  // The pet of `key` leaves: a page on it steps back to the figure before it, a page on a
  // later pet follows that pet's key one lower.
  void ForgetPet(uint8_t key);
  void NextPage();
  void PrevPage();

  // The equipment cells' left press: this window's drop handler becomes the release handler.
  void OnEquipCellDown();
  // The release handler of the bag and equipment cells.
  void DropHandler(TSe_DragItem& Drag, TSe_GrBasic* Target);
  void DropOnGrid(TSe_DragItem& Drag, TSe_GrBasic* Target) override;
  // The equipment cells' right click: the piece goes to the first bag slot it fits.
  void UnequipToFreeSlot(int Slot);
  // Clears the marks of bag cells 1..50 and the bag grid.
  void ResetSelections();
  // The next (previous) bag slot after (before) `from` that holds an item larger than one
  // cell or a vehicle, that may be handed on, and that is neither locked nor on a stall;
  // 0 when there is none.
  static int NextLargeItemSlot(int from);
  static int PrevLargeItemSlot(int from);
  // Copies slots 1..6 of the shown figure into the equipment cells.
  void RefreshEquipCells();
  void ClearEquipCell(int Slot, int32_t Pic);

  // The status page's texts and where they go (from the window's corner): the name, HP and
  // SP, the gold (the player's page), the free points and the five stat rows with their
  // derived values, and the experience percentage. The grades are not drawn yet.
  struct TPlacedText {
    int32_t X = 0;
    int32_t Y = 0;
    std::string Text;
    bool Red = false;  // a stat row of a grade; else the window's colour
    bool operator==(const TPlacedText&) const = default;
  };
  std::vector<TPlacedText> StatusTexts() const;
  // Whether stat row 1..5 of the player is drawn red: its grade (the 4-bit group row + 2 of
  // the grade value, counted from the low end) is one the grade table gives a value.
  static bool GradedRow(uint32_t grades, int row);

  // Express delivery. The button of the page's pet: its refusals in order, then the express
  // window takes the pet.
  void OpenExpress();
  // Only a pet drawn from its NPC look whose NPC is an express carrier offers the button.
  static bool CanExpress(const THuman& figure);
  // 25/20: a delivery of one of the player's pets that are out started (1) or ended (2).
  void RevExpressState(int32_t petId, uint8_t state);
  // 25/22: the delivery was refused (codes 1..8; code 1 names the item).
  void RevExpressRefused(uint8_t code, uint16_t itemId);
  // 25/23: items came from (kind 1) or went to (kind 2) a player of the world list.
  void RevExpressArrived(uint8_t kind, int32_t playerId, uint16_t itemId, uint8_t count);
  // The tick a delivery started; the timer runs while it is on.
  uint32_t ExpressSince = 0;
  bool ExpressTimerOn = false;

  // Ability points (the player's page only).
  void AddPoint(int Row);
  void CancelPoints();
  void ConfirmPoints();
  void ResetPoints();

  uint8_t Page = 0;
  // Where the last press on the window was (screen).
  TPoint PressedAt;
  uint8_t BrowsePage = 0;
  uint8_t SelectMode = 0;
  uint8_t ListMarker = 1;
  uint8_t DisplayMode = 0;
  bool MovedFlag = false;
  std::array<TCY_EquipImage*, kEquipSlots + 1> EquipCells{};
  TAbilityPoints Points;
  std::string PointRequest;

  TSe_FixedButton* SmallClose = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* PrevButton = nullptr;
  TSe_FixedButton* NextButton = nullptr;
  TSe_FixedButton* ModeLeft = nullptr;
  TSe_FixedButton* ModeRight = nullptr;
  std::array<TSe_FixedButton*, 6> PointButtons{};
  TSe_FixedButton* ConfirmButton = nullptr;
  TSe_FixedButton* CancelButton = nullptr;
  TSe_FixedButton* ExpressButton = nullptr;
  TSe_FixedButton* PotentialButton = nullptr;
  int32_t GoldPic = -1;
  std::unique_ptr<THuman> Preview;
  TRe_ElementIconPanel* ElementPanel = nullptr;
  int HoverTip = 0;
  bool ExperienceTipShown = false;
  bool NameLabelShown = false;
  // The blinking point marker while the player has free points: the tick it started (on)
  // and its frame 1..3, stepped every 200 ms.
  bool BlinkOn = false;
  uint32_t BlinkSince = 0;
  uint8_t BlinkFrame = 1;
  // Starts, steps or stops the marker at tick `now`.
  void StepBlink(uint32_t now);

 private:
  // The items this window handles itself; false when the grid's rules take over.
  bool UseSpecialItem(int32_t Slot, uint16_t Id);
  void ReinforceSaddle(int32_t Slot);
  // A drop on a widget that is no cell: hot keys and auto-play keys take bag items; the
  // windows that take no equipment say so.
  void DropOnOtherWidget(const TCY_EquipImage& Source, const TSe_GrBasic& Target);
  // The pet count of the player.
  int PetCount() const;
  void ShowPointButtons(bool Flag);
  void BagToBag(TSe_DragItem& Drag, const TCY_EquipImage& Source, const TCY_EquipImage& Target);
  void PlaceModeParts();
};

// The one character window; none before the loader makes it.
extern TSe_EquipForm2* Se_EquipForm2;

// Registers the window's request 8/1 (the ability points).
class TFConnect;
void InstallEquipFormMessages(TFConnect& connect);
// Server 25/20, 25/22, 25/23 and 25/24 (express delivery).
void InstallExpressMessages(TFConnect& connect);
