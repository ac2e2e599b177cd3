/*
 * Builds the bytes of five server pet messages from plain specs. Each function starts a writer
 * with the two-byte head, appends fields in wire order and returns the result of Take. Nothing is
 * kept between calls, so the callers track slots and inn places themselves. The list messages
 * carry no record count, so an empty vector adds no records after the head.
 */
#include "peer/PetMessageWriters.h"

#include "net/DZ_BasicConnect.h"

namespace peer {

namespace {

constexpr int kSkills = 3;
constexpr int kEquipEntries = 6;
constexpr size_t kEquipFieldBytes = 19;

std::string PetMessageWritersHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

}  // namespace

std::string PetListMessage(const std::vector<TPetSpec>& pets) {
  TMessageWriter m(PetMessageWritersHead(15, 8));
  for (const TPetSpec& p : pets) {
    m.Byte(p.Slot).Word(p.NpcId).Long(0).Byte(p.Level).Long(p.HP).Word(p.SP);
    for (int k = 0; k < 5; ++k) m.Word(10);
    m.Byte(0).Byte(p.Friendliness).Byte(p.PetFlag).Word(0).String(p.Name);
    for (int k = 0; k < kSkills; ++k) m.Byte(1).Long(0);
    // An entry is a 2-byte word plus 19 zero bytes, so six take 126 bytes, the 6 * 21 that
    // CubStall also writes.
    for (int k = 0; k < kEquipEntries; ++k) m.Word(0).Bytes(std::string(kEquipFieldBytes, '\0'));
    m.Byte(0).Byte(0).Byte(0).Byte(0).Byte(1).Byte(0).Byte(0).Word(0);
  }
  return m.Take();
}

std::string OwnNewPetMessage(int32_t ownerId, const TPetSpec& p) {
  TMessageWriter m(PetMessageWritersHead(15, 1));
  // The NPC id is a Long here but a Word in 15/8. Slot, Name, HP and SP of the spec are not sent;
  // TakeBack reports the slot separately in 31/5.
  m.Long(ownerId).Long(p.NpcId).Byte(p.PetFlag);
  for (int k = 0; k < 5; ++k) m.Word(10);
  m.Byte(p.Level).Long(0);
  for (int k = 0; k < kSkills; ++k) m.Byte(1).Long(0);
  m.Byte(p.Friendliness).Word(0).Byte(0).Byte(0).Byte(0).Byte(1).Byte(0).Byte(0).Word(0);
  return m.Take();
}

std::string PetLeaveMessage(int32_t ownerId, uint8_t slot) {
  return TMessageWriter(PetMessageWritersHead(15, 2)).Long(ownerId).Byte(slot).Take();
}

std::string ShownPetsMessage(const std::vector<TShownPetSpec>& pets) {
  TMessageWriter m(PetMessageWritersHead(15, 4));
  for (const TShownPetSpec& p : pets) {
    m.Long(p.OwnerId).Long(p.NpcId).Byte(p.Ridden ? 1 : 0).Byte(1).String(p.Name);
    m.Word(0).Word(0).Byte(0).Byte(0).Word(0);
  }
  return m.Take();
}

std::string InnListMessage(const std::vector<TPetSpec>& places) {
  TMessageWriter m(PetMessageWritersHead(31, 6));
  for (const TPetSpec& p : places) {
    m.Byte(p.Slot).Word(p.NpcId).Long(0).Byte(p.Level).Long(p.HP).Word(p.SP);
    for (int k = 0; k < 5; ++k) m.Word(10);
    m.Byte(0).Byte(p.Friendliness).Byte(p.PetFlag).Word(0).String(p.Name, 10);
    for (int k = 0; k < kSkills; ++k) m.Byte(1).Long(0);
    // Unlike 15/8, the equipment entries here are bare words, 12 bytes in all.
    for (int k = 0; k < kEquipEntries; ++k) m.Word(0);
    m.Byte(0).Byte(0).Byte(1).Word(0);
  }
  return m.Take();
}

}  // namespace peer
