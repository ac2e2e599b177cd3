/*
 * Applies the server's 15/x pet messages to the pet slots of the local player and of the figures
 * in the scene, and shows the 83/x pet item notices. A handler finds the owner by id, reads its
 * fields, and changes a pet only once those fields are known to be complete. For the local
 * player's own pets the stats are written first and the maximum HP and SP are then worked out from
 * them. Every 15/x handler registered here is wrapped so that the bed window is refreshed after
 * it.
 */
#include "characters/FNpcManage.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/INNManage.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PetWindows.h"
#include "characters/PoseNeighbours.h"
#include "characters/WornEquip.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Loader.h"
#include "support/ByteStream.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "world/AC_Npc.h"

TFNpcManage* FNpcManage = nullptr;

// Message ids are 32-bit but the NPC table is looked up by 16-bit id. The range test comes before
// the cast, since 65,537 would otherwise wrap to 1 and find the wrong NPC. Index 0 means not
// found.
bool IsKnownPetNpc(int32_t npcId) {
  return FNpc && npcId > 0 && npcId <= UINT16_MAX &&
         FNpc->IndexOfId(static_cast<uint16_t>(npcId)) != 0;
}
TPetMessageNeighbours PetMessageNeighbours;

namespace {

constexpr uint8_t kPetsMajor = 15;
constexpr uint8_t kOtherPetSlotItem = 69;
constexpr uint8_t kShownPetItemSlot = 3;
constexpr int32_t kOwnerPetObjects = 3503;
constexpr uint8_t kNewPetFriendliness = 60;
constexpr uint32_t kNoticeMs = 2000;
constexpr uint32_t kItemNoticeMs = 1500;
constexpr uint8_t kInCage = 2;
constexpr uint8_t kOutOfCage = 1;
constexpr size_t kFNpcManagePetNameBytes = 16;
constexpr int kEquipEntries = 6;
constexpr int kMinutesPerDay = 1440;
constexpr int kMinutesPerHour = 60;
constexpr int kHoursPerDay = 24;
// NPC record offsets of the base stats and own skills.
constexpr size_t kNpcStr = 46;
constexpr size_t kNpcCon = 48;
constexpr size_t kNpcInt = 50;
constexpr size_t kNpcWis = 52;
constexpr size_t kNpcAgi = 54;
constexpr size_t kNpcSkill1 = 58;

// Reads one 16-bit value straight from the NPC's raw record; an unknown NPC gives 0, which callers
// take as a stat of 0 or as no skill.
uint16_t NpcWord(int32_t npcId, size_t offset) {
  if (!IsKnownPetNpc(npcId)) return 0;
  const std::string record = FNpc->GetRecord(static_cast<uint16_t>(npcId));
  TByteReader r(record);
  r.Seek(offset);
  return r.U16();
}

void Notice(const std::string& text, uint32_t ms = kNoticeMs) {
  SystemNotice(text, ms);
}

// Slots count from 1 to kPetSlots. Anything else, or no local player, gives null, so callers may
// pass a slot straight from a message.
TFollowNpc* OwnPet(int slot) {
  return g_Player && slot >= 1 && slot <= kPetSlots ? g_Player->Pet(slot) : nullptr;
}

// The owner of a pet message: the local player or a scene figure; null for anyone else.
TBasePlayer* OwnerById(int32_t ownerId) {
  if (g_Player && ownerId == g_Player->Id) return g_Player;
  return g_HumManage ? SceneHuman(g_HumManage->IndexOfId(ownerId)) : nullptr;
}

// Leaves out the local player on purpose: messages that describe other figures' pets must not
// overwrite the player's own slots.
TPlayers* SceneOwner(int32_t ownerId) {
  if (g_Player && ownerId == g_Player->Id) return nullptr;
  return g_HumManage ? SceneHuman(g_HumManage->IndexOfId(ownerId)) : nullptr;
}

}  // namespace

// The id is stored even when it is 0 or unknown; only the pattern is then left as it was. For a
// known NPC its four look numbers go into pattern groups 1 to 4, where group n takes LookNumbers[n
// - 1].
void TakeLookNpc(TFollowNpc& pet, uint16_t lookNpcId) {
  pet.LookNpcId = lookNpcId;
  if (lookNpcId == 0 || !IsKnownPetNpc(lookNpcId)) return;
  const TNpcRecord look = FNpc->Record(FNpc->IndexOfId(lookNpcId));
  for (int group = 1; group <= 4; ++group)
    THumManage::SeparatePatt(pet.LookPattern, static_cast<int32_t>(look.LookNumbers[group - 1]),
                             255, group);
}

namespace {

void RefreshInnAndPotential() {
  RefreshShownInnWindow();
  Call(PetMessageNeighbours.RefreshPotentialWindows);
}

// 15/8, one pet of the list.
struct TPetListRecord {
  uint8_t Slot = 0;
  uint16_t NpcId = 0;
  int32_t Exp = 0;
  uint8_t Level = 0;
  int32_t HP = 0;
  uint16_t SP = 0, Int = 0, Str = 0, Con = 0, Agi = 0, Wis = 0;
  uint8_t PetByteA = 0, Friendliness = 0, PetFlag = 0;
  uint16_t Value37 = 0;
  std::string Name;
  std::array<TSkillEntry, 3> Skills{};
  std::array<uint16_t, kEquipEntries> ItemIds{};
  std::array<TEquipFields, kEquipEntries> Items{};
  uint8_t PetByteB = 0, FigureByte = 0, Rebirth = 0, RebirthByte = 0, CageState = 0;
  uint8_t VipLight = 0, EquipLight = 0;
  uint16_t LookNpcId = 0;
  // The reads follow the wire order, so they can't be rearranged. The stats come here as Int, Str,
  // Con, Agi, Wis, which differs from the order in 15/1.
  void Read(TMessageView& m) {
    Slot = m.ReadByte();
    NpcId = m.ReadWord();
    Exp = m.ReadLong();
    Level = m.ReadByte();
    HP = m.ReadLong();
    SP = m.ReadWord();
    Int = m.ReadWord();
    Str = m.ReadWord();
    Con = m.ReadWord();
    Agi = m.ReadWord();
    Wis = m.ReadWord();
    PetByteA = m.ReadByte();
    Friendliness = m.ReadByte();
    PetFlag = m.ReadByte();
    Value37 = m.ReadWord();
    Name = std::string(CutBig5(m.ReadString(), kFNpcManagePetNameBytes));
    for (TSkillEntry& skill : Skills) {
      skill.Level = m.ReadByte();
      skill.Exp = m.ReadLong();
    }
    // All six entries are read, even those with item id 0, because each one takes up its place in
    // the record.
    for (int k = 0; k < kEquipEntries; ++k) {
      ItemIds[static_cast<size_t>(k)] = m.ReadWord();
      Items[static_cast<size_t>(k)].Read(m);
    }
    PetByteB = m.ReadByte();
    FigureByte = m.ReadByte();
    Rebirth = m.ReadByte();
    RebirthByte = m.ReadByte();
    CageState = m.ReadByte();
    VipLight = m.ReadByte();
    EquipLight = m.ReadByte();
    LookNpcId = m.ReadWord();
  }
};

// Fills one slot of the local player from a complete record. A slot out of range, or a pet AddPet
// refuses, drops this record only; the caller goes on with the next.
void ApplyPetListRecord(const TPetListRecord& r) {
  if (!g_Player || r.Slot < 1 || r.Slot > kPetSlots) return;
  if (!g_Player->AddPet(r.Slot, r.NpcId)) return;
  // Has to run before the fields are copied, since it zeroes Value37, which the record sets again
  // below.
  TFNpcManage::ResetPetExtra(r.Slot);
  TFollowNpc& pet = *g_Player->Pet(r.Slot);
  pet.Exp = r.Exp;
  pet.Level = r.Level;
  pet.HP = r.HP;
  pet.SP = r.SP;
  pet.Int = r.Int;
  pet.Str = r.Str;
  pet.Con = r.Con;
  pet.Agi = r.Agi;
  pet.Wis = r.Wis;
  pet.PetByteA = r.PetByteA;
  pet.Friendliness = r.Friendliness;
  pet.PetFlag = r.PetFlag;
  pet.Value37 = r.Value37;
  pet.Name = r.Name;
  // SkillEntries counts from 1 while the record's array counts from 0, so Skills[0] goes to entry
  // 1.
  for (size_t k = 0; k < r.Skills.size(); ++k) pet.SkillEntries[k + 1] = r.Skills[k];
  for (size_t k = 0; k < r.Items.size(); ++k)
    if (r.ItemIds[k] != 0) pet.SetEquipSlot(r.ItemIds[k], r.Items[k], nullptr);
  pet.PetByteB = r.PetByteB;
  pet.FigureByte = r.FigureByte;
  pet.Rebirth = r.Rebirth;
  pet.RebirthByte = r.RebirthByte;
  pet.CageState = r.CageState;
  pet.SetVIPLight(r.VipLight);
  pet.SetEquipLight(r.EquipLight);
  TakeLookNpc(pet, r.LookNpcId);
  // Comes last because the maximum HP and SP depend on the level, Con and Wis set above. The HP
  // and SP sent by the server are left as they are.
  TFNpcManage::RecomputePetStats(r.Slot);
}

// 15/8: records to the end; a cut record stops the list, the records before it stay.
void RevInitFNpc(const TMessageContext&, TMessageView& m) {
  while (m.cursor() <= m.size()) {
    TPetListRecord record;
    record.Read(m);
    if (m.IsShort()) break;
    ApplyPetListRecord(record);
  }
  // Done once after the whole list, also when the list was empty or cut.
  if (g_Player) g_Player->UpdateFollowFlags();
}

// 15/1, what only the local player's new pet carries.
struct TNewOwnPet {
  uint16_t Str = 0, Con = 0, Int = 0, Wis = 0, Agi = 0;
  uint8_t Level = 0;
  int32_t Exp = 0;
  std::array<TSkillEntry, 3> Skills{};
  uint8_t Friendliness = 0;
  uint16_t ItemId = 0;
  uint8_t FigureByte = 0, Rebirth = 0, RebirthByte = 0, CageState = 0, VipLight = 0, EquipLight = 0;
  uint16_t LookNpcId = 0;
  // This is the local player's tail of 15/1, with the stats as Str, Con, Int, Wis, Agi. It carries
  // no HP or SP; the handler fills both from the computed maximums.
  void Read(TMessageView& m) {
    Str = m.ReadWord();
    Con = m.ReadWord();
    Int = m.ReadWord();
    Wis = m.ReadWord();
    Agi = m.ReadWord();
    Level = m.ReadByte();
    Exp = m.ReadLong();
    for (TSkillEntry& skill : Skills) {
      skill.Level = m.ReadByte();
      skill.Exp = m.ReadLong();
    }
    Friendliness = m.ReadByte();
    ItemId = m.ReadWord();
    FigureByte = m.ReadByte();
    Rebirth = m.ReadByte();
    RebirthByte = m.ReadByte();
    CageState = m.ReadByte();
    VipLight = m.ReadByte();
    EquipLight = m.ReadByte();
    LookNpcId = m.ReadWord();
  }
};

// The slot a pet joining this owner would take (0 none).
int JoiningSlot(const TBasePlayer& owner, int32_t npcId) {
  // An owner who already has this NPC as a pet gets 0, so the same pet can't join twice.
  if (owner.PetSlotById(npcId) != 0) return 0;
  const int slot = owner.FreePetSlot();
  return owner.IsUsablePetSlot(slot) ? slot : 0;
}

// The message's length depends on who owns the pet, so the slot is worked out before the rest is
// read. The flag byte is there for the local player or for slot 1, and the TNewOwnPet fields for
// the local player only. JoiningSlot changes nothing, so a message found to be short can still be
// dropped without a trace.
void RevNewPet(const TMessageContext&, TMessageView& m) {
  const int32_t ownerId = m.ReadLong();
  const int32_t npcId = m.ReadLong();
  if (m.IsShort()) return;
  TBasePlayer* owner = OwnerById(ownerId);
  if (!owner) return;
  const bool local = owner == g_Player;
  const int slot = JoiningSlot(*owner, npcId);
  uint8_t petFlag = 0;
  TNewOwnPet own;
  const bool withFlag = local || slot == 1;
  if (withFlag) petFlag = m.ReadByte();
  if (local) own.Read(m);
  if (m.IsShort()) return;
  // With slot 0 the test stops before PetJoins is called, so an owner without room is left
  // unchanged.
  if (slot == 0 || owner->PetJoins(npcId) != slot) return;
  if (INNManage) INNManage->LastPetSlot = static_cast<uint8_t>(slot);
  TFollowNpc& pet = *owner->Pet(slot);
  if (withFlag) pet.PetFlag = petFlag;
  if (local) {
    // Defaults go in first and the server's values over them. InitPetStats also empties equip
    // entries 1 to 3, so it must run before SetEquipSlot below.
    TFNpcManage::ResetPetExtra(slot);
    TFNpcManage::InitPetStats(slot);
    pet.Str = own.Str;
    pet.Con = own.Con;
    pet.Int = own.Int;
    pet.Wis = own.Wis;
    pet.Agi = own.Agi;
    pet.Level = own.Level;
    pet.Exp = own.Exp;
    for (size_t k = 0; k < own.Skills.size(); ++k) pet.SkillEntries[k + 1] = own.Skills[k];
    pet.Friendliness = own.Friendliness;
    if (own.ItemId != 0) pet.SetEquipSlot(own.ItemId, TEquipFields{}, nullptr);
    pet.FigureByte = own.FigureByte;
    pet.Rebirth = own.Rebirth;
    pet.RebirthByte = own.RebirthByte;
    pet.CageState = own.CageState;
    pet.SetVIPLight(own.VipLight);
    pet.SetEquipLight(own.EquipLight);
    TakeLookNpc(pet, own.LookNpcId);
    TFNpcManage::RecomputePetStats(slot);
    // A new pet starts with full HP and SP, which are known only after the recompute above.
    pet.HP = pet.MaxHP;
    pet.SP = pet.MaxSP;
    Call(PetNeighbours.RefreshPetMenu);
  }
  RefreshInnAndPotential();
}

struct TPetLeave {
  int32_t OwnerId = 0;
  uint8_t Slot = 0;
  void Read(TMessageView& m) {
    OwnerId = m.ReadLong();
    Slot = m.ReadByte();
  }
};

// Empties a pet slot of the local player or of a scene figure. Only the local player gets the
// menu, inn and potential refreshes, and the chat line only during a fight.
void RevPetLeave(const TMessageContext&, const TPetLeave& f) {
  TBasePlayer* owner = OwnerById(f.OwnerId);
  if (!owner || f.Slot < 1 || f.Slot > kPetSlots) return;
  const TFollowNpc* pet = owner->Pet(f.Slot);
  if (!pet || pet->Present == 0) return;
  // Name and id are copied now because the slot is emptied before the chat line is built.
  const std::string name = pet->Name;
  const int32_t npcId = pet->Id;
  const bool local = owner == g_Player;
  // Another player's pets go through slot 1 only; a second slot simply empties.
  if (!local) {
    TFollowNpc& gone = *owner->Pet(f.Slot);
    // The replacement takes over the object and owner numbers of the pet it replaces and starts
    // hidden.
    auto fresh = std::make_unique<TFollowNpc>(gone.ObjectNo, gone.OwnerNo);
    fresh->Shown = 0;
    if (f.Slot == 1) {
      owner->PetLeaves(f.Slot);
    } else {
      owner->Pets[f.Slot] = std::move(fresh);
    }
    return;
  }
  owner->PetLeaves(f.Slot);
  Call(PetNeighbours.RefreshPetMenu);
  if (IsFighting(owner->InFight)) {
    // A pet whose NPC has a grow key is said to have betrayed its owner and run away; any other
    // has simply left.
    const bool grows = IsKnownPetNpc(npcId) && FNpc->GetGrowKey(static_cast<uint16_t>(npcId)) != 0;
    Call(PetMessageNeighbours.AddChatLine,
         name + (grows ? std::string("已經背叛逃走了"_b5) : std::string("離開你了"_b5)));
  }
  RefreshInnAndPotential();
}

// 15/4, one shown pet.
struct TShownPet {
  int32_t OwnerId = 0;
  int32_t NpcId = 0;
  uint8_t Ride = 0, PetFlag = 0;
  std::string Name;
  uint16_t ItemId = 0, ItemValue = 0;
  uint8_t VipLight = 0, EquipLight = 0;
  uint16_t LookNpcId = 0;
  void Read(TMessageView& m) {
    OwnerId = m.ReadLong();
    NpcId = m.ReadLong();
    Ride = m.ReadByte();
    PetFlag = m.ReadByte();
    Name = std::string(CutBig5(m.ReadString(), kFNpcManagePetNameBytes));
    ItemId = m.ReadWord();
    ItemValue = m.ReadWord();
    VipLight = m.ReadByte();
    EquipLight = m.ReadByte();
    LookNpcId = m.ReadWord();
  }
};

// Replaces whatever pet the scene figure shows in slot 1. A record for the local player, or for an
// owner who isn't in the scene, is passed over.
void ApplyShownPet(const TMessageContext& context, const TShownPet& r) {
  TPlayers* owner = SceneOwner(r.OwnerId);
  if (!owner) return;
  if (TFollowNpc* old = owner->Pet(1); old && old->Present != 0) owner->PetLeaves(1);
  if (!owner->AddPet(1, r.NpcId)) return;
  TFollowNpc& pet = *owner->Pet(1);
  if (r.Ride == 1) owner->RidePet(r.NpcId);
  pet.PetFlag = r.PetFlag;
  // An empty name in the record keeps the one the pet got when it was added.
  if (!r.Name.empty()) pet.Name = r.Name;
  owner->SetCurrentPet(r.NpcId);
  // The pet's item goes through the ordinary item handler: a message is built here as if the
  // server had sent it, with sub-code 69, owner id, slot 3, item id and value, ten bytes in all,
  // and dispatched at once.
  std::string equip(1, static_cast<char>(kOtherPetSlotItem));
  TMessageWriter w(std::move(equip));
  w.Long(r.OwnerId).Byte(kShownPetItemSlot).Word(r.ItemId).Word(r.ItemValue);
  context.Connect().RevMessage(kItemMajor, w.bytes());
  // The item handler has run in between, so the slot is looked up again; the object number, lights
  // and look are set only if it still holds the same pet.
  if (TFollowNpc* again = owner->Pet(1); again == &pet) {
    // The object number follows from the owner's: owner object 10 gives pet object 3513.
    pet.ObjectNo = owner->ObjectNo + kOwnerPetObjects;
    pet.SetVIPLight(r.VipLight);
    pet.SetEquipLight(r.EquipLight);
    TakeLookNpc(pet, r.LookNpcId);
  }
}

// 15/4: records to the end; a cut record ends the list, those before it stay.
void RevShownPets(const TMessageContext& context, TMessageView& m) {
  while (m.cursor() <= m.size()) {
    TShownPet record;
    record.Read(m);
    if (m.IsShort()) break;
    ApplyShownPet(context, record);
  }
}

// 15/7: one scene figure's pets.
struct TFigurePet {
  uint8_t Slot = 0;
  int32_t NpcId = 0;
  uint8_t Ride = 0, PetFlag = 0;
  std::string Name;
  void Read(TMessageView& m) {
    Slot = m.ReadByte();
    NpcId = m.ReadLong();
    Ride = m.ReadByte();
    PetFlag = m.ReadByte();
    Name = std::string(CutBig5(m.ReadString(), kFNpcManagePetNameBytes));
  }
};

// One owner id leads the message and the pet records follow to its end. Records applied before a
// cut one stay.
void RevFigurePets(const TMessageContext&, TMessageView& m) {
  const int32_t ownerId = m.ReadLong();
  if (m.IsShort()) return;
  TPlayers* owner = SceneOwner(ownerId);
  if (!owner) return;
  while (m.cursor() <= m.size()) {
    TFigurePet r;
    r.Read(m);
    if (m.IsShort()) break;
    // The record is already read in full, so skipping a refused pet leaves the cursor at the start
    // of the next one.
    if (!owner->AddPet(r.Slot, r.NpcId)) continue;
    if (r.Ride == 1) owner->RidePet(r.NpcId);
    owner->Pet(r.Slot)->PetFlag = r.PetFlag;
    if (!r.Name.empty()) owner->Pet(r.Slot)->Name = r.Name;
  }
}

struct TPetNameFields {
  int32_t OwnerId = 0;
  uint8_t Slot = 0;
  std::string Name;
  void Read(TMessageView& m) {
    OwnerId = m.ReadLong();
    Slot = m.ReadByte();
    // The name is everything left in the message, so it has to be read last.
    Name = std::string(m.ReadRest());
  }
};

struct TPetLookFields {
  int32_t OwnerId = 0;
  uint16_t NpcId = 0, NewNpcId = 0;
  void Read(TMessageView& m) {
    OwnerId = m.ReadLong();
    NpcId = m.ReadWord();
    NewNpcId = m.ReadWord();
  }
};

struct TOwnerLevel {
  int32_t OwnerId = 0;
  uint8_t Level = 0;
  void Read(TMessageView& m) {
    OwnerId = m.ReadLong();
    Level = m.ReadByte();
  }
};

struct TOwnerSlotValue {
  int32_t OwnerId = 0;
  uint8_t Slot = 0;
  uint8_t Value = 0;
  void Read(TMessageView& m) {
    OwnerId = m.ReadLong();
    Slot = m.ReadByte();
    Value = m.ReadByte();
  }
};

struct TWordField {
  uint16_t Value = 0;
  void Read(TMessageView& m) { Value = m.ReadWord(); }
};

// CurPetSlot 0 means no current pet. A slot that is set but whose pet isn't present gives null as
// well, so callers need one test only.
TFollowNpc* CurrentPetOf(TBasePlayer& owner) {
  TFollowNpc* pet = owner.CurPetSlot != 0 ? owner.Pet(owner.CurPetSlot) : nullptr;
  return pet && pet->Present != 0 ? pet : nullptr;
}

// For the local player the slot in the message picks the pet. For a scene figure the slot is
// ignored and its current pet is used. In both cases the fight is told too when the owner is in
// one, by owner id and pet id.
void RevPetEquipLight(const TOwnerSlotValue& f) {
  if (g_Player && f.OwnerId == g_Player->Id) {
    TFollowNpc* pet = OwnPet(f.Slot);
    if (!pet) return;
    pet->SetEquipLight(f.Value);
    if (IsFighting(g_Player))
      Call(PetMessageNeighbours.PetFighterEquipLight, f.OwnerId, pet->Id, f.Value);
    return;
  }
  TPlayers* owner = SceneOwner(f.OwnerId);
  TFollowNpc* pet = owner ? CurrentPetOf(*owner) : nullptr;
  if (!pet) return;
  pet->SetEquipLight(f.Value);
  if (IsFighting(owner->InFight))
    Call(PetMessageNeighbours.PetFighterEquipLight, f.OwnerId, pet->Id, f.Value);
}

// Only the local player's pets have their cage state followed here; messages for other owners are
// ignored.
void RevPetCageState(const TOwnerSlotValue& f) {
  if (!g_Player || f.OwnerId != g_Player->Id) return;
  TFollowNpc* pet = OwnPet(f.Slot);
  if (!pet) return;
  // Compares the old state with the new one, so it must stand before the assignment. The notice
  // appears only on the step from 2 to 1; a repeated 1 stays silent.
  if (pet->CageState == kInCage && f.Value == kOutOfCage) Notice(pet->Name + "已從寵物籠中放出"_b5);
  pet->CageState = f.Value;
  // The cage is told after the new state is stored, so it finds the pet already marked as caged.
  if (f.Value == kInCage && NJ_PetCage) NJ_PetCage->CageSlot(f.Slot);
}

}  // namespace

// Splits minutes into days, hours and minutes and leaves out parts that are zero. 1505 gives 1
// day, 25 % 24 = 1 hour and 5 minutes, written 1天1小時又5分. The joining 又 appears only when a day or
// hour part stands before the minutes, so 45 gives 45分. Zero gives an empty text, which the 15/24
// handler takes as no time left.
std::string MercenaryTimeText(int minutes) {
  const int days = minutes / kMinutesPerDay;
  const int hours = (minutes / kMinutesPerHour) % kHoursPerDay;
  const int rest = minutes % kMinutesPerHour;
  std::string text;
  if (days > 0) text += std::to_string(days) + "天"_b5;
  if (hours > 0) text += std::to_string(hours) + "小時"_b5;
  if (rest > 0)
    text += (text.empty() ? std::string() : std::string("又"_b5)) + std::to_string(rest) + "分"_b5;
  return text;
}

// Sets the element from the NPC table, 0 for an unknown NPC, and clears four values. Callers that
// have a Value37 to set must do so afterwards.
void TFNpcManage::ResetPetExtra(int slot) {
  TFollowNpc* pet = OwnPet(slot);
  if (!pet) return;
  pet->Element = IsKnownPetNpc(pet->Id) ? FNpc->GetElement(static_cast<uint16_t>(pet->Id)) : 0;
  pet->Value37 = 0;
  pet->Value38 = 0;
  pet->Value62 = 0;
  pet->Value63 = 0;
}

// Gives an own pet its level 1 state from the NPC record. An NPC the table doesn't know gets 0 for
// its stats and skill levels, since NpcWord returns 0 for it.
void TFNpcManage::InitPetStats(int slot) {
  TFollowNpc* pet = OwnPet(slot);
  if (!pet) return;
  pet->Level = 1;
  pet->Exp =
      g_Calculator ? static_cast<int32_t>(g_Calculator->ExpForLevel(1, pet->Rebirth != 0)) : 0;
  pet->Int = NpcWord(pet->Id, kNpcInt);
  pet->Str = NpcWord(pet->Id, kNpcStr);
  pet->Con = NpcWord(pet->Id, kNpcCon);
  pet->Wis = NpcWord(pet->Id, kNpcWis);
  pet->Agi = NpcWord(pet->Id, kNpcAgi);
  pet->PetByteA = 0;
  pet->Friendliness = kNewPetFriendliness;
  // The three skill ids are words in a row at offsets 58, 60 and 62. A skill starts at level 1 if
  // its id is set, otherwise at 0.
  for (size_t k = 1; k <= 3; ++k)
    pet->SkillEntries[k].Level = NpcWord(pet->Id, kNpcSkill1 + 2 * (k - 1)) != 0 ? 1 : 0;
  for (size_t k = 1; k <= 3; ++k) pet->Equip[k].ItemId = 0;
}

// Works on any pet, not only the local player's. The bonuses are cleared first so that nothing
// from an earlier run carries over into the maximums. Current HP and SP are not touched, so a
// caller that wants them full has to set them.
void TFNpcManage::RecomputePet(TFollowNpc& pet) {
  pet.HpBonus = 0;
  pet.SpBonus = 0;
  pet.RideAttack = 0;
  pet.RideDefense = 0;
  pet.RideMagicAttack = 0;
  pet.RideMagicDefense = 0;
  pet.RideDexterity = 0;
  for (uint8_t code = kAttrAttack; code <= kAttrDexterity; ++code)
    pet.SetAttr(code, pet.GetAttr(code), 0);
  const int32_t level = pet.GetAttr(kAttrTotalLevel);
  // Without a calculator the bonuses are already reset, but MaxHP and MaxSP keep their old values.
  if (!g_Calculator) return;
  pet.MaxHP = g_Calculator->MaxHp(level, pet.Con, 0, pet.HpBonus, pet.MaxHpBonus);
  const int32_t maxSp =
      g_Calculator->MaxSp(level, pet.Wis, pet.SpBonus, static_cast<int16_t>(pet.MaxSpBonus));
  // MaxSP is a 16-bit field: a result of 70,000 is stored as 65,535 and a negative one as 0, where
  // a plain cast would wrap.
  pet.MaxSP = static_cast<uint16_t>(std::clamp<int32_t>(maxSp, 0, UINT16_MAX));
}

void TFNpcManage::RecomputePetStats(int slot) {
  if (TFollowNpc* pet = OwnPet(slot)) RecomputePet(*pet);
}

// Adds a refresh of the bed window after the handler. It runs even when the handler returned
// early, because the return only leaves the inner call.
void RegisterPetsAndVehiclesHandler(TFConnect& connect, uint8_t sub, TMessageHandler handler) {
  connect.RegisterHandler(
      kPetsMajor, sub,
      [handler = std::move(handler)](const TMessageContext& context, TMessageView& message) {
        handler(context, message);
        Call(PetMessageNeighbours.RefreshBedWindow);
      });
}

// Fixed single messages are decoded into a struct first; 15/1, 15/4, 15/7 and 15/8 read the
// message themselves because their length varies.
void InstallFollowerPetMessages(TFConnect& connect) {
  RegisterPetsAndVehiclesHandler(connect, 1, RevNewPet);
  RegisterPetsAndVehiclesHandler(
      connect, 2,
      Decoded<TPetLeave>([](const TMessageContext&, const TPetLeave& f) { RevPetLeave({}, f); }));
  RegisterPetsAndVehiclesHandler(connect, 4, RevShownPets);
  RegisterPetsAndVehiclesHandler(connect, 7, RevFigurePets);
  RegisterPetsAndVehiclesHandler(connect, 8, RevInitFNpc);
  RegisterPetsAndVehiclesHandler(
      connect, 9, Decoded<TPetNameFields>([](const TMessageContext&, const TPetNameFields& f) {
        if (TBasePlayer* owner = OwnerById(f.OwnerId)) owner->SetPetName(f.Slot, f.Name);
      }));
  RegisterPetsAndVehiclesHandler(
      connect, 21, Decoded<TWordField>([](const TMessageContext&, const TWordField& f) {
        // Id 0 is turned away before the search, as it could otherwise match a slot whose pet has
        // id 0.
        if (!g_Player || f.Value == 0) return;
        for (int slot = 1; slot <= kPetSlots; ++slot) {
          const TFollowNpc* pet = g_Player->Pet(slot);
          if (pet && pet->Id == f.Value) {
            Call(PetMessageNeighbours.AddChatLine, pet->Name + "的裝備已經收回到家中倉庫"_b5);
            return;
          }
        }
      }));
  RegisterPetsAndVehiclesHandler(
      connect, 24, Decoded<TWordField>([](const TMessageContext&, const TWordField& f) {
        // The value is a word of minutes, so at most 65,535: 45 days, 12 hours and 15 minutes.
        const std::string text = MercenaryTimeText(f.Value);
        // MercenaryTime is kept as a yes or no, not as the number of minutes.
        if (g_Player) g_Player->MercenaryTime = text.empty() ? 0 : 1;
        if (!text.empty()) Notice("傭兵有效時間: "_b5 + text);
      }));
  RegisterPetsAndVehiclesHandler(
      connect, 25, Decoded<TPetLookFields>([](const TMessageContext&, const TPetLookFields& f) {
        TPlayers* owner = SceneOwner(f.OwnerId);
        if (!owner) return;
        // The message names the pet by its NPC id, not by slot, so the slots are searched; the
        // first present match takes the new look and the search ends.
        for (int slot = 1; slot <= kPetSlots; ++slot) {
          TFollowNpc* pet = owner->Pet(slot);
          if (pet && pet->Present != 0 && pet->Id == f.NpcId) {
            pet->LoadNpcLook(f.NewNpcId);
            return;
          }
        }
      }));
  RegisterPetsAndVehiclesHandler(
      connect, 26, Decoded<TOwnerLevel>([](const TMessageContext&, const TOwnerLevel& f) {
        TBasePlayer* owner = OwnerById(f.OwnerId);
        if (TFollowNpc* pet = owner ? CurrentPetOf(*owner) : nullptr) pet->SetVIPLight(f.Level);
      }));
  RegisterPetsAndVehiclesHandler(
      connect, 27, Decoded<TOwnerSlotValue>([](const TMessageContext&, const TOwnerSlotValue& f) {
        RevPetEquipLight(f);
      }));
  RegisterPetsAndVehiclesHandler(
      connect, 28, Decoded<TOwnerSlotValue>([](const TMessageContext&, const TOwnerSlotValue& f) {
        RevPetCageState(f);
      }));
}

void InstallPetItemNotices(TFConnect& connect) {
  constexpr uint8_t kPetItems = 83;
  // Makes a handler that owns its text and ignores the message body.
  const auto notice = [](std::string text) {
    return [text = std::move(text)](const TMessageContext&, TMessageView&) {
      Notice(text, kItemNoticeMs);
    };
  };
  connect.RegisterHandler(kPetItems, 1, notice("身上寵物欄位不足，無法開啟寵物蛋"_b5));
  connect.RegisterHandler(kPetItems, 2, notice("身上已有相同的寵物"_b5));
  connect.RegisterHandler(kPetItems, 3, notice("帳棚已有相同寵物"_b5));
  connect.RegisterHandler(kPetItems, 4, notice("寵物寄存員已有相同寵物"_b5));
  connect.RegisterHandler(kPetItems, 5, notice("身上寵物欄位不足，無法使用寵物兌換卷"_b5));
  connect.RegisterHandler(kPetItems, 6,
                          Decoded<TWordField>([](const TMessageContext&, const TWordField& f) {
                            // The item is built only to get its name from its id; it isn't put
                            // anywhere.
                            TEquip item;
                            item.ItemId = f.Value;
                            MidNotice("得到1個 "_b5 + item.GetName(), kItemNoticeMs);
                          }));
}

void InstallFNpcManage() {
  // The maker and the release function share this holder, so the object made by one is the object
  // freed by the other.
  auto owned = std::make_shared<std::unique_ptr<TFNpcManage>>();
  SetLoaderMaker("TFNpcManage", TLoaderMaker{[owned](const TLoaderSlot&) -> TSe_Owned<> {
                                               *owned = std::make_unique<TFNpcManage>();
                                               FNpcManage = owned->get();
                                               // The loader gets null because the manager is owned
                                               // by the shared holder, not by the loader's slot.
                                               return nullptr;
                                             },
                                             [owned] {
                                               // The global is cleared before the object goes, so
                                               // it doesn't point at a destroyed manager.
                                               FNpcManage = nullptr;
                                               owned->reset();
                                             }});
}
