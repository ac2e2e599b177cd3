/*
 * Loads the table of skill motions and answers lookups by id. LoadIndex takes the count and the
 * index from the end of the file and keeps them in index_, indexStart_ and path_; ReadRecord then
 * uses these to read each record, and drops the index and the path. LoadBytes does both steps on
 * bytes already in memory. Both ways meet in Enter, which puts a parsed record into records_ and
 * its number into ids_, so a lookup goes from the id through ids_ to records_. Element 0 of
 * records_ stays blank and stands for no result.
 */
#include "fight/CH_MotionSkill.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/message_box.h"
#include "shell/CreationTable.h"
#include "support/ByteStream.h"
#include "support/DatFormat.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_literal.h"

CH_TMotionSkill* g_MotionSkill = nullptr;

namespace {

constexpr size_t kIndexEntryBytes = 10;

float F32(TByteReader& in) {
  return std::bit_cast<float>(in.U32());
}

// The low 32 bits come first in the file. The two reads are separate statements because their
// order matters: 1.0 arrives as 0 and then 0x3FF00000.
double F64(TByteReader& in) {
  const uint64_t low = in.U32();
  const uint64_t high = in.U32();
  return std::bit_cast<double>(low | high << 32);
}

TMotionPoint Point(TByteReader& in) {
  TMotionPoint p;
  p.X = in.I32();
  p.Y = in.I32();
  return p;
}

// Fields are read strictly in file order, so moving one line shifts every value after it. A path
// count of 11 or more is refused before a point is read. Running out of bytes is tested once, at
// the end, so `light` may be partly filled when the answer is false.
bool ParseLight(TByteReader& in, TMotionLight& light) {
  light.Picture = in.I32();
  light.PathCount = in.U8();
  if (light.PathCount > CH_TMotionInfo_RunTime::kMaxLightPath) return false;
  light.Path.assign(light.PathCount + 1u, {});
  for (int n = 1; n <= light.PathCount; ++n) light.Path[static_cast<size_t>(n)] = Point(in);
  light.Speed = F64(in);
  light.FrameTime = in.I32();
  light.Frames = in.U8();
  light.FirstFrame = in.U8();
  light.LastFrame = in.U8();
  light.Alpha = in.U8();
  light.Delay = in.I32();
  light.PlayMode = in.U8();
  light.PathMode = in.U8();
  light.Loops = in.U8();
  light.ArcSide = in.U8();
  light.Facing = in.U8();
  light.Arc = F32(in);
  return !in.Short();
}

}  // namespace

// Resets `r` first, so nothing of an earlier parse remains. Only hits, lights, light paths, sound
// cues and camera steps have a limit to test; the other counts are single bytes and may go up to
// 255. Bytes left over after the last field do not refuse the record.
bool ParseMotionRecord(std::string_view bytes, CH_TMotionInfo_RunTime& r) {
  using R = CH_TMotionInfo_RunTime;
  TByteReader in(bytes);
  r = R{};
  r.MotionId = in.U16();
  r.SpareByte = in.U8();
  r.ApproachMove = in.U8();
  r.ReturnMove = in.U8();
  r.SpareLong = in.U32();
  r.ApproachArc = F32(in);
  r.ReturnArc = F32(in);
  r.SpareFlag = in.U8();
  r.HitMotionId = in.U16();
  r.HitStart = in.I32();
  r.HitMode = in.U8();
  r.HitCount = in.U8();
  if (r.HitCount > R::kMaxHits) return false;
  r.Hits.assign(r.HitCount + 1u, {});
  for (int n = 1; n <= r.HitCount; ++n) {
    TMotionHit& hit = r.Hits[static_cast<size_t>(n)];
    hit.Moment = in.I32();
    hit.Share = in.U8();
  }
  r.StepCount = in.U8();
  r.Steps.assign(r.StepCount + 1u, {});
  for (int n = 1; n <= r.StepCount; ++n) {
    TMotionStep& step = r.Steps[static_cast<size_t>(n)];
    step.Pose = in.U8();
    step.Frame = in.U8();
    step.Speed = F64(in);
    step.Wait = in.I32();
  }
  r.StepPointCount = in.U8();
  // Sized by the larger count but filled by StepCount: with 3 steps and a StepPointCount of 5
  // there are 6 elements, 1 to 3 read from the file and 4 and 5 left at zero.
  r.StepPoints.assign(std::max(r.StepPointCount, r.StepCount) + 1u, {});
  for (int n = 1; n <= r.StepCount; ++n) r.StepPoints[static_cast<size_t>(n)] = Point(in);
  r.LightCount = in.U8();
  if (r.LightCount > R::kMaxLights) return false;
  r.Lights.assign(r.LightCount + 1u, {});
  for (int n = 1; n <= r.LightCount; ++n) {
    if (!ParseLight(in, r.Lights[static_cast<size_t>(n)])) return false;
  }
  // One mark more than there are lights: 3 lights give 5 elements, of which 1 to 4 are read and 0
  // stays unused.
  r.LightMark.assign(r.LightCount + 2u, 0);
  for (int n = 1; n <= r.LightCount + 1; ++n) r.LightMark[static_cast<size_t>(n)] = in.U8();
  r.SoundCueCount = in.U8();
  if (r.SoundCueCount > R::kMaxSoundCues) return false;
  r.SoundCues.assign(r.SoundCueCount + 1u, {});
  for (int n = 1; n <= r.SoundCueCount; ++n) {
    TMotionSoundCue& cue = r.SoundCues[static_cast<size_t>(n)];
    cue.Sound = in.U16();
    cue.Moment = in.I32();
    cue.Spare = in.U8();
  }
  r.CameraMode = in.U8();
  r.CameraStepCount = in.U8();
  if (r.CameraStepCount > R::kMaxCameraSteps) return false;
  r.CameraSteps.assign(r.CameraStepCount + 1u, {});
  for (int n = 1; n <= r.CameraStepCount; ++n) {
    TMotionCameraStep& step = r.CameraSteps[static_cast<size_t>(n)];
    step.Point = Point(in);
    step.Speed = F64(in);
    step.Wait = in.I32();
    step.Flag = in.U8();
  }
  r.TrackMode = in.U8();
  r.TrackPointCount = in.U8();
  r.TrackPoints.assign(r.TrackPointCount + 1u, {});
  for (int n = 1; n <= r.TrackPointCount; ++n) r.TrackPoints[static_cast<size_t>(n)] = Point(in);
  r.TrackPairCount = in.U8();
  r.TrackPairs.assign(r.TrackPairCount + 1u, {});
  for (int n = 1; n <= r.TrackPairCount; ++n) {
    r.TrackPairs[static_cast<size_t>(n)].From = in.U8();
    r.TrackPairs[static_cast<size_t>(n)].To = in.U8();
  }
  r.ScreenFxCount = in.U8();
  r.ScreenFx.assign(r.ScreenFxCount + 1u, {});
  for (int n = 1; n <= r.ScreenFxCount; ++n) {
    TMotionScreenFx& fx = r.ScreenFx[static_cast<size_t>(n)];
    fx.Kind = in.U8();
    fx.Start = in.I32();
    fx.End = in.I32();
  }
  // From here on no counts are stored: the arrays have fixed sizes and are read row by row, 36 hit
  // sounds here and 30 cry sounds below.
  for (auto& row : r.HitSounds)
    for (uint16_t& v : row) v = in.U16();
  for (int32_t& v : r.HitSoundMoments) v = in.I32();
  for (uint8_t& v : r.Spare1) v = in.U8();
  for (uint8_t& v : r.WeaponClassFlags) v = in.U8();
  for (auto& row : r.CrySounds)
    for (uint16_t& v : row) v = in.U16();
  for (int32_t& v : r.CryMoments) v = in.I32();
  for (uint8_t& v : r.Spare2) v = in.U8();
  return !in.Short();
}

// Number 12 gives "S12F" for kind 3 and "S12" for kind 0. The range test must come first because
// `kind` indexes kSuffix directly.
std::string EffectPictureName(int32_t number, int kind) {
  static constexpr std::array<std::string_view, 5> kSuffix = {"", "L", "R", "F", "B"};
  if (kind < 0 || kind > 4) return {};
  return "S" + std::to_string(number) + std::string(kSuffix[static_cast<size_t>(kind)]);
}

CH_TMotionSkill::CH_TMotionSkill() {
  Clear();
}

// Leaves one blank record, so Count() is 0 and Record has something to return for a number out of
// range. ids_ gets an entry for each possible 16-bit id, which is why lookups index it without a
// range test.
void CH_TMotionSkill::Clear() {
  records_.assign(1, {});
  ids_.resize(65536);
  ClearRecordIndex(ids_);
  index_.clear();
  path_.clear();
  indexStart_ = 0;
}

const CH_TMotionInfo_RunTime& CH_TMotionSkill::Record(int n) const {
  if (n < 1 || n > Count()) return records_[0];
  return records_[static_cast<size_t>(n)];
}

// The pointer leads into records_, so it is valid only until the next load reassigns that vector.
const CH_TMotionInfo_RunTime* CH_TMotionSkill::Find(uint16_t id) const {
  const uint16_t n = IndexOfId(id);
  return n != 0 ? &records_[n] : nullptr;
}

// Both callers pass the index without the two count bytes, and a `fileSize` that is already 2 less
// than the file. For a file of 1,022 bytes with 2 records the tail has 20 bytes, `fileSize` is
// 1,020 and indexStart_ becomes 1,000, the offset no record may pass.
bool CH_TMotionSkill::TakeIndex(std::string_view tail, uint64_t fileSize) {
  // `tail` is the index and the count: the last count * 10 + 2 bytes of the file.
  const size_t count = tail.size() / kIndexEntryBytes;
  TByteReader in(tail);
  index_.resize(count);
  for (TIndexEntry& entry : index_) {
    entry.Id = in.U16();
    entry.Offset = in.U32();
    entry.Size = in.U32();
  }
  indexStart_ = fileSize - tail.size();
  return !in.Short();
}

bool CH_TMotionSkill::LoadIndex(std::string_view path) {
  Clear();
  const platform::ResolvedPath file = platform::ResolvePath(path);
  if (!file.found()) {
    platform::ShowPlainMessage("SkillData.MBTM檔不存在"_b5);
    return false;
  }
  std::ifstream in(file.path, std::ios::binary);
  std::error_code error;
  const uint64_t size = std::filesystem::file_size(file.path, error);
  // The sizes are unsigned, so a file under 2 bytes must leave here before `size - 2` wraps round.
  if (!in || error || size < 2) return false;
  char countBytes[2];
  in.seekg(static_cast<std::streamoff>(size - 2));
  if (!in.read(countBytes, 2)) return false;
  // Each byte goes through uint8_t first, since a plain char may be negative and would spread its
  // sign over the count. Bytes 0x2C and 0x01 give 300.
  const uint64_t count = static_cast<uint8_t>(countBytes[0]) |
                         static_cast<uint64_t>(static_cast<uint8_t>(countBytes[1])) << 8;
  const uint64_t indexBytes = count * kIndexEntryBytes;
  if (indexBytes + 2 > size) return false;
  std::string tail(indexBytes, '\0');
  in.seekg(static_cast<std::streamoff>(size - 2 - indexBytes));
  if (indexBytes > 0 && !in.read(tail.data(), static_cast<std::streamsize>(indexBytes)))
    return false;
  if (!TakeIndex(tail, size - 2)) return false;
  path_ = file.path.string();
  return true;
}

// Parses into a local record, so a refused one leaves its slot blank and its id without a number.
// The slot still counts, which keeps later records at entry + 1. When two entries share an id, the
// later one that parses takes it.
void CH_TMotionSkill::Enter(size_t entry, std::string_view bytes) {
  CH_TMotionInfo_RunTime record;
  if (!ParseMotionRecord(bytes, record)) {
    WriteErrorLog("CH_TMotionSkill: record " + std::to_string(entry + 1) + " (id " +
                  std::to_string(index_[entry].Id) + ") refused");
    return;
  }
  records_[entry + 1] = std::move(record);
  ids_[index_[entry].Id] = static_cast<uint16_t>(entry + 1);
}

void CH_TMotionSkill::ReadRecord() {
  records_.assign(index_.size() + 1, {});
  std::ifstream in;
  if (!path_.empty()) in.open(path_, std::ios::binary);
  std::string bytes;
  for (size_t i = 0; i < index_.size() && in; ++i) {
    const TIndexEntry& entry = index_[i];
    // Records lie before the index: an entry reaching past it is damaged.
    if (uint64_t{entry.Offset} + entry.Size > indexStart_) {
      // Empty bytes cannot parse, so this sends the damaged entry through the same refusal and log
      // line as a bad record.
      Enter(i, {});
      continue;
    }
    bytes.resize(entry.Size);
    in.seekg(static_cast<std::streamoff>(entry.Offset));
    if (!in.read(bytes.data(), static_cast<std::streamsize>(entry.Size))) {
      // A failed read leaves the stream in an error state that would end the loop; clearing it
      // lets the remaining entries be read.
      in.clear();
      Enter(i, {});
      continue;
    }
    Enter(i, bytes);
  }
  // The index is used up here, so each call needs its own LoadIndex before it; the numbers in ids_
  // fit only the records_ filled in the same pass.
  index_.clear();
  path_.clear();
}

bool CH_TMotionSkill::LoadBytes(std::string_view file) {
  Clear();
  if (file.size() < 2) return false;
  TByteReader countReader(file.substr(file.size() - 2));
  const uint64_t indexBytes = uint64_t{countReader.U16()} * kIndexEntryBytes;
  if (indexBytes + 2 > file.size()) return false;
  if (!TakeIndex(file.substr(file.size() - 2 - indexBytes, indexBytes), file.size() - 2))
    return false;
  records_.assign(index_.size() + 1, {});
  for (size_t i = 0; i < index_.size(); ++i) {
    const TIndexEntry& entry = index_[i];
    // The sum is made in 64 bits, so a large offset cannot wrap to a small number and pass. The
    // test also guards substr, which throws when the offset lies past the end.
    const bool inside = uint64_t{entry.Offset} + entry.Size <= indexStart_;
    Enter(i, inside ? file.substr(entry.Offset, entry.Size) : std::string_view());
  }
  index_.clear();
  return true;
}

void InstallMotionSkill() {
  RegisterCreationInstance<CH_TMotionSkill>(8, "g_MotionSkill", g_MotionSkill,
                                            [](CH_TMotionSkill& table) {
                                              if (table.LoadIndex("Data\\SkillData.MBTM"))
                                                table.ReadRecord();
                                            });
}
