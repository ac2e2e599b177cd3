/*
 * Task records are filled by fixed offset and then passed to MakeDatFile for the header and
 * scrambling. SampleMarks supplies a set that includes progress records, whose numbered step texts
 * sit one id below their task.
 */
#include "datwriters/mark_writer.h"

#include "datwriters/dat_writers.h"
#include "support/ByteStream.h"
#include "support/big5_literal.h"

namespace datwriters {
namespace {

// A length byte and up to 254 bytes of text overwrite existing bytes, so the record keeps its
// size. The longest name ends at 254, before Id at 256, and the longest text ends at 515, before
// Hidden at 517.
void PutText(std::string& bytes, size_t offset, const std::string& text) {
  const std::string cut = text.substr(0, 254);
  bytes[offset] = static_cast<char>(cut.size());
  bytes.replace(offset + 1, cut.size(), cut);
}

}  // namespace

std::string MarkRecordBytes(const TMarkRecord& record) {
  std::string bytes(kMarkDat.RecordSize, '\0');
  TByteWriter w(bytes);
  PutText(bytes, 0, record.Name);
  w.PutU16At(256, record.Id);
  w.PutU16At(258, record.MarkNo);
  PutText(bytes, 261, record.Text);
  w.PutU8At(517, record.Hidden ? 1 : 0);
  return bytes;
}

std::string MakeMarkDat(const std::vector<TMarkRecord>& records, std::optional<uint32_t> version) {
  std::vector<std::string> bytes;
  for (const TMarkRecord& record : records) bytes.push_back(MarkRecordBytes(record));
  return MakeDatFile(kMarkDat, bytes, version);
}

std::vector<TMarkRecord> SampleMarks() {
  return {
      {"村長的請託進度"_b5, kSampleTaskId - 1, 0,
       "#00去找村長問問看。#01把信送到村口。#99村長很高興。"_b5, false},
      {"村長的請託"_b5, kSampleTaskId, kSampleTaskMark, "", false},
      {"採藥的練習進度"_b5, kSampleRunningTaskId - 1, 0,
       "#00到草地採三株藥草。#01再採兩株藥草。#99藥草採齊了。"_b5, false},
      {"採藥的練習"_b5, kSampleRunningTaskId, kSampleRunningTaskMark, "", false},
      {"初到克蘭村"_b5, 10004, kSamplePassedMark, "", false},
      {"隱藏的紀錄"_b5, 10006, 23, "", true},
      {"單P自動配對"_b5, 50013, 40, "", false},
  };
}

}  // namespace datwriters
