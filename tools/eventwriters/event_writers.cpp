/*
 * Turns a scene model into one flat byte string, and packs byte strings into an archive with a
 * directory. PutTable drives the writers of the single parts: it writes a table's count, then for
 * each filled slot the part's id and its fields. The scene file carries no section tags or sizes,
 * so the order of the calls and the counts are what a reader has to find its way by. The Add
 * helpers prepare the model beforehand; in a scene built with them alone, a table's Count is also
 * its last used slot.
 */
#include "eventwriters/event_writers.h"

#include <algorithm>

#include "support/ByteStream.h"

namespace eventwriters {
namespace {

// Entry `k` of a list, or a zero entry past its array.
template <typename T, size_t N>
T EntryOf(const std::array<T, N>& list, int k) {
  // The callers' lists start at index 1, so slot 0 is passed over. An index past the end yields
  // T{}, which keeps the number of entries written equal to the count in front of them.
  return k >= 0 && static_cast<size_t>(k) < N ? list[static_cast<size_t>(k)] : T{};
}

// A fixed field of 20 bytes with no length in front: longer text is cut and shorter text filled
// with zeros, so the fields behind it keep their places.
void PutLabel(TByteWriter& w, const std::string& label) {
  std::string bytes = label.substr(0, 20);
  bytes.resize(20, '\0');
  w.PutBytes(bytes);
}

// The common start of NPCs, doors, mines, goods and battles, written right after the id from
// PutTable. It takes 32 bytes when both lists are empty and one more for each list entry.
void PutHead(TByteWriter& w, const TEveVender& part) {
  PutLabel(w, part.Name);
  w.PutU8(part.Flags);
  w.PutI32(part.X);
  w.PutI32(part.Y);
  w.PutU8(part.LinkedCount);
  for (int k = 1; k <= part.LinkedCount; ++k) w.PutU8(EntryOf(part.LinkedEvents, k));
  w.PutU8(part.SecondCount);
  for (int k = 1; k <= part.SecondCount; ++k) w.PutU8(EntryOf(part.SecondList, k));
  w.PutU8(part.SignNumber);
}

// The record's own id is already written when this runs; NpcId is a separate field. A point takes
// 12 bytes, and the points and nodes shift everything behind them.
void PutNpc(TByteWriter& w, const TRe_Npc& npc) {
  PutHead(w, npc);
  w.PutI32(npc.NpcId);
  w.PutU8(npc.Facing);
  w.PutU8(npc.MoveCode);
  w.PutU8(npc.MotionCode);
  w.PutU8(npc.PointCount);
  for (int k = 1; k <= npc.PointCount; ++k) {
    const TRe_NpcPoint point = EntryOf(npc.Points, k);
    w.PutI32(point.X);
    w.PutI32(point.Y);
    w.PutI32(point.Value);
  }
  w.PutU8(npc.Speed);
  w.PutU8(npc.SpareByte);
  w.PutI32(npc.ClickHalfWidth);
  w.PutI32(npc.ClickHalfHeight);
  w.PutU16(npc.SpareWord);
  w.PutU8(npc.Options);
  w.PutU8(npc.NodeCount);
  for (int k = 1; k <= npc.NodeCount; ++k) {
    // The view below points into this local copy, so the bytes must be written within the same
    // pass. node.size() serves as the byte count, which holds only for one-byte elements.
    const auto node = EntryOf(npc.Nodes, k);
    w.PutBytes(std::string_view(reinterpret_cast<const char*>(node.data()), node.size()));
  }
  w.PutU16(npc.Value1);
  w.PutU16(npc.Value2);
  w.PutI32(npc.TailValue);
}

void PutDoor(TByteWriter& w, const TRE_Door& door) {
  PutHead(w, door);
  w.PutI32(door.Column2);
  w.PutI32(door.Row2);
  w.PutU8(door.LightCode);
  w.PutI32(door.LightX);
  w.PutI32(door.LightY);
}

void PutMine(TByteWriter& w, const TRE_Mine& mine) {
  PutHead(w, mine);
  w.PutI32(mine.Column2);
  w.PutI32(mine.Row2);
  w.PutU8(mine.Spare1);
  w.PutU8(mine.Spare2);
}

void PutGoods(TByteWriter& w, const TRE_Goods& goods) {
  PutHead(w, goods);
  w.PutI32(goods.Field1);
  w.PutU16(goods.Field2);
  w.PutU8(goods.Field3);
  w.PutI32(goods.Field4);
}

// The 22 bytes of a condition and of a result, laid out as the reader takes them.
void PutCondition(TByteWriter& w, const TCdnData& c) {
  // Starting from zeros settles the gaps: bytes 9 to 11, 17, 20 and 21 belong to no field here.
  // The result count is not among the 22 bytes; PutEvent writes it behind them.
  std::string bytes(kStoredConditionSize, '\0');
  TByteWriter at(bytes);
  at.PutU8At(0, c.Group);
  at.PutU8At(1, c.Category);
  at.PutU16At(2, c.SubType);
  at.PutU16At(4, c.Detail);
  at.PutU16At(6, c.Value);
  at.PutU8At(8, c.Operator);
  at.PutU32At(12, c.Operand);
  at.PutU8At(16, c.NewGroup);
  at.PutU16At(18, c.Extra);
  w.PutBytes(bytes);
}

void PutResult(TByteWriter& w, const TResultData& r) {
  // Byte 13 and bytes 16 to 21 stay zero.
  std::string bytes(kStoredResultSize, '\0');
  TByteWriter at(bytes);
  at.PutU8At(0, r.Order);
  at.PutU8At(1, r.Category);
  at.PutU16At(2, r.SubType);
  at.PutU16At(4, r.Detail);
  at.PutU16At(6, r.Value);
  at.PutI32At(8, r.Amount);
  at.PutU8At(12, r.Flag);
  at.PutU16At(14, r.Extra);
  w.PutBytes(bytes);
}

// Results sit directly behind their condition. An event with one condition and two results takes 1
// + 20 + 1 + 22 + 1 + 44 = 89 bytes after its id.
void PutEvent(TByteWriter& w, const TEveData& event) {
  w.PutU8(event.Flags);
  PutLabel(w, event.Label);
  w.PutU8(event.ConditionCount);
  for (int i = 1; i <= event.ConditionCount; ++i) {
    const TCdnData c = EntryOf(event.Conditions, i);
    PutCondition(w, c);
    w.PutU8(c.ResultCount);
    for (int j = 1; j <= c.ResultCount; ++j) PutResult(w, EntryOf(c.Results, j));
  }
}

void PutGroup(TByteWriter& w, const TGroup& group) {
  PutLabel(w, group.Label);
  w.PutU8(group.First);
  w.PutU16(group.Word);
  w.PutU8(group.Byte2);
  w.PutU8(group.Byte3);
  w.PutU16(group.ItemCount);
  for (int k = 1; k <= group.ItemCount; ++k) {
    const TGroupItem item = EntryOf(group.Items, k);
    w.PutU16(item.ItemId);
    w.PutU8(item.Value);
  }
}

// With no list and no common head, this part has a fixed size of 33 bytes after its id.
void PutConvey(TByteWriter& w, const TConvey& convey) {
  PutLabel(w, convey.Label);
  w.PutU16(convey.Word1);
  w.PutI32(convey.X);
  w.PutI32(convey.Y);
  w.PutU8(convey.Facing);
  w.PutU16(convey.Word2);
}

void PutInteract(TByteWriter& w, const TInteract& interact) {
  PutLabel(w, interact.Label);
  w.PutU8(interact.MenuKind);
  w.PutU16(interact.Value);
  w.PutU8(interact.EntryCount);
  for (int k = 1; k <= interact.EntryCount; ++k) {
    const TInteractEntry entry = EntryOf(interact.Entries, k);
    w.PutU8(entry.Spare);
    w.PutU16(entry.Value);
    w.PutU8(entry.Option);
    w.PutU8(entry.Type);
  }
}

// The array size is deduced, so the two sides of a battle may have arrays of different lengths.
template <size_t N>
void PutMembers(TByteWriter& w, uint8_t count, const std::array<TBattleMember, N>& members) {
  w.PutU8(count);
  for (int k = 1; k <= count; ++k) {
    const TBattleMember member = EntryOf(members, k);
    w.PutU16(member.Id);
    w.PutU8(member.Value);
  }
}

void PutBattle(TByteWriter& w, const TBattle& battle) {
  PutHead(w, battle);
  w.PutU8(battle.MusicCode);
  w.PutU16(battle.Spare);
  w.PutU8(battle.ValueByte);
  PutMembers(w, battle.LeftCount, battle.Left);
  PutMembers(w, battle.RightCount, battle.Right);
  w.PutU8(battle.Closing);
}

template <typename T, typename Put>
void PutTable(TByteWriter& w, const TPartTable<T>& table, Put put) {
  // The stored Count goes out, not the number of parts found below, so the two agree only while
  // Count equals the number of filled slots. Slots 1 and 3 filled with Count 2 make a consistent
  // section.
  w.PutU16(table.Count);
  for (int id = 1; id < table.Capacity(); ++id) {
    const T* part = table.At(id);
    if (!part) continue;
    // Events call their id EventId and the other parts Id, a choice made at compile time. The id
    // comes from the part itself, not from the slot it lies in.
    if constexpr (requires { part->EventId; }) {
      w.PutU16(part->EventId);
    } else {
      w.PutU16(part->Id);
    }
    put(w, *part);
  }
}

}  // namespace

TRE_Scene NewScene() {
  TRE_Scene scene;
  scene.Version = kSceneFileVersion;
  return scene;
}

// The raised Count is both the new slot and the new id, so the table must be filled from 1 without
// gaps. The defaults go in before the arguments so that they cannot overwrite them.
TRe_Npc& AddNpc(TRE_Scene& scene, uint16_t npcId, uint8_t moveCode, int32_t x, int32_t y) {
  const int id = ++scene.Npcs.Count;
  TRe_Npc& npc = scene.Npcs.Make(id);
  SetNpcDefaults(npc);
  npc.Id = static_cast<uint16_t>(id);
  npc.NpcId = npcId;
  npc.MoveCode = moveCode;
  npc.X = x;
  npc.Y = y;
  return npc;
}

// The common X and Y hold the door's first corner in cells, whereas an NPC's hold a world point.
TRE_Door& AddDoor(TRE_Scene& scene, int32_t column, int32_t row, int32_t column2, int32_t row2,
                  uint8_t lightCode) {
  const int id = ++scene.Doors.Count;
  TRE_Door& door = scene.Doors.Make(id);
  door.Id = static_cast<uint16_t>(id);
  door.Flags = 5;
  door.X = column;
  door.Y = row;
  door.Column2 = column2;
  door.Row2 = row2;
  door.LightCode = lightCode;
  return door;
}

TEveData& AddEvent(TRE_Scene& scene, uint8_t flags) {
  const int id = ++scene.Events.Count;
  TEveData& event = scene.Events.Make(id);
  event.EventId = static_cast<uint16_t>(id);
  event.Flags = flags;
  return event;
}

std::string MakeSceneFile(const TRE_Scene& scene) {
  std::string out;
  TByteWriter w(out);
  w.PutU16(scene.FirstWord);
  w.PutU16(scene.Version);
  PutTable(w, scene.Npcs, PutNpc);
  PutTable(w, scene.Doors, PutDoor);
  PutTable(w, scene.Mines, PutMine);
  PutTable(w, scene.Goods, PutGoods);
  PutTable(w, scene.Events, PutEvent);
  PutTable(w, scene.Groups, PutGroup);
  PutTable(w, scene.Conveys, PutConvey);
  PutTable(w, scene.Interacts, PutInteract);
  PutTable(w, scene.Battles, PutBattle);
  // The lead tables share their writers with the ordinary events and groups; only their place at
  // the end tells them apart.
  PutTable(w, scene.LeadEvents, PutEvent);
  PutTable(w, scene.LeadGroups, PutGroup);
  return out;
}

std::string MakeEveArchive(const std::vector<TEveMember>& members,
                           const std::vector<TEveExtra>& extras) {
  constexpr size_t kHeader = 12, kEntry = 10;
  std::string out;
  TByteWriter w(out);
  w.PutZeros(8);
  w.PutU16(static_cast<uint16_t>(members.size()));
  w.PutZeros(2);
  // With two members of 5 and 7 bytes the data starts at 12 + 20 = 32, the second member at 37 and
  // the secondary table at 44.
  size_t offset = kHeader + kEntry * members.size();
  for (const TEveMember& member : members) {
    w.PutU16(member.Number);
    w.PutZeros(2);
    w.PutU32(member.Offset.value_or(static_cast<uint32_t>(offset)));
    // The length field has 16 bits, so a member must stay below 65536 bytes for its true length to
    // be stated.
    w.PutU16(member.Length.value_or(static_cast<uint16_t>(member.Bytes.size())));
    // Advances by the real size even when the entry was given another offset or length, so the
    // entries after it still point at their own bytes.
    offset += member.Bytes.size();
  }
  for (const TEveMember& member : members) w.PutBytes(member.Bytes);
  w.PutU16(static_cast<uint16_t>(extras.size()));
  for (const TEveExtra& extra : extras) {
    w.PutU16(extra.Key);
    w.PutU8(extra.SubKey);
    w.PutShortString(extra.Name, 20);
  }
  return out;
}

}  // namespace eventwriters
