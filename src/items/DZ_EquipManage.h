#pragma once
// The equipment manager `TEquipManage`: the player's gestures in the character window
// (equip from the bag, take off into the bag, discard a worn piece) checked locally and
// sent as requests, and the server's equipment messages applied to the player's and the
// pets' slots, the bag and the look. The slots change only on the server's answers.
#include <array>
#include <cstdint>

#include "characters/WornEquip.h"

class TFConnect;
class TEquip;
class TForm1;
class THuman;
class TThingManage;
struct TItemAttributes;

// The attribute values a worn piece keeps, as an item record carries them.
TItemAttributes AttributesOf(const TEquip& worn);

// Who may wear an item by its record's use-target code: a player by body type (1..4), a pet by
// its form (0 walking, 1 riding); code 12 asks for the wind element.
bool BodyMayWear(uint8_t useTarget, uint8_t body, uint8_t element);
bool PetFormMayWear(uint8_t useTarget, uint8_t form, uint8_t element);

class TEquipManage {
 public:
  // The request context of the last gesture, which the builders read.
  uint8_t PetSlot = 0;    // 1..4 for a pet's request
  int32_t BagSlot = 0;    // 1..50: the source of an equip, the target of a take-off
  int32_t EquipSlot = 0;  // 1..6
  // The stats of the wearer just before the last request: the notice after the answer
  // compares against them.
  TEquipSnapshot BeforeChange;
  // The automatic play swaps broken pieces: a swap is pending, the bag was full.
  bool ExchangePending = false;
  bool ExchangeBagFull = false;

  // The gestures, for the figure of the character window's current page.
  void EquipFromBag(int bagSlot);
  void Unequip(int equipSlot, int bagSlot);
  // The piece of the pet in `petSlot` into the bag, whatever page the window shows (the
  // automatic play's take-off of a broken piece).
  void UnequipPet(uint8_t petSlot, int equipSlot, int bagSlot);
  void DiscardEquipped(int equipSlot);

  // Items only certain pets may wear, by their own id or the base form they were reborn
  // from.
  static bool IsPetReservedItem(uint16_t itemId);
  static bool IsReservedForPet(uint16_t itemId, int32_t petId);

 private:
  // In a fight only the page the fight controls may be changed; answers false (with the
  // notice) when another page is shown.
  bool FightPageAllowed() const;
  // Just before a request in a fight: the acting fighter must take it as its command.
  bool FightCommandTaken() const;
  void EquipOnPlayer(uint16_t itemId);
  void EquipOnPet(uint16_t itemId, uint8_t page);
};

extern TEquipManage* EquipManage;

// What the figure of the player does with its bag and slots on the server's answers.
// Wears the bag slot's item (the piece worn in its slot goes to the bag slot); the notice
// compares against `before`. A pet (1..4) does the same with its own slots.
void EquipFromBag(THuman& figure, int bagSlot, const TEquipSnapshot& before);
// A worn piece with its fields into an empty bag slot and its grid cells (the bag-only
// fields 0); false when the slot holds an item.
bool PutWornPieceInBag(const TEquip& equip, int bagSlot);
// The piece of a worn slot goes into a bag slot; nothing for an empty slot or a bag slot
// that holds another item (the piece stays worn rather than being lost).
bool UnequipToBag(THuman& figure, uint8_t slot, int bagSlot);
// Asks before a worn piece of the player (pet slot 0) or of a pet is dropped for good.
void AskDropEquipment(uint8_t slot, uint8_t petSlot);
// Sends the player's drop after the novice question for a starter piece.
void ConfirmDropEquipment();

// Makes the manager and registers its requests and handlers: requests 23/11, 12, 13, 17,
// 18, 19; server 23/11, 12, 16, 17, 19-23, 27, 28, 35, 51 and the equipment places of
// 23/140.
void InstallEquipMessages(TFConnect& connect);
// The manager's life: made after the figure managers, freed at the end.
void CreateEquipManage();
void FreeEquipManage();
// Fills the entries the equipment owns.
void InstallEquipment();
// The bag manager's condition and expiry of places 2 and 3 (the player's and the pets' worn
// pieces) are answered here; other places go on to the entry's earlier filler.
void JoinWornPlaces(TThingManage& manage);
// The loader makes the manager after the figure managers.
void SetUpEquipment(TForm1& form);
