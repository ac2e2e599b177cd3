/*
 * Moves pet data between the player's pet slots and the inn places kept in g_Player->InnRecords,
 * as the server's inn messages direct. The handlers decode a place, a slot or both, call the
 * matching TINNManage method and then refresh the inn and potential windows. Methods that fill a
 * pet copy the record first and recompute the pet's stats last. Snapshot is a second table beside
 * the live one, filled by TakeSnapshot and read by TakeFromSnapshot.
 */
#include "characters/INNManage.h"

#include <memory>

#include "characters/DZ_Player.h"
#include "characters/FNpcManage.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PetWindows.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "shell/CreationTable.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "world/AC_Npc.h"

TINNManage* INNManage = nullptr;

namespace {

constexpr int kCreationEntry = 40;
constexpr uint32_t kINNManageNoticeMs = 2000;

// Folds the test for a player and the range check into one null result, so callers need to test
// only the pointer before they write.
TInnRecord* PlayerPlace(int place) {
  return g_Player && IsInnPlace(place) ? &g_Player->InnRecords[static_cast<size_t>(place)]
                                       : nullptr;
}

TFollowNpc* PlayerPet(int slot) {
  return g_Player && slot >= 1 && slot <= kPetSlots ? g_Player->Pet(slot) : nullptr;
}

void INNManageRefreshInnAndPotential() {
  RefreshShownInnWindow();
  Call(PetMessageNeighbours.RefreshPotentialWindows);
}

// 31/6, one inn place; its layout differs from the stored record's.
struct TInnEntry {
  uint8_t Place = 0;
  TInnRecord Record;
  // Reads in message order. The name in the middle has no fixed length, so the skills, items and
  // later bytes can be found only by reading everything before them.
  void Read(TMessageView& m) {
    TInnRecord& r = Record;
    Place = m.ReadByte();
    r.NpcId = m.ReadWord();
    r.Exp = m.ReadLong();
    r.Level = m.ReadByte();
    r.HP = m.ReadLong();
    r.SP = m.ReadWord();
    r.Int = m.ReadWord();
    r.Str = m.ReadWord();
    r.Con = m.ReadWord();
    r.Agi = m.ReadWord();
    r.Wis = m.ReadWord();
    r.PetByteA = m.ReadByte();
    r.Friendliness = m.ReadByte();
    r.PetFlag = m.ReadByte();
    r.Value37 = m.ReadWord();
    r.SetName(m.ReadString());
    for (TSkillEntry& skill : r.Skills) {
      skill.Level = m.ReadByte();
      skill.Exp = m.ReadLong();
    }
    for (uint16_t& item : r.Items) item = m.ReadWord();
    r.Rebirth = m.ReadByte();
    r.RebirthByte = m.ReadByte();
    r.CageState = m.ReadByte();
    r.LookNpcId = m.ReadWord();
  }
};

// 31/6: entries to the end; a cut entry stops the list, those before it stay.
void RevInitINNFNpc(const TMessageContext&, TMessageView& m) {
  // Each entry is read into a local first, so a cut one never reaches the player's table. An entry
  // with an invalid place is skipped after its bytes have been consumed, which leaves the cursor
  // at the start of the next.
  while (m.cursor() <= m.size()) {
    TInnEntry entry;
    entry.Read(m);
    if (m.IsShort()) break;
    TInnRecord* place = PlayerPlace(entry.Place);
    if (!place) continue;
    // The further figure byte is not in the list: the place keeps its own.
    entry.Record.FigureByte = place->FigureByte;
    *place = entry.Record;
  }
}

struct TTwoBytes {
  uint8_t First = 0;
  uint8_t Second = 0;
  void Read(TMessageView& m) {
    First = m.ReadByte();
    Second = m.ReadByte();
  }
};

// Wraps an action on two bytes, passed in the order they arrive; the lambda at each registration
// names which is place and which is slot. The windows are refreshed even when the action found
// nothing to do.
template <typename Apply>
TMessageHandler TwoBytes(Apply apply) {
  return Decoded<TTwoBytes>([apply](const TMessageContext&, const TTwoBytes& f) {
    if (!INNManage) return;
    apply(*INNManage, f.First, f.Second);
    INNManageRefreshInnAndPotential();
  });
}

// The message's bytes are not read; its number alone selects the text, which the returned handler
// owns.
TMessageHandler InnNotice(std::string text) {
  return [text = std::move(text)](const TMessageContext&, TMessageView&) {
    SystemNotice(text, kINNManageNoticeMs);
  };
}

}  // namespace

// Copies only: the pet stays in its slot. If the pet's id is not a known pet, the place keeps its
// old record.
void TINNManage::StorePet(int place, int slot) {
  TInnRecord* record = PlayerPlace(place);
  const TFollowNpc* pet = PlayerPet(slot);
  if (!record || !pet || !IsKnownPetNpc(pet->Id)) return;
  CopyPetToRecord(*pet, *record);
}

void TINNManage::ClearPlace(int place) {
  // Zeroes just the NPC id; the other fields keep their old values until a new record overwrites
  // them.
  if (TInnRecord* record = PlayerPlace(place)) record->NpcId = 0;
}

// The order matters: the record is copied, then a separate look, if the record has one (not 0), is
// put on, and the stats are recomputed from the restored values. The place itself is not emptied;
// ClearPlace does that.
void TINNManage::RestorePet(int place, int slot) {
  const TInnRecord* record = PlayerPlace(place);
  TFollowNpc* pet = PlayerPet(slot);
  if (!record || !pet || !IsKnownPetNpc(record->NpcId)) return;
  CopyRecordToPet(*record, *pet, true);
  if (record->LookNpcId != 0) TakeLookNpc(*pet, record->LookNpcId);
  TFNpcManage::RecomputePetStats(slot);
}

// Reads the snapshot, so the result does not depend on what the live place holds by now. Unlike
// RestorePet it passes false to CopyRecordToPet and does not apply LookNpcId.
void TINNManage::TakeFromSnapshot(int place, int slot) {
  TFollowNpc* pet = PlayerPet(slot);
  if (!IsInnPlace(place) || !pet) return;
  const TInnRecord& record = Snapshot[static_cast<size_t>(place)];
  if (!IsKnownPetNpc(record.NpcId)) return;
  CopyRecordToPet(record, *pet, false);
  TFNpcManage::RecomputePetStats(slot);
}

// Takes the slot first, the reverse of the other methods. Both sides must hold a known pet,
// otherwise neither is changed.
void TINNManage::SwapPet(int slot, int place) {
  TInnRecord* record = PlayerPlace(place);
  TFollowNpc* pet = PlayerPet(slot);
  if (!record || !pet || !IsKnownPetNpc(record->NpcId) || !IsKnownPetNpc(pet->Id)) return;
  // With A at the inn and B in the slot, the next line writes B over A's record; this copy is then
  // the only place A survives, and the pet is filled from it.
  const TInnRecord fromInn = *record;
  CopyPetToRecord(*pet, *record);
  CopyRecordToPet(fromInn, *pet, true);
  if (fromInn.LookNpcId != 0) TakeLookNpc(*pet, fromInn.LookNpcId);
  TFNpcManage::RecomputePetStats(slot);
}

// Without a player the previous snapshot stays as it was.
void TINNManage::TakeSnapshot() {
  if (g_Player) Snapshot = g_Player->InnRecords;
}

// Empties the live table only; Snapshot is untouched, so TakeFromSnapshot can still fill pets
// afterwards.
void TINNManage::ClearAll() {
  if (g_Player) g_Player->InnRecords = TInnTable{};
}

// Messages 3, 5 and 11 carry place then slot, while 15 carries slot then place. Both are plain
// bytes, so the compiler would not notice an exchange.
void InstallPetInnMessages(TFConnect& connect) {
  connect.RegisterHandler(kInnMajor, 3, TwoBytes([](TINNManage& inn, uint8_t place, uint8_t slot) {
                            inn.StorePet(place, slot);
                          }));
  connect.RegisterHandler(kInnMajor, 4,
                          Decoded<TByteField>([](const TMessageContext&, const TByteField& f) {
                            if (!INNManage) return;
                            INNManage->ClearPlace(f.Value);
                            INNManageRefreshInnAndPotential();
                          }));
  connect.RegisterHandler(kInnMajor, 5, TwoBytes([](TINNManage& inn, uint8_t place, uint8_t slot) {
                            inn.RestorePet(place, slot);
                          }));
  connect.RegisterHandler(kInnMajor, 6, RevInitINNFNpc);
  connect.RegisterHandler(kInnMajor, 7, [](const TMessageContext&, TMessageView&) {
    if (Re_InnForm) Re_InnForm->Show();
  });
  connect.RegisterHandler(kInnMajor, 8, [](const TMessageContext&, TMessageView&) {
    Call(PetMessageNeighbours.ClearKeeperMark);
    if (INNManage) INNManage->LastPetSlot = 0;
  });
  connect.RegisterHandler(kInnMajor, 11, TwoBytes([](TINNManage& inn, uint8_t place, uint8_t slot) {
                            inn.TakeFromSnapshot(place, slot);
                          }));
  connect.RegisterHandler(kInnMajor, 12, [](const TMessageContext&, TMessageView&) {
    if (INNManage) INNManage->LastPetSlot = 0;
    if (Re_InnForm) Re_InnForm->EndBusy();
  });
  connect.RegisterHandler(kInnMajor, 13, InnNotice("在寵物寄存員裡已經有一位相同的寵物"_b5));
  connect.RegisterHandler(kInnMajor, 14, InnNotice("帳篷中的床上已有相同的寵物了"_b5));
  connect.RegisterHandler(kInnMajor, 15, TwoBytes([](TINNManage& inn, uint8_t slot, uint8_t place) {
                            inn.SwapPet(slot, place);
                          }));
}

void InstallINNManage() {
  RegisterCreationInstance<TINNManage>(kCreationEntry, "INNManage", INNManage);
}

// Works out a stored pet's maxima by filling a temporary figure and running the pet recompute on
// it. The figure is local, so neither the record nor the player's pets change.
TPetMaxima RecordMaxima(const TInnRecord& record) {
  constexpr int32_t kRecordFigure = -2;  // a figure of no scene
  TFollowNpc figure(kRecordFigure, 0);
  CopyRecordToPet(record, figure, true);
  TFNpcManage::RecomputePet(figure);
  return {figure.MaxHP, figure.MaxSP};
}
