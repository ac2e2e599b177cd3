#pragma once
// The storage furniture windows (cupboards, bookcase and book desk, the ice box with its three
// related chests, the pledge box) and the bed window. Each shows item cells (or pet rows) and
// only asks: the server's answer changes the contents (GoodsMessages.cpp).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "items/DZ_Thing.h"
#include "ui/se_UI.h"

class TCY_EquipImage;
class TRe_ImgListItem;
class TRe_MiniPetInfo;
class TFConnect;

// The cell roles the bag's drop handler tells the windows apart by.
inline constexpr uint8_t kCupboardRole = 13;
inline constexpr uint8_t kBookCaseRole = 14;
inline constexpr uint8_t kIceBoxRole = 22;
inline constexpr uint8_t kBookDeskRole = 25;
inline constexpr uint8_t kPledgeBoxRole = 37;

class TTH_UseCupboardForm : public TSe_FixedForm {
 public:
  TTH_UseCupboardForm();
  // Not while the trade safety lock covers storing; the layout of the kind, the cells from
  // the cupboard's records.
  void Show() override;
  int Places() const { return Kind == 1 ? 5 : 10; }
  bool PlaceTaken(int place) const;
  bool Full() const;
  // The bag item of `bagSlot` into place `cell` (the first free one when taken).
  void PutFromBag(uint8_t bagSlot, int cell);
  void TakeToBag(int cell);
  void SetCell(int cell, std::string_view block);
  void ClearCell(int cell);

  uint8_t Kind = 1;
  uint16_t UtensilNumber = 0;
  std::string RequestText;
  std::array<TCY_EquipImage*, 11> Cells{};
  // The stored item's attributes of each cell, as its block gave them (the cells themselves
  // carry those an item cell has room for).
  std::array<TItemAttributes, 11> CellAttributes{};
  TSe_FixedButton* CloseButton = nullptr;
};

// The attributes of a stored item from its 50-byte block (positions counted from 1): the
// wear at 4, the used amount at 13, the contents item at 21, a word at 24, the inlay at 26,
// the start time at 28, the refine level and adjustment at 36 and 37, the look at 38, the
// saddle level and bound byte at 40 and 41. Missing bytes read as 0; a start time that is no
// date reads as none.
TItemAttributes StoredItemAttributes(std::string_view block);

// The bookcase (`desk` false) and the book desk: ten places of blueprint books kept in the
// player's lists.
class TBookStoreForm : public TSe_FixedForm {
 public:
  explicit TBookStoreForm(bool desk);
  void Show() override;
  void Draw() override;
  void PutFromBag(uint8_t bagSlot, int cell);
  void TakeToBag(int cell);
  // The cells from the player's list.
  void Refresh();

  bool Desk = false;
  std::string RequestText;
  int32_t IconPic = -1;
  std::array<TCY_EquipImage*, 11> Cells{};
};

class TTH_UseBookCaseForm : public TBookStoreForm {
 public:
  TTH_UseBookCaseForm() : TBookStoreForm(false) {}
};
class TTH_UseBookDeskForm : public TBookStoreForm {
 public:
  TTH_UseBookDeskForm() : TBookStoreForm(true) {}
};

// The ice box and its related chests (store kinds 1..4 by the piece's item) and the pledge box
// share the put, take and refresh of a store of the player.
class TChestForm : public TSe_FixedForm {
 public:
  void PutFromBag(uint8_t bagSlot, int cell);
  void TakeToBag(int cell);
  // The cells from the store; a cell changes only where its id or count differs.
  void Refresh();
  void SetCell(int cell);
  virtual int StoreKind() const = 0;  // 1..4, 5 the pledge box
  virtual int CellCount() const = 0;
  int PutVariant() const;

  uint8_t FurnitureRecord = 0;
  uint8_t PutCell = 0;
  uint8_t PutBagSlot = 0;
  std::array<TCY_EquipImage*, 26> Cells{};
};

class THL_IceBoxForm : public TChestForm {
 public:
  THL_IceBoxForm();
  // The kind and layout from the piece's item; any other piece hides the window at once.
  void Show() override;
  void Draw() override;
  int StoreKind() const override { return Kind; }
  int CellCount() const override { return 10; }

  int Kind = 0;
  TSe_FixedButton* SmallClose = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* MakeButton = nullptr;
};

class THL_PledgeBoxForm : public TChestForm {
 public:
  THL_PledgeBoxForm();
  void Show() override;
  int StoreKind() const override { return 5; }
  int CellCount() const override { return 25; }
};

// The bed: the player's pets on the right, the bed's on the left; ticked rows cross over.
class TTH_UseBedForm : public TSe_FixedForm {
 public:
  TTH_UseBedForm();
  void Show() override;
  void Draw() override;
  void RefreshLists();
  void PetRowChecked(int row);
  void BedRowChecked(int row);
  void DepositClick();
  void TakeBackClick();
  // The bed-place record of the w-th occupied place (0: none, or a mark in its way).
  uint8_t PlaceRecordOf(int w) const;
  // The bed's link byte of place k (0 without a sprite).
  uint8_t LinkOf(int place) const;

  uint8_t Capacity = 1;
  uint16_t UtensilNumber = 0;
  std::array<TRe_MiniPetInfo*, 10> PetPanels{};
  TRe_ImgListItem* PetList = nullptr;
  TRe_ImgListItem* BedList = nullptr;
  std::array<uint8_t, 10> RequestSlots{};
  std::string RequestText;
  // The pet slot of each row of `PetList`, the place of each row of `BedList`.
  std::array<uint8_t, 4> PetRows{};
  std::array<uint8_t, 4> BedRows{};
  TSe_FixedButton* TakeBackButton = nullptr;
  TSe_FixedButton* DepositButton = nullptr;
};

extern TTH_UseCupboardForm* TH_UseCupboardForm;
extern TTH_UseBookCaseForm* TH_UseBookCaseForm;
extern TTH_UseBookDeskForm* TH_UseBookDeskForm;
extern THL_IceBoxForm* HL_IceBoxForm;
extern THL_PledgeBoxForm* HL_PledgeBoxForm;
extern TTH_UseBedForm* TH_UseBedForm;

// The loader's makers of the windows, the drop rules' stores, the bed panels' pets and the
// books' refresh; the store requests (62/41..44, 62/52, 5/9..5/12).
void InstallStoreForms();
void InstallStoreRequests(TFConnect& connect);
