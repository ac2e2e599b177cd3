#pragma once
// The writer of the talk table Data\Talk.Dat and the sample folder's lines.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datwriters {

struct TTalkRecord {
  uint16_t Id = 0;
  std::string Text;  // Big5, at most 254 bytes
};

// A record as the table holds it once read.
std::string TalkRecordBytes(const TTalkRecord& record);
std::string MakeTalkDat(const std::vector<TTalkRecord>& records,
                        std::optional<uint32_t> version = std::nullopt);
std::vector<TTalkRecord> SampleTalks();

}  // namespace datwriters
