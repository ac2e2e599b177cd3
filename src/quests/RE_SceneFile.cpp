/*
 * Reads a scene file from a byte stream into the tables of a TRE_Scene. ReadSceneFile checks the
 * head and then runs ReadSceneSection for each section in file order; that picks the record
 * reader, and ReadTable calls it for each record. The sections are read with no length or tag
 * between them, so every reader must take exactly the bytes of its record or all that follows is
 * misread. A short read or a value out of range throws TSectionFailure, which ReadSceneSection
 * turns into a message naming the step and three ordinals, and into false.
 */
#include "quests/RE_SceneFile.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/message_box.h"
#include "support/ByteStream.h"
#include "support/big5_literal.h"

namespace {

// A read past the end, or a record the tables cannot hold: the section fails.
struct TSectionFailure {};

// Reads the fields of one section, keeping the step text and the three ordinals its
// failure message names.
class TSectionReader {
 public:
  // Holds the caller's stream by reference: the position moves on with each read, so the next
  // section starts where this one ended.
  TSectionReader(TByteReader& in, std::string_view step) : Step(step), in_(in) {}

  uint8_t U8() { return Checked(in_.U8()); }
  uint16_t U16() { return Checked(in_.U16()); }
  int32_t I32() { return Checked(in_.I32()); }
  std::string_view Bytes(size_t count) { return Checked(in_.Bytes(count)); }
  // The editor's labels: 20 bytes, the text up to the first zero.
  std::string Label() {
    // All 20 bytes are consumed whatever the length of the text. Without a zero among them, find
    // returns npos and substr keeps the full 20.
    const std::string_view bytes = Bytes(20);
    return std::string(bytes.substr(0, bytes.find('\0')));
  }
  // A list count of at most `most` entries.
  int Count(int most) {
    // A count above the limit fails the section rather than being cut, since the surplus entries
    // would still lie in the stream and be read as the next fields.
    const int count = U8();
    Require(count <= most);
    return count;
  }
  static void Require(bool holds) {
    if (!holds) throw TSectionFailure{};
  }

  std::string Step;
  int Record = 0;
  int Second = 0;
  int Third = 0;

 private:
  template <typename T>
  T Checked(T value) {
    // The stream is asked after the read, so a value from a short read never reaches a record. A
    // caller of Bytes can therefore index up to the count it asked for.
    if (in_.Short()) throw TSectionFailure{};
    return value;
  }

  TByteReader& in_;
};

// The slot of the next record of a section whose table holds `table`: its id must lie in
// 1..count, inside the table, and not be taken yet.
template <typename T>
T& NewRecord(TSectionReader& r, TPartTable<T>& table) {
  const uint16_t id = r.U16();
  // The order matters: At(id) is reached only once the id is known to lie inside the table. As ids
  // may not repeat and exactly Count records are read, a section that succeeds has filled each id
  // from 1 to Count once.
  TSectionReader::Require(id >= 1 && id <= table.Count && id < table.Capacity() &&
                          table.At(id) == nullptr);
  T& part = table.Make(id);
  // Event records keep their id in EventId and the others in Id; the choice is made at compile
  // time by the member the type has.
  if constexpr (requires { part.EventId; }) {
    part.EventId = id;
  } else {
    part.Id = id;
  }
  return part;
}

// The leading fields shared by NPCs, doors, mines, goods and battles; their own fields follow
// directly in the stream.
void ReadHead(TSectionReader& r, TEveVender& part) {
  part.Name = r.Label();
  part.Flags = r.U8();
  part.X = r.I32();
  part.Y = r.I32();
  part.LinkedCount = static_cast<uint8_t>(r.Count(kMaxNpcLinkedEvents));
  // Lists fill from index 1, here and in the readers below, so an array needs one place more than
  // its largest count.
  for (int i = 1; i <= part.LinkedCount; ++i) part.LinkedEvents[static_cast<size_t>(i)] = r.U8();
  part.SecondCount = static_cast<uint8_t>(r.Count(kMaxPartLists));
  for (int i = 1; i <= part.SecondCount; ++i) part.SecondList[static_cast<size_t>(i)] = r.U8();
  part.SignNumber = r.U8();
}

void ReadNpc(TSectionReader& r, TRe_Npc& npc) {
  // The reads below replace each of these defaults; they remain only in a record whose reading
  // breaks off early.
  SetNpcDefaults(npc);
  ReadHead(r, npc);
  // Stored in four bytes although the id has 16 bits; all four must be read to stay in step, and
  // only the low 16 are kept.
  npc.NpcId = static_cast<uint16_t>(r.I32());
  npc.Facing = r.U8();
  npc.MoveCode = r.U8();
  npc.MotionCode = r.U8();
  npc.PointCount = static_cast<uint8_t>(r.Count(kMaxNpcPathPoints));
  for (int i = 1; i <= npc.PointCount; ++i) {
    r.Second = i;
    TRe_NpcPoint& point = npc.Points[static_cast<size_t>(i)];
    point.X = r.I32();
    point.Y = r.I32();
    point.Value = r.I32();
  }
  // Back to 0, so that a failure in the fields after the points does not name the last point.
  r.Second = 0;
  npc.Speed = r.U8();
  npc.SpareByte = r.U8();
  npc.ClickHalfWidth = r.I32();
  npc.ClickHalfHeight = r.I32();
  npc.SpareWord = r.U16();
  npc.Options = r.U8();
  npc.NodeCount = static_cast<uint8_t>(r.Count(kMaxNpcParamNodes));
  // The step text is swapped while the nodes are read and put back after them; otherwise a failure
  // in the closing values would be reported as one of a node.
  const std::string section = r.Step;
  r.Step = "Read Npc:: ParaNode";
  for (int i = 1; i <= npc.NodeCount; ++i) {
    r.Second = i;
    const std::string_view node = r.Bytes(kNpcParamNodeSize);
    // The first byte of a node says which slot it fills, so nodes may come in any order and the
    // slots may have gaps. When two name the same slot, the later one stays.
    const auto slot = static_cast<uint8_t>(node[0]);
    TSectionReader::Require(slot >= 1 && slot <= kMaxNpcParamNodes);
    std::copy(node.begin(), node.end(), npc.Nodes[slot].begin());
  }
  r.Step = section;
  r.Second = 0;
  npc.Value1 = r.U16();
  npc.Value2 = r.U16();
  npc.TailValue = r.I32();
}

void ReadDoor(TSectionReader& r, TRE_Door& door) {
  ReadHead(r, door);
  door.Column2 = r.I32();
  door.Row2 = r.I32();
  door.LightCode = r.U8();
  door.LightX = r.I32();
  door.LightY = r.I32();
}

void ReadMine(TSectionReader& r, TRE_Mine& mine) {
  ReadHead(r, mine);
  mine.Column2 = r.I32();
  mine.Row2 = r.I32();
  mine.Spare1 = r.U8();
  mine.Spare2 = r.U8();
}

void ReadGoods(TSectionReader& r, TRE_Goods& goods) {
  ReadHead(r, goods);
  goods.Field1 = r.I32();
  goods.Field2 = r.U16();
  goods.Field3 = r.U8();
  goods.Field4 = r.I32();
}

// Puts two bytes together, low byte first: 34 12 (hex) gives 0x1234. The casts to uint8_t matter
// where char is signed, as a byte from 80 up would otherwise extend its sign over the high half.
uint16_t WordAt(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                     << 8);
}

// Low word first: 78 56 34 12 (hex) gives 0x12345678. The upper word is widened to unsigned before
// the shift, so its top bit does not land in the sign of an int.
uint32_t LongAt(std::string_view bytes, size_t at) {
  return WordAt(bytes, at) | static_cast<uint32_t>(WordAt(bytes, at + 2)) << 16;
}

void ReadCondition(TSectionReader& r, TCdnData& c) {
  const std::string_view stored = r.Bytes(kStoredConditionSize);
  // The raw bytes are kept beside the decoded fields: bytes 9 to 11 and 17 go into no field and
  // survive only here.
  std::copy(stored.begin(), stored.end(), c.Stored.begin());
  c.Group = static_cast<uint8_t>(stored[0]);
  c.Category = static_cast<uint8_t>(stored[1]);
  c.SubType = WordAt(stored, 2);
  c.Detail = WordAt(stored, 4);
  c.Value = WordAt(stored, 6);
  c.Operator = static_cast<uint8_t>(stored[8]);
  c.Operand = LongAt(stored, 12);
  c.NewGroup = static_cast<uint8_t>(stored[16]);
  c.Extra = WordAt(stored, 18);
}

void ReadResult(TSectionReader& r, TResultData& result) {
  const std::string_view stored = r.Bytes(kStoredResultSize);
  result.Order = static_cast<uint8_t>(stored[0]);
  result.Category = static_cast<uint8_t>(stored[1]);
  result.SubType = WordAt(stored, 2);
  result.Detail = WordAt(stored, 4);
  result.Value = WordAt(stored, 6);
  // Read as unsigned and then taken as signed, so FF FF FF FF (hex) becomes -1.
  result.Amount = static_cast<int32_t>(LongAt(stored, 8));
  result.Flag = static_cast<uint8_t>(stored[12]);
  result.Extra = WordAt(stored, 14);
}

// An event or a lead event; `prefix` is "Eve" or "LeadEve" in the step texts.
void ReadEvent(TSectionReader& r, TEveData& event, std::string_view prefix) {
  event.Flags = r.U8();
  event.Label = r.Label();
  event.ConditionCount = static_cast<uint8_t>(r.Count(kMaxEventConditions));
  // Saved because the loop below changes the step text for every condition and its results; it is
  // restored after the loop.
  const std::string section = r.Step;
  const std::string conditionStep = "Read " + std::string(prefix) + "->Cdn.";
  const std::string resultStep = "Read " + std::string(prefix) + "->Cdn->Result.";
  for (int i = 1; i <= event.ConditionCount; ++i) {
    r.Step = conditionStep;
    r.Second = i;
    // Clears the ordinal left by the previous condition's last result, so a failure in this
    // condition does not name a result.
    r.Third = 0;
    TCdnData& c = event.Conditions[static_cast<size_t>(i)];
    ReadCondition(r, c);
    // Still read under the condition's step text, so too large a result count is reported against
    // the condition; the step changes only for the results themselves.
    c.ResultCount = static_cast<uint8_t>(r.Count(kMaxConditionResults));
    r.Step = resultStep;
    for (int j = 1; j <= c.ResultCount; ++j) {
      r.Third = j;
      ReadResult(r, c.Results[static_cast<size_t>(j)]);
    }
  }
  r.Step = section;
  r.Second = 0;
  r.Third = 0;
}

void ReadGroup(TSectionReader& r, TGroup& group) {
  group.Label = r.Label();
  group.First = r.U8();
  group.Word = r.U16();
  group.Byte2 = r.U8();
  group.Byte3 = r.U8();
  group.ItemCount = r.U16();
  // The count has 16 bits here, so it cannot go through Count, which reads one byte; the limit is
  // checked directly and before any item is stored.
  TSectionReader::Require(group.ItemCount <= TGroup::kMaxItems);
  for (int i = 1; i <= group.ItemCount; ++i) {
    r.Second = i;
    TGroupItem& item = group.Items[static_cast<size_t>(i)];
    item.ItemId = r.U16();
    item.Value = r.U8();
  }
  r.Second = 0;
}

void ReadConvey(TSectionReader& r, TConvey& convey) {
  convey.Label = r.Label();
  convey.Word1 = r.U16();
  convey.X = r.I32();
  convey.Y = r.I32();
  convey.Facing = r.U8();
  convey.Word2 = r.U16();
}

void ReadInteract(TSectionReader& r, TInteract& interact) {
  interact.Label = r.Label();
  interact.MenuKind = r.U8();
  interact.Value = r.U16();
  interact.EntryCount = static_cast<uint8_t>(r.Count(TInteract::kMaxEntries));
  for (int i = 1; i <= interact.EntryCount; ++i) {
    r.Second = i;
    TInteractEntry& entry = interact.Entries[static_cast<size_t>(i)];
    entry.Spare = r.U8();
    entry.Value = r.U16();
    entry.Option = r.U8();
    entry.Type = r.U8();
  }
  r.Second = 0;
}

// Reads one side of a battle and returns its member count. Index 0 stays unused, so an array of N
// takes at most N - 1 members.
template <size_t N>
uint8_t ReadMembers(TSectionReader& r, std::array<TBattleMember, N>& members, const char* step) {
  const std::string section = r.Step;
  // Set before the count is read, so that an oversized count is also reported with the name of its
  // side.
  r.Step = step;
  const auto count = static_cast<uint8_t>(r.Count(static_cast<int>(N) - 1));
  for (int i = 1; i <= count; ++i) {
    r.Second = i;
    members[static_cast<size_t>(i)].Id = r.U16();
    members[static_cast<size_t>(i)].Value = r.U8();
  }
  r.Step = section;
  r.Second = 0;
  return count;
}

void ReadBattle(TSectionReader& r, TBattle& battle) {
  ReadHead(r, battle);
  battle.MusicCode = r.U8();
  battle.Spare = r.U16();
  battle.ValueByte = r.U8();
  battle.LeftCount = ReadMembers(r, battle.Left, "Read Battle.MemberAry[Left]");
  battle.RightCount = ReadMembers(r, battle.Right, "Read Battle.MemberAry[Right]");
  battle.Closing = r.U8();
}

// Reads the count and the records of one table with `read`.
template <typename T, typename Read>
void ReadTable(TSectionReader& r, TPartTable<T>& table, Read read) {
  // Must be stored before the first record, because NewRecord checks each id against it.
  table.Count = r.U16();
  for (int n = 1; n <= table.Count; ++n) {
    // The ordinal is the record's place in the section, not its id; the two differ when the ids
    // are not stored in order.
    r.Record = n;
    read(NewRecord(r, table));
  }
}

// Gives the text that failure messages show for a section. An unknown number gives an empty text,
// and ReadSectionRecords fails for the same number.
const char* SectionStep(int section) {
  switch (section) {
    case kSectionNpcs:
      return "Read Npc.";
    case kSectionDoors:
      return "Read Door.";
    case kSectionMines:
      return "Read Mine.";
    case kSectionGoods:
      return "Read Goods.";
    case kSectionEvents:
      return "Read Eve.";
    case kSectionInteracts:
      return "Read Interact.";
    case kSectionBattles:
      return "Read Battle.";
    case kSectionConveys:
      return "Read Convey.";
    case kSectionGroups:
      return "Read Group.";
    case kSectionLeadEvents:
      return "Read LeadEve.";
    case kSectionLeadGroups:
      return "Read LeadGroup.";
    default:
      return "";
  }
}

// Only the low byte is shown, so an ordinal above 255 wraps: record 300 appears as 44.
std::string LowByte(int ordinal) {
  return std::to_string(ordinal & 0xFF);
}

// Joins each section number to its table and record reader. Events and lead events share one
// reader and differ only in the prefix of their step texts, as groups and lead groups share
// theirs.
void ReadSectionRecords(TSectionReader& r, int section, TRE_Scene& scene) {
  switch (section) {
    case kSectionNpcs:
      ReadTable(r, scene.Npcs, [&](TRe_Npc& npc) { ReadNpc(r, npc); });
      break;
    case kSectionDoors:
      ReadTable(r, scene.Doors, [&](TRE_Door& door) { ReadDoor(r, door); });
      break;
    case kSectionMines:
      ReadTable(r, scene.Mines, [&](TRE_Mine& mine) { ReadMine(r, mine); });
      break;
    case kSectionGoods:
      ReadTable(r, scene.Goods, [&](TRE_Goods& goods) { ReadGoods(r, goods); });
      break;
    case kSectionEvents:
      ReadTable(r, scene.Events, [&](TEveData& event) { ReadEvent(r, event, "Eve"); });
      break;
    case kSectionInteracts:
      ReadTable(r, scene.Interacts, [&](TInteract& interact) { ReadInteract(r, interact); });
      break;
    case kSectionBattles:
      ReadTable(r, scene.Battles, [&](TBattle& battle) { ReadBattle(r, battle); });
      break;
    case kSectionConveys:
      ReadTable(r, scene.Conveys, [&](TConvey& convey) { ReadConvey(r, convey); });
      break;
    case kSectionGroups:
      ReadTable(r, scene.Groups, [&](TGroup& group) { ReadGroup(r, group); });
      break;
    case kSectionLeadEvents:
      ReadTable(r, scene.LeadEvents, [&](TEveData& event) { ReadEvent(r, event, "LeadEve"); });
      break;
    case kSectionLeadGroups:
      ReadTable(r, scene.LeadGroups, [&](TGroup& group) { ReadGroup(r, group); });
      break;
    default:
      // Ends in the same error message as a damaged section.
      throw TSectionFailure{};
  }
}

void ShowFailure(std::string_view step) {
  platform::ShowPlainMessage("讀檔失敗!!!\r"_b5 + std::string(step));
}

}  // namespace

void SetNpcDefaults(TRe_Npc& npc) {
  npc.Flags = 5;
  npc.Facing = 5;
  npc.MoveCode = 1;
  npc.Speed = 2;
  npc.MotionCode = 1;
  npc.SpareByte = 1;
  npc.SpareWord = 10;
  npc.Value2 = 255;
}

TRE_Scene::TRE_Scene() {
  // Entry 0 of these tables exists without being read, since file ids start at 1; it gets the
  // default values here.
  SetNpcDefaults(*Npcs.At(0));
  for (TEveVender* part :
       std::initializer_list<TEveVender*>{Doors.At(0), Mines.At(0), Goods.At(0), Battles.At(0)})
    part->Flags = 5;
}

// Reads one section from the current position. On failure the scene keeps the records read so far,
// with the broken one partly filled, so a caller must not use it as complete. Only TSectionFailure
// is caught; other exceptions pass through to the caller.
bool ReadSceneSection(TByteReader& in, int section, TRE_Scene& scene, bool /*recount*/) {
  TSectionReader r(in, SectionStep(section));
  try {
    ReadSectionRecords(r, section, scene);
    return true;
  } catch (const TSectionFailure&) {
    platform::ShowPlainMessage("發生錯誤!! TMainForm.ReadClsFmt()\r"_b5 + r.Step +
                               "; ErrNo1: " + LowByte(r.Record) + "; ErrNo2: " + LowByte(r.Second) +
                               "; ErrNo3: " + LowByte(r.Third));
    return false;
  }
}

bool ReadSceneFile(TByteReader& in, TRE_Scene& scene, bool recount) {
  std::string step = "Read SceneHead.";
  // The first word is stored without a check; only the version decides whether the file is read
  // on.
  scene.FirstWord = in.U16();
  scene.Version = in.U16();
  if (in.Short()) {
    ShowFailure(step);
    return false;
  }
  // The version must match exactly: a newer file is refused just like an older one, before any
  // table is touched.
  if (scene.Version != kSceneFileVersion) {
    platform::ShowPlainMessage("所要開啟的事件檔版本: "_b5 + std::to_string(scene.Version) +
                               " 與編輯器事件版本: "_b5 + std::to_string(kSceneFileVersion) +
                               "不符!!"_b5);
    ShowFailure(step);
    return false;
  }
  // The order in which the sections lie in the file, which is not that of the switches above.
  // Nothing in the stream names a section, so a changed order here would read one kind of record
  // as another.
  static constexpr int kFileOrder[] = {
      kSectionNpcs,    kSectionDoors,      kSectionMines,      kSectionGoods,
      kSectionEvents,  kSectionGroups,     kSectionConveys,    kSectionInteracts,
      kSectionBattles, kSectionLeadEvents, kSectionLeadGroups,
  };
  for (const int section : kFileOrder) {
    step = SectionStep(section);
    if (!ReadSceneSection(in, section, scene, recount)) {
      // By now ReadSceneSection has already shown its own message with the ordinals; these two add
      // the section. Reading stops here because the stream no longer stands at the start of a
      // section.
      platform::ShowPlainMessage("Fail!! When " + step);
      ShowFailure(step);
      return false;
    }
  }
  return true;
}
