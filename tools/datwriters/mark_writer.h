#pragma once
// The writer of the task table Data\Mark.Dat and the sample folder's tasks.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datwriters {

struct TMarkRecord {
  std::string Name;  // Big5, at most 254 bytes
  uint16_t Id = 0;
  uint16_t MarkNo = 0;
  std::string Text;  // Big5, at most 254 bytes: a progress record's step texts
  bool Hidden = false;
};

// A record as the table holds it once read.
std::string MarkRecordBytes(const TMarkRecord& record);
std::string MakeMarkDat(const std::vector<TMarkRecord>& records,
                        std::optional<uint32_t> version = std::nullopt);

// The sample folder's tasks: the demo task (its progress record kSampleTaskId - 1 and the
// task record with mark kSampleTaskMark), a task the demo player has running from the start
// (kSampleRunningTaskId, its progress record one below, at step kSampleRunningStep), a
// hidden and an already passed task, and the single-player match-making record.
inline constexpr uint16_t kSampleTaskId = 10002;
inline constexpr uint16_t kSampleTaskMark = 21;
inline constexpr uint16_t kSamplePassedMark = 22;
inline constexpr uint16_t kSampleRunningTaskId = 10008;
inline constexpr uint16_t kSampleRunningTaskMark = 24;
inline constexpr uint8_t kSampleRunningStep = 1;
// The task record whose name and text the sample instance mission shows.
inline constexpr uint16_t kSampleMissionTaskId = 10010;
std::vector<TMarkRecord> SampleMarks();

}  // namespace datwriters
