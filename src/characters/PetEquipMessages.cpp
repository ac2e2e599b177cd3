#include "characters/PetEquipMessages.h"

#include <array>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "characters/WorldPlayerNeighbours.h"
#include "characters/WornEquip.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "world/AC_Npc.h"

namespace {

constexpr uint8_t kPetEquipMessagesHighestWornSlot = 6;
constexpr int32_t kNoIcon = -1;

// 23/69: owner id (2), slot (6), item (7), look item (9).
struct TPetSlotItem {
  int32_t OwnerId = 0;
  uint8_t Slot = 0;
  uint16_t ItemId = 0;
  uint16_t LookItemId = 0;
  void Read(TMessageView& m) {
    OwnerId = m.ReadLong();
    Slot = m.ReadByte();
    ItemId = m.ReadWord();
    LookItemId = m.ReadWord();
  }
};

// 23/70: owner id (2), then slots 1..6: item and look item.
struct TPetAllItems {
  int32_t OwnerId = 0;
  std::array<uint16_t, kPetEquipMessagesHighestWornSlot + 1> Items{};
  std::array<uint16_t, kPetEquipMessagesHighestWornSlot + 1> Looks{};
  void Read(TMessageView& m) {
    OwnerId = m.ReadLong();
    for (size_t slot = 1; slot <= kPetEquipMessagesHighestWornSlot; ++slot) {
      Items[slot] = m.ReadWord();
      Looks[slot] = m.ReadWord();
    }
  }
};

// 23/220: owner id (2), item (6).
struct TPetOneItem {
  int32_t OwnerId = 0;
  uint16_t ItemId = 0;
  void Read(TMessageView& m) {
    OwnerId = m.ReadLong();
    ItemId = m.ReadWord();
  }
};

bool PetEquipMessagesInFight() {
  return Ask(FigureNeighbours.InBattle, false);
}

TFollowNpc* FirstPetOf(const TBasePlayer* owner) {
  if (!owner) return nullptr;
  TFollowNpc* pet = owner->Pet(1);
  return pet && pet->Id != 0 ? pet : nullptr;
}

// The first pet of a scene figure (another player shows its pet in slot 1).
TFollowNpc* SceneOwnersPet(int32_t ownerId) {
  return g_HumManage ? FirstPetOf(SceneHuman(g_HumManage->IndexOfId(ownerId))) : nullptr;
}

// The player's own first pet: the first slot whose pet is there.
TFollowNpc* OwnFirstPet() {
  if (!g_Player) return nullptr;
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    TFollowNpc* pet = g_Player->Pet(slot);
    if (pet && pet->Id != 0) return pet;
  }
  return nullptr;
}

// The pet's look column: its NPC record's body kind (0 none or an unknown NPC).
uint8_t LookColumn(const TFollowNpc& pet) {
  if (!FNpc || pet.Id <= 0 || pet.Id > 0xFFFF) return 0;
  const uint16_t index = FNpc->IndexOfId(static_cast<uint16_t>(pet.Id));
  return index != 0 ? FNpc->Record(index).BodyKind : 0;
}

// The item's picture for a look column (none for a column outside 1..4).
int32_t ColumnIcon(uint16_t itemId, uint8_t column) {
  if (column < 1 || column > 4) return kNoIcon;
  return Ask(WorldItemFacts.ColumnPicture, kNoIcon, itemId, column);
}

void PutInSlot(TFollowNpc& pet, uint8_t slot, uint16_t itemId, uint16_t lookItemId) {
  TEquip& equip = pet.Equip[slot];
  equip = TEquip(slot);
  equip.ItemId = itemId;
  equip.LookItemId = lookItemId;
}

// The source's looks into groups 1..4 with the slot as part; false when the item table does
// not know the source.
bool WriteSourceLooks(TFollowNpc& pet, uint16_t source, uint8_t column, uint8_t slot) {
  if (!EquipItemFacts(source).Known) return false;
  WriteItemLooks(pet.LookPattern, source, column, slot);
  return true;
}

void FollowInFight(int32_t ownerId, const TFollowNpc& pet, uint8_t slot, uint16_t itemId,
                   uint16_t lookItemId, uint16_t source, uint8_t column) {
  Call(WorldPlayerNeighbours.EquipPetFighter, ownerId, pet.Id, slot, itemId, lookItemId,
       ColumnIcon(source, column), &pet.LookPattern);
}

// One slot with its look item; false when the look source is unknown (the slots after it
// then keep what they had, as the whole-set message wants).
bool TakeSlot(int32_t ownerId, TFollowNpc& pet, uint8_t slot, uint16_t itemId,
              uint16_t lookItemId) {
  PutInSlot(pet, slot, itemId, lookItemId);
  const bool fight = PetEquipMessagesInFight();
  if (fight)
    Call(WorldPlayerNeighbours.EquipPetFighter, ownerId, pet.Id, slot, itemId, lookItemId, kNoIcon,
         nullptr);
  const uint8_t column = LookColumn(pet);
  if (column == 0) return true;
  const uint16_t source = lookItemId != 0 ? lookItemId : itemId;
  // An empty slot has no look to write; it does not end the set.
  if (source == 0) return true;
  if (!WriteSourceLooks(pet, source, column, slot)) return false;
  if (fight) FollowInFight(ownerId, pet, slot, itemId, lookItemId, source, column);
  return true;
}

void RevPetEquipment(const TMessageContext&, const TPetSlotItem& f) {
  TFollowNpc* pet = SceneOwnersPet(f.OwnerId);
  if (!pet || f.Slot > kPetEquipMessagesHighestWornSlot) return;
  TakeSlot(f.OwnerId, *pet, f.Slot, f.ItemId, f.LookItemId);
}

void RevPetEquipmentAll(const TMessageContext&, const TPetAllItems& f) {
  const bool own = g_Player && f.OwnerId == g_Player->Id;
  TFollowNpc* pet = own ? OwnFirstPet() : SceneOwnersPet(f.OwnerId);
  if (!pet) return;
  for (uint8_t slot = 1; slot <= kPetEquipMessagesHighestWornSlot; ++slot) {
    if (!TakeSlot(f.OwnerId, *pet, slot, f.Items[slot], f.Looks[slot])) return;
  }
}

void RevPetEquipOne(const TMessageContext&, const TPetOneItem& f) {
  TFollowNpc* pet = SceneOwnersPet(f.OwnerId);
  if (!pet) return;
  const uint8_t slot = Ask(WorldItemFacts.EquipSlot, uint8_t{255}, f.ItemId);
  if (slot > kPetEquipMessagesHighestWornSlot) return;
  PutInSlot(*pet, slot, f.ItemId, 0);
  const uint8_t column = LookColumn(*pet);
  if (column != 0) WriteItemLooks(pet->LookPattern, f.ItemId, column, slot);
  if (PetEquipMessagesInFight())
    FollowInFight(f.OwnerId, *pet, slot, f.ItemId, 0, f.ItemId, column);
}

}  // namespace

void InstallPetEquipMessages(TFConnect& connect) {
  connect.RegisterHandler(kItemMajor, 69, Decoded<TPetSlotItem>(RevPetEquipment));
  connect.RegisterHandler(kItemMajor, 70, Decoded<TPetAllItems>(RevPetEquipmentAll));
  connect.RegisterHandler(kItemMajor, 220, Decoded<TPetOneItem>(RevPetEquipOne));
}
