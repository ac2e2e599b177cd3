#pragma once
// The trade windows: items and money (`TRe_TradeItemForm`), pets (`TCY_TradeFNpcMenu` with
// its pet pop-up `TCY_PopFNpcInfoForm`), utensils (`TRe_TradeUtensilForm`), and the older
// item trade window `TCY_TradeMenu` that nothing opens (only its visibility is read). Each
// window shows the trade its manager (CY_Trade.h) keeps: it reads the manager when it draws,
// follows the manager's `Changed`, and hands the player's presses and typing to it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "items/CY_EquipImage.h"
#include "items/RE_ItemGrid.h"
#include "items/RE_ItemGridForm.h"
#include "trade/CY_Trade.h"
#include "ui/se_Editor.h"
#include "ui/se_UI.h"

class THuman;
class TFollowNpc;

// What the VIP mark of a name draws: the icon and, after it, one digit frame per digit.
struct TVipMark {
  std::string Icon;  // empty: no mark
  std::vector<int> Frames;
};
TVipMark VipMarkOf(uint8_t vipLevel);
// Draws the mark after a name box: the icon 10 pixels right of the name's end (8 pixels a
// byte) and 5 above the box, the digits from the icon's right edge.
void DrawVipMark(const TSe_GrBasic& nameBox, const std::string& name, uint8_t vipLevel);
// Writes an amount into a money box and colours it by its digits.
void ShowMoney(TSe_Editor& box, int64_t amount);
// The amount typed into a money box; an empty box becomes "0".
int64_t TypedMoney(TSe_Editor& box);

class TRe_TradeItemForm : public TRe_ItemGridForm {
 public:
  static constexpr int32_t kWidth = 401;
  static constexpr int32_t kHeight = 481;
  static constexpr int kColumns = 5;
  static constexpr int kRows = 4;

  TRe_TradeItemForm();
  ~TRe_TradeItemForm() override;

  void Draw() override;
  void SyncFromBag() override;
  // A press and the release on the same bag cell offer its item.
  void CellPress(int32_t Slot) override;
  void CellClick(int32_t Slot) override;

  // Shows the trade the manager began, afresh.
  void ShowTrade();
  // The cancel and close buttons: the manager cancels and ends the trade.
  void CloseTrade();
  // Esc ends the trade as the cancel button does: a window only hidden would leave the trade
  // open at the server and the offered bag cells locked.
  bool CloseByEsc() override;
  void ConfirmOffer();
  void ConfirmTrade();
  bool CanTakePartnerItems();
  // A click on own grid cell c (1..20) takes back the item that covers it.
  void TakeBack(int cell);
  // Every mouse release on the main form while a press waits.
  void ReleaseAnywhere();
  void RefreshOwnOffer();
  void RefreshPartnerOffer();
  void ShowPartnerMoney(int32_t money);
  // What a change of the manager's trade asks of the window.
  void FollowTrade(TTradeChange change);

  TSe_Editor* PartnerName = nullptr;
  TSe_Editor* PartnerMoney = nullptr;
  TSe_Editor* OwnMoney = nullptr;
  std::array<TCY_EquipImage*, kOfferSlots + 1> PartnerImages{};
  std::array<TCY_EquipImage*, kOfferSlots + 1> OwnImages{};
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* CancelButton = nullptr;
  TSe_FixedButton* ConfirmButton = nullptr;
  TSe_FixedButton* TradeButton = nullptr;

  // The press on a bag cell waiting for its release, and the cell it offers.
  std::vector<uint8_t> BagCells = std::vector<uint8_t>(kCells + 1);
  int32_t PressedCell = 0;
  bool Pressed = false;
  int32_t PendingCell = 0;

 private:
  bool PressRefused(int32_t slot, bool show);
  bool ReleaseRefused(int32_t slot);
  void AddOfferItem(int32_t slot);
  void EmptyTrade();
  void ShowOfferImage(TCY_EquipImage& image, const TThing& thing, int slot);
};

// The pet information pop-up: the lines of a pet record, at the mouse, inside the screen.
class TCY_PopFNpcInfoForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 150;
  static constexpr size_t kRecordBytes = 79;

  TCY_PopFNpcInfoForm();
  void Draw() override;

  // The lines of a 79-byte pet record (a shorter one is read as zeros past its end) and the
  // figure's maximum HP and SP.
  void SetPet(const std::string& record, const THuman* figure);
  // Stands at (x, y), moved left or up to stay inside the 800 x 600 screen.
  void PlaceAt(int32_t x, int32_t y);

  std::vector<std::string> Lines;
};

class TCY_TradeFNpcMenu : public TSe_Form {
 public:
  static constexpr int kItemCells = 6;

  TCY_TradeFNpcMenu();
  ~TCY_TradeFNpcMenu() override;

  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;
  void Show() override;
  void Hide() override;

  void CancelTrade();
  bool CloseByEsc() override;
  void NextPet();
  void PrevPet();
  void ConfirmPetOffer();
  void ConfirmPetTrade();
  // The per-frame step: a fight ends the trade.
  void Step();

  void FollowTrade(TTradeChange change);

  TSe_Editor* OwnName = nullptr;
  TSe_Editor* PartnerName = nullptr;
  TSe_Editor* OwnPetName = nullptr;
  TSe_Editor* PartnerPetName = nullptr;
  TSe_Editor* PartnerMoney = nullptr;
  TSe_Editor* OwnMoney = nullptr;
  std::array<TCY_EquipImage*, kItemCells + 1> OwnItems{};
  std::array<TCY_EquipImage*, kItemCells + 1> PartnerItems{};
  TCY_EquipImage* OwnMark = nullptr;
  TCY_EquipImage* PartnerMark = nullptr;
  TSe_FixedButton* LeftArrow = nullptr;
  TSe_FixedButton* RightArrow = nullptr;
  TSe_FixedButton* ConfirmButton = nullptr;
  TSe_FixedButton* TradeButton = nullptr;
  TSe_FixedButton* CancelButton = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TCY_PopFNpcInfoForm* PopInfo = nullptr;

  // The figures that draw the own and the partner's pet.
  std::unique_ptr<THuman> OwnPetPreview;
  std::unique_ptr<TFollowNpc> PartnerPet;

 private:
  void ShowChosenPet();
  void ShowOwnPet();
  void ShowPartnerOffer();
  void EmptyCells();
  bool LevelTooLow() const;
  bool StallRefused() const;
  // The pet's refusal of the offer (all tests) or of the trade (the shorter equipment test).
  bool PetRefused(bool forTrade) const;
  std::unique_ptr<TCY_PopFNpcInfoForm> ownedPop_;
};

class TRe_TradeUtensilForm : public TRe_ItemGridForm {
 public:
  static constexpr int32_t kWidth = 409;
  static constexpr int32_t kHeight = 481;
  static constexpr int kPartnerColumns = 5;
  static constexpr int kPartnerRows = 10;

  TRe_TradeUtensilForm();
  ~TRe_TradeUtensilForm() override;

  void Draw() override;
  void Show() override;
  void Hide() override;
  void SyncFromBag() override;
  void CellClick(int32_t Slot) override;

  void CancelTrade();
  bool CloseByEsc() override;
  void ConfirmUtensilOffer();
  void ConfirmUtensilTrade();
  void ToggleUtensil(int32_t slot);
  void FollowTrade(TTradeChange change);

  TSe_FixedButton* OkButton = nullptr;
  TSe_FixedButton* TradeButton = nullptr;
  TSe_FixedButton* CancelButton = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_Editor* OwnMoney = nullptr;
  TSe_Editor* PartnerMoney = nullptr;
  TSe_Editor* PartnerName = nullptr;
  TSe_Editor* OwnName = nullptr;
  std::array<TCY_EquipImage*, kCells + 1> PartnerImages{};
};

// A cell of the older item trade window: a click selects it, and a selected cell is drawn
// under a red veil.
class TCY_TradeImage : public TCY_EquipImage {
 public:
  static constexpr uint32_t kVeilColour = 0x0000FF;  // red, 0x00BBGGRR
  static constexpr uint8_t kVeilAlpha = 80;

  void Draw() override;
  void Click() override;

  bool Selected = false;
};

// The older item trade window: made, never shown; its 50 cells mirror the bag.
class TCY_TradeMenu : public TSe_Form {
 public:
  static constexpr int kCells = 50;

  TCY_TradeMenu();

  std::array<TCY_TradeImage*, kCells + 1> Cells{};
  TSe_FixedButton* CloseButton = nullptr;
};

extern TRe_TradeItemForm* Re_TradeItemForm;
extern TCY_TradeFNpcMenu* CY_TradeFNpcMenu;
extern TRe_TradeUtensilForm* Re_TradeUtensilForm;
extern TCY_TradeMenu* CY_TradeMenu;

// Whether one of the trade windows is open.
bool TradeWindowsOpen();
// Forgets every trade without a word to the server: the client reset leaves the connection
// and the player behind, and a trade of the last session must not show in the next one.
void ForgetTrades();
// The three windows follow their managers' changes (with the managers' creation).
void WindowsFollowTrades();
// Whether the pet takes part in the open pet trade.
bool PetInTrade(int32_t petId);

class TForm1;

// The managers' creation entry, the windows' makers, the seams trade fills and the click in
// the trade cursor modes; then the main form's release hook.
void InstallTrade();
// The item pop-up's slot records of the trade and stall windows' cells (part of InstallTrade).
void InstallTradeSlotRecords();
void SetUpTrade(TForm1& form);
