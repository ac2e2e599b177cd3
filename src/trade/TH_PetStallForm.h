#pragma once
// The pet stall: the seller pages through his own pets, puts up to three into cages with a
// price each and asks the server to open the stall (23/60); the buyer's window shows the
// caged pets of another player's stall (23/113) and buys the selected ones (23/63).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "items/CY_EquipImage.h"
#include "ui/se_Editor.h"
#include "ui/se_UI.h"

class TFConnect;
class TMessageView;
class TCY_PopFNpcInfoForm;

// A pet shown in a stall window: in the seller's window it stands for the player's pet slot,
// in the buyer's window for the seller's pet slot with its price.
class TstallPet : public TFollowNpc {
 public:
  TstallPet();
  // Forgets the pet: no slot, no look, no selection.
  void Empty();
  bool Holds() const { return Slot != 0; }

  uint8_t Slot = 0;
  uint8_t Selected = 0;
  int32_t Price = 0;
};

// The sign picture of pet stall sign 1..4: odd numbers the left-hand pictures.
std::string PetStallSignName(uint8_t number);

class TTH_PetStallForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 781;
  static constexpr int32_t kHeight = 441;
  static constexpr int kCages = 3;
  static constexpr int kEquipCells = 6;
  static constexpr int32_t kNameBytes = 28;

  TTH_PetStallForm();
  ~TTH_PetStallForm() override;

  // Shows the window; a player without pets is told so and the window hides again.
  void Show() override;
  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;

  void NextPet();
  void PrevPet();
  void PutInCage();
  void TakeOutOfCage();
  // A click at (x, y) inside the window: toggles the selection of the cage there.
  void CageClick(int32_t x, int32_t y);
  void OpenStall();
  void CloseStall();
  void Cancel();
  // The server opened the stall (23/110): the prices are fixed and the window hides.
  void StallOpened();
  // The stall ended (23/112 with the own id, or a reset): the cages are emptied.
  void EmptyCages();
  // 23/114: kind 1 a pet sold, 2 the card; the money comes with it.
  void RevPetSold(uint8_t kind, uint16_t npcId, int32_t money);
  // The pet in the player's pet slot stands in one of the cages.
  bool SlotCaged(uint8_t slot) const;
  // The number of occupied cages.
  int Offered() const;
  // The player's pets in their order.
  static int PetCount();

  TstallPet Browsed;
  uint8_t BrowsedKey = 0;  // 0 none, else 1..number of pets
  std::array<TstallPet, kCages + 1> Cages;
  TSe_Editor* BrowsedName = nullptr;
  std::array<TCY_EquipImage*, kEquipCells + 1> BrowsedItems{};
  std::array<TSe_Editor*, kCages + 1> CageNames{};
  std::array<TSe_Editor*, kCages + 1> CagePrices{};
  std::array<std::array<TCY_EquipImage*, kEquipCells + 1>, kCages + 1> CageItems{};
  TSe_Editor* NameBox = nullptr;
  TSe_FixedButton* KeepButton = nullptr;
  TSe_FixedButton* RevokeButton = nullptr;
  bool StallSent = false;
  int32_t Earned = 0;
  // The cages of the opening request: per caged pet its slot and i32 price.
  std::string GoodsText;

 private:
  bool PetRefused(const TFollowNpc& pet, uint8_t slot) const;
  bool OpenRefused();
  void ShowBrowsed();
  void FillCage(int cage, const TFollowNpc& pet, uint8_t slot);
  void EmptyCage(int cage);
  void FillItems(const std::array<TCY_EquipImage*, kEquipCells + 1>& cells, const TFollowNpc* pet);
};

// One pet of a viewed pet stall (23/113), as its 223 bytes carry it.
struct TStallPetRecord {
  uint8_t Slot = 0;
  uint16_t NpcId = 0;
  int32_t Price = 0;
  uint8_t Level = 0;
  int32_t HP = 0;
  int32_t MaxHP = 0;
  uint16_t MaxSP = 0;
  std::array<TEquip, 7> Equip = {TEquip(0), TEquip(1), TEquip(2), TEquip(3),
                                 TEquip(4), TEquip(5), TEquip(6)};  // 1..6
  std::string Record;                                               // the 79-byte pet record
};
inline constexpr size_t kStallPetBytes = 223;
TStallPetRecord ReadStallPet(TMessageView& m);

class TTH_BuyPetSallForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kHeight = 441;
  static constexpr int kPets = 3;
  static constexpr int kEquipCells = 6;

  TTH_BuyPetSallForm();
  ~TTH_BuyPetSallForm() override;

  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;

  // 23/113: the owner and his caged pets (at most three); the window shows them.
  void RevPetStall(int32_t ownerId, const std::vector<TStallPetRecord>& pets);
  // A click at (x, y) inside the window toggles the selection of the pet there.
  void PetClick(int32_t x, int32_t y);
  void Buy();
  // Clears the pets and hides.
  void Close();
  // The selected pets' prices, in 64 bits.
  int64_t Total() const;
  // The pet whose box holds (x, y) inside the window; 0 none.
  int PetAt(int32_t x, int32_t y) const;
  // The skin and the buttons' x places for a number of pets.
  static std::string SkinName(int pets);
  static int32_t SkinWidth(int pets);
  static std::array<int32_t, 3> ButtonPlaces(int pets);

  int32_t OwnerId = 0;
  int Count = 0;
  std::array<TstallPet, kPets + 1> Pets;
  std::array<std::string, kPets + 1> Records;
  std::array<uint8_t, kPets + 1> Friendliness{};
  std::array<TSe_Editor*, kPets + 1> Names{};
  std::array<TSe_Editor*, kPets + 1> Prices{};
  std::array<std::array<TCY_EquipImage*, kEquipCells + 1>, kPets + 1> Items{};
  std::array<std::unique_ptr<TCY_PopFNpcInfoForm>, kPets + 2> Pops;
  TSe_FixedButton* BuyButton = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* SmallCloseButton = nullptr;
  std::string Skin;
  // The purchase prepared whole, head included.
  std::string Request;
  // The pet under the mouse, for its pop-up; 0 none.
  int Hovered = 0;
};

extern TTH_PetStallForm* TH_PetStallForm;
extern TTH_BuyPetSallForm* TH_BuyPetSallForm;

void InstallPetStallMessages(TFConnect& connect);
void InstallPetStall();
