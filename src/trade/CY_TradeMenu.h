#pragma once
// The trade windows: items and money (`TRe_TradeItemForm`), pets (`TCY_TradeFNpcMenu` with
// its pet pop-up `TCY_PopFNpcInfoForm`), utensils (`TRe_TradeUtensilForm`), and the older
// item trade window `TCY_TradeMenu` that nothing opens (only its visibility is read).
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

  void OpenTrade(int32_t partnerId);
  void ShowTrade();
  // Cancels (25/3 with 2) and closes: the bag marks go, both offers are emptied.
  void CloseTrade();
  // Esc ends the trade as the cancel button does: a window only hidden would leave the trade
  // open at the server and the offered bag cells locked.
  bool CloseByEsc() override;
  void ConfirmOffer();
  void ConfirmTrade();
  bool CanTakePartnerItems();
  // Taking back the item that covers own grid cell c (1..20).
  void TakeBack(int cell);
  // Every mouse release on the main form while a press waits.
  void ReleaseAnywhere();
  void RefreshOwnOffer();
  void RefreshPartnerOffer();
  // 25/3 writes the partner's money and places the items.
  void ShowPartnerMoney(int32_t money);

  TSe_Editor* PartnerName = nullptr;
  TSe_Editor* PartnerMoney = nullptr;
  TSe_Editor* OwnMoney = nullptr;
  std::array<TCY_EquipImage*, kOfferSlots + 1> PartnerImages{};
  std::array<TCY_EquipImage*, kOfferSlots + 1> OwnImages{};
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* CancelButton = nullptr;
  TSe_FixedButton* ConfirmButton = nullptr;
  TSe_FixedButton* TradeButton = nullptr;

  int32_t PartnerIndex = 0;
  std::array<uint8_t, kOfferSlots + 1> OwnOfferSlots{};
  std::vector<uint8_t> OwnCells = std::vector<uint8_t>(kOfferSlots + 1);
  std::vector<uint8_t> PartnerCells = std::vector<uint8_t>(kOfferSlots + 1);
  std::vector<uint8_t> BagCells = std::vector<uint8_t>(kCells + 1);
  bool OfferSent = false;
  bool PartnerOfferReceived = false;
  uint8_t TradeState = 0;
  std::string OfferBlock;
  int32_t PressedCell = 0;
  bool Pressed = false;
  int32_t PendingCell = 0;
  int OfferedCount = 0;

 private:
  bool PressRefused(int32_t slot, bool show);
  bool ReleaseRefused(int32_t slot);
  void AddOfferItem(int32_t slot);
  void PlaceOfferItem(int32_t slot);
  void ClearOwnOffer();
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

  void OpenTrade(int32_t partnerId);
  void CancelTrade();
  bool CloseByEsc() override;
  void NextPet();
  void PrevPet();
  void ConfirmPetOffer();
  void ConfirmPetTrade();
  // The per-frame step: a fight ends the trade.
  void Step();

  struct TPetItem {
    uint16_t ItemId = 0;
    TItemAttributes Attributes;
  };
  struct TPartnerOffer {
    int32_t Money = 0;
    uint16_t NpcId = 0;
    uint8_t Level = 0;
    int32_t MaxHP = 0;
    int32_t HP = 0;
    uint16_t MaxSP = 0;
    uint16_t SP = 0;
    uint8_t Friendliness = 0;
    uint8_t Sublimation = 0;
    std::vector<TPetItem> Items;
    std::string Record;  // 79 bytes
  };
  // 25/12.
  void RevPartnerOffer(const TPartnerOffer& offer);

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

  int32_t PartnerIndex = 0;
  uint8_t OwnPetSlot = 0;
  uint8_t PetCursor = 0;
  bool OfferSent = false;
  uint8_t TradeState = 0;
  bool PartnerOfferReceived = false;
  std::unique_ptr<THuman> OwnPetPreview;
  std::unique_ptr<TFollowNpc> PartnerPet;
  std::string PartnerPetRecord;
  uint8_t PartnerFriendliness = 0;
  uint8_t PartnerCage = 0;

 private:
  void ChoosePet();
  void ShowOwnPet();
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

  struct TUtensilRecord {
    uint16_t ItemId = 0;
    uint32_t Attr4 = 0;
    uint16_t Attr5 = 0;
    uint8_t Attr1 = 0;
  };
  void RevTradeStart(int32_t partnerId);
  void RevPartnerOffer(int32_t money, const std::vector<TUtensilRecord>& records);
  void RevTradeResult(uint8_t code);

  TSe_FixedButton* OkButton = nullptr;
  TSe_FixedButton* TradeButton = nullptr;
  TSe_FixedButton* CancelButton = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_Editor* OwnMoney = nullptr;
  TSe_Editor* PartnerMoney = nullptr;
  TSe_Editor* PartnerName = nullptr;
  TSe_Editor* OwnName = nullptr;
  std::array<TCY_EquipImage*, kCells + 1> PartnerImages{};
  // The used amount of each partner utensil, by the cell its top left corner lies in: the
  // item pop-up over a partner cell reads it.
  std::array<uint32_t, kCells + 1> PartnerUsed{};

  int32_t PartnerIndex = 0;
  TRE_ItemGrid PartnerGrid;
  uint8_t SelectedCount = 0;
  std::string OfferMessage;
  uint8_t TradeState = 0;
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
// Whether the pet takes part in the open pet trade.
bool PetInTrade(int32_t petId);

class TForm1;

// The managers' creation entry, the windows' makers, the seams trade fills and the click in
// the trade cursor modes; then the main form's release hook.
void InstallTrade();
// The item pop-up's slot records of the trade and stall windows' cells (part of InstallTrade).
void InstallTradeSlotRecords();
void SetUpTrade(TForm1& form);
