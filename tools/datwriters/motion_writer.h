#pragma once
// The skill motion table (Data\SkillData.MBTM) from motion records: each record's fields in
// file order, the records one after another, then the index and the count. Besides the
// sound file, the damaged variants the reader must survive (a record cut short, an index
// entry past the end, counts beyond the playback's room) and the sample folder's motions.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fight/CH_MotionSkill.h"

namespace datwriters {

// A record's bytes as the file holds them. Counts are written as the record gives them and
// the elements 1..count of each list after them (missing elements as zeros), so a count past
// the playback's room can be written too.
std::string MotionRecordBytes(const CH_TMotionInfo_RunTime& record);

// One index entry and its record's bytes; `Offset` and `Size`, when set, replace the true
// ones in the index (a damaged entry).
struct TMbtmEntry {
  uint16_t Id = 0;
  std::string Bytes;
  int64_t Offset = -1;
  int64_t Size = -1;
};

// The whole file from entries in index order.
std::string MakeSkillDataMbtm(const std::vector<TMbtmEntry>& entries);
// The whole file from records, each indexed by its own MotionId.
std::string MakeSkillDataMbtm(const std::vector<CH_TMotionInfo_RunTime>& records);

// A record with its counted lists sized from the counts (element 0 unused).
CH_TMotionInfo_RunTime SizedMotion(CH_TMotionInfo_RunTime record);

// The sample folder's motion records: the plain attack 10001 and its hit motion 60001, the
// guard hits 60021 and 60031, the leave cast 60041, the special motions 60011 and 65090, the
// dash 11075, the arc-flight 12052 and the heal 10002.
std::vector<CH_TMotionInfo_RunTime> SampleMotions();
// Writes Data/SkillData.MBTM of the sample motions below `folder`.
bool WriteSampleMotions(const std::filesystem::path& folder);

}  // namespace datwriters
