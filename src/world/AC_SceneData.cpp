/*
 * Loads the scene records, adds the scenes the file does not contain and finds scenes by id.
 * ReadFile fetches the bytes and passes them to Load, which checks the version, has Decode restore
 * the records and append the created scenes, and builds the id index last so that it covers both
 * sorts. Template scenes found on the way are registered in the TDupMisTemplates list, which
 * Decode then reads back to make their copies. The list's pointer is taken when the TFSceneData is
 * constructed, so the list has to exist by then or be assigned to Templates before loading.
 */
#include "world/AC_SceneData.h"

#include <string>

#include "platform/message_box.h"
#include "support/ByteStream.h"
#include "support/DatFormat.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_literal.h"
#include "world/GameFunctions.h"

TDupMisTemplates* DupMisTemplates = nullptr;
TFSceneData* FSceneData = nullptr;

namespace {

constexpr const TDatFormat& kSceneDataFormat = kSceneDat;

// Field offsets of a record.
constexpr size_t kSceneDataId = 0;
// These offsets serve the single-field getters, the adjustments in Decode and the copying in
// AppendCopy, and must match the order DecodeSceneRecord reads in. The texts have a length byte in
// front: the name fills 2 to 22, the music name 25 to 32.
constexpr size_t kName = 2;
constexpr size_t kSceneDataKind = 23;
constexpr size_t kMusic = 25;
constexpr size_t kFlags = 33;
constexpr size_t kEffect = 35;
constexpr size_t kFirstList = 36;
constexpr size_t kSecondList = 58;
constexpr size_t kTemplateFlag = 96;
constexpr size_t kMissionByte = 97;
constexpr size_t kMissionValues = 101;

constexpr uint8_t kFreeForAllFlags = 32;
constexpr uint16_t kNoTemplateScene = 30005;

constexpr auto kMissingText = "失敗!! 檔案不存在"_b5;
constexpr auto kErrorText = "發生錯誤!! TFSceneData.ReadFile()"_b5;

void ShowError(std::string_view cause) {
  // The box names only the step; the cause goes to the error log.
  WriteErrorLog(std::string("TFSceneData.ReadFile: ") + std::string(cause));
  platform::ShowPlainMessage(kErrorText);
}

}  // namespace

// Walks the record in file order; each Skip stands for bytes without a field, so removing one
// would shift the fields behind it. The two lists of 11 words take 36 to 57 and 58 to 79, and
// after two skipped bytes the battle layers begin at 82.
TSceneRecord DecodeSceneRecord(std::string_view record) {
  TSceneRecord r;
  TByteReader in(record);
  r.Id = in.U16();
  r.Name = std::string(in.ShortString(20));
  r.Kind = in.U8();
  in.Skip(1);
  r.MusicName = std::string(in.ShortString(7));
  r.Flags = in.U8();
  in.Skip(1);
  r.EffectKind = in.U8();
  for (uint16_t& v : r.FirstList) v = in.U16();
  for (uint16_t& v : r.SecondList) v = in.U16();
  in.Skip(2);
  for (uint16_t& v : r.BattleLayers) v = in.U16();
  r.FightGroundValue = in.U16();
  r.MiniGameValue = in.U16();
  in.Skip(2);
  r.HouseGroupValue = in.U16();
  r.TemplateFlag = in.U8();
  r.MissionByte = in.U8();
  in.Skip(3);
  for (uint16_t& v : r.MissionValues) v = in.U16();
  return r;
}

// A template that is turned away gets no copies either, as Decode counts the list and not the
// flagged records.
void TDupMisTemplates::AddTemplate(uint16_t sceneId, uint16_t recordIndex) {
  if (TemplateCount() < kMaxTemplates) templates_.push_back({sceneId, recordIndex});
}

uint16_t TDupMisTemplates::TemplateScene(int n) const {
  return n >= 1 && n <= TemplateCount() ? templates_[n - 1].SceneId : 0;
}

uint16_t TDupMisTemplates::TemplateRecord(int n) const {
  return n >= 1 && n <= TemplateCount() ? templates_[n - 1].RecordIndex : 0;
}

TFSceneData::TFSceneData() : records_(kSceneDataFormat), index_(65536, 0) {}

void TFSceneData::Clear() {
  records_.Clear();
  ClearRecordIndex(index_);
}

// A missing or unreadable file leaves the present table as it is; one with too many records
// empties it.
bool TFSceneData::ReadFile(std::string_view path) {
  std::string bytes;
  switch (ReadDatFile(kSceneDataFormat, path, bytes)) {
    case TDatRead::kMissing:
      platform::ShowPlainMessage(kMissingText);
      return false;
    case TDatRead::kTooLarge:
      Clear();
      ShowError(kTooManyRecords);
      return false;
    case TDatRead::kFailed:
      ShowError(kReadFailed);
      return false;
    case TDatRead::kRead:
      break;
  }
  return Load(bytes);
}

bool TFSceneData::Load(std::string_view bytes) {
  Clear();
  if (!records_.Assign(bytes)) {
    ShowError(kTooManyRecords);
    return false;
  }
  // Checked before Decode, since the offsets and the restoring hold only for this format's
  // version.
  if (records_.Version() != kSceneDataFormat.Version) {
    ShowError(DatVersionText("SceneData.dat"));
    return false;
  }
  if (std::string error; !Decode(error)) {
    ShowError(error);
    return false;
  }

  records_.ClearVersion();
  ClearRecordIndex(index_);
  // Has to follow Decode: only then are the ids readable and the created scenes counted in
  // Count(). A refused id stops the indexing there, with the scenes before it still found.
  for (int n = 1; n <= Count(); ++n) {
    if (!EnterDatIndex(index_, RecordU16(RecordBytes(n), kSceneDataId), static_cast<uint16_t>(n),
                       "SceneData.Dat", "Id", n))
      return false;
  }
  return true;
}

// Runs in two stages: the loop over the file's own records finishes before anything is appended,
// so created copies are neither restored nor registered as templates, though mission copies carry
// the template flag.
bool TFSceneData::Decode(std::string& error) {
  int houseTemplate = 0;
  for (int n = 1; n <= Count(); ++n) {
    records_.Restore(n);
    const uint16_t id = RecordU16(RecordBytes(n), kSceneDataId);
    // Replaces the whole flag byte, so none of the named refusals (1, 2, 4, 16, 64) remains set
    // for this scene.
    if (id == kFreeForAllScene) records_.PutU8(n, kFlags, kFreeForAllFlags);
    // Must come before the flag is tested below, or the scene would be registered and copied.
    if (id == kNoTemplateScene) records_.PutU8(n, kTemplateFlag, 0);
    if (id == kHouseTemplateScene) houseTemplate = n;
    if (RecordU8(RecordBytes(n), kTemplateFlag) != 0 && Templates)
      Templates->AddTemplate(id, static_cast<uint16_t>(n));
  }
  // 0 can stand for "not found" because record 0 is the header. Without this scene there is
  // nothing to make the houses from.
  if (houseTemplate == 0) {
    error = "沒有10000這個住宅代表場景, 請立刻修正"_b5;
    return false;
  }

  const int templates = Templates ? Templates->TemplateCount() : 0;
  // Tested before the first append, so the table never ends up with part of the copies. With all
  // 35 templates, 35 * 10 + 1,800 = 2,150 records are added, and the file's own count must stay
  // below Room less 2,150.
  if (Count() + templates * kCopiesPerTemplate + kHouseCount >= kSceneDataFormat.Room) {
    // The created scenes would not fit: nothing of the file is kept.
    Clear();
    if (Templates) Templates->ClearTemplates();
    error = std::string(kTooManyRecords);
    return false;
  }
  // Ids run on from one template to the next in registration order: the first gets 61501 to 61510,
  // the second 61511 to 61520. Even 35 templates end at 61850, short of the house scenes at 63501.
  uint16_t copyId = kFirstCopyScene;
  for (int t = 1; t <= templates; ++t) {
    for (int i = 0; i < kCopiesPerTemplate; ++i)
      AppendCopy(copyId++, Templates->TemplateRecord(t), true);
  }
  // The last house is 63501 + 1799 = 65300, still within a 16-bit id.
  for (int i = 0; i < kHouseCount; ++i)
    AppendCopy(static_cast<uint16_t>(kFirstHouseScene + i), houseTemplate, false);
  return true;
}

// Builds a new record from chosen fields of the source; what is not copied, such as the effect
// byte and the battle layers, stays 0. It is assembled in a string of its own, because `from` is a
// view of a table record and Append changes that table.
void TFSceneData::AppendCopy(uint16_t id, int source, bool missionFields) {
  const std::string_view from = RecordBytes(source);
  std::string record(kSceneDataFormat.RecordSize, '\0');
  const auto copy = [&](size_t offset, size_t size) {
    // A field the source does not fully contain is left 0; the test also keeps substr from
    // throwing on an offset past the end.
    if (from.size() >= offset + size) record.replace(offset, size, from.substr(offset, size));
  };
  copy(kName, 21);
  copy(kSceneDataKind, 1);
  copy(kMusic, 8);
  copy(kFlags, 1);
  if (missionFields) {
    copy(kTemplateFlag, 1);
    copy(kMissionByte, 1);
    copy(kMissionValues, 10);
  }
  // Elements 1..10 of both scene lists; element 1 then names the scene itself.
  copy(kFirstList + 2, 20);
  copy(kSecondList + 2, 20);
  TByteWriter out(record);
  // Written after the copying, which would otherwise put the source's id back into the lists. For
  // copy 61501 the words at 0, 38 and 60 all become 61501.
  out.PutU16At(kSceneDataId, id);
  out.PutU16At(kFirstList + 2, id);
  out.PutU16At(kSecondList + 2, id);
  records_.Append(record);
}

// The test for 0 keeps the header's bytes from being read as a scene's, here and in the two
// getters below.
uint8_t TFSceneData::GetSceneKind(uint16_t sceneId) const {
  const uint16_t n = IndexOfId(sceneId);
  return n == 0 ? 0 : RecordU8(RecordBytes(n), kSceneDataKind);
}

uint8_t TFSceneData::GetSceneFlags(uint16_t sceneId) const {
  const uint16_t n = IndexOfId(sceneId);
  return n == 0 ? 0 : RecordU8(RecordBytes(n), kFlags);
}

uint8_t TFSceneData::GetEffectKind(uint16_t sceneId) const {
  const uint16_t n = IndexOfId(sceneId);
  return n == 0 ? 0 : RecordU8(RecordBytes(n), kEffect);
}
